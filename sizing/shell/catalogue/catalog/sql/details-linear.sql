-- details-linear.sql - the details page of a linear servo drive, "IDD_DETAILS_LINEAR": its lines
-- table, the texts of its force-speed diagram and of the lines the linear details assistant
-- writes on the page and in the report. Each unit key names the unit its line's number is
-- written in: speeds in m/min, forces in N, lengths in mm, masses in kg.
INSERT INTO DLG_IN_VARS VALUES ('IDD_DETAILS_LINEAR', 'DETAILS_CONTENT', '', 'table', 'DETAILS',
  'DLGDATA.DLGVARS.IDD_DETAILS', '', '', 'DETAILS');

-- The diagram, its curve boxes (each names the colour of its line) and what its points are.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPEED_FORCE_DIAGRAM_HEADER', 'Geschwindigkeit-Kraft', 'Speed and force');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_FMAX', 'Maximalkraft (blau)', 'Peak force (blue)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_FKB', 'Kurzzeitkraft (grün)', 'Short-time force (green)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CURVE_FCONT', 'Dauerkraft (rot)', 'Continuous force (red)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_FORCE',
  'Offene Kreise: die Kraft am Anfang und Ende jeder Phase; roter Punkt: Effektivkraft bei mittlerer Geschwindigkeit; gepunktet: Kurzzeitkraft (grün) und Dauerkraft (rot) im Stillstand bis v0.',
  'Open circles: the force at the begin and end of each phase; red dot: the effective force at the average speed; dotted: the short-time (green) and continuous (red) force at standstill up to v0.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_FORCE_POT',
  'Offene Kreise: die Kraft jeder Phasenart bei ihrer Geschwindigkeit (Beschleunigen, Bremsen und Eilgang bei der Eilganggeschwindigkeit, Bearbeitung bei der Bearbeitungsgeschwindigkeit, Stillstand bei 0); roter Punkt: Effektivkraft bei mittlerer Geschwindigkeit; gepunktet: Kurzzeitkraft (grün) und Dauerkraft (rot) im Stillstand bis v0.',
  'Open circles: the force of each phase kind at its speed (accelerating, braking and the speed gear at the speed-gear speed, working at the working speed, standstill at 0); red dot: the effective force at the average speed; dotted: the short-time (green) and continuous (red) force at standstill up to v0.');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SERVO_LINEAR_X', 'Geschwindigkeit [m/min]', 'Speed [m/min]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_SERVO_LINEAR_Y', 'Kraft [N]', 'Force [N]');
-- The legend of the report's diagram.
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_FMAX_LABEL', 'Maximalkraft', 'Peak force');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_FKB_LABEL', 'Kurzzeitkraft', 'Short-time force');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CURVE_FCONT_LABEL', 'Dauerkraft', 'Continuous force');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EFF_POINT_FORCE_LABEL', 'Effektivkraft bei mittlerer Geschwindigkeit', 'Effective force at the average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WORKING_POINT_LABEL', 'Arbeitspunkte', 'Working points');

-- The main and motor data.
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_LINEAR', '(linear)', '(linear)');
INSERT INTO QNTR_DICTIONARY VALUES ('parts number', 'Anzahl der Primärteile', 'Number of primary parts');
INSERT INTO QNTR_DICTIONARY VALUES ('LSec', 'Länge des Sekundärteils', 'Length of the secondary part');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_LSEC', 'mm', 'mm');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LINEAR_MOTORMONTAGE_LABEL', 'Anbauart', 'Mounting');
INSERT INTO QNTR_DICTIONARY VALUES ('vmax', 'Nenngeschwindigkeit des Motors', 'Rated speed of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_VMAX', 'm/min', 'm/min');
INSERT INTO QNTR_DICTIONARY VALUES ('FdN', 'Dauerkraft', 'Continuous force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FDN', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('Fmax', 'Maximalkraft', 'Peak force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FMAX', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('FKB', 'Kurzzeitkraft', 'Short-time force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FKB', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('mass mp', 'Masse des Primärteils', 'Mass of the primary part');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MASS_PRIMARY_PART', 'kg', 'kg');
INSERT INTO QNTR_DICTIONARY VALUES ('mass ms', 'Masse des Sekundärteils je Länge', 'Mass of the secondary part per length');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MASS_SECONDARY_PART', 'kg/m', 'kg/m');

-- The calculated values of the search.
INSERT INTO QNTR_DICTIONARY VALUES ('total mass', 'Bewegte Gesamtmasse', 'Total moved mass');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_TOTAL_MASS', 'kg', 'kg');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MASS_LOAD', 'Bewegte Masse der Last', 'Moved mass of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MASS_PRIMARY_PART', 'Masse des Primärteils', 'Mass of the primary part');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MASS_SECONDARY_PART', 'Masse des Sekundärteils', 'Mass of the secondary part');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_LENGTH_SECONDARY_PART', 'Länge des Sekundärteils', 'Length of the secondary part');
INSERT INTO QNTR_DICTIONARY VALUES ('vavg', 'Mittlere Geschwindigkeit der Last', 'Average speed of the load');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_AVERAGE_SPEED_VAVG', 'm/min', 'm/min');
INSERT INTO QNTR_DICTIONARY VALUES ('cycle time', 'Zykluszeit', 'Cycle time');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_TALL', 's', 's');
INSERT INTO QNTR_DICTIONARY VALUES ('effective travel', 'Verfahrweg', 'Travel range');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_EFFECTIVE_TRAVEL', 'mm', 'mm');
INSERT INTO QNTR_DICTIONARY VALUES ('FEff', 'Effektivkraft', 'Effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FEFF', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('FPeak', 'Größte Kraft', 'Largest force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_FORCE', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('PCO', 'Kupferverluste bei Effektivkraft', 'Copper loss at the effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_PCO', 'W', 'W');
INSERT INTO QNTR_DICTIONARY VALUES ('Details force', 'Kräfte im Einzelnen', 'Forces in detail');
INSERT INTO QNTR_DICTIONARY VALUES ('Max FAcc', 'Größte Beschleunigungskraft', 'Largest acceleration force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_FACC', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('Max FW', 'Größte Gewichtskraft', 'Largest weight force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_FW', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('Max FFrict', 'Größte Reibkraft', 'Largest friction force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_FFRICT', 'N', 'N');
INSERT INTO QNTR_DICTIONARY VALUES ('Max FForce', 'Größte Prozesskraft', 'Largest process force');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MAXIMUM_FFORCE', 'N', 'N');
-- The forces of a quick profile's phase kinds.
INSERT INTO QNTR_DICTIONARY VALUES ('F Acc', 'Kraft beim Beschleunigen', 'Force while accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('F Brake', 'Kraft beim Bremsen', 'Force while braking');
INSERT INTO QNTR_DICTIONARY VALUES ('F SpeedGear', 'Kraft im Eilgang', 'Force in the speed gear');
INSERT INTO QNTR_DICTIONARY VALUES ('F Work', 'Kraft bei der Bearbeitung', 'Force while working');
INSERT INTO QNTR_DICTIONARY VALUES ('F WaitWithPower', 'Kraft im Stillstand, bestromt', 'Force at standstill with power');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_POT_FORCE', 'N', 'N');
