"""mekasto_walk_pages.py - the page objects of the browser walk: one small class per page that
knows its fields and buttons by their ids, and the project file helpers the steps share."""

import os
import re

from mekasto_browser import WalkFailure
from mekasto_walk_common import expect, number_in


# ---- Pages: one small class per page, knowing its controls by the labels a user reads ----

class StartPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def open(self):
        self.browser.open_start_page()

    def check(self, welcome, version):
        self.browser.assert_title(f"{welcome} - Mekasto")
        self.browser.assert_heading(welcome)
        self.browser.assert_text(f"Mekasto {version}")

    def active_project(self, name, caption="Active project:"):
        self.browser.assert_text(f"{caption} {name}")

    def active_project_name(self, caption="Active project:"):
        """The name the active-project line shows."""
        line = self.browser.read_text("project")
        expect(line.startswith(caption + " "), f"the active-project line reads '{line}'")
        return line[len(caption) + 1:]


class Navigation:
    """The navigation strip every page carries; its buttons are known by id, as a page's own
    buttons may carry the same texts."""

    ITEMS = {"Start": "NAV_START", "Project organisation": "NAV_PROJECTS", "Addresses": "NAV_ADDRESSES",
             "Other settings": "NAV_SETTINGS", "Default units": "NAV_UNITS", "Languages": "NAV_LANGUAGES",
             "About": "NAV_ABOUT", "Exit": "NAV_EXIT"}

    def __init__(self, walk):
        self.browser = walk.browser

    def go(self, item, navigates=True):
        """item: a key of ITEMS, whatever the page's language."""
        self.browser.click(self.ITEMS[item], navigates=navigates)


class ProjectListPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def new_project(self):
        self.browser.click("New project")

    def new_axis(self):
        self.browser.click("New axis")

    def axes(self):
        return self.browser.read_table("DRIVES")


    def saved_projects(self):
        return self.browser.read_text("*.PROJECT.SETTINGS.SEL_PROJEKT")

    def delete_saved(self, name):
        """Chooses the saved project whose entry starts with name and asks to take it off the list;
        the page asks first (answer_delete)."""
        self.browser.choose("Saved projects", self._saved_entry(name))
        self.browser.click("Delete from the list")

    def delete_question(self):
        """The question the page asks before it deletes a saved project's entry or an axis: its
        title and text, None when it asks nothing."""
        if not self.browser.driver.find_elements("id", "delete-question"):
            return None
        return self.browser.read_text("delete-question")

    def answer_delete(self, yes):
        self.browser.click("Yes" if yes else "No")

    def delete_note(self):
        """What the page says an answer to a delete question did ("" when nothing)."""
        return self.browser.read_text("delete-note") if self.browser.driver.find_elements("id", "delete-note") else ""

    def open_saved(self, name):
        """Chooses the saved project whose entry starts with name (server mode) and opens it."""
        self.browser.choose("Saved projects", self._saved_entry(name))
        self.browser.click("IDC_OEFFNEN_BUTTON")

    def delete_axis(self, entry):
        """Chooses the axis of the entry ("2 Hub Z": position and name) and asks to delete it; the
        page asks first (answer_delete)."""
        self.browser.choose("Choose an axis", entry)
        self.browser.click("Delete axis")

    def name_axis(self, position, name):
        """Types the name into the name cell of the axis at the position (1 for the first row)."""
        self.browser.type_into(f"DRIVES_{position - 1}_1_EDIT", name)

    def axis_name(self, position):
        return self.browser.read_value(f"DRIVES_{position - 1}_1_EDIT")

    def apply_names(self):
        self.browser.click("Apply names")

    def export_xml(self, walk):
        """"Export as XML", under the name the file dialog offers (the project's), replacing an
        earlier export of that name."""
        expect(save_project(walk, button="Export as XML", replace=True), "the export asked for no name")

    def _saved_entry(self, name):
        entries = [line for line in self.saved_projects().splitlines() if line.startswith(name + " (")]
        expect(len(entries) == 1, f"the saved projects offer {len(entries)} entries for '{name}'")
        return entries[0]

    def edit_axis(self, entry):
        """Chooses the axis of the entry ("1 unnamed": position and name) and edits it."""
        self.browser.choose("Choose an axis", entry)
        self.browser.click("Edit axis")


class FileDialogPage:
    """The file dialog page that a save or an open brings up: the name field, the files of the
    project folder to pick from, the dialog's own button ("Save" or "Open") and "Cancel"; and the
    question it asks before a save replaces a file."""

    NAME = "File name"
    FILES = "Pick a file"

    def __init__(self, walk):
        self.browser = walk.browser

    def is_shown(self):
        return bool(self.browser.driver.find_elements("id", "IDC_FILEDLG_OK"))

    def check(self, title):
        self.browser.assert_title(f"{title} - Mekasto")
        self.browser.assert_heading(title)

    def name(self):
        return self.browser.read_value(self.NAME)

    def files(self):
        """The names of the files offered to pick from."""
        radios = self.browser.driver.find_elements("css selector", "input[type=radio][name$='.CHOSEN_FILE']")
        return [radio.find_element("xpath", "..").text.strip() for radio in radios]

    def type_name(self, name):
        self.browser.type_into(self.NAME, name)

    def pick(self, file_name):
        self.browser.choose(self.FILES, file_name)

    def confirm(self, button):
        """The dialog's own button, "Save" or "Open"."""
        self.browser.click(button)

    def cancel(self):
        self.browser.click("Cancel")

    def press_enter(self):
        """Enter in the name field, which a user presses instead of the dialog's own button."""
        field = self.browser.driver.find_element("id", "*.DLGDATA.DLGVARS.IDD_FILE_DIALOG.FILE_NAME")
        origin = self.browser._page_origin()
        field.send_keys("\n")
        self.browser._wait_for_next_page(origin, "Enter in the file name")

    def message(self):
        return self.browser.read_text("message")

    def is_question_shown(self):
        return bool(self.browser.driver.find_elements("id", "question"))

    def question(self):
        """The question before a file is replaced (its own page, with "Yes" and "No")."""
        return self.browser.read_text("question")

    def answer(self, yes):
        self.browser.click("Yes" if yes else "No")


PROJECT_ENDING = ".zav"


def project_file(walk, name):
    """The path of the project file the dialog makes of the name, in the program's project folder."""
    return os.path.join(walk.program.folder, "projects", name + PROJECT_ENDING)


def save_project(walk, name=None, button="Save", replace=False):
    """Saves the project as a user does: the page's save button ("Save", "Save as", "Save with the
    new axis", "Export as XML"); when the file dialog comes up, the name is typed over the one it
    offers (None keeps that one) and its "Save" pressed; the question before replacing a file is
    answered "Yes" when replace is set (a walk that did not expect it fails there). Answers
    whether the dialog came up."""
    walk.browser.click(button)
    dialog = FileDialogPage(walk)
    if not dialog.is_shown():
        return False
    if name is not None:
        dialog.type_name(name)
    dialog.confirm("Save")
    if replace and dialog.is_question_shown():
        dialog.answer(yes=True)
    return True


def open_project(walk, name):
    """Opens the saved project of the name from the project list: "Open", the file picked from the
    dialog's list, and the dialog's "Open"."""
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    dialog = FileDialogPage(walk)
    dialog.check("Open")
    dialog.pick(name + PROJECT_ENDING)
    expect(dialog.name() == name + PROJECT_ENDING, f"picking '{name}' put '{dialog.name()}' into the name field")
    dialog.confirm("Open")


class ApplicationSelectionPage:
    """The first page of an axis: the mechanics kinds (pictured choices) and the motion profiles
    that go with the chosen kind."""

    MECHANICS = "How is the load moved?"
    PROFILE = "How does the load move?"

    def __init__(self, walk):
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Choose the application - Mekasto")
        pictures = self.browser.driver.find_elements("css selector", "fieldset.radiogroup label.pictured img")
        expect(len(pictures) == 10, f"the application page shows {len(pictures)} pictured mechanics kinds")

    def choose_mechanics(self, kind):
        self.browser.choose(self.MECHANICS, kind)

    def choose_profile(self, profile):
        self.browser.choose(self.PROFILE, profile)

    def open_profiles(self):
        """The texts of the motion profiles a user can still choose."""
        radios = self.browser.driver.find_elements(
            "css selector", "input[type=radio][name='*.DLGDATA.DLGVARS.IDD_APPLICATION_SELECTION.MOTION_PROFILE']")
        return [radio.find_element("xpath", "..").text.strip() for radio in radios if radio.is_enabled()]

    def next(self):
        self.browser.click("Next")

    def back(self):
        self.browser.click("Back")


class MechanicsPage:
    """The mechanics page: the table of lines (quantity, aid, value, unit) in groups under their
    title lines, the arrangement of motor, connection elements and mechanics with the elements to
    insert, and the buttons of the axis. A line is named by its quantity and the title of its
    group, as the user reads them."""

    TABLE = "MECHANICS"
    MOTOR_SHAFT = "Load at the motor shaft (calculated)"

    def __init__(self, walk):
        self.browser = walk.browser

    def check(self, kind):
        self.browser.assert_title("Mechanics - Mekasto")
        expect(self.groups()[:1] == [kind], f"the mechanics table starts with the groups {self.groups()}")

    # Reads the table in one pass, nothing on the page changed: the rows as [id, first cell's
    # text, number of cells]. Asking the browser cell by cell takes seconds for each line.
    ROWS_SCRIPT = ("return Array.from(document.querySelectorAll('#' + arguments[0] + ' tr[id]'), row => {"
                   " const cells = row.querySelectorAll('td');"
                   " return [row.id, cells.length ? cells[0].innerText.trim() : '', cells.length]; });")

    def _rows(self):
        return self.browser.wait_for(lambda: self.browser.driver.execute_script(self.ROWS_SCRIPT, self.TABLE) or None,
                                     "no mechanics table")

    def groups(self):
        """The titles of the table's groups, in order."""
        return [text for _, text, cells in self._rows() if cells == 1]

    def _row(self, group, quantity):
        """The id of the row of the quantity within the group."""
        current = None
        for row, text, cells in self._rows():
            if cells == 1:
                current = text
            elif current == group and text == quantity:
                return row
        raise WalkFailure(f"the mechanics table has no line '{quantity}' under '{group}'")

    def enter(self, group, quantity, value, unit=None):
        """Types the value of the line; with a unit, chooses it first: the number is read in the
        unit shown beside it."""
        row = self._row(group, quantity)
        if unit is not None:
            self.browser.choose(f"{row}_3_COBX", unit)
        self.browser.type_into(f"{row}_2_EDIT", value)

    # A line's number and unit as shown: the value cell's field and the unit cell's chosen option
    # or text.
    VALUE_SCRIPT = ("const cells = document.getElementById(arguments[0]).cells;"
                    " const field = cells[2].querySelector('input');"
                    " const choice = cells[3] ? cells[3].querySelector('select') : null;"
                    " return [field ? field.value : '', choice ? choice.options[choice.selectedIndex].text.trim()"
                    " : (cells[3] ? cells[3].innerText.trim() : '')];")

    def value(self, group, quantity):
        """The line's number and unit as the page shows them (the chosen one of a unit choice)."""
        row = self._row(group, quantity)
        return tuple(self.browser.wait_for(lambda: self.browser.driver.execute_script(self.VALUE_SCRIPT, row),
                                           f"no line '{quantity}'"))

    def motor_shaft(self):
        """The load at the motor shaft: quantity -> (number, unit)."""
        return {quantity: self.value(self.MOTOR_SHAFT, quantity)
                for quantity in ("Moment of inertia of the load", "Static load torque", "Travel per motor revolution")}

    def apply(self):
        self.browser.click("Apply")

    def insert(self, element, side):
        """element "Gear", "Belt drive" or "Coupling"; side "motor" or "load" of the selected one."""
        self.browser.choose("Element to insert", element)
        self.browser.click(f"Insert on the {side} side")

    def chain(self):
        """The elements of the arrangement from the motor to the mechanics."""
        return self.browser.wait_for(lambda: self.browser.driver.execute_script(
            "return Array.from(document.querySelectorAll('#arrangement button.area'), area => area.title);"),
            "no arrangement")

    def select(self, element):
        """Clicks the element in the arrangement."""
        self.browser.click(element)

    def drawing(self):
        """The arrangement's drawn picture as the browser loaded it: its address and its natural
        width and height (0 while it has not loaded)."""
        return tuple(self.browser.driver.execute_script(
            "const picture = document.querySelector('#arrangement img.drawing');"
            "return picture ? [picture.getAttribute('src'), picture.complete ? picture.naturalWidth : 0,"
            " picture.complete ? picture.naturalHeight : 0] : ['', 0, 0];"))

    def areas_on_drawing(self):
        """Each element area's title and its box (left, top, width, height) in pixels of the drawn
        picture, from the motor end."""
        return [(title, tuple(box)) for title, box in self.browser.driver.execute_script(
            "const picture = document.querySelector('#arrangement img.drawing').getBoundingClientRect();"
            "return Array.from(document.querySelectorAll('#arrangement button.area'), area => {"
            " const box = area.getBoundingClientRect();"
            " return [area.title, [Math.round(box.left - picture.left), Math.round(box.top - picture.top),"
            " Math.round(box.width), Math.round(box.height)]]; });")]

    def delete_selected(self):
        return self.browser.click_and_confirm("Delete the selected element")

    def open_tool(self, line_id):
        """Opens the calculator or typical-value list of the line with this id (its aid button)."""
        self.browser.click(line_id)

    def line_value(self, line_id):
        """The number the line with this id shows in its text field."""
        from selenium.webdriver.common.by import By
        rows = self.browser.driver.find_elements(
            By.XPATH, f"//tr[.//*[@id='{line_id}' or @value='{line_id}']]")
        expect(len(rows) == 1, f"the mechanics page shows {len(rows)} lines '{line_id}'")
        fields = rows[0].find_elements(By.CSS_SELECTOR, "input[type=text]")
        expect(fields, f"the line '{line_id}' has no text field")
        return number_in(fields[0].get_attribute("value"), f"the line '{line_id}'")


class MotionProfilePage:
    """The motion-profile page of a linear axis: the phase table with the chosen phase, the picture
    of the profile, the limitation of jerk with its report, one tab for a single phase and one for
    each group of phases, and the buttons of the axis. The fields of a tab carry the same labels as
    those of the other tabs; only the tab shown is visible, so a label names the field of the tab
    shown. Its check boxes are named by id (every tab has its own "Time given")."""

    HEADING = "Motion profile"
    TABLE = "MOTION_PHASE"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE."

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Motion profile - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def headings(self):
        table = self.browser.driver.find_element("id", self.TABLE)
        return [cell.text.strip() for cell in table.find_elements("css selector", "th")]

    def phases(self):
        """The table's rows: [kind, name, distance, time, acceleration, start speed, end speed,
        mass, force] as shown."""
        return self.browser.read_table(self.TABLE)

    def tab(self, name):
        self.browser.click(name)

    def tick(self, key, on=True):
        self.browser.set_checked(self.FIELDS + key, on)

    def enter(self, quantity, value, unit=None):
        """Types the value of the quantity on the tab shown; with a unit, chooses it beside it."""
        if unit is not None:
            self.browser.choose(quantity, unit)
        self.browser.type_into(quantity, value)

    def message(self):
        return self.browser.read_text("profile-message")

    def picture(self):
        """The address of the profile's picture, resolved as the browser loads it."""
        picture = self.browser.driver.find_element("id", "MOTION_PROFILE_IMAGE")
        return picture.get_attribute("src")

    def law_choice(self, key):
        """The motion-law choice of a tab (MOTION_LAW, MOTION_LAW_TRAPEZE, ...)."""
        return self.browser.driver.find_element("id", self.FIELDS + key)

    def click_law(self, key, text):
        """Opens the law choice with a click and clicks the law's option, as a user picks one;
        the law chosen afterwards. A disabled choice takes no click."""
        from selenium.common.exceptions import WebDriverException
        choice = self.law_choice(key)
        option = next((entry for entry in choice.find_elements("tag name", "option") if entry.text.strip() == text),
                      None)
        expect(option is not None, f"the law choice '{key}' offers no '{text}'")
        for target in (choice, option):
            try:
                target.click()
            except WebDriverException:
                pass
        return self.law_choice(key).get_attribute("value")


class WinderProfilePage:
    """The winder's motion profile: its three values, each with its unit, the summary the report
    prints of them, the motor's requirements (or the note that there are none yet), and the buttons
    of the axis."""

    HEADING = "Winding profile"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER."
    QUANTITIES = {"Acceleration time": "ACCELERATION_TIME", "Path velocity": "VELOCITY", "Brake time": "BRAKE_TIME"}

    def __init__(self, walk):
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Winding profile - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def enter(self, quantity, value, unit=None):
        """Types the value of the quantity; with a unit, chooses it beside it first."""
        if unit is not None:
            self.browser.choose(quantity, unit)
        self.browser.type_into(quantity, value)

    def values(self):
        """{quantity: (number, unit)} as shown."""
        return {quantity: (self.browser.read_value(self.FIELDS + key), self.browser.read_value(self.FIELDS + key + "_UNIT"))
                for quantity, key in self.QUANTITIES.items()}

    def summary(self):
        """The summary's rows as shown: [quantity, value, quantity, value]."""
        return self.browser.read_table("SUMMARY")

    def requirements_note(self):
        return self.browser.read_text("winder-no-requirements")

    def message(self):
        return self.browser.read_text("message")

    def apply(self):
        self.browser.click("Apply")

    def next(self):
        self.browser.click("Next")

    def back(self):
        self.browser.click("Back")

    def cancel(self):
        self.browser.click("Cancel")


class QuickProfilePage:
    """The quick profile of an axis sized by relative power-on time: the six shares of the cycle,
    each beside its phase colour, the accelerations (or the times to the speed-gear speed), the
    two speeds and the working load, and the bar picture of the loads over the shares. The three
    kinds of axis share its fields; the heading names the kind."""

    FIELDS = "*.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME."
    SWATCHES = ("ACCELERATION_IMAGE", "BRAKE_IMAGE", "SPEED_GEAR_IMAGE", "WORK_IMAGE", "WAIT_WITH_POWER_IMAGE",
                "WAIT_WITHOUT_POWER_IMAGE")
    SHARES = ("Accelerating", "Braking", "Speed gear", "Working", "Standstill with power",
              "Standstill without power")

    def __init__(self, walk, heading):
        self.browser = walk.browser
        self.heading = heading

    def check(self):
        self.browser.assert_title(self.heading + " - Mekasto")
        self.browser.assert_heading(self.heading)

    def enter(self, quantity, value, unit=None):
        """Types the value of the share or quantity; with a unit, chooses it beside it first."""
        if unit is not None:
            self.browser.choose(quantity, unit)
        self.browser.type_into(quantity, value)

    def shares(self):
        """{phase kind: share} as shown."""
        return {share: self.browser.read_value(share) for share in self.SHARES}

    def picture(self, image):
        """The address the picture with this id is loaded from."""
        return self.browser.driver.find_element("id", image).get_attribute("src")

    def shown_size(self, image):
        """The size the browser loaded the picture in ((0, 0) while it is not loaded)."""
        return tuple(self.browser.driver.execute_script(
            "const picture = document.getElementById(arguments[0]);"
            " return picture.complete ? [picture.naturalWidth, picture.naturalHeight] : [0, 0];", image))

    def message(self):
        """The page's own message (the check of the shares), else the general one."""
        return self.browser.read_text("pot-message") or self.browser.read_text("message")

    def apply(self):
        self.browser.click("Apply")

    def next(self):
        self.browser.click("Next")

    def cancel(self):
        self.browser.click("Cancel")


class FlyingCutOffPage:
    """The motion profile of a flying cut-off: the phases of its cycle with the picture and the jerk
    limit, and two tabs that calculate the cycle, "Given cut length" and "Shortest cut length".
    The fields of the two tabs share their labels; only the tab shown is visible, so a label names
    the field of the tab shown."""

    HEADING = "Motion profile of the flying cut-off"
    TABLE = "MOTION_PHASE_FLYING_CUTOFF"
    PRESET = "Given cut length"
    OPTIMISATION = "Shortest cut length"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF."

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title(self.HEADING + " - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def tab(self, name):
        self.browser.click(name)
        self.check()

    def phases(self):
        """The table's rows: [kind, distance, time, acceleration, start speed, end speed] as shown."""
        return self.browser.read_table(self.TABLE)

    def enter(self, quantity, value, unit=None):
        """Types the value of the quantity on the tab shown; with a unit, chooses it beside it."""
        if unit is not None:
            self.browser.choose(quantity, unit)
        self.browser.type_into(quantity, value)

    def choose(self, choice, option):
        """A choice of the tab shown; the shape of the return stroke and its given value send the
        page at once, so that it shows the fields they need."""
        sends = choice in ("Shape of the return stroke", "Given value of the return stroke")
        self.browser.choose(choice, option, navigates=sends)
        if sends:
            self.check()

    def chosen(self, choice):
        return self.browser.read_value(choice)

    def result(self, quantity):
        return number_in(self.browser.read_value(quantity), quantity)

    def unit_of(self, quantity):
        """The unit chosen beside the quantity's field on the tab shown."""
        choices = [choice for choice in self.browser.driver.find_elements("css selector", "select[aria-label]")
                   if choice.get_attribute("aria-label") == quantity and choice.is_displayed()]
        expect(len(choices) == 1, f"'{quantity}' has {len(choices)} unit choices shown")
        return choices[0].find_element("css selector", "option:checked").text.strip()

    def show_tab(self):
        """Scrolls the tab shown into the window, where a user reads its inputs and results."""
        self.browser.driver.execute_script(
            "document.getElementById('flying-cutoff-tabs').scrollIntoView({block: 'start'});")

    def shown(self, variable):
        """Whether the field of the page variable is on the page (its tab shown or not)."""
        return bool(self.browser.driver.find_elements("name", self.FIELDS + variable))

    def calculate(self, button):
        self.browser.click(button)
        self.check()

    def message(self):
        return self.browser.read_text("profile-message")

    def picture(self):
        return self.browser.driver.find_element("id", "MOTION_PROFILE_IMAGE").get_attribute("src")


class RollFeedPage(FlyingCutOffPage):
    """The motion profile of an intermittent roll feed: the phases of one feed stroke with its
    picture, and three tabs: "Motion profile" calculates the feed, "Feed table" shows the same
    movement for shorter lengths with a diagram, "Estimate the dynamics" proposes speed and
    acceleration. The tabs share some labels; only the tab shown is visible."""

    HEADING = "Motion profile of the intermittent feed"
    TABLE = "MOTION_PHASE_ROLL_FEED"
    PROFILE = "Motion profile"
    FEED_TABLE = "Feed table"
    ESTIMATE = "Estimate the dynamics"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED."

    def feed_rows(self):
        """The feed table's rows: [length, time, stroke rate, peak speed, peak acceleration, shape]."""
        return self.browser.read_table("FEED_TABLE")

    def shown_tab(self):
        return self.browser.driver.find_element("name", self.FIELDS + "MOTION_PROFILE_TAB").get_attribute("value")

    def diagram(self):
        return self.browser.driver.find_element("id", "VORSCHUBTABELLE_IMAGE").get_attribute("src")

    def show_tab(self):
        self.browser.driver.execute_script(
            "document.getElementById('roll-feed-tabs').scrollIntoView({block: 'start'});")


class RotativeProfilePage(MotionProfilePage):
    """The motion-profile page of a rotary axis: the linear page's layout in angles, rotary speeds
    and angular accelerations, without the limitation of jerk; its CAM tab takes the file of a CAM
    table from the browser. A refusal shows on the page's own message line."""

    HEADING = "Motion profile of the rotary axis"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE."

    def check(self):
        self.browser.assert_title("Motion profile of the rotary axis - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def choose_cam_file(self, path):
        """Types the file's path into the CAM tab's file field, as a user picks the file."""
        self.browser.choose_file(self.FIELDS + "CAM_FILE", path)


class KnifeProfilePage:
    """The rotary knife's profile page: two tabs (the motion from the cut, the CAM tables), each
    with the shortest and the longest format side by side, every format with its message, phase
    table, the motor's requirements and its picture."""

    HEADING = "Motion profile of the rotary knife"
    FIELDS = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE."

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Motion profile of the rotary knife - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def shown_tab(self):
        """The text of the tab shown."""
        tabs = self.browser.driver.find_elements("css selector", "#rotary-knife-tabs .current")
        return tabs[0].text.strip() if tabs else ""

    def enter_duty(self, angle, shortest, longest, speed):
        """The motion-phase tab's values in °, m and m/s, with the linear law."""
        for quantity, value, unit in (("Cutting angle", angle, "°"), ("Shortest format length", shortest, "m"),
                                      ("Longest format length", longest, "m"),
                                      ("Highest material speed", speed, "m/s")):
            self.browser.choose(quantity, unit)
            self.browser.type_into(quantity, value)
        self.browser.choose("Motion law", "Linear (constant acceleration)")

    def phases(self, node, side):
        """The rows of a format's phase table: [kind, distance, time, acceleration, start speed,
        end speed] as shown."""
        return self.browser.read_table(f"{node}_{side}_PHASES")

    def side_message(self, node, side):
        return self.browser.read_text(f"{node}_{side}_MESSAGE")

    def picture(self, element):
        return self.browser.driver.find_element("id", element).get_attribute("src")

    def choose_cam_file(self, side, path):
        """Types the file's path into the format's file field, as a user picks the file."""
        self.browser.choose_file(self.FIELDS + f"CAM.{side}.CAM_FILE", path)


class LanguagesPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def switch_to(self, language, field="Language of the pages", apply="Apply"):
        self.browser.choose(field, language)
        self.browser.click(apply)


class DefaultUnitsPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def preset(self, label):
        """label: "Metric" or "Imperial"."""
        self.browser.click(label)

    def unit_choice(self, dimension):
        """The dimension's unit choice: the select in the cell after its name."""
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import Select
        cells = self.browser.driver.find_elements(
            By.XPATH, f"//table[@id='MASSEINHEITEN']//td[normalize-space(.)='{dimension}']/following-sibling::td[1]//select")
        expect(len(cells) == 1, f"the default units show {len(cells)} unit choices for '{dimension}'")
        return Select(cells[0])

    def unit_of(self, dimension):
        """The unit chosen for the dimension."""
        return self.unit_choice(dimension).first_selected_option.text.strip()

    def units_offered(self, dimension):
        """The texts of the units the dimension's choice offers, in order."""
        return [option.text.strip() for option in self.unit_choice(dimension).options]

    def apply(self):
        self.browser.click("Apply")


class OtherSettingsPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def set_max_search_results(self, count):
        self.browser.type_into("Maximum number of search results", str(count))
        self.browser.click("Apply")

    def max_search_results(self):
        return self.browser.read_value("Maximum number of search results")


class PreferredTypesPage:
    """The preferred types: six conditions that narrow the catalogue, the motors and drive
    controllers that match them, the user's preferred types with the switch that makes every
    motor search keep to them, their files, Apply and Cancel."""

    HEADING = "Preferred types"
    ACTUAL = "Matching motors and drive controllers"
    PREFERRED = "Motors, then drive controllers"
    USE = "Use preferred types"
    CONDITIONS = ("Kind of motor", "Motor cooling", "Motor family", "Drive family", "Frame size",
                  "Supply unit", "Mains voltage")

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def open(self):
        """From the start page's settings."""
        Navigation(self.walk).go("Start")
        self.browser.click("Preferred types")
        self.check()

    def check(self):
        self.browser.assert_title("Preferred types - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def condition(self, label):
        return self.browser.read_value(label)

    def conditions(self):
        return {label: self.condition(label) for label in self.CONDITIONS}

    def choose(self, label, option):
        """A condition changed: the page comes back with the lists below it filled anew."""
        self.browser.choose(label, option, navigates=True)
        self.check()

    def actual(self):
        return self.browser.options(self.ACTUAL)

    def preferred(self):
        return self.browser.options(self.PREFERRED)

    def add(self, *types):
        """The types chosen together in the catalogue's list, then added."""
        for type_code in types:
            self.browser.choose(self.ACTUAL, type_code)
        self.browser.click("Add to the preferred types")
        self.check()

    def remove(self, *types):
        for type_code in types:
            self.browser.choose(self.PREFERRED, type_code)
        self.browser.click("Remove from the preferred types")
        self.check()

    def use(self, on):
        self.browser.set_checked(self.USE, on, navigates=True)
        self.check()

    def in_use(self):
        return self.browser.read_value(self.USE) == "true"

    def message(self):
        found = self.browser.driver.find_elements("id", "message")
        return found[0].text.strip() if found else ""

    def apply(self):
        self.browser.click("Apply")


class AddressesPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def fill(self, values):
        for field, text in values.items():
            self.browser.type_into(field, text)

    def value_of(self, field):
        return self.browser.read_value(field)

    def apply(self):
        self.browser.click("Apply")


class CalculatorPage:
    """A calculator page: values with their units, "Calculate", results, apply and cancel."""

    def __init__(self, walk):
        self.browser = walk.browser

    def enter(self, values):
        for field, text in values.items():
            self.browser.type_into(field, text)

    def number(self, field):
        return number_in(self.browser.read_value(field), f"the field '{field}'")

    def unit(self, value):
        """The unit chosen for a value, named by its store id: the select posted as "<id>_UNIT"."""
        return self.browser.read_value(f"*.DLGDATA.DLGVARS.IDD_CALCULATORS.{value}_UNIT")

    def calculate(self):
        self.browser.click("Calculate")


class TypicalValuesPage:
    """A typical-value list: one choice per row, "name: value unit"."""

    def __init__(self, walk, field):
        self.browser = walk.browser
        self.field = field

    def _row(self, name):
        rows = [row for row in self.browser.read_text().splitlines() if row.startswith(name + ": ")]
        expect(len(rows) == 1, f"the list offers {len(rows)} rows '{name}'")
        return rows[0]

    def value_of(self, name):
        """The number and the unit the list gives for the row called name."""
        text = self._row(name)[len(name) + 2:]
        return number_in(text, f"the row '{name}'"), text.split(" ", 1)[1] if " " in text else ""

    def take(self, name):
        """Chooses the row called name and applies it."""
        self.browser.choose(self.field, self._row(name))
        self.browser.click("Apply")


class MechanicsKindPage(MechanicsPage):
    """A mechanics page of any kind (the general one, the roller feed's, the rotary knife's): the
    lines of the mechanics page, check boxes that rebuild the page, "Next" and the ways out; the
    rotary knife's arrangement picture with its areas."""

    NOT_AVAILABLE = "The motion profile, the next step of the axis, is not available yet."

    def next(self):
        self.browser.click("Next")

    def message(self):
        return self.browser.read_text("message")

    def back(self):
        self.browser.click("Back")

    def cancel(self):
        self.browser.click("Cancel")

    def enter(self, group, quantity, value, unit=None):
        """As on the mechanics page; a field whose change sends the page (the roller feed rebuilds
        its derived gear ratio) is left as a user leaves it, and the rebuilt page awaited."""
        from selenium.webdriver.common.by import By
        field = f"{self._row(group, quantity)}_2_EDIT"
        if self.browser.driver.find_element(By.ID, field).get_attribute("data-submit-on-change"):
            self.browser.type_into(field, value, sends=True)
        else:
            super().enter(group, quantity, value, unit)

    def tick(self, label, on=True):
        """Ticks or unticks a check box that sends the page (the straightening rollers, a part of
        the arrangement); the page comes back rebuilt."""
        self.browser.set_checked(label, on, navigates=True)

    def picture_shown(self):
        """Whether the arrangement picture is there and has loaded (a drawing, not the empty one)."""
        return self.browser.driver.execute_script(
            "const picture = document.querySelector('#IDC_MECHANICS_IMAGE > img');"
            "return !!picture && picture.complete && picture.naturalWidth > 1 && !picture.src.endsWith('leer.gif');")

    def area_titles(self):
        areas = self.browser.driver.find_elements("css selector", "#IDC_MECHANICS_IMAGE button.area")
        return [area.get_attribute("title") for area in areas]

    def hint(self):
        return self.browser.read_text("arrangement-hint")


# The belt-and-pulley axis of the mechanics steps: a 50 mm pulley of 0.0001 kg m^2 moving 10 kg
# on a horizontal axis without friction, efficiency 0.9.
BELT = "Linear axis: belt and pulley"
# The axis that a linear motor moves directly.
LINEAR_MOTOR = "Linear axis: linear motor"


# ---- The motor search of the linear axis ----

class DetailsPage:
    """The details of the drive chosen in a motor search: its lines (caption, value, unit), the
    speed-torque and speed-power diagrams on two tabs with their curve boxes, and "Back"."""

    TABLE = "DETAILS"

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Drive details - Mekasto")
        self.browser.assert_heading("Drive details")

    def lines(self):
        """The value lines as caption: value (titles and empty lines, one cell each, left out)."""
        return {row[0]: row[1] for row in self.browser.read_table(self.TABLE) if len(row) >= 2}

    def shown_tab(self):
        """The text of the tab whose page is shown."""
        tabs = self.browser.driver.find_elements("css selector", "button.tab.current")
        return tabs[0].text.strip() if tabs else ""

    def picture(self, image):
        """The address the picture with this id is loaded from."""
        return self.browser.driver.find_element("id", image).get_attribute("src")

    def shown_width(self, image):
        """The width the browser shows the loaded picture in (0 while it is not loaded)."""
        return self.browser.driver.execute_script(
            "const picture = document.getElementById(arguments[0]);"
            " return picture.complete ? picture.naturalWidth : 0;", image)


class MotorSearchPage:
    """The motor search of an axis on rotary servo motors: the five values the axis requires of a
    motor and the result table, whose first row is the requirement itself."""

    HEADING = "Motor search"
    TABLE = "MOTORS"

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title("Motor search - Mekasto")
        self.browser.assert_heading(self.HEADING)

    def required(self, element):
        """The number shown for one required value (its label names the unit)."""
        return number_in(self.browser.read_text(element), element)

    def headings(self):
        """The texts of the table's head row (the column description)."""
        return self.browser.read_table(self.TABLE)[0]

    def rows(self):
        """The drive rows below the head, as lists of cell texts."""
        return self.browser.read_table(self.TABLE)[1:]

    # Every row of the table with its head, header cells or not, as the texts a user reads.
    TABLE_SCRIPT = ("return Array.from(document.querySelectorAll('#' + arguments[0] + ' tr'), row =>"
                    " Array.from(row.querySelectorAll('th, td'), cell => cell.innerText.trim()));")

    # The head row's cells as (text, tooltip) pairs.
    HEAD_SCRIPT = ("const row = document.querySelector('#' + arguments[0] + ' tr');"
                   " return row ? Array.from(row.querySelectorAll('th, td'),"
                   " cell => [cell.innerText.trim(), cell.title || '']) : null;")

    def head_tooltips(self):
        """Each head's text with the tooltip a user sees over it."""
        return dict(self.browser.wait_for(
            lambda: self.browser.driver.execute_script(self.HEAD_SCRIPT, self.TABLE), "no result table"))

    # The box of the table, its head and data cells by their ids: where each is on the screen.
    RECTS_SCRIPT = ("const box = document.getElementById(arguments[0]).getBoundingClientRect();"
                    " return arguments[1].map(id => { const cell = document.getElementById(id);"
                    " if (!cell) return null; const r = cell.getBoundingClientRect();"
                    " return [r.left - box.left, r.top - box.top, r.right - box.left, r.bottom - box.top]; });")

    def cell_rects(self, ids):
        """Each cell's [left, top, right, bottom] within the table's box (which the page may scroll
        as a whole), in the order of the ids; the box is [0, 0, width, height]."""
        return self.browser.driver.execute_script(self.RECTS_SCRIPT, self.TABLE, ids)

    # Which element a user sees at the middle of a cell: the cell itself, or what lies over it.
    ON_TOP_SCRIPT = ("const cell = document.getElementById(arguments[0]); const r = cell.getBoundingClientRect();"
                     " const seen = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);"
                     " return seen === cell || cell.contains(seen);")

    def cell_on_top(self, cell_id):
        return self.browser.driver.execute_script(self.ON_TOP_SCRIPT, cell_id)

    def legend(self):
        """The legend below the table: each short head with its meaning."""
        return {row[0]: row[1] for row in self.browser.read_table("LEGEND")[1:] if len(row) == 2}

    def rows_with_head(self):
        """The head row, then the drive rows, as lists of cell texts, in one pass of the page."""
        return self.browser.wait_for(
            lambda: self.browser.driver.execute_script(self.TABLE_SCRIPT, self.TABLE) or None, "no result table")


class LinearMotorSearchPage(MotorSearchPage):
    """The motor search of an axis that a linear motor moves directly: the speeds and forces the
    axis requires of a linear motor, the moved motor mass they include, the linear filter and
    the result table, whose first row is the requirement itself."""

    # The required values and the units their labels name.
    UNITS = {"AVERAGE_SPEED": "m/min", "MAXIMUM_SPEED": "m/min", "EFFECTIVE_FORCE": "N", "MAXIMUM_FORCE": "N",
             "ASSUMED_MOTOR_MASS": "kg"}

    CAPTION_SCRIPT = ("const shown = document.getElementById(arguments[0]);"
                      " const caption = shown ? shown.parentElement.querySelector('.caption') : null;"
                      " return caption ? caption.innerText.trim() : null;")

    def check(self):
        super().check()
        expect(self.browser.driver.find_elements("id", "MAXIMUM_FORCE"), "the motor search shows no peak force")
        expect([b for b in self.browser.driver.find_elements("tag name", "button") if b.text.strip() == "Details"],
               "the page offers no details page")

    def label(self, element):
        """The label a user reads beside a required value."""
        return self.browser.wait_for(lambda: self.browser.driver.execute_script(self.CAPTION_SCRIPT, element),
                                     f"no label of '{element}'")


# The button of the search page that opens the page of why no drive was found.
REPORT_BUTTON = "IDC_FAILURE_REPORT_BUTTON"
# How a line of that page counts the drives that failed its check.
COUNTED_LINE = re.compile(r"^(.*\S) \(drives: ([0-9]+)\)$")


class SearchReportPage:
    """Why the motor search found no drive: a page of the program with its navigation, the number
    of drives tested, one line a check that drives failed with the number of drives it rejected,
    the inertia ratio of the drives rejected for it, and "Back" to the search."""

    HEADING = "Why no drive was found"

    def __init__(self, walk):
        self.walk = walk
        self.browser = walk.browser

    def check(self):
        self.browser.assert_title(f"{self.HEADING} - Mekasto")
        self.browser.assert_heading(self.HEADING)
        for place in ("NAV_START", "NAV_PROJECTS", "NAV_EXIT"):
            expect(self.browser.driver.find_elements("id", place), f"the page has no navigation button {place}")
        expect([b for b in self.browser.driver.find_elements("tag name", "button") if b.text.strip() == "Back"],
               "the page has no button 'Back'")

    def drives_tested(self):
        return int(number_in(self.browser.read_text("DRIVES_TESTED"), "the drives tested"))

    def lines(self):
        """The report's lines below its head, as a user reads them."""
        return [row[0] for row in self.browser.read_table("REASONS")[1:] if row and row[0]]

    def counted(self):
        """The lines that count drives: the check's text -> the number of drives it rejected."""
        found = {}
        for line in self.lines():
            matched = COUNTED_LINE.match(line)
            if matched:
                found[matched.group(1)] = int(matched.group(2))
        return found

    def ratio(self):
        """The smallest inertia ratio of the drives rejected for it, and the range allowed; None
        without such drives."""
        if not self.browser.driver.find_elements("id", "inertia-ratio-group"):
            return None
        return (number_in(self.browser.read_text("INERTIA_RATIO_SMALLEST"), "the smallest ratio"),
                self.browser.read_text("INERTIA_RATIO_ALLOWED"))
