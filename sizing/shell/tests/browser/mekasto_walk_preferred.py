"""mekasto_walk_preferred.py - the preferred types: the page opened from the start page, its
conditions refilling its lists, the road's drive made the preferred types, kept over a restart
and in a file of the user's own, and the road's search keeping to them."""

import os

from mekasto_walk_common import expect
from mekasto_walk_pages import FileDialogPage, MotorSearchPage, PreferredTypesPage
from mekasto_walk_projects import exit_button, start_page
from mekasto_walk_road import result_columns, road_axis_mechanics, road_phases_typed

# The road's first drive (the smallest frame that carries the axis, on the smallest controller):
# the types the user prefers.
ROAD_MOTOR = "SMP115C-2000-_"
ROAD_CONTROLLER = "DQS010-_-__"
# The file below the run's $XDG_CONFIG_HOME that the catalogue names for the preferred types.
PREFERRED_FILE = os.path.join("config", "Mekasto", "Mekasto.ipt")
# The user's own copy, saved and loaded through the file dialog (its folder "projects").
OWN_FILE = "my preferred types"


def as_a_new_user(folder):
    """The part starts as a user who never chose preferred types: what an earlier run of the part
    left in the work folder's user settings (the preferred-types file, the INI file with the use
    switch) goes before the program starts. folder is the program's copy in the work folder."""
    settings = os.path.join(os.path.dirname(folder), os.path.dirname(PREFERRED_FILE))
    for name in (os.path.basename(PREFERRED_FILE), "Mekasto.ini"):
        path = os.path.join(settings, name)
        if os.path.exists(path):
            os.remove(path)


def preferred_file_text(walk):
    path = os.path.join(walk.program.work, PREFERRED_FILE)
    expect(os.path.exists(path), f"no preferred-types file at {path}")
    with open(path, encoding="latin-1") as stream:
        return stream.read()


def snapshot_of_the_lists(walk, name):
    """A screenshot of the page's two lists and their buttons (below the conditions)."""
    if walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('preferred-actual').scrollIntoView()")
    walk.snapshot(name)


def preferred_types_opened(walk):
    """The start page's "Preferred types" opens the page on the catalogue's default servo family
    without a fan, every frame size: its motors, then its drive controllers; no preferred type
    yet, and their use off."""
    page = PreferredTypesPage(walk)
    page.open()
    conditions = page.conditions()
    expected = {"Kind of motor": "Rotary motors", "Motor cooling": "Without fan", "Motor family": "SMP",
                "Drive family": "DQ-Servo", "Frame size": "All", "Mains voltage": "400 V mains"}
    for label, value in expected.items():
        expect(conditions[label] == value, f"'{label}' shows '{conditions[label]}', not '{value}'")
    actual = page.actual()
    motors = [entry for entry in actual if entry.startswith("SMP")]
    expect(motors and actual[:len(motors)] == motors, f"the catalogue's list does not start with its motors: {actual}")
    expect(all(entry.startswith("DQS") for entry in actual[len(motors):]) and len(actual) > len(motors),
           f"after the motors the list holds {actual[len(motors):]}, not the family's DQS controllers")
    expect(ROAD_MOTOR in motors and ROAD_CONTROLLER in actual, f"the list offers no {ROAD_MOTOR} or {ROAD_CONTROLLER}")
    expect("All" not in actual and "_ALL_" not in actual, "the list shows the wildcard")
    expect(page.preferred() == [], f"a new user has the preferred types {page.preferred()}")
    walk.browser.assert_text("No preferred types yet.")
    expect(not page.in_use(), "preferred types are in use from the start")
    walk.snapshot("opened")


def preferred_types_family_refills(walk):
    """Another motor family offers its own drive family, and the list its own motors and
    controllers; back on the servo family and its single-axis drive family, one frame size
    narrows the motors to it."""
    page = PreferredTypesPage(walk)
    page.choose("Motor family", "ASM")
    expect(page.condition("Drive family") == "DQ-Kompakt", f"ASM runs on '{page.condition('Drive family')}'")
    actual = page.actual()
    expect(actual and all(entry.startswith(("ASM", "DQC")) for entry in actual),
           f"the asynchronous family lists {actual}")
    expect(any(entry.startswith("ASM") for entry in actual), f"the asynchronous family lists no motor: {actual}")
    walk.snapshot("asynchronous-family")
    page.choose("Motor family", "SMP")
    # DQ-Kompakt is not a drive family of SMP: the second of its two (DQ-Servo, DQ-Mehrachs) is
    # taken, as for every condition whose value is no longer offered; the user picks the first.
    expect(page.condition("Drive family") == "DQ-Mehrachs", f"SMP is on '{page.condition('Drive family')}'")
    page.choose("Drive family", "DQ-Servo")
    page.choose("Frame size", "SMP115")
    motors = [entry for entry in page.actual() if entry.startswith("SMP")]
    expect(motors and all(entry.startswith("SMP115") for entry in motors), f"frame 115 lists the motors {motors}")
    expect(ROAD_MOTOR in motors, f"frame 115 does not list {ROAD_MOTOR}")
    snapshot_of_the_lists(walk, "frame-115")


def preferred_types_road_types_added(walk):
    """The road's motor and controller chosen together and added: the preferred list shows the
    motor first; "Use preferred types" ticked and "Apply" go back to the start page, and the
    preferred-types file below the user's settings holds both."""
    page = PreferredTypesPage(walk)
    page.add(ROAD_CONTROLLER, ROAD_MOTOR)
    expect(page.preferred() == [ROAD_MOTOR, ROAD_CONTROLLER], f"the preferred list shows {page.preferred()}")
    page.use(True)
    expect(page.in_use(), "the use of preferred types is not ticked")
    snapshot_of_the_lists(walk, "road-types-preferred")
    page.apply()
    walk.browser.assert_heading("Welcome to Mekasto")
    text = preferred_file_text(walk)
    for item in (ROAD_MOTOR, ROAD_CONTROLLER):
        expect(f"<Item>{item}</Item>" in text, f"the preferred-types file holds no {item}:\n{text}")
    motors = text.index("<Motors>")
    regulators = text.index("<Regulators>")
    expect(motors < text.index(ROAD_MOTOR) < regulators < text.index(ROAD_CONTROLLER),
           f"the file does not hold the motor among its motors and the controller among its controllers:\n{text}")


def preferred_types_after_the_restart(walk):
    """Exit, and the program started again on the same folder: the page shows the preferred types
    and their use as they were accepted."""
    exit_button(walk)
    errors = walk.program.error_lines()
    expect(not errors, "the first run's log holds error lines:" + "".join(f"\n  {line}" for line in errors))
    walk.program.start(fresh=False)
    start_page(walk)
    page = PreferredTypesPage(walk)
    page.open()
    expect(page.preferred() == [ROAD_MOTOR, ROAD_CONTROLLER], f"after the restart the page shows {page.preferred()}")
    expect(page.in_use(), "after the restart the preferred types are not in use")
    snapshot_of_the_lists(walk, "after-the-restart")


def preferred_types_own_file(walk):
    """"Save preferred types" writes them to a file of the user's choice; the controller removed,
    "Load preferred types" of that file brings it back; a file that is no file of preferred types
    is refused with its message and changes nothing. "Apply" keeps what the page shows."""
    page = PreferredTypesPage(walk)
    walk.browser.click("Save preferred types …")
    dialog = FileDialogPage(walk)
    dialog.check("Save preferred types …")
    dialog.type_name(OWN_FILE)
    dialog.confirm("Save")
    page.check()
    expect(page.message() == "", f"saving the preferred types says '{page.message()}'")
    saved = os.path.join(walk.program.folder, "projects", OWN_FILE + ".ipt")
    expect(os.path.exists(saved), f"no file {saved}")
    page.remove(ROAD_CONTROLLER)
    expect(page.preferred() == [ROAD_MOTOR], f"after removing the controller the page shows {page.preferred()}")
    walk.browser.click("Load preferred types …")
    dialog.check("Load preferred types …")
    expect(OWN_FILE + ".ipt" in dialog.files(), f"the dialog offers {dialog.files()}")
    dialog.pick(OWN_FILE + ".ipt")
    dialog.confirm("Open")
    page.check()
    expect(page.preferred() == [ROAD_MOTOR, ROAD_CONTROLLER], f"the loaded file gives {page.preferred()}")
    # A file of another kind under the ending: refused, the page keeps its types.
    with open(os.path.join(walk.program.folder, "projects", "not preferred.ipt"), "w", encoding="utf-8") as stream:
        stream.write('<?xml version="1.0"?>\n<Project><Motors><Item>SMP040A-3000-_</Item></Motors></Project>\n')
    walk.browser.click("Load preferred types …")
    dialog.pick("not preferred.ipt")
    dialog.confirm("Open")
    page.check()
    expect(page.message() == "The file is no file of preferred types.", f"the foreign file says '{page.message()}'")
    expect(page.preferred() == [ROAD_MOTOR, ROAD_CONTROLLER], f"the refused file left {page.preferred()}")
    walk.snapshot("foreign-file-refused")
    page.apply()
    walk.browser.assert_heading("Welcome to Mekasto")


def preferred_types_road_search(walk):
    """The road's axis searched with the preferred types in use: every drive found is the
    preferred motor on the preferred controller."""
    road_axis_mechanics(walk)
    road_phases_typed(walk)
    walk.browser.click("Next")
    page = MotorSearchPage(walk)
    page.check()
    walk.browser.click("Search for drives")
    page.check()
    columns, count = result_columns(walk)
    expect(count > 1, f"the search with the preferred types found no drive: {columns}")
    for row in range(1, count):
        expect(columns["Motor"][row] == ROAD_MOTOR, f"row {row} shows the motor '{columns['Motor'][row]}'")
        expect(columns["Controller"][row].startswith(ROAD_CONTROLLER[:6]),
               f"row {row} shows the controller '{columns['Controller'][row]}'")
    if walk.screenshots:
        walk.browser.driver.execute_script("document.getElementById('MOTORS').scrollIntoView()")
    walk.snapshot("road-search-with-preferred-types")


def preferred_types_files_in_server_mode(walk):
    """In server mode the page's load and save only say that the server version has no such files,
    and the preferred types stay as they were; "Cancel" goes back to the start page."""
    page = PreferredTypesPage(walk)
    page.open()
    before = page.preferred()
    for button, message in (("Load preferred types …", "The server version cannot load preferred types."),
                            ("Save preferred types …", "The server version cannot save preferred types.")):
        walk.browser.click(button)
        page.check()
        expect(page.message() == message, f"'{button}' in server mode says '{page.message()}'")
        expect(page.preferred() == before, f"'{button}' in server mode changed the preferred types to {page.preferred()}")
    walk.snapshot("server-mode-files")
    walk.browser.click("Cancel")
    walk.browser.assert_heading("Welcome to Mekasto")
