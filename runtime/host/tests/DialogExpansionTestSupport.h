// DialogExpansionTestSupport.h - a running application over an SQLite catalogue made from SQL,
// and page builds of its dialogs, for the tests of the dialog-template expander.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/web/GuiText.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "host/app/CQuindleUIApp.h"
#include "host/page/CXMLBuilder.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/engine/eval/ExecContext.h"

inline std::string Escaped(std::string text) {
  CLunexString escaped(text);
  EscapeGuiText(kGuiTextEscapeXml, escaped);
  return escaped;
}

// Every element of generated rows by its id, with its attributes as the program's XML reader
// reads them and its name under "<name>"; false from Parse when the rows are no XML.
class CGuiElementIndex : public irr::io::QNirrXMLParser {
public:
  void OnElementStart(const CLunexString& name, bool /*empty*/) override {
    std::map<std::string, std::string> attributes;
    for (int i = 0; i < GetAttributeCount(); ++i) attributes[GetAttributeName(i)] = GetAttributeValue(i);
    attributes["<name>"] = name;
    m_elements[attributes["id"]] = attributes;
  }
  bool Parse(const std::string& rows) { return ParseString("<TABLE>" + rows + "</TABLE>"); }
  std::string Attribute(const std::string& id, const std::string& name) const {
    const auto found = m_elements.find(id);
    if (found == m_elements.end()) return "<no element " + id + ">";
    const auto attribute = found->second.find(name);
    return attribute != found->second.end() ? attribute->second : "<no attribute " + name + ">";
  }
  std::map<std::string, std::map<std::string, std::string>> m_elements;
};

// A factory of table builders for some dialogs; null for the others.
using CTestTableBuilderFactory =
    CXMLDialogVarsTransformer* (*)(const CLunexString& sessionPath,
                                   std::map<CLunexString, CLunexString>& variables,
                                   const CLunexString& dialogName, bool markUnresolvedKeys);

// The application whose table-builder factory asks Factory first and falls back to the runtime's
// expander, as a derived application's factory does.
template <CTestTableBuilderFactory Factory>
class CTableBuilderTestApp : public CQuindleUIApp {
public:
  using CQuindleUIApp::CQuindleUIApp;
  CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,
                                                std::map<CLunexString, CLunexString>& variables,
                                                const CLunexString& dialogName,
                                                bool markUnresolvedKeys) override {
    if (CXMLDialogVarsTransformer* builder = Factory(sessionPath, variables, dialogName, markUnresolvedKeys))
      return builder;
    return CQuindleUIApp::CreateTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
  }
};

// The catalogue database is made from the SQL text, then the application starts over it with
// "en" as its language; pages are built for dialogs in session "SN1".
class CDialogExpansionTest : public ::testing::Test {
protected:
  explicit CDialogExpansionTest(const char* catalogSql) : m_catalogSql(catalogSql) {}

  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.PathOf("cat.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, m_catalogSql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
    m_folder.Write("init.ob",
                   "#mode(ecma)\n"
                   "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
                   "setstring(\"ID\", \"CATALOG.DEFAULTLANGUAGE\", \"en\");\n"
                   "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"STANDARD_DB\");\n"
                   "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/cat.db\");\n"
                   "setstring(\"ID\", \"CATALOG.DEFAULTDATABASE\", \"STANDARD_DB\");\n");
    m_app = std::make_unique<CQuindleUIApp>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
    // Files that expressions write land in the working folder.
    std::filesystem::current_path(m_work.Path());
  }
  void TearDown() override {
    // The exit code does not matter to the test.
    if (m_app) (void)m_app->ExitInstance();
    m_app.reset();
  }

  // Ends the running application and starts one of class App over the same catalogue instead
  // (an application with its own table builders).
  template <class App>
  void RestartAs() {
    // The exit code does not matter to the test.
    (void)m_app->ExitInstance();
    m_app = std::make_unique<App>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
  }

  // Builds the template of dialog "D1" in session "SN1" and answers the written page.
  std::string Build(const std::string& templateText, const char* dialog = "D1", bool ownRequestNames = true) {
    m_folder.Write("page.xml", templateText);
    CXMLBuilder builder;
    builder.SetDialogName(dialog);
    builder.SetSessionPath("SN1");
    builder.SetVariables(&m_variables);
    if (ownRequestNames) builder.SetRequestVariableNames(&m_requestNames);
    const std::filesystem::path output = m_folder.PathOf("out.xml");
    std::filesystem::remove(output);
    EXPECT_TRUE(builder.Build(m_folder.PathOf("page.xml"), output.string())) << m_scope.LogText();
    return m_folder.Read("out.xml");
  }
  // A request value: the browser sent it.
  void Submit(const char* name, const std::string& value) {
    m_variables[name] = value;
    m_requestNames.insert(name);
  }
  bool WorkFileExists(const char* name) const { return std::filesystem::exists(m_work.PathOf(name)); }

  const char* m_catalogSql;
  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CTempFolder m_work{"mekasto-page-work"};
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
  std::unique_ptr<CQuindleUIApp> m_app;
  QNB::TextMap m_variables;
  QNB::TextSet m_requestNames;
};
