"""mekasto_walk_knife.py - the walk's steps on the rotary knife's profile page: the page reached
from the knife's mechanics (a cutter of 0.2 m with one knife), the cut of 36° at 1 m/s with both
formats 1 m worked out on the motion-phase tab, a cutting angle refused, the CAM tab with two CAM
tables chosen in its file fields, the profile saved and reopened with both tabs, and the knife's
motor search for a shortest format of 0.5 m and a longest of 1 m, a drive's details and the drive
taken."""

import math
import os

from mekasto_walk_common import close_to, expect, fetch, near, number_in, png_size
from mekasto_walk_details import scroll_to_line
from mekasto_walk_pages import (ApplicationSelectionPage, DetailsPage, KnifeProfilePage, MechanicsKindPage,
                                MotorSearchPage, Navigation, ProjectListPage, open_project, save_project)
from mekasto_walk_road import result_columns
from mekasto_walk_search import check_axis_motor

KNIFE_MECHANICS = "Mechanics of the rotary knife"
# The slow return of one knife on a 0.2 m cutter (knife circle 0.6283185307179588 m) cutting 36°
# of it at 1 m/s in a format of 1 m: half the rest path 0.2827433388230815 m in half the rest time
# 0.4685840734641021 s from v_return 0.20679875751151533 m/s to the material's speed and back.
V_RETURN = 0.20679875751151533
RAMP = 1.692761848742713
CUT = 0.06283185307179588
SLOW_RETURN = [("Accelerate", 0.2827433388230815, 0.4685840734641021, RAMP, V_RETURN, 1.0),
               ("Constant speed", CUT, CUT, 0.0, 1.0, 1.0),
               ("Brake", 0.2827433388230815, 0.4685840734641021, -RAMP, 1.0, V_RETURN)]


def write_knife_table(path, angle, diameter_mm, format_mm):
    """A CAM table of the knife as the CAM design tool writes it: its cutting angle, roller
    diameter and format length, and the knife's positions over one cycle (a cycloid)."""
    positions = []
    for step in range(1, 1025):
        share = step / 1024
        positions.append(f"<double>{100 * (share - math.sin(2 * math.pi * share) / (2 * math.pi)):.17g}</double>")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write('<?xml version="1.0"?>\n<CamDocument><ApplicationCamData><ApplicationData>'
                     f'<CamCurveParameter Name="cutangle" Value="{angle}"/>'
                     f'<CamCurveParameter Name="Diameter" Value="{diameter_mm}"/>'
                     f'<CamCurveParameter Name="FormatLength" Value="{format_mm}"/>'
                     '</ApplicationData></ApplicationCamData><SlavePositionArray>\n' + "\n".join(positions)
                     + "\n</SlavePositionArray></CamDocument>\n")
    return path


def check_slow_return(rows, side):
    kinds = [row[0] for row in rows]
    expect(kinds == [phase[0] for phase in SLOW_RETURN], f"the {side} format's phases are {kinds}")
    for row, (kind, distance, time_, acceleration, start, end) in zip(rows, SLOW_RETURN):
        for shown, expected, what in ((row[1], distance, "distance"), (row[2], time_, "time"),
                                      (row[3], acceleration, "acceleration"), (row[4], start, "start speed"),
                                      (row[5], end, "end speed")):
            expect(near(shown.lstrip("+"), expected, 4),
                   f"the {side} format's {kind} phase shows {what} '{shown}', not {expected:.6g}")


def check_pictures(walk, page, node):
    """Both pictures of the tab are PNG files the browser loaded."""
    for side in ("MIN", "MAX"):
        element = f"{node}_{side}_IMAGE"
        address = page.picture(element)
        expect(not address.endswith("leer.gif"), f"the picture '{element}' is '{address}'")
        kind, _ = fetch(address)
        expect(kind.startswith("image/png"), f"the picture '{element}' is served as '{kind}'")
        loaded = walk.browser.driver.execute_script(
            f"const p = document.getElementById('{element}'); return p.complete && p.naturalWidth;")
        expect(loaded and loaded > 0, f"the browser did not load the picture '{element}'")


def show(walk, element_id, name):
    """Scrolls the element into the window and keeps a screenshot of it (with --screenshots)."""
    element = walk.browser.driver.find_element("id", element_id)
    walk.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'start'});", element)
    walk.snapshot(name)


def knife_axis_to_its_profile(walk):
    """A new project's rotary knife with the knife's cutting profile: its mechanics (a knife roller
    of 200 mm with one knife), then "Next" to the knife's profile page, on its motion-phase tab."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    walk.browser.click("New axis")
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics("Rotary knife")
    selection.choose_profile("Cutting profile of the knife")
    selection.next()
    walk.browser.assert_heading(KNIFE_MECHANICS)
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Rotary knife", "Outer diameter of the knife roller", "200")
    mechanics.enter("Rotary knife", "Number of knives", "1")
    mechanics.apply()
    mechanics.next()
    page = KnifeProfilePage(walk)
    page.check()
    expect(page.shown_tab() == "Motion from the cut", f"the page opens on the tab '{page.shown_tab()}'")


def knife_cut_calculated(walk):
    """The cut of 36° at 1 m/s, both formats 1 m, the linear law: calculated, both formats show
    the slow return (accelerate to the material's speed, the cut, brake back), each with its
    picture."""
    page = KnifeProfilePage(walk)
    page.enter_duty("36", "1", "1", "1")
    walk.browser.click("Calculate the profiles")
    page.check()
    for side in ("MIN", "MAX"):
        expect(page.side_message("BEWEGUNGSPHASE", side) == "",
               f"the {side} format says '{page.side_message('BEWEGUNGSPHASE', side)}'")
        check_slow_return(page.phases("BEWEGUNGSPHASE", side), side)
    check_pictures(walk, page, "BEWEGUNGSPHASE")
    show(walk, "BEWEGUNGSPHASE_MIN", "knife-shortest-format")
    show(walk, "BEWEGUNGSPHASE_MAX", "knife-longest-format")


def knife_picture_enlarged(walk):
    """The longest format's magnifier shows its picture at 795 x 490; its button leads back to
    the page with both formats' phases."""
    page = KnifeProfilePage(walk)
    walk.browser.click("Enlarge the longest format's picture")
    walk.browser.assert_title("Motion profile of the rotary knife, enlarged - Mekasto")
    picture = walk.browser.driver.find_element("id", "MOTION_PROFILE_BIG_IMAGE").get_attribute("src")
    expect(not picture.endswith("leer.gif"), f"the enlarged picture is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png") and png_size(body) == (795, 490),
           f"the enlarged picture is {kind} of {png_size(body)} pixels")
    show(walk, "MOTION_PROFILE_BIG_IMAGE", "knife-enlarged-picture")
    walk.browser.click("Back to the motion profile")
    page.check()
    check_slow_return(page.phases("BEWEGUNGSPHASE", "MAX"), "MAX")


def knife_angle_refused(walk):
    """A cutting angle of a full turn: each format shows why beside its own area and has no phase;
    36° again gives the profiles back."""
    page = KnifeProfilePage(walk)
    page.enter_duty("360", "1", "1", "1")
    walk.browser.click("Calculate the profiles")
    page.check()
    for side in ("MIN", "MAX"):
        said = page.side_message("BEWEGUNGSPHASE", side)
        expect(said == "The cutting angle must be less than 360°.", f"the {side} format says '{said}'")
        expect(page.phases("BEWEGUNGSPHASE", side) == [], f"the {side} format keeps phases")
    show(walk, "BEWEGUNGSPHASE_MIN", "knife-angle-refused")
    page.enter_duty("36", "1", "1", "1")
    walk.browser.click("Calculate the profiles")
    check_slow_return(page.phases("BEWEGUNGSPHASE", "MIN"), "MIN")


def knife_cam_tables(walk):
    """The CAM tab: a table of 1 m and one of 2 m, both cut at 36° on the 200 mm roller, chosen in
    the file fields and imported; each format shows its profile, picture and the table's values."""
    page = KnifeProfilePage(walk)
    walk.browser.click("CAM tables")
    expect(page.shown_tab() == "CAM tables", f"the tab shown is '{page.shown_tab()}'")
    folder = os.path.join(walk.browser.work, "knife-cam")
    os.makedirs(folder, exist_ok=True)
    for side, length, button in (("MIN", 1000, "Import the shortest format's table"),
                                 ("MAX", 2000, "Import the longest format's table")):
        path = write_knife_table(os.path.join(folder, f"knife-{side.lower()}.xml"), 36, 200, length)
        page.choose_cam_file(side, path)
        walk.browser.type_into(page.FIELDS + f"CAM.{side}_MAX_MATERIALGESCHWINDIGKEIT", "1")
        walk.browser.click(button)
        page.check()
        said = page.side_message("CAM", side)
        expect(said == "", f"importing the {side} table says '{said}'")
        rows = page.phases("CAM", side)
        expect(len(rows) > 2, f"the {side} table's profile holds {len(rows)} phases")
    check_pictures(walk, page, "CAM")
    walk.knife_cam_rows = {side: page.phases("CAM", side) for side in ("MIN", "MAX")}
    show(walk, "CAM_MIN", "knife-cam-shortest")
    show(walk, "CAM_MAX", "knife-cam-longest")


def knife_saved_and_reopened(walk):
    """Saved with the new axis and opened again, the page shows the CAM tab with both tables'
    profiles, and its motion-phase tab the calculated cut."""
    saved = "Rotary knife"
    expect(save_project(walk, saved, button="Save with the new axis"), "saving asked for no name")
    KnifeProfilePage(walk).check()
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, saved)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    walk.browser.assert_heading(KNIFE_MECHANICS)
    MechanicsKindPage(walk).next()
    page = KnifeProfilePage(walk)
    page.check()
    expect(page.shown_tab() == "CAM tables", f"the reopened page shows the tab '{page.shown_tab()}'")
    for side in ("MIN", "MAX"):
        shown = page.phases("CAM", side)
        expect(len(shown) == len(walk.knife_cam_rows[side]),
               f"the reopened {side} table holds {len(shown)} phases, before {len(walk.knife_cam_rows[side])}")
    walk.browser.click("Motion from the cut")
    check_slow_return(page.phases("BEWEGUNGSPHASE", "MIN"), "MIN")
    check_slow_return(page.phases("BEWEGUNGSPHASE", "MAX"), "MAX")


def knife_search_inputs(walk):
    """Back on the knife's mechanics, the knife as its motor search sizes it: a knife moment of
    inertia of 0.05 kg·m² and an efficiency of 0.95, one knife, one motor, nothing else ticked;
    then the cut of 36° at 1 m/s for a shortest format of 0.5 m (a fast return) and a longest of
    1 m (the slow return), calculated."""
    walk.browser.click("Back")
    walk.browser.assert_heading(KNIFE_MECHANICS)
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Rotary knife", "Moment of inertia of the knife", "0.05", "kg·m²")
    mechanics.enter("Rotary knife", "Efficiency", "0.95")
    mechanics.apply()
    show(walk, "MECHANICS", "knife-mechanics-for-the-search")
    mechanics.next()
    page = KnifeProfilePage(walk)
    page.check()
    page.enter_duty("36", "0.5", "1", "1")
    walk.browser.click("Calculate the profiles")
    page.check()
    walk.knife_phases = {side: page.phases("BEWEGUNGSPHASE", side) for side in ("MIN", "MAX")}
    check_slow_return(walk.knife_phases["MAX"], "MAX")


def knife_required(rows):
    """The five values the knife requires of a motor for one format, worked out by hand from the
    format's phase rows [kind, distance, time, acceleration, start, end] (m, s, m/s², m/s): on the
    0.2 m knife a web speed v is 60 v / (π 0.2) 1/min and a web acceleration a is 2 a / 0.2 rad/s²;
    accelerating takes α (J / η + J_M), braking |α| (J η + J_M), with J = 0.05 kg·m², η = 0.95 and
    the simulated motor's J_M = 0.0002 kg·m²; the effective torque is the root of the time-weighted
    mean square, the average speed the format's path over its time."""
    diameter, inertia, efficiency, motor = 0.2, 0.05, 0.95, 0.0002
    to_speed = 60 / (math.pi * diameter)
    distance = time_ = squares = peak = top = 0.0
    for row in rows:
        length, duration, acceleration, start, end = (float(cell.lstrip("+")) for cell in row[1:6])
        alpha = 2 * acceleration / diameter
        if alpha > 0:
            torque = alpha * (inertia / efficiency + motor)
        else:
            torque = -alpha * (inertia * efficiency + motor)
        distance += length
        time_ += duration
        squares += duration * torque ** 2
        peak = max(peak, torque)
        top = max(top, start, end)
    return {"AVERAGE_SPEED": to_speed * distance / time_, "MAXIMUM_SPEED": to_speed * top,
            "MAXIMUM_INERTIA": inertia, "EFFECTIVE_TORQUE": math.sqrt(squares / time_), "MAXIMUM_TORQUE": peak}


def knife_search(walk):
    """"Next" opens the knife's own motor search: the required values of the shortest and of the
    longest format in their two groups, the peak speeds those of the formats' peak web speeds
    (1.587044283164723 and 1 m/s) on the 0.2 m knife, the others as worked out by hand; the
    knife's inertia raises both formats' torques above the simulated motor's own. The search keeps
    one row a drive."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    for group, title in (("required-min-group", "Required at the shortest format"),
                         ("required-max-group", "Required at the longest format")):
        shown = walk.browser.driver.find_element("id", group).text
        expect(title in shown, f"the group {group} is not titled '{title}': {shown[:80]}")
    expect(close_to(page.required("MIN_MAXIMUM_SPEED"), 151.552, 6), "the shortest format's peak speed")
    expect(close_to(page.required("MAX_MAXIMUM_SPEED"), 95.493, 5), "the longest format's peak speed")
    for side, prefix in (("MIN", "MIN_"), ("MAX", "MAX_")):
        expected = knife_required(walk.knife_phases[side])
        for value, number in expected.items():
            shown = page.required(prefix + value)
            expect(close_to(shown, number, 4), f"{prefix}{value} shows {shown}, not {number:.6g}")
        motor_alone = 0.0002 * 2 * RAMP / 0.2
        expect(page.required(prefix + "MAXIMUM_TORQUE") > 10 * motor_alone,
               f"the {side} format's peak torque does not include the knife")
    show(walk, "required-columns", "knife-search-before-the-search")
    walk.browser.click("Search for drives")
    page.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"the search found no drive for the knife: {columns}")
    expect(columns["Motor"][0] == "Requirement of the axis (no motor)", f"row 0 shows '{columns['Motor'][0]}'")
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - 0.05 / inertia) <= 0.01 * ratio,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {0.05 / inertia:.4g}")
    walk.knife_motor = walk.taken_motor = columns["Motor"][1]
    show(walk, "MOTORS", "knife-search-results")


def knife_details(walk):
    """The first drive chosen, "Details" shows the knife's details page with the chosen motor and
    both formats' lines; "Back" returns to the knife's search."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    expect(lines.get("Motor") == walk.knife_motor, f"the details name the motor '{lines.get('Motor')}'")
    text = walk.browser.driver.find_element("id", "DETAILS").text
    for title in ("Shortest format", "Longest format"):
        expect(title in text, f"the details show no lines below '{title}'")
    expect("TITLE_" not in text and "UNIT_" not in text, "the details show an untranslated text")
    walk.snapshot("knife-details")
    scroll_to_line(walk, "Shortest format")
    walk.snapshot("knife-details-formats")
    walk.browser.click("Back")
    MotorSearchPage(walk).check()
    expect(walk.browser.driver.find_elements("id", "required-min-group"), "Back leads to another search page")


def knife_next(walk):
    """"Next" takes the chosen drive: the project list shows the knife with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)
