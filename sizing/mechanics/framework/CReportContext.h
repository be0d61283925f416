// CReportContext.h - the table a printed report section is written into: ordered rows of texts.
//
// The controllers' report slots append their rows to it in the order the report shows them;
// nothing is sorted or merged. The printout turns each row into one report line.
#pragma once

#include <utility>

#include "mechanics/framework/ReportRows.h"

class CReportContext {
public:
  const ReportRows& GetRows() const { return m_rows; }
  ReportRows& GetRows() { return m_rows; }
  void AddRow(ReportRow row) { m_rows.push_back(std::move(row)); }
  // Appends the rows of a table, in order.
  void AddRows(const ReportRows& rows) { m_rows.insert(m_rows.end(), rows.begin(), rows.end()); }
  void Clear() { m_rows.clear(); }

private:
  ReportRows m_rows;
};
