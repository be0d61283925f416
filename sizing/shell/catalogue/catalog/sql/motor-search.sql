-- motor-search.sql - the motor search of an axis on rotary servo motors "IDD_MOTORSEARCH_ROTATIVE":
-- the result table, the columns a list shows for the simulated drive before a search, and the
-- texts of the page.
--
-- The result table is the one the motor search writes below
-- DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS (its heads with it); the column description gives the
-- heads while the store has none.
INSERT INTO TABLE_COLUMNS VALUES ('MOTORS', 0, 0, 'MOTOR', '', 'cell', '', '', '', 2, '$TEXT.HEADER_Motor$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_ROTATIVE', 'MOTORS_CONTENT', '', 'table', 'MOTORS',
  'DLGDATA.DLGVARS.IDD_MOTORSEARCH', '', '', 'MOTORS');

-- The columns of a list that holds only the simulated drive (the requirement, before a search),
-- by list and search mode (DIRECT, FULL or ALL).
CREATE TABLE SIMULATED_DRIVE_HEADERS (TYPE TEXT, SEARCH_MODE TEXT, HEADER_TEXT TEXT);
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'ALL', 'Motor');
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'ALL', 'JExt/JM');

-- The digit of a motor's type code that says whether it has a holding brake, by motor type
-- (ALLOWED "true" where the type has one). The invented motors of the technical database name no
-- brake option, so no type has a row: no drive is given a brake digit.
CREATE TABLE BRAKE_DATA (MOTOR_TYPE TEXT, ALLOWED TEXT, DIGIT_IN_TYPE_KEY TEXT);

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTORSEARCH', 'Motorsuche', 'Motor search');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTORSEARCH_HINT',
  'Die Werte, die die Achse von einem Motor verlangt, aus ihrer Mechanik und ihrem Bewegungsprofil.',
  'The values the axis requires of a motor, worked out from its mechanics and its motion profile.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_REQUIRED', 'Anforderungen an den Motor', 'Required of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_AVERAGE_SPEED', 'Mittlere Drehzahl [1/min]', 'Average speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_SPEED', 'Maximale Drehzahl [1/min]', 'Maximum speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_EFFECTIVE_TORQUE', 'Mindest-Effektivmoment [Nm]', 'Minimum effective torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_TORQUE', 'Mindest-Maximalmoment [Nm]', 'Minimum maximum torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_INERTIA', 'Externe Massenträgheit [kg·m²]', 'External moment of inertia [kg·m²]');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_RESULT', 'Gefundene Antriebe', 'Drives found');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_RESULT_HINT',
  'Die erste Zeile ist die Anforderung der Achse selbst; die Antriebe einer Suche folgen ihr.',
  'The first row is the requirement of the axis itself; the drives a search finds follow it.');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Motor', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_JExt/JM', 'JExt/JM', 'JExt/JM');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MCONT', 'Auslastung Meff', 'Utilisation Meff');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MCONT',
  'Effektivmoment der Achse durch Dauermoment des Motors', 'Effective torque of the axis over the motor''s continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MMAX', 'Auslastung Mmax', 'Utilisation Mmax');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MMAX',
  'Maximalmoment der Achse durch Maximalmoment des Motors', 'Maximum torque of the axis over the motor''s maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Zum Sortieren klicken', 'Click to sort');
-- The motor of a row that has none: the requirement itself.
INSERT INTO QNTR_DICTIONARY VALUES ('DRIVE_WITHOUT', 'keiner', 'none');
