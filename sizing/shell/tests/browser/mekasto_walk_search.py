"""mekasto_walk_search.py - the walk's steps on the motor search: the search page, its result
table and legend, the chosen drive, and the filter with its families, controllers and limits."""

import re

from mekasto_walk_common import close_to, expect, number_in
from mekasto_walk_pages import (ApplicationSelectionPage, BELT, MechanicsPage, MotionProfilePage,
                                MotorSearchPage, Navigation, ProjectListPage, SearchReportPage, StartPage,
                                open_project, save_project)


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


# The name the project with the searched drive is saved under.
SAVED_PROJECT = "Axis with a drive"


def saved_and_reopened_to_the_motor_search(walk, mechanics=BELT, search_page=None):
    """Saves the project, opens a new one and then the saved one again, whose list shows the axis
    with the taken motor; the axis edited again, its pages (the mechanics of the kind given)
    followed to the motor search (its page object, the rotary one by default)."""
    projects = ProjectListPage(walk)
    saved = SAVED_PROJECT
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
    MechanicsPage(walk).check(mechanics)
    walk.browser.click("Next")
    MotionProfilePage(walk).check()
    walk.browser.click("Next")
    page = (search_page or MotorSearchPage)(walk)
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
