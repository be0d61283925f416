-- motor-search-rotary-knife.sql - the motor search of a rotary knife "IDD_MOTORSEARCH_ROTARY_KNIFE":
-- the rotary search's result table and legend, and the texts of the two groups of required values,
-- one for the shortest and one for the longest format length. The summary labels of both formats
-- (IDC_MITTLERE_DREHZAHL_LABEL ...) are the program's own (mekasto.sql).
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_ROTARY_KNIFE', 'MOTORS_CONTENT', '', 'table', 'MS_TABLE',
  'TEMP', '', '', 'MOTORS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MOTORSEARCH_ROTARY_KNIFE', 'LEGEND_CONTENT', '', 'table', 'MS_LEGEND',
  'TEMP', '', '', 'LEGEND');

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MS_KNIFE_HINT',
  'Die Werte, die das Messer von einem Motor verlangt, aus seiner Mechanik und den Profilen des kürzesten und des längsten Formats; die Momente schließen die Massenträgheit eines typischen Motors ein.',
  'The values the knife requires of a motor, worked out from its mechanics and the profiles of its shortest and its longest format; the torques include the inertia of a typical motor.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_REQUIRED_MIN_FORMAT', 'Anforderungen beim kürzesten Format', 'Required at the shortest format');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MS_REQUIRED_MAX_FORMAT', 'Anforderungen beim längsten Format', 'Required at the longest format');
