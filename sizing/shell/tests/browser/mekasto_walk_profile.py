"""mekasto_walk_profile.py - the walk's steps on the motion profile page: the trapeze, the
direction buttons, the jerk limit, the decimal comma and the page in German."""


import math
import os

from mekasto_walk_common import expect, fetch, fits_the_window, near, png_size
from mekasto_walk_pages import (ApplicationSelectionPage, BELT, LanguagesPage, MechanicsPage,
                                MotionProfilePage, MotorSearchPage, Navigation, ProjectListPage, StartPage,
                                open_project, save_project)
from mekasto_walk_mechanics import new_belt_axis_in_a_new_project


# ---- The motion profile of a linear axis ----

# A trapeze from standstill over 1 m in 2 s at a top speed of 0.75 m/s: the constant part lasts
# t_c = 2 s - 2 t_a with 0.75 (t_a + t_c) = 1 m, so t_a = 2/3 s on each ramp, a = 0.75 / (2/3)
# = 1.125 m/s^2, the ramps cover 0.25 m each and the constant-speed phase 0.5 m.
TRAPEZE_PHASES = [("Accelerate", 0.25, 2 / 3, 1.125, 0.0, 0.75),
                  ("Constant speed", 0.5, 2 / 3, 0.0, 0.75, 0.75),
                  ("Brake", 0.25, 2 / 3, 1.125, 0.75, 0.0)]


def check_trapeze_phases(page, moved_mass):
    rows = page.phases()
    expect([row[0] for row in rows] == [phase[0] for phase in TRAPEZE_PHASES],
           f"the phase table holds {[row[0] for row in rows]}")
    for row, (kind, distance, time_, acceleration, start, end) in zip(rows, TRAPEZE_PHASES):
        for shown, expected, what in ((row[2], distance, "distance"), (row[3], time_, "time"),
                                      (row[4], acceleration, "acceleration"), (row[5], start, "start speed"),
                                      (row[6], end, "end speed"), (row[7], moved_mass, "mass")):
            expect(near(shown.lstrip("+-"), expected, 3),
                   f"the {kind} phase's {what} shows '{shown}', not {expected:g}")


def linear_axis_to_the_motion_profile(walk):
    """A new belt-and-pulley axis with the standard profile: its mechanics (10 kg on a 50 mm
    pulley), then "Next" to the motion profile, which has no phase yet."""
    new_belt_axis_in_a_new_project(walk)
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", "10", "kg")
    mechanics.enter(BELT, "Pulley diameter", "50", "mm")
    mechanics.apply()
    walk.browser.click("Next")
    page = MotionProfilePage(walk)
    page.check()
    walk.browser.assert_text("The profile has no phase yet.")
    expect(page.headings() == ["Phase", "Name", "Distance [m]", "Time [s]", "Acceleration [m/s²]",
                               "Start speed [m/s]", "End speed [m/s]", "Moved mass [kg]", "Process force [N]"],
           f"the phase table's headings are {page.headings()}")


def trapeze_inserted(walk):
    """The trapeze tab: time, distance and top speed given, the acceleration worked out; inserted,
    the table shows its three phases and the picture is drawn (a PNG of 550 x 210)."""
    page = MotionProfilePage(walk)
    page.tab("Trapeze")
    walk.browser.assert_text("Accelerate, move at constant speed, brake to a standstill")
    page.tick("TIME_TRAPEZE_CHECKED")
    page.tick("DISTANCE_TRAPEZE_CHECKED")
    page.tick("SPEED_TRAPEZE_CHECKED")
    page.tick("ACCELERATION_TRAPEZE_CHECKED", False)
    page.enter("Time", "2", "s")
    page.enter("Distance", "1", "m")
    page.enter("Top speed", "0.75", "m/s")
    walk.browser.click("Insert the trapeze")
    page.check()
    expect(page.message() == "", f"inserting the trapeze says '{page.message()}'")
    check_trapeze_phases(page, 10.0)
    picture = page.picture()
    expect(not picture.endswith("leer.gif"), f"the profile's picture is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the picture is served as '{kind}'")
    expect(png_size(body) == (550, 210), f"the picture is {png_size(body)} pixels")
    loaded = walk.browser.driver.execute_script(
        "const picture = document.getElementById('MOTION_PROFILE_IMAGE');"
        "return picture.complete && picture.naturalWidth;")
    expect(loaded == 550, f"the browser shows the picture {loaded} pixels wide")


DIRECTION_CHOICES = ("DIRECTION", "DIRECTION_TRAPEZE", "DIRECTION_ONETHIRD_TRAPEZE", "DIRECTION_TRIANGLE")


def direction_buttons(page):
    """For each tab's direction choice: (chosen value, whether its buttons take a click)."""
    states = {}
    for key in DIRECTION_CHOICES:
        buttons = page.browser.driver.find_elements(
            "css selector", f"input[type=radio][name='{page.FIELDS}{key}']")
        expect(len(buttons) == 2, f"the direction choice '{key}' has {len(buttons)} buttons")
        chosen = [button.get_attribute("value") for button in buttons if button.is_selected()]
        enabled = {button.is_enabled() for button in buttons}
        expect(len(enabled) == 1, f"the direction choice '{key}' has open and greyed buttons")
        states[key] = (chosen[0] if chosen else "", enabled.pop())
    return states


def show_direction_buttons(page):
    """Scrolls the shown tab's direction choice into the window, where a user looks for it."""
    groups = [page.browser.driver.find_element("id", page.FIELDS + key) for key in DIRECTION_CHOICES]
    shown = [group for group in groups if group.is_displayed()]
    expect(shown, "no tab's direction choice is shown")
    page.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", shown[0])


def direction_kept_while_the_axis_moves(walk):
    """After the trapeze the axis stands, so a new phase may go either way: the direction buttons
    of every tab are open. A phase that accelerates backwards to 0.5 m/s leaves the axis moving:
    the next phase must go on the same way, so every tab's direction shows "Back (down)" greyed."""
    page = MotionProfilePage(walk)
    for key, (_, enabled) in direction_buttons(page).items():
        expect(enabled, f"the direction choice '{key}' is greyed while the axis stands")
    page.tab("Single phase")
    page.browser.choose("Kind of phase", "Accelerate")
    for box in PHASE_CHECKS:
        page.tick(box, box in ("TIME_CHECKED", "ENDSPEED_CHECKED"))
    page.browser.choose(page.FIELDS + "DIRECTION", "Back (down)")
    page.enter("Time", "0.5", "s")
    page.enter("End speed", "0.5", "m/s")
    page.browser.click("Insert the phase")
    page.check()
    expect(page.message() == "", f"inserting the backward phase says '{page.message()}'")
    expect(len(page.phases()) == 4, f"the table holds {page.phases()}")
    for key, (chosen, enabled) in direction_buttons(page).items():
        expect(not enabled, f"the direction choice '{key}' is open while the axis moves")
        expect(chosen == "DOWN", f"the direction choice '{key}' shows '{chosen}' after a backward phase")
    show_direction_buttons(page)


def direction_free_again_at_rest(walk):
    """Deleting the backward phase leaves the trapeze, which ends at a standstill: the direction
    buttons open again."""
    page = MotionProfilePage(walk)
    page.browser.click_and_confirm("Delete the chosen phase")
    page.check()
    expect(len(page.phases()) == 3, f"after the deletion the table holds {page.phases()}")
    for key, (_, enabled) in direction_buttons(page).items():
        expect(enabled, f"the direction choice '{key}' stays greyed once the axis stands again")
    show_direction_buttons(page)


# ---- The CAM tab ----

def write_cam_table(path, lines=1024):
    """A CAM table as the CAM design tool writes it: the slave positions of one cycle at equal time
    steps, in percent of the move; here a cycloid, which starts and ends at rest."""
    positions = []
    for step in range(1, lines + 1):
        share = step / lines
        positions.append(f"<double>{100 * (share - math.sin(2 * math.pi * share) / (2 * math.pi)):.17g}</double>")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write('<?xml version="1.0"?>\n<CamDocument><SlavePositionArray>\n' + "\n".join(positions)
                     + "\n</SlavePositionArray></CamDocument>\n")
    return path


def cam_move_typed(walk, path):
    """The CAM tab's fields: the file chosen, a move of 0.5 m in 1 s named "CAM move"; then the
    insert button."""
    page = MotionProfilePage(walk)
    walk.browser.choose_file("File of the CAM table", path)
    page.browser.choose(page.FIELDS + "DIRECTION_CAM_IMPORT", "Forward (up)")
    walk.browser.type_into(page.FIELDS + "NAME_CAM_IMPORT", "CAM move")
    page.enter("Time", "1", "s")
    page.enter("Distance", "0.5", "m")
    walk.browser.click("Insert the CAM table")
    page.check()


def cam_files_refused(walk):
    """The CAM tab refuses what is no CAM table: an XML file of notes chosen in its file field
    shows the reader's message, a file above 1 MB (sent as binary) the bound's; the profile keeps
    its trapeze."""
    page = MotionProfilePage(walk)
    before = page.phases()
    page.tab("CAM table")
    walk.browser.assert_text("A move that follows a CAM table")
    notes = os.path.join(walk.browser.work, "notes.xml")
    with open(notes, "w", encoding="utf-8") as stream:
        stream.write('<?xml version="1.0"?>\n<Notes><Note/><Note>This is no CAM table.</Note></Notes>\n')
    too_large = os.path.join(walk.browser.work, "too-large.bin")
    with open(too_large, "wb") as stream:
        stream.write(b"\0" * (1024 * 1024 + 1))
    for path, message in ((notes, "The file is no CAM table in the expected format."),
                          (too_large, "The chosen file is larger than 1 MB, too large for a CAM table.")):
        cam_move_typed(walk, path)
        expect(page.message() == message, f"inserting {os.path.basename(path)} says '{page.message()}'")
        expect(page.phases() == before, f"after {os.path.basename(path)} the table holds {page.phases()}")


def cam_table_inserted(walk):
    """A CAM table file the walk writes, chosen in the CAM tab's file field, moves 0.5 m in 1 s:
    inserted after the trapeze, the table gains one group of phases named "CAM move", whose
    distances and times add up to the move's, from rest to rest, and the picture shows them."""
    page = MotionProfilePage(walk)
    before = page.phases()
    cam_move_typed(walk, write_cam_table(os.path.join(walk.browser.work, "cam-table.xml")))
    expect(page.message() == "", f"inserting the CAM table says '{page.message()}'")
    rows = page.phases()
    expect(rows[:len(before)] == before, f"the CAM table changed the trapeze's rows: {rows[:len(before)]}")
    added = rows[len(before):]
    expect(len(added) > 1 and all(row[1] == "CAM move" for row in added),
           f"the CAM table added the rows {added}")
    distance = sum(float(row[2].lstrip("+-")) for row in added)
    duration = sum(float(row[3]) for row in added)
    expect(near(distance, 0.5, 3) and near(duration, 1.0, 3),
           f"the CAM group covers {distance:g} m in {duration:g} s, not 0.5 m in 1 s")
    # The group follows the table in coarse steps, so it comes to rest within a small share of
    # its top speed (2 x 0.5 m / 1 s for the cycloid).
    speeds = [float(row[6].lstrip("+-")) for row in added]
    expect(all(not row[2].startswith("-") for row in added), f"the CAM group does not go forward: {added}")
    expect(near(added[0][5], 0.0, 3) and speeds[-1] < 0.02 * max(speeds) and near(max(speeds), 1.0, 1),
           f"the CAM group runs from {added[0][5]} to {added[-1][6]} m/s, at most {max(speeds):g} m/s")
    expect(not page.picture().endswith("leer.gif"), f"the profile's picture is '{page.picture()}'")
    picture = page.browser.driver.find_element("id", "MOTION_PROFILE_IMAGE")
    page.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", picture)


def cam_group_deleted(walk):
    """The CAM group, still the chosen one, goes with its delete button; the trapeze stays, and the
    CAM tab is ready for the next table."""
    page = MotionProfilePage(walk)
    walk.browser.click_and_confirm("Delete the chosen CAM group")
    page.check()
    check_trapeze_phases(page, 10.0)
    # The tab itself, as a user comes back to it for the next table.
    page.tab("CAM table")
    tab = page.browser.driver.find_element("id", "TAB_CAM_IMPORT")
    expect(tab.is_displayed(), "the CAM tab is not shown after a click on it")
    page.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'start'});", tab)


def jerk_report(walk):
    """The details button makes the jerk-data report, an RTF file linked from the page; any other
    action takes the link away again."""
    walk.browser.click("Make the jerk-data report")
    page = MotionProfilePage(walk)
    page.check()
    link = walk.browser.driver.find_element("id", "JERK_REPORT")
    expect(link.text.strip() == "Open the jerk-data report (RTF)", f"the report's link reads '{link.text}'")
    address = link.get_attribute("href")
    expect(address.endswith(".rtf"), f"the report's link leads to '{address}'")
    _, body = fetch(address)
    expect(body.startswith(b"{\\rtf"), f"the report starts with {body[:16]!r}")
    expect(b"Jerk data of the motion profile" in body, "the report has no title")
    walk.browser.click("Apply")
    expect(not walk.browser.driver.find_elements("id", "JERK_REPORT"), "the report's link stays after Apply")


def motion_laws_greyed_while_the_jerk_is_limited(walk):
    """Limiting the jerk allows the linear motion law alone: the law choices of every tab are
    greyed, and clicking another law leaves the linear one chosen."""
    page = MotionProfilePage(walk)
    page.tick("JERK_ENABLED")
    walk.browser.type_into("Jerk", "100")
    walk.browser.click("Apply")
    page.check()
    expect(page.message() == "", f"limiting the jerk says '{page.message()}'")
    for key in ("MOTION_LAW", "MOTION_LAW_TRAPEZE", "MOTION_LAW_ONETHIRD_TRAPEZE", "MOTION_LAW_TRIANGLE"):
        choice = page.law_choice(key)
        expect(not choice.is_enabled(), f"the law choice '{key}' is open while the jerk is limited")
        expect(choice.get_attribute("value") == "LAW_LINEAR", f"the law choice '{key}' shows '{choice.get_attribute('value')}'")
    chosen = page.click_law("MOTION_LAW_TRAPEZE", "Polynomial of degree 5")
    expect(chosen == "LAW_LINEAR", f"a click on the greyed law choice chose '{chosen}'")
    colour = walk.browser.driver.execute_script(
        "return getComputedStyle(arguments[0]).color;", page.law_choice("MOTION_LAW_TRAPEZE"))
    open_colour = walk.browser.driver.execute_script(
        "return getComputedStyle(arguments[0]).color;", walk.browser.driver.find_element("name", page.FIELDS + "TIME_TRAPEZE_UNIT"))
    expect(colour != open_colour, f"the greyed law choice is drawn in the colour of an open one ({colour})")


def motion_laws_open_without_the_jerk_limit(walk):
    """Without the limit every law can be chosen again."""
    page = MotionProfilePage(walk)
    page.tick("JERK_ENABLED", False)
    walk.browser.click("Apply")
    page.check()
    choice = page.law_choice("MOTION_LAW_TRAPEZE")
    expect(choice.is_enabled(), "the law choice stays greyed without the jerk limit")
    chosen = page.click_law("MOTION_LAW_TRAPEZE", "Polynomial of degree 5")
    expect(chosen == "LAW_POLYNOM_5", f"a click on the open law choice chose '{chosen}'")
    page.click_law("MOTION_LAW_TRAPEZE", "Linear (constant acceleration)")


def motion_profile_saved_and_reopened(walk):
    """Saved with the new axis, the project opened again shows the axis's three phases."""
    saved = "Trapeze axis"
    expect(save_project(walk, saved, button="Save with the new axis"), "saving asked for no name")
    MotionProfilePage(walk).check()
    Navigation(walk).go("Project organisation")
    StartPage(walk).active_project(saved)
    projects = ProjectListPage(walk)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, saved)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    MechanicsPage(walk).check(BELT)
    walk.browser.click("Next")
    page = MotionProfilePage(walk)
    page.check()
    check_trapeze_phases(page, 10.0)


def motion_profile_next_and_back(walk):
    """"Next" leads to the motor search, whose "Back" returns to the profile; the profile's "Back"
    returns to the mechanics page."""
    walk.browser.click("Next")
    MotorSearchPage(walk).check()
    walk.browser.click("Back")
    page = MotionProfilePage(walk)
    page.check()
    check_trapeze_phases(page, 10.0)
    walk.browser.click("Back")
    MechanicsPage(walk).check(BELT)


def motion_profile_in_german(walk):
    """With German pages the axis's motion profile speaks German, and its phase table, whose
    German headings hold long words, still fits the window of 1280 pixels."""
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("Deutsch")
    Navigation(walk).go("Project organisation")
    walk.browser.choose("Achse wählen", "0")
    walk.browser.click("Achse bearbeiten")
    walk.browser.click("Weiter")
    walk.browser.assert_heading("Mechanik")
    walk.browser.click("Weiter")
    walk.browser.assert_title("Bewegungsprofil - Mekasto")
    page = MotionProfilePage(walk)
    # Soft hyphens mark where a heading's long word may break; a reader sees none unbroken.
    headings = [heading.replace("\xad", "") for heading in page.headings()]
    expect(headings == ["Phase", "Name", "Weg [m]", "Zeit [s]", "Beschleunigung [m/s²]", "Anfangsgeschwindigkeit [m/s]",
                        "Endgeschwindigkeit [m/s]", "Bewegte Masse [kg]", "Prozesskraft [N]"],
           f"the German phase table's headings are {headings}")
    kinds = [row[0] for row in page.phases()]
    expect(kinds == ["Beschleunigen", "Konstante Geschwindigkeit", "Bremsen"], f"the German phases are {kinds}")
    expect(fits_the_window(walk.browser), "the German motion profile is wider than the window")


def motion_profile_numbers_with_the_decimal_comma(walk):
    """German pages write their numbers with the decimal comma: the trapeze's ramps in the phase
    table cover 0,25 m at 1,125 m/s². A time typed with the comma on the single-phase tab is taken
    as that number: after "Übernehmen" the field shows 0,75 again, not 0 or 75."""
    page = MotionProfilePage(walk)
    rows = page.phases()
    distances = [row[2].lstrip("+-") for row in rows]
    expect(distances == ["0,25", "0,5", "0,25"], f"the German phase table's distances are {distances}")
    expect(rows[0][4].lstrip("+-") == "1,125", f"the German phase table's first acceleration is '{rows[0][4]}'")
    expect(rows[1][6].lstrip("+-") == "0,75", f"the German phase table's top speed is '{rows[1][6]}'")
    # The requirement summary too: 1 m in 2 s on a pulley of 50 mm is 0.5 / (pi 0.05) 60 rpm.
    walk.browser.assert_text("Mittlere Drehzahl 190,986 [rpm]")
    page.tab("Einzelne Phase")
    walk.browser.type_into(page.FIELDS + "TIME", "0,75")
    walk.browser.click("Übernehmen")
    walk.browser.assert_title("Bewegungsprofil - Mekasto")
    shown = walk.browser.driver.find_element("id", page.FIELDS + "TIME").get_attribute("value")
    # Read as text with the point's rules, "0,75" would have come back as 0.
    expect(shown == "0,75", f"the time typed as 0,75 comes back as '{shown}'")


def mechanics_take_the_decimal_comma(walk):
    """The German mechanics page takes a mass typed with the comma: 10,5 kg on the 50 mm pulley
    give the load (0.025 m)² 10.5 kg = 0.0065625 kg·m² = 65,625 kg·cm² at the motor shaft. The
    mass goes back to 10 kg afterwards."""
    walk.browser.click("Zurück")
    walk.browser.assert_heading("Mechanik")
    page = MechanicsPage(walk)
    group = page.groups()[0]
    shaft = "Last an der Motorwelle (berechnet)"
    page.enter(group, "Bewegte Masse", "10,5")
    walk.browser.click("Übernehmen")
    walk.browser.assert_heading("Mechanik")
    mass = page.value(group, "Bewegte Masse")
    expect(mass == ("10,5", "kg"), f"the mass typed as 10,5 kg comes back as {mass}")
    number, unit = page.value(shaft, "Trägheitsmoment der Last")
    expect("," in number and near(number.replace(",", "."), 65.625) and unit == "kg·cm²",
           f"the load's inertia for 10,5 kg shows {number} {unit}, not 65,625 kg·cm²")
    page.enter(group, "Bewegte Masse", "10")
    walk.browser.click("Übernehmen")
    expect(page.value(group, "Bewegte Masse")[0] == "10", "the mass did not go back to 10 kg")
PHASE_CHECKS = ("TIME_CHECKED", "PHASE_DISTANCE_CHECKED", "ENDSPEED_CHECKED", "PHASE_ACCELERATION_CHECKED")
