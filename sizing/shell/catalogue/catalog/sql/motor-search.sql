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
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Netz', 'Netz [V]', 'Mains [V]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Zusatz', 'Zusatz', 'Additional component');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Status', 'Status', 'Status');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_JExt/JM', 'JExt/JM', 'JExt/JM');
INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Zum Sortieren klicken', 'Click to sort');
-- The motor of a row that has none: the requirement itself.
INSERT INTO QNTR_DICTIONARY VALUES ('DRIVE_WITHOUT', 'keiner', 'none');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ANTRIEB_SUCHEN_BUTTON', 'Antriebe suchen', 'Search for drives');

-- The motor filter of the rotary list: the combinations of motor family, drive family, supply
-- and controller the library's technical database holds for its servo list, and the tolerance
-- of the supply's voltage. Its servo family "SMP" runs on the controller "DQS010" of the drive
-- family "DQ-Servo" and the supply "DQV120" at 400 V and 4 kHz, in both acceleration-time
-- classes; its motor carries standstill torques for 60 K and 100 K and a factor for a fan, so it
-- may be cooled with or without one.
CREATE TABLE Logik_SR (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_SR
  SELECT cooling.kind, cooling.number, 'SMP', 'DQ-Servo', 'DQV120', '400', '4', class.ms, rise.k, 'DQS010', '', '',
    '5', 'false'
  FROM (SELECT 'ohne Luefter' AS kind, '1' AS number UNION ALL SELECT 'mit Luefter', '2') AS cooling,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class,
    (SELECT '60' AS k UNION ALL SELECT '100') AS rise
  ORDER BY cooling.number;
CREATE TABLE VOLTAGE_TOLERANCE (SUPPLY TEXT, LOWER_BOUND INTEGER, UPPER_BOUND INTEGER);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('DQV', -15, 10);
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_CHOOSE_DRIVE', 'Gewählter Antrieb', 'Chosen drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_UTILISATION', 'Auslastung', 'utilisation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_REQUIREMENT', 'Anforderung der Achse (ohne Motor)', 'Requirement of the axis (no motor)');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SelectDrive', 'Bitte einen Antrieb wählen.', 'Please choose a drive.');

-- The motor filter: its group, the labels of its choices and the texts of the choices the filter
-- translates (cooling, temperature rise, mains, holding brake), its labels with values and its
-- messages.
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_FILTER', 'Filter', 'Filter');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_FILTER_MOTOR', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_FILTER_DRIVE', 'Regelgerät und Versorgung', 'Drive controller and supply');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_FILTER_LIMITS', 'Grenzen der Prüfung', 'Limits of the check');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_FILTER_HINT',
  'Nach welchen Motoren, Regelgeräten und Versorgungen die Suche fragt. Eine geänderte Wahl bietet die übrigen neu an, die zu ihr passen.',
  'Which motors, drive controllers and supplies the search asks for. A changed choice offers again the others that go with it.');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_VOREINSTELLUNG_BUTTON', 'Voreinstellung', 'Defaults');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_KUEHLUNG', 'Kühlung des Motors', 'Motor cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MOTORFAMILIE', 'Motorfamilie', 'Motor family');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_UEBERTEMPERATUR', 'Übertemperatur', 'Temperature rise');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MOTORGROESSE', 'Baugröße', 'Frame size');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MOTORTYPE', 'Motortyp', 'Motor type');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_HOLDINGBRAKE', 'Haltebremse', 'Holding brake');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_HOLDINGBRAKE_EDIT', 'Haltemoment [Nm] oder Faktor', 'Holding torque [Nm] or factor');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_PARALLEL', 'Zwei Motoren parallel', 'Two motors side by side');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_ANTRIEBSFAMILIE', 'Antriebsfamilie', 'Drive family');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_REGELGERAET', 'Regelgerät', 'Drive controller');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_VERSORGUNG', 'Versorgung', 'Supply unit');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_VERSORGUNGSSPANNUNG', 'Netzspannung', 'Mains voltage');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_SPANNUNGSTOLERANZ_EDIT', 'Spannungstoleranz', 'Voltage tolerance');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_TAKTFREQUENZ', 'Taktfrequenz [kHz]', 'PWM frequency [kHz]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_BESCHLEUNIGUNGSZEIT', 'Beschleunigungszeit [ms]', 'Acceleration time [ms]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_OPTION', 'Option des Typschlüssels', 'Type code option');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_AUSLASTUNGSFAKTOR_EDIT', 'Auslastungsfaktor [%]', 'Load factor [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_EFFECTIVE_TORQUE_FACTOR', 'Sicherheitsfaktor Effektivmoment', 'Safety factor, effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAXIMUM_TORQUE_FACTOR', 'Sicherheitsfaktor Maximalmoment', 'Safety factor, maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MIN_JLAST_JMOTOR', 'Kleinstes Verhältnis JLast / JMotor', 'Smallest ratio JLoad / JMotor');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_MAX_JLAST_JMOTOR', 'Größtes Verhältnis JLast / JMotor', 'Largest ratio JLoad / JMotor');
INSERT INTO QNTR_DICTIONARY VALUES ('_ALL_', 'Alle', 'All');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_ohne Luefter', 'Ohne Lüfter', 'Without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_mit Luefter', 'Mit Lüfter', 'With fan');
INSERT INTO QNTR_DICTIONARY VALUES ('UEBERTEMPERATUR_60', '60 K', '60 K');
INSERT INTO QNTR_DICTIONARY VALUES ('UEBERTEMPERATUR_100', '100 K', '100 K');
INSERT INTO QNTR_DICTIONARY VALUES ('NETZ_400', '400 V Netz', '400 V mains');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_NONE', 'Ohne Haltebremse', 'No holding brake');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_AT_LEAST', 'Haltemoment mindestens', 'Holding torque at least');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_WEIGHT_MOMENT', 'Gewichtsmoment mal Faktor', 'Weight torque times a factor');
INSERT INTO QNTR_DICTIONARY VALUES ('ZUSATZKOMPONENTE', 'keine', 'none');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ZUSATZKOMPONENTE_LABEL', 'Mit Zusatzkomponente: %s', 'With additional component: %s');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPANNUNGSTOLERANZ_BEREICH_LABEL', '[%%] (%d bis +%d)', '[%%] (%d to +%d)');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_VOLTAGE_TOLERANCE', 'Bitte eine Spannungstoleranz angeben.',
  'Please enter a voltage tolerance.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_VOLTAGE_TOLERANCE_RANGE',
  'Die Spannungstoleranz muss zwischen %d %% und %d %% liegen.', 'The voltage tolerance must lie between %d %% and %d %%.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_LOAD_FACTOR', 'Bitte einen Auslastungsfaktor angeben.',
  'Please enter a load factor.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_LOAD_FACTOR_RANGE', 'Der Auslastungsfaktor muss zwischen 70 % und 100 % liegen.',
  'The load factor must lie between 70 % and 100 %.');
