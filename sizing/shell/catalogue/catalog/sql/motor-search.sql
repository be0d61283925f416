-- motor-search.sql - the motor search of an axis on rotary servo motors "IDD_MOTORSEARCH_ROTATIVE":
-- the result table, the columns a list shows for the simulated drive before a search, and the
-- texts of the page.
--
-- The result table is the one the motor search writes below
-- DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS (its heads with it), as the page script BuildDlgVars
-- orders it for a reader at TEMP.MS_TABLE; the column description gives the heads while the
-- store has none.
INSERT INTO TABLE_COLUMNS VALUES ('MOTORS', 0, 0, 'MOTOR', '', 'cell', '', '', '', 2, '$TEXT.HEADER_Motor$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_ROTATIVE', 'MOTORS_CONTENT', '', 'table', 'MS_TABLE',
  'TEMP', '', '', 'MOTORS');

-- The columns of a list that holds only the simulated drive (the requirement, before a search),
-- by list and search mode (DIRECT, FULL or ALL).
CREATE TABLE SIMULATED_DRIVE_HEADERS (TYPE TEXT, SEARCH_MODE TEXT, HEADER_TEXT TEXT);
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'ALL', 'Motor');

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
-- The heads of the result table: "HEADER_" and the column's name in the library's list, each
-- with the unit the library gives its numbers in.
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MCONT', 'Auslastung Meff [%]', 'Utilisation Meff [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MCONT',
  'Das Effektivmoment der Achse in Prozent dessen, was der Motor dauernd gibt',
  'The effective torque of the axis in percent of what the motor gives continuously');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MMAX', 'Auslastung Mmax [%]', 'Utilisation Mmax [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MMAX',
  'Das Maximalmoment der Achse in Prozent dessen, was der Motor höchstens gibt',
  'The maximum torque of the axis in percent of the most the motor gives');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_M0', 'M0 [Nm]', 'M0 [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Begrenzung', 'Begrenzt', 'Limited');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Mmax', 'Mmax [Nm]', 'Mmax [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_nMmax', 'nMmax [1/min]', 'nMmax [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Mnmax', 'Mnmax [Nm]', 'Mnmax [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Nmax', 'Nmax [1/min]', 'Nmax [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Mkb', 'Mkb [Nm]', 'Mkb [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_ED', 'ED [%]', 'ED [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_tacc', 'tacc [ms]', 'tacc [ms]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_J', 'J [kg·m²]', 'J [kg·m²]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_PDC', 'PDC [kW]', 'PDC [kW]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_PRS', 'PRS [kW]', 'PRS [kW]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_n0', 'n0 [1/min]', 'n0 [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Md0', 'Md0 [Nm]', 'Md0 [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Mkb0', 'Mkb0 [Nm]', 'Mkb0 [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_tMmax', 'tMmax [ms]', 'tMmax [ms]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Motor', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Kuehlart', 'Kühlart', 'Cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Regelgeraet', 'Regelgerät', 'Controller');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_PWM', 'PWM [kHz]', 'PWM [kHz]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_SB', 'SB [%]', 'SB [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Versorgung', 'Versorgung', 'Supply');
-- The mains column holds the supply's designation with its tolerance ("3xAC400V (-5%)").
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Netz', 'Netz', 'Mains');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Zusatz', 'Zusatz', 'Additional component');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Status', 'Status', 'Status');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_JExt/JM', 'JExt/JM', 'JExt/JM');
-- The page's own first column: the number by which the choice below the table names a row.
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MS_ROW', 'Nr.', 'No.');
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_MS_ROW', 'Die Nummer, unter der die Zeile gewählt wird',
  'The number by which the row is chosen');
-- The motor's cooling, by the cooling number of the drive's settings: the cooling kinds of the
-- logic table ("ohne Luefter" 0, with a fan 1, liquid 2).
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_0', 'ohne Lüfter', 'without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_1', 'mit Lüfter', 'with fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_2', 'Flüssigkeitskühlung', 'liquid cooling');
-- The library's words in the additional-component and status columns: the controller comes with
-- its fan; a combination whose motor, controller or supply is not released yet is preliminary.
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_mit Lüfter', 'mit Lüfter', 'with fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_ohne Luefter', 'ohne Lüfter', 'without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_Vorl.', 'vorläufig', 'preliminary');
INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Zum Sortieren klicken', 'Click to sort');
-- The motor of a row that has none: the requirement itself.
INSERT INTO QNTR_DICTIONARY VALUES ('DRIVE_WITHOUT', 'keiner', 'none');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ANTRIEB_SUCHEN_BUTTON', 'Antriebe suchen', 'Search for drives');

-- The motor filter of the rotary list: the combinations of motor family, drive family, supply
-- and controller the library's technical database holds (the servo family "SMP" on the
-- controller "DQS010" with the supply "DQV120") and the tolerance of the supply's voltage.
CREATE TABLE Logik_SR (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_SR VALUES
  ('ohne Luefter', '1', 'SMP', 'DQ-Servo', 'DQV120', '400', '4', '400', '60', 'DQS010', '', '', '5', 'false');
CREATE TABLE VOLTAGE_TOLERANCE (SUPPLY TEXT, LOWER_BOUND INTEGER, UPPER_BOUND INTEGER);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('DQV', -15, 10);
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_CHOOSE_DRIVE', 'Gewählter Antrieb', 'Chosen drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_UTILISATION', 'Auslastung', 'utilisation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_REQUIREMENT', 'Anforderung der Achse (ohne Motor)', 'Requirement of the axis (no motor)');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SelectDrive', 'Bitte einen Antrieb wählen.', 'Please choose a drive.');
