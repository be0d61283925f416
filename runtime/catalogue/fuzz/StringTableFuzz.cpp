// StringTableFuzz.cpp - libFuzzer target for the translation of texts through string tables.
//
// A string table's rows come from the catalogue database and the texts it translates from
// templates, values and project files, so both are outside input. The table here is a small
// fixed one in an in-memory SQLite database, asked three ways: loaded into memory, row by row
// through its single-key query (never loaded), and without any database. The input gives, split
// at 0x1E: the language, the text, and override entries "key 0x1F text"; its first byte, when it
// is below 0x20, holds switches instead (bit 0: the loaded table gets "DE" as second language).
// Checked: nothing crashes or hangs; a key asked directly gives its row's text or itself,
// whichever way the table reads (no key changes the query); a translation with a language gives
// the same text as the in-place one; the loaded table and the single-key query translate alike
// while no second language is set; and a text without bars, line feeds or "/n" that no table
// knows comes back unchanged. Inputs are cut at 4096 bytes.
#include "catalogue/texts/CQNStringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"

namespace {

constexpr size_t kStringTableFuzzMaxInput = 4096;
constexpr char kStringTableFuzzFieldEnd = '\x1e';
constexpr char kStringTableFuzzOverrideSplit = '\x1f';

// The rows of the table: code, a longer-named column that is no language, and two languages.
// Among them translations that hold markers, their own among them, and line ends to normalise.
struct CStringTableFuzzRow {
  const char* code;
  const char* note;
  const char* german;
  const char* english;
};
constexpr CStringTableFuzzRow kStringTableFuzzRows[] = {
    {"HELLO", "greeting", "Hallo", "Hello"}, {"ONLYDE", "", "Nur Deutsch", ""},
    {"ONLYEN", "", "", "Only English"},      {"EMPTY", "", "", ""},
    {"SELF", "", "|SELF|", "|SELF||SELF|"},  {"PIPE", "", "a|HELLO|b", "|ONLYEN|"},
    {"O'NEIL", "", "Zitat", "quote"},        {"LINES", "", "\n\neins\n\nzwei/ndrei\n\n", "one\r\ntwo"},
};

struct CStringTableFuzzTables {
  CDBServer server;
  std::unique_ptr<CQNStringTable> loaded;
  std::unique_ptr<CQNStringTable> queried;
  std::unique_ptr<CQNStringTable> unbound;
};

void StringTableFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "StringTableFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

CStringTableFuzzTables& StringTableFuzzTables() {
  static CStringTableFuzzTables* tables = [] {
    auto* made = new CStringTableFuzzTables();
    CDBConnection* connection = made->server.InitDB("SQLITE;:memory:", "TEXTS");
    StringTableFuzzCheck(connection != nullptr, __LINE__);
    StringTableFuzzCheck(
        made->server.Exec(connection,
                          "CREATE TABLE QNTR_TEXTS (QNCR_CODE TEXT, NOTE_X TEXT, DE TEXT, EN TEXT)"),
        __LINE__);
    for (const CStringTableFuzzRow& row : kStringTableFuzzRows) {
      const CLunexString insert = "INSERT INTO QNTR_TEXTS VALUES (" + CSQLBuilder::QuoteText(row.code) +
                                  ", " + CSQLBuilder::QuoteText(row.note) + ", " +
                                  CSQLBuilder::QuoteText(row.german) + ", " +
                                  CSQLBuilder::QuoteText(row.english) + ")";
      StringTableFuzzCheck(made->server.Exec(connection, insert), __LINE__);
    }
    made->loaded = std::make_unique<CQNStringTable>(&made->server, connection);
    made->queried = std::make_unique<CQNStringTable>(&made->server, connection);
    made->unbound = std::make_unique<CQNStringTable>(nullptr, nullptr);
    for (CQNStringTable* table : {made->loaded.get(), made->queried.get(), made->unbound.get()})
      StringTableFuzzCheck(table->SetTable("QNTR_TEXTS"), __LINE__);
    StringTableFuzzCheck(made->loaded->Load("") == static_cast<int>(std::size(kStringTableFuzzRows)),
                         __LINE__);
    return made;
  }();
  return *tables;
}

const CStringTableFuzzRow* StringTableFuzzRowOf(const CLunexString& key) {
  for (const CStringTableFuzzRow& row : kStringTableFuzzRows) {
    if (key == row.code) return &row;
  }
  return nullptr;
}

// The text a key must give in the language, from the rows above: its text there, else its text in
// the second language when there is one, else the key.
CLunexString StringTableFuzzExpected(const CLunexString& key, const CLunexString& language,
                                     bool germanSecond) {
  const CStringTableFuzzRow* row = StringTableFuzzRowOf(key);
  if (row == nullptr) return key;
  const CLunexString text = language == "DE" ? row->german : row->english;
  if (!text.IsEmpty()) return text;
  if (germanSecond && *row->german != '\0') return row->german;
  return key;
}

void StringTableFuzzSplit(const CLunexString& input, std::vector<CLunexString>& fields) {
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find(kStringTableFuzzFieldEnd, start);
    if (end == CLunexString::npos) end = input.size();
    fields.push_back(input.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kStringTableFuzzMaxInput) size = kStringTableFuzzMaxInput;
  CLunexString input(reinterpret_cast<const char*>(data), size);
  int switches = 0;
  if (!input.empty() && static_cast<unsigned char>(input[0]) < 0x20) {
    switches = input[0];
    input.erase(0, 1);
  }
  std::vector<CLunexString> fields;
  StringTableFuzzSplit(input, fields);
  const CLunexString language = fields[0];
  const CLunexString text = fields.size() > 1 ? fields[1] : CLunexString();
  CQNStringOverrideMap overrides;
  for (size_t index = 2; index < fields.size(); ++index) {
    const size_t split = fields[index].find(kStringTableFuzzOverrideSplit);
    if (split == CLunexString::npos) continue;
    overrides[fields[index].substr(0, split)] = fields[index].substr(split + 1);
  }

  CStringTableFuzzTables& tables = StringTableFuzzTables();
  const bool germanSecond = (switches & 1) != 0;
  StringTableFuzzCheck(tables.loaded->SetSecondLanguage(germanSecond ? "DE" : "") == germanSecond, __LINE__);
  CQNStringTable* const all[] = {tables.loaded.get(), tables.queried.get(), tables.unbound.get()};
  for (CQNStringTable* table : all) StringTableFuzzCheck(table->SetLanguage(language), __LINE__);

  // The text taken as a key, in both languages of the table.
  for (const char* column : {"DE", "EN"}) {
    StringTableFuzzCheck(
        tables.loaded->GetText(text, column) == StringTableFuzzExpected(text, column, germanSecond),
        __LINE__);
    StringTableFuzzCheck(
        tables.queried->GetText(text, column) == StringTableFuzzExpected(text, column, false), __LINE__);
    StringTableFuzzCheck(tables.unbound->GetText(text, column) == text, __LINE__);
  }

  CLunexString resolved = language;
  const bool hasColumn = tables.loaded->ResolveLanguage(resolved) && resolved == language;
  CLunexString translations[std::size(all)];
  for (size_t index = 0; index < std::size(all); ++index) {
    CQNStringTable& table = *all[index];
    CLunexString inPlace = text;
    (void)table.TranslateInPlace(inPlace, overrides);
    (void)table.Translate(text, overrides);
    if (language.IsEmpty()) continue;
    translations[index] = table.Translate(text, overrides, language);
    inPlace = text;
    const int count = table.TranslateInPlace(inPlace, overrides, language);
    StringTableFuzzCheck(count >= 0, __LINE__);
    // In memory a language without column leaves the in-place form with the text as it was,
    // while the copy asks the database; both agree wherever the table has the language.
    if (&table != tables.loaded.get() || hasColumn)
      StringTableFuzzCheck(inPlace == translations[index], __LINE__);
  }
  if (!language.IsEmpty() && hasColumn && !germanSecond)
    StringTableFuzzCheck(translations[0] == translations[1], __LINE__);
  if (!language.IsEmpty() && StringTableFuzzRowOf(text) == nullptr && text.find('|') == CLunexString::npos &&
      text.find('\n') == CLunexString::npos && text.find("/n") == CLunexString::npos) {
    for (const CLunexString& translation : translations) StringTableFuzzCheck(translation == text, __LINE__);
  }
  return 0;
}
