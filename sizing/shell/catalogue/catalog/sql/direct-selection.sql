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

-- The page "IDD_DIRECT_SELECTION": its four lists, their working points with the conditions
-- each point is checked against (the maximum, short-time or continuous curve of the list's
-- motors: "_WEB" the curve's short name the page's choice offers, the plain key the sentence the
-- report and the details page write), and the messages of its search and its "Next".
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIRECT_SELECTION', 'Antrieb direkt wählen', 'Choose a drive directly');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIRECT_SELECTION_HINT',
  'Wählen Sie die Motorart, geben Sie die Arbeitspunkte ein, die der Antrieb erreichen muss, und suchen Sie. "Weiter" übernimmt den gewählten Antrieb ins Projekt.',
  'Choose the kind of motor, type the working points the drive must reach and search. "Next" takes the chosen drive into the project.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DS_LIST_ROTATIVE', 'Rotatorische Servomotoren', 'Rotary servo motors');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DS_LIST_LINEAR', 'Lineare Servomotoren', 'Linear servo motors');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DS_LIST_S1', 'S1-Motoren', 'S1 motors');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DS_LIST_MAIN_SPINDLE', 'Hauptspindelmotoren', 'Main-spindle motors');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_DS_WORKING_POINTS', 'Arbeitspunkte', 'Working points');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DS_POINTS_HINT',
  'Jeder Punkt muss unter der Kennlinie liegen, die seine Bedingung nennt; ein Punkt mit 0 verlangt nichts.',
  'Each point must lie below the curve its condition names; a point left at 0 asks nothing.');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT1', 'Punkt 1', 'Point 1');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT2', 'Punkt 2', 'Point 2');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT3', 'Punkt 3', 'Point 3');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT4', 'Punkt 4', 'Point 4');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT5', 'Punkt 5', 'Point 5');
INSERT INTO QNTR_DICTIONARY VALUES ('PUNKT6', 'Punkt 6', 'Point 6');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DS_SPEED', 'Drehzahl n', 'Speed n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DS_TORQUE', 'Moment M', 'Torque M');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DS_VELOCITY', 'Geschwindigkeit v', 'Velocity v');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DS_FORCE', 'Kraft F', 'Force F');
INSERT INTO QNTR_DICTIONARY VALUES ('UPM_UNIT', '1/min', 'rpm');
INSERT INTO QNTR_DICTIONARY VALUES ('NM_UNIT', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_UNIT', 'm/s', 'm/s');
INSERT INTO QNTR_DICTIONARY VALUES ('N_UNIT', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DIRECT_BEDINGUNG_LABEL', 'Bedingung', 'Condition');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MMAX', 'unter dem Maximalmoment', 'below the maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MKB', 'unter dem Kurzzeitmoment', 'below the short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MCONT', 'unter dem Dauermoment', 'below the continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MMAX_WEB', 'Maximalmoment', 'maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MKB_WEB', 'Kurzzeitmoment', 'short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('R_SMALLER_MCONT_WEB', 'Dauermoment', 'continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FMAX', 'unter der Maximalkraft', 'below the maximum force');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FKB', 'unter der Kurzzeitkraft', 'below the short-time force');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FCONT', 'unter der Dauerkraft', 'below the continuous force');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FMAX_WEB', 'Maximalkraft', 'maximum force');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FKB_WEB', 'Kurzzeitkraft', 'short-time force');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FCONT_WEB', 'Dauerkraft', 'continuous force');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MKZ10', 'unter dem Kurzzeitmoment für 10 s', 'below the short-time torque for 10 s');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MKZ60', 'unter dem Kurzzeitmoment für 60 s', 'below the short-time torque for 60 s');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MCONT', 'unter dem Dauermoment', 'below the continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MKZ10_WEB', 'Kurzzeitmoment 10 s', 'short-time torque 10 s');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MKZ60_WEB', 'Kurzzeitmoment 60 s', 'short-time torque 60 s');
INSERT INTO QNTR_DICTIONARY VALUES ('S1_SMALLER_MCONT_WEB', 'Dauermoment', 'continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MMAX', 'unter dem Maximalmoment', 'below the maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MKB', 'unter dem Kurzzeitmoment', 'below the short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MCONT', 'unter dem Dauermoment', 'below the continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MMAX_WEB', 'Maximalmoment', 'maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MKB_WEB', 'Kurzzeitmoment', 'short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M_SMALLER_MCONT_WEB', 'Dauermoment', 'continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_SPEED_TOO_BIG', 'Eine Drehzahl darf höchstens 100000 1/min betragen.',
  'A speed may be at most 100000 rpm.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_CurrentDriveWithChangedWorkingPoints',
  'Der gewählte Antrieb erreicht die geänderten Arbeitspunkte nicht; bitte erneut suchen.',
  'The chosen drive does not reach the changed working points; please search again.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_M_MAX', 'Kein Motor erreicht das verlangte Maximalmoment.',
  'No motor reaches the maximum torque asked for.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_M_NENN', 'Kein Motor erreicht das verlangte Dauermoment.',
  'No motor reaches the continuous torque asked for.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_M_MAX_M_NENN',
  'Kein Motor erreicht das verlangte Maximal- und Dauermoment.',
  'No motor reaches the maximum and the continuous torque asked for.');
-- The result table and its legend of the list shown, as the page script orders them (the
-- motor search's column description, motor-search.sql, gives the heads before a search).
INSERT INTO DLG_IN_VARS VALUES ('IDD_DIRECT_SELECTION', 'MOTORS_CONTENT', '', 'table', 'MS_TABLE',
  'TEMP', '', '', 'MOTORS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_DIRECT_SELECTION', 'LEGEND_CONTENT', '', 'table', 'MS_LEGEND',
  'TEMP', '', '', 'LEGEND');
