-- motion-profile-rotative.sql - the motion-profile page "IDD_MOTION_PROFILE_ROTATIVE" of a rotary
-- axis and its enlarged picture "IDD_MOTION_PROFILE_ROTATIVE_IMAGE": the table of phases, the
-- texts of the page that differ from the linear page's, its messages and the report's profile
-- tables. The texts both pages show (tabs, buttons, kinds of phase, motion laws) are those of
-- motion-profile.sql.
--
-- The phase table's rows are those the rotative profile editor writes below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.MOTION_PHASE; its numbers carry no unit, so each
-- heading names the unit they are written in (rad, s, rad/s², rev/s, kg·m², Nm).
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 0, 0, 'TYPE', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_TYPE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 1, 0, 'NAME', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_NAME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 2, 0, 'ANGLE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ANGLE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 3, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 4, 0, 'ANGULAR_ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ANGULAR_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 5, 0, 'START_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ROTATIVE_START_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 6, 0, 'END_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ROTATIVE_END_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 7, 0, 'INERTIA', '', 'number', '', '', '', 2, '$TEXT.COL_MP_INERTIA$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_ROTATIVE', 8, 0, 'TORQUE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TORQUE$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_ROTATIVE', 'MOTION_PHASE_CONTENT', '', 'table', 'MOTION_PHASE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE', '', '', 'MOTION_PHASE_ROTATIVE');

-- The page.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROTATIVE', 'Bewegungsprofil der Drehachse', 'Motion profile of the rotary axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROTATIVE_HINT', 'Beschreiben Sie die Drehbewegung der Last als Folge von Phasen: Eine einzelne Phase geben Sie auf dem ersten Reiter ein, ein Trapez, ein Drittel-Trapez, ein Dreieck oder eine CAM-Tabelle auf ihrem Reiter. Neue Phasen kommen hinter die gewählte Phase. Das Bild zeigt Winkel, Drehzahl und Drehbeschleunigung über der Zeit.', 'Describe the rotation of the load as a series of phases: enter a single phase on the first tab, a trapeze, a one-third trapeze, a triangle or a CAM table on its own tab. New phases go after the chosen phase. The picture shows angle, speed and angular acceleration over time.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_ROTATIVE_IMAGE', 'Bewegungsprofil der Drehachse, vergrößert', 'Motion profile of the rotary axis, enlarged');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MP_ROTATIVE_PICTURE', 'Winkel, Drehzahl und Drehbeschleunigung über der Zeit', 'Angle, speed and angular acceleration over time');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_SHOW_ANGLE', 'Winkel zeigen', 'Show the angle');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_SHOW_ANGULAR_ACCELERATION', 'Drehbeschleunigung zeigen', 'Show the angular acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_ANGLE', 'Winkel [rad]', 'Angle [rad]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_ANGULAR_ACCELERATION', 'Dreh' || char(173) || 'beschleu' || char(173) || 'nigung [rad/s²]', 'Angular acceleration [rad/s²]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_ROTATIVE_START_SPEED', 'Anfangs' || char(173) || 'drehzahl [U/s]', 'Start speed [rev/s]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_ROTATIVE_END_SPEED', 'End' || char(173) || 'drehzahl [U/s]', 'End speed [rev/s]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_INERTIA', 'Träg' || char(173) || 'heits' || char(173) || 'moment [kg·m²]', 'Moment of inertia [kg·m²]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MP_TORQUE', 'Prozess' || char(173) || 'moment [Nm]', 'Process torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_ROTATIVE_ONETHIRD_TRAPEZE', 'Ein Trapez aus drei gleich langen Phasen, gegeben durch Winkel und Zeit.', 'A trapeze of three phases of equal length, given by angle and time.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_MP_ROTATIVE_CAM_IMPORT', 'Eine Drehbewegung nach einer CAM-Tabelle: Wählen Sie die Datei der Tabelle (XML, wie sie das CAM-Werkzeug schreibt) und geben Sie Zeit und Winkel der ganzen Bewegung an. Zum Ändern einer CAM-Gruppe wählen Sie ihre Tabelle noch einmal.', 'A rotation that follows a CAM table: choose the file of the table (XML, as the CAM design tool writes it) and give the time and angle of the whole move. To change a CAM group, choose its table again.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_ANGLE', 'Winkel vorgegeben', 'Angle given');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MP_GIVEN_ANGULAR_ACCELERATION', 'Drehbeschleunigung vorgegeben', 'Angular acceleration given');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_ANGLE', 'Winkel', 'Angle');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_ANGULAR_ACCELERATION', 'Drehbeschleunigung', 'Angular acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_TORQUE', 'Prozessmoment', 'Process torque');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MP_ADDITIONAL_INERTIA', 'Zusätzliches Trägheitsmoment', 'Additional moment of inertia');

-- The picture's axes and legend.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WINKEL_LABEL', 'Winkel', 'Angle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DREHZAHL_LABEL', 'Drehzahl', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DREHBESCHLEUNIGUNG_LABEL', 'Drehbeschleunigung', 'Angular acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WINKEL_CHECK_LABEL', 'Winkel', 'Angle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DREHZAHL_CHECK_LABEL', 'Drehzahl', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DREHBESCHLEUNIGUNG_CHECK_LABEL', 'Drehbeschleunigung', 'Angular acceleration');

-- The page's messages. A message with values is a pattern with one "%s" per value, each value
-- written with its unit; "\n" in a message is a line break.
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeedRotative', 'Mit diesen Werten würde die Enddrehzahl negativ.', 'With these values the end speed would be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeedAngularAcceleration', 'Mit diesen Werten würde die Enddrehzahl negativ: Die Bremsbeschleunigung darf höchstens %s betragen.', 'With these values the end speed would be negative: the angular deceleration may be at most %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeEndSpeedAngle', 'Mit diesen Werten würde die Enddrehzahl negativ: Der Winkel muss mindestens %s betragen.', 'With these values the end speed would be negative: the angle must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NegativeAngle', 'Mit diesen Werten würde der Winkel der Phase negativ.', 'With these values the angle of the phase would be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_TORQUE_ON_OTHER', 'Eine andere Bewegung hat kein Prozessmoment.', 'Another motion has no process torque.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_FEED_TORQUE_NEGATIVE', 'Das Prozessmoment darf nicht negativ sein.', 'The process torque must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ANGLE', 'Bitte einen Winkel größer als 0 eingeben.', 'Please enter an angle greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ROTATIVE_END_SPEED', 'Die Enddrehzahl darf nicht negativ sein.', 'The end speed must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_AngularAcceleration', 'Bitte eine Drehbeschleunigung größer als 0 eingeben.', 'Please enter an angular acceleration greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ANGULAR_ACCELERATION', 'Bitte eine Drehbeschleunigung größer als 0 eingeben.', 'Please enter an angular acceleration greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_ROTATIVE_VELOCITY', 'Bitte eine Drehzahl größer als 0 eingeben.', 'Please enter a speed greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeAngularAcceleration', 'Winkel %s in der Zeit %s: Die Drehbeschleunigung muss mindestens %s betragen.', 'Angle %s in the time %s: the angular acceleration must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeRotativeVelocity', 'Winkel %s in der Zeit %s: Die Höchstdrehzahl muss zwischen %s und %s liegen.', 'Angle %s in the time %s: the top speed must lie between %s and %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeTimeRotative', 'Höchstdrehzahl %s mit der Drehbeschleunigung %s: Die Zeit muss mindestens %s betragen.', 'Top speed %s with the angular acceleration %s: the time must be at least %s.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AssistentRangeAngle', 'Von %s auf %s mit der Drehbeschleunigung %s: Der Winkel muss mindestens %s betragen.', 'From %s to %s with the angular acceleration %s: the angle must be at least %s.');

-- The report's phase table of a rotary axis.
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Angle', 'Winkel', 'Angle');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle AngularAcceleration', 'Drehbeschleunigung', 'Angular acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Start Velocity', 'Anfangsdrehzahl', 'Start speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle End Velocity', 'Enddrehzahl', 'End speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Total Inertia', 'Gesamtträgheitsmoment', 'Total moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Processing Torque', 'Prozessmoment', 'Process torque');
