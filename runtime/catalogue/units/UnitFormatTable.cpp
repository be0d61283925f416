// UnitFormatTable.cpp - the process-wide unit format table and the texts written with it.
#include "catalogue/units/UnitFormatTable.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "catalogue/units/internal/UnitQuery.h"
#include "foundation/text/FormatCheck.h"

namespace {

// What a unit without a format of its own is written with.
constexpr const char* kUnitFormatFallback = "%.6lg";

// Consulted once, when GetUnitFormatTable builds the table; null selects
// ReadUnitFormatsFromDatabase.
UnitFormatReadFunction g_unitFormatReader = nullptr;

}  // namespace

void UnitFormatTable::Fill(const std::vector<CUnitFormatRow>& rows) {
  // Keeps what the table already holds when a read brought no rows.
  if (rows.empty()) return;
  m_formats.clear();
  m_displayTexts.clear();
  for (const CUnitFormatRow& row : rows) {
    m_formats[row.unit] = row.format;
    m_displayTexts[row.unit] = row.displayText;
  }
}

// The pointer leads into the map, so the next Fill that has rows invalidates it.
const CLunexString* UnitFormatTable::FindFormat(const CLunexString& unit) const {
  auto found = m_formats.find(unit);
  return found != m_formats.end() ? &found->second : nullptr;
}

const CLunexString* UnitFormatTable::FindDisplayText(const CLunexString& unit) const {
  auto found = m_displayTexts.find(unit);
  return found != m_displayTexts.end() ? &found->second : nullptr;
}

void SetUnitFormatReader(UnitFormatReadFunction reader) { g_unitFormatReader = reader; }

bool ReadUnitFormatsFromDatabase(std::vector<CUnitFormatRow>& rows) {
  rows.clear();
  CDBRecSet handle;
  if (!UnitQuerySelect("select distinct UNIT, FORMAT from UNIT_FORMATTING", handle)) return false;
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  // "distinct" covers the pair of unit and format, so a unit with two formats arrives as two rows,
  // and Fill keeps the later one.
  for (; !handle.IsEof(); handle.Next()) {
    CUnitFormatRow row;
    row.unit = handle.GetString("UNIT").Str();
    row.format = handle.GetString("FORMAT").Str();
    // The empty language means the current one, so the display texts are fixed in the language in
    // force while the table is built.
    row.displayText = profiles.TranslateUnit(CLunexString(), row.unit);
    rows.push_back(std::move(row));
  }
  return !rows.empty();
}

UnitFormatTable& GetUnitFormatTable() {
  // The initializer runs on the first call only. The table is never deleted, so references to it
  // hold until the process ends.
  static UnitFormatTable* table = [] {
    auto* built = new UnitFormatTable();
    std::vector<CUnitFormatRow> rows;
    const UnitFormatReadFunction reader =
        g_unitFormatReader != nullptr ? g_unitFormatReader : &ReadUnitFormatsFromDatabase;
    // When the reader gives nothing, the empty table is kept and not read again: values are then
    // written with the fallback format and without a unit text.
    if (reader(rows)) built->Fill(rows);
    return built;
  }();
  return *table;
}

CLunexString GetUnitFormat(const UnitFormatTable& table, const CLunexString& unit) {
  const CLunexString* format = table.FindFormat(unit);
  return format != nullptr ? *format : CLunexString(kUnitFormatFallback);
}

CLunexString GetUnitDisplayText(const UnitFormatTable& table, const CLunexString& unit) {
  const CLunexString* text = table.FindDisplayText(unit);
  return text != nullptr ? *text : CLunexString();
}

CLunexString FormatValueWithUnit(const UnitFormatTable& table, const CLunexString& unit, bool withUnit,
                                 bool brackets, double value) {
  const CLunexString format = GetUnitFormat(table, unit);
  CLunexString text;
  // The format text comes from data, and Format takes its arguments unchecked; a "%s" here would
  // read the double as a pointer. The check therefore has to come before the call.
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::Double})) {
    text.Format(format.c_str(), value);
  } else {
    text.Format(kUnitFormatFallback, value);
  }
  const CLunexString displayText = GetUnitDisplayText(table, unit);
  // For 2.0 with format "%.2lf" and display text "mm" the result is "2.00 [mm]" with brackets,
  // "2.00 mm" without, and "2.00" when withUnit is off.
  if (withUnit && !displayText.empty()) {
    text += brackets ? " [" : " ";
    text += displayText;
    if (brackets) text += "]";
  }
  return text;
}

CLunexString FormatTechValueText(const CQNTechvalue& techvalue, const UnitFormatTable& table, bool withUnit,
                                 bool brackets) {
  // The same unit selects the number and its format, so the two cannot disagree.
  const CLunexString unit = techvalue.GetUnit();
  return FormatValueWithUnit(table, unit, withUnit, brackets, techvalue.GetValue(unit));
}

CLunexString FormatTechValueText(const CQNTechvalue& techvalue, const UnitFormatTable& table,
                                 const CLunexString& unit, bool withUnit, bool brackets) {
  return FormatValueWithUnit(table, unit, withUnit, brackets, techvalue.GetValue(unit));
}
