// CQNTranslationTable.cpp - the languages of "SPRACHEN" and the translation of text ids.
//
// Design notes:
// 1. The language map gives every language id (lower case) its index, the row of "SPRACHEN";
//    an entry of the translation table has one slot per language the map held when the entry
//    was built. A slot is read with a checked access: an index outside the entry (a catalogue
//    whose "SPRACHEN" is missing or empty builds entries without slots) gives the text id itself.
// 2. Slots share their texts: a language without a text of its own points at the text of its
//    substitute, followed through at most two substitutes. The two spellings of a non-ASCII
//    text id (UTF-8 and Latin-1) share one entry.
// 3. Dynamic translation (a dictionary with an index) caches every answer, misses included as
//    a null entry, so each text id costs at most one query (two when its other spelling is
//    tried as well). The key enters the query only as an SQL string literal.
// 4. Without a table (before LoadTranslateTable, after FreeTranslationTable) every text id
//    stands for itself and nothing is queried.
#include "host/languages/CQNTranslationTable.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/texts/CQNStringTable.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/CodeCellText.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/framework/CString.h"

namespace {

constexpr const char* kLanguageDatabaseKey = "CATALOG.DEFAULTDATABASE.LANGUAGE";
constexpr const char* kLanguageDatabaseName = "LANGUAGE_DB";
constexpr const char* kScreenEncodingKey = "CATALOG.ENCODING.SCREEN";
constexpr const char* kLanguagesQuery = "SELECT id,ersatz_sprache FROM SPRACHEN";
constexpr const char* kDictionaryIndexQuery =
    "SELECT *,(sql like '%QNCR_CODE%') AS QNCR FROM SQLITE_MASTER WHERE type = 'index' AND "
    "(tbl_name like 'QNTR_DICTIONARY' or tbl_name like 'TEXTBLOECKE') ORDER BY QNCR DESC";
constexpr const char* kDictionaryQuery = "SELECT * FROM QNTR_DICTIONARY";
constexpr const char* kTextBlocksQuery = "SELECT * FROM TEXTBLOECKE";
constexpr const char* kLocaleTextId = "STO_LOCALE";
constexpr const char* kStandardTranslator = "STD";
constexpr const char* kUnitTranslator = "QNTR_UNIT_TRANSLATIONS";
constexpr const char* kAttributeTranslator = "QNTR_ATTRIBUTE_TRANSLATIONS";

using CTranslationText = std::shared_ptr<const CLunexString>;
// One slot per language; a null slot has no text.
using CTranslationEntry = std::vector<CTranslationText>;
// Null: the text id is not in the dictionary.
using CTranslationEntryRef = std::shared_ptr<const CTranslationEntry>;

// Keyed by the bytes of the text id. The hash is the standard library's: a hash type of this
// file's anonymous namespace would give Impl, a class with linkage, a member of a type without.
using CTranslationMap = std::unordered_map<CLunexString, CTranslationEntryRef, std::hash<std::string>>;
using CLanguageMap = std::map<CLunexString, int>;

CLunexString TranslationLowerCopy(const CLunexString& text) {
  CLunexString lower(text);
  lower.MakeLower();
  return lower;
}

// The other spelling of a text id: repaired to valid UTF-8 when that changes it, else its
// Latin-1 form when the conversion succeeds and differs. False when there is none.
bool TranslationOtherSpelling(const CLunexString& key, CLunexString& other) {
  other = key;
  if (MakeValidUtf8(other)) return true;
  CLunexString latin;
  if (Utf8ToLatin1(key, latin) && latin != key) {
    other = latin;
    return true;
  }
  return false;
}

// The text-table translations hold the text-database codes ("\N" a line feed, "@S" a ";").
CLunexString TranslationExpandCodes(const CLunexString& text) {
  CString coded(text.c_str(), text.GetLength());
  CodeCellText(coded, true);
  return CLunexString(coded.GetString(), static_cast<size_t>(coded.GetLength()));
}

// An identifier as SQL writes it in double quotes, every double quote doubled.
CLunexString TranslationQuoteIdentifier(const CLunexString& name) {
  CLunexString quoted("\"");
  for (char ch : name) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

struct CQNTranslationTable::Impl {
  Impl(CDBServer& databaseServer, CDataServer* server) : databases(databaseServer), dataServer(server) {}

  // The data server's translator of the name; null when there is none.
  COpTranslator* FindTranslator(const char* name) const {
    if (dataServer == nullptr) return nullptr;
    return dynamic_cast<COpTranslator*>(dataServer->FindDataDescription(kObjTypeOpTranslator, name));
  }
  CDBConnection* LanguageDatabase() const { return databases.GetDB(databaseName); }
  CLunexString ChooseLanguageDatabase() const;
  void ReadLanguages();
  // Step 4 of the load: true when the dictionary has an index, dynamic translation then on.
  bool PrepareDynamicTranslation();
  void PreloadDictionary();
  CTranslationEntryRef BuildTranslationEntry(IRecSet& row, bool repair) const;
  // The dynamic one-row query for the key: the entry of its row, or null.
  CTranslationEntryRef QueryEntry(const CLunexString& key);
  // The slot's text: false for an index outside the entry; an empty slot gives "".
  static bool ReadSlot(const CTranslationEntry& entry, int index, CLunexString& text);

  CDBServer& databases;
  CDataServer* dataServer = nullptr;
  IQNStringTable* textTable = nullptr;
  CLunexString currentLanguage;
  CLunexString defaultLanguage;
  CLunexString localeText;
  int currentIndex = 0;

  CLunexString databaseName;
  std::optional<CLanguageMap> languages;
  std::map<CLunexString, CLunexString> substitutes;
  std::optional<CTranslationMap> table;
  bool dynamicTranslate = false;
  // The dynamic query up to the key's literal.
  CLunexString queryHead;
};

CLunexString CQNTranslationTable::Impl::ChooseLanguageDatabase() const {
  CLunexString name;
  if (CQNSStore::GetString(kLanguageDatabaseKey, name) && !name.empty()) return name;
  if (databases.GetDB(kLanguageDatabaseName) != nullptr) return kLanguageDatabaseName;
  return databases.GetStandardName();
}

void CQNTranslationTable::Impl::ReadLanguages() {
  CDBRecSet rows;
  // No table of languages gives no rows: every language is its own.
  (void)databases.Select(LanguageDatabase(), kLanguagesQuery, rows, true, false);
  int rowIndex = 0;
  for (rows.GoTop(); !rows.IsEof(); rows.Next(), ++rowIndex) {
    CLunexString id;
    CLunexString substitute;
    // A missing field reads as the empty text: no id, or no substitute language.
    (void)rows.GetVal(0, id);
    (void)rows.GetVal(CLunexString("ersatz_sprache"), substitute);
    id.MakeLower();
    (*languages)[id] = rowIndex;
    substitutes[id] = TranslationLowerCopy(substitute);
  }
  if (languages->empty()) {
    QNLogTrace::GetInstance().GetStream()
        << "LoadTranslateTable: SPRACHEN missing or empty, every text id stands for itself\n";
  }
}

bool CQNTranslationTable::Impl::PrepareDynamicTranslation() {
  CDBRecSet index;
  if (databases.Select(LanguageDatabase(), kDictionaryIndexQuery, index, true, false) <= 0 || index.IsEof()) {
    return false;
  }
  CLunexString dictionary;
  // A missing field reads as the empty text, which names no dictionary.
  (void)index.GetVal(CLunexString("tbl_name"), dictionary);
  const CLunexString keyColumn = index.GetInt("QNCR") != 0 ? "QNCR_CODE" : "ID";
  queryHead = "SELECT * FROM " + TranslationQuoteIdentifier(dictionary) + " WHERE " + keyColumn + " = ";
  dynamicTranslate = true;
  QNLogTrace::GetInstance().GetStream() << "LoadTranslateTable: Dictionary = " << dictionary << "\n";
  QNLogTrace::GetInstance().GetStream() << "LoadTranslateTable: DynamicTranslate = true\n";
  return true;
}

void CQNTranslationTable::Impl::PreloadDictionary() {
  CLunexString encoding;
  const bool repair =
      CQNSStore::GetString(kScreenEncodingKey, encoding) && encoding.CompareNoCase("utf-8") == 0;
  CDBRecSet rows;
  if (databases.Select(LanguageDatabase(), kDictionaryQuery, rows, true, false) <= 0) {
    // Neither table: no rows, and the texts stay untranslated.
    (void)databases.Select(LanguageDatabase(), kTextBlocksQuery, rows, true, false);
  }
  int keyField = rows.GetFieldNr("ID");
  if (keyField < 0) keyField = rows.GetFieldNr("qncr_code");
  if (keyField < 0) keyField = 0;
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    CLunexString key;
    // A missing field reads as the empty key, which no text asks for.
    (void)rows.GetVal(keyField, key);
    CTranslationEntryRef entry = BuildTranslationEntry(*rows.GetRecSet(), repair);
    if (!table->emplace(key, entry).second) {
      QNLogTrace::GetInstance().GetStream() << "Doppelte Text-ID: " << key << "\n";
      continue;
    }
    CLunexString other;
    // A key already there keeps its first entry.
    if (TranslationOtherSpelling(key, other)) (void)table->emplace(other, entry);
  }
}

CTranslationEntryRef CQNTranslationTable::Impl::BuildTranslationEntry(IRecSet& row, bool repair) const {
  auto entry = std::make_shared<CTranslationEntry>(languages->size());
  for (const auto& [language, index] : *languages) {
    CLunexString text;
    if (!row.GetVal(language, text) || text.empty()) continue;
    // Whether anything was repaired is not needed.
    if (repair) (void)MakeValidUtf8(text);
    if (static_cast<size_t>(index) < entry->size())
      (*entry)[index] = std::make_shared<const CLunexString>(text);
  }
  // A second round follows a chain of two substitutes; it runs only when the first left a slot
  // empty whose substitute was empty too.
  for (int round = 0; round < 2; ++round) {
    bool needsAnotherRound = false;
    for (const auto& [language, index] : *languages) {
      if (static_cast<size_t>(index) >= entry->size() || (*entry)[index] != nullptr) continue;
      const auto substitute = substitutes.find(language);
      if (substitute == substitutes.end()) continue;
      const auto substituteLanguage = languages->find(substitute->second);
      if (substituteLanguage == languages->end()) continue;
      const auto substituteIndex = static_cast<size_t>(substituteLanguage->second);
      if (substituteIndex < entry->size() && (*entry)[substituteIndex] != nullptr) {
        (*entry)[index] = (*entry)[substituteIndex];
      } else {
        needsAnotherRound = true;
      }
    }
    if (!needsAnotherRound) break;
  }
  return entry;
}

CTranslationEntryRef CQNTranslationTable::Impl::QueryEntry(const CLunexString& key) {
  CDBRecSet row;
  if (databases.Select(LanguageDatabase(), queryHead + CSQLBuilder::QuoteText(key) + " LIMIT 1", row, true,
                       false) > 0 &&
      !row.IsEof()) {
    return BuildTranslationEntry(*row.GetRecSet(), true);
  }
  return nullptr;
}

bool CQNTranslationTable::Impl::ReadSlot(const CTranslationEntry& entry, int index, CLunexString& text) {
  if (index < 0 || static_cast<size_t>(index) >= entry.size()) return false;
  const CTranslationText& slot = entry[static_cast<size_t>(index)];
  text = slot != nullptr ? *slot : CLunexString();
  return true;
}

CQNTranslationTable::CQNTranslationTable(CDBServer& databases, CDataServer* dataServer)
    : m_impl(std::make_unique<Impl>(databases, dataServer)) {}

CQNTranslationTable::~CQNTranslationTable() { FreeTranslationTable(); }

void CQNTranslationTable::LoadTranslateTable() {
  Impl& impl = *m_impl;
  if (!impl.table) impl.table.emplace();
  if (!impl.languages) impl.languages.emplace();
  impl.dynamicTranslate = false;
  impl.databaseName = impl.ChooseLanguageDatabase();
  QNLogTrace::GetInstance().GetStream() << "LoadTranslateTable: db = " << impl.databaseName << "\n";
  impl.ReadLanguages();
  if (impl.PrepareDynamicTranslation()) return;
  impl.PreloadDictionary();
}

void CQNTranslationTable::FreeTranslationTable() {
  Impl& impl = *m_impl;
  if (impl.table) {
    if (impl.dynamicTranslate) {
      std::set<const CTranslationEntry*> distinct;
      for (const auto& [key, entry] : *impl.table) {
        if (entry != nullptr) distinct.insert(entry.get());
      }
      QNLogTrace::GetInstance().GetStream()
          << "[APP: translate table size: " << impl.table->size() << " total, "
          << impl.table->size() - distinct.size() << " dummy's]\n";
    }
    impl.table.reset();
  }
  impl.languages.reset();
  impl.substitutes.clear();
  impl.dynamicTranslate = false;
}

void CQNTranslationTable::SetTextTable(IQNStringTable* textTable) { m_impl->textTable = textTable; }

CLunexString CQNTranslationTable::LookupTranslation(const CLunexString& key, int languageIndex) {
  Impl& impl = *m_impl;
  if (key.empty()) return CLunexString();
  if (!impl.table) return key;
  auto found = impl.table->find(key);
  if (found == impl.table->end()) {
    if (!impl.dynamicTranslate) return key;
    CTranslationEntryRef entry = impl.QueryEntry(key);
    CLunexString other;
    if (entry == nullptr && TranslationOtherSpelling(key, other)) entry = impl.QueryEntry(other);
    found = impl.table->emplace(key, entry).first;
  }
  CLunexString text;
  if (found->second == nullptr || !Impl::ReadSlot(*found->second, languageIndex, text)) return key;
  return text;
}

CLunexString CQNTranslationTable::TranslateForLanguage(const CLunexString& key,
                                                       const CLunexString& languageId) {
  Impl& impl = *m_impl;
  if (impl.textTable != nullptr) {
    const CLunexString text = impl.textTable->Translate(key, CQNStringOverrideMap(), languageId);
    return text.empty() ? key : TranslationExpandCodes(text);
  }
  if (!impl.languages) return key;
  const auto language = impl.languages->find(TranslationLowerCopy(languageId));
  if (language == impl.languages->end()) return key;
  return LookupTranslation(key, language->second);
}

CLunexString CQNTranslationTable::TranslateCString(const CLunexString& key) {
  Impl& impl = *m_impl;
  if (impl.textTable != nullptr) {
    const CLunexString text = impl.textTable->Translate(key, CQNStringOverrideMap());
    return text.empty() ? key : TranslationExpandCodes(text);
  }
  return LookupTranslation(key, impl.currentIndex);
}

CLunexString CQNTranslationTable::TranslateText(const CLunexString& key) { return Translate(key, true); }

CLunexString CQNTranslationTable::Translate(const CLunexString& key, bool flag) {
  Impl& impl = *m_impl;
  if (impl.textTable == nullptr) return LookupTranslation(key, impl.currentIndex);
  CLunexString text(key);
  // Without a string table the translator leaves the text as it is; its answer adds nothing.
  if (COpTranslator* translator = impl.FindTranslator(kStandardTranslator)) {
    (void)translator->TranslateText(text, flag);
  }
  return text;
}

CLunexString CQNTranslationTable::TranslateThrough(const char* translatorName, const CLunexString& key,
                                                   bool flag) {
  if (COpTranslator* translator = m_impl->FindTranslator(translatorName)) {
    CLunexString text(key);
    // Whether it found a text shows in the text itself.
    (void)translator->TranslateText(text, flag);
    if (text != key) return text;
  }
  return Translate(key, flag);
}

CLunexString CQNTranslationTable::TranslateUnitText(const CLunexString& key, bool flag) {
  return TranslateThrough(kUnitTranslator, key, flag);
}

CLunexString CQNTranslationTable::TranslateOperator(const CLunexString& key, bool flag) {
  return TranslateThrough(kAttributeTranslator, key, flag);
}

void CQNTranslationTable::SetLanguage(const CLunexString& languageId) {
  Impl& impl = *m_impl;
  if (!languageId.empty() && languageId == impl.currentLanguage) return;
  QNLogTrace::GetInstance().GetStream() << "[APP: SetLanguage: " << languageId << "]\n";
  impl.currentLanguage = languageId.empty() ? impl.defaultLanguage : languageId;
  if (impl.languages) {
    // An unknown language becomes known with the first language's index.
    impl.currentIndex = impl.languages->emplace(TranslationLowerCopy(impl.currentLanguage), 0).first->second;
  }
  if (impl.dataServer != nullptr) impl.dataServer->SetLanguage(impl.currentLanguage);
  impl.localeText = TranslateText(kLocaleTextId);
}

bool CQNTranslationTable::SetDefaultLanguageID(const CLunexString& languageId) {
  Impl& impl = *m_impl;
  QNLogTrace::GetInstance().GetStream() << "[APP: SetDefaultLanguageID: " << languageId << "]\n";
  bool accepted = impl.FindTranslator(kStandardTranslator) != nullptr;
  for (const char* name : {kStandardTranslator, kUnitTranslator, kAttributeTranslator}) {
    if (COpTranslator* translator = impl.FindTranslator(name)) {
      accepted = translator->SetSecondLanguage(languageId) && accepted;
    }
  }
  return accepted;
}

bool CQNTranslationTable::CheckLanguageID(CLunexString& languageId) const {
  const Impl& impl = *m_impl;
  if (COpTranslator* translator = impl.FindTranslator(kStandardTranslator)) {
    return translator->ResolveLanguage(languageId);
  }
  if (!impl.languages) return false;
  if (!languageId.empty() && impl.languages->count(TranslationLowerCopy(languageId)) != 0) return true;
  for (const auto& [language, index] : *impl.languages) {
    if (index == 1) {
      languageId = language;
      return true;
    }
  }
  return false;
}

const CLunexString& CQNTranslationTable::GetCurrentLanguage() const { return m_impl->currentLanguage; }
int CQNTranslationTable::GetCurrentLanguageIndex() const { return m_impl->currentIndex; }
void CQNTranslationTable::SetCurrentLanguageIndex(int index) { m_impl->currentIndex = index; }
const CLunexString& CQNTranslationTable::GetDefaultLanguageId() const { return m_impl->defaultLanguage; }
void CQNTranslationTable::SetDefaultLanguageId(const CLunexString& languageId) {
  m_impl->defaultLanguage = languageId;
}
bool CQNTranslationTable::IsDynamicTranslation() const { return m_impl->dynamicTranslate; }

const CLunexString& CQNTranslationTable::GetLocaleText() const { return m_impl->localeText; }
