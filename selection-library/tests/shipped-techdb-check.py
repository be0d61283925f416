#!/usr/bin/python3
"""shipped-techdb-check.py - the shipped technical database checked against the physical rules
its range is made by.

Usage: shipped-techdb-check.py <techdb-shipped.db3> <productcodes.ini>

Every rule is a row of RULES: a name and a function of one servo data set that returns what is
wrong with it (an empty text when nothing is). The range as a whole is checked after them: the
controllers against the motors they drive, the supplies' DC bus against the windings, the
multi-axis unit against its axes, and every type code of the range against its short type's mask
and fields and against the family codes of productcodes.ini. A copy of the database with one
motor, one controller, one axis and one code made inconsistent must fail the rules, so that a
rule that checks nothing shows. The motor families beside the servo range are checked by the
table of shipped_families_rules.py in the same way. Prints "N passed, N failed" and exits 1 on
any failure.
"""

import math
import re
import shutil
import sqlite3
import sys
import tempfile

import shipped_families_rules

SERVO_TDID = 43
CONTROLLER_TDID = 44
SUPPLY_TDID = 4
CODE = re.compile(r"^(SMP)([0-9]{3})([A-C])-([0-9]{4})-_$")
KE_PER_KT = 60.5


def servo_motors(database):
    motors = {}
    for code, number, value in database.execute(
            "SELECT TYPENSCHLUESSEL, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND TYPENSCHLUESSEL GLOB 'SMP*'",
            (SERVO_TDID,)):
        motors.setdefault(code, {})[number] = value
    return motors


def number(motor, item):
    return float(motor[item])


def torque_constant(motor):
    return number(motor, 10) / number(motor, 15)


def voltage_constant(motor):
    return number(motor, 47) if 47 in motor else KE_PER_KT * torque_constant(motor)


def supply_bus(database):
    """The smallest DC bus of the supplies the servo family runs on, the multi-axis units among
    them."""
    return min(float(value) for (value,) in database.execute(
        "SELECT WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND LFDNR = 3 AND (TYPENSCHLUESSEL GLOB 'DQV*' "
        "OR TYPENSCHLUESSEL GLOB 'WJR*')", (SUPPLY_TDID,)))


def controller_peaks(database):
    return [float(value) for (value,) in database.execute(
        "SELECT WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND LFDNR = 6", (CONTROLLER_TDID,))]


def within(value, expected, share):
    return abs(value - expected) <= share * abs(expected)


def rules(database):
    bus = supply_bus(database)
    peaks = controller_peaks(database)
    return [
        ("the peak torque lies within the torque constant times the peak current",
         lambda m: "" if number(m, 14) <= torque_constant(m) * number(m, 19) * 1.001 else
         f"Mmax {m[14]} > Kt {torque_constant(m):.3f} x Imax {m[19]}"),
        ("the stored torque constant is M0 / I0",
         lambda m: "" if 46 not in m or within(number(m, 46), torque_constant(m), 0.02) else
         f"Kt {m[46]} against M0 / I0 = {torque_constant(m):.3f}"),
        ("the voltage constant is 60.5 times the torque constant",
         lambda m: "" if within(voltage_constant(m), KE_PER_KT * torque_constant(m), 0.02) else
         f"Ke {voltage_constant(m):.1f} against {KE_PER_KT * torque_constant(m):.1f}"),
        ("the voltage at the maximum speed stays within the supply's DC bus",
         lambda m: "" if math.sqrt(2.0) * voltage_constant(m) * number(m, 21) / 1000.0 <= bus else
         f"{math.sqrt(2.0) * voltage_constant(m) * number(m, 21) / 1000.0:.0f} V at {m[21]} min-1 over {bus:.0f} V"),
        ("the corner speeds lie below the maximum speed and grow with the voltage",
         lambda m: "" if 0 < number(m, 3) <= number(m, 4) <= number(m, 21) and number(m, 3) <= number(m, 6)
         and number(m, 4) <= number(m, 7) <= number(m, 21) else
         f"corner speeds {m[3]}/{m[4]} at {m[5]} V, {m[6]}/{m[7]} at {m[8]} V, nmax {m[21]}"),
        ("100 K gives more torque and current than 60 K",
         lambda m: "" if number(m, 11) > number(m, 10) and number(m, 16) > number(m, 15) else
         f"M0 {m[10]}/{m[11]}, I0 {m[15]}/{m[16]}"),
        ("some controller's peak current covers the standstill current",
         lambda m: "" if any(peak >= number(m, 15) for peak in peaks) else f"no controller gives I0 {m[15]} A"),
        ("the winding's rated speed lies below its maximum speed",
         lambda m: "" if 34 not in m or number(m, 34) <= number(m, 21) else f"nN {m[34]} over nmax {m[21]}"),
    ]


def check_motors(database):
    failures = []
    motors = servo_motors(database)
    for name, rule in rules(database):
        wrong = [f"{code}: {text}" for code, motor in sorted(motors.items()) for text in [rule(motor)] if text]
        failures += [f"{name}: {line}" for line in wrong]
    return failures


def check_range(database, product_codes):
    failures = []
    motors = servo_motors(database)
    generated = {code: motor for code, motor in motors.items() if CODE.match(code)}
    frames = {CODE.match(code).group(2) for code in generated}
    if len(generated) < 60:
        failures.append(f"the range holds {len(generated)} servo data sets, not 60")
    if len(frames) < 6:
        failures.append(f"the range has the frame sizes {sorted(frames)}, not 6")
    torques = [number(motor, 10) for motor in generated.values()]
    if not torques or min(torques) > 0.35 or max(torques) < 100:
        failures.append(f"the standstill torques span {min(torques, default=0)} to {max(torques, default=0)} Nm")
    # The rotor inertia grows with the frame size at every length and with the length at every size.
    inertia = []
    for code, motor in generated.items():
        _, frame, length, _ = CODE.match(code).groups()
        inertia.append((int(frame), length, code, number(motor, 22)))
    for frame, length, code, value in inertia:
        for other, other_length, other_code, other_value in inertia:
            if (other_length == length and other > frame or other == frame and other_length > length) \
                    and other_value <= value:
                failures.append(f"J of {other_code} {other_value} is not above {code} {value}")
    # Every code of the range parses: its family is the one the selection rules name, and every
    # listed code has its data set under the pattern with the brake field open.
    families = set(product_codes.values())
    if "SMP" not in families or "DQS" not in families:
        failures.append("productcodes.ini names neither the servo family SMP nor the controller family DQS")
    listed = [code for (code,) in database.execute("SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL GLOB 'SMP*'")]
    for code in listed:
        if not re.match(r"^SMP[0-9]{3}[A-C]-[0-9]{4}-[01]$", code) or code[:-1] + "_" not in generated:
            failures.append(f"the listed code {code} does not parse or has no data set")
    if len(listed) != 2 * len(generated):
        failures.append(f"{len(listed)} codes are listed for {len(generated)} data sets with and without brake")
    controllers = [code for (code,) in database.execute(
        "SELECT DISTINCT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE TDID = ? AND TYPENSCHLUESSEL GLOB 'DQS*'",
        (CONTROLLER_TDID,))]
    if len(controllers) < 6:
        failures.append(f"the controllers are {controllers}, not six current classes")
    for code in controllers:
        at8, at4 = (float(database.execute(
            "SELECT WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ? AND TDID = ? AND LFDNR = ?",
            (code, CONTROLLER_TDID, item)).fetchone()[0]) for item in (1, 6))
        if not at4 > at8:
            failures.append(f"{code}: the peak current at 4 kHz {at4} is not above that at 8 kHz {at8}")
    supplies = {code for (code,) in database.execute("SELECT TS FROM VERSORGUNG WHERE TS GLOB 'DQV*'")}
    if len(supplies) < 3:
        failures.append(f"the supplies are {sorted(supplies)}, not three")
    if not database.execute("SELECT 1 FROM LOGIK_SR WHERE MOTORKURZTYPE = 'SMP' AND REGELGERAET = 'DQS'").fetchone():
        failures.append("no combination of the servo family with the controller family")
    version = database.execute("PRAGMA user_version").fetchone()[0]
    description = database.execute(
        "SELECT ENGLISH FROM translation WHERE SCHLUESSEL = 'Datenbankbeschreibung'").fetchone()
    if version < 2 or not description or "invented" not in description[0].lower():
        failures.append(f"the database names version {version} and the description {description}")
    return failures


# The bounds of the ratio of a controller's current to a motor's by which the selection library
# combines them: the controller's continuous current above 0.7 times the motor's standstill
# current, its peak current below the factor of its family times the motor's peak current.
CURRENT_LOWER_FACTOR = 0.7
CURRENT_UPPER_FACTOR = {"DQS": 4.3, "AGV": 4.7}


def controllers_of(database, glob):
    """Controller data sets (code -> items) of the servo family's controller definition."""
    found = {}
    for code, item, value in database.execute(
            "SELECT TYPENSCHLUESSEL, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND TYPENSCHLUESSEL GLOB ?",
            (CONTROLLER_TDID, glob)):
        found.setdefault(code, {})[item] = value
    return found


def combined(motor, controller, factor):
    """Whether the library combines the motor with the controller at 4 kHz."""
    return (CURRENT_LOWER_FACTOR * number(motor, 15) < float(controller[7])
            and round(number(motor, 19)) * factor > float(controller[6]))


def check_controllers(database):
    """Every controller's currents in order and within the peak current of the motors it is
    combined with; every motor combined with some controller and every controller with some
    motor."""
    failures = []
    motors = servo_motors(database)
    controllers = controllers_of(database, "DQS*")
    controllers.update(controllers_of(database, "AGVZ*"))
    used = set()
    for code, items in sorted(controllers.items()):
        try:
            at8 = [float(items[item]) for item in (1, 2, 3, 4, 5)]
            at4 = [float(items[item]) for item in (6, 7, 8, 9, 10)]
        except (KeyError, ValueError):
            failures.append(f"{code}: the currents at 8 and 4 kHz are not all given")
            continue
        if not (at8[0] > at8[1] > at8[2] > 0 and at4[0] > at4[1] > at4[2] > 0):
            failures.append(f"{code}: peak, continuous and partial currents do not fall in that order: {at8} / {at4}")
        if any(slow < fast for slow, fast in zip(at4, at8)):
            failures.append(f"{code}: a current at 4 kHz lies below its value at 8 kHz")
        if not 1.2 <= at8[0] / at8[1] <= 3.0:
            failures.append(f"{code}: peak current {at8[0]} A against {at8[1]} A continuous")
        factor = CURRENT_UPPER_FACTOR[code[:3]]
        partners = [motor for motor in motors.values() if combined(motor, items, factor)]
        if not partners and code.startswith("DQS"):
            # Only the fixture's worked controllers may drive none of the range's motors.
            failures.append(f"{code}: no motor of the range is combined with it")
        for motor in partners:
            used.add(id(motor))
            # A combined controller gives the motor at least its standstill current for a short
            # time, and so at least its standstill torque.
            if float(items[6]) < number(motor, 15):
                failures.append(f"{code}: its peak current {items[6]} A lies below the standstill current "
                                f"{motor[15]} A of a motor it is combined with")
    for code, motor in sorted(motors.items()):
        if id(motor) not in used:
            failures.append(f"{code}: no controller is combined with the motor")
    return failures


def check_multi_axis_units(database):
    """Each unit names as many axes as it has; each axis has its controller data and the current
    code in its characters 14-15 is its continuous current; the search's codes of the axes (the
    unit's code, "-N" and the axis name) are listed."""
    failures = []
    units = {}
    for code, item, value in database.execute(
            "SELECT TYPENSCHLUESSEL, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TDID = 41 AND TYPENSCHLUESSEL GLOB 'WJR02005*'"):
        units.setdefault(code, {})[item] = value
    if not units:
        failures.append("the range holds no multi-axis unit")
    listed = {code for (code,) in database.execute("SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL")}
    axes = controllers_of(database, "AGVZ*")
    for unit, items in units.items():
        count = int(items.get(19, "0"))
        if count < 2:
            failures.append(f"{unit}: {count} axes")
        for number_of_axis in range(1, count + 1):
            name, axis = items.get(18 + 2 * number_of_axis), items.get(19 + 2 * number_of_axis)
            if not name or not axis:
                failures.append(f"{unit}: axis {number_of_axis} has no name or type")
                continue
            stored = axis[:11] + "_" + axis[12:]
            if stored not in axes:
                failures.append(f"{unit}: the axis {axis} has no controller data")
            elif axis[13:15] != f"{float(axes[stored][2]):02.0f}":
                failures.append(f"{unit}: the axis {axis} names the current {axis[13:15]} A, "
                                f"its data {axes[stored][2]} A")
            if f"{unit[:19]}-N{name}" not in listed:
                failures.append(f"{unit}: the axis {name} is not offered as {unit[:19]}-N{name}")
    return failures


# The shape of every listed code of the range, by its family: a pattern, and the roles of
# productcodes.ini whose codes the rules read from it (the family code each must name).
CODE_SHAPES = [
    ("SMP", r"^SMP[0-9]{3}[A-C]-[0-9]{4}-[01]$", {"ReferencedSeries2.4": "SMP", "ThermalFactorSeries.2": "SMP"}),
    ("DQS", r"^DQS[0-9]{3}-1-NN$", {"ControllerFactor.A2": "DQS", "FanControllerSeries": "DQS"}),
    ("DQV", r"^DQV[0-9]{3}-1$", {}),
    ("WJR", r"^WJR[0-9]{16}-N(-00){6}$|^WJR[0-9]{16}-NAX[0-9]{2}$", {"MultiAxis.1": "WJR"}),
    ("AGV", r"^AGVZ[0-9]{2}-[0-9]{3}-[1-9]-[0-9]{2}$", {"MultiAxis.Axis": "AGVZ", "ControllerFactor.D3": "AGV"}),
]


def check_type_codes(database, product_codes):
    """Every listed code of the range has the shape of its family, names the family codes the
    roles of productcodes.ini give, and, where its short type is defined, fits its mask and its
    fields take the values the short type lists."""
    failures = []
    for family, pattern, roles in CODE_SHAPES:
        for role, code in roles.items():
            if product_codes.get(role) != code:
                failures.append(f"productcodes.ini gives the role {role} the code {product_codes.get(role)}, not {code}")
        for (code,) in database.execute("SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL GLOB ?",
                                        (family + "*",)):
            if not re.match(pattern, code):
                failures.append(f"the code {code} has not the shape of its family {family}")
    short_types = {kind: mask for kind, mask in database.execute(
        "SELECT KURZTYPE, MASKETYPENSCHLUESSEL FROM KURZTYPEN WHERE KURZTYPE GLOB 'SMP*' OR KURZTYPE GLOB 'DQS*' "
        "OR KURZTYPE GLOB 'DQV*'")}
    fields, values = {}, {}
    for kind, field, first, length in database.execute(
            "SELECT KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE FROM TYPENSCHLUESSELDEFINITION"):
        fields.setdefault(kind, []).append((field, first, length))
    for kind, field, text in database.execute("SELECT KURZTYPE, FELDNUMMER, FELDINHALT FROM VARIANTENDEFINITION"):
        values.setdefault((kind, field), set()).add(text)
    for (code,) in database.execute("SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL GLOB 'SMP*' "
                                    "OR TYPENSCHLUESSEL GLOB 'DQS*' OR TYPENSCHLUESSEL GLOB 'DQV*'"):
        mask = short_types.get(code[:6])
        if mask is None:
            failures.append(f"the code {code} has no short type")
            continue
        if len(code) != len(mask) or any(m != " " and m != c for m, c in zip(mask[6:], code[6:])):
            failures.append(f"the code {code} does not fit the mask '{mask}' of its short type")
        for field, first, length in fields.get(code[:6], []):
            text = code[first - 1:first - 1 + length]
            if text not in values.get((code[:6], field), set()):
                failures.append(f"the code {code} holds '{text}' in field {field}, which its short type does not list")
    return failures


def check_supplies(database):
    """Every supply's powers in order, its braking energy given, and every motor's winding within
    the DC bus of the supplies it runs on (the rule of the motors, over all supplies)."""
    failures = []
    supplies = {}
    for code, item, value in database.execute(
            "SELECT TYPENSCHLUESSEL, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND (TYPENSCHLUESSEL GLOB 'DQV*' "
            "OR TYPENSCHLUESSEL GLOB 'WJR02005*')", (SUPPLY_TDID,)):
        supplies.setdefault(code, {})[item] = float(value)
    if len(supplies) < 4:
        failures.append(f"the supplies are {sorted(supplies)}")
    for code, items in sorted(supplies.items()):
        if not (items.get(2, 0) > items.get(1, 0) > 0 and items.get(4, 0) > 0):
            failures.append(f"{code}: continuous {items.get(1)} kW, peak {items.get(2)} kW, braking {items.get(4)} kWs")
        bus = items.get(3, 0)
        for motor_code, motor in sorted(servo_motors(database).items()):
            voltage = math.sqrt(2.0) * voltage_constant(motor) * number(motor, 21) / 1000.0
            if voltage > bus:
                failures.append(f"{code}: its DC bus {bus:.0f} V lies below the {voltage:.0f} V of {motor_code}")
    return failures


def read_product_codes(path):
    codes = {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                role, code = (part.strip() for part in line.split("=", 1))
                codes[role] = code
    return codes


def main(argv):
    if len(argv) != 3:
        print("usage: shipped-techdb-check.py <techdb-shipped.db3> <productcodes.ini>", file=sys.stderr)
        return 2
    passed = failed = 0
    database = sqlite3.connect(f"file:{argv[1]}?mode=ro", uri=True)
    product_codes = read_product_codes(argv[2])
    for what, failures in (("the servo motors", check_motors(database)),
                           ("the range", check_range(database, product_codes)),
                           ("the controllers", check_controllers(database)),
                           ("the supplies", check_supplies(database)),
                           ("the multi-axis unit", check_multi_axis_units(database)),
                           ("the type codes", check_type_codes(database, product_codes))):
        for failure in failures:
            print(f"FAIL {what}: {failure}")
        passed, failed = (passed + 1, failed) if not failures else (passed, failed + 1)
    database.close()
    # One motor whose peak torque no current gives, whose rotor is lighter than the length before
    # it and whose maximum speed overdrives the bus: the rules must say so.
    with tempfile.TemporaryDirectory() as folder:
        broken_path = f"{folder}/broken.db3"
        shutil.copyfile(argv[1], broken_path)
        broken = sqlite3.connect(broken_path)
        broken.execute("UPDATE TECHNISCHEDATEN SET WERT = CAST(WERT * 3 AS TEXT) "
                       "WHERE TYPENSCHLUESSEL = 'SMP095B-3000-_' AND TDID = 43 AND LFDNR IN (14, 21)")
        broken.execute("UPDATE TECHNISCHEDATEN SET WERT = '0.0001' "
                       "WHERE TYPENSCHLUESSEL = 'SMP095B-3000-_' AND TDID = 43 AND LFDNR = 22")
        # A controller whose 4 kHz peak lies below its 8 kHz one, an axis whose code names another
        # current than its data, a code outside its short type's mask, a supply whose DC bus is
        # too low for the windings.
        broken.execute("UPDATE TECHNISCHEDATEN SET WERT = '10' WHERE TYPENSCHLUESSEL = 'DQS020-_-__' AND TDID = 44 "
                       "AND LFDNR = 6")
        broken.execute("UPDATE TECHNISCHEDATEN SET WERT = '7' WHERE TYPENSCHLUESSEL = 'AGVZ01-005-_-05' AND TDID = 44 "
                       "AND LFDNR = 2")
        broken.execute("INSERT INTO TYPENSCHLUESSEL (TYPENSCHLUESSEL) VALUES ('SMP095D-3000-1')")
        broken.execute("UPDATE TECHNISCHEDATEN SET WERT = '300' WHERE TYPENSCHLUESSEL = 'DQV050-_' AND TDID = 4 "
                       "AND LFDNR = 3")
        found = "\n".join(check_motors(broken) + check_range(broken, product_codes) + check_controllers(broken) +
                          check_supplies(broken) + check_multi_axis_units(broken) +
                          check_type_codes(broken, product_codes))
        broken.close()
        expected = ("the peak torque lies within", "the voltage at the maximum speed", "J of SMP095B-3000-_",
                    "DQS020-_-__: a current at 4 kHz", "the axis AGVZ01-005-1-05 names the current 05 A",
                    "the code SMP095D-3000-1 holds 'D'", "DQV050-_: its DC bus 300 V")
        missed = [text for text in expected if text not in found]
        if missed:
            print(f"FAIL the broken motor: the rules do not find {missed}")
            failed += 1
        else:
            passed += 1
    # The families beside the servo range, whole and with one motor of each broken.
    families = sqlite3.connect(f"file:{argv[1]}?mode=ro", uri=True)
    for failure in (shipped_families_rules.check_families(families) +
                    shipped_families_rules.check_codes(families, read_product_codes(argv[2]))):
        print(f"FAIL the families: {failure}")
        failed += 1
    families.close()
    with tempfile.TemporaryDirectory() as folder:
        shutil.copyfile(argv[1], f"{folder}/broken.db3")
        missed = shipped_families_rules.broken_families_found(f"{folder}/broken.db3", read_product_codes(argv[2]))
        if missed:
            print(f"FAIL the broken families: the rules do not find {missed}")
        passed, failed = (passed + 1, failed) if not missed else (passed, failed + 1)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
