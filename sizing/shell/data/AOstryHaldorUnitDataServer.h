// AOstryHaldorUnitDataServer.h - the catalogue's dimension and unit tables and the application's
// default units and unit formats.
//
// The dimension tables (QNTR_DIMENSIONS, QNTR_DIMENSION_TRANSLATIONS, QNTR_UNIT_TRANSLATIONS)
// live in the system database, DEFAULT_UNITS and UNIT_FORMATTING in the application database.
// Values enter statements as quoted literals. A language id or a column or table name comes
// from outside (a page submit sets the language): it is used only when the table has such a
// column, and then as a quoted identifier; otherwise the query finds nothing. A statement that
// fails finds nothing; nothing is reported.
#pragma once

#include "foundation/text/CLunexString.h"
#include "shell/data/TextRows.h"

class AOstryHaldorUnitDataServer {
public:
  virtual ~AOstryHaldorUnitDataServer() = default;
  virtual CLunexString GetApplicationDatabaseName() const = 0;
  virtual CLunexString GetSystemDatabaseName() const { return "SYSTEM_DB"; }

  // The first column of the statement's first row on the system database; returns found.
  [[nodiscard]] bool SelectFirstValue(CLunexString& value, const CLunexString& statement);
  // (column 0, column 1) of every row on the system database; cleared first; false for an empty
  // statement; returns found.
  [[nodiscard]] bool SelectPairs(CTextPairList& pairs, const CLunexString& statement);
  // (dimension id, its name in the language) of every dimension.
  [[nodiscard]] bool ReadDimensions(CTextPairList& dimensions, const CLunexString& language);
  // Whether QNTR_DIMENSIONS has the dimension id, exactly.
  bool DimensionExists(const CLunexString& dimension);
  // (unit id, its name in the language) of the dimension's units, by unit id; of units with the same
  // name only the one that comes first in the table.
  [[nodiscard]] bool ReadUnitsOfDimension(CTextPairList& units, const CLunexString& dimension,
                                          const CLunexString& language);
  // Whether QNTR_DIMENSIONS has the unit id, exactly.
  bool UnitExists(const CLunexString& unit);
  // The dimension's base unit; "" when none.
  CLunexString GetBaseUnit(const CLunexString& dimension);
  // The column's text of the code in the table; "" when not found, and without a statement
  // when an argument is empty.
  CLunexString ReadTranslation(const CLunexString& code, const CLunexString& column,
                               const CLunexString& table);
  // The unit's name in the language, through the application's translation of that language.
  CLunexString TranslateUnit(const CLunexString& unit, const CLunexString& language);
  CLunexString TranslateUnitCurrentLanguage(const CLunexString& unit);
  // baseFlag: (dimension, base unit) from the system database; otherwise (DIMENSION, METRICS or
  // BRITISH) of DEFAULT_UNITS. Cleared first; returns found.
  [[nodiscard]] bool ReadUnitTable(CTextPairList& units, bool baseFlag, bool metricFlag);
  // (UNIT, FORMAT, the unit's name in the current language) of UNIT_FORMATTING; cleared first;
  // returns found.
  [[nodiscard]] bool ReadUnitFormatting(CTextTripleList& formats);

private:
  [[nodiscard]] bool SelectPairsOn(const CLunexString& connection, CTextPairList& pairs,
                                   const CLunexString& statement);
};
