// FailureReasonReport.h - the failure report of a search: per reason, how many candidate drives
// were rejected for it.
//
// The report is written line by line into a rich-edit control: a title, then by the number of
// candidates examined either the explanation of an empty search or, for each section of the
// search's family, one line per reason that rejected at least one candidate. Every text is a
// translation; a line with a count uses its translation as a format of exactly one integer
// (any other translation is shown as it is followed by the count). Text stays UTF-8 throughout.
#pragma once

#include "foundation/text/CLunexString.h"

class CFailureReasons;
class CLunexStringList;
class COwnRichEditCtrl;
class CSearchReport;

// The report of the reasons, with the report state and message list of the search report
// (CSearchReport::GetState and GetMessages). False when no report is to be shown: a list name
// other than the four families', or a main-spindle motor search.
[[nodiscard]] bool WriteReasonReport(COwnRichEditCtrl& control, const CFailureReasons& reasons, int state,
                                     const CLunexStringList& messages);

// The failure report as the page of the program that explains a search without result shows it,
// below the page path: "DRIVES_TESTED" (the number, "" when none was tested) with
// "NO_DRIVES_TESTED", one "REASONS[i].TEXT" per line of the report after the title and that
// number, in the report's order, and, when drives were rejected for their inertia ratio,
// "INERTIA_RATIO_SMALLEST" and "INERTIA_RATIO_ALLOWED" (else "NO_INERTIA_RATIO" is "true").
// What the path held is replaced. False, with nothing written, when no report is to be shown.
[[nodiscard]] bool WriteReasonReportPage(const CSearchReport& report, const CLunexString& page);

// The search report's failure report as a plain-text file (created or truncated) through a
// hidden report control. False, with a log line, when no report is to be shown or the file
// cannot be written.
[[nodiscard]] bool WriteSearchReport(const CSearchReport& report, const CLunexString& path);

// True when a library request ended because the search found more combinations than the
// library's table has rows for ("FindeKombinationen: Overflow"). The search then shows no drive,
// so the page says why, asks for a narrower filter (Msg_TooManyCombinations) and the process log
// keeps the library's answer, with the caller's name; any other error is left to the caller.
bool ReportCombinationTableOverflow(const char* caller, const CLunexString& error);
