#!/usr/bin/python3
"""mekasto_log_rule_test.py - the walk's log check: which lines fail it, and what it answers.

A check that never finds an error line would pass every walk; these cases hold it to lines the
program really writes, without a browser.
"""

import os
import re
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import mekasto_walk  # noqa: E402
from mekasto_browser import find_error_lines, is_error_line  # noqa: E402

STAMP = "[2026-12-17 10:41:02] 0000.125: "


class LogRuleTest(unittest.TestCase):
    def test_error_lines(self):
        cases = [
            # (line as the program writes it, whether it is an error line)
            ("[ORBISK: exec error, script 'RUN_CATALOG.OB' not found!]", True),
            ("CDBServer::Select() SQLite-Exception  statement=SELECT * FROM APPLICATION_DATA", True),
            ("SQLITE3: sqlite3_open error: 'unable to open database file'", True),
            ("SQLITE3: sqlite3_prepare error: 'no such table: QNTR_DIMENSIONS', sql-statement: SELECT 1", True),
            ("[CCryptedFile: cannot open (system error 2): /tmp/program/qnunits.dtx]", True),
            ("#Error - 'CSQLBuilder::Build': Context-Obj (MASKE) not found", True),
            ("[APP: the launcher /usr/bin/xdg-open did not start for http://127.0.0.1:8080/pantra.php]", True),
            # Headless, the start address is not handed to a desktop: that is how the walk runs.
            ("[APP: not opened, no display: http://127.0.0.1:8080/pantra.php]", False),
            ("[SOCKETSERVER: listening on port: 8080]", False),
            ("[SOCKETSERVER: server ready]", False),
            # An idle connection closed by the server's time-out; a refused request names its address.
            ("[SOCKETSERVER: request error: 408 Request Timeout, url ]", False),
            ("[SOCKETSERVER: request error: 408 Request Timeout, url /pantra.php]", True),
            ("[SOCKETSERVER: request error: 404 Not Found, url /missing.png]", True),
            ("SQLITE3: database /tmp/program/catalog/mekasto.db connected successfully", False),
            ("QNInternetSession() new session: n=1 id=s3A12 path=SN1", False),
            ("[ORBISK: exec 'scripts/PROCESS.ob']", False),
            ("[APP: SetErrorMessage: DLGDATA.DLGVARS.ERROR_MESSAGE]", False),  # a key, not a word
            # The configurator names its own severity; a warning does not fail the walk.
            ("#Warning - 'CSQLBuilder::Build': Repl. String (X) not found in 'MASKE'", False),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(is_error_line(STAMP + text), expected)
                self.assertEqual(is_error_line(text), expected)

    def test_sanitizer_reports_on_stderr(self):
        stderr = ("Active project: unnamed\n"
                  "==4711==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n"
                  "runtime/x.cpp:12:5: runtime error: signed integer overflow\n")
        self.assertEqual(find_error_lines("", stderr),
                         ["stderr: ==4711==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020",
                          "stderr: runtime/x.cpp:12:5: runtime error: signed integer overflow"])


class CheckLogTest(unittest.TestCase):
    """The second test's answer for the files a walk leaves in its work folder."""

    def run_check(self, result, log, stderr="", known_errors=()):
        with tempfile.TemporaryDirectory() as work:
            os.makedirs(os.path.join(work, "program"))
            if result is not None:
                with open(os.path.join(work, mekasto_walk.RESULT_FILE), "w") as stream:
                    stream.write(result + "\n")
            if log is not None:
                with open(os.path.join(work, "program", "logfile.txt"), "w") as stream:
                    stream.write(log)
            with open(os.path.join(work, "program.stderr"), "w") as stream:
                stream.write(stderr)
            with open(os.devnull, "w") as quiet:
                saved = sys.stdout, sys.stderr
                sys.stdout = sys.stderr = quiet
                try:
                    return mekasto_walk.check_log(work, known_errors)
                finally:
                    sys.stdout, sys.stderr = saved

    def test_answers(self):
        clean = STAMP + "[SOCKETSERVER: server ready]\n"
        faulty = clean + STAMP + "[ORBISK: exec error, script 'INIT_SESSION.OB' not found!]\n"
        cases = [
            # (walk result, log, stderr, exit status)
            ("passed", clean, "", 0),
            ("passed", faulty, "", 1),
            ("passed", clean, "==1==ERROR: LeakSanitizer: detected memory leaks\n", 1),
            ("failed", clean, "", 1),  # a clean log does not make a failed walk pass
            ("skipped", None, "", 77),
            (None, None, "", 1),  # no walk ran
            ("passed", None, "", 1),  # a walk that left no log checked nothing
        ]
        for result, log, stderr, expected in cases:
            with self.subTest(result=result, log=log, stderr=stderr):
                self.assertEqual(self.run_check(result, log, stderr), expected)

    def test_known_error_lines(self):
        known = [re.compile(r"script 'INIT_SESSION\.OB' not found")]
        clean = STAMP + "[SOCKETSERVER: server ready]\n"
        faulty = clean + STAMP + "[ORBISK: exec error, script 'INIT_SESSION.OB' not found!]\n"
        cases = [
            # (log, exit status)
            (faulty, 0),  # listed: tolerated and printed
            (faulty + STAMP + "[ORBISK: exec error, script 'RUN_CATALOG.OB' not found!]\n", 1),  # not listed
            (clean, 1),  # listed but mended: the entry must go
        ]
        for log, expected in cases:
            with self.subTest(log=log):
                self.assertEqual(self.run_check("passed", log, known_errors=known), expected)


if __name__ == "__main__":
    unittest.main()
