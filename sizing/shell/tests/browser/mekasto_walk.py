#!/usr/bin/python3
"""mekasto_walk.py - the browser walk: Mekasto's pages followed by a user with a browser alone.

    mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--part NAME] [--screenshots]
    mekasto_walk.py log WORK_FOLDER...

The walk comes in parts (PARTS), each a user's session of its own: a part starts the program and
the browser afresh, so that parts can run side by side. "walk --part NAME" copies the program
folder into WORK_FOLDER, starts it, opens its start address in headless Chromium and runs the
part's steps in order, by clicks and typing only (mekasto_browser.py); without --part every part
runs, one after the other, each in WORK_FOLDER/NAME. A failing step leaves NN-<step>.png and
NN-<step>.html in the part's folder; --screenshots keeps one of every page a step ends on. The
outcome goes to walk-result.txt in the part's folder.

"log" then reads the log of each run named (start-up and every page of its part) and fails when
one holds an error line (mekasto_browser.is_error_line says what counts) other than the
KNOWN_ERRORS, or stderr a sanitizer report.

Exit status: 0 passed, 1 failed, 77 skipped (Chromium, chromedriver or Selenium missing; CTest's
SKIP_RETURN_CODE). A step marked `pending` is listed as such and not run: it names a page that does
not exist yet, and it is switched on by deleting its `pending` text once the page is there.
"""

import math
import os
import re
import sqlite3
import sys
import time
import traceback
from contextlib import closing
from dataclasses import dataclass
from typing import Callable, Optional
from urllib.parse import quote

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import (MekastoBrowser, MekastoProgram, MissingBrowser, WalkFailure,  # noqa: E402
                             find_missing_browser_parts, slug)

USAGE = ("usage: mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--part NAME] [--screenshots]\n"
         "       mekasto_walk.py log WORK_FOLDER...")
SKIPPED = 77
RESULT_FILE = "walk-result.txt"
STEP_FILE = re.compile(r"^[0-9]{2}-[a-z0-9-]+\.(?:png|html)$")

# Pages or mends the catalogue does not offer yet; each pending step says which one it waits for.
class Walk:
    """What the steps share: the browser, the program and the catalogue's own figures."""

    def __init__(self, browser, program):
        self.browser = browser
        self.program = program
        self.version, self.catalogue_version = read_catalogue_versions(program.folder)
        # With --screenshots a step may keep pictures of the pages it passes too (snapshot).
        self.screenshots = False

    def snapshot(self, name):
        """A screenshot of the page in front, named after the step, when --screenshots is on."""
        if self.screenshots:
            self.browser.screenshot(f"{self.browser.step_number:02d}-{name}")


def read_catalogue_versions(program_folder):
    """The program and catalogue versions the catalogue's CONFIGURATION table holds, which the
    start and about pages show."""
    path = os.path.join(program_folder, "catalog", "mekasto.db")
    # Read-only: the program's own rows stay as the walk leaves them.
    with closing(sqlite3.connect(f"file:{quote(path)}?mode=ro", uri=True)) as database:
        rows = dict(database.execute("SELECT KEY, VALUE FROM CONFIGURATION WHERE KEY IN "
                                     "('PROGRAM_VERSION', 'CATALOGUE_VERSION')"))
    if "PROGRAM_VERSION" not in rows:
        raise WalkFailure(f"{path} has no PROGRAM_VERSION in its CONFIGURATION table")
    return rows["PROGRAM_VERSION"], rows.get("CATALOGUE_VERSION", "")


def read_technical_database(program_folder):
    """The technical database beside the program, as the about page must name it: its file name,
    its version (user_version) and its motor, controller and supply families."""
    name = "corvane_2003_test.db3"
    path = os.path.join(program_folder, name)
    with closing(sqlite3.connect(f"file:{quote(path)}?mode=ro", uri=True)) as database:
        version = database.execute("PRAGMA user_version").fetchone()[0]
        families = {kind: [row[0] for row in database.execute(
            "SELECT DISTINCT PRODUKTGRUPPE FROM TECHDATDEFINITIONMASTER WHERE DATENART = ? AND PRODUKTGRUPPE <> ''"
            " ORDER BY PRODUKTGRUPPE", (kind,))] for kind in ("Motordaten", "Reglerdaten", "Versorgungsdaten")}
    return name, version, families


def expect(condition, message):
    if not condition:
        raise WalkFailure(message)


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


def near(text, expected, places=4):
    """Whether the page's number text is expected to the given significant places."""
    try:
        number = float(text)
    except ValueError:
        return False
    return abs(number - expected) <= abs(expected) * 10 ** -places + 1e-12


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


def number_in(text, what):
    """The number a text starts with (a value, or a value and its unit)."""
    found = re.match(r"\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)", text or "")
    expect(found, f"{what} shows no number: '{text}'")
    return float(found.group(1))


def close_to(shown, expected, digits=5):
    """shown is expected as a value written with digits significant digits."""
    return abs(shown - expected) <= abs(expected) * 10 ** (1 - digits)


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


# ---- The steps ----

def start_page(walk):
    page = StartPage(walk)
    page.open()
    page.check("Welcome to Mekasto", walk.version)
    page.active_project("unnamed")


def new_project(walk):
    Navigation(walk).go("Project organisation")
    walk.browser.assert_heading("Project organisation")
    ProjectListPage(walk).new_project()
    StartPage(walk).active_project("unnamed")


def new_axis(walk):
    """A new axis from the start page opens the application selection; "Next" without a choice is
    refused with the page's message, and a mechanics kind leaves open only its motion profiles."""
    Navigation(walk).go("Start")
    walk.browser.click("New axis")
    page = ApplicationSelectionPage(walk)
    page.check()
    page.next()
    walk.browser.assert_heading("Choose the application")
    expect(walk.browser.read_text("message") == "Please choose a mechanics kind.",
           f"'Next' without a choice says '{walk.browser.read_text('message')}'")
    page.choose_mechanics("Linear axis: belt and pulley")
    offered = page.open_profiles()
    expect(offered == ["Standard profile, linear", "Relative power-on time", "Flying cut-off"],
           f"belt and pulley leaves open the profiles {offered}")
    # Back on the project list, the axis is still the one being defined: the next step saves it.
    page.back()
    walk.browser.assert_heading("Project organisation")


def enter_in_an_axis_name(walk):
    """Enter in the name cell of the axis table takes the names over, as "Apply names" does: the
    page stays the project list, and the cell and the choice of an axis show the typed name."""
    walk.browser.assert_heading("Project organisation")
    cells = walk.browser.driver.find_elements("css selector", "#DRIVES input[type=text]")
    expect(cells, "the axis table has no name cell")
    cell = cells[0].get_attribute("id")
    walk.browser.type_into(cell, "Walk axis")
    walk.browser.press_enter(cell)
    walk.browser.assert_heading("Project organisation")
    projects = ProjectListPage(walk)
    expect(projects.axis_name(1) == "Walk axis", f"after Enter the name cell shows '{projects.axis_name(1)}'")
    choices = walk.browser.read_text("*.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED")
    expect("1 Walk axis" in choices, f"after Enter the choice of an axis offers '{choices}'")


def enter_applies_a_settings_page(walk):
    """Enter in a field of a settings page applies it, as its "Apply" does: the start page follows
    and the value typed is kept."""
    Navigation(walk).go("Other settings")
    page = OtherSettingsPage(walk)
    walk.browser.type_into("Maximum number of search results", "45")
    walk.browser.press_enter("Maximum number of search results")
    StartPage(walk).check("Welcome to Mekasto", walk.version)
    Navigation(walk).go("Other settings")
    expect(page.max_search_results() == "45", f"the setting sent by Enter came back as '{page.max_search_results()}'")
    page.set_max_search_results(40)


def save_with_new_axis(walk):
    """Saved with the axis being defined, under a name typed into the dialog: the project takes
    the name, and its file is in the project folder."""
    walk.saved_name = "Walk project"
    expect(save_project(walk, walk.saved_name, button="Save with the new axis"), "saving asked for no name")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(walk.saved_name)
    expect(os.path.isfile(project_file(walk, walk.saved_name)), f"no file for '{walk.saved_name}'")


def save_as(walk):
    """"Save as" asks again and offers the project's name; the copy gets a name of its own."""
    walk.copy_name = "Walk copy"
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.check("Save as")
    expect(dialog.name() == walk.saved_name + PROJECT_ENDING, f"save as offers the name '{dialog.name()}'")
    dialog.type_name(walk.copy_name)
    dialog.confirm("Save")
    StartPage(walk).active_project(walk.copy_name)
    for name in (walk.saved_name, walk.copy_name):
        expect(os.path.isfile(project_file(walk, name)), f"no file for '{name}'")


NO_AXES = "The project has no finished axis yet."


def new_project_again(walk):
    ProjectListPage(walk).new_project()
    StartPage(walk).active_project("unnamed")
    axes = ProjectListPage(walk).axes()
    expect(axes == [], f"the new project has axes: {axes}")
    # The empty table and choice say why they are empty.
    expect(walk.browser.read_text("axis-count") == NO_AXES,
           f"the project without axes says '{walk.browser.read_text('axis-count')}'")


def open_saved(walk):
    open_project(walk, walk.saved_name)
    StartPage(walk).active_project(walk.saved_name)
    axes = ProjectListPage(walk).axes()
    expect(len(axes) == 1, f"the opened project has {len(axes)} axes, not the one it was saved with: {axes}")
    expect(NO_AXES not in walk.browser.read_text(), "the project with an axis says it has none")


def address_typed_again(walk):
    # A fresh request without the session's ids, as from the address bar or a bookmark, comes
    # back to the session and its open project instead of a new one.
    page = StartPage(walk)
    page.open()
    page.check("Welcome to Mekasto", walk.version)
    page.active_project(walk.saved_name)


def delete_the_copy(walk):
    """In desktop mode the project list shows no list of saved projects (that is the server's):
    its files are opened from the project group's "Open", whose dialog offers both saved files;
    a cancelled open keeps the project."""
    page = ProjectListPage(walk)
    for absent in ("saved", "IDC_PROJEKT_LOESCHEN_BUTTON", "*.PROJECT.SETTINGS.SEL_PROJEKT"):
        expect(not walk.browser.driver.find_elements("id", absent), f"the desktop project list shows '{absent}'")
    expect("Saved projects" not in walk.browser.read_text(), "the desktop project list names saved projects")
    group = walk.browser.driver.find_element("id", "project-actions")
    expect(group.find_elements("id", "IDC_OEFFNEN_BUTTON"), "the project group has no 'Open'")
    walk.snapshot("desktop-project-list")
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    dialog = FileDialogPage(walk)
    offered = dialog.files()
    expected = sorted(name + PROJECT_ENDING for name in (walk.saved_name, walk.copy_name))
    expect(offered == expected, f"the open dialog offers {offered}, not {expected}")
    dialog.cancel()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(walk.saved_name)
    expect(len(page.axes()) == 1, f"cancelling the open left the axes {page.axes()}")


# ---- Project files through the file dialog page ----

# A name with umlauts, blanks and "&": the file, the project and its line keep it as typed.
TWO_AXES = "Zwei Achsen ÄÖÜ & Co"
FIRST_AXIS = "Erste Achse"


def axis_started_and_left(walk):
    """A new belt-and-pulley axis from the project list, left with "Back": the project list's
    save then keeps it as the axis being defined."""
    walk.browser.click("New axis")
    page = ApplicationSelectionPage(walk)
    page.choose_mechanics(BELT)
    page.back()
    walk.browser.assert_heading("Project organisation")


def files_saved_by_name(walk):
    """A project saved for the first time asks for its name: the dialog offers "unnamed.zav" in an
    empty project folder; the name typed without its ending gets it, and the project is named so."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    axis_started_and_left(walk)
    walk.browser.click("Save with the new axis")
    dialog = FileDialogPage(walk)
    dialog.check("Save")
    expect(dialog.name() == "unnamed.zav", f"the dialog offers the name '{dialog.name()}'")
    expect(dialog.files() == [], f"the empty project folder offers {dialog.files()}")
    walk.browser.assert_text("The folder holds no file of this type yet.")
    dialog.type_name(FIRST_AXIS)
    walk.snapshot("save-dialog")
    dialog.confirm("Save")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(FIRST_AXIS)
    expect(os.path.isfile(project_file(walk, FIRST_AXIS)), f"no file for '{FIRST_AXIS}'")


def files_two_axes_saved(walk):
    """The saved project opened from the list, a second axis started, and the project saved with
    it under the name with umlauts, blanks and "&" (a save with the axis being defined always
    asks), Enter in the name field saving: the file holds both axes."""
    open_project(walk, FIRST_AXIS)
    expect(len(ProjectListPage(walk).axes()) == 1, f"the opened project has the axes {ProjectListPage(walk).axes()}")
    axis_started_and_left(walk)
    walk.browser.click("Save with the new axis")
    dialog = FileDialogPage(walk)
    dialog.check("Save")
    expect(dialog.name() == FIRST_AXIS + PROJECT_ENDING, f"the dialog offers the name '{dialog.name()}'")
    expect(dialog.files() == [FIRST_AXIS + PROJECT_ENDING], f"the dialog offers the files {dialog.files()}")
    dialog.type_name(TWO_AXES)
    dialog.press_enter()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    with open(project_file(walk, TWO_AXES), encoding="utf-8") as saved:
        text = saved.read()
    expect(TWO_AXES.replace("&", "&amp;") in text, f"the file does not hold the name '{TWO_AXES}'")
    expect(saved_axis_count(text) == 2, f"the file counts {saved_axis_count(text)} axes, not two")


def files_two_axes_named(walk):
    """The project opened again from its file (the axis saved while being defined is a row of the
    table only then), its two axes named in the name cells and taken over by "Apply names", and
    the project saved under its name with them."""
    projects = ProjectListPage(walk)
    open_project(walk, TWO_AXES)
    StartPage(walk).active_project(TWO_AXES)
    expect(len(projects.axes()) == 2, f"the project shows the axes {projects.axes()}, not two")
    for position, name in enumerate(AXIS_NAMES, start=1):
        projects.name_axis(position, name)
    projects.apply_names()
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after 'Apply names' the cells show {shown}")
    expect(not save_project(walk), "saving the opened project asked for a name")
    with open(project_file(walk, TWO_AXES), encoding="utf-8") as saved:
        text = saved.read()
    for name in AXIS_NAMES:
        expect(f">{name}<" in text, f"the saved file does not hold the axis name '{name}'")


def saved_axis_count(text):
    """The axis count of a project file's text (its DRIVE_COUNT item), None without one."""
    found = re.search(r'<item name="DRIVE_COUNT">\s*<value type="\d+">(\d+)</value>', text)
    return int(found.group(1)) if found else None


def files_saved_again(walk):
    """"Save" of a project opened from its file writes that file without asking, both axes in it."""
    path = project_file(walk, TWO_AXES)
    before = os.stat(path).st_mtime_ns
    time.sleep(0.05)
    expect(not save_project(walk), "saving the project again asked for a name")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    expect(os.stat(path).st_mtime_ns != before, "saving again did not write the file")
    with open(path, encoding="utf-8") as saved:
        count = saved_axis_count(saved.read())
    expect(count == 2, f"the file saved again counts {count} axes, not two")
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    for name in AXIS_NAMES:
        expect(f">{name}<" in text, f"the file saved again does not hold the axis name '{name}'")
    expect(sorted(os.listdir(os.path.dirname(path))) == sorted([FIRST_AXIS + PROJECT_ENDING, TWO_AXES + PROJECT_ENDING]),
           f"the project folder holds {os.listdir(os.path.dirname(path))}")


DAMAGED_FILE = "damaged"
# The lines the program logs when it refuses the damaged file: the file named, and the reader's
# reason (the document ends inside an element).
DAMAGED_FILE_LINES = [re.compile(re.escape(DAMAGED_FILE + PROJECT_ENDING)),
                      re.compile(r"QNirrXMLParser::execParser\(\): parse error")]


def files_damaged_file_keeps_the_project(walk):
    """A project file cut in half (as a full disk or a copy broken off leaves it) opened over the
    open project: the page says "The project cannot be opened." and the project stays, with its
    name and both axes; the log says which file was refused."""
    saved = project_file(walk, TWO_AXES)
    damaged = project_file(walk, DAMAGED_FILE)
    with open(saved, "rb") as stream:
        content = stream.read()
    with open(damaged, "wb") as stream:
        stream.write(content[:len(content) // 2])
    open_project(walk, DAMAGED_FILE)
    walk.browser.assert_heading("Project organisation")
    walk.browser.assert_text("The project cannot be opened.")
    StartPage(walk).active_project(TWO_AXES)
    projects = ProjectListPage(walk)
    shown = [projects.axis_name(position) for position in range(1, len(projects.axes()) + 1)]
    expect(shown == AXIS_NAMES, f"after the refused open the project names its axes {shown}")
    walk.snapshot("damaged-file-refused")
    expect(f"[PROJECTS: the project '{damaged}' cannot be opened; the open project stays]" in walk.program.read_log(),
           "the log does not say which file was refused")
    os.remove(damaged)
    walk.expected_error_lines = DAMAGED_FILE_LINES


def files_program_restarted(walk):
    """Exit, and the program started again on the same folder: a new, unnamed project; the hidden
    file a save killed while it wrote would leave is gone. The new run starts its log anew, so the
    first run's log is checked here (the lines a step expected, as for the damaged file it opened,
    excepted)."""
    exit_button(walk)
    expected = getattr(walk, "expected_error_lines", [])
    errors = [line for line in walk.program.error_lines() if not any(pattern.search(line) for pattern in expected)]
    expect(not errors, "the first run's log holds error lines:" + "".join(f"\n  {line}" for line in errors))
    # What a save killed while it wrote leaves beside its file: the start removes it.
    leftover = os.path.join(os.path.dirname(project_file(walk, TWO_AXES)), f".{TWO_AXES}{PROJECT_ENDING}.Kil1ed")
    with open(leftover, "w", encoding="utf-8") as stream:
        stream.write("<?xml version")
    walk.program.start(fresh=False)
    # The catalogue's start script removes it just after the server is ready: wait for its line.
    removed = "[APP: 1 temporary files of saves that were cut off removed from "
    deadline = time.monotonic() + 10
    while removed not in walk.program.read_log() and time.monotonic() < deadline:
        time.sleep(0.1)
    expect(removed in walk.program.read_log(), "the log does not say that the start removed the killed save's file")
    expect(not os.path.exists(leftover), "the start left the temporary file of a killed save")
    start_page(walk)


def files_opened_after_the_restart(walk):
    """The project picked from the open dialog's list by its name: both axes are on the list."""
    Navigation(walk).go("Project organisation")
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    dialog = FileDialogPage(walk)
    dialog.check("Open")
    expect(dialog.name() == "", f"the open dialog offers the name '{dialog.name()}'")
    expected = sorted([FIRST_AXIS + PROJECT_ENDING, TWO_AXES + PROJECT_ENDING])
    expect(dialog.files() == expected, f"the open dialog offers {dialog.files()}, not {expected}")
    walk.browser.assert_text("Files of type: Projects (*.zav)")
    dialog.pick(TWO_AXES + PROJECT_ENDING)
    walk.snapshot("open-dialog")
    walk.browser.click("Cancel")
    open_project(walk, TWO_AXES)
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    projects = ProjectListPage(walk)
    axes = projects.axes()
    expect(len(axes) == 2, f"the opened project shows the axes {axes}, not two")
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after the restart the opened project names its axes {shown}")
    walk.snapshot("axis-names-after-the-restart")


def files_deleting_an_axis_asks(walk):
    """"Delete axis" on "Hub Z" asks first, naming the axis by its position and name; "No" keeps
    both axes and says so."""
    projects = ProjectListPage(walk)
    projects.delete_axis("2 Hub Z")
    question = projects.delete_question()
    expect(question is not None, "'Delete axis' asked nothing")
    expect("Delete the axis?" in question and "2 Hub Z" in question, f"the page asks '{question}'")
    expect(len(projects.axes()) == 2, f"asking deleted an axis: {projects.axes()}")
    walk.snapshot("delete-axis-question")
    projects.answer_delete(False)
    expect(projects.delete_question() is None, "the question stays after 'No'")
    expect(projects.delete_note() == "No axis was deleted.", f"after 'No' the page says '{projects.delete_note()}'")
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"'No' left the axes {shown}")


def files_yes_deletes_the_asked_axis(walk):
    """Asked about "Hub Z", then "Vorschub X" chosen before "Yes": the axis the question named
    goes, the other stays chosen, and the page says which went. A save keeps the one axis left."""
    projects = ProjectListPage(walk)
    projects.delete_axis("2 Hub Z")
    walk.browser.choose("Choose an axis", "1 Vorschub X")
    projects.answer_delete(True)
    expect(projects.delete_question() is None, "the question stays after 'Yes'")
    expect(projects.delete_note() == "Axis deleted: 2 Hub Z", f"after 'Yes' the page says '{projects.delete_note()}'")
    axes = projects.axes()
    expect(len(axes) == 1 and projects.axis_name(1) == "Vorschub X", f"after 'Yes' the project has the axes {axes}")
    walk.browser.assert_text("Active axis: Vorschub X")
    walk.snapshot("axis-deleted")
    path = project_file(walk, TWO_AXES)
    expect(not save_project(walk), "saving the opened project asked for a name")
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    expect(saved_axis_count(text) == 1, f"the saved file counts {saved_axis_count(text)} axes, not one")
    expect(">Vorschub X<" in text and ">Hub Z<" not in text, "the saved file does not hold just 'Vorschub X'")


def files_save_as_over_a_file_asks(walk):
    """"Save as" over an existing file asks first; "No" goes back to the dialog and leaves the file
    byte for byte, and "Cancel" then leaves the project as it was."""
    path = project_file(walk, FIRST_AXIS)
    with open(path, "rb") as stream:
        kept = stream.read()
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.check("Save as")
    expect(dialog.name() == TWO_AXES + PROJECT_ENDING, f"save as offers the name '{dialog.name()}'")
    dialog.pick(FIRST_AXIS + PROJECT_ENDING)
    expect(dialog.name() == FIRST_AXIS + PROJECT_ENDING, f"picking the file put '{dialog.name()}' into the name field")
    dialog.confirm("Save")
    question = dialog.question()
    expect(question == f'"{FIRST_AXIS}.zav" exists already. Do you want to replace it?', f"the dialog asks '{question}'")
    walk.snapshot("replace-question")
    dialog.answer(yes=False)
    dialog.check("Save as")
    dialog.cancel()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    expect(len(ProjectListPage(walk).axes()) == 2, f"the cancelled save as left {ProjectListPage(walk).axes()}")
    with open(path, "rb") as stream:
        expect(stream.read() == kept, f"'No' changed {path}")


def files_cancel_changes_nothing(walk):
    """The open dialog cancelled: the project, its axes and its files stay as they were."""
    files = sorted(os.listdir(os.path.dirname(project_file(walk, TWO_AXES))))
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    FileDialogPage(walk).cancel()
    StartPage(walk).active_project(TWO_AXES)
    expect(len(ProjectListPage(walk).axes()) == 2, f"the cancelled open left {ProjectListPage(walk).axes()}")
    expect(sorted(os.listdir(os.path.dirname(project_file(walk, TWO_AXES)))) == files, "cancelling changed the folder")


def files_name_with_a_slash_refused(walk):
    """A name that would lead into another folder is refused with a message; the dialog stays."""
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.type_name("../elsewhere/Projekt")
    dialog.confirm("Save")
    dialog.check("Save as")
    expect(dialog.message() == 'A file name may not contain "/", "\\", ".." or control characters.',
           f"the refused name says '{dialog.message()}'")
    dialog.type_name("a/b")
    dialog.confirm("Save")
    expect(dialog.message() == 'A file name may not contain "/", "\\", ".." or control characters.',
           f"the name with a slash says '{dialog.message()}'")
    walk.snapshot("refused-name")
    dialog.cancel()
    StartPage(walk).active_project(TWO_AXES)
    expect(not os.path.exists(os.path.join(walk.program.folder, "elsewhere")), "the refused name made a folder")


def deleting_the_copy_asks(walk):
    """"Delete from the list" asks first, naming the entry; nothing has gone yet."""
    page = ProjectListPage(walk)
    page.delete_saved(walk.copy_name)
    question = page.delete_question()
    expect(question is not None, "'Delete from the list' asked nothing")
    expect("Delete the project?" in question, f"the page asks '{question}'")
    expect(walk.copy_name in question, f"the question '{question}' does not name '{walk.copy_name}'")
    expect(walk.copy_name in page.saved_projects(), f"asking took '{walk.copy_name}' off the list")


def no_keeps_the_copy(walk):
    page = ProjectListPage(walk)
    page.answer_delete(False)
    expect(page.delete_question() is None, "the question stays after 'No'")
    expect(walk.copy_name in page.saved_projects(), f"'No' took '{walk.copy_name}' off the list")
    expect(page.delete_note() == "Nothing was taken off the list.", f"after 'No' the page says '{page.delete_note()}'")


def yes_deletes_the_copy(walk):
    page = ProjectListPage(walk)
    page.delete_saved(walk.copy_name)
    page.answer_delete(True)
    expect(page.delete_question() is None, "the question stays after 'Yes'")
    expect(walk.copy_name not in page.saved_projects(), f"'{walk.copy_name}' is still offered")
    expect(walk.saved_name in page.saved_projects(), f"deleting the copy took '{walk.saved_name}' too")
    note = page.delete_note()
    expect(note.startswith(f"Taken off the list: {walk.copy_name} ("), f"after 'Yes' the page says '{note}'")


# ---- Server mode: the program names the files, and the catalogue database lists them ----

DESKTOP_MODE_LINE = 'setstring("INTERNETSERVERINCDMODE", "CATALOG", "true");'


def switch_to_server_mode(folder):
    """The copy's init.ob switched to server mode; a walk that cannot do so fails, naming why."""
    path = os.path.join(folder, "init.ob")
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    if text.count(DESKTOP_MODE_LINE) != 1:
        raise WalkFailure(f"{path} no longer sets the mode in the form the server part changes: {DESKTOP_MODE_LINE}")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text.replace(DESKTOP_MODE_LINE, DESKTOP_MODE_LINE.replace('"true"', '"false"')))


SERVER_FILE_NAME = re.compile(r"project__\d{8}")


def server_project_files(walk):
    return sorted(os.listdir(os.path.join(walk.program.folder, "projects")))


def server_save_with_new_axis(walk):
    """"Save with the new axis" asks for no name: the server names the file, the project takes
    its name and the list of saved projects offers it."""
    expect(not save_project(walk, button="Save with the new axis"), "the server's save asked for a name")
    walk.browser.assert_heading("Project organisation")
    walk.saved_name = StartPage(walk).active_project_name()
    expect(SERVER_FILE_NAME.fullmatch(walk.saved_name), f"the server named the project '{walk.saved_name}'")
    files = server_project_files(walk)
    expect(files == [walk.saved_name + PROJECT_ENDING], f"the project folder holds {files}")
    expect(walk.saved_name + " (" in ProjectListPage(walk).saved_projects(), "the saved project is not on the list")


def server_save_as(walk):
    """"Save as" writes a copy under a new name of the server's; both are on the list."""
    expect(not save_project(walk, button="Save as"), "the server's save as asked for a name")
    walk.copy_name = StartPage(walk).active_project_name()
    expect(SERVER_FILE_NAME.fullmatch(walk.copy_name) and walk.copy_name != walk.saved_name,
           f"save as named the copy '{walk.copy_name}'")
    expected = sorted(name + PROJECT_ENDING for name in (walk.saved_name, walk.copy_name))
    expect(server_project_files(walk) == expected, f"the project folder holds {server_project_files(walk)}")
    saved = ProjectListPage(walk).saved_projects()
    for name in (walk.saved_name, walk.copy_name):
        expect(name + " (" in saved, f"'{name}' is not on the list of saved projects: {saved}")


def server_open_saved(walk):
    """A new project, then the first save opened from the list of saved projects: its one axis
    comes back. The list's "Open" is the page's only one."""
    projects = ProjectListPage(walk)
    projects.new_project()
    StartPage(walk).active_project("unnamed")
    opens = walk.browser.driver.find_elements("id", "IDC_OEFFNEN_BUTTON")
    group = walk.browser.driver.find_element("id", "saved")
    expect(len(opens) == 1 and group.find_elements("id", "IDC_OEFFNEN_BUTTON"),
           f"the server's project list shows {len(opens)} 'Open' buttons, not the list's one")
    projects.open_saved(walk.saved_name)
    StartPage(walk).active_project(walk.saved_name)
    expect(len(projects.axes()) == 1, f"the opened project has the axes {projects.axes()}")
    walk.snapshot("server-project-list")


def other_settings(walk):
    Navigation(walk).go("Other settings")
    page = OtherSettingsPage(walk)
    page.set_max_search_results(4)
    walk.browser.assert_text("The number of search results must lie between 5 and 500.")
    page.set_max_search_results(40)
    StartPage(walk).check("Welcome to Mekasto", walk.version)
    Navigation(walk).go("Other settings")
    expect(page.max_search_results() == "40", f"the setting came back as '{page.max_search_results()}'")


def german(walk):
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("Deutsch")
    StartPage(walk).check("Willkommen bei Mekasto", walk.version)


def english_again(walk):
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("English", field="Sprache der Seiten", apply="Übernehmen")
    StartPage(walk).check("Welcome to Mekasto", walk.version)


def units_imperial_then_metric(walk):
    Navigation(walk).go("Default units")
    page = DefaultUnitsPage(walk)
    page.preset("Imperial")
    expect(page.unit_of("Length") == "in", f"imperial length unit: '{page.unit_of('Length')}', not 'in'")
    expect(page.unit_of("Mass") == "lb", f"imperial mass unit: '{page.unit_of('Mass')}', not 'lb'")
    page.preset("Metric")
    expect(page.unit_of("Length") == "mm", f"metric length unit: '{page.unit_of('Length')}', not 'mm'")
    expect(page.unit_of("Mass") == "kg", f"metric mass unit: '{page.unit_of('Mass')}', not 'kg'")
    # The catalogue knows ms and W under more than one id; a person sees each unit once.
    for dimension, units in (("Time", ["s", "ms"]), ("Power", ["W", "kW", "hp"])):
        expect(page.units_offered(dimension) == units,
               f"the units offered for '{dimension}': {page.units_offered(dimension)}, not {units}")
    page.apply()
    Navigation(walk).go("Default units")
    expect(page.unit_of("Length") == "mm", f"the applied length unit came back as '{page.unit_of('Length')}'")


def metric_units(walk):
    """The metric preset applied: a new user's default units are the base units, and the steps
    type their values in the metric preset's."""
    Navigation(walk).go("Default units")
    page = DefaultUnitsPage(walk)
    page.preset("Metric")
    page.apply()
    Navigation(walk).go("Default units")
    expect(page.unit_of("Length") == "mm", f"the applied length unit came back as '{page.unit_of('Length')}'")


def belt_axis_mechanics(walk):
    """A new belt-and-pulley axis goes from the application page to its mechanics page."""
    Navigation(walk).go("Start")
    walk.browser.click("New axis")
    page = ApplicationSelectionPage(walk)
    page.choose_mechanics("Linear axis: belt and pulley")
    page.choose_profile("Standard profile, linear")
    page.next()
    MechanicsPage(walk).line_value("MID_SHIFTED_MASS")


def next_without_the_pulley_diameter(walk):
    """"Next" on a new belt axis whose pulley has no diameter yet (every value 0) stays on the
    mechanics page and says what is missing."""
    walk.browser.click("Next")
    page = MechanicsKindPage(walk)
    page.check(BELT)
    message = page.message()
    expect(message == "Pulley diameter is still missing. Please enter a number greater than 0.",
           f"Next without a pulley diameter says '{message}'")


CYLINDER_DIAMETER_MM = 40.0
CYLINDER_LENGTH_MM = 200.0


def moved_mass_of_a_steel_cylinder(walk):
    """The moved mass from the mass calculator: a steel cylinder whose density comes from the
    typical densities. Cancel afterwards leaves the line as it is."""
    mechanics = MechanicsPage(walk)
    mechanics.open_tool("MID_SHIFTED_MASS")
    walk.browser.assert_heading("Mass of the moved parts")
    walk.browser.click("Cylinder")
    calculator = CalculatorPage(walk)
    calculator.enter({"Diameter d": f"{CYLINDER_DIAMETER_MM:g}", "Length l": f"{CYLINDER_LENGTH_MM:g}"})
    walk.browser.click("Typical densities …")
    densities = TypicalValuesPage(walk, "Material")
    steel, unit = densities.value_of("Steel")
    expect(unit == "g/cm³", f"the typical densities give steel in '{unit}'")
    densities.take("Steel")
    walk.browser.assert_heading("Mass of the moved parts")
    expect(calculator.number("Diameter d") == CYLINDER_DIAMETER_MM, "the diameter was lost on the way to the list")
    expect(calculator.number("Density ρ") == steel, f"the density came back as {calculator.number('Density ρ')}")
    calculator.calculate()
    # m = ρ · π/4 · d² · l, with d and l in cm (volume in cm³) and ρ in g/cm³: grams, shown in kg.
    expected = steel * math.pi / 4 * (CYLINDER_DIAMETER_MM / 10) ** 2 * (CYLINDER_LENGTH_MM / 10) / 1000
    expect(calculator.unit("ZYLINDER_MASS") == "kg", f"the mass is shown in '{calculator.unit('ZYLINDER_MASS')}'")
    expect(close_to(calculator.number("Mass m"), expected),
           f"the cylinder's mass is {calculator.number('Mass m')} kg, not {expected:.6g} kg")
    walk.browser.click("Apply the body’s mass")
    shown = mechanics.line_value("MID_SHIFTED_MASS")
    expect(close_to(shown, expected), f"the moved-mass line shows {shown}, not {expected:.6g} kg")
    mechanics.open_tool("MID_SHIFTED_MASS")
    calculator.enter({"Diameter d": "80"})
    calculator.calculate()
    walk.browser.click("Cancel")
    expect(mechanics.line_value("MID_SHIFTED_MASS") == shown, "cancelling the calculator changed the line")


def pulley_inertia(walk):
    """The pulleys' moment of inertia from their calculator, taken back into the line."""
    mechanics = MechanicsPage(walk)
    mechanics.open_tool("MID_MOMENT_OF_INERTIA_PULLEY")
    walk.browser.assert_heading("Moment of inertia of the pulleys")
    calculator = CalculatorPage(walk)
    calculator.enter({"Outer diameter D": "60", "Inner diameter d (0: solid)": "10", "Width b": "30"})
    pulleys = calculator.number("Number of pulleys n")
    density = calculator.number("Density ρ")
    expect(calculator.unit("MATERIAL_DENSITY") == "g/cm³", "the density is not shown in g/cm³")
    calculator.calculate()
    # J = n · π/32 · ρ · b · (D⁴ − d⁴) in kg·m² from kg/m³ and m, shown in kg·cm².
    expected = pulleys * math.pi / 32 * (density * 1000) * 0.030 * (0.060 ** 4 - 0.010 ** 4) * 1e4
    expect(calculator.unit("INERTIA") == "kg·cm²", f"the inertia is shown in '{calculator.unit('INERTIA')}'")
    result = calculator.number("Moment of inertia J")
    expect(close_to(result, expected), f"the pulleys' inertia is {result} kg·cm², not {expected:.6g}")
    walk.browser.click("Apply")
    shown = mechanics.line_value("MID_MOMENT_OF_INERTIA_PULLEY")
    expect(close_to(shown, expected), f"the pulley line shows {shown}, not {expected:.6g} kg·cm²")


def calculator_unit_chosen_before_typing(walk):
    """In the pulleys' calculator (which opens with the pulley line's diameter, none yet) a unit
    chosen alone shows the diameter already there in it (60 mm as 0.06 m); a number typed after choosing a unit is in that unit (20 typed beside mm stays
    20 mm): J = n · π/32 · ρ · b · (D⁴ − d⁴) with D = 0.020 m, d = 0.010 m, b = 0.030 m."""
    mechanics = MechanicsPage(walk)
    line = mechanics.line_value("MID_MOMENT_OF_INERTIA_PULLEY")
    mechanics.open_tool("MID_MOMENT_OF_INERTIA_PULLEY")
    walk.browser.assert_heading("Moment of inertia of the pulleys")
    calculator = CalculatorPage(walk)
    unit = "*.DLGDATA.DLGVARS.IDD_CALCULATORS.OUTER_DIAMETER_UNIT"
    calculator.enter({"Outer diameter D": "60", "Inner diameter d (0: solid)": "10", "Width b": "30"})
    calculator.calculate()
    expect(calculator.number("Outer diameter D") == 60.0 and calculator.unit("OUTER_DIAMETER") == "mm",
           f"60 typed shows D = {calculator.number('Outer diameter D')} {calculator.unit('OUTER_DIAMETER')}")
    walk.browser.choose(unit, "m")
    calculator.calculate()
    expect(calculator.number("Outer diameter D") == 0.06 and calculator.unit("OUTER_DIAMETER") == "m",
           f"60 mm with the unit m alone shows {calculator.number('Outer diameter D')} "
           f"{calculator.unit('OUTER_DIAMETER')}")
    walk.browser.choose(unit, "mm")
    calculator.enter({"Outer diameter D": "20"})
    calculator.calculate()
    expect(calculator.number("Outer diameter D") == 20.0 and calculator.unit("OUTER_DIAMETER") == "mm",
           f"20 typed beside mm shows {calculator.number('Outer diameter D')} {calculator.unit('OUTER_DIAMETER')}")
    pulleys = calculator.number("Number of pulleys n")
    density = calculator.number("Density ρ")
    expected = pulleys * math.pi / 32 * (density * 1000) * 0.030 * (0.020 ** 4 - 0.010 ** 4) * 1e4
    result = calculator.number("Moment of inertia J")
    expect(close_to(result, expected), f"with D = 20 mm the pulleys' inertia is {result} kg·cm², not {expected:.6g}")
    walk.pulley_line = line


def calculator_cancelled(walk):
    """Cancel leaves the pulleys' line as the pulleys' step applied it."""
    walk.browser.click("Cancel")
    shown = MechanicsPage(walk).line_value("MID_MOMENT_OF_INERTIA_PULLEY")
    expect(shown == walk.pulley_line, f"cancelling the calculator changed the line to {shown}")


def friction_factor_from_the_list(walk):
    """A friction factor chosen from the typical friction factors of the line."""
    mechanics = MechanicsPage(walk)
    mechanics.open_tool("MID_FRICTION_FACTOR")
    walk.browser.assert_heading("Typical friction factors")
    factors = TypicalValuesPage(walk, "Guide or pairing of materials")
    factor, unit = factors.value_of("Steel on steel, lubricated")
    # A friction factor is a plain number: the list shows no unit beside it.
    expect(unit == "", f"the typical friction factors give steel on steel in '{unit}'")
    factors.take("Steel on steel, lubricated")
    shown = mechanics.line_value("MID_FRICTION_FACTOR")
    expect(close_to(shown, factor), f"the friction line shows {shown}, not {factor}")


# A blank in a value travels as "+" in a form post: the value must come back with its blank. The
# user's and the sales contact's fields carry the same labels, so they are named by id.
ADDRESS = {"*.USER.ADDRESS.COMPANY": "Acme Drives", "*.USER.ADDRESS.NAME": "Ada Lind",
           "*.USER.ADDRESS.CITY": "Basel"}


def addresses_saved_and_reopened(walk):
    Navigation(walk).go("Addresses")
    page = AddressesPage(walk)
    page.fill(ADDRESS)
    page.apply()
    Navigation(walk).go("Addresses")
    for field, text in ADDRESS.items():
        expect(page.value_of(field) == text, f"the address field '{field}' came back as "
                                             f"'{page.value_of(field)}', not '{text}'")


def second_axis_saved(walk):
    """A second axis, begun and saved with the project, is the project's second row once the
    project is opened again."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    StartPage(walk).active_project(walk.saved_name)
    projects.new_axis()
    ApplicationSelectionPage(walk).back()
    # A save with the axis being defined always asks; the offered name is the project's own file.
    expect(save_project(walk, button="Save with the new axis", replace=True), "saving asked for no name")
    projects.new_project()
    open_project(walk, walk.saved_name)
    rows = [row[0] for row in projects.axes()]
    expect(rows == ["1", "2"], f"the reopened project lists the axes {rows}")


AXIS_NAMES = ["Vorschub X", "Hub Z"]


def two_axes_named(walk):
    """Names typed into the name cells are taken over by "Apply names": the cells, the choice of
    an axis and the active-axis line (the first axis is chosen) show them."""
    projects = ProjectListPage(walk)
    for position, name in enumerate(AXIS_NAMES, start=1):
        projects.name_axis(position, name)
    projects.apply_names()
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after 'Apply names' the cells show {shown}")
    choices = walk.browser.read_text("*.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED")
    expect("1 Vorschub X" in choices and "2 Hub Z" in choices, f"the choice of an axis offers '{choices}'")
    walk.browser.assert_text("Active axis: Vorschub X")


def axis_names_saved_and_reopened(walk):
    projects = ProjectListPage(walk)
    save_project(walk)
    projects.new_project()
    open_project(walk, walk.saved_name)
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"the reopened project names its axes {shown}")


def read_xml_file(path):
    import xml.etree.ElementTree as ElementTree
    try:
        return ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise WalkFailure(f"the downloaded {path} is no XML: {error}") from None


def xml_export_downloaded(walk):
    """"Export as XML" of a project whose axes have their drives (an axis without one has no
    description to export) says where it wrote the file and links to it; the link's download is
    that file, byte for byte: the project's name and one Axis element per axis, commented with
    the axis's name."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    project_name = StartPage(walk).active_project_name()
    axis_names = [projects.axis_name(position) for position in range(1, len(projects.axes()) + 1)]
    projects.export_xml(walk)
    note = walk.browser.read_text("export-note")
    caption = "The project was exported as XML to: "
    expect(note.startswith(caption), f"after the export the page says '{note}'")
    written = note[len(caption):]
    expect(os.path.dirname(written) == os.path.join(walk.program.folder, "projects"),
           f"the export went to '{written}', not into the program's projects folder")
    name = os.path.basename(written)
    path = walk.browser.download(f"Download the export: {name}")
    expect(os.path.basename(path) == name, f"the export arrived as '{os.path.basename(path)}', not '{name}'")
    with open(path, "rb") as arrived, open(written, "rb") as source:
        expect(arrived.read() == source.read(), f"the downloaded {path} differs from {written}")
    root = read_xml_file(path)
    expect(root.tag == "MekastoProject", f"the export's root is '{root.tag}'")
    expect(root.findtext("Name") == project_name, f"the export names the project '{root.findtext('Name')}'")
    axes = [(axis.get("ID"), axis.findtext("Comment")) for axis in root.findall("Axis")]
    expected = [(str(number), name) for number, name in enumerate(axis_names)]
    expect(axes and axes == expected, f"the export holds the axes {axes}, not {expected}")


def project_file_downloaded(walk):
    """The project's own file is offered the same way: its download is the saved file, store XML
    with both axis names."""
    name = f"{walk.saved_name}.zav"
    path = walk.browser.download(f"Download the project file: {name}")
    expect(os.path.basename(path) == name, f"the project file arrived as '{os.path.basename(path)}', not '{name}'")
    with open(path, "rb") as arrived, open(os.path.join(walk.program.folder, "projects", name), "rb") as source:
        expect(arrived.read() == source.read(), f"the downloaded {path} differs from the saved file")
    values = [element.text for element in read_xml_file(path).iter()]
    for axis_name in AXIS_NAMES:
        expect(axis_name in values, f"the downloaded project file does not hold the axis name '{axis_name}'")


# The belt-and-pulley axis of the mechanics steps: a 50 mm pulley of 0.0001 kg m^2 moving 10 kg
# on a horizontal axis without friction, efficiency 0.9.
BELT = "Linear axis: belt and pulley"


def check_motor_shaft(page, expected):
    """expected: quantity -> (number, unit) of the load at the motor shaft."""
    shown = page.motor_shaft()
    for quantity, (number, unit) in expected.items():
        expect(near(shown[quantity][0], number) and shown[quantity][1] == unit,
               f"'{quantity}' at the motor shaft shows {shown[quantity]}, not {number:g} {unit}")


def new_belt_axis_in_a_new_project(walk):
    """A new project's new belt-and-pulley axis with the standard profile, on its mechanics page."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    walk.browser.click("New axis")
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics(BELT)
    selection.choose_profile("Standard profile, linear")
    selection.next()


def mechanics_belt_and_pulley(walk):
    """The load at the motor shaft of the inputs, the belt and pulley's formulas with d = 50 mm,
    m = 10 kg, J_p = 0.0001 kg m^2, eta = 0.9, phi = 0, no friction (the default units are the
    metric ones the units step applied):
      J = (d/2)^2 m + J_p = 0.025^2 * 10 + 0.0001 = 0.00635 kg m^2 = 63.5 kg cm^2;
      T = M_R + (F_R + mu m g cos phi) d / (2 eta) + m g sin phi d / (2 eta) = 0 Nm;
      travel per revolution = pi d = 157.08 mm."""
    new_belt_axis_in_a_new_project(walk)
    page = MechanicsPage(walk)
    page.check(BELT)
    for quantity in ("Inclination of the axis", "Friction coefficient of the guide", "Friction force",
                     "Friction torque"):
        expect(page.value(BELT, quantity)[0] == "0", f"'{quantity}' starts as {page.value(BELT, quantity)}")
    page.enter(BELT, "Moved mass", "10", "kg")
    page.enter(BELT, "Pulley diameter", "50", "mm")
    page.enter(BELT, "Moment of inertia of the pulleys", "0.0001", "kg·m²")
    page.enter(BELT, "Efficiency", "0.9")
    # The motor's lines show their quantity's units: the temperature starts at 40 degrees Celsius.
    expect(page.value("Motor", "Ambient temperature") == ("40", "°C"),
           f"the ambient temperature starts as {page.value('Motor', 'Ambient temperature')}")
    expect(page.value("Motor", "Installation altitude") == ("1000", "m"),
           f"the installation altitude starts as {page.value('Motor', 'Installation altitude')}")
    page.enter("Motor", "Ambient temperature", "68", "°F")
    page.apply()
    expect(page.value(BELT, "Pulley diameter") == ("50", "mm"),
           f"the pulley diameter came back as {page.value(BELT, 'Pulley diameter')}")
    expect(page.value("Motor", "Ambient temperature") == ("68", "°F"),
           f"the ambient temperature came back as {page.value('Motor', 'Ambient temperature')}")
    check_motor_shaft(page, {"Moment of inertia of the load": (63.5, "kg·cm²"),
                             "Static load torque": (0.0, "Nm"),
                             "Travel per motor revolution": (157.08, "mm")})


def refused_moved_mass(walk):
    """The moved mass typed as −25 is taken as 25 (the page drops a sign); "abc" and an empty
    field are refused with a message naming the line, and the line keeps 25."""
    page = MechanicsKindPage(walk)
    page.enter(BELT, "Moved mass", "-25")
    page.apply()
    expect(page.value(BELT, "Moved mass") == ("25", "kg"), f"-25 kg came back as {page.value(BELT, 'Moved mass')}")
    expect(page.message() == "", f"-25 kg says '{page.message()}'")
    for typed, message in (("abc", "Moved mass: this is not a number; the value stays. Please enter a number."),
                           ("", "Moved mass: the field is empty; the value stays. Please enter a number.")):
        page.enter(BELT, "Moved mass", typed)
        page.apply()
        expect(page.message() == message, f"'{typed}' as the moved mass says '{page.message()}'")
        expect(page.value(BELT, "Moved mass") == ("25", "kg"),
               f"after '{typed}' the moved mass shows {page.value(BELT, 'Moved mass')}")


def refused_efficiency(walk):
    """An efficiency of 1.5 is refused, also by "Next", which stays on the page; the line keeps
    0.9."""
    page = MechanicsKindPage(walk)
    page.enter(BELT, "Efficiency", "1.5")
    page.next()
    page.check(BELT)
    expected = ("Efficiency: this value is not possible; the value stays. "
                "Please enter a number greater than 0 and at most 1 (100 %).")
    expect(page.message() == expected, f"an efficiency of 1.5 says '{page.message()}'")
    expect(page.value(BELT, "Efficiency")[0] == "0.9", f"the efficiency shows {page.value(BELT, 'Efficiency')}")


def moved_mass_typed_again(walk):
    """10 kg typed again: the load at the motor shaft is the one of the belt step."""
    page = MechanicsKindPage(walk)
    page.enter(BELT, "Moved mass", "10")
    page.apply()
    expect(page.message() == "", f"10 kg says '{page.message()}'")
    check_motor_shaft(page, {"Moment of inertia of the load": (63.5, "kg·cm²"),
                             "Static load torque": (0.0, "Nm"),
                             "Travel per motor revolution": (157.08, "mm")})


def mechanics_gear(walk):
    """A gear of ratio i = 3 (efficiency 1, no inertia of its own) between motor and pulley: the
    load's inertia is reduced by i^2 (63.5 / 9 = 7.05556 kg cm^2), a torque by i * eta, and one
    motor revolution moves the load 157.08 / 3 = 52.3599 mm. A coupling inserted next to the
    selected gear and deleted again leaves the gear alone."""
    page = MechanicsPage(walk)
    page.insert("Gear", "motor")
    expect(page.chain() == ["Gear 1"], f"the chain holds {page.chain()}")
    expect("Gear 1" in page.groups(), f"the table's groups are {page.groups()}")
    page.enter("Gear 1", "Ratio", "3")
    page.apply()
    gear = {"Moment of inertia of the load": (7.05556, "kg·cm²"),
            "Static load torque": (0.0, "Nm"),
            "Travel per motor revolution": (52.3599, "mm")}
    check_motor_shaft(page, gear)

    page.select("Gear 1")
    walk.browser.assert_text("Selected: Gear 1")
    page.insert("Coupling", "load")
    expect(page.chain() == ["Gear 1", "Coupling 1"], f"the chain holds {page.chain()}")
    page.select("Coupling 1")
    question = page.delete_selected()
    expect(question == "Delete the selected connection element?", f"deleting asks '{question}'")
    expect(page.chain() == ["Gear 1"], f"after deleting the coupling the chain holds {page.chain()}")
    check_motor_shaft(page, gear)


def mechanics_saved(walk):
    """Saved from the mechanics page, the project has its name; the page itself stays (its
    active-project line is refreshed by the project list)."""
    walk.mechanics_project = "Belt axis"
    expect(save_project(walk, walk.mechanics_project, button="Save with the new axis"), "saving asked for no name")
    MechanicsPage(walk).check(BELT)
    Navigation(walk).go("Project organisation")
    StartPage(walk).active_project(walk.mechanics_project)
    expect(os.path.isfile(project_file(walk, walk.mechanics_project)), f"no file for '{walk.mechanics_project}'")


def mechanics_reopened_in_imperial_units(walk):
    """Imperial default units; the saved project opened again: every input comes back as entered
    (in the units it was entered in), and the load at the motor shaft shows in the imperial units:
    7.05556 kg cm^2 / 2.9263965 (kg cm^2 per lb in^2) = 2.41100 lb in^2, 0 lbf in,
    52.3599 mm / 25.4 = 2.06141 in."""
    Navigation(walk).go("Default units")
    units = DefaultUnitsPage(walk)
    units.preset("Imperial")
    units.apply()
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    open_project(walk, walk.mechanics_project)
    Navigation(walk).go("Project organisation")
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    page = MechanicsPage(walk)
    page.check(BELT)
    entered = {(BELT, "Moved mass"): ("10", "kg"), (BELT, "Pulley diameter"): ("50", "mm"),
               (BELT, "Moment of inertia of the pulleys"): ("0.0001", "kg·m²"), (BELT, "Efficiency"): ("0.9", "–"),
               ("Gear 1", "Ratio"): ("3", ""), ("Motor", "Ambient temperature"): ("68", "°F")}
    for (group, quantity), value in entered.items():
        expect(page.value(group, quantity) == value,
               f"'{quantity}' ({group}) came back as {page.value(group, quantity)}, not {value}")
    check_motor_shaft(page, {"Moment of inertia of the load": (2.41100, "lb·in²"),
                             "Static load torque": (0.0, "lbf·in"),
                             "Travel per motor revolution": (2.06141, "in")})
    Navigation(walk).go("Default units")
    units.preset("Metric")
    units.apply()


def about(walk):
    expect(walk.catalogue_version, "the catalogue's CONFIGURATION table has no CATALOGUE_VERSION")
    Navigation(walk).go("About")
    walk.browser.assert_heading("About Mekasto")
    walk.browser.assert_text(f"Mekasto {walk.version}")
    walk.browser.assert_text(walk.catalogue_version)
    # The catalogue line names no families; the technical database's line names those of the
    # file the motor search reads, with its version.
    expect("(" not in walk.catalogue_version, f"the catalogue version '{walk.catalogue_version}' names more")
    name, version, families = read_technical_database(walk.program.folder)
    expect(version > 0 and families["Motordaten"], f"{name} records no version or no motor family")
    shown = walk.browser.driver.find_element("id", "technical-database").text.strip()
    expected = (f"{name}, version {version}: motors {', '.join(families['Motordaten'])}; "
                f"controllers {', '.join(families['Reglerdaten'])}; supplies {', '.join(families['Versorgungsdaten'])}")
    expect(shown == expected, f"the about page names the technical database as '{shown}', not '{expected}'")
    # What the database says of itself, in its own words, in the page's language.
    path = os.path.join(walk.program.folder, name)
    with closing(sqlite3.connect(f"file:{quote(path)}?mode=ro", uri=True)) as database:
        (description,) = database.execute(
            "SELECT ENGLISH FROM translation WHERE SCHLUESSEL = 'Datenbankbeschreibung'").fetchone()
    shown = walk.browser.driver.find_element("id", "technical-database-description").text.strip()
    expect("Invented sample data" in description and shown == description,
           f"the about page describes the technical database as '{shown}', not '{description}'")
    walk.browser.assert_text("What the technical database holds:")
    walk.browser.assert_text("Technical database:")
    walk.browser.assert_text("The results are a proposal")


def exit_button(walk):
    """"Exit" ends the program, and the page that answers says so, with nothing left to click."""
    Navigation(walk).go("Exit")
    walk.browser.assert_title("Mekasto has ended - Mekasto")
    walk.browser.assert_heading("Mekasto has ended")
    walk.browser.assert_text("The program is no longer running")
    buttons = walk.browser.driver.find_elements("css selector", "button, a[href]")
    expect(not buttons, f"the page of the ended program offers {[button.text for button in buttons]}")
    walk.program.wait_for_exit()


# ---- The motion profile of a linear axis ----

# A trapeze from standstill over 1 m in 2 s at a top speed of 0.75 m/s: the constant part lasts
# t_c = 2 s - 2 t_a with 0.75 (t_a + t_c) = 1 m, so t_a = 2/3 s on each ramp, a = 0.75 / (2/3)
# = 1.125 m/s^2, the ramps cover 0.25 m each and the constant-speed phase 0.5 m.
TRAPEZE_PHASES = [("Accelerate", 0.25, 2 / 3, 1.125, 0.0, 0.75),
                  ("Constant speed", 0.5, 2 / 3, 0.0, 0.75, 0.75),
                  ("Brake", 0.25, 2 / 3, 1.125, 0.75, 0.0)]


def fetch(address):
    """The content type and body the program serves at the address (what the browser loads for a
    picture or a link)."""
    from urllib.request import urlopen
    with urlopen(address, timeout=30) as answer:
        return answer.headers.get("Content-Type", ""), answer.read()


def png_size(body):
    expect(body[:8] == b"\x89PNG\r\n\x1a\n", "the picture is no PNG file")
    return int.from_bytes(body[16:20], "big"), int.from_bytes(body[20:24], "big")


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


def fits_the_window(browser):
    """Whether nothing on the page reaches past the window's width (no sideways scrolling)."""
    return browser.driver.execute_script(
        "return document.documentElement.scrollWidth <= document.documentElement.clientWidth;")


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


# ---- The motor search of the linear axis ----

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


# The trapeze of the profile part on the 50 mm pulley (travel pi * 50 mm a revolution) with 10 kg:
# top speed 0.75 m/s gives 0.75 / (pi 0.05) * 60 = 286.479 rpm, the mean speed 1 m in 2 s
# 0.5 / (pi 0.05) * 60 = 190.986 rpm, the load's inertia 10 * 0.025^2 = 0.00625 kg m^2.
MOTOR_SEARCH_REQUIRED = {"AVERAGE_SPEED": 190.986, "MAXIMUM_SPEED": 286.479, "MAXIMUM_INERTIA": 0.00625}


def motor_search_opened(walk):
    """"Next" on the motion profile opens the motor search: it shows what the axis requires of a
    motor and a result table that holds only the requirement until a search; its own "Next"
    refuses to go on while no drive is chosen."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    for element, expected in MOTOR_SEARCH_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 5), f"{element} shows {shown}, not {expected:g}")
    for element in ("EFFECTIVE_TORQUE", "MAXIMUM_TORQUE"):
        expect(page.required(element) > 0, f"{element} shows no torque")
    walk.browser.assert_text("External moment of inertia [kg·m²]")
    # The torques include the simulated motor of the catalogue's dummy motor values, 2 kg·cm².
    walk.browser.assert_text("Motor inertia assumed in the torques [kg·m²]")
    expect(page.required("ASSUMED_MOTOR_INERTIA") == 0.0002,
           f"the assumed motor inertia shows {page.required('ASSUMED_MOTOR_INERTIA')}")
    expect(page.headings() == ["No.", "Motor", "Utilisation Meff [%]", "Utilisation Mmax [%]"],
           f"the result table's headings are {page.headings()}")
    rows = page.rows()
    # The requirement says what it is; it has no utilisation.
    expect(rows == [["0", REQUIREMENT, "-", "-"]], f"the result table holds {rows} before a search")
    # Before a search no row is chosen: "Next" keeps the page and asks for a drive.
    expect(walk.browser.read_value("Chosen drive") == "", "a row is chosen before a search")
    walk.browser.click("Next")
    page.check()
    message = walk.browser.read_text("message")
    expect(message == "Please choose a drive.", f"Next without a chosen drive says '{message}'")
    # What the axis requires, with the motor inertia assumed in it, in sight for the screenshot.
    walk.browser.driver.execute_script("document.getElementById('ASSUMED_MOTOR_INERTIA').scrollIntoView(false);")


# The motor column of the requirement's row.
REQUIREMENT = "Requirement of the axis (no motor)"

# The heads of the rotary list after a search: first what names a row's drive (its number, motor,
# controller, supply, additional component and the time the motor gives its peak torque, which
# tells two rows of one drive apart), then how much of it the axis uses (the utilisations and the
# ratio of the load's inertia to the motor's), then the library's other columns with their units.
MOTOR_SEARCH_HEADINGS = [
    "No.", "Motor", "Controller", "Supply", "Additional component", "tMmax [ms]",
    "Utilisation Meff [%]", "Utilisation Mmax [%]", "JExt/JM",
    "M0 [Nm]", "Limited", "Mmax [Nm]", "nMmax [rpm]", "Mnmax [Nm]", "Nmax [rpm]", "Mkb [Nm]", "ED [%]",
    "tacc [ms]", "J [kg·m²]", "PDC [kW]", "PRS [kW]", "n0 [rpm]", "Md0 [Nm]", "Mkb0 [Nm]", "Cooling",
    "PWM [kHz]", "SB [%]", "Mains", "Status"]


def motor_search_run(walk):
    """The search button asks the selection library for the drives that carry the axis: the
    requirement's row first, with the peak torque and top speed the axis asks for, then each drive
    found, one row each, named by its number, motor, controller and supply, with its utilisations
    below 100 % and the load's inertia over the motor's (0.00625 kg m^2 / J); the motor's cooling
    and the controller's fan are words, not codes."""
    walk.browser.click("Search for drives")
    page = MotorSearchPage(walk)
    page.check()
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    headings = page.headings()
    expect(headings == MOTOR_SEARCH_HEADINGS, f"the result table's headings are {headings}")
    column = {heading: index for index, heading in enumerate(headings)}
    rows = page.rows()
    expect(len(rows) > 1, f"the search found no drive: {rows}")
    expect([row[0] for row in rows] == [str(number) for number in range(len(rows))],
           f"the rows are numbered {[row[0] for row in rows]}")
    requirement = dict(zip(headings, rows[0]))
    expect(requirement["Motor"] == REQUIREMENT, f"the first row is {rows[0]}, not the requirement")
    expect(close_to(number_in(requirement["Mmax [Nm]"], "Mmax"), page.required("MAXIMUM_TORQUE"), 5),
           f"the requirement's Mmax is {requirement['Mmax [Nm]']}")
    expect(close_to(number_in(requirement["Nmax [rpm]"], "Nmax"), MOTOR_SEARCH_REQUIRED["MAXIMUM_SPEED"], 5),
           f"the requirement's Nmax is {requirement['Nmax [rpm]']}")
    others = {heading: text for heading, text in requirement.items()
              if heading not in ("No.", "Motor", "Mmax [Nm]", "Nmax [rpm]")}
    expect(set(others.values()) == {"-"}, f"the requirement shows values it does not have: {others}")
    # One row a drive: rows of one motor, controller and supply differ in what they offer.
    drives = [tuple(row[1:]) for row in rows[1:]]
    expect(len(set(drives)) == len(drives), f"a drive is shown twice: {rows[1:]}")
    for row in rows[1:]:
        expect(row[column["Cooling"]] in ("without fan", "with fan", "liquid cooling"),
               f"a row shows the cooling '{row[column['Cooling']]}'")
        expect(row[column["Additional component"]] == CONTROLLER_FAN,
               f"a row shows the additional component '{row[column['Additional component']]}'")
        expect(number_in(row[column["tMmax [ms]"]], "tMmax") > 0, f"a row shows no peak-torque time: {row}")
        expect(row[column["Motor"]].startswith("SMP080"), f"a row shows the motor '{row[column['Motor']]}'")
        expect(row[column["Controller"]].startswith("DQS"), f"a row shows the controller {row}")
        expect(row[column["Supply"]].startswith("DQV120"), f"a row shows the supply {row}")
        for utilisation in ("Utilisation Meff [%]", "Utilisation Mmax [%]"):
            shown = number_in(row[column[utilisation]], utilisation)
            expect(0 < shown < 100, f"{utilisation} shows {shown}")
        ratio = number_in(row[column["JExt/JM"]], "JExt/JM")
        inertia = number_in(row[column["J [kg·m²]"]], "J")
        expect(abs(ratio - 0.00625 / inertia) <= 0.01 * ratio, f"JExt/JM shows {ratio} for J = {inertia}")
    # Each motor's controllers by their current class, the smallest that drives it first.
    check_smallest_controller_first(rows[1:], column)
    first = rows[1][column["Controller"]]
    expect(first.startswith(WORKED_CONTROLLER), f"the first drive runs on {first}, not on {WORKED_CONTROLLER}")


# The controllers the library combines with a motor: a continuous current above 0.7 times the
# motor's standstill current (at the page's 4 kHz), a peak current below 4.3 times the motor's.
# The worked motor SMP080C (10 A at standstill, 40 A peak) thus runs on DQS010 (24 A continuous,
# 36 A peak) and the larger classes up to DQS040 (108 A peak), not on DQS005 (6 A continuous).
WORKED_CONTROLLER = "DQS010"


def check_smallest_controller_first(rows, column):
    """The first row of each motor names the smallest of the controllers the table lists it with
    (the library lists a motor's controllers from the smallest class up)."""
    first, smallest = {}, {}
    for row in rows:
        motor, controller = row[column["Motor"]], row[column["Controller"]]
        expect(re.match(r"^DQS[0-9]{3}", controller), f"the controller '{controller}' is not of the range")
        first.setdefault(motor, controller[:6])
        smallest[motor] = min(smallest.get(motor, controller[:6]), controller[:6])
    for motor, controller in first.items():
        expect(controller == smallest[motor], f"{motor} comes first with {controller}, not {smallest[motor]}")


# The library's additional component of the controller family that needs its external fan: the
# controller's fan, which the page names so, as it is no word on the motor's cooling.
CONTROLLER_FAN = "fan of the controller"

# The heads the legend explains: every short one; the names of the drive's parts and its cooling
# say what they are.
LEGEND_HEADS = [heading for heading in MOTOR_SEARCH_HEADINGS
                if heading not in ("No.", "Motor", "Controller", "Supply", "Cooling")]


def motor_search_table_scrolled(walk):
    """The table is wider than its box: scrolled to the right with the keyboard (a click into the
    table, then the right-arrow key), the far columns come into view while the head row stays at
    its height and the columns "No." and "Motor" stay where they were, in front of the columns
    that slide under them. Below the table a legend names each short head with the meaning its
    tooltip gives; the footnote on the limit mark stands there only while a row is limited."""
    page = MotorSearchPage(walk)
    headings = page.headings()
    last = len(headings) - 1
    fixed = ["MOTORSCOL0", "MOTORSCOL1", "MOTORS_1_0", "MOTORS_1_1"]
    moving = ["MOTORSCOL5", "MOTORS_1_5", f"MOTORSCOL{last}"]
    box = walk.browser.driver.find_element("id", page.TABLE)
    walk.browser.driver.execute_script("arguments[0].scrollIntoView()", box)
    if walk.screenshots:
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-result-table-before-it-scrolls")
    before = page.cell_rects(fixed + moving)
    width = box.get_property("clientWidth")
    expect(before[-1][2] > width, "the table's last column is in view before it is scrolled")
    walk.browser.scroll_sideways_with_keys(walk.browser.driver.find_element("id", "MOTORS_1_5"), 40)
    # The keys scroll smoothly; the box has scrolled once its far end has come into view.
    walk.browser.wait_for(lambda: box.get_property("scrollLeft") + width >= box.get_property("scrollWidth") - 1 or None,
                          "the table did not scroll sideways to its end")
    after = page.cell_rects(fixed + moving)
    for cell, old, new in zip(fixed, before, after):
        expect([round(v) for v in old] == [round(v) for v in new], f"the cell {cell} moved from {old} to {new}")
    shift = before[4][0] - after[4][0]
    expect(shift > 200, f"the middle columns moved by {shift} pixels only")
    expect(abs(after[4][1] - before[4][1]) < 0.5, "the head row moved up or down")
    expect(after[-1][2] <= width + 1, f"the last column {headings[-1]} is not in view")
    for cell in fixed:
        expect(page.cell_on_top(cell), f"the cell {cell} is covered by the columns that scrolled")
    # The legend: every short head, with the meaning its tooltip starts with.
    legend = page.legend()
    tooltips = page.head_tooltips()
    expect(list(legend) == LEGEND_HEADS, f"the legend explains {list(legend)}, not {LEGEND_HEADS}")
    for head, meaning in legend.items():
        expect(meaning and tooltips[head].startswith(meaning),
               f"the head '{head}' shows the tooltip '{tooltips[head]}', its legend line '{meaning}'")
    rows = page.rows()
    limited = [row[headings.index("Limited")] for row in rows[1:] if row[headings.index("Limited")] not in ("", "-")]
    shown = bool(walk.browser.driver.find_elements("id", "limit-mark"))
    expect(shown == bool(limited), f"the footnote on the limit mark is {'shown' if shown else 'left out'}"
           f" while the rows are limited: {limited}")
    # The screenshot shows the scrolled table with the legend below it.
    walk.browser.driver.execute_script("arguments[0].scrollIntoView()", box)


def motor_search_choices(rows):
    """The labels the choice gives the rows: the number, then the requirement, or a drive's motor,
    controller and its two utilisations as the table shows them."""
    column = {heading: index for index, heading in enumerate(MOTOR_SEARCH_HEADINGS)}
    labels = ["0: Requirement of the axis (no motor)"]
    for index, row in enumerate(rows[1:], start=1):
        labels.append(f"{index}: {row[column['Motor']]} / {row[column['Controller']]}, utilisation "
                      f"{row[column['Utilisation Meff [%]']]} % / {row[column['Utilisation Mmax [%]']]} %")
    return labels


def motor_search_drive_chosen(walk):
    """The search chose the first drive found; the choice names every row by its number, the
    requirement first. A drive that differs from the first is chosen."""
    page = MotorSearchPage(walk)
    rows = page.rows()
    labels = motor_search_choices(rows)
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == labels[1], f"the search chose '{chosen}', not '{labels[1]}'")
    for label in labels:
        walk.browser.assert_text(label)
    # A drive unlike the first is taken, so that the reopened search, which selects the row equal
    # to the taken drive, shows that the choice was kept and not made again.
    other = [index for index, label in enumerate(labels)
             if index > 1 and label.split(": ", 1)[1] != labels[1].split(": ", 1)[1]]
    expect(other, f"the search found no drive other than the first: {labels}")
    walk.browser.choose("Chosen drive", labels[other[0]])
    expect(walk.browser.read_value("Chosen drive") == labels[other[0]], f"'{labels[other[0]]}' could not be chosen")
    walk.taken_motor = rows[other[0]][MOTOR_SEARCH_HEADINGS.index("Motor")]
    walk.taken_choice = labels[other[0]]
    walk.taken_rows = rows


def motor_search_drive_taken(walk):
    """"Next" takes the chosen drive into the project: the project list shows the axis with the
    motor of the chosen row."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def check_axis_motor(walk):
    axes = ProjectListPage(walk).axes()
    expect(len(axes) == 1, f"the project holds the axes {axes}")
    expect(axes[0][-1] == walk.taken_motor, f"the project's axis shows {axes[0]}, not the motor {walk.taken_motor}")


def saved_and_reopened_to_the_motor_search(walk):
    """Saves the project, opens a new one and then the saved one again, whose list shows the axis
    with the taken motor; the axis edited again, its pages followed to the motor search."""
    projects = ProjectListPage(walk)
    saved = "Axis with a drive"
    expect(save_project(walk, saved), "saving a project without a file asked for no name")
    StartPage(walk).active_project(saved)
    projects.new_project()
    Navigation(walk).go("Project organisation")
    expect(projects.axes() == [], f"the new project has axes: {projects.axes()}")
    open_project(walk, saved)
    StartPage(walk).active_project(saved)
    Navigation(walk).go("Project organisation")
    check_axis_motor(walk)
    projects.edit_axis("1 unnamed")
    ApplicationSelectionPage(walk).next()
    MechanicsPage(walk).check(BELT)
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    return page


def motor_search_drive_saved_and_reopened(walk):
    """The project saved with its axis and opened again after a new project still shows the axis
    with the taken motor; its motor search still holds the result list and the chosen drive."""
    page = saved_and_reopened_to_the_motor_search(walk)
    expect(page.rows() == walk.taken_rows, f"the reopened search holds {page.rows()}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.taken_choice, f"the reopened search chose '{chosen}', not '{walk.taken_choice}'")


# The motor filter as a new axis opens it: the rotary list's servo family on its controller and
# supply, every choice open ("All"), the voltage tolerance of the filter's defaults within the
# supply's range (-15 % to +10 %), the load factor 100 % and the factors and ratios of the torque
# filter's defaults.
FILTER_DEFAULTS = {
    "Motor cooling": "Without fan", "Motor family": "SMP", "Temperature rise": "60 K", "Frame size": "All",
    "Motor type": "All", "Holding brake": "No holding brake", "Drive family": "DQ-Servo",
    "Drive controller": "All", "Supply unit": "DQV120", "Mains voltage": "400 V mains",
    "Voltage tolerance": "-5", "PWM frequency [kHz]": "4", "Acceleration time [ms]": "400",
    "Load factor [%]": "100", "Safety factor, effective torque": "1", "Safety factor, maximum torque": "1",
    "Smallest ratio JLoad / JMotor": "0", "Largest ratio JLoad / JMotor": "10"}


def check_filter(walk, expected):
    for field, value in expected.items():
        shown = walk.browser.read_value(field)
        expect(shown == value, f"the filter's '{field}' shows '{shown}', not '{value}'")


def motor_filter_defaults(walk):
    """The motor search shows its filter above the required values: each choice with its label,
    at the filter's defaults, the cooling offered with and without a fan, the supply's tolerance
    range beside the tolerance."""
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.assert_text("Filter")
    check_filter(walk, FILTER_DEFAULTS)
    cooling = walk.browser.options("Motor cooling")
    expect(cooling == ["Without fan", "With fan"], f"the cooling offers {cooling}")
    walk.browser.assert_text("[%] (-15 to +10)")
    # The library's acceleration-time classes "400" and "1,5" are offered in the page's decimal sign.
    times = walk.browser.options("Acceleration time [ms]")
    expect(sorted(times) == ["1.5", "400"], f"the acceleration times offered are {times}")
    # What the choice posts stays the library's own code.
    choice = walk.browser.driver.find_element("name", "*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.BESCHLEUNIGUNGSZEIT")
    codes = sorted(option.get_attribute("value") for option in choice.find_elements("tag name", "option"))
    expect(codes == ["1,5", "400"], f"the acceleration-time choice posts {codes}")


# The frame size of the worked motor SMP080C, whose figures the motor-search steps check: the
# technical database holds a range of frame sizes, and a small axis finds more of them than a
# result list takes.
WORKED_FRAME = "SMP080"


def motor_search_worked_frame_chosen(walk):
    """The filter offers every frame size of the range; choosing the worked motor's sends the page
    at once, and it comes back with that frame size chosen."""
    sizes = walk.browser.options("Frame size")
    expect(sizes[0] == "All" and WORKED_FRAME in sizes and len(sizes) >= 7, f"the frame sizes offered are {sizes}")
    walk.browser.choose("Frame size", WORKED_FRAME, navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Frame size": WORKED_FRAME})


def drive_rows_by_heading(page):
    rows = page.rows()
    expect(page.headings() == MOTOR_SEARCH_HEADINGS, f"the result table's headings are {page.headings()}")
    expect(len(rows) > 1, f"the search found no drive: {rows}")
    return [dict(zip(MOTOR_SEARCH_HEADINGS, row)) for row in rows[1:]]


def motor_filter_search_without_fan(walk):
    """A search at the defaults finds the servo motor cooled without a fan (cooling kind 0, shown
    as its text)."""
    walk.browser.click("Search for drives")
    drives = drive_rows_by_heading(MotorSearchPage(walk))
    expect(all(drive["Cooling"] == "without fan" for drive in drives), f"the drives are cooled {[d['Cooling'] for d in drives]}")
    # The controller's external fan is named as the controller's, beside a motor without one.
    expect(all(drive["Additional component"] == CONTROLLER_FAN for drive in drives),
           f"the additional components read {[d['Additional component'] for d in drives]}")
    walk.utilisation_without_fan = min(number_in(drive["Utilisation Meff [%]"], "Meff") for drive in drives)


def motor_filter_fan_chosen(walk):
    """Choosing the fan by a click sends the page at once: it comes back with the fan chosen and
    the rest of the filter as it was, the choices that follow the cooling offered again."""
    walk.browser.choose("Motor cooling", "With fan", navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, dict(FILTER_DEFAULTS, **{"Motor cooling": "With fan", "Frame size": WORKED_FRAME}))
    expect(walk.browser.options("Motor family") == ["SMP"], f"the families are {walk.browser.options('Motor family')}")


def motor_filter_search_with_fan(walk):
    """The search honours the fan: every drive is cooled by a fan (cooling kind 1), and the fan
    lets the motor give more torque continuously, so the axis uses less of it."""
    walk.browser.click("Search for drives")
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    drives = drive_rows_by_heading(MotorSearchPage(walk))
    expect(all(drive["Cooling"] == "with fan" for drive in drives), f"the drives are cooled {[d['Cooling'] for d in drives]}")
    expect(all(drive["Additional component"] == CONTROLLER_FAN for drive in drives),
           f"the additional components read {[d['Additional component'] for d in drives]}")
    with_fan = max(number_in(drive["Utilisation Meff [%]"], "Meff") for drive in drives)
    expect(with_fan < walk.utilisation_without_fan,
           f"with a fan the axis uses {with_fan} % of the motor, without one {walk.utilisation_without_fan} %")
    check_filter(walk, {"Motor cooling": "With fan"})


# The controllers of the range, as the library names them by their data (the options and
# versions open): the single-axis classes from 2 A to 100 A continuous.
RANGE_CONTROLLERS = ["DQS002-_-__", "DQS005-_-__", "DQS010-_-__", "DQS020-_-__", "DQS030-_-__", "DQS040-_-__",
                     "DQS100-_-__"]
# A controller larger than the worked motor's smallest: it drives SMP080C too.
CHOSEN_CONTROLLER = "DQS020-_-__"


def motor_filter_controller_chosen(walk):
    """The drive-controller choice offers every controller of the range after "All", smallest
    first; choosing one sends the page, and the search then finds only drives on it: fewer rows
    than with all of them, each on the chosen controller, the worked motor among them."""
    offered = walk.browser.options("Drive controller")
    expect(offered == ["All"] + RANGE_CONTROLLERS, f"the controllers offered are {offered}")
    before = drive_rows_by_heading(MotorSearchPage(walk))
    walk.browser.choose("Drive controller", CHOSEN_CONTROLLER, navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Drive controller": CHOSEN_CONTROLLER, "Frame size": WORKED_FRAME})
    walk.browser.click("Search for drives")
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    drives = drive_rows_by_heading(MotorSearchPage(walk))
    expect(all(drive["Controller"] == CHOSEN_CONTROLLER for drive in drives),
           f"the drives run on {sorted({drive['Controller'] for drive in drives})}")
    expect(len(drives) < len(before), f"{CHOSEN_CONTROLLER} gives {len(drives)} drives, all controllers {len(before)}")
    expect(any(drive["Motor"].startswith(WORKED_FRAME) for drive in drives), f"the drives are {drives}")
    if walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-table-of-the-chosen-controller")
    walk.browser.choose("Drive controller", "All", navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Drive controller": "All"})


# The double-axis unit of the range: its drive family, its code (it is the axes' supply), and its
# axes as the controller choice names them.
MULTI_AXIS_FAMILY = "DQ-Mehrachs"
MULTI_AXIS_UNIT = "WJR0200502"
MULTI_AXIS_AXES = ["WJR0200502000000000-NAX01", "WJR0200502000000000-NAX02"]


def motor_filter_multi_axis_unit(walk):
    """The drive family of the double-axis unit, chosen, sends the page: the unit is the supply,
    the controller choice offers its two axes; the search finds the worked motor on the axis
    whose current suits it, named by the unit with the axis and its current (the small axis's
    6 A at 4 kHz lie below 0.7 times the motor's 10 A, the medium axis's 24 A above). The
    single-axis family chosen again gives the filter back its controllers."""
    expect(walk.browser.options("Drive family") == ["DQ-Servo", MULTI_AXIS_FAMILY],
           f"the drive families are {walk.browser.options('Drive family')}")
    walk.browser.choose("Drive family", MULTI_AXIS_FAMILY, navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Drive family": MULTI_AXIS_FAMILY, "Supply unit": MULTI_AXIS_UNIT, "Drive controller": "All"})
    offered = walk.browser.options("Drive controller")
    expect(offered == ["All"] + MULTI_AXIS_AXES, f"the unit's axes are offered as {offered}")
    walk.browser.click("Search for drives")
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    drives = drive_rows_by_heading(MotorSearchPage(walk))
    shown = sorted({drive["Controller"] for drive in drives})
    expect(shown == [f"{MULTI_AXIS_UNIT}000000000 (AX02, 20A)"], f"the drives run on {shown}")
    expect(all(drive["Supply"].startswith(MULTI_AXIS_UNIT) for drive in drives),
           f"the drives' supplies are {sorted({drive['Supply'] for drive in drives})}")
    if walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-table-of-the-double-axis-unit")
    walk.browser.choose("Drive family", "DQ-Servo", navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Drive family": "DQ-Servo", "Supply unit": "DQV120", "Drive controller": "All"})
    walk.browser.click("Search for drives")
    MotorSearchPage(walk).check()


def motor_filter_tolerance_refused(walk):
    """A voltage tolerance outside the supply's range is refused with the range, and no search
    is made: the table keeps the drives found before."""
    rows = MotorSearchPage(walk).rows()
    walk.browser.type_into("Voltage tolerance", "-20")
    walk.browser.click("Search for drives")
    message = walk.browser.read_text("message")
    expect(message == "The voltage tolerance must lie between -15 % and 10 %.", f"the search says '{message}'")
    expect(MotorSearchPage(walk).rows() == rows, "the refused search changed the table")
    expect(walk.browser.read_value("Voltage tolerance") == "-20", "the refused tolerance is not shown again")


def motor_filter_inertia_ratio_narrowed(walk):
    """With the largest ratio of load to motor inertia at 1, no drive of the database is heavy
    enough for the 0.00625 kg m^2 of the axis: the page of why counts them all at the ratio, and
    names the smallest ratio among them, 0.00625 / J of the heaviest motor, beside the range the
    filter allows, 0 to 1; "Back" returns to the search."""
    ratios = [0.00625 / number_in(drive["J [kg·m²]"], "J") for drive in drive_rows_by_heading(MotorSearchPage(walk))]
    walk.browser.type_into("Voltage tolerance", "-5")
    walk.browser.type_into("Largest ratio JLoad / JMotor", "1")
    walk.browser.click("Search for drives")
    MotorSearchPage(walk).check()
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    walk.browser.click("Why no drive was found")
    page = SearchReportPage(walk)
    page.check()
    if walk.screenshots:
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-page-of-why-with-the-inertia-ratio")
    count = page.drives_tested()
    ratio_line = "Ratio of the load's to the motor's moment of inertia outside the allowed range"
    expect(page.counted().get(ratio_line) == count, f"the page does not count {count} drives at the ratio: {page.lines()}")
    shown = page.ratio()
    expect(shown is not None, "the page names no inertia ratio")
    smallest, allowed = shown
    expect(close_to(smallest, min(ratios), 3), f"the smallest ratio shows {smallest}, not {min(ratios):.4g}")
    expect(allowed == "0 to 1", f"the range allowed shows '{allowed}'")
    walk.browser.click("Back")
    MotorSearchPage(walk).check()
    expect(walk.browser.read_value("Largest ratio JLoad / JMotor") == "1", "back from the report the filter changed")
    walk.browser.type_into("Largest ratio JLoad / JMotor", "10")


def motor_filter_defaults_restored(walk):
    """"Defaults" gives the filter its defaults again: no fan, the tolerance of -5 %."""
    walk.browser.click("Defaults")
    MotorSearchPage(walk).check()
    expect(walk.browser.read_text("message") == "", f"Defaults says '{walk.browser.read_text('message')}'")
    check_filter(walk, FILTER_DEFAULTS)


def motor_filter_asynchronous_family(walk):
    """The rotary filter offers the technical database's further families without a fan beside the
    servo family; choosing the asynchronous motors sends the page at once with their drive family
    and supply, and a search lists asynchronous motors on their controllers only."""
    families = walk.browser.options("Motor family")
    expect(families == ["SMP", "ASM", "QRV", "HSM"], f"the families are {families}")
    walk.browser.choose("Motor family", "ASM", navigates=True)
    MotorSearchPage(walk).check()
    check_filter(walk, {"Motor family": "ASM", "Drive family": "DQ-Kompakt", "Supply unit": "TVS540"})
    walk.browser.click("Search for drives")
    # Many sizes on many controller classes: the list may be full.
    message = walk.browser.read_text("message")
    expect(message == "" or message.startswith("Only the first"), f"the search says '{message}'")
    drives = drive_rows_by_heading(MotorSearchPage(walk))
    expect(all(drive["Motor"].startswith("ASM") and drive["Controller"].startswith("DQC") for drive in drives),
           f"the drives are {[(d['Motor'], d['Controller']) for d in drives]}")
    expect(len({drive["Motor"][:7] for drive in drives}) >= 2, f"the drives' sizes are {[d['Motor'] for d in drives]}")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


# ---- The road of a new user: one axis from the project list to a drive in the saved project ----

# The axis of the road: the belt-and-pulley mechanics of the mechanics part without the changed
# ambient temperature, and a profile typed phase by phase: accelerate from 0 to 1 m/s in 0.5 s,
# 1 s at 1 m/s, brake to a standstill in 0.5 s, wait 1 s.
ROAD_PHASES = [
    # kind of phase, the quantities given: (check box, label, value, unit)
    ("Accelerate", [("TIME_CHECKED", "Time", "0.15", "s"), ("ENDSPEED_CHECKED", "End speed", "2", "m/s")]),
    # A phase at constant speed or at rest takes its speed from the phase before: its time alone.
    ("Constant speed", [("TIME_CHECKED", "Time", "0.1", "s")]),
    ("Brake", [("TIME_CHECKED", "Time", "0.15", "s"), ("ENDSPEED_CHECKED", "End speed", "0", "m/s")]),
    ("Wait", [("TIME_CHECKED", "Time", "0.6", "s")]),
]
PHASE_CHECKS = ("TIME_CHECKED", "PHASE_DISTANCE_CHECKED", "ENDSPEED_CHECKED", "PHASE_ACCELERATION_CHECKED")
# What the table shows of the phases: (kind, distance m, time s, acceleration m/s^2, start and
# end speed m/s): a realistic belt axis moving 0.5 m in 0.4 s, then resting 0.6 s; the distances
# 1/2 a t^2 = 0.15 m while the speed changes, 0.2 m at 2 m/s.
ROAD_PHASE_ROWS = [("Accelerate", 0.15, 0.15, 13.333, 0.0, 2.0), ("Constant speed", 0.2, 0.1, 0.0, 2.0, 2.0),
                   ("Brake", 0.15, 0.15, -13.333, 2.0, 0.0), ("Wait", 0.0, 0.6, 0.0, 0.0, 0.0)]
ROAD_MASS = 25.0

# What the axis requires of a motor, by hand. One motor revolution moves the load pi d = 0.188496 m:
#   mean speed 0.5 m in 1 s: 0.5 / 0.188496 * 60 = 159.155 rpm; top speed 636.620 rpm;
#   load inertia (d/2)^2 m + J_p = 0.03^2 * 25 + 0.0002 = 0.0227 kg m^2;
#   angular acceleration 13.3333 / 0.03 = 444.444 rad/s^2, and the simulated drive's own motor
#   inertia J_M = 0.0002 kg m^2 (the dummy motor's) is accelerated too:
#   accelerating (m a d/2 + J_p alpha) / eta + J_M alpha = (10 + 0.088889) / 0.9 + 0.088889 = 11.298765 Nm,
#   braking (10 + 0.088889) * 0.9 + 0.088889 = 9.168889 Nm returned (magnitude);
#   effective sqrt((11.298765^2 * 0.15 + 9.168889^2 * 0.15) / 1) = 5.635565 Nm.
ROAD_REQUIRED = {"AVERAGE_SPEED": 159.155, "MAXIMUM_SPEED": 636.620, "MAXIMUM_INERTIA": 0.0227,
                 "EFFECTIVE_TORQUE": 5.635565, "MAXIMUM_TORQUE": 11.298765}
ROAD_LOAD_INERTIA = 0.0227
# With a tonne on the belt no servo motor of the database keeps up.
ROAD_HEAVY_MASS = "1000"


def result_columns(walk):
    """The result table by its head: heading -> the cells of that column, row by row below the
    head. The columns are named, not counted, so an order of them the table may change to is
    read alike."""
    table = MotorSearchPage(walk).rows_with_head()
    expect(table, "the result table has no head")
    head, rows = table[0], table[1:]
    expect(len(set(head)) == len(head), f"the result table's heads repeat: {head}")
    # The requirement's row has no motor and may join cells; a drive fills every column.
    for row in rows[1:]:
        expect(len(row) == len(head), f"a drive's row has {len(row)} cells under {len(head)} heads: {row}")
    return {heading: [row[index] if index < len(row) else "" for row in rows]
            for index, heading in enumerate(head)}, len(rows)


def road_axis_mechanics(walk):
    """A new project's drive calculation ("New axis" on the project list): belt and pulley with the
    standard linear profile; on its mechanics page a 60 mm pulley of 0.0002 kg m^2 moving 25 kg,
    efficiency 0.9, horizontal, without friction and without a connection element."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    expect(projects.axes() == [], f"the new project holds the axes {projects.axes()}")
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(BELT)
    selection.choose_profile("Standard profile, linear")
    selection.next()
    page = MechanicsPage(walk)
    page.check(BELT)
    page.enter(BELT, "Moved mass", "25", "kg")
    page.enter(BELT, "Pulley diameter", "60", "mm")
    page.enter(BELT, "Moment of inertia of the pulleys", "0.0002", "kg·m²")
    page.enter(BELT, "Efficiency", "0.9")
    page.apply()
    for quantity in ("Inclination of the axis", "Friction coefficient of the guide", "Friction force",
                     "Friction torque"):
        expect(page.value(BELT, quantity)[0] == "0", f"'{quantity}' shows {page.value(BELT, quantity)}")
    elements = walk.browser.driver.find_elements("css selector", "#arrangement button.area")
    expect(not elements, f"the arrangement holds {[element.get_attribute('title') for element in elements]}")
    check_motor_shaft(page, {"Moment of inertia of the load": (227.0, "kg·cm²"),
                             "Static load torque": (0.0, "Nm")})


def type_phase(page, kind, given):
    """On the single-phase tab: the kind chosen, only the given quantities ticked and typed, and
    the phase inserted."""
    page.tab("Single phase")
    page.browser.choose("Kind of phase", kind)
    ticked = {box for box, *_ in given}
    for box in PHASE_CHECKS:
        page.tick(box, box in ticked)
    for _, label, value, unit in given:
        page.enter(label, value, unit)
    page.browser.click("Insert the phase")
    page.check()


def road_phases_typed(walk):
    """"Next" leads to the motion profile; each phase is typed on the single-phase tab, its given
    quantities ticked (two for a change of speed, one at constant speed or at rest, as the tab
    says and a refused phase repeats), and inserted; the table then shows the four phases with the
    values worked out from them."""
    walk.browser.click("Next")
    page = MotionProfilePage(walk)
    page.check()
    hint = walk.browser.read_text("HINT_SINGLE_PHASE")
    expect("two to accelerate" in hint and "one for constant speed" in hint,
           f"the single-phase tab says '{hint}'")
    for number, (kind, given) in enumerate(ROAD_PHASES):
        if kind == "Constant speed":
            # Its end speed is not the user's to give: two ticks are refused, and the message says
            # how many the phase takes.
            type_phase(page, kind, given + [("ENDSPEED_CHECKED", "End speed", "1", "m/s")])
            expect(page.message() == "Please tick exactly one quantity of the phase.",
                   f"a constant phase with two quantities says '{page.message()}'")
            expect(len(page.phases()) == number, f"the refused phase was inserted: {page.phases()}")
        type_phase(page, kind, given)
        expect(page.message() == "", f"inserting the phase '{kind}' says '{page.message()}'")
    rows = page.phases()
    expect([row[0] for row in rows] == [row[0] for row in ROAD_PHASE_ROWS], f"the phase table holds {rows}")
    for row, (kind, distance, time_, acceleration, start, end) in zip(rows, ROAD_PHASE_ROWS):
        for shown, expected, what in ((row[2], distance, "distance"), (row[3], time_, "time"),
                                      (row[4], acceleration, "acceleration"), (row[5], start, "start speed"),
                                      (row[6], end, "end speed"), (row[7], ROAD_MASS, "mass")):
            expect(near(shown.lstrip("+"), expected, 3), f"the {kind} phase's {what} shows '{shown}', not {expected:g}")


# What the heads of the result table say of their columns (their tooltips before the sort hint).
ROAD_HEAD_MEANINGS = {
    "Mmax [Nm]": "Maximum torque of motor and controller",
    "ED [%]": "On-time share of short-time duty: 100 × (M0 / Mkb)²",
    "SB [%]": "Peak current of motor and controller in percent of the motor's standstill current (60 K)",
    "PDC [kW]": "DC-bus power of servo operation",
    "JExt/JM": "Ratio of the load's moment of inertia to the motor's",
}


def road_frame_size(motor):
    """The frame size of a servo motor's type code: "SMP115B-3000" -> 115."""
    matched = re.match(r"^SMP([0-9]{3})", motor)
    expect(matched, f"the motor '{motor}' has no frame size")
    return int(matched.group(1))


def road_search(walk):
    """"Next" opens the motor search with the five values the axis requires; the search button
    fills the result table: the requirement's row, then one row a drive found, each with the load's
    inertia over its motor's (0.0227 kg m^2 / J) within the default limit; the first drive found is
    chosen."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    for element, expected in ROAD_REQUIRED.items():
        shown = page.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    walk.browser.click("Search for drives")
    page.check()
    expect(not walk.browser.driver.find_elements("id", REPORT_BUTTON), "a search that found drives offers a failure report")
    columns, count = result_columns(walk)
    expect(count > 1, f"the search found no drive: {columns}")
    check_result_limit(walk, count)
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - ROAD_LOAD_INERTIA / inertia) <= 0.01 * ratio,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {ROAD_LOAD_INERTIA / inertia:.4g}")
        expect(columns["Motor"][row].startswith("SMP"), f"row {row} shows the motor '{columns['Motor'][row]}'")
        # The default limits hold: the load's inertia at most ten times the motor's.
        expect(ratio <= 10.0, f"row {row}: JExt/JM {ratio} lies above the default limit 10")
        for utilisation in ("Utilisation Meff [%]", "Utilisation Mmax [%]"):
            shown = number_in(columns[utilisation][row], utilisation)
            expect(0 < shown <= 100, f"row {row}: {utilisation} shows {shown}")
    # The range offers motors of several frame sizes (the three digits after the family), and the
    # smallest motor that carries the axis comes first. (A larger rotor is no lighter load: its
    # own inertia is accelerated too, so a large frame's utilisation need not be lower.)
    frames = [road_frame_size(columns["Motor"][row]) for row in range(1, count)]
    check_smallest_controller_first([[columns["Motor"][row], columns["Controller"][row]] for row in range(1, count)],
                                    {"Motor": 0, "Controller": 1})
    expect(len(set(frames)) >= 3, f"the drives found are of the frame sizes {sorted(set(frames))} only")
    expect(frames[0] == min(frames), f"the first drive is of the frame size {frames[0]}, not the smallest {min(frames)}")
    walk.road_first_frame = frames[0]
    choices = walk.browser.driver.find_elements(
        "css selector", "input[type=radio][name='*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTOR_SELECTED']")
    expect(len(choices) == count, f"the choice offers {len(choices)} rows for a table of {count}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen.startswith(f"1: {columns['Motor'][1]} / {columns['Controller'][1]}"),
           f"the search chose '{chosen}', not the first drive found")
    # A head says what its column means before how to sort by it; the limit mark is explained
    # below the table.
    tooltips = page.head_tooltips()
    for head, meaning in ROAD_HEAD_MEANINGS.items():
        expect(tooltips.get(head) == f"{meaning}. Click to sort",
               f"the head '{head}' has the tooltip '{tooltips.get(head)}'")
    expect(tooltips.get("Motor") == "Click to sort", f"the head 'Motor' has the tooltip '{tooltips.get('Motor')}'")
    # The footnote on the limit mark stands below the table only while a row carries the mark.
    limited = [text for text in columns["Limited"][1:] if text not in ("", "-")]
    marks = walk.browser.driver.find_elements("id", "limit-mark")
    expect(bool(marks) == bool(limited), f"the footnote is {'shown' if marks else 'left out'} for the marks {limited}")
    if marks:
        expect(marks[0].text.startswith("*) in the column “Limited”: M0 is limited by the short-time torque Mkb"),
               f"the page explains the limit mark as '{marks[0].text}'")
    walk.road_rows = MotorSearchPage(walk).rows_with_head()
    walk.road_choice = chosen
    walk.taken_motor = columns["Motor"][1]
    # The step's screenshot shows the result table and its footnote, as a user scrolls to them.
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


# The most drives a search shows (the setting's default) and the line that says when it cut the
# list: the drives come in the library's order, each motor's controllers from the smallest up.
RESULT_LIMIT = 50
RESULT_LIMIT_LINE = f"Only the first {RESULT_LIMIT} drives are shown; a narrower filter shows others."


def check_result_limit(walk, count):
    """A list cut at the limit says so above the table; a shorter one says nothing."""
    message = walk.browser.read_text("message")
    drives = count - 1
    expect(drives <= RESULT_LIMIT, f"the table shows {drives} drives, more than {RESULT_LIMIT}")
    expected = RESULT_LIMIT_LINE if drives == RESULT_LIMIT else ""
    expect(message == expected, f"with {drives} drives the search says '{message}'")
    if message and walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('message').scrollIntoView()")
        walk.browser.screenshot(f"{walk.browser.step_number:02d}-the-line-of-the-result-limit")


def road_next(walk):
    """"Next" takes the chosen drive: the project list shows the axis with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    check_axis_motor(walk)


def road_saved_and_reopened(walk):
    """Saved, and opened again after a new project, the project holds the axis with its motor;
    its motor search shows the same result table with the same drive chosen."""
    rows = saved_and_reopened_to_the_motor_search(walk).rows_with_head()
    expect(rows == walk.road_rows, f"the reopened search holds {rows}, not {walk.road_rows}")
    chosen = walk.browser.read_value("Chosen drive")
    expect(chosen == walk.road_choice, f"the reopened search chose '{chosen}', not '{walk.road_choice}'")


# A heavier load on the same belt: its inertia rules out all but the largest motors.
ROAD_HEAVIER_MASS = "250"


def road_heavier_axis_larger_motor(walk):
    """Back on the mechanics page the mass becomes 250 kg; the search finds drives again, each of
    a larger frame size than the first one the 25 kg axis took, within the default inertia ratio."""
    walk.browser.click("Back")
    MotionProfilePage(walk).check()
    walk.browser.click("Back")
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", ROAD_HEAVIER_MASS, "kg")
    mechanics.apply()
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.click("Search for drives")
    page.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"250 kg on the belt finds no drive: {columns}")
    check_result_limit(walk, count)
    frames = [road_frame_size(columns["Motor"][row]) for row in range(1, count)]
    expect(min(frames) > walk.road_first_frame,
           f"250 kg on the belt takes the frame sizes {sorted(set(frames))}, not above {walk.road_first_frame}")
    for row in range(1, count):
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(ratio <= 10.0, f"row {row}: JExt/JM {ratio} lies above the default limit 10")
    walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")


def road_heavy_axis_without_drive(walk):
    """Back on the mechanics page the mass becomes a tonne; the search finds no drive, says so and
    offers the page of why."""
    walk.browser.click("Back")
    MotionProfilePage(walk).check()
    walk.browser.click("Back")
    mechanics = MechanicsPage(walk)
    mechanics.check(BELT)
    mechanics.enter(BELT, "Moved mass", ROAD_HEAVY_MASS, "kg")
    mechanics.apply()
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.click("Search for drives")
    page.check()
    _, count = result_columns(walk)
    expect(count == 1, f"a tonne on the belt still finds {count - 1} drives")
    button = walk.browser.driver.find_elements("id", REPORT_BUTTON)
    expect(button and button[0].text.strip() == "Why no drive was found",
           f"the search without result offers {[b.text for b in button]}, not the page of why")
    # The step's screenshot shows the table with the requirement alone and the button, as a user
    # scrolls to them.
    walk.browser.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", button[0])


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


def road_failure_report_read(walk):
    """The button opens the page of why, in the same window, as a page of the program: its title,
    the navigation, the number of drives tested and, as a tonne needs some
    1000 * 13.333 * 0.03 / 0.9 = 444 Nm to accelerate, every one of them rejected at its maximum
    torque, the count named as a count of drives; no line is left untranslated, and no drive was
    rejected for its inertia ratio, so the page shows none."""
    walk.browser.click("Why no drive was found")
    page = SearchReportPage(walk)
    page.check()
    lines = page.lines()
    expect(not [line for line in lines if "REASON_" in line], f"the report shows untranslated lines: {lines}")
    count = page.drives_tested()
    expect(count > 0, f"the page says {count} drives were tested")
    counted = page.counted()
    torque = "Largest torque of the profile above the maximum torque of the motor"
    expect(counted.get(torque) == count, f"the page does not count {count} drives at '{torque}': {lines}")
    # Every line with a number counts drives, and says so.
    for line in lines:
        expect(not re.search(r"[0-9]\)?$", line) or COUNTED_LINE.match(line), f"the line '{line}' has a bare number")
    expect(page.ratio() is None, f"the page shows an inertia ratio {page.ratio()}")


def road_back_from_the_report(walk):
    """"Back" returns to the search page, which still shows the search without result and still
    offers the page of why."""
    walk.browser.click("Back")
    MotorSearchPage(walk).check()
    _, count = result_columns(walk)
    expect(count == 1, f"back from the report the search shows {count - 1} drives")
    expect(walk.browser.driver.find_elements("id", REPORT_BUTTON), "back on the page the report's button is gone")


def road_jerk_limit_raises_the_required_torque(walk):
    """Limiting the jerk makes the motor ramp each acceleration up and down, to a peak above the
    phase's own, and the search sizes that motion. With a tonne on the belt the axis requires
    (1000 * 0.03 + 0.0002 / 0.03) / 0.9 + 0.0002 / 0.03 = 33.34741 Nm per m/s^2: 444.6321 Nm at
    the 13.333 m/s^2 of the profile. A jerk of 800 m/s^3 (the profile's least is 4 * 2 / 0.15^2 =
    355.6) ramps the 0.15 s phases to the peak 800 * 0.15 / 2 - sqrt(60^2 - 800 * 2) = 60 - sqrt(2000)
    = 15.27864 m/s^2: 509.4971 Nm."""
    per_acceleration = (1000 * 0.03 + 0.0002 / 0.03) / 0.9 + 0.0002 / 0.03
    search = MotorSearchPage(walk)
    shown = search.required("MAXIMUM_TORQUE")
    expect(close_to(shown, per_acceleration * 2 / 0.15, 6), f"without a jerk limit the axis requires {shown} Nm")
    walk.browser.click("Back")
    profile = MotionProfilePage(walk)
    profile.check()
    profile.tick("JERK_ENABLED")
    walk.browser.type_into("Jerk", "800")
    walk.browser.click("Apply")
    profile.check()
    expect(profile.message() == "", f"limiting the jerk says '{profile.message()}'")
    walk.browser.click("Next")
    search.check()
    shown = search.required("MAXIMUM_TORQUE")
    expected = per_acceleration * (60 - math.sqrt(2000))
    expect(close_to(shown, expected, 6), f"with the jerk limited the axis requires {shown} Nm, not {expected:.7g}")


# ---- The mechanics kinds, each reached through the application page ----

@dataclass
class MechanicsCase:
    name: str
    kind: str       # the mechanics kind and the motion profile as the application page names them
    profile: str
    heading: str
    values: list    # (group, quantity, text typed) in the page's units: the metric preset's mm, kg
    leave: str      # "Cancel" (the axis closed) or "Back" (to the application page, then its Cancel)
    motor_shaft: Optional[dict] = None  # quantity -> (number, unit) after Apply; None: no such lines
    derived: Optional[dict] = None  # (group, quantity) -> number of a derived line after Apply
    switch: str = ""  # a check box that rebuilds the page, ticked before the values are typed
    area: str = ""    # the one area of the arrangement picture the switch gives, clicked to select it


# The load at the motor shaft with no element in the chain, no friction, a horizontal axis:
#   wheel kinds (lever d / 2): J = m (d/2)^2, travel = pi d;
#   screw kinds (lever h / 2 pi): J = m (h / 2 pi)^2, travel = h;
#   rotary table: J = J_table + J_workpiece.
# The roller feed, the winder and the rotary knife show none: their load needs the motion profile.
MECHANICS_CASES = [
    # 12 kg, d = 50 mm: J = 12 * 0.025^2 = 0.0075 kg m^2 = 75 kg cm^2; travel = 157.080 mm.
    MechanicsCase("rack and pinion", "Linear axis: rack and pinion", "Standard profile, linear", "Mechanics",
                  [("Linear axis: rack and pinion", "Moved mass", "12"),
                   ("Linear axis: rack and pinion", "Pinion diameter", "50")], "Cancel",
                  {"Moment of inertia of the load": (75.0, "kg·cm²"), "Travel per motor revolution": (157.080, "mm")}),
    # 20 kg, h = 10 mm: J = 20 * (0.01 / 2 pi)^2 = 5.06606e-5 kg m^2 = 0.506606 kg cm^2.
    MechanicsCase("rotating spindle", "Linear axis: ball screw, rotating spindle", "Standard profile, linear",
                  "Mechanics", [("Linear axis: ball screw, rotating spindle", "Moved mass", "20"),
                                ("Linear axis: ball screw, rotating spindle", "Spindle lead", "10")], "Back",
                  {"Moment of inertia of the load": (0.506606, "kg·cm²"), "Travel per motor revolution": (10.0, "mm")}),
    # 8 kg, h = 20 mm: J = 8 * (0.02 / 2 pi)^2 = 8.10569e-5 kg m^2 = 0.810569 kg cm^2.
    MechanicsCase("rotating nut", "Linear axis: ball screw, rotating nut", "Standard profile, linear", "Mechanics",
                  [("Linear axis: ball screw, rotating nut", "Moved mass", "8"),
                   ("Linear axis: ball screw, rotating nut", "Spindle lead", "20")], "Cancel",
                  {"Moment of inertia of the load": (0.810569, "kg·cm²"), "Travel per motor revolution": (20.0, "mm")}),
    # 5 kg, d = 80 mm: J = 5 * 0.04^2 = 0.008 kg m^2 = 80 kg cm^2; travel = 251.327 mm.
    MechanicsCase("roll feed", "Linear axis: roll feed", "Standard profile, linear", "Mechanics",
                  [("Linear axis: roll feed", "Moved mass", "5"), ("Linear axis: roll feed", "Roll diameter", "80")],
                  "Cancel",
                  {"Moment of inertia of the load": (80.0, "kg·cm²"), "Travel per motor revolution": (251.327, "mm")}),
    # No rotating shaft: no load at a motor shaft.
    MechanicsCase("linear motor", "Linear axis: linear motor", "Standard profile, linear", "Mechanics",
                  [("Linear axis: linear motor", "Moved mass", "15")], "Back"),
    # J = 2 + 3 = 5 kg cm^2; a rotating load has no travel.
    MechanicsCase("rotary table", "Rotary table", "Standard profile, rotary", "Mechanics",
                  [("Table", "Moment of inertia of the table", "2"),
                   ("Workpiece on the table", "Moment of inertia of the workpiece", "3")], "Cancel",
                  {"Moment of inertia of the load": (5.0, "kg·cm²")}),
    MechanicsCase("roller feed", "Roller feed", "Intermittent feed", "Mechanics of the roller feed",
                  [("Roller feed and material", "Diameter of the feed rollers", "100"),
                   ("Roller feed and material", "Width of the material", "500"),
                   ("Straightening rollers", "Diameter of the straightening rollers", "80")], "Cancel",
                  switch="With straightening rollers before the feed rollers",
                  # i_straightening = i_feed * d_straightening / d_feed = 1 * 80 / 100
                  derived={("Straightening rollers", "Gear ratio to the straightening rollers"): 0.8}),
    MechanicsCase("winder", "Winder", "Winding profile", "Mechanics",
                  [("Web material", "Largest diameter of the roll", "800"), ("Web material", "Width of the web", "1200")],
                  "Back"),
    MechanicsCase("rotary knife", "Rotary knife", "Cutting profile of the knife", "Mechanics of the rotary knife",
                  [("Rotary knife", "Outer diameter of the knife roller", "300"),
                   ("Rotary knife", "Number of knives", "2")], "Cancel", switch="Gear G1", area="Gear"),
]


def mechanics_kind_page(walk, case):
    """From the project list: a new axis of the case's kind and profile, its mechanics page (with
    the case's check box ticked, which brings its lines), the typed values kept after "Apply" and
    the load at the motor shaft it shows; "Next" leads to the motion profile of a linear axis with
    the standard profile (whose "Back" returns), and for any other stays on the page and says that
    the motion profile is not there yet. A page with an arrangement picture (the rotary knife's) shows it without
    areas at first; the part ticked appears as an area, and a click on it selects it."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_axis()
    application = ApplicationSelectionPage(walk)
    application.choose_mechanics(case.kind)
    application.choose_profile(case.profile)
    application.next()
    walk.browser.assert_heading(case.heading)
    page = MechanicsKindPage(walk)
    if case.area:
        expect(page.picture_shown(), f"the {case.name} page shows no arrangement picture")
        expect(page.area_titles() == [], f"a new {case.name} offers the areas {page.area_titles()}")
    if case.switch:
        page.tick(case.switch)
    if case.area:
        expect(page.area_titles() == [case.area], f"with '{case.switch}' the picture offers {page.area_titles()}")
        page.select(case.area)
        expect(page.hint().startswith(f"Selected: {case.area}."),
               f"after a click on '{case.area}' the picture says '{page.hint()}'")
    for group, quantity, text in case.values:
        page.enter(group, quantity, text)
    page.apply()
    walk.browser.assert_heading(case.heading)
    for group, quantity, text in case.values:
        expect(page.value(group, quantity)[0] == text,
               f"'{quantity}' reads {page.value(group, quantity)} after Apply, not '{text}'")
    groups = page.groups()
    expect((MechanicsPage.MOTOR_SHAFT in groups) == (case.motor_shaft is not None),
           f"the {case.name} page's groups are {groups}")
    for quantity, (number, unit) in (case.motor_shaft or {}).items():
        shown = page.value(MechanicsPage.MOTOR_SHAFT, quantity)
        expect(near(shown[0], number) and shown[1] == unit,
               f"'{quantity}' at the motor shaft shows {shown}, not {number:g} {unit}")
    for (group, quantity), number in (case.derived or {}).items():
        shown = page.value(group, quantity)
        expect(near(shown[0], number), f"'{quantity}' shows {shown}, not {number:g}")
    page.next()
    if case.profile == "Standard profile, linear":
        # The standard profile of a linear axis has its page; "Back" there returns.
        MotionProfilePage(walk).check()
        walk.browser.click("Back")
        walk.browser.assert_heading(case.heading)
        return
    walk.browser.assert_heading(case.heading)
    expect(page.message().startswith(MechanicsKindPage.NOT_AVAILABLE),
           f"Next on the {case.name} page says '{page.message()}'")


def mechanics_kind_left(walk, case):
    """The page left by the case's way out: Cancel closes the axis and shows the project list;
    Back returns to the application page, whose Cancel then goes to the project list."""
    page = MechanicsKindPage(walk)
    if case.leave == "Back":
        page.back()
        walk.browser.assert_title("Choose the application - Mekasto")
        walk.browser.click("Cancel")
    else:
        page.cancel()
    walk.browser.assert_heading("Project organisation")


def mechanics_kind_steps():
    steps = []
    for case in MECHANICS_CASES:
        steps.append(Step(f"{case.name}: mechanics page", lambda walk, case=case: mechanics_kind_page(walk, case)))
        steps.append(Step(f"{case.name}: {case.leave.lower()} to the project list",
                          lambda walk, case=case: mechanics_kind_left(walk, case)))
    return steps


@dataclass
class Step:
    name: str
    run: Callable[[Walk], None]
    # Why the step does not run yet; None runs it.
    pending: Optional[str] = None


# The walk in parts, each a session of its own from the start page to the exit button; a part's
# steps run in order. Each page issue adds its steps to the part they belong to, a line each; a
# part that grows past a few minutes is split, so that the check runs the parts side by side.
PARTS = {
    "projects": [
        Step("start page", start_page),
        Step("new project", new_project),
        Step("new axis", new_axis),
        Step("save with the new axis", save_with_new_axis),
        Step("save as", save_as),
        Step("new project again", new_project_again),
        Step("open the saved project", open_saved),
        Step("Enter in an axis name", enter_in_an_axis_name),
        Step("delete the copy from the list", delete_the_copy),
        Step("the address typed again keeps the session", address_typed_again),
        Step("other settings", other_settings),
        Step("Enter applies a settings page", enter_applies_a_settings_page),
        Step("German", german),
        Step("English again", english_again),
        Step("units imperial then metric", units_imperial_then_metric),
        Step("addresses saved and reopened", addresses_saved_and_reopened),
        Step("a second axis saved with the project", second_axis_saved),
        Step("two axes named", two_axes_named),
        Step("the axis names saved and reopened", axis_names_saved_and_reopened),
        Step("the project file downloaded", project_file_downloaded),
        Step("about", about),
        Step("exit button", exit_button),
    ],
    "files": [
        Step("start page", start_page),
        Step("a project saved by its name", files_saved_by_name),
        Step("two axes saved under a name with umlauts", files_two_axes_saved),
        Step("the two axes named", files_two_axes_named),
        Step("a damaged file opened keeps the project", files_damaged_file_keeps_the_project),
        Step("the program started again", files_program_restarted),
        Step("the project opened from the list", files_opened_after_the_restart),
        Step("saved again without asking", files_saved_again),
        Step("save as over a file asks first", files_save_as_over_a_file_asks),
        Step("a cancelled open changes nothing", files_cancel_changes_nothing),
        Step("deleting an axis asks first", files_deleting_an_axis_asks),
        Step("yes deletes the asked axis", files_yes_deletes_the_asked_axis),
        Step("a name with a slash refused", files_name_with_a_slash_refused),
        Step("exit button", exit_button),
    ],
    "server": [
        Step("start page", start_page),
        Step("new project", new_project),
        Step("new axis", new_axis),
        Step("the server names the saved file", server_save_with_new_axis),
        Step("save as under a new name of the server's", server_save_as),
        Step("opened from the list of saved projects", server_open_saved),
        Step("deleting the copy from the list asks", deleting_the_copy_asks),
        Step("no keeps the copy", no_keeps_the_copy),
        Step("yes deletes the copy", yes_deletes_the_copy),
        Step("exit button", exit_button),
    ],
    "mechanics": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a belt-and-pulley axis on its mechanics page", belt_axis_mechanics),
        Step("next without the pulley diameter stays", next_without_the_pulley_diameter),
        Step("the moved mass of a steel cylinder", moved_mass_of_a_steel_cylinder),
        Step("the pulleys' moment of inertia", pulley_inertia),
        Step("a calculator's unit chosen before typing", calculator_unit_chosen_before_typing),
        Step("the calculator cancelled", calculator_cancelled),
        Step("a friction factor from the typical values", friction_factor_from_the_list),
        Step("mechanics of a belt-and-pulley axis", mechanics_belt_and_pulley),
        Step("a moved mass of -25 kept, abc and an empty field refused", refused_moved_mass),
        Step("an efficiency of 1.5 refused, next stays", refused_efficiency),
        Step("the moved mass typed again", moved_mass_typed_again),
        Step("a gear in the chain", mechanics_gear),
        Step("mechanics saved with the new axis", mechanics_saved),
        Step("mechanics reopened in imperial units", mechanics_reopened_in_imperial_units),
        Step("exit button", exit_button),
    ],
    "profile": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the direction kept while the axis moves", direction_kept_while_the_axis_moves),
        Step("the direction free again at rest", direction_free_again_at_rest),
        Step("the jerk-data report", jerk_report),
        Step("motion laws greyed while the jerk is limited", motion_laws_greyed_while_the_jerk_is_limited),
        Step("motion laws open without the jerk limit", motion_laws_open_without_the_jerk_limit),
        Step("the motion profile saved and reopened", motion_profile_saved_and_reopened),
        Step("next and back from the motion profile", motion_profile_next_and_back),
        Step("the motion profile in German", motion_profile_in_german),
        Step("numbers with the decimal comma", motion_profile_numbers_with_the_decimal_comma),
        Step("the mechanics take the decimal comma", mechanics_take_the_decimal_comma),
        Step("English again", english_again),
        Step("exit button", exit_button),
    ],
    "motorsearch": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the motor search opened", motor_search_opened),
        Step("the worked motor's frame size chosen", motor_search_worked_frame_chosen),
        Step("a search for drives", motor_search_run),
        Step("the result table scrolled sideways, and its legend", motor_search_table_scrolled),
        Step("a drive chosen", motor_search_drive_chosen),
        Step("the drive taken", motor_search_drive_taken),
        Step("the drive saved and reopened", motor_search_drive_saved_and_reopened),
        Step("the XML export downloaded", xml_export_downloaded),
        Step("exit button", exit_button),
    ],
    "filter": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the motor search opened", motor_search_opened),
        Step("the filter at its defaults", motor_filter_defaults),
        Step("the worked motor's frame size chosen", motor_search_worked_frame_chosen),
        Step("a search without a fan", motor_filter_search_without_fan),
        Step("a fan chosen", motor_filter_fan_chosen),
        Step("a search with the fan", motor_filter_search_with_fan),
        Step("a controller chosen narrows the table", motor_filter_controller_chosen),
        Step("the double-axis unit's drive family", motor_filter_multi_axis_unit),
        Step("a tolerance out of range refused", motor_filter_tolerance_refused),
        Step("a narrow inertia ratio finds no drive, and why", motor_filter_inertia_ratio_narrowed),
        Step("the defaults restored", motor_filter_defaults_restored),
        Step("the asynchronous motors chosen and searched", motor_filter_asynchronous_family),
        Step("exit button", exit_button),
    ],
    "road": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's belt axis on its mechanics page", road_axis_mechanics),
        Step("the motion profile typed phase by phase", road_phases_typed),
        Step("the motor search of the axis", road_search),
        Step("the drive taken into the project list", road_next),
        Step("the project saved and reopened", road_saved_and_reopened),
        Step("250 kg on the belt takes a larger motor", road_heavier_axis_larger_motor),
        Step("a tonne on the belt finds no drive", road_heavy_axis_without_drive),
        Step("the page of why no drive was found", road_failure_report_read),
        Step("back from the report to the search", road_back_from_the_report),
        Step("a jerk limit raises the torque the axis requires", road_jerk_limit_raises_the_required_torque),
        Step("exit button", exit_button),
    ],
    "kinds": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        *mechanics_kind_steps(),
        Step("exit button", exit_button),
    ],
}


def write_result(work, text):
    with open(os.path.join(work, RESULT_FILE), "w", encoding="utf-8") as result:
        result.write(text + "\n")


# What a part changes in its copy of the program folder before the program starts.
PART_PREPARATIONS = {"server": switch_to_server_mode}


def run_walk(program_folder, work, screenshots, part=None):
    """One part in work, or without a part every part in turn, each in its own folder below work;
    the first failure ends the walk."""
    if part is None:
        for name in PARTS:
            outcome = run_part(program_folder, os.path.join(work, name), name, screenshots)
            if outcome != 0:
                return outcome
        folders = " ".join(os.path.join(work, name) for name in PARTS)
        print(f"walk: every part passed; the logs are checked by 'mekasto_walk.py log {folders}'")
        return 0
    if part not in PARTS:
        print(f"walk: no part '{part}'; the parts are {', '.join(PARTS)}", file=sys.stderr)
        return 2
    return run_part(program_folder, work, part, screenshots)


def run_part(program_folder, work, part, screenshots):
    os.makedirs(work, exist_ok=True)
    # What an earlier run left would pass for this run's evidence.
    for entry in os.listdir(work):
        if STEP_FILE.match(entry):
            os.remove(os.path.join(work, entry))
    write_result(work, "started")
    missing = find_missing_browser_parts()
    if missing:
        write_result(work, "skipped")
        print("walk: skipped, not installed: " + "; ".join(missing) + " (tools/install-deps.sh installs them)")
        return SKIPPED
    ran = pending = 0
    try:
        with MekastoProgram(program_folder, work, prepare=PART_PREPARATIONS.get(part)) as program:
            with MekastoBrowser(program, work) as browser:
                walk = Walk(browser, program)
                walk.screenshots = screenshots
                for step in PARTS[part]:
                    if step.pending:
                        print(f"pending  {step.name}: {step.pending}")
                        pending += 1
                        continue
                    started = time.monotonic()
                    with browser.step(step.name):
                        step.run(walk)
                        if screenshots:
                            browser.screenshot(f"{browser.step_number:02d}-{slug(step.name)}")
                    print(f"passed   {step.name} ({time.monotonic() - started:.1f} s)")
                    ran += 1
    except MissingBrowser as error:
        write_result(work, "skipped")
        print(f"walk: skipped, {error}")
        return SKIPPED
    except WalkFailure as failure:
        write_result(work, "failed")
        print(f"walk: failed: {failure}", file=sys.stderr)
        return 1
    except Exception:
        write_result(work, "failed")
        traceback.print_exc()
        return 1
    write_result(work, "passed")
    print(f"walk: {part}: steps passed: {ran}, pending: {pending}; the log is checked by "
          f"'mekasto_walk.py log {work}'")
    return 0


# Error lines a run is known to write, each a fault still to be mended. They are listed here, not
# hidden: the check prints them, and fails when one of them is no longer written, so that the mend
# deletes its entry and the list only shrinks. Any other error line fails the check. None today.
KNOWN_ERRORS = []


def check_log(work, known_errors=KNOWN_ERRORS):
    try:
        with open(os.path.join(work, RESULT_FILE), encoding="utf-8") as result:
            outcome = result.read().strip()
    except FileNotFoundError:
        print(f"log: no walk has run in {work}", file=sys.stderr)
        return 1
    if outcome == "skipped":
        print("log: skipped, the walk was skipped")
        return SKIPPED
    program = MekastoProgram(None, work)
    if not program.read_log():
        print(f"log: the walk ({outcome}) left no log at {program.log_path}", file=sys.stderr)
        return 1
    errors = []
    unmatched = list(known_errors)
    for line in program.error_lines():
        known = [pattern for pattern in known_errors if pattern.search(line)]
        if not known:
            errors.append(line)
            continue
        print(f"log: known error line: {line}")
        unmatched = [pattern for pattern in unmatched if pattern not in known]
    if errors:
        print(f"log: {len(errors)} error lines in {program.log_path} and the program's stderr:", file=sys.stderr)
        for line in errors:
            print(f"  {line}", file=sys.stderr)
        return 1
    if unmatched:
        print("log: these known error lines are no longer written; delete them from KNOWN_ERRORS:", file=sys.stderr)
        for pattern in unmatched:
            print(f"  {pattern.pattern}", file=sys.stderr)
        return 1
    if outcome != "passed":
        print(f"log: the walk did not pass ({outcome}); its log up to there has no error line", file=sys.stderr)
        return 1
    tolerated = f" beyond the {len(known_errors)} known ones" if known_errors else ""
    print(f"log: no error line{tolerated} in {program.log_path} ({len(program.read_log().splitlines())} lines)")
    return 0


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "walk":
        options = arguments[3:]
        part = None
        if "--part" in options:
            at = options.index("--part")
            if at + 1 == len(options):
                print(USAGE, file=sys.stderr)
                return 2
            part = options[at + 1]
            options = options[:at] + options[at + 2:]
        if set(options) <= {"--screenshots"}:
            return run_walk(arguments[1], os.path.abspath(arguments[2]), "--screenshots" in options, part)
    if len(arguments) >= 2 and arguments[0] == "log":
        # Every folder is checked, so that one run's report names all that failed.
        outcomes = [check_log(os.path.abspath(folder)) for folder in arguments[1:]]
        if any(outcome not in (0, SKIPPED) for outcome in outcomes):
            return 1
        return SKIPPED if all(outcome == SKIPPED for outcome in outcomes) else 0
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
