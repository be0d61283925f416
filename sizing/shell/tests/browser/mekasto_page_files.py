#!/usr/bin/python3
"""mekasto_page_files.py - the page files of many requests go after their time-out, without a request.

    mekasto_page_files.py PROGRAM_FOLDER WORK_FOLDER

Starts the program of PROGRAM_FOLDER as the browser walk does (mekasto_browser.py), with a page
file time-out of a few seconds ("CATALOG.CLEANUP.TIMEOUT_SEC") and a catalogue that asks for a
clean-up only every ten minutes ("CATALOG.SOCKETSERVER.CLEANUP_TIMER"). 2,000 requests for the
start page without a session (as a page or a script on the machine can send them) each leave a page
file in the temporary folder; the clean-up after each request removes those past their time-out,
so the files of the last seconds stay. Then no request comes: the program must remove them on its
own within two minutes of their time-out. The log must hold no error line.

Exit status: 0 passed, 1 failed.
"""

import http.client
import os
import sys
import time
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import MekastoProgram, WalkFailure  # noqa: E402

USAGE = "usage: mekasto_page_files.py PROGRAM_FOLDER WORK_FOLDER"
REQUESTS = 2000
PAGE_FILE_TIMEOUT = 5
# What the catalogue asks for, far beyond the minute the program keeps to.
CLEANUP_TIMER = 600
# The files must be gone this long after their time-out.
GONE_WITHIN = 120


def expect(condition, message):
    if not condition:
        raise WalkFailure(message)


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


def request_start_pages(program, count):
    """count requests for the start page without a session, over one kept-alive connection."""
    connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
    try:
        for number in range(count):
            connection.request("GET", "/pantra.php")
            answer = connection.getresponse()
            body = answer.read()
            expect(answer.status == 200, f"request {number + 1} was answered {answer.status}")
            expect(b"Welcome to Mekasto" in body, f"request {number + 1} was not answered with the start page")
    finally:
        connection.close()


def run(program_folder, work):
    program = MekastoProgram(program_folder, work, prepare=prepare)
    try:
        program.start()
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
        program.stop(check=True)
        errors = program.error_lines()
        expect(not errors, "the log holds error lines:" + "".join(f"\n  {line}" for line in errors))
        return 0
    except WalkFailure as failure:
        print(f"page files: {failure}", file=sys.stderr)
    except Exception:  # noqa: BLE001 - a broken test reports as a failure with its trace
        traceback.print_exc()
    try:
        program.stop(check=False)
    except Exception:  # noqa: BLE001
        traceback.print_exc()
    return 1


def main(arguments):
    if len(arguments) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    return run(arguments[0], os.path.abspath(arguments[1]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
