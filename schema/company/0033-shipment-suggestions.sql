-- The load-line editor's suggestions from earlier lines: the longest distance
-- between two places and cities, the customs offices used at a place and their
-- addresses, the container types. Each index answers its statement alone; the
-- single-column customs indexes are prefixes of the address ones.
CREATE INDEX Sefer_H_Yd_Route_Distance ON Sefer_H_Yd (Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, MESAFE);
CREATE INDEX Sefer_H_Yd_Yuk_Gmrk1 ON Sefer_H_Yd (Yuk_Yeri, Gmrk1);
CREATE INDEX Sefer_H_Yd_Bos_Gmrk2 ON Sefer_H_Yd (Bos_Yeri, GMRK2);
DROP INDEX Sefer_H_Yd_Gmrk1;
DROP INDEX Sefer_H_Yd_Gmrk2;
CREATE INDEX Sefer_H_Yd_Gmrk1_Adr ON Sefer_H_Yd (Gmrk1, Gmrk1Adr);
CREATE INDEX Sefer_H_Yd_Gmrk2_Adr ON Sefer_H_Yd (GMRK2, Gmrk2Adr);
CREATE INDEX Sefer_H_Yd_K_Bilgisi ON Sefer_H_Yd (K_Bilgisi);
