#!/usr/bin/python3
"""shipped-techdb-check.py - the shipped technical database checked against the physical rules
its range is made by.

Usage: shipped-techdb-check.py <techdb-shipped.db3> <productcodes.ini>

Every rule is a row of RULES: a name and a function of one servo data set that returns what is
wrong with it (an empty text when nothing is). The range as a whole is checked after them, and a
copy of the database with one motor made inconsistent must fail the rules, so that a rule that
checks nothing shows. Prints "N passed, N failed" and exits 1 on any failure.
"""

import math
import re
import shutil
import sqlite3
import sys
import tempfile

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
    return min(float(value) for (value,) in database.execute(
        "SELECT WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND LFDNR = 3 AND TYPENSCHLUESSEL GLOB 'DQV*'", (SUPPLY_TDID,)))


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
    for what, failures in (("the servo motors", check_motors(database)),
                           ("the range", check_range(database, read_product_codes(argv[2])))):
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
        found = "\n".join(check_motors(broken) + check_range(broken, read_product_codes(argv[2])))
        broken.close()
        expected = ("the peak torque lies within", "the voltage at the maximum speed", "J of SMP095B-3000-_")
        missed = [text for text in expected if text not in found or "SMP095B" not in found]
        if missed:
            print(f"FAIL the broken motor: the rules do not find {missed}")
            failed += 1
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
