// CQNCatalogSystemTest.cpp - sessions, clean-up and aliases of the catalogue system.
#include "host/catalog/CQNCatalogSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>
#include <set>
#include <thread>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CAliasServer.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/QNInternetSession.h"
#include "host/server/CWorkQueue.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNSocketServer.h"
#include "host/tests/HostServedCatalog.h"
#include "host/tests/HostTestClient.h"
#include "host/tests/HostTestSupport.h"
#include "platform/net/TcpServer.h"

namespace {

class CQNCatalogSystemTest : public ::testing::Test {
protected:
  void SetUp() override { m_app.InitProgramPaths(); }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  // An application that never started: no script manager, its own temporary files and aliases.
  CQuindleUIApp m_app{CLunexString(m_folder.PathOf("mekasto"))};
  CQNCatalogSystem m_catalog{m_app};
};

TEST_F(CQNCatalogSystemTest, StoppedEntriesAreReusedBeforeNewOnesAreAppended) {
  m_catalog.InitCatalog("catalog.xws");
  ASSERT_EQ(m_catalog.GetSessionCount(), 1) << "session 0 is the catalogue's own";
  EXPECT_FALSE(m_catalog.HasUserSessions());
  QNInternetSession* first = m_catalog.CreateSession();
  QNInternetSession* second = m_catalog.CreateSession();
  QNInternetSession* third = m_catalog.CreateSession();
  EXPECT_EQ(first->GetNumber(), 1);
  EXPECT_EQ(third->GetNumber(), 3);
  EXPECT_EQ(third->GetStorePath(), "SN3");
  const CLunexString secondId = second->GetId();
  EXPECT_EQ(m_catalog.FindSessionIndex(secondId), 2);

  m_catalog.StopSessionById(secondId);
  EXPECT_EQ(m_catalog.GetSessionAt(2), nullptr);
  EXPECT_EQ(m_catalog.FindSessionIndex(secondId), 0) << "a stopped id is unknown";
  EXPECT_EQ(m_catalog.FindSession(secondId), nullptr);
  EXPECT_EQ(m_catalog.GetSessionCount(), 4) << "the entry stays, empty";

  QNInternetSession* reused = m_catalog.CreateSession();
  EXPECT_EQ(reused->GetNumber(), 2);
  EXPECT_EQ(m_catalog.GetSessionAt(2), reused);
  QNInternetSession* appended = m_catalog.CreateSession();
  EXPECT_EQ(appended->GetNumber(), 4);
  EXPECT_EQ(m_catalog.FindSession(appended->GetId()), appended);
  EXPECT_EQ(m_catalog.GetSessionAt(5), nullptr);
  EXPECT_TRUE(m_catalog.HasUserSessions());

  EXPECT_NE(m_scope.LogText().find("CQNCatalogSystem::StopSession() delete session 'SN2'\n"),
            std::string::npos);
  m_catalog.StopAllSessions();
  EXPECT_FALSE(m_catalog.HasUserSessions());
  EXPECT_EQ(m_catalog.GetSessionAt(0), nullptr);
}

TEST_F(CQNCatalogSystemTest, SessionIdsAreRandomAndWellFormed) {
  const auto wellFormed = [](const std::string& id) {
    return id.size() == 33 && id[0] == 's' &&
           id.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
  };
  std::set<CLunexString> ids;
  for (int i = 0; i < 1000; ++i) {
    QNInternetSession* session = m_catalog.CreateSession();
    EXPECT_TRUE(wellFormed(session->GetId())) << session->GetId();
    ids.insert(session->GetId());
  }
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_EQ(m_scope.LogText().find("the limit"), std::string::npos) << "1000 sessions are within the default";
}

TEST_F(CQNCatalogSystemTest, TheSessionLimitStopsTheLongestIdleSessionThatIsNotBusy) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SESSION.MAX_SESSIONS", 3));
  QNInternetSession* sessions[3] = {m_catalog.CreateSession(), m_catalog.CreateSession(),
                                    m_catalog.CreateSession()};
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  sessions[0]->SetBusyState(QNInternetSession::kBusyRunning);
  sessions[0]->SetAccessTime(now - 500);  // idle longest, but handling a request
  sessions[1]->SetAccessTime(now - 100);
  sessions[2]->SetAccessTime(now - 300);
  QNInternetSession* fourth = m_catalog.CreateSession();
  EXPECT_EQ(m_catalog.GetSessionAt(3), fourth) << "the entry of the stopped session is taken";
  EXPECT_EQ(m_catalog.GetSessionAt(1), sessions[0]);
  EXPECT_EQ(m_catalog.GetSessionAt(2), sessions[1]);
  EXPECT_NE(m_scope.LogText().find("CQNCatalogSystem::CreateSession() 3 sessions reached the limit: stopping "
                                   "the longest idle session 'SN3'\n"),
            std::string::npos)
      << m_scope.LogText();
  // Below the limit nothing is stopped.
  m_catalog.StopSession(2);
  // The new session fills the place freed; the places of the others are checked.
  (void)m_catalog.CreateSession();
  EXPECT_EQ(m_catalog.GetSessionAt(1), sessions[0]);
  EXPECT_EQ(m_catalog.GetSessionAt(3), fourth);
}

// A flood of new visitors must not cost a user the work in a session: at the limit only sessions
// that never got past their first page go, and with none of those the new session is refused.
TEST_F(CQNCatalogSystemTest, ASessionWithAUsersWorkIsNeverStoppedForANewOne) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SESSION.MAX_SESSIONS", 3));
  QNInternetSession* sessions[3] = {m_catalog.CreateSession(), m_catalog.CreateSession(),
                                    m_catalog.CreateSession()};
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  sessions[0]->CountRequest();
  sessions[0]->CountRequest();
  sessions[0]->SetAccessTime(now - 5000);  // idle longest, with the user's open project
  sessions[1]->CountRequest();
  sessions[1]->SetAccessTime(now - 100);
  sessions[2]->CountRequest();
  sessions[2]->SetAccessTime(now - 300);
  QNInternetSession* visitor = m_catalog.CreateSession();
  ASSERT_NE(visitor, nullptr);
  EXPECT_FALSE(m_catalog.IsSessionLimitReached());
  EXPECT_EQ(m_catalog.GetSessionAt(1), sessions[0]);
  EXPECT_EQ(m_catalog.GetSessionAt(2), sessions[1]);
  EXPECT_EQ(m_catalog.GetSessionAt(3), visitor) << "the idlest first-page session made room";
  // Every session now holds a user's work: the next visitor is refused and nobody is stopped.
  for (QNInternetSession* session : {sessions[1], visitor}) {
    session->CountRequest();
    session->CountRequest();
  }
  EXPECT_EQ(m_catalog.CreateSession(), nullptr);
  EXPECT_TRUE(m_catalog.IsSessionLimitReached());
  EXPECT_EQ(m_catalog.GetSessionAt(1), sessions[0]);
  EXPECT_EQ(m_catalog.GetSessionAt(2), sessions[1]);
  EXPECT_EQ(m_catalog.GetSessionAt(3), visitor);
  EXPECT_NE(m_scope.LogText().find("CQNCatalogSystem::CreateSession() 3 sessions reached the limit: new "
                                   "session refused\n"),
            std::string::npos)
      << m_scope.LogText();
  // Once a user's session has gone, a visitor gets one again.
  m_catalog.StopSession(2);
  EXPECT_NE(m_catalog.CreateSession(), nullptr);
  EXPECT_FALSE(m_catalog.IsSessionLimitReached());
}

TEST_F(CQNCatalogSystemTest, StoppingASessionEmptiesItsStoreNode) {
  QNInternetSession* session = m_catalog.CreateSession();
  ASSERT_TRUE(CQNSStore::SetString("SN1.A.B", "x"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.C", "y"));
  m_catalog.StopSession(1);
  (void)session;  // deleted by StopSession
  EXPECT_TRUE(CQNSStore::Exists("SN1"));
  EXPECT_EQ(CQNSStore::GetCount("SN1"), 0);
  const std::string log = m_scope.LogText();
  EXPECT_NE(log.find("QNInternetSession::DeleteData() delete storage session 'SN1'\n"), std::string::npos);
}

// A session that holds a user's work (here: it got past its first page) times out after the
// session time-out; any other after the idle time-out, or the session time-out when that is shorter.
TEST_F(CQNCatalogSystemTest, IdleSessionsTimeOutAfterTheirTime) {
  struct CTimeoutCase {
    const char* setting;      // "CATALOG.SESSION.TIMEOUT_SEC", null: absent
    const char* idleSetting;  // "CATALOG.SESSION.IDLE_TIMEOUT_SEC", null: absent
    bool work;
    int64_t idle;
    bool kept;
  };
  const CTimeoutCase cases[] = {
      {"60", nullptr, true, 60, true},        // exactly the time-out is kept
      {"60", nullptr, true, 61, false},       // one second more times out
      {nullptr, nullptr, true, 10800, true},  // the default
      {nullptr, nullptr, true, 10801, false},
      {"0", nullptr, true, 10800, true},  // 0 and negative mean the default
      {"-5", nullptr, true, 10801, false},
      {nullptr, nullptr, false, 300, true},  // no user's work: five minutes by default
      {nullptr, nullptr, false, 301, false},
      {nullptr, "30", false, 31, false},
      {nullptr, "30", true, 31, true},
      {nullptr, "0", false, 301, false},  // 0 means the default here too
      {"60", "600", false, 61, false},    // the shorter of the two
  };
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const CTimeoutCase& row : cases) {
    SCOPED_TRACE(std::string(row.setting ? row.setting : "absent") + " / " +
                 (row.idleSetting ? row.idleSetting : "absent") + (row.work ? " work" : " no work") +
                 " idle " + std::to_string(row.idle));
    for (const auto& [key, value] : {std::pair{"CATALOG.SESSION.TIMEOUT_SEC", row.setting},
                                     std::pair{"CATALOG.SESSION.IDLE_TIMEOUT_SEC", row.idleSetting}}) {
      CQNSStore::RemoveIfPresent(key);
      if (value != nullptr) {
        ASSERT_TRUE(CQNSStore::SetValueText(key, value));
      }
    }
    now += CQNCatalogSystem::kCleanUpInterval;
    QNInternetSession* session = m_catalog.CreateSession();
    const int number = session->GetNumber();
    for (int request = 0; request < (row.work ? 2 : 1); ++request) session->CountRequest();
    session->SetAccessTime(now - row.idle);
    m_catalog.CleanUpAt(now);
    EXPECT_EQ(m_catalog.GetSessionAt(number) != nullptr, row.kept);
    m_catalog.StopSession(number);
  }
  CQNSStore::RemoveIfPresent("CATALOG.SESSION.IDLE_TIMEOUT_SEC");
  EXPECT_NE(
      m_scope.LogText().find("CQNCatalogSystem::CleanUp() sessions: total=1 running=0 waiting=0 stopped=1\n"),
      std::string::npos);
}

TEST_F(CQNCatalogSystemTest, CleanUpRunsAtMostEveryTenSecondsAndNeverTimesOutInCDMode) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr)) + 100;
  QNInternetSession* session = m_catalog.CreateSession();
  m_catalog.CleanUpAt(now);  // the first clean-up, nothing timed out
  session->SetAccessTime(0);
  m_catalog.CleanUpAt(now + 9);
  EXPECT_EQ(m_catalog.GetSessionAt(1), session) << "a second clean-up within 9 seconds does nothing";
  m_catalog.CleanUpAt(now - 20);
  EXPECT_EQ(m_catalog.GetSessionAt(1), session) << "a clock that went back does nothing";
  m_catalog.CleanUpAt(now + 10);
  EXPECT_EQ(m_catalog.GetSessionAt(1), nullptr);

  CQNCatalogSystem cdCatalog(m_app);
  cdCatalog.InitCatalog("catalog.xws");  // CD mode is on by default
  ASSERT_TRUE(cdCatalog.IsCDMode());
  QNInternetSession* idle = cdCatalog.CreateSession();
  idle->SetAccessTime(0);
  cdCatalog.CleanUpAt(now + 1000);
  EXPECT_EQ(cdCatalog.GetSessionAt(1), idle);
}

TEST_F(CQNCatalogSystemTest, AliasesArePublishedWithTheirFolders) {
  const std::string programFolder = m_folder.Path();
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.STYLESHEET.FILE", "$PROGDIR$/css/main.css"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].NAME", "pics"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].PATH", "$PROGDIR$/pictures"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[1].NAME", "TMP"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[1].PATH", "$PROGDIR$/html/tmp"));
  ResetFileServingState();
  m_catalog.PrepareStyleSheetAndAliases();

  CLunexString text;
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.STYLESHEET.FILE", text));
  EXPECT_EQ(text, programFolder + "/css/main.css");
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.ALIAS[0].PATH", text));
  EXPECT_EQ(text, programFolder + "/pictures");
  EXPECT_EQ(m_app.GetAliasServer()->GetPath("/pics/"), programFolder + "/pictures");
  // "TMP" in any case is the folder of the temporary files.
  EXPECT_TRUE(std::filesystem::is_directory(programFolder + "/html/tmp"));
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.HTMLTEMP", text));
  EXPECT_EQ(text, programFolder + "/html/tmp");
  EXPECT_EQ(m_app.GetTempFiles()->GetTempDir().rfind(programFolder + "/html/tmp", 0), 0u)
      << m_app.GetTempFiles()->GetTempDir();
  // The HTTP server serves an alias whose folder exists as a virtual directory.
  CLunexString mapped;
  EXPECT_TRUE(MapUrl("/TMP/a.txt", mapped));
  EXPECT_EQ(mapped, std::filesystem::canonical(programFolder + "/html/tmp").string() + "/a.txt");
  EXPECT_FALSE(MapUrl("/pics/a.png", mapped)) << "a missing folder serves nothing";
  ResetFileServingState();
}

TEST_F(CQNCatalogSystemTest, ATemporaryFolderThatCannotBeMadeLeavesTheTemporaryFilesWhereTheyWere) {
  m_folder.Write("blocked", "a file where the folder would go");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", "/before"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].NAME", "tmp"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].PATH", "$PROGDIR$/blocked/tmp"));
  const CLunexString tempBefore = m_app.GetTempFiles()->GetTempDir();
  ResetFileServingState();
  m_catalog.PrepareStyleSheetAndAliases();

  EXPECT_EQ(HostStoreText("CATALOG.HTMLTEMP"), "/before");
  EXPECT_EQ(m_app.GetTempFiles()->GetTempDir(), tempBefore);
  EXPECT_NE(m_scope.LogText().find("cannot be made"), std::string::npos) << m_scope.LogText();
  ResetFileServingState();
}

TEST_F(CQNCatalogSystemTest, APortStartsTheServerAndStoppingItClosesThePort) {
  ResetFileServingState();
  const int port = FreeLoopbackPort();
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.PORT", port));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 2));
  ASSERT_TRUE(m_catalog.RunCatalog());
  EXPECT_FALSE(m_catalog.HasServerStartFailed());
  ASSERT_NE(m_catalog.GetWebServer(), nullptr);
  const std::string log = m_scope.LogText();
  for (const std::string& line : {"[SOCKETSERVER: listening on port: " + std::to_string(port) + "]\n",
                                  std::string("[SOCKETSERVER: server ready]\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  EXPECT_EQ(ExchangeWithServer(port, "GET /missing.gif HTTP/1.1\r\n\r\n").substr(0, 22),
            "HTTP/1.1 404 Not Found");
  // A session stopped while the server runs goes on pool B; the caller sees it gone on return.
  QNInternetSession* session = m_catalog.CreateSession();
  ASSERT_TRUE(CQNSStore::SetString(session->GetStorePath() + ".A", "x"));
  m_catalog.StopSession(session->GetNumber());
  EXPECT_EQ(m_catalog.GetSessionAt(1), nullptr);
  EXPECT_EQ(CQNSStore::GetCount("SN1"), 0);

  EXPECT_TRUE(m_catalog.StopWebServer());
  EXPECT_EQ(m_catalog.GetWebServer(), nullptr);
  EXPECT_NE(m_scope.LogText().find("[SOCKETSERVER: stopped!]\n"), std::string::npos);
  CRawClient client(port);
  EXPECT_FALSE(client.IsConnected()) << "nothing listens after the stop";

  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.PORT", 0));
  EXPECT_TRUE(m_catalog.RunCatalog()) << "port 0 starts no server";
  EXPECT_EQ(m_catalog.GetWebServer(), nullptr);
}

// A deletion that pool B abandons, because the pool goes while it is queued, still ends the
// caller's wait, and the caller deletes the session itself.
TEST_F(CQNCatalogSystemTest, ASessionDeletionThatPoolBAbandonsIsDoneByTheCaller) {
  ResetFileServingState();
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.PORT", FreeLoopbackPort()));
  ASSERT_TRUE(m_catalog.RunCatalog());
  ASSERT_NE(m_catalog.GetWebServer(), nullptr);
  CWorkQueue& poolB = m_catalog.GetWebServer()->GetPoolB();
  QNInternetSession* session = m_catalog.CreateSession();
  ASSERT_TRUE(CQNSStore::SetString(session->GetStorePath() + ".A", "x"));
  const int number = session->GetNumber();
  // Pool B's one thread waits in this item until the pool is being destroyed.
  struct CGateItem : WorkItemBase {
    explicit CGateItem(std::shared_future<void> opened) : gate(std::move(opened)) {}
    void DoWork(int) override {
      gate.wait();
      delete this;
    }
    void Abort() override { delete this; }
    std::shared_future<void> gate;
  };
  std::promise<void> gate;
  ASSERT_TRUE(poolB.Post(new CGateItem(gate.get_future().share())));
  auto stopped = std::async(std::launch::async, [this, number] { m_catalog.StopSession(number); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the deletion queues behind the gate
  auto destroyed = std::async(std::launch::async, [&poolB] { poolB.Destroy(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the pool is stopping
  gate.set_value();
  destroyed.wait();
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(m_catalog.GetSessionAt(number), nullptr);
  EXPECT_EQ(CQNSStore::GetCount("SN" + std::to_string(number)), 0);
  EXPECT_TRUE(m_catalog.StopWebServer());
}

TEST_F(CQNCatalogSystemTest, AServerThatDoesNotStartEndsTheRunAndLeavesNoHost) {
  // The last port has no next one to move to: taken, the start fails at once.
  int bound = 0;
  const int taken = OpenTcpListener(false, 65535, bound);
  QNInternetSession* session = m_catalog.CreateSession();
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.PORT", 65535));
  EXPECT_FALSE(m_catalog.RunCatalog());
  if (taken >= 0) CloseSocket(taken);
  EXPECT_TRUE(m_catalog.HasServerStartFailed());
  EXPECT_EQ(m_catalog.GetWebServer(), nullptr);
  EXPECT_EQ(GetRequestHost(), nullptr);
  EXPECT_NE(m_scope.LogText().find("[SOCKETSERVER: socket error, code "), std::string::npos);
  EXPECT_EQ(m_catalog.GetSessionAt(1), session) << "the sessions stay";
}

class CQNCatalogSystemServedTest : public CServedCatalogTest {};

// With the event switch, a timed-out session gets exactly one SESSION_TIMEOUT request through the
// server and is deleted at a later clean-up (not within 10 seconds of the first).
TEST_F(CQNCatalogSystemServedTest, ATimedOutSessionGetsOneTimeoutRequestAndGoesLater) {
  // The handler records every body and answers the time-out request itself.
  m_folder.Write("HANDLE_REQUEST.b",
                 "#mode(ecma)\n"
                 "setstring(\"SEEN\", \"ROOT.HT\", getstring(\"SEEN\", \"ROOT.HT\") + CONTENT + \";\");\n"
                 "RESULT = \"ok\";\nreturn 1;\n");
  StartCatalog(
      "setstring(\"INTERNETSERVERINCDMODE\", \"CATALOG\", \"false\");\n"
      "setstring(\"TIMEOUT_EVENT\", \"CATALOG.SESSION\", \"true\");\n"
      "setint(\"TIMEOUT_SEC\", \"CATALOG.SESSION\", 60);\n");
  QNInternetSession* session = Catalog().CreateSession();
  const std::string id = session->GetId();
  const int number = session->GetNumber();
  const int64_t now = static_cast<int64_t>(std::time(nullptr)) + 100;
  session->SetAccessTime(now - 61);
  Catalog().CleanUpAt(now);
  EXPECT_EQ(Catalog().GetSessionAt(number), session) << "the first clean-up only sends the request";
  const std::string expected = "sessionid=" + id + "&QNSUBMITEVENT=SESSION_TIMEOUT;";
  CLunexString seen;
  for (int i = 0; i < 500 && seen.IsEmpty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seen = StoreText("HT.SEEN");
  }
  EXPECT_EQ(seen, expected);
  Catalog().CleanUpAt(now + 9);
  EXPECT_EQ(Catalog().GetSessionAt(number), session) << "within 10 seconds nothing happens";
  Catalog().CleanUpAt(now + 10);
  EXPECT_EQ(Catalog().GetSessionAt(number), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(StoreText("HT.SEEN"), expected) << "one request only";
  const std::string log = m_scope.LogText();
  for (const std::string& line :
       {"CQNCatalogSystem::CleanUp() send 'SESSION_TIMEOUT' event, " + id + ", " + std::to_string(number) +
            "\n",
        "CQNCatalogSystem::CleanUp() delete session " + id + ", " + std::to_string(number) + "\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
