-- motor-search-winder.sql - the motor search of a winder on S1 motors "IDD_MOTORSEARCH_S1": the
-- search's result table and legend, the texts of its two groups of required values, one for the
-- minimal (empty) and one for the maximal (full) roll diameter, and of the buttons that switch
-- between them; the simulated S1 motor's inertia, the winder's workbook legend and the labels of
-- its details lines and report rows.
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_S1', 'MOTORS_CONTENT', '', 'table', 'MS_TABLE',
  'TEMP', '', '', 'MOTORS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_S1', 'LEGEND_CONTENT', '', 'table', 'MS_LEGEND',
  'TEMP', '', '', 'LEGEND');
-- Before a search the S1 list holds the requirement alone, under the head "Motor".
INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('S1', 'FULL', 'Motor');

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_WINDER_HINT',
  'Die Werte, die der Wickler von einem Motor verlangt, aus seiner Mechanik und seinem Wickelprofil, einmal bei leerer Rolle (kleinster Durchmesser) und einmal bei voller Rolle (größter Durchmesser); die Momente schließen die Massenträgheit eines typischen S1-Motors ein.',
  'The values the winder requires of a motor, worked out from its mechanics and its winding profile, once with the empty roll (smallest diameter) and once with the full roll (largest diameter); the torques include the inertia of a typical S1 motor.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_REQUIRED_MIN_DIAMETER', 'Anforderungen bei leerer Rolle (kleinster Durchmesser)', 'Required with the empty roll (smallest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_REQUIRED_MAX_DIAMETER', 'Anforderungen bei voller Rolle (größter Durchmesser)', 'Required with the full roll (largest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_WINDER_SPEED', 'Motordrehzahl [1/min]', 'Motor speed [rpm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_CONTINUOUS_TORQUE', 'Dauermoment beim Wickeln [Nm]', 'Continuous torque while winding [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_ACCELERATION_TORQUE', 'Moment beim Beschleunigen [Nm]', 'Torque while accelerating [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_MS_BRAKE_TORQUE', 'Moment beim Bremsen (Betrag) [Nm]', 'Torque while braking (magnitude) [Nm]');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SHOW_MIN_BUTTON', 'Werte bei leerer Rolle zeigen', 'Show the values with the empty roll');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SHOW_MAX_BUTTON', 'Werte bei voller Rolle zeigen', 'Show the values with the full roll');

-- The simulated drive of an S1 search: a motor of 0.01 kg·m².
INSERT INTO DUMMY_MOTOR_VALUES VALUES ('S1', 'JM', '0.01');

-- The winder's workbook: what each column of its sheet "Details" holds.
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'Durchmesser', 'minimaler (leere Rolle) oder maximaler (volle Rolle) Durchmesser');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_result_acc_2', 'resultierendes Motormoment beim Beschleunigen [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_result_dec_2', 'resultierendes Motormoment beim Bremsen [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_result_cont_2', 'resultierendes Motormoment bei konstanter Geschwindigkeit [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_acc_2', 'Moment zum Beschleunigen der Last am Motor [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_acc_conn_elem_2', 'Moment zum Beschleunigen der Übertragungselemente [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_acc_mot', 'Moment zum Beschleunigen von Motor und Bremse [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_frict_2', 'Reibmoment am Motor [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_force_2', 'Moment des Bahnzugs am Motor [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_dec_2', 'Moment zum Bremsen der Last am Motor [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_dec_conn_elem_2', 'Moment zum Bremsen der Übertragungselemente [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'M_dec_mot', 'Moment zum Bremsen von Motor und Bremse [Nm]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'n_2', 'Motordrehzahl [1/min]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'a_acc_2', 'Winkelbeschleunigung des Motors [rad/s^2]');
INSERT INTO DETAILEXPORT_LEGEND VALUES ('WICKLER', 'a_dec_2', 'Winkelverzögerung des Motors [rad/s^2]');

-- The winder's details lines and report rows: the web and the roll shaft, then each diameter's
-- wound material, speed and resulting torques (".k" the empty roll, ".m" the full one).
INSERT INTO QNTR_DICTIONARY VALUES ('MBahn', 'Masse der Bahn', 'Mass of the web');
INSERT INTO QNTR_DICTIONARY VALUES ('JMech', 'Trägheitsmoment des Wickeldorns', 'Inertia of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('Minimal Index', 'Bei leerer Rolle (kleinster Durchmesser)', 'With the empty roll (smallest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('Maximal Index', 'Bei voller Rolle (größter Durchmesser)', 'With the full roll (largest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('Title Values on minimal diameter', 'Werte bei leerer Rolle (kleinster Durchmesser)', 'Values with the empty roll (smallest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('Title Values on maximal diameter', 'Werte bei voller Rolle (größter Durchmesser)', 'Values with the full roll (largest diameter)');
INSERT INTO QNTR_DICTIONARY VALUES ('MRolle.k', 'Masse des Wickelguts', 'Mass of the wound material');
INSERT INTO QNTR_DICTIONARY VALUES ('MRolle.m', 'Masse des Wickelguts', 'Mass of the wound material');
INSERT INTO QNTR_DICTIONARY VALUES ('JRolle.k', 'Trägheitsmoment des Wickelguts am Motor', 'Inertia of the wound material at the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('JRolle.m', 'Trägheitsmoment des Wickelguts am Motor', 'Inertia of the wound material at the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('JBahn.k', 'Trägheitsmoment der Bahn am Motor', 'Inertia of the web at the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('JBahn.m', 'Trägheitsmoment der Bahn am Motor', 'Inertia of the web at the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('NMot.k', 'Drehzahl des Motors', 'Speed of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('NMot.m', 'Drehzahl des Motors', 'Speed of the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('Md.k', 'Moment beim Wickeln', 'Torque while winding');
INSERT INTO QNTR_DICTIONARY VALUES ('Md.m', 'Moment beim Wickeln', 'Torque while winding');
INSERT INTO QNTR_DICTIONARY VALUES ('MAcc.k', 'Moment beim Beschleunigen', 'Torque while accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('MAcc.m', 'Moment beim Beschleunigen', 'Torque while accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('MBrake.k', 'Moment beim Bremsen', 'Torque while braking');
INSERT INTO QNTR_DICTIONARY VALUES ('MBrake.m', 'Moment beim Bremsen', 'Torque while braking');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MASS', 'kg', 'kg');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_INERTIA', 'kg·m²', 'kg·m²');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_NMOT', '1/min', 'rpm');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_TORQUE', 'Nm', 'Nm');

-- The reasons of the S1 checks on the page of a search without result, per roll diameter.
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAX_MOMENT_BIGGER_MDN1', 'Moment bei voller Rolle über der Dauerkennlinie Md (Antriebe: %d)', 'Torque with the full roll above the continuous curve Md (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MIN_MOMENT_BIGGER_MDN1', 'Moment bei leerer Rolle über der Dauerkennlinie Md (Antriebe: %d)', 'Torque with the empty roll above the continuous curve Md (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAX_MOMENT_BIGGER_MKZ10', 'Moment bei voller Rolle über der 10-s-Kennlinie (Antriebe: %d)', 'Torque with the full roll above the 10 s curve (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MIN_MOMENT_BIGGER_MKZ10', 'Moment bei leerer Rolle über der 10-s-Kennlinie (Antriebe: %d)', 'Torque with the empty roll above the 10 s curve (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAX_MOMENT_BIGGER_MKZ60', 'Moment bei voller Rolle über der 60-s-Kennlinie (Antriebe: %d)', 'Torque with the full roll above the 60 s curve (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MIN_MOMENT_BIGGER_MKZ60', 'Moment bei leerer Rolle über der 60-s-Kennlinie (Antriebe: %d)', 'Torque with the empty roll above the 60 s curve (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAX_MOMENT_BIGGER_MD0', 'Dauermoment bei voller Rolle im Stillstandsbereich über Md0 (Antriebe: %d)', 'Continuous torque with the full roll near standstill above Md0 (drives: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MIN_MOMENT_BIGGER_MD0', 'Dauermoment bei leerer Rolle im Stillstandsbereich über Md0 (Antriebe: %d)', 'Continuous torque with the empty roll near standstill above Md0 (drives: %d)');
