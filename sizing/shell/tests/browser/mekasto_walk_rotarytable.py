"""mekasto_walk_rotarytable.py - a rotary table sized from its pages: its mechanics and typed
rotary phases, the motor search of the rotary servo drives that turn it, a drive taken into the
project, saved and reopened, "Back" from the search to the rotary profile and the chosen drive's
details; then a rotary table sized by relative power-on time: its quick profile, its motor search,
a drive's details and workbook."""

import math

from mekasto_walk_common import close_to, expect, number_in, read_xml_file
from mekasto_walk_details import SPREADSHEET, check_picture, scroll_to_line
from mekasto_walk_pages import (ApplicationSelectionPage, DetailsPage, MechanicsKindPage, MotorSearchPage,
                                Navigation, ProjectListPage, QuickProfilePage, REPORT_BUTTON, RotativeProfilePage,
                                StartPage, open_project, save_project)
from mekasto_walk_quick import POWER_ON_TIME
from mekasto_walk_road import result_columns
from mekasto_walk_rotative import PHASE_CHECKS, ROTARY_PROFILE, ROTARY_TABLE
from mekasto_walk_search import check_axis_motor

# The table: 0.005 kg·m², no workpiece, no friction, efficiency 1, one motor, no connection
# element. The profile: accelerate from rest to 300 1/min in 0.5 s, 1 s at 300 1/min, brake to
# rest in 0.5 s, wait 1 s; each phase typed with the law the tab starts with (linear).
TABLE_INERTIA = 0.005
TABLE_PHASES = [
    ("Accelerate", [("TIME_CHECKED", "Time", "0.5", "s"), ("ENDSPEED_CHECKED", "End speed", "300", "rpm")]),
    ("Constant speed", [("TIME_CHECKED", "Time", "1", "s")]),
    ("Brake", [("TIME_CHECKED", "Time", "0.5", "s"), ("ENDSPEED_CHECKED", "End speed", "0", "rpm")]),
    ("Wait", [("TIME_CHECKED", "Time", "1", "s")]),
]
# What the table requires of a motor, by hand. The mean speed: (0.5 s · 150 + 1 s · 300 + 0.5 s ·
# 150 + 1 s · 0) / 3 s = 150 1/min, the top speed 300 1/min. The ramps: 300 1/min = 10π rad/s in
# 0.5 s, a = 20π = 62.8319 rad/s². The simulated drive's motor is the catalogue's dummy motor of
# 0.0002 kg·m², so while the speed changes the motor gives (0.005 + 0.0002) · 62.8319 = 0.326726 Nm
# (braking: 0 − 0.005 a − 0.0002 a, the same magnitude) and nothing at constant speed or at rest
# (no friction, no phase torque): the peak 0.326726 Nm, the effective
# sqrt((0.5 s + 0.5 s) · 0.326726² / 3 s) = 0.188635 Nm. The load's inertia at the motor is the
# table's, 0.005 kg·m².
TABLE_REQUIRED = {"MAXIMUM_INERTIA": 0.005, "AVERAGE_SPEED": 150.0, "MAXIMUM_SPEED": 300.0,
                  "MAXIMUM_TORQUE": 0.326726, "EFFECTIVE_TORQUE": 0.188635}


def type_rotary_phase(page, kind, given):
    """On the single-phase tab: the kind chosen, only the given quantities ticked and typed, and
    the phase inserted; the law stays the one the tab starts with."""
    page.tab("Single phase")
    page.browser.choose("Kind of phase", kind)
    ticked = {box for box, *_ in given}
    for box in PHASE_CHECKS:
        page.tick(box, box in ticked)
    for _, label, value, unit in given:
        page.enter(label, value, unit)
    page.browser.click("Insert the phase")
    page.check()


def rt_table_mechanics(walk):
    """A new project's rotary table with the standard rotary profile; on its mechanics page a table
    of 0.005 kg·m² without workpiece and friction, efficiency 1, one motor, no connection element."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(ROTARY_TABLE)
    selection.choose_profile(ROTARY_PROFILE)
    selection.next()
    walk.browser.assert_heading("Mechanics")
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Table", "Moment of inertia of the table", str(TABLE_INERTIA), "kg·m²")
    mechanics.enter("Rotary table", "Efficiency", "1")
    mechanics.apply()
    for group, quantity in (("Workpiece on the table", "Moment of inertia of the workpiece"),
                            ("Table", "Friction coefficient of the table bearing")):
        shown = mechanics.value(group, quantity)[0]
        expect(shown == "0", f"'{quantity}' shows '{shown}'")
    motors = mechanics.value("Motor", "Number of motors")[0]
    expect(motors == "1", f"'Number of motors' shows '{motors}'")
    walk.snapshot("the-rotary-table-mechanics")


def rt_phases_typed(walk):
    """"Next" leads to the rotary profile; the four phases typed on the single-phase tab, the
    table then holds them in order."""
    MechanicsKindPage(walk).next()
    page = RotativeProfilePage(walk)
    page.check()
    for kind, given in TABLE_PHASES:
        type_rotary_phase(page, kind, given)
        expect(page.message() == "", f"inserting the phase '{kind}' says '{page.message()}'")
    kinds = [row[0] for row in page.phases()]
    expect(kinds == [kind for kind, _ in TABLE_PHASES], f"the phase table holds {kinds}")
    walk.table_phases = page.phases()


def rt_search(walk):
    """"Next" opens the motor search of rotary servo drives with the five values the table requires;
    the search fills the table: the requirement's row, then one row a drive found, each with the
    table's inertia over its motor's (0.005 kg·m² / J); the first drive found is chosen."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    for element, expected in TABLE_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    # The torques include the simulated motor, whose inertia the page names beside them.
    assumed = page.required("ASSUMED_MOTOR_INERTIA")
    expect(close_to(assumed, 0.0002, 6), f"the assumed motor inertia shows {assumed}, not 0.0002")
    walk.browser.driver.execute_script("document.getElementById('required-group').scrollIntoView()")
    walk.snapshot("the-rotary-table-search-before-the-search")
    walk.browser.click("Search for drives")
    page.check()
    expect(not walk.browser.driver.find_elements("id", REPORT_BUTTON), "a search that found drives offers a failure report")
    columns, count = result_columns(walk)
    expect(count > 1, f"the search found no drive for the table: {columns}")
    expect(columns["Motor"][0] == "Requirement of the axis (no motor)", f"row 0 shows '{columns['Motor'][0]}'")
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - TABLE_INERTIA / inertia) <= 0.01 * ratio,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {TABLE_INERTIA / inertia:.4g}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen.startswith(f"1: {columns['Motor'][1]} / {columns['Controller'][1]}"),
           f"the search chose '{chosen}', not the first drive found")
    walk.table_rows = page.rows_with_head()
    walk.table_choice = chosen
    walk.taken_motor = columns["Motor"][1]
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")
    walk.snapshot("the-rotary-table-search-results")
    # The table's last columns, the inertia ratio among them, scrolled into view with the keys.
    box = walk.browser.driver.find_element("id", page.TABLE)
    walk.browser.scroll_sideways_with_keys(walk.browser.driver.find_element("id", "MOTORS_1_5"), 120)
    walk.browser.wait_for(lambda: box.get_property("scrollLeft") + box.get_property("clientWidth")
                          >= box.get_property("scrollWidth") - 1 or None, "the table did not scroll to its end")
    walk.snapshot("the-rotary-table-search-inertia-ratios")


def rt_next(walk):
    """"Next" takes the chosen drive: the project list shows the table with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def rt_saved_and_reopened(walk):
    """Saved, a new project opened and the saved one again: its axis shows the motor, and its pages
    followed to the motor search hold the same table and choice."""
    projects = ProjectListPage(walk)
    saved = "Rotary table with a drive"
    expect(save_project(walk, saved), "saving a project without a file asked for no name")
    projects.new_project()
    Navigation(walk).go("Project organisation")
    expect(projects.axes() == [], f"the new project has axes: {projects.axes()}")
    open_project(walk, saved)
    StartPage(walk).active_project(saved)
    Navigation(walk).go("Project organisation")
    check_axis_motor(walk)
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    walk.browser.assert_heading("Mechanics")
    MechanicsKindPage(walk).next()
    profile = RotativeProfilePage(walk)
    profile.check()
    expect(profile.phases() == walk.table_phases, f"the reopened profile holds {profile.phases()}")
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    rows = page.rows_with_head()
    expect(rows == walk.table_rows, f"the reopened search holds {rows}, not {walk.table_rows}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.table_choice, f"the reopened search chose '{chosen}', not '{walk.table_choice}'")


def rt_back_to_the_profile(walk):
    """"Back" from the search returns to the rotary profile with its phases."""
    walk.browser.click("Back")
    page = RotativeProfilePage(walk)
    page.check()
    expect(page.phases() == walk.table_phases, f"back on the profile the table holds {page.phases()}")


def drive_inertia(walk, lines):
    """The chosen drive's motor inertia as its details name it."""
    return number_in(lines.get("Inertia of the motor"), "the motor's inertia")


def rt_details(walk):
    """"Next" from the profile and "Details" on the chosen drive: the table's values worked out by
    hand with the drive's own inertia J: the load's 0.005 kg·m², the mean and top speed, the ramps'
    20π rad/s², the peak (0.005 + J) · 20π, the effective torque over the 3 s cycle and the largest
    accelerating torque among the details; and its workbook."""
    walk.browser.click("Next")
    MotorSearchPage(walk).check()
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    inertia = drive_inertia(walk, lines)
    peak = (TABLE_INERTIA + inertia) * 20 * math.pi
    expected = {"Inertia of the load": TABLE_INERTIA, "Average speed": 150.0, "Largest speed of the motor": 300.0,
                "Largest acceleration of the load": 20 * math.pi, "Largest torque": peak,
                "Effective torque": math.sqrt(peak * peak / 3), "Largest acceleration torque": peak}
    for caption, value in expected.items():
        shown = number_in(lines.get(caption), caption)
        expect(close_to(shown, value, 2), f"the line '{caption}' shows {shown}, not {value:.6g}")
    units = {row[0]: row[2] for row in walk.browser.read_table(page.TABLE) if len(row) >= 3}
    expect(units.get("Largest acceleration of the load") == "rad/s²",
           f"the table's acceleration is in '{units.get('Largest acceleration of the load')}'")
    scroll_to_line(walk, "Calculated values")
    walk.snapshot("the-rotary-table-details")
    check_workbook(walk, page, lines, len(TABLE_PHASES))
    walk.browser.click("Back")
    MotorSearchPage(walk).check()


def check_workbook(walk, page, lines, phases):
    """"Detailed spreadsheet" offers the drive's workbook: it parses as XML, its sheet "Details"
    has the head and one row of 36 cells per phase, its "Zusammenfassung" the five values of the
    cycle, the effective moment the page's."""
    walk.browser.click("Detailed spreadsheet")
    page.check()
    path = walk.browser.download("EXPORT_FILE")
    expect(path.endswith(".xls"), f"the spreadsheet arrived as '{path}'")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    expect(list(sheets) == ["Details", "Zusammenfassung", "Legende"], f"the workbook's sheets are {list(sheets)}")
    rows = [[(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
            for row in sheets["Details"].iter(SPREADSHEET + "Row")]
    expect(len(rows) == 1 + phases, f"the sheet Details has {len(rows)} rows")
    expect(all(len(row) == 36 for row in rows), f"the rows have {[len(row) for row in rows]} cells")
    summary = {row[0]: row[1] for row in
               ([(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
                for row in sheets["Zusammenfassung"].iter(SPREADSHEET + "Row")) if len(row) == 2}
    expect(list(summary) == ["Effective Moment", "Maximum Moment", "n_avg", "n_max", "t_all"],
           f"the summary holds {list(summary)}")
    expect(summary["Effective Moment"] == lines.get("Effective torque") + " [Nm]",
           f"the summary's effective moment is '{summary['Effective Moment']}'")
    walk.browser.driver.execute_script("document.getElementById('EXPORT_FILE').scrollIntoView()")
    walk.snapshot("the-rotary-table-workbook-link")


# The rotary table sized by its quick profile: the same table of 0.005 kg·m², η 1, one motor; the
# cycle 10 % accelerating and 10 % braking at 100 rad/s² between standstill and 300 1/min, 40 % at
# 300 1/min, 40 % working at 150 1/min against 0.1 Nm.
QUICK_TABLE_HEADING = "Quick profile of the rotary table (relative power-on time)"
QUICK_TABLE_INPUTS = [("Accelerating", "10", None), ("Braking", "10", None), ("Speed gear", "40", None),
                      ("Working", "40", None), ("Standstill with power", "0", None),
                      ("Standstill without power", "0", None), ("Angular acceleration", "100", "rad/s²"),
                      ("Angular deceleration", "100", "rad/s²"), ("Speed-gear speed of the table", "300", "rpm"),
                      ("Working speed of the table", "150", "rpm"), ("Working torque", "0.1", "Nm")]


def quick_table_torques(inertia):
    """The ramps' torque and the effective torque of a motor of the inertia: the table's
    0.005 · 100 = 0.5 Nm plus the motor's J · 100, for 10 % each, and 0.1 Nm for 40 %."""
    ramp = 0.5 + inertia * 100
    return ramp, math.sqrt(ramp * ramp * 0.2 + 0.1 * 0.1 * 0.4)


# The page's requirement with the catalogue's simulated motor of 0.0002 kg·m²: the mean speed
# 150 · 0.4 + 300 · 0.4 + 300 / 2 · 0.2 = 210 1/min, the peak 0.52 Nm.
QUICK_TABLE_REQUIRED = {"AVERAGE_SPEED": 210.0, "MAXIMUM_SPEED": 300.0, "MAXIMUM_INERTIA": 0.005,
                        "MAXIMUM_TORQUE": quick_table_torques(0.0002)[0],
                        "EFFECTIVE_TORQUE": quick_table_torques(0.0002)[1]}


def rtp_quick_profile(walk):
    """A new project's rotary table with "Relative power-on time": the table's mechanics typed,
    "Next" opens the table's quick profile; the cycle typed and applied draws its bars."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(ROTARY_TABLE)
    selection.choose_profile(POWER_ON_TIME)
    selection.next()
    walk.browser.assert_heading("Mechanics")
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Table", "Moment of inertia of the table", str(TABLE_INERTIA), "kg·m²")
    mechanics.enter("Rotary table", "Efficiency", "1")
    mechanics.apply()
    mechanics.next()
    page = QuickProfilePage(walk, QUICK_TABLE_HEADING)
    page.check()
    for quantity, value, unit in QUICK_TABLE_INPUTS:
        page.enter(quantity, value, unit)
    page.apply()
    page.check()
    expect(page.message() == "", f"Apply on the table's quick profile says '{page.message()}'")
    expect(page.shares()["Working"] == "40", f"the applied shares show as {page.shares()}")
    walk.snapshot("the-rotary-table-quick-profile")
    walk.browser.driver.execute_script("document.getElementsByName(arguments[0])[0].scrollIntoView();",
                                       QuickProfilePage.FIELDS + "ACCELERATION")
    walk.snapshot("the-rotary-table-quick-profile-motion")
    walk.browser.driver.execute_script("document.getElementById('PROFILE_IMAGE').scrollIntoView();")
    walk.snapshot("the-rotary-table-quick-profile-picture")


def rtp_search(walk):
    """"Next" opens the motor search with the five values worked out by hand; the search gives one
    row a drive it kept, each with the table's inertia over its motor's."""
    QuickProfilePage(walk, QUICK_TABLE_HEADING).next()
    page = MotorSearchPage(walk)
    page.check()
    for element, expected in QUICK_TABLE_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    walk.browser.click("Search for drives")
    page.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"the search of the table's quick profile found no drive: {columns}")
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - TABLE_INERTIA / inertia) <= 0.01 * ratio,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {TABLE_INERTIA / inertia:.4g}")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")
    walk.snapshot("the-rotary-table-quick-search")


def rtp_details(walk):
    """"Details" on the first drive found: the quick profile's calculated values, the effective
    torque fourth below their title, worked out with the drive's inertia, the phase moments in
    detail and the torque diagram; no detailed spreadsheet, which tabulates a motion profile's
    phases."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    rows = walk.browser.read_table(page.TABLE)
    captions = [row[0] for row in rows]
    expect("Calculated values" in captions, f"the page has no calculated values: {captions}")
    title = captions.index("Calculated values")
    expect(captions[title + 1:title + 5] == ["Utilisation of the effective torque", "Utilisation of the maximum torque",
                                             "Average speed", "Effective torque"],
           f"below the calculated values' title: {captions[title + 1:title + 5]}")
    lines = page.lines()
    ramp, effective = quick_table_torques(drive_inertia(walk, lines))
    expected = {"Average speed": 210.0, "Effective torque": effective, "Largest torque": ramp,
                "Torque while accelerating": ramp, "Torque while braking": ramp, "Torque while working": 0.1,
                "Torque at standstill with power": 0.1, "Torque in the speed gear": 0.0}
    for caption, value in expected.items():
        shown = number_in(lines.get(caption), caption)
        expect(abs(shown - value) <= 0.01 * max(value, 0.01), f"the line '{caption}' shows {shown}, not {value:.6g}")
    scroll_to_line(walk, "Calculated values")
    walk.snapshot("the-rotary-table-quick-details")
    check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    walk.snapshot("the-rotary-table-quick-details-diagram")
    # The detailed spreadsheet is a motion profile's: its phases are what it tabulates.
    expect(not walk.browser.driver.find_elements("id", "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"),
           "the quick profile's details offer the detailed spreadsheet")
    walk.browser.click("Back")
    MotorSearchPage(walk).check()
