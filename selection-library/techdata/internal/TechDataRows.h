// TechDataRows.h - what the readers of technical-data rows share: field texts, entries, the row statement.
//
// Only this library's own sources include this header. The readers of one type code's rows
// (the main rows, the brake and fan passes, the kit-part reader) select the same columns from
// the same three joined tables and turn each row into the same eight texts of a Datenobjekt.
#pragma once

#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CSQLiteConnection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The text without the blanks before and after it.
inline std::u16string_view TrimTechDataBlanks(std::u16string_view text) {
  size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The date text of a change: the current local date and time in the user's short forms (from
// the environment's LC_TIME), one blank between them.
std::u16string TechDataChangeDateText();

// The field of the current row as text; NULL gives the empty text.
std::u16string TechDataFieldText(const CSQLiteRecordSet& rows, std::string_view column);
bool TechDataFieldIsNull(const CSQLiteRecordSet& rows, std::string_view column);

// The texts of column 0 of a list result (a (column, row) array); none when it is no array.
std::vector<std::u16string> FirstColumnOfTechDataList(const CVariantValue& list);
// The all-rows array of the record set, wrapped in a Variant.
void StoreAllRowsOfTechData(const CSQLiteRecordSet& rows, VARIANT* result);

// What one request of a technical-data object has read (CTechData::BeginRequest): the texts of
// keys by language (German or not) and key, the stored code length by the first six characters
// of a type code (0: no stored code begins with them), and the answers of the short-type tables.
struct STechDataRequestMemory {
  std::map<std::pair<bool, std::u16string>, std::u16string> keyTexts;
  std::map<std::u16string, size_t, std::less<>> storedCodeLengths;
  // QXZIsHighSpeed by the short type asked for.
  std::map<std::u16string, bool, std::less<>> highSpeedShortTypes;
  // The rows of a short-type query (mask, field definitions) by statement and short type.
  std::map<std::pair<std::string, std::u16string>, CSQLiteRecordSet> shortTypeRows;
  // The display texts of stored values (CTechData::FormattedRowValue), by what they depend on.
  std::unordered_map<std::u16string, std::u16string> valueTexts;
};
// The most display texts a request keeps: a request that reads more distinct values formats the
// rest each time, so a huge read does not hold a second copy of all its values.
inline constexpr size_t kMaxRememberedValueTexts = 65536;

// The value kept under the key in a request's memory (the map), read and kept first when the
// memory holds none; outside a request (no map) read every time. A read that raises keeps nothing.
template <class Memory, class Key, class Read>
typename Memory::mapped_type RememberedForRequest(Memory* memory, Key&& key, Read&& read) {
  if (memory == nullptr) return read();
  auto kept = memory->find(key);
  if (kept == memory->end()) kept = memory->emplace(std::forward<Key>(key), read()).first;
  return kept->second;
}

// The eight texts of a Datenobjekt.
struct STechDataEntry : SDatenobjektTexts {};

// The texts of column 0 of a type-code list, for the look-ups of many codes in one list
// (CTechData::ValueIsInArray). Made only of a list whose every element there is a text without
// surrogates, where each comparison of a text with an element is the equality of the two texts.
class CTypeCodeListTexts {
public:
  // The texts of the list a Variant holds; none for anything else, or when reading fails (a
  // look-up then reads the list as it would without them and fails as it fails).
  static std::optional<CTypeCodeListTexts> Of(const VARIANT& list);
  bool Holds(const std::u16string& text) const { return m_texts.contains(text); }

private:
  std::unordered_set<std::u16string> m_texts;
};

struct STechDataReadSettings;

// The positions of the columns an entry is made of in a record set, found once for all its rows;
// raises as CSQLiteRecordSet::Field does for a column the record set lacks.
struct STechDataEntryColumns {
  STechDataEntryColumns(const CSQLiteRecordSet& rows, const STechDataReadSettings& settings);

  int32_t sercosId, datenart, einheit, symbol, name, status, description, crest, places, wert;
};

// The cells of a row an entry is made of (CTechData::EntryOfTechDataRow).
enum class ETechDataEntryCell {
  kSercosId,
  kDatenart,
  kEinheit,
  kSymbol,
  kName,
  kStatus,
  kDescription,
  kCrest,
  kPlaces,
  kWert
};

// The cells of a row an entry is made of, as text (NULL gives "") and whether they are NULL.
class CTechDataEntryCells {
public:
  virtual ~CTechDataEntryCells() = default;
  virtual std::u16string Text(ETechDataEntryCell cell) const = 0;
  virtual bool IsNull(ETechDataEntryCell cell) const = 0;
};

// The rows an entry reader walks through, their cells those of the current row: the rows of a
// record set of the entry statement, or the same rows joined here from the kept items and the
// value rows of a read.
class CTechDataEntryRows : public CTechDataEntryCells {
public:
  virtual bool AtEnd() const = 0;
  virtual void MoveNext() = 0;
};

// The cells of the current row of a record set of the entry statement (or of the row statement).
class CRecordSetEntryCells final : public CTechDataEntryCells {
public:
  CRecordSetEntryCells(const CSQLiteRecordSet& rows, const STechDataEntryColumns& columns)
      : m_rows(rows), m_columns(columns) {}

  std::u16string Text(ETechDataEntryCell cell) const override;
  bool IsNull(ETechDataEntryCell cell) const override;

private:
  int32_t Position(ETechDataEntryCell cell) const;

  const CSQLiteRecordSet& m_rows;
  const STechDataEntryColumns& m_columns;
};

// The rows of such a record set from its current row on.
class CRecordSetEntryRows final : public CTechDataEntryRows {
public:
  CRecordSetEntryRows(CSQLiteRecordSet& rows, const STechDataEntryColumns& columns)
      : m_rows(rows), m_cells(rows, columns) {}

  bool AtEnd() const override { return m_rows.IsEOF(); }
  void MoveNext() override { m_rows.MoveNext(); }
  std::u16string Text(ETechDataEntryCell cell) const override { return m_cells.Text(cell); }
  bool IsNull(ETechDataEntryCell cell) const override { return m_cells.IsNull(cell); }

private:
  CSQLiteRecordSet& m_rows;
  CRecordSetEntryCells m_cells;
};

// Adds the entry under the key (none when empty) through the collection's Add; the collection's
// error (457 for a key it holds) is raised as it came.
void AddTechDataEntry(_Daten& collection, const STechDataEntry& entry, std::u16string_view key);
// The same under the key entry.feldname; a key the collection holds raises 457 with ": " and
// shownName after the collection's description.
void AddTechDataEntryNamingDuplicate(_Daten& collection, const STechDataEntry& entry,
                                     std::u16string_view shownName);
// The same under its own name, for an entry the caller gives up: its texts move into the item.
void AddTechDataEntryNamingDuplicate(_Daten& collection, STechDataEntry&& entry);
// The eight texts of an entry of a collection.
STechDataEntry TechDataEntryOf(_Datenobjekt& item);

// What differs between the readers that build entries from rows.
enum class ETechDataRowReader {
  kMainRows,       // the type code's own rows: no SERCOS designation for "P-0-4011"
  kPassRows,       // brake and fan rows: a designation for every SERCOS id
  kKitPart,        // kit-part rows: as the main rows, values formatted without the SERCOS id and a
                   // crest value shown only with its decimal places not Null
  kTextArrayMain,  // the text array's own rows: as the kit-part rows, with the "P-0-3000" rule
  kTextArrayPass,  // the text array's brake rows: as the pass rows, values formatted without the id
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
// The same three tables for a query that picks a few items by name: the items first, then their
// values through the index on (TDID, LFDNR), instead of a walk through every value. The rows are
// those of kTechDataJoinedTables; only a query whose ORDER BY orders all of them may use it,
// since the order of rows the ORDER BY leaves tied depends on the join order.
inline constexpr const char* kTechDataJoinedByItem =
    " FROM TECHDATDETAILDATEN d CROSS JOIN TECHNISCHEDATEN t ON t.TDID = d.TDID AND t.LFDNR = d.LFDNR "
    "INNER JOIN TECHDATDEFINITIONMASTER m ON t.TDID = m.TDID ";
// "SELECT <the shared columns> FROM <the three joined tables> WHERE ", ready for the filters.
std::string TechDataRowStatementHead(const STechDataReadSettings& settings);
// The same with only the columns an entry is made of (CTechData::EntryOfTechDataRow) and, last,
// the kTechDataEntryOrderColumns keys of kTechDataRowOrder, for the readers that take nothing
// else from their rows and have the connection put them in that order
// (CSQLiteConnection::OpenRecordSetOrderedByLastColumns) instead of the database's sorter: every
// column a row carries costs its decoding, and the sorter copies every row once more.
std::string TechDataEntryStatementHead(const STechDataReadSettings& settings);
inline constexpr int kTechDataEntryOrderColumns = 3;
// The generation filter: items of every generation, and those of the one asked for (bind
// TechDataGenerationOf).
inline constexpr const char* kTechDataGenerationFilter =
    "(d.TELMVORN IS NULL OR d.TELMVORN = '0' OR d.TELMVORN = '' OR d.TELMVORN = ?)";
inline std::string TechDataGenerationOf(const STechDataReadSettings& settings) {
  return settings.alteWerte ? "1" : "2";
}
// The rows of the additional component (bind it) and those of none.
inline constexpr const char* kTechDataComponentFilter =
    "(t.ZUSATZKOMPONENTE = ? OR t.ZUSATZKOMPONENTE = 'N/A')";
// Appends the condition that the code matches the stored pattern t.TYPENSCHLUESSEL as LIKE
// matches it (ASCII letters without regard to case, "_" and "%" the pattern's wildcards), and
// its values in the order of its "?". Ahead of the LIKE stands a range test that the index
// TECHNISCHEDATEN_CODE_NOCASE answers, so a read visits the few rows that can match instead of
// every row: a pattern matches only when its text up to its first wildcard is, without regard
// to case, a prefix of the code, so it is the code itself or a prefix of the code followed by
// "%" or "_". The LIKE decides; the range test never drops a matching row. With the stored codes
// that hold a wildcard (CSQLiteConnection::WildcardTypeCodes) the test names those that fall in
// one of the ranges instead, so the database looks up a few codes instead of probing every range.
void AppendTechDataPatternMatch(std::string& statement, std::vector<CSqlParameter>& parameters,
                                std::u16string_view code,
                                const std::vector<std::string>* wildcardCodes = nullptr);
// " AND" and the data-kind filter when a kind is asked for, else "".
std::string TechDataKindFilter(const STechDataReadSettings& settings);
// The order of the rows; rows that tie on both sequence numbers keep the table's own order,
// whatever index the database chooses.
inline constexpr const char* kTechDataRowOrder = " ORDER BY d.HFOLGE, d.UFOLGE, t.rowid";

// The value of a "P-0-3000" row: the first seven characters of the working code as two
// little-endian words of character codes, fixed fields, then the stored value. A working code
// shorter than seven characters raises invalid procedure call (5).
std::u16string TechDataDeviceCodeValue(std::u16string_view workingCode, std::u16string_view wert);

// One row of the type-mask table: the kit row whose motors it serves, the storage prefix S the
// working code must begin with, and how the code of its sub-read is built.
struct STechDataTypeMask {
  int kitRow;
  std::u16string storedPrefix;
  std::u16string partPrefix;
  size_t characters;  // taken from position 4 of the working code
  std::u16string_view mask;
  bool kitPartReader;  // the third kit family's part reader instead of a nested read
};
// The four rows; longKitMask gives the third kit family the long mask.
std::array<STechDataTypeMask, 4> TechDataTypeMasks(bool longKitMask);
// The sub-read code of a row for the working code.
std::u16string TechDataTypeMaskCode(const STechDataTypeMask& row, std::u16string_view workingCode);

// Kit rewriting from the product-code table, then the wildcard controller family's open
// positions 4-5; the result is the last kit row whose kit or part prefix began the code (0: none).
int RewriteKitAndWildcardController(std::u16string& code);

// The product-code role of a column of the kit rewrite table: "Kit3.S" for row 3, column 'S'
// (columns K, S, X, P).
std::string KitRewriteRole(int row, char column);
// A part code as callers write it (part prefix X of partPrefixLength characters) rewritten to
// its stored form: the stored prefix, then the code after X, cut to its first eight characters,
// "___" and the characters 12 to 17 - at most 17 characters.
std::u16string RewriteKitPartCode(std::u16string_view code, size_t partPrefixLength,
                                  std::u16string_view storedPrefix);

inline constexpr const char* kSourceReadData = "ReadData";

// The texts of one element of a text array: name, symbol, value, unit, description, SERCOS id
// and data kind (the catalogue reader: catalogue designation and catalogue kind in 4 and 6).
using TechDataTexts = std::array<std::u16string, 7>;

// The elements of ReadDataII and the 16-bit count of those that count; elements past the count
// are the uncounted ones a read leaves at the end.
struct STechDataTextArray {
  std::vector<TechDataTexts> elements;
  CBasicInteger count;

  // Stores the element at the index equal to the count, over an uncounted element standing
  // there or at the end, and counts it; a count past 32767 raises overflow (6).
  void PutCounted(TechDataTexts element);
};

// Replaces each argument with a Variant holding an array of kTechDataParallelLength Variants:
// element i holds column `column` of row i as text for the first rowCount rows (at most the
// array's length), the rest stay Empty. Every array is built before any argument is written.
inline constexpr int32_t kTechDataParallelLength = 151;
struct STechDataParallelOutput {
  VARIANT* argument;
  size_t column;
};
void StoreTechDataParallelArrays(const std::vector<TechDataTexts>& rows, int32_t rowCount,
                                 std::initializer_list<STechDataParallelOutput> outputs);

// Runs a member's body; every failure is raised again with the number, the source and the
// failure's description.
template <class Body>
void RunTechDataMemberRaisingAs(int32_t number, const char* source, Body&& body) {
  try {
    body();
  } catch (const CBasicError& error) {
    RaiseError(number, source, error.Description());
  }
}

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
