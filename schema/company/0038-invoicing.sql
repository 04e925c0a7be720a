-- Shipment invoicing: an invoice's load lines are found by its number.
CREATE INDEX Sefer_H_Yd_Ftr_No ON Sefer_H_Yd (Ftr_No);
