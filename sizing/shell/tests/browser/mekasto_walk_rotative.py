"""mekasto_walk_rotative.py - the walk's steps on the motion-profile page of a rotary axis: the
page reached from a rotary table's mechanics, a trapeze, a refused phase, a CAM table chosen in
the browser, the profile saved and reopened, "Next" to the motor search and back, and the page in German."""

import os

from mekasto_walk_common import expect, fetch, fits_the_window, near, png_size
from mekasto_walk_pages import (ApplicationSelectionPage, LanguagesPage, MechanicsKindPage, MotorSearchPage,
                                Navigation, ProjectListPage, RotativeProfilePage, open_project, save_project)

ROTARY_TABLE = "Rotary table"
ROTARY_PROFILE = "Standard profile, rotary"
HEADINGS = ["Phase", "Name", "Angle [rad]", "Time [s]", "Angular acceleration [rad/s²]", "Start speed [rev/s]",
            "End speed [rev/s]", "Moment of inertia [kg·m²]", "Process torque [Nm]"]
GERMAN_HEADINGS = ["Phase", "Name", "Winkel [rad]", "Zeit [s]", "Drehbeschleunigung [rad/s²]",
                   "Anfangsdrehzahl [U/s]", "Enddrehzahl [U/s]", "Trägheitsmoment [kg·m²]", "Prozessmoment [Nm]"]
# The table's 2 kg·cm² and the workpiece's 3 kg·cm²: every phase turns 5 kg·cm² = 0.0005 kg·m².
AXIS_INERTIA = 0.0005
# A trapeze from standstill over 90 rad in 3 s at a top speed of 45 rad/s: 45 (3 s - t_a) = 90 rad
# gives ramps of t_a = 1 s over 22.5 rad each at 45 rad/s², and 45 rad at the top speed, which
# the table shows as 45 / 2 pi = 7.16197 revolutions per second.
TOP_SPEED = 45 / (2 * 3.141592653589793)
TRAPEZE_PHASES = [("Accelerate", "+", 22.5, 1.0, 45.0, 0.0, TOP_SPEED),
                  ("Constant speed", "+", 45.0, 1.0, 0.0, TOP_SPEED, TOP_SPEED),
                  ("Brake", "+", 22.5, 1.0, -45.0, TOP_SPEED, 0.0)]
PHASE_CHECKS = ("TIME_CHECKED", "ANGLE_CHECKED", "ENDSPEED_CHECKED", "ANGULAR_ACCELERATION_CHECKED")
CAM_TIME = 1.024
CAM_ANGLE = 6.28


def check_trapeze_rows(rows):
    kinds = [row[0] for row in rows[:3]]
    expect(kinds == [phase[0] for phase in TRAPEZE_PHASES], f"the phase table starts with {kinds}")
    for row, (kind, sign, angle, time_, acceleration, start, end) in zip(rows, TRAPEZE_PHASES):
        expect(row[2].startswith(sign), f"the {kind} phase's angle '{row[2]}' has no '{sign}'")
        for shown, expected, what in ((row[2], angle, "angle"), (row[3], time_, "time"),
                                      (row[4], acceleration, "angular acceleration"),
                                      (row[5], start, "start speed"), (row[6], end, "end speed"),
                                      (row[7], AXIS_INERTIA, "inertia"), (row[8], 0.0, "torque")):
            expect(near(shown.lstrip("+") if what != "angular acceleration" else shown, expected, 3),
                   f"the {kind} phase's {what} shows '{shown}', not {expected:g}")
    total = sum(float(row[2].lstrip("+")) for row in rows[:3])
    expect(near(total, 90.0), f"the trapeze's angles add up to {total:g}, not 90")


def show(walk, element_id, name):
    """Scrolls the element into the window and keeps a screenshot of it (with --screenshots)."""
    element = walk.browser.driver.find_element("id", element_id)
    walk.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", element)
    walk.snapshot(name)


def same_phases(shown, before):
    """Whether the table shows the phases it showed before: the same kinds and names, and each
    number the same to three significant places (the project file keeps fewer places than the
    table shows, and a rounding remainder of 1e-12 reads back as 0)."""
    if len(shown) != len(before):
        return False
    for row, old in zip(shown, before):
        if row[:2] != old[:2] or len(row) != len(old):
            return False
        for cell, old_cell in zip(row[2:], old[2:]):
            if cell[:1] == "+" and old_cell[:1] == "-" or cell[:1] == "-" and old_cell[:1] == "+":
                return False
            number, old_number = float(cell.lstrip("+")), float(old_cell.lstrip("+"))
            if abs(number - old_number) > 1e-3 * abs(old_number) + 1e-9:
                return False
    return True


def rotary_axis_to_its_motion_profile(walk):
    """A new project's rotary table with the standard rotary profile: its mechanics (a table of
    2 kg·cm² with a workpiece of 3 kg·cm²), then "Next" to the rotary axis's motion profile, which
    has no phase yet and names the unit of every column."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    walk.browser.click("New axis")
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics(ROTARY_TABLE)
    selection.choose_profile(ROTARY_PROFILE)
    selection.next()
    walk.browser.assert_heading("Mechanics")
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Table", "Moment of inertia of the table", "2")
    mechanics.enter("Workpiece on the table", "Moment of inertia of the workpiece", "3")
    mechanics.apply()
    mechanics.next()
    page = RotativeProfilePage(walk)
    page.check()
    walk.browser.assert_text("The profile has no phase yet.")
    expect(page.headings() == HEADINGS, f"the phase table's headings are {page.headings()}")


def rotative_trapeze_inserted(walk):
    """The trapeze tab: time, angle and top speed given in s, rad and rad/s; inserted, the table
    shows its three phases, their signed angles adding up to 90 rad, and the picture is drawn (a
    PNG of 550 x 210, loaded by the browser)."""
    page = RotativeProfilePage(walk)
    page.tab("Trapeze")
    page.tick("TIME_TRAPEZE_CHECKED")
    page.tick("ANGLE_TRAPEZE_CHECKED")
    page.tick("SPEED_TRAPEZE_CHECKED")
    page.tick("ANGULAR_ACCELERATION_TRAPEZE_CHECKED", False)
    page.enter("Time", "3", "s")
    page.enter("Angle", "90", "rad")
    page.enter("Top speed", "45", "rad/s")
    walk.browser.click("Insert the trapeze")
    page.check()
    expect(page.message() == "", f"inserting the trapeze says '{page.message()}'")
    rows = page.phases()
    expect(len(rows) == 3, f"the table holds {rows}")
    check_trapeze_rows(rows)
    picture = page.picture()
    expect(not picture.endswith("leer.gif"), f"the profile's picture is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the picture is served as '{kind}'")
    expect(png_size(body) == (550, 210), f"the picture is {png_size(body)} pixels")
    loaded = walk.browser.driver.execute_script(
        "const picture = document.getElementById('MOTION_PROFILE_IMAGE');"
        "return picture.complete && picture.naturalWidth;")
    expect(loaded == 550, f"the browser shows the picture {loaded} pixels wide")
    show(walk, "MOTION_PROFILE_IMAGE", "rotative-trapeze-picture")


def rotative_picture_enlarged(walk):
    """"Enlarge the picture" shows the profile's picture at 795 x 490; its button
    leads back to the rotary profile with its phases."""
    page = RotativeProfilePage(walk)
    walk.browser.click("Enlarge the picture")
    walk.browser.assert_title("Motion profile of the rotary axis, enlarged - Mekasto")
    picture = walk.browser.driver.find_element("id", "MOTION_PROFILE_BIG_IMAGE").get_attribute("src")
    expect(not picture.endswith("leer.gif"), f"the enlarged picture is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png") and png_size(body) == (795, 490),
           f"the enlarged picture is {kind} of {png_size(body)} pixels")
    show(walk, "MOTION_PROFILE_BIG_IMAGE", "rotative-enlarged-picture")
    walk.browser.click("Back to the motion profile")
    page.check()
    expect(len(page.phases()) == 3, f"back from the picture the table holds {page.phases()}")


def rotative_phase_refused(walk):
    """A phase with a negative process torque is refused: the page says why on its own message
    line, and the table keeps the trapeze's three phases."""
    page = RotativeProfilePage(walk)
    before = page.phases()
    page.tab("Single phase")
    page.browser.choose("Kind of phase", "Accelerate")
    for box in PHASE_CHECKS:
        page.tick(box, box in ("TIME_CHECKED", "ANGLE_CHECKED"))
    page.enter("Time", "1", "s")
    page.enter("Angle", "5", "rad")
    page.enter("Process torque", "-1")
    walk.browser.click("Insert the phase")
    page.check()
    expect(page.message() == "The process torque must not be negative.",
           f"the refused phase says '{page.message()}'")
    expect(page.phases() == before, f"after the refusal the table holds {page.phases()}")
    show(walk, "profile-message", "rotative-refused-message")
    page.enter("Process torque", "0")


def write_cam_table(walk):
    """A CAM table as the CAM design tool writes it: 1024 slave positions rising evenly to 100 %."""
    path = os.path.join(walk.program.work, "rotary-cam-table.xml")
    lines = ["<?xml version=\"1.0\"?>", "<CamDocument><SlavePositionArray>"]
    lines += [f"<double>{100.0 * i / 1024:.6f}</double>" for i in range(1, 1025)]
    lines.append("</SlavePositionArray></CamDocument>")
    with open(path, "w", encoding="utf-8") as table:
        table.write("\n".join(lines) + "\n")
    return path


def rotative_cam_group_inserted(walk):
    """The CAM tab: the file of a CAM table chosen in the browser, the move's time and angle
    given; inserted, the table has the trapeze and, after it, the CAM group's phases, which turn
    the axis on by (almost all of) the angle given."""
    page = RotativeProfilePage(walk)
    page.tab("CAM table")
    page.choose_cam_file(write_cam_table(walk))
    page.enter("Time", str(CAM_TIME), "s")
    page.enter("Angle", str(CAM_ANGLE), "rad")
    show(walk, "TAB_CAM_IMPORT", "rotative-cam-tab")
    walk.browser.click("Insert the CAM table")
    page.check()
    expect(page.message() == "", f"inserting the CAM table says '{page.message()}'")
    rows = page.phases()
    expect(len(rows) > 3, f"after the CAM table the table holds {len(rows)} rows")
    check_trapeze_rows(rows)
    turned = sum(float(row[2].lstrip("+-")) for row in rows[3:])
    expect(6 < turned <= CAM_ANGLE + 1e-6, f"the CAM group turns {turned:g} rad, not about {CAM_ANGLE}")
    walk.rotative_rows = rows
    show(walk, "MOTION_PROFILE_IMAGE", "rotative-cam-picture")


def rotative_profile_saved_and_reopened(walk):
    """Saved with the new axis, the project opened again shows the axis's phases as before."""
    saved = "Rotary axis"
    expect(save_project(walk, saved, button="Save with the new axis"), "saving asked for no name")
    RotativeProfilePage(walk).check()
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, saved)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    walk.browser.assert_heading("Mechanics")
    MechanicsKindPage(walk).next()
    page = RotativeProfilePage(walk)
    page.check()
    shown = page.phases()
    differing = [(i, row, old) for i, (row, old) in enumerate(zip(shown, walk.rotative_rows)) if not same_phases([row], [old])]
    expect(same_phases(shown, walk.rotative_rows),
           f"the reopened profile holds {len(shown)} rows, before {len(walk.rotative_rows)}; first differences {differing[:3]}")


def rotative_profile_next(walk):
    """"Next" leads to the motor search of the rotary table's rotary servo drives; its "Back"
    returns to the profile with its phases, the mechanics page's "Back" and "Next" to it again."""
    walk.browser.click("Next")
    MotorSearchPage(walk).check()
    walk.browser.click("Back")
    page = RotativeProfilePage(walk)
    page.check()
    expect(same_phases(page.phases(), walk.rotative_rows), f"back on the profile the table holds {page.phases()[:5]} ...")
    walk.browser.click("Back")
    walk.browser.assert_heading("Mechanics")
    MechanicsKindPage(walk).next()
    page.check()
    expect(same_phases(page.phases(), walk.rotative_rows), f"back on the profile the table holds {page.phases()[:5]} ...")


def rotative_profile_in_german(walk):
    """With German pages the rotary axis's profile speaks German, shows its numbers with the
    decimal comma and still fits the window of 1280 pixels."""
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("Deutsch")
    Navigation(walk).go("Project organisation")
    walk.browser.choose("Achse wählen", "0")
    walk.browser.click("Achse bearbeiten")
    walk.browser.click("Weiter")
    walk.browser.assert_heading("Mechanik")
    walk.browser.click("Weiter")
    walk.browser.assert_title("Bewegungsprofil der Drehachse - Mekasto")
    page = RotativeProfilePage(walk)
    headings = [heading.replace("\xad", "") for heading in page.headings()]
    expect(headings == GERMAN_HEADINGS, f"the German phase table's headings are {headings}")
    rows = page.phases()
    kinds = [row[0] for row in rows[:3]]
    expect(kinds == ["Beschleunigen", "Konstante Geschwindigkeit", "Bremsen"], f"the German phases are {kinds}")
    expect(rows[0][2] == "+22,5", f"the German first angle is '{rows[0][2]}'")
    expect(fits_the_window(walk.browser), "the German rotary profile is wider than the window")
    show(walk, "MOTION_PROFILE_IMAGE", "rotative-german-picture")
