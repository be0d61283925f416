-- flying-cutoff.sql - the flying cut-off's motion-profile page "IDD_MOTION_PROFILE_FLYING_CUTOFF"
-- and its enlarged picture "IDD_MOTION_PROFILE_FLYING_CUTOFF_IMAGE": the phase table of the
-- generated cycle, the texts of the two tabs (a given cut length, the shortest cut length) and
-- their messages.
--
-- The phase table's rows are those the flying cut-off page writes below
-- DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE_FLYING_CUTOFF; the generated phases have no
-- name, mass or force of their own, so the table shows kind, distance, time, acceleration and the
-- two speeds, with the headings of the linear profile's table (which name the units).
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 0, 0, 'TYPE', '', 'cell', '', '', '', 2, '$TEXT.COL_MP_TYPE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 1, 0, 'DISTANCE', '', 'number', '', '', '', 2, '$TEXT.COL_MP_DISTANCE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 2, 0, 'TIME', '', 'number', '', '', '', 2, '$TEXT.COL_MP_TIME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 3, 0, 'ACCELERATION', '', 'number', '', '', '', 2, '$TEXT.COL_MP_ACCELERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 4, 0, 'START_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_START_SPEED$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('MOTION_PHASE_FLYING_CUTOFF', 5, 0, 'END_SPEED', '', 'number', '', '', '', 2, '$TEXT.COL_MP_END_SPEED$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTION_PROFILE_FLYING_CUTOFF', 'MOTION_PHASE_FLYING_CUTOFF_CONTENT', '', 'table', 'MOTION_PHASE_FLYING_CUTOFF',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE', '', '', 'MOTION_PHASE_FLYING_CUTOFF');

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_FLYING_CUTOFF', 'Bewegungsprofil der fliegenden Säge', 'Motion profile of the flying cut-off');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOTION_PROFILE_FLYING_CUTOFF_IMAGE', 'Bewegungsprofil der fliegenden Säge, vergrößert', 'Motion profile of the flying cut-off, enlarged');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FC_HINT', 'Die Säge fährt mit dem Material mit, bis sie seine Geschwindigkeit erreicht, läuft synchron, während das Werkzeug einsetzt und schneidet, bremst, fährt zurück und wartet. Geben Sie auf einem der beiden Reiter die Werte ein und berechnen Sie den Zyklus: Er ersetzt die Phasen des Profils.', 'The carriage follows the material until it runs at its speed, runs with it while the tool settles and cuts, brakes, travels back and waits. Enter the values on one of the two tabs and calculate the cycle: it replaces the phases of the profile.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_FC_PHASES', 'Phasen des Zyklus', 'Phases of the cycle');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_FC_NO_PHASES', 'Noch kein Zyklus: Berechnen Sie ihn auf einem der Reiter unten.', 'No cycle yet: calculate it on one of the tabs below.');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_FC_PRESET', 'Gegebene Schnittlänge', 'Given cut length');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_FC_OPTIMISATION', 'Kürzeste Schnittlänge', 'Shortest cut length');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_FC_PRESET', 'Der Abstand zweier Schnitte und die Geschwindigkeit des Materials ergeben die Zykluszeit; der Rückhub muss in die Zeit passen, die Vorhub und Pause übrig lassen.', 'The distance between two cuts and the speed of the material give the cycle time; the return stroke must fit into the time the forward stroke and the pause leave.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_FC_OPTIMISATION', 'Aus den zulässigen Beschleunigungen und der Rückhubgeschwindigkeit wird der kürzeste Zyklus berechnet und daraus die kürzeste Schnittlänge.', 'The shortest cycle is calculated from the tolerable accelerations and the return speed, and from it the shortest cut length.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_FC_INPUT', 'Eingaben', 'Inputs');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_FC_RESULTS', 'Ergebnisse', 'Results');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_MOTION_LAW', 'Bewegungsgesetz', 'Motion law');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_RETURN_STROKE', 'Form des Rückhubs', 'Shape of the return stroke');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_BACK_SELECTION', 'Gegebener Wert des Rückhubs', 'Given value of the return stroke');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_MASTER_VELOCITY', 'Geschwindigkeit des Materials', 'Speed of the material');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_DISTANCE', 'Schnittlänge (Abstand zweier Schnitte)', 'Cut length (distance between two cuts)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_SYNCHRONISATION_TIME', 'Synchronisationszeit', 'Synchronisation time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_PROCESSING_TIME', 'Bearbeitungszeit', 'Processing time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_PAUSE_TIME', 'Pausenzeit', 'Pause time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_ACCELERATION_FORWARD', 'Zulässige Beschleunigung des Vorhubs', 'Tolerable acceleration of the forward stroke');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_ACCELERATION_BACK', 'Zulässige Beschleunigung des Rückhubs', 'Tolerable acceleration of the return stroke');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_VELOCITY_BACK', 'Zulässige Geschwindigkeit des Rückhubs', 'Tolerable speed of the return stroke');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_CYCLE_TIME', 'Zykluszeit', 'Cycle time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_NUMBER_OF_CLOCKS', 'Schnitte pro Minute', 'Cuts per minute');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_FC_MINIMAL_DISTANCE', 'Kürzeste Schnittlänge', 'Shortest cut length');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_VORGABE_CALCULATE_BUTTON', 'Zyklus berechnen', 'Calculate the cycle');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_OPTIMIERUNG_CALCULATE_BUTTON', 'Kürzesten Zyklus berechnen', 'Calculate the shortest cycle');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_TRIANGLE_BACK', 'Dreieck', 'Triangle');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_TRAPEZE_BACK', 'Trapez', 'Trapeze');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_ACCELERATION_BACK', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('VALUE_VELOCITY_BACK', 'Geschwindigkeit', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE', 'Bitte eine Schnittlänge größer als 0 eingeben.', 'Please enter a cut length greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_SYNCHRONISATION_TIME', 'Bitte eine Synchronisationszeit größer als 0 eingeben.', 'Please enter a synchronisation time greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME', 'Bitte eine Bearbeitungszeit größer als 0 eingeben.', 'Please enter a processing time greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME', 'Die Pausenzeit darf nicht negativ sein.', 'The pause time must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_MASTER_VELOCITY', 'Bitte eine Geschwindigkeit des Materials größer als 0 eingeben.', 'Please enter a speed of the material greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_FORWARD', 'Bitte eine zulässige Beschleunigung des Vorhubs größer als 0 eingeben.', 'Please enter a tolerable acceleration of the forward stroke greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK', 'Bitte eine zulässige Beschleunigung des Rückhubs größer als 0 eingeben.', 'Please enter a tolerable acceleration of the return stroke greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK', 'Bitte eine zulässige Geschwindigkeit des Rückhubs größer als 0 eingeben.', 'Please enter a tolerable speed of the return stroke greater than 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1', 'Die Zykluszeit von %s ist zu kurz: Synchronisations-, Bearbeitungs- und Pausenzeit allein brauchen schon die %s. Bitte eine größere Schnittlänge oder kürzere Zeiten eingeben.', 'The cycle time of %s is too short: synchronisation, processing and pause time alone already take the %s. Please enter a longer cut length or shorter times.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2', 'Die Zykluszeit von %s lässt keine Zeit für den Rückhub: Vorhub und Pause brauchen schon die %s. Bitte eine größere Schnittlänge, eine größere Beschleunigung oder kürzere Zeiten eingeben.', 'The cycle time of %s leaves no time for the return stroke: the forward stroke and the pause already take the %s. Please enter a longer cut length, a larger acceleration or shorter times.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION', 'Der Rückhub erreicht die Geschwindigkeit %s auf seinem Weg nicht: Dazu braucht er mindestens die Beschleunigung %s.', 'The return stroke does not reach the speed %s on its distance: it needs at least the acceleration %s.');
