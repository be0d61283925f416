// CReportLayout.h - how a report's table lines look: the layout file's row kinds by COMMAND and
// GROUP.
//
// A layout file is XML of our own:
//   <report-layout page-label="Page">
//     <row command="Block Header" kind="title" size="13" bold="true"/>
//     <row command="Data Line" kind="table" widths="60 40 40 40" align="left right left left"/>
//     <row command="Data Line" group="Working Points" kind="table" widths="30 30 30" bold="true"/>
//     <row command="Empty Line" kind="spacer" height="4"/>
//     <row command="Drawing Characteristic Line" kind="drawing" variable="DRAWING_CHARACTERISTIC_LINE"
//          height="90"/>
//   </report-layout>
// A row with a group is taken for lines of that COMMAND and GROUP, a row without one for the other
// lines of the COMMAND; a command the layout does not name prints nothing. Sizes are in mm
// (font sizes in points) and bounded by ResultsLimits.h; a file outside them, or not well-formed,
// is refused. The reader never loads external entities.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

enum class ReportRowKind { Title, Table, Spacer, Drawing };
enum class ReportAlignment { Left, Centre, Right };

struct ReportLayoutRow {
  CLunexString command;
  CLunexString group;  // "" matches any group
  ReportRowKind kind = ReportRowKind::Table;
  double fontPoints = 9.0;
  bool bold = false;
  std::vector<double> widthsMm;  // table columns
  std::vector<ReportAlignment> alignments;
  double heightMm = 0;    // spacer and drawing
  CLunexString variable;  // drawing
};

class CReportLayout {
public:
  // Reads the file; false, with one log line naming the file and the fault, when it cannot be
  // read, is not well-formed or breaks a bound. The layout is empty then.
  [[nodiscard]] bool Load(const CLunexString& path);
  // The same for the text of a layout.
  [[nodiscard]] bool LoadText(const CLunexString& text, const CLunexString& name);

  // The row of the command and group, else of the command alone; null when the layout has none.
  const ReportLayoutRow* Find(const CLunexString& command, const CLunexString& group) const;
  const CLunexString& GetPageLabel() const { return m_pageLabel; }
  const std::vector<ReportLayoutRow>& GetRows() const { return m_rows; }

private:
  friend class CReportLayoutReader;

  std::vector<ReportLayoutRow> m_rows;
  CLunexString m_pageLabel;
};
