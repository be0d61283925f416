-- motion-profile.sql - the motion-profile page "IDD_MOTION_PROFILE" of a linear axis and its
-- enlarged picture "IDD_MOTION_PROFILE_IMAGE": the table of phases, the units of the jerk and of
-- the page's accelerations, the texts of the page, its messages, the jerk-data report and the
-- report's profile tables.
--
-- The phase table's rows are those the linear profile editor writes below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE; its numbers carry no unit, so each heading
-- names the unit they are written in (m, s, m/s², m/s, kg, N).
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 0, 0, 'TYPE', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_TYPE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 1, 0, 'NAME', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_NAME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 2, 0, 'DISTANCE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_DISTANCE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 3, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 4, 0, 'ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 5, 0, 'START_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_START_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 6, 0, 'END_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_END_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 7, 0, 'MASS', '', 'number', '', '', '', 2, '$TEXT.COL_MP_MASS$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE', 8, 0, 'FORCE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_FORCE$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE', 'MOTION_PHASE_CONTENT', '', 'table', 'MOTION_PHASE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE', '', '', 'MOTION_PHASE');

-- The jerk (dimension "18", base unit "61" m/s³), and the time and acceleration of the profile
-- page's fields (dimensions "4" and "25", with the units of the time "11" and the acceleration
-- "6"). None has a dimension text: the default-units page does not offer them, and the page's
-- fields start in the preset's unit. A unit read back names its first dimension, "11" for the
-- times and "6" for the accelerations.
INSERT INTO QNTR_DIMENSIONS VALUES ('18', '61', 0, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('18', '325', 1, 0, 0, 0.0254, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('4', '16', 1, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('4', '322', 0, 1, 0, 0.001, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('25', '81', 0, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('25', '321', 1, 0, 0, 0.0254, 0);
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('61', 'm/s³', 'm/s³');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('325', 'in/s³', 'in/s³');
INSERT INTO DEFAULT_UNITS VALUES ('18', '61', '325');
INSERT INTO DEFAULT_UNITS VALUES ('4', '16', '16');
INSERT INTO DEFAULT_UNITS VALUES ('25', '81', '321');
INSERT INTO UNIT_FORMATTING VALUES ('61', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('325', '%.6lg');

-- The scale steps of the profile's picture: an axis is divided in steps of 1, 2 or 5 times a
-- power of ten, the smallest of them at least a tenth of the axis's largest value.
CREATE TABLE DIAGRAM_VALUES (STEP REAL);
INSERT INTO DIAGRAM_VALUES VALUES (1e-6);
INSERT INTO DIAGRAM_VALUES VALUES (2e-6);
INSERT INTO DIAGRAM_VALUES VALUES (5e-6);
INSERT INTO DIAGRAM_VALUES VALUES (1e-5);
INSERT INTO DIAGRAM_VALUES VALUES (2e-5);
INSERT INTO DIAGRAM_VALUES VALUES (5e-5);
INSERT INTO DIAGRAM_VALUES VALUES (1e-4);
INSERT INTO DIAGRAM_VALUES VALUES (2e-4);
INSERT INTO DIAGRAM_VALUES VALUES (5e-4);
INSERT INTO DIAGRAM_VALUES VALUES (1e-3);
INSERT INTO DIAGRAM_VALUES VALUES (2e-3);
INSERT INTO DIAGRAM_VALUES VALUES (5e-3);
INSERT INTO DIAGRAM_VALUES VALUES (1e-2);
INSERT INTO DIAGRAM_VALUES VALUES (2e-2);
INSERT INTO DIAGRAM_VALUES VALUES (5e-2);
INSERT INTO DIAGRAM_VALUES VALUES (1e-1);
INSERT INTO DIAGRAM_VALUES VALUES (2e-1);
INSERT INTO DIAGRAM_VALUES VALUES (5e-1);
INSERT INTO DIAGRAM_VALUES VALUES (1e0);
INSERT INTO DIAGRAM_VALUES VALUES (2e0);
INSERT INTO DIAGRAM_VALUES VALUES (5e0);
INSERT INTO DIAGRAM_VALUES VALUES (1e1);
INSERT INTO DIAGRAM_VALUES VALUES (2e1);
INSERT INTO DIAGRAM_VALUES VALUES (5e1);
INSERT INTO DIAGRAM_VALUES VALUES (1e2);
INSERT INTO DIAGRAM_VALUES VALUES (2e2);
INSERT INTO DIAGRAM_VALUES VALUES (5e2);
INSERT INTO DIAGRAM_VALUES VALUES (1e3);
INSERT INTO DIAGRAM_VALUES VALUES (2e3);
INSERT INTO DIAGRAM_VALUES VALUES (5e3);
INSERT INTO DIAGRAM_VALUES VALUES (1e4);
INSERT INTO DIAGRAM_VALUES VALUES (2e4);
INSERT INTO DIAGRAM_VALUES VALUES (5e4);
INSERT INTO DIAGRAM_VALUES VALUES (1e5);
INSERT INTO DIAGRAM_VALUES VALUES (2e5);
INSERT INTO DIAGRAM_VALUES VALUES (5e5);
INSERT INTO DIAGRAM_VALUES VALUES (1e6);
INSERT INTO DIAGRAM_VALUES VALUES (2e6);
INSERT INTO DIAGRAM_VALUES VALUES (5e6);

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE', 'Bewegungsprofil', 'Motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_HINT', 'Beschreiben Sie die Bewegung der Last als Folge von Phasen: Eine einzelne Phase geben Sie auf dem ersten Reiter ein, ein Trapez, ein Drittel-Trapez, ein Dreieck oder eine CAM-Tabelle auf seinem Reiter. Neue Phasen kommen hinter die gewählte Phase. Das Bild zeigt Weg, Geschwindigkeit und Beschleunigung über der Zeit.', 'Describe the movement of the load as a series of phases: enter a single phase on the first tab, a trapeze, a one-third trapeze, a triangle or a CAM table on its own tab. New phases go after the chosen phase. The picture shows distance, speed and acceleration over time.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MP_PHASES', 'Phasen des Profils', 'Phases of the profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_NO_PHASES', 'Das Profil hat noch keine Phase. Fügen Sie unten eine Phase oder eine Gruppe von Phasen ein.', 'The profile has no phase yet. Insert a phase or a group of phases below.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_CHOOSE_PHASE', 'Gewählte Phase (Ändern und Löschen wirken auf sie, neue Phasen kommen hinter sie)', 'Chosen phase (edit and delete act on it, new phases go after it)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SELECT_PHASE_BUTTON', 'Gewählte Phase zeigen', 'Show the chosen phase');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_REQUIREMENTS', 'Anforderungen des Profils:', 'Requirements of the profile:');
-- The German headings of the phase table carry soft hyphens (char(173)) where their long words may
-- break: unbroken, the table is wider than a page of 1280 pixels.
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_TYPE', 'Phase', 'Phase');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_NAME', 'Name', 'Name');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_DISTANCE', 'Weg [m]', 'Distance [m]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_TIME', 'Zeit [s]', 'Time [s]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_ACCELERATION', 'Beschleu' || char(173) || 'nigung [m/s²]', 'Acceleration [m/s²]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_START_SPEED', 'Anfangs' || char(173) || 'geschwin' || char(173) || 'digkeit [m/s]', 'Start speed [m/s]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_END_SPEED', 'End' || char(173) || 'geschwin' || char(173) || 'digkeit [m/s]', 'End speed [m/s]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_MASS', 'Bewegte Masse [kg]', 'Moved mass [kg]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_FORCE', 'Prozess' || char(173) || 'kraft [N]', 'Process force [N]');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MP_JERK', 'Ruckbegrenzung', 'Limitation of jerk');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_JERK_ENABLED', 'Ruck begrenzen (nur mit dem linearen Bewegungsgesetz)', 'Limit the jerk (only with the linear motion law)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_JERK', 'Ruck', 'Jerk');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_MINIMUM_JERK', 'Kleinster möglicher Ruck', 'Smallest possible jerk');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_EFFECTIVE_TRAVEL', 'Wirksamer Verfahrweg', 'Effective travel');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_JERK_REPORT_BUTTON', 'Bericht der Ruckdaten erstellen', 'Make the jerk-data report');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_JERK_REPORT', 'Bericht der Ruckdaten öffnen (RTF)', 'Open the jerk-data report (RTF)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MP_PICTURE', 'Weg, Geschwindigkeit und Beschleunigung über der Zeit', 'Distance, speed and acceleration over time');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_PICTURE', 'Bild des Bewegungsprofils', 'Picture of the motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_SHOW_DISTANCE', 'Weg zeigen', 'Show the distance');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_SHOW_SPEED', 'Geschwindigkeit zeigen', 'Show the speed');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_SHOW_ACCELERATION', 'Beschleunigung zeigen', 'Show the acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BILD_BUTTON', 'Bild vergrößern', 'Enlarge the picture');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_MP_SINGLE_PHASE', 'Einzelne Phase', 'Single phase');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_MP_TRAPEZE', 'Trapez', 'Trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_MP_ONETHIRD_TRAPEZE', 'Drittel-Trapez', 'One-third trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_MP_TRIANGLE', 'Dreieck', 'Triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_MP_CAM_IMPORT', 'CAM-Tabelle', 'CAM table');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_SINGLE_PHASE', 'Eine Phase: Kreuzen Sie die Größen an, die Sie vorgeben, zwei zum Beschleunigen, Bremsen oder für eine Startgeschwindigkeit, eine für konstante Geschwindigkeit, Warten oder eine andere Bewegung; die übrigen berechnet das Programm aus der Endgeschwindigkeit der vorigen Phase.', 'One phase: tick the quantities you give, two to accelerate, to brake or for a start speed, one for constant speed, a wait or another motion; the program works out the others from the end speed of the phase before.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_TRAPEZE', 'Beschleunigen, konstant fahren, bremsen bis zum Stillstand: Kreuzen Sie drei der vier Größen an.', 'Accelerate, move at constant speed, brake to a standstill: tick three of the four quantities.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_ONETHIRD_TRAPEZE', 'Ein Trapez aus drei gleich langen Phasen, gegeben durch Weg und Zeit.', 'A trapeze of three phases of equal length, given by distance and time.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_TRIANGLE', 'Beschleunigen und gleich wieder bremsen bis zum Stillstand: Kreuzen Sie zwei der vier Größen an.', 'Accelerate and brake again at once to a standstill: tick two of the four quantities.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_CAM_IMPORT', 'Eine Bewegung nach einer CAM-Tabelle: Wählen Sie die Datei der Tabelle (XML, wie sie das CAM-Werkzeug schreibt) und geben Sie Zeit und Weg der ganzen Bewegung an. Zum Ändern einer CAM-Gruppe wählen Sie ihre Tabelle noch einmal.', 'A move that follows a CAM table: choose the file of the table (XML, as the CAM design tool writes it) and give the time and distance of the whole move. To change a CAM group, choose its table again.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MP_INPUT', 'Eingaben', 'Input');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_PHASETYPE', 'Art der Phase', 'Kind of phase');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_MOTION_LAW', 'Bewegungsgesetz', 'Motion law');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_DIRECTION', 'Richtung', 'Direction');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_UP', 'Vorwärts (aufwärts)', 'Forward (up)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_DOWN', 'Rückwärts (abwärts)', 'Back (down)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_NAME', 'Name (frei)', 'Name (free text)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_TIME', 'Zeit vorgegeben', 'Time given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_DISTANCE', 'Weg vorgegeben', 'Distance given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_END_SPEED', 'Endgeschwindigkeit vorgegeben', 'End speed given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_TOP_SPEED', 'Höchstgeschwindigkeit vorgegeben', 'Top speed given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_ACCELERATION', 'Beschleunigung vorgegeben', 'Acceleration given');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_TIME', 'Zeit', 'Time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_DISTANCE', 'Weg', 'Distance');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_END_SPEED', 'Endgeschwindigkeit', 'End speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_TOP_SPEED', 'Höchstgeschwindigkeit', 'Top speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_ACCELERATION', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_FEED_FORCE', 'Prozesskraft', 'Process force');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_ADDITIONAL_MASS', 'Zusätzliche Masse', 'Additional mass');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_CAM_FILE', 'Datei der CAM-Tabelle', 'File of the CAM table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EINFUEGEN_BEWEGUNG_BUTTON', 'Phase einfügen', 'Insert the phase');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITEN_BEWEGUNG_BUTTON', 'Gewählte Phase ändern', 'Change the chosen phase');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LOESCHEN_BEWEGUNG_BUTTON', 'Gewählte Phase löschen', 'Delete the chosen phase');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EINFUEGEN_TRAPEZ_BUTTON', 'Trapez einfügen', 'Insert the trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITEN_TRAPEZ_BUTTON', 'Gewähltes Trapez ändern', 'Change the chosen trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LOESCHEN_TRAPEZ_BUTTON', 'Gewähltes Trapez löschen', 'Delete the chosen trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EINFUEGEN_DRITTELTRAPEZ_BUTTON', 'Drittel-Trapez einfügen', 'Insert the one-third trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITEN_DRITTELTRAPEZ_BUTTON', 'Gewähltes Drittel-Trapez ändern', 'Change the chosen one-third trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LOESCHEN_DRITTELTRAPEZ_BUTTON', 'Gewähltes Drittel-Trapez löschen', 'Delete the chosen one-third trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EINFUEGEN_DREIECK_BUTTON', 'Dreieck einfügen', 'Insert the triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITEN_DREIECK_BUTTON', 'Gewähltes Dreieck ändern', 'Change the chosen triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LOESCHEN_DREIECK_BUTTON', 'Gewähltes Dreieck löschen', 'Delete the chosen triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EINFUEGEN_CAM_IMPORT_BUTTON', 'CAM-Tabelle einfügen', 'Insert the CAM table');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITEN_CAM_IMPORT_BUTTON', 'Gewählte CAM-Gruppe ändern', 'Change the chosen CAM group');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LOESCHEN_CAM_IMPORT_BUTTON', 'Gewählte CAM-Gruppe löschen', 'Delete the chosen CAM group');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_IMAGE', 'Bewegungsprofil, vergrößert', 'Motion profile, enlarged');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SCHLIESSEN_BUTTON', 'Zurück zum Bewegungsprofil', 'Back to the motion profile');

-- The kinds of phase and the motion laws the page offers.
INSERT INTO QNTR_DICTIONARY VALUES ('ACCELERATE', 'Beschleunigen', 'Accelerate');
INSERT INTO QNTR_DICTIONARY VALUES ('CONSTANT', 'Konstante Geschwindigkeit', 'Constant speed');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE', 'Bremsen', 'Brake');
INSERT INTO QNTR_DICTIONARY VALUES ('STARTER', 'Anfangsgeschwindigkeit', 'Start speed');
INSERT INTO QNTR_DICTIONARY VALUES ('WAIT', 'Warten', 'Wait');
INSERT INTO QNTR_DICTIONARY VALUES ('OTHER_MOTION', 'Andere Bewegung', 'Other motion');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_LINEAR', 'Linear (konstante Beschleunigung)', 'Linear (constant acceleration)');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_POLYNOM_3', 'Polynom 3. Grades', 'Polynomial of degree 3');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_POLYNOM_4', 'Polynom 4. Grades', 'Polynomial of degree 4');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_POLYNOM_5', 'Polynom 5. Grades', 'Polynomial of degree 5');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_POLYNOM_8', 'Polynom 8. Grades', 'Polynomial of degree 8');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_SIMPLE_SINE', 'Einfache Sinoide', 'Simple sine');
INSERT INTO QNTR_DICTIONARY VALUES ('LAW_BESTEHORN_SINE', 'Sinoide nach Bestehorn', 'Bestehorn sine');

-- The picture's axes and legend.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ZEIT_TRAPEZ_LABEL', 'Zeit', 'Time');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WEG_LABEL', 'Weg', 'Distance');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_GESCHWINDIGKEIT_LABEL', 'Geschwindigkeit', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BESCHLEUNIGUNG_LABEL', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_JERK_LABEL', 'Ruck', 'Jerk');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_RUCK_LABEL', 'Ruck', 'Jerk');

-- The page's messages. A message with values is a pattern with one "%s" per value, each value
-- written with its unit; "\n" in a message is a line break.
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DeletePhase', 'Die gewählte Phase löschen?', 'Delete the chosen phase?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DeleteAssistent', 'Die gewählte Gruppe von Phasen löschen?', 'Delete the chosen group of phases?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_DIRECTION_CHANGE', 'Die Richtung kann sich nur im Stillstand ändern: Die Phase davor endet in Bewegung.', 'The direction can change only at a standstill: the phase before ends in motion.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeed', 'Mit diesen Werten würde die Endgeschwindigkeit negativ.', 'With these values the end speed would be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeedAcceleration', 'Mit diesen Werten würde die Endgeschwindigkeit negativ: Die Bremsbeschleunigung darf höchstens %s betragen.', 'With these values the end speed would be negative: the braking acceleration may be at most %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeedDistance', 'Mit diesen Werten würde die Endgeschwindigkeit negativ: Der Weg muss mindestens %s betragen.', 'With these values the end speed would be negative: the distance must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeTime', 'Mit diesen Werten würde die Zeit der Phase negativ.', 'With these values the time of the phase would be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeDistance', 'Mit diesen Werten würde der Weg der Phase negativ.', 'With these values the distance of the phase would be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentPhaseValuesChecked', 'Bitte genau eine Größe der Phase ankreuzen.', 'Please tick exactly one quantity of the phase.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentTrapezeValuesChecked', 'Bitte genau drei Größen des Trapezes ankreuzen.', 'Please tick exactly three quantities of the trapeze.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentTriangleValuesChecked', 'Bitte genau zwei Größen ankreuzen.', 'Please tick exactly two quantities.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_FORCE_ON_OTHER', 'Eine andere Bewegung hat keine Prozesskraft.', 'Another motion has no process force.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_FEED_FORCE_NEGATIVE', 'Die Prozesskraft darf nicht negativ sein.', 'The process force must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_TIME', 'Bitte eine Zeit größer als 0 eingeben.', 'Please enter a time greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_DISTANCE', 'Bitte einen Weg größer als 0 eingeben.', 'Please enter a distance greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_END_SPEED', 'Die Endgeschwindigkeit darf nicht negativ sein.', 'The end speed must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ACCELERATION', 'Bitte eine Beschleunigung größer als 0 eingeben.', 'Please enter an acceleration greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_VELOCITY', 'Bitte eine Geschwindigkeit größer als 0 eingeben.', 'Please enter a speed greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_FILE_NOT_EXISTS', 'Die CAM-Datei gibt es nicht, oder sie kann nicht gelesen werden.', 'The CAM file does not exist or cannot be read.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_READ', 'Die CAM-Datei konnte nicht gelesen werden.', 'The CAM file could not be read.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_FILE_TOO_LARGE', 'Die gewählte Datei ist größer als 1 MB und damit zu groß für eine CAM-Tabelle.', 'The chosen file is larger than 1 MB, too large for a CAM table.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_BAD_FORMAT', 'Die Datei ist keine CAM-Tabelle im erwarteten Format.', 'The file is no CAM table in the expected format.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_NOT_ENOUGH_LINES', 'Die CAM-Tabelle hat weniger als 1024 Zeilen.', 'The CAM table has fewer than 1024 lines.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_TOO_MANY_LINES', 'Die CAM-Tabelle hat mehr als 1024 Zeilen.', 'The CAM table has more than 1024 lines.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_ROLLER_DIAMETER', 'Der Walzendurchmesser der CAM-Tabelle passt nicht zur Mechanik.', 'The roller diameter of the CAM table does not match the mechanics.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_CAM_CUTTING_ANGLE', 'Der Schnittwinkel der CAM-Tabelle passt nicht zur Mechanik.', 'The cutting angle of the CAM table does not match the mechanics.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_PARAMETER', 'Mit diesen Werten lässt sich die CAM-Tabelle nicht in Phasen umsetzen.', 'With these values the CAM table cannot be turned into phases.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeAcceleration', 'Weg %s in der Zeit %s: Die Beschleunigung muss mindestens %s betragen.', 'Distance %s in the time %s: the acceleration must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeVelocity', 'Weg %s in der Zeit %s: Die Höchstgeschwindigkeit muss zwischen %s und %s liegen.', 'Distance %s in the time %s: the top speed must lie between %s and %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeTime', 'Höchstgeschwindigkeit %s mit der Beschleunigung %s: Die Zeit muss mindestens %s betragen.', 'Top speed %s with the acceleration %s: the time must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeDistance', 'Von %s auf %s mit der Beschleunigung %s: Der Weg muss mindestens %s betragen.', 'From %s to %s with the acceleration %s: the distance must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_JerkTooSmall', 'Der Ruck muss größer als der kleinste mögliche Ruck des Profils sein; die Ruckbegrenzung ist ausgeschaltet.', 'The jerk must be greater than the smallest possible jerk of the profile; the limitation of jerk is switched off.');

-- The jerk-data report: "\t" is a tab, a value pattern takes its values in the order the report
-- gives them (numbers in m, s, m/s, m/s², m/s³, N and kg).
INSERT INTO QNTR_DICTIONARY VALUES ('JD_TITLE', 'Ruckdaten des Bewegungsprofils', 'Jerk data of the motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_EFFECTIVE_TRAVEL', 'Wirksamer Verfahrweg:\t%.4f m', 'Effective travel:\t%.4f m');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_EFFECTIVE_TRAVEL_JERK', 'Verfahrweg ohne Ruckbegrenzung:\t%.4f m', 'Travel without the limitation of jerk:\t%.4f m');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_CURRENT_JERK', 'Ruck:\t%.4f m/s³', 'Jerk:\t%.4f m/s³');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_MINIMAL_JERK', 'Kleinster möglicher Ruck:\t%.4f m/s³', 'Smallest possible jerk:\t%.4f m/s³');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_NO_JERK', 'Die Ruckbegrenzung ist nicht aktiv.', 'The limitation of jerk is not active.');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_MOTION_PHASES', 'Phasen:\t%d', 'Phases:\t%d');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_PHASE_CYCLE', 'Die Phasen im Ablauf', 'The phases in turn');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_PHASE_NAME', 'Phase %d:\t%s\t%s', 'Phase %d:\t%s\t%s');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_TIME_ACCELERATION', '\tZeit:\t%.4f s\tBeschleunigung:\t%.4f m/s²', '\tTime:\t%.4f s\tAcceleration:\t%.4f m/s²');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_DISTANCE_DIRECTION_UP', '\tWeg:\t%.4f m\tRichtung:\tvorwärts', '\tDistance:\t%.4f m\tDirection:\tforward');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_DISTANCE_DIRECTION_DOWN', '\tWeg:\t%.4f m\tRichtung:\trückwärts', '\tDistance:\t%.4f m\tDirection:\tback');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_SPEEDS', '\tAnfangsgeschwindigkeit:\t%.4f m/s\tEndgeschwindigkeit:\t%.4f m/s', '\tStart speed:\t%.4f m/s\tEnd speed:\t%.4f m/s');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_FORCE_MASS', '\tProzesskraft:\t%.4f N\tZusätzliche Masse:\t%.4f kg', '\tProcess force:\t%.4f N\tAdditional mass:\t%.4f kg');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_VIRTUAL_PHASES', '\tMit Ruckbegrenzung wird die Phase zu drei Teilphasen:', '\tWith the limitation of jerk the phase becomes three sub-phases:');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_VIRTUAL_TIME_DISTANCE_PART1', '\t%d.1 Ruck auf:\tZeit:\t%.4f s\tWeg:\t%.4f m', '\t%d.1 Jerk up:\tTime:\t%.4f s\tDistance:\t%.4f m');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_VIRTUAL_TIME_DISTANCE_PART2', '\t%d.2 Konstant:\tZeit:\t%.4f s\tWeg:\t%.4f m', '\t%d.2 Constant:\tTime:\t%.4f s\tDistance:\t%.4f m');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_VIRTUAL_TIME_DISTANCE_PART3', '\t%d.3 Ruck ab:\tZeit:\t%.4f s\tWeg:\t%.4f m', '\t%d.3 Jerk down:\tTime:\t%.4f s\tDistance:\t%.4f m');
INSERT INTO QNTR_DICTIONARY VALUES ('JD_VIRTUAL_SPEED_ACCELERATION', '\t\tGeschwindigkeit:\t%.4f m/s\tBeschleunigung:\t%.4f m/s²', '\t\tSpeed:\t%.4f m/s\tAcceleration:\t%.4f m/s²');

-- The report's tables of the profile: its sections, the totals and the phase rows.
INSERT INTO QNTR_DICTIONARY VALUES ('Motion Profile Total', 'Bewegungsprofil gesamt', 'Motion profile in total');
INSERT INTO QNTR_DICTIONARY VALUES ('Title Motion Profile', 'Bewegungsprofil', 'Motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('Motion Profile', 'Phasen des Bewegungsprofils', 'Phases of the motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('Total Time', 'Gesamtzeit', 'Total Time');
INSERT INTO QNTR_DICTIONARY VALUES ('Effective Travel', 'Wirksamer Verfahrweg', 'Effective Travel');
INSERT INTO QNTR_DICTIONARY VALUES ('Limitation of Jerk', 'Ruckbegrenzung', 'Limitation of Jerk');
INSERT INTO QNTR_DICTIONARY VALUES ('not active', 'nicht aktiv', 'not active');
INSERT INTO QNTR_DICTIONARY VALUES ('direction up', 'aufwärts', 'up');
INSERT INTO QNTR_DICTIONARY VALUES ('direction down', 'abwärts', 'down');
INSERT INTO QNTR_DICTIONARY VALUES ('direction forward', 'vorwärts', 'forward');
INSERT INTO QNTR_DICTIONARY VALUES ('direction back', 'rückwärts', 'back');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Phase Type', 'Phase', 'Phase');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Distance', 'Weg', 'Distance');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Time', 'Zeit', 'Time');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Acceleration', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Start Speed', 'Anfangsgeschwindigkeit', 'Start speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle End Speed', 'Endgeschwindigkeit', 'End speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Total Mass', 'Gesamtmasse', 'Total mass');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Processing Force', 'Prozesskraft', 'Process force');
