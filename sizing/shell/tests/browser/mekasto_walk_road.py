"""mekasto_walk_road.py - the road: a realistic belt axis sized from its mechanics and typed
phases to its drives, a heavier axis, an axis without a drive and the report that says why."""

import math
import re

from mekasto_walk_common import close_to, expect, near, number_in
from mekasto_walk_pages import (ApplicationSelectionPage, BELT, COUNTED_LINE, MechanicsPage,
                                MotionProfilePage, MotorSearchPage, Navigation, ProjectListPage,
                                REPORT_BUTTON, SearchReportPage)
from mekasto_walk_mechanics import check_motor_shaft
from mekasto_walk_profile import PHASE_CHECKS
from mekasto_walk_search import (check_axis_motor, check_smallest_controller_first,
                                 saved_and_reopened_to_the_motor_search)


# ---- The road of a new user: one axis from the project list to a drive in the saved project ----

# The axis of the road: the belt-and-pulley mechanics of the mechanics part without the changed
# ambient temperature, and a profile typed phase by phase: accelerate from 0 to 1 m/s in 0.5 s,
# 1 s at 1 m/s, brake to a standstill in 0.5 s, wait 1 s.
ROAD_PHASES = [
    # kind of phase, the quantities given: (check box, label, value, unit)
    ("Accelerate", [("TIME_CHECKED", "Time", "0.15", "s"), ("ENDSPEED_CHECKED", "End speed", "2", "m/s")]),
    # A phase at constant speed or at rest takes its speed from the phase before: its time alone.
    ("Constant speed", [("TIME_CHECKED", "Time", "0.1", "s")]),
    ("Brake", [("TIME_CHECKED", "Time", "0.15", "s"), ("ENDSPEED_CHECKED", "End speed", "0", "m/s")]),
    ("Wait", [("TIME_CHECKED", "Time", "0.6", "s")]),
]
# What the table shows of the phases: (kind, distance m, time s, acceleration m/s^2, start and
# end speed m/s): a realistic belt axis moving 0.5 m in 0.4 s, then resting 0.6 s; the distances
# 1/2 a t^2 = 0.15 m while the speed changes, 0.2 m at 2 m/s.
ROAD_PHASE_ROWS = [("Accelerate", 0.15, 0.15, 13.333, 0.0, 2.0), ("Constant speed", 0.2, 0.1, 0.0, 2.0, 2.0),
                   ("Brake", 0.15, 0.15, -13.333, 2.0, 0.0), ("Wait", 0.0, 0.6, 0.0, 0.0, 0.0)]
ROAD_MASS = 25.0

# What the axis requires of a motor, by hand. One motor revolution moves the load pi d = 0.188496 m:
#   mean speed 0.5 m in 1 s: 0.5 / 0.188496 * 60 = 159.155 rpm; top speed 636.620 rpm;
#   load inertia (d/2)^2 m + J_p = 0.03^2 * 25 + 0.0002 = 0.0227 kg m^2;
#   angular acceleration 13.3333 / 0.03 = 444.444 rad/s^2, and the simulated drive's own motor
#   inertia J_M = 0.0002 kg m^2 (the dummy motor's) is accelerated too:
#   accelerating (m a d/2 + J_p alpha) / eta + J_M alpha = (10 + 0.088889) / 0.9 + 0.088889 = 11.298765 Nm,
#   braking (10 + 0.088889) * 0.9 + 0.088889 = 9.168889 Nm returned (magnitude);
#   effective sqrt((11.298765^2 * 0.15 + 9.168889^2 * 0.15) / 1) = 5.635565 Nm.
ROAD_REQUIRED = {"AVERAGE_SPEED": 159.155, "MAXIMUM_SPEED": 636.620, "MAXIMUM_INERTIA": 0.0227,
                 "EFFECTIVE_TORQUE": 5.635565, "MAXIMUM_TORQUE": 11.298765}
ROAD_LOAD_INERTIA = 0.0227
# With a tonne on the belt no servo motor of the database keeps up.
ROAD_HEAVY_MASS = "1000"


def result_columns(walk):
    """The result table by its head: heading -> the cells of that column, row by row below the
    head. The columns are named, not counted, so an order of them the table may change to is
    read alike."""
    table = MotorSearchPage(walk).rows_with_head()
    expect(table, "the result table has no head")
    head, rows = table[0], table[1:]
    expect(len(set(head)) == len(head), f"the result table's heads repeat: {head}")
    # The requirement's row has no motor and may join cells; a drive fills every column.
    for row in rows[1:]:
        expect(len(row) == len(head), f"a drive's row has {len(row)} cells under {len(head)} heads: {row}")
    return {heading: [row[index] if index < len(row) else "" for row in rows]
            for index, heading in enumerate(head)}, len(rows)


def road_axis_mechanics(walk):
    """A new project's drive calculation ("New axis" on the project list): belt and pulley with the
    standard linear profile; on its mechanics page a 60 mm pulley of 0.0002 kg m^2 moving 25 kg,
    efficiency 0.9, horizontal, without friction and without a connection element."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    expect(projects.axes() == [], f"the new project holds the axes {projects.axes()}")
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(BELT)
    selection.choose_profile("Standard profile, linear")
    selection.next()
    page = MechanicsPage(walk)
    page.check(BELT)
    page.enter(BELT, "Moved mass", "25", "kg")
    page.enter(BELT, "Pulley diameter", "60", "mm")
    page.enter(BELT, "Moment of inertia of the pulleys", "0.0002", "kg·m²")
    page.enter(BELT, "Efficiency", "0.9")
    page.apply()
    for quantity in ("Inclination of the axis", "Friction coefficient of the guide", "Friction force",
                     "Friction torque"):
        expect(page.value(BELT, quantity)[0] == "0", f"'{quantity}' shows {page.value(BELT, quantity)}")
    elements = walk.browser.driver.find_elements("css selector", "#arrangement button.area")
    expect(not elements, f"the arrangement holds {[element.get_attribute('title') for element in elements]}")
    check_motor_shaft(page, {"Moment of inertia of the load": (227.0, "kg·cm²"),
                             "Static load torque": (0.0, "Nm")})


def type_phase(page, kind, given):
    """On the single-phase tab: the kind chosen, only the given quantities ticked and typed, and
    the phase inserted."""
    page.tab("Single phase")
    page.browser.choose("Kind of phase", kind)
    ticked = {box for box, *_ in given}
    for box in PHASE_CHECKS:
        page.tick(box, box in ticked)
    for _, label, value, unit in given:
        page.enter(label, value, unit)
    page.browser.click("Insert the phase")
    page.check()


def road_phases_typed(walk):
    """"Next" leads to the motion profile; each phase is typed on the single-phase tab, its given
    quantities ticked (two for a change of speed, one at constant speed or at rest, as the tab
    says and a refused phase repeats), and inserted; the table then shows the four phases with the
    values worked out from them."""
    walk.browser.click("Next")
    page = MotionProfilePage(walk)
    page.check()
    hint = walk.browser.read_text("HINT_SINGLE_PHASE")
    expect("two to accelerate" in hint and "one for constant speed" in hint,
           f"the single-phase tab says '{hint}'")
    for number, (kind, given) in enumerate(ROAD_PHASES):
        if kind == "Constant speed":
            # Its end speed is not the user's to give: two ticks are refused, and the message says
            # how many the phase takes.
            type_phase(page, kind, given + [("ENDSPEED_CHECKED", "End speed", "1", "m/s")])
            expect(page.message() == "Please tick exactly one quantity of the phase.",
                   f"a constant phase with two quantities says '{page.message()}'")
            expect(len(page.phases()) == number, f"the refused phase was inserted: {page.phases()}")
        type_phase(page, kind, given)
        expect(page.message() == "", f"inserting the phase '{kind}' says '{page.message()}'")
    rows = page.phases()
    expect([row[0] for row in rows] == [row[0] for row in ROAD_PHASE_ROWS], f"the phase table holds {rows}")
    for row, (kind, distance, time_, acceleration, start, end) in zip(rows, ROAD_PHASE_ROWS):
        for shown, expected, what in ((row[2], distance, "distance"), (row[3], time_, "time"),
                                      (row[4], acceleration, "acceleration"), (row[5], start, "start speed"),
                                      (row[6], end, "end speed"), (row[7], ROAD_MASS, "mass")):
            expect(near(shown.lstrip("+"), expected, 3), f"the {kind} phase's {what} shows '{shown}', not {expected:g}")


# What the heads of the result table say of their columns (their tooltips before the sort hint).
ROAD_HEAD_MEANINGS = {
    "Mmax [Nm]": "Maximum torque of motor and controller",
    "ED [%]": "On-time share of short-time duty: 100 × (M0 / Mkb)²",
    "SB [%]": "Peak current of motor and controller in percent of the motor's standstill current (60 K)",
    "PDC [kW]": "DC-bus power of servo operation",
    "JExt/JM": "Ratio of the load's moment of inertia to the motor's",
}


def road_frame_size(motor):
    """The frame size of a servo motor's type code: "SMP115B-3000" -> 115."""
    matched = re.match(r"^SMP([0-9]{3})", motor)
    expect(matched, f"the motor '{motor}' has no frame size")
    return int(matched.group(1))


def road_search(walk):
    """"Next" opens the motor search with the five values the axis requires; the search button
    fills the result table: the requirement's row, then one row a drive found, each with the load's
    inertia over its motor's (0.0227 kg m^2 / J) within the default limit; the first drive found is
    chosen."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    for element, expected in ROAD_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    walk.browser.click("Search for drives")
    page.check()
    expect(not walk.browser.driver.find_elements("id", REPORT_BUTTON), "a search that found drives offers a failure report")
    columns, count = result_columns(walk)
    expect(count > 1, f"the search found no drive: {columns}")
    check_result_limit(walk, count)
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - ROAD_LOAD_INERTIA / inertia) <= 0.01 * ratio,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {ROAD_LOAD_INERTIA / inertia:.4g}")
        expect(columns["Motor"][row].startswith("SMP"), f"row {row} shows the motor '{columns['Motor'][row]}'")
        # The default limits hold: the load's inertia at most ten times the motor's.
        expect(ratio <= 10.0, f"row {row}: JExt/JM {ratio} lies above the default limit 10")
        for utilisation in ("Utilisation Meff [%]", "Utilisation Mmax [%]"):
            shown = number_in(columns[utilisation][row], utilisation)
            expect(0 < shown <= 100, f"row {row}: {utilisation} shows {shown}")
    # The range offers motors of several frame sizes (the three digits after the family), and the
    # smallest motor that carries the axis comes first. (A larger rotor is no lighter load: its
    # own inertia is accelerated too, so a large frame's utilisation need not be lower.)
    frames = [road_frame_size(columns["Motor"][row]) for row in range(1, count)]
    check_smallest_controller_first([[columns["Motor"][row], columns["Controller"][row]] for row in range(1, count)],
                                    {"Motor": 0, "Controller": 1})
    expect(len(set(frames)) >= 3, f"the drives found are of the frame sizes {sorted(set(frames))} only")
    expect(frames[0] == min(frames), f"the first drive is of the frame size {frames[0]}, not the smallest {min(frames)}")
    walk.road_first_frame = frames[0]
    choices = walk.browser.driver.find_elements(
        "css selector", "input[type=radio][name='*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTOR_SELECTED']")
    expect(len(choices) == count, f"the choice offers {len(choices)} rows for a table of {count}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen.startswith(f"1: {columns['Motor'][1]} / {columns['Controller'][1]}"),
           f"the search chose '{chosen}', not the first drive found")
    # A head says what its column means before how to sort by it; the limit mark is explained
    # below the table.
    tooltips = page.head_tooltips()
    for head, meaning in ROAD_HEAD_MEANINGS.items():
        expect(tooltips.get(head) == f"{meaning}. Click to sort",
               f"the head '{head}' has the tooltip '{tooltips.get(head)}'")
    expect(tooltips.get("Motor") == "Click to sort", f"the head 'Motor' has the tooltip '{tooltips.get('Motor')}'")
    # The footnote on the limit mark stands below the table only while a row carries the mark.
    limited = [text for text in columns["Limited"][1:] if text not in ("", "-")]
    marks = walk.browser.driver.find_elements("id", "limit-mark")
    expect(bool(marks) == bool(limited), f"the footnote is {'shown' if marks else 'left out'} for the marks {limited}")
    if marks:
        expect(marks[0].text.startswith("*) in the column “Limited”: M0 is limited by the short-time torque Mkb"),
               f"the page explains the limit mark as '{marks[0].text}'")
    walk.road_rows = MotorSearchPage(walk).rows_with_head()
    walk.road_choice = chosen
    walk.taken_motor = columns["Motor"][1]
    # The step's screenshot shows the result table and its footnote, as a user scrolls to them.
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


# The most drives a search shows (the setting's default) and the line that says when it cut the
# list: the drives come in the library's order, each motor's controllers from the smallest up.
RESULT_LIMIT = 50
RESULT_LIMIT_LINE = f"Only the first {RESULT_LIMIT} drives are shown; a narrower filter shows others."


def check_result_limit(walk, count):
    """A list cut at the limit says so above the table; a shorter one says nothing."""
    message = walk.browser.read_text("message")
    drives = count - 1
    expect(drives <= RESULT_LIMIT, f"the table shows {drives} drives, more than {RESULT_LIMIT}")
    expected = RESULT_LIMIT_LINE if drives == RESULT_LIMIT else ""
    expect(message == expected, f"with {drives} drives the search says '{message}'")
    if message and walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('message').scrollIntoView()")
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-line-of-the-result-limit")


def road_next(walk):
    """"Next" takes the chosen drive: the project list shows the axis with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def road_saved_and_reopened(walk):
    """Saved, and opened again after a new project, the project holds the axis with its motor;
    its motor search shows the same result table with the same drive chosen."""
    rows = saved_and_reopened_to_the_motor_search(walk).rows_with_head()
    expect(rows == walk.road_rows, f"the reopened search holds {rows}, not {walk.road_rows}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.road_choice, f"the reopened search chose '{chosen}', not '{walk.road_choice}'")


# A heavier load on the same belt: its inertia rules out all but the largest motors.
ROAD_HEAVIER_MASS = "250"


def road_heavier_axis_larger_motor(walk):
    """Back on the mechanics page the mass becomes 250 kg; the search finds drives again, each of
    a larger frame size than the first one the 25 kg axis took, within the default inertia ratio."""
    walk.browser.click("Back")
    MotionProfilePage(walk).check()
    walk.browser.click("Back")
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", ROAD_HEAVIER_MASS, "kg")
    mechanics.apply()
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.click("Search for drives")
    page.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"250 kg on the belt finds no drive: {columns}")
    check_result_limit(walk, count)
    frames = [road_frame_size(columns["Motor"][row]) for row in range(1, count)]
    expect(min(frames) > walk.road_first_frame,
           f"250 kg on the belt takes the frame sizes {sorted(set(frames))}, not above {walk.road_first_frame}")
    for row in range(1, count):
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(ratio <= 10.0, f"row {row}: JExt/JM {ratio} lies above the default limit 10")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


def road_heavy_axis_without_drive(walk):
    """Back on the mechanics page the mass becomes a tonne; the search finds no drive, says so and
    offers the page of why."""
    walk.browser.click("Back")
    MotionProfilePage(walk).check()
    walk.browser.click("Back")
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", ROAD_HEAVY_MASS, "kg")
    mechanics.apply()
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.click("Search for drives")
    page.check()
    _, count = result_columns(walk)
    expect(count == 1, f"a tonne on the belt still finds {count - 1} drives")
    button = walk.browser.driver.find_elements("id", REPORT_BUTTON)
    expect(button and button[0].text.strip() == "Why no drive was found",
           f"the search without result offers {[b.text for b in button]}, not the page of why")
    # The step's screenshot shows the table with the requirement alone and the button, as a user
    # scrolls to them.
    walk.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", button[0])


def road_failure_report_read(walk):
    """The button opens the page of why, in the same window, as a page of the program: its title,
    the navigation, the number of drives tested and, as a tonne needs some
    1000 * 13.333 * 0.03 / 0.9 = 444 Nm to accelerate, every one of them rejected at its maximum
    torque, the count named as a count of drives; no line is left untranslated, and no drive was
    rejected for its inertia ratio, so the page shows none."""
    walk.browser.click("Why no drive was found")
    page = SearchReportPage(walk)
    page.check()
    lines = page.lines()
    expect(not [line for line in lines if "REASON_" in line], f"the report shows untranslated lines: {lines}")
    count = page.drives_tested()
    expect(count > 0, f"the page says {count} drives were tested")
    counted = page.counted()
    torque = "Largest torque of the profile above the maximum torque of the motor"
    expect(counted.get(torque) == count, f"the page does not count {count} drives at '{torque}': {lines}")
    # Every line with a number counts drives, and says so.
    for line in lines:
        expect(not re.search(r"[0-9]\)?$", line) or COUNTED_LINE.match(line), f"the line '{line}' has a bare number")
    expect(page.ratio() is None, f"the page shows an inertia ratio {page.ratio()}")


def road_back_from_the_report(walk):
    """"Back" returns to the search page, which still shows the search without result and still
    offers the page of why."""
    walk.browser.click("Back")
    MotorSearchPage(walk).check()
    _, count = result_columns(walk)
    expect(count == 1, f"back from the report the search shows {count - 1} drives")
    expect(walk.browser.driver.find_elements("id", REPORT_BUTTON), "back on the page the report's button is gone")


def road_jerk_limit_raises_the_required_torque(walk):
    """Limiting the jerk makes the motor ramp each acceleration up and down, to a peak above the
    phase's own, and the search sizes that motion. With a tonne on the belt the axis requires
    (1000 * 0.03 + 0.0002 / 0.03) / 0.9 + 0.0002 / 0.03 = 33.34741 Nm per m/s^2: 444.6321 Nm at
    the 13.333 m/s^2 of the profile. A jerk of 800 m/s^3 (the profile's least is 4 * 2 / 0.15^2 =
    355.6) ramps the 0.15 s phases to the peak 800 * 0.15 / 2 - sqrt(60^2 - 800 * 2) = 60 - sqrt(2000)
    = 15.27864 m/s^2: 509.4971 Nm."""
    per_acceleration = (1000 * 0.03 + 0.0002 / 0.03) / 0.9 + 0.0002 / 0.03
    search = MotorSearchPage(walk)
    shown = search.required("MAXIMUM_TORQUE")
    expect(close_to(shown, per_acceleration * 2 / 0.15, 6), f"without a jerk limit the axis requires {shown} Nm")
    walk.browser.click("Back")
    profile = MotionProfilePage(walk)
    profile.check()
    profile.tick("JERK_ENABLED")
    walk.browser.type_into("Jerk", "800")
    walk.browser.click("Apply")
    profile.check()
    expect(profile.message() == "", f"limiting the jerk says '{profile.message()}'")
    walk.browser.click("Next")
    search.check()
    shown = search.required("MAXIMUM_TORQUE")
    expected = per_acceleration * (60 - math.sqrt(2000))
    expect(close_to(shown, expected, 6), f"with the jerk limited the axis requires {shown} Nm, not {expected:.7g}")
