#!/usr/bin/python3
"""mekasto_session_settings.py - the settings every session starts with, and that Apply keeps.

    mekasto_session_settings.py PROGRAM_FOLDER WORK_FOLDER

Starts the program of PROGRAM_FOLDER as the browser walk does (mekasto_browser.py). A first user
opens the other-settings page before there is a project and presses Apply, types an own name on
the addresses page and presses Apply; the user then creates a project and saves it. A second user
(another browser, so another session) does the same. Each settings page, before and after the new
project, must show the program's defaults (50 search results, 10 rows of the roll-feed table, 16
points of a cam profile, updates looked for at start) and accept them with Apply, back on the
start page without a message (a refused value's message stays with its page, not the next one);
the new project must keep the typed name, and the saved file hold
it; and the second user's project file must hold the same settings as the first user's. The log
must hold no error line.

Without Chromium, chromedriver or Selenium the test is skipped. Exit status: 0 passed, 1 failed,
77 skipped (CTest's SKIP_RETURN_CODE).
"""

import os
import re
import sys
import traceback
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import (MekastoBrowser, MekastoProgram, MissingBrowser, WalkFailure,  # noqa: E402
                             find_missing_browser_parts)
from mekasto_walk_common import Walk, expect  # noqa: E402
from mekasto_walk_pages import Navigation, ProjectListPage, StartPage, save_project  # noqa: E402

USAGE = "usage: mekasto_session_settings.py PROGRAM_FOLDER WORK_FOLDER"
SKIPPED = 77
# The program's defaults of the settings page, by the labels a user reads.
DEFAULTS = {"Maximum number of search results": "50", "Rows of the roll-feed table": "10",
            "Points of a cam profile": "16", "Look for updates at start": "true"}
REFUSED_MESSAGE = "The number of search results must lie between 5 and 500."
# The user's and the sales contact's fields carry the same labels, so the name is known by its id.
USER_NAME_FIELD = "*.USER.ADDRESS.NAME"
# Settings of a project's own, not taken from the defaults: written by a save for its file, or the
# addresses and the note the addresses page copies into the settings.
OWN_SETTINGS = re.compile(r"^(?:SAVEDATE|SEL_PROJEKT|ADDITIONAL_INFORMATION|(?:CLIENT|SALES)\..*)$")


def settings_page_keeps_the_defaults(walk, when):
    """Opens the other-settings page, sees the defaults and presses Apply, which must lead back to
    the start page without a message."""
    browser = walk.browser
    Navigation(walk).go("Other settings")
    browser.assert_heading("Other settings")
    shown = {label: browser.read_value(label) for label in DEFAULTS}
    expect(shown == DEFAULTS, f"{when}, the settings page shows {shown}, not the defaults {DEFAULTS}")
    browser.click("Apply")
    message = browser.read_text("message")
    expect(message == "", f"{when}, Apply on the settings page says '{message}'")
    browser.assert_heading("Welcome to Mekasto")


def saved_texts(path, node):
    """The texts a project file holds below its node (SETTINGS, USER_ADRESS): store path below the
    node -> value text."""
    project = ElementTree.parse(path).getroot()
    found = [item for item in project.findall("item") if item.get("name") == node]
    expect(len(found) == 1, f"{path} holds {len(found)} {node} nodes")
    values = {}

    def collect(item_node, prefix):
        for item in item_node.findall("item"):
            key = prefix + item.get("name")
            value = item.find("value")
            if value is not None:
                values[key] = value.text or ""
            collect(item, key + ".")

    collect(found[0], "")
    return values


def saved_settings(path):
    """The settings a project file holds, without the project's own."""
    return {key: text for key, text in saved_texts(path, "SETTINGS").items() if not OWN_SETTINGS.match(key)}


def one_user(walk, user, projects):
    """The user's settings page before and after a new project, the user's name typed before it,
    and the project saved; answers the path of the file the save added."""
    before = set(os.listdir(projects))
    # A blank travels as "+" in a form post: the name must come back with its blank.
    name = f"{user.split()[0].capitalize()} Lind"
    with walk.browser.step(f"{user}: start page"):
        StartPage(walk).open()
        StartPage(walk).active_project("unnamed")
    with walk.browser.step(f"{user}: settings without a project"):
        settings_page_keeps_the_defaults(walk, f"{user} without a project")
    with walk.browser.step(f"{user}: a refused value and the next page"):
        Navigation(walk).go("Other settings")
        walk.browser.type_into("Maximum number of search results", "4")
        walk.browser.click("Apply")
        message = walk.browser.read_text("message")
        expect(message == REFUSED_MESSAGE, f"Apply of 4 search results says '{message}'")
        Navigation(walk).go("Addresses")
        message = walk.browser.read_text("message")
        expect(message == "", f"the addresses page, opened after the refusal, says '{message}'")
    with walk.browser.step(f"{user}: own name without a project"):
        walk.browser.type_into(USER_NAME_FIELD, name)
        walk.browser.click("Apply")
        walk.browser.assert_heading("Welcome to Mekasto")
    with walk.browser.step(f"{user}: new project"):
        Navigation(walk).go("Project organisation")
        ProjectListPage(walk).new_project()
        StartPage(walk).active_project("unnamed")
    with walk.browser.step(f"{user}: settings of the new project"):
        settings_page_keeps_the_defaults(walk, f"{user} with a new project")
        Navigation(walk).go("Addresses")
        shown = walk.browser.read_value(USER_NAME_FIELD)
        expect(shown == name, f"the new project of {user} shows the name '{shown}', not '{name}'")
    with walk.browser.step(f"{user}: project saved"):
        Navigation(walk).go("Project organisation")
        expect(save_project(walk, f"{user} project"), f"the first save of {user} asked for no name")
        added = sorted(set(os.listdir(projects)) - before)
        expect(len(added) == 1, f"the save of {user} added {added} to the projects folder")
        saved = os.path.join(projects, added[0])
        saved_name = saved_texts(saved, "USER_ADRESS").get("NAME")
        expect(saved_name == name, f"the project of {user} saved the name '{saved_name}', not '{name}'")
    return saved


def check_log(program):
    errors = program.error_lines()
    if errors:
        raise WalkFailure("the log holds error lines:" + "".join(f"\n  {line}" for line in errors))


def run(program_folder, work):
    missing = find_missing_browser_parts()
    if missing:
        print("session settings: skipped, not installed: " + "; ".join(missing))
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    program = MekastoProgram(program_folder, work)
    try:
        with program:
            projects = os.path.join(program.folder, "projects")
            files = {}
            for user in ("first user", "second user"):
                # Each browser has its own profile folder, so the second one starts a new session.
                browser_work = os.path.join(work, user.replace(" ", "-"))
                os.makedirs(browser_work, exist_ok=True)
                with MekastoBrowser(program, browser_work) as browser:
                    files[user] = one_user(Walk(browser, program), user, projects)
            first = saved_settings(files["first user"])
            second = saved_settings(files["second user"])
            expect(first.get("MAX_SEARCHRESULT_COUNT") == "50",
                   f"the first user's project holds the settings {first}")
            expect(second == first, "the second user's project does not hold the first one's settings:"
                   f"\n  first:  {first}\n  second: {second}")
        check_log(program)
    except MissingBrowser as error:
        print(f"session settings: skipped, {error}")
        return SKIPPED
    except WalkFailure as failure:
        print(f"session settings: failed: {failure}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print("session settings: passed; both sessions kept the defaults and their names through Apply and into "
          "their projects")
    return 0


def main(arguments):
    if len(arguments) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    return run(arguments[0], os.path.abspath(arguments[1]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
