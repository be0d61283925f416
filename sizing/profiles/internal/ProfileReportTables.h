// ProfileReportTables.h - what the phase-list editors' printout tables share: the choice of the
// table a title names and the first cell of a phase's row.
//
// The printout asks each editor for its tables by title; the titles and the row heading are the
// same for every kind, only the columns differ.
#pragma once

#include <functional>

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"

class AMotionPhase;

// The writers of one editor's three tables.
struct ProfileReportWriters {
  std::function<void(ReportRows&)> totals;
  std::function<void(ReportRows&)> titles;
  std::function<void(ReportRows&)> phases;
};

// Runs the writer of the table title names ("Motion Profile Total", "Title Motion Profile",
// "Motion Profile"); false, rows unchanged, for any other title.
[[nodiscard]] bool WriteProfileReportTable(const CLunexString& title, ReportRows& rows,
                                           const ProfileReportWriters& writers);

// The translated phase type and direction ("up"/"down" on a slope, else "forward"/"back"), with
// the phase's name on a line of its own when it has one.
CLunexString ProfileReportPhaseHeading(const AMotionPhase& phase, bool slope);
