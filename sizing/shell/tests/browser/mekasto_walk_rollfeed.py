"""mekasto_walk_rollfeed.py - the intermittent roll feed: a roller feed's feed stroke calculated
on its profile page, its feed table with the diagram, a refused speed, the page kept in the
saved project, the motor search over every load case, a drive's details and workbook, and the
drive taken."""

import os

from mekasto_walk_common import close_to, expect, fetch, near, number_in, png_size, read_xml_file
from mekasto_walk_details import SPREADSHEET, check_picture, scroll_to_line
from mekasto_walk_pages import (ApplicationSelectionPage, DetailsPage, LanguagesPage, MechanicsKindPage,
                                Navigation, ProjectListPage, MotorSearchPage, RollFeedPage, StartPage, open_project,
                                save_project)
from mekasto_walk_road import result_columns
from mekasto_walk_search import check_axis_motor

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


# The details name the strip's largest values over all load cases, worked out as for the search:
# the moved 11.775 kg, their 0.0294375 kg·m² at the motor, the top speed of 1 m/s (60 m/min) at
# 190.986 1/min and the stroke's 4 m/s².
RF_DETAILS = {"Largest moved mass": 11.775, "Inertia of the load": 0.0294375, "Largest speed of the load": 60.0,
              "Largest speed of the motor": 190.986, "Largest acceleration of the load": 4.0}
# The load cases the search takes from the eleven rows of the feed table: the first (0.1 m), the
# last (0.5 m), and the last triangle and first trapeze around the change (0.22 m and 0.26 m).
RF_CASES = 4


def rf_details(walk):
    """"Details" on the drive the search chose: the strip's values worked out by hand, the drive's
    effective and largest torque above 0, the block of the profile page's feed table with its
    eleven rows, and the diagram of the feed's case (the 0.5 m stroke), a PNG the browser shows."""
    columns, _ = result_columns(walk)
    walk.taken_motor = columns["Motor"][1]
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    expect(lines.get("Motor") == walk.taken_motor, f"the details name the motor '{lines.get('Motor')}'")
    for caption, value in RF_DETAILS.items():
        shown = number_in(lines.get(caption), caption)
        expect(close_to(shown, value, 5), f"the line '{caption}' shows {shown}, not {value:g}")
    for caption in ("Effective torque", "Largest torque"):
        expect(number_in(lines.get(caption), caption) > 0, f"the line '{caption}' shows {lines.get(caption)}")
    walk.browser.assert_text("Feed table")
    table = walk.browser.read_table("FEED_TABLE")
    expect(len(table) == 11, f"the details' feed table has {len(table)} rows: {table}")
    expect(table[0][0].startswith("0.1") and table[-1][0].startswith("0.5"),
           f"the details' feed table runs from '{table[0][0]}' to '{table[-1][0]}'")
    scroll_to_line(walk, "Calculated values")
    walk.snapshot("the-roll-feed-details")
    walk.browser.driver.execute_script("document.getElementById('FEED_TABLE').scrollIntoView()")
    walk.snapshot("the-roll-feed-details-feed-table")
    check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    walk.snapshot("the-roll-feed-details-diagram")


def sheet_rows(sheet):
    """A sheet's rows as lists of cell texts."""
    return [[(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
            for row in sheet.iter(SPREADSHEET + "Row")]


def rf_workbook(walk):
    """"Detailed spreadsheet" offers the drive's workbook: it parses as XML; its sheet "Details"
    has one block per load case (four), titled "Details for profile n: " (in German "Details für Profil
    n: "), with the header and the case's phase rows of 36 cells; "Zusammenfassung" has one block
    per case with its five values. "Back" returns to the search."""
    page = DetailsPage(walk)
    walk.browser.click("Detailed spreadsheet")
    page.check()
    path = walk.browser.download("EXPORT_FILE")
    expect(path.endswith(".xls"), f"the spreadsheet arrived as '{path}'")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    expect(list(sheets) == ["Details", "Zusammenfassung", "Legende"], f"the workbook's sheets are {list(sheets)}")
    cases = RF_CASES
    rows = sheet_rows(sheets["Details"])
    titles = [index for index, row in enumerate(rows) if len(row) == 1 and row[0].startswith("Details for profile ")]
    expect([rows[index][0] for index in titles] == [f"Details for profile {n}: " for n in range(1, cases + 1)],
           f"the sheet Details has the blocks {[rows[index][0] for index in titles]}")
    for number, (start, end) in enumerate(zip(titles, titles[1:] + [len(rows)]), 1):
        block = rows[start + 1:end - 1]
        expect(len(block) >= 2 and block[0][1].startswith("t_i") and all(len(row) == 36 for row in block),
               f"profile {number}'s block holds {block[:2]}")
        expect(rows[end - 1] == [""], f"profile {number}'s block ends with {rows[end - 1]}")
    summary = sheet_rows(sheets["Zusammenfassung"])
    blocks = [row[0] for row in summary if len(row) == 1 and row[0].startswith("Summary for profile ")]
    expect(blocks == [f"Summary for profile {n}: " for n in range(1, cases + 1)], f"the summary's blocks are {blocks}")
    labels = [row[0] for row in summary if len(row) == 2]
    expect(labels == ["Effective Moment", "Maximum Moment", "n_avg", "n_max", "t_all"] * cases,
           f"the summary holds {labels}")
    walk.browser.driver.execute_script("document.getElementById('EXPORT_FILE').scrollIntoView()")
    walk.snapshot("the-roll-feed-workbook-link")
    # The German workbook of the same minute has the same name, which the browser would not save
    # beside this one.
    os.remove(path)
    walk.browser.click("Back")
    MotorSearchPage(walk).check()


def rf_next(walk):
    """"Next" on the search takes the chosen drive: the project list shows the roll feed with its
    motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def rf_workbook_in_german(walk):
    """With German pages the axis followed again to its details: the search keeps the drive taken,
    and "Detaillierte Tabelle" gives the workbook whose blocks are titled "Details für Profil n: "
    and "Zusammenfassung für Profil n: " (UTF-8, as the XML declares). The pages in English
    again."""
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("Deutsch")
    Navigation(walk).go("Project organisation")
    walk.browser.choose("Achse wählen", "0")
    walk.browser.click("Achse bearbeiten")
    walk.browser.click("Weiter")
    walk.browser.click("Weiter")
    walk.browser.click("Weiter")
    walk.browser.assert_title("Motorsuche - Mekasto")
    walk.browser.click("Details")
    walk.browser.assert_title("Antriebsdetails - Mekasto")
    walk.browser.click("Detaillierte Tabelle")
    path = walk.browser.download("EXPORT_FILE")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    for sheet, title in (("Details", "Details für Profil"), ("Zusammenfassung", "Zusammenfassung für Profil")):
        titles = [row[0] for row in sheet_rows(sheets[sheet]) if len(row) == 1 and row[0].startswith(title)]
        expect(titles == [f"{title} {n}: " for n in range(1, RF_CASES + 1)], f"the German sheet {sheet} has {titles}")
    walk.browser.driver.execute_script("document.getElementById('EXPORT_FILE').scrollIntoView()")
    walk.snapshot("the-roll-feed-workbook-in-german")
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("English", field="Sprache der Seiten", apply="Übernehmen")
