"""The browser walk's steps of the direct drive selection: "Choose a drive directly" on the start
page opens the page with its four lists; the S1 list refuses an operating speed of 0.5 rpm with
its message, then searches with 1500 rpm and one working point and shows one row per drive; a
drive's details name the S1 motor's lines, draw both diagrams and export the characteristic
lines as CSV with decimal commas; the same for the main-spindle list; "Next" takes the chosen
drive into the project list.

Each list searches with one working point, 80 Nm at 300 rpm below the continuous torque, on the
largest frame of the asynchronous motors its filter starts on (rated 30 Nm times the size
factors 2.4, 3.0 and 3.7 of the frame's lengths): its two longer motors reach the point."""

from mekasto_walk_common import expect, fetch, png_size
from mekasto_walk_pages import DetailsPage, ProjectListPage, StartPage
from mekasto_walk_reports import in_order, read_report

# The size every details diagram is drawn in.
DIAGRAM_SIZE = (500, 270)


class DirectSelectionPage:
    """The direct selection: the tabs of its four lists, the shown list's filter, working points,
    search button and result table with the choice of a row, and Back, Details and Next."""

    TABLE = "MOTORS"
    LISTS = {"ROTATIVE": "Rotary servo motors", "LINEAR": "Linear servo motors", "S1": "S1 motors",
             "MAIN_SPINDLE": "Main-spindle motors"}

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Choose a drive directly - Mekasto")
        self.browser.assert_heading("Choose a drive directly")

    def shown_list(self):
        """The text of the tab whose list is shown."""
        tabs = self.browser.driver.find_elements("css selector", "#DIRECT_LISTS button.tab.current")
        return tabs[0].text.strip() if tabs else ""

    def show_list(self, name):
        self.browser.click(self.LISTS[name])
        self.check()
        expect(self.shown_list() == self.LISTS[name], f"the tab of '{name}' shows '{self.shown_list()}'")

    def enter_point(self, number, speed, torque, condition):
        self.browser.type_into(f"Point {number}: Speed n", speed)
        self.browser.type_into(f"Point {number}: Torque M", torque)
        self.browser.choose(f"Point {number}: Condition", condition)

    def search(self):
        self.browser.click("Search for drives")
        self.check()

    def rows(self):
        """The drive rows below the head, as lists of cell texts."""
        return self.browser.read_table(self.TABLE)[1:]

    def heads(self):
        return self.browser.read_table(self.TABLE)[0]


def direct_selection_opened(walk):
    """"Choose a drive directly" on the start page opens the direct selection on its rotary list,
    with the tabs of all four lists."""
    StartPage(walk).open()
    walk.browser.click("Choose a drive directly")
    page = DirectSelectionPage(walk)
    page.check()
    expect(page.shown_list() == "Rotary servo motors", f"the page opens on '{page.shown_list()}'")
    tabs = [tab.text.strip() for tab in walk.browser.driver.find_elements("css selector", "#DIRECT_LISTS button.tab")]
    expect(tabs == list(DirectSelectionPage.LISTS.values()), f"the lists are {tabs}")


def choose_list_and_point(walk, name, motor_family):
    """The list's tab shows its filter, on the first family its logic table offers, narrowed to
    the frame size 180; one working point of 300 rpm and 80 Nm below the continuous torque."""
    page = DirectSelectionPage(walk)
    page.show_list(name)
    family = walk.browser.read_value(f"*.DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.{name}.MOTORFAMILIE")
    expect(family == motor_family, f"the {name} filter starts on the motor family '{family}'")
    # The largest frame only: the point asks for more than the smaller ones give, and the
    # library then has fewer motors to work out.
    frames = walk.browser.options("Frame size")
    expect(f"{motor_family}180" in frames, f"the {name} filter offers the frame sizes {frames}")
    walk.browser.choose("Frame size", f"{motor_family}180", navigates=True)
    page.check()
    page.enter_point(1, "300", "80", "continuous torque")
    return page


def found_drives(walk, page, name):
    """The search's result table has one row per drive, and the choice of a row one item per row,
    each naming its row's motor; the first row is chosen."""
    rows = page.rows()
    expect(rows, f"the {name} search found no drive: {walk.browser.read_text('message')}")
    heads = page.heads()
    expect("Motor" in heads, f"the {name} table's heads are {heads}")
    radios = walk.browser.driver.find_elements(
        "css selector", f"input[type=radio][name='*.DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.{name}.MOTOR_SELECTED']")
    expect(len(radios) == len(rows), f"{len(radios)} choices for {len(rows)} rows")
    motor = rows[0][heads.index("Motor")]
    choice = walk.browser.driver.execute_script(
        "return arguments[0].closest('label').innerText.trim();", radios[0])
    expect(choice.startswith(f"0: {motor} / "), f"the first choice is '{choice}', the first row's motor '{motor}'")
    walk.browser.choose("Chosen drive", choice)
    return rows, motor


def s1_list_chosen(walk):
    choose_list_and_point(walk, "S1", "ASM")


def s1_speed_refused(walk):
    """An operating speed of 0.5 rpm is refused with the S1 check's message; the page stays."""
    walk.browser.type_into("Operating speed [rpm]", "0.5")
    page = DirectSelectionPage(walk)
    walk.browser.click("Search for drives")
    page.check()
    message = walk.browser.read_text("message")
    expect(message == "The operating speed must lie between 1 and 30000 rpm.", f"0.5 rpm says '{message}'")
    expect(not page.rows(), "a refused speed found drives")


def s1_search(walk):
    """1500 rpm searches: one row per drive of the asynchronous S1 motors."""
    walk.browser.type_into("Operating speed [rpm]", "1500")
    page = DirectSelectionPage(walk)
    page.search()
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    walk.direct_rows, walk.direct_motor = found_drives(walk, page, "S1")
    expect(all(row[page.heads().index("Motor")].startswith("ASM") for row in walk.direct_rows),
           "the S1 list found motors of another family")


def check_details(walk, title, lines_wanted, point_captions):
    """The details of the chosen drive: the title of the family, the motor of the chosen row, the
    family's motor-data lines, the working point typed, and both diagrams as PNG pictures."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    rows = walk.browser.read_table(page.TABLE)
    captions = [row[0] for row in rows]
    expect(title in captions, f"the details have no title '{title}': {captions}")
    lines = page.lines()
    expect(lines.get("Motor") == walk.direct_motor, f"the details name the motor '{lines.get('Motor')}'")
    for caption in lines_wanted:
        expect(lines.get(caption, "") != "", f"the line '{caption}' is empty or missing: {lines}")
    expect("Working points" in captions, f"the details have no working points: {captions}")
    speed, torque = point_captions
    expect(lines.get(speed) == "300", f"the working point's speed is '{lines.get(speed)}'")
    expect(lines.get(torque) == "80", f"the working point's torque is '{lines.get(torque)}'")
    for image in ("SPEED_TORQUE_IMAGE", "SPEED_POWER_IMAGE"):
        picture = page.picture(image)
        kind, body = fetch(picture)
        expect(kind.startswith("image/png"), f"the picture {image} is served as '{kind}'")
        expect(png_size(body) == DIAGRAM_SIZE, f"the picture {image} is {png_size(body)} pixels")
    walk.browser.driver.execute_script("document.getElementById('SPEED_TORQUE_IMAGE').scrollIntoView()")
    return lines


def s1_details(walk):
    check_details(walk, "Selected drive (S1 duty)",
                  ["Rated speed n1", "Short-time torque for 10 s", "Short-time torque for 60 s",
                   "Continuous torque", "Inertia of the motor", "Cooling"], ("Point 1 (n):", "Point 1 (M):"))


def csv_export(walk, curves):
    """The characteristic lines as CSV: the first line names the speed and the curves, the numbers
    have a decimal comma."""
    walk.browser.click("Characteristic lines as CSV")
    DetailsPage(walk).check()
    path = walk.browser.download("EXPORT_FILE")
    expect(path.endswith(".csv"), f"the export arrived as '{path}'")
    with open(path, encoding="utf-8", errors="replace") as export:
        lines = export.read().splitlines()
    expect(len(lines) > 2, f"the export has {len(lines)} lines")
    expect(lines[0].split(";")[:len(curves) + 1] == ["n"] + curves, f"the export's first line is '{lines[0]}'")
    numbers = [cell for line in lines[1:] for cell in line.split(";") if cell]
    expect(all("," in cell and "." not in cell for cell in numbers), f"the export's numbers are {numbers[:6]}")


def s1_csv(walk):
    csv_export(walk, ["Mkz(10s)", "Mkz(60s)", "Md"])


def main_spindle_csv(walk):
    csv_export(walk, ["Mmax", "MKB", "Md"])


def back_to_the_list(walk, name):
    """"Back" returns to the direct selection on the same list with the same rows."""
    walk.browser.click("Back")
    page = DirectSelectionPage(walk)
    page.check()
    expect(page.shown_list() == DirectSelectionPage.LISTS[name], f"Back shows the list '{page.shown_list()}'")
    expect(page.rows() == walk.direct_rows, "the rows changed after the details")


def s1_back(walk):
    back_to_the_list(walk, "S1")


def main_spindle_list_chosen(walk):
    choose_list_and_point(walk, "MAIN_SPINDLE", "ASM")


def main_spindle_search(walk):
    page = DirectSelectionPage(walk)
    page.search()
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    walk.direct_rows, walk.direct_motor = found_drives(walk, page, "MAIN_SPINDLE")


def main_spindle_details(walk):
    check_details(walk, "Selected drive (main spindle)",
                  ["Maximum speed of the motor", "Continuous torque", "Continuous power", "Maximum torque",
                   "Maximum power", "Short-time torque", "Short-time power", "Duty cycle", "Cooling"],
                  ("Point 1 (n):", "Point 1 (M):"))


def main_spindle_report(walk):
    """"Print preview of the axis" on the main-spindle drive's details links the PDF of the direct
    selection: the project's data, then the selected drive's block with the drive's description,
    its series, the chosen motor and the main spindle's rows of maximum speed, maximum torque and
    duty cycle."""
    walk.browser.click("Print preview of the axis")
    DetailsPage(walk).check()
    words = " ".join(read_report(walk, "main-spindle-report").split())
    # pdftotext may read a table's cell out of its row: the motor only has to stand in the text.
    expect(in_order(words, ["Project data", "Selected drive", "Drive series", "Maximum speed of the motor",
                            "Maximum torque", "Duty cycle"]) and walk.direct_motor in words,
           f"the report does not describe the main-spindle drive {walk.direct_motor}:\n{words}")
    expect("UNIT_" not in words, f"the report shows an untranslated unit:\n{words}")


def main_spindle_back(walk):
    back_to_the_list(walk, "MAIN_SPINDLE")


def direct_drive_taken(walk):
    """"Next" takes the chosen drive: the project list shows the axis with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    axes = ProjectListPage(walk).axes()
    expect(any(walk.direct_motor in row for row in axes), f"the project's axes are {axes}")
