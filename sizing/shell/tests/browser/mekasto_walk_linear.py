"""mekasto_walk_linear.py - a linear motor: an axis that a linear motor moves directly, sized from
its mechanics and typed phases to the linear motors that carry it, taken into the project, saved
and reopened."""

from mekasto_walk_common import close_to, expect
from mekasto_walk_pages import (ApplicationSelectionPage, LINEAR_MOTOR, LinearMotorSearchPage, MechanicsPage,
                                MotionProfilePage, Navigation, ProjectListPage, REPORT_BUTTON)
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
