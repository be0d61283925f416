"""The browser walk's steps of the details page: the road's belt axis searched, its first drive's
details opened from the motor search with its DC-bus lines, both diagram tabs, a curve box, the
detailed spreadsheet downloaded, back to the search, and the DC-bus values in the saved project
and on the reopened details.

The lines a user reads are compared with what the search's result row named; the pictures with
what the diagrams are drawn on (500 x 270 pixels, served as PNG); the spreadsheet with the page's
torques and the road's phases."""

import math
import re

from mekasto_walk_common import close_to, expect, fetch, number_in, png_size, read_xml_file
from mekasto_walk_pages import DetailsPage, MotorSearchPage, project_file
from mekasto_walk_road import ROAD_PHASE_ROWS
from mekasto_walk_search import SAVED_PROJECT, saved_and_reopened_to_the_motor_search

# The main-data lines of a rotary drive, in order below their title.
DETAILS_MAIN_DATA = ["Selected drive (rotary)", "Drive series", "Motor", "Controller", "Additional component",
                     "Mains", "PWM frequency"]
# Motor-data lines with the unit each shows, and the result table's head of the same value.
DETAILS_MOTOR_DATA = [("Maximum speed of the motor", "rpm", "Nmax [rpm]"), ("Standstill torque", "Nm", "M0 [Nm]"),
                      ("Maximum torque", "Nm", "Mmax [Nm]"), ("Short-time torque", "Nm", "Mkb [Nm]"),
                      ("Duty cycle", "%", "ED [%]"), ("Time at maximum torque", "ms", "tMmax [ms]"),
                      ("Inertia of the motor", "kg·m²", "J [kg·m²]")]
# The SpreadsheetML namespace of the workbook's elements.
SPREADSHEET = "{urn:schemas-microsoft-com:office:spreadsheet}"

# The size every details diagram is drawn in.
DIAGRAM_SIZE = (500, 270)


def check_picture(walk, page, image):
    """The picture is a diagram: served as PNG of the diagram size and shown by the browser."""
    picture = page.picture(image)
    expect(not picture.endswith("leer.gif"), f"the picture {image} is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the picture {image} is served as '{kind}'")
    expect(png_size(body) == DIAGRAM_SIZE, f"the picture {image} is {png_size(body)} pixels")
    expect(page.shown_width(image) == DIAGRAM_SIZE[0], f"the browser shows {image} {page.shown_width(image)} pixels wide")
    # The step's screenshot shows the diagram, as a user scrolls to it.
    walk.browser.driver.execute_script("document.getElementById(arguments[0]).scrollIntoView()", image)
    return picture


def scroll_to_line(walk, caption):
    """The step's screenshot shows the lines from the one with this caption on."""
    walk.browser.driver.execute_script(
        "for (const cell of document.querySelectorAll('#DETAILS td'))"
        " if (cell.textContent.trim() === arguments[0]) { cell.scrollIntoView(); break; }", caption)


def details_opened(walk):
    """"Details" on the search with the first drive chosen opens the drive's details: its lines name
    the series the search's filter offers, the motor and the controller of the chosen row; the
    speed-torque tab is shown; the rotary servo drives offer no export yet."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    motor, controller = walk.road_choice.split(": ", 1)[1].split(" / ")[:2]
    controller = controller.split(",")[0].split(" ")[0]
    expect(lines.get("Motor") == walk.taken_motor == motor, f"the details name the motor '{lines.get('Motor')}', not '{motor}'")
    expect(lines.get("Controller") == controller, f"the details name the controller '{lines.get('Controller')}', not '{controller}'")
    expect(lines.get("Drive series", "") != "", f"the details name no drive series: {lines}")
    expect(lines.get("Cooling", "") != "", f"the details name no cooling: {lines}")
    heads = walk.road_rows[0]
    shown = walk.road_rows[2][heads.index("Additional component")]  # the head, the requirement, the drive
    expect(lines.get("Additional component") == shown,
           f"the details name the additional component '{lines.get('Additional component')}', not '{shown}'")
    expect(page.shown_tab() == "Speed and torque", f"the page opens on the tab '{page.shown_tab()}'")
    check_drive_lines(walk, page, lines)
    # A found drive offers the detailed spreadsheet; the characteristic lines are the direct
    # selection's export.
    expect(not walk.browser.driver.find_elements("id", "IDC_EXPORT_EXCEL_BUTTON"), "the page offers the CSV export")
    expect(walk.browser.driver.find_elements("id", "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"),
           "the page offers no detailed spreadsheet")
    walk.details_lines = lines


def check_drive_lines(walk, page, lines):
    """The main data in order from their title to the PWM frequency; the motor data as the result
    row gives them, each with its unit; no brake chosen; the calculated values with the
    utilisations of the result row and the load's inertia and speeds."""
    rows = walk.browser.read_table(page.TABLE)
    captions = [row[0] for row in rows]
    expect(captions[:len(DETAILS_MAIN_DATA)] == DETAILS_MAIN_DATA, f"the main data are {captions[:8]}")
    units = {row[0]: row[2] for row in rows if len(row) >= 3}
    heads, drive = walk.road_rows[0], walk.road_rows[2]
    for caption, unit, head in DETAILS_MOTOR_DATA:
        expect(units.get(caption) == unit, f"the line '{caption}' shows the unit '{units.get(caption)}', not '{unit}'")
        if head in heads:
            shown = drive[heads.index(head)]
            expect(close_to(number_in(lines.get(caption), caption), number_in(shown, head), 3),
                   f"the line '{caption}' shows '{lines.get(caption)}', the result row '{shown}'")
    for caption in ("Inertia of the brake", "Holding torque of the brake"):
        expect(lines.get(caption) == "0", f"without a brake the line '{caption}' shows '{lines.get(caption)}'")
    expect("Calculated values" in captions, f"the page has no calculated values: {captions}")
    for caption, head in (("Utilisation of the effective torque", "Utilisation Meff [%]"),
                          ("Utilisation of the maximum torque", "Utilisation Mmax [%]")):
        expect(lines.get(caption) == drive[heads.index(head)],
               f"the line '{caption}' shows '{lines.get(caption)}', the result row '{drive[heads.index(head)]}'")
    expect(close_to(number_in(lines.get("Inertia of the load"), "the load's inertia"), 0.0227, 3),
           f"the load's inertia is '{lines.get('Inertia of the load')}'")
    expect(close_to(number_in(lines.get("Average speed"), "the average speed"), 159.155),
           f"the average speed is '{lines.get('Average speed')}'")
    expect(units.get("Ratio JLoad / JMotor") == "Range [0...10]",
           f"the inertia ratio's range is '{units.get('Ratio JLoad / JMotor')}'")


def details_torque_picture(walk):
    """The speed-torque diagram of the drive is shown, and below it what its points are."""
    walk.details_torque_picture = check_picture(walk, DetailsPage(walk), "SPEED_TORQUE_IMAGE")
    legend = walk.browser.read_text("POINTS_LEGEND_TORQUE")
    expect(legend.startswith("Open circles: the torque at the begin and end of each phase; red dot:"),
           f"below the torque diagram the page says '{legend}'")


def details_power_tab(walk):
    """The power tab shows the speed-power diagram's page; the lines stay."""
    walk.browser.click("Speed and power")
    page = DetailsPage(walk)
    page.check()
    expect(page.shown_tab() == "Speed and power", f"the power tab shows the tab '{page.shown_tab()}'")
    expect(page.lines() == walk.details_lines, "the lines changed with the tab")
    scroll_to_line(walk, "Holding torque of the brake")


def details_power_picture(walk):
    """The speed-power diagram is a picture of its own."""
    page = DetailsPage(walk)
    walk.details_power_picture = check_picture(walk, page, "SPEED_POWER_IMAGE")
    legend = walk.browser.read_text("POINTS_LEGEND_POWER")
    expect(legend.startswith("Open circles: the power at the begin and end of each phase"),
           f"below the power diagram the page says '{legend}'")
    expect(walk.details_power_picture != getattr(walk, "details_torque_picture", ""), "both tabs show the same picture")


def details_curve_unticked(walk):
    """Unticking the maximum power sends the page: the box stays unticked and the power tab stays."""
    walk.browser.set_checked("Maximum power (blue)", False, navigates=True)
    page = DetailsPage(walk)
    page.check()
    expect(walk.browser.read_value("Maximum power (blue)") == "false", "the maximum power is ticked again")
    expect(page.shown_tab() == "Speed and power", f"the page shows the tab '{page.shown_tab()}' after the box")


def details_curve_redrawn(walk):
    """The unticked curve's diagram was drawn again: a new picture."""
    picture = check_picture(walk, DetailsPage(walk), "SPEED_POWER_IMAGE")
    expect(picture != walk.details_power_picture, "the power diagram was not drawn again")


def details_spreadsheet(walk):
    """"Detailed spreadsheet" offers the drive's workbook; it parses as XML, its sheet "Details"
    has the 36 column heads and one row of 36 cells per phase of the road, the accelerating
    phase ends at the page's largest torque and the braking one at its braking torque, returned;
    the sheet "Zusammenfassung" holds the page's effective torque."""
    walk.browser.click("Detailed spreadsheet")
    page = DetailsPage(walk)
    page.check()
    path = walk.browser.download("EXPORT_FILE")
    expect(path.endswith(".xls"), f"the spreadsheet arrived as '{path}'")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    expect(list(sheets) == ["Details", "Zusammenfassung", "Legende"], f"the workbook's sheets are {list(sheets)}")
    rows = [[(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
            for row in sheets["Details"].iter(SPREADSHEET + "Row")]
    expect(len(rows) == 1 + len(ROAD_PHASE_ROWS), f"the sheet Details has {len(rows)} rows")
    expect(all(len(row) == 36 for row in rows), f"the rows have {[len(row) for row in rows]} cells")
    expect(rows[0][0].startswith("Phasentyp") and rows[0][3] == "M_result_2_end\n[Nm]",
           f"the heads begin {rows[0][:4]}")
    for row, (kind, *_ignored) in zip(rows[1:], ROAD_PHASE_ROWS):
        expect(row[0].startswith(kind), f"the phase row of '{kind}' begins '{row[0]}'")
    lines = page.lines()
    accelerate, brake = rows[1], rows[3]
    expect(close_to(number_in(accelerate[3], "the acceleration's end torque"),
                    number_in(lines.get("Largest torque"), "the largest torque")),
           f"the acceleration ends at '{accelerate[3]}', the page's largest torque is '{lines.get('Largest torque')}'")
    expect(brake[3] == "-" + lines.get("Largest braking torque"),
           f"the braking ends at '{brake[3]}', the page's braking torque is '{lines.get('Largest braking torque')}'")
    summary = {row[0]: row[1] for row in
               ([(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
                for row in sheets["Zusammenfassung"].iter(SPREADSHEET + "Row")) if len(row) == 2}
    expect(summary.get("Effective Moment") == lines.get("Effective torque") + " [Nm]",
           f"the summary's effective moment is '{summary.get('Effective Moment')}'")
    walk.browser.driver.execute_script("document.getElementById('EXPORT_FILE').scrollIntoView()")


def details_back(walk):
    """"Back" returns to the search with the same drive chosen and the same table."""
    walk.browser.click("Back")
    page = MotorSearchPage(walk)
    page.check()
    expect(walk.browser.read_value("Chosen drive") == walk.road_choice,
           f"the search chose '{walk.browser.read_value('Chosen drive')}', not '{walk.road_choice}'")
    expect(page.rows_with_head() == walk.road_rows, "the search's table changed after the details")


# The DC-bus lines below their title, as the page names them, each with its unit.
DC_BUS_TITLE = "DC bus"
DC_BUS_LINES = {
    "Continuous DC-bus power": "[kW]",
    "Maximum DC-bus power": "[kW]",
    "Continuous braking-resistor power": "[kW]",
    "Maximum braking-resistor power": "[kW]",
    "Maximum braking energy": "[Ws]",
}
# The five values of a drive's DC-bus record in the project file.
DC_BUS_VALUES = ("PCont", "PMax", "PZWKRd", "PZWKRMax", "WZWKMax")


def finite_number(text):
    """The text as a number when it is a finite one, else None ("inf", "nan", "-", "")."""
    try:
        number = float(text.replace(",", "."))
    except (AttributeError, ValueError):
        return None
    return number if math.isfinite(number) else None


def dc_bus_lines(page):
    """The lines that follow the DC-bus title: caption: (value, unit)."""
    rows = page.browser.read_table(page.TABLE)
    titles = [index for index, row in enumerate(rows) if row and row[0] == DC_BUS_TITLE]
    expect(len(titles) == 1, f"the details show the title '{DC_BUS_TITLE}' {len(titles)} times: {rows}")
    lines = {}
    for row in rows[titles[0] + 1:]:
        if len(row) < 3:
            break
        lines[row[0]] = (row[1], row[2])
    return lines


def check_dc_bus_lines(walk):
    """The five DC-bus lines with finite values in their units, the continuous power above 0."""
    lines = dc_bus_lines(DetailsPage(walk))
    expect(list(lines) == list(DC_BUS_LINES), f"the DC-bus lines are {list(lines)}")
    for caption, (value, unit) in lines.items():
        expect(unit == DC_BUS_LINES[caption], f"'{caption}' is given in '{unit}'")
        expect(finite_number(value) is not None, f"'{caption}' shows '{value}', not a finite number")
    continuous = finite_number(lines["Continuous DC-bus power"][0])
    expect(continuous > 0, f"the continuous DC-bus power is {continuous}")
    return lines


def details_dc_bus_lines(walk):
    """The details of the searched drive show its DC-bus values below their title."""
    walk.details_dc_bus = check_dc_bus_lines(walk)
    walk.browser.driver.execute_script(
        "const cells = [...document.querySelectorAll('td')].filter(cell => cell.textContent.trim() === arguments[0]);"
        " if (cells.length) cells[0].scrollIntoView();", DC_BUS_TITLE)
    walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-dc-bus-lines")


def selected_drive_dc_bus(root):
    """The five values of the DC-bus record of the axis's chosen drive in a project file's store
    XML (items named by their "name" attribute, each value in its "value" element)."""
    for drive in root.iter("item"):
        if drive.get("name") != "SELECTED_DRIVE":
            continue
        for record in drive.findall("item"):
            if record.get("name") == "DCBUS_VALUES":
                return {item.get("name"): item.findtext("value") for item in record.findall("item")
                        if item.get("name") in DC_BUS_VALUES}
    return {}


def details_dc_bus_saved_and_reopened(walk):
    """The drive taken with "Next" and the project saved: its file holds the chosen drive's five
    DC-bus values as finite numbers, and no value anywhere is "inf" or "nan"; reopened, the
    drive's details show the same DC-bus lines."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    page = saved_and_reopened_to_the_motor_search(walk)
    with open(project_file(walk, SAVED_PROJECT), encoding="utf-8") as saved:
        text = saved.read()
    for bad in ("inf", "nan"):
        expect(re.search(rf">\s*-?{bad}\s*<", text, re.IGNORECASE) is None, f"the project file holds the value '{bad}'")
    chosen = selected_drive_dc_bus(read_xml_file(project_file(walk, SAVED_PROJECT)))
    expect(set(chosen) == set(DC_BUS_VALUES), f"the chosen drive's DC-bus record in the project file is {chosen}")
    for name in DC_BUS_VALUES:
        expect(finite_number(chosen[name]) is not None, f"the project file holds {name} '{chosen[name]}'")
    expect(close_to(finite_number(walk.details_dc_bus["Continuous DC-bus power"][0]), finite_number(chosen["PCont"])),
           f"the saved continuous power {chosen['PCont']} is not the one the details showed")
    expect(walk.browser.read_value("Chosen drive") == walk.road_choice, "the reopened search chose another drive")
    page.check()
    walk.browser.click("Details")
    DetailsPage(walk).check()
    lines = check_dc_bus_lines(walk)
    expect(lines == walk.details_dc_bus, f"the reopened details show {lines}, not {walk.details_dc_bus}")
