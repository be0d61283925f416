// CQNCatalogRequestHostTest.cpp - catalogue requests, script pages, template calls and debugger
// requests of a fixture catalogue served on a free loopback port.
#include "host/catalog/CQNCatalogRequestHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/catalog/CQNDownloadOffers.h"
#include "host/catalog/QNInternetSession.h"
#include "host/server/QNRequestHost.h"
#include "host/tests/HostServedCatalog.h"
#include "host/tests/HostTestClient.h"
#include "script/engine/debugger/DebuggerToken.h"
#include "script/engine/debugger/QNBDebugger.h"

extern char** environ;

namespace {

class CQNCatalogRequestHostTest : public CServedCatalogTest {
protected:
  // Replaces the catalogue's host by one whose session entry is StandInEntry.
  void UseStandInEntry() {
    s_catalog = &Catalog();
    s_pageFolder = m_folder.Path();
    {
      std::lock_guard<std::mutex> guard(s_lock);
      s_calls.clear();
    }
    m_standIn = std::make_unique<CQNCatalogRequestHost>(Catalog(), m_app->GetScriptExecuter(), &StandInEntry);
    SetRequestHost(m_standIn.get());
  }

  struct CEntryCall {
    CFormValueMap values;
    bool replaceStyleSheet;
    bool html;
  };

  // Stands in for the browser-session entry: "INIT" without a known session creates one (as a
  // first request does) and answers the page file "page.html", "XML" answers "page.xml", any
  // other event fails.
  static bool StandInEntry(CFormValueMap& values, CLunexString& answer, CLunexString& /*contentType*/,
                           CLunexString& /*third*/, bool replaceStyleSheet, bool html) {
    {
      std::lock_guard<std::mutex> guard(s_lock);
      s_calls.push_back({values, replaceStyleSheet, html});
    }
    const CLunexString event = values["QNSUBMITEVENT"];
    if (event == "INIT" && s_catalog->FindSession(values["sessionid"]) == nullptr) {
      QNInternetSession* session = s_catalog->CreateSession();
      // The creation time is what the state report counts sessions by.
      (void)CQNSStore::SetDouble(session->GetStorePath() + ".crtime",
                                 static_cast<double>(std::time(nullptr)));
      s_catalog->SetCurrentSessionNumber(session->GetNumber());
    }
    if (event == "INIT") answer = s_pageFolder + "/page.html";
    if (event == "XML") answer = s_pageFolder + "/page.xml";
    return !answer.IsEmpty();
  }

  static std::vector<CEntryCall> TakeCalls() {
    std::lock_guard<std::mutex> guard(s_lock);
    return std::move(s_calls);
  }

  static inline std::mutex s_lock;
  static inline std::vector<CEntryCall> s_calls;
  static inline CQNCatalogSystem* s_catalog = nullptr;
  static inline CLunexString s_pageFolder;
  // Lives until after TearDown has stopped the server.
  std::unique_ptr<CQNCatalogRequestHost> m_standIn;
};

std::string HeaderOf(const std::string& answer) {
  std::string header, body;
  SplitAnswer(answer, header, body);
  return header;
}

std::string BodyOf(const std::string& answer) {
  std::string header, body;
  SplitAnswer(answer, header, body);
  return body;
}

// The debugger's token as a debugger reads it, in the header a debugger request sends it in.
std::string DebuggerTokenHeaderLine() {
  std::ifstream file{std::string(QNB::GetDebuggerTokenPath())};
  std::string token;
  std::getline(file, token);
  return "X-Orbisk-Debugger-Token: " + token + "\r\n";
}

TEST_F(CQNCatalogRequestHostTest, ScriptsAnswerThroughTheRequestVariables) {
  m_folder.Write(
      "HANDLE_REQUEST.b",
      "#mode(ecma)\n"
      "if (URL_PATH == \"/free\") {\n"
      "  RESULT = \"free:\" + CONTENT + \":\" + URL_PARAM; MIMETYPE = \"text/x-free\";\n"
      "  ADDITIONAL_HEADER = \"X-Free: 1\\r\\n\"; return 1;\n"
      "}\n"
      "if (URL_PATH == \"/free64\") { RESULT = \"aGVsbG8=\"; RESULT_ENCODING = \"BASE64\"; return 1; }\n"
      "return 2;\n");
  m_folder.Write("page.orb",
                 "#mode(ecma)\nRESULT = \"page:\" + URL_PARAM + \":\" + PATH; MIMETYPE = \"text/html\";\n");
  m_folder.Write("t.html", "T");
  m_folder.Write("FILL.b",
                 "#mode(ecma)\nfunction main(content, path, query, header) {\n"
                 "  return \"[\" + content + \"|\" + path + \"|\" + query + \"]\";\n"
                 "}\n");
  StartCatalog(
      "setstring(\"TYPE\", \"MIMETYPE.ORB\", \"application/x-httpd-orbisk\");\n"
      "setstring(\"TEMPLATE_FUNCTIONS\", \"CATALOG.SOCKETSERVER\", \"FILL\");\n"
      "setstring(\"ENABLE_DEBUGGER\", \"CATALOG.SOCKETSERVER\", \"true\");\n");
  const std::string token = DebuggerTokenHeaderLine();
  const std::string stepRequest = "GET /ORBISK_DEBUGGER?step HTTP/1.1\r\n" + token + "\r\n";
  const std::string cursorRequest = "GET /ORBISK_DEBUGGER?RUN_TO_CURSOR HTTP/1.1\r\n" + token + "\r\n";
  const std::string evalRequest =
      "POST /ORBISK_DEBUGGER?EVAL HTTP/1.1\r\n" + token + "Content-Length: 3\r\n\r\n1+1";
  const std::string templateAnswer =
      "[T|" + std::filesystem::canonical(m_folder.PathOf("t.html")).string() + "|exec=FILL&k=v]";
  struct CAnswerCase {
    const char* request;
    const char* statusLine;
    std::vector<std::string> headerLines;  // lines the header must hold
    const char* body;
  };
  const CAnswerCase cases[] = {
      {"POST /free HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1", "HTTP/1.1 200 OK", {"X-Free: 1"}, "free:a=1:"},
      {"GET /free?q=2 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", {"Content-Type: text/x-free"}, "free::q=2"},
      {"POST /free64 HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Content-Type: text/plain"},
       "hello"},
      // A handler that does not answer leaves the request to the session; a path ending in "/" is refused.
      {"POST /forms/ HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1",
       "HTTP/1.1 404 Not Found",
       {"Content-Length: 27"},
       "404 Not Found\r\nURL: /forms/"},
      // A script page is made for this request: no cache may keep it.
      {"GET /page.orb?x=1 HTTP/1.1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Content-Type: text/html", "Cache-Control: private, max-age=0", "Expires: -1"},
       "page:x=1:/page.orb?x=1"},
      {"GET /t.html?exec=FILL&k=v HTTP/1.1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Cache-Control: private, max-age=0", "Expires: -1"},
       templateAnswer.c_str()},
      {"GET /t.html?exec=EVAL HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", {"Content-Length: 1"}, "T"},
      // Debugger commands go to the script debugger's client.
      {stepRequest.c_str(), "HTTP/1.1 200 OK", {"Content-Length: 6"}, "FAILED"},
      {cursorRequest.c_str(), "HTTP/1.1 200 OK", {}, "RUN_TO_CURSOR"},
      {evalRequest.c_str(), "HTTP/1.1 200 OK", {}, "EVAL RESULT\r\n1+1\r\n2"},
  };
  for (const CAnswerCase& row : cases) {
    SCOPED_TRACE(row.request);
    const std::string answer = Exchange(row.request);
    const std::string header = HeaderOf(answer);
    EXPECT_EQ(header.substr(0, header.find("\r\n")), row.statusLine) << answer;
    for (const std::string& line : row.headerLines)
      EXPECT_NE(header.find("\r\n" + line + "\r\n"), std::string::npos) << line << header;
    EXPECT_EQ(BodyOf(answer), row.body);
  }
  // The debugger requests switched the hook on; later scripts of this process run without it.
  QNB::SetDebugHookSwitch(false);
}

// Switched on, the debugger answers only a request that holds its token and that no page of
// another address sent: any local program, and any web page open in the user's browser, can
// send a request to the loopback port.
TEST_F(CQNCatalogRequestHostTest, DebuggerRequestsNeedTheTokenAndNoOtherPage) {
  StartCatalog("setstring(\"ENABLE_DEBUGGER\", \"CATALOG.SOCKETSERVER\", \"true\");\n");
  // Made when the server started, in a file only the user can read.
  const std::string path = QNB::GetDebuggerTokenPath();
  EXPECT_EQ(path, m_folder.Path() + "/orbisk-debugger-token");
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string token = DebuggerTokenHeaderLine();
  const std::string own = "http://127.0.0.1:" + std::to_string(m_port);
  const std::string wrong = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  struct CGateCase {
    const char* name;
    std::string headers;
    bool answered;
    const char* logLine;  // the refusal's line
  };
  const CGateCase cases[] = {
      {"no token", "", false, "[SOCKETSERVER: debugger request refused: it holds no debugger token]"},
      {"a wrong token", "X-Orbisk-Debugger-Token: " + wrong + "\r\n", false,
       "[SOCKETSERVER: debugger request refused: wrong debugger token]"},
      {"a page of another site", "Origin: http://pages.example\r\n" + token, false,
       "[SOCKETSERVER: debugger request refused: its Origin is another address]"},
      {"a page of another port", "Origin: http://127.0.0.1:" + std::to_string(m_port + 1) + "\r\n" + token,
       false, "[SOCKETSERVER: debugger request refused: its Origin is another address]"},
      {"a page that refers", "Referer: http://pages.example/x.html\r\n" + token, false,
       "[SOCKETSERVER: debugger request refused: its Referer is another address]"},
      {"the token", token, true, nullptr},
      {"the token from the program's own page",
       "Origin: " + own + "\r\nReferer: " + own + "/pantra.php\r\n" + token, true, nullptr},
  };
  const std::string source = "setstring(\"RAN\", \"HT\", \"yes\")";
  std::map<std::string, int> refusals;
  for (const CGateCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string answer =
        Exchange("POST /ORBISK_DEBUGGER?EVAL HTTP/1.1\r\n" + row.headers +
                 "Content-Length: " + std::to_string(source.size()) + "\r\n\r\n" + source);
    const std::string header = HeaderOf(answer);
    EXPECT_EQ(header.substr(0, header.find("\r\n")),
              row.answered ? "HTTP/1.1 200 OK" : "HTTP/1.1 403 Forbidden")
        << answer;
    EXPECT_EQ(BodyOf(answer).rfind("EVAL RESULT\r\n", 0) == 0, row.answered) << answer;
    // A refused evaluation never ran.
    EXPECT_EQ(StoreText("HT.RAN"), row.answered ? "yes" : "");
    {
      std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
      CQNSStore::RemoveIfPresent("HT");
    }
    if (row.logLine != nullptr) ++refusals[row.logLine];
  }
  const std::string log = m_scope.LogText();
  for (const auto& [line, count] : refusals) {
    SCOPED_TRACE(line);
    size_t found = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++found;
    EXPECT_EQ(found, static_cast<size_t>(count)) << log;
  }
  // The wrong token is not written anywhere.
  EXPECT_EQ(log.find(wrong), std::string::npos);
  QNB::SetDebugHookSwitch(false);
}

// An evaluation that never ends holds the script lock, so every page waits: it ends after the
// time limit, and the page that waited for it is served at once.
TEST_F(CQNCatalogRequestHostTest, AnEndlessEvaluationEndsAndThePagesAreServedAgain) {
  m_folder.Write("page.orb", "#mode(ecma)\nRESULT = \"served\"; MIMETYPE = \"text/plain\";\n");
  StartCatalog(
      "setstring(\"ENABLE_DEBUGGER\", \"CATALOG.SOCKETSERVER\", \"true\");\n"
      "setint(\"DEBUG_EVAL_TIMEOUT\", \"CATALOG.ORBISK\", 1);\n"
      "setstring(\"TYPE\", \"MIMETYPE.ORB\", \"application/x-httpd-orbisk\");\n");
  const std::string source = "while (true) {}";
  const std::string request = "POST /ORBISK_DEBUGGER?EVAL HTTP/1.1\r\n" + DebuggerTokenHeaderLine() +
                              "Content-Length: " + std::to_string(source.size()) + "\r\n\r\n" + source;
  // Generous bounds: a passing run waits about the limit.
  constexpr int kPatienceMs = 60000;
  std::future<std::string> evaluation =
      std::async(std::launch::async, [&] { return ExchangeWithServer(m_port, request, kPatienceMs); });
  // Most likely the evaluation holds the lock by now; when it does not yet, the page is served
  // first, and the waits below hold all the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::future<std::string> page = std::async(std::launch::async, [&] {
    return ExchangeWithServer(m_port, "GET /page.orb HTTP/1.1\r\n\r\n", kPatienceMs);
  });
  ASSERT_EQ(evaluation.wait_for(std::chrono::milliseconds(kPatienceMs)), std::future_status::ready);
  EXPECT_EQ(BodyOf(evaluation.get()), "FAILED");
  ASSERT_EQ(page.wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_EQ(BodyOf(page.get()), "served");
  EXPECT_NE(m_scope.LogText().find("[ORBISK: debugger EVAL ended: it ran longer than 1 s"),
            std::string::npos);
  QNB::SetDebugHookSwitch(false);
}

// A first request through the real session entry: it creates the session, PROCESS moves to the
// dialog "START" and the transform names its page; the file-request reply carries that path, and
// the request's address goes to the new session.
TEST_F(CQNCatalogRequestHostTest, AFirstFileRequestAnswersThePageProcessMade) {
  m_folder.Write("PROCESS.b", "#mode(ecma)\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b",
                 "#mode(ecma)\nreturn \"pages/\" + getstring(\"DLG_ID\", \"PANTRATRANSFORM\") + \".htm\";\n");
  m_folder.Write("pages/START.htm", "<html>start</html>");
  StartCatalog("");
  const std::string page = "pages/START.htm";
  EXPECT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 18\r\n\r\nQNSUBMITEVENT=INIT"),
            "HTTP/1.0 200 OK\r\nServer: Quindle Server\r\nContent-length: " + std::to_string(page.size()) +
                "\r\nContent-type: application/vnd.lunexsoft.filerequest\r\n\r\n" + page);
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  EXPECT_EQ(StoreText("SN1.REQUEST_IP"), "127.0.0.1");
  // A page request of the same session gets the page itself.
  const std::string body = "sessionid=" + Catalog().GetSessionAt(1)->GetId() + "&QNSUBMITEVENT=NEXT";
  EXPECT_EQ(BodyOf(Exchange("POST /pantra.php HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body)),
            "<html>start</html>");
}

// At the session limit a new visitor takes the place of one who saw only the first page, but a
// session the user worked in stays: the next visitor gets a page that says the server is busy.
TEST_F(CQNCatalogRequestHostTest, AFullSessionTableRefusesNewVisitorsAndKeepsItsUser) {
  m_folder.Write("PROCESS.b", "#mode(ecma)\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b",
                 "#mode(ecma)\nreturn \"pages/\" + getstring(\"DLG_ID\", \"PANTRATRANSFORM\") + \".htm\";\n");
  m_folder.Write("pages/START.htm", "<html>start</html>");
  StartCatalog("setint(\"MAX_SESSIONS\", \"CATALOG.SESSION\", 1);\n");
  const std::string visit = "POST /pantra.php HTTP/1.1\r\nContent-Length: 18\r\n\r\nQNSUBMITEVENT=INIT";
  EXPECT_EQ(BodyOf(Exchange(visit)), "<html>start</html>");
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  const CLunexString firstVisitor = Catalog().GetSessionAt(1)->GetId();
  EXPECT_EQ(BodyOf(Exchange(visit)), "<html>start</html>");
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  const CLunexString user = Catalog().GetSessionAt(1)->GetId();
  EXPECT_NE(user, firstVisitor) << "the first visitor's session made room";
  const std::string body = "sessionid=" + user + "&QNSUBMITEVENT=NEXT";
  EXPECT_EQ(BodyOf(Exchange("POST /pantra.php HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body)),
            "<html>start</html>");
  const std::string refused = Exchange(visit);
  const std::string header = HeaderOf(refused);
  EXPECT_EQ(header.substr(0, header.find("\r\n")), "HTTP/1.1 503 Service Unavailable") << refused;
  EXPECT_NE(BodyOf(refused).find("All sessions of this server are in use."), std::string::npos) << refused;
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  EXPECT_EQ(Catalog().GetSessionAt(1)->GetId(), user);
}

// A field a browser posts reaches the session's store as the user typed it: in a body sent as
// application/x-www-form-urlencoded, and in the query of a form sent by GET, "+" is a blank and
// "%2B" a plus sign. A body of another type, multipart among them, keeps its "+" as data.
TEST_F(CQNCatalogRequestHostTest, APostedFieldReachesTheStoreAsTheBrowserMeantIt) {
  m_folder.Write("PROCESS.b", "#mode(ecma)\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b", "#mode(ecma)\nreturn \"pages/START.htm\";\n");
  m_folder.Write("pages/START.htm", "<html>start</html>");
  StartCatalog("");
  ASSERT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 18\r\n\r\nQNSUBMITEVENT=INIT").substr(0, 17),
            "HTTP/1.0 200 OK\r\n");
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  const std::string session = Catalog().GetSessionAt(1)->GetId();
  const std::string fields = "sessionid=" + session + "&stateid=1&QNSUBMITEVENT=NEXT";
  const auto post = [](const std::string& contentType, const std::string& body) {
    return "POST /pantra.php HTTP/1.1\r\n" +
           (contentType.empty() ? "" : "Content-Type: " + contentType + "\r\n") +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string part = "--b\r\nContent-Disposition: form-data; name=\"";
  const std::string multipart = part + "sessionid\"\r\n\r\n" + session + "\r\n" + part +
                                "stateid\"\r\n\r\n1\r\n" + part + "QNSUBMITEVENT\"\r\n\r\nNEXT\r\n" + part +
                                "*.CUSTOMER\"\r\n\r\nPart+Drives\r\n--b--\r\n";
  struct CFieldCase {
    const char* name;
    std::string request;
    const char* stored;
  };
  const CFieldCase cases[] = {
      {"a browser form's body",
       post("application/x-www-form-urlencoded", fields + "&*.CUSTOMER=Acme+Drives+%2B+Co"),
       "Acme Drives + Co"},
      {"a form sent by GET", "GET /pantra.php?" + fields + "&*.CUSTOMER=Acme+Drives HTTP/1.1\r\n\r\n",
       "Acme Drives"},
      {"a body without a type", post("", fields + "&*.CUSTOMER=Bare+Drives"), "Bare+Drives"},
      {"a text body", post("text/plain", fields + "&*.CUSTOMER=Text+Drives"), "Text+Drives"},
      {"a multipart body", post("multipart/form-data; boundary=b", multipart), "Part+Drives"},
  };
  for (const CFieldCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string answer = Exchange(row.request);
    EXPECT_EQ(BodyOf(answer), "<html>start</html>") << answer;
    EXPECT_EQ(StoreText("SN1.CUSTOMER"), row.stored);
  }
}

TEST_F(CQNCatalogRequestHostTest, FileRequestsGetTheReplyAndPagesTheirFile) {
  m_folder.Write("page.html", "<html>P</html>");
  m_folder.Write("page.xml", "<gui/>");
  StartCatalog("");
  UseStandInEntry();
  const std::string pagePath = m_folder.Path() + "/page.html";
  const std::string fileReply =
      "HTTP/1.0 200 OK\r\nServer: Quindle Server\r\nContent-length: " + std::to_string(pagePath.size()) +
      "\r\nContent-type: application/vnd.lunexsoft.filerequest\r\n\r\n" + pagePath;
  EXPECT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 18\r\n\r\nQNSUBMITEVENT=INIT"),
            fileReply);
  EXPECT_EQ(Exchange("GET /quin?QNSUBMITEVENT=INIT HTTP/1.1\r\n\r\n"), fileReply)
      << "the query without a body";
  std::vector<CEntryCall> calls = TakeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].values["REQUEST_URL"], "/quin");
  EXPECT_EQ(calls[0].values["REQUEST_CONTENT_TYPE"], "application/x-www-form-urlencoded");
  EXPECT_FALSE(calls[0].html);
  EXPECT_FALSE(calls[0].replaceStyleSheet);
  EXPECT_EQ(calls[1].values["REQUEST_URL"], "/quin?QNSUBMITEVENT=INIT");

  struct CPageCase {
    const char* event;
    const char* contentType;  // empty: the request fails
    const char* body;
  };
  const CPageCase cases[] = {
      {"INIT", "text/html", "<html>P</html>"}, {"XML", "text/xml", "<gui/>"}, {"NONE", "", nullptr}};
  for (const CPageCase& row : cases) {
    SCOPED_TRACE(row.event);
    const std::string body = std::string("QNSUBMITEVENT=") + row.event;
    const std::string answer = Exchange(
        "POST /pantra.php HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string header = HeaderOf(answer);
    if (row.body == nullptr) {
      EXPECT_EQ(header.substr(0, 22), "HTTP/1.1 404 Not Found");
      continue;
    }
    EXPECT_EQ(header.substr(0, 17), "HTTP/1.1 200 OK\r\n");
    for (const std::string& line : {std::string("Content-Type: ") + row.contentType,
                                    std::string("Cache-Control: no-cache"), std::string("Pragma: no-cache")})
      EXPECT_NE(header.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << header;
    EXPECT_EQ(BodyOf(answer), row.body);
  }
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].html) << "a page request";
  EXPECT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 18\r\n\r\nQNSUBMITEVENT=NONE").substr(0, 22),
            "HTTP/1.1 404 Not Found");
}

// A download answers only a file the session was offered, under the token it was handed, as an
// attachment whose name survives umlauts, blanks and "&"; everything else a request can name is
// refused with 404, and a slot's new file or the session's end takes the old token back.
TEST_F(CQNCatalogRequestHostTest, DownloadsAnswerOnlyTheFilesOfferedToTheSession) {
  m_folder.Write("export.xml", "<MekastoProject/>\n");
  m_folder.Write("secret.txt", "not offered");
  StartCatalog("");
  UseStandInEntry();
  QNInternetSession* own = Catalog().CreateSession();
  QNInternetSession* other = Catalog().CreateSession();
  const CLunexString ownPath = own->GetStorePath();
  const std::string ownId = own->GetId();
  const std::string otherId = other->GetId();
  const std::string exportFile = m_folder.Path() + "/export.xml";
  CLunexString token;
  CLunexString otherToken;
  {
    std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
    token = CQNDownloadOffers::Offer(ownPath, "export", exportFile, "F\xC3\xB6rderband & Hub Z.xml");
    otherToken = CQNDownloadOffers::Offer(other->GetStorePath(), "export", m_folder.Path() + "/secret.txt",
                                          "secret.txt");
  }
  ASSERT_EQ(token.size(), 32u);
  EXPECT_NE(token, otherToken);
  const auto get = [this](const std::string& target) {
    return Exchange("GET " + target + " HTTP/1.1\r\nConnection: close\r\n\r\n");
  };
  const std::string url = MakeDownloadUrl(ownId, token);
  EXPECT_EQ(url, "/download?sessionid=" + ownId + "&file=" + std::string(token));
  const std::string answer = get(url);
  const std::string header = HeaderOf(answer);
  EXPECT_EQ(header.substr(0, 17), "HTTP/1.1 200 OK\r\n") << header;
  for (const char* line : {"Content-Disposition: attachment; filename=\"F_rderband & Hub Z.xml\"; "
                           "filename*=UTF-8''F%C3%B6rderband%20%26%20Hub%20Z.xml",
                           "Content-Type: application/xml", "Cache-Control: no-store"})
    EXPECT_NE(header.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n" << header;
  EXPECT_EQ(BodyOf(answer), "<MekastoProject/>\n");
  {
    std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
    EXPECT_EQ(CQNDownloadOffers::Offer(ownPath, "export", exportFile, "F\xC3\xB6rderband & Hub Z.xml"), token)
        << "the same file keeps its address";
  }

  const std::string refused[] = {
      "/download?sessionid=" + ownId + "&file=" + std::string(token.size(), '0'),
      "/download?sessionid=" + ownId + "&file=" + std::string(otherToken),  // another session's file
      "/download?sessionid=" + otherId + "&file=" + std::string(token),     // a token with another session
      "/download?file=" + std::string(token),                               // no session
      "/download?sessionid=" + ownId,                                       // no token
      "/download?sessionid=" + ownId + "&file=" + exportFile,               // a path in place of a token
      "/download?sessionid=" + ownId + "&file=../secret.txt",
      "/download/secret.txt?sessionid=" + ownId + "&file=" + std::string(token),
  };
  for (const std::string& target : refused) {
    SCOPED_TRACE(target);
    const std::string refusal = get(target);
    EXPECT_EQ(refusal.substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(refusal.find("not offered"), std::string::npos);
    EXPECT_EQ(refusal.find("MekastoProject"), std::string::npos);
  }
  {
    std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
    const CLunexString next =
        CQNDownloadOffers::Offer(ownPath, "export", m_folder.Path() + "/init.ob", "init.ob");
    EXPECT_NE(next, token);
  }
  EXPECT_EQ(get(url).substr(0, 22), "HTTP/1.1 404 Not Found") << "the slot's earlier file";
  CLunexString project;
  {
    std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
    project = CQNDownloadOffers::Offer(ownPath, "project", exportFile, "export.xml");
  }
  EXPECT_EQ(get(MakeDownloadUrl(ownId, project)).substr(0, 17), "HTTP/1.1 200 OK\r\n");
  Catalog().StopSessionById(ownId);
  CQNDownloadOffers::COffer offer;
  EXPECT_FALSE(CQNDownloadOffers::Find(ownPath, project, offer)) << "an ended session's offers";
}

// REQUEST_IP and REQUEST_HEADER go to the session the parsed "sessionid" names, or to the one the
// entry created for a request that named none; another user's session is never written.
TEST_F(CQNCatalogRequestHostTest, RequestInfoGoesToTheSessionThatHandlesTheRequest) {
  StartCatalog("");
  UseStandInEntry();
  const CLunexString other = Catalog().CreateSession()->GetId();  // SN1, another user
  const CLunexString own = Catalog().CreateSession()->GetId();    // SN2
  struct CInfoCase {
    std::string request;
    const char* sessionPath;
    const char* address;
  };
  const auto post = [](const std::string& target, const std::string& headers, const std::string& body) {
    return "POST " + target + " HTTP/1.1\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  };
  const CInfoCase cases[] = {
      {post("/quin", "X-Test: it's\r\n", "xsessionid=" + other + "&sessionid=" + own + "&QNSUBMITEVENT=NONE"),
       "SN2", "127.0.0.1"},
      // The submitted values are the body's; a query beside it names no session.
      {post("/quin?sessionid=" + other, "X-Test: it's\r\n", "sessionid=" + own + "&QNSUBMITEVENT=NONE"),
       "SN2", "127.0.0.1"},
      {post("/quin", "X-Test: it's\r\nX-Forwarded-For: 10.1.2.3, 10.0.0.1\r\n", "QNSUBMITEVENT=INIT"), "SN3",
       "10.1.2.3"},
  };
  for (const CInfoCase& row : cases) {
    SCOPED_TRACE(row.request);
    // The answer is not what this case checks: the stored request values are.
    (void)Exchange(row.request);
    const std::string base = row.sessionPath;
    EXPECT_EQ(StoreText((base + ".REQUEST_IP").c_str()), row.address);
    const CLunexString header = StoreText((base + ".REQUEST_HEADER").c_str());
    EXPECT_NE(header.find("'X-Test': 'it\\'s'"), std::string::npos) << header;
    EXPECT_EQ(StoreText("SN1.REQUEST_IP"), "") << "another user's session";
  }
}

// Whether the program is found in $PATH.
bool ToolInstalled(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// What the program (found in $PATH) wrote to its output and error streams, run with the
// arguments; empty when it could not be run or did not end within 30 seconds.
std::string RunTool(const std::string& folder, const char* program,
                    const std::vector<std::string>& arguments) {
  std::vector<std::string> texts = {program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const std::string output = folder + "/" + program + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 1500 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == 0) {
    kill(pid, SIGKILL);
    // Reaps the killed child; its status does not matter.
    (void)waitpid(pid, &status, 0);
    return {};
  }
  return CHostProgramFolder::ReadHostFile(output);
}

// wrk's report of one run bounded in time (-d) and in requests (the script stops each thread
// after its share); empty when wrk could not be run or did not end in time.
std::string RunWrk(const std::string& folder, const std::vector<std::string>& arguments) {
  const std::string script = folder + "/bounded.lua";
  std::ofstream(script) << "local limit, body = 0, nil\n"
                           "local done = 0\n"
                           "function init(args)\n"
                           "  limit = tonumber(args[1]); body = args[2]\n"
                           "end\n"
                           "function request()\n"
                           "  if body == nil then return wrk.format(\"GET\") end\n"
                           "  return wrk.format(\"POST\", nil, "
                           "{[\"Content-Type\"] = \"application/x-www-form-urlencoded\"}, body)\n"
                           "end\n"
                           "function response()\n"
                           "  done = done + 1\n"
                           "  if done >= limit then wrk.thread:stop() end\n"
                           "end\n";
  std::vector<std::string> texts = {"-s", script};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  return RunTool(folder, "wrk", texts);
}

// A script page reads the request's cookie and answers with a header of its own, fetched as a
// browser would; a page that tries to end the header early gets no header from that text.
TEST_F(CQNCatalogRequestHostTest, AScriptPageReadsCookiesAndSetsOnlyHeaderLines) {
  if (!ToolInstalled("curl")) GTEST_SKIP() << "curl is not installed";
  m_folder.Write("cookie.orb",
                 "#mode(ecma)\n"
                 "HttpResponse.setHeader(\"X-A: 1\");\n"
                 "HttpResponse.setContent(HttpRequest.getCookies().a);\n");
  m_folder.Write("inject.orb",
                 "#mode(ecma)\n"
                 "HttpResponse.setHeader(\"X: 1\\r\\n\\r\\nbody\");\n"
                 "HttpResponse.setContent(\"page\");\n");
  StartCatalog("setstring(\"TYPE\", \"MIMETYPE.ORB\", \"application/x-httpd-orbisk\");\n");
  const std::string url = "http://127.0.0.1:" + std::to_string(m_port);
  const std::string cookie =
      RunTool(m_folder.Path(), "curl", {"-s", "-i", "-H", "Cookie: a=1", url + "/cookie.orb"});
  const std::string cookieHeader = HeaderOf(cookie);
  EXPECT_EQ(cookieHeader.substr(0, cookieHeader.find("\r\n")), "HTTP/1.1 200 OK") << cookie;
  EXPECT_NE(cookieHeader.find("\r\nX-A: 1\r\n"), std::string::npos) << cookie;
  EXPECT_EQ(BodyOf(cookie), "1");

  const std::string injected = RunTool(m_folder.Path(), "curl", {"-s", "-i", url + "/inject.orb"});
  const std::string injectedHeader = HeaderOf(injected);
  EXPECT_EQ(injectedHeader.substr(0, injectedHeader.find("\r\n")), "HTTP/1.1 200 OK") << injected;
  EXPECT_EQ(injectedHeader.find("\r\nX:"), std::string::npos) << injected;
  EXPECT_EQ(BodyOf(injected), "page");
}

// The load test: static files with and without keep-alive, then catalogue requests of one session
// from four connections at once. No socket error, no answer outside 2xx, and one session after.
// A POST of the form body to the target, with the connection closed after its answer.
std::string ClosingPost(const std::string& target, const std::string& body) {
  return "POST " + target + " HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Requests of one session sent together on connections of their own run one after the other,
// each seeing what the earlier ones left in the session, while the loops send the answers of
// those that ran before: every trace an answer shows is the trace of an earlier answer and its
// own request, and the longest names each request once.
TEST_F(CQNCatalogRequestHostTest, RequestsOfOneSessionSentTogetherRunInTurnAndSeeEachOthersState) {
  m_folder.Write("PROCESS.b",
                 "#mode(ecma)\nsetstring(\"SEEN\", \"TRACE\", getstring(\"SEEN\", \"TRACE\") + \"+\" + "
                 "eventpar);\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b",
                 "#mode(ecma)\nreturn \"seen\" + getstring(\"SEEN\", \"TRACE\") + \".htm\";\n");
  StartCatalog("");
  std::string header, body;
  SplitAnswer(Exchange(ClosingPost("/quin", "QNSUBMITEVENT=INIT")), header, body);
  EXPECT_EQ(body, "seen+.htm");
  ASSERT_NE(Catalog().GetSessionAt(1), nullptr);
  const std::string id = Catalog().GetSessionAt(1)->GetId();
  constexpr int kRequests = 6;
  std::vector<std::unique_ptr<CRawClient>> clients;
  for (int i = 0; i < kRequests; ++i) {
    clients.push_back(std::make_unique<CRawClient>(m_port));
    ASSERT_TRUE(clients.back()->IsConnected());
  }
  for (int i = 0; i < kRequests; ++i) {
    const std::string form = "sessionid=" + id + "&QNSUBMITEVENT=NEXT&QNSUBMITEVENTPAR=p" + std::to_string(i);
    ASSERT_TRUE(clients[static_cast<size_t>(i)]->Send(ClosingPost("/quin", form)));
  }
  std::vector<std::string> traces;
  for (int i = 0; i < kRequests; ++i) {
    SCOPED_TRACE(i);
    bool closed = false;
    SplitAnswer(clients[static_cast<size_t>(i)]->ReadUntilClosed(20000, closed), header, body);
    EXPECT_TRUE(closed);
    ASSERT_EQ(header.substr(0, header.find("\r\n")), "HTTP/1.0 200 OK");
    ASSERT_TRUE(body.starts_with("seen+") && body.ends_with(".htm")) << body;
    const std::string trace = body.substr(4, body.size() - 8);
    EXPECT_TRUE(trace.ends_with("+p" + std::to_string(i))) << trace;
    traces.push_back(trace);
  }
  std::sort(traces.begin(), traces.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (size_t i = 1; i < traces.size(); ++i) {
    EXPECT_GT(traces[i].size(), traces[i - 1].size());
    EXPECT_EQ(traces[i].compare(0, traces[i - 1].size(), traces[i - 1]), 0)
        << traces[i - 1] << " / " << traces[i];
  }
  for (int i = 0; i < kRequests; ++i) {
    const std::string own = "+p" + std::to_string(i);
    const size_t at = traces.back().find(own + "+");
    EXPECT_TRUE(at != std::string::npos || traces.back().ends_with(own)) << traces.back();
  }
}

// Two visitors at once on a table of one session: the second to run stops the first one's session
// (it never got past its first page) while the loops may still be sending the first one's page,
// which the session's end cannot touch: both pages arrive whole, and one session remains.
TEST_F(CQNCatalogRequestHostTest, ASessionStoppedWhileItsPageIsSentLeavesThePageWhole) {
  m_folder.Write("PROCESS.b", "#mode(ecma)\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b", "#mode(ecma)\nreturn \"pages/START.htm\";\n");
  std::string page = "<html>\n";
  for (int i = 0; page.size() < 600000; ++i)
    page += "<p>Line " + std::to_string(i) + " of a long page.</p>\n";
  page += "</html>";
  m_folder.Write("pages/START.htm", page);
  StartCatalog("setint(\"MAX_SESSIONS\", \"CATALOG.SESSION\", 1);\n");
  CRawClient first(m_port);
  CRawClient second(m_port);
  ASSERT_TRUE(first.IsConnected() && second.IsConnected());
  ASSERT_TRUE(first.Send(ClosingPost("/pantra.php", "QNSUBMITEVENT=INIT")));
  ASSERT_TRUE(second.Send(ClosingPost("/pantra.php", "QNSUBMITEVENT=INIT")));
  for (CRawClient* client : {&first, &second}) {
    bool closed = false;
    std::string header, body;
    SplitAnswer(client->ReadUntilClosed(20000, closed), header, body);
    EXPECT_TRUE(closed);
    EXPECT_EQ(header.substr(0, header.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_TRUE(body == page) << body.size() << " of " << page.size() << " bytes";
  }
  EXPECT_NE(m_scope.LogText().find("sessions reached the limit: stopping the longest idle session 'SN1'"),
            std::string::npos);
  EXPECT_NE(Catalog().GetSessionAt(1), nullptr);
  EXPECT_EQ(Catalog().GetSessionCount(), 2);
}

TEST_F(CQNCatalogRequestHostTest, UnderLoadEveryRequestIsAnsweredAndOneSessionRemains) {
  if (!ToolInstalled("wrk")) GTEST_SKIP() << "wrk is not installed (tools/install-deps.sh)";
  std::string page;
  for (int i = 0; i < 40; ++i) page += "<p>Line " + std::to_string(i) + " of a small catalogue page.</p>\n";
  m_folder.Write("page.html", page);
  // The page scripts of the session entry: PROCESS stays on "START", whose page the transform names.
  m_folder.Write("PROCESS.b", "#mode(ecma)\nnew_dlg = \"START\";\n");
  m_folder.Write("PANTRATRANSFORM.b", "#mode(ecma)\nreturn \"page.html\";\n");
  StartCatalog("setstring(\"ENABLE_STATE_INFO\", \"CATALOG.SOCKETSERVER\", \"true\");\n");
  // The session of the posts, made by its first request.
  ASSERT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 18\r\n\r\nQNSUBMITEVENT=INIT").substr(0, 17),
            "HTTP/1.0 200 OK\r\n");
  const QNInternetSession* session = Catalog().GetSessionAt(1);
  ASSERT_NE(session, nullptr);
  const std::string url = "http://127.0.0.1:" + std::to_string(m_port);
  struct CLoadCase {
    const char* name;
    std::vector<std::string> arguments;
  };
  const CLoadCase cases[] = {
      {"static, keep-alive",
       {"-t2", "-c32", "-d4s", "-H", "Connection: keep-alive", url + "/page.html", "--", "300"}},
      {"static, close", {"-t2", "-c32", "-d4s", "-H", "Connection: close", url + "/page.html", "--", "150"}},
      {"/quin, one session",
       {"-t2", "-c4", "-d4s", "-H", "Connection: close", url + "/quin", "--", "100",
        "sessionid=" + session->GetId() + "&QNSUBMITEVENT=NEXT"}},
  };
  for (const CLoadCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string report = RunWrk(m_folder.Path(), row.arguments);
    const size_t counted = report.find(" requests in ");
    ASSERT_NE(counted, std::string::npos) << report;
    const size_t number = report.find_last_not_of("0123456789", counted - 1) + 1;
    EXPECT_GT(std::stoul(report.substr(number, counted - number)), 0u) << report;
    EXPECT_EQ(report.find("Socket errors"), std::string::npos) << report;
    EXPECT_EQ(report.find("Non-2xx"), std::string::npos) << report;
  }
  EXPECT_NE(BodyOf(Exchange("GET /SERVER_STATE_INFO HTTP/1.1\r\n\r\n")).find("'nSessions':1,"),
            std::string::npos);
}

}  // namespace
