"""mekasto_walk_kinds.py - every kind of mechanics the application page offers, each opened,
filled and left, with its motor-shaft figures checked."""

from dataclasses import dataclass
from typing import Optional

from mekasto_walk_common import Step, expect, near
from mekasto_walk_pages import (ApplicationSelectionPage, KnifeProfilePage, MechanicsKindPage, MechanicsPage,
                                MotionProfilePage, Navigation, ProjectListPage, RotativeProfilePage,
                                WinderProfilePage, RollFeedPage)


# ---- The mechanics kinds, each reached through the application page ----

@dataclass
class MechanicsCase:
    name: str
    kind: str       # the mechanics kind and the motion profile as the application page names them
    profile: str
    heading: str
    values: list    # (group, quantity, text typed) in the page's units: the metric preset's mm, kg
    leave: str      # "Cancel" (the axis closed) or "Back" (to the application page, then its Cancel)
    motor_shaft: Optional[dict] = None  # quantity -> (number, unit) after Apply; None: no such lines
    derived: Optional[dict] = None  # (group, quantity) -> number of a derived line after Apply
    switch: str = ""  # a check box that rebuilds the page, ticked before the values are typed
    area: str = ""    # the one area of the arrangement picture the switch gives, clicked to select it


# The load at the motor shaft with no element in the chain, no friction, a horizontal axis:
#   wheel kinds (lever d / 2): J = m (d/2)^2, travel = pi d;
#   screw kinds (lever h / 2 pi): J = m (h / 2 pi)^2, travel = h;
#   rotary table: J = J_table + J_workpiece.
# The roller feed, the winder and the rotary knife show none: their load needs the motion profile.
MECHANICS_CASES = [
    # 12 kg, d = 50 mm: J = 12 * 0.025^2 = 0.0075 kg m^2 = 75 kg cm^2; travel = 157.080 mm.
    MechanicsCase("rack and pinion", "Linear axis: rack and pinion", "Standard profile, linear", "Mechanics",
                  [("Linear axis: rack and pinion", "Moved mass", "12"),
                   ("Linear axis: rack and pinion", "Pinion diameter", "50")], "Cancel",
                  {"Moment of inertia of the load": (75.0, "kg·cm²"), "Travel per motor revolution": (157.080, "mm")}),
    # 20 kg, h = 10 mm: J = 20 * (0.01 / 2 pi)^2 = 5.06606e-5 kg m^2 = 0.506606 kg cm^2.
    MechanicsCase("rotating spindle", "Linear axis: ball screw, rotating spindle", "Standard profile, linear",
                  "Mechanics", [("Linear axis: ball screw, rotating spindle", "Moved mass", "20"),
                                ("Linear axis: ball screw, rotating spindle", "Spindle lead", "10")], "Back",
                  {"Moment of inertia of the load": (0.506606, "kg·cm²"), "Travel per motor revolution": (10.0, "mm")}),
    # 8 kg, h = 20 mm: J = 8 * (0.02 / 2 pi)^2 = 8.10569e-5 kg m^2 = 0.810569 kg cm^2.
    MechanicsCase("rotating nut", "Linear axis: ball screw, rotating nut", "Standard profile, linear", "Mechanics",
                  [("Linear axis: ball screw, rotating nut", "Moved mass", "8"),
                   ("Linear axis: ball screw, rotating nut", "Spindle lead", "20")], "Cancel",
                  {"Moment of inertia of the load": (0.810569, "kg·cm²"), "Travel per motor revolution": (20.0, "mm")}),
    # 5 kg, d = 80 mm: J = 5 * 0.04^2 = 0.008 kg m^2 = 80 kg cm^2; travel = 251.327 mm.
    MechanicsCase("roll feed", "Linear axis: roll feed", "Standard profile, linear", "Mechanics",
                  [("Linear axis: roll feed", "Moved mass", "5"), ("Linear axis: roll feed", "Roll diameter", "80")],
                  "Cancel",
                  {"Moment of inertia of the load": (80.0, "kg·cm²"), "Travel per motor revolution": (251.327, "mm")}),
    # No rotating shaft: no load at a motor shaft.
    MechanicsCase("linear motor", "Linear axis: linear motor", "Standard profile, linear", "Mechanics",
                  [("Linear axis: linear motor", "Moved mass", "15")], "Back"),
    # J = 2 + 3 = 5 kg cm^2; a rotating load has no travel.
    MechanicsCase("rotary table", "Rotary table", "Standard profile, rotary", "Mechanics",
                  [("Table", "Moment of inertia of the table", "2"),
                   ("Workpiece on the table", "Moment of inertia of the workpiece", "3")], "Cancel",
                  {"Moment of inertia of the load": (5.0, "kg·cm²")}),
    MechanicsCase("roller feed", "Roller feed", "Intermittent feed", "Mechanics of the roller feed",
                  [("Roller feed and material", "Diameter of the feed rollers", "100"),
                   ("Roller feed and material", "Width of the material", "500"),
                   ("Straightening rollers", "Diameter of the straightening rollers", "80")], "Cancel",
                  switch="With straightening rollers before the feed rollers",
                  # i_straightening = i_feed * d_straightening / d_feed = 1 * 80 / 100
                  derived={("Straightening rollers", "Gear ratio to the straightening rollers"): 0.8}),
    MechanicsCase("winder", "Winder", "Winding profile", "Mechanics",
                  [("Web material", "Largest diameter of the roll", "800"), ("Web material", "Width of the web", "1200")],
                  "Back"),
    MechanicsCase("rotary knife", "Rotary knife", "Cutting profile of the knife", "Mechanics of the rotary knife",
                  [("Rotary knife", "Outer diameter of the knife roller", "300"),
                   ("Rotary knife", "Number of knives", "2")], "Cancel", switch="Gear G1", area="Gear"),
]


def mechanics_kind_page(walk, case):
    """From the project list: a new axis of the case's kind and profile, its mechanics page (with
    the case's check box ticked, which brings its lines), the typed values kept after "Apply" and
    the load at the motor shaft it shows; "Next" leads to the motion profile of a linear or rotary
    axis with the standard profile and to the winder's winding profile (whose "Back" returns), and
    for any other stays on the page and says that the motion profile is not there yet. A page with an arrangement picture (the rotary knife's) shows it without
    areas at first; the part ticked appears as an area, and a click on it selects it."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_axis()
    application = ApplicationSelectionPage(walk)
    application.choose_mechanics(case.kind)
    application.choose_profile(case.profile)
    application.next()
    walk.browser.assert_heading(case.heading)
    page = MechanicsKindPage(walk)
    if case.area:
        expect(page.picture_shown(), f"the {case.name} page shows no arrangement picture")
        expect(page.area_titles() == [], f"a new {case.name} offers the areas {page.area_titles()}")
    if case.switch:
        page.tick(case.switch)
    if case.area:
        expect(page.area_titles() == [case.area], f"with '{case.switch}' the picture offers {page.area_titles()}")
        page.select(case.area)
        expect(page.hint().startswith(f"Selected: {case.area}."),
               f"after a click on '{case.area}' the picture says '{page.hint()}'")
    for group, quantity, text in case.values:
        page.enter(group, quantity, text)
    page.apply()
    walk.browser.assert_heading(case.heading)
    for group, quantity, text in case.values:
        expect(page.value(group, quantity)[0] == text,
               f"'{quantity}' reads {page.value(group, quantity)} after Apply, not '{text}'")
    groups = page.groups()
    expect((MechanicsPage.MOTOR_SHAFT in groups) == (case.motor_shaft is not None),
           f"the {case.name} page's groups are {groups}")
    for quantity, (number, unit) in (case.motor_shaft or {}).items():
        shown = page.value(MechanicsPage.MOTOR_SHAFT, quantity)
        expect(near(shown[0], number) and shown[1] == unit,
               f"'{quantity}' at the motor shaft shows {shown}, not {number:g} {unit}")
    for (group, quantity), number in (case.derived or {}).items():
        shown = page.value(group, quantity)
        expect(near(shown[0], number), f"'{quantity}' shows {shown}, not {number:g}")
    page.next()
    profile_pages = {"Standard profile, linear": MotionProfilePage, "Standard profile, rotary": RotativeProfilePage,
                     "Winding profile": WinderProfilePage, "Cutting profile of the knife": KnifeProfilePage,
                     "Intermittent feed": RollFeedPage}
    if case.profile in profile_pages:
        # The standard profiles of linear and rotary axes, the winder's and the roll feed's
        # profiles have their pages; "Back" there returns.
        profile_pages[case.profile](walk).check()
        walk.browser.click("Back")
        walk.browser.assert_heading(case.heading)
        return
    walk.browser.assert_heading(case.heading)
    expect(page.message().startswith(MechanicsKindPage.NOT_AVAILABLE),
           f"Next on the {case.name} page says '{page.message()}'")


def mechanics_kind_left(walk, case):
    """The page left by the case's way out: Cancel closes the axis and shows the project list;
    Back returns to the application page, whose Cancel then goes to the project list."""
    page = MechanicsKindPage(walk)
    if case.leave == "Back":
        page.back()
        walk.browser.assert_title("Choose the application - Mekasto")
        walk.browser.click("Cancel")
    else:
        page.cancel()
    walk.browser.assert_heading("Project organisation")


def mechanics_kind_steps():
    steps = []
    for case in MECHANICS_CASES:
        steps.append(Step(f"{case.name}: mechanics page", lambda walk, case=case: mechanics_kind_page(walk, case)))
        steps.append(Step(f"{case.name}: {case.leave.lower()} to the project list",
                          lambda walk, case=case: mechanics_kind_left(walk, case)))
    return steps
