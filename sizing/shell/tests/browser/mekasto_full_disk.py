#!/usr/bin/python3
"""mekasto_full_disk.py - a project saved again on a full disk: the page says so, the file stays.

    mekasto_full_disk.py PROGRAM_FOLDER WORK_FOLDER

Starts the program of PROGRAM_FOLDER as the browser walk does (mekasto_browser.py), with its
"projects" folder on a RAM file system of 64 KiB. A user saves a project with a new axis, the disk
then fills up, and the user saves again: the page must say "The file could not be saved.", the
project file must keep its bytes and no temporary file may stay, and the saved project must open
with its axis. The log must then hold the lines that report the failed save (the file, the step,
the system's reason) and no other error line.

Mounting needs root: where it is not permitted, or Chromium, chromedriver or Selenium are missing,
the test is skipped. Exit status: 0 passed, 1 failed, 77 skipped (CTest's SKIP_RETURN_CODE).
"""

import errno
import os
import re
import subprocess
import sys
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import (MekastoBrowser, MekastoProgram, MissingBrowser, WalkFailure,  # noqa: E402
                             find_missing_browser_parts)
from mekasto_walk_common import Walk, expect  # noqa: E402
from mekasto_walk_pages import ProjectListPage, StartPage, open_project, save_project  # noqa: E402
from mekasto_walk_projects import new_axis, new_project  # noqa: E402

USAGE = "usage: mekasto_full_disk.py PROGRAM_FOLDER WORK_FOLDER"
SKIPPED = 77
DISK_SIZE = "64k"
SAVE_FAILED_MESSAGE = "The file could not be saved."
# The lines a failed save writes; each must be there, and they are the only error lines allowed.
SAVE_FAILURE_LINES = [
    re.compile(r"'[^']*/projects/[^']*' not saved: write the temporary file: No space left on device"),
    re.compile(r"\[CQNSirrXMLManager: export error, '[^']*PROJECT' to '[^']*/projects/[^']*'\]"),
    re.compile(r"\[PROJECTS: the project was not saved to '[^']*': the file cannot be written"),
]


def mount_small_disk(folder):
    """Mounts the RAM file system on the folder; the reason when that is not permitted, else None."""
    if os.geteuid() != 0:
        return "mounting a RAM file system needs root"
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_SIZE},mode=0777", "tmpfs", folder],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return f"mounting a RAM file system is not permitted here: {result.stderr.strip()}"
    return None


def unmount(folder):
    subprocess.run(["umount", "-l", folder], check=False)


def fill_disk(folder):
    """Writes a file that takes every free block of the folder's file system."""
    block = b"\0" * 4096
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as filler:
        while True:
            try:
                filler.write(block)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                return


def project_files(folder):
    """The names in the folder, the filler left out; a temporary file would show as a dot file."""
    return sorted(name for name in os.listdir(folder) if name != "filler")


def read_bytes(path):
    with open(path, "rb") as stream:
        return stream.read()


def save_on_a_full_disk(walk, projects):
    with walk.browser.step("start page"):
        StartPage(walk).open()
    with walk.browser.step("new project"):
        new_project(walk)
    with walk.browser.step("new axis"):
        new_axis(walk)
    with walk.browser.step("save with the new axis"):
        saved_name = "Full disk"
        expect(save_project(walk, saved_name, button="Save with the new axis"), "saving asked for no name")
        StartPage(walk).active_project(saved_name)
        files = project_files(projects)
        expect(len(files) == 1, f"the projects folder holds {files} after the first save")
        project = os.path.join(projects, files[0])
        saved = read_bytes(project)
    with walk.browser.step("save again on a full disk"):
        fill_disk(projects)
        page = ProjectListPage(walk)
        expect(not save_project(walk), "saving the project again asked for a name")
        message = walk.browser.read_text("message")
        expect(message == SAVE_FAILED_MESSAGE, f"the failed save says '{message}'")
        expect(read_bytes(project) == saved, "the failed save changed the project file")
        expect(project_files(projects) == files, f"the failed save left {project_files(projects)}")
    with walk.browser.step("the saved project opens as it was"):
        page = ProjectListPage(walk)
        page.new_project()
        open_project(walk, saved_name)
        StartPage(walk).active_project(saved_name)
        axes = ProjectListPage(walk).axes()
        expect(len(axes) == 1, f"the opened project has {len(axes)} axes, not the one it was saved with")
        expect(read_bytes(project) == saved, "opening the project changed its file")


def check_log(program):
    """WalkFailure unless the log holds each line of the failed save and no other error line."""
    errors = program.error_lines()
    unexpected = [line for line in errors if not any(pattern.search(line) for pattern in SAVE_FAILURE_LINES)]
    log = program.read_log()
    absent = [pattern.pattern for pattern in SAVE_FAILURE_LINES if not pattern.search(log)]
    if unexpected or absent:
        raise WalkFailure("the log does not report the failed save as it should:"
                          + "".join(f"\n  unexpected error line: {line}" for line in unexpected)
                          + "".join(f"\n  missing line: {pattern}" for pattern in absent))


def run(program_folder, work):
    missing = find_missing_browser_parts()
    if missing:
        print("full disk: skipped, not installed: " + "; ".join(missing))
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    program = MekastoProgram(program_folder, work)
    projects = os.path.join(program.folder, "projects")
    mounted = False
    try:
        with program:
            os.makedirs(projects, exist_ok=True)
            reason = mount_small_disk(projects)
            if reason is not None:
                print(f"full disk: skipped, {reason}")
                return SKIPPED
            mounted = True
            with MekastoBrowser(program, work) as browser:
                save_on_a_full_disk(Walk(browser, program), projects)
        check_log(program)
    except MissingBrowser as error:
        print(f"full disk: skipped, {error}")
        return SKIPPED
    except WalkFailure as failure:
        print(f"full disk: failed: {failure}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        if mounted:
            unmount(projects)
    print("full disk: passed; the failed save was reported and the saved project kept")
    return 0


def main(arguments):
    if len(arguments) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    return run(arguments[0], os.path.abspath(arguments[1]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
