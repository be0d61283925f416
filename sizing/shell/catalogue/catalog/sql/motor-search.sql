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
-- The legend below the result table: each short head with its meaning, as the page script
-- lists them at TEMP.MS_LEGEND.
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_ROTATIVE', 'LEGEND_CONTENT', '', 'table', 'MS_LEGEND',
  'TEMP', '', '', 'LEGEND');

-- The columns of a list that holds only the simulated drive (the requirement, before a search),
-- by list and search mode (DIRECT, FULL or ALL).
CREATE TABLE IF NOT EXISTS SIMULATED_DRIVE_HEADERS (TYPE TEXT, SEARCH_MODE TEXT, HEADER_TEXT TEXT);
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'ALL', 'Motor');

-- The digit of a motor's type code that says whether it has a holding brake, by motor type
-- (ALLOWED "true" where the type has one). The invented motors of the technical database name no
-- brake option, so no type has a row: no drive is given a brake digit.
CREATE TABLE BRAKE_DATA (MOTOR_TYPE TEXT, ALLOWED TEXT, DIGIT_IN_TYPE_KEY TEXT);

-- The efficiencies of motor and inverter a drive's DC-bus powers are worked out with, by motor
-- type, and "COMMON" for every type without a row of its own. The invented motors name none, so
-- every drive takes the common row: no losses.
CREATE TABLE ZWK_WIRKUNGSGRAD (ID TEXT, MOTOR REAL, WECHSELRICHTER REAL);
INSERT INTO ZWK_WIRKUNGSGRAD VALUES ('COMMON', 1, 1);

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
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_ASSUMED_MOTOR_INERTIA', 'In den Momenten angenommene Massenträgheit des Motors [kg·m²]', 'Motor inertia assumed in the torques [kg·m²]');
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
-- The servo list of the asynchronous motors names the maximum speed and the short-time torque
-- by symbols of its own.
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_nmax', 'Nmax [1/min]', 'Nmax [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_MKB', 'Mkb [Nm]', 'Mkb [Nm]');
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
-- What a column means, shown with the sort hint as its head's tooltip ("TOOLTIP_MS_" and the
-- column's name), as the library defines its columns; the page's footnote explains the limit mark.
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_M0',
  'Dauer-Stillstandsmoment des Antriebs: das kleinste aus dem Stillstandsmoment des Motors für seine Kühlung, Mkb und dem Moment bei seinem Stillstandsstrom',
  'Continuous standstill torque of the drive: the smallest of the motor''s standstill torque for its cooling, Mkb and the torque at its standstill current');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Begrenzung',
  'Ob M0 durch das Kurzzeitmoment Mkb begrenzt ist, das unter dem Stillstandsmoment des Motors für seine Kühlung liegt (angezeigt als *) oder ja)',
  'Whether M0 is limited by the short-time torque Mkb, which lies below the motor''s standstill torque for its cooling (shown as *) or as ja, the library''s word for yes)');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Mmax', 'Maximalmoment von Motor und Regelgerät', 'Maximum torque of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_nMmax', 'Eckdrehzahl: bis zu ihr steht Mmax zur Verfügung', 'Corner speed: up to it Mmax is available');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Mnmax', 'Das bei Nmax verfügbare Moment', 'The torque available at Nmax');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Nmax', 'Höchstdrehzahl von Motor und Regelgerät', 'Maximum speed of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Mkb', 'Kurzzeitmoment von Motor und Regelgerät', 'Short-time torque of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_nmax', 'Höchstdrehzahl von Motor und Regelgerät', 'Maximum speed of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_MKB', 'Kurzzeitmoment von Motor und Regelgerät', 'Short-time torque of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_ED', 'Einschaltdauer im Kurzzeitbetrieb: 100 × (M0 / Mkb)²', 'On-time share of short-time duty: 100 × (M0 / Mkb)²');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_tacc', 'Hochlaufzeit vom Stillstand auf Nmax', 'Acceleration time from standstill to Nmax');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_J', 'Massenträgheitsmoment des Motors', 'Moment of inertia of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_PDC', 'Zwischenkreisleistung im Servobetrieb', 'DC-bus power of servo operation');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_PRS', 'Leistung des Bremswiderstands', 'Braking-resistor power');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_n0', 'Drehzahl, die der Stillstandsfrequenz des Regelgeräts entspricht', 'Speed that corresponds to the controller''s standstill frequency');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Md0', 'Stillstandsmoment von Motor und Regelgerät', 'Standstill torque of motor and controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Mkb0', 'Kurzzeitmoment von Motor und Regelgerät im Stillstand', 'Short-time torque of motor and controller at standstill');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_tMmax', 'Zeit, für die das Maximalmoment Mmax gilt', 'Time for which the maximum torque Mmax holds');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_PWM', 'Taktfrequenz des Regelgeräts', 'PWM frequency of the controller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_SB', 'Spitzenstrom von Motor und Regelgerät in Prozent des Stillstandsstroms des Motors (60 K)',
  'Peak current of motor and controller in percent of the motor''s standstill current (60 K)');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Netz', 'Netzspannung mit ihrer Toleranz', 'Mains voltage with its tolerance');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Zusatz',
  'Zusatzkomponente der Kombination; „Lüfter des Regelgeräts“: das Regelgerät braucht seinen externen Lüfter (die Kühlung des Motors steht in der Spalte „Kühlart“)',
  'Additional component of the combination; “fan of the controller”: the controller needs its external fan (the motor''s cooling is in the column “Cooling”)');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_Status', 'OK, wenn Motor, Regelgerät und Versorgung freigegeben sind, sonst vorläufig',
  'OK when motor, controller and supply are all released, else preliminary');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MS_JExt/JM', 'Verhältnis der Massenträgheit der Last zu der des Motors',
  'Ratio of the load''s moment of inertia to the motor''s');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_LIMIT_MARK',
  '*) in der Spalte „Begrenzt“: M0 ist durch das Kurzzeitmoment Mkb von Motor und Regelgerät begrenzt, das unter dem Stillstandsmoment des Motors für seine Kühlung liegt.',
  '*) in the column “Limited”: M0 is limited by the short-time torque Mkb of motor and controller, which lies below the motor''s standstill torque for its cooling.');
-- The legend of the short heads below the table.
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_LEGEND', 'Bedeutung der Spalten', 'What the columns mean');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MS_LEGEND_HEAD', 'Spalte', 'Column');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MS_LEGEND_MEANING', 'Bedeutung', 'Meaning');
-- The page's own first column: the number by which the choice below the table names a row.
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MS_ROW', 'Nr.', 'No.');
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_MS_ROW', 'Die Nummer, unter der die Zeile gewählt wird',
  'The number by which the row is chosen');
-- The motor's cooling, by the cooling number of the drive's settings: the cooling kinds of the
-- logic table ("ohne Luefter" 0, with a fan 1, liquid 2).
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_0', 'ohne Lüfter', 'without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_1', 'mit Lüfter', 'with fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_COOLING_2', 'Flüssigkeitskühlung', 'liquid cooling');
-- The library's words in the additional-component and status columns: "mit Lüfter" there is the
-- external fan a controller of its fan family needs, not the motor's cooling (the cooling column
-- and the filter's "Motor cooling" say that), so the page names whose fan it is; a combination
-- whose motor, controller or supply is not released yet is preliminary.
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_mit Lüfter', 'Lüfter des Regelgeräts', 'fan of the controller');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_ohne Luefter', 'ohne Lüfter', 'without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('MS_VALUE_Vorl.', 'vorläufig', 'preliminary');
INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Zum Sortieren klicken', 'Click to sort');
-- The motor of a row that has none: the requirement itself.
INSERT INTO QNTR_DICTIONARY VALUES ('DRIVE_WITHOUT', 'keiner', 'none');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ANTRIEB_SUCHEN_BUTTON', 'Antriebe suchen', 'Search for drives');
-- The link to the report of a search that found no drive: what it looked for and why each candidate failed.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_FAILURE_REPORT', 'Warum kein Antrieb gefunden wurde', 'Why no drive was found');

-- The motor filter of the rotary list: the combinations of motor family, drive family, supply
-- and controller the library's technical database holds for its servo list, and the tolerance
-- of the supply's voltage. Its servo family "SMP" runs on the controller family "DQS" of the
-- drive family "DQ-Servo" (the library lists the family's controllers, DQS002 to DQS100, for
-- the controller choice) and on each of the supplies "DQV120", "DQV050" and "DQV300" at 400 V
-- and 4 kHz, in both acceleration-time classes; its motor carries standstill torques for 60 K
-- and 100 K and a factor for a fan, so it may be cooled with or without one. The medium supply
-- comes first, and the single-axis drive family before the multi-axis one: the filter starts on
-- them.
CREATE TABLE Logik_SR (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_SR
  SELECT cooling.kind, cooling.number, 'SMP', 'DQ-Servo', supply.code, '400', '4', class.ms, rise.k, 'DQS', '', '',
    '5', 'false'
  FROM (SELECT 'ohne Luefter' AS kind, '1' AS number UNION ALL SELECT 'mit Luefter', '2') AS cooling,
    (SELECT 'DQV120' AS code, 1 AS place UNION ALL SELECT 'DQV050', 2 UNION ALL SELECT 'DQV300', 3) AS supply,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class,
    (SELECT '60' AS k UNION ALL SELECT '100') AS rise
  ORDER BY cooling.number, supply.place;
-- The drive family "DQ-Mehrachs": the axes of the double-axis unit "WJR0200502", which is their
-- supply too (the library lists the unit's axes for the controller choice).
INSERT INTO Logik_SR
  SELECT cooling.kind, cooling.number, 'SMP', 'DQ-Mehrachs', 'WJR0200502', '400', '4', class.ms, rise.k,
    'WJR0200502', '', '', '5', 'false'
  FROM (SELECT 'ohne Luefter' AS kind, '1' AS number UNION ALL SELECT 'mit Luefter', '2') AS cooling,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class,
    (SELECT '60' AS k UNION ALL SELECT '100') AS rise
  ORDER BY cooling.number;
CREATE TABLE VOLTAGE_TOLERANCE (SUPPLY TEXT, LOWER_BOUND INTEGER, UPPER_BOUND INTEGER);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('DQV', -15, 10);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('WJR', -15, 10);
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_CHOOSE_DRIVE', 'Gewählter Antrieb', 'Chosen drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_UTILISATION', 'Auslastung', 'utilisation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_REQUIREMENT', 'Anforderung der Achse (ohne Motor)', 'Requirement of the axis (no motor)');
-- The rotary list's further families of the technical database, each in its own servo list
-- (the library's list kind): the asynchronous motors "ASM" (2) on the controllers "DQC" and the
-- supply "TVS540", the built-in torque motors "QRV" (8) on "DQC" and "FVS540", the high-speed
-- spindles "HSM" (12) on the single-axis inverters "GVZ" and "FVS540"; all without a fan, at
-- 400 V and 4 kHz and in both acceleration-time classes, after the servo family, so that the
-- filter still starts on it.
INSERT INTO Logik_SR
  SELECT 'ohne Luefter', '1', family.motor, family.drive, family.supply, '400', '4', class.ms, '60', family.controller,
    '', '', family.kind, 'false'
  FROM (SELECT 'ASM' AS motor, 'DQ-Kompakt' AS drive, 'TVS540' AS supply, 'DQC' AS controller, '2' AS kind
        UNION ALL SELECT 'QRV', 'DQ-Kompakt', 'FVS540', 'DQC', '8'
        UNION ALL SELECT 'HSM', 'GV-Spindel', 'FVS540', 'GVZ', '12') AS family,
    (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class;
-- The linear list's filter: the linear motors "RVJ" (list kind 9) on "DQC" and "FVS540".
CREATE TABLE IF NOT EXISTS Logik_SL (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, Anordnung TEXT);
INSERT INTO Logik_SL
  SELECT 'ohne Luefter', '1', 'RVJ', 'DQ-Kompakt', 'FVS540', '400', '4', class.ms, '60', 'DQC', '', '', '9', ''
  FROM (SELECT '400' AS ms UNION ALL SELECT '1,5') AS class;
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SelectDrive', 'Bitte einen Antrieb wählen.', 'Please choose a drive.');
-- A search stops when its result list is full; the number is the list's maximum (a setting).
INSERT INTO QNTR_DICTIONARY VALUES ('Msg_TooManyDrives', 'Nur die ersten %d Antriebe werden gezeigt; ein engerer Filter zeigt andere.',
  'Only the first %d drives are shown; a narrower filter shows others.');
-- A search whose combinations outnumber the rows of the library's table shows no drive.
INSERT INTO QNTR_DICTIONARY VALUES ('Msg_TooManyCombinations', 'Die Suche hat mehr Kombinationen gefunden, als sie auflisten kann. Bitte den Filter enger fassen, etwa auf weniger Motortypen.',
  'The search found more combinations than it can list. Please narrow the filter, for example to fewer motor types.');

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

-- The report of a search that found no drive: its title, what the search tested, and per cause
-- the number of drives it failed (each counted text takes that number once, as "%d", named as
-- the number of drives, so that it reads as no value of the cause itself).
-- The heading of the library's messages in the report: the details of what it answered.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DETAILS_BUTTON', 'Details', 'Details');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TITLE', 'Warum kein Antrieb gefunden wurde', 'Why no drive was found');
-- The page of the report ("Why no drive was found" on the search page opens it): the checks as
-- the report words them, one a row, the number of drives tested, and the inertia ratio of the
-- drives rejected for it beside the range the filter allows.
INSERT INTO TABLE_COLUMNS VALUES ('REASONS', 0, 0, 'TEXT', '', 'cell', '', '', '', 2, '$TEXT.COL_SR_REASON$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_SEARCH_REPORT', 'REASONS_CONTENT', '', 'table', 'REASONS',
  'DLGDATA.DLGVARS.IDD_SEARCH_REPORT', '', '', 'REASONS');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_SR_HINT',
  'Die Suche hat jeden Antrieb, den die Auswahlbibliothek zum Filter anbot, an der Anforderung der Achse geprüft. Jede Zeile nennt eine Prüfung, an der Antriebe gescheitert sind, und wie viele.',
  'The search tested every drive the selection library offered for the filter against what the axis requires. Each line names a check that drives failed, and how many drives failed it.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SR_DRIVES_TESTED', 'Geprüfte Antriebe', 'Drives tested');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_SR_REASONS', 'Woran die Antriebe gescheitert sind', 'Why the drives failed');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_SR_REASON', 'Prüfung und Zahl der Antriebe, die an ihr scheiterten', 'Check, and the number of drives that failed it');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_SR_INERTIA_RATIO', 'Verhältnis der Trägheitsmomente von Last und Motor', 'Ratio of the load''s to the motor''s moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SR_RATIO_SMALLEST', 'Kleinstes Verhältnis der daran gescheiterten Antriebe',
  'Smallest ratio of the drives that failed it');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SR_RATIO_ALLOWED', 'Erlaubt (Filter)', 'Allowed (filter)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_RATIO_RANGE', '%s bis %s', '%s to %s');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TOTAL_NUMBER_OF_DRIVES', 'Geprüfte Antriebe: %d', 'Drives tested: %d');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_MOTION_PROFILE_DATA', 'Das Bewegungsprofil der Achse gibt der Suche keine Werte.', 'The motion profile of the axis gives the search no values.');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_SEARCH_RESULTS', 'Die Suche hat keinen Antrieb gefunden.', 'The search found no drive.');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_SEARCH_RESULTS_PRESELECTION', 'Die Vorauswahl lässt keinen Motor zu.', 'The preselection leaves no motor.');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_FILTER_CAUSES', 'Der Filter hat keinen Antrieb ausgeschlossen.', 'The filter excluded no drive.');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_FILTER_BRAKE', 'Ohne die verlangte Haltebremse (Antriebe: %d)', 'Without the holding brake asked for (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_TECHNICAL_CAUSES', 'Kein Antrieb ist an seinen technischen Grenzen gescheitert.', 'No drive failed at its technical limits.');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_START_INTERPOLATION', 'Kennlinie am Anfang einer Phase nicht auswertbar (Antriebe: %d)', 'Characteristic curve not readable at the start of a phase (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_END_INTERPOLATION', 'Kennlinie am Ende einer Phase nicht auswertbar (Antriebe: %d)', 'Characteristic curve not readable at the end of a phase (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_DATABASE', 'Fehler beim Lesen der technischen Daten (Antriebe: %d)', 'Errors reading the technical data (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_ON_CALCULATION_OF_WORKING_POINTS', 'Fehler beim Berechnen der Arbeitspunkte (Antriebe: %d)', 'Errors calculating the working points (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MEFF', 'Effektivmoment nicht berechenbar (Antriebe: %d)', 'Effective torque not computable (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MCONT', 'Dauermoment des Motors ungültig (Antriebe: %d)', 'Continuous torque of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MKB', 'Mkb des Motors ungültig (Antriebe: %d)', 'Mkb of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_TMAXM', 'tMmax des Motors oder Phasenzeit ungültig (Antriebe: %d)', 'tMmax of the motor or a phase time invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MRESULT_BEGIN', 'Moment am Anfang einer Phase nicht berechenbar (Antriebe: %d)', 'Torque at the start of a phase not computable (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MRESULT_END', 'Moment am Ende einer Phase nicht berechenbar (Antriebe: %d)', 'Torque at the end of a phase not computable (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_TOTAL_PHASETIME', 'Zykluszeit ungültig (Antriebe: %d)', 'Cycle time invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MMAX', 'Maximalmoment des Motors ungültig (Antriebe: %d)', 'Maximum torque of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_M100', 'M100 des Motors ungültig (Antriebe: %d)', 'M100 of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_N100', 'N100 des Motors ungültig (Antriebe: %d)', 'N100 of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_NMAX', 'Höchstdrehzahl des Motors ungültig (Antriebe: %d)', 'Maximum speed of the motor invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_AMAX', 'Größtes Moment des Profils nicht berechenbar (Antriebe: %d)', 'Largest torque of the profile not computable (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_BMAX', 'Größte Drehzahl des Profils nicht berechenbar (Antriebe: %d)', 'Largest speed of the profile not computable (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_JMAX_JMOTORMIN', 'Kleinstes Trägheitsverhältnis ungültig (Antriebe: %d)', 'Smallest inertia ratio invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_JMAX_JMOTORMAX', 'Größtes Trägheitsverhältnis ungültig (Antriebe: %d)', 'Largest inertia ratio invalid (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_JMAX_JMOTOR', 'Trägheitsverhältnis nicht berechenbar (Antriebe: %d)', 'Inertia ratio not computable (drives: %d)');
-- The bit of this key is set by the curve checks for a working point above the maximum curve, and
-- for a continuous point that could not be judged at all.
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_START_SPEED_ABOVE', 'Arbeitspunkt über der Maximalkennlinie oder Dauerarbeitspunkt nicht prüfbar (Antriebe: %d)', 'Working point above the maximum curve, or the continuous working point not checkable (drives: %d)');
-- Set when the library gave no continuous curve at the speed of the continuous working point.
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_END_SPEED_ABOVE', 'Keine Dauerkennlinie bei der Drehzahl des Dauerarbeitspunkts (Antriebe: %d)', 'No continuous curve at the speed of the continuous working point (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MCONT_SMALLER_MEFF', 'Dauermoment kleiner als das Effektivmoment (Antriebe: %d)', 'Continuous torque below the effective torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MRESULT_BIGGER_MKB', 'Moment einer Phase über Mkb (Antriebe: %d)', 'Torque of a phase above Mkb (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_AMAX_BIGGER_MMAX', 'Größtes Moment des Profils über dem Maximalmoment des Motors (Antriebe: %d)', 'Largest torque of the profile above the maximum torque of the motor (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_BMAX_BIGGER_NMAX', 'Größte Drehzahl des Profils über der Höchstdrehzahl des Motors (Antriebe: %d)', 'Largest speed of the profile above the maximum speed of the motor (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_JMAX_JMOTOR_NOT_IN_RANGE', 'Verhältnis der Trägheitsmomente von Last und Motor außerhalb des erlaubten Bereichs (Antriebe: %d)', 'Ratio of the load''s to the motor''s moment of inertia outside the allowed range (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAXSPEED_BIGGER_NMAX', 'Höchstgeschwindigkeit über der Höchstdrehzahl des Motors (Antriebe: %d)', 'Top speed above the maximum speed of the motor (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MACC_BIGGER_MMAX', 'Beschleunigungsmoment über dem Maximalmoment (Antriebe: %d)', 'Acceleration torque above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MBRAKE_BIGGER_MMAX', 'Bremsmoment über dem Maximalmoment (Antriebe: %d)', 'Braking torque above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MSPG_BIGGER_MMAX', 'Moment einer Phase konstanter Geschwindigkeit über dem Maximalmoment (Antriebe: %d)', 'Torque of a phase at constant speed above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MWORK_BIGGER_MMAX', 'Arbeitsmoment über dem Maximalmoment (Antriebe: %d)', 'Working torque above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MWWP_BIGGER_MMAX', 'Moment einer Wartephase mit Prozesskraft über dem Maximalmoment (Antriebe: %d)', 'Torque of a wait with process force above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MWWOP_BIGGER_MMAX', 'Moment einer Wartephase ohne Prozesskraft über dem Maximalmoment (Antriebe: %d)', 'Torque of a wait without process force above the maximum torque (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAXMW_BIGGER_MDN', 'Gewichtsmoment über dem 0,67-fachen Stillstandsmoment M0 (Antriebe: %d)', 'Weight torque above 0.67 times the standstill torque M0 (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MRESULT_BIGGER_MKB0', 'Moment einer langsamen Phase über Mkb0 (Antriebe: %d)', 'Torque of a slow phase above Mkb0 (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MRESULT_BIGGER_MD0', 'Moment einer langsamen Phase über Md0 (Antriebe: %d)', 'Torque of a slow phase above Md0 (drives: %d)');
