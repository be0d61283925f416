// DetailsLine.h - the lines of a drive's details page: style, id, label, value and unit, kept in
// the order they were added, and their array in the value store.
//
// A list keys its lines by ID and remembers the order of adding separately: a line added again
// under an ID already present replaces the texts of the first one, and both positions then show
// the later content. Spacers get their own IDs ("0EMPTY_LINE", "1EMPTY_LINE", ...) so that any
// number of them can stand in one list.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

// Line styles.
inline constexpr int kDetailsLineStyleNone = 1;        // a new or cleared line
inline constexpr int kDetailsLineStyleValue = 4;       // a value line or a spacer
inline constexpr int kDetailsLineStyleTitle = 6;       // a title drawn as "Details_TitleLine"
inline constexpr int kDetailsLineStylePlainTitle = 7;  // a title in the table's own style

struct DetailsLine {
  int style = kDetailsLineStyleNone;
  CLunexString id;
  CLunexString text;
  CLunexString value;
  CLunexString unit;

  void Clear() { *this = DetailsLine(); }
  const CLunexString& GetID() const { return id; }
  const CLunexString& GetText() const { return text; }
  const CLunexString& GetValue() const { return value; }
  const CLunexString& GetUnit() const { return unit; }
};

// (ID, line) in the order of adding.
using DetailsLineVector = std::vector<std::pair<CLunexString, DetailsLine>>;

class DetailsLineList {
public:
  // The line under the next sequence number; a line with the same ID is replaced. True.
  bool AddLine(const DetailsLine& line);
  // A spacer of style 4 with the ID "<n>EMPTY_LINE", n counting the spacers from 0.
  void AddEmptyLine();
  void Clear();
  // The lines by ascending sequence number (out is emptied first).
  void ToVector(DetailsLineVector& out) const;
  bool IsEmpty() const { return m_order.empty(); }

private:
  std::map<CLunexString, DetailsLine> m_lines;
  std::map<int, CLunexString> m_order;
  int m_lineCounter = 0;
  int m_spacerCounter = 0;
};

// The array "DLGDATA.DLGVARS.IDD_DETAILS.DETAILS" below the store path: an existing node there is
// removed, then element i gets "userdata", "style" (empty, "Details_TitleLine" for a title),
// "ID", "TEXT" and, except for titles, "VALUE" and "UNIT".
void WriteDetailsToStore(const CLunexString& storePath, const DetailsLineVector& lines);
