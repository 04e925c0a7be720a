-- The batch a new goods line takes is one above the highest batch of the goods
-- lines of live purchases. The posting walks this index down from the highest
-- batch and stops at the first line whose header is a live purchase, so the
-- number comes in a few reads however many lines the company holds.
-- Partial: lines without a batch (orders, one-sided goods lines) stay out.
CREATE INDEX Stok_H_Lot_No ON Stok_H (Lot_No) WHERE Lot_No IS NOT NULL;
