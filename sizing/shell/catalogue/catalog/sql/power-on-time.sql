-- power-on-time.sql - the quick-profile pages of an axis sized by power-on time
-- ("IDD_RELATIVE_ONTIME_LINEAR", "IDD_RELATIVE_ONTIME_ROTATIVE", "IDD_RELATIVE_ONTIME_ROTARY_DRIVE"):
-- their texts, the six kinds of phase as the page, the picture's legend and the report's profile
-- table name them, the messages of the shares' check and the report table's titles.

-- Linear accelerations may also be entered in mm/s².
INSERT INTO QNTR_DIMENSIONS VALUES ('25', '83', 0, 1, 0, 0.001, 0);
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('83', 'mm/s²', 'mm/s²');
INSERT INTO UNIT_FORMATTING VALUES ('83', '%.6lg');

-- The pages.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RELATIVE_ONTIME_LINEAR', 'Schnellprofil des Linearmotors (relative Einschaltdauer)', 'Quick profile of the linear motor (relative power-on time)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RELATIVE_ONTIME_ROTATIVE', 'Schnellprofil der Linearachse (relative Einschaltdauer)', 'Quick profile of the linear axis (relative power-on time)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RELATIVE_ONTIME_ROTARY_DRIVE', 'Schnellprofil des Rundtischs (relative Einschaltdauer)', 'Quick profile of the rotary table (relative power-on time)');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_POT_HINT', 'Statt eines Bewegungsprofils beschreiben Sie, welchen Anteil des Zyklus die Achse in jeder der sechs Phasenarten verbringt; die Anteile ergeben zusammen 100 %. Beschleunigen und Bremsen führen auf die Eilganggeschwindigkeit und von ihr zurück; die Bearbeitung läuft mit der Bearbeitungsgeschwindigkeit gegen die Bearbeitungslast, der Stillstand mit Kraft hält die Last.', 'Instead of a motion profile, say which share of the cycle the axis spends in each of the six kinds of phase; the shares add up to 100 %. Accelerating and braking lead up to the speed-gear speed and back from it; working runs at the working speed against the working load, the standstill with power holds the load.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_POT_SHARES', 'Anteile am Zyklus', 'Shares of the cycle');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_POT_MOTION', 'Bewegung und Last', 'Motion and load');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_ACCELERATION_GIVEN', 'Beschleunigen vorgegeben als', 'Acceleration given as');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_BRAKE_GIVEN', 'Bremsen vorgegeben als', 'Braking given as');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_POT_AS_ACCELERATION', 'Beschleunigung', 'acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_POT_AS_DECELERATION', 'Verzögerung', 'deceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_POT_AS_TIME', 'Zeit bis zur Eilganggeschwindigkeit', 'time to the speed-gear speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_ACCELERATION', 'Beschleunigung', 'Acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_DECELERATION', 'Verzögerung', 'Deceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_ANGULAR_ACCELERATION', 'Winkelbeschleunigung', 'Angular acceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_ANGULAR_DECELERATION', 'Winkelverzögerung', 'Angular deceleration');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_ACCELERATE_TIME', 'Beschleunigungszeit', 'Acceleration time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_BRAKE_TIME', 'Bremszeit', 'Braking time');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_SPEED', 'Eilganggeschwindigkeit', 'Speed-gear speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_WORK_SPEED', 'Bearbeitungsgeschwindigkeit', 'Working speed');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_TABLE_SPEED', 'Eilgangdrehzahl des Tischs', 'Speed-gear speed of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_TABLE_WORK_SPEED', 'Bearbeitungsdrehzahl des Tischs', 'Working speed of the table');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_WORK_FORCE', 'Bearbeitungskraft', 'Working force');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_WORK_MOMENT', 'Bearbeitungsmoment', 'Working torque');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_POT_EFFECTIVE_TRAVEL', 'Wirksamer Verfahrweg', 'Effective travel');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_POT_PROFILE', 'Lasten über den Anteilen', 'Loads over the shares');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_POT_PICTURE', 'Balken der sechs Phasenarten: so breit wie ihr Anteil, so hoch wie ihre Last', 'Bars of the six kinds of phase: as wide as their share, as high as their load');

-- The six kinds of phase: the share fields and the picture's legend, and the report's rows.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BESCHLEUNIGUNG_ONTIME_LABEL', 'Beschleunigen', 'Accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_VERZOEGERUNG_ONTIME_LABEL', 'Bremsen', 'Braking');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EILGANG_ONTIME_LABEL', 'Eilgang', 'Speed gear');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_BEARBEITUNG_ONTIME_LABEL', 'Bearbeitung', 'Working');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_STILLSTAND_KRAFT_ONTIME_LABEL', 'Stillstand mit Kraft', 'Standstill with power');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_STILLSTAND_OHNE_KRAFT_ONTIME_LABEL', 'Stillstand ohne Kraft', 'Standstill without power');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader1', 'Beschleunigen', 'Accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader2', 'Bremsen', 'Braking');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader3', 'Bearbeitung', 'Working');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader4', 'Eilgang', 'Speed gear');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader5', 'Stillstand mit Kraft', 'Standstill with power');
INSERT INTO QNTR_DICTIONARY VALUES ('FastProfileRowHeader6', 'Stillstand ohne Kraft', 'Standstill without power');

-- The shares' check.
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_AccelerationPhaseRange', 'Der Anteil des Beschleunigens liegt zwischen 0 und 100 %.', 'The share of accelerating lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_BrakePhaseRange', 'Der Anteil des Bremsens liegt zwischen 0 und 100 %.', 'The share of braking lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SpeedGearPhaseRange', 'Der Anteil des Eilgangs liegt zwischen 0 und 100 %.', 'The share of the speed gear lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WorkPhaseRange', 'Der Anteil der Bearbeitung liegt zwischen 0 und 100 %.', 'The share of working lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WaitWithPowerPhaseRange', 'Der Anteil des Stillstands mit Kraft liegt zwischen 0 und 100 %.', 'The share of the standstill with power lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WaitWithoutPowerPhaseRange', 'Der Anteil des Stillstands ohne Kraft liegt zwischen 0 und 100 %.', 'The share of the standstill without power lies between 0 and 100 %.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ProfileSumWorkingTime', 'Die Anteile der sechs Phasenarten ergeben zusammen nicht 100 %.', 'The shares of the six kinds of phase do not add up to 100 %.');

-- The report's profile table.
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle PhaseType 2', 'Phasenart', 'Kind of phase');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Working Time', 'Anteil [%]', 'Share [%]');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Speed', 'Geschwindigkeit', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle Velocity', 'Drehzahl', 'Speed');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle WorkingForce', 'Kraft', 'Force');
INSERT INTO QNTR_DICTIONARY VALUES ('MPTitle WorkingMoment', 'Moment', 'Torque');
