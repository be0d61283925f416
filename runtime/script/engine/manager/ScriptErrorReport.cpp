// ScriptErrorReport.cpp - report texts and their output to log, debugger and message box.
#include "script/engine/manager/ScriptErrorReport.h"

#include <algorithm>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/process/Process.h"

namespace QNB {

namespace {

// While this is null, ShowScriptError goes straight from the log to the message box decision.
ScriptErrorDelivery g_scriptErrorDelivery = nullptr;
bool g_showErrorsFlag = false;

// The line of stars that opens every report in the log.
constexpr int kReportStarCount = 37;

}  // namespace

// Returns a line within the limit unchanged, otherwise a window around the 1-based column, which
// is applied as a byte offset. The dots come on top of the limit.
CLunexString CutReportLine(const CLunexString& line, int column) {
  const size_t size = line.size();
  const size_t limit = static_cast<size_t>(kReportLineLimit);
  if (size <= limit) return line;
  const size_t center = std::min(static_cast<size_t>(std::max(column - 1, 0)), size);
  // The window is pushed back inside the line at both ends. With a limit of 200 and 1000 bytes,
  // column 500 gives 399 to 599, column 10 gives 0 to 200 and column 990 gives 800 to 1000.
  size_t end = std::min(size, std::max(center, limit / 2) + limit / 2);
  size_t begin = end - limit;
  const auto isContinuation = [&line](size_t at) {
    // UTF-8 continuation bytes have the form 10xxxxxx. Both ends move inwards past them, so no
    // character is split and the piece only gets shorter.
    return (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;
  };
  while (begin > 0 && begin < size && isContinuation(begin)) ++begin;
  while (end < size && end > begin && isContinuation(end)) --end;
  CLunexString cut = begin > 0 ? "..." : "";
  cut.append(line, begin, end - begin);
  if (end < size) cut += "...";
  return cut;
}

CLunexString BuildSyntaxReport(const CLunexString& scriptName, const CLunexString& message, int row,
                               int column, const std::vector<CReportLine>& lines) {
  CLunexString report = "Orbisk error in file " + scriptName + ":\n";
  report += message + "\n";
  report += "Position:\t row=" + std::to_string(row) + "\t col= " + std::to_string(column) + "\n\n";
  for (const CReportLine& line : lines) {
    report += std::to_string(line.number);
    report += line.isErrorLine ? "=>\t:" : "\t:";
    // Context lines are cut around the error's column too, so long lines show about the same
    // stretch as the error line.
    report += CutReportLine(line.text, column) + "\n";
  }
  return report;
}

CLunexString BuildRuntimeReport(const CLunexString& message, const CLunexString& scriptPath,
                                const CLunexString& runtimeErrorText) {
  return message + "\t" + scriptPath + "\n" + runtimeErrorText;
}

// Fields are separated by tabs, with one after the last field as well. An empty path gives an
// empty command.
CLunexString BuildEditorCommand(const CLunexString& path, int row, int column) {
  if (path.empty()) return CLunexString();
  CLunexString slashed = path;
  slashed.Replace('\\', '/');
  CLunexString command;
  command.Format("OPEN FILE\t%s\tROW\t%d\tCOL\t%d\t", slashed.c_str(), row, column);
  return command;
}

CLunexString FormatReportLogBlock(const CLunexString& report) {
  CLunexString block = "[ORBISK: ";
  block.append(static_cast<size_t>(kReportStarCount), '*');
  block += "\n";
  block += report;
  block += "]\n";
  return block;
}

bool GetShowErrorsFlag() noexcept { return g_showErrorsFlag; }
void SetShowErrorsFlag(bool on) noexcept { g_showErrorsFlag = on; }

void SetScriptErrorDelivery(ScriptErrorDelivery delivery) noexcept { g_scriptErrorDelivery = delivery; }

// The log gets every report first. The message box is a fallback, shown only when no delivery
// accepted the report and the show-errors flag is on.
void ShowScriptError(const CLunexString& report, const CLunexString& editorCommand) {
  QNLogTrace::GetInstance().GetStream() << FormatReportLogBlock(report);
  const bool delivered = g_scriptErrorDelivery != nullptr && g_scriptErrorDelivery(report, editorCommand);
  // Only an OK button: the answer carries nothing to act on.
  if (!delivered && GetShowErrorsFlag()) (void)ShowMessageBox(report, "Script Error", kMessageBoxOk);
}

}  // namespace QNB
