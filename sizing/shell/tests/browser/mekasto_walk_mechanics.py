"""mekasto_walk_mechanics.py - the walk's steps on the settings pages and the mechanics of an
axis: languages, units, the belt axis with its calculators, refused input and About."""

import math
import os
import sqlite3
from contextlib import closing
from urllib.parse import quote

from mekasto_walk_common import close_to, expect, near, read_technical_database
from mekasto_walk_pages import (ApplicationSelectionPage, BELT, CalculatorPage, DefaultUnitsPage,
                                LanguagesPage, MechanicsKindPage, MechanicsPage, Navigation,
                                OtherSettingsPage, ProjectListPage, StartPage, TypicalValuesPage,
                                open_project, project_file, save_project)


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
    # The arrangement is drawn: motor and mechanics, no element yet.
    source, width, height = page.drawing()
    expect(source.startswith("/tmp/") and source.endswith(".png"), f"the arrangement shows '{source}'")
    expect((width, height) == (365, 273), f"the arrangement's picture is {width} x {height}")
    expect(page.areas_on_drawing() == [], f"the chain without elements has areas {page.areas_on_drawing()}")


def check_areas_on_drawing(page, titles):
    """The element areas carry the titles in order from the motor, each inside the drawn picture
    and each right of the one before it."""
    areas = page.areas_on_drawing()
    expect([title for title, _ in areas] == titles, f"the drawing's areas are {areas}")
    previous_right = 0
    for title, (left, top, width, height) in areas:
        expect(left >= previous_right and left + width <= 365 and top >= 0 and top + height <= 273
               and width > 20 and height > 20, f"the area of {title} lies at {(left, top, width, height)}")
        previous_right = left + width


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
    check_areas_on_drawing(page, ["Gear 1"])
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
    check_areas_on_drawing(page, ["Gear 1", "Coupling 1"])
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
