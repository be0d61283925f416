"""mekasto_walk_quick.py - an axis sized by relative power-on time: a belt-and-pulley axis taken to
its quick profile, the six phase colours and the bar picture, shares that do not add up refused,
the motor search of the quick profile with the values worked out by hand, and a linear motor's
quick profile.

The belt axis is the road's mechanics (a 50 mm pulley of 0.0001 kg m² moving 10 kg, η 0.9). Its
cycle: 10 % accelerating and 10 % braking at 2 m/s² between standstill and the speed gear's 2 m/s,
40 % in the speed gear, 40 % working at 1 m/s against 1 Nm. With the catalogue's simulated motor of
0.0002 kg m²:
  motor speeds n = v / (π D) · 60: 763.944 1/min at 2 m/s, 381.972 1/min at 1 m/s;
  average speed 381.972 · 0.4 + 763.944 · 0.4 + 763.944 · 0.1 / 2 · 2 = 534.761 1/min;
  load inertia J_L = 0.0001 + 10 · 0.025² = 0.00635 kg m²;
  α = 2 / 0.025 = 80 rad/s²: accelerating (J_L / η + J_M) α = 0.580444 Nm, braking
  (J_L η + J_M) α = 0.4732 Nm against the motion;
  effective torque (0.580444² · 0.1 + 0.4732² · 0.1 + 1² · 0.4)^0.5 = 0.675339 Nm, maximum 1 Nm."""

from mekasto_walk_common import close_to, expect, fetch, number_in, png_size
from mekasto_walk_pages import (BELT, LINEAR_MOTOR, ApplicationSelectionPage, MechanicsPage, MotorSearchPage,
                                Navigation, ProjectListPage, QuickProfilePage)
from mekasto_walk_road import result_columns

POWER_ON_TIME = "Relative power-on time"
ROTATIVE_HEADING = "Quick profile of the linear axis (relative power-on time)"
LINEAR_HEADING = "Quick profile of the linear motor (relative power-on time)"
PROFILE_SIZE = (630, 300)
SWATCH_SIZE = (24, 12)
QUICK_REQUIRED = {"AVERAGE_SPEED": 534.761, "MAXIMUM_SPEED": 763.944, "MAXIMUM_INERTIA": 0.00635,
                  "EFFECTIVE_TORQUE": 0.675339, "MAXIMUM_TORQUE": 1.0}
SHARES_NOT_100 = "The shares of the six kinds of phase do not add up to 100 %."


def new_power_on_time_axis(walk, mechanics):
    """A new project's axis of the mechanics with the relative power-on time, on its mechanics
    page."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_project()
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.check()
    selection.choose_mechanics(mechanics)
    selection.choose_profile(POWER_ON_TIME)
    selection.next()
    page = MechanicsPage(walk)
    page.check(mechanics)
    return page


def check_picture(page, image, size):
    """The picture is a PNG of the size, served by the program and loaded by the browser."""
    picture = page.picture(image)
    expect(not picture.endswith("leer.gif"), f"the picture {image} is '{picture}'")
    kind, body = fetch(picture)
    expect(kind.startswith("image/png"), f"the picture {image} is served as '{kind}'")
    expect(png_size(body) == size, f"the picture {image} is {png_size(body)} pixels, not {size}")
    expect(page.shown_size(image) == size, f"the browser loaded {image} as {page.shown_size(image)}")


def qp_belt_axis_to_its_page(walk):
    """"Linear axis: belt and pulley" with "Relative power-on time", the road's mechanics and "Next":
    the quick profile of a linear axis on a rotary motor, all shares 0, six colour swatches and the
    bar picture of 630 x 300 pixels."""
    mechanics = new_power_on_time_axis(walk, BELT)
    mechanics.enter(BELT, "Moved mass", "10", "kg")
    mechanics.enter(BELT, "Pulley diameter", "50", "mm")
    mechanics.enter(BELT, "Moment of inertia of the pulleys", "0.0001", "kg·m²")
    mechanics.enter(BELT, "Efficiency", "0.9")
    mechanics.apply()
    walk.browser.click("Next")
    page = QuickProfilePage(walk, ROTATIVE_HEADING)
    page.check()
    shares = page.shares()
    expect(set(shares.values()) == {"0"}, f"a new quick profile shows the shares {shares}")
    for swatch in QuickProfilePage.SWATCHES:
        check_picture(page, swatch, SWATCH_SIZE)
    check_picture(page, "PROFILE_IMAGE", PROFILE_SIZE)
    walk.snapshot("quick-profile-new")


def qp_shares_not_adding_up(walk):
    """The cycle typed with a working share of 30 %: the shares add up to 90 %, "Next" keeps the
    page and says so, with what was typed still in the fields."""
    page = QuickProfilePage(walk, ROTATIVE_HEADING)
    for share, value in (("Accelerating", "10"), ("Braking", "10"), ("Speed gear", "40"), ("Working", "30"),
                         ("Standstill with power", "0"), ("Standstill without power", "0")):
        page.enter(share, value)
    page.enter("Acceleration", "2", "m/s²")
    page.enter("Deceleration", "2", "m/s²")
    page.enter("Speed-gear speed", "2", "m/s")
    page.enter("Working speed", "1", "m/s")
    page.enter("Working torque", "1", "Nm")
    page.next()
    page.check()
    expect(page.message() == SHARES_NOT_100, f"Next with shares of 90 % says '{page.message()}'")
    expect(page.shares()["Working"] == "30", f"the refused shares show as {page.shares()}")
    expect(page.browser.read_value("Working torque") == "1", "the working torque typed is kept")
    walk.snapshot("quick-profile-refused")


def qp_motor_search(walk):
    """A working share of 40 %: "Next" opens the motor search with the values worked out by hand,
    and the search gives one row a drive it kept, each a rotary servo motor."""
    page = QuickProfilePage(walk, ROTATIVE_HEADING)
    page.enter("Working", "40")
    page.apply()
    page.check()
    expect(page.message() == "", f"Apply with shares of 100 % says '{page.message()}'")
    check_picture(page, "PROFILE_IMAGE", PROFILE_SIZE)
    walk.snapshot("quick-profile-values")
    # Below the fields, as a user scrolls to it: the bars of the cycle and what the motor must give.
    walk.browser.driver.execute_script("document.getElementById('PROFILE_IMAGE').scrollIntoView();")
    walk.snapshot("quick-profile-picture")
    page.next()
    search = MotorSearchPage(walk)
    search.check()
    for element, expected in QUICK_REQUIRED.items():
        shown = search.required(element)
        expect(close_to(shown, expected, 6), f"{element} shows {shown}, not {expected:g}")
    walk.browser.click("Search for drives")
    search.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"the search of the quick profile found no drive: {columns}")
    for row in range(1, count):
        expect(columns["Motor"][row].startswith("SMP"), f"row {row} shows the motor '{columns['Motor'][row]}'")
        for utilisation in ("Utilisation Meff [%]", "Utilisation Mmax [%]"):
            shown = number_in(columns[utilisation][row], utilisation)
            expect(0 < shown <= 100, f"row {row}: {utilisation} shows {shown}")
    walk.snapshot("quick-profile-search")
    walk.browser.click("Back")
    page.check()
    expect(page.shares()["Working"] == "40", f"back on the quick profile the shares are {page.shares()}")
    page.cancel()
    walk.browser.assert_heading("Project organisation")


def qp_linear_motor(walk):
    """A linear-motor axis with the relative power-on time opens the linear motor's quick profile,
    with the working force in place of the working torque; while the primary part moves, the
    effective travel is not asked for."""
    mechanics = new_power_on_time_axis(walk, LINEAR_MOTOR)
    mechanics.enter(LINEAR_MOTOR, "Moved mass", "20", "kg")
    mechanics.enter(LINEAR_MOTOR, "Number of moved motor parts", "1")
    mechanics.apply()
    walk.browser.click("Next")
    page = QuickProfilePage(walk, LINEAR_HEADING)
    page.check()
    for share, value in (("Accelerating", "10"), ("Braking", "10"), ("Speed gear", "40"), ("Working", "40")):
        page.enter(share, value)
    page.enter("Working force", "10", "N")
    page.apply()
    page.check()
    expect(page.message() == "", f"Apply on the linear motor's quick profile says '{page.message()}'")
    expect(page.browser.read_value("Working force") == "10", "the working force typed is kept")
    # The primary part moves (the mechanics' default): the effective travel is not asked for.
    travel = page.browser.driver.find_elements("name", QuickProfilePage.FIELDS + "EFFECTIVE_TRAVEL")
    expect(not travel, "the effective travel is asked for while the primary part moves")
    check_picture(page, "PROFILE_IMAGE", PROFILE_SIZE)
    walk.snapshot("quick-profile-linear")
    page.cancel()
    walk.browser.assert_heading("Project organisation")
