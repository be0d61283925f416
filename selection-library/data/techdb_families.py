"""techdb_families.py - the motor families of the shipped technical database beside the servo
range: asynchronous S1 and main-spindle motors, synchronous main-spindle motors, built-in torque
motors, the further synchronous family ZRK, linear motors and high-speed spindle motors, with the
drive controllers they run on.

Every family grows from the motor whose combination the fixture of techdb.sql works out by hand
for its list kinds (the family's worked motor), so that the figures a list builder reads stand
in the same relation to each other as there. A size of a family is its worked motor scaled by a
size factor s, the rated torque (or force) over the worked motor's:
  - torques, forces and currents grow with s, so the torque constant (torque = Kt x current) and
    the voltage constant stay those of the winding, and with them the voltage at every speed;
  - the winding's resistance and inductances shrink with 1/s, so the voltage drop at rated
    current stays, and the copper losses grow with s as the motor's surface does;
  - the rotor inertia grows with s^1.4 (torque grows with length and with the square of the
    diameter, inertia with length and the fourth power of the diameter), masses with s^0.8;
  - speeds, pole pairs, efficiencies and temperatures are the winding's and stay.
The drive controllers are ladders of current classes made the same way from the worked
controller (every current times the class over the worked class), so that every size finds the
controller whose currents suit it. All names and figures are invented; only Python's standard
library is used.

generated_sql() is the one call generate-techdb.py makes; it writes after the servo range.
"""

# The supply every family here runs on: the fixture's foreign supply FVS540 (540 V DC bus) and,
# for the asynchronous motors, TVS540, whose DC-bus powers are FVS540's table.
UDC_SUPPLY = 540.0

# Scaling laws of an item: how its value follows the size factor s.
CURRENT, TORQUE, RESISTANCE, INDUCTANCE, INERTIA, MASS, FIXED = "I", "M", "R", "L", "J", "m", "="
INERTIA_EXPONENT = 1.4
MASS_EXPONENT = 0.8


def scaled(law, value, s):
    if law in (CURRENT, TORQUE):
        return value * s
    if law in (RESISTANCE, INDUCTANCE):
        return value / s
    if law == INERTIA:
        return value * s ** INERTIA_EXPONENT
    if law == MASS:
        return value * s ** MASS_EXPONENT
    return value


def text_of(value):
    if isinstance(value, str):
        return value
    # Four significant places keep the relations between items within a part in a thousand.
    return f"{value:.4g}" if abs(value) < 1000 else f"{value:.0f}"


# ---- the families ----
#
# A family: its storage prefix, the pattern of a data set's code and of a listed code (from the
# frame size, the length letter and the rated-speed field), its sizes (frame, length, s), and
# its items per definition: running number -> (law, value of the worked motor). Status items are
# texts. The worked motors' own codes (ASM132B, SPQ160B, QRV150B, ZRK080B, RVJ200A, HSM160B) are
# none of the sizes, so the fixture's rows stay as they are.

# Asynchronous motors ASM (S1, main-spindle and servo lists of the asynchronous motors), from
# ASM132B: 30 Nm at 20 A torque-producing and 8 A magnetising current, 1.5 Nm/A, rated at
# 3000 min-1, 6000 min-1 electrically and 7000 min-1 mechanically; the field weakening starts
# from Fak_a_0 1.2 at Fak_n_0 12000 min-1, twice the maximum speed.
ASYNC = {
    "name": "ASM",
    "data": "ASM{frame}{length}-____-_",
    "listed": "ASM{frame}{length}-3000-0",
    "sizes": [("090", "A", 0.25), ("090", "B", 0.33), ("090", "C", 0.42),
              ("112", "A", 0.55), ("112", "B", 0.7), ("112", "C", 0.85),
              ("140", "A", 1.2), ("140", "B", 1.5), ("140", "C", 1.85),
              ("180", "A", 2.4), ("180", "B", 3.0), ("180", "C", 3.7)],
    "items": {
        43: {1: (FIXED, 10), 2: (FIXED, 2), 23: (RESISTANCE, 0.3), 60: (CURRENT, 20), 62: (CURRENT, 8),
             64: (FIXED, 7000), 68: (FIXED, 6000), 69: (INERTIA, 0.045), 71: (CURRENT, 55),
             131: (FIXED, 1.5), 133: (TORQUE, 30), 134: (FIXED, 0.9), 135: (RESISTANCE, 0.02),
             136: (INDUCTANCE, 5), 137: (INDUCTANCE, 0.5), 138: (FIXED, 1.2), 139: (FIXED, 12000),
             140: (FIXED, 0.9), 141: (FIXED, 3000), 142: (FIXED, 6000)},
        61: {1: (FIXED, "AKTIV"), 2: (FIXED, "0")},
    },
}

# Synchronous main-spindle motors SPQ (main-spindle and S1 lists of the synchronous motors), from
# SPQ160B: 100 Nm and 40 A at standstill (2.5 Nm/A), 250 Nm from 120 A, linear up to 1.5 times
# I0; the bus of 540 V carries M0 up to 6500 min-1, above the maximum speed of 6000 min-1.
SPINDLE = {
    "name": "SPQ",
    "data": "SPQ{frame}{length}-____-_",
    "listed": "SPQ{frame}{length}-1500-0",
    "sizes": [("100", "B", 0.25), ("100", "D", 0.35), ("132", "B", 0.55), ("132", "D", 0.7),
              ("200", "B", 1.4), ("200", "D", 2.0)],
    "items": {
        47: {1: (TORQUE, 100), 2: (CURRENT, 40), 3: (TORQUE, 120), 4: (CURRENT, 48), 5: (CURRENT, 52),
             6: (CURRENT, 60), 7: (FIXED, 1.3), 8: (FIXED, 1.5), 9: (FIXED, 0.9), 10: (TORQUE, 250),
             11: (CURRENT, 120), 12: (FIXED, 1.5), 13: (FIXED, 540), 14: (FIXED, 2000), 15: (FIXED, 6500),
             16: (FIXED, 750), 17: (FIXED, 3000), 18: (FIXED, 8000), 19: (FIXED, 6000), 20: (FIXED, 10),
             21: (FIXED, 5), 22: (FIXED, 1000), 23: (FIXED, 20), 24: (FIXED, 4000), 25: (FIXED, 60),
             26: (FIXED, 8), 27: (FIXED, 1000), 28: (FIXED, 32), 29: (FIXED, 4000), 30: (FIXED, 100),
             31: (RESISTANCE, 0.2), 32: (FIXED, 4), 33: (INERTIA, 0.085), 34: (FIXED, "AKTIV"),
             35: (FIXED, "0")},
    },
}

# Built-in torque motors QRV (main, S1 and servo lists of the torque motors): stored under XWG
# with the rotor part under QRP, as QRV150B is. From QRV150B's 100 Nm at 10 A (10 Nm/A), 200 Nm
# from 25 A; its winding of 605 V per 1000 min-1 reaches the 540 V bus at some 630 min-1, so the
# range is rated at 400 min-1 and runs to 600 min-1 (800 min-1 mechanically).
TORQUE_MOTORS = {
    "name": "QRV",
    "data": "XWG{frame}{length}-____-_",
    "listed": "QRV{frame}{length}-0400-0",
    "sizes": [("100", "A", 0.3), ("100", "B", 0.45), ("130", "A", 0.6), ("130", "B", 0.85),
              ("170", "A", 1.2), ("170", "B", 1.7), ("210", "A", 2.4), ("210", "B", 3.4)],
    "items": {
        43: {1: (FIXED, 10), 2: (FIXED, 11), 14: (TORQUE, 200), 23: (RESISTANCE, 1.2), 66: (CURRENT, 10),
             67: (CURRENT, 25), 68: (FIXED, 600), 73: (FIXED, 800), 80: (TORQUE, 100), 81: (FIXED, 10),
             82: (FIXED, 400), 83: (FIXED, 600)},
        51: {1: (FIXED, "AKTIV")},
    },
    # The kit's name carries its special-product mark, its rotor part the inertia.
    "beside": [("QRV{frame}{length}-____-_", {43: {43: (FIXED, "0")}}),
               ("QRP{frame}{length}-__-____-____", {43: {84: (INERTIA, 0.05)}})],
}

# The further synchronous family ZRK (main, S1 and servo rows), from ZRK080B: 20 Nm at 10 A
# (2 Nm/A) and 120 V per 1000 min-1 (60 times Kt), 50 Nm from 30 A; rated at 2500 min-1 and
# running to 3000 min-1, where sqrt(2) x 120 V x 3 = 509 V stays below the bus.
FURTHER = {
    "name": "ZRK",
    "data": "ZRK{frame}{length}-____-_",
    "listed": "ZRK{frame}{length}-2500-0",
    "sizes": [("060", "A", 0.3), ("060", "B", 0.45), ("100", "A", 0.7), ("100", "B", 1.3),
              ("130", "A", 2.0), ("130", "B", 2.8)],
    "items": {
        43: {830: (TORQUE, 20), 831: (TORQUE, 50), 832: (CURRENT, 10), 833: (CURRENT, 30), 834: (FIXED, 2),
             835: (FIXED, 2500), 836: (FIXED, 120), 837: (FIXED, 4), 838: (INDUCTANCE, 2.5),
             839: (INDUCTANCE, 0.5), 840: (FIXED, 3000), 841: (FIXED, 4000), 842: (FIXED, 0.92),
             843: (RESISTANCE, 0.8), 844: (INERTIA, 0.003), 845: (FIXED, "AKTIV")},
    },
}

# The list status of the linear motors lies under a definition of their own product group, as
# the asynchronous motors' does under ASM's: the search by family lists the codes whose status
# its group holds.
LINEAR_STATUS_TDID = 180
LINEAR_STATUS_SQL = """INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (180, 'RVJ', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (180, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'RVJ___1', 'X', 'X'),
  (180, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'RVJ___2', 'X', NULL);
"""

# Linear motors RVJ (servo list of the linear motors): a primary of a width (frame) and length
# letter on its secondary track, from RVJ200A: 1000 N at 10 A (100 N/A), 2000 N from 20 A, 100
# and 200 m/min at 540 V, 140 and 280 m/min at 750 V (the speeds grow with the bus voltage).
# The primary's mass and the secondary's mass per length grow with the primary.
LINEAR = {
    "name": "RVJ",
    "data": "RVJ{frame}{length}-____",
    "listed": "RVJ{frame}{length}-0100",
    "sizes": [("060", "A", 0.3), ("060", "B", 0.45), ("120", "A", 0.6), ("120", "B", 0.9),
              ("240", "A", 1.2), ("240", "B", 1.8), ("300", "A", 2.4), ("300", "B", 3.2)],
    "items": {
        170: {1: (TORQUE, 2000), 2: (TORQUE, 1000), 3: (CURRENT, 20), 4: (CURRENT, 10), 5: (RESISTANCE, 2),
              6: (FIXED, 540), 7: (FIXED, 100), 8: (FIXED, 200), 9: (FIXED, 32), 10: (MASS, 4.2),
              11: (MASS, 2.6), 12: (FIXED, 200), 13: (TORQUE, 0.5), 14: (TORQUE, 1800), 16: (FIXED, 140),
              17: (FIXED, 280)},
        LINEAR_STATUS_TDID: {1: (FIXED, "AKTIV"), 2: (FIXED, "0")},
    },
}

# The list status of the linear motors YVN, under their own product group as RVJ's.
YVN_STATUS_TDID = 181
YVN_STATUS_SQL = """INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (181, 'YVN', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (181, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'YVN___1', 'X', 'X'),
  (181, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'YVN___2', 'X', NULL);
"""

# Liquid-cooled linear motors YVN (servo list of the linear motors), from YVN200A, whose figures
# are RVJ200A's at 540 V: 1000 N at 10 A, 2000 N from 20 A, 100 and 200 m/min, 4.2 kg primary and
# 2.6 kg secondary per segment, 200 mm long, 0.5 kW loss under water, 1800 N attraction. The sizes
# grow in width (frame) and length letter like RVJ's; none is YVN200A, which stays the fixture's.
YVN = {
    "name": "YVN",
    "data": "YVN{frame}{length}-____",
    "listed": "YVN{frame}{length}-0100",
    "sizes": [("100", "A", 0.5), ("100", "B", 0.75), ("150", "A", 1.0), ("200", "B", 1.5),
              ("300", "A", 2.0), ("300", "B", 3.0)],
    "items": {
        170: {1: (TORQUE, 2000), 2: (TORQUE, 1000), 3: (CURRENT, 20), 4: (CURRENT, 10), 5: (RESISTANCE, 2),
              6: (FIXED, 540), 7: (FIXED, 100), 8: (FIXED, 200), 9: (FIXED, 32), 10: (MASS, 4.2),
              11: (MASS, 2.6), 12: (FIXED, 200), 13: (TORQUE, 0.5), 14: (TORQUE, 1800)},
        YVN_STATUS_TDID: {1: (FIXED, "AKTIV"), 2: (FIXED, "0")},
    },
}

# High-speed spindle motors HSM (main, S1 and servo lists of the high-speed spindles), from
# HSM160B: 20 Nm at its rated q-current 20 A (1 Nm/A), 40 Nm from 50 A, 18000 min-1 (20000
# min-1 mechanically) in field weakening, with a braking resistance of 12 ohm that holds the
# current of the back EMF at a failure within what the controller carries.
HIGH_SPEED = {
    "name": "HSM",
    "data": "HSM{frame}{length}-____-_",
    "listed": "HSM{frame}{length}-0300-0",
    "sizes": [("100", "A", 0.3), ("100", "B", 0.45), ("125", "A", 0.65), ("125", "B", 0.8),
              ("200", "A", 1.5), ("200", "B", 2.0)],
    "items": {
        43: {1: (FIXED, 5), 2: (FIXED, 2), 14: (TORQUE, 40), 23: (RESISTANCE, 0.15), 70: (CURRENT, 20),
             71: (CURRENT, 50), 72: (FIXED, 18000), 73: (FIXED, 20000), 75: (CURRENT, 50), 76: (FIXED, 1.1),
             160: (TORQUE, 20), 161: (FIXED, 3), 162: (INDUCTANCE, 2.0), 163: (INDUCTANCE, 2.5),
             164: (INERTIA, 0.0045), 165: (RESISTANCE, 12)},
        74: {1: (FIXED, "AKTIV"), 2: (FIXED, "0")},
    },
}

FAMILIES = [ASYNC, SPINDLE, TORQUE_MOTORS, FURTHER, LINEAR, YVN, HIGH_SPEED]

# Controller ladders: the worked controller's data-set code, its class, the pattern of a class's
# data set and listed code, and the classes of the ladder (each its continuous current at 4 kHz).
CONTROLLER_LADDERS = [
    # The asynchronous motors' DQC018.
    {"worked": "DQC018-_-__", "class": 18, "data": "DQC{cls:03d}-_-__", "listed": "DQC{cls:03d}-1-NN",
     "classes": [6, 9, 13, 27, 36, 54, 72]},
    # The synchronous spindles' DQC060.
    # The synchronous spindles' DQC060, with the standstill frequency of 2 Hz the other ladders carry.
    {"worked": "DQC060-_-__", "class": 60, "data": "DQC{cls:03d}-_-__", "listed": "DQC{cls:03d}-1-NN",
     "classes": [15, 21, 33, 42, 84, 120], "adds": {11: "2"}},
    # The torque motors' and ZRK's DQC020.
    {"worked": "DQC020-_-__", "class": 20, "data": "DQC{cls:03d}-_-__", "listed": "DQC{cls:03d}-1-NN",
     "classes": [8, 14, 28, 44, 56, 80]},
    # The linear motors' DQC012 (its data are those of version 1).
    {"worked": "DQC012-1-__", "class": 12, "data": "DQC{cls:03d}-1-__", "listed": "DQC{cls:03d}-1-NN",
     "classes": [5, 24, 48]},
    # The high-speed spindles' single-axis inverter GVZ01 of 30 A.
    {"worked": "GVZ01-030-__", "class": 30, "data": "GVZ01-{cls:03d}-__", "listed": "GVZ01-{cls:03d}-NN",
     "classes": [15, 60, 90]},
]
# Items of a controller that are no currents: the standstill frequency.
CONTROLLER_FIXED_ITEMS = (11,)
CONTROLLER_TDID = 44


def quoted(text):
    return "'" + str(text).replace("'", "''") + "'"


def value_rows(code, items):
    return [f"  ({quoted(code)}, {tdid}, {number}, 'N/A', {quoted(value)}, NULL, 'F')"
            for tdid, values in sorted(items.items()) for number, value in sorted(values.items())]


def insert(table, columns, values):
    if not values:
        return ""
    return f"INSERT INTO {table} ({columns}) VALUES\n" + ",\n".join(values) + ";\n"


def size_items(items, s):
    return {tdid: {number: text_of(scaled(law, value, s)) for number, (law, value) in values.items()}
            for tdid, values in items.items()}


def family_motors(family):
    """Every data set of a family: (listed code, {data-set code: items}) per size."""
    found = []
    for frame, length, s in family["sizes"]:
        fields = {"frame": frame, "length": length}
        sets = {family["data"].format(**fields): size_items(family["items"], s)}
        for pattern, items in family.get("beside", []):
            sets[pattern.format(**fields)] = size_items(items, s)
        found.append((family["listed"].format(**fields), sets))
    return found


def controller_sql(ladder):
    """A class's rows: the worked controller's, every current times the class over its own."""
    out = []
    for cls in ladder["classes"]:
        factor = cls / ladder["class"]
        code = ladder["data"].format(cls=cls)
        fixed = ", ".join(str(number) for number in CONTROLLER_FIXED_ITEMS)
        out.append(
            "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)\n"
            f"  SELECT {quoted(code)}, TDID, LFDNR, ZUSATZKOMPONENTE,\n"
            f"    CASE WHEN TDID = {CONTROLLER_TDID} AND LFDNR NOT IN ({fixed}) "
            f"THEN CAST(ROUND(CAST(WERT AS REAL) * {factor!r}, 2) AS TEXT) ELSE WERT END,\n"
            f"    SCHEITEL, Status FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = {quoted(ladder['worked'])};")
        out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status",
                          value_rows(code, {CONTROLLER_TDID: ladder.get("adds", {})})))
    return "\n".join(out) + "\n"


def listed_controllers():
    return [ladder["listed"].format(cls=cls) for ladder in CONTROLLER_LADDERS for cls in ladder["classes"]]


# The combination rows of the families' servo lists: per motor family and controller family the
# drive family and the acceleration-time classes at 400 V and 4 kHz, so that a search runs its
# alternative class as it does for the servo range. The single-axis inverters are named by their
# first five characters.
SERVO_COMBINATIONS = [("ASM", "DQC", "DQ-Kompakt"), ("QRV", "DQC", "DQ-Kompakt"), ("HSM", "GVZ01", "GV-Spindel")]
LINEAR_COMBINATIONS = [("RVJ", "DQC"), ("YVN", "DQC")]
ACCELERATION_CLASSES = ("400", "1,5")


def combination_sql():
    logic_sr = [f"  ({quoted(motor)}, {quoted(controller)}, {quoted(drive)}, '400', '4', {quoted(ms)})"
                for motor, controller, drive in SERVO_COMBINATIONS for ms in ACCELERATION_CLASSES]
    logic_sl = [f"  ({quoted(motor)}, {quoted(controller)}, '400', '4', {quoted(ms)})"
                for motor, controller in LINEAR_COMBINATIONS for ms in ACCELERATION_CLASSES]
    return (insert("LOGIK_SR", "MOTORKURZTYPE, REGELGERAET, ANTRIEBSFAMILIE, SPANNUNG, TAKTFREQUENZ, MS", logic_sr) +
            insert("LOGIK_SL", "MOTORKURZTYPE, REGELGERAET, SPANNUNG, TAKTFREQUENZ, MS", logic_sl))


def generated_sql():
    out = ["", "-- ==== the further motor families, written by techdb_families.py ====", "", LINEAR_STATUS_SQL,
           YVN_STATUS_SQL]
    listed = []
    for family in FAMILIES:
        motors = family_motors(family)
        values = [row for _, sets in motors for code, items in sets.items() for row in value_rows(code, items)]
        out.append(f"-- {len(motors)} motors of the family {family['name']}.")
        out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status",
                          values))
        listed += [code for code, _ in motors]
    out.append("-- The controller ladders: the worked controllers' currents in further classes.")
    out += [controller_sql(ladder) for ladder in CONTROLLER_LADDERS]
    listed += listed_controllers()
    out.append("-- The families' combinations in the servo lists.")
    out.append(combination_sql())
    out.append(insert("TYPENSCHLUESSEL", "TYPENSCHLUESSEL", [f"  ({quoted(code)})" for code in listed]))
    return "\n".join(out) + "\n"
