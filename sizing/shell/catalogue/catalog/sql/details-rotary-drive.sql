-- details-rotary-drive.sql - the texts of a rotary table's details page: the unit of the table's
-- largest acceleration and the moments of a quick profile's phases.
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_AMAX_ROTATIVE', 'rad/s²', 'rad/s²');
INSERT INTO QNTR_DICTIONARY VALUES ('M Acc', 'Moment beim Beschleunigen', 'Torque while accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('M Brake', 'Moment beim Bremsen', 'Torque while braking');
INSERT INTO QNTR_DICTIONARY VALUES ('M SpeedGear', 'Moment im Eilgang', 'Torque in the speed gear');
INSERT INTO QNTR_DICTIONARY VALUES ('M Work', 'Moment bei der Bearbeitung', 'Torque while working');
INSERT INTO QNTR_DICTIONARY VALUES ('M WaitWithPower', 'Moment im Stillstand mit Kraft', 'Torque at standstill with power');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_POT_MOMENT', 'Nm', 'Nm');
