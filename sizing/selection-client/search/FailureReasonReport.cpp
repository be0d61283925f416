// FailureReasonReport.cpp - the sections of the failure report and the family table that picks
// them.
#include "selection-client/search/FailureReasonReport.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/internal/ClientTexts.h"
#include "shell/richedit/COwnRichEditCtrl.h"
#include "shell/richedit/ReportFiles.h"

namespace {

// Turns the rejection counts of a search into report lines and sends them to one of two outputs.
// BuildReasonReportLines picks the case by drive count and state, finds the family's row in a
// constant table and lets CReasonReportWriter append the lines to a vector. WriteReasonReport then
// prints that vector into a rich-edit control, while WriteReasonReportPage filters it into
// numbered store entries. The tables pair one flag bit with one translation key, so a new reason
// needs an entry in the table of its family and category, and a bit without an entry gives no
// line.
struct CReasonLine {
  uint32_t flag;
  const char* key;
};

// The line that counts the drives tested.
constexpr const char* kTotalDrivesKey = "REASON_TOTAL_NUMBER_OF_DRIVES";

// A ratio of inertias as the result table shows it: up to four significant digits.
CLunexString FormatRatio(double ratio) {
  // %.4g drops trailing zeros and changes to an exponent from 10000 on: 12.3456 gives "12.35", 10
  // gives "10", 123456 gives "1.235e+05".
  CLunexString text;
  text.Format("%.4g", ratio);
  return text;
}

// Category 0: the holding brake of the filter cannot be met.
constexpr uint32_t kFilterBrakeFlag = 256;

constexpr CReasonLine kErrorLines[] = {
    {1, "REASON_ERROR_START_INTERPOLATION"},
    {2, "REASON_ERROR_END_INTERPOLATION"},
    {4, "REASON_ERROR_DATABASE"},
    {16, "REASON_ERROR_ON_CALCULATION_OF_WORKING_POINTS"},
};

// The three point tables are read against the category kTechnicalCauses, which the motor search's
// technical tables use too. A bit therefore has a meaning only together with the family and the
// kind of search: 1 is REASON_POINT_BIGGER_MCONT here, but REASON_TECHNICAL_START_SPEED_ABOVE in a
// rotary motor search.
constexpr CReasonLine kTorquePointLines[] = {
    {1, "REASON_POINT_BIGGER_MCONT"},
    {2, "REASON_POINT_BIGGER_MKB"},
    {4, "REASON_POINT_BIGGER_MMAX"},
};
constexpr CReasonLine kForcePointLines[] = {
    {16, "REASON_POINT_BIGGER_FCONT"},
    {32, "REASON_POINT_BIGGER_FKB"},
    {64, "REASON_POINT_BIGGER_FMAX"},
};
// Bit 16 stands for the MKZ60 line here and for the FCONT line in the force table, so the tables
// cannot be merged.
constexpr CReasonLine kS1PointLines[] = {
    {1, "REASON_POINT_BIGGER_MCONT"},
    {8, "REASON_POINT_BIGGER_MKZ10"},
    {16, "REASON_POINT_BIGGER_MKZ60"},
};

constexpr CReasonLine kRotaryInvalidLines[] = {
    {1, "REASON_INVALID_MEFF"},
    {2, "REASON_INVALID_MCONT"},
    {4, "REASON_INVALID_MKB"},
    {8, "REASON_INVALID_TMAXM"},
    {16, "REASON_INVALID_MRESULT_BEGIN"},
    {32, "REASON_INVALID_MRESULT_END"},
    {64, "REASON_INVALID_TOTAL_PHASETIME"},
    {128, "REASON_INVALID_MMAX"},
    {256, "REASON_INVALID_M100"},
    {512, "REASON_INVALID_N100"},
    {1024, "REASON_INVALID_NMAX"},
    {2048, "REASON_INVALID_AMAX"},
    {4096, "REASON_INVALID_BMAX"},
    {8192, "REASON_INVALID_JMAX_JMOTORMIN"},
    {16384, "REASON_INVALID_JMAX_JMOTORMAX"},
    {32768, "REASON_INVALID_JMAX_JMOTOR"},
};
constexpr CReasonLine kRotaryTechnicalLines[] = {
    {1, "REASON_TECHNICAL_START_SPEED_ABOVE"},         {2, "REASON_TECHNICAL_END_SPEED_ABOVE"},
    {4, "REASON_TECHNICAL_MCONT_SMALLER_MEFF"},        {8, "REASON_TECHNICAL_MRESULT_BIGGER_MKB"},
    {16, "REASON_TECHNICAL_AMAX_BIGGER_MMAX"},         {32, "REASON_TECHNICAL_BMAX_BIGGER_NMAX"},
    {64, "REASON_TECHNICAL_JMAX_JMOTOR_NOT_IN_RANGE"}, {128, "REASON_TECHNICAL_MAXSPEED_BIGGER_NMAX"},
    {256, "REASON_TECHNICAL_MACC_BIGGER_MMAX"},        {512, "REASON_TECHNICAL_MBRAKE_BIGGER_MMAX"},
    {1024, "REASON_TECHNICAL_MSPG_BIGGER_MMAX"},       {2048, "REASON_TECHNICAL_MWORK_BIGGER_MMAX"},
    {4096, "REASON_TECHNICAL_MWWP_BIGGER_MMAX"},       {8192, "REASON_TECHNICAL_MWWOP_BIGGER_MMAX"},
    {16384, "REASON_TECHNICAL_MAXMW_BIGGER_MDN"},      {32768, "REASON_TECHNICAL_MRESULT_BIGGER_MKB0"},
    {65536, "REASON_TECHNICAL_MRESULT_BIGGER_MD0"},
};
constexpr CReasonLine kLinearInvalidLines[] = {
    {1, "REASON_INVALID_FEFF"},   {2, "REASON_INVALID_FDN"},    {4, "REASON_INVALID_FMAX"},
    {8, "REASON_INVALID_FPEAK"},  {16, "REASON_INVALID_VN"},    {32, "REASON_INVALID_VMAX"},
    {64, "REASON_INVALID_VFMAX"}, {128, "REASON_INVALID_TFKB"}, {256, "REASON_INVALID_FRESULT"},
};
// The bits run parallel to the rotary table only in part: 16 is a speed comparison here and a
// torque one there. 64 and 128 have no line.
constexpr CReasonLine kLinearTechnicalLines[] = {
    {1, "REASON_TECHNICAL_START_SPEED_ABOVE"},      {2, "REASON_TECHNICAL_END_SPEED_ABOVE"},
    {4, "REASON_TECHNICAL_FDN_SMALLER_FEFF"},       {8, "REASON_TECHNICAL_FMAX_SMALLER_FPEAK"},
    {16, "REASON_TECHNICAL_VN_SMALLER_VMAX"},       {32, "REASON_TECHNICAL_FRESULT_BIGGER_FDN"},
    {256, "REASON_TECHNICAL_FACC_BIGGER_FMAX"},     {512, "REASON_TECHNICAL_FBRAKE_BIGGER_FMAX"},
    {1024, "REASON_TECHNICAL_FSPG_BIGGER_FMAX"},    {2048, "REASON_TECHNICAL_FWORK_BIGGER_FMAX"},
    {4096, "REASON_TECHNICAL_FWWP_BIGGER_FMAX"},    {8192, "REASON_TECHNICAL_FWWOP_BIGGER_FMAX"},
    {16384, "REASON_TECHNICAL_MAXFW_BIGGER_FDN"},   {32768, "REASON_TECHNICAL_FRESULT_BIGGER_FKB0"},
    {65536, "REASON_TECHNICAL_FRESULT_BIGGER_FD0"}, {131072, "REASON_TECHNICAL_FRESULT_BIGGER_FKB"},
};
// In the order the report lists them, which is not the order of the bits.
constexpr CReasonLine kS1TechnicalLines[] = {
    {4, "REASON_TECHNICAL_MAX_MOMENT_BIGGER_MDN1"},     {8, "REASON_TECHNICAL_MIN_MOMENT_BIGGER_MDN1"},
    {16, "REASON_TECHNICAL_MAX_MOMENT_BIGGER_MKZ10"},   {32, "REASON_TECHNICAL_MIN_MOMENT_BIGGER_MKZ10"},
    {4096, "REASON_TECHNICAL_MAX_MOMENT_BIGGER_MKZ60"}, {128, "REASON_TECHNICAL_MIN_MOMENT_BIGGER_MKZ60"},
    {256, "REASON_TECHNICAL_MAX_SPEED_BIGGER_N1"},      {512, "REASON_TECHNICAL_MIN_SPEED_BIGGER_N1"},
    {2048, "REASON_TECHNICAL_MIN_MOMENT_BIGGER_MD0"},   {1024, "REASON_TECHNICAL_MAX_MOMENT_BIGGER_MD0"},
    {64, "REASON_TECHNICAL_JMAX_JMOTOR_NOT_IN_RANGE"},
};

// The sections of one family: a motor search writes the filter, error, invalid and technical
// sections it has, in this order; a direct selection the filter section it has and the point
// section. A family without invalid (technical) lines has no such section.
struct CFamilyReport {
  // Compared with the list name of the reasons; a name that matches no row ends in a report that
  // is not shown.
  const char* listName;
  bool filterInMotorSearch;
  bool filterInDirectSelection;
  // Read in a direct selection only; the two spans below are read in a motor search only.
  std::span<const CReasonLine> pointLines;
  std::span<const CReasonLine> invalidLines;
  std::span<const CReasonLine> technicalLines;
  // The answer of the report for a motor search. The lines are built before it is consulted, so
  // false does not stop them from being collected.
  bool motorSearchResult;
};

// The spans refer to the constant tables above, which live as long as the program, so rows can be
// handed out by pointer.
constexpr CFamilyReport kFamilyReports[] = {
    {"ROTATIVE", true, true, kTorquePointLines, kRotaryInvalidLines, kRotaryTechnicalLines, true},
    {"LINEAR", false, false, kForcePointLines, kLinearInvalidLines, kLinearTechnicalLines, true},
    {"MAIN_SPINDLE", true, true, kTorquePointLines, {}, {}, false},
    {"S1", true, true, kS1PointLines, {}, kS1TechnicalLines, true},
};

// One line of the report as the sections write it: the title, a text (a count line's text with
// its count put in), or an empty line; a count line keeps its key beside the text. The report
// control takes its translated texts in 8-bit text, the page in UTF-8: a line holds both.
struct CReasonReportLine {
  enum class EKind { Title, Text, Empty };
  EKind kind = EKind::Text;
  CLunexString text;
  CLunexString pageText;
  // Set on count lines only; the page uses it to recognise the total among them, since the
  // finished text depends on the translation.
  const char* key = nullptr;
};

// Appends to the caller's vector and reads the caller's reasons through references, so both must
// outlive the writer.
class CReasonReportWriter {
public:
  CReasonReportWriter(std::vector<CReasonReportLine>& lines, const CFailureReasons& reasons)
      : m_lines(lines), m_reasons(reasons) {}

  // A text as it came (a message of the search).
  void Line(const CLunexString& text) {
    if (text.IsEmpty()) {
      EmptyLine();
    } else {
      // The message goes into both fields unconverted, as its encoding is not known here; the page
      // repairs its copy before storing it.
      m_lines.push_back({CReasonReportLine::EKind::Text, text, text, nullptr});
    }
  }
  // A translated text, given in UTF-8.
  void TextLine(const CLunexString& utf8, const char* key = nullptr,
                CReasonReportLine::EKind kind = CReasonReportLine::EKind::Text) {
    // An empty translation becomes an empty line and loses its key and kind, so the control shows
    // a gap and the page skips it.
    if (utf8.IsEmpty()) {
      EmptyLine();
    } else {
      m_lines.push_back({kind, Utf8ToAnsi(utf8, false), utf8, key});
    }
  }
  void TranslatedLine(const char* key) { TextLine(GetAppText(key)); }
  void CountLine(const char* key, int count) {
    TextLine(FormatTranslatedInteger("WriteReasonReport()", GetAppText(key), count), key);
  }
  void EmptyLine() {
    m_lines.push_back({CReasonReportLine::EKind::Empty, CLunexString(), CLunexString(), nullptr});
  }

  void Title() {
    TextLine(GetAppText("REASON_TITLE"), nullptr, CReasonReportLine::EKind::Title);
    EmptyLine();
  }

  void MessageSection(const CLunexStringList& messages) {
    // The section is also written above the counts of a search that did examine drives, and there
    // this sentence would be untrue.
    if (m_reasons.GetDriveCount() <= 0) TranslatedLine("REASON_NO_SEARCH_RESULTS");
    if (messages.GetSize() == 0) return;
    TextLine(GetAppText("IDC_DETAILS_BUTTON") + ": ");
    for (const CLunexString& message : messages) Line(message);
  }

  void FilterSection() {
    // Unlike the other sections this one leaves a sentence in either case, the count or the
    // statement that there is none, so the empty line after it is unconditional.
    const int count = m_reasons.CountDrivesWithReason(CFailureReasons::kFilterCauses, kFilterBrakeFlag);
    if (count == 0) {
      TranslatedLine("REASON_NO_FILTER_CAUSES");
    } else {
      CountLine("REASON_FILTER_BRAKE", count);
    }
    EmptyLine();
  }

  // One line per reason with a count above 0; answers whether any was written.
  bool CountLines(int category, std::span<const CReasonLine> lines) {
    // The callers use the answer in opposite ways: error and invalid sections add an empty line
    // only after something was written, point and technical sections write a "none" sentence when
    // nothing was.
    bool written = false;
    for (const CReasonLine& line : lines) {
      const int count = m_reasons.CountDrivesWithReason(category, line.flag);
      if (count <= 0) continue;
      CountLine(line.key, count);
      written = true;
    }
    return written;
  }

  // For a ROTATIVE motor search in which three drives have only error bit 4, the result is the "no
  // filter causes" line, an empty line, REASON_ERROR_DATABASE with 3, an empty line and
  // REASON_NO_TECHNICAL_CAUSES. The invalid section leaves no trace.
  void FamilySections(const CFamilyReport& family) {
    if (m_reasons.IsDirectSelection()) {
      if (family.filterInDirectSelection) FilterSection();
      if (!CountLines(CFailureReasons::kTechnicalCauses, family.pointLines)) {
        TranslatedLine("REASON_NO_POINT_CAUSES");
      }
      return;
    }
    if (family.filterInMotorSearch) FilterSection();
    if (CountLines(CFailureReasons::kCalculationErrors, kErrorLines)) EmptyLine();
    if (!family.invalidLines.empty() && CountLines(CFailureReasons::kInvalidInputData, family.invalidLines)) {
      EmptyLine();
    }
    // The test for an empty table comes first because CountLines also answers false for one;
    // without it a family that has no technical table would claim to have found no technical
    // causes.
    if (!family.technicalLines.empty() &&
        !CountLines(CFailureReasons::kTechnicalCauses, family.technicalLines)) {
      TranslatedLine("REASON_NO_TECHNICAL_CAUSES");
    }
  }

private:
  std::vector<CReasonReportLine>& m_lines;
  const CFailureReasons& m_reasons;
};

// The pointer leads into the constant table, so the caller does not own it; null means the list
// name belongs to no family.
const CFamilyReport* FindFamilyReport(const CLunexString& listName) {
  for (const CFamilyReport& family : kFamilyReports) {
    if (listName == family.listName) return &family;
  }
  return nullptr;
}

// Adapts a search report to the interface the report file writer expects, so the file gets the
// same lines as the control. It keeps a reference, and the report must outlive it.
class CSearchReportReasons : public ISearchReportReasons {
public:
  explicit CSearchReportReasons(const CSearchReport& report) : m_report(report) {}
  bool AppendTo(COwnRichEditCtrl& control) const override {
    return WriteReasonReport(control, m_report.GetReasons(), m_report.GetState(), m_report.GetMessages());
  }

private:
  const CSearchReport& m_report;
};

}  // namespace

// The report's lines; false when no report is to be shown (WriteReasonReport).
static bool BuildReasonReportLines(std::vector<CReasonReportLine>& lines, const CFailureReasons& reasons,
                                   int state, const CLunexStringList& messages) {
  CReasonReportWriter writer(lines, reasons);
  // The title goes in before any case is decided, so the vector is not empty even when the answer
  // is false.
  writer.Title();
  const int32_t count = reasons.GetDriveCount();
  if (count >= 1) {
    // Only state 0 puts the messages above the counts; with drives examined, the other states do
    // not affect the report.
    if (state == 0 && messages.GetSize() > 0) {
      writer.MessageSection(messages);
      writer.EmptyLine();
    }
    writer.CountLine(kTotalDrivesKey, count);
    writer.EmptyLine();
    const CFamilyReport* family = FindFamilyReport(reasons.GetListName());
    if (family == nullptr) return false;
    writer.FamilySections(*family);
    // A direct selection of a known family is always shown. A motor search follows the family's
    // row: MAIN_SPINDLE answers false, the other three true.
    return reasons.IsDirectSelection() || family->motorSearchResult;
  }
  // A negative count is a case of its own, distinct from a search that examined no drives, and
  // here neither state nor messages are looked at.
  if (count < 0) {
    writer.TranslatedLine("REASON_NO_MOTION_PROFILE_DATA");
    return true;
  }
  // The count is exactly 0 from here on. States 1 and 2 show only the first message; any other
  // state leaves the title alone, still with the answer true.
  switch (state) {
    case 0:
      writer.MessageSection(messages);
      break;
    case 1:
      writer.TranslatedLine("REASON_NO_SEARCH_RESULTS_PRESELECTION");
      if (messages.GetSize() > 0) writer.Line(messages.GetAt(0));
      break;
    case 2:
      if (messages.GetSize() > 0) writer.Line(messages.GetAt(0));
      break;
    default:
      break;
  }
  return true;
}

bool WriteReasonReport(COwnRichEditCtrl& control, const CFailureReasons& reasons, int state,
                       const CLunexStringList& messages) {
  std::vector<CReasonReportLine> lines;
  const bool shown = BuildReasonReportLines(lines, reasons, state, messages);
  // The lines are written whatever the answer is, so after false the control already holds the
  // title and perhaps counts; the caller has to act on the result.
  for (const CReasonReportLine& line : lines) {
    switch (line.kind) {
      case CReasonReportLine::EKind::Title:
        // The answers are the formats before the change; the title sets and clears its own.
        (void)control.SetUnderline(true);
        (void)control.SetBold(true);
        (void)control.IncreaseFontSize();
        control.AppendLine(line.text);
        (void)control.SetUnderline(false);
        (void)control.SetBold(false);
        (void)control.DecreaseFontSize();
        break;
      case CReasonReportLine::EKind::Empty:
        control.AppendEmptyLine();
        break;
      case CReasonReportLine::EKind::Text:
        control.AppendLine(line.text);
        break;
    }
  }
  return shown;
}

bool WriteReasonReportPage(const CSearchReport& report, const CLunexString& page) {
  std::vector<CReasonReportLine> lines;
  const bool shown =
      BuildReasonReportLines(lines, report.GetReasons(), report.GetState(), report.GetMessages());
  // The old page goes before the answer is checked, so a report that is not shown leaves no
  // earlier one behind. It also clears rows a longer earlier report had beyond the new last index.
  CQNSStore::RemoveIfPresent(page);
  if (!shown) return false;
  const int32_t tested = report.GetReasons().GetDriveCount();
  SetStoreText(JoinStoreKey(page, "DRIVES_TESTED"), tested >= 1 ? CLunexString(std::to_string(tested)) : "");
  // With 12 drives tested the page gets "12" and "false"; with 0 or a negative count it gets ""
  // and "true".
  SetStoreText(JoinStoreKey(page, "NO_DRIVES_TESTED"), tested >= 1 ? "false" : "true");
  int row = 0;
  for (const CReasonReportLine& line : lines) {
    // The page has its own title, and shows the number of drives tested as a value of its own.
    if (line.kind != CReasonReportLine::EKind::Text) continue;
    // The null test has to come first, as a string_view cannot be built from a null pointer. The
    // view then compares characters, not addresses.
    if (line.key != nullptr && std::string_view(line.key) == kTotalDrivesKey) continue;
    CLunexString item;
    // The number rises only for lines that are kept, so the indices have no gaps: title, empty,
    // total, empty, filter line, empty, count line give REASONS[0] and REASONS[1].
    item.Format("REASONS[%d]", row++);
    // The messages of the search come as the library gave them; the page is UTF-8 throughout.
    CLunexString text = line.pageText;
    (void)MakeValidUtf8(text);
    SetStoreText(JoinStoreKey(JoinStoreKey(page, item), "TEXT"), text);
  }
  const CSearchReport::CRejectedInertiaRatio& ratio = report.GetRejectedInertiaRatio();
  SetStoreText(JoinStoreKey(page, "NO_INERTIA_RATIO"), ratio.noted ? "false" : "true");
  // The two ratio values exist on the page only when a ratio was noted, so a reader must check
  // NO_INERTIA_RATIO first.
  if (ratio.noted) {
    SetStoreText(JoinStoreKey(page, "INERTIA_RATIO_SMALLEST"), FormatRatio(ratio.smallest));
    SetStoreText(JoinStoreKey(page, "INERTIA_RATIO_ALLOWED"),
                 FormatTranslatedTexts("WriteReasonReportPage()", GetAppText("REASON_RATIO_RANGE"),
                                       FormatRatio(ratio.lowest), FormatRatio(ratio.highest)));
  }
  return true;
}

bool WriteSearchReport(const CSearchReport& report, const CLunexString& path) {
  // The temporary adapter lives until this statement ends, long enough for the call but not for
  // anyone to keep.
  return WriteSearchReport(CSearchReportReasons(report), path);
}

bool ReportCombinationTableOverflow(const char* caller, const CLunexString& error) {
  // What the library answers when its combination table is full.
  constexpr const char* kCombinationTableOverflow = "FindeKombinationen: Overflow";
  // The whole text must match; an answer with anything before or after it counts as another error
  // and is left to the caller.
  if (error != kCombinationTableOverflow) return false;
  QNLogTrace::GetInstance().Printf(
      "%s: %s: the library found more combinations than its table holds, no drive is shown\n", caller,
      error.c_str());
  // The user gets the translated text while the log line above stays untranslated; true tells the
  // caller that the message is already set.
  SetErrorMessage(Translate("Msg_TooManyCombinations"));
  return true;
}
