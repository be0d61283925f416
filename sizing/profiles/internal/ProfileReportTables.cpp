// ProfileReportTables.cpp - the printout tables' dispatch and row heading of the phase lists.
#include "profiles/internal/ProfileReportTables.h"

#include "mechanics/framework/PageUtilities.h"
#include "motion/phase/AMotionPhase.h"

// Matches the requested title exactly and runs the one writer that belongs to it, handing it the
// caller's rows; the phase heading is a separate helper for the row's first cell.
bool WriteProfileReportTable(const CLunexString& title, ReportRows& rows,
                             const ProfileReportWriters& writers) {
  if (title == "Motion Profile Total") {
    writers.totals(rows);
  } else if (title == "Title Motion Profile") {
    writers.titles(rows);
  } else if (title == "Motion Profile") {
    writers.phases(rows);
  } else {
    return false;
  }
  return true;
}

CLunexString ProfileReportPhaseHeading(const AMotionPhase& phase, bool slope) {
  const bool up = phase.IsDirectionUp();
  CLunexString heading = Translate(phase.GetPhaseType()) + "/" +
                         Translate(slope ? (up ? "direction up" : "direction down")
                                         : (up ? "direction forward" : "direction back"));
  // The name is converted from UTF-8 before it is appended; an unnamed phase gets no line break,
  // so its heading stays on one line.
  if (!phase.GetName().IsEmpty()) heading += "\n" + Utf8ToAnsi(phase.GetName(), true);
  return heading;
}
