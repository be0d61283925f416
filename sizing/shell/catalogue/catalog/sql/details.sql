-- details.sql - the details page of a drive chosen in a motor search, "IDD_DETAILS_ROTATIVE": its
-- lines table, the texts of its lines, diagrams and exports, and the legends of the rotary and
-- the linear drives' spreadsheet exports.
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
-- The symbols of the linear drives' workbook: the index 2 names the motor's side of the
-- mechanics, a "-" before a force that it brakes.
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 't_i', 'Dauer der Phase [s]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_result_2', 'Resultierende Kraft am Motor [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_acc_2', 'Beschleunigungskraft [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_dec_2', 'Verzögerungskraft [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_fric_2', 'Reibkraft [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_w_2', 'Gewichtskraft [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'F_force_2', 'Prozesskraft [N]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'v_2', 'Geschwindigkeit [m/min]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', 'a_2', 'Beschleunigung [m/s^2]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', '_start, _end', 'am Anfang, am Ende der Phase');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', '_avg, _eff, _max', 'Mittelwert, Effektivwert, Größtwert der Phase');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('LINEAR', '-', 'vor einer Kraft: die Kraft bremst; allein: kein Wert in dieser Phase');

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
-- The lines of a rotary servo drive: its main and motor data, the calculated load values and the
-- diagram's axes. Each unit key names the unit its line's number is written in.
INSERT INTO QNTR_DICTIONARY VALUES ('Selected Drive', 'Gewählter Antrieb', 'Selected drive');
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_ROTATIVE', '(rotatorisch)', '(rotary)');
INSERT INTO QNTR_DICTIONARY VALUES ('Drive series', 'Antriebsfamilie', 'Drive series');
INSERT INTO QNTR_DICTIONARY VALUES ('Motor type', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('Controller type', 'Regelgerät', 'Controller');
INSERT INTO QNTR_DICTIONARY VALUES ('Additional components', 'Zusatzkomponente', 'Additional component');
INSERT INTO QNTR_DICTIONARY VALUES ('Main voltage', 'Netz', 'Mains');
INSERT INTO QNTR_DICTIONARY VALUES ('PWM frequency', 'Taktfrequenz', 'PWM frequency');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FREQUENCY', 'kHz', 'kHz');
INSERT INTO QNTR_DICTIONARY VALUES ('nmax', 'Maximaldrehzahl des Motors', 'Maximum speed of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_NMAX', '1/min', 'rpm');
INSERT INTO QNTR_DICTIONARY VALUES ('MdN', 'Stillstandsmoment', 'Standstill torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MDN', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax', 'Maximalmoment', 'Maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MMAX', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('MKB', 'Kurzzeitmoment', 'Short-time torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MKB', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('ED', 'Einschaltdauer', 'Duty cycle');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_ED', '%', '%');
INSERT INTO QNTR_DICTIONARY VALUES ('t M max', 'Zeit mit Maximalmoment', 'Time at maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_T_MMAX', 'ms', 'ms');
INSERT INTO QNTR_DICTIONARY VALUES ('JMotor', 'Trägheitsmoment des Motors', 'Inertia of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_JMOTOR', 'kg·m²', 'kg·m²');
INSERT INTO QNTR_DICTIONARY VALUES ('Cooling', 'Kühlart', 'Cooling');
INSERT INTO QNTR_DICTIONARY VALUES ('SB', 'SB', 'SB');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_SB', '%', '%');
INSERT INTO QNTR_DICTIONARY VALUES ('Overtemperature', 'Übertemperatur', 'Overtemperature');
INSERT INTO QNTR_DICTIONARY VALUES ('JBrake', 'Trägheitsmoment der Bremse', 'Inertia of the brake');
INSERT INTO QNTR_DICTIONARY VALUES ('MBr', 'Haltemoment der Bremse', 'Holding torque of the brake');
INSERT INTO QNTR_DICTIONARY VALUES ('Calculated Values', 'Berechnete Werte', 'Calculated values');
INSERT INTO QNTR_DICTIONARY VALUES ('mass mmax', 'Größte bewegte Masse', 'Largest moved mass');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MASS_MMAX', 'kg', 'kg');
INSERT INTO QNTR_DICTIONARY VALUES ('JLoad', 'Trägheitsmoment der Last', 'Inertia of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_JLOAD', 'kg·m²', 'kg·m²');
INSERT INTO QNTR_DICTIONARY VALUES ('Ratio JLoad / JMotor', 'Verhältnis JLast / JMotor', 'Ratio JLoad / JMotor');
INSERT INTO QNTR_DICTIONARY VALUES ('Ratio JLoad / JMotorJBrake', 'Verhältnis JLast / (JMotor + JBremse)', 'Ratio JLoad / (JMotor + JBrake)');
INSERT INTO QNTR_DICTIONARY VALUES ('Range', 'Bereich', 'Range');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_RATIO_JLOAD_JMOTOR', '', '');
INSERT INTO QNTR_DICTIONARY VALUES ('Maximum speed vmax', 'Größte Geschwindigkeit der Last', 'Largest speed of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_SPEED_VMAX', 'm/min', 'm/min');
INSERT INTO QNTR_DICTIONARY VALUES ('Maximum speed nmax', 'Größte Drehzahl des Motors', 'Largest speed of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_SPEED_NMAX', '1/min', 'rpm');
INSERT INTO QNTR_DICTIONARY VALUES ('amax', 'Größte Beschleunigung der Last', 'Largest acceleration of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_AMAX', 'm/s²', 'm/s²');
-- A rotary knife's details: its lines of each format below the format's title, the largest
-- acceleration that of the web.
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_AMAX_ROTATIVE', 'm/s²', 'm/s²');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_MIN_FORMATLENGTH', 'Kürzestes Format', 'Shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_MAX_FORMATLENGTH', 'Längstes Format', 'Longest format');
INSERT INTO QNTR_DICTIONARY VALUES ('navg', 'Mittlere Drehzahl', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_NAVG', '1/min', 'rpm');
INSERT INTO QNTR_DICTIONARY VALUES ('Meff', 'Effektivmoment', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MEFF', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('maximum torque', 'Größtes Moment', 'Largest torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_TORQUE', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Details torque', 'Momente im Einzelnen', 'Torques in detail');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax acc', 'Größtes Beschleunigungsmoment', 'Largest acceleration torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_MACC', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax dec', 'Größtes Bremsmoment', 'Largest braking torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_MDEC', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax weight', 'Größtes Gewichtsmoment', 'Largest weight torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_MW', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax frict', 'Größtes Reibmoment', 'Largest friction torque');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_MFRICT', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Mmax force', 'Größtes Moment der Prozesskraft', 'Largest torque of the process force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_MFORCE', 'Nm', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('Working Points', 'Arbeitspunkte', 'Working points');
INSERT INTO QNTR_DICTIONARY VALUES ('No Detailed Values', 'Keine Einzelwerte', 'No detailed values');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SERVO_ROTATIVE_X', 'Drehzahl [1/min]', 'Speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SERVO_ROTATIVE_Y_TORQUE', 'Drehmoment [Nm]', 'Torque [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SERVO_ROTATIVE_Y_POWER', 'Leistung [kW]', 'Power [kW]');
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
-- What a found drive's diagrams show beside the curves.
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_TORQUE',
  'Offene Kreise: das Moment am Anfang und Ende jeder Phase; roter Punkt: Effektivmoment bei mittlerer Drehzahl; gepunktet: reduziertes Kurzzeitmoment (grün) und Dauermoment (rot) bis n0.',
  'Open circles: the torque at the begin and end of each phase; red dot: the effective torque at the average speed; dotted: the reduced short-time (green) and continuous (red) torque up to n0.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_POWER',
  'Offene Kreise: die Leistung am Anfang und Ende jeder Phase; roter Punkt: die Leistung des Effektivmoments bei mittlerer Drehzahl.',
  'Open circles: the power at the begin and end of each phase; red dot: the power of the effective torque at the average speed.');
-- The exports.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXPORT_EXCEL_BUTTON', 'Kennlinien als CSV', 'Characteristic lines as CSV');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DETAILAUSDRUCK_EXCEL_BUTTON', 'Detaillierte Tabelle', 'Detailed spreadsheet');
INSERT INTO QNTR_DICTIONARY VALUES ('active', 'aktiv', 'active');
INSERT INTO QNTR_DICTIONARY VALUES ('not active', 'nicht aktiv', 'not active');
