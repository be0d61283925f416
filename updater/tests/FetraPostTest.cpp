// FetraPostTest.cpp - the HTTP post against real servers on 127.0.0.1: the body's bytes, the
// answer's bytes, failures with their messages, and the proxy with its credentials.
#include "updater/FetraPost.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/support/ScopedEnvironment.h"
#include "updater/CFetraOptions.h"
#include "updater/tests/FetraTestSupport.h"
#include "updater/tests/support/FetraTestServers.h"

namespace {

CFetraOptions OptionsOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  CFetraOptions options;
  for (const auto& [key, value] : pairs) options.Insert(key, value);
  return options;
}

class FetraPostTest : public ::testing::Test {
protected:
  // Posts with the options; the messages shown are kept in m_shown.
  bool Post(const CFetraOptions& options, const std::string& target, int stallSeconds = 20,
            const FetraHandleMaker& makeHandle = nullptr) {
    m_shown.clear();
    return PostRequest(
        options, target, [this](const std::string& text) { m_shown.push_back(text); }, stallSeconds,
        makeHandle);
  }

  CNoProxyEnvironment m_noProxy;
  CTempFolder m_folder{"fetra-post"};
  std::vector<std::string> m_shown;
};

// The body is sent as its bytes: text, a file with a zero byte whole, the file over the text, and
// an empty body for a file that is not there.
TEST_F(FetraPostTest, TheBodyArrivesAsItsBytes) {
  CFetraTestServer origin(m_folder, "origin", {"--max-requests", "4", "--max-seconds", "60"});
  ASSERT_GT(origin.Port(), 0) << origin.Output();
  WriteWholeFile(m_folder.PathOf("body.bin"), std::string("a\0b\xff", 4));
  const struct {
    std::vector<std::pair<std::string, std::string>> body;
    std::string hex;
  } cases[] = {
      {{{"--post-data", "\xc3\xa4"}}, "c3a4"},
      {{{"--post-file", m_folder.PathOf("body.bin")}}, "610062ff"},
      {{{"--post-data", "text"}, {"--post-file", m_folder.PathOf("body.bin")}}, "610062ff"},
      {{{"--post-data", "text"}, {"--post-file", m_folder.PathOf("missing.bin")}}, ""},
  };
  const std::string target = m_folder.PathOf("answer.txt");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.hex);
    auto pairs = row.body;
    pairs.emplace_back("--url", origin.Url("/post"));
    std::filesystem::remove(target);
    EXPECT_TRUE(Post(OptionsOf(pairs), target));
    EXPECT_TRUE(m_shown.empty()) << m_shown.front();
    EXPECT_EQ(ReadWholeFile(target), "ok");
    const std::string log = origin.Log();
    const std::string lastLine = log.substr(log.rfind("{\"method\""));
    EXPECT_NE(lastLine.find("\"method\": \"POST\""), std::string::npos);
    EXPECT_NE(lastLine.find("\"body\": \"" + row.hex + "\""), std::string::npos) << lastLine;
    EXPECT_NE(lastLine.find("[\"Content-Type\", \"text/plain; charset=UTF-8\"]"), std::string::npos)
        << lastLine;
  }
}

// Status 200 writes the answer's bytes (another declared charset becomes UTF-8); any other status,
// a stalled answer and a target that cannot be made say so and leave the target as it was.
TEST_F(FetraPostTest, TheAnswerIsWrittenOnlyFor200AsItsBytes) {
  CFetraTestServer origin(m_folder, "origin", {"--max-requests", "6", "--max-seconds", "60"});
  ASSERT_GT(origin.Port(), 0) << origin.Output();
  const std::string target = m_folder.PathOf("answer.bin");
  const std::string plain = "CXMLHttpRequest::DoXMLHTTPRequest Error:\r\n";
  const struct {
    std::string path;
    std::string target;
    bool written;
    std::string content;  // the target afterwards
    std::string shown;    // the start of the one message; empty: none
  } cases[] = {
      {"/answer/binary", target, true,
       std::string("\x00\xff"
                   "bin\r\n\x80",
                   8),
       ""},
      {"/answer/latin1", target, true, "caf\xc3\xa9", ""},
      {"/status/404/Not%20Found", target, false, "older answer", plain + "Not Found"},
      {"/status/201/Created", target, false, "older answer", plain + "Created"},
      {"/stall", target, false, "older answer",
       plain + "Exception type: _com_error\r\nsend  failed\r\nOperation too slow"},
      {"/post", "", false, "older answer", plain + "Can't open file: "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    WriteWholeFile(target, "older answer");
    EXPECT_EQ(Post(OptionsOf({{"--url", origin.Url(row.path)}, {"--post-data", "x"}}), row.target, 1),
              row.written);
    EXPECT_EQ(ReadWholeFile(target), row.content);
    if (row.shown.empty()) {
      EXPECT_TRUE(m_shown.empty()) << m_shown.front();
    } else {
      ASSERT_EQ(m_shown.size(), 1u);
      EXPECT_EQ(m_shown.front().rfind(row.shown, 0), 0u) << m_shown.front();
    }
  }
  EXPECT_EQ(m_shown, std::vector<std::string>{plain + "Can't open file: "})
      << "an empty target is named as empty";
}

// Through the proxy the credentials reach the proxy alone, from the option or from FETRA_PROXY_PASS.
TEST_F(FetraPostTest, TheProxyGetsTheCredentialsAndTheOriginNever) {
  CFetraTestServer origin(m_folder, "origin", {"--max-requests", "2", "--max-seconds", "60"});
  CFetraTestServer proxy(m_folder, "proxy",
                         {"--max-requests", "2", "--max-seconds", "60", "--proxy-auth", "Basic dTpw"});
  ASSERT_GT(origin.Port(), 0) << origin.Output();
  ASSERT_GT(proxy.Port(), 0) << proxy.Output();
  const std::string target = m_folder.PathOf("answer.txt");
  const std::string proxyText = "127.0.0.1:" + std::to_string(proxy.Port());
  EXPECT_TRUE(Post(OptionsOf({{"--url", origin.Url("/post")},
                              {"--post-data", "x"},
                              {"--proxy", proxyText},
                              {"--proxy-user", "u"},
                              {"--proxy-pass", "p"}}),
                   target));
  EXPECT_TRUE(m_shown.empty()) << m_shown.front();
  EXPECT_EQ(ReadWholeFile(target), "ok");
  {
    CScopedEnvironment password("FETRA_PROXY_PASS", "p");
    std::filesystem::remove(target);
    EXPECT_TRUE(Post(OptionsOf({{"--url", origin.Url("/post")},
                                {"--post-data", "x"},
                                {"--proxy", proxyText},
                                {"--proxy-user", "u"}}),
                     target));
    EXPECT_EQ(ReadWholeFile(target), "ok");
  }
  const std::string proxyLog = proxy.Log();
  EXPECT_EQ(RecordLines(proxy.PathOfLog()).size(), 2u);
  size_t seen = 0;
  for (size_t at = 0;
       (at = proxyLog.find("[\"Proxy-Authorization\", \"Basic dTpw\"]", at)) != std::string::npos; ++at) {
    ++seen;
  }
  EXPECT_EQ(seen, 2u) << proxyLog;
  EXPECT_EQ(origin.Log().find("Proxy-Authorization"), std::string::npos) << origin.Log();
  EXPECT_EQ(RecordLines(origin.PathOfLog()).size(), 2u) << "both posts reached the origin";
}

// "--req-timeout" bounds a proxied post that stalls; without a proxy it has no effect and the
// stall limit of every transfer ends the post (libcurl's text names the limit that ended it).
TEST_F(FetraPostTest, RequestTimeOutHoldsOnlyWithAProxy) {
  CFetraTestServer origin(m_folder, "origin", {"--max-requests", "4", "--max-seconds", "60"});
  CFetraTestServer proxy(m_folder, "proxy", {"--max-requests", "4", "--max-seconds", "60"});
  ASSERT_GT(origin.Port(), 0) << origin.Output();
  ASSERT_GT(proxy.Port(), 0) << proxy.Output();
  const std::string target = m_folder.PathOf("answer.txt");
  const struct {
    bool proxied;
    const char* prefix;
    const char* limit;
  } cases[] = {
      {true, "CXMLHttpRequest::DoServerXMLHTTPRequest2 Error:\r\n", "the last 1 seconds"},
      {false, "CXMLHttpRequest::DoXMLHTTPRequest Error:\r\n", "the last 2 seconds"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.prefix);
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"--url", origin.Url("/stall")}, {"--post-data", "x"}, {"--req-timeout", "1"}};
    if (row.proxied) pairs.emplace_back("--proxy", "127.0.0.1:" + std::to_string(proxy.Port()));
    EXPECT_FALSE(Post(OptionsOf(pairs), target, 2));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(
        m_shown.front().rfind(std::string(row.prefix) + "Exception type: _com_error\r\nsend  failed\r\n", 0),
        0u)
        << m_shown.front();
    EXPECT_NE(m_shown.front().find(row.limit), std::string::npos) << m_shown.front();
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

// A handle that cannot be made: with a proxy the plain request follows (and goes past the proxy);
// without one, or when the second cannot be made either, the post fails with "CreateInstance failed".
TEST_F(FetraPostTest, WithoutAHandleTheProxiedPostFallsBackToThePlainOne) {
  CFetraTestServer origin(m_folder, "origin", {"--max-requests", "3", "--max-seconds", "60"});
  CFetraTestServer proxy(m_folder, "proxy", {"--max-requests", "3", "--max-seconds", "60"});
  ASSERT_GT(origin.Port(), 0) << origin.Output();
  ASSERT_GT(proxy.Port(), 0) << proxy.Output();
  const std::string proxied = "CXMLHttpRequest::DoServerXMLHTTPRequest2 Error:\r\nCreateInstance failed";
  const std::string plain = "CXMLHttpRequest::DoXMLHTTPRequest Error:\r\nCreateInstance failed";
  const struct {
    bool withProxy;
    int handlesThatFail;
    bool written;
    std::vector<std::string> shown;
  } cases[] = {
      {true, 1, true, {proxied}},
      {true, 2, false, {proxied, plain}},
      {false, 1, false, {plain}},
  };
  const std::string target = m_folder.PathOf("answer.txt");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.shown.size());
    std::filesystem::remove(target);
    std::vector<std::pair<std::string, std::string>> pairs = {{"--url", origin.Url("/post")},
                                                              {"--post-data", "x"}};
    if (row.withProxy) pairs.emplace_back("--proxy", "127.0.0.1:" + std::to_string(proxy.Port()));
    int failing = row.handlesThatFail;
    const FetraHandleMaker makeHandle = [&failing]() -> void* {
      return failing-- > 0 ? nullptr : curl_easy_init();
    };
    EXPECT_EQ(Post(OptionsOf(pairs), target, 20, makeHandle), row.written);
    EXPECT_EQ(m_shown, row.shown);
    EXPECT_EQ(std::filesystem::exists(target), row.written);
  }
  EXPECT_EQ(RecordLines(origin.PathOfLog()).size(), 1u);
  EXPECT_TRUE(proxy.Log().empty()) << "the plain request ignores the proxy";
}

TEST(FetraProxyTextTest, UserInformationIsMasked) {
  const struct {
    const char* proxy;
    const char* shown;
  } cases[] = {
      {"http://u:secret@h:8080", "http://***@h:8080"},
      {"u:secret@h:8080", "***@h:8080"},
      {"h:8080", "h:8080"},
      {"http://h:8080/a@b", "http://h:8080/a@b"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.proxy);
    EXPECT_EQ(CXMLHttpRequest::MaskProxyText(row.proxy), row.shown);
  }
}

// A proxy that refuses connections: the send step fails with libcurl's text, and the password
// appears nowhere in what the program writes.
TEST(FetraPostProgramTest, ARefusingProxyFailsTheSendAndKeepsThePasswordHidden) {
  CTempFolder folder("fetra-post-program");
  const std::string target = folder.PathOf("answer.txt");
  WriteWholeFile(target, "older answer");
  const CFetraRun run = RunFetra(folder,
                                 {"--url=http://127.0.0.1:9/post", "--post-data=x", "--proxy=127.0.0.1:9",
                                  "--proxy-user=u", "--target-path=" + target, "--req-timeout=5", "--hide"},
                                 60000, {"FETRA_PROXY_PASS=Pw-s3cret-77"});
  EXPECT_EQ(run.exitCode, 1);
  const std::string start =
      "CXMLHttpRequest::DoServerXMLHTTPRequest2 Error:\r\nException type: _com_error\r\nsend  failed\r\n";
  const size_t at = run.errors.find(start);
  ASSERT_NE(at, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("127.0.0.1", at + start.size()), std::string::npos) << "libcurl's text follows";
  EXPECT_EQ(run.errors.find("Pw-s3cret-77"), std::string::npos);
  EXPECT_EQ(run.output.find("Pw-s3cret-77"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(target), "older answer");
}

}  // namespace
