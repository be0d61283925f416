// AOstryHaldorUnitDataServer.cpp - dimension, unit, default-unit and unit-format queries.
#include "shell/data/AOstryHaldorUnitDataServer.h"

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/data/IRecSet.h"
#include "shell/data/CMekastoUnitDataServer.h"
#include "shell/internal/ShellLanguage.h"
#include "shell/internal/ShellQuery.h"

namespace {

// Queries over two connections: dimensions, units and their translations come from the system
// database, default units and formats from the application database. The translation tables have
// one column per language, so a language id is checked with IsExistingColumn before it becomes
// part of a statement. The methods build the text of a SELECT and pass it to SelectFirstValue or
// SelectPairsOn, which run it and copy the fields out before the record set goes.
constexpr const char* kDimensionTranslations = "QNTR_DIMENSION_TRANSLATIONS";
constexpr const char* kUnitTranslations = "QNTR_UNIT_TRANSLATIONS";

CLunexString UnitFieldText(CDBRecSet& handle, int field) {
  return CLunexString(handle.GetString(field).Str());
}

}  // namespace

// The value is written only when there is a row, so callers that ignore the result start with an
// empty text.
bool AOstryHaldorUnitDataServer::SelectFirstValue(CLunexString& value, const CLunexString& statement) {
  CDBRecSet handle;
  if (ShellSelect(GetSystemDatabaseName(), statement, handle) < 1) return false;
  // Reads the row the record set stands on after ShellSelect, without moving it; further rows are
  // ignored.
  value = UnitFieldText(handle, 0);
  return true;
}

bool AOstryHaldorUnitDataServer::SelectPairsOn(const CLunexString& connection, CTextPairList& pairs,
                                               const CLunexString& statement) {
  // Cleared before the first way out, so that after any failure the list is empty and not left
  // from an earlier call.
  pairs.clear();
  if (statement.IsEmpty()) return false;
  CDBRecSet handle;
  if (ShellSelect(connection, statement, handle) < 1) return false;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    // Takes the first two columns by position, so the order in the SELECT decides which text
    // becomes first and which second.
    pairs.push_back({UnitFieldText(handle, 0), UnitFieldText(handle, 1)});
  }
  return true;
}

bool AOstryHaldorUnitDataServer::SelectPairs(CTextPairList& pairs, const CLunexString& statement) {
  return SelectPairsOn(GetSystemDatabaseName(), pairs, statement);
}

bool AOstryHaldorUnitDataServer::ReadDimensions(CTextPairList& dimensions, const CLunexString& language) {
  if (!IsExistingColumn(GetSystemDatabaseName(), kDimensionTranslations, language)) {
    // SelectPairs, which would clear the list, is not reached on this way out.
    dimensions.clear();
    return false;
  }
  // DISTINCT is needed because the table has a row for each unit of a dimension: one with three
  // units would otherwise be listed three times.
  return SelectPairs(dimensions, "SELECT DISTINCT D.QNCR_ID, T." + SqlIdentifier(language) +
                                     " FROM QNTR_DIMENSIONS D, QNTR_DIMENSION_TRANSLATIONS T"
                                     " WHERE T.QNCR_CODE = D.QNCR_ID");
}

// The text found is compared again, so a row that the database matched more loosely, for instance
// without regard to case, does not count as existing.
bool AOstryHaldorUnitDataServer::DimensionExists(const CLunexString& dimension) {
  CLunexString found;
  return SelectFirstValue(found, "SELECT DISTINCT QNCR_ID FROM QNTR_DIMENSIONS WHERE QNCR_ID = " +
                                     SqlLiteral(dimension)) &&
         found == dimension;
}

bool AOstryHaldorUnitDataServer::ReadUnitsOfDimension(CTextPairList& units, const CLunexString& dimension,
                                                      const CLunexString& language) {
  if (!IsExistingColumn(GetSystemDatabaseName(), kUnitTranslations, language)) {
    units.clear();
    return false;
  }
  // A unit the formulas need under a second id (a second "ms" of the time) is offered once: of the
  // rows with the same text the one that comes first in the table stays.
  const CLunexString column = SqlIdentifier(language);
  // If rows 4 and 9 of a dimension both translate to "ms", row 9 finds row 4 with a smaller rowid
  // and drops out, while row 4 finds none and stays. The result depends on the language, as the
  // texts compared are those of its column. The order is by unit id, not by the text shown.
  return SelectPairs(units, "SELECT DISTINCT D.QNCR_UNITID, T." + column +
                                " FROM QNTR_DIMENSIONS D, QNTR_UNIT_TRANSLATIONS T"
                                " WHERE T.QNCR_CODE = D.QNCR_UNITID AND D.QNCR_ID = " +
                                SqlLiteral(dimension) +
                                " AND NOT EXISTS (SELECT 1 FROM QNTR_DIMENSIONS E, QNTR_UNIT_TRANSLATIONS U"
                                " WHERE U.QNCR_CODE = E.QNCR_UNITID AND E.QNCR_ID = D.QNCR_ID AND U." +
                                column + " = T." + column +
                                " AND E.rowid < D.rowid) ORDER BY D.QNCR_UNITID ASC");
}

bool AOstryHaldorUnitDataServer::UnitExists(const CLunexString& unit) {
  CLunexString found;
  return SelectFirstValue(found, "SELECT DISTINCT QNCR_UNITID FROM QNTR_DIMENSIONS WHERE QNCR_UNITID = " +
                                     SqlLiteral(unit)) &&
         found == unit;
}

CLunexString AOstryHaldorUnitDataServer::GetBaseUnit(const CLunexString& dimension) {
  CLunexString unit;
  // No row: no base unit, the empty text.
  (void)SelectFirstValue(unit, "SELECT DISTINCT QNCR_UNITID FROM QNTR_DIMENSIONS WHERE QNCR_ID = " +
                                   SqlLiteral(dimension) + " AND QNCR_BASE = 1");
  return unit;
}

CLunexString AOstryHaldorUnitDataServer::ReadTranslation(const CLunexString& code, const CLunexString& column,
                                                         const CLunexString& table) {
  // An empty code, an empty name, an unknown column and a missing row all give the empty text, so
  // the caller cannot tell them apart.
  if (code.IsEmpty() || column.IsEmpty() || table.IsEmpty()) return {};
  if (!IsExistingColumn(GetSystemDatabaseName(), table, column)) return {};
  CLunexString text;
  // No row: the empty text.
  (void)SelectFirstValue(text, "SELECT DISTINCT " + SqlIdentifier(column) + " FROM " + SqlIdentifier(table) +
                                   " WHERE QNCR_CODE = " + SqlLiteral(code));
  return text;
}

CLunexString AOstryHaldorUnitDataServer::TranslateUnit(const CLunexString& unit,
                                                       const CLunexString& language) {
  // The text found passes through TranslateApplicationText as well, even when it is empty because
  // the unit has no row.
  return TranslateApplicationText(ReadTranslation(unit, language, kUnitTranslations), language);
}

CLunexString AOstryHaldorUnitDataServer::TranslateUnitCurrentLanguage(const CLunexString& unit) {
  return TranslateUnit(unit, GetApplicationLanguage());
}

// The base flag wins: when it is set, metricFlag has no effect and the units come from the system
// database instead of DEFAULT_UNITS.
bool AOstryHaldorUnitDataServer::ReadUnitTable(CTextPairList& units, bool baseFlag, bool metricFlag) {
  if (baseFlag) {
    return SelectPairs(units,
                       "SELECT DISTINCT QNCR_ID, QNCR_UNITID FROM QNTR_DIMENSIONS WHERE QNCR_BASE = 1");
  }
  // The first literal is made a CLunexString because two plain literals cannot be joined with +,
  // and the choice is in parentheses because + binds tighter than ?:.
  return SelectPairsOn(GetApplicationDatabaseName(), units,
                       CLunexString("SELECT DISTINCT DIMENSION, ") + (metricFlag ? "METRICS" : "BRITISH") +
                           " FROM DEFAULT_UNITS");
}

bool AOstryHaldorUnitDataServer::ReadUnitFormatting(CTextTripleList& formats) {
  // Needed here because SelectPairsOn clears only the local rows.
  formats.clear();
  CTextPairList rows;
  if (!SelectPairsOn(GetApplicationDatabaseName(), rows,
                     "SELECT DISTINCT UNIT, FORMAT FROM UNIT_FORMATTING")) {
    return false;
  }
  for (const CTextPair& row : rows) {
    // Each translation runs queries of its own, which is why the rows were copied out first. A
    // unit without a translation keeps its entry.
    formats.push_back({row.first, row.second, TranslateUnitCurrentLanguage(row.first)});
  }
  return true;
}

bool ReadMekastoUnitFormats(std::vector<CUnitFormatRow>& rows) {
  rows.clear();
  CMekastoUnitDataServer server;
  CTextTripleList formats;
  if (!server.ReadUnitFormatting(formats)) return false;
  // The reference is not const so that the texts can be moved out; formats is local and not used
  // afterwards.
  for (CTextTriple& format : formats) {
    rows.push_back({std::move(format.first), std::move(format.second), std::move(format.third)});
  }
  return true;
}
