// RtfTestServices.h - the application services of the RTF template tests.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"
#include "rtf/IRTFTemplateServices.h"

// Translations from a table, a database of the test's own and a temporary-file registry the test
// sets up.
class CTestRtfServices final : public IRTFTemplateServices {
public:
  CLunexString Translate(const CLunexString& textId, const CLunexString& languageId) override {
    const auto found = m_texts.find(languageId + "/" + textId);
    return found != m_texts.end() ? found->second : textId;
  }
  CLunexString GetLocaleText() override { return m_locale; }
  CDBServer* GetDatabaseServer() override { return m_server; }
  CTmpFiles* GetTempFiles() override { return m_tempFiles; }

  std::map<CLunexString, CLunexString> m_texts;
  CLunexString m_locale;
  CDBServer* m_server = nullptr;
  CTmpFiles* m_tempFiles = nullptr;
};
