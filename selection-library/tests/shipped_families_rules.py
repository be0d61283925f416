"""shipped_families_rules.py - the rules the motor families beside the servo range are made by,
for shipped-techdb-check.py.

FAMILIES is a table: per family the definitions its data sets are read from, how many sizes it
has at least, the item that must grow with the size (the rotor inertia, for the linear motors
the primary's mass) and its rules, each a name and a function of one data set (items by
definition and running number) that returns what is wrong with it, an empty text when nothing
is. The sizes of a family are ordered by frame and length, and each must be heavier than the one
before it. check_families(database) gives the failures, check_codes(database, product codes)
those of the listed type codes and of the family codes productcodes.ini gives the selection
rules; broken_families_found(path, product codes) breaks a copy of the database in one motor of
each family and in one listed code and gives the rules that did not notice. The fixture's worked
motors, from which the families grow, are left out: their rows are the tests' own.
"""

import math
import re
import sqlite3

# The supply the families run on: its DC bus and its continuous power in kW.
SUPPLY = "FVS540-1"
SUPPLY_TDID = 41
# Ke in V per 1000 min-1 (line to line, rms) over Kt in Nm/A for a sinusoidal winding.
KE_PER_KT = 60.5
# The voltage the high-speed spindles' braking resistance is rated for, and the high-speed
# controllers (their continuous current at 4 kHz and their current rating) that carry its current.
BRAKING_VOLTAGE = 820.0
CONTROLLER_TDID = 44
CODE = re.compile(r"^([A-Z]{3})([0-9]{3})([A-Z])-")


def value(motor, tdid, item):
    return float(motor[tdid][item])


def within(measured, expected, share):
    return abs(measured - expected) <= share * abs(expected)


def supply(database):
    rows = dict(database.execute("SELECT LFDNR, WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ? AND TDID = ?",
                                 (SUPPLY, SUPPLY_TDID)))
    return float(rows[15]), float(rows[7])


def braking_capacities(database):
    """What each high-speed controller carries of a braking current: the smaller of pi times its
    continuous current and its current rating."""
    items = {}
    for code, item, text in database.execute(
            "SELECT TYPENSCHLUESSEL, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TDID = ? AND TYPENSCHLUESSEL GLOB 'GVZ01-*'"
            " AND LFDNR IN (7, 61)", (CONTROLLER_TDID,)):
        items.setdefault(code, {})[item] = float(text)
    return [min(math.pi * found[7], found[61]) for found in items.values() if 7 in found and 61 in found]


def rated_rule(torque, constant, current, tdid):
    return lambda m: "" if within(value(m, tdid, torque), value(m, tdid, constant) * value(m, tdid, current), 0.02) \
        else f"M {m[tdid][torque]} against Kt {m[tdid][constant]} x I {m[tdid][current]}"


def peak_rule(peak, rated_torque, rated_current, peak_current, tdid):
    """The peak torque (force) lies within the constant times the peak current."""
    def rule(m):
        constant = value(m, tdid, rated_torque) / value(m, tdid, rated_current)
        limit = constant * value(m, tdid, peak_current)
        return "" if value(m, tdid, peak) <= limit * 1.001 else f"peak {m[tdid][peak]} above {limit:.4g}"
    return rule


def speeds_rule(rated, maximum, mechanical, tdid):
    return lambda m: "" if value(m, tdid, rated) < value(m, tdid, maximum) <= value(m, tdid, mechanical) else \
        f"rated {m[tdid][rated]}, maximum {m[tdid][maximum]}, mechanical {m[tdid][mechanical]} min-1"


def voltage_rule(constant, maximum, tdid, bus):
    """The back EMF at the maximum speed of a winding of 60.5 V per Nm/A stays within the bus."""
    def rule(m):
        volts = math.sqrt(2.0) * KE_PER_KT * value(m, tdid, constant) * value(m, tdid, maximum) / 1000.0
        return "" if volts <= bus else f"{volts:.0f} V at {m[tdid][maximum]} min-1 over {bus:.0f} V"
    return rule


def families(database):
    bus, power = supply(database)
    capacities = braking_capacities(database)
    return [
        {"name": "asynchronous motors ASM", "glob": "ASM[0-9][0-9][0-9]?-____-_", "exclude": ("ASM132B",),
         "sizes": 12, "grows": (43, 69), "rules": [
             ("the rated torque is the torque constant times the torque-producing current", rated_rule(133, 131, 60, 43)),
             ("the maximum current lies above the rated current of both components",
              lambda m: "" if value(m, 43, 71) > math.hypot(value(m, 43, 60), value(m, 43, 62)) else
              f"i_max {m[43][71]} against iq {m[43][60]} and I_mag {m[43][62]}"),
             ("the rated speed lies below the maximum speed, the mechanical one above it", speeds_rule(141, 68, 64, 43)),
             ("the field weakening begins at the rated speed and reaches past the maximum speed",
              lambda m: "" if value(m, 43, 139) >= value(m, 43, 68) and value(m, 43, 138) > 1.0 else
              f"Fak_a_0 {m[43][138]} at Fak_n_0 {m[43][139]} against nmax {m[43][68]}"),
             ("the rated power lies within the supply's continuous power",
              lambda m: "" if value(m, 43, 133) * value(m, 43, 141) * math.pi / 30.0 / 1000.0 / value(m, 43, 140)
              <= power else f"M {m[43][133]} Nm at {m[43][141]} min-1 over {power} kW"),
         ]},
        {"name": "main-spindle motors SPQ", "glob": "SPQ[0-9][0-9][0-9]?-____-_", "exclude": ("SPQ160B",),
         "sizes": 6, "grows": (47, 33), "rules": [
             ("the peak torque lies within M0 / I0 times the peak current", peak_rule(10, 1, 2, 11, 47)),
             ("100 K gives more torque and current than 60 K",
              lambda m: "" if value(m, 47, 3) > value(m, 47, 1) and value(m, 47, 4) > value(m, 47, 2) else
              f"M0 {m[47][1]}/{m[47][3]}, I0 {m[47][2]}/{m[47][4]}"),
             ("the bus carries M0 up to the maximum speed and the corner speeds grow with the voltage",
              lambda m: "" if value(m, 47, 14) <= value(m, 47, 15) and value(m, 47, 19) <= value(m, 47, 15)
              and value(m, 47, 14) <= value(m, 47, 17) and value(m, 47, 15) <= value(m, 47, 18)
              and value(m, 47, 13) <= bus else
              f"corners {m[47][14]}/{m[47][15]} at {m[47][13]} V, {m[47][17]}/{m[47][18]} at {m[47][16]} V, "
              f"nmax {m[47][19]}"),
         ]},
        {"name": "torque motors QRV", "glob": "XWG[0-9][0-9][0-9]?-____-_", "exclude": ("XWG150B",),
         "sizes": 8, "grows": None, "rules": [
             ("the rated torque is the torque constant times the rated current", rated_rule(80, 81, 66, 43)),
             ("the peak torque lies within the torque constant times the peak current", peak_rule(14, 80, 66, 67, 43)),
             ("the rated speed lies below the maximum speed, the mechanical one above it", speeds_rule(82, 68, 73, 43)),
             ("the voltage at the maximum speed stays within the DC bus", voltage_rule(81, 68, 43, bus)),
         ]},
        {"name": "synchronous motors ZRK", "glob": "ZRK[0-9][0-9][0-9]?-____-_", "exclude": ("ZRK080B",),
         "sizes": 6, "grows": (43, 844), "rules": [
             ("the voltage constant is 60.5 times the torque constant M / I",
              lambda m: "" if within(value(m, 43, 836), KE_PER_KT * value(m, 43, 830) / value(m, 43, 832), 0.02) else
              f"Ke {m[43][836]} against Kt {value(m, 43, 830) / value(m, 43, 832):.3f}"),
             ("the peak torque lies within the torque constant times the peak current", peak_rule(831, 830, 832, 833, 43)),
             ("the rated speed lies below the maximum speed, the mechanical one above it", speeds_rule(835, 840, 841, 43)),
             ("the voltage at the maximum speed stays within the DC bus",
              lambda m: "" if math.sqrt(2.0) * value(m, 43, 836) * value(m, 43, 840) / 1000.0 <= bus else
              f"{math.sqrt(2.0) * value(m, 43, 836) * value(m, 43, 840) / 1000.0:.0f} V over {bus:.0f} V"),
         ]},
        {"name": "linear motors RVJ", "glob": "RVJ[0-9][0-9][0-9]?-____", "exclude": ("RVJ200A",),
         "sizes": 8, "grows": (170, 10), "rules": [
             ("the peak force lies within the force constant times the peak current", peak_rule(1, 2, 4, 3, 170)),
             ("the speed at peak force lies below the rated speed",
              lambda m: "" if value(m, 170, 7) < value(m, 170, 8) else f"v {m[170][7]} / {m[170][8]} m/min"),
             ("the speeds at 750 V are those of the reference bus scaled by the voltage",
              lambda m: "" if within(value(m, 170, 16), value(m, 170, 7) * 750.0 / value(m, 170, 6), 0.02)
              and within(value(m, 170, 17), value(m, 170, 8) * 750.0 / value(m, 170, 6), 0.02)
              and value(m, 170, 6) <= bus else
              f"{m[170][16]}/{m[170][17]} m/min at 750 V against {m[170][7]}/{m[170][8]} at {m[170][6]} V"),
         ]},
        {"name": "linear motors YVN", "glob": "YVN[0-9][0-9][0-9]?-____", "exclude": ("YVN200A",),
         "sizes": 6, "grows": (170, 10), "rules": [
             ("the peak force lies within the force constant times the peak current", peak_rule(1, 2, 4, 3, 170)),
             ("the speed at peak force lies below the rated speed",
              lambda m: "" if value(m, 170, 7) < value(m, 170, 8) else f"v {m[170][7]} / {m[170][8]} m/min"),
             ("the rated loss and the attraction grow with the force",
              lambda m: "" if within(value(m, 170, 13) / value(m, 170, 2), 0.0005, 0.02)
              and within(value(m, 170, 14) / value(m, 170, 2), 1.8, 0.02) else
              f"PV {m[170][13]} kW and FA {m[170][14]} N at {m[170][2]} N"),
         ]},
        {"name": "high-speed spindles HSM", "glob": "HSM[0-9][0-9][0-9]?-____-_", "exclude": ("HSM120A", "HSM160B"),
         "sizes": 6, "grows": (43, 164), "rules": [
             ("the peak torque lies within the torque constant times the peak current", peak_rule(14, 160, 70, 71, 43)),
             ("the maximum speed lies within the mechanical one",
              lambda m: "" if value(m, 43, 72) <= value(m, 43, 73) else f"{m[43][72]} over {m[43][73]} min-1"),
             ("some high-speed controller carries the braking current",
              lambda m: "" if any(BRAKING_VOLTAGE / value(m, 43, 165) <= capacity for capacity in capacities) else
              f"{BRAKING_VOLTAGE / value(m, 43, 165):.0f} A through {m[43][165]} ohm"),
         ]},
    ]


def data_sets(database, glob, exclude):
    found = {}
    for code, tdid, item, text in database.execute(
            "SELECT TYPENSCHLUESSEL, TDID, LFDNR, WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL GLOB ?", (glob,)):
        if code[:7] not in exclude:
            found.setdefault(code, {}).setdefault(tdid, {})[item] = text
    return found


def torque_inertia(database, code):
    """A torque motor's rotor inertia lies under its rotor part QRP."""
    row = database.execute("SELECT WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ? AND TDID = 43 AND LFDNR = 84",
                           ("QRP" + code[3:7] + "-__-____-____",)).fetchone()
    return float(row[0]) if row else None


def check_families(database):
    failures = []
    listed = {code for (code,) in database.execute("SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL")}
    for family in families(database):
        sets = data_sets(database, family["glob"], family["exclude"])
        if len(sets) < family["sizes"]:
            failures.append(f"{family['name']}: {len(sets)} sizes, not {family['sizes']}")
        for name, rule in family["rules"]:
            for code, motor in sorted(sets.items()):
                try:
                    wrong = rule(motor)
                except (KeyError, ValueError) as error:
                    wrong = f"item {error} missing or no number"
                if wrong:
                    failures.append(f"{family['name']}: {name}: {code}: {wrong}")
        # Heavier with every size: ordered by frame, then length.
        weights = []
        for code, motor in sets.items():
            frame, length = CODE.match(code).group(2, 3)
            grows = family["grows"]
            weight = torque_inertia(database, code) if grows is None else float(motor[grows[0]][grows[1]])
            weights.append(((frame, length), code, weight))
        weights.sort()
        for (_, before, lighter), (_, code, heavier) in zip(weights, weights[1:]):
            if heavier is None or lighter is None or not heavier > lighter:
                failures.append(f"{family['name']}: {code} ({heavier}) is not heavier than {before} ({lighter})")
        # Every data set is listed by a code of its size, with the family's own prefix.
        for code in sets:
            prefix = "QRV" if code.startswith("XWG") else code[:3]
            if not any(other.startswith(prefix + code[3:8]) for other in listed):
                failures.append(f"{family['name']}: no listed code for the data set {code}")
    return failures


# The listed codes of the families and of their controllers: family, frame size, length, "-",
# rated speed (the linear motors: the secondary's field), "-", brake; controllers: family and
# class, "-", version, "-", options. The roles of productcodes.ini by which the selection rules
# know the families' codes.
LISTED_CODES = [
    ("ASM", re.compile(r"^ASM[0-9]{3}[A-C]-[0-9]{4}-0$")), ("SPQ", re.compile(r"^SPQ[0-9]{3}[BD]-[0-9]{4}-0$")),
    ("QRV", re.compile(r"^QRV[0-9]{3}[AB]-[0-9]{4}-0$")), ("ZRK", re.compile(r"^ZRK[0-9]{3}[AB]-[0-9]{4}-0$")),
    ("RVJ", re.compile(r"^RVJ[0-9]{3}[AB]-[0-9]{4}$")), ("YVN", re.compile(r"^YVN[0-9]{3}[AB]-[0-9]{4}$")),
    ("HSM", re.compile(r"^HSM[0-9]{3}[AB]-[0-9]{4}-0$")),
    ("DQC", re.compile(r"^DQC[0-9]{3}-[0-9]-[A-Z]{2}$")), ("GVZ", re.compile(r"^GVZ01-[0-9]{3}-NN$")),
]
ROLES = {"Kit2.K": "QRV", "Kit2.S": "XWG", "Kit2.P": "QRP", "Motor.Linear": "RVJ", "Motor.Further3": "ZRK",
         "ControllerFactor.A1": "DQC", "Controller.SingleAxisInverter": "GVZ"}


def check_codes(database, product_codes):
    """Every listed code of the families parses, and productcodes.ini names the families by the
    roles the selection rules read."""
    failures = [f"productcodes.ini gives {role} = {product_codes.get(role)}, not {code}"
                for role, code in ROLES.items() if product_codes.get(role) != code]
    for family, pattern in LISTED_CODES:
        codes = [code for (code,) in database.execute(
            "SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL GLOB ?", (family + "[0-9]*",))]
        if not codes:
            failures.append(f"no listed code of the family {family}")
        failures += [f"the listed code {code} does not parse" for code in codes if not pattern.match(code)]
    return failures


# One motor of each family made inconsistent, and the rule that must say so.
BREAKS = [
    ("ASM140B-____-_", 43, 133, "the rated torque is the torque constant"),
    ("SPQ132B-____-_", 47, 10, "the peak torque lies within M0 / I0"),
    ("XWG170A-____-_", 43, 68, "the voltage at the maximum speed"),
    ("ZRK100A-____-_", 43, 831, "the peak torque lies within"),
    ("RVJ120A-____", 170, 1, "the peak force lies within"),
    ("YVN150A-____", 170, 13, "the rated loss and the attraction grow"),
    ("HSM125A-____-_", 43, 164, "is not heavier than"),
]


def broken_families_found(path, product_codes):
    """The texts of BREAKS the rules miss once each broken item is three times what it was (an
    inertia a third of it), and whether they miss a listed code that lost a digit."""
    database = sqlite3.connect(path)
    for code, tdid, item, _ in BREAKS:
        factor = "/ 3" if item == 164 else "* 3"
        database.execute(f"UPDATE TECHNISCHEDATEN SET WERT = CAST(CAST(WERT AS REAL) {factor} AS TEXT) "
                         "WHERE TYPENSCHLUESSEL = ? AND TDID = ? AND LFDNR = ?", (code, tdid, item))
    database.execute("UPDATE TYPENSCHLUESSEL SET TYPENSCHLUESSEL = 'HSM10B-0300-0' "
                     "WHERE TYPENSCHLUESSEL = 'HSM100B-0300-0'")
    found = "\n".join(check_families(database) + check_codes(database, product_codes))
    database.close()
    missed = [expected for code, _, _, expected in BREAKS
              if not any(expected in line and code[:7] in line for line in found.splitlines())]
    return missed + ([] if "the listed code HSM10B-0300-0 does not parse" in found else ["the unparsed code"])
