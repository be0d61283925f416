// TechDataRows.h - what the readers of technical-data rows share: field texts, entries, the row statement.
//
// Only this library's own sources include this header. The readers of one type code's rows
// (the main rows, the brake and fan passes, the kit-part reader) select the same columns from
// the same three joined tables and turn each row into the same eight texts of a Datenobjekt.
#pragma once

#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSQLiteRecordSet;

// The field of the current row as text; NULL gives the empty text.
std::u16string TechDataFieldText(const CSQLiteRecordSet& rows, std::string_view column);
bool TechDataFieldIsNull(const CSQLiteRecordSet& rows, std::string_view column);

// The texts of column 0 of a list result (a (column, row) array); none when it is no array.
std::vector<std::u16string> FirstColumnOfTechDataList(const CVariantValue& list);
// The all-rows array of the record set, wrapped in a Variant.
void StoreAllRowsOfTechData(const CSQLiteRecordSet& rows, VARIANT* result);

// The eight texts of a Datenobjekt.
struct STechDataEntry {
  std::u16string sercosId;
  std::u16string datenart;
  std::u16string definition;
  std::u16string einheit;
  std::u16string wert;
  std::u16string symbol;
  std::u16string feldname;
  std::u16string status;
};

// Adds the entry under the key (none when empty) through the collection's Add; the collection's
// error (457 for a key it holds) is raised as it came.
void AddTechDataEntry(_Daten& collection, const STechDataEntry& entry, std::u16string_view key);
// The same under the key entry.feldname; a key the collection holds raises 457 with ": " and
// shownName after the collection's description.
void AddTechDataEntryNamingDuplicate(_Daten& collection, const STechDataEntry& entry,
                                     std::u16string_view shownName);
// The eight texts of an entry of a collection.
STechDataEntry TechDataEntryOf(_Datenobjekt& item);

// What differs between the readers that build entries from rows.
enum class ETechDataRowReader {
  kMainRows,  // the type code's own rows: no SERCOS designation for "P-0-4011"
  kPassRows,  // brake and fan rows: a designation for every SERCOS id
  kKitPart,   // kit-part rows: as the main rows, values formatted without the SERCOS id
};

// The settings of one read that every row needs.
struct STechDataReadSettings {
  int32_t enumdatenart = 0;
  std::string kindColumn;         // from DatenartSpalte's fixed list
  std::string descriptionColumn;  // "DEFINITION" or "DEFINITION_E"
  std::u16string zusatzkomponente;
  bool alteWerte = true;
};

// The three tables of the technical values, joined: t the values, d the items, m the definitions.
inline constexpr const char* kTechDataJoinedTables =
    " FROM TECHNISCHEDATEN t INNER JOIN TECHDATDETAILDATEN d ON t.TDID = d.TDID AND t.LFDNR = d.LFDNR "
    "INNER JOIN TECHDATDEFINITIONMASTER m ON t.TDID = m.TDID ";
// "SELECT <the shared columns> FROM <the three joined tables> WHERE ", ready for the filters.
std::string TechDataRowStatementHead(const STechDataReadSettings& settings);
// " AND" and the data-kind filter when a kind is asked for, else "".
std::string TechDataKindFilter(const STechDataReadSettings& settings);
// The order of the rows; rows that tie on both sequence numbers keep the table's own order,
// whatever index the database chooses.
inline constexpr const char* kTechDataRowOrder = " ORDER BY d.HFOLGE, d.UFOLGE, t.rowid";

// The product-code role of a column of the kit rewrite table: "Kit3.S" for row 3, column 'S'
// (columns K, S, X, P).
std::string KitRewriteRole(int row, char column);
// A part code as callers write it (part prefix X of partPrefixLength characters) rewritten to
// its stored form: the stored prefix, then the code after X, cut to its first eight characters,
// "___" and the characters 12 to 17 - at most 17 characters.
std::u16string RewriteKitPartCode(std::u16string_view code, size_t partPrefixLength,
                                  std::u16string_view storedPrefix);

inline constexpr const char* kSourceReadData = "ReadData";

// Runs a reader's body; every failure is raised again with its number and description and the
// source "ReadData".
template <class Body>
void RunTechDataReader(Body&& body) {
  try {
    body();
  } catch (const CBasicError& error) {
    RaiseError(error.Number(), kSourceReadData, error.Description());
  }
}

// The COM body of a reader member with one result: the result is emptied first and again when
// the body fails, and every failure has the source "ReadData".
template <class Result, class Body>
[[nodiscard]] HRESULT RunTechDataReaderMethod(Result* result, Body&& body) noexcept {
  return RunComMethodWithResults(
      kSourceReadData,
      [&] {
        RequireResultPointer(result);
        RunTechDataReader(body);
      },
      result);
}
