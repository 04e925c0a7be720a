-- AVIS notices: the advice of one consignment, typed or filled from a shipment
-- and kept as text (no key of a shipment, an account or a vehicle). The column
-- names are the notice form's own. Single-line boxes take 50 characters, the
-- three multi-line ones 255 with their line breaks; the combo columns take an
-- account title. The list picks notices by their departure date.
CREATE TABLE Avis (
  ID              INTEGER PRIMARY KEY,
  absender        TEXT COLLATE TURKCE,     -- sender
  emppfanger      TEXT COLLATE TURKCE,     -- receiver
  infarmation     TEXT COLLATE TURKCE,     -- up to 255, line breaks
  abladeadrsse    TEXT COLLATE TURKCE,     -- unloading address, up to 255
  zollburo        TEXT COLLATE TURKCE,     -- customs office, up to 255
  lkwkennzeichen  TEXT COLLATE TURKCE,     -- plate
  abfdatum        DATE,                    -- departure
  abfstadt        TEXT COLLATE TURKCE,
  anzahl          TEXT COLLATE TURKCE,
  brutkg          TEXT COLLATE TURKCE,
  cbm             TEXT COLLATE TURKCE,
  frankartur      TEXT COLLATE TURKCE,     -- transport terms
  warenwert       TEXT COLLATE TURKCE,
  transportfirma  TEXT COLLATE TURKCE,
  dokumente       TEXT COLLATE TURKCE,
  produktor       TEXT COLLATE TURKCE,
  bankverbindung  TEXT COLLATE TURKCE,
  erklearung      TEXT COLLATE TURKCE
);
CREATE INDEX Avis_abfdatum ON Avis (abfdatum);
