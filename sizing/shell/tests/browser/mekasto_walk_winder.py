"""mekasto_walk_winder.py - the winder's motion profile and motor search: a winder axis taken to its
winding profile, its three values accepted at 0 and refused when negative, the summary the report
prints; then a worked winder (a roll of 0.5 m on a 0.1 m shaft) sized with S1 motors: its required
values at the full and at the empty roll, one group at a time, the drives the search keeps, a
drive's details with the winder's lines and workbook, and the drive taken."""

from mekasto_walk_common import close_to, expect, number_in, read_xml_file
from mekasto_walk_details import check_picture, scroll_to_line
from mekasto_walk_knife import show
from mekasto_walk_pages import (ApplicationSelectionPage, DetailsPage, MechanicsKindPage, MotorSearchPage,
                                Navigation, ProjectListPage, WinderProfilePage)
from mekasto_walk_road import result_columns
from mekasto_walk_reports import in_order, read_report

SPREADSHEET = "{urn:schemas-microsoft-com:office:spreadsheet}"


def winder_profile(walk):
    """From any page with the navigation strip: a new axis "Winder" with "Winding profile", its
    mechanics (a roll of 800 mm, a web of 1200 mm) and "Next" to the winding profile. A new page
    shows 0 s, 0 m/s and 0 s, and its summary says so in the report's units (the path velocity in
    m/min); the winder's motor selection requires nothing of a motor that does not move, and the
    page shows its ten values as 0. "Next" with all three at 0 is accepted and opens the winder's
    motor search, "Back" there returns to the profile. A negative
    acceleration time with a negative brake time is refused with the acceleration time's message
    alone, and the page keeps what was typed. 2 s, 30 m/min and 3 s give the summary 2 s, 30 m/min
    (0.5 m/s, kept in the unit chosen) and 3 s; "Back" to the mechanics and "Next" again show them
    still; "Cancel" closes the axis."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_axis()
    application = ApplicationSelectionPage(walk)
    application.choose_mechanics("Winder")
    application.choose_profile("Winding profile")
    application.next()
    walk.browser.assert_heading("Mechanics")
    mechanics = MechanicsKindPage(walk)
    mechanics.enter("Web material", "Largest diameter of the roll", "800")
    mechanics.enter("Web material", "Width of the web", "1200")
    mechanics.apply()
    mechanics.next()
    page = WinderProfilePage(walk)
    page.check()
    values = page.values()
    expect(values == {"Acceleration time": ("0", "s"), "Path velocity": ("0", "m/s"), "Brake time": ("0", "s")},
           f"a new winding profile shows {values}")
    summary = page.summary()
    expect(summary == [["Acceleration Time", "0 s", "Brake Time", "0 s"], ["Path Velocity", "0 m/min", "", ""]],
           f"a new winding profile's summary is {summary}")
    shown = [walk.browser.read_text(key) for key in ("MIN_SPEED", "MAX_SPEED", "MIN_CONTINUOUS_TORQUE", "MAX_INERTIA")]
    expect(all(number_in(text, "a requirement") == 0 for text in shown), f"the requirements at rest show {shown}")
    walk.snapshot("winder-new")

    # All three at 0 pass the check and lead to the motor search; "Back" returns.
    page.next()
    MotorSearchPage(walk).check()
    walk.browser.click("Back")
    page.check()

    # Negative times: only the first refusal is said, and the page keeps what was typed.
    page.enter("Acceleration time", "-1")
    page.enter("Brake time", "-2")
    page.next()
    page.check()
    expect(page.message() == "The acceleration time must not be negative.",
           f"Next with negative times says '{page.message()}'")
    values = page.values()
    expect(values["Acceleration time"] == ("-1", "s") and values["Brake time"] == ("-2", "s"),
           f"the refused times show as {values}")
    walk.snapshot("winder-refused")

    page.enter("Acceleration time", "2")
    page.enter("Path velocity", "30", unit="m/min")
    page.enter("Brake time", "3")
    page.apply()
    page.check()
    expect(page.message() == "", f"Apply with valid values says '{page.message()}'")
    summary = page.summary()
    expect(summary == [["Acceleration Time", "2 s", "Brake Time", "3 s"], ["Path Velocity", "30 m/min", "", ""]],
           f"the summary of 2 s, 30 m/min and 3 s is {summary}")
    walk.snapshot("winder-values")
    page.back()
    walk.browser.assert_heading("Mechanics")
    mechanics.next()
    page.check()
    values = page.values()
    expect(values == {"Acceleration time": ("2", "s"), "Path velocity": ("30", "m/min"), "Brake time": ("3", "s")},
           f"the winding profile opened again shows {values}")
    page.cancel()
    walk.browser.assert_heading("Project organisation")


# The worked winder: shaft 50/100 mm, 1000 mm wide, 7850 kg/m³; a roll of 500 mm of a web 1000 mm
# wide, 1000 m long and 0.1 mm thick, 1000 kg/m³, held by a tension of 100; η 1 and a friction
# force of 10 N; wound at 300 m/min, accelerated in 10 s, braked in 5 s.
WINDER_MECHANICS = [
    ("Winder", "Efficiency", "1", None),
    ("Winder", "Friction force", "10", "N"),
    ("Roll shaft", "Inner diameter of the roll shaft", "50", "mm"),
    ("Roll shaft", "Outer diameter of the roll shaft", "100", "mm"),
    ("Roll shaft", "Width of the roll shaft", "1000", "mm"),
    ("Roll shaft", "Density of the roll shaft", "7850", "kg/m³"),
    ("Web material", "Largest diameter of the roll", "500", "mm"),
    ("Web material", "Width of the web", "1000", "mm"),
    ("Web material", "Density of the web material", "1000", "kg/m³"),
    ("Web material", "Length of the web", "1000", "m"),
    ("Web material", "Thickness of the web", "0.1", "mm"),
]
# The values it requires of a motor, worked out by hand with the simulated S1 motor's 0.01 kg·m²:
# at the full roll (the maximal diameter) and at the empty one.
WINDER_FULL_ROLL = {"MAX_SPEED": 190.986, "MAX_CONTINUOUS_TORQUE": 27.5, "MAX_ACCELERATION_TORQUE": 52.4167,
                    "MAX_BRAKE_TORQUE": 22.3334, "MAX_INERTIA": 12.4484}
WINDER_EMPTY_ROLL = {"MIN_SPEED": 954.93, "MIN_CONTINUOUS_TORQUE": 5.5, "MIN_ACCELERATION_TORQUE": 8.8225,
                     "MIN_BRAKE_TORQUE": 1.14501, "MIN_INERTIA": 0.32225}


def enter_web_tension(walk, value, unit):
    """The line of the web's pull shows its choice ("Web tension") where other lines name their
    quantity: the tension typed there, in the unit chosen beside it."""
    rows = walk.browser.driver.find_elements(
        "xpath", "//tr[.//select/option[@selected and normalize-space()='Web tension']]")
    expect(len(rows) == 1, f"the mechanics page shows {len(rows)} lines of the web tension")
    row = rows[0].get_attribute("id")
    walk.browser.choose(f"{row}_4_COBX", unit)
    walk.browser.type_into(f"{row}_2_EDIT", value)


def winder_worked_inputs(walk):
    """A new axis "Winder" with "Winding profile": the worked winder typed on its mechanics page (the
    web tension of 100 in the line's own unit), then on the winding profile 10 s, 300 m/min and 5 s;
    the profile page shows the motor's requirements of both diameters."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_axis()
    application = ApplicationSelectionPage(walk)
    application.choose_mechanics("Winder")
    application.choose_profile("Winding profile")
    application.next()
    walk.browser.assert_heading("Mechanics")
    mechanics = MechanicsKindPage(walk)
    for group, quantity, value, unit in WINDER_MECHANICS:
        mechanics.enter(group, quantity, value, unit)
    enter_web_tension(walk, "100", "N/m²")
    mechanics.apply()
    walk.snapshot("winder-worked-mechanics")
    mechanics.next()
    page = WinderProfilePage(walk)
    page.check()
    page.enter("Acceleration time", "10")
    page.enter("Path velocity", "300", unit="m/min")
    page.enter("Brake time", "5")
    page.apply()
    page.check()
    expect(page.message() == "", f"Apply with the worked profile says '{page.message()}'")
    for key, number in {**WINDER_EMPTY_ROLL, **WINDER_FULL_ROLL}.items():
        shown = number_in(walk.browser.read_text(key), key)
        expect(close_to(shown, number, 5), f"the profile page's {key} shows {shown}, not {number}")
    walk.snapshot("winder-worked-profile")


def winder_required_values(walk, values):
    page = MotorSearchPage(walk)
    for key, number in values.items():
        shown = page.required(key)
        expect(close_to(shown, number, 5), f"{key} shows {shown}, not {number}")


def winder_motor_search(walk):
    """"Next" opens the winder's S1 motor search: the full roll's group is shown with its five values
    and the button that shows the empty roll, the empty roll's group is not; that button shows the
    empty roll's five values instead; "Search for drives", with a largest inertia ratio of 100,
    keeps one row per S1 drive of the program folder's technical database that carries the winder,
    below the requirement's own row, each with its ratio of the full roll's inertia to its own."""
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    driver = walk.browser.driver
    expect(driver.find_elements("id", "required-max-group") and not driver.find_elements("id", "required-min-group"),
           "the search page does not show the full roll's group alone")
    expect("Required with the full roll" in driver.find_element("id", "required-max-group").text,
           "the full roll's group has another title")
    winder_required_values(walk, WINDER_FULL_ROLL)
    show(walk, "required-max-group", "winder-search-full-roll")
    walk.browser.click("Show the values with the empty roll")
    page.check()
    expect(driver.find_elements("id", "required-min-group") and not driver.find_elements("id", "required-max-group"),
           "the button does not show the empty roll's group alone")
    winder_required_values(walk, WINDER_EMPTY_ROLL)
    show(walk, "required-min-group", "winder-search-empty-roll")
    # The full roll directly on the shaft weighs far more than a motor's rotor: the search allows
    # a ratio of up to 100 (the filter's default is 10).
    walk.browser.type_into("Largest ratio JLoad / JMotor", "100")
    walk.browser.click("Search for drives")
    page.check()
    expect(walk.browser.read_text("message") == "", f"the search says '{walk.browser.read_text('message')}'")
    columns, count = result_columns(walk)
    expect(count > 1, f"the search kept no drive for the winder: {columns}")
    expect(columns["Motor"][0] == "Requirement of the axis (no motor)", f"row 0 shows '{columns['Motor'][0]}'")
    expect(driver.find_elements("id", "required-min-group"), "the search forgot the shown group")
    for row in range(1, count):
        inertia = number_in(columns["J [kg·m²]"][row], "J")
        ratio = number_in(columns["JExt/JM"][row], "JExt/JM")
        expect(abs(ratio - 12.4484 / inertia) <= 0.01 * ratio and ratio <= 100,
               f"row {row}: JExt/JM shows {ratio} for J = {inertia}, not {12.4484 / inertia:.4g}")
    walk.winder_motor = walk.taken_motor = columns["Motor"][1]
    show(walk, "MOTORS", "winder-search-results")


def winder_details(walk):
    """The first drive chosen, "Details" opens the S1 details page with the chosen motor and the
    winder's lines: the calculated values with the web's mass of 100 kg, then per roll diameter its
    wound mass and motor speed, the torques of the drive's own cache; its diagram picture loads.
    "Detailed spreadsheet" gives a workbook that parses as XML: its sheet "Details" has the fifteen
    heads from "Durchmesser" to "a_dec_2" and the rows "minimal" and "maximal". "Back" returns to
    the search."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    lines = page.lines()
    expect(lines.get("Motor") == walk.winder_motor, f"the details name the motor '{lines.get('Motor')}'")
    text = walk.browser.driver.find_element("id", "DETAILS").text
    for title in ("Calculated values", "With the empty roll (smallest diameter)", "With the full roll (largest diameter)"):
        expect(title in text, f"the details show no line '{title}'")
    expect("UNIT_" not in text and "DID_" not in text, "the details show an untranslated text")
    expect(close_to(number_in(lines.get("Mass of the web", ""), "the web's mass"), 100, 5),
           f"the web's mass shows '{lines.get('Mass of the web')}'")
    speeds = [number_in(row[1], "a speed") for row in walk.browser.read_table("DETAILS")
              if len(row) >= 2 and row[0] == "Speed of the motor"]
    expect(len(speeds) == 2 and close_to(speeds[0], 954.93, 5) and close_to(speeds[1], 190.986, 5),
           f"the motor speeds of both diameters show {speeds}")
    check_picture(walk, page, "SPEED_TORQUE_IMAGE")
    walk.snapshot("winder-details-diagram")
    scroll_to_line(walk, "Calculated values")
    walk.snapshot("winder-details-lines")
    scroll_to_line(walk, "With the full roll (largest diameter)")
    walk.snapshot("winder-details-full-roll")

    walk.browser.click("Detailed spreadsheet")
    page.check()
    path = walk.browser.download("EXPORT_FILE")
    root = read_xml_file(path)
    sheets = {sheet.get(SPREADSHEET + "Name"): sheet for sheet in root.iter(SPREADSHEET + "Worksheet")}
    expect(list(sheets) == ["Details", "Zusammenfassung", "Legende"], f"the workbook's sheets are {list(sheets)}")
    rows = [[(cell.findtext(SPREADSHEET + "Data") or "") for cell in row.iter(SPREADSHEET + "Cell")]
            for row in sheets["Details"].iter(SPREADSHEET + "Row")]
    expect(len(rows) == 3 and all(len(row) == 15 for row in rows), f"the sheet Details has the rows {rows}")
    expect(rows[0][0] == "Durchmesser" and rows[0][-1] == "a_dec_2", f"the heads are {rows[0]}")
    expect([row[0] for row in rows[1:]] == ["minimal", "maximal"], f"the rows are {[row[0] for row in rows[1:]]}")
    walk.browser.click("Back")
    MotorSearchPage(walk).check()


def winder_report(walk):
    """"Details" again and "Print preview of the axis" link the axis's PDF: the selected drive's
    block describes the chosen S1 motor, and the block "Computed drive data" holds the winder's
    rows, worked out by hand from the worked winder: the web's mass of 100 kg and the roll
    shaft's 0.0722505 kg·m², then per roll diameter its title, the wound material's mass (0 kg on
    the empty roll, 188.496 kg on the full one), the torque while winding (5.5 and 27.5 Nm, tension
    and friction alone) and the motor speed (954.93 and 190.986 rpm). "Back" returns to the
    search."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    walk.browser.click("Print preview of the axis")
    page.check()
    # pdftotext breaks a long label inside its cell: the words alone count.
    text = " ".join(read_report(walk, "winder-report").split())
    empty, full = "Values with the empty roll (smallest diameter)", "Values with the full roll (largest diameter)"
    expect(in_order(text, ["Selected drive", walk.winder_motor, "Computed drive data", "Mass of the web",
                           "Inertia of the roll shaft", empty, "Mass of the wound material", "Torque while winding",
                           "Speed of the motor", full, "Mass of the wound material", "Torque while winding",
                           "Speed of the motor"]),
           f"the report does not hold the winder's rows in order:\n{text}")
    expect("UNIT_" not in text and "DID_" not in text, f"the report shows an untranslated text:\n{text}")

    def value_after(label, start):
        at = text.find(label, text.find(start))
        return number_in(text[at + len(label):], label)

    computed = "Computed drive data"
    rows = (("Mass of the web", computed, 100), ("Inertia of the roll shaft", computed, 0.0722505),
            ("Mass of the wound material", empty, 0), ("Torque while winding", empty, 5.5),
            ("Speed of the motor", empty, 954.93), ("Mass of the wound material", full, 188.496),
            ("Torque while winding", full, 27.5), ("Speed of the motor", full, 190.986))
    for label, start, expected in rows:
        shown = value_after(label, start)
        expect(shown == expected if expected == 0 else close_to(shown, expected, 5),
               f"the report's '{label}' after '{start}' is {shown}, not {expected}")
    walk.browser.driver.execute_script("document.getElementById('REPORT_PDF').scrollIntoView()")
    walk.snapshot("winder-details-with-its-report-link")
    walk.browser.click("Back")
    MotorSearchPage(walk).check()


def winder_next(walk):
    """"Next" takes the chosen drive: the project list shows the winder, the project's last axis,
    with its motor."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    axes = ProjectListPage(walk).axes()
    expect(axes and axes[-1][-1] == walk.taken_motor, f"the project's axes are {axes}, the winder's motor {walk.taken_motor}")
