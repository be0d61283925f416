// HttpDownloadTest.cpp - the HTTP download: answers by status and body, its headers, time-outs,
// unreachable servers, proxies and their credentials, and the trace's folder.
#include "shell/net/HttpDownload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/UnprivilegedRun.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "shell/tests/LocalHttpServer.h"

namespace {

const std::string kTraceRule = '\n' + std::string(109, '-') + "\n";

int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

// Every download of these tests goes to the test's own server on 127.0.0.1.
class CHttpDownloadTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<testing::Test>::SetUp();
    CQNSStore::RemoveIfPresent("CATALOG.HTTP");
  }
  void TearDown() override {
    CQNSStore::RemoveIfPresent("CATALOG.HTTP");
    CBuiltinsRunFixture<testing::Test>::TearDown();
  }
  std::string Trace() const { return m_folder.Read("LogConnection.txt"); }

  CNoProxyEnvironment m_noProxy;
};

TEST_F(CHttpDownloadTest, AnswersByStatusAndBody) {
  struct Row {
    const char* name;
    CLocalHttpServer::SReply reply;
    int result;
    std::string output;  // after "before:"
    size_t requests;
    const char* traceLine;
  };
  const Row rows[] = {
      {"the body stops at a zero byte while the count goes on",
       CLocalHttpServer::Answer(200, std::string("abc\0def", 7)), 7, "abc", 1,
       "file (loaded size 7 bytes) from URL "},
      {"Content-Length 0", CLocalHttpServer::Answer(200, ""), 0, "", 1,
       "   HttpQueryInfo signals a file size of 0 bytes\nfile (loaded size 0 bytes) from URL "},
      {"no Content-Length",
       CLocalHttpServer::SReply{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello", false}, 5, "hello", 1,
       "failed, Error: 0x0 - recovering by using a standard maximum chunk size of 1MB\n"},
      {"any other status reads the body", CLocalHttpServer::Answer(404, "missing"), 7, "missing", 1,
       "   server response: object not found (HTTP_STATUS_NOT_FOUND)\n"},
      {"a status without a text", CLocalHttpServer::Answer(299, "x"), 1, "x", 1,
       "unknown HTTP response state: 0x12B\n"},
      {"401", CLocalHttpServer::Answer(401, "denied"), -9, "", 1, "access denied (HTTP_STATUS_DENIED)\n"},
      {"407 on both tries", CLocalHttpServer::Answer(407, ""), -10, "", 2,
       "HTTP request successfully resend with authentication"},
      {"the body breaks off",
       CLocalHttpServer::SReply{
           "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789", false},
       -6, "0123456789", 1, "Could not get the file via http: Error: 0x12\n"},
  };
  int calls = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLocalHttpServer server([&row](const std::string&) { return row.reply; });
    ASSERT_TRUE(server.IsListening());
    CLunexString output = "before:";
    EXPECT_EQ(GetHttpFile(output, server.Url("/update/check.html")), row.result);
    ++calls;
    EXPECT_EQ(output, "before:" + row.output);
    EXPECT_EQ(server.Requests().size(), row.requests);
    EXPECT_NE(Trace().find(row.traceLine), std::string::npos) << Trace();
  }
  // Each call appends one entry that opens with the rule.
  const std::string trace = Trace();
  EXPECT_EQ(trace.rfind(kTraceRule, 0), 0u);
  EXPECT_EQ(CountOf(trace, kTraceRule), calls);
  EXPECT_EQ(CountOf(trace, " starting to get html file via WinINet\n\n"), calls);
}

TEST_F(CHttpDownloadTest, RequestCarriesTheThreeHeaders) {
  CLocalHttpServer server([](const std::string&) { return CLocalHttpServer::Answer(200, "ok"); });
  CLunexString output;
  ASSERT_EQ(GetHttpFile(output, server.Url("/a?b=1")), 2);
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string head = server.Requests()[0];
  EXPECT_EQ(head.rfind("GET /a?b=1 HTTP/1.1\r\n", 0), 0u) << head;
  for (const char* header :
       {"\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/msword, application/vnd.ms-powerpoint, */*\r\n",
        "\r\nAccept-Language: de,en\r\n", "\r\nProxy-Connection: Keep-Alive\r\n",
        "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322; .NET CLR "
        "2.0.50727)\r\n"}) {
    EXPECT_NE(head.find(header), std::string::npos) << header;
  }
  const std::string trace = Trace();
  EXPECT_NE(trace.find("URL: " + server.Url("/a?b=1") + ", \nServer: 127.0.0.1:"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("--> http headers for response:\n\nHTTP/1.1 200 Scripted\r\n"), std::string::npos);
}

TEST_F(CHttpDownloadTest, UrlsThatAreNotHttpOpenNothing) {
  CLocalHttpServer server([](const std::string&) { return CLocalHttpServer::Answer(200, "ok"); });
  std::string capitals = server.Url("/x");
  capitals.replace(0, 4, "HTTP");
  for (const std::string& url :
       {std::string(), capitals, std::string("HTTPS://host/x"), std::string("ftp://host/x")}) {
    SCOPED_TRACE(url);
    CLunexString output = "kept";
    EXPECT_EQ(GetHttpFile(output, url), kHttpNotAnHttpUrl);
    EXPECT_EQ(output, "kept");
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(
      CountOf(Trace(),
              "Error: not a valid http adress - URL is empty or doesn't start with http:// or https:// \n"),
      4);
}

// No answer within the time-out is a failed send; a body that stops coming is a failed read. Both
// end long before the default time-out of 15 s.
TEST_F(CHttpDownloadTest, TimeOutsEndTheCall) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.HTTP.TIMEOUT_SEC", 1));
  struct Row {
    const char* name;
    CLocalHttpServer::SReply reply;
    int result;
    const char* traceLine;
  };
  const Row rows[] = {
      {"never answers",
       {"", true},
       kHttpSendFailed,
       "Error occured while trying to send the HTTP request via HttpSendRequest(): 0x1C \n"},
      {"never ends the body",
       {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n01234", true},
       kHttpReadFailed,
       "Could not get the file via http: Error: 0x1C\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLocalHttpServer server([&row](const std::string&) { return row.reply; });
    CLunexString output;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetHttpFile(output, server.Url("/slow")), row.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(Trace().find(row.traceLine), std::string::npos) << Trace();
  }
}

TEST_F(CHttpDownloadTest, UnreachableServerIsAFailedSend) {
  std::string url;
  {
    CLocalHttpServer closed([](const std::string&) { return CLocalHttpServer::Answer(200, ""); });
    url = closed.Url("/gone");
  }
  CLunexString output;
  EXPECT_EQ(GetHttpFile(output, url), kHttpSendFailed);
  EXPECT_NE(Trace().find("Error occured while trying to send the HTTP request via HttpSendRequest(): 0x7 \n"),
            std::string::npos)
      << Trace();
}

// The proxy of the settings gets the request; after its 407 the request goes again with the
// user and password of the settings, and neither reaches the trace or the process log.
TEST_F(CHttpDownloadTest, ProxyCredentialsAreSentButNeverWritten) {
  CLocalHttpServer proxy([](const std::string& head) {
    if (head.find("\r\nProxy-Authorization: ") != std::string::npos)
      return CLocalHttpServer::Answer(200, "ok");
    return CLocalHttpServer::Answer(407, "", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
  });
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTTP.PROXY", proxy.Url("")));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTTP.PROXY_USER", "proxyuser"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTTP.PROXY_PASSWORD", "s3cret-pw"));
  CLunexString output;
  EXPECT_EQ(GetHttpFile(output, "http://update.invalid/check"), 2);
  EXPECT_EQ(output, "ok");
  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].rfind("GET http://update.invalid/check HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_NE(requests[1].find("\r\nProxy-Authorization: Basic cHJveHl1c2VyOnMzY3JldC1wdw==\r\n"),
            std::string::npos)
      << requests[1];
  const std::string written = Trace() + m_log.Text();
  for (const char* secret : {"s3cret-pw", "proxyuser", "cHJveHl1c2VyOnMzY3JldC1wdw=="}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
}

// Without a proxy in the settings the environment's proxy variable names the proxy and its user.
TEST_F(CHttpDownloadTest, EnvironmentProxyWithItsCredentials) {
  CLocalHttpServer proxy([](const std::string& head) {
    if (head.find("\r\nProxy-Authorization: Basic ZW52dXNlcjplbnYtcHc=\r\n") != std::string::npos)
      return CLocalHttpServer::Answer(200, "env");
    return CLocalHttpServer::Answer(407, "");
  });
  std::string address = proxy.Url("");
  address.insert(std::string("http://").size(), "envuser:env-pw@");
  CScopedEnvironment variable("http_proxy", address.c_str());
  CLunexString output;
  EXPECT_EQ(GetHttpFile(output, "http://update.invalid/check"), 3);
  EXPECT_EQ(output, "env");
  ASSERT_FALSE(proxy.Requests().empty());
  EXPECT_EQ(proxy.Requests()[0].rfind("GET http://update.invalid/check HTTP/1.1\r\n", 0), 0u);
  const std::string written = Trace() + m_log.Text();
  for (const char* secret : {"env-pw", "envuser", "ZW52dXNlcjplbnYtcHc="}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
}

TEST_F(CHttpDownloadTest, ReadOnlyWorkingFolderPutsTheTraceInTheStateFolder) {
  CExecuterTempFolder folder;
  ASSERT_EQ(mkdir(folder.Str("work").c_str(), 0555), 0);
  RunUnprivileged(folder.Str(), [&] {
    CScopedEnvironment state("XDG_STATE_HOME", folder.Str("state").c_str());
    // The test's own working folder is closed to this user, so it is not read back.
    ASSERT_EQ(chdir(folder.Str("work").c_str()), 0);
    CExecuterLogCapture log;
    CLunexString output;
    EXPECT_EQ(GetHttpFile(output, "HTTPS://host/x"), kHttpNotAnHttpUrl);
    EXPECT_NE(folder.Read("state/mekasto/LogConnection.txt").find(kTraceRule), std::string::npos);
    EXPECT_EQ(log.Count("GetHttpFile: ./LogConnection.txt is not writable, the trace goes to " +
                        folder.Str("state") + "/mekasto/LogConnection.txt\n"),
              1)
        << log.Text();
  });
}

TEST(SplitUrl, ServerAndPath) {
  struct Row {
    const char* url;
    const char* server;
    const char* path;
  };
  const Row rows[] = {
      {"http://update.example", "update.example", ""},
      {"http://a/", "a", "/"},
      {"https://host:8443/a/b?c=d", "host:8443", "/a/b?c=d"},
      {"http://a", "", ""},               // fewer than 9 characters
      {"ftp://server/x", "erver", "/x"},  // the scheme is taken as 7 characters
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    CLunexString server = "old";
    CLunexString path = "old";
    SplitUrl(row.url, server, path);
    EXPECT_EQ(server, row.server);
    EXPECT_EQ(path, row.path);
  }
}

TEST(PercentEncodeQueryValue, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncodeQueryValue("A B&C"), "A%20B%26C");
  EXPECT_EQ(PercentEncodeQueryValue("a-z.0_9~"), "a-z.0_9~");
  EXPECT_EQ(PercentEncodeQueryValue("=?/+%\xC3\xA9"), "%3D%3F%2F%2B%25%C3%A9");
}

}  // namespace
