// CQNStringTable.h - the texts of a catalogue in several languages, and the standard text replacer.
//
// A string table reads one table of a catalogue database: rows keyed by the text code in the
// column "QNCR_CODE", one column per language (a column whose name has at most five characters;
// longer names are other data). It answers the text of one key in a language, falling back to a
// second language and finally to the key itself; it translates whole texts in which keys stand
// between vertical bars ("|key|"); and it tells which languages it has.
//
// Two ways of answering:
//  1. Loaded: Load read the whole table into memory; keys and languages are looked up there.
//     A language that has no column in memory is asked of the database, one key at a time.
//  2. Not loaded (no table name, or the table had no rows): every request runs the single-key
//     query. A failed or empty query never fails a request: the key itself is the answer.
// Keys and language codes are compared byte by byte, so they are case-sensitive. A key only ever
// enters the query as an SQL string literal, so no key can change the query.
//
// The standard text replacer expands placeholders with the values of the nearest configuration
// data above the object it is given.
#pragma once

#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNTextReplacer.h"

class CDBConnection;
class CDBRecSet;
class CDBServer;
class IQNObject;

// Texts a caller supplies for keys of its own; a key found here is not looked up in the table.
// Belongs to the caller; the table only reads it.
using CQNStringOverrideMap = std::map<CLunexString, CLunexString>;

// What the operators and the unit servers know of a string table.
class IQNStringTable {
public:
  virtual ~IQNStringTable() = default;
  virtual CLunexString GetTableName() const = 0;
  // A copy of the text with every "|key|" marker translated into the language (the current
  // language when it is empty), or, when it holds no marker, the whole text as one key; line
  // feeds are then normalised (see TranslateInPlace). A translation is text: bars in it never
  // make markers, so a translation that names its own key ends the translation all the same.
  virtual CLunexString Translate(const CLunexString& text, const CQNStringOverrideMap& overrides,
                                 const CLunexString& language) = 0;
  virtual CLunexString Translate(const CLunexString& text, const CQNStringOverrideMap& overrides) = 0;
  // The same in place. Returns the number of markers replaced; without markers, whether the
  // whole text was found (with a language), or 1 (in the current language, which also tries "EN"
  // and then "DE" when the text is not found). Afterwards line feeds at both ends are removed,
  // each pair of line feeds becomes one, and each line feed and each "/n" becomes CR LF.
  virtual int TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides,
                               const CLunexString& language) = 0;
  virtual int TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides) = 0;
  // True when the table has a column for the language; otherwise the language becomes the second
  // language and the result says whether that is non-empty.
  [[nodiscard]] virtual bool ResolveLanguage(CLunexString& language) = 0;
  // The language becomes the second language when the table has a column for it; otherwise the
  // second language is cleared. True when it was set.
  [[nodiscard]] virtual bool SetSecondLanguage(const CLunexString& language) = 0;
  virtual CLunexString GetLanguage() const = 0;

protected:
  IQNStringTable() = default;
  IQNStringTable(const IQNStringTable&) = default;
  IQNStringTable& operator=(const IQNStringTable&) = default;
};

class CQNStringTable : public IQNStringTable {
public:
  // Neither is owned. The language starts as "DE", without second language, not loaded. Without a
  // connection (a table made before the catalogue's databases were open) the table reads from the
  // server's standard connection, once there is one.
  CQNStringTable(CDBServer* dbServer, CDBConnection* connection);
  CQNStringTable(const CQNStringTable&) = delete;
  CQNStringTable& operator=(const CQNStringTable&) = delete;
  ~CQNStringTable() override;

  // Stores the table name and prepares the single-key query on it. True.
  [[nodiscard]] bool SetTable(const CLunexString& tableName);
  // Sets the current language. True.
  [[nodiscard]] bool SetLanguage(const CLunexString& language);
  CLunexString GetTableName() const override { return m_tableName; }
  CLunexString GetLanguage() const override { return m_language; }

  // Reads the table into memory: all columns for an empty list, else "QNCR_CODE" and the listed
  // columns (comma-separated). Returns the record count the query reports; 0 or less leaves the
  // table not loaded, and 0 without a query when no table name is set. A later row with the code
  // of an earlier one replaces it. The second language becomes the first language column, but
  // is not used for look-ups in memory until SetSecondLanguage names it.
  [[nodiscard]] int Load(const CLunexString& columnList);
  // Forgets every row and language.
  void Clear();
  bool IsLoaded() const { return m_loaded; }

  // The key's text in the language; else its text in the second language; else the key.
  CLunexString GetText(const CLunexString& key, const CLunexString& language);
  CLunexString GetText(const CLunexString& key);
  // As GetText into result; true when the key is in the table (in memory a known key answers
  // true even when its texts are empty; asked of the database, only a non-empty text counts).
  [[nodiscard]] bool Lookup(const CLunexString& key, const CLunexString& language, CLunexString& result);
  [[nodiscard]] bool Lookup(const CLunexString& key, CLunexString& result);
  // The text, taken as a key, is replaced by its non-empty text in the language (or the second
  // language). In memory: false, unchanged, for an unknown key or a language without column;
  // true for a known key even when its texts are empty (found then reports false). From the
  // database: true only when a text replaced the key.
  [[nodiscard]] bool LookupInPlace(const CLunexString& language, CLunexString& text);
  [[nodiscard]] bool LookupInPlace(const CLunexString& language, CLunexString& text, bool& found);

  CLunexString Translate(const CLunexString& text, const CQNStringOverrideMap& overrides,
                         const CLunexString& language) override;
  CLunexString Translate(const CLunexString& text, const CQNStringOverrideMap& overrides) override;
  int TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides,
                       const CLunexString& language) override;
  int TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides) override;
  [[nodiscard]] bool ResolveLanguage(CLunexString& language) override;
  [[nodiscard]] bool SetSecondLanguage(const CLunexString& language) override;

private:
  // One row: the texts of the language columns, in the order of the language map's indexes.
  using CStringTableRow = std::vector<CLunexString>;

  // The text of the key and whether it came from the table, as Lookup answers.
  [[nodiscard]] bool FindText(const CLunexString& key, const CLunexString& language, CLunexString& result);
  // The connection given, else the server's standard connection (null while there is none).
  CDBConnection* Connection() const;
  // The single-key query; true with the handle on the key's record.
  [[nodiscard]] bool QueryKey(const CLunexString& key, CDBRecSet& handle);
  // GetText's database path.
  [[nodiscard]] bool FindTextInDatabase(const CLunexString& key, const CLunexString& language,
                                        CLunexString& result);
  // Replaces the markers, each key's every occurrence after its first at once; translations put
  // in are never read for markers again. Returns how many distinct markers were replaced.
  int ReplaceMarkers(CLunexString& text, const CQNStringOverrideMap& overrides, const CLunexString& language);

  CDBServer* m_dbServer;
  CDBConnection* m_connection;
  CLunexString m_language = "DE";
  // The single-key query up to the key's literal, which is appended at the end.
  CLunexString m_singleKeyQuery;
  CLunexString m_tableName;
  bool m_loaded = false;
  std::map<CLunexString, CStringTableRow> m_rows;
  std::map<CLunexString, int> m_languages;
  CLunexString m_secondLanguage;
  int m_secondLanguageIndex = -1;
};

// Resolves each placeholder name to the text value at "<name>.VALUE" of the nearest configuration
// data (object type 66) above the object that Replace is given.
class CQNStdTextReplacer : public QNTextReplacer {
public:
  explicit CQNStdTextReplacer(const CLunexString& startMarker = CLunexString(),
                              const CLunexString& endMarker = CLunexString());

  // The context is the IQNObject on whose behalf the text is expanded, or null. An object makes
  // its nearest configuration-data owner the value source (none when it has none); null keeps
  // the source of the previous call, which must still be alive.
  int Replace(CLunexString& text, void* context) override;
  using QNTextReplacer::Replace;
  // False without a configuration-data object; otherwise its text at "<name>.VALUE", true.
  [[nodiscard]] bool GetReplacement(const CLunexString& name, CLunexString& value, void* context) override;

  IQNObject* GetConfigurationData() const { return m_configurationData; }

private:
  IQNObject* m_configurationData = nullptr;
};
