// DetailsLine.h - one line of a drive's details page: style, id, label, value and unit.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

struct DetailsLine {
  int style = 0;
  CLunexString id;
  CLunexString text;
  CLunexString value;
  CLunexString unit;
};

class DetailsLineList {
public:
  void AddLine(const DetailsLine& line) { m_lines.push_back(line); }
  const std::vector<DetailsLine>& GetLines() const { return m_lines; }

private:
  std::vector<DetailsLine> m_lines;
};
