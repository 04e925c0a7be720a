-- Text columns and indexes take the Turkish collation under a name of its own.
-- Under the name NOCASE another SQLite tool wrote its own letter order into our
-- indexes; a tool without TURKCE can still read the file but cannot write an
-- indexed text column. Only the declarations change: the rows and the index
-- pages stay, their order was already the Turkish one.
PRAGMA writable_schema = ON;
UPDATE sqlite_master SET sql = replace(sql, 'COLLATE NOCASE', 'COLLATE TURKCE')
 WHERE instr(sql, 'COLLATE NOCASE') > 0;
PRAGMA writable_schema = RESET;
