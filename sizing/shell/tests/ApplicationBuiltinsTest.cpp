// ApplicationBuiltinsTest.cpp - the application's script functions: the update check against a
// local server and the motor-search calls over a scripted search.
#include "shell/net/ApplicationBuiltins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "shell/net/IScriptMotorSearch.h"
#include "shell/tests/LocalHttpServer.h"

namespace {

// Gives "<absent>" when the read fails, so a check can tell a missing entry from one that holds
// empty text.
CLunexString StoreText(const char* path) {
  CLunexString text;
  return CQNSStore::GetString(path, text) ? text : CLunexString("<absent>");
}

// Uses -99 both as the start value and as the answer for a failed read. It must differ from every
// number the tests expect, such as the -1 that stopsearch stores.
int StoreInt(const char* path) {
  int value = -99;
  return CQNSStore::GetInt(path, value) ? value : -99;
}

class CApplicationBuiltinsTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<testing::Test>::SetUp();
    // The tests here call five script functions: setupdatedatatostore, preparesearch, getmotors,
    // searchmotors and stopsearch. A fatal failure at this point makes GoogleTest skip the test
    // body, while TearDown still runs.
    ASSERT_EQ(LinkApplicationScriptBuiltins(), 5);
  }
  void TearDown() override {
    // The lookup is set through a free function and would outlive this fixture object, so it is
    // taken out before the base fixture shuts down.
    SetScriptMotorSearchLookup(nullptr);
    CBuiltinsRunFixture<testing::Test>::TearDown();
  }

  // As a member it exists from before SetUp until after TearDown, and so covers each request a
  // test makes.
  CNoProxyEnvironment m_noProxy;
};

// For a 200 answer the call returns the length of the body, whether or not a version was found in
// it; a refused request gives a negative code instead. The popup flag ends as "false" in each
// case.
TEST_F(CApplicationBuiltinsTest, UpdateCheckReadsTheNewestVersion) {
  struct Row {
    const char* name;
    CLocalHttpServer::SReply reply;
    int result;
    const char* version;
  };
  // The four bodies differ in how the value ends. A closing quote ends it at 4.2.1; without one
  // the text up to "-->" counts, including the blank before it, which gives "4.2.1 ". With neither
  // end, or without the opening quote after the equals sign, the version is empty.
  const std::string quoted = "<html><!-- CAT_NEWEST_VERSION=\"4.2.1\" --></html>";
  const std::string unquoted = "<!-- CAT_NEWEST_VERSION=\"4.2.1 --> \n";
  const std::string unended = "CAT_NEWEST_VERSION=\"4.2.1";
  const std::string unmarked = "CAT_NEWEST_VERSION=4.2.1";
  const Row rows[] = {
      {"quoted", CLocalHttpServer::Answer(200, quoted), static_cast<int>(quoted.size()), "4.2.1"},
      {"ended by the comment", CLocalHttpServer::Answer(200, unquoted), static_cast<int>(unquoted.size()),
       "4.2.1 "},
      {"neither end", CLocalHttpServer::Answer(200, unended), static_cast<int>(unended.size()), ""},
      {"no marker", CLocalHttpServer::Answer(200, unmarked), static_cast<int>(unmarked.size()), ""},
      {"empty answer", CLocalHttpServer::Answer(200, ""), 0, ""},
      {"access denied", CLocalHttpServer::Answer(401, "CAT_NEWEST_VERSION=\"9\""), -9, ""},
  };
  // Each row gets its own server, so the recorded targets belong to that row alone. The handler
  // holds a reference to the row, which stays valid because the array outlives the server.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLocalHttpServer server([&row](const std::string&) { return row.reply; });
    // Seeding "old" and "true" proves that the call overwrites both entries; otherwise an empty
    // version could just be an entry it never touched.
    ASSERT_TRUE(CQNSStore::SetString("S1.UPD.NEWEST_UPDATE_VERSION", "old"));
    ASSERT_TRUE(CQNSStore::SetString("S1.UPD.SHOW_POPUP", "true"));
    const std::string script = "echo setupdatedatatostore(\"" + server.Url("/upd/check.php") +
                               "\", \"A B&C\", \"1.0 beta\", \"en\", \"UPD\");";
    EXPECT_EQ(Run(script, "S1"), std::to_string(row.result));
    EXPECT_EQ(StoreText("S1.UPD.NEWEST_UPDATE_VERSION"), row.version);
    EXPECT_EQ(StoreText("S1.UPD.SHOW_POPUP"), "false");
    // Exactly one request is expected, and the check is fatal because the next one reads element
    // 0.
    ASSERT_EQ(server.Targets().size(), 1u);
    // The arguments are percent-encoded: "A B&C" becomes A%20B%26C, so its ampersand cannot start
    // another parameter, while the dot in 1.0 stays as it is.
    EXPECT_EQ(
        server.Targets()[0],
        "/upd/check.php?QN_CATALOG_NAME=A%20B%26C&QN_CATALOG_VERSION=1.0%20beta&QN_CATALOG_LANGUAGE=en");
  }
}

TEST_F(CApplicationBuiltinsTest, UpdateCheckWithoutServerLeavesTheVersionEmpty) {
  std::string url;
  {
    // The server lives only inside this block. Its URL is kept, but by the time the script runs
    // the server is destroyed and no longer answers there.
    CLocalHttpServer closed([](const std::string&) { return CLocalHttpServer::Answer(200, ""); });
    url = closed.Url("/upd");
  }
  ASSERT_TRUE(CQNSStore::SetString("S1.UPD.NEWEST_UPDATE_VERSION", "old"));
  // An unreachable server gives -5, unlike the -9 for denied access, and the old version is still
  // blanked.
  EXPECT_EQ(Run("echo setupdatedatatostore(\"" + url + "\", \"n\", \"v\", \"l\", \"UPD\");", "S1"), "-5");
  EXPECT_EQ(StoreText("S1.UPD.NEWEST_UPDATE_VERSION"), "");
  EXPECT_EQ(StoreText("S1.UPD.SHOW_POPUP"), "false");
}

// A search whose answers each test scripts; it records what it was asked.
class CScriptedMotorSearch final : public IScriptMotorSearch {
public:
  void StagedBuildTechnicalSearchData(CLunexString& message, bool& stop,
                                      const CLunexString& sessionPath) override {
    calls.push_back("prepare@" + sessionPath);
    message = prepareMessage;
    stop = stopFlag;
  }
  void GetMotorList(bool& stop, std::vector<CLunexString>& motorTypes) override {
    calls.push_back("motors");
    stop = stopFlag;
    motorTypes = motors;
  }
  // Fills the outputs even when it is set to return false, so a test can show that the caller
  // discards the rows of a failed search.
  bool SearchForScript(bool& cancelled, const CLunexString& motorType, std::vector<CLunexString>& headers,
                       std::vector<std::vector<CLunexString>>& rows, bool& stop,
                       const CLunexString& sessionPath, CLunexString& message) override {
    calls.push_back("search " + motorType + "@" + sessionPath);
    cancelled = cancelledFlag;
    headers = resultHeaders;
    rows = resultRows;
    stop = stopFlag;
    message = searchMessage;
    return searchSucceeds;
  }
  void FinishSearch(CLunexString& message, CLunexString& reportFile, int& selectedIndex,
                    const CLunexString& sessionPath) override {
    calls.push_back("finish@" + sessionPath);
    message = finishMessage;
    reportFile = report;
    // A negative setting leaves the caller's variable alone, which lets a test see the value the
    // caller started with.
    if (selected >= 0) selectedIndex = selected;
  }

  std::vector<std::string> calls;
  CLunexString prepareMessage;
  bool stopFlag = false;
  std::vector<CLunexString> motors;
  bool cancelledFlag = false;
  std::vector<CLunexString> resultHeaders;
  std::vector<std::vector<CLunexString>> resultRows;
  CLunexString searchMessage;
  bool searchSucceeds = true;
  CLunexString finishMessage;
  CLunexString report;
  int selected = -1;
};

// The lookup is a free function without access to the fixture, so this pointer hands it the
// current test's search. It does not own the object; the fixture does.
CScriptedMotorSearch* g_scriptedSearch = nullptr;
// Knows only session S1. Other sessions get null, which the script functions answer with the
// internal error.
IScriptMotorSearch* FindScriptedSearch(const CLunexString& sessionPath) {
  return sessionPath == "S1" ? g_scriptedSearch : nullptr;
}

class CSearchBuiltinsTest : public CApplicationBuiltinsTest {
protected:
  void SetUp() override {
    CApplicationBuiltinsTest::SetUp();
    g_scriptedSearch = &m_search;
    SetScriptMotorSearchLookup(&FindScriptedSearch);
  }
  void TearDown() override {
    g_scriptedSearch = nullptr;
    CApplicationBuiltinsTest::TearDown();
  }
  CScriptedMotorSearch m_search;
};

// No lookup, or a session without an edited axis: the internal error, nothing written.
TEST_F(CSearchBuiltinsTest, WithoutAnEditedAxisEveryCallAnswersTheInternalError) {
  const char* calls[] = {"preparesearch(\"MS\", 0)", "getmotors(\"MS\", 0)", "searchmotors(\"MS\", \"1FK7\")",
                         "stopsearch(\"MS\", 0)"};
  struct Row {
    ScriptMotorSearchLookup lookup;
    const char* sessionPath;
  };
  // The first row removes the lookup for a session that would otherwise be found; the second keeps
  // the lookup but asks for a session it does not know.
  for (const Row& row : {Row{nullptr, "S1"}, Row{&FindScriptedSearch, "S2"}}) {
    SetScriptMotorSearchLookup(row.lookup);
    for (const char* call : calls) {
      SCOPED_TRACE(std::string(row.sessionPath) + " " + call);
      EXPECT_EQ(Run(std::string("echo ") + call + ";", row.sessionPath), "SEARCH_INTERNAL_ERROR");
    }
    EXPECT_FALSE(CQNSStore::Exists(std::string(row.sessionPath) + ".MS"));
  }
  CQNSStore::RemoveIfPresent("S2");
  EXPECT_TRUE(m_search.calls.empty());
}

TEST_F(CSearchBuiltinsTest, PrepareSearchWritesTheStopFlag) {
  m_search.prepareMessage = "REASON_NO_MOTION_PROFILE_DATA";
  m_search.stopFlag = true;
  EXPECT_EQ(Run("echo preparesearch(\"MS\", 7);", "S1"), "REASON_NO_MOTION_PROFILE_DATA");
  EXPECT_EQ(StoreText("S1.MS.STOP_SEARCH"), "true");
  m_search.prepareMessage = "";
  m_search.stopFlag = false;
  // The brackets make an empty return visible: the output is exactly "[]" when the call gives back
  // no message.
  EXPECT_EQ(Run("echo \"[\", preparesearch(\"MS\", 7), \"]\";", "S1"), "[]");
  EXPECT_EQ(StoreText("S1.MS.STOP_SEARCH"), "false");
  // The session path reaches the search, but the script's second argument, 7, has no counterpart
  // in the interface.
  EXPECT_EQ(m_search.calls, (std::vector<std::string>{"prepare@S1", "prepare@S1"}));
}

// A second, shorter list leaves no entry of the first one behind.
TEST_F(CSearchBuiltinsTest, GetMotorsReplacesTheWholeList) {
  m_search.motors = {"1FK7", "1FT7", "1PH8"};
  EXPECT_EQ(Run("echo \"[\", getmotors(\"MS\", 0), \"]\";", "S1"), "[]");
  EXPECT_EQ(StoreText("S1.MS.MOTOR[2]"), "1PH8");
  m_search.motors = {"1LE1"};
  // The stop flag does not hold back the list: the one new entry is stored along with the flag.
  m_search.stopFlag = true;
  // The values the call leaves in the store are checked below.
  (void)Run("getmotors(\"MS\", 0);", "S1");
  EXPECT_EQ(StoreText("S1.MS.MOTOR[0]"), "1LE1");
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.MOTOR[1]"));
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.MOTOR[2]"));
  EXPECT_EQ(StoreText("S1.MS.STOP_SEARCH"), "true");
}

TEST_F(CSearchBuiltinsTest, SearchMotorsWritesResultsOnlyWhenItSucceeds) {
  m_search.resultHeaders = {"Motor", "Drive"};
  // The rows differ in length on purpose. Each stores its own COUNT, 3 and 2, independent of the
  // two headers.
  m_search.resultRows = {{"1FK7022", "S120", "x"}, {"1FK7032", "S120"}};
  EXPECT_EQ(Run("echo \"[\", searchmotors(\"MS\", \"1FK7\"), \"]\";", "S1"), "[]");
  EXPECT_EQ(StoreText("S1.MS.HEADER[1]"), "Drive");
  EXPECT_EQ(StoreInt("S1.MS.RESULTS[0].COUNT"), 3);
  EXPECT_EQ(StoreText("S1.MS.RESULTS[0].ATTRIBUTE[2]"), "x");
  EXPECT_EQ(StoreInt("S1.MS.RESULTS[1].COUNT"), 2);
  EXPECT_EQ(StoreText("S1.MS.USER_CANCELLED"), "false");

  m_search.resultHeaders = {"Motor"};
  m_search.resultRows = {{"1FT7"}};
  // The values the call leaves in the store are checked below.
  (void)Run("searchmotors(\"MS\", \"1FT7\");", "S1");
  EXPECT_EQ(StoreInt("S1.MS.RESULTS[0].COUNT"), 1);
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.RESULTS[1]"));
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.HEADER[1]"));

  // A failed search keeps the results and still writes both flags.
  m_search.searchSucceeds = false;
  m_search.cancelledFlag = true;
  m_search.stopFlag = true;
  m_search.searchMessage = "SEARCH_INTERNAL_ERROR";
  // Three rows are offered with the failure. Had they been written, RESULTS[0] would read "A" and
  // RESULTS[2] would exist; instead the "1FT7" of the previous search remains.
  m_search.resultRows = {{"A"}, {"B"}, {"C"}};
  EXPECT_EQ(Run("echo searchmotors(\"MS\", \"1PH8\");", "S1"), "SEARCH_INTERNAL_ERROR");
  EXPECT_EQ(StoreText("S1.MS.USER_CANCELLED"), "true");
  EXPECT_EQ(StoreText("S1.MS.STOP_SEARCH"), "true");
  EXPECT_EQ(StoreText("S1.MS.RESULTS[0].ATTRIBUTE[0]"), "1FT7");
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.RESULTS[2]"));
  EXPECT_EQ(m_search.calls, (std::vector<std::string>{"search 1FK7@S1", "search 1FT7@S1", "search 1PH8@S1"}));
}

TEST_F(CSearchBuiltinsTest, StopSearchWritesTheSelectionAndOnlyAReportFile) {
  m_search.finishMessage = "done";
  EXPECT_EQ(Run("echo stopsearch(\"MS\", 0);", "S1"), "done");
  // The scripted search left the index untouched, so -1 is the call's own start value, stored when
  // nothing was selected.
  EXPECT_EQ(StoreInt("S1.MS.SELECTED_DRIVE"), -1);
  // With an empty report name the entry is not created at all, rather than being stored as empty
  // text.
  EXPECT_FALSE(CQNSStore::Exists("S1.MS.ERROR_FILE"));
  m_search.selected = 2;
  m_search.report = "/tmp/report.rtf";
  // The values the call leaves in the store are checked below.
  (void)Run("stopsearch(\"MS\", 0);", "S1");
  EXPECT_EQ(StoreInt("S1.MS.SELECTED_DRIVE"), 2);
  EXPECT_EQ(StoreText("S1.MS.ERROR_FILE"), "/tmp/report.rtf");
}

}  // namespace
