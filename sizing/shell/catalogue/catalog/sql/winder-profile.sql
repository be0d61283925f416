-- winder-profile.sql - the winder's motion-profile page "IDD_MOTION_PROFILE_WINDER": its three
-- values, the summary of them the report prints, the requirement values of the winder's motor
-- selection, the page's texts and messages and the report's texts.
--
-- The summary's rows are those the winder's page writes below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER.SUMMARY: two pairs of a quantity and its value with
-- the unit, as the report's rows have them.
INSERT INTO TABLE_COLUMNS VALUES ('WINDER_SUMMARY', 0, 0, 'LABEL1', '', 'cell', '', '', '', 2, '$TEXT.COL_WINDER_QUANTITY$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('WINDER_SUMMARY', 1, 0, 'VALUE1', '', 'number', '', '', '', 2, '$TEXT.COL_WINDER_VALUE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('WINDER_SUMMARY', 2, 0, 'LABEL2', '', 'cell', '', '', '', 2, '$TEXT.COL_WINDER_QUANTITY$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('WINDER_SUMMARY', 3, 0, 'VALUE2', '', 'number', '', '', '', 2, '$TEXT.COL_WINDER_VALUE$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_WINDER', 'WINDER_SUMMARY_CONTENT', '', 'table', 'SUMMARY',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER', '', '', 'WINDER_SUMMARY');

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_WINDER', 'Wickelprofil', 'Winding profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_WINDER_HINT', 'Der Wickler bringt die Rolle in der Beschleunigungszeit auf die Bahngeschwindigkeit und bremst sie in der Bremszeit wieder bis zum Stillstand. Jeder Wert darf 0 sein, keiner negativ.', 'The winder brings the roll up to the path velocity of the web in the acceleration time and brakes it to a standstill again in the brake time. Each value may be 0, none may be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_WINDER_VALUES', 'Bewegung der Rolle', 'Motion of the roll');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_ACCELERATION_TIME', 'Beschleunigungszeit', 'Acceleration time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_VELOCITY', 'Bahngeschwindigkeit', 'Path velocity');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_BRAKE_TIME', 'Bremszeit', 'Brake time');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_WINDER_SUMMARY', 'Zusammenfassung, wie sie der Bericht druckt', 'Summary, as the report prints it');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_WINDER_QUANTITY', 'Größe', 'Quantity');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_WINDER_VALUE', 'Wert', 'Value');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_WINDER_REQUIREMENTS', 'Anforderungen an den Motor', 'Requirements of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_WINDER_NO_REQUIREMENTS', 'Die Motorauswahl des Wicklers nennt noch keine Anforderungen: Drehzahlen, Drehmomente und Trägheitsmoment erscheinen hier, sobald sie sie ermittelt.', 'The motor selection of the winder names no requirements yet: the speeds, torques and moment of inertia appear here once it works them out.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MIN_SPEED', 'Motordrehzahl bei leerer Rolle [1/min]:', 'Motor speed, empty roll [rpm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MAX_SPEED', 'Motordrehzahl bei voller Rolle [1/min]:', 'Motor speed, full roll [rpm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MIN_CONTINUOUS_TORQUE', 'Dauermoment bei leerer Rolle [Nm]:', 'Continuous torque, empty roll [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MAX_CONTINUOUS_TORQUE', 'Dauermoment bei voller Rolle [Nm]:', 'Continuous torque, full roll [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MIN_ACCELERATION_TORQUE', 'Beschleunigungsmoment bei leerer Rolle [Nm]:', 'Acceleration torque, empty roll [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MAX_ACCELERATION_TORQUE', 'Beschleunigungsmoment bei voller Rolle [Nm]:', 'Acceleration torque, full roll [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MIN_BRAKE_TORQUE', 'Bremsmoment bei leerer Rolle (Betrag) [Nm]:', 'Brake torque, empty roll (magnitude) [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MAX_BRAKE_TORQUE', 'Bremsmoment bei voller Rolle (Betrag) [Nm]:', 'Brake torque, full roll (magnitude) [Nm]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MIN_INERTIA', 'Externes Trägheitsmoment bei leerer Rolle [kg·m²]:', 'External inertia, empty roll [kg·m²]:');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_WINDER_MAX_INERTIA', 'Externes Trägheitsmoment bei voller Rolle [kg·m²]:', 'External inertia, full roll [kg·m²]:');

-- The page's messages: the reset question and the refusals of "Next" (the velocity's refusal is
-- the profile editors' "MSG_NO_VELOCITY").
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ResetProfileData', 'Die drei Werte des Wickelprofils auf 0 zurücksetzen?', 'Reset the three values of the winding profile to 0?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ACCELERATION_TIME', 'Die Beschleunigungszeit darf nicht negativ sein.', 'The acceleration time must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_BRAKE_TIME', 'Die Bremszeit darf nicht negativ sein.', 'The brake time must not be negative.');

-- The report's section and its summary rows.
INSERT INTO QNTR_DICTIONARY VALUES ('Motion Profile Winder', 'Wickelprofil', 'Winding profile');
INSERT INTO QNTR_DICTIONARY VALUES ('Acceleration Time', 'Beschleunigungszeit', 'Acceleration Time');
INSERT INTO QNTR_DICTIONARY VALUES ('Brake Time', 'Bremszeit', 'Brake Time');
INSERT INTO QNTR_DICTIONARY VALUES ('Path Velocity', 'Bahngeschwindigkeit', 'Path Velocity');
