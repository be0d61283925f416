"""The browser walk's steps of the details page: the road's belt axis searched, its first drive's
details opened from the motor search with its DC-bus lines, both diagram tabs, a curve box, back
to the search, and the DC-bus values in the saved project and on the reopened details.

The lines a user reads are compared with what the search's result row named; the pictures with
what the diagrams are drawn on (500 x 270 pixels, served as PNG)."""

import math
import re

from mekasto_walk_common import close_to, expect, fetch, png_size, read_xml_file
from mekasto_walk_pages import DetailsPage, MotorSearchPage, project_file
from mekasto_walk_search import SAVED_PROJECT, saved_and_reopened_to_the_motor_search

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
    return picture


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
    for button in ("IDC_EXPORT_EXCEL_BUTTON", "IDC_DETAILAUSDRUCK_EXCEL_BUTTON"):
        expect(not walk.browser.driver.find_elements("id", button), f"the page offers the export '{button}'")
    walk.details_lines = lines


def details_torque_picture(walk):
    """The speed-torque diagram of the drive is shown."""
    walk.details_torque_picture = check_picture(walk, DetailsPage(walk), "SPEED_TORQUE_IMAGE")


def details_power_tab(walk):
    """The power tab shows the speed-power diagram's page; the lines stay."""
    walk.browser.click("Speed and power")
    page = DetailsPage(walk)
    page.check()
    expect(page.shown_tab() == "Speed and power", f"the power tab shows the tab '{page.shown_tab()}'")
    expect(page.lines() == walk.details_lines, "the lines changed with the tab")


def details_power_picture(walk):
    """The speed-power diagram is a picture of its own."""
    page = DetailsPage(walk)
    walk.details_power_picture = check_picture(walk, page, "SPEED_POWER_IMAGE")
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
