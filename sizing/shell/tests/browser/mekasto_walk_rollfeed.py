"""mekasto_walk_rollfeed.py - the intermittent roll feed: a roller feed's feed stroke calculated
on its profile page, its feed table with the diagram, a refused speed, and the page kept in the
saved project."""

from mekasto_walk_common import close_to, expect, fetch, near, png_size
from mekasto_walk_pages import (ApplicationSelectionPage, MechanicsKindPage, Navigation, ProjectListPage,
                                MotorSearchPage, RollFeedPage, StartPage, open_project, save_project)

# The worked stroke: 1 m/s, 4 m/s², 0.05 s to settle, law linear. The ramps take v/a = 0.25 s over
# a t^2 / 2 = 0.125 m each, so 1 m is a trapeze of 2 * 0.25 + 0.75 / 1 = 1.25 s; with the settling
# 1.3 s. With the feed angle 90 of the 360 of a cycle, the cycle lasts 4 * 1.3 = 5.2 s: 60 / 5.2 =
# 11.5385 strokes a minute and a rest of 3.9 s.
RF_WORKED = [("Speed", "1", "m/s"), ("Acceleration", "4", "m/s²"), ("Settling time", "0.05", "s"),
             ("Smallest feed length", "0.1", "m"), ("Largest feed length", "1", "m"),
             ("Feed angle (share of the 360° cycle)", "90", None)]
RF_PHASES = [("Accelerate", 0.125, 0.25), ("Constant speed", 0.75, 0.75), ("Brake", 0.125, 0.25),
             ("Wait", 0, 0.05), ("Wait", 0, 3.9)]
RF_STROKE_RATE = 60 / 5.2
# From 0.1 m to 0.5 m in ten steps of 0.04 m: eleven rows; up to 0.25 m the ramps take the whole
# length (triangles), from 0.26 m on there is a constant run.
RF_LENGTHS = [0.1 + 0.04 * i for i in range(11)]
RF_PROJECT = "Roll feed"


def rf_axis_to_its_page(walk):
    """A new project's roller feed with the intermittent feed: the roller feed's mechanics page
    (feed rollers of 100 mm, material 500 mm wide), then "Next" to the roll feed's page, which
    starts on the motion-profile tab with the linear law, the feed angle and no feed yet."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    walk.browser.click("New axis")
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics("Roller feed")
    selection.choose_profile("Intermittent feed")
    selection.next()
    walk.browser.assert_heading("Mechanics of the roller feed")
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Roller feed and material", "Diameter of the feed rollers", "100")
    mechanics.enter("Roller feed and material", "Width of the material", "500")
    mechanics.apply()
    mechanics.next()
    page = RollFeedPage(walk)
    page.check()
    walk.browser.assert_text("No feed yet")
    expect(page.shown_tab() == "BEWEGUNGSPROFIL", f"the page starts on the tab '{page.shown_tab()}'")
    expect(page.chosen("Motion law") == "Linear (constant acceleration)", f"the law starts at '{page.chosen('Motion law')}'")
    expect(page.chosen("Cycle given by") == "Feed angle", f"the cycle starts given by '{page.chosen('Cycle given by')}'")
    expect(not page.shown("BEWEGUNGSPROFIL.FEED_TIME"), "the feed angle's page asks for the pressing time")


def rf_worked_feed(walk):
    """The worked stroke calculated: its five phases, 11.5385 strokes a minute, and its picture."""
    page = RollFeedPage(walk)
    for quantity, value, unit in RF_WORKED:
        page.enter(quantity, value, unit)
    page.calculate("Calculate the feed")
    expect(page.message() == "", f"the calculation says '{page.message()}'")
    rows = page.phases()
    expect([row[0].split("/")[0] for row in rows] == [kind for kind, _, _ in RF_PHASES], f"the phase table holds {rows}")
    for row, (kind, distance, time_) in zip(rows, RF_PHASES):
        expect(near(row[1], distance, 5) and near(row[2], time_, 5), f"the {kind} phase shows {row}")
    expect(close_to(page.result("Stroke rate"), RF_STROKE_RATE) and walk.browser.read_value("Stroke rate").startswith("11.5385"),
           f"the stroke rate shows '{walk.browser.read_value('Stroke rate')}'")
    page.show_tab()


def rf_feed_table(walk):
    """The largest length 0.5 m, calculated again; the feed table's tab: eleven rows from 0.1 m to
    0.5 m, triangles then trapezes, and the diagram of the feed length over the stroke rate (a PNG
    of 775 x 270 the browser shows)."""
    page = RollFeedPage(walk)
    page.enter("Largest feed length", "0.5", "m")
    page.calculate("Calculate the feed")
    page.tab(page.FEED_TABLE)
    expect(page.shown_tab() == "VORSCHUBTABELLE", f"the feed table's tab shows '{page.shown_tab()}'")
    rows = page.feed_rows()
    expect(len(rows) == 11, f"the feed table has {len(rows)} rows: {rows}")
    for row, length in zip(rows, RF_LENGTHS):
        number, unit = row[0].split(" ", 1)
        expect(near(number, length, 5) and unit == "m", f"a row's length is '{row[0]}', not {length:g} m")
    shapes = [row[5] for row in rows]
    expect(shapes == ["Triangle"] * 4 + ["Trapeze"] * 7, f"the rows' shapes are {shapes}")
    picture = page.diagram()
    expect(not picture.endswith("leer.gif"), f"the feed diagram is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the diagram is served as '{kind}'")
    expect(png_size(body) == (775, 270), f"the diagram is {png_size(body)} pixels")
    loaded = walk.browser.driver.execute_script(
        "const picture = document.getElementById('VORSCHUBTABELLE_IMAGE');"
        "return picture.complete && picture.naturalWidth;")
    expect(loaded == 775, f"the browser shows the diagram {loaded} pixels wide")
    page.show_tab()


def rf_zero_speed(walk):
    """A speed of 0 is refused with its message, and the profile has no phases; the worked speed
    again brings the feed back."""
    page = RollFeedPage(walk)
    page.tab(page.PROFILE)
    page.enter("Speed", "0", "m/s")
    page.calculate("Calculate the feed")
    expect(page.message() == "Please enter a speed greater than 0.", f"a speed of 0 says '{page.message()}'")
    walk.browser.assert_text("No feed yet")
    page.enter("Speed", "1", "m/s")
    page.calculate("Calculate the feed")
    expect(page.message() == "", f"the calculation says '{page.message()}'")


def rf_saved_and_reopened(walk):
    """The feed table's tab shown and the project saved; a new project, then the saved one opened:
    the axis's roll-feed page shows the same tab and the same eleven rows."""
    page = RollFeedPage(walk)
    page.tab(page.FEED_TABLE)
    # The tab shown is posted with the page's next event.
    walk.browser.click("Apply")
    page.check()
    expect(save_project(walk, RF_PROJECT, button="Save with the new axis"), "saving asked for no name")
    page.check()
    Navigation(walk).go("Project organisation")
    StartPage(walk).active_project(RF_PROJECT)
    projects = ProjectListPage(walk)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, RF_PROJECT)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    walk.browser.assert_heading("Mechanics of the roller feed")
    MechanicsKindPage(walk).next()
    page = RollFeedPage(walk)
    page.check()
    expect(page.shown_tab() == "VORSCHUBTABELLE", f"the reopened page shows the tab '{page.shown_tab()}'")
    rows = page.feed_rows()
    expect(len(rows) == 11, f"the reopened feed table has {len(rows)} rows")


# The strip and rollers of the motor search: feed rollers of 0.1 m driven directly (the page has
# no gear ratio line, so the ratio is 1) at η 0.9 and μ 0.2, a steel strip of 500 mm by 1 mm, 2 m in
# the machine and 1 m in the loop: 7850 kg/m³ x 0.5 m x 0.001 m x 3 m = 11.775 kg. The top speed of
# 1 m/s turns the motor at 60 / (π x 0.1) = 190.986 1/min; the strip's inertia at the motor is
# 11.775 x (0.1 / 2)² = 0.0294375 kg·m². The largest torque is the stroke's acceleration of 4 m/s²,
# α = 2 x 4 / 0.1 = 80 rad/s², through η with the simulated motor's 0.0002 kg·m², plus the strip's
# friction 0.2 x 11.775 x 9.81 x 0.1 / (2 x 0.9) and the loop's weight 3.925 x 9.81 x 0.1 / (2 x 0.9):
# (0.0294375 / 0.9 + 0.0002) x 80 + 1.28348 + 2.13913 = 6.05527 Nm.
RF_STRIP = [("Efficiency", "0.9"), ("Friction coefficient of the guide", "0.2"),
            ("Thickness of the material", "1"), ("Density of the material", "7.85"),
            ("Length of material in the machine", "2000"), ("Length of material in the loop", "1000")]
RF_REQUIRED = {"MAXIMUM_SPEED": 190.986, "MAXIMUM_INERTIA": 0.0294375, "MAXIMUM_TORQUE": 6.05527}


def rf_motor_search(walk):
    """Back to the roller feed's mechanics to give the strip, then through the roll-feed page
    "Next" to the rotary motor search: the speed and inertia worked out by hand, torques above 0
    and an average speed below the top."""
    walk.browser.click("Back")
    walk.browser.assert_heading("Mechanics of the roller feed")
    mechanics = MechanicsKindPage(walk)
    for quantity, value in RF_STRIP:
        mechanics.enter("Roller feed and material", quantity, value)
    mechanics.apply()
    mechanics.next()
    RollFeedPage(walk).check()
    walk.browser.click("Next")
    search = MotorSearchPage(walk)
    search.check()
    for element, expected in RF_REQUIRED.items():
        shown = search.required(element)
        expect(close_to(shown, expected, 5), f"{element} shows {shown}, not {expected:g}")
    for element in ("AVERAGE_SPEED", "EFFECTIVE_TORQUE"):
        shown = search.required(element)
        expect(float(shown) > 0, f"{element} shows {shown}")
    expect(float(search.required("AVERAGE_SPEED")) < RF_REQUIRED["MAXIMUM_SPEED"], "the average speed is below the top")
    walk.browser.driver.execute_script("document.getElementById('ASSUMED_MOTOR_INERTIA').scrollIntoView(false);")


def rf_search_drives(walk):
    """"Search for drives" judges every drive on every load case of the feed table and keeps one
    row per drive that carries them all."""
    search = MotorSearchPage(walk)
    walk.browser.click("Search for drives")
    search.check()
    rows = search.rows()
    expect(len(rows) > 1, f"the search found no drive: {rows}")
    expect(all(row[0] for row in rows), f"the result table has an empty row: {rows}")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView();")
