-- mechanics-kinds.sql - the pages of the rotary knife and of the roller feed, and what the other
-- mechanics kinds need beyond the general mechanics page.

-- ---- The rotary knife's arrangement ----
-- The combinations of motors (M1 .. M4), rollers (W1, W2) and roller couplings (WK1, WK2) the
-- page lets through; M1 drives the first roller W1 and is always there. M3 drives the second
-- roller W2, M4 only beside M3; with a second roller at least one roller coupling joins the two.
-- The couplings K1, K2 and the gear G1 go with any combination and are not listed. DEFLT marks
-- the combination a new rotary knife starts with.
CREATE TABLE QM_COMBINATIONS (M1 INTEGER, W1 INTEGER, M2 INTEGER, M3 INTEGER, M4 INTEGER, W2 INTEGER,
                              WK1 INTEGER, WK2 INTEGER, DEFLT INTEGER);
INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 0, 0, 0, 1);
INSERT INTO QM_COMBINATIONS VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO QM_COMBINATIONS
  WITH bits(b) AS (VALUES (0), (1)),
       motors(m3, m4) AS (VALUES (0, 0), (1, 0), (1, 1)),
       couplings(wk1, wk2) AS (VALUES (1, 0), (0, 1), (1, 1))
  SELECT 1, 1, bits.b, motors.m3, motors.m4, 1, couplings.wk1, couplings.wk2, 0
  FROM bits, motors, couplings;
