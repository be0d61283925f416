// MechanicsDataLines.h - the input lines of a page, kept by id in the order they were added.
//
// Invariants:
//  1. Ids are unique in the lines; adding a line under a held id replaces its record.
//  2. Every addition takes a new order entry, so a line added twice is shown twice.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "mechanics/lines/MechanicsDataLine.h"

class MechanicsDataLines {
public:
  // Always true.
  bool AddLine(const MechanicsDataLine& line);
  // A copy of the line with the id; false and line untouched when there is none.
  [[nodiscard]] bool GetLine(const CLunexString& id, MechanicsDataLine& line) const;
  // Replaces the held line of the same id; nothing when there is none.
  void UpdateLine(const MechanicsDataLine& line);
  // (id, line) for every order entry whose id has a line, in order of addition.
  void Collect(std::vector<std::pair<CLunexString, MechanicsDataLine>>& pairs) const;
  // Every line once, ordered by id.
  void CopyLinesTo(std::map<CLunexString, MechanicsDataLine>& lines) const;
  void Clear();
  // A technical value returned by the page: "DERIVED" is removed from the id; kinds 1, 2, 6 and
  // 10 take the value (and the unit when given), a choice its selected elements. False when no
  // line has the id.
  [[nodiscard]] bool SetLineValueWithUnit(const CLunexString& unit, const CLunexString& id,
                                          const CLunexString& value);
  // A plain text returned by the page: kinds 1, 5, 6 and 10 take it; a choice takes it as the
  // selected value, or with indexMode as the selected index. False when no line has the id.
  [[nodiscard]] bool SetLineValue(const CLunexString& id, const CLunexString& value, bool indexMode);
  // Every line, in order of addition, as the store array "DLGDATA.DLGVARS.IDD_MECHANICS" joined
  // with arrayName below the page node (one element of fields per line, by kind), and the number
  // of lines under countName beside it. The array is removed first, so nothing of an earlier
  // write survives. True.
  [[nodiscard]] bool WriteDataLines(const CLunexString& page, const CLunexString& arrayName,
                                    const CLunexString& countName) const;

  bool HasLine(const CLunexString& id) const { return m_lines.count(id) != 0; }
  bool IsEmpty() const { return m_order.empty(); }

private:
  std::map<CLunexString, MechanicsDataLine> m_lines;
  std::map<int, CLunexString> m_order;
  int m_count = 0;
};
