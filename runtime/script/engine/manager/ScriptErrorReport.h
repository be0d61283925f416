// ScriptErrorReport.h - the texts of script error reports and where reports go.
//
// A syntax error report names the script, the message and the position and lists the lines
// around the error, the error line marked "=>\t"; a run-time report is the message, the
// script's path and the run-time error text of the node. Both travel with an editor command
// that lets a debugger open the file at the position. ShowScriptError writes every report to
// the process log, hands it to an attached script debugger and, when none took it and error
// messages are on, shows it in a message box.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"

namespace QNB {

// One line of a syntax report.
struct CReportLine {
  int number = 0;            // 1-based line number
  bool isErrorLine = false;  // the line of the error position
  CLunexString text;         // without line end
};

// The line as a report quotes it: whole up to kReportLineLimit bytes, else the part around the
// 1-based column, each end that was cut off marked "..." (cuts fall between UTF-8 characters).
CLunexString CutReportLine(const CLunexString& line, int column);

// "Orbisk error in file <name>:\n<message>\nPosition:\t row=<row>\t col= <column>\n\n" and per
// line "<number>=>\t:<text>\n" (error line) or "<number>\t:<text>\n", each text cut around the
// column (CutReportLine).
CLunexString BuildSyntaxReport(const CLunexString& scriptName, const CLunexString& message, int row,
                               int column, const std::vector<CReportLine>& lines);
// message + "\t" + scriptPath + "\n" + runtimeErrorText.
CLunexString BuildRuntimeReport(const CLunexString& message, const CLunexString& scriptPath,
                                const CLunexString& runtimeErrorText);
// "OPEN FILE\t<path with '/'>\tROW\t<row>\tCOL\t<column>\t"; empty for an empty path.
CLunexString BuildEditorCommand(const CLunexString& path, int row, int column);
// "[ORBISK: " + 37 '*' + "\n" + report + "]\n": how a report enters the process log.
CLunexString FormatReportLogBlock(const CLunexString& report);

// Hands a report and its editor command to the script debugger; true when it was delivered.
using ScriptErrorDelivery = bool (*)(const CLunexString& report, const CLunexString& editorCommand);
// The debugger client installs its delivery while it is attached (null: none attached).
void SetScriptErrorDelivery(ScriptErrorDelivery delivery) noexcept;

// The process-wide show-errors flag, false at start, read and written without a lock: syntax
// errors are reported in native mode, and reports open a message box.
bool GetShowErrorsFlag() noexcept;
void SetShowErrorsFlag(bool on) noexcept;

// Writes the log block; then the debugger's delivery, and when that did not take the report
// (or there is none) and the show-errors flag is on, a message box "Script Error" with an OK
// button that the call waits for.
void ShowScriptError(const CLunexString& report, const CLunexString& editorCommand);

}  // namespace QNB
