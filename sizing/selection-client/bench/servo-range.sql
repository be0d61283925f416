-- servo-range.sql - invented synchronous servo motors for the combination benchmark.
--
-- Applied to a copy of the invented technical database, after the benchmark made the temporary
-- table servo_range(options): the family SMP in ten frame sizes (100-190) x five lengths (A-E) x
-- five windings (rated speeds 2000-6000 min-1) x that many options (4 give 1,000 motors, 16 give
-- 4,000). Every motor carries the items of SMP080C under its own type code, its torques and
-- currents scaled with frame size and length (the torque constant stays), so each one is a data
-- set of its own and each passes the servo list's current checks with the controller DQS010 at
-- 4 kHz. The pattern SMP080C itself is no longer offered, so a search by the short type "SMP"
-- runs over exactly these motors.
WITH RECURSIVE
  sizes(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM sizes WHERE n < 9),
  lengths(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM lengths WHERE n < 4),
  windings(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM windings WHERE n < 4),
  options(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM options WHERE n + 1 < (SELECT options FROM servo_range)),
  motors(code, factor) AS (
    SELECT 'SMP' || (100 + 10 * s.n) || substr('ABCDE', l.n + 1, 1) || '-' || (2000 + 1000 * w.n) || '-' || o.n,
           (1.0 + 0.1 * s.n) * (1.0 + 0.15 * l.n)
    FROM sizes s, lengths l, windings w, options o)
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
SELECT m.code, t.TDID, t.LFDNR, t.ZUSATZKOMPONENTE,
       -- Standstill and maximum torques and currents.
       CASE WHEN t.LFDNR IN (10, 11, 14, 15, 16, 17, 18, 19) THEN printf('%.2f', t.WERT * m.factor) ELSE t.WERT END,
       t.SCHEITEL, t.Status
FROM TECHNISCHEDATEN t, motors m
WHERE t.TYPENSCHLUESSEL = 'SMP080C-____-_' AND t.TDID = 43;

DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SMP080C-____-_' AND TDID = 43 AND LFDNR = 35;
