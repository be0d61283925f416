#!/usr/bin/python3
"""mekasto_flood.py - a flood of requests neither keeps its page files nor uses up the sessions.

    mekasto_flood.py PROGRAM_FOLDER WORK_FOLDER

Starts the program of PROGRAM_FOLDER twice as the browser walk does (mekasto_browser.py); the
flood's requests are plain HTTP, as a page or a script on the machine can send them.

Page files: a page file time-out of a few seconds ("CATALOG.CLEANUP.TIMEOUT_SEC") and a catalogue
that asks for a clean-up only every ten minutes ("CATALOG.SOCKETSERVER.CLEANUP_TIMER"). 2,000
requests for the start page without a session each leave a page file in the temporary folder; the
clean-up after each request removes those past their time-out, so the files of the last seconds
stay. Then no request comes: the program must remove them on its own within two minutes of their
time-out.

Sessions (server mode): a user in the browser saves a project with a new axis. Then 1,000 visitors
ask for the start page and post it back with their session (two requests each, the session limit).
A new visitor must still get the start page, and the user's project must still be open in the
user's session. Each run's log must hold no error line.

Without Chromium, chromedriver or Selenium the test is skipped. Exit status: 0 passed, 1 failed,
77 skipped (CTest's SKIP_RETURN_CODE).
"""

import http.client
import os
import re
import sys
import time
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import MekastoBrowser, MekastoProgram, WalkFailure, find_missing_browser_parts  # noqa: E402
from mekasto_walk_common import Walk, expect  # noqa: E402
from mekasto_walk_pages import Navigation, StartPage  # noqa: E402
from mekasto_walk_projects import (new_axis, new_project, server_save_with_new_axis, start_page,  # noqa: E402
                                   switch_to_server_mode)

USAGE = "usage: mekasto_flood.py PROGRAM_FOLDER WORK_FOLDER"
SKIPPED = 77
REQUESTS = 2000
PAGE_FILE_TIMEOUT = 5
# What the catalogue asks for, far beyond the minute the program keeps to.
CLEANUP_TIMER = 600
# The files must be gone this long after their time-out.
GONE_WITHIN = 120

# The flood of visitors, each with two requests: the session limit's default.
VISITORS = 1000
SESSION_ID = re.compile(rb'<input type="hidden" name="sessionid" value="([^"]+)">')


def prepare(folder):
    """The time-out and the clean-up timer, set at the end of the catalogue's start script."""
    path = os.path.join(folder, "init.ob")
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    text += (f'\nsetint("TIMEOUT_SEC", "CATALOG.CLEANUP", {PAGE_FILE_TIMEOUT});\n'
             f'setint("CLEANUP_TIMER", "CATALOG.SOCKETSERVER", {CLEANUP_TIMER});\n')
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def page_files(program):
    """The page files of the program's temporary folder."""
    found = []
    for root, _folders, files in os.walk(os.path.join(program.work, "tmp")):
        found += [os.path.join(root, name) for name in files if name.endswith(".htm")]
    return found


def start_page_answer(connection, number, body=None):
    """The start page the request answers (a GET, or a POST of the body); WalkFailure otherwise."""
    if body is None:
        connection.request("GET", "/pantra.php")
    else:
        connection.request("POST", "/pantra.php", body=body,
                           headers={"Content-Type": "application/x-www-form-urlencoded"})
    answer = connection.getresponse()
    page = answer.read()
    expect(answer.status == 200, f"request {number} was answered {answer.status} {answer.reason}")
    expect(b"Welcome to Mekasto" in page, f"request {number} was not answered with the start page")
    return page


def request_start_pages(program, count):
    """count requests for the start page without a session, over one kept-alive connection."""
    connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
    try:
        for number in range(1, count + 1):
            start_page_answer(connection, number)
    finally:
        connection.close()


def visit_twice(program, count):
    """count visitors, each asking for the start page and posting it back with its session."""
    connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
    try:
        for visitor in range(1, count + 1):
            found = SESSION_ID.search(start_page_answer(connection, f"{visitor}a"))
            expect(found is not None, f"visitor {visitor}'s start page carries no session id")
            start_page_answer(connection, f"{visitor}b", b"sessionid=" + found.group(1) + b"&stateid=1")
    finally:
        connection.close()


def check_log(program, what):
    errors = program.error_lines()
    expect(not errors, f"{what}: the log holds error lines:" + "".join(f"\n  {line}" for line in errors))


def page_files_go(program_folder, work):
    program = MekastoProgram(program_folder, work, prepare=prepare)
    with program:
        request_start_pages(program, REQUESTS)
        last_request = time.monotonic()
        left = page_files(program)
        # The clean-up after each request has removed the files older than the time-out; those of
        # the last seconds are left for the program to remove without a request.
        expect(left, f"{REQUESTS} requests left no page file to remove")
        print(f"page files: {len(left)} after {REQUESTS} requests")
        deadline = last_request + PAGE_FILE_TIMEOUT + GONE_WITHIN
        while left and time.monotonic() < deadline:
            time.sleep(1)
            left = page_files(program)
        if left:
            raise WalkFailure(f"{len(left)} page files are still there {GONE_WITHIN} s after their time-out, "
                              f"e.g. {left[0]}")
        print(f"page files: none {time.monotonic() - last_request:.0f} s after the last request")
    check_log(program, "page files")


def sessions_stay_usable(program_folder, work):
    program = MekastoProgram(program_folder, work, prepare=switch_to_server_mode)
    with program, MekastoBrowser(program, work) as browser:
        walk = Walk(browser, program)
        walk.screenshots = True
        with browser.step("a user saves a project"):
            start_page(walk)
            new_project(walk)
            new_axis(walk)
            server_save_with_new_axis(walk)
        visit_twice(program, VISITORS)
        print(f"sessions: {VISITORS} visitors with two requests each served")
        connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
        try:
            start_page_answer(connection, "of the next visitor")
        finally:
            connection.close()
        with browser.step("the user's project is still open"):
            Navigation(walk).go("Project organisation")
            StartPage(walk).active_project(walk.saved_name)
            browser.assert_text(f"Download the project file: {walk.saved_name}.zav")
            walk.snapshot("the-project-after-the-flood")
        print(f"sessions: the next visitor served, the user's project '{walk.saved_name}' still open")
    check_log(program, "sessions")


def run(program_folder, work):
    missing = find_missing_browser_parts()
    if missing:
        print("flood: skipped, not installed: " + "; ".join(missing))
        return SKIPPED
    try:
        page_files_go(program_folder, os.path.join(work, "page-files"))
        sessions_stay_usable(program_folder, os.path.join(work, "sessions"))
        return 0
    except WalkFailure as failure:
        print(f"flood: failed: {failure}", file=sys.stderr)
    except Exception:  # noqa: BLE001 - a broken test reports as a failure with its trace
        traceback.print_exc()
    return 1


def main(arguments):
    if len(arguments) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    return run(arguments[0], os.path.abspath(arguments[1]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
