-- formula-units.sql - the units the sizing formulas read their operands in and the dimensions
-- the sizing pages create their values in, where the unit table above does not already name them.
--
-- The formulas take a motor's "tMmax" in "17" (ms), powers in "47" and the loss power of a linear
-- motor in "49" (both W), an angular acceleration in "87" (rad/s²) and a mass per length in "82"
-- (kg/m). Several of them are a second row of a unit the table already has ("17" next to "322"
-- ms, "47" and "49" next to "310" W, "87" next to "85" rad/s²): a unit choice lists each unit
-- text of a dimension once, with the row that comes first in the table, so these rows come last
-- and no page offers them twice. No existing id changes: project files keep what their ids meant.
INSERT INTO QNTR_DIMENSIONS VALUES ('11', '17', 0, 1, 0, 0.001, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('13', '47', 0, 1, 0, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('13', '49', 0, 1, 0, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('24', '87', 1, 1, 0, 1, 0);
-- The mass per length has no dimension of its own yet: "330", without a text, so the
-- default-units page does not offer it.
INSERT INTO QNTR_DIMENSIONS VALUES ('330', '82', 0, 1, 1, 1, 0);
-- The rotational speed "19" and the angular acceleration "28" of the page fields, with the units
-- of "10" and "24". Like the time "4" and the acceleration "25" they have no dimension text, and
-- a unit read back names its first dimension ("10", "24").
INSERT INTO QNTR_DIMENSIONS VALUES ('19', '63', 0, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('19', '64', 1, 1, 0, 0.10471975511965977, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('28', '85', 1, 1, 1, 1, 0);
-- The clock rate "31" of the flying cut-off, cuts per minute: "99" (1/min), its only unit.
INSERT INTO QNTR_DIMENSIONS VALUES ('31', '99', 1, 1, 1, 1, 0);
-- The rotary speed the rotative profile page shows, "65" in revolutions per second (2π rad/s, beside
-- "63" rad/s and "64" 1/min), and the angular jerk "120" in rad/s³, which no page offers: "331"
-- without a text, like the mass per length.
INSERT INTO QNTR_DIMENSIONS VALUES ('10', '65', 0, 1, 0, 6.283185307179586, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('19', '65', 0, 1, 0, 6.283185307179586, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('331', '120', 1, 1, 1, 1, 0);
-- The energy a drive feeds back into the DC bus in one cycle, "118" in W s: "332" without a text,
-- which no page offers; the drive details show it with its unit.
INSERT INTO QNTR_DIMENSIONS VALUES ('332', '118', 1, 1, 1, 1, 0);
INSERT INTO DEFAULT_UNITS VALUES ('19', '64', '64');
INSERT INTO DEFAULT_UNITS VALUES ('28', '85', '85');
INSERT INTO DEFAULT_UNITS VALUES ('31', '99', '99');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('17', 'ms', 'ms');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('47', 'W', 'W');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('49', 'W', 'W');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('87', 'rad/s²', 'rad/s²');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('82', 'kg/m', 'kg/m');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('99', '1/min', '1/min');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('65', 'U/s', 'rev/s');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('120', 'rad/s³', 'rad/s³');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('118', 'Ws', 'Ws');
INSERT INTO UNIT_FORMATTING VALUES ('17', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('47', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('49', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('87', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('82', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('99', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('65', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('120', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('118', '%.6lg');
