// CQNTranslationTable.cpp - languages and translation; until the dictionary is read every text id
// stands for itself.
#include "host/languages/CQNTranslationTable.h"

struct CQNTranslationTable::Impl {
  Impl(CDBServer& databaseServer, CDataServer* server) : databases(databaseServer), dataServer(server) {}

  CDBServer& databases;
  CDataServer* dataServer = nullptr;
  IQNStringTable* textTable = nullptr;
  CLunexString currentLanguage;
  CLunexString defaultLanguage;
  CLunexString localeText;
  int currentIndex = 0;
};

CQNTranslationTable::CQNTranslationTable(CDBServer& databases, CDataServer* dataServer)
    : m_impl(std::make_unique<Impl>(databases, dataServer)) {}

CQNTranslationTable::~CQNTranslationTable() = default;

void CQNTranslationTable::LoadTranslateTable() {}
void CQNTranslationTable::FreeTranslationTable() {}
void CQNTranslationTable::SetTextTable(IQNStringTable* textTable) { m_impl->textTable = textTable; }

CLunexString CQNTranslationTable::LookupTranslation(const CLunexString& key, int /*languageIndex*/) {
  return key;
}
CLunexString CQNTranslationTable::TranslateForLanguage(const CLunexString& key,
                                                       const CLunexString& /*languageId*/) {
  return key;
}
CLunexString CQNTranslationTable::TranslateCString(const CLunexString& key) { return key; }
CLunexString CQNTranslationTable::TranslateText(const CLunexString& key) { return Translate(key, true); }
CLunexString CQNTranslationTable::Translate(const CLunexString& key, bool /*flag*/) { return key; }
CLunexString CQNTranslationTable::TranslateUnitText(const CLunexString& key, bool flag) {
  return Translate(key, flag);
}

void CQNTranslationTable::SetLanguage(const CLunexString& languageId) {
  m_impl->currentLanguage = languageId.IsEmpty() ? m_impl->defaultLanguage : languageId;
}
bool CQNTranslationTable::SetDefaultLanguageID(const CLunexString& /*languageId*/) { return false; }
bool CQNTranslationTable::CheckLanguageID(CLunexString& /*languageId*/) const { return false; }
const CLunexString& CQNTranslationTable::GetCurrentLanguage() const { return m_impl->currentLanguage; }
int CQNTranslationTable::GetCurrentLanguageIndex() const { return m_impl->currentIndex; }
void CQNTranslationTable::SetCurrentLanguageIndex(int index) { m_impl->currentIndex = index; }
const CLunexString& CQNTranslationTable::GetDefaultLanguageId() const { return m_impl->defaultLanguage; }
void CQNTranslationTable::SetDefaultLanguageId(const CLunexString& languageId) {
  m_impl->defaultLanguage = languageId;
}
const CLunexString& CQNTranslationTable::GetLocaleText() const { return m_impl->localeText; }
