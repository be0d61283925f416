"""mekasto_browser.py - Mekasto's pages driven in headless Chromium, as a user drives them.

The harness of the browser walk and of every page test after it. It copies a program folder
(the program beside its catalogue, as the build assembles it) into a scratch folder, starts it
there on a free loopback port with its own settings, state and temporary folders, and drives its
pages through Selenium with clicks and typing only: no form is posted by hand and no value is set
through JavaScript, so a page that a user cannot follow fails here too.

    with MekastoProgram(program_folder, work_folder) as program:
        with MekastoBrowser(program, work_folder) as browser:
            with browser.step("start page"):
                browser.open_start_page()
                browser.assert_text("Welcome to Mekasto")
        errors = program.error_lines()

Controls are named the way a user sees them: a button or link by its visible label (or its id), a
field by its label (or its name or id), an option by its visible text. When a step fails, its
screenshot (PNG) and page source (HTML) are saved in the work folder, named after the step, and
the program is stopped.

Run by Debian's /usr/bin/python3 with python3-selenium, chromium and chromium-driver. Without
them MissingBrowser is raised, and callers skip rather than pass.
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import time
from contextlib import contextmanager

try:
    from selenium import webdriver
    from selenium.common.exceptions import (NoSuchElementException, StaleElementReferenceException,
                                            TimeoutException, WebDriverException)
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import Select, WebDriverWait
    SELENIUM_IMPORT_ERROR = None
except ImportError as error:  # reported by MissingBrowser when a browser is opened
    SELENIUM_IMPORT_ERROR = error

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Waits. The program runs under AddressSanitizer in the check build, several times slower than a
# release and beside other tests, so each wait is generous; each is bounded, so a page that never
# comes fails the step instead of hanging the test.
SERVER_READY_SECONDS = 120  # start-up: catalogue, databases, the selection library's worker
PAGE_SECONDS = 60  # one page answered and loaded after a click or the start address
ELEMENT_SECONDS = 20  # a control or text that the loaded page should show
DOWNLOAD_SECONDS = 20  # a file a link offers, saved whole by the browser
ENTER_QUIET_SECONDS = 2  # how long a page whose Enter must send nothing is watched for a new page
STOP_SECONDS = 30  # the program's own end after SIGINT or its exit button

# Lines the log must show; the port is the one the server really listens on (it moves on from a
# port in use).
SERVER_READY_LINE = "[SOCKETSERVER: server ready]"
LISTENING_PATTERN = re.compile(r"\[SOCKETSERVER: listening on port: ([0-9]+)\]")

# The process log has no severity field. Each line is "[YYYY-MM-DD HH:MM:SS] ", the seconds of the
# current request "SSSS.mmm: " and the text its subsystem wrote: "[ORBISK: ...]", "[APP: ...]",
# "[SOCKETSERVER: ...]", "SQLITE3: ...", "CDBServer::Select() SQLite-Exception ...", and the
# configurator's "#Error - ", "#Warning - ", "#Info - ". So a line is an error line by what it says:
#  - it starts with "#Error - ", or
#  - it does not start with "#Warning - " or "#Info - " (those name their own, lesser, severity)
#    and says that something failed: the word "error" or "exception" ("exec error", "sqlite3_open
#    error", "SQLite-Exception"), "no such table/column", "not found", "cannot", "could not",
#    "did not start", "failed", "missing", "refused", "rejected", as SQLite, the script engine,
#    the page pipeline and the server phrase their failures.
# Words are matched whole and without case, so keys such as "ERROR_MESSAGE" do not count. The walk
# types only texts of its own, so no submitted value can make a line look like an error.
LOG_STAMP = re.compile(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (?:\d+\.\d{3}: )?")
LOG_ERROR_MARK = "#Error - "
LOG_LESSER_MARKS = ("#Warning - ", "#Info - ")
LOG_ERROR_WORDS = re.compile(
    r"\berrors?\b|exception|\bno such (?:table|column)\b|\bnot found\b|\bcannot\b|\bcan't\b"
    r"|\bcould not\b|\bdid not start\b|\bfailed\b|\bfails\b|\bfailure\b|\bmissing\b|\brefused\b"
    r"|\brejected\b",
    re.IGNORECASE)
# A connection the browser keeps open without a request (a spare or an idle keep-alive one) is
# answered 408 once the server's idle time-out has passed, and the server logs that answer like a
# refused request, with no address. That is the time-out doing its job, in any walk longer than the
# time-out, not a failure.
LOG_IDLE_CONNECTION = "[SOCKETSERVER: request error: 408 Request Timeout, url ]"
# What the sanitizers write to stderr: each report is a fault whether or not it ends the program.
SANITIZER_REPORT = re.compile(r"ERROR: (?:Address|Leak|Thread|Memory)Sanitizer|runtime error: ")

# The form fields a user fills in.
FIELD_SELECTOR = "input, select, textarea"

# Entries of a program folder that belong to the build, not to the program: they are not copied.
BUILD_ENTRIES = {"CMakeFiles", "CTestTestfile.cmake", "cmake_install.cmake", "Makefile", "build.ninja"}
# Left behind by an earlier run of the program in its folder; a copy starts without them.
RUN_ENTRIES = {"logfile.txt", "logfile.txt_", "access.log"}


class MissingBrowser(Exception):
    """Chromium, chromedriver or Selenium is not installed: the test cannot run (a skip)."""


class WalkFailure(AssertionError):
    """A step found the program or a page not as expected."""


def find_missing_browser_parts():
    """What of Selenium, Chromium and chromedriver is missing, as a list of sentences."""
    missing = []
    if SELENIUM_IMPORT_ERROR is not None:
        missing.append(f"Selenium for this python ({SELENIUM_IMPORT_ERROR}; Debian package python3-selenium)")
    if not os.access(CHROMIUM, os.X_OK):
        missing.append(f"{CHROMIUM} (Debian package chromium)")
    if not os.access(CHROMEDRIVER, os.X_OK):
        missing.append(f"{CHROMEDRIVER} (Debian package chromium-driver)")
    return missing


def is_error_line(text):
    """Whether one line of the process log reports an error (see LOG_ERROR_WORDS)."""
    text = LOG_STAMP.sub("", text, count=1)
    if text.rstrip() == LOG_IDLE_CONNECTION:
        return False
    if text.startswith(LOG_ERROR_MARK):
        return True
    if text.startswith(LOG_LESSER_MARKS):
        return False
    return LOG_ERROR_WORDS.search(text) is not None


def read_text_file(path):
    """A text file's content, "" when it does not exist; bytes that are not UTF-8 become U+FFFD."""
    try:
        with open(path, encoding="utf-8", errors="replace") as stream:
            return stream.read()
    except FileNotFoundError:
        return ""


def find_error_lines(log_text, stderr_text):
    """The log's error lines (is_error_line), then each sanitizer report line of stderr, marked "stderr: "."""
    errors = [line for line in log_text.splitlines() if is_error_line(line)]
    errors += [f"stderr: {line}" for line in stderr_text.splitlines() if SANITIZER_REPORT.search(line)]
    return errors


def label_key(text):
    """A label as compared: blanks at the ends and a closing colon do not count."""
    return text.strip().rstrip(":").strip()


def slug(name):
    """A file-name part made of a step name: "save as 'Walk'" gives "save-as-walk"."""
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-") or "step"


def free_loopback_port():
    """A port that is free on 127.0.0.1 now; the program moves on by itself if it is taken."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class MekastoProgram:
    """The program of a program folder, run from a copy in work_folder/program.

    start() copies the folder and starts the program on a free loopback port, with HOME,
    XDG_CONFIG_HOME (its user INI file), XDG_STATE_HOME, XDG_RUNTIME_DIR (its mutexes) and TMPDIR in
    the work folder and no display (the address is not handed to a desktop browser). It returns
    once the log says "server ready". stop() ends it; as a context manager the program is stopped
    on every way out. The copy keeps this run's log, settings, database rows and project files
    apart from the build and from every other test. The shell scripts that start a program folder
    (first-meeting.sh, the demo's first-page.sh) do it by the same rules through
    tools/program-run.sh; a change to one belongs in the other.
    """

    def __init__(self, program_folder, work_folder, arguments=(), prepare=None):
        # Without a program folder the object only reads the files of a run that has ended.
        self.source = os.path.abspath(program_folder) if program_folder else None
        # Called with the fresh copy's folder before the program starts (a setting changed, say).
        self.prepare = prepare
        self.work = os.path.abspath(work_folder)
        self.folder = os.path.join(self.work, "program")
        self.arguments = list(arguments)
        self.process = None
        self.port = None
        self.exit_status = None
        self.stdout_path = os.path.join(self.work, "program.stdout")
        self.stderr_path = os.path.join(self.work, "program.stderr")
        self._stdout = None
        self._stderr = None
        self._runs = 1

    @property
    def log_path(self):
        """The process log of the copy: logfile.txt in its folder (the program's working folder)."""
        return os.path.join(self.folder, "logfile.txt")

    @property
    def start_address(self):
        """The page request a user opens: http://127.0.0.1:<port>/pantra.php."""
        return f"http://127.0.0.1:{self.port}/pantra.php"

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.stop(check=exception[0] is None)
        return False

    def start(self, fresh=True):
        """Copies the folder, starts the program and waits for its server; WalkFailure if it fails.

        Without fresh (a start after the program ended) the copy stays as the last run left it, its
        saved files and settings with it, the output files are added to and the last run's log is
        kept as logfile-run-N.txt in the work folder."""
        if self.source is None:
            raise WalkFailure("no program folder to start")
        for needed in ("mekasto", "init.ob", os.path.join("catalog", "mekasto.db")):
            if not os.path.exists(os.path.join(self.source, needed)):
                raise WalkFailure(f"{self.source} has no {needed}: build the targets mekasto and "
                                  f"mekasto_catalogue first")
        if fresh:
            self._copy_program_folder()
            if self.prepare is not None:
                self.prepare(self.folder)
        else:
            # The new run writes its log anew; the last run's is kept beside the copy.
            if os.path.exists(self.log_path):
                os.replace(self.log_path, os.path.join(self.work, f"logfile-run-{self._runs}.txt"))
            self._runs += 1
        self.exit_status = None
        for folder in ("home", "config", "state", "runtime", "tmp"):
            os.makedirs(os.path.join(self.work, folder), mode=0o700, exist_ok=True)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(HOME=os.path.join(self.work, "home"),
                           XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                           XDG_STATE_HOME=os.path.join(self.work, "state"),
                           XDG_RUNTIME_DIR=os.path.join(self.work, "runtime"),
                           TMPDIR=os.path.join(self.work, "tmp"))
        self._stdout = open(self.stdout_path, "wb" if fresh else "ab")
        self._stderr = open(self.stderr_path, "wb" if fresh else "ab")
        # The catalogue takes "--port=N" as the first argument: the first port it tries.
        command = [os.path.join(self.folder, "mekasto"), f"--port={free_loopback_port()}"] + self.arguments
        self.process = subprocess.Popen(command, cwd=self.folder, env=environment, stdin=subprocess.DEVNULL,
                                        stdout=self._stdout, stderr=self._stderr,
                                        restore_signals=True, start_new_session=True)
        self._wait_for_server()
        return self

    def _copy_program_folder(self):
        if os.path.exists(self.folder):
            shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        for entry in sorted(os.listdir(self.source)):
            path = os.path.join(self.source, entry)
            if entry in BUILD_ENTRIES or entry in RUN_ENTRIES or entry.endswith(".a"):
                continue
            if os.path.isdir(path):
                # A folder with its own build files is a sub-project of the build (tests, richedit).
                if os.path.exists(os.path.join(path, "CMakeFiles")) or \
                        os.path.exists(os.path.join(path, "cmake_install.cmake")):
                    continue
                shutil.copytree(path, os.path.join(self.folder, entry), symlinks=False)
            else:
                shutil.copy2(path, os.path.join(self.folder, entry))

    def _wait_for_server(self):
        deadline = time.monotonic() + SERVER_READY_SECONDS
        while time.monotonic() < deadline:
            log = self.read_log()
            if SERVER_READY_LINE in log:
                ports = LISTENING_PATTERN.findall(log)
                if not ports:
                    raise WalkFailure("the log says \"server ready\" but names no port it listens on")
                self.port = int(ports[-1])
                return
            if self.process.poll() is not None:
                raise WalkFailure(f"the program ended with status {self.process.returncode} before its "
                                  f"server was ready{self.describe_output()}")
            time.sleep(0.1)
        raise WalkFailure(f"no \"server ready\" in the log within {SERVER_READY_SECONDS} s"
                          f"{self.describe_output()}")

    def read_log(self):
        """The log's text so far ("" before the program made it)."""
        return read_text_file(self.log_path)

    def read_stderr(self):
        """What the program wrote to stderr so far."""
        return read_text_file(self.stderr_path)

    def error_lines(self):
        """The error lines of the log and the sanitizer reports on stderr (find_error_lines)."""
        return find_error_lines(self.read_log(), self.read_stderr())

    def describe_output(self, lines=30):
        """The last lines of the log and of stderr, for a failure message."""
        text = ""
        for name, content in (("logfile.txt", self.read_log()), ("stderr", self.read_stderr())):
            tail = content.splitlines()[-lines:]
            if tail:
                text += f"\n--- last lines of {name}\n" + "\n".join(tail)
        return text

    def stop(self, check=True):
        """Ends the program: SIGINT, as Ctrl-C, then at most STOP_SECONDS.

        With check, WalkFailure when it had ended before, does not end in time (it is then killed)
        or ends with a status other than 0. Does nothing when it was not started or is stopped.
        """
        if self.process is None or self.exit_status is not None:
            return
        problem = None
        if self.process.poll() is not None:
            problem = f"the program had ended by itself with status {self.process.returncode}"
        else:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
                problem = f"the program did not end within {STOP_SECONDS} s of SIGINT"
        self._ended()
        if problem is None and self.exit_status != 0:
            problem = f"the program ended with status {self.exit_status} after SIGINT"
        if check and problem is not None:
            raise WalkFailure(problem + self.describe_output())

    def _ended(self):
        self.exit_status = self.process.returncode
        for stream in (self._stdout, self._stderr):
            if stream is not None:
                stream.close()

    def wait_for_exit(self):
        """Waits for the program to end by itself (its exit button); WalkFailure unless with status 0."""
        try:
            self.process.wait(timeout=STOP_SECONDS)
        except subprocess.TimeoutExpired:
            raise WalkFailure(f"the program did not end within {STOP_SECONDS} s") from None
        self._ended()
        if self.exit_status != 0:
            raise WalkFailure(f"the program ended with status {self.exit_status}{self.describe_output()}")


class MekastoBrowser:
    """Headless Chromium on the pages of a running MekastoProgram.

    Page helpers (each raises WalkFailure when the page is not as expected):
      open_start_page()                    the start address, as a user types it
      click(label)                         a button or link: id, visible text or value
      download(label) -> path              a link whose file the browser saves (work/downloads)
      type_into(field, text)               a text field or text area: label, name or id
      choose_file(field, path)             a file field: the file's path typed into it
      choose(field, option)                a select's option or a radio group's choice by its text
      set_checked(field, checked=True)     a check box
      read_value(field) -> str             a field's value, a select's or radio group's choice
      read_text(element) -> str            the text of an element (id) or of the page (None)
      read_table(table) -> [[str]]         a table's body rows as cell texts
      assert_title(text)                   the window title
      assert_heading(text)                 the page's first heading
      assert_text(text)                    the text appears on the page
      screenshot(name) -> path             PNG of the page in the work folder
    Each step of a walk runs in `with browser.step(name):`.
    """

    def __init__(self, program, work_folder, width=1280, height=900):
        missing = find_missing_browser_parts()
        if missing:
            raise MissingBrowser("not installed: " + "; ".join(missing))
        self.program = program
        self.work = os.path.abspath(work_folder)
        self.step_number = 0
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                         "--disable-extensions", "--disable-sync", f"--window-size={width},{height}",
                         f"--user-data-dir={os.path.join(self.work, 'chromium-profile')}"):
            options.add_argument(argument)
        # Files the pages offer for download land in the work folder's "downloads", unasked.
        self.downloads = os.path.join(self.work, "downloads")
        # A file an earlier run left there would hide this run's download of the same name: the
        # browser replaces it and no new name appears.
        shutil.rmtree(self.downloads, ignore_errors=True)
        os.makedirs(self.downloads, exist_ok=True)
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False,
                                                  "download.directory_upgrade": True})
        environment = dict(os.environ, HOME=os.path.join(self.work, "home"))
        service = Service(executable_path=CHROMEDRIVER, log_path=os.path.join(self.work, "chromedriver.log"),
                          env=environment)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except WebDriverException as error:
            raise WalkFailure(f"headless Chromium did not start: {error.msg}") from None
        self.driver.set_page_load_timeout(PAGE_SECONDS)
        try:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": self.downloads})
        except WebDriverException:
            pass  # the preference above stands alone

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
        return False

    def close(self):
        """Ends Chromium and its driver."""
        if self.driver is not None:
            try:
                self.driver.quit()
            except WebDriverException:
                pass
            self.driver = None

    # ---- Steps ----

    @contextmanager
    def step(self, name):
        """One step of a walk: on any failure inside, the page's screenshot and source are saved as
        NN-<name>.png and NN-<name>.html in the work folder, the program is stopped, and the
        failure goes on as WalkFailure, its message naming the saved files, the log's error lines
        and its last lines."""
        self.step_number += 1
        base = os.path.join(self.work, f"{self.step_number:02d}-{slug(name)}")
        try:
            yield self
        except Exception as error:
            saved = self._save_evidence(base)
            self.program.stop(check=False)
            errors = "".join(f"\n  {line}" for line in self.program.error_lines())
            if errors:
                errors = "\n--- error lines of the log" + errors
            message = f"step '{name}': {error}\n{saved}{errors}{self.program.describe_output()}"
            raise WalkFailure(message) from error

    def _save_evidence(self, base):
        notes = []
        try:
            self.driver.save_screenshot(base + ".png")
            notes.append(f"screenshot: {base}.png")
        except WebDriverException as error:
            notes.append(f"no screenshot: {error.msg}")
        try:
            with open(base + ".html", "w", encoding="utf-8") as source:
                source.write(self.driver.page_source)
            notes.append(f"page source: {base}.html")
        except WebDriverException as error:
            notes.append(f"no page source: {error.msg}")
        notes.append(f"address: {self._current_address()}")
        return "\n".join(notes)

    def _current_address(self):
        try:
            return self.driver.current_url
        except WebDriverException:
            return "(unknown)"

    def screenshot(self, name):
        """Saves the page as <name>.png in the work folder and returns the path."""
        path = os.path.join(self.work, f"{slug(name)}.png")
        if not self.driver.save_screenshot(path):
            raise WalkFailure(f"no screenshot could be saved at {path}")
        return path

    # ---- Pages ----

    def open_start_page(self):
        """Opens the start address as a user types it into the address bar."""
        try:
            self.driver.get(self.program.start_address)
        except TimeoutException:
            raise WalkFailure(f"{self.program.start_address} did not load within {PAGE_SECONDS} s") from None
        self._wait_until_loaded()
        # An answer the browser does not show as a page (a download, say) leaves it where it was.
        if not self._current_address().startswith(self.program.start_address.rsplit("/", 1)[0] + "/"):
            raise WalkFailure(f"{self.program.start_address} was not shown as a page; the browser is at "
                              f"{self._current_address()}")

    def _wait_until_loaded(self):
        # Reads the document's state; nothing on the page is changed.
        try:
            WebDriverWait(self.driver, PAGE_SECONDS).until(
                lambda driver: driver.execute_script("return document.readyState") == "complete")
        except TimeoutException:
            raise WalkFailure(f"the page did not finish loading within {PAGE_SECONDS} s") from None

    def wait_for(self, find, what):
        """For page classes that read the page their own way: the first answer of find() that is
        not None within ELEMENT_SECONDS, searched again while the page is being replaced;
        WalkFailure saying "what" otherwise."""
        return self._wait_for(find, what)

    def _wait_for(self, find, what):
        """The first result of find() that is not None, waiting at most ELEMENT_SECONDS."""
        def attempt(driver):
            try:
                return find()
            except WebDriverException as error:
                # The same race, as Chromium reports it when the node went with its document.
                if "does not belong to the document" in str(error):
                    return None
                raise
        try:
            # A page that is being replaced drops its elements under the search: look again.
            return WebDriverWait(self.driver, ELEMENT_SECONDS, ignored_exceptions=(
                NoSuchElementException, StaleElementReferenceException)).until(attempt)
        except TimeoutException:
            raise WalkFailure(f"{what} within {ELEMENT_SECONDS} s on {self._describe_page()}") from None

    def _describe_page(self):
        try:
            title = self.driver.title
        except WebDriverException:
            title = "?"
        return f"the page '{title}' ({self._current_address()})"

    # Whether an element is shown as Selenium judges it: laid out, not hidden, not transparent, with
    # a size. An image map's areas have no layout of their own: they count as shown here, and
    # is_displayed judges them.
    SHOWN_JS = """
        const shown = element => {
          if (element.tagName === 'AREA') return true;
          const box = element.getBoundingClientRect();
          if (!element.getClientRects().length || (box.width <= 0 && box.height <= 0)) return false;
          if (getComputedStyle(element).visibility !== 'visible') return false;
          for (let node = element; node; node = node.parentElement)
            if (getComputedStyle(node).opacity === '0') return false;
          return true;
        };
    """

    # The controls a user clicks, found in one pass of the page (nothing on it changed): asking
    # the browser control by control whether it is shown and what it says took a round trip each,
    # seconds for a click on a page with many buttons.
    CLICKABLES_SCRIPT = SHOWN_JS + """
        const label = arguments[0];
        const byId = [...document.querySelectorAll('[id]')].filter(element => element.id === label && shown(element));
        if (byId.length) return byId;
        const candidates = [...document.querySelectorAll(arguments[1])].filter(shown);
        const byText = candidates.filter(element => element.innerText.trim() === label);
        if (byText.length) return byText;
        return candidates.filter(element => [('value' in element) ? element.value : element.getAttribute('value'),
          element.getAttribute('name'), element.getAttribute('title'), element.getAttribute('alt')].includes(label));
    """
    CLICKABLE_SELECTOR = ("a, button, input[type=submit], input[type=button], input[type=image], "
                          "input[type=reset], [role=button], area")

    def _clickables(self, label):
        """Displayed controls a user clicks, found by id, then visible text, then value or name."""
        found = self.driver.execute_script(self.CLICKABLES_SCRIPT, label, self.CLICKABLE_SELECTOR)
        return [element for element in found if element.tag_name.lower() != "area" or element.is_displayed()]

    def click(self, label, navigates=True):
        """Clicks the one button or link with this id, visible label, value or name.

        With navigates (a form is sent or a link followed), waits until the next page has loaded.
        WalkFailure when there is no such control, or more than one and the label does not say which.
        """
        matches = self._wait_for(lambda: self._clickables(label) or None, f"no button or link '{label}'")
        if len(matches) > 1:
            names = ", ".join(repr(element.get_attribute("id") or element.text) for element in matches)
            raise WalkFailure(f"'{label}' names {len(matches)} controls ({names}); click one by its id")
        control = matches[0]
        old_origin = self._page_origin()
        control.click()
        if not navigates:
            return
        self._wait_for_next_page(old_origin, f"clicking '{label}'")

    def _page_origin(self):
        """The time the current document started (performance.timeOrigin): each page loaded has
        its own. Read only; None while a page is being replaced."""
        try:
            return self.driver.execute_script("return performance.timeOrigin")
        except WebDriverException:
            return None

    def _wait_for_next_page(self, old_origin, action):
        """Waits until a document other than the one that started at old_origin has loaded. The
        old page's elements are no sure sign: in a race Chromium reports a node of a page being
        replaced as not belonging to the document while that document is still the current one."""
        def loaded(driver):
            try:
                origin, state = driver.execute_script("return [performance.timeOrigin, document.readyState]")
            except WebDriverException:
                return False
            return origin != old_origin and state == "complete"
        try:
            WebDriverWait(self.driver, PAGE_SECONDS).until(loaded)
        except TimeoutException:
            raise WalkFailure(f"{action} led to no new page within {PAGE_SECONDS} s") from None

    def click_and_confirm(self, label):
        """Clicks the one button with this label that asks its question first (the browser's
        confirm dialog), answers yes as a user would, waits for the next page and returns the
        question. WalkFailure when no question comes."""
        matches = self._wait_for(lambda: self._clickables(label) or None, f"no button or link '{label}'")
        if len(matches) > 1:
            raise WalkFailure(f"'{label}' names {len(matches)} controls; click one by its id")
        old_origin = self._page_origin()
        matches[0].click()
        try:
            WebDriverWait(self.driver, ELEMENT_SECONDS).until(expected_conditions.alert_is_present())
        except TimeoutException:
            raise WalkFailure(f"clicking '{label}' asked no question within {ELEMENT_SECONDS} s") from None
        question = self.driver.switch_to.alert.text
        self.driver.switch_to.alert.accept()
        self._wait_for_next_page(old_origin, f"confirming '{label}'")
        return question

    def download(self, label):
        """Clicks the one link with this label, whose file the browser saves without asking, and
        returns the path of the file once it has arrived whole in the download folder (the page
        stays). WalkFailure when nothing arrives within DOWNLOAD_SECONDS."""
        before = set(os.listdir(self.downloads))
        self.click(label, navigates=False)
        deadline = time.monotonic() + DOWNLOAD_SECONDS
        while time.monotonic() < deadline:
            names = sorted(set(os.listdir(self.downloads)) - before)
            partial = [name for name in names if name.endswith(".crdownload")]
            if names and not partial:
                if len(names) > 1:
                    raise WalkFailure(f"clicking '{label}' saved {len(names)} files: {names}")
                return os.path.join(self.downloads, names[0])
            time.sleep(0.1)
        raise WalkFailure(f"clicking '{label}' saved no file in {self.downloads} within {DOWNLOAD_SECONDS} s")

    def _field_candidates(self, field):
        """Form fields named field: by id, by name, by the text of their <label> or of the legend of
        their fieldset (a radio group), by aria-label or placeholder."""
        driver = self.driver
        wanted = label_key(field)
        found = driver.find_elements(By.ID, field) + driver.find_elements(By.NAME, field)
        # The fields of the labels that say this, found in one pass of the page (a list of choices
        # has a label per row; asking for each one's text took a round trip each).
        found += driver.execute_script(self.LABELLED_FIELDS_SCRIPT, wanted, FIELD_SELECTOR)
        for legend in driver.find_elements(By.TAG_NAME, "legend"):
            if label_key(legend.text) == wanted:
                found += legend.find_elements(By.XPATH, "..")[0].find_elements(By.CSS_SELECTOR, FIELD_SELECTOR)
        # One script for all fields: a page with a table has many.
        found += driver.execute_script(
            "return [...document.querySelectorAll(arguments[1])].filter(element =>"
            "  element.getAttribute('aria-label') === arguments[0] || element.getAttribute('placeholder') === arguments[0]);",
            field, FIELD_SELECTOR)
        unique = []
        for element in found:
            if element not in unique:
                unique.append(element)
        return unique

    # A label's own text, as label_key compares it (blanks at the ends and a closing colon do not
    # count), without the options of a select or the text of a text area inside it; a label that
    # is not laid out says nothing, as Selenium reads its text.
    LABEL_TEXT_JS = """
        const labelText = label => {
          if (!label.getClientRects().length) return '';
          let text = label.innerText;
          if (label.querySelector('select, textarea')) {
            const copy = label.cloneNode(true);
            copy.querySelectorAll('select, textarea').forEach(node => node.remove());
            text = copy.textContent;
          }
          return text.trim().replace(/:+$/, '').trim();
        };
    """
    # The fields that labels saying arguments[0] name: the one their "for" names, and those inside.
    LABELLED_FIELDS_SCRIPT = LABEL_TEXT_JS + """
        const fields = [];
        for (const label of document.querySelectorAll('label')) {
          if (label.textContent.trim() === '' || labelText(label) !== arguments[0]) continue;
          const target = label.getAttribute('for');
          if (target) fields.push(...[...document.querySelectorAll('[id]')].filter(node => node.id === target));
          fields.push(...label.querySelectorAll(arguments[1]));
        }
        return fields;
    """
    # [kind, shown] of each field: its tag, or an input's type.
    FIELD_KINDS_SCRIPT = SHOWN_JS + """
        return arguments[0].map(element => {
          const tag = element.tagName.toLowerCase();
          return [tag === 'input' ? (element.getAttribute('type') || 'text').toLowerCase() : tag, shown(element)];
        });
    """
    # [label text, value] of each radio button or check box: the text of its <label for=...>, else
    # of the label around it.
    RADIO_TEXTS_SCRIPT = """
        return arguments[0].map(radio => {
          let label = radio.id ? [...document.querySelectorAll('label')].find(node => node.htmlFor === radio.id) : null;
          if (!label) label = radio.closest('label');
          return [label && label.getClientRects().length ? label.innerText.trim() : '', radio.value];
        });
    """

    def _field(self, field, kinds):
        """The form fields named field whose tag or input type is in kinds, displayed (radio buttons
        and check boxes also when a style hides the box behind its label)."""
        def find():
            candidates = self._field_candidates(field)
            facts = self.driver.execute_script(self.FIELD_KINDS_SCRIPT, candidates) if candidates else []
            matches = [element for element, (kind, shown) in zip(candidates, facts)
                       if kind in kinds and (shown or kind in ("radio", "checkbox"))]
            return matches or None
        return self._wait_for(find, f"no field '{field}' ({'/'.join(sorted(kinds))})")

    @staticmethod
    def _kind(element):
        tag = element.tag_name.lower()
        if tag == "input":
            return (element.get_attribute("type") or "text").lower()
        return tag

    def type_into(self, field, text, sends=False):
        """Empties the text field (or text area) named field and types text into it, key by key.

        With sends (a field whose change sends its page), the old text is selected and typed over,
        as emptying the field would already be a change, and the field is left with Tab, as a user
        leaves it; then waits for the next page."""
        matches = self._field(field, {"text", "textarea", "number", "email", "tel", "search", "password", "url"})
        if len(matches) > 1:
            raise WalkFailure(f"'{field}' names {len(matches)} text fields; name one by its id")
        element = matches[0]
        if sends:
            element.send_keys(Keys.CONTROL, "a")
        else:
            element.clear()
        element.send_keys(text)
        if element.get_attribute("value") != text:
            raise WalkFailure(f"the field '{field}' holds '{element.get_attribute('value')}' after typing '{text}'")
        if sends:
            old_origin = self._page_origin()
            element.send_keys(Keys.TAB)
            self._wait_for_next_page(old_origin, f"leaving the field '{field}'")

    def choose_file(self, field, path):
        """Chooses the file at path in the file field named field, as a user types its path into
        the browser's file chooser; the form posts its bytes when it is next sent."""
        matches = self._field(field, {"file"})
        if len(matches) > 1:
            raise WalkFailure(f"'{field}' names {len(matches)} file fields; name one by its id")
        matches[0].send_keys(os.path.abspath(path))
        chosen = matches[0].get_attribute("value") or ""
        if not chosen.endswith(os.path.basename(path)):
            raise WalkFailure(f"the file field '{field}' holds '{chosen}' after choosing '{path}'")

    def press_enter(self, field, navigates=True):
        """Presses Enter in the one text field named field, as a user sends a form from the field.

        With navigates, waits for the next page; without, the same page must still be shown
        ENTER_QUIET_SECONDS later (Enter sent nothing)."""
        matches = self._field(field, {"text", "textarea", "number", "email", "tel", "search", "password", "url"})
        if len(matches) > 1:
            raise WalkFailure(f"'{field}' names {len(matches)} text fields; name one by its id")
        old_origin = self._page_origin()
        matches[0].send_keys(Keys.ENTER)
        if navigates:
            self._wait_for_next_page(old_origin, f"pressing Enter in '{field}'")
            return
        time.sleep(ENTER_QUIET_SECONDS)
        if self._page_origin() != old_origin:
            raise WalkFailure(f"pressing Enter in '{field}' sent the page")

    def choose(self, field, option, navigates=False):
        """Chooses option (its visible text, else its value) in the select or radio group named field.

        With navigates (a select whose change sends its page), waits for the next page."""
        matches = self._field(field, {"select", "radio"})
        if self._kind(matches[0]) == "select":
            if len(matches) > 1:
                raise WalkFailure(f"'{field}' names {len(matches)} selects; name one by its id")
            select = Select(matches[0])
            texts = [choice.text.strip() for choice in select.options]
            old_origin = self._page_origin()
            if option in texts:
                select.select_by_visible_text(option)
            elif option in [choice.get_attribute("value") for choice in select.options]:
                select.select_by_value(option)
            else:
                raise WalkFailure(f"the select '{field}' offers no '{option}' (it offers {texts})")
            if navigates:
                self._wait_for_next_page(old_origin, f"choosing '{option}' in '{field}'")
            return
        texts = self._radio_texts(matches)
        for radio, (text, value) in zip(matches, texts):
            if option in (text, value):
                radio.click()
                if not radio.is_selected():
                    raise WalkFailure(f"the choice '{option}' of '{field}' is not selected after the click")
                return
        offered = [text or value for text, value in texts]
        raise WalkFailure(f"the radio group '{field}' offers no '{option}' (it offers {offered})")

    def _radio_texts(self, radios):
        """(visible text of the <label>, value) of each radio button or check box."""
        return [tuple(pair) for pair in self.driver.execute_script(self.RADIO_TEXTS_SCRIPT, radios)]

    def set_checked(self, field, checked=True, navigates=False):
        """Clicks the check box named field (or its label) until it is checked or unchecked as asked.

        With navigates (a box whose change sends its page), waits for the next page and finds the
        box again there."""
        matches = self._field(field, {"checkbox"})
        if len(matches) > 1:
            raise WalkFailure(f"'{field}' names {len(matches)} check boxes; name one by its id")
        box = matches[0]
        if box.is_selected() != checked:
            old_origin = self._page_origin()
            box.click()
            if navigates:
                self._wait_for_next_page(old_origin, f"ticking '{field}'")
                box = self._field(field, {"checkbox"})[0]
        if box.is_selected() != checked:
            raise WalkFailure(f"the check box '{field}' is not {'checked' if checked else 'unchecked'} after the click")

    def options(self, field):
        """The visible texts of the options of the one select named field."""
        matches = self._field(field, {"select"})
        if len(matches) > 1:
            raise WalkFailure(f"'{field}' names {len(matches)} selects; name one by its id")
        return [choice.text.strip() for choice in Select(matches[0]).options]

    def read_value(self, field):
        """A field's current value: a text field's text, a select's chosen option text, the chosen
        radio button's label (or value), "true"/"false" for a check box."""
        matches = self._field(field, {"text", "textarea", "number", "email", "tel", "search", "url",
                                      "select", "radio", "checkbox", "hidden"})
        kind = self._kind(matches[0])
        if kind == "select":
            return Select(matches[0]).first_selected_option.text.strip()
        if kind == "radio":
            chosen = [radio for radio in matches if radio.is_selected()]
            if not chosen:
                return ""
            text, value = self._radio_texts(chosen[:1])[0]
            return text or value
        if kind == "checkbox":
            return "true" if matches[0].is_selected() else "false"
        return matches[0].get_attribute("value") or ""

    def read_text(self, element=None):
        """The visible text of the element with this id, or of the whole page when element is None."""
        if element is None:
            return self.driver.find_element(By.TAG_NAME, "body").text
        found = self._wait_for(lambda: (self.driver.find_elements(By.ID, element) or [None])[0],
                               f"no element '{element}'")
        return found.text.strip()

    def scroll_sideways_with_keys(self, element, presses):
        """Scrolls the box that holds the element to the right as a user does with the keyboard:
        a click into the box (on the element, which must not act on a click), then the right-arrow
        key pressed the given number of times."""
        element.click()
        ActionChains(self.driver).send_keys(Keys.ARROW_RIGHT * presses).perform()

    def read_table(self, table):
        """The rows of the table with this id, as lists of cell texts; header rows (th only) left out."""
        found = self._wait_for(lambda: (self.driver.find_elements(By.ID, table) or [None])[0], f"no table '{table}'")
        rows = []
        for row in found.find_elements(By.TAG_NAME, "tr"):
            cells = row.find_elements(By.TAG_NAME, "td")
            if cells:
                rows.append([cell.text.strip() for cell in cells])
        return rows

    def assert_title(self, expected):
        """The window title is expected."""
        if self.driver.title != expected:
            raise WalkFailure(f"the title is '{self.driver.title}', not '{expected}'")

    def assert_heading(self, expected):
        """The page's first heading (h1, else h2) reads expected."""
        headings = self.driver.find_elements(By.TAG_NAME, "h1") or self.driver.find_elements(By.TAG_NAME, "h2")
        if not headings:
            raise WalkFailure(f"the page has no heading; expected '{expected}'")
        if headings[0].text.strip() != expected:
            raise WalkFailure(f"the heading is '{headings[0].text.strip()}', not '{expected}'")

    def assert_text(self, expected):
        """The visible page contains expected."""
        def find():
            return True if expected in self.read_text() else None
        self._wait_for(find, f"no text '{expected}'")
