"""The browser walk's steps of the printed reports: the road's belt axis with its drive and a
second axis in one project, the details page's print preview of the drive and the project list's
print preview of the project, each linked on its page as a PDF file.

The walk reads each linked file as the browser loads it (served as application/pdf, a PDF body),
lists its text with pdftotext and renders every page with pdftoppm at 72 dpi into the part's work
folder, where the pages can be looked at."""

import os
import shutil
import subprocess

from mekasto_walk_common import expect, fetch
from mekasto_walk_pages import (BELT, ApplicationSelectionPage, DetailsPage, ProjectListPage, open_project,
                                save_project)

LINK_TEXT = "Open the report (PDF)"
REPORT_PROJECT = "Report"


def read_report(walk, name):
    """The report the page links: fetched from the link, its text, and its pages rendered as
    <name>-<page>.png in the work folder; the text."""
    links = walk.browser.driver.find_elements("id", "REPORT_PDF")
    expect(len(links) == 1, f"the page shows {len(links)} report links")
    expect(links[0].text == LINK_TEXT, f"the report link says '{links[0].text}'")
    address = links[0].get_attribute("href")
    expect(address.endswith(".pdf"), f"the report link points to '{address}'")
    kind, body = fetch(address)
    expect(kind.startswith("application/pdf"), f"the report is served as '{kind}'")
    expect(body.startswith(b"%PDF-"), f"the report starts with {body[:8]!r}")
    for tool in ("pdftotext", "pdftoppm"):
        expect(shutil.which(tool) is not None, f"{tool} (poppler-utils) is not installed")
    path = os.path.join(walk.browser.work, f"{name}.pdf")
    with open(path, "wb") as report:
        report.write(body)
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    prefix = os.path.join(walk.browser.work, name)
    subprocess.run(["pdftoppm", "-r", "72", "-png", path, prefix], check=True)
    pages = sorted(entry for entry in os.listdir(walk.browser.work)
                   if entry.startswith(f"{name}-") and entry.endswith(".png"))
    expect(pages, f"pdftoppm rendered no page of {path}")
    walk.report_pages = pages
    return text


def in_order(text, parts):
    """Whether the texts stand in the text in this order."""
    at = 0
    for part in parts:
        found = text.find(part, at)
        if found < 0:
            return False
        at = found + len(part)
    return True


def reports_details_preview(walk):
    """"Print preview of the axis" on the details page of the road's drive links its PDF: the
    program version heads it, the selected drive's block with the drive's description (its series
    and the chosen motor), the speed-torque diagram's axis titles (drawn as vectors, so its texts
    are text) and the block of the computed drive data with the drive's utilisation stand in it."""
    walk.browser.click("Details")
    page = DetailsPage(walk)
    page.check()
    expect(not walk.browser.driver.find_elements("id", "REPORT_PDF"), "the page links a report before printing")
    walk.browser.click("Print preview of the axis")
    page.check()
    text = read_report(walk, "details-report")
    expect(f"Version {walk.version}" in text, f"the report does not name the program version:\n{text}")
    expect(in_order(text, ["Project data", "Mechanics", "Motion profile"]), f"the report's blocks:\n{text}")
    expect("Speed" in text and "Torque" in text, f"the report holds no speed-torque diagram:\n{text}")
    words = " ".join(text.split())
    expect(in_order(words, ["Selected drive", "Drive series", walk.taken_motor, "Computed drive data",
                            "Utilisation of the effective torque"]),
           f"the report does not describe the drive and its computed data:\n{text}")
    walk.browser.driver.execute_script("document.getElementById('REPORT_PDF').scrollIntoView()")
    walk.snapshot("the-details-page-with-its-report-link")
    walk.browser.click("Back")


def reports_second_axis(walk):
    """The drive taken into the project list, a second axis is begun (a belt and pulley, left on the
    application selection) and the project saved with it and opened again: it holds two axes."""
    walk.browser.click("Next")
    walk.browser.assert_heading("Project organisation")
    projects = ProjectListPage(walk)
    projects.new_axis()
    selection = ApplicationSelectionPage(walk)
    selection.choose_mechanics(BELT)
    selection.back()
    walk.browser.assert_heading("Project organisation")
    expect(save_project(walk, name=REPORT_PROJECT, button="Save with the new axis", replace=True),
           "saving with the new axis asked for no name")
    projects.new_project()
    open_project(walk, REPORT_PROJECT)
    rows = [row[0] for row in projects.axes()]
    expect(rows == ["1", "2"], f"the reopened project lists the axes {rows}")


def reports_project_preview(walk):
    """"Print preview of the project" links one PDF of both axes: each axis's block in order, the
    project's data once, the program version, every page rendered."""
    walk.browser.click("Print preview of the project")
    walk.browser.assert_heading("Project organisation")
    text = read_report(walk, "project-report")
    expect(in_order(text, ["Axis 1", "Axis 2"]), f"the report does not start both axes in order:\n{text}")
    expect(text.count("Project data") == 1, f"the report holds the project's data {text.count('Project data')} times")
    expect(f"Version {walk.version}" in text, f"the report does not name the program version:\n{text}")
    expect(walk.report_pages, "no page was rendered")
