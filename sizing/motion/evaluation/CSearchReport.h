// CSearchReport.h - the report of a motor search: the lines it collects, in order.
#pragma once

#include "foundation/text/CLunexStringList.h"

class CSearchReport {
public:
  void AddLine(const CLunexString& line) { (void)m_lines.Add(line); }
  const CLunexStringList& GetLines() const { return m_lines; }

private:
  CLunexStringList m_lines;
};
