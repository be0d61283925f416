-- direct-selection.sql - the S1 and main-spindle lists of the direct drive selection: the
-- filters' logic tables and the texts of their checks.
--
-- The filter of each list offers the combinations of motor family, drive family, supply and
-- controller the library's technical database holds for the list's kind (the library's
-- "Listenart": in each motor group the main-spindle, S1 and servo list). Every family there
-- runs without a fan at 400 V and 4 kHz, in both acceleration-time classes, with its standstill
-- torques for 60 K: the asynchronous motors "ASM" on the controllers "DQC" and the supply
-- "TVS540" (S1 list 1, main-spindle list 0), the synchronous spindle motors "SPQ" on "DQC" and
-- "FVS540" (4, 3), the built-in torque motors "QRV" on "DQC" and "FVS540" (7, 6) and the
-- high-speed spindles "HSM" on the single-axis inverters "GVZ" and "FVS540" (11, 10). The
-- asynchronous motors come first: a filter starts on the first row that fits its defaults.
CREATE TABLE Logik_S1 (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
CREATE TABLE Logik_MS (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_S1
  SELECT 'ohne Luefter', '1', family.motor, family.drive, family.supply, '400', '4', class.ms, '60',
    family.controller, '', '', family.kind, 'false'
  FROM (SELECT 'ASM' AS motor, 'DQ-Kompakt' AS drive, 'TVS540' AS supply, 'DQC' AS controller, '1' AS kind,
          1 AS place
        UNION ALL SELECT 'SPQ', 'DQ-Kompakt', 'FVS540', 'DQC', '4', 2
        UNION ALL SELECT 'QRV', 'DQ-Kompakt', 'FVS540', 'DQC', '7', 3
        UNION ALL SELECT 'HSM', 'GV-Spindel', 'FVS540', 'GVZ', '11', 4) AS family,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class
  ORDER BY family.place;
INSERT INTO Logik_MS
  SELECT 'ohne Luefter', '1', family.motor, family.drive, family.supply, '400', '4', class.ms, '60',
    family.controller, '', '', family.kind, 'false'
  FROM (SELECT 'ASM' AS motor, 'DQ-Kompakt' AS drive, 'TVS540' AS supply, 'DQC' AS controller, '0' AS kind,
          1 AS place
        UNION ALL SELECT 'SPQ', 'DQ-Kompakt', 'FVS540', 'DQC', '3', 2
        UNION ALL SELECT 'QRV', 'DQ-Kompakt', 'FVS540', 'DQC', '6', 3
        UNION ALL SELECT 'HSM', 'GV-Spindel', 'FVS540', 'GVZ', '10', 4) AS family,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class
  ORDER BY family.place;

-- The S1 list's operating speed, which the S1 filter checks before the common checks.
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_S1SPEED', 'Bitte eine Betriebsdrehzahl angeben.',
  'Please give an operating speed.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_S1SPEED_RANGE',
  'Die Betriebsdrehzahl muss zwischen 1 und 30000 1/min liegen.',
  'The operating speed must lie between 1 and 30000 rpm.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_S1_DREHZAHL', 'Betriebsdrehzahl [1/min]', 'Operating speed [rpm]');

