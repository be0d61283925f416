// UnitFormatTable.h - the printf format and display text of each unit, and technical-value texts.
//
// Sizing pages, reports and exports show a technical value as its number in a unit-specific
// format followed by the unit's display text ("2.00 mm"). The process-wide table is read once, on
// first use, from the rows the unit-format reader gives (the application database's
// UNIT_FORMATTING table); a later change of language does not rebuild it. A unit without a format
// writes "%.6lg", a unit without a display text shows none.
//
// Formats come from the database: one that does not take exactly one double (FormatCheck.h)
// is not used, and the value is written with "%.6lg" instead.
//
// The table is built on first use without a lock and only read afterwards; its first use must
// not race with a use on another thread.
#pragma once

#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"

class CQNTechvalue;

// One row of the unit formats: the unit, its printf format and its display text in the current
// language.
struct CUnitFormatRow {
  CLunexString unit;
  CLunexString format;
  CLunexString displayText;
};

// Fills the list (cleared first) with the unit formats; true when at least one row was read.
using UnitFormatReadFunction = bool (*)(std::vector<CUnitFormatRow>& rows);

class UnitFormatTable {
public:
  // Both maps replaced by the rows (a later row of a unit overwrites an earlier one); nothing
  // changes when there are none.
  void Fill(const std::vector<CUnitFormatRow>& rows);
  // The unit's format; null when it has none.
  const CLunexString* FindFormat(const CLunexString& unit) const;
  // The unit's display text; null when it has none.
  const CLunexString* FindDisplayText(const CLunexString& unit) const;

private:
  std::map<CLunexString, CLunexString> m_formats;
  std::map<CLunexString, CLunexString> m_displayTexts;
};

// The reader of the unit formats, installed by the application's unit data server; null gives
// ReadUnitFormatsFromDatabase back its place. Takes effect for a table not yet built.
void SetUnitFormatReader(UnitFormatReadFunction reader);
// Runs "select distinct UNIT, FORMAT from UNIT_FORMATTING" on the standard connection of the
// application's database server; each row's display text is the unit-profile server's
// translation of the unit in the current language. False, rows empty, when nothing was read (no
// database, no such table, no rows).
[[nodiscard]] bool ReadUnitFormatsFromDatabase(std::vector<CUnitFormatRow>& rows);

// The process-wide table, built on the first call.
UnitFormatTable& GetUnitFormatTable();
// The unit's format, or "%.6lg" when it has none.
CLunexString GetUnitFormat(const UnitFormatTable& table, const CLunexString& unit);
// The unit's display text, or empty.
CLunexString GetUnitDisplayText(const UnitFormatTable& table, const CLunexString& unit);
// The value in the unit's format; with withUnit and a display text, " [text]" appended when
// brackets is set, else " text".
CLunexString FormatValueWithUnit(const UnitFormatTable& table, const CLunexString& unit, bool withUnit,
                                 bool brackets, double value);
// The technical value's number in its own unit, written as FormatValueWithUnit does for that unit.
CLunexString FormatTechValueText(const CQNTechvalue& techvalue, const UnitFormatTable& table, bool withUnit,
                                 bool brackets);
// The technical value's number converted into the unit, written for that unit.
CLunexString FormatTechValueText(const CQNTechvalue& techvalue, const UnitFormatTable& table,
                                 const CLunexString& unit, bool withUnit, bool brackets);
