"""marlo_walk.py - Marlo's window in headless Chromium, driven as a user drives it.

    marlo_walk.py walk PROGRAM_FOLDER DRIVE_SIM WORK_FOLDER [--part window|download|convert] [--screenshots]

PROGRAM_FOLDER holds the program marlo and its page files (marlo-html/), DRIVE_SIM is the
simulated drive marlo-drive-sim. The walk starts the drive (address 1, 19200 baud, three modules)
on a pseudo-terminal, copies the program into WORK_FOLDER/program with its own MARLO.INI ([DEVICES]
COM2 the drive's line, [COM] BAUD 19200), starts it with --no-browser, opens the address it prints
and follows the window by clicks and typing only: connect, the module lists, the drive search,
the options' language, and the exit question (part "window"); an image file opened, its modules
sent with "alle", the first read back and compared (part "download"); the basic parameters loaded
after the password, and with /ALL a hex file converted and two images joined (part "convert").
Each part runs in a folder of WORK_FOLDER named like it; without --part all run. Both processes are stopped by their ids. A failing
step keeps its screenshot and page source in WORK_FOLDER; Marlo's output is then read for error
lines by the harness's rule. With --screenshots every step leaves a PNG.

The browser class is the sizing walk's (sizing/shell/tests/browser/mekasto_browser.py), imported
from there. Run by Debian's /usr/bin/python3; exits 77 (a skip) without Chromium, chromedriver
or Selenium.
"""

import os
import re
import shutil
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "sizing", "shell", "tests", "browser"))
import mekasto_browser  # noqa: E402 (found through the path above)
from mekasto_browser import MekastoBrowser, MissingBrowser, WalkFailure, find_error_lines  # noqa: E402

ADDRESS_SECONDS = 60  # the sanitized program's start, up to its printed address
DRIVE_SECONDS = 15  # the simulated drive's start, up to its printed line
STOP_SECONDS = 30
EVENT_SECONDS = 30  # a connect with its notice and module list, a find of the search
ADDRESS_LINE = re.compile(r"^Marlo: (http://127\.0\.0\.1:\d+/marlo\?token=\w+)$", re.M)


def first_line(path, seconds, pattern=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        text = mekasto_browser.read_text_file(path)
        if pattern is not None:
            match = pattern.search(text)
            if match:
                return match.group(1)
        elif "\n" in text:
            return text.split("\n", 1)[0]
        time.sleep(0.05)
    return None


class MarloProgram:
    """marlo and its simulated drive, each a process of its own, in work_folder."""

    def __init__(self, program_folder, drive_sim, work_folder, arguments=(), drive_password=""):
        self.arguments = list(arguments)
        self.drive_password = drive_password
        self.source = os.path.abspath(program_folder)
        self.drive_sim = os.path.abspath(drive_sim)
        self.work = os.path.abspath(work_folder)
        self.folder = os.path.join(self.work, "program")
        self.stderr_path = os.path.join(self.work, "marlo-stderr.txt")
        self.stdout_path = os.path.join(self.work, "marlo-stdout.txt")
        self.drive = None
        self.process = None
        self.exit_status = None
        self.start_address = None

    def start(self):
        os.makedirs(self.work, exist_ok=True)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        shutil.copy2(os.path.join(self.source, "marlo"), self.folder)
        shutil.copytree(os.path.join(self.source, "marlo-html"), os.path.join(self.folder, "marlo-html"))
        scenario = os.path.join(self.work, "scenario.ini")
        with open(scenario, "w", encoding="utf-8") as out:
            out.write(f"[DRIVE]\nADDRESS=1\nSPEED=19200\nMODULES=3\nPASSWORD={self.drive_password}\n")
        drive_output = os.path.join(self.work, "drive-stdout.txt")
        with open(drive_output, "w") as out, open(os.path.join(self.work, "drive-stderr.txt"), "w") as err:
            self.drive = subprocess.Popen([self.drive_sim, "--scenario", scenario, "--max-seconds", "600"],
                                          stdout=out, stderr=err, cwd=self.work)
        line = first_line(drive_output, DRIVE_SECONDS)
        if not line:
            raise WalkFailure("marlo-drive-sim printed no line")
        # The user's own MARLO.INI, in the work folder: it serves wherever the work folder lies (a
        # folder above it named like the program would move the program's own copy there).
        config = os.path.join(self.work, "config")
        os.makedirs(os.path.join(config, "marlo"), exist_ok=True)
        with open(os.path.join(config, "marlo", "MARLO.INI"), "w", encoding="utf-8") as out:
            out.write(f"[DEVICES]\nCOM2={line}\n[COM]\nPORT=COM2\nBAUD=19200\n")
        environment = dict(os.environ, XDG_CONFIG_HOME=config)
        with open(self.stdout_path, "w") as out, open(self.stderr_path, "w") as err:
            self.process = subprocess.Popen([os.path.join(self.folder, "marlo"), "--no-browser"] + self.arguments,
                                            stdout=out, stderr=err, cwd=self.folder, env=environment)
        self.start_address = first_line(self.stdout_path, ADDRESS_SECONDS, ADDRESS_LINE)
        if not self.start_address:
            raise WalkFailure("marlo printed no address" + self.describe_output())

    def read_stderr(self):
        return mekasto_browser.read_text_file(self.stderr_path)

    def error_lines(self):
        """Marlo's output read as a log by the harness's rule, and the sanitizer reports."""
        return find_error_lines(self.read_stderr(), self.read_stderr())

    def describe_output(self, lines=30):
        tail = self.read_stderr().splitlines()[-lines:]
        return "\n--- last lines of marlo's stderr\n" + "\n".join(tail) if tail else ""

    def wait_for_exit(self):
        """marlo's exit status once it has ended by itself; WalkFailure when it does not."""
        try:
            self.exit_status = self.process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            raise WalkFailure(f"marlo did not end within {STOP_SECONDS} s") from None
        return self.exit_status

    def stop(self, check=True):
        for process in (self.process, self.drive):
            if process is not None and process.poll() is None:
                process.terminate()  # SIGTERM to this process alone
                try:
                    process.wait(STOP_SECONDS)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class MarloWindow:
    """The window's controls as a user reads them."""

    def __init__(self, browser):
        self.browser = browser

    def open_menu(self, menu):
        self.browser.click(menu, navigates=False)

    def menu_item(self, menu, item):
        self.open_menu(menu)
        self.browser.click(item)

    def wait_text(self, text, seconds=EVENT_SECONDS):
        """Waits (the page reloads itself meanwhile) until the page shows text."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if text in self.browser.read_text():
                    return
            except Exception:  # the page was being replaced: look again
                pass
            time.sleep(0.2)
        raise WalkFailure(f"the page did not show '{text}' within {seconds} s")

    def wait_idle(self, seconds=EVENT_SECONDS):
        """Waits until the page no longer reloads itself: nothing runs and no notice shows."""
        deadline = time.monotonic() + seconds
        driver = self.browser.driver
        while time.monotonic() < deadline:
            try:
                if not driver.find_elements("css selector", "meta[http-equiv=refresh]"):
                    return
            except Exception:
                pass
            time.sleep(0.2)
        raise WalkFailure(f"the window was still busy after {seconds} s")

    def wait_connection(self, text, seconds=EVENT_SECONDS):
        """Waits until the connection panel reads text and nothing runs any more."""
        self.wait_idle(seconds)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.connection() == text:
                    return
            except Exception:  # the page was being replaced: look again
                pass
            time.sleep(0.2)
        raise WalkFailure(f"the connection panel did not read '{text}' within {seconds} s")

    def connection(self):
        return self.browser.read_text("connection")

    def port(self):
        return self.browser.read_text("port")

    def modules(self):
        return self.browser.read_table("modules")

    def show_header(self, tries=3):
        """The "Header" tab with its module table. The window reloads itself while it reads the
        drive, and a click that falls on a page being replaced is lost: click again."""
        for _ in range(tries):
            self.wait_idle()
            self.browser.click("Header")
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                if self.browser.driver.find_elements("id", "modules"):
                    return
                time.sleep(0.2)
        raise WalkFailure(f"the Header tab showed no module table after {tries} clicks")


def exit_by_menu(window, browser, program, menu):
    """The file menu's close item answered "yes": the page says Marlo has ended, exit status 0."""
    window.menu_item(menu, "CloseItem")
    browser.click("dialog-yes")
    browser.assert_text("Marlo has ended.")
    status = program.wait_for_exit()
    if status != 0:
        raise WalkFailure(f"marlo ended with {status}")


def check_error_lines(program):
    errors = program.error_lines()
    if errors:
        raise WalkFailure("error lines in marlo's output:\n  " + "\n  ".join(errors))


def walk(program_folder, drive_sim, work_folder, screenshots):
    program = MarloProgram(program_folder, drive_sim, work_folder)
    try:
        program.start()
        with MekastoBrowser(program, work_folder) as browser:
            window = MarloWindow(browser)

            def shot(name):
                if screenshots:
                    browser.screenshot(name)

            with browser.step("start"):
                browser.open_start_page()
                browser.assert_title("marlo")
                if window.connection() != "Getrennt":
                    raise WalkFailure(f"the connection panel reads '{window.connection()}'")
                shot("marlo-start")
            with browser.step("connect"):
                browser.click("Verbinden")
                window.wait_text("Versuche Verbindung mit Adresse 1 aufzubauen")
                window.wait_connection("Verbunden")
                window.show_header()
                names = [row[3] for row in window.modules()]
                if names != ["Boot-Kernel ZDR05 1.02", "Loader ZDR05 2.10", "Firmware ZDR05 4.31"]:
                    raise WalkFailure(f"the Header page lists {names}")
                shot("marlo-connected-header")
                browser.click("Erw. Info")
                rows = window.modules()
                if [row[1] for row in rows] != ["Boot-Kernel ZDR05 1.02", "Loader ZDR05 2.10", "Firmware ZDR05 4.31"] \
                        or rows[0][2] != "12:30":
                    raise WalkFailure(f"the Erw. Info page lists {rows}")
                shot("marlo-connected-extended")
                browser.click("Meldungen")
                if window.connection() != "Verbunden":
                    raise WalkFailure(f"the connection panel reads '{window.connection()}'")
                shot("marlo-connected-de")
            with browser.step("disconnect"):
                browser.click("Trennen")
                window.wait_connection("Getrennt")
            with browser.step("search"):
                window.menu_item("Seriell", "Scan")
                browser.assert_text("Geräte suchen")
                for box in ("rate0", "rate2", "rate3", "rate4", "pointtopoint"):
                    browser.set_checked(box, False)
                browser.set_checked("rate1", True)
                browser.click("search-Search")
                window.wait_text("Gerät an Adresse 1 gefunden", 20)
                shot("marlo-search-found")
                browser.click("search-Abbrechen")
                browser.click("found-0")
                browser.click("search-Verbinden")
                window.wait_connection("Verbunden")
                if window.port() != "COM2,19200":
                    raise WalkFailure(f"the port panel reads '{window.port()}'")
            with browser.step("disconnect after the search"):
                browser.click("Trennen")
                window.wait_connection("Getrennt")
            with browser.step("options: English"):
                browser.click("Einstellungen")
                browser.assert_text("Optionen")
                browser.choose("language", "Englisch")
                # Without [ADRESS] EMPFAENGER the field shows 0; the drive answers at address 1.
                browser.type_into("address", "1")
                shot("marlo-options")
                browser.click("OK")
                browser.assert_text("File")
                browser.assert_text("Serial")
                browser.click("Connect")
                window.wait_connection("Connect")
                window.show_header()
                shot("marlo-connected-en")
                browser.click("Messages")
                browser.click("Disconnect")
                window.wait_connection("Disconnect")
            with browser.step("exit: no keeps the program"):
                window.menu_item("File", "CloseItem")
                browser.assert_text("Exit program?")
                shot("marlo-exit-question")
                browser.click("dialog-no")
                if program.process.poll() is not None:
                    raise WalkFailure("the program ended on 'No'")
            with browser.step("exit: yes ends it"):
                exit_by_menu(window, browser, program, "File")
    finally:
        program.stop(check=False)
    check_error_lines(program)


# The image the download part loads: one module for each of the drive's three, at their start
# addresses and of their length (checksums included), names alike in their first six characters.
DOWNLOAD_MODULES = [("Boot-Kernel ZDR05 1.03", "Boot-Kernel", 0x10000),
                    ("Loader ZDR05 2.11", "Loader", 0x20000),
                    ("Firmware ZDR05 4.32", "Firmware", 0x30000)]
DOWNLOAD_LENGTH = 0x100
HEADER_BYTES = 485


def write_download_image(path):
    """Writes fw.IBF; returns the data of each module (its last 6 bytes start with its CRC-32)."""
    image = b""
    datas = []
    for index, (name, kind, start) in enumerate(DOWNLOAD_MODULES):
        data = bytearray((index * 31 + i * 7 + 1) & 0xFF for i in range(DOWNLOAD_LENGTH))
        crc = zlib.crc32(bytes(data[:-6])) & 0xFFFFFFFF
        data[-6:-2] = crc.to_bytes(4, "little")
        data[-2:] = b"\0\0"
        last = index == len(DOWNLOAD_MODULES) - 1
        next_module = 0 if last else len(image) + HEADER_BYTES + DOWNLOAD_LENGTH
        header = bytearray(HEADER_BYTES)
        for offset, text in ((0, "TOLVENAR"), (12, "01E5"), (18, "22"), (22, name), (64, name + "\r"),
                             (106, kind), (128, "PROGRAM"), (150, f"{start:08X}"), (180, f"{DOWNLOAD_LENGTH:08X}"),
                             (264, crc.to_bytes(4, "little").hex().upper()), (274, "0000"), (280, "Little Endian"),
                             (302, "MEM_FLASH"), (339, "00000000"), (475, f"{next_module:08X}")):
            header[offset:offset + len(text)] = text.encode("latin-1")
        image += bytes(header) + bytes(data)
        datas.append(bytes(data))
    with open(path, "wb") as out:
        out.write(image)
    return datas


def walk_download(program_folder, drive_sim, work_folder, screenshots):
    """Öffnen, the module list, Senden with alle, a read-back and the compare, by clicks and typing."""
    program = MarloProgram(program_folder, drive_sim, work_folder)
    try:
        program.start()
        datas = write_download_image(os.path.join(program.folder, "fw.IBF"))
        with MekastoBrowser(program, work_folder) as browser:
            window = MarloWindow(browser)

            def shot(name):
                if screenshots:
                    browser.screenshot(name)

            with browser.step("connect"):
                browser.open_start_page()
                browser.click("Verbinden")
                window.wait_connection("Verbunden")
            with browser.step("open fw.IBF"):
                window.menu_item("Datei", "OpenItem")
                browser.assert_text("Öffnen")
                browser.click("fw.IBF")
                if browser.read_value("file-name") != "fw.IBF":
                    raise WalkFailure(f"the name field reads '{browser.read_value('file-name')}'")
                shot("marlo-file-dialog")
                browser.click("file-ok")
                browser.assert_text("Module der : Boot-Kernel ZDR05 1.03")
                names = [row[0] for row in browser.read_table("fwa-list")]
                if names != [name for name, _, _ in DOWNLOAD_MODULES]:
                    raise WalkFailure(f"the FWA dialog lists {names}")
                shot("marlo-fwa-dialog")
            with browser.step("send all modules"):
                browser.click("fwa-send")
                browser.assert_text("Modul-Info")
                if browser.read_text("send-drive-firmware") != "Boot-Kernel ZDR05 1.02":
                    raise WalkFailure(f"the drive side reads '{browser.read_text('send-drive-firmware')}'")
                shot("marlo-send-compact")
                browser.click("Erweitert >>")
                browser.assert_text("<< Erweitert")
                browser.click("send-all")
                shot("marlo-send-extended")
                browser.click("send-send")
                window.wait_text("Alle Module erfolgreich programmiert, Neustart mit Seriell-Trennen", 120)
                window.wait_idle(60)
                shot("marlo-sent")
            with browser.step("read the first module back"):
                window.show_header()
                browser.click("line:0")
                window.menu_item("Seriell", "Auslesen2")
                browser.assert_text("Name")
                browser.type_into("file-name", "save")
                browser.click("file-ok")
                browser.assert_text("Startadresse (HEX)")
                if browser.read_value("EditStartadresse") != "00010000":
                    raise WalkFailure(f"the editor's start reads '{browser.read_value('EditStartadresse')}'")
                # The user field holds the login name where the system tells one; else a name is typed.
                if not browser.read_value("EditName"):
                    browser.click("header-ok")
                    browser.assert_text("Name darf nicht leer sein")
                    browser.type_into("EditName", "walker")
                shot("marlo-header-editor")
                browser.click("header-ok")
                window.wait_idle(60)
                browser.click("Meldungen")
                window.wait_text("Fertig ", 60)
                with open(os.path.join(program.folder, "save.BAK"), "rb") as backup:
                    saved = backup.read()
                if saved[HEADER_BYTES:] != datas[0]:
                    raise WalkFailure("save.BAK does not hold the drive's range")
                shot("marlo-read-back")
                # The backup is offered for download; the file the browser saves is the same.
                with open(browser.download("backup-link"), "rb") as downloaded:
                    if downloaded.read() != saved:
                        raise WalkFailure("the downloaded save.BAK differs from the one written")
            with browser.step("compare"):
                window.show_header()
                browser.click("line:0")
                window.menu_item("Seriell", "Vergleichen1")
                browser.click("fw.IBF")
                browser.click("file-ok")
                browser.assert_text("Die Prüfsummen sind gleich")
                shot("marlo-compare")
                browser.click("dialog-ok")
            with browser.step("exit"):
                exit_by_menu(window, browser, program, "Datei")
    finally:
        program.stop(check=False)
    check_error_lines(program)


def hex_records(address, data):
    """Intel HEX lines: an extended linear address record, the data in records of 16, the end."""
    def line(kind, at, payload):
        body = bytes([len(payload), at >> 8, at & 0xFF, kind]) + payload
        return ":" + body.hex().upper() + f"{(-sum(body)) & 0xFF:02X}\n"
    text = line(4, 0, (address >> 16).to_bytes(2, "big"))
    for at in range(0, len(data), 16):
        text += line(0, (address & 0xFFFF) + at, data[at:at + 16])
    return text + line(1, 0, b"")


def join_source(total, fill):
    """A single-module IBF image of total bytes."""
    header = bytearray(HEADER_BYTES)
    for offset, text in ((0, "TOLVENAR"), (12, "01E5"), (18, "22"), (22, "Module"), (475, "00000000")):
        header[offset:offset + len(text)] = text.encode("latin-1")
    return bytes(header) + bytes([fill]) * (total - HEADER_BYTES)


def walk_convert(program_folder, drive_sim, work_folder, screenshots):
    """Basisparameter laden after the password; with /ALL a hex file converted and two images joined."""
    program = MarloProgram(program_folder, drive_sim, work_folder, ["/ALL"], drive_password="abc")
    try:
        program.start()
        data = bytes((i * 11 + 5) & 0xFF for i in range(0x3A))
        with open(os.path.join(program.folder, "in.hex"), "w", encoding="ascii") as out:
            out.write(hex_records(0x30000, data))
        for name, total, fill in (("a.IBF", 1000, 0xA1), ("b.IBF", 2000, 0xB2)):
            with open(os.path.join(program.folder, name), "wb") as out:
                out.write(join_source(total, fill))
        with MekastoBrowser(program, work_folder) as browser:
            window = MarloWindow(browser)

            def shot(name):
                if screenshots:
                    browser.screenshot(name)

            with browser.step("the card page is not reached"):
                browser.open_start_page()
                if "PCCard" not in browser.read_text():
                    raise WalkFailure("with /ALL the PCCard tab is missing")
                for absent in ("PC-Card", "Seriell <-> PC-Card"):
                    if browser.driver.find_elements("xpath", f"//summary[normalize-space()='{absent}'] | "
                                                             f"//button[normalize-space()='{absent}']"):
                        raise WalkFailure(f"the page offers '{absent}'")
            with browser.step("basic parameters"):
                browser.click("Verbinden")
                window.wait_connection("Verbunden")
                window.menu_item("Extras", "Basisparam")
                browser.assert_text("Passwort")
                browser.type_into("password", "abc")
                shot("marlo-password")
                browser.click("dialog-ok")
                window.wait_text("Basisparameter erfolgreich geladen", 60)
                window.wait_idle(60)
                if "abc" in browser.driver.page_source:
                    raise WalkFailure("the page source holds the password")
                shot("marlo-basic-parameters")
                browser.click("Trennen")
                window.wait_connection("Getrennt")
            with browser.step("convert in.hex"):
                window.menu_item("Konvertieren", "HEX2BINItem")
                browser.click("in.hex")
                browser.click("file-ok")
                browser.assert_text("Startadresse (HEX)")
                browser.type_into("EditSoftware", "Firmware ZDR05 4.50")
                browser.type_into("EditStartadresse", "30000")
                browser.type_into("EditLaenge", "40")
                if not browser.read_value("EditName"):
                    browser.type_into("EditName", "walker")
                shot("marlo-convert-header")
                browser.click("header-ok")
                window.wait_text("Fertig ")
                memo = browser.read_text("memo")
                for line in ("Berechnen Adressen", "Schreiben Daten", "Berechne Prüfsummen"):
                    if line not in memo:
                        raise WalkFailure(f"the memo lacks '{line}'")
                with open(os.path.join(program.folder, "in.IBF"), "rb") as image:
                    converted = image.read()
                if len(converted) != HEADER_BYTES + 0x40 or converted[HEADER_BYTES:HEADER_BYTES + len(data)] != data:
                    raise WalkFailure("in.IBF does not hold in.hex's data")
                shot("marlo-converted")
            with browser.step("join a.IBF and b.IBF"):
                window.menu_item("Konvertieren", "BINBINBIN1")
                browser.type_into("file-name", "all.IBF")
                browser.click("file-ok")
                browser.assert_text("Firmware ID")
                browser.type_into("firmware-id", "Fw1")
                shot("marlo-firmware-id")
                browser.click("dialog-ok")
                for source in ("a.IBF", "b.IBF"):
                    browser.click(source)
                    browser.click("file-ok")
                browser.click("file-cancel")
                with open(os.path.join(program.folder, "all.IBF"), "rb") as joined_file:
                    joined = joined_file.read()
                if len(joined) != 3000 or joined[475:483] != b"000003E8" or joined[1064:1067] != b"Fw1":
                    raise WalkFailure("all.IBF does not hold both modules linked and named")
                shot("marlo-joined")
            with browser.step("exit"):
                exit_by_menu(window, browser, program, "Datei")
    finally:
        program.stop(check=False)
    check_error_lines(program)


PARTS = {"window": walk, "download": walk_download, "convert": walk_convert}


def main(arguments):
    if len(arguments) < 4 or arguments[0] != "walk":
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    options = arguments[4:]
    parts = list(PARTS)
    if "--part" in options and options.index("--part") + 1 < len(options):
        parts = [options[options.index("--part") + 1]]
    try:
        for part in parts:
            if part not in PARTS:
                raise WalkFailure(f"no part '{part}' (parts: {', '.join(PARTS)})")
            PARTS[part](arguments[1], arguments[2], os.path.join(arguments[3], part), "--screenshots" in options)
    except MissingBrowser as missing:
        print(f"marlo_walk: skipped, {missing}", file=sys.stderr)
        return 77
    except WalkFailure as failure:
        print(f"marlo_walk: {failure}", file=sys.stderr)
        return 1
    print("marlo_walk: every step passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
