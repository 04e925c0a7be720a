-- The sales invoice and its VAT line: invoicing reads these two transaction
-- types, so every company starts with them, as the catalogue holds them.
INSERT OR IGNORE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu, Msj1, Msj2) VALUES
  (2, 'Satış Faturası',     '120', '600',      '', 1, NULL, NULL),
  (3, 'Satış Faturası KDV', '120', '39101001', '', 1, NULL, NULL);
