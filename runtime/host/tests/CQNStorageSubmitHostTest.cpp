// CQNStorageSubmitHostTest.cpp - the host's part of a page submit, through served requests of a
// running application: table builders, the dialog transformer's life and its search profiles,
// script members, and the catalogue files the configurator reads through the host.
#include "host/page/CQNStorageSubmitHost.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStorageSubmit.h"
#include "configurator/builders/CCFGGuiBuilder.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "host/app/CQuindleUIApp.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/server/QNFileServing.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// Every output variable of the page, in POS order; the table rows the tests post to.
constexpr const char* kSubmitHostCatalogSql =
    "CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);"
    "CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);"
    "CREATE TABLE OUT_VARS (POS INTEGER, DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT,"
    " PROG_VAR_USAGE TEXT, PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT,"
    " DESCRIPTION_ID TEXT);"
    "INSERT INTO SQL_STATEMENTS VALUES ('DLG_OUT_VARS', 'SELECT DLG_ID, VALUE_CTRL_ID, UNIT_CTRL_ID,"
    " PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, FORMAT, STORE_VALUE, DESCRIPTION_ID FROM OUT_VARS"
    " ORDER BY POS', '');"
    "INSERT INTO OUT_VARS VALUES (1, 'START', 'A_CONTENT', '', 'unittable', 'UNITS', '', '', '', 'UD');"
    "INSERT INTO OUT_VARS VALUES (2, 'START', 'B_CONTENT', 'BU', 'CFGTable', 'C1', 'CFG', 'f', 'sv', 'BD');"
    "INSERT INTO OUT_VARS VALUES (3, 'START', 'C_CONTENT', '', 'cfgtable', 'C2', '', '', '', '');";

// What a builder saw when it was asked to submit.
struct CSubmitSeen {
  CLunexString builder;
  CDlgInVarRow row;
  CLunexString dialog;
  CLunexString posted;  // the variable "B_1_EDIT" the builder was handed, "<none>" when absent
  int liveTransformers = 0;
};

// The application whose page expanders count how many of them live.
class CCountingApp : public CQuindleUIApp {
public:
  using CQuindleUIApp::CQuindleUIApp;
  CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,
                                                std::map<CLunexString, CLunexString>& variables,
                                                const CLunexString& dialogName,
                                                bool markUnresolvedKeys) override {
    return new CCountedTransformer(*this, sessionPath, variables, dialogName, markUnresolvedKeys);
  }
  int m_live = 0;
  int m_made = 0;

private:
  class CCountedTransformer : public CXMLDialogVarsTransformer {
  public:
    CCountedTransformer(CCountingApp& app, const CLunexString& sessionPath, QNB::TextMap& variables,
                        const CLunexString& dialogName, bool markUnresolvedKeys)
        : CXMLDialogVarsTransformer(sessionPath, variables, dialogName, markUnresolvedKeys), m_app(app) {
      ++m_app.m_live;
      ++m_app.m_made;
    }
    ~CCountedTransformer() override { --m_app.m_live; }

  private:
    CCountingApp& m_app;
  };
};

// A table builder that records each Submit; it answers false for rows of the refused id and
// throws for rows of the throwing id.
class CRecordingBuilder : public IXMLBuilderExtension {
public:
  CRecordingBuilder(const char* name, const CCountingApp& app, std::vector<CSubmitSeen>& seen)
      : m_name(name), m_app(app), m_seen(seen) {}
  bool Build(const CDlgInVarRow&, const CLunexString&, CLunexString&, void*) override { return false; }
  bool Submit(const CDlgInVarRow& row) override {
    if (row.valueControlId == m_throwingId) throw std::runtime_error("builder failed");
    CLunexString posted = "<none>";
    if (m_variables != nullptr && m_variables->count("B_1_EDIT") != 0) posted = m_variables->at("B_1_EDIT");
    m_seen.push_back({m_name, row, m_dialog, posted, m_app.m_live});
    return row.valueControlId != m_refusedId;
  }
  void Init(const CLunexString&, const CLunexString& dialogName,
            std::map<CLunexString, CLunexString>& variables) override {
    m_dialog = dialogName;
    m_variables = &variables;
  }

  CLunexString m_refusedId;
  CLunexString m_throwingId;

private:
  CLunexString m_name;
  const CCountingApp& m_app;
  std::vector<CSubmitSeen>& m_seen;
  CLunexString m_dialog;
  std::map<CLunexString, CLunexString>* m_variables = nullptr;
};

// A search-profile builder of the dialog that records where and what it was asked to store.
class CRecordingProfileBuilder : public CQNSProfileXMLBuilder {
public:
  CRecordingProfileBuilder(CDataServer* dataServer, std::vector<CLunexString>& stored)
      : CQNSProfileXMLBuilder(dataServer, "START", "P1"), m_stored(stored) {}
  bool SetSubmittedValues(CSubmittedValues* values) override {
    m_values = values;
    return CQNSProfileXMLBuilder::SetSubmittedValues(values);
  }
  bool StoreSubmittedValues() override {
    const bool posted = m_values != nullptr && m_values->count("B_1_EDIT") != 0;
    m_stored.push_back(GetStorePath() + " " + (posted ? m_values->at("B_1_EDIT") : CLunexString("<none>")));
    return true;
  }

private:
  std::vector<CLunexString>& m_stored;
  CSubmittedValues* m_values = nullptr;
};

class CQNStorageSubmitHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFileServingState();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.PathOf("cat.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, kSubmitHostCatalogSql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    m_folder.Write(
        "PROCESS.b",
        "#mode(ecma)\nif (current_dlg == \"\") new_dlg = \"START\"; else new_dlg = current_dlg;\n");
    m_folder.Write("PANTRATRANSFORM.b", "#mode(ecma)\nreturn \"pages/page.htm\";\n");
    m_folder.Write("init.ob",
                   "#mode(ecma)\nsetstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
                   "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"CAT\");\n"
                   "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/cat.db\");\n"
                   "setstring(\"ID\", \"CATALOG.DEFAULTDATABASE\", \"CAT\");\n");
    m_app = std::make_unique<CCountingApp>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
    // The recording builders take the places of the grid and the unit table.
    for (const char* name : {"CFGTABLE", "UNITTABLE"}) {
      delete CXMLDialogVarsTransformer::FindBuilderExtension(name);
      auto* builder = new CRecordingBuilder(name, *m_app, m_seen);
      // Registering an extension always succeeds.
      (void)CXMLDialogVarsTransformer::RegisterBuilderExtension(name, builder);
      (name[0] == 'C' ? m_grid : m_units) = builder;
    }
    // The first request makes session SN1 on dialog START.
    CLunexString answer;
    ASSERT_TRUE(HostCatalogueRequest({}, answer)) << m_scope.LogText();
    m_sessionId = HostStoreText("SN1.sessionid");
    m_seen.clear();
  }
  void TearDown() override {
    // The exit code does not matter to the test.
    if (m_app) (void)m_app->ExitInstance();
    m_app.reset();
    ResetFileServingState();
  }

  // A request of session SN1 with the posted values, as the HTTP server's executor makes it.
  bool Post(CFormValueMap posted) {
    posted["sessionid"] = m_sessionId;
    posted["stateid"] = "1";
    CLunexString answer;
    return HostCatalogueRequest(std::move(posted), answer);
  }
  // The text's value in a script context of session SN1, as text; "<failed>" when it fails.
  CLunexString Evaluate(const char* text) {
    QNBExecContext context(nullptr, "SN1", nullptr, "");
    QNB::OBVal result;
    if (!m_app->GetScriptExecuter()->EvalString(text, &context, result, true, false)) return "<failed>";
    return result.GetString(&context);
  }
  size_t LogCount(const std::string& text) const {
    const std::string log = m_scope.LogText();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
  std::unique_ptr<CCountingApp> m_app;
  std::vector<CSubmitSeen> m_seen;
  CRecordingBuilder* m_grid = nullptr;
  CRecordingBuilder* m_units = nullptr;
  CLunexString m_sessionId;
};

TEST_F(CQNStorageSubmitHostTest, APostedPageReachesTheNamedBuildersWithItsRowsAndValues) {
  EXPECT_NE(GetStorageSubmitHost(), nullptr);
  std::vector<CLunexString> profileStores;
  {
    QNB::TextMap variables;
    CXMLDialogVarsTransformer expander("SN1", variables, "START", false);
    ASSERT_TRUE(expander.AddSearchProfileBuilder(
        "START", "P1", new CRecordingProfileBuilder(m_app->GetDataServer(), profileStores)));
  }
  ASSERT_TRUE(Post({{"B_1_EDIT", "typed <text>"}}));
  // In control-id order, each to the builder its usage names (upper-cased).
  ASSERT_EQ(m_seen.size(), 3u) << m_scope.LogText();
  const struct {
    const char* builder;
    const char* controlId;
    const char* usage;
    const char* variable;
  } kRows[] = {
      {"UNITTABLE", "A_CONTENT", "unittable", "UNITS"},
      {"CFGTABLE", "B_CONTENT", "CFGTable", "C1"},
      {"CFGTABLE", "C_CONTENT", "cfgtable", "C2"},
  };
  for (size_t i = 0; i < m_seen.size(); ++i) {
    SCOPED_TRACE(kRows[i].controlId);
    EXPECT_EQ(m_seen[i].builder, kRows[i].builder);
    EXPECT_EQ(m_seen[i].row.valueControlId, kRows[i].controlId);
    EXPECT_EQ(m_seen[i].row.usage, kRows[i].usage);
    EXPECT_EQ(m_seen[i].row.variable, kRows[i].variable);
    EXPECT_EQ(m_seen[i].dialog, "START");
    EXPECT_EQ(m_seen[i].posted, "typed <text>");
    EXPECT_EQ(m_seen[i].liveTransformers, 1);
  }
  // Every column of the row arrives.
  const CDlgInVarRow& grid = m_seen[1].row;
  EXPECT_EQ(grid.dialogId, "START");
  EXPECT_EQ(grid.unitControlId, "BU");
  EXPECT_EQ(grid.context, "CFG");
  EXPECT_EQ(grid.format, "f");
  EXPECT_EQ(grid.storeValue, "sv");
  EXPECT_EQ(grid.descriptionId, "BD");
  EXPECT_EQ(m_app->m_live, 0);
  // Finishing the transformer has the dialog's search profiles store the posted values, once.
  EXPECT_EQ(profileStores, std::vector<CLunexString>{"SN1 typed <text>"});

  // The exit code does not matter to the test.
  (void)m_app->ExitInstance();
  EXPECT_EQ(GetStorageSubmitHost(), nullptr);
  m_app.reset();
}

TEST_F(CQNStorageSubmitHostTest, TheTransformerEndsWithTheSubmitAlsoWhenBuildersFail) {
  // The unit table is unknown, the grid refuses row B: the other rows are still submitted.
  delete CXMLDialogVarsTransformer::FindBuilderExtension("UNITTABLE");
  // Registering an extension always succeeds.
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("UNITTABLE", nullptr);
  m_grid->m_refusedId = "B_CONTENT";
  const int madeBefore = m_app->m_made;
  ASSERT_TRUE(Post({{"B_1_EDIT", "1"}}));
  ASSERT_EQ(m_seen.size(), 2u);
  EXPECT_EQ(m_seen[1].row.valueControlId, "C_CONTENT");
  EXPECT_EQ(m_seen[1].liveTransformers, 1);
  EXPECT_EQ(m_app->m_made - madeBefore, 1);
  EXPECT_EQ(m_app->m_live, 0);
  EXPECT_EQ(LogCount("[QNStorageSubmitHost: UNITTABLE A_CONTENT: no table builder of that name]"), 1u);
  EXPECT_EQ(LogCount("[QNStorageSubmitHost: CFGTABLE B_CONTENT: the table builder applied nothing]"), 1u);

  // A builder that throws leaves the submit; its transformer goes all the same, and the next
  // submit starts a fresh one.
  m_grid->m_throwingId = "B_CONTENT";
  CFormValueMap values{{"B_1_EDIT", "2"}, {"x", "1"}, {"y", "2"}};
  EXPECT_THROW(QNStorageSubmit(values, "SN1"), std::runtime_error);
  EXPECT_EQ(m_app->m_live, 0);
  m_grid->m_throwingId.clear();
  m_seen.clear();
  QNStorageSubmit(values, "SN1");
  ASSERT_EQ(m_seen.size(), 2u);
  EXPECT_EQ(m_seen[1].posted, "2");
  EXPECT_EQ(m_seen[1].liveTransformers, 1);
  EXPECT_EQ(m_app->m_live, 0);

  // A begin while a transformer is open finishes that one first.
  IQNStorageSubmitHost& host = *GetStorageSubmitHost();
  CFormValueMap first{{"x", "1"}};
  CFormValueMap second{{"y", "2"}};
  host.BeginDialogTransformer("SN1", first, "START");
  host.BeginDialogTransformer("SN1", second, "START");
  EXPECT_EQ(m_app->m_live, 1);
  EXPECT_EQ(LogCount("[QNStorageSubmitHost: START: dialog transformer not finished, finished now]"), 1u);
  host.FinishDialogTransformer();
  EXPECT_EQ(m_app->m_live, 0);

  // A table builder asked outside a submit would read values nobody handed it: refused.
  CQNSOutVarRow row;
  row.Add("VALUE_CTRL_ID", "C_CONTENT");
  m_seen.clear();
  host.SubmitTableBuilder("CFGTABLE", row, values);
  EXPECT_TRUE(m_seen.empty());
  EXPECT_EQ(
      LogCount("[QNStorageSubmitHost: CFGTABLE C_CONTENT: no dialog transformer of the submitted values]"),
      1u);
}

TEST_F(CQNStorageSubmitHostTest, AnAllowedScriptMemberGetsThePostedTextAsAString) {
  ASSERT_TRUE(CQNSStore::SetString(std::string(kSubmitAllowListKey) + "[0]", "**.app.axis.title"));
  ASSERT_TRUE(CQNSStore::SetString(std::string(kSubmitAllowListKey) + "[1]", "**.missing.title"));
  ASSERT_EQ(Evaluate("**.app = {axis: {title: 'old', size: 2}}; _session().app.axis.title"), "old");
  const char* posted = "x\"); _session().app.axis.size = 7; (\"";
  ASSERT_TRUE(Post({{"**.app.axis.title", posted}, {"**.missing.title", "y"}}));
  EXPECT_EQ(Evaluate("_session().app.axis.title"), posted);
  EXPECT_EQ(Evaluate("typeof _session().app.axis.title"), "string");
  EXPECT_EQ(Evaluate("_session().app.axis.size"), "2") << "the posted text was not run";
  // The expression of the second names nothing in the session: no member is made anywhere.
  EXPECT_EQ(LogCount("[QNStorageSubmitHost: **.missing.title: the expression names no object that takes the "
                     "member]"),
            1u);
  EXPECT_EQ(Evaluate("typeof _session().missing"), "undefined");
}

TEST_F(CQNStorageSubmitHostTest, CatalogueFilesAreReadOnlyInsideTheDocumentRootAndAliasFolders) {
  const std::string root = m_folder.PathOf("docroot");
  m_folder.Write("docroot/help/a.txt", "inside");
  m_folder.Write("aliased/b.txt", "aliased");
  m_folder.Write("secret.txt", "outside");
  std::filesystem::create_symlink(m_folder.PathOf("secret.txt"), root + "/help/link.txt");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", root));
  ResetFileServingState();
  ASSERT_TRUE(m_app->GetAliasServer()->SetAlias("doc", m_folder.PathOf("aliased")));
  const struct {
    std::string text;
    const char* expected;
  } kFiles[] = {
      {"{{FILE:" + root + "/help/a.txt}}", "inside"},
      {"{{FILE:" + root + "\\help\\a.txt}}", "inside"},
      {"{{FILE:/doc/b.txt}}", "aliased"},
      {"{{FILE:" + root + "/../secret.txt}}", ""},
      {"{{FILE:" + root + "/help/link.txt}}", ""},
      {"{{FILE:../../etc/hostname}}", ""},
      {"{{FILE:" + root + "/help/missing.txt}}", ""},
      {"{{FILE:" + root + "/help}}", ""},
  };
  for (const auto& row : kFiles) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    CCFGGuiBuilder::ExpandGuiMetaVars(text, false);
    EXPECT_EQ(text, row.expected);
  }
}

}  // namespace
