#!/usr/bin/python3
"""generate-techdb.py - the SQL of the shipped technical database, written from a table of family
parameters.

Usage: generate-techdb.py <techdb.sql> <output.sql>

The shipped database has the tables and item definitions of techdb.sql (whose rows stay the
tests' fixture) and, after them, an invented range worked out here from a few figures per frame
size, so that the figures of every motor fit each other and the controllers and supplies it runs
on:
  - the rotary servo family SMP: eight frame sizes (flange 40 to 185 mm) x three lengths x two
    or three windings; every data set is stored with the brake field open ("_"), as the servo list reads
    it, and both its codes (without and with holding brake) are listed;
  - the drive controllers DQS of five current classes beside the fixture's DQS010, their currents
    at 8 kHz and at 4 kHz;
  - a double-axis unit WJR02 (a small and a medium axis AGVZ01) that is its axes' supply;
  - the supplies DQV of three powers;
  - the short types of all of them (frame sizes, classes, powers) with their type-code fields, and
    the combination rows that offer them: drive families, the supplies' additional components.
All names and figures are invented. Only Python's standard library is used.
"""

import math
import os
import sys

import techdb_families

# The database's own version (SQLite's user_version) and what it says of itself.
VERSION = 2
DESCRIPTION_GERMAN = ("Erfundene Beispieldaten zum Ausprobieren: Servomotoren SMP (Flansch 40 bis 185 mm), "
                      "Regelgeräte DQS (2 bis 100 A), Versorgungen DQV (5 bis 30 kW); Asynchronmotoren ASM, "
                      "Hauptspindelmotoren SPQ, Torquemotoren QRV, Synchronmotoren ZRK, Linearmotoren RVJ und YVN, "
                      "Hochgeschwindigkeitsspindeln HSM mit Regelgeräten DQC und GVZ; kein Produkt eines Herstellers.")
DESCRIPTION_ENGLISH = ("Invented sample data for trying the program: servo motors SMP (flange 40 to 185 mm), "
                       "drive controllers DQS (2 to 100 A), supplies DQV (5 to 30 kW); asynchronous motors ASM, "
                       "main-spindle motors SPQ, torque motors QRV, synchronous motors ZRK, linear motors RVJ and YVN, "
                       "high-speed spindles HSM with drive controllers DQC and GVZ; no maker's product.")

# The DC bus the motors are wound for: the smaller and the larger voltage of the servo curves.
UDC_MIN = 300.0
UDC_MAX = 600.0
# The supplies' DC bus at 3xAC 400 V; a winding's voltage at its maximum speed stays below it.
UDC_SUPPLY = 540.0
VOLTAGE_RESERVE = 0.9
# Ke in V per 1000 min-1 (line to line, rms) over Kt in Nm/A for a sinusoidal winding.
KE_PER_KT = 60.5

# Frame sizes: flange mm -> (standstill torque 60 K of the shortest length in Nm, its rotor
# inertia in kg m^2, its mass in kg, thermal time constant in min, pole pairs, maximum mechanical
# speed in min-1, rated speeds of the windings in min-1). The inertia of a rotor grows with the
# fourth power of its diameter and in proportion to its length.
FRAMES = [
    (40, 0.32, 0.000012, 0.9, 8, 3, 9000, (3000, 4500, 6000)),
    (50, 0.75, 0.000030, 1.4, 10, 4, 8000, (3000, 4500, 6000)),
    (60, 1.5, 0.000080, 2.3, 14, 4, 7500, (3000, 4500, 6000)),
    (75, 3.0, 0.00020, 3.8, 18, 4, 7000, (3000, 4500, 6000)),
    (95, 5.6, 0.00062, 6.5, 25, 4, 6000, (2000, 3000, 4500)),
    (115, 11.5, 0.0011, 11.0, 32, 5, 5000, (2000, 3000)),
    (145, 27.0, 0.0058, 21.0, 42, 5, 4500, (1500, 3000)),
    # The low-speed winding of the largest frame carries heavy axes on a controller of moderate
    # current: its high torque constant.
    (185, 56.0, 0.0190, 38.0, 55, 5, 4000, (1000, 2000)),
]
# Lengths: letter -> (torque factor, inertia factor, mass factor, time-constant factor).
LENGTHS = [("A", 1.0, 1.0, 1.0, 1.0), ("B", 1.6, 1.7, 1.45, 1.15), ("C", 2.15, 2.4, 1.9, 1.3)]
# Peak torque over standstill torque; the current is linear up to K_I_SATURATION x I0.
PEAK_FACTOR = 3.5
K_I_SATURATION = 2.0
# The standstill torque at 100 K over that at 60 K, and the fan's and the liquid's factors.
FACTOR_100K = 1.25
FAN_FACTOR = 1.3
LIQUID_FACTOR = 1.6
# Temperature rise over speed: dT = dT1 (n / 1000)^EXPONENT.
THERMAL_EXPONENT = 0.84

# Drive controllers: current class -> continuous current Icont2 at 8 kHz in A. As for the
# fixture's DQS010, the peak current is 1.5 times it and the other continuous ratings 0.6 to 0.8
# times; at 4 kHz every current is 1.2 times that at 8 kHz.
# DQS010 is the fixture's worked controller (20 A, 30 A peak) and stays as it is.
CONTROLLERS = [("DQS002", 2.0), ("DQS005", 5.0), ("DQS020", 40.0), ("DQS040", 60.0), ("DQS100", 100.0)]
# The item number of the controllers' short-time current at 4 kHz (0.9 times the continuous one,
# as that at 8 kHz), clear of the fixture's items of the controllers.
IKB_4KHZ_ITEM = 30
# Supplies: type -> (continuous kW with mains choke, without, peak kW with and without, braking kWs).
SUPPLIES = [("DQV050", 5.0, 4.0, 15.0, 12.0, 0.8), ("DQV120", 12.0, 10.0, 36.0, 30.0, 1.5),
            ("DQV300", 30.0, 25.0, 90.0, 75.0, 3.0)]
# The drive family of the single-axis controllers, and that of the multi-axis unit's axes.
DRIVE_FAMILY = "DQ-Servo"
MULTI_AXIS_FAMILY = "DQ-Mehrachs"

# The double-axis unit: its 19-character code holds the classes of its axes; it is the supply of
# its axes (continuous kW with mains choke, without, peak kW with and without, braking kWs). A
# search names an axis by the unit's code, "-N" and the axis name ("WJR0200502000000000-NAX01");
# the unit's data give the axis controller it stands for: "AGVZ01", "-", its continuous current
# in A (3), "-", the unit's axis number (1), "-", the current code (characters 14-15, which the
# unit's designation names). An axis has the figures of a single-axis controller of its current,
# and its family's ratio of controller to motor current holds for it. The axis names are listed
# under a product group of the unit's family, so that the type-code lists offer them; its
# definition number stays clear of the fixture's.
MULTI_AXIS_TDID = 143
MULTI_AXIS_UNIT = ("WJR0200502000000000", 8.0, 6.5, 24.0, 20.0, 0.6)
MULTI_AXIS_AXES = [("AX01", "AGVZ01-005-1-05", 5.0), ("AX02", "AGVZ01-020-2-20", 20.0)]


def quoted(text):
    return "'" + str(text).replace("'", "''") + "'"


def figure(value, places):
    return f"{value:.{places}f}"


def motors():
    """Every data set of the servo family: its code and its items (running number -> value)."""
    found = []
    for flange, torque, inertia, mass, tau, pole_pairs, mech_speed, windings in FRAMES:
        for letter, k_torque, k_inertia, k_mass, k_tau in LENGTHS:
            m0 = torque * k_torque
            j_rot = inertia * k_inertia
            for rated in windings:
                n_max = min(mech_speed, round(rated * 1.5, -2))
                # The winding is chosen so that its back EMF at the maximum speed keeps a reserve
                # to the supply's DC bus.
                ke = VOLTAGE_RESERVE * 1000.0 * UDC_SUPPLY / (math.sqrt(2.0) * n_max)
                kt = ke / KE_PER_KT
                i0 = m0 / kt
                m_max = PEAK_FACTOR * m0
                # Above the linear range the torque grows less than the current.
                i_max = m_max / kt * 1.15
                # Copper losses at standstill make the temperature rise: R = P / (1.5 I0^2),
                # with losses growing less than the torque from frame to frame.
                losses = 40.0 * m0 ** 0.75
                r12 = 2.0 * losses / (3.0 * i0 * i0)

                def corner(udc, current):
                    return 1000.0 * (udc / math.sqrt(2.0) - r12 * current) / ke

                items = {
                    1: figure(10, 0), 2: str(pole_pairs),
                    3: figure(min(n_max, corner(UDC_MIN, i_max)), 0), 4: figure(min(n_max, corner(UDC_MIN, i0)), 0),
                    5: figure(UDC_MIN, 0),
                    6: figure(min(n_max, corner(UDC_MAX, i_max)), 0), 7: figure(min(n_max, corner(UDC_MAX, i0)), 0),
                    8: figure(UDC_MAX, 0), 9: figure(K_I_SATURATION, 1),
                    10: figure(m0, 2), 11: figure(m0 * FACTOR_100K, 2), 12: figure(FAN_FACTOR, 2),
                    13: figure(LIQUID_FACTOR, 2), 14: figure(m_max, 2), 15: figure(i0, 2),
                    16: figure(i0 * FACTOR_100K, 2), 17: figure(i0 * FAN_FACTOR, 2), 18: figure(i0 * LIQUID_FACTOR, 2),
                    19: figure(i_max, 2), 20: figure(1.5, 1), 21: figure(n_max, 0), 22: f"{j_rot:.6g}",
                    23: figure(r12, 3),
                    24: figure(5, 0), 25: "1000", 26: figure(5 * (n_max / 1000.0) ** THERMAL_EXPONENT, 1),
                    27: figure(n_max, 0), 28: "60",
                    29: figure(8, 0), 30: "1000", 31: figure(8 * (n_max / 1000.0) ** THERMAL_EXPONENT, 1),
                    32: figure(n_max, 0), 33: "100",
                    34: str(rated), 35: "AKTIV", 38: "0.9", 43: "0",
                    44: figure(mass * k_mass, 1), 45: figure(tau * k_tau, 0), 46: figure(kt, 3), 47: figure(ke, 1),
                }
                found.append((f"SMP{flange:03d}{letter}-{rated:04d}-_", items))
    return found


def controller_items(icont):
    """The items of a controller of the continuous current icont at 8 kHz."""
    at4 = 1.2
    items = {1: 1.5 * icont, 2: icont, 3: 0.7 * icont, 4: 0.8 * icont, 5: 0.6 * icont,
             6: 1.5 * icont * at4, 7: icont * at4, 8: 0.7 * icont * at4, 9: 0.8 * icont * at4,
             10: 0.6 * icont * at4}
    values = {number: figure(value, 1) for number, value in items.items()}
    values.update({11: "5", 12: "aktiv", 13: figure(0.9 * icont, 1), 14: "0",
                   IKB_4KHZ_ITEM: figure(0.9 * icont * at4, 1)})
    return values


def controllers():
    return [(f"{code}-_-__", controller_items(icont)) for code, icont in CONTROLLERS]


def axis_pattern(code):
    """The pattern an axis controller's data are stored under: the axis number left open."""
    return code[:11] + "_" + code[12:]


def multi_axis_sql():
    """The double-axis unit: its axes' controller data, the unit's supply data with its axes, the
    axis names as the controller codes a search offers, and the unit's codes."""
    unit, continuous, without, peak, peak_without, braking = MULTI_AXIS_UNIT
    pattern = unit + "-_-__-__-__-__-__-__"
    listed = unit + "-N-00-00-00-00-00-00"
    axes = [f"{unit}-N{name}" for name, _, _ in MULTI_AXIS_AXES]
    out = [f"-- The double-axis unit {unit} and its axes {', '.join(code for _, code, _ in MULTI_AXIS_AXES)}.",
           insert("TECHDATDEFINITIONMASTER", "TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE",
                  [f"  ({MULTI_AXIS_TDID}, {quoted(unit[:3])}, 'Reglerdaten', 'N/A')"]),
           insert("TECHDATDETAILDATEN", "TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E, "
                  "HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten",
                  [f"  ({MULTI_AXIS_TDID}, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 10, 1, "
                   f"'1', {quoted(unit[:3] + '___1')}, 'X', 'X')",
                   f"  ({MULTI_AXIS_TDID}, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', "
                   f"90, 3, '1', {quoted(unit[:3] + '___2')}, 'X', NULL)"])]
    values = []
    for _, code, icont in MULTI_AXIS_AXES:
        values += rows(axis_pattern(code), 44, controller_items(icont))
    supply = {1: figure(continuous, 1), 2: figure(without, 1), 3: figure(peak, 1), 4: figure(peak_without, 1),
              5: "3xAC 400", 6: "AKTIV", 19: str(len(MULTI_AXIS_AXES))}
    for number, (name, code, _) in enumerate(MULTI_AXIS_AXES):
        supply[20 + 2 * number] = name
        supply[21 + 2 * number] = code
    values += rows(pattern, 41, supply)
    values += rows(pattern, 4, {1: figure(continuous, 1), 2: figure(peak, 1), 3: figure(UDC_SUPPLY, 0),
                                4: figure(braking, 1)})
    for axis in axes:
        # Offered, and an ordinary product (no special one).
        values += rows(axis, MULTI_AXIS_TDID, {1: "AKTIV", 2: "0"})
    out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status",
                      values))
    out.append(insert("VERSORGUNG", "TS, KT", [f"  ({quoted(listed)}, {quoted(unit[:10])})"]))
    out.append(insert("TYPENSCHLUESSEL", "TYPENSCHLUESSEL",
                      [f"  ({quoted(code)})" for code in [listed] + axes + [code for _, code, _ in MULTI_AXIS_AXES]]))
    return out


# The type-code fields of a short type: (field number, first character, length).
MOTOR_FIELDS = [(1, 1, 6), (2, 7, 1), (3, 9, 4), (4, 14, 1)]
CONTROLLER_FIELDS = [(1, 1, 6), (2, 8, 1), (3, 10, 2)]
SUPPLY_FIELDS = [(1, 1, 6), (2, 8, 1)]


def short_types_sql(servo):
    """The short types of the range (the frame sizes, the controller classes, the supplies
    beside the fixture's DQV120) with the masks and fields of their type codes and the values
    their fields take: a motor "SMP095B-3000-1" is size (6), length (1), "-", rated speed (4), "-",
    brake (1); a controller "DQS020-1-NN" class (6), "-", version (1), "-", options (2); a supply
    "DQV300-1" power class (6), "-", version (1)."""
    # The fixture's worked motor SMP080C (rated 3000 min-1) is a frame size of the range too.
    windings = {"SMP080": ({"C"}, {"3000"})}
    for code, _ in servo:
        lengths, speeds = windings.setdefault(code[:6], (set(), set()))
        lengths.add(code[6])
        speeds.add(code[8:12])
    shapes = []
    for size, (lengths, speeds) in sorted(windings.items()):
        shapes.append((size, "1", f"{size} -    - ", MOTOR_FIELDS,
                       {2: sorted(lengths), 3: sorted(speeds), 4: ["0", "1"]}))
    for code, _ in [("DQS010", 0)] + CONTROLLERS:
        shapes.append((code, "2", f"{code}- -  ", CONTROLLER_FIELDS, {2: ["1"], 3: ["NN"]}))
    for code, *_ in SUPPLIES:
        if code != "DQV120":
            shapes.append((code, "3", f"{code}- ", SUPPLY_FIELDS, {2: ["1"]}))
    kinds, fields, variants = [], [], []
    for short_type, device, mask, shape, values in shapes:
        kinds.append(f"  ({quoted(short_type)}, 'F', {quoted(device)}, {quoted(mask)})")
        fields += [f"  ({quoted(short_type)}, {number}, {first}, {length})" for number, first, length in shape]
        variants.append(f"  ({quoted(short_type)}, 1, {quoted(short_type)})")
        variants += [f"  ({quoted(short_type)}, {number}, {quoted(value)})"
                     for number, texts in sorted(values.items()) for value in texts]
    return ["-- The short types of the range and their type-code fields.",
            insert("KURZTYPEN", "KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL", kinds),
            insert("TYPENSCHLUESSELDEFINITION", "KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE", fields),
            insert("VARIANTENDEFINITION", "KURZTYPE, FELDNUMMER, FELDINHALT", variants)]


def combinations_sql():
    """What offers the range: the drive families of the controllers with the servo family, the
    multi-axis unit's acceleration-time classes beside those of the single-axis controllers, and
    the supplies' additional components (none beyond their own braking energy, as the fixture's
    DQV120)."""
    unit = MULTI_AXIS_UNIT[0]
    return ["-- The combinations of the range.",
            insert("ZUORDNUNG", "REGLERKURZTYPE, MOTORKURZTYPE, ANTRIEBSFAMILIE",
                   [f"  ('DQS', 'SMP', {quoted(DRIVE_FAMILY)})",
                    f"  ({quoted(unit[:3])}, 'SMP', {quoted(MULTI_AXIS_FAMILY)})"]),
            insert("LOGIK_SR", "MOTORKURZTYPE, REGELGERAET, ANTRIEBSFAMILIE, SPANNUNG, TAKTFREQUENZ, MS",
                   [f"  ('SMP', {quoted(unit[:3])}, {quoted(MULTI_AXIS_FAMILY)}, '400', '4', {quoted(ms)})"
                    for ms in ("400", "1,5")]),
            insert("ZUSATZKOMPONENTE", "TYPENSCHLUESSEL, ZUSATZKOMPONENTE",
                   [f"  ({quoted(code + '%')}, 'N/A')" for code, *_ in SUPPLIES if code != "DQV120"] +
                   [f"  ({quoted(unit[:10] + '%')}, 'N/A')"])]


def rows(code, tdid, items):
    return [f"  ({quoted(code)}, {tdid}, {number}, 'N/A', {quoted(value)}, NULL, 'F')"
            for number, value in sorted(items.items())]


def insert(table, columns, values):
    if not values:
        return ""
    return f"INSERT INTO {table} ({columns}) VALUES\n" + ",\n".join(values) + ";\n"


def generated_sql():
    servo = motors()
    drives = controllers()
    out = ["", "-- ==== the shipped range, written by generate-techdb.py ====", "",
           "-- The fixture's worked motor SMP080C and controller DQS010 stay: the range grows around them.",
           "", "-- Items of the servo family beyond the servo list's own, and the controllers' short-time current at"
           " 4 kHz beside that at 8 kHz (an axis of a multi-axis unit is rated by it).",
           insert("TECHDATDETAILDATEN", "TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, DEFINITION, DEFINITION_E, HFOLGE, "
                  "UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten", [
                      "  (43, 44, 'm_Motor', 'm', 'kg', '1', 'Masse', 'Mass', 20, 44, '1,2', 'SMP___44', 'X', NULL)",
                      "  (43, 45, 'T_th', 'Tth', 'min', '0', 'Thermische Zeitkonstante', 'Thermal time constant', 20, 45,"
                      " '1,2', 'SMP___45', 'X', NULL)",
                      f"  (44, {IKB_4KHZ_ITEM}, 'IKB25%_4kHz', NULL, 'A', '1', 'IKB25%_4kHz', 'IKB25%_4kHz', 10,"
                      f" {IKB_4KHZ_ITEM}, '1', 'DQS___{IKB_4KHZ_ITEM}', 'X', 'X')",
                      "  (43, 46, 'K_T', 'Kt', 'Nm/A', '3', 'Drehmomentkonstante', 'Torque constant', 20, 46, '1,2,3',"
                      " 'SMP___46', 'X', NULL)",
                      "  (43, 47, 'K_E', 'Ke', 'V/1000min-1', '1', 'Spannungskonstante', 'Voltage constant', 20, 47,"
                      " '1,2,3', 'SMP___47', 'X', NULL)"])]
    values = []
    for code, items in servo:
        values += rows(code, 43, items)
    out.append(f"-- {len(servo)} servo motor data sets.")
    out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status", values))
    values = []
    for code, items in drives:
        values += rows(code, 44, items)
    out.append(f"-- {len(drives)} drive controllers.")
    out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status", values))
    values = []
    for code, continuous, without, peak, peak_without, braking in SUPPLIES:
        pattern = f"{code}-_"
        if code != "DQV120":
            values += rows(pattern, 4, {1: figure(continuous, 1), 2: figure(peak, 1), 3: figure(UDC_SUPPLY, 0),
                                        4: figure(braking, 1)})
            values += rows(pattern, 41, {1: figure(continuous, 0), 2: figure(without, 0), 3: figure(peak, 0),
                                         4: figure(peak_without, 0), 5: "3xAC 400", 6: "AKTIV"})
    out.append("-- The supplies beside DQV120 of the fixture.")
    out.append(insert("TECHNISCHEDATEN", "TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status", values))
    out.append(insert("VERSORGUNG", "TS, KT", [f"  ({quoted(code + '-1')}, {quoted(code)})"
                                               for code, *_ in SUPPLIES if code != "DQV120"]))
    # Every motor's two codes, without and with holding brake, and every controller's and supply's.
    codes = [code[:-1] + brake for code, _ in servo for brake in "01"]
    codes += [code.replace("-_-__", "-1-NN") for code, _ in drives]
    codes += [code + "-1" for code, *_ in SUPPLIES if code != "DQV120"]
    out.append(insert("TYPENSCHLUESSEL", "TYPENSCHLUESSEL", [f"  ({quoted(code)})" for code in codes]))
    out += multi_axis_sql()
    out += short_types_sql(servo)
    out += combinations_sql()
    out.append(techdb_families.generated_sql())
    out.append("-- What the database is.")
    out.append(f"DELETE FROM translation WHERE SCHLUESSEL = 'Datenbankbeschreibung';")
    out.append(insert("translation", "SCHLUESSEL, GERMAN, ENGLISH", [
        f"  ('Datenbankbeschreibung', {quoted(DESCRIPTION_GERMAN)}, {quoted(DESCRIPTION_ENGLISH)})"]))
    out.append(f"PRAGMA user_version = {VERSION};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print("usage: generate-techdb.py <techdb.sql> <output.sql>", file=sys.stderr)
        return 1
    with open(argv[1], encoding="utf-8") as source:
        schema_and_fixture = source.read()
    text = schema_and_fixture + generated_sql()
    # Written beside the output first: a failed run never leaves half a script for the build.
    with open(argv[2] + ".part", "w", encoding="utf-8") as target:
        target.write(text)
    os.replace(argv[2] + ".part", argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
