-- details.sql - the details page of a drive chosen in a motor search, "IDD_DETAILS_ROTATIVE": its
-- lines table, the texts of its lines, diagrams and exports, and the legend of the rotary
-- drives' spreadsheet export.
--
-- The lines are those the details assistant writes below DLGDATA.DLGVARS.IDD_DETAILS.DETAILS:
-- the caption, the value and the unit of each line; the details builder writes a title or an
-- empty line as one cell across the table.
INSERT INTO TABLE_COLUMNS VALUES ('DETAILS', 0, 0, 'TEXT', '', 'cell', '', '', '', 2, '$TEXT.COL_DETAILS_TEXT$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('DETAILS', 1, 0, 'VALUE', '', 'cell', '', '', '', 2, '$TEXT.COL_DETAILS_VALUE$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('DETAILS', 2, 0, 'UNIT', '', 'cell', '', '', '', 2, '$TEXT.COL_DETAILS_UNIT$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_DETAILS_ROTATIVE', 'DETAILS_CONTENT', '', 'table', 'DETAILS',
  'DLGDATA.DLGVARS.IDD_DETAILS', '', '', 'DETAILS');

-- The symbols of the rotary drives' spreadsheet export, explained on its legend sheet.
CREATE TABLE DETAILEXPORT_LEGEND (TYPE TEXT, SYMBOL TEXT, DESCRIPTION TEXT);
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'n', 'Drehzahl [1/min]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'M', 'Drehmoment [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'Meff', 'Effektivmoment der Phase [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'Mmax', 'Maximalmoment der Phase [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'J', 'Massenträgheitsmoment [kgm²]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 't', 'Zeit [s]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('ROTATIVE', 'P', 'Leistung [kW]');

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DETAILS', 'Antriebsdetails', 'Drive details');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DETAILS_BUTTON', 'Details', 'Details');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_DETAILS_LINES', 'Gewählter Antrieb', 'Chosen drive');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_DETAILS_TEXT', 'Bezeichnung', 'Item');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_DETAILS_VALUE', 'Wert', 'Value');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_DETAILS_UNIT', 'Einheit', 'Unit');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_DETAILS_CPM', 'Schnitte pro Minute', 'Cuts per minute');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_CPM', 'Schnitte pro Minute', 'Cuts per minute');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_DETAILS_FEED_TABLE', 'Vorschubtabelle', 'Feed table');
-- The main data of a drive.
INSERT INTO QNTR_DICTIONARY VALUES ('DID_MOTOR_SERIES', 'Antriebsfamilie', 'Drive series');
INSERT INTO QNTR_DICTIONARY VALUES ('DID_MOTOR_TYPE', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('DID_CONTROLLER_TYPE', 'Regelgerät', 'Controller');
INSERT INTO QNTR_DICTIONARY VALUES ('DID_COOLING', 'Kühlart', 'Cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('DID_ADDITIONAL_COMPONENT', 'Zusatzkomponente', 'Additional component');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_0', 'ohne Lüfter', 'without fan');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_1', 'mit Lüfter', 'with fan');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_2', 'Flüssigkeitskühlung', 'liquid cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('MESSAGE_DRIVE_WITH_PREFERRED_TYPES',
  'Der Antrieb wurde mit Vorzugstypen berechnet.', 'The drive was worked out with preferred types.');
-- The utilisation and the DC-bus lines.
INSERT INTO QNTR_DICTIONARY VALUES ('AF_MCONT', 'Auslastung Effektivmoment', 'Utilisation of the effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('AF_MMAX', 'Auslastung Maximalmoment', 'Utilisation of the maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('AF_FCONT', 'Auslastung Effektivkraft', 'Utilisation of the effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('AF_FMAX', 'Auslastung Maximalkraft', 'Utilisation of the maximum force');
INSERT INTO QNTR_DICTIONARY VALUES ('Title ZWK', 'Zwischenkreis', 'DC bus');
INSERT INTO QNTR_DICTIONARY VALUES ('ZWK_PCONT', 'Dauerleistung im Zwischenkreis', 'Continuous DC-bus power');
INSERT INTO QNTR_DICTIONARY VALUES ('ZWK_PMAX', 'Maximalleistung im Zwischenkreis', 'Maximum DC-bus power');
INSERT INTO QNTR_DICTIONARY VALUES ('ZWK_RCONT', 'Dauerleistung des Bremswiderstands', 'Continuous braking-resistor power');
INSERT INTO QNTR_DICTIONARY VALUES ('ZWK_RMAX', 'Maximalleistung des Bremswiderstands', 'Maximum braking-resistor power');
INSERT INTO QNTR_DICTIONARY VALUES ('ZWK_RENERGY', 'Maximale Bremsenergie', 'Maximum braking energy');
-- The diagrams and their curves.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPEED_TORQUE_DIAGRAM_HEADER', 'Drehzahl-Drehmoment', 'Speed and torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPEED_POWER_DIAGRAM_HEADER', 'Drehzahl-Leistung', 'Speed and power');
INSERT INTO QNTR_DICTIONARY VALUES ('DETAILS_AXIS_SPEED', 'Drehzahl [1/min]', 'Speed [1/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('DETAILS_AXIS_TORQUE', 'Drehmoment [Nm]', 'Torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('DETAILS_AXIS_POWER', 'Leistung [kW]', 'Power [kW]');
-- Each curve's box names the colour its line has in the diagram.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MMAX', 'Maximalmoment (blau)', 'Maximum torque (blue)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MKB', 'Kurzzeitmoment (grün)', 'Short-time torque (green)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MCONT', 'Dauermoment (rot)', 'Continuous torque (red)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_MMOTCONT', 'Dauermoment des Motors (grau)', 'Continuous torque of the motor (grey)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PMAX', 'Maximalleistung (blau)', 'Maximum power (blue)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PKB', 'Kurzzeitleistung (grün)', 'Short-time power (green)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PCONT', 'Dauerleistung (rot)', 'Continuous power (red)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_PMOTCONT', 'Dauerleistung des Motors (grau)', 'Continuous power of the motor (grey)');
-- The exports.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXPORT_EXCEL_BUTTON', 'Kennlinien als CSV', 'Characteristic lines as CSV');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DETAILAUSDRUCK_EXCEL_BUTTON', 'Detaillierte Tabelle', 'Detailed spreadsheet');
