-- The file of a driver's photo in the images folder, named by his key and a
-- mark of the save that put it there: a re-save with another photo makes a new
-- file, so a save killed before its commit leaves the photo the row names in
-- place. Rows saved before keep their photo under the driver's name (empty here).
ALTER TABLE Sofor_Yd ADD COLUMN Foto_Dosya TEXT COLLATE TURKCE;
