"""mekasto_walk_flycut.py - the flying cut-off: a belt axis whose carriage cuts a moving strand,
its cycle calculated from a given cut length and as the shortest one, refused when the cut
length leaves no time, sized by the motor search and kept in the saved project."""

from mekasto_walk_common import close_to, expect, fetch, near, png_size
from mekasto_walk_pages import (ApplicationSelectionPage, BELT, FlyingCutOffPage, MechanicsPage,
                                MotorSearchPage, Navigation, ProjectListPage, StartPage, open_project,
                                save_project)

# The worked cycle: the strand at 1 m/s, the carriage accelerating and braking at 1 m/s², 0.1 s to
# synchronise and 0.1 s to cut, no pause. Forward it accelerates 1 s over 0.5 m, runs 0.1 s and
# 0.1 s at 1 m/s (0.1 m each) and brakes 1 s over 0.5 m: 2.2 s over 1.2 m.
FC_WORKED = [("Speed of the material", "1", "m/s"), ("Synchronisation time", "0.1", "s"),
             ("Processing time", "0.1", "s"), ("Pause time", "0", "s"),
             ("Tolerable acceleration of the forward stroke", "1", "m/s²")]
# A cut every 5 m lasts 5 s (12 cuts a minute) and leaves 2.8 s for the triangular return over the
# 1.2 m: 1.4 s and 0.6 m each way, up to 2 * 0.6 / 1.4 = 0.857143 m/s at 0.857143 / 1.4 =
# 0.612245 m/s². The return runs back, so its distances and speeds are shown negative.
FC_PRESET_ROWS = [("Accelerate", 0.5, 1.0, 1.0, 0.0, 1.0), ("Constant speed", 0.1, 0.1, 0.0, 1.0, 1.0),
                  ("Constant speed", 0.1, 0.1, 0.0, 1.0, 1.0), ("Brake", 0.5, 1.0, 1.0, 1.0, 0.0),
                  ("Accelerate", 0.6, 1.4, 0.612245, 0.0, 0.857143), ("Brake", 0.6, 1.4, 0.612245, 0.857143, 0.0)]
# The shortest cycle with a triangular return at 1 m/s: back over 1.2 m in 2 * 1.2 / 1 = 2.4 s, so
# 4.6 s a cycle, 60 / 4.6 = 13.0435 cuts a minute, and the strand moves 4.6 m meanwhile, shown in
# the metric default unit of a length.
FC_OPTIMISED = {"Cycle time": (4.6, "s"), "Cuts per minute": (60 / 4.6, "1/min"), "Shortest cut length": (4600, "mm")}
# On a 50 mm pulley one motor revolution moves 0.05 pi m: the carriage travels 2.4 m in the 5 s of
# a cycle, 0.48 m/s or 0.48 / (0.05 pi) * 60 = 183.346 rpm on average; its top speed is the
# strand's 1 m/s, 381.972 rpm.
FC_REQUIRED = {"AVERAGE_SPEED": 183.346, "MAXIMUM_SPEED": 381.972}
FC_PROJECT = "Flying cut-off"


def fc_type_preset(page, distance):
    page.tab(page.PRESET)
    for quantity, value, unit in FC_WORKED:
        page.enter(quantity, value, unit)
    page.enter("Cut length (distance between two cuts)", distance, "m")


def fc_check_preset_cycle(walk, page):
    expect(page.message() == "", f"the calculation says '{page.message()}'")
    rows = page.phases()
    expect([row[0] for row in rows] == [row[0] for row in FC_PRESET_ROWS], f"the phase table holds {rows}")
    for row, (kind, distance, time_, acceleration, start, end) in zip(rows, FC_PRESET_ROWS):
        for shown, expected, what in ((row[1], distance, "distance"), (row[2], time_, "time"),
                                      (row[3], acceleration, "acceleration"), (row[4], start, "start speed"),
                                      (row[5], end, "end speed")):
            expect(near(shown.lstrip("+-"), expected, 5), f"the {kind} phase's {what} shows '{shown}', not {expected:g}")
    # The return stroke runs back: its distances are negative.
    expect(all(row[1].startswith("-") for row in rows[4:]), f"the return stroke's distances are {[r[1] for r in rows[4:]]}")
    expect(close_to(page.result("Cuts per minute"), 12) and page.unit_of("Cuts per minute") == "1/min",
           f"the cuts per minute show {page.result('Cuts per minute')} {page.unit_of('Cuts per minute')}")
    expect(close_to(page.result("Cycle time"), 5), f"the cycle time shows {page.result('Cycle time')}")


def fc_axis_to_its_page(walk):
    """A new project's belt-and-pulley axis with the flying cut-off: its mechanics (25 kg on a
    50 mm pulley of 0.0002 kg m^2, efficiency 0.9), then "Next" to the flying cut-off's page, which
    starts on the given cut length with a triangular return stroke, the linear law and a
    synchronisation time of 0.05 s, and no cycle yet; a trapezoidal return stroke asks for the
    back value chosen."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    walk.browser.click("New axis")
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics(BELT)
    selection.choose_profile("Flying cut-off")
    selection.next()
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", "25", "kg")
    mechanics.enter(BELT, "Pulley diameter", "50", "mm")
    mechanics.enter(BELT, "Moment of inertia of the pulleys", "0.0002", "kg·m²")
    mechanics.enter(BELT, "Efficiency", "0.9")
    mechanics.apply()
    walk.browser.click("Next")
    page = FlyingCutOffPage(walk)
    page.check()
    walk.browser.assert_text("No cycle yet")
    for choice, expected in (("Motion law", "Linear (constant acceleration)"), ("Shape of the return stroke", "Triangle"),
                             ("Given value of the return stroke", "Speed")):
        expect(page.chosen(choice) == expected, f"'{choice}' starts at '{page.chosen(choice)}'")
    expect(walk.browser.read_value("Synchronisation time") == "0.05",
           f"the synchronisation time starts at '{walk.browser.read_value('Synchronisation time')}'")
    # The triangle is fixed by distance and time: its back value can be neither chosen nor typed.
    # A trapeze asks for the one chosen, the speed unless the acceleration is.
    def back_choice_open():
        return walk.browser.driver.find_element("name", page.FIELDS + "VORGABE_GESCHWINDIGKEIT_BESCHLEUNIGUNG").is_enabled()
    back_fields = ("VORGABE_ZULAESSIGE_BESCHLEUNIGUNG_ZURUECK", "VORGABE_ZULAESSIGE_GESCHWINDIGKEIT_ZURUECK")
    expect(not back_choice_open(), "the triangle's back value can be chosen")
    expect(not any(page.shown(field) for field in back_fields), "the triangle asks for a back value")
    page.choose("Shape of the return stroke", "Trapeze")
    expect(back_choice_open(), "the trapeze's back value cannot be chosen")
    expect([page.shown(field) for field in back_fields] == [False, True], "the trapeze does not ask for its speed")
    page.choose("Given value of the return stroke", "Acceleration")
    expect([page.shown(field) for field in back_fields] == [True, False], "the trapeze does not ask for its acceleration")
    page.choose("Given value of the return stroke", "Speed")
    page.choose("Shape of the return stroke", "Triangle")
    expect(not any(page.shown(field) for field in back_fields), "the triangle asks for a back value again")


def fc_preset_cycle(walk):
    """The given cut length of 5 m with the worked values: the calculated cycle's six phases, 12
    cuts a minute in 5 s, and its picture drawn (a PNG the browser shows), also enlarged."""
    page = FlyingCutOffPage(walk)
    fc_type_preset(page, "5")
    page.calculate("Calculate the cycle")
    fc_check_preset_cycle(walk, page)
    picture = page.picture()
    expect(not picture.endswith("leer.gif"), f"the cycle's picture is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the picture is served as '{kind}'")
    expect(png_size(body) == (550, 210), f"the picture is {png_size(body)} pixels")
    loaded = walk.browser.driver.execute_script(
        "const picture = document.getElementById('MOTION_PROFILE_IMAGE');"
        "return picture.complete && picture.naturalWidth;")
    expect(loaded == 550, f"the browser shows the picture {loaded} pixels wide")
    # The enlarged picture (795 x 490) has its own page, and its button leads back.
    walk.browser.click("Enlarge the picture")
    walk.browser.assert_heading("Motion profile of the flying cut-off, enlarged")
    kind, body = fetch(walk.browser.driver.find_element("id", "MOTION_PROFILE_BIG_IMAGE").get_attribute("src"))
    expect(kind.startswith("image/png") and png_size(body) == (795, 490), f"the enlarged picture is {kind}")
    walk.browser.click("Back to the motion profile")
    page.check()
    page.show_tab()


def fc_cut_length_too_short(walk):
    """A cut every 0.2 m lasts 0.2 s, which synchronisation and processing already take: the page
    says so and has no cycle left, so that no profile contradicts what it shows."""
    page = FlyingCutOffPage(walk)
    page.enter("Cut length (distance between two cuts)", "0.2", "m")
    page.calculate("Calculate the cycle")
    message = page.message()
    expect(message.startswith("The cycle time of 0.2") and "too short" in message,
           f"a cut length of 0.2 m says '{message}'")
    expect(page.phases() == [], f"the refused cycle left the phases {page.phases()}")
    walk.browser.assert_text("No cycle yet")


def fc_shortest_cycle(walk):
    """The tab of the shortest cut length: a trapezoidal return stroke asks for its back
    acceleration and speed, a triangular one for the value it is limited by; with the worked
    values and a return at 1 m/s the shortest cycle lasts 4.6 s over a cut length of 4.6 m."""
    page = FlyingCutOffPage(walk)
    page.tab(page.OPTIMISATION)
    page.choose("Shape of the return stroke", "Trapeze")
    expect(page.shown("OPTIMIERUNG_BESCHLEUNIGUNG") and page.shown("OPTIMIERUNG_GESCHWINDIGKEIT"),
           "the trapeze does not ask for both back values")
    expect(not page.shown("OPTIMIERUNG_GESCHWINDIGKEIT_BESCHLEUNIGUNG"), "the trapeze offers a choice of back values")
    page.choose("Shape of the return stroke", "Triangle")
    expect(page.shown("OPTIMIERUNG_GESCHWINDIGKEIT") and not page.shown("OPTIMIERUNG_BESCHLEUNIGUNG"),
           "the triangle limited by its speed shows other back fields")
    for quantity, value, unit in FC_WORKED:
        page.enter(quantity, value, unit)
    page.enter("Tolerable speed of the return stroke", "1", "m/s")
    page.calculate("Calculate the shortest cycle")
    expect(page.message() == "", f"the shortest cycle says '{page.message()}'")
    for quantity, (expected, unit) in FC_OPTIMISED.items():
        shown = (page.result(quantity), page.unit_of(quantity))
        expect(close_to(shown[0], expected) and shown[1] == unit, f"'{quantity}' shows {shown}, not {expected:g} {unit}")
    expect(len(page.phases()) == 6, f"the shortest cycle has the phases {page.phases()}")
    page.show_tab()


def fc_preset_cycle_again(walk):
    """Back on the given cut length, 5 m typed again: the calculate button brings back its six
    phases."""
    page = FlyingCutOffPage(walk)
    fc_type_preset(page, "5")
    page.calculate("Calculate the cycle")
    fc_check_preset_cycle(walk, page)


def fc_motor_search(walk):
    """"Next" opens the motor search with what the cycle requires of a motor on the 50 mm pulley;
    "Back" returns to the flying cut-off's page, and the search finds drives, one row each."""
    walk.browser.click("Next")
    search = MotorSearchPage(walk)
    search.check()
    for element, expected in FC_REQUIRED.items():
        shown = search.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    walk.browser.click("Back")
    FlyingCutOffPage(walk).check()
    expect(len(FlyingCutOffPage(walk).phases()) == 6, "back from the search the cycle is gone")
    walk.browser.click("Next")
    search.check()
    walk.browser.click("Search for drives")
    search.check()
    rows = search.rows()
    expect(len(rows) > 1, f"the search found no drive: {rows}")
    expect(all(row[0] for row in rows), f"the result table has an empty row: {rows}")
    walk.fc_rows = rows


def fc_saved_and_reopened(walk):
    """The drive taken, the project saved, a new one started and the saved one opened: the axis's
    flying cut-off page shows the same inputs, results and cycle."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    projects = ProjectListPage(walk)
    expect(save_project(walk, FC_PROJECT), "saving a project without a file asked for no name")
    StartPage(walk).active_project(FC_PROJECT)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, FC_PROJECT)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    MechanicsPage(walk).check(BELT)
    walk.browser.click("Next")
    page = FlyingCutOffPage(walk)
    page.check()
    page.tab(page.PRESET)
    expect(walk.browser.read_value("Cut length (distance between two cuts)") == "5",
           f"the reopened cut length is '{walk.browser.read_value('Cut length (distance between two cuts)')}'")
    fc_check_preset_cycle(walk, page)
