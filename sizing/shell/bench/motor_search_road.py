#!/usr/bin/python3
"""motor_search_road.py - the road of a new user to the motor search, posted as the pages post it.

    motor_search_road.py walk START_ADDRESS BODY_FILE
    motor_search_road.py answer ANSWER_FILE BODY_FILE

"walk" opens the start address (the page request "pantra.php") and follows the pages by posting
each page's own form back to its form target, as a browser sends it: every field the page holds
with the value it shows, the few a user changes, and the button pressed as "QNSUBMITEVENT". The
road: a new axis; belt and pulley with the standard linear profile; the mechanics (pulley 50 mm,
pulley inertia 0.0001 kg m^2, 10 kg, efficiency 0.9, horizontal, no friction, no chain); the
motion profile of four single phases (accelerate from 0 to 1 m/s in 0.5 s, constant speed for
1 s, brake to a standstill in 0.5 s, wait 1 s); the motor search, whose required values must be
those of this axis. It prints the form target and writes the form the motor-search page posts
for its search button into BODY_FILE (URL-encoded, for "curl --data-binary @BODY_FILE").

"answer" reads the page a search answered: the motor-search page whose result table holds the
requirement's row and then drives of the servo family "SMP" on controllers of the family "DQS"
(the filter offers them all) with the supply "DQV120". It prints the number of drives and writes the form of the next search into
BODY_FILE, as a user pressing the button again would post it.

Only Python's standard library: the benchmark needs no browser. Exit status 0 when the pages were
as expected, 1 with the reason on stderr when not, 2 for a wrong command line.
"""

import sys
import urllib.parse
import urllib.request
from html.parser import HTMLParser

sys.dont_write_bytecode = True  # no __pycache__ in the source folder

PAGE_SECONDS = 60  # one page answered; a search on a sanitized build takes seconds

SEARCH_EVENT = "IDC_ANTRIEB_SUCHEN_BUTTON"

MECHANICS = "*.DLGDATA.DLGVARS.IDD_APPLICATION_SELECTION.MECHANICS"
PROFILE = "*.DLGDATA.DLGVARS.IDD_APPLICATION_SELECTION.MOTION_PROFILE"
BELT = "Linear axis: belt and pulley"
PHASE = "*.DLGDATA.DLGVARS.IDD_MOTION_PROFILE."

# The four phases: (kind, time in s, end speed in m/s; None where the kind sets it).
PHASES = [("ACCELERATE", "0.5", "1"), ("CONSTANT", "1", None), ("BRAKE", "0.5", "0"), ("WAIT", "1", None)]

# What the axis requires of a motor, worked out by hand. A revolution moves the belt pi * 50 mm:
# 1 m/s is 381.972 rpm, and 1.5 m in the cycle of 3 s is 190.986 rpm on average. The load's
# inertia is 10 kg * (25 mm)^2 + 0.0001 = 0.00635 kg m^2; with the simulated motor's 0.0002 kg m^2
# the acceleration of 80 rad/s^2 takes 0.00635 * 80 / 0.9 + 0.0002 * 80 = 0.580444 Nm and the
# braking -(0.00635 * 80 * 0.9 + 0.0002 * 80) = -0.4732 Nm, 0.5 s each: effectively
# sqrt((0.580444^2 + 0.4732^2) * 0.5 / 3) = 0.305732 Nm.
REQUIRED = {"AVERAGE_SPEED": 190.986, "MAXIMUM_SPEED": 381.972, "EFFECTIVE_TORQUE": 0.305732,
            "MAXIMUM_TORQUE": 0.580444, "MAXIMUM_INERTIA": 0.00635}

# The motor cell of the result table's first row, the requirement of the axis itself.
REQUIREMENT = "Requirement of the axis (no motor)"

# The drives the filter's defaults ask for: the columns of a result row and how each must start.
FAMILY = {"Motor": "SMP", "Controller": "DQS", "Supply": "DQV120"}


class RoadFailure(Exception):
    """A page was not as the road expects."""


class PageParser(HTMLParser):
    """The page's one form in document order (its fields with the values a browser would post and
    its submit buttons), the texts of labels, options, tables and shown values."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.action = None
        self.title = ""
        self.controls = []  # [kind, name, value, attributes]; kind "field", "check" or "button"
        self.labels = {}  # for-id -> label text
        self.options = {}  # select name -> [(value, text)]
        self.tables = {}  # table id -> rows, each a list of cell texts
        self.row_heads = {}  # row id -> text of its first cell
        self.shown = {}  # id of a shown value -> its text
        self._select = None
        self._option = None
        self._textarea = None
        self._label_for = None
        self._shown_id = None
        self._table = None
        self._row_id = None
        self._cells = None
        self._text = None  # where character data goes now: a list of strings, or None
        self._in_title = False

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "form" and self.action is None:
            self.action = attributes.get("action", "")
        elif tag == "title":
            self._in_title = True
        elif tag == "input":
            self._input(attributes)
        elif tag == "button":
            if attributes.get("type", "submit") == "submit" and "name" in attributes:
                self.controls.append(["button", attributes["name"], attributes.get("value", ""), attributes])
        elif tag == "select" and "name" in attributes:
            self._select = ["field", attributes["name"], None, attributes]
            self.controls.append(self._select)
            self.options[attributes["name"]] = []
        elif tag == "option" and self._select is not None:
            self._option = (attributes.get("value"), "selected" in attributes)
            self._text = []
        elif tag == "textarea" and "name" in attributes:
            self._textarea = ["field", attributes["name"], "", attributes]
            self.controls.append(self._textarea)
            self._text = []
        elif tag == "label" and "for" in attributes:
            self._label_for = attributes["for"]
            self._text = []
        elif tag == "span" and "shown" in attributes.get("class", "").split() and "id" in attributes:
            self._shown_id = attributes["id"]
            self._text = []
        elif tag == "table":
            self._table = attributes.get("id", "")
            self.tables[self._table] = []
        elif tag == "tr":
            self._row_id = attributes.get("id")
            self._cells = []
        elif tag == "td" and self._cells is not None:
            self._text = []

    def _input(self, attributes):
        kind = attributes.get("type", "text")
        name = attributes.get("name")
        if name is None:
            return
        if kind in ("checkbox", "radio"):
            attributes["checked"] = "checked" in attributes
            self.controls.append(["check", name, attributes.get("value", "on"), attributes])
        elif kind not in ("submit", "button", "image", "reset", "file"):
            self.controls.append(["field", name, attributes.get("value", ""), attributes])

    def handle_endtag(self, tag):
        text = "".join(self._text).strip() if self._text is not None else ""
        if tag == "title":
            self._in_title = False
        elif tag == "option" and self._option is not None:
            value, selected = self._option
            value = text if value is None else value
            self.options[self._select[1]].append((value, text))
            if selected or self._select[2] is None:
                self._select[2] = value
            self._option = self._text = None
        elif tag == "select":
            self._select = None
        elif tag == "textarea" and self._textarea is not None:
            self._textarea[2] = "".join(self._text or [])
            self._textarea = self._text = None
        elif tag == "label" and self._label_for is not None:
            self.labels[self._label_for] = text
            self._label_for = self._text = None
        elif tag == "span" and self._shown_id is not None:
            self.shown[self._shown_id] = text
            self._shown_id = self._text = None
        elif tag == "td" and self._cells is not None and self._text is not None:
            self._cells.append(text)
            self._text = None
        elif tag == "tr" and self._cells is not None:
            if self._table is not None:
                self.tables[self._table].append(self._cells)
            if self._row_id is not None and self._cells:
                self.row_heads[self._row_id] = self._cells[0]
            self._cells = self._row_id = None
        elif tag == "table":
            self._table = None

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        if self._text is not None:
            self._text.append(data)


class Page:
    """One answered page and its form: change fields, then press a button (post)."""

    def __init__(self, html):
        parser = PageParser()
        parser.feed(html)
        parser.close()
        if parser.action is None:
            raise RoadFailure(f"the answer is no page with a form: {html[:400]!r}")
        self.html = html
        self.action = parser.action
        self.title = parser.title.strip()
        self.controls = parser.controls
        self.options = parser.options
        self.tables = parser.tables
        self.row_heads = parser.row_heads
        self.shown = parser.shown

    def expect_title(self, title):
        if self.title != f"{title} - Mekasto":
            raise RoadFailure(f"the page is '{self.title}', not '{title}'")

    def _fields(self, name):
        found = [control for control in self.controls if control[1] == name and control[0] != "button"]
        if not found:
            raise RoadFailure(f"the page '{self.title}' has no field '{name}'")
        return found

    def row(self, quantity, after):
        """The id of the first table row whose first cell reads quantity below the row reading after."""
        started = False
        for row, text in self.row_heads.items():
            if not started:
                started = text == after
            elif text == quantity:
                return row
        raise RoadFailure(f"the page '{self.title}' has no line '{quantity}' under '{after}'")

    def type(self, name, text):
        self._fields(name)[0][2] = text

    def choose(self, name, text):
        """A select's option by its visible text or value, or a radio group's choice by its value."""
        controls = self._fields(name)
        if controls[0][0] == "field":
            for value, shown in self.options.get(name, []):
                if text in (shown, value):
                    controls[0][2] = value
                    return
            raise RoadFailure(f"'{name}' offers no '{text}': {self.options.get(name)}")
        for control in controls:
            control[3]["checked"] = control[2] == text
        if not any(control[3]["checked"] for control in controls):
            raise RoadFailure(f"the choice '{name}' has no value '{text}'")

    def tick(self, name, on=True):
        """A check box: its box (not the hidden "false" after it) ticked or not."""
        for control in self._fields(name):
            if control[0] == "check":
                control[3]["checked"] = on
                return
        raise RoadFailure(f"'{name}' is no check box")

    def body(self, event):
        """The form as a browser posts it when the button of event is pressed: the controls in
        document order, the pressed button among them, nothing of a disabled control."""
        pairs = []
        pressed = False
        for kind, name, value, attributes in self.controls:
            if "disabled" in attributes:
                continue
            if kind == "button":
                if value == event and not pressed:
                    pairs.append((name, value))
                    pressed = True
            elif kind == "check":
                if attributes["checked"]:
                    pairs.append((name, value))
            elif value is not None:
                pairs.append((name, value))
        if not pressed:
            raise RoadFailure(f"the page '{self.title}' has no button '{event}'")
        return urllib.parse.urlencode(pairs, encoding="utf-8")

    def press(self, event):
        return Page(request(self.action, self.body(event)))


def request(address, body=None):
    data = None if body is None else body.encode("utf-8")
    headers = {} if body is None else {"Content-Type": "application/x-www-form-urlencoded"}
    with urllib.request.urlopen(urllib.request.Request(address, data=data, headers=headers),
                                timeout=PAGE_SECONDS) as answer:
        return answer.read().decode("utf-8")


def enter_line(page, quantity, value, unit=None):
    """Types the value of a line of the belt-and-pulley mechanics (its unit chosen first)."""
    row = page.row(quantity, after=BELT)
    if unit is not None:
        page.choose(f"{row}_3_COBX", unit)
    page.type(f"{row}_2_EDIT", value)


def close_to(shown, expected):
    try:
        return abs(float(shown) - expected) <= 1e-5 * abs(expected)
    except ValueError:
        return False


def walk(start_address):
    page = Page(request(start_address))
    page.expect_title("Welcome to Mekasto")
    page = page.press("IDC_ANTRIEBSBERECHNUNG")
    page.expect_title("Choose the application")
    page.choose(MECHANICS, "CBeltAndPulleyController")
    page.choose(PROFILE, "CStandardLinearController")
    page = page.press("IDC_WEITER_BUTTON")
    page.expect_title("Mechanics")
    enter_line(page, "Moved mass", "10", "kg")
    enter_line(page, "Pulley diameter", "50", "mm")
    enter_line(page, "Moment of inertia of the pulleys", "0.0001", "kg·m²")
    enter_line(page, "Efficiency", "0.9")
    page = page.press("IDC_UEBERNEHMEN_BUTTON")
    page.expect_title("Mechanics")
    page = page.press("IDC_WEITER_BUTTON")
    page.expect_title("Motion profile")
    for kind, time, speed in PHASES:
        page.choose(PHASE + "PHASETYPE", kind)
        page.tick(PHASE + "TIME_CHECKED")
        page.type(PHASE + "TIME", time)
        page.choose(PHASE + "TIME_UNIT", "s")
        page.tick(PHASE + "PHASE_DISTANCE_CHECKED", False)
        page.tick(PHASE + "PHASE_ACCELERATION_CHECKED", False)
        page.tick(PHASE + "ENDSPEED_CHECKED", speed is not None)
        if speed is not None:
            page.type(PHASE + "SPEED", speed)
            page.choose(PHASE + "SPEED_UNIT", "m/s")
        page = page.press("IDC_EINFUEGEN_BEWEGUNG_BUTTON")
        page.expect_title("Motion profile")
    page = page.press("IDC_WEITER_BUTTON")
    page.expect_title("Motor search")
    for element, expected in REQUIRED.items():
        if not close_to(page.shown.get(element, ""), expected):
            raise RoadFailure(f"the motor search shows {element} '{page.shown.get(element)}', not {expected:g}")
    return page


def found_drives(page):
    """The number of drives in the result table, each checked to be one of the family."""
    page.expect_title("Motor search")
    rows = page.tables.get("MOTORS")
    if not rows or len(rows) < 2:
        raise RoadFailure(f"the motor search shows no result table: {rows}")
    heads = rows[0]
    missing = [column for column in FAMILY if column not in heads]
    if missing:
        raise RoadFailure(f"the result table has no column {missing}: {heads}")
    if rows[1][heads.index("Motor")] != REQUIREMENT:
        raise RoadFailure(f"the result table's first row is {rows[1]}, not the requirement")
    for row in rows[2:]:
        for column, start in FAMILY.items():
            if not row[heads.index(column)].startswith(start):
                raise RoadFailure(f"a result row shows the {column.lower()} '{row[heads.index(column)]}': {row}")
    return len(rows) - 2


def main(arguments):
    if len(arguments) != 3 or arguments[0] not in ("walk", "answer"):
        print("\n".join(__doc__.strip().splitlines()[2:4]), file=sys.stderr)
        return 2
    mode, source, body_file = arguments
    try:
        if mode == "walk":
            page = walk(source)
            print(page.action)
        else:
            with open(source, encoding="utf-8") as stream:
                page = Page(stream.read())
            print(found_drives(page))
        body = page.body(SEARCH_EVENT)
    except (RoadFailure, OSError, UnicodeDecodeError) as error:
        print(f"motor_search_road: {error}", file=sys.stderr)
        return 1
    with open(body_file, "w", encoding="utf-8") as stream:
        stream.write(body)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
