-- mechanics.sql - the mechanics page "IDD_MECHANICS" of every linear kind, the rotary drive and
-- the winder: its table, how the table comes back with a posted page, the pictures of the
-- connection elements and the texts of the page and of its lines.
--
-- The table's rows are the data lines the mechanics controller writes below
-- DLGDATA.DLGVARS.IDD_MECHANICS.MECHANICS_DATA; the mechanics table builder lays each row out by
-- its kind from these four columns, by position: the quantity, the line's calculator or
-- typical-values button, the value and its unit.
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS', 0, 0, 'INPUT_QUANTITY', '', 'quantity', '', '', '', 2, '$TEXT.COL_QUANTITY$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS', 1, 0, 'ACTIVITY', '', 'tool', '', 'image', '', 2, '$TEXT.COL_HELP$', '$TEXT.TIP_HELP$', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS', 2, 0, 'ATTRIBUTE.VALUE', '', 'number', '', 'edit', '', 2, '$TEXT.COL_VALUE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS', 3, 0, 'ATTRIBUTE.UNITS', '', 'unit', '', 'combobox', '', 2, '$TEXT.COL_UNIT$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MECHANICS', 'MECHANICS_CONTENT', '', 'table', 'MECHANICS_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', 'MECHANICS');

-- A posted page writes its cells back into the rows: first every unit and choice, then every
-- value, so that a number is taken in the unit chosen with it. The submit takes the tables in the
-- order of their control ids ("MECHANICS" before "MECHANICS_CONTENT"; both name the table
-- "MECHANICS"). The cells: a value row's field "MECHANICS_<row>_2_EDIT" and unit box
-- "MECHANICS_<row>_3_COBX"; a choice row's choice "MECHANICS_<row>_2_COBX" (its "ACTIVITY"), value
-- field "_2_EDIT" and unit box "_4_COBX"; the moved parts' box "_2_COBX". A value field's text
-- is kept as typed in the row's "TYPED", so that the mechanics controller reads it, in the unit
-- chosen with it, and refuses a text that is no number with a message.
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS_SUBMIT_UNITS', 2, 0, 'ACTIVITY', '', '', '', 'combobox', '', 2, '', '', '', '', '');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS_SUBMIT_UNITS', 3, 0, 'ATTRIBUTE.UNITS', '', '', '', 'combobox', '', 2, '', '', '', '', '');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS_SUBMIT_UNITS', 4, 0, 'ATTRIBUTE.UNITS', '', '', '', 'combobox', '', 2, '', '', '', '', '');
INSERT INTO TABLE_COLUMNS VALUES ('MECHANICS_SUBMIT_VALUES', 2, 0, 'TYPED', '', '', '', 'edit', '', 2, '', '', '', '', '');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS', 'MECHANICS', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_UNITS');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS', 'MECHANICS_CONTENT', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_VALUES');

-- The pictures of the connection elements: AVAILABLE_* are the kinds the page offers to insert,
-- the others the parts of the arrangement drawing with the points where the shafts meet
-- (LEFT_POINT, RIGHT_POINT, in pixels). PICTURE is a path below the program folder; the page
-- shows the folder "catalog\System\STATIC_IMAGES" under the address "/QuindleImages/".
CREATE TABLE CONNECTION_ELEMENTS_PICTURE_INFO (ID TEXT, MECHANIC TEXT, LEFT_POINT INTEGER,
                                               RIGHT_POINT INTEGER, PICTURE TEXT);
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('AVAILABLE_GEAR', 'ALL', 0, 60, 'catalog\System\STATIC_IMAGES\gear.svg');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('AVAILABLE_BELT', 'ALL', 0, 60, 'catalog\System\STATIC_IMAGES\belt.svg');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('AVAILABLE_COUPLING', 'ALL', 0, 60, 'catalog\System\STATIC_IMAGES\coupling.svg');
-- The parts of the drawn chain are bitmaps of the same pictures at three times their size;
-- LEFT_POINT and RIGHT_POINT are the heights at which the shaft enters and leaves a picture.
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('GEAR', 'ALL', 120, 60, 'catalog\System\STATIC_IMAGES\gear_part.bmp');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('BELT', 'ALL', 120, 66, 'catalog\System\STATIC_IMAGES\belt_part.bmp');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('COUPLING', 'ALL', 90, 90, 'catalog\System\STATIC_IMAGES\coupling_part.bmp');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('MOTOR', 'ALL', 93, 93, 'catalog\System\STATIC_IMAGES\motor_part.bmp');
INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('MECHANIC', 'ALL', 90, 90, 'catalog\System\STATIC_IMAGES\mechanics_part.bmp');

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MECHANICS', 'Mechanik', 'Mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MECHANICS_HINT', 'Geben Sie die Daten der Mechanik, der Übertragungselemente und des Motors ein; „Übernehmen“ (oder die Eingabetaste) übernimmt sie und berechnet die Last an der Motorwelle neu, die das Ende der Tabelle für die meisten Mechaniken zeigt.', 'Enter the data of the mechanics, of the connection elements and of the motor; "Apply" (or Enter) takes them and works out anew the load at the motor shaft that the end of the table shows for most kinds of mechanics.');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_QUANTITY', 'Größe', 'Quantity');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_HELP', 'Hilfe', 'Aid');
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_HELP', 'Ein Rechner oder eine Liste typischer Werte für die Zeile', 'A calculator or a list of typical values for the line');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_VALUE', 'Wert', 'Value');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_ARRANGEMENT', 'Motor, Übertragungselemente und Mechanik', 'Motor, connection elements and mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ARRANGEMENT_MOTOR', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHAIN_EMPTY', 'Der Motor treibt die Mechanik direkt an. Fügen Sie mit den Schaltflächen unten ein Getriebe, einen Riementrieb oder eine Kupplung ein.', 'The motor drives the mechanics directly. Insert a gear, a belt drive or a coupling with the buttons below.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHAIN_SELECT', 'Klicken Sie auf ein Element, um es auszuwählen.', 'Click an element to select it.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHAIN_SELECTED', 'Ausgewählt: %s', 'Selected: %s');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ELEMENT_KIND', 'Einzufügendes Element', 'Element to insert');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ELEMENT_GEAR', 'Getriebe', 'Gear');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ELEMENT_BELT', 'Riementrieb', 'Belt drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ELEMENT_COUPLING', 'Kupplung', 'Coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_VORHER_BUTTON', 'Motorseitig einfügen', 'Insert on the motor side');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_NACHHER_BUTTON', 'Lastseitig einfügen', 'Insert on the load side');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ELEMENT_LOESCHEN_BUTTON', 'Ausgewähltes Element löschen', 'Delete the selected element');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ELEMENT_HINT', 'Ein neues Element kommt neben das ausgewählte, auf die Seite, die die Schaltfläche nennt; ohne Auswahl kommt es an den Motor.', 'A new element goes next to the selected one, on the side the button names; without a selection it goes next to the motor.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_NO_CONNECTION_ELEMENTS_POSSIBLE', 'Ein Linearmotor bewegt die Last selbst: Es gibt keine Übertragungselemente.', 'A linear motor moves the load itself: there are no connection elements.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NEXT_STEP_NOT_AVAILABLE', 'Das Bewegungsprofil, der nächste Schritt der Achse, ist noch nicht verfügbar. Die Mechanik bleibt erhalten; speichern Sie das Projekt mit der neuen Achse, um sie in einer Datei zu sichern.', 'The motion profile, the next step of the axis, is not available yet. The mechanics are kept; save the project with the new axis to keep them in a file.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_CALCULATOR_NOT_AVAILABLE', 'Dieser Rechner ist noch nicht verfügbar.', 'This calculator is not available yet.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ResetMechanics', 'Alle Werte der Mechanik zurücksetzen und die Übertragungselemente entfernen?', 'Reset every value of the mechanics and remove the connection elements?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DeleteConnectionElement', 'Das ausgewählte Übertragungselement löschen?', 'Delete the selected connection element?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WRONG_EFFICIENCY_MECHANICS', 'Der Wirkungsgrad der Mechanik muss größer als 0 und höchstens 1 (100 %) sein.', 'The efficiency of the mechanics must be greater than 0 and at most 1 (100 %).');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WRONG_EFFICIENCY_ELEMENT', 'Der Wirkungsgrad eines Übertragungselements muss zwischen 0 und 1 (0 % und 100 %) liegen.', 'The efficiency of a connection element must lie between 0 and 1 (0 % and 100 %).');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WRONG_GEAR_RATIO_ELEMENT', 'Die Übersetzung eines Getriebes oder Riementriebs muss größer als 0 sein.', 'The ratio of a gear or belt drive must be greater than 0.');
-- A refused input names its line (the first %s) and the values the line takes (the second).
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_INPUT_NOT_A_NUMBER', '%s: Das ist keine Zahl; der Wert bleibt. Bitte %s eingeben.', '%s: this is not a number; the value stays. Please enter %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_INPUT_EMPTY', '%s: Das Feld ist leer; der Wert bleibt. Bitte %s eingeben.', '%s: the field is empty; the value stays. Please enter %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_INPUT_OUT_OF_RANGE', '%s: Dieser Wert ist nicht möglich; der Wert bleibt. Bitte %s eingeben.', '%s: this value is not possible; the value stays. Please enter %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_INPUT_REQUIRED', '%s fehlt noch. Bitte %s eingeben.', '%s is still missing. Please enter %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('RANGE_ABOVE_ZERO', 'eine Zahl größer als 0', 'a number greater than 0');
INSERT INTO QNTR_DICTIONARY VALUES ('RANGE_EFFICIENCY', 'eine Zahl größer als 0 und höchstens 1 (100 %)', 'a number greater than 0 and at most 1 (100 %)');
INSERT INTO QNTR_DICTIONARY VALUES ('RANGE_AT_LEAST_ONE', 'eine ganze Zahl ab 1', 'a whole number of 1 or more');
INSERT INTO QNTR_DICTIONARY VALUES ('RANGE_ANY_NUMBER', 'eine Zahl', 'a number');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_INNER_DIAMETER_BIGGER_OUTER_DIAMETER', 'Der Außendurchmesser der Wickelwelle muss größer als ihr Innendurchmesser sein.', 'The outer diameter of the roll shaft must be greater than its inner diameter.');
INSERT INTO QNTR_DICTIONARY VALUES ('No ConnectionElements', 'Keine Übertragungselemente', 'No connection elements');

-- The titles of the table's parts.
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA', 'Mechanik', 'Mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_BELT_AND_PULLEY', 'Linearachse: Zahnriemen', 'Linear axis: belt and pulley');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_RACK_AND_PINION', 'Linearachse: Zahnstange und Ritzel', 'Linear axis: rack and pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROTATING_SPINDLE', 'Linearachse: Kugelgewindetrieb, drehende Spindel', 'Linear axis: ball screw, rotating spindle');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROTATING_NUT', 'Linearachse: Kugelgewindetrieb, drehende Mutter', 'Linear axis: ball screw, rotating nut');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROLL_FEED', 'Linearachse: Walzenvorschub', 'Linear axis: roll feed');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_LINEAR_DRIVE', 'Linearachse: Linearmotor', 'Linear axis: linear motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROTARY_DRIVE', 'Rundtisch', 'Rotary table');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROTARY_TABLE', 'Tisch', 'Table');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_WORKPIECE_ROTARY_TABLE', 'Werkstück auf dem Tisch', 'Workpiece on the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_WINDER', 'Wickler', 'Winder');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROLL_SHAFT', 'Wickelwelle', 'Roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_PATH_MATERIAL', 'Bahnmaterial', 'Web material');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_MOTOR', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_GEAR', 'Getriebe', 'Gear');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_BELT', 'Riementrieb', 'Belt drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_COUPLING', 'Kupplung', 'Coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_INPUT_DATA_GEAR', 'Getriebe', 'Gear');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_INPUT_DATA_BELT', 'Riementrieb', 'Belt drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_INPUT_DATA_COUPLING', 'Kupplung', 'Coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_MOTOR_SHAFT', 'Last an der Motorwelle (berechnet)', 'Load at the motor shaft (calculated)');

-- The lines: TEXT_ is the quantity the table shows, TOOLTIP_ what it means.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_SHIFTED_MASS', 'Bewegte Masse', 'Moved mass');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_SHIFTED_MASS', 'Die Masse, die die Achse bewegt, mit Schlitten und Last', 'The mass the axis moves, with its carriage and the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PULLEY_DIAMETER', 'Durchmesser der Zahnscheibe', 'Pulley diameter');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PULLEY_DIAMETER', 'Wirksamer Durchmesser der antreibenden Zahnscheibe', 'Effective diameter of the driving pulley');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_PULLEY', 'Trägheitsmoment der Zahnscheiben', 'Moment of inertia of the pulleys');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_PULLEY', 'Das eigene Trägheitsmoment der Zahnscheiben, an der antreibenden Scheibe', 'The pulleys'' own moment of inertia, at the driving pulley');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PINION_DIAMETER', 'Durchmesser des Ritzels', 'Pinion diameter');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PINION_DIAMETER', 'Teilkreisdurchmesser des Ritzels', 'Pitch diameter of the pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_PINION', 'Trägheitsmoment des Ritzels', 'Moment of inertia of the pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_PINION', 'Das eigene Trägheitsmoment des Ritzels', 'The pinion''s own moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ROLL_FEED_DIAMETER', 'Walzendurchmesser', 'Roll diameter');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_FEED_DIAMETER', 'Durchmesser der angetriebenen Walze', 'Diameter of the driven roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_ROLL_FEED', 'Trägheitsmoment der Walzen', 'Moment of inertia of the rolls');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_ROLL_FEED', 'Das eigene Trägheitsmoment der Walzen, an der angetriebenen Walze', 'The rolls'' own moment of inertia, at the driven roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_SPINDLE_SLOPE', 'Spindelsteigung', 'Spindle lead');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_SPINDLE_SLOPE', 'Weg der Mutter je Umdrehung der Spindel', 'Travel of the nut per revolution of the screw');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_SPINDLE', 'Trägheitsmoment der Spindel', 'Moment of inertia of the spindle');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_SPINDLE', 'Das eigene Trägheitsmoment der Spindel', 'The screw''s own moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_NUT_MASS', 'Masse der Mutter', 'Mass of the nut');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_NUT_MASS', 'Die drehende Mutter fährt mit der Last mit', 'The rotating nut travels with the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_NUT', 'Trägheitsmoment der Mutter', 'Moment of inertia of the nut');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_NUT', 'Das eigene Trägheitsmoment der drehenden Mutter', 'The rotating nut''s own moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_EFFICIENCY', 'Wirkungsgrad', 'Efficiency');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_EFFICIENCY', 'Zwischen 0 und 1 (oder 0 % und 100 %)', 'Between 0 and 1 (or 0 % and 100 %)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FRICTION_FACTOR', 'Reibungskoeffizient der Führung', 'Friction coefficient of the guide');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_FRICTION_FACTOR', 'Coulombsche Reibung der bewegten Masse auf ihrer Führung', 'Coulomb friction of the moved mass on its guide');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FRICTION_FORCE', 'Reibkraft', 'Friction force');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_FRICTION_FORCE', 'Eine konstante Reibkraft entlang der Achse', 'A constant friction force along the axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FRICTION_MOMENT', 'Reibmoment', 'Friction torque');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_FRICTION_MOMENT', 'Ein konstantes Reibmoment an der Antriebswelle der Mechanik', 'A constant friction torque at the input shaft of the mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_AXIS_SLOPE', 'Neigung der Achse', 'Inclination of the axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_AXIS_SLOPE', '0° waagrecht, 90° senkrecht', '0° horizontal, 90° vertical');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_COUNTERBALANCE_HYDRAULIC', 'Hydraulischer Gewichtsausgleich', 'Hydraulic counterbalance');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_COUNTERBALANCE_HYDRAULIC', 'Der Anteil der Gewichtskraft der bewegten Masse, den ein Hydraulikzylinder trägt', 'The share of the moved mass''s weight a hydraulic cylinder carries');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOICE_MECHANIC_COUNTERBALANCES', 'Gegengewicht, Anteil der Masse|Gegengewicht, Masse', 'Counterweight, share of the mass|Counterweight, mass');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CHOICE_MECHANIC_COUNTERBALANCES', 'Ein mechanisches Gegengewicht, als Anteil der bewegten Masse oder als eigene Masse', 'A mechanical counterweight, as a share of the moved mass or as its own mass');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_COUNTERBALANCE_MECHANIC', 'Gegengewicht, Anteil der Masse', 'Counterweight, share of the mass');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_COUNTERBALANCE_MECHANIC_WEIGHT', 'Gegengewicht, Masse', 'Counterweight, mass');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_COUNTERBALANCE_MECHANIC2', 'Gegengewicht', 'Counterweight');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_LINEAR_FRICTION_FACTOR', 'Reibungskoeffizient der Führung', 'Friction coefficient of the guide');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_LINEAR_FRICTION_FORCE', 'Reibkraft der Führung', 'Friction force of the guide');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PARTS_NUMBER', 'Anzahl der bewegten Motorteile', 'Number of moved motor parts');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PARTS_NUMBER', 'Wie viele Primär- oder Sekundärteile mit der Last bewegt werden', 'How many primary or secondary parts move with the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOVED_PARTS', 'Bewegtes Motorteil', 'Moved motor part');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOVED_PARTS', 'Welches Teil des Linearmotors mit der Last bewegt wird', 'Which part of the linear motor moves with the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA', 'Trägheitsmoment', 'Moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA', 'Das eigene Trägheitsmoment des Elements, an seiner Motorseite', 'The element''s own moment of inertia, at its motor side');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_APPROXIMATE_VALUE', 'Drehmoment, Näherungswert', 'Approximate torque');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_APPROXIMATE_VALUE', 'Ein aus Erfahrung bekanntes Moment an der Motorwelle', 'A torque at the motor shaft known from experience');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_GEAR_RATIO', 'Übersetzung', 'Ratio');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_GEAR_RATIO', 'Drehzahl auf der Motorseite geteilt durch die Drehzahl auf der Lastseite', 'Speed on the motor side divided by the speed on the load side');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TYPENAME', 'Typ', 'Type');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TYPENAME', 'Die Typbezeichnung des Elements, für den Bericht', 'The element''s type designation, for the report');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TEMPERATURE', 'Umgebungstemperatur', 'Ambient temperature');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TEMPERATURE', 'Die Lufttemperatur um den Motor', 'The air temperature around the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ALTITUDE', 'Aufstellhöhe', 'Installation altitude');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ALTITUDE', 'Höhe über dem Meeresspiegel', 'Height above sea level');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_NUMBER_OF_MOTORS', 'Anzahl der Motoren', 'Number of motors');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_NUMBER_OF_MOTORS', 'Motoren, die sich die Last teilen', 'Motors that share the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TABLE_TORQUE', 'Konstantes Moment am Tisch', 'Constant torque at the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_TORQUE', 'Ein Prozess- oder Reibmoment, das immer am Tisch wirkt', 'A process or friction torque that always acts on the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ADDITIONAL_FORCE', 'Zusätzliche Kraft', 'Additional force');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ADDITIONAL_FORCE', 'Eine Kraft auf den Tisch, die im Abstand darunter angreift', 'A force on the table, acting at the distance below');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ADDITIONAL_DISTANCE', 'Abstand der zusätzlichen Kraft', 'Distance of the additional force');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ADDITIONAL_DISTANCE', 'Von der Drehachse', 'From the axis of rotation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TABLE_INERTIA', 'Trägheitsmoment des Tisches', 'Moment of inertia of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_INERTIA', 'Des Tisches um seine Drehachse', 'Of the table about its axis of rotation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TABLE_MASS', 'Masse des Tisches', 'Mass of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_MASS', 'Die Masse des Tisches, die seine Lagerung belastet', 'The table''s mass, which loads its bearing');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TABLE_FRICTION_FACTOR', 'Reibungskoeffizient der Tischlagerung', 'Friction coefficient of the table bearing');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_FRICTION_FACTOR', 'Der Lagerung, die Tisch und Werkstück trägt', 'Of the bearing that carries table and workpiece');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TABLE_DIAMETER', 'Durchmesser der Tischlagerung', 'Diameter of the table bearing');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_DIAMETER', 'Der Durchmesser, an dem die Reibung der Lagerung angreift', 'The diameter at which the bearing''s friction acts');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_WORKPIECE_INERTIA', 'Trägheitsmoment des Werkstücks', 'Moment of inertia of the workpiece');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_WORKPIECE_INERTIA', 'Des Werkstücks um die Drehachse des Tisches', 'Of the workpiece about the table''s axis of rotation');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_WORKPIECE_MASS', 'Masse des Werkstücks', 'Mass of the workpiece');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_WORKPIECE_MASS', 'Die Masse des Werkstücks, die die Tischlagerung belastet', 'The workpiece''s mass, which loads the table bearing');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FRICTION_POWER', 'Reibleistung', 'Friction power');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_FRICTION_POWER', 'Leistung, die beim Wickeln durch Reibung verloren geht', 'Power lost to friction while winding');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ROLL_SHAFT_INNER_DIAMETER', 'Innendurchmesser der Wickelwelle', 'Inner diameter of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_INNER_DIAMETER', '0 für eine Vollwelle', '0 for a solid shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ROLL_SHAFT_OUTER_DIAMETER', 'Außendurchmesser der Wickelwelle', 'Outer diameter of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_OUTER_DIAMETER', 'Größer als der Innendurchmesser', 'Larger than the inner diameter');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ROLL_SHAFT_WIDTH', 'Breite der Wickelwelle', 'Width of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_WIDTH', 'Die Länge der Welle, die den Wickel trägt', 'The length of the shaft that carries the roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_ROLL_SHAFT_DENSITY', 'Dichte der Wickelwelle', 'Density of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_DENSITY', 'Des Wellenwerkstoffs; Stahl etwa 7860 kg/m³', 'Of the shaft''s material; steel is about 7860 kg/m³');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_DIAMETER', 'Größter Wickeldurchmesser', 'Largest diameter of the roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_DIAMETER', 'Der Durchmesser des vollen Wickels', 'The diameter of the full roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_WIDTH', 'Breite der Bahn', 'Width of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_WIDTH', 'Quer zur Bahn', 'Across the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_DENSITY', 'Dichte des Bahnmaterials', 'Density of the web material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_DENSITY', 'Des Bahnmaterials', 'Of the web material');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_LENGTH', 'Länge der Bahn', 'Length of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_LENGTH', 'Die Bahnlänge auf dem vollen Wickel', 'The length of web on the full roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_THICKNESS', 'Dicke der Bahn', 'Thickness of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_THICKNESS', 'Einer Lage der Bahn', 'Of one layer of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOICE_PATH_MATERIAL_VALUES', 'Bahnspannung|Bahnzugkraft|Bahnleistung', 'Web tension|Web force|Web power');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CHOICE_PATH_MATERIAL_VALUES', 'Wie der Zug an der Bahn angegeben wird', 'How the pull on the web is given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_TENSION', 'Bahnspannung', 'Web tension');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_TENSION', 'Zug je Querschnitt der Bahn', 'Pull per cross-section of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_FORCE', 'Bahnzugkraft', 'Web force');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_FORCE', 'Der Zug an der Bahn', 'The pull on the web');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PATH_MATERIAL_POWER', 'Bahnleistung', 'Web power');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_POWER', 'Die Leistung, die der Zug an der Bahn braucht', 'The power the pull on the web takes');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTOR_SHAFT_INERTIA', 'Trägheitsmoment der Last', 'Moment of inertia of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOTOR_SHAFT_INERTIA', 'Bewegte Masse, Mechanik und Übertragungselemente, von der Motorwelle aus gesehen', 'Moved mass, mechanics and connection elements, seen from the motor shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTOR_SHAFT_TORQUE', 'Statisches Lastmoment', 'Static load torque');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOTOR_SHAFT_TORQUE', 'Reibung und Gewicht bei ruhender Last, an der Motorwelle', 'Friction and weight with the load at rest, at the motor shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTOR_SHAFT_TRAVEL', 'Weg je Motorumdrehung', 'Travel per motor revolution');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOTOR_SHAFT_TRAVEL', 'Wie weit sich die Last bewegt, während sich die Motorwelle einmal dreht', 'How far the load moves while the motor shaft turns once');
INSERT INTO QNTR_DICTIONARY VALUES ('SYMBOL_MOVED_PARTS', 'Primärteil|Sekundärteil', 'Primary part|Secondary part');

-- The tooltips of the lines' buttons.
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_MASS', 'Masse aus Körpern berechnen', 'Calculate the mass from bodies');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA', 'Trägheitsmoment berechnen', 'Calculate the moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_GEAR_RATIO', 'Übersetzung aus den Zähnezahlen berechnen', 'Calculate the ratio from the numbers of teeth');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_BELT_DRIVE', 'Übersetzung des Riementriebs berechnen', 'Calculate the ratio of the belt drive');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_COUPLING', 'Trägheitsmoment der Kupplung berechnen', 'Calculate the moment of inertia of the coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_BELT_AND_PULLEY', 'Trägheitsmoment der Zahnscheiben berechnen', 'Calculate the moment of inertia of the pulleys');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_RACK_AND_PINION', 'Trägheitsmoment des Ritzels berechnen', 'Calculate the moment of inertia of the pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_SPINDLE', 'Trägheitsmoment der Spindel berechnen', 'Calculate the moment of inertia of the spindle');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_NUT', 'Trägheitsmoment der Mutter berechnen', 'Calculate the moment of inertia of the nut');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_ROLL_FEED', 'Trägheitsmoment der Walzen berechnen', 'Calculate the moment of inertia of the rolls');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_TABLE', 'Trägheitsmoment des Tisches berechnen', 'Calculate the moment of inertia of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_WORKPIECE', 'Trägheitsmoment des Werkstücks berechnen', 'Calculate the moment of inertia of the workpiece');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TYPICAL_FRICTION', 'Typische Reibungskoeffizienten', 'Typical friction coefficients');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TYPICAL_DENSITY', 'Typische Dichten', 'Typical densities');
