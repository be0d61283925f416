// CReportLayout.cpp - the layout file read with the runtime's XML reader.
#include "results/report/CReportLayout.h"

#include <cstdlib>
#include <sstream>

#include "foundation/log/QNLogTrace.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "results/ResultsLimits.h"

namespace {

// A number of the attribute's text within [low, high]; false for anything else.
bool ParseLayoutNumber(const char* text, double low, double high, double& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  // The whole text must be a number, so "12mm" fails at the "m". Both limits are allowed, and NaN
  // fails both comparisons.
  return end != nullptr && *end == '\0' && value >= low && value <= high;
}

}  // namespace

// The events of one layout file; the first fault stops taking rows and is reported.
class CReportLayoutReader : public irr::io::QNirrXMLParser {
public:
  explicit CReportLayoutReader(CReportLayout& layout) : m_layout(layout) {}

  void OnElementStart(const CLunexString& name, bool /*empty*/) override {
    // Later elements are passed over, so the log names the first fault and not one that follows
    // from it.
    if (!m_fault.IsEmpty()) return;
    if (name == "report-layout") {
      m_sawRoot = true;
      m_layout.m_pageLabel = GetAttributeValueSafe("page-label");
      return;
    }
    if (name != "row") {
      m_fault = "unknown element <" + name + ">";
      return;
    }
    // Checked before the row is read: the largest allowed number of rows is accepted and one more
    // is a fault.
    if (static_cast<int>(m_layout.m_rows.size()) >= kMaxReportLayoutRows) {
      m_fault = "more than " + std::to_string(kMaxReportLayoutRows) + " rows";
      return;
    }
    ReadRow();
  }

  CLunexString m_fault;
  bool m_sawRoot = false;

private:
  void ReadRow() {
    ReportLayoutRow row;
    row.command = GetAttributeValueSafe("command");
    row.group = GetAttributeValueSafe("group");
    const CLunexString kind = GetAttributeValueSafe("kind");
    // Only the word "true" makes a row bold; "yes" or "1" leaves it normal without a fault.
    row.bold = CLunexString(GetAttributeValueSafe("bold")) == "true";
    if (row.command.IsEmpty()) {
      m_fault = "a row without a command";
      return;
    }
    const CLunexString where = " (row of \"" + row.command + "\")";
    const char* size = GetAttributeValueSafe("size");
    // A missing size is no fault: the row keeps its default font size, or 12 points for a title.
    if (*size != '\0' &&
        !ParseLayoutNumber(size, kMinReportFontPoints, kMaxReportFontPoints, row.fontPoints)) {
      m_fault = "a font size out of bounds" + where;
      return;
    }
    if (kind == "title") {
      row.kind = ReportRowKind::Title;
      if (*size == '\0') row.fontPoints = 12.0;
    } else if (kind == "table") {
      row.kind = ReportRowKind::Table;
      if (!ReadColumns(row)) m_fault = "bad column widths or alignments" + where;
    } else if (kind == "spacer" || kind == "drawing") {
      row.kind = kind == "spacer" ? ReportRowKind::Spacer : ReportRowKind::Drawing;
      row.variable = GetAttributeValueSafe("variable");
      // A spacer may have the height 0, but a drawing needs a height above 0 and the name of its
      // variable.
      if (!ParseLayoutNumber(GetAttributeValueSafe("height"), 0, kReportContentHeightMm, row.heightMm) ||
          (row.kind == ReportRowKind::Drawing && (row.variable.IsEmpty() || row.heightMm <= 0))) {
        m_fault = "a bad height or drawing variable" + where;
      }
    } else {
      m_fault = "an unknown row kind \"" + kind + "\"" + where;
    }
    // A row with a fault is not stored, whichever branch found it.
    if (m_fault.IsEmpty()) m_layout.m_rows.push_back(std::move(row));
  }

  bool ReadColumns(ReportLayoutRow& row) {
    std::istringstream widths(GetAttributeValueSafe("widths"));
    std::string width;
    double total = 0;
    // Any run of blanks separates the numbers, so "20  60 40" gives three columns with a total of
    // 120 mm.
    while (widths >> width) {
      double value = 0;
      if (!ParseLayoutNumber(width.c_str(), 1, kReportContentWidthMm, value)) return false;
      if (static_cast<int>(row.widthsMm.size()) >= kMaxReportLayoutColumns) return false;
      total += value;
      row.widthsMm.push_back(value);
    }
    // At least one column is needed, and the columns together may not be wider than the page's
    // content.
    if (row.widthsMm.empty() || total > kReportContentWidthMm) return false;
    std::istringstream alignments(GetAttributeValueSafe("align"));
    std::string alignment;
    while (alignments >> alignment) {
      // More alignments than columns are a fault, while fewer are allowed.
      if (row.alignments.size() >= row.widthsMm.size()) return false;
      if (alignment == "left") {
        row.alignments.push_back(ReportAlignment::Left);
      } else if (alignment == "right") {
        row.alignments.push_back(ReportAlignment::Right);
      } else if (alignment == "centre") {
        row.alignments.push_back(ReportAlignment::Centre);
      } else {
        return false;
      }
    }
    // Missing alignments become left: three widths with "left right" give left, right, left.
    // CPdfReportEngine reads the alignment by column index, so both lists must have the same
    // length.
    row.alignments.resize(row.widthsMm.size(), ReportAlignment::Left);
    return true;
  }

  CReportLayout& m_layout;
};

namespace {

bool FinishLayoutRead(const CReportLayoutReader& reader, bool parsed, const CLunexString& name,
                      std::vector<ReportLayoutRow>& rows) {
  // The reader's own fault is named first, as it is more exact than the general parse failure or
  // the missing root.
  CLunexString fault = reader.m_fault;
  if (fault.IsEmpty() && !parsed) fault = "not a well-formed layout";
  if (fault.IsEmpty() && !reader.m_sawRoot) fault = "no <report-layout> element";
  if (fault.IsEmpty()) return true;
  // Rows read before the fault are dropped, so a layout is never used in part.
  rows.clear();
  QNLogTrace::GetInstance().GetStream() << "CReportLayout::Load() " << fault << ": " << name << "\n";
  return false;
}

}  // namespace

bool CReportLayout::Load(const CLunexString& path) {
  // Emptied before reading, so that rows of an earlier layout do not mix with the new ones.
  m_rows.clear();
  m_pageLabel.Empty();
  CReportLayoutReader reader(*this);
  const bool parsed = reader.ParseFile(path);
  return FinishLayoutRead(reader, parsed, path, m_rows);
}

// Works like Load on a text in memory; the name only tells the log which layout failed.
bool CReportLayout::LoadText(const CLunexString& text, const CLunexString& name) {
  m_rows.clear();
  m_pageLabel.Empty();
  CReportLayoutReader reader(*this);
  const bool parsed = reader.ParseString(text);
  return FinishLayoutRead(reader, parsed, name, m_rows);
}

// A row with the wanted group wins over one without a group, wherever they stand, and the first of
// equal rows is taken. With rows for "A" alone and "A" with "G1", asking for "G1" gives the second
// and "G2" the first. Without either the answer is null. The pointer leads into m_rows and is good
// only until the next load.
const ReportLayoutRow* CReportLayout::Find(const CLunexString& command, const CLunexString& group) const {
  const ReportLayoutRow* commandOnly = nullptr;
  for (const ReportLayoutRow& row : m_rows) {
    if (row.command != command) continue;
    if (!row.group.IsEmpty() && row.group == group) return &row;
    if (row.group.IsEmpty() && commandOnly == nullptr) commandOnly = &row;
  }
  return commandOnly;
}
