#!/usr/bin/python3
"""mekasto_walk.py - the browser walk: Mekasto's pages followed by a user with a browser alone.

    mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--screenshots]
    mekasto_walk.py log WORK_FOLDER

"walk" copies the program folder into WORK_FOLDER, starts it, opens its start address in headless
Chromium and runs the steps of STEPS in order, by clicks and typing only (mekasto_browser.py). A
failing step leaves NN-<step>.png and NN-<step>.html in WORK_FOLDER; --screenshots keeps one of
every page a step ends on. The outcome goes to WORK_FOLDER/walk-result.txt.

"log" then reads the log of that run (start-up and every page of the walk) and fails when it holds
an error line (mekasto_browser.is_error_line says what counts) other than the KNOWN_ERRORS, or
stderr a sanitizer report.

Exit status: 0 passed, 1 failed, 77 skipped (Chromium, chromedriver or Selenium missing; CTest's
SKIP_RETURN_CODE). A step marked `pending` is listed as such and not run: it names a page that does
not exist yet, and it is switched on by deleting its `pending` text once the page is there.
"""

import os
import re
import sqlite3
import sys
import traceback
from contextlib import closing
from dataclasses import dataclass
from typing import Callable, Optional
from urllib.parse import quote

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import (MekastoBrowser, MekastoProgram, MissingBrowser, WalkFailure,  # noqa: E402
                             find_missing_browser_parts, slug)

USAGE = ("usage: mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--screenshots]\n"
         "       mekasto_walk.py log WORK_FOLDER")
SKIPPED = 77
RESULT_FILE = "walk-result.txt"
STEP_FILE = re.compile(r"^[0-9]{2}-[a-z0-9-]+\.(?:png|html)$")

# Pages the catalogue does not offer yet; each pending step says which one it waits for.
NO_NAVIGATION = "the start page has no link or button yet (issue 85)"


class Walk:
    """What the steps share: the browser, the program and the catalogue's own figures."""

    def __init__(self, browser, program):
        self.browser = browser
        self.program = program
        self.version, self.database_version = read_catalogue_versions(program.folder)


def read_catalogue_versions(program_folder):
    """The program and database versions the catalogue's CONFIGURATION table holds, which the
    start and about pages show."""
    path = os.path.join(program_folder, "catalog", "mekasto.db")
    # Read-only: the program's own rows stay as the walk leaves them.
    with closing(sqlite3.connect(f"file:{quote(path)}?mode=ro", uri=True)) as database:
        rows = dict(database.execute("SELECT KEY, VALUE FROM CONFIGURATION WHERE KEY IN "
                                     "('PROGRAM_VERSION', 'DRIVE_BASE_DB_VERSION')"))
    if "PROGRAM_VERSION" not in rows:
        raise WalkFailure(f"{path} has no PROGRAM_VERSION in its CONFIGURATION table")
    return rows["PROGRAM_VERSION"], rows.get("DRIVE_BASE_DB_VERSION", "")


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
        self.browser.assert_title("Mekasto")
        self.browser.assert_heading("Mekasto")
        self.browser.assert_text(welcome)
        self.browser.assert_text(f"Mekasto {version}")

    def active_project(self, name, caption="Active project:"):
        self.browser.assert_text(f"{caption} {name}")


class Navigation:
    """The navigation strip every page carries."""

    def __init__(self, walk):
        self.browser = walk.browser

    def go(self, item):
        """item: "Start", "Project organisation", "Languages", "Default units", "Addresses", "About"."""
        self.browser.click(item)


class ProjectListPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def new_project(self):
        self.browser.click("New project")

    def new_axis(self):
        self.browser.click("New axis")

    def axes(self):
        return self.browser.read_table("DRIVES")

    def save_as(self, name):
        self.browser.type_into("Project name", name)
        self.browser.click("Save as")

    def open_saved(self, name):
        self.browser.choose("Saved projects", name)
        self.browser.click("Open")


class LanguagesPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def switch_to(self, language, field="Language", apply="Apply"):
        self.browser.choose(field, language)
        self.browser.click(apply)


class DefaultUnitsPage:
    def __init__(self, walk):
        self.browser = walk.browser

    def preset(self, label):
        """label: "Metric" or "Imperial"."""
        self.browser.click(label)

    def unit_of(self, dimension):
        return self.browser.read_value(dimension)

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
    ProjectListPage(walk).new_axis()


def project_list_with_one_axis(walk):
    Navigation(walk).go("Project organisation")
    axes = ProjectListPage(walk).axes()
    expect(len(axes) == 1, f"the axes table has {len(axes)} rows, not the one new axis: {axes}")


def save_as_walk(walk):
    ProjectListPage(walk).save_as("Walk")
    StartPage(walk).active_project("Walk")


def new_project_again(walk):
    ProjectListPage(walk).new_project()
    StartPage(walk).active_project("unnamed")
    axes = ProjectListPage(walk).axes()
    expect(axes == [], f"the new project has axes: {axes}")


def open_walk(walk):
    ProjectListPage(walk).open_saved("Walk")
    StartPage(walk).active_project("Walk")
    axes = ProjectListPage(walk).axes()
    expect(len(axes) == 1, f"the opened project has {len(axes)} axes, not the one it was saved with: {axes}")


def german(walk):
    Navigation(walk).go("Languages")
    LanguagesPage(walk).switch_to("Deutsch")
    Navigation(walk).go("Start")
    StartPage(walk).check("Willkommen bei Mekasto", walk.version)


def english_again(walk):
    Navigation(walk).go("Sprachen")
    LanguagesPage(walk).switch_to("English", field="Sprache", apply="Übernehmen")
    Navigation(walk).go("Start")
    StartPage(walk).check("Welcome to Mekasto", walk.version)


def units_imperial_then_metric(walk):
    Navigation(walk).go("Default units")
    page = DefaultUnitsPage(walk)
    page.preset("Imperial")
    expect(page.unit_of("Length") == "in", f"imperial length unit: '{page.unit_of('Length')}', not 'in'")
    page.preset("Metric")
    expect(page.unit_of("Length") == "mm", f"metric length unit: '{page.unit_of('Length')}', not 'mm'")
    page.apply()


# A blank in a value travels as "+" in a form post: the value must come back with its blank.
ADDRESS = {"Company": "Acme Drives", "Name": "Ada Lind", "City": "Basel"}


def addresses_saved_and_reopened(walk):
    Navigation(walk).go("Addresses")
    page = AddressesPage(walk)
    page.fill(ADDRESS)
    page.apply()
    Navigation(walk).go("Start")
    Navigation(walk).go("Addresses")
    for field, text in ADDRESS.items():
        expect(page.value_of(field) == text, f"the address field '{field}' came back as "
                                             f"'{page.value_of(field)}', not '{text}'")


def about(walk):
    expect(walk.database_version, "the catalogue's CONFIGURATION table has no DRIVE_BASE_DB_VERSION")
    Navigation(walk).go("About")
    walk.browser.assert_text(f"Mekasto {walk.version}")
    walk.browser.assert_text(walk.database_version)


def exit_button(walk):
    walk.browser.click("Exit", navigates=False)
    walk.program.wait_for_exit()


@dataclass
class Step:
    name: str
    run: Callable[[Walk], None]
    # Why the step does not run yet; None runs it.
    pending: Optional[str] = None


# The walk, in order: each page issue adds its steps here, a line each.
STEPS = [
    Step("start page", start_page),
    Step("new project", new_project, pending=NO_NAVIGATION),
    Step("new axis", new_axis, pending=NO_NAVIGATION),
    Step("project list with one axis", project_list_with_one_axis, pending=NO_NAVIGATION),
    Step("save as 'Walk'", save_as_walk, pending=NO_NAVIGATION),
    Step("new project again", new_project_again, pending=NO_NAVIGATION),
    Step("open 'Walk'", open_walk, pending=NO_NAVIGATION),
    Step("German", german, pending=NO_NAVIGATION),
    Step("English again", english_again, pending=NO_NAVIGATION),
    Step("units imperial then metric", units_imperial_then_metric, pending=NO_NAVIGATION),
    Step("addresses saved and reopened", addresses_saved_and_reopened, pending=NO_NAVIGATION),
    Step("about", about, pending=NO_NAVIGATION),
    Step("exit button", exit_button, pending=NO_NAVIGATION),
]


def write_result(work, text):
    with open(os.path.join(work, RESULT_FILE), "w", encoding="utf-8") as result:
        result.write(text + "\n")


def run_walk(program_folder, work, screenshots):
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
        with MekastoProgram(program_folder, work) as program:
            with MekastoBrowser(program, work) as browser:
                walk = Walk(browser, program)
                for step in STEPS:
                    if step.pending:
                        print(f"pending  {step.name}: {step.pending}")
                        pending += 1
                        continue
                    with browser.step(step.name):
                        step.run(walk)
                        if screenshots:
                            browser.screenshot(f"{browser.step_number:02d}-{slug(step.name)}")
                    print(f"passed   {step.name}")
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
    print(f"walk: steps passed: {ran}, pending: {pending}; the log is checked by 'mekasto_walk.py log {work}'")
    return 0


# Error lines every run writes today, each a fault of the catalogue that issue 85 mends: missing
# tables, scripts and the unit table. They are listed here, not hidden: the check prints them, and
# fails when one of them is no longer written, so that the mend deletes its entry and the list only
# shrinks. Any other error line fails the check.
KNOWN_ERRORS = [
    re.compile(r"\[CCryptedFile: cannot open \(system error 2\): .*/qnunits\.dtx\]$"),
    re.compile(r"\[ORBISK: exec error, script 'RUN_CATALOG\.OB' not found!\]$"),
    re.compile(r"\[ORBISK: exec error, script 'INIT_SESSION\.OB' not found!\]$"),
    re.compile(r"SQLITE3: sqlite3_prepare error: 'no such table: SELECTION_CATALOG_DATA'"),
    re.compile(r"SQLITE3: sqlite3_prepare error: 'no such table: DEFAULT_UNITS'"),
    re.compile(r"SQLITE3: sqlite3_prepare error: 'no such table: QNTR_DIMENSIONS'"),
]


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
    if len(arguments) >= 3 and arguments[0] == "walk" and set(arguments[3:]) <= {"--screenshots"}:
        return run_walk(arguments[1], os.path.abspath(arguments[2]), "--screenshots" in arguments[3:])
    if len(arguments) == 2 and arguments[0] == "log":
        return check_log(os.path.abspath(arguments[1]))
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
