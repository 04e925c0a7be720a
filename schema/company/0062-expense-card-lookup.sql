-- The shipment statement finds the card an expense posting credits by its
-- class, group and id, for every expense of its range; with the class first
-- a posting to a class without cards is settled on the number alone, and
-- the titles it lists come from the index without reading the card.
CREATE INDEX IF NOT EXISTS Hesaplar_Ana_Hs_Grupkod_MID1 ON Hesaplar (Ana_Hs, Grupkod, MID1, TAMUNVAN, UNVAN);
