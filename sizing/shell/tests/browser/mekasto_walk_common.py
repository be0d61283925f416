"""mekasto_walk_common.py - what every step of the browser walk shares: the walk's state, the
catalogue's own figures, the expectation that fails a step and the comparisons of shown numbers."""

import os
import re
import sqlite3
from contextlib import closing
from dataclasses import dataclass
from typing import Callable, Optional
from urllib.parse import quote

from mekasto_browser import WalkFailure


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


def near(text, expected, places=4):
    """Whether the page's number text is expected to the given significant places."""
    try:
        number = float(text)
    except ValueError:
        return False
    return abs(number - expected) <= abs(expected) * 10 ** -places + 1e-12


def number_in(text, what):
    """The number a text starts with (a value, or a value and its unit)."""
    found = re.match(r"\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)", text or "")
    expect(found, f"{what} shows no number: '{text}'")
    return float(found.group(1))


def close_to(shown, expected, digits=5):
    """shown is expected as a value written with digits significant digits."""
    return abs(shown - expected) <= abs(expected) * 10 ** (1 - digits)


def read_xml_file(path):
    import xml.etree.ElementTree as ElementTree
    try:
        return ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise WalkFailure(f"the downloaded {path} is no XML: {error}") from None


def fetch(address):
    """The content type and body the program serves at the address (what the browser loads for a
    picture or a link)."""
    from urllib.request import urlopen
    with urlopen(address, timeout=30) as answer:
        return answer.headers.get("Content-Type", ""), answer.read()


def png_size(body):
    expect(body[:8] == b"\x89PNG\r\n\x1a\n", "the picture is no PNG file")
    return int.from_bytes(body[16:20], "big"), int.from_bytes(body[20:24], "big")


def fits_the_window(browser):
    """Whether nothing on the page reaches past the window's width (no sideways scrolling)."""
    return browser.driver.execute_script(
        "return document.documentElement.scrollWidth <= document.documentElement.clientWidth;")


@dataclass
class Step:
    name: str
    run: Callable[[Walk], None]
    # Why the step does not run yet; None runs it.
    pending: Optional[str] = None
