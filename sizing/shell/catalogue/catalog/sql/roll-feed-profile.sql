-- roll-feed-profile.sql - the intermittent roll feed's motion-profile page
-- "IDD_MOTION_PROFILE_ROLL_FEED" and its enlarged picture "IDD_MOTION_PROFILE_ROLL_FEED_IMAGE": the
-- phase table of the calculated feed stroke, the feed table with its diagram, the dynamics
-- estimate per motion law, and their texts and messages.
--
-- The phase table's rows are those the page writes below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE_ROLL_FEED; the feed table's below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE.FEED_TABLE.
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 0, 0, 'TYPE', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_TYPE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 1, 0, 'DISTANCE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_DISTANCE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 2, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 3, 0, 'ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 4, 0, 'START_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_START_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROLL_FEED', 5, 0, 'END_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_END_SPEED$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROLL_FEED', 'MOTION_PHASE_ROLL_FEED_CONTENT', '', 'table', 'MOTION_PHASE_ROLL_FEED',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE', '', '', 'MOTION_PHASE_ROLL_FEED');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 0, 0, 'LENGTH', '', 'number', '', '', '', 2, '$TEXT.COL_RF_LENGTH$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 1, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_RF_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 2, 0, 'TOTAL_TRAVEL', '', 'number', '', '', '', 2, '$TEXT.COL_RF_RATE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 3, 0, 'SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_RF_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 4, 0, 'ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_RF_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('FEED_TABLE', 5, 0, 'PROFILE', '', 'cell', '', '', '', 2, '$TEXT.COL_RF_PROFILE$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROLL_FEED', 'FEED_TABLE_CONTENT', '', 'table', 'FEED_TABLE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE', '', '', 'FEED_TABLE');

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROLL_FEED', 'Bewegungsprofil des taktenden Vorschubs', 'Motion profile of the intermittent feed');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROLL_FEED_IMAGE', 'Bewegungsprofil des taktenden Vorschubs, vergrößert', 'Motion profile of the intermittent feed, enlarged');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RF_HINT', 'In jedem Maschinentakt schieben die Walzen das Material um die Vorschublänge vor, regeln aus und stehen dann still, während die Maschine arbeitet. Geben Sie den Vorschub ein und berechnen Sie ihn: Er ersetzt die Phasen des Profils, und die Vorschubtabelle zeigt dieselbe Bewegung für kürzere Längen.', 'In every machine cycle the rolls move the material by the feed length, settle and then stand still while the machine works. Enter the feed and calculate it: it replaces the phases of the profile, and the feed table shows the same movement for shorter lengths.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RF_PHASES', 'Phasen eines Vorschubs', 'Phases of one feed');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RF_NO_PHASES', 'Noch kein Vorschub: Berechnen Sie ihn auf dem Reiter Bewegungsprofil unten.', 'No feed yet: calculate it on the motion-profile tab below.');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_RF_PROFILE', 'Bewegungsprofil', 'Motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_RF_FEED_TABLE', 'Vorschubtabelle', 'Feed table');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_RF_ESTIMATE', 'Dynamik abschätzen', 'Estimate the dynamics');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_RF_FEED_TABLE', 'Für Vorschublängen in gleichen Schritten von der kleinsten bis zur größten: die Bewegung mit derselben Geschwindigkeit und Beschleunigung, ihre Zeit mit dem Ausregeln und die Hubzahl, die sie erlaubt. Die Zahl der Schritte ist eine Programmeinstellung.', 'For feed lengths in equal steps from the smallest to the largest: the movement at the same speed and acceleration, its time with the settling, and the stroke rate it allows. The number of steps is a program setting.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_RF_ESTIMATE', 'Aus der gewünschten Hubzahl und dem Anteil des Takts für den Vorschub: Spitzengeschwindigkeit und -beschleunigung einer Dreiecksbewegung über die größte Vorschublänge, für jedes Bewegungsgesetz. Wählen Sie eine Zeile und übernehmen Sie sie in das Bewegungsprofil.', 'From the wanted stroke rate and the share of the cycle left for the feed: peak speed and acceleration of a triangular movement over the largest feed length, for each motion law. Choose a line and apply it to the motion profile.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RF_INPUT', 'Eingaben', 'Inputs');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RF_RESULTS', 'Ergebnisse', 'Results');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_MOTION_LAW', 'Bewegungsgesetz', 'Motion law');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_FEED_TIME_ANGLE', 'Takt gegeben durch', 'Cycle given by');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_FEED_ANGLE', 'Vorschubwinkel', 'Feed angle');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_FEED_TIME', 'Presszeit', 'Pressing time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_FEED_ANGLE', 'Vorschubwinkel (Anteil des Takts von 360°)', 'Feed angle (share of the 360° cycle)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_FEED_TIME', 'Presszeit (Stillstand im Takt)', 'Pressing time (standstill in the cycle)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_VORSCHUBLAENGE_LABEL', 'Kleinste Vorschublänge', 'Smallest feed length');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAX_VORSCHUBLAENGE_LABEL', 'Größte Vorschublänge', 'Largest feed length');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_AUSREGELZEIT_LABEL', 'Ausregelzeit', 'Settling time');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_HUBZAHL_LABEL', 'Hubzahl', 'Stroke rate');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_RASTER_LABEL', 'Schritte der Vorschubtabelle', 'Steps of the feed table');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_SPEED', 'Geschwindigkeit', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_ACCELERATION', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_RF_ESTIMATE_LINE', 'Übernommene Zeile', 'Line to apply');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_LENGTH', 'Vorschublänge', 'Feed length');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_TIME', 'Zeit', 'Time');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_RATE', 'Hubzahl', 'Stroke rate');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_SPEED', 'Spitzengeschwindigkeit', 'Peak speed');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_ACCELERATION', 'Spitzenbeschleunigung', 'Peak acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_RF_PROFILE', 'Form', 'Shape');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RF_NO_FEED_TABLE', 'Noch keine Vorschubtabelle: Sie entsteht mit dem Berechnen des Vorschubs.', 'No feed table yet: it is made when the feed is calculated.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RF_DIAGRAM', 'Vorschublänge über der Hubzahl', 'Feed length over the stroke rate');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_TRIANGLE', 'Dreieck', 'Triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_TRAPEZ', 'Trapez', 'Trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON', 'Vorschub berechnen', 'Calculate the feed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ESTIMATE_DYNAMICS_CALCULATE_BUTTON', 'Abschätzen', 'Estimate');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ESTIMATE_DYNAMICS_APPLY_BUTTON', 'Zeile übernehmen', 'Apply the line');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH', 'Bitte eine größte Vorschublänge größer als 0 eingeben.', 'Please enter a largest feed length greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH', 'Bitte eine kleinste Vorschublänge größer als 0 eingeben.', 'Please enter a smallest feed length greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_MAX_FEED_LENGTH_BIGGER_MIN_FEED_LENGTH', 'Die größte Vorschublänge muss größer sein als die kleinste.', 'The largest feed length must be greater than the smallest.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_TRANSIENT_TIME', 'Die Ausregelzeit darf nicht negativ sein.', 'The settling time must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE', 'Bitte einen Vorschubwinkel größer als 0 eingeben.', 'Please enter a feed angle greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME', 'Bitte eine Presszeit größer als 0 eingeben.', 'Please enter a pressing time greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME', 'Die Zeit für den Vorschub muss länger sein als die Ausregelzeit.', 'The time for the feed must be longer than the settling time.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_VELOCITY', 'Bitte eine Geschwindigkeit größer als 0 eingeben.', 'Please enter a speed greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_ACCELERATION', 'Bitte eine Beschleunigung größer als 0 eingeben.', 'Please enter an acceleration greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_POSITIVE_STROKE_RATE', 'Bitte eine Hubzahl größer als 0 eingeben.', 'Please enter a stroke rate greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_CYCLE_TIME_SMALLER_PRESSING_TIME', 'Der Takt ist kürzer als die Zeit für den Vorschub: Bitte eine kleinere Hubzahl, einen kleineren Vorschubwinkel oder eine kürzere Presszeit eingeben.', 'The cycle is shorter than the time for the feed: please enter a smaller stroke rate, a smaller feed angle or a shorter pressing time.');
-- The feed diagram's axis titles; it draws the feed length in m over the stroke rate per minute.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_VORSCHUB', 'Vorschublänge [m]', 'Feed length [m]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_HUBZAHL', 'Hubzahl [1/min]', 'Stroke rate [1/min]');
