// QNInternetSessionTest.cpp - catalogue requests through the static entry, as the HTTP server's
// executor makes them: sessions, events, history and state, the page, CD mode and the session
// built-ins, on a small catalogue of test scripts in a temporary program folder.
#include "host/catalog/QNInternetSession.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/catalog/CQNCustomHTMLDialog.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// The page scripts of the test catalogue. PROCESS moves to the dialog named by the event
// parameter (a first request goes to "START") and records what it saw; PANTRATRANSFORM answers
// "pages/<dialog>.htm", or the text of HT.RESULT when a test set one.
constexpr const char* kSessionProcessScript =
    "#mode(ecma)\n"
    "setstring(\"CURRENT\", \"ROOT.HT\", current_dlg);\n"
    "setstring(\"EVENT\", \"ROOT.HT\", event);\n"
    "setstring(\"EVENTKEY\", \"ROOT.HT\", isdlgvar(\"QNSUBMITEVENTPAR3\") ? \"present\" : \"absent\");\n"
    "setstring(\"X\", \"ROOT.HT\", isdlgvar(\"X\") ? getdlgvar(\"X\") : \"<none>\");\n"
    "if (eventpar != \"\") new_dlg = eventpar; else if (current_dlg == \"\") new_dlg = \"START\";\n"
    "else new_dlg = current_dlg;\n";
constexpr const char* kSessionTransformScript =
    "#mode(ecma)\n"
    "setint(\"TRANSFORMS\", \"ROOT.HT\", getint(\"TRANSFORMS\", \"ROOT.HT\") + 1);\n"
    "setstring(\"INFILE\", \"ROOT.HT\", getstring(\"INFILE\", \"PANTRATRANSFORM\"));\n"
    "var result = getstring(\"RESULT\", \"ROOT.HT\");\n"
    "if (result == \"\") result = \"pages/\" + getstring(\"DLG_ID\", \"PANTRATRANSFORM\") + \".htm\";\n"
    "return result;\n";

class QNInternetSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder.Write("INIT_SESSION.b",
                   "#mode(ecma)\nsetint(\"INITS\", \"ROOT.HT\", getint(\"INITS\", \"ROOT.HT\") + 1);\n");
    m_folder.Write("PROCESS.b", kSessionProcessScript);
    m_folder.Write("PANTRATRANSFORM.b", kSessionTransformScript);
  }
  void TearDown() override {
    if (m_app) {
      // The exit code does not matter to the test.
      (void)m_app->ExitInstance();
      m_app.reset();
    }
  }

  // Starts the application in batch mode with the settings lines of init.ob.
  void Start(const std::string& settings = "") {
    m_folder.Write("init.ob", "#mode(ecma)\nsetstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n" + settings);
    m_app = std::make_unique<CQuindleUIApp>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
  }

  // Starts the application over the configurator's fixture catalogue with a PROCESS script that
  // loads the configurator's object descriptions and runs firstPage on a session's first request
  // and nextPage on every later one; both pages go to "START".
  void StartConfiguratorPages(const std::string& firstPage, const std::string& nextPage) {
    ASSERT_EQ(WriteConfiguratorCatalogue(m_folder.PathOf("cfg.db")), "");
    m_folder.Write("PROCESS.b",
                   "#mode(ecma)\n"
                   "if (current_dlg == \"\") {\n"
                   "  dscopy(\"CFGOBJ\", \"LOADED.A\");\n"
                   "  dscopy(\"CFGOBJITEM_OBJ\", \"LOADED.B\");\n"
                   "  dscopy(\"CFGOBJITEM_ATTR\", \"LOADED.C\");\n" +
                       firstPage + "} else {\n" + nextPage + "}\nnew_dlg = \"START\";\n");
    Start(
        "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"CFG\");\n"
        "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/cfg.db\");\n"
        "setstring(\"ID\", \"CATALOG.DEFAULTDATABASE\", \"CFG\");\n");
  }

  // One request through the static entry, as the executor makes it.
  bool Request(CFormValueMap request, CLunexString& answer) {
    return HostCatalogueRequest(std::move(request), answer);
  }

  static CLunexString Text(const char* key) { return HostStoreText(key); }

  // A catalogue database of the given statements, made the standard one by the settings returned.
  std::string WriteDatabase(const std::string& statements) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(m_folder.PathOf("cat.db").c_str(), &db), SQLITE_OK);
    const std::string all =
        "CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);"
        "CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context "
        "TEXT);" +
        statements;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"CAT\");\n"
           "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/cat.db\");\n"
           "setstring(\"ID\", \"CATALOG.DEFAULTDATABASE\", \"CAT\");\n";
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CHostProgramFolder m_outside;
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
  std::unique_ptr<CQuindleUIApp> m_app;
};

TEST_F(QNInternetSessionTest, TheFirstRequestCreatesSessionOneAndRunsInitSessionOnce) {
  Start();
  CLunexString answer;
  EXPECT_TRUE(Request({}, answer));
  EXPECT_EQ(answer, "pages/START.htm");
  const std::string log = m_scope.LogText();
  EXPECT_NE(log.find("QNInternetSession::HandleWebRequest() create session\n"), std::string::npos);
  const std::string created = "QNInternetSession() new session: n=1 id=s";
  const size_t at = log.find(created);
  ASSERT_NE(at, std::string::npos) << log;
  const std::string hexadecimal = log.substr(at + created.size(), 32);
  EXPECT_EQ(hexadecimal.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hexadecimal;
  EXPECT_EQ(log.compare(at + created.size() + 32, 10, " path=SN1\n"), 0) << log.substr(at, 90);
  EXPECT_EQ(Text("HT.EVENTKEY"), "present") << "the event keys are added to the values, empty";
  const CLunexString id = Text("SN1.sessionid");
  ASSERT_EQ(id.size(), 33u);
  EXPECT_EQ(Text("SN1.stateid"), "1");
  bool metric = false;
  EXPECT_TRUE(CQNSStore::GetBool("SN1.QNCURRENTUNITSYSTEM", metric));
  EXPECT_TRUE(CQNSStore::Exists("SN1.crtime"));

  // The id brings the request back to its session: no second session, no second INIT_SESSION.
  EXPECT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}}, answer));
  int inits = 0;
  EXPECT_TRUE(CQNSStore::GetInt("HT.INITS", inits));
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(m_app->GetCatalogSystem()->GetSessionAt(2), nullptr);
  EXPECT_EQ(Text("HT.CURRENT"), "START");

  // An unknown id makes a new session.
  EXPECT_TRUE(Request({{"sessionid", "sFFFF"}}, answer));
  EXPECT_NE(m_app->GetCatalogSystem()->GetSessionAt(2), nullptr);
  EXPECT_TRUE(CQNSStore::GetInt("HT.INITS", inits));
  EXPECT_EQ(inits, 2);
}

TEST_F(QNInternetSessionTest, EventsMoveTheStateAndTheHistory) {
  Start();
  m_folder.Write("cache/CACHED.htm", "<html/>");
  struct CEventCase {
    const char* stateid;
    const char* event;
    const char* parameter;  // the dialog PROCESS moves to
    const char* answer;     // empty: nothing rendered, the entry answers false
    const char* state;      // "stateid" under the session afterwards
    const char* sessionEvent;
  };
  const std::string cached = m_folder.Path() + "/cache/CACHED.htm";
  const CEventCase cases[] = {
      {"", "", "", "pages/START.htm", "1", "INIT"},  // a new dialog raises the state and runs INIT
      {"1", "", "B", "pages/B.htm", "2", "INIT"},
      {"2", "", "C", "pages/C.htm", "3", "INIT"},
      {"3", "", "GOBACK", "pages/B.htm", "2", "INIT"},       // GOBACK at 3 shows the dialog of state 2
      {"2", "", "", "pages/B.htm", "2", ""},                 // the same dialog: no INIT
      {"2", "wm_close", "", "", "2", "wm_close"},            // WM_CLOSE renders nothing
      {"1", "", "GOBACK", "pages/GOBACK.htm", "2", "INIT"},  // GOBACK at 1 is a dialog name
      {"2", "", "CACHED", cached.c_str(), "3", "INIT"},      // the cached page, no transform
  };
  CLunexString id;
  for (const CEventCase& row : cases) {
    SCOPED_TRACE(std::string("stateid ") + row.stateid + " event " + row.event + " to " + row.parameter);
    const int transformsBefore = CQNSStore::GetIntOr("HT.TRANSFORMS", 0);
    CFormValueMap request{
        {"stateid", row.stateid}, {"QNSUBMITEVENT", row.event}, {"QNSUBMITEVENTPAR", row.parameter}};
    if (!id.empty()) request["sessionid"] = id;
    CLunexString answer;
    EXPECT_EQ(Request(request, answer), *row.answer != '\0');
    EXPECT_EQ(answer, row.answer);
    EXPECT_EQ(Text("SN1.stateid"), row.state);
    EXPECT_EQ(Text("SN1.EVENT"), row.sessionEvent);
    const int transforms = CQNSStore::GetIntOr("HT.TRANSFORMS", 0);
    EXPECT_EQ(transforms - transformsBefore, *row.answer != '\0' && row.answer != cached ? 1 : 0);
    id = Text("SN1.sessionid");
  }
  EXPECT_EQ(Text("SN1.DOACTION"), "true");
  EXPECT_EQ(Text("SN1.QNHTMLTEMPFILE"), cached);
  EXPECT_EQ(m_app->GetCatalogSystem()->GetSessionAt(2), nullptr) << "every request found its session";
}

// The page object's own entries: a first page, then a submitted event.
TEST_F(QNInternetSessionTest, ThePageRunsItsFirstEventAndSubmittedOnes) {
  Start();
  std::map<CLunexString, CLunexString> values;
  std::set<CLunexString> names;
  CQNCustomHTMLDialog page(*m_app, values, names, true);
  page.SetDialogName("START");
  CLunexString out;
  EXPECT_TRUE(page.Run("SN9", "4", "sX", out));
  EXPECT_EQ(out, "pages/START.htm");
  EXPECT_EQ(Text("SN9.EVENT"), "INIT");
  EXPECT_EQ(Text("SN9.stateid"), "4");
  EXPECT_EQ(Text("SN9.sessionid"), "sX");

  const struct {
    const char* event;
    const char* out;
  } kEvents[] = {{"IDC_OK", "pages/START.htm"}, {"wm_close", ""}};
  for (const auto& row : kEvents) {
    SCOPED_TRACE(row.event);
    values = {{"QNSUBMITEVENT", row.event}};
    CLunexString event;
    out.clear();
    EXPECT_TRUE(page.RunEvent("SN9", event, nullptr, "5", "sX", out));
    EXPECT_EQ(event, row.event);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(Text("SN9.stateid"), "5");
  }
}

TEST_F(QNInternetSessionTest, TheSubmittedValuesReachProcessOnlyWhenKept) {
  Start();
  CLunexString answer;
  ASSERT_TRUE(Request({}, answer));
  const CLunexString id = Text("SN1.sessionid");
  // The current dialog handles the event first; without QN_KEEP_DLGVARS it empties the values.
  ASSERT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"X", "1"}}, answer));
  EXPECT_EQ(Text("HT.X"), "<none>");
  ASSERT_TRUE(CQNSStore::SetInt("SN1.QN_KEEP_DLGVARS", 1));
  ASSERT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"X", "1"}}, answer));
  EXPECT_EQ(Text("HT.X"), "1");
  // The values of a page post come in one field, names and values as hexadecimal pairs.
  const auto hexadecimal = [](const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string pairs;
    for (const unsigned char byte : text) pairs += {kDigits[byte >> 4], kDigits[byte & 0x0F]};
    return pairs;
  };
  const std::string post = hexadecimal("sessionid") + "=" + hexadecimal(id) + "&" + hexadecimal("stateid") +
                           "=" + hexadecimal("1") + "&" + hexadecimal("X") + "=" + hexadecimal("\xC3\xBC");
  ASSERT_TRUE(Request({{"__qnsubmit_values_utf8__", post}, {"X", "ignored"}}, answer));
  EXPECT_EQ(Text("HT.X"), "\xC3\xBC");
}

// A configurator page: its first request opens the configuration VIEWS in the session, builds its
// grid and maps a control to the data it edits (the fixture's empty item descriptions give the grid
// no controls of its own); the next request posts a value into that control, and the page script
// reaches the session's configuration, object and data without naming them and hands the posted
// value to the configuration.
TEST_F(QNInternetSessionTest, AConfiguratorPageScriptReachesItsSessionsConfiguration) {
  StartConfiguratorPages(
      "  c = new Configuration(\"VIEWS\");\n"
      "  setstring(\"TABLE\", \"ROOT.HT\", c.createTable({tid: \"grid\"}));\n"
      "  c.setValueAsString(\"CONFIG.VIEWS.DDX.ctl_note\", \"NOTE\");\n",
      "  c = new Configuration(undefined);\n"
      "  posted = c.submit(\"ctl_note\");\n"
      "  seen = [c.getID(), new CCFGObject(undefined).getID(), new CCFGData(\"\").getID(), posted,\n"
      "          new CCFGData(undefined).getValueAsString(\"NOTE\", \"\")];\n"
      "  setstring(\"SEEN\", \"ROOT.HT\", seen.join(\"|\"));\n");
  CLunexString answer;
  ASSERT_TRUE(Request({}, answer));
  EXPECT_EQ(Text("HT.TABLE").rfind("{\"ctrltype\":\"table\",\"id\":\"grid\",", 0), 0u) << Text("HT.TABLE");
  const CLunexString id = Text("SN1.sessionid");
  ASSERT_TRUE(CQNSStore::SetInt("SN1.QN_KEEP_DLGVARS", 1));
  ASSERT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"ctl_note", "typed"}}, answer));
  EXPECT_EQ(Text("HT.SEEN"), "VIEWS|VIEWS|VIEWS|1|typed") << m_scope.LogText();
  CVariant note;
  ASSERT_TRUE(CQNSStore::GetObjectValue("SN1.CFGDATA_THIS.NOTE", note, nullptr));
  EXPECT_EQ(note.ToString(-1), "typed");
}

// The configuration tree of a page names objects by numbers that the page posts back. The numbers of
// every session come from one table, so a page of one session can post a number it saw in
// another: it reaches nothing there, while the session's own numbers reach its objects.
TEST_F(QNInternetSessionTest, APostedObjectNumberReachesOnlyTheSessionsOwnObjects) {
  StartConfiguratorPages("  setstring(\"TREE\", \"\", cfgCreateGUITree({Root: \"VIEWS\"}));\n",
                         "  picked = [new CCFGObject(Number(getdlgvar(\"CFG_TREE\"))).getID(),\n"
                         "            new CCFGObject(Number(getdlgvar(\"OWN\"))).getID()];\n"
                         "  setstring(\"PICKED\", \"\", picked.join(\"|\"));\n");
  CLunexString answer;
  ASSERT_TRUE(Request({}, answer));
  ASSERT_TRUE(Request({}, answer));
  // The root's item of each session's tree.
  const auto rootId = [](const CLunexString& tree) -> CLunexString {
    const size_t start = tree.find("ID=\"");
    if (start == CLunexString::npos) return CLunexString();
    return CLunexString(tree.substr(start + 4, tree.find('"', start + 4) - start - 4));
  };
  const CLunexString own = rootId(Text("SN1.TREE"));
  const CLunexString other = rootId(Text("SN2.TREE"));
  ASSERT_NE(own, "") << Text("SN1.TREE") << m_scope.LogText();
  ASSERT_NE(other, "") << Text("SN2.TREE");
  ASSERT_NE(own, other);
  ASSERT_TRUE(CQNSStore::SetInt("SN1.QN_KEEP_DLGVARS", 1));
  ASSERT_TRUE(Request(
      {{"sessionid", Text("SN1.sessionid")}, {"stateid", "1"}, {"CFG_TREE", other}, {"OWN", own}}, answer));
  EXPECT_EQ(Text("SN1.PICKED"), "|VIEWS") << m_scope.LogText();
}

TEST_F(QNInternetSessionTest, CDModeCopiesAPageThatIsNoHtmlFileIntoAFreshOne) {
  Start();
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.PathOf("html")));
  std::filesystem::create_directories(m_folder.PathOf("html"));
  m_folder.Write("pages/page.xml", "<page>one</page>");
  ASSERT_TRUE(CQNSStore::SetString("HT.RESULT", m_folder.PathOf("pages/page.xml")));
  CLunexString first;
  ASSERT_TRUE(Request({}, first));
  EXPECT_EQ(first.rfind(m_folder.PathOf("html") + "/", 0), 0u) << first;
  EXPECT_TRUE(first.ends_with(".htm")) << first;
  EXPECT_EQ(CHostProgramFolder::ReadHostFile(first), "<page>one</page>");
  EXPECT_EQ(Text("SN1.QNHTMLFILE"), first);

  // The next page replaces the file handed out before.
  CLunexString second;
  ASSERT_TRUE(Request({{"sessionid", Text("SN1.sessionid")}, {"stateid", "1"}}, second));
  EXPECT_NE(second, first);
  EXPECT_FALSE(std::filesystem::exists(std::string(first)));
  EXPECT_EQ(CHostProgramFolder::ReadHostFile(second), "<page>one</page>");

  // A page that is not there gives no answer.
  ASSERT_TRUE(CQNSStore::SetString("HT.RESULT", m_folder.PathOf("pages/missing.xml")));
  CLunexString none;
  EXPECT_FALSE(Request({{"sessionid", Text("SN1.sessionid")}, {"stateid", "1"}}, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(QNInternetSessionTest, AliasesAreRewrittenOnlyWhenTheInternalTransformIsOff) {
  Start();
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.PORT", 8080));
  const struct {
    const char* setting;
    bool rewritten;
  } cases[] = {{"false", true}, {"False", false}, {"", false}};
  const std::string page = "<a href=\"/varmik/varmik.php\">x</a>";
  for (const auto& row : cases) {
    SCOPED_TRACE(row.setting);
    m_folder.Write("pages/page.htm", page);
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.UI.INTERNALTRANSFORM", row.setting));
    ASSERT_TRUE(CQNSStore::SetString("HT.RESULT", m_folder.PathOf("pages/page.htm")));
    CLunexString answer;
    ASSERT_TRUE(Request({}, answer));
    EXPECT_EQ(answer, m_folder.PathOf("pages/page.htm"));
    const std::string text = m_folder.Read("pages/page.htm");
    EXPECT_EQ(text.find("http://127.0.0.1:8080/varmik.lnso") != std::string::npos, row.rewritten) << text;
  }
  const std::string log = m_scope.LogText();
  const std::string done = "ReplaceAliases(" + m_folder.PathOf("pages/page.htm") + ") done!\n";
  EXPECT_NE(log.find(done), std::string::npos);
  EXPECT_EQ(log.find(done), log.rfind(done)) << "only the exact \"false\" rewrites";

  // The style sheet of its alias is copied into the page folder once per program run.
  m_folder.Write("css/main.css", "body {}\n");
  std::filesystem::create_directories(m_folder.PathOf("html"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.PathOf("html")));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.STYLESHEET.ALIAS", "css"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.STYLESHEET.FILE", "main.css"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].NAME", "css"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].PATH", m_folder.PathOf("css")));
  CLunexString answer;
  CLunexString contentType;
  CLunexString third;
  CFormValueMap request;
  ASSERT_TRUE(QNInternetSession::HandleWebRequest(request, answer, contentType, third, false, true));
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("html/main.css"))) << "only when the server asks";
  ASSERT_TRUE(QNInternetSession::HandleWebRequest(request, answer, contentType, third, true, true));
  EXPECT_EQ(contentType, "text/html");
  EXPECT_EQ(m_folder.Read("html/main.css"), "body {}\n");
  EXPECT_EQ(Text("CATALOG.ALIAS[0].PATH"), m_folder.PathOf("html"));
  std::filesystem::remove(m_folder.PathOf("html/main.css"));
  ASSERT_TRUE(QNInternetSession::HandleWebRequest(request, answer, contentType, third, true, true));
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("html/main.css"))) << "once per run";
}

TEST_F(QNInternetSessionTest, TemplatesOutsideTheCatalogueFoldersRenderNothing) {
  Start();
  std::filesystem::create_directories(m_folder.PathOf("cache"));
  std::filesystem::create_directories(m_folder.PathOf("catalog/system/TEMPLATES"));
  m_outside.Write("secret.htm", "secret");
  std::filesystem::create_symlink(m_outside.PathOf("secret.htm"), m_folder.PathOf("cache/LINKED.htm"));
  std::filesystem::create_symlink(m_outside.PathOf("secret.htm"),
                                  m_folder.PathOf("catalog/system/TEMPLATES/OUT.xml"));
  const char* refused[] = {"../../x", "/etc/passwd", "a/../../x", "LINKED", "OUT"};
  CLunexString id;
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    CFormValueMap request{{"stateid", "1"}, {"QNSUBMITEVENTPAR", name}};
    if (!id.empty()) request["sessionid"] = id;
    CLunexString answer;
    EXPECT_FALSE(Request(request, answer));
    EXPECT_TRUE(answer.empty());
    EXPECT_NE(m_scope.LogText().find(std::string("[CQNCustomHTMLDialog: template refused: '") + name),
              std::string::npos);
    id = Text("SN1.sessionid");
  }
  int transforms = 0;
  EXPECT_FALSE(CQNSStore::GetInt("HT.TRANSFORMS", transforms)) << "no transform ran";

  // A template of the catalogue's own folders goes to the transform, without the templates
  // folder when it names a folder of its own.
  CLunexString answer;
  EXPECT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"QNSUBMITEVENTPAR", "sub/PAGE"}}, answer));
  EXPECT_EQ(Text("HT.INFILE"), "sub/PAGE.xml");
  EXPECT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"QNSUBMITEVENTPAR", "PAGE.htm"}}, answer));
  EXPECT_EQ(Text("HT.INFILE"), "catalog\\system\\TEMPLATES\\PAGE.htm");
}

TEST_F(QNInternetSessionTest, DialogEventActionsRunTheirScriptsAndMayKeepAClosedPage) {
  const std::string settings = WriteDatabase(
      "CREATE TABLE ACTIONS (dlg TEXT, event TEXT, action_type TEXT, action TEXT, n INTEGER);"
      "INSERT INTO ACTIONS VALUES ('START', 'WM_CLOSE', 'C++', 'OnClose', 1);"
      "INSERT INTO ACTIONS VALUES ('START', 'WM_CLOSE', 'ob', 'KEEP_OPEN', 2);"
      "INSERT INTO ACTIONS VALUES ('B', 'PING', 'ob', 'PING', 1);"
      "INSERT INTO SQL_STATEMENTS VALUES ('DLG_EVENT', 'SELECT action_type, action FROM ACTIONS WHERE dlg = "
      "@DLG AND upper(event) = upper(@EVENT) ORDER BY n', '');"
      "INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@DLG', 'AKTUELLE_MASKE', 'text', '');"
      "INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@EVENT', 'EVENT', 'text', '');");
  m_folder.Write("scripts/KEEP_OPEN.b", "#mode(ecma)\nsetstring(\"DOACTION\", \"\", \"true\");\n");
  m_folder.Write(
      "scripts/PING.b",
      "#mode(ecma)\nsetstring(\"PING\", \"ROOT.HT\", getstring(\"AKTUELLE_MASKE\", \"\") + \"/\" + "
      "getstring(\"EVENT\", \"\") + \"/\" + getdlgvar(\"V\"));\n");
  // Scripts that trigger the event of another dialog; the session keys come back afterwards.
  m_folder.Write("scripts/TRIGGER.b", "#mode(ecma)\ntriggerevent(\"B\", \"PING\");\n");
  Start(settings);
  CLunexString answer;
  ASSERT_TRUE(Request({}, answer));
  const CLunexString id = Text("SN1.sessionid");
  EXPECT_TRUE(Request({{"sessionid", id}, {"stateid", "1"}, {"QNSUBMITEVENT", "WM_CLOSE"}}, answer));
  EXPECT_EQ(answer, "pages/START.htm") << "an action set DOACTION back to true";
  EXPECT_EQ(Text("SN1.DOACTION"), "true");
  EXPECT_NE(m_scope.LogText().find("[DLG_EVENT: special function 'OnClose']\n"), std::string::npos);

  QNB::OBVal result;
  CFormValueMap variables{{"V", "v1"}};
  ASSERT_TRUE(CQNSStore::SetString("SN1.AKTUELLE_MASKE", "START"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.EVENT", "E0"));
  m_app->GetScriptExecuter()->ExecScript(result, &variables, "SN1", "TRIGGER", nullptr);
  EXPECT_EQ(Text("HT.PING"), "B/PING/v1");
  EXPECT_EQ(Text("SN1.AKTUELLE_MASKE"), "START");
  EXPECT_EQ(Text("SN1.EVENT"), "E0");
}

TEST_F(QNInternetSessionTest, SessionBuiltinsReachTheCatalogueSessions) {
  const std::string settings = WriteDatabase(
      "CREATE TABLE DEFAULTS (data_type TEXT, prog_context TEXT, prog_var TEXT, data_value TEXT, data_unit "
      "TEXT);"
      "INSERT INTO DEFAULTS VALUES ('String', 'D', 'NAME', 'Ann', '');"
      "INSERT INTO DEFAULTS VALUES ('DOUBLE', 'D', 'RATIO', '2.5', '');"
      "INSERT INTO DEFAULTS VALUES ('integer', '', 'COUNT', '12abc', '');"
      "INSERT INTO DEFAULTS VALUES ('SQLSTRING', 'D', 'SKIPPED', 'x', '');"
      "INSERT INTO DEFAULTS VALUES ('LENGTH', 'D', 'LEN', '12.5', 'mm');"
      "INSERT INTO SQL_STATEMENTS VALUES ('DEFAULT_SESSION_VALUES', 'SELECT * FROM DEFAULTS', '');");
  Start(settings);
  m_folder.Write(
      "SESSIONS.b",
      "#mode(ecma)\n"
      "var before = getallsessions();\n"
      "setint(\"BEFORE\", \"ROOT.HT\", before.length);\n"
      "var path = createsession();\n"
      "var second = createsession();\n"
      "setstring(\"PATH\", \"ROOT.HT\", path);\n"
      "var all = getallsessions();\n"
      "setstring(\"ALL\", \"ROOT.HT\", all.join(\",\"));\n"
      "var id = getstring(\"sessionid\", \"ROOT.\" + second);\n"
      "setstring(\"BYID\", \"ROOT.HT\", getsessionpath(id) + \"|\" + getsessionpath(\"sNONE\"));\n"
      "setsessiondialogid(id, \"4\", \"D4\");\n"
      "setstring(\"DLG\", \"ROOT.HT\", getsessiondialogid(id, \"4\") + \"|\" + getsessiondialogid(id, "
      "\"5\") + \"|\" + getsessiondialogid(\"sNONE\", \"4\"));\n"
      "setsessionpath(\"SN3\");\n"
      "setstring(\"MINE\", \"\", \"x\");\n"
      "setdefaultdata();\n");
  QNB::OBVal result;
  m_app->GetScriptExecuter()->ExecScript(result, nullptr, "SN0", "SESSIONS", nullptr);
  int before = -1;
  EXPECT_TRUE(CQNSStore::GetInt("HT.BEFORE", before));
  EXPECT_EQ(before, 0) << "the catalogue's own session is left out";
  EXPECT_EQ(Text("HT.PATH"), "SN1");
  EXPECT_EQ(Text("HT.ALL"), "ROOT.SN1,ROOT.SN2");
  EXPECT_EQ(Text("HT.BYID"), "SN2|");
  EXPECT_EQ(m_app->GetCatalogSystem()->GetCurrentSessionNumber(), 2);
  EXPECT_EQ(Text("HT.DLG"), "D4||");
  EXPECT_EQ(Text("SN3.MINE"), "x");
  // Session information and defaults: at creation and through setdefaultdata.
  for (const char* session : {"SN1", "SN3"}) {
    SCOPED_TRACE(session);
    const std::string path = session;
    EXPECT_EQ(Text((path + ".D.NAME").c_str()), "Ann");
    double ratio = 0;
    EXPECT_TRUE(CQNSStore::GetDouble(path + ".D.RATIO", ratio));
    EXPECT_EQ(ratio, 2.5);
    int count = 0;
    EXPECT_TRUE(CQNSStore::GetInt(path + ".COUNT", count));
    EXPECT_EQ(count, 12);
    EXPECT_FALSE(CQNSStore::Exists(path + ".D.SKIPPED"));
    double length = 0;
    CLunexString unit;
    CLunexString profile;
    EXPECT_TRUE(CQNSStore::GetTechVal(path + ".D.LEN", length, unit, profile)) << "a technical value";
    EXPECT_DOUBLE_EQ(length, 12.5);
  }
  EXPECT_EQ(Text("SN1.stateid"), "1");
}

TEST_F(QNInternetSessionTest, LanguageBuiltinsSwitchTheApplicationsLanguage) {
  const std::string settings = WriteDatabase(
      "CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);"
      "INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');"
      "CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);"
      "INSERT INTO QNTR_DICTIONARY VALUES ('T', 'Zwei', 'Two');");
  Start(settings +
        "setstring(\"ID\", \"CATALOG.DEFAULTLANGUAGE\", \"de\");\n"
        "setstring(\"LANGUAGE\", \"CATALOG.DEFAULTDATABASE\", \"CAT\");\n");
  m_folder.Write("LANG.b",
                 "#mode(ecma)\n"
                 "setstring(\"BEFORE\", \"ROOT.HT\", getlanguage());\n"
                 "setlanguage(\"en\");\n"
                 "setstring(\"AFTER\", \"ROOT.HT\", getlanguage() + \"|\" + translate(\"T\"));\n"
                 "inittranslationtable();\n"
                 "setstring(\"RELOADED\", \"ROOT.HT\", translate(\"T\"));\n");
  QNB::OBVal result;
  m_app->GetScriptExecuter()->ExecScript(result, nullptr, "SN0", "LANG", nullptr);
  EXPECT_EQ(Text("HT.BEFORE"), "de");
  EXPECT_EQ(Text("HT.AFTER"), "en|Two");
  EXPECT_EQ(Text("HT.RELOADED"), "Two") << "the table was loaded again";
}

}  // namespace
