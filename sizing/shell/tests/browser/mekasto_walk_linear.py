"""mekasto_walk_linear.py - a linear motor: an axis that a linear motor moves directly, sized from
its mechanics and typed phases to the linear motors that carry it, the chosen drive's details
with its force-speed diagram and workbook, taken into the project, saved and reopened."""

import math
import struct
import zlib

from mekasto_walk_common import close_to, expect, fetch, number_in, read_xml_file
from mekasto_walk_details import DIAGRAM_SIZE, SPREADSHEET, check_picture, scroll_to_line
from mekasto_walk_pages import (ApplicationSelectionPage, DetailsPage, LINEAR_MOTOR, LinearMotorSearchPage,
                                MechanicsPage, MotionProfilePage, Navigation, ProjectListPage, QuickProfilePage,
                                REPORT_BUTTON)
from mekasto_walk_quick import LINEAR_HEADING, new_power_on_time_axis
from mekasto_walk_road import result_columns, type_phase
from mekasto_walk_search import check_axis_motor, saved_and_reopened_to_the_motor_search

# The axis: 20 kg moved by one primary part, horizontal, without friction and counterweight; the
# profile accelerates from 0 to 1 m/s in 0.5 s, holds 1 m/s for 1 s, brakes in 0.5 s and waits 1 s.
LINEAR_PHASES = [
    ("Accelerate", [("TIME_CHECKED", "Time", "0.5", "s"), ("ENDSPEED_CHECKED", "End speed", "1", "m/s")]),
    ("Constant speed", [("TIME_CHECKED", "Time", "1", "s")]),
    ("Brake", [("TIME_CHECKED", "Time", "0.5", "s"), ("ENDSPEED_CHECKED", "End speed", "0", "m/s")]),
    ("Wait", [("TIME_CHECKED", "Time", "1", "s")]),
]
# What the axis requires of a linear motor, by hand: 1.5 m in 3 s is 0.5 m/s = 30 m/min, the top
# speed 1 m/s = 60 m/min; the simulated motor's primary of 5 kg moves with the 20 kg, so 25 kg at
# 2 m/s² takes 50 N while the speed changes and nothing at constant speed or at rest (no friction,
# no slope): effective sqrt(50² · 1 s / 3 s) = 28.8675 N.
LINEAR_REQUIRED = {"AVERAGE_SPEED": 30.0, "MAXIMUM_SPEED": 60.0, "EFFECTIVE_FORCE": 28.8675, "MAXIMUM_FORCE": 50.0,
                   "ASSUMED_MOTOR_MASS": 5.0}


def linear_motor_axis_mechanics(walk):
    """A new project's axis "Linear axis: linear motor" with the standard linear profile; on its
    mechanics page 20 kg on one moved primary part, horizontal, without friction."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(LINEAR_MOTOR)
    selection.choose_profile("Standard profile, linear")
    selection.next()
    page = MechanicsPage(walk)
    page.check(LINEAR_MOTOR)
    page.enter(LINEAR_MOTOR, "Moved mass", "20", "kg")
    page.enter(LINEAR_MOTOR, "Number of moved motor parts", "1")
    page.apply()
    for quantity in ("Inclination of the axis", "Friction coefficient of the guide", "Friction force of the guide"):
        expect(page.value(LINEAR_MOTOR, quantity)[0] == "0", f"'{quantity}' shows {page.value(LINEAR_MOTOR, quantity)}")


def linear_motor_phases_typed(walk):
    """"Next" leads to the motion profile; the four phases typed on the single-phase tab."""
    walk.browser.click("Next")
    page = MotionProfilePage(walk)
    page.check()
    for kind, given in LINEAR_PHASES:
        type_phase(page, kind, given)
        expect(page.message() == "", f"inserting the phase '{kind}' says '{page.message()}'")
    kinds = [row[0] for row in page.phases()]
    expect(kinds == [kind for kind, _ in LINEAR_PHASES], f"the phase table holds {kinds}")


def linear_motor_search(walk):
    """"Next" opens the linear motor search with the five values the axis requires in m/min, N and
    kg; the search fills the table: the requirement's row, then one row a drive found, each a
    linear motor "YVN"; the first drive found is chosen."""
    walk.browser.click("Next")
    page = LinearMotorSearchPage(walk)
    page.check()
    for element, expected in LINEAR_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    for element, unit in LinearMotorSearchPage.UNITS.items():
        label = page.label(element)
        expect(label.endswith(f"[{unit}]"), f"{element} is labelled '{label}', not in {unit}")
    walk.browser.driver.execute_script("document.getElementById('required-group').scrollIntoView()")
    walk.snapshot("the-linear-motor-search-before-the-search")
    walk.browser.click("Search for drives")
    page.check()
    expect(not walk.browser.driver.find_elements("id", REPORT_BUTTON), "a search that found drives offers a failure report")
    columns, count = result_columns(walk)
    expect(count > 1, f"the search found no linear motor: {columns}")
    expect("JExt/JM" not in columns, "the table of linear motors has an inertia-ratio column")
    expect(columns["Motor"][0] == "Requirement of the axis (no motor)", f"row 0 shows '{columns['Motor'][0]}'")
    # The requirement's row shows the peak force a drive must reach under the drives' peak forces.
    expect(close_to(float(columns["Fmax [N]"][0]), LINEAR_REQUIRED["MAXIMUM_FORCE"], 6),
           f"row 0 shows the peak force '{columns['Fmax [N]'][0]}'")
    for row in range(1, count):
        expect(columns["Motor"][row].startswith("YVN"), f"row {row} shows the motor '{columns['Motor'][row]}'")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen.startswith(f"1: {columns['Motor'][1]} / {columns['Controller'][1]}"),
           f"the search chose '{chosen}', not the first drive found")
    walk.linear_rows = page.rows_with_head()
    walk.linear_choice = chosen
    walk.taken_motor = columns["Motor"][1]
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


# The main-data lines of a linear drive in order below their title, with the secondary part's
# length of a search on a motion profile; the chosen motor names no mounting.
LINEAR_MAIN_DATA = ["Selected drive (linear)", "Drive series", "Motor", "Number of primary parts",
                    "Additional component", "Length of the secondary part", "Controller", "Mains"]
# Motor-data lines with the unit each shows, and the result table's head of the same value.
LINEAR_MOTOR_DATA = [("Rated speed of the motor", "m/min", "vn [m/min]"), ("Continuous force", "N", "Fd [N]"),
                     ("Peak force", "N", "Fmax [N]"), ("Short-time force", "N", "Fkb [N]")]
# The DC-bus lines a search's drive shows, each in kilowatts.
LINEAR_DC_BUS = ["Continuous DC-bus power", "Maximum DC-bus power", "Continuous braking-resistor power",
                 "Maximum braking-resistor power"]
# The 23 titles of the workbook's phase table, first and last.
LINEAR_WORKBOOK_FIRST, LINEAR_WORKBOOK_LAST = "Phasentyp,\n-richtung,-name", "Bewegungs-\ngesetz"


def linear_motor_forces(primary_mass):
    """The forces a motor of the primary mass meets, by hand: the 20 kg and its primary part at
    2 m/s² while the speed changes (1 s of the 3 s cycle), nothing else; the peak, the effective
    force sqrt(F² · 1 s / 3 s)."""
    peak = (20 + primary_mass) * 2
    return peak, peak / math.sqrt(3)


def linear_motor_details(walk):
    """"Details" on the chosen drive opens its linear details: the main data from the title with
    the linear characteristic, one primary part and the secondary part's length for 1.5 m of travel;
    the motor's forces as its result row gives them; the calculated values with the total mass
    (the 20 kg and the motor's primary part), the cycle, the travel and the forces worked out with
    that mass; the DC-bus lines in kW."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    walk.snapshot("the-linear-details-main-data")
    rows = walk.browser.read_table(page.TABLE)
    captions = [row[0] for row in rows]
    expect(captions[:len(LINEAR_MAIN_DATA)] == LINEAR_MAIN_DATA, f"the main data are {captions[:9]}")
    lines = page.lines()
    units = {row[0]: row[2] for row in rows if len(row) >= 3}
    expect(lines.get("Motor") == walk.taken_motor, f"the details name the motor '{lines.get('Motor')}'")
    expect(lines.get("Number of primary parts") == "1", f"the primary parts are '{lines.get('Number of primary parts')}'")
    heads, drive = walk.linear_rows[0], walk.linear_rows[2]  # the head, the requirement, the drive
    for caption, unit, head in LINEAR_MOTOR_DATA:
        expect(units.get(caption) == unit, f"the line '{caption}' shows the unit '{units.get(caption)}', not '{unit}'")
        shown = drive[heads.index(head)]
        expect(close_to(number_in(lines.get(caption), caption), number_in(shown, head), 3),
               f"the line '{caption}' shows '{lines.get(caption)}', the result row '{shown}'")
    for caption, head in (("Utilisation of the effective force", "Utilisation Feff [%]"),
                          ("Utilisation of the maximum force", "Utilisation Fmax [%]")):
        expect(lines.get(caption) == drive[heads.index(head)],
               f"the line '{caption}' shows '{lines.get(caption)}', the result row '{drive[heads.index(head)]}'")
    primary = number_in(lines.get("Mass of the primary part"), "the primary part's mass")
    expect(units.get("Mass of the primary part") == "kg", f"the primary mass is in '{units.get('Mass of the primary part')}'")
    peak, effective = linear_motor_forces(primary)
    expected = {"Total moved mass": 20 + primary, "Largest moved mass": 20, "Largest acceleration of the load": 2,
                "Cycle time": 3, "Travel range": 1500, "Largest speed of the load": 60,
                "Average speed of the load": 30, "Effective force": effective, "Largest force": peak,
                "Largest acceleration force": peak, "Largest weight force": 0, "Largest friction force": 0,
                "Largest process force": 0}
    for caption, value in expected.items():
        shown = number_in(lines.get(caption), caption)
        expect(abs(shown - value) <= 1e-4 * max(value, 1), f"the line '{caption}' shows {shown}, not {value:.6g}")
    # The track reaches past the 1500 mm of travel by the primary part's 200 mm, in whole
    # secondary segments of 150 mm: 1800 mm.
    secondary = number_in(lines.get("Length of the secondary part"), "the secondary length")
    expect(secondary == 1800 and units.get("Length of the secondary part") == "mm",
           f"the secondary part is {secondary} {units.get('Length of the secondary part')} long")
    expect(number_in(lines.get("Copper loss at the effective force"), "the copper loss") > 0,
           f"the copper loss is '{lines.get('Copper loss at the effective force')}'")
    expect("DC bus" in captions, f"the page has no DC-bus title: {captions}")
    for caption in LINEAR_DC_BUS:
        expect(units.get(caption) == "[kW]", f"the line '{caption}' shows the unit '{units.get(caption)}'")
        expect(number_in(lines.get(caption), caption) >= 0, f"the line '{caption}' shows '{lines.get(caption)}'")
    # The bus carries the effective force at the average 0.5 m/s and the windings' copper loss;
    # at its peak the largest force at 1 m/s, the end of the acceleration.
    copper = number_in(lines.get("Copper loss at the effective force"), "the copper loss")
    for caption, watts in (("Continuous DC-bus power", effective * 0.5 + copper), ("Maximum DC-bus power", peak)):
        shown = number_in(lines.get(caption), caption)
        expect(close_to(shown, watts / 1000, 4), f"the line '{caption}' shows {shown} kW, not {watts / 1000:.6g}")
    expect(not walk.browser.driver.find_elements("id", "IDC_EXPORT_EXCEL_BUTTON"), "the page offers the CSV export")
    scroll_to_line(walk, "Calculated values")
    walk.snapshot("the-linear-details-calculated-values")
    walk.linear_details = lines
    walk.linear_peak = peak


def png_pixels(body):
    """The rows of (red, green, blue) of an 8-bit RGB or RGBA PNG, its filters undone."""
    width, height = int.from_bytes(body[16:20], "big"), int.from_bytes(body[20:24], "big")
    depth, colour = body[24], body[25]
    expect(depth == 8 and colour in (2, 6), f"the PNG has depth {depth} and colour type {colour}")
    channels = 3 if colour == 2 else 4
    data, position = b"", 8
    while position < len(body):
        length, kind = struct.unpack(">I4s", body[position:position + 8])
        if kind == b"IDAT":
            data += body[position + 8:position + 8 + length]
        position += 12 + length
    raw, stride, rows, previous = zlib.decompress(data), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[x] = (line[x] + nearest[2]) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def count_colour(pixels, colour, tolerance=40):
    return sum(1 for row in pixels for pixel in row
               if all(abs(pixel[i] - colour[i]) <= tolerance for i in range(3)))


def greenish(pixel):
    return pixel[1] > pixel[0] + 30 and pixel[1] > pixel[2] + 30


def standstill_segment(pixels):
    """Whether the short-time curve (green) drops at a standstill speed: below the row of its
    longest level run (the rated force from speed 0) green shows again, thinly dotted, near that
    run's left end, where the curve itself has no other part."""
    def run(row):
        best = length = start = best_start = 0
        for x, pixel in enumerate(row):
            if greenish(pixel):
                start = x if length == 0 else start
                length += 1
                if length > best:
                    best, best_start = length, start
            else:
                length = 0
        return best, best_start
    runs = [run(row) for row in pixels]
    top = max(range(len(runs)), key=lambda y: runs[y][0])
    left = runs[top][1]
    below = [pixel for row in pixels[top + 2:top + 60] for pixel in row[max(left - 2, 0):left + 20]]
    return sum(1 for pixel in below if greenish(pixel)) >= 3


def linear_motor_details_picture(walk):
    """The force-speed diagram is one PNG of the details size, no tabs beside it; it shows the
    short-time (green) and continuous (red) curves with their standstill segments, the working
    points (their magenta rings) and the effective point; below it what its points are."""
    page = DetailsPage(walk)
    picture = check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    expect(not walk.browser.driver.find_elements("id", "SPEED_POWER_IMAGE"), "the page shows a power diagram")
    expect(page.shown_tab() == "", f"the page shows the tab '{page.shown_tab()}'")
    pixels = png_pixels(fetch(picture)[1])
    expect((len(pixels[0]), len(pixels)) == DIAGRAM_SIZE, "the diagram's pixels are not of the details size")
    for name, colour in (("maximum force", (0, 0, 255)), ("short-time force", (0, 120, 20)),
                         ("continuous force", (255, 0, 0)), ("working points", (200, 0, 90))):
        expect(count_colour(pixels, colour) > 20, f"the diagram shows no {name}")
    expect(standstill_segment(pixels), "the diagram shows no short-time standstill segment")
    legend = walk.browser.read_text("POINTS_LEGEND_TORQUE")
    expect(legend.startswith("Open circles: the force at the begin and end of each phase; red dot:"),
           f"below the force diagram the page says '{legend}'")
    for label in ("Peak force (blue)", "Short-time force (green)", "Continuous force (red)"):
        expect(walk.browser.read_value(label) == "true", f"the box '{label}' is not ticked")
    walk.snapshot("the-linear-details-diagram")
    walk.linear_picture = picture


def linear_motor_curve_unticked(walk):
    """Unticking the peak force sends the page: the box stays unticked, the diagram is drawn
    anew without the blue curve."""
    walk.browser.set_checked("Peak force (blue)", False, navigates=True)
    page = DetailsPage(walk)
    page.check()
    expect(walk.browser.read_value("Peak force (blue)") == "false", "the peak force is ticked again")
    picture = check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    expect(picture != walk.linear_picture, "the diagram was not drawn again")
    expect(count_colour(png_pixels(fetch(picture)[1]), (0, 0, 255), 10) == 0, "the unticked peak force is drawn")
    walk.snapshot("the-linear-details-peak-force-unticked")
    walk.browser.set_checked("Peak force (blue)", True, navigates=True)
    DetailsPage(walk).check()


def linear_motor_workbook(walk):
    """"Detailed spreadsheet" offers the drive's workbook: it parses as XML, its sheet "Details"
    has the 23 titles and one row of 23 cells per phase, the phases' kinds in their order, its
    summary the cycle's effective force as the page shows it, its legend the linear symbols."""
    page = DetailsPage(walk)
    walk.browser.click("Detailed spreadsheet")
    page.check()
    path = walk.browser.download("EXPORT_FILE")
    expect(path.endswith(".xls"), f"the spreadsheet arrived as '{path}'")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    expect(list(sheets) == ["Details", "Zusammenfassung", "Legende"], f"the workbook's sheets are {list(sheets)}")

    def cells(sheet):
        return [[(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
                for row in sheets[sheet].iter(SPREADSHEET + "Row")]
    rows = cells("Details")
    expect(len(rows) == 1 + len(LINEAR_PHASES), f"the sheet Details has {len(rows)} rows")
    expect(all(len(row) == 23 for row in rows), f"the rows have {[len(row) for row in rows]} cells")
    expect(rows[0][0] == LINEAR_WORKBOOK_FIRST and rows[0][22] == LINEAR_WORKBOOK_LAST,
           f"the titles run from '{rows[0][0]}' to '{rows[0][22]}'")
    for (kind, _), row in zip(LINEAR_PHASES, rows[1:]):
        expect(kind.split()[0].lower() in row[0].lower(), f"the phase '{kind}' is the row '{row[0]}'")
    # The acceleration drives with the peak force from 0 to 60 m/min at 2 m/s²; the brake brakes
    # with it, so its forces carry the "-" before their number.
    accelerate, brake = rows[1], rows[3]
    peak = walk.linear_peak
    expect(close_to(float(accelerate[2]), peak, 4) and accelerate[1] == "0.5" and accelerate[16] == "60"
           and accelerate[18] == "2", f"the acceleration's row is {accelerate}")
    expect(brake[2].startswith("-") and close_to(float(brake[2][1:]), peak, 4), f"the brake's row is {brake}")
    # The constant phase's forces are all nil; its acceleration columns keep "-".
    constant = rows[2]
    expect(constant[6] == constant[12] == "-", f"the constant phase has acceleration forces: {constant}")
    summary = {row[0]: row[1] for row in cells("Zusammenfassung") if len(row) == 2}
    expect(list(summary)[:5] == ["Effective Force", "Maximum Force", "v_avg", "v_max", "t_all"],
           f"the summary holds {list(summary)}")
    expect(summary["Effective Force"] == walk.linear_details.get("Effective force") + " [N]",
           f"the summary's effective force is '{summary['Effective Force']}'")
    legend = {row[0] for row in cells("Legende") if len(row) == 2}
    expect({"F_result_2", "v_2", "t_i"} <= legend, f"the legend explains {sorted(legend)}")
    walk.browser.driver.execute_script("document.getElementById('EXPORT_FILE').scrollIntoView()")
    walk.snapshot("the-linear-details-workbook-link")


def linear_motor_details_back(walk):
    """"Back" returns to the linear search with its table and the chosen drive kept."""
    walk.browser.click("Back")
    page = LinearMotorSearchPage(walk)
    page.check()
    rows = page.rows_with_head()
    expect(rows == walk.linear_rows, f"back from the details the search holds {rows}, not {walk.linear_rows}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.linear_choice, f"back from the details the search chose '{chosen}', not '{walk.linear_choice}'")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


def linear_motor_next(walk):
    """"Next" takes the chosen drive: the project list shows the axis with its linear motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def linear_motor_saved_and_reopened(walk):
    """Saved and opened again, the project's axis leads to the same table and choice."""
    rows = saved_and_reopened_to_the_motor_search(walk, LINEAR_MOTOR, LinearMotorSearchPage).rows_with_head()
    expect(rows == walk.linear_rows, f"the reopened search holds {rows}, not {walk.linear_rows}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.linear_choice, f"the reopened search chose '{chosen}', not '{walk.linear_choice}'")


# The same 20 kg on one moved primary part sized by its quick profile: 10 % accelerating and 10 %
# braking at 2 m/s² between standstill and the speed gear's 1 m/s, 40 % in the speed gear, 40 %
# working at 0.5 m/s against 10 N.
LINEAR_QUICK_INPUTS = [("Accelerating", "10", None), ("Braking", "10", None), ("Speed gear", "40", None),
                       ("Working", "40", None), ("Standstill with power", "0", None),
                       ("Standstill without power", "0", None), ("Acceleration", "2", "m/s²"),
                       ("Deceleration", "2", "m/s²"), ("Speed-gear speed", "1", "m/s"),
                       ("Working speed", "0.5", "m/s"), ("Working force", "10", "N")]


def linear_quick_details(walk):
    """A second axis, the linear motor sized by its quick profile: the search finds drives and
    "Details" on the first shows the forces of the five phase kinds worked out by hand with its
    primary part's mass, the brake's as a positive number; the diagram has its five points; no
    detailed spreadsheet, which tabulates a motion profile's phases; "Back" returns to the search."""
    mechanics = new_power_on_time_axis(walk, LINEAR_MOTOR)
    mechanics.enter(LINEAR_MOTOR, "Moved mass", "20", "kg")
    mechanics.enter(LINEAR_MOTOR, "Number of moved motor parts", "1")
    mechanics.apply()
    walk.browser.click("Next")
    quick = QuickProfilePage(walk, LINEAR_HEADING)
    quick.check()
    for quantity, value, unit in LINEAR_QUICK_INPUTS:
        quick.enter(quantity, value, unit)
    quick.apply()
    quick.check()
    expect(quick.message() == "", f"Apply on the linear quick profile says '{quick.message()}'")
    quick.next()
    search = LinearMotorSearchPage(walk)
    search.check()
    walk.browser.click("Search for drives")
    search.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"the quick profile's search found no linear motor: {columns}")
    chosen = walk.browser.read_value("Chosen drive")
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    primary = number_in(lines.get("Mass of the primary part"), "the primary part's mass")
    ramp = (20 + primary) * 2
    # The mean speed 1 · 0.4 + 0.5 · 0.4 + 0.5 · 0.2 = 0.7 m/s; the effective force of the ramps'
    # 20 % and the working force's 40 %.
    expected = {"Largest speed of the load": 60, "Average speed of the load": 42, "Largest moved mass": 20,
                "Effective force": math.sqrt(ramp * ramp * 0.2 + 10 * 10 * 0.4), "Largest force": ramp,
                "Force while accelerating": ramp, "Force while braking": ramp, "Force in the speed gear": 0,
                "Force while working": 10, "Force at standstill with power": 0}
    for caption, value in expected.items():
        shown = number_in(lines.get(caption), caption)
        expect(abs(shown - value) <= 1e-4 * max(value, 1), f"the line '{caption}' shows {shown}, not {value:.6g}")
    expect(lines.get("Copper loss at the effective force", "") != "", "the quick profile's details show no copper loss")
    expect(not walk.browser.driver.find_elements("id", "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"),
           "the quick profile's details offer the detailed spreadsheet")
    scroll_to_line(walk, "Forces in detail")
    walk.snapshot("the-linear-quick-details")
    picture = check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    expect(count_colour(png_pixels(fetch(picture)[1]), (200, 0, 90)) > 20, "the quick profile's diagram shows no points")
    legend = walk.browser.read_text("POINTS_LEGEND_TORQUE")
    expect(legend.startswith("Open circles: the force of each phase kind at its speed"),
           f"below the quick profile's diagram the page says '{legend}'")
    walk.snapshot("the-linear-quick-details-diagram")
    walk.browser.click("Back")
    LinearMotorSearchPage(walk).check()
    expect(walk.browser.read_value("Chosen drive") == chosen, "back from the quick profile's details the choice changed")
