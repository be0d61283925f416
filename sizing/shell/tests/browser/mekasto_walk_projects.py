"""mekasto_walk_projects.py - the walk's steps on projects and files: new, save, save as, open,
delete, the file dialog pages, axis names, downloads, the server mode's named files and Exit."""

import os
import re
import time

from mekasto_browser import WalkFailure
from mekasto_walk_common import expect, read_xml_file
from mekasto_walk_pages import (AddressesPage, ApplicationSelectionPage, BELT, FileDialogPage, Navigation,
                                OtherSettingsPage, PROJECT_ENDING, ProjectListPage, StartPage, open_project,
                                project_file, save_project)


# ---- The steps ----

def start_page(walk):
    page = StartPage(walk)
    page.open()
    page.check("Welcome to Mekasto", walk.version)
    page.active_project("unnamed")


def new_project(walk):
    Navigation(walk).go("Project organisation")
    walk.browser.assert_heading("Project organisation")
    ProjectListPage(walk).new_project()
    StartPage(walk).active_project("unnamed")


def new_axis(walk):
    """A new axis from the start page opens the application selection; "Next" without a choice is
    refused with the page's message, and a mechanics kind leaves open only its motion profiles."""
    Navigation(walk).go("Start")
    walk.browser.click("New axis")
    page = ApplicationSelectionPage(walk)
    page.check()
    page.next()
    walk.browser.assert_heading("Choose the application")
    expect(walk.browser.read_text("message") == "Please choose a mechanics kind.",
           f"'Next' without a choice says '{walk.browser.read_text('message')}'")
    page.choose_mechanics("Linear axis: belt and pulley")
    offered = page.open_profiles()
    expect(offered == ["Standard profile, linear", "Relative power-on time", "Flying cut-off"],
           f"belt and pulley leaves open the profiles {offered}")
    # Back on the project list, the axis is still the one being defined: the next step saves it.
    page.back()
    walk.browser.assert_heading("Project organisation")


def enter_in_an_axis_name(walk):
    """Enter in the name cell of the axis table takes the names over, as "Apply names" does: the
    page stays the project list, and the cell and the choice of an axis show the typed name."""
    walk.browser.assert_heading("Project organisation")
    cells = walk.browser.driver.find_elements("css selector", "#DRIVES input[type=text]")
    expect(cells, "the axis table has no name cell")
    cell = cells[0].get_attribute("id")
    walk.browser.type_into(cell, "Walk axis")
    walk.browser.press_enter(cell)
    walk.browser.assert_heading("Project organisation")
    projects = ProjectListPage(walk)
    expect(projects.axis_name(1) == "Walk axis", f"after Enter the name cell shows '{projects.axis_name(1)}'")
    choices = walk.browser.read_text("*.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED")
    expect("1 Walk axis" in choices, f"after Enter the choice of an axis offers '{choices}'")


def enter_applies_a_settings_page(walk):
    """Enter in a field of a settings page applies it, as its "Apply" does: the start page follows
    and the value typed is kept."""
    Navigation(walk).go("Other settings")
    page = OtherSettingsPage(walk)
    walk.browser.type_into("Maximum number of search results", "45")
    walk.browser.press_enter("Maximum number of search results")
    StartPage(walk).check("Welcome to Mekasto", walk.version)
    Navigation(walk).go("Other settings")
    expect(page.max_search_results() == "45", f"the setting sent by Enter came back as '{page.max_search_results()}'")
    page.set_max_search_results(40)


def save_with_new_axis(walk):
    """Saved with the axis being defined, under a name typed into the dialog: the project takes
    the name, and its file is in the project folder."""
    walk.saved_name = "Walk project"
    expect(save_project(walk, walk.saved_name, button="Save with the new axis"), "saving asked for no name")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(walk.saved_name)
    expect(os.path.isfile(project_file(walk, walk.saved_name)), f"no file for '{walk.saved_name}'")


def save_as(walk):
    """"Save as" asks again and offers the project's name; the copy gets a name of its own."""
    walk.copy_name = "Walk copy"
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.check("Save as")
    expect(dialog.name() == walk.saved_name + PROJECT_ENDING, f"save as offers the name '{dialog.name()}'")
    dialog.type_name(walk.copy_name)
    dialog.confirm("Save")
    StartPage(walk).active_project(walk.copy_name)
    for name in (walk.saved_name, walk.copy_name):
        expect(os.path.isfile(project_file(walk, name)), f"no file for '{name}'")


NO_AXES = "The project has no finished axis yet."


def new_project_again(walk):
    ProjectListPage(walk).new_project()
    StartPage(walk).active_project("unnamed")
    axes = ProjectListPage(walk).axes()
    expect(axes == [], f"the new project has axes: {axes}")
    # The empty table and choice say why they are empty.
    expect(walk.browser.read_text("axis-count") == NO_AXES,
           f"the project without axes says '{walk.browser.read_text('axis-count')}'")


def open_saved(walk):
    open_project(walk, walk.saved_name)
    StartPage(walk).active_project(walk.saved_name)
    axes = ProjectListPage(walk).axes()
    expect(len(axes) == 1, f"the opened project has {len(axes)} axes, not the one it was saved with: {axes}")
    expect(NO_AXES not in walk.browser.read_text(), "the project with an axis says it has none")


def address_typed_again(walk):
    # A fresh request without the session's ids, as from the address bar or a bookmark, comes
    # back to the session and its open project instead of a new one.
    page = StartPage(walk)
    page.open()
    page.check("Welcome to Mekasto", walk.version)
    page.active_project(walk.saved_name)


def delete_the_copy(walk):
    """In desktop mode the project list shows no list of saved projects (that is the server's):
    its files are opened from the project group's "Open", whose dialog offers both saved files;
    a cancelled open keeps the project."""
    page = ProjectListPage(walk)
    for absent in ("saved", "IDC_PROJEKT_LOESCHEN_BUTTON", "*.PROJECT.SETTINGS.SEL_PROJEKT"):
        expect(not walk.browser.driver.find_elements("id", absent), f"the desktop project list shows '{absent}'")
    expect("Saved projects" not in walk.browser.read_text(), "the desktop project list names saved projects")
    group = walk.browser.driver.find_element("id", "project-actions")
    expect(group.find_elements("id", "IDC_OEFFNEN_BUTTON"), "the project group has no 'Open'")
    walk.snapshot("desktop-project-list")
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    dialog = FileDialogPage(walk)
    offered = dialog.files()
    expected = sorted(name + PROJECT_ENDING for name in (walk.saved_name, walk.copy_name))
    expect(offered == expected, f"the open dialog offers {offered}, not {expected}")
    dialog.cancel()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(walk.saved_name)
    expect(len(page.axes()) == 1, f"cancelling the open left the axes {page.axes()}")


# ---- Project files through the file dialog page ----

# A name with umlauts, blanks and "&": the file, the project and its line keep it as typed.
TWO_AXES = "Zwei Achsen ÄÖÜ & Co"
FIRST_AXIS = "Erste Achse"


def axis_started_and_left(walk):
    """A new belt-and-pulley axis from the project list, left with "Back": the project list's
    save then keeps it as the axis being defined."""
    walk.browser.click("New axis")
    page = ApplicationSelectionPage(walk)
    page.choose_mechanics(BELT)
    page.back()
    walk.browser.assert_heading("Project organisation")


def files_saved_by_name(walk):
    """A project saved for the first time asks for its name: the dialog offers "unnamed.zav" in an
    empty project folder; the name typed without its ending gets it, and the project is named so."""
    Navigation(walk).go("Project organisation")
    ProjectListPage(walk).new_project()
    axis_started_and_left(walk)
    walk.browser.click("Save with the new axis")
    dialog = FileDialogPage(walk)
    dialog.check("Save")
    expect(dialog.name() == "unnamed.zav", f"the dialog offers the name '{dialog.name()}'")
    expect(dialog.files() == [], f"the empty project folder offers {dialog.files()}")
    walk.browser.assert_text("The folder holds no file of this type yet.")
    dialog.type_name(FIRST_AXIS)
    walk.snapshot("save-dialog")
    dialog.confirm("Save")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(FIRST_AXIS)
    expect(os.path.isfile(project_file(walk, FIRST_AXIS)), f"no file for '{FIRST_AXIS}'")


def files_two_axes_saved(walk):
    """The saved project opened from the list, a second axis started, and the project saved with
    it under the name with umlauts, blanks and "&" (a save with the axis being defined always
    asks), Enter in the name field saving: the file holds both axes."""
    open_project(walk, FIRST_AXIS)
    expect(len(ProjectListPage(walk).axes()) == 1, f"the opened project has the axes {ProjectListPage(walk).axes()}")
    axis_started_and_left(walk)
    walk.browser.click("Save with the new axis")
    dialog = FileDialogPage(walk)
    dialog.check("Save")
    expect(dialog.name() == FIRST_AXIS + PROJECT_ENDING, f"the dialog offers the name '{dialog.name()}'")
    expect(dialog.files() == [FIRST_AXIS + PROJECT_ENDING], f"the dialog offers the files {dialog.files()}")
    dialog.type_name(TWO_AXES)
    dialog.press_enter()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    with open(project_file(walk, TWO_AXES), encoding="utf-8") as saved:
        text = saved.read()
    expect(TWO_AXES.replace("&", "&amp;") in text, f"the file does not hold the name '{TWO_AXES}'")
    expect(saved_axis_count(text) == 2, f"the file counts {saved_axis_count(text)} axes, not two")


def files_two_axes_named(walk):
    """The project opened again from its file (the axis saved while being defined is a row of the
    table only then), its two axes named in the name cells and taken over by "Apply names", and
    the project saved under its name with them."""
    projects = ProjectListPage(walk)
    open_project(walk, TWO_AXES)
    StartPage(walk).active_project(TWO_AXES)
    expect(len(projects.axes()) == 2, f"the project shows the axes {projects.axes()}, not two")
    for position, name in enumerate(AXIS_NAMES, start=1):
        projects.name_axis(position, name)
    projects.apply_names()
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after 'Apply names' the cells show {shown}")
    expect(not save_project(walk), "saving the opened project asked for a name")
    with open(project_file(walk, TWO_AXES), encoding="utf-8") as saved:
        text = saved.read()
    for name in AXIS_NAMES:
        expect(f">{name}<" in text, f"the saved file does not hold the axis name '{name}'")


def saved_axis_count(text):
    """The axis count of a project file's text (its DRIVE_COUNT item), None without one."""
    found = re.search(r'<item name="DRIVE_COUNT">\s*<value type="\d+">(\d+)</value>', text)
    return int(found.group(1)) if found else None


def files_saved_again(walk):
    """"Save" of a project opened from its file writes that file without asking, both axes in it."""
    path = project_file(walk, TWO_AXES)
    before = os.stat(path).st_mtime_ns
    time.sleep(0.05)
    expect(not save_project(walk), "saving the project again asked for a name")
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    expect(os.stat(path).st_mtime_ns != before, "saving again did not write the file")
    with open(path, encoding="utf-8") as saved:
        count = saved_axis_count(saved.read())
    expect(count == 2, f"the file saved again counts {count} axes, not two")
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    for name in AXIS_NAMES:
        expect(f">{name}<" in text, f"the file saved again does not hold the axis name '{name}'")
    expect(sorted(os.listdir(os.path.dirname(path))) == sorted([FIRST_AXIS + PROJECT_ENDING, TWO_AXES + PROJECT_ENDING]),
           f"the project folder holds {os.listdir(os.path.dirname(path))}")


DAMAGED_FILE = "damaged"
# The lines the program logs when it refuses the damaged file: the file named, and the reader's
# reason (the document ends inside an element).
DAMAGED_FILE_LINES = [re.compile(re.escape(DAMAGED_FILE + PROJECT_ENDING)),
                      re.compile(r"QNirrXMLParser::execParser\(\): parse error")]


def files_damaged_file_keeps_the_project(walk):
    """A project file cut in half (as a full disk or a copy broken off leaves it) opened over the
    open project: the page says "The project cannot be opened." and the project stays, with its
    name and both axes; the log says which file was refused."""
    saved = project_file(walk, TWO_AXES)
    damaged = project_file(walk, DAMAGED_FILE)
    with open(saved, "rb") as stream:
        content = stream.read()
    with open(damaged, "wb") as stream:
        stream.write(content[:len(content) // 2])
    open_project(walk, DAMAGED_FILE)
    walk.browser.assert_heading("Project organisation")
    walk.browser.assert_text("The project cannot be opened.")
    StartPage(walk).active_project(TWO_AXES)
    projects = ProjectListPage(walk)
    shown = [projects.axis_name(position) for position in range(1, len(projects.axes()) + 1)]
    expect(shown == AXIS_NAMES, f"after the refused open the project names its axes {shown}")
    walk.snapshot("damaged-file-refused")
    expect(f"[PROJECTS: the project '{damaged}' cannot be opened; the open project stays]" in walk.program.read_log(),
           "the log does not say which file was refused")
    os.remove(damaged)
    walk.expected_error_lines = DAMAGED_FILE_LINES


def files_program_restarted(walk):
    """Exit, and the program started again on the same folder: a new, unnamed project; the hidden
    file a save killed while it wrote would leave is gone. The new run starts its log anew, so the
    first run's log is checked here (the lines a step expected, as for the damaged file it opened,
    excepted)."""
    exit_button(walk)
    expected = getattr(walk, "expected_error_lines", [])
    errors = [line for line in walk.program.error_lines() if not any(pattern.search(line) for pattern in expected)]
    expect(not errors, "the first run's log holds error lines:" + "".join(f"\n  {line}" for line in errors))
    # What a save killed while it wrote leaves beside its file: the start removes it.
    leftover = os.path.join(os.path.dirname(project_file(walk, TWO_AXES)), f".{TWO_AXES}{PROJECT_ENDING}.Kil1ed")
    with open(leftover, "w", encoding="utf-8") as stream:
        stream.write("<?xml version")
    walk.program.start(fresh=False)
    # The catalogue's start script removes it just after the server is ready: wait for its line.
    removed = "[APP: 1 temporary files of saves that were cut off removed from "
    walk.browser.wait_for(lambda: True if removed in walk.program.read_log() else None,
                          "the log does not say that the start removed the killed save's file")
    expect(not os.path.exists(leftover), "the start left the temporary file of a killed save")
    start_page(walk)


def files_opened_after_the_restart(walk):
    """The project picked from the open dialog's list by its name: both axes are on the list."""
    Navigation(walk).go("Project organisation")
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    dialog = FileDialogPage(walk)
    dialog.check("Open")
    expect(dialog.name() == "", f"the open dialog offers the name '{dialog.name()}'")
    expected = sorted([FIRST_AXIS + PROJECT_ENDING, TWO_AXES + PROJECT_ENDING])
    expect(dialog.files() == expected, f"the open dialog offers {dialog.files()}, not {expected}")
    walk.browser.assert_text("Files of type: Projects (*.zav)")
    dialog.pick(TWO_AXES + PROJECT_ENDING)
    walk.snapshot("open-dialog")
    walk.browser.click("Cancel")
    open_project(walk, TWO_AXES)
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    projects = ProjectListPage(walk)
    axes = projects.axes()
    expect(len(axes) == 2, f"the opened project shows the axes {axes}, not two")
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after the restart the opened project names its axes {shown}")
    walk.snapshot("axis-names-after-the-restart")


def files_deleting_an_axis_asks(walk):
    """"Delete axis" on "Hub Z" asks first, naming the axis by its position and name; "No" keeps
    both axes and says so."""
    projects = ProjectListPage(walk)
    projects.delete_axis("2 Hub Z")
    question = projects.delete_question()
    expect(question is not None, "'Delete axis' asked nothing")
    expect("Delete the axis?" in question and "2 Hub Z" in question, f"the page asks '{question}'")
    expect(len(projects.axes()) == 2, f"asking deleted an axis: {projects.axes()}")
    walk.snapshot("delete-axis-question")
    projects.answer_delete(False)
    expect(projects.delete_question() is None, "the question stays after 'No'")
    expect(projects.delete_note() == "No axis was deleted.", f"after 'No' the page says '{projects.delete_note()}'")
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"'No' left the axes {shown}")


def files_yes_deletes_the_asked_axis(walk):
    """Asked about "Hub Z", then "Vorschub X" chosen before "Yes": the axis the question named
    goes, the other stays chosen, and the page says which went. A save keeps the one axis left."""
    projects = ProjectListPage(walk)
    projects.delete_axis("2 Hub Z")
    walk.browser.choose("Choose an axis", "1 Vorschub X")
    projects.answer_delete(True)
    expect(projects.delete_question() is None, "the question stays after 'Yes'")
    expect(projects.delete_note() == "Axis deleted: 2 Hub Z", f"after 'Yes' the page says '{projects.delete_note()}'")
    axes = projects.axes()
    expect(len(axes) == 1 and projects.axis_name(1) == "Vorschub X", f"after 'Yes' the project has the axes {axes}")
    walk.browser.assert_text("Active axis: Vorschub X")
    walk.snapshot("axis-deleted")
    path = project_file(walk, TWO_AXES)
    expect(not save_project(walk), "saving the opened project asked for a name")
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    expect(saved_axis_count(text) == 1, f"the saved file counts {saved_axis_count(text)} axes, not one")
    expect(">Vorschub X<" in text and ">Hub Z<" not in text, "the saved file does not hold just 'Vorschub X'")


def files_save_as_over_a_file_asks(walk):
    """"Save as" over an existing file asks first; "No" goes back to the dialog and leaves the file
    byte for byte, and "Cancel" then leaves the project as it was."""
    path = project_file(walk, FIRST_AXIS)
    with open(path, "rb") as stream:
        kept = stream.read()
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.check("Save as")
    expect(dialog.name() == TWO_AXES + PROJECT_ENDING, f"save as offers the name '{dialog.name()}'")
    dialog.pick(FIRST_AXIS + PROJECT_ENDING)
    expect(dialog.name() == FIRST_AXIS + PROJECT_ENDING, f"picking the file put '{dialog.name()}' into the name field")
    dialog.confirm("Save")
    question = dialog.question()
    expect(question == f'"{FIRST_AXIS}.zav" exists already. Do you want to replace it?', f"the dialog asks '{question}'")
    walk.snapshot("replace-question")
    dialog.answer(yes=False)
    dialog.check("Save as")
    dialog.cancel()
    walk.browser.assert_heading("Project organisation")
    StartPage(walk).active_project(TWO_AXES)
    expect(len(ProjectListPage(walk).axes()) == 2, f"the cancelled save as left {ProjectListPage(walk).axes()}")
    with open(path, "rb") as stream:
        expect(stream.read() == kept, f"'No' changed {path}")


def files_cancel_changes_nothing(walk):
    """The open dialog cancelled: the project, its axes and its files stay as they were."""
    files = sorted(os.listdir(os.path.dirname(project_file(walk, TWO_AXES))))
    walk.browser.click("IDC_OEFFNEN_BUTTON")
    FileDialogPage(walk).cancel()
    StartPage(walk).active_project(TWO_AXES)
    expect(len(ProjectListPage(walk).axes()) == 2, f"the cancelled open left {ProjectListPage(walk).axes()}")
    expect(sorted(os.listdir(os.path.dirname(project_file(walk, TWO_AXES)))) == files, "cancelling changed the folder")


def files_name_with_a_slash_refused(walk):
    """A name that would lead into another folder is refused with a message; the dialog stays."""
    walk.browser.click("Save as")
    dialog = FileDialogPage(walk)
    dialog.type_name("../elsewhere/Projekt")
    dialog.confirm("Save")
    dialog.check("Save as")
    expect(dialog.message() == 'A file name may not contain "/", "\\", ".." or control characters.',
           f"the refused name says '{dialog.message()}'")
    dialog.type_name("a/b")
    dialog.confirm("Save")
    expect(dialog.message() == 'A file name may not contain "/", "\\", ".." or control characters.',
           f"the name with a slash says '{dialog.message()}'")
    walk.snapshot("refused-name")
    dialog.cancel()
    StartPage(walk).active_project(TWO_AXES)
    expect(not os.path.exists(os.path.join(walk.program.folder, "elsewhere")), "the refused name made a folder")


def deleting_the_copy_asks(walk):
    """"Delete from the list" asks first, naming the entry; nothing has gone yet."""
    page = ProjectListPage(walk)
    page.delete_saved(walk.copy_name)
    question = page.delete_question()
    expect(question is not None, "'Delete from the list' asked nothing")
    expect("Delete the project?" in question, f"the page asks '{question}'")
    expect(walk.copy_name in question, f"the question '{question}' does not name '{walk.copy_name}'")
    expect(walk.copy_name in page.saved_projects(), f"asking took '{walk.copy_name}' off the list")


def no_keeps_the_copy(walk):
    page = ProjectListPage(walk)
    page.answer_delete(False)
    expect(page.delete_question() is None, "the question stays after 'No'")
    expect(walk.copy_name in page.saved_projects(), f"'No' took '{walk.copy_name}' off the list")
    expect(page.delete_note() == "Nothing was taken off the list.", f"after 'No' the page says '{page.delete_note()}'")


def yes_deletes_the_copy(walk):
    page = ProjectListPage(walk)
    page.delete_saved(walk.copy_name)
    page.answer_delete(True)
    expect(page.delete_question() is None, "the question stays after 'Yes'")
    expect(walk.copy_name not in page.saved_projects(), f"'{walk.copy_name}' is still offered")
    expect(walk.saved_name in page.saved_projects(), f"deleting the copy took '{walk.saved_name}' too")
    note = page.delete_note()
    expect(note.startswith(f"Taken off the list: {walk.copy_name} ("), f"after 'Yes' the page says '{note}'")


# ---- Server mode: the program names the files, and the catalogue database lists them ----

DESKTOP_MODE_LINE = 'setstring("INTERNETSERVERINCDMODE", "CATALOG", "true");'


def switch_to_server_mode(folder):
    """The copy's init.ob switched to server mode; a walk that cannot do so fails, naming why."""
    path = os.path.join(folder, "init.ob")
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    if text.count(DESKTOP_MODE_LINE) != 1:
        raise WalkFailure(f"{path} no longer sets the mode in the form the server part changes: {DESKTOP_MODE_LINE}")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text.replace(DESKTOP_MODE_LINE, DESKTOP_MODE_LINE.replace('"true"', '"false"')))


SERVER_FILE_NAME = re.compile(r"project__\d{8}")


def server_project_files(walk):
    return sorted(os.listdir(os.path.join(walk.program.folder, "projects")))


def server_save_with_new_axis(walk):
    """"Save with the new axis" asks for no name: the server names the file, the project takes
    its name and the list of saved projects offers it."""
    expect(not save_project(walk, button="Save with the new axis"), "the server's save asked for a name")
    walk.browser.assert_heading("Project organisation")
    walk.saved_name = StartPage(walk).active_project_name()
    expect(SERVER_FILE_NAME.fullmatch(walk.saved_name), f"the server named the project '{walk.saved_name}'")
    files = server_project_files(walk)
    expect(files == [walk.saved_name + PROJECT_ENDING], f"the project folder holds {files}")
    expect(walk.saved_name + " (" in ProjectListPage(walk).saved_projects(), "the saved project is not on the list")


def server_save_as(walk):
    """"Save as" writes a copy under a new name of the server's; both are on the list."""
    expect(not save_project(walk, button="Save as"), "the server's save as asked for a name")
    walk.copy_name = StartPage(walk).active_project_name()
    expect(SERVER_FILE_NAME.fullmatch(walk.copy_name) and walk.copy_name != walk.saved_name,
           f"save as named the copy '{walk.copy_name}'")
    expected = sorted(name + PROJECT_ENDING for name in (walk.saved_name, walk.copy_name))
    expect(server_project_files(walk) == expected, f"the project folder holds {server_project_files(walk)}")
    saved = ProjectListPage(walk).saved_projects()
    for name in (walk.saved_name, walk.copy_name):
        expect(name + " (" in saved, f"'{name}' is not on the list of saved projects: {saved}")


def server_open_saved(walk):
    """A new project, then the first save opened from the list of saved projects: its one axis
    comes back. The list's "Open" is the page's only one."""
    projects = ProjectListPage(walk)
    projects.new_project()
    StartPage(walk).active_project("unnamed")
    opens = walk.browser.driver.find_elements("id", "IDC_OEFFNEN_BUTTON")
    group = walk.browser.driver.find_element("id", "saved")
    expect(len(opens) == 1 and group.find_elements("id", "IDC_OEFFNEN_BUTTON"),
           f"the server's project list shows {len(opens)} 'Open' buttons, not the list's one")
    projects.open_saved(walk.saved_name)
    StartPage(walk).active_project(walk.saved_name)
    expect(len(projects.axes()) == 1, f"the opened project has the axes {projects.axes()}")
    walk.snapshot("server-project-list")


# A blank in a value travels as "+" in a form post: the value must come back with its blank. The
# user's and the sales contact's fields carry the same labels, so they are named by id.
ADDRESS = {"*.USER.ADDRESS.COMPANY": "Acme Drives", "*.USER.ADDRESS.NAME": "Ada Lind",
           "*.USER.ADDRESS.CITY": "Basel"}


def addresses_saved_and_reopened(walk):
    Navigation(walk).go("Addresses")
    page = AddressesPage(walk)
    page.fill(ADDRESS)
    page.apply()
    Navigation(walk).go("Addresses")
    for field, text in ADDRESS.items():
        expect(page.value_of(field) == text, f"the address field '{field}' came back as "
                                             f"'{page.value_of(field)}', not '{text}'")


def second_axis_saved(walk):
    """A second axis, begun and saved with the project, is the project's second row once the
    project is opened again."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    StartPage(walk).active_project(walk.saved_name)
    projects.new_axis()
    ApplicationSelectionPage(walk).back()
    # A save with the axis being defined always asks; the offered name is the project's own file.
    expect(save_project(walk, button="Save with the new axis", replace=True), "saving asked for no name")
    projects.new_project()
    open_project(walk, walk.saved_name)
    rows = [row[0] for row in projects.axes()]
    expect(rows == ["1", "2"], f"the reopened project lists the axes {rows}")


AXIS_NAMES = ["Vorschub X", "Hub Z"]


def two_axes_named(walk):
    """Names typed into the name cells are taken over by "Apply names": the cells, the choice of
    an axis and the active-axis line (the first axis is chosen) show them."""
    projects = ProjectListPage(walk)
    for position, name in enumerate(AXIS_NAMES, start=1):
        projects.name_axis(position, name)
    projects.apply_names()
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"after 'Apply names' the cells show {shown}")
    choices = walk.browser.read_text("*.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED")
    expect("1 Vorschub X" in choices and "2 Hub Z" in choices, f"the choice of an axis offers '{choices}'")
    walk.browser.assert_text("Active axis: Vorschub X")


def axis_names_saved_and_reopened(walk):
    projects = ProjectListPage(walk)
    save_project(walk)
    projects.new_project()
    open_project(walk, walk.saved_name)
    shown = [projects.axis_name(position) for position in (1, 2)]
    expect(shown == AXIS_NAMES, f"the reopened project names its axes {shown}")


def xml_export_downloaded(walk):
    """"Export as XML" of a project whose axes have their drives (an axis without one has no
    description to export) says where it wrote the file and links to it; the link's download is
    that file, byte for byte: the project's name and one Axis element per axis, commented with
    the axis's name."""
    Navigation(walk).go("Project organisation")
    projects = ProjectListPage(walk)
    project_name = StartPage(walk).active_project_name()
    axis_names = [projects.axis_name(position) for position in range(1, len(projects.axes()) + 1)]
    projects.export_xml(walk)
    note = walk.browser.read_text("export-note")
    caption = "The project was exported as XML to: "
    expect(note.startswith(caption), f"after the export the page says '{note}'")
    written = note[len(caption):]
    expect(os.path.dirname(written) == os.path.join(walk.program.folder, "projects"),
           f"the export went to '{written}', not into the program's projects folder")
    name = os.path.basename(written)
    path = walk.browser.download(f"Download the export: {name}")
    expect(os.path.basename(path) == name, f"the export arrived as '{os.path.basename(path)}', not '{name}'")
    with open(path, "rb") as arrived, open(written, "rb") as source:
        expect(arrived.read() == source.read(), f"the downloaded {path} differs from {written}")
    root = read_xml_file(path)
    expect(root.tag == "MekastoProject", f"the export's root is '{root.tag}'")
    expect(root.findtext("Name") == project_name, f"the export names the project '{root.findtext('Name')}'")
    axes = [(axis.get("ID"), axis.findtext("Comment")) for axis in root.findall("Axis")]
    expected = [(str(number), name) for number, name in enumerate(axis_names)]
    expect(axes and axes == expected, f"the export holds the axes {axes}, not {expected}")


def project_file_downloaded(walk):
    """The project's own file is offered the same way: its download is the saved file, store XML
    with both axis names."""
    name = f"{walk.saved_name}.zav"
    path = walk.browser.download(f"Download the project file: {name}")
    expect(os.path.basename(path) == name, f"the project file arrived as '{os.path.basename(path)}', not '{name}'")
    with open(path, "rb") as arrived, open(os.path.join(walk.program.folder, "projects", name), "rb") as source:
        expect(arrived.read() == source.read(), f"the downloaded {path} differs from the saved file")
    values = [element.text for element in read_xml_file(path).iter()]
    for axis_name in AXIS_NAMES:
        expect(axis_name in values, f"the downloaded project file does not hold the axis name '{axis_name}'")


def exit_button(walk):
    """"Exit" ends the program, and the page that answers says so, with nothing left to click."""
    Navigation(walk).go("Exit")
    walk.browser.assert_title("Mekasto has ended - Mekasto")
    walk.browser.assert_heading("Mekasto has ended")
    walk.browser.assert_text("The program is no longer running")
    buttons = walk.browser.driver.find_elements("css selector", "button, a[href]")
    expect(not buttons, f"the page of the ended program offers {[button.text for button in buttons]}")
    walk.program.wait_for_exit()
