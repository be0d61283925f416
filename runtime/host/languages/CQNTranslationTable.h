// CQNTranslationTable.h - the catalogue's languages and the translation of text ids.
//
// Every text a catalogue shows is a text id ("IDD_APP_TITLE") translated at run time into the
// current language. The languages come from the table "SPRACHEN" of the language database, each
// with an optional substitute whose text stands in when a text is missing. Texts come from a
// dictionary table ("QNTR_DICTIONARY" or "TEXTBLOECKE"), preloaded at start-up, or looked up one
// id at a time and cached when the table has an index, or, in text-table mode, from the data
// server's string table. The application object owns one table and forwards its translation
// operations to it; the current language is process-wide and follows the session of the last
// request.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"

class CDBServer;
class CDataServer;
class IQNStringTable;

class CQNTranslationTable {
public:
  // The databases hold the language database; the data server (may be null) holds the operator
  // translators and learns the current language.
  CQNTranslationTable(CDBServer& databases, CDataServer* dataServer);
  ~CQNTranslationTable();
  CQNTranslationTable(const CQNTranslationTable&) = delete;
  CQNTranslationTable& operator=(const CQNTranslationTable&) = delete;

  // Reads the languages and either preloads the dictionary or switches to one-id-at-a-time
  // lookups; the language database is "CATALOG.DEFAULTDATABASE.LANGUAGE", else "LANGUAGE_DB",
  // else the database server's default database.
  void LoadTranslateTable();
  // Frees every entry and the language map (before a reload, and at the end).
  void FreeTranslationTable();
  // Text-table mode: texts come from this string table (null: from the dictionary again).
  void SetTextTable(IQNStringTable* textTable);

  // The translation operations; an unknown id gives the id itself.
  CLunexString LookupTranslation(const CLunexString& key, int languageIndex);
  CLunexString TranslateForLanguage(const CLunexString& key, const CLunexString& languageId);
  CLunexString TranslateCString(const CLunexString& key);
  CLunexString TranslateText(const CLunexString& key);
  CLunexString Translate(const CLunexString& key, bool flag);
  // The unit translator's text for the key, else Translate(key, flag).
  CLunexString TranslateUnitText(const CLunexString& key, bool flag);
  // The attribute translator's text for the key, else Translate(key, flag).
  CLunexString TranslateOperator(const CLunexString& key, bool flag);

  // Language choice.
  void SetLanguage(const CLunexString& languageId);
  [[nodiscard]] bool SetDefaultLanguageID(const CLunexString& languageId);
  [[nodiscard]] bool CheckLanguageID(CLunexString& languageId) const;
  const CLunexString& GetCurrentLanguage() const;
  int GetCurrentLanguageIndex() const;
  void SetCurrentLanguageIndex(int index);
  // The default language ("CATALOG.DEFAULTLANGUAGE.ID"), current when SetLanguage gets "".
  const CLunexString& GetDefaultLanguageId() const;
  void SetDefaultLanguageId(const CLunexString& languageId);
  // True when the dictionary is read one id at a time (it has an index), set by the load.
  bool IsDynamicTranslation() const;
  // The translation of "STO_LOCALE" in the current language, taken when the language changes.
  const CLunexString& GetLocaleText() const;

private:
  // The named translator's text for the key when it has one, else Translate(key, flag).
  CLunexString TranslateThrough(const char* translatorName, const CLunexString& key, bool flag);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
