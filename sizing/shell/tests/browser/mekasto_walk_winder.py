"""mekasto_walk_winder.py - the winder's motion profile: a winder axis taken to its winding profile,
its three values accepted at 0 and refused when negative, the summary the report prints, and the
motor search, which is not there yet for a winder."""

from mekasto_walk_common import expect
from mekasto_walk_pages import (ApplicationSelectionPage, MechanicsKindPage, Navigation, ProjectListPage,
                                WinderProfilePage)

STEP_NOT_AVAILABLE = "This step is not available yet in this version."


def winder_profile(walk):
    """From any page with the navigation strip: a new axis "Winder" with "Winding profile", its
    mechanics (a roll of 800 mm, a web of 1200 mm) and "Next" to the winding profile. A new page
    shows 0 s, 0 m/s and 0 s, and its summary says so in the report's units (the path velocity in
    m/min); the motor selection names no requirements yet, and the page says that. "Next" with all
    three at 0 is accepted, and the page says the motor search is not there yet. A negative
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
    expect(page.requirements_note().startswith("The motor selection of the winder names no requirements yet"),
           f"the requirements say '{page.requirements_note()}'")
    walk.snapshot("winder-new")

    # All three at 0 pass the check; the step after the page is not there yet.
    page.next()
    page.check()
    expect(page.message() == STEP_NOT_AVAILABLE, f"Next with three zeros says '{page.message()}'")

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
    page.next()
    page.check()
    expect(page.message() == STEP_NOT_AVAILABLE, f"Next with valid values says '{page.message()}'")
    walk.snapshot("winder-next-not-available")

    page.back()
    walk.browser.assert_heading("Mechanics")
    mechanics.next()
    page.check()
    values = page.values()
    expect(values == {"Acceleration time": ("2", "s"), "Path velocity": ("30", "m/min"), "Brake time": ("3", "s")},
           f"the winding profile opened again shows {values}")
    page.cancel()
    walk.browser.assert_heading("Project organisation")
