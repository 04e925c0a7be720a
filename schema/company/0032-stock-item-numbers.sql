-- The item save takes the next item number inside its write transaction as the
-- highest SID1 of all rows plus one; this index answers that from its last entry.
CREATE INDEX Stok_Tanim_SID1 ON Stok_Tanim (SID1);
