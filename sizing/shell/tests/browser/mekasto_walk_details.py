"""The browser walk's steps of the details page: the road's belt axis searched, its first drive's
details opened from the motor search, both diagram tabs, a curve box, and back to the search.

The lines a user reads are compared with what the search's result row named; the pictures with
what the diagrams are drawn on (500 x 270 pixels, served as PNG)."""

from mekasto_walk_common import expect, fetch, png_size
from mekasto_walk_pages import DetailsPage, MotorSearchPage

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
