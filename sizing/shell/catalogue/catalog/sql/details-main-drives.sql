-- details-main-drives.sql - the details pages of the main drives, "IDD_DETAILS_S1" and
-- "IDD_DETAILS_MAIN_SPINDLE": their lines tables, the texts of their motor-data lines, diagram
-- axes, curve boxes and the diagrams' legends. Both pages share the rotary page's table and
-- texts (details.sql); their workbooks take the rotary legend sheet.
INSERT INTO DLG_IN_VARS VALUES ('IDD_DETAILS_S1', 'DETAILS_CONTENT', '', 'table', 'DETAILS',
  'DLGDATA.DLGVARS.IDD_DETAILS', '', '', 'DETAILS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_DETAILS_MAIN_SPINDLE', 'DETAILS_CONTENT', '', 'table', 'DETAILS',
  'DLGDATA.DLGVARS.IDD_DETAILS', '', '', 'DETAILS');

-- The title's family word and the motor data of an S1 motor: the speed up to which its rated
-- torque holds, the torques it gives for 10 s and 60 s, and its continuous torque.
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_S1', '(S1-Betrieb)', '(S1 duty)');
INSERT INTO QNTR_DICTIONARY VALUES ('N1', 'Bemessungsdrehzahl n1', 'Rated speed n1');
INSERT INTO QNTR_DICTIONARY VALUES ('MKZ10S', 'Kurzzeitmoment für 10 s', 'Short-time torque for 10 s');
INSERT INTO QNTR_DICTIONARY VALUES ('MKZ60S', 'Kurzzeitmoment für 60 s', 'Short-time torque for 60 s');
INSERT INTO QNTR_DICTIONARY VALUES ('Md', 'Dauermoment', 'Continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MD', 'Nm', 'Nm');
-- A main-spindle motor's powers beside its torques.
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_MAIN_SPINDLE', '(Hauptspindel)', '(main spindle)');
INSERT INTO QNTR_DICTIONARY VALUES ('PD MS', 'Dauerleistung', 'Continuous power');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_PD_MS', 'kW', 'kW');
INSERT INTO QNTR_DICTIONARY VALUES ('PMax MS', 'Maximalleistung', 'Maximum power');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_PMAX_MS', 'kW', 'kW');
INSERT INTO QNTR_DICTIONARY VALUES ('PKB MS', 'Kurzzeitleistung', 'Short-time power');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_PKB_MS', 'kW', 'kW');
-- The diagrams' axes.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_S1_X', 'Drehzahl [1/min]', 'Speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_S1_Y_TORQUE', 'Drehmoment [Nm]', 'Torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_S1_Y_POWER', 'Leistung [kW]', 'Power [kW]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MAIN_SPINDLE_X', 'Drehzahl [1/min]', 'Speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MAIN_SPINDLE_Y_TORQUE', 'Drehmoment [Nm]', 'Torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MAIN_SPINDLE_Y_POWER', 'Leistung [kW]', 'Power [kW]');
-- The S1 page's boxes of its two short-time curves, named by their colours as the rotary page's
-- boxes are; the continuous curves' boxes are the rotary page's.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MKZ10', 'Kurzzeitmoment 10 s (blau)', 'Short-time torque 10 s (blue)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MKZ60', 'Kurzzeitmoment 60 s (grün)', 'Short-time torque 60 s (green)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PKZ10', 'Kurzzeitleistung 10 s (blau)', 'Short-time power 10 s (blue)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PKZ60', 'Kurzzeitleistung 60 s (grün)', 'Short-time power 60 s (green)');
-- The diagrams' legends (the rotary drives' legend shares the curve and point rows).
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_MKZ10_LABEL', 'Kurzzeitmoment 10 s', 'Short-time torque 10 s');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_MKZ60_LABEL', 'Kurzzeitmoment 60 s', 'Short-time torque 60 s');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_MMAX_LABEL', 'Maximalmoment', 'Maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_MKB_LABEL', 'Kurzzeitmoment', 'Short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_MCONT_LABEL', 'Dauermoment', 'Continuous torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EFF_POINT_LABEL', 'Effektivmoment', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WORKING_POINT_LABEL', 'Arbeitspunkt', 'Working point');
