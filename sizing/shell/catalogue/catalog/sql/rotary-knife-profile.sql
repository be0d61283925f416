-- rotary-knife-profile.sql - the rotary knife's motion-profile page "IDD_MOTION_PROFILE_ROTARY_KNIFE"
-- and its enlarged picture "IDD_MOTION_PROFILE_ROTARY_KNIFE_IMAGE": the phase tables of the
-- shortest and the longest format on both tabs (the generated cycle and the CAM tables), the
-- texts of the page, its messages and the report's labels.
--
-- The phase tables' rows are those the knife's two input modes write below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE and .CAM; their numbers carry no
-- unit, so the headings are those of the linear profile's table, which name the units.
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 0, 0, 'TYPE', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_TYPE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 1, 0, 'DISTANCE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_DISTANCE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 2, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 3, 0, 'ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 4, 0, 'START_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_START_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTARY_KNIFE', 5, 0, 'END_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_END_SPEED$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROTARY_KNIFE', 'RK_BEWEGUNGSPHASE_MIN_CONTENT', '', 'table', 'MIN_MOTION_PROFILE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE', '', '', 'MOTION_PHASE_ROTARY_KNIFE');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROTARY_KNIFE', 'RK_BEWEGUNGSPHASE_MAX_CONTENT', '', 'table', 'MAX_MOTION_PROFILE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE', '', '', 'MOTION_PHASE_ROTARY_KNIFE');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROTARY_KNIFE', 'RK_CAM_MIN_CONTENT', '', 'table', 'MIN_MOTION_PROFILE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM', '', '', 'MOTION_PHASE_ROTARY_KNIFE');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROTARY_KNIFE', 'RK_CAM_MAX_CONTENT', '', 'table', 'MAX_MOTION_PROFILE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM', '', '', 'MOTION_PHASE_ROTARY_KNIFE');

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROTARY_KNIFE', 'Bewegungsprofil des Rotationsmessers', 'Motion profile of the rotary knife');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROTARY_KNIFE_IMAGE', 'Bewegungsprofil des Rotationsmessers, vergrößert', 'Motion profile of the rotary knife, enlarged');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RK_HINT', 'Das Messer läuft im Schnitt mit dem Material und holt im Rest des Zyklus auf oder bleibt zurück, damit das nächste Messer nach genau einer Formatlänge schneidet. Das Profil wird für das kürzeste und das längste Format bestimmt; der Motor wird für beide ausgelegt.', 'The knife runs with the material while it cuts and catches up or falls back in the rest of the cycle, so that the next knife cuts after exactly one format length. The profile is worked out for the shortest and for the longest format; the motor is sized for both.');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_RK_MOTION_PHASE', 'Bewegung aus Schnittdaten', 'Motion from the cut');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_RK_CAM', 'CAM-Tabellen', 'CAM tables');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_RK_MOTION_PHASE', 'Geben Sie Schnittwinkel, kürzestes und längstes Format, die höchste Materialgeschwindigkeit und das Bewegungsgesetz ein und berechnen Sie die Profile.', 'Enter the cutting angle, the shortest and the longest format, the highest material speed and the motion law, and calculate the profiles.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_RK_CAM', 'Wählen Sie für das kürzeste und das längste Format je eine CAM-Tabelle (XML, wie sie das CAM-Werkzeug schreibt) und lesen Sie sie ein; beide müssen denselben Schnittwinkel haben.', 'Choose a CAM table (XML, as the CAM tool writes it) for the shortest and for the longest format and import it; both must have the same cutting angle.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_DUTY', 'Schnittdaten', 'The cut');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_MIN_FORMAT', 'Kürzestes Format', 'Shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_MAX_FORMAT', 'Längstes Format', 'Longest format');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SCHNITTWINKEL_LABEL', 'Schnittwinkel', 'Cutting angle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_FORMATLAENGE_LABEL', 'Kürzeste Formatlänge', 'Shortest format length');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAX_FORMATLAENGE_LABEL', 'Längste Formatlänge', 'Longest format length');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAX_MATERIALGESCHWINDIGKEIT_LABEL', 'Höchste Materialgeschwindigkeit', 'Highest material speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_MOTION_LAW', 'Bewegungsgesetz', 'Motion law');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_MATERIAL_SPEED', 'Höchste Materialgeschwindigkeit', 'Highest material speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_CAM_CUTTING_ANGLE', 'Schnittwinkel der Tabelle', 'Cutting angle of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_CAM_FORMAT_LENGTH', 'Formatlänge der Tabelle', 'Format length of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_MIN_CAM_FILE', 'CAM-Tabelle des kürzesten Formats', 'CAM table of the shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RK_MAX_CAM_FILE', 'CAM-Tabelle des längsten Formats', 'CAM table of the longest format');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RK_MIN_PICTURE', 'Weg, Geschwindigkeit und Beschleunigung des kürzesten Formats', 'Distance, speed and acceleration of the shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RK_MAX_PICTURE', 'Weg, Geschwindigkeit und Beschleunigung des längsten Formats', 'Distance, speed and acceleration of the longest format');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_RK_ENLARGE_MIN', 'Bild des kürzesten Formats vergrößern', 'Enlarge the shortest format''s picture');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_RK_ENLARGE_MAX', 'Bild des längsten Formats vergrößern', 'Enlarge the longest format''s picture');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON', 'Profile berechnen', 'Calculate the profiles');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CAM_MIN_EINLESEN_BUTTON', 'Tabelle des kürzesten Formats einlesen', 'Import the shortest format''s table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CAM_MAX_EINLESEN_BUTTON', 'Tabelle des längsten Formats einlesen', 'Import the longest format''s table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CAM_MIN_LOESCHEN_BUTTON', 'Tabelle des kürzesten Formats löschen', 'Delete the shortest format''s table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CAM_MAX_LOESCHEN_BUTTON', 'Tabelle des längsten Formats löschen', 'Delete the longest format''s table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CAM_AKTUALISIEREN_BUTTON', 'Profil neu berechnen', 'Calculate the profile again');
-- The report's labels of the CAM tables.
INSERT INTO QNTR_DICTIONARY VALUES ('Cutting Angle Min', 'Schnittwinkel kürzestes Format', 'Cutting angle, shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('Cutting Angle Max', 'Schnittwinkel längstes Format', 'Cutting angle, longest format');
-- The messages.
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_POSITIV_CUTTING_ANGLE', 'Bitte einen Schnittwinkel größer als 0° eingeben.', 'Please enter a cutting angle greater than 0°.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_CUTTING_ANGLE_TOO_BIG', 'Der Schnittwinkel muss kleiner als 360° sein.', 'The cutting angle must be less than 360°.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED', 'Bitte eine Materialgeschwindigkeit größer als 0 eingeben.', 'Please enter a material speed greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_POSITIVE_MIN_FORMATLENGTH', 'Bitte eine kürzeste Formatlänge größer als 0 eingeben.', 'Please enter a shortest format length greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_POSITIVE_MAX_FORMATLENGTH', 'Bitte eine längste Formatlänge größer als 0 eingeben.', 'Please enter a longest format length greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN', 'Der Schnitt ist auf dem Messerkreis nicht kürzer als das kürzeste Format: Bitte einen kleineren Schnittwinkel oder ein längeres Format eingeben.', 'The cut along the knife circle is not shorter than the shortest format: please enter a smaller cutting angle or a longer format.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMAX', 'Der Schnitt ist auf dem Messerkreis nicht kürzer als das längste Format: Bitte einen kleineren Schnittwinkel oder ein längeres Format eingeben.', 'The cut along the knife circle is not shorter than the longest format: please enter a smaller cutting angle or a longer format.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROTARY_KNIFE_SGESAMT_BIGGER_SMESSER', 'Die Schnitte aller Messer zusammen füllen den ganzen Messerkreis: Bitte einen kleineren Schnittwinkel eingeben.', 'The cuts of all knives together fill the whole knife circle: please enter a smaller cutting angle.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_BOTH_PROFILES', 'Bitte für beide Formate eine CAM-Tabelle einlesen.', 'Please import a CAM table for both formats.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_ROLLER_DIAMETER_CHANGED', 'Der Walzendurchmesser der Mechanik passt nicht mehr zu dem der CAM-Tabelle: Bitte die Tabelle neu einlesen oder die Mechanik anpassen.', 'The roller diameter of the mechanics no longer matches that of the CAM table: please import the table again or change the mechanics.');
