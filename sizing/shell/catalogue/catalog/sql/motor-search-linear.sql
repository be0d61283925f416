-- motor-search-linear.sql - the motor search of an axis that a linear motor moves directly
-- "IDD_MOTORSEARCH_LINEAR": its result table, the simulated linear motor, the loss-factor curve,
-- the filter's combinations and motor values of the linear motors "YVN", and the page's texts.
--
-- This file is read before motor-search.sql, which makes the tables both files fill; the two
-- tables are made here when missing, in the same layout.
CREATE TABLE IF NOT EXISTS SIMULATED_DRIVE_HEADERS (TYPE TEXT, SEARCH_MODE TEXT, HEADER_TEXT TEXT);
CREATE TABLE IF NOT EXISTS Logik_SL (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT,
  Antriebsfamilie TEXT, Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, Anordnung TEXT);

-- The result table below DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS, shown as the page script orders
-- it at TEMP.MS_TABLE, and its legend; the column description gives the heads while the store
-- has none.
INSERT INTO TABLE_COLUMNS VALUES ('MOTORS_LINEAR', 0, 0, 'MOTOR', '', 'cell', '', '', '', 2, '$TEXT.HEADER_Motor$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_LINEAR', 'MOTORS_CONTENT', '', 'table', 'MS_TABLE',
  'TEMP', '', '', 'MOTORS_LINEAR');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_LINEAR', 'LEGEND_CONTENT', '', 'table', 'MS_LEGEND',
  'TEMP', '', '', 'LEGEND');
-- Before a search the requirement's row names the motor and the peak force with its speed, the
-- columns that tell the table's utilisations as forces.
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('LINEAR', 'ALL', 'Motor');
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('LINEAR', 'ALL', 'Fmax');
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('LINEAR', 'ALL', 'vFmax');

-- The simulated linear motor whose moved parts the required forces include: a primary part of
-- 5 kg and 0.2 m on a secondary track of 13 kg/m, 1800 N attraction, 2000 N peak force and
-- 500 W loss, the middle of the range below.
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'mP', '5');
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'mS', '13');
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'LP', '0.2');
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'F_Anz', '1800');
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'Fmax', '2000');
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_LINEAR', 'PVmax', '500');

-- The loss factor of a linear motor over its load ratio (force over rated force): 0.1 at a
-- fifth, 0.5 at three fifths of the rated force, straight between and to 1 at the rated force.
CREATE TABLE KP_Structure (Fx REAL, KP REAL);
INSERT INTO KP_Structure VALUES (0.2, 0.1);
INSERT INTO KP_Structure VALUES (0.6, 0.5);

-- The linear list's filter: the liquid-cooled linear motors "YVN" (list kind 9) on the drive
-- controllers "DQC" of "DQ-Kompakt" and the supply "FVS540", at 400 V and 4 kHz, in both
-- acceleration-time classes, mounted "B" and also side by side; the technical database holds
-- this combination. They come before the other linear family, so the filter starts on them, and
-- they are the linear defaults.
INSERT INTO Logik_SL
  SELECT 'Fluessigkeit', '3', 'YVN', 'DQ-Kompakt', 'FVS540', '400', '4', class.ms, '60', 'DQC', '', 'B', '9',
    'Parallel'
  FROM (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class;
UPDATE SELECTION_CATALOG_DATA SET CODE = 'YVN', VALUE = 'DQ-Kompakt', VALUE2 = 'DQC' WHERE ENTRY = 'DEFAULT_LINEAR';

-- The motor values of the linear motors for the search and the preselection (alias FILTER_DB):
-- peak, rated and attraction force (N), the secondary track's mass per length (kg/m, one track
-- per width), the loss under water (W), the force constant (N/A) and the winding resistance
-- between two terminals (ohm) by motor code; the primary part's mass (kg) and length
-- (mm) of the open ("T") and the encapsulated ("S") variant, whose letter stands at the 15th place.
CREATE TABLE Vorauswahl (typenschluessel TEXT, M4 TEXT, JBR TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT,
  F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT, l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT,
  P_V_H2O TEXT);
INSERT INTO Vorauswahl (typenschluessel, F_max, F_Nenn, F_Anz, Masse_rel_sek, P_V_H2O, K_F_nenn, R_12) VALUES
  ('YVN050-____', '500', '250', '450', '7.467', '125', '40', '6.0'),
  ('YVN200A-____', '2000', '1000', '1800', '17.98', '500', '80', '2.4'),
  ('YVN100A-0100', '1000', '500', '900', '7.467', '250', '50', '4.2'),
  ('YVN100B-0100', '1500', '750', '1350', '7.467', '375', '60', '3.4'),
  ('YVN150A-0100', '2000', '1000', '1800', '13', '500', '70', '2.8'),
  ('YVN200B-0100', '3000', '1500', '2700', '17.98', '750', '90', '2.0'),
  ('YVN300A-0100', '4000', '2000', '3600', '22.63', '1000', '100', '1.6'),
  ('YVN300B-0100', '6000', '3000', '5400', '22.63', '1500', '120', '1.2');
INSERT INTO Vorauswahl (typenschluessel, Masse_prim, l_prim) VALUES
  ('YVN050-____-00T', '1.45', '100'), ('YVN050-____-00S', '1.6', '110'),
  ('YVN200A-____-0T', '4.2', '200'), ('YVN200A-____-0S', '4.62', '210'),
  ('YVN100A-0100-0T', '2.412', '200'), ('YVN100A-0100-0S', '2.653', '210'),
  ('YVN100B-0100-0T', '3.337', '200'), ('YVN100B-0100-0S', '3.67', '210'),
  ('YVN150A-0100-0T', '4.2', '200'), ('YVN150A-0100-0S', '4.62', '210'),
  ('YVN200B-0100-0T', '5.809', '200'), ('YVN200B-0100-0S', '6.39', '210'),
  ('YVN300A-0100-0T', '7.313', '200'), ('YVN300A-0100-0S', '8.044', '210'),
  ('YVN300B-0100-0T', '10.11', '200'), ('YVN300B-0100-0S', '11.13', '210');

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTORSEARCH_LINEAR_HINT',
  'Die Geschwindigkeiten und Kräfte, die die Achse von einem Linearmotor verlangt, aus ihrer Mechanik und ihrem Bewegungsprofil; die Kräfte schließen die bewegten Teile eines angenommenen Motors ein.',
  'The speeds and forces the axis requires of a linear motor, worked out from its mechanics and its motion profile; the forces include the moved parts of an assumed motor.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_AVERAGE_LINEAR_SPEED', 'Mittlere Geschwindigkeit [m/min]', 'Average speed [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_LINEAR_SPEED', 'Maximale Geschwindigkeit [m/min]', 'Maximum speed [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_EFFECTIVE_FORCE', 'Mindest-Effektivkraft [N]', 'Minimum effective force [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_FORCE', 'Mindest-Maximalkraft [N]', 'Minimum peak force [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_ASSUMED_MOTOR_MASS', 'In den Kräften angenommene bewegte Masse des Motors [kg]', 'Moved motor mass assumed in the forces [kg]');
-- The summary of the axis (its labels are followed by the value and its unit).
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MITTLERE_GESCHWINDIGKEIT_LABEL', 'Mittlere Geschwindigkeit', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALE_GESCHWINDIGKEIT_LABEL', 'Maximale Geschwindigkeit', 'Maximum speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EFFEKTIVKRAFT_LABEL', 'Mindest-Effektivkraft', 'Minimum effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALKRAFT_LABEL', 'Mindest-Maximalkraft', 'Minimum peak force');
-- The filter's own choices and limits.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_KAPSELUNG', 'Kapselung', 'Enclosure');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_S', 'Gekapselt', 'Encapsulated');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_T', 'Offen', 'Open');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_ALLE', 'Alle', 'Any');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MONTAGE', 'Anbauart', 'Mounting');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_Fluessigkeit', 'Flüssigkeitskühlung', 'Liquid cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_EFFECTIVE_FORCE_FACTOR', 'Sicherheitsfaktor Effektivkraft', 'Safety factor, effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_FORCE_FACTOR', 'Sicherheitsfaktor Maximalkraft', 'Safety factor, peak force');
-- The units of the linear curves and the conditions of their points.
INSERT INTO QNTR_DICTIONARY VALUES ('MS_UNIT', '[m/min]', '[m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('N_UNIT', '[N]', '[N]');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FMAX', 'Kraft unter der Maximalkraftkennlinie FMax', 'Force below the peak force curve FMax');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FKB', 'Kraft unter der Kurzzeitkraftkennlinie FKB', 'Force below the short-time force curve FKB');
INSERT INTO QNTR_DICTIONARY VALUES ('L_SMALLER_FCONT', 'Kraft unter der Dauerkraftkennlinie Fd', 'Force below the continuous force curve Fd');
-- A preselection that leaves no linear motor.
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_F_MAX', 'Kein Linearmotor erreicht die verlangte Maximalkraft.',
  'No linear motor reaches the peak force required.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_F_NENN', 'Kein Linearmotor erreicht die verlangte Effektivkraft.',
  'No linear motor reaches the effective force required.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_F_MAX_F_NENN',
  'Kein Linearmotor erreicht die verlangte Maximal- und Effektivkraft.',
  'No linear motor reaches the peak and the effective force required.');

-- The heads of the linear motors' result table ("HEADER_" and the column's name in the library's
-- list, with the unit the library gives its numbers in), and what each short head means.
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_FCONT', 'Auslastung Feff [%]', 'Utilisation Feff [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_FCONT',
  'Die Effektivkraft der Achse in Prozent dessen, was der Motor dauernd gibt',
  'The effective force of the axis in percent of what the motor gives continuously');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_FMAX', 'Auslastung Fmax [%]', 'Utilisation Fmax [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_FMAX',
  'Die Maximalkraft der Achse in Prozent dessen, was der Motor höchstens gibt',
  'The peak force of the axis in percent of the most the motor gives');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fmax', 'Fmax [N]', 'Fmax [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_vFmax', 'vFmax [m/min]', 'vFmax [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_PVmax', 'PVmax [kW]', 'PVmax [kW]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fd', 'Fd [N]', 'Fd [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_vn', 'vn [m/min]', 'vn [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Pvn', 'Pvn [kW]', 'Pvn [kW]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fkb', 'Fkb [N]', 'Fkb [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_vFkb', 'vFkb [m/min]', 'vFkb [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_v0', 'v0 [m/min]', 'v0 [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fd0', 'Fd0 [N]', 'Fd0 [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fkb0', 'Fkb0 [N]', 'Fkb0 [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Fmax', 'Maximalkraft von Motor und Regelgerät', 'Peak force of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_vFmax', 'Geschwindigkeit, bis zu der Fmax zur Verfügung steht', 'Speed up to which Fmax is available');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_PVmax', 'Verlustleistung des Motors bei Fmax', 'Loss power of the motor at Fmax');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Fd', 'Dauerkraft von Motor und Regelgerät', 'Continuous force of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_vn', 'Nenngeschwindigkeit: bis zu ihr steht Fd zur Verfügung', 'Rated speed: up to it Fd is available');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Pvn', 'Verlustleistung des Motors bei Fd', 'Loss power of the motor at Fd');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Fkb', 'Kurzzeitkraft von Motor und Regelgerät', 'Short-time force of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_vFkb', 'Geschwindigkeit, bis zu der Fkb zur Verfügung steht', 'Speed up to which Fkb is available');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_v0', 'Geschwindigkeit, die der Stillstandsfrequenz des Regelgeräts entspricht', 'Speed that corresponds to the standstill frequency of the controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Fd0', 'Stillstandskraft von Motor und Regelgerät', 'Standstill force of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Fkb0', 'Kurzzeitkraft im Stillstand von Motor und Regelgerät', 'Short-time force at standstill of motor and controller');
