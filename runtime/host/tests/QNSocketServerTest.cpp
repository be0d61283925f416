// QNSocketServerTest.cpp - the server on a free loopback port over a temporary document root.
#include "host/server/QNSocketServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/tests/support/LogCapture.h"
#include "foundation/text/RegexKit.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketRequest.h"
#include "host/server/QNWorkItems.h"
#include "host/server/ServerLimits.h"
#include "host/tests/HostTestClient.h"
#include "platform/net/TcpServer.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Whether the whole text matches the Perl-style pattern.
bool MatchesWhole(const std::string& text, const std::string& pattern) {
  CRegex expression;
  return expression.Compile("^(?:" + pattern + ")\\z") && expression.Matches(text);
}

std::string Gunzip(const std::string& packed) {
  z_stream stream{};
  if (inflateInit2(&stream, 31) != Z_OK) return {};
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

class QNSocketServerTest : public testing::Test {
protected:
  void SetUp() override {
    ServerSettings() = CQNServerSettings();
    ResetFileServingState();
    SetRequestHost(nullptr);
    CQNSStore::RemoveIfPresent("CATALOG");
    CQNSStore::RemoveIfPresent("MIMETYPE");
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", m_root.Path()));
    ASSERT_TRUE(CQNSStore::SetBool("CATALOG.CDSOCKETMODE", true));
    ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 2));
  }
  void TearDown() override {
    m_server.reset();
    SetRequestHost(nullptr);
    CQNSStore::RemoveIfPresent("CATALOG");
    CQNSStore::RemoveIfPresent("MIMETYPE");
    ResetFileServingState();
    ConfigureAccessLog(false, "");
  }

  int StartServer(int port = 0) {
    m_server = std::make_unique<QNSocketServer>();
    m_server->SetPort(port);
    if (m_server->Start() != 0) return -1;
    return m_server->GetPort();
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(m_root.PathOf(name), std::ios::binary) << content;
  }

  // One request on a fresh connection; the answer up to the server's close.
  std::string Exchange(const std::string& request, int timeoutMs = 5000) {
    CRawClient client(m_server->GetPort());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(client.Send(request));
    bool closed = false;
    std::string answer = client.ReadUntilClosed(timeoutMs, closed);
    EXPECT_TRUE(closed) << "the server kept the connection: " << answer;
    return answer;
  }

  CLogCapture m_log{"host-server-log"};
  CTempFolder m_root{"host-server-root"};
  std::unique_ptr<QNSocketServer> m_server;
};

TEST_F(QNSocketServerTest, StartWritesItsLinesAndThePortBound) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 0));
  const int port = StartServer();
  ASSERT_GT(port, 0);
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.PORT", stored));
  EXPECT_EQ(stored, std::to_string(port));
  const std::string log = m_log.Text();
  const std::string lines[] = {"[SOCKETSERVER: singlethread mode: 1, active thread(s)]\n",
                               "[SOCKETSERVER: listening on port: " + std::to_string(port) + "]\n",
                               "[CWorkQueue: 6 worker thread(s) created.]\n",
                               "[CWorkQueue: 1 worker thread(s) created.]\n",
                               "[SOCKETSERVER: server ready]\n"};
  size_t at = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << log;
    at = found + line.size();
  }
}

TEST_F(QNSocketServerTest, TakenPortMovesToTheNextFreeOne) {
  int taken = 0;
  const int holder = OpenTcpListener(false, 0, taken);
  ASSERT_GE(holder, 0);
  const int port = StartServer(taken);
  CloseSocket(holder);
  ASSERT_GT(port, taken);
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.PORT", stored));
  EXPECT_EQ(stored, std::to_string(port));
}

TEST_F(QNSocketServerTest, RestartTakesItsPortBackWhileOldConnectionsLinger) {
  const int port = StartServer();
  ASSERT_GT(port, 0);
  // The server closes first, so its end of the connection lingers in TIME_WAIT.
  (void)Exchange("GET /missing.gif HTTP/1.1\r\n\r\n");
  m_server.reset();
  EXPECT_EQ(StartServer(port), port);
}

TEST_F(QNSocketServerTest, PortZeroOutsideCdAndServerOnlyModeListensNowhere) {
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.CDSOCKETMODE", false));
  EXPECT_EQ(StartServer(0), -1);
  EXPECT_FALSE(m_server->IsRunning());
  EXPECT_EQ(m_log.Text().find("listening on port"), std::string::npos);
  EXPECT_FALSE(CQNSStore::Exists("CATALOG.PORT"));
}

TEST_F(QNSocketServerTest, MissingFileAnswers404ExactlyAndIsLogged) {
  const std::string logFile = m_root.PathOf("access.log");
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.LOGGING.ENABLE_DEF", true));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.LOGGING.FILE_DEF", logFile));
  ASSERT_GT(StartServer(), 0);
  const std::string answer = Exchange("GET /missing.gif HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string expected(
      "HTTP/1\\.1 404 Not Found\r\n"
      "Date: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT\r\n"
      "Content-Type: text/plain\r\nContent-Length: 32\r\nConnection: close\r\n"
      "Cache-Control: public, max-age=3600\r\n\r\n"
      "404 Not Found\r\nURL: /missing\\.gif");
  EXPECT_TRUE(MatchesWhole(answer, expected)) << answer;
  std::ifstream file(logFile);
  std::string line, extra;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_FALSE(std::getline(file, extra));
  const std::string logLine(
      "^127\\.0\\.0\\.1 - - \\[\\d\\d/[A-Z][a-z]{2}/\\d{4}:\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\\] "
      "\"GET /missing\\.gif HTTP/1\\.1\" 404 -$");
  EXPECT_TRUE(MatchesWhole(line, logLine)) << line;
}

TEST_F(QNSocketServerTest, StaticAnswers) {
  ASSERT_EQ(0, mkdir(m_root.PathOf("pages").c_str(), 0700));
  std::string large;
  for (int i = 0; large.size() < 20000; ++i) large += "line " + std::to_string(i) + " of a large page\n";
  WriteFile("big.css", large);
  WriteFile("small.css", std::string(100, 'x'));
  WriteFile("plain.txt", large);
  // Lengths are 64-bit: a sparse file above 4 GiB is announced with its full size.
  WriteFile("huge.bin", "");
  ASSERT_EQ(0, truncate(m_root.PathOf("huge.bin").c_str(), 5368709120LL));
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE.CSS.TYPE", "text/css"));
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE.CSS.GZIP_ENCODING", "true"));
  ASSERT_GT(StartServer(), 0);
  const std::string gzip = "Accept-Encoding: gzip, deflate\r\n";
  struct CCase {
    const char* why;
    std::string request;
    const char* statusLine;
    std::vector<std::string> headerParts;  // each must occur in the header
    std::string body;                      // expected body after decompression
    bool compressed;
  } cases[] = {
      {"PUT is refused",
       "PUT /missing.gif HTTP/1.1\r\n\r\n",
       "HTTP/1.1 403 Forbidden",
       {},
       "403 Forbidden\r\nURL: /missing.gif",
       false},
      {"folder without slash",
       "GET /pages?a=1 HTTP/1.1\r\n\r\n",
       "HTTP/1.1 301 Moved Permanently",
       {"\r\nLocation: /pages/?a=1\r\n"},
       "Redirect to /pages/",
       false},
      {"large file, gzip allowed",
       "GET /big.css HTTP/1.1\r\n" + gzip + "\r\n",
       "HTTP/1.1 200 OK",
       {"\r\nContent-Encoding: gzip\r\n", "\r\nContent-Type: text/css\r\n",
        "\r\nLast-Modified: ", "\r\nExpires: "},
       large,
       true},
      {"small file stays plain",
       "GET /small.css HTTP/1.1\r\n" + gzip + "\r\n",
       "HTTP/1.1 200 OK",
       {"\r\nContent-Length: 100\r\n"},
       std::string(100, 'x'),
       false},
      {"small file answered in place, with its extension's type",
       "GET /small.css HTTP/1.1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"\r\nContent-Type: text/css\r\n", "\r\nContent-Length: 100\r\n"},
       std::string(100, 'x'),
       false},
      {"extension without gzip setting",
       "GET /plain.txt HTTP/1.1\r\n" + gzip + "\r\n",
       "HTTP/1.1 200 OK",
       {"\r\nContent-Type: text/plain\r\n", "\r\nCache-Control: public, max-age=600\r\n"},
       large,
       false},
      {"climbing out of the root",
       "GET /%2e%2e/%2e%2e/etc/hostname HTTP/1.1\r\n\r\n",
       "HTTP/1.1 404 Not Found",
       {},
       "404 Not Found\r\nURL: /%2e%2e/%2e%2e/etc/hostname",
       false},
      {"two leading separators",
       "GET //etc/hostname HTTP/1.1\r\n\r\n",
       "HTTP/1.1 404 Not Found",
       {},
       "404 Not Found\r\nURL: //etc/hostname",
       false},
      {"file above 4 GiB",
       "HEAD /huge.bin HTTP/1.1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"\r\nContent-Length: 5368709120\r\n"},
       "",
       false},
      {"backslashes and dots",
       "GET /pages\\..\\..\\small.css HTTP/1.1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {},
       std::string(100, 'x'),
       false},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    std::string header, body;
    SplitAnswer(Exchange(row.request), header, body);
    EXPECT_EQ(header.substr(0, header.find("\r\n")), row.statusLine) << header;
    for (const std::string& part : row.headerParts)
      EXPECT_NE(header.find(part), std::string::npos) << part << header;
    EXPECT_EQ(header.find("Content-Encoding") != std::string::npos, row.compressed) << header;
    EXPECT_EQ(row.compressed ? Gunzip(body) : body, row.body);
  }
}

TEST_F(QNSocketServerTest, ServerOnlyModeServesOnlyPermittedFolders) {
  // The document root is the program folder, which is never permitted as a whole.
  const CLunexString previous = CRuntimeContext::Instance().GetDirectory(false);
  CRuntimeContext::Instance().SetProgramFolder(m_root.Path());
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", ""));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.AUTOSTARTINTERNETSERVER", true));
  WriteFile("a.txt", "AAAA");
  CTempFolder media("host-server-media");
  std::ofstream(media.PathOf("b.txt")) << "BBBB";
  ASSERT_TRUE(AddVirtualDirectory("/media", media.Path()));
  const int port = StartServer();
  CRuntimeContext::Instance().SetProgramFolder(previous);
  ASSERT_GT(port, 0);
  std::string header, body;
  SplitAnswer(Exchange("GET /a.txt HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 22), "HTTP/1.1 403 Forbidden");
  SplitAnswer(Exchange("GET /media/b.txt HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(body, "BBBB");
}

TEST_F(QNSocketServerTest, LinkOutOfTheRootIsNotFollowed) {
  CTempFolder outside("host-server-outside");
  std::ofstream(outside.PathOf("secret.txt")) << "secret";
  ASSERT_EQ(0, symlink(outside.PathOf("secret.txt").c_str(), m_root.PathOf("link.txt").c_str()));
  // A sibling folder whose name starts with the root's is outside it too.
  const std::string sibling = m_root.Path() + "2";
  ASSERT_EQ(0, mkdir(sibling.c_str(), 0700));
  std::ofstream(sibling + "/x.txt") << "x";
  ASSERT_GT(StartServer(), 0);
  const std::string siblingUrl = "/../" + sibling.substr(sibling.rfind('/') + 1) + "/x.txt";
  for (const std::string& url : {std::string("/link.txt"), siblingUrl}) {
    SCOPED_TRACE(url);
    const std::string answer = Exchange("GET " + url + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(answer.find("secret"), std::string::npos);
  }
  std::remove(m_root.PathOf("link.txt").c_str());
  std::remove((sibling + "/x.txt").c_str());
  rmdir(sibling.c_str());
}

// The server keeps small files' contents between requests; every change of a file on the way
// shows in the next answer, even one that keeps the size and the write time: the file written
// anew in place, replaced by another file, turned into a link out of the root or removed, or a
// folder on its way turned into a link out.
TEST_F(QNSocketServerTest, KeptFileContentsFollowEveryChangeOfTheFile) {
  CTempFolder outside("host-server-kept-outside");
  std::ofstream(outside.PathOf("secret.txt")) << "SECRET!!";
  ASSERT_EQ(0, mkdir(outside.PathOf("sub").c_str(), 0755));
  std::ofstream(outside.PathOf("sub/inner.txt")) << "SECRET!!";
  ASSERT_EQ(0, mkdir(m_root.PathOf("sub").c_str(), 0755));
  const std::vector<std::string> names = {"inplace.txt",   "renamed.txt", "linked.txt",
                                          "sub/inner.txt", "removed.txt", "unchanged.txt"};
  for (const std::string& name : names) WriteFile(name, "old:" + name.substr(0, 4));
  // Contents are kept only once the file's times lie far enough back that a later write shows.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  ASSERT_GT(StartServer(), 0);
  auto get = [this](const std::string& name) {
    std::string header;
    std::string body;
    SplitAnswer(Exchange("GET /" + name + " HTTP/1.1\r\n\r\n"), header, body);
    return header.substr(0, header.find("\r\n")) + "|" + body;
  };
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names)
      EXPECT_EQ(get(name), "HTTP/1.1 200 OK|old:" + name.substr(0, 4)) << name;
  }
  // The second round was answered from the kept contents: the file is not opened for them.
  CLunexString fullPath;
  int opened = -1;
  std::shared_ptr<const CQNKeptFile> kept;
  ASSERT_EQ(ResolveRequestPath("/unchanged.txt", false, fullPath, nullptr, nullptr, &opened, &kept),
            EQNPathKind::File);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->content, "old:unch");
  EXPECT_EQ(opened, -1);

  // Same size and the same write time as before: only the change time and the inode tell.
  auto writeKeepingTime = [](const std::string& path, const std::string& content) {
    struct stat before {};
    ASSERT_EQ(0, stat(path.c_str(), &before));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  };
  writeKeepingTime(m_root.PathOf("inplace.txt"), "new:inpl");
  const std::string replacement = m_root.PathOf("replacement.tmp");
  WriteFile("replacement.tmp", "new:rena");
  {
    struct stat old {};
    ASSERT_EQ(0, stat(m_root.PathOf("renamed.txt").c_str(), &old));
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, replacement.c_str(), times, 0));
  }
  ASSERT_EQ(0, std::rename(replacement.c_str(), m_root.PathOf("renamed.txt").c_str()));
  ASSERT_EQ(0, std::remove(m_root.PathOf("linked.txt").c_str()));
  ASSERT_EQ(0, symlink(outside.PathOf("secret.txt").c_str(), m_root.PathOf("linked.txt").c_str()));
  ASSERT_EQ(0, std::rename(m_root.PathOf("sub").c_str(), m_root.PathOf("sub.old").c_str()));
  ASSERT_EQ(0, symlink(outside.PathOf("sub").c_str(), m_root.PathOf("sub").c_str()));
  ASSERT_EQ(0, std::remove(m_root.PathOf("removed.txt").c_str()));
  const struct {
    const char* name;
    const char* answer;
  } after[] = {
      {"inplace.txt", "HTTP/1.1 200 OK|new:inpl"}, {"renamed.txt", "HTTP/1.1 200 OK|new:rena"},
      {"linked.txt", "HTTP/1.1 404 Not Found"},    {"sub/inner.txt", "HTTP/1.1 404 Not Found"},
      {"removed.txt", "HTTP/1.1 404 Not Found"},   {"unchanged.txt", "HTTP/1.1 200 OK|old:unch"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& row : after) {
      const std::string answer = get(row.name);
      EXPECT_EQ(answer.substr(0, answer.find('|')),
                std::string(row.answer).substr(0, std::string(row.answer).find('|')))
          << row.name;
      if (std::string(row.answer).find('|') != std::string::npos) {
        EXPECT_EQ(answer, row.answer) << row.name;
      }
      EXPECT_EQ(answer.find("SECRET"), std::string::npos) << row.name;
    }
  }
  std::remove(m_root.PathOf("sub").c_str());
}

// A file too large to keep goes out from its descriptor: each request sends the file as it is
// then, with the length and bytes of that moment, and a HEAD sends the header alone.
TEST_F(QNSocketServerTest, AFileSentFromItsDescriptorIsTheFileOfEachRequest) {
  WriteFile("large.bin", std::string(100000, 'a'));
  ASSERT_GT(StartServer(), 0);
  auto get = [this](const std::string& method) {
    std::string header, body;
    SplitAnswer(Exchange(method + " /large.bin HTTP/1.1\r\n\r\n"), header, body);
    const size_t length = header.find("\r\nContent-Length: ");
    return header.substr(0, header.find("\r\n")) + "|" +
           (length == std::string::npos
                ? ""
                : header.substr(length + 18, header.find("\r\n", length + 2) - length - 18)) +
           "|" + body;
  };
  EXPECT_EQ(get("GET"), "HTTP/1.1 200 OK|100000|" + std::string(100000, 'a'));
  WriteFile("large.bin", std::string(100000, 'b'));
  EXPECT_EQ(get("GET"), "HTTP/1.1 200 OK|100000|" + std::string(100000, 'b'));
  WriteFile("large.bin", std::string(70000, 'c'));
  EXPECT_EQ(get("GET"), "HTTP/1.1 200 OK|70000|" + std::string(70000, 'c'));
  EXPECT_EQ(get("HEAD"), "HTTP/1.1 200 OK|70000|");
}

// A peer that goes away while a file goes out from its descriptor only ends its own connection:
// the send fails, and no signal ends the process (a plain send says so itself; this one cannot).
TEST_F(QNSocketServerTest, APeerThatGoesAwayDuringAFileFromItsDescriptorEndsOnlyItsConnection) {
  WriteFile("picture.png", std::string(1048576, 'p'));
  ASSERT_GT(StartServer(), 0);
  for (int peer = 0; peer < 12; ++peer) {
    SCOPED_TRACE(peer);
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    const int small = 4096;
    ASSERT_EQ(0, setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small)));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_server->GetPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    std::string requests;
    for (int i = 0; i < 3; ++i) requests += "GET /picture.png HTTP/1.1\r\nConnection: keep-alive\r\n\r\n";
    ASSERT_EQ(send(client, requests.data(), requests.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(requests.size()));
    char some[100];
    EXPECT_GT(recv(client, some, sizeof(some), 0), 0);
    // Every other peer resets the connection instead of closing it.
    if (peer % 2 == 1) {
      const linger reset{1, 0};
      ASSERT_EQ(0, setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset)));
    }
    close(client);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string answer = Exchange("GET /picture.png HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
  EXPECT_EQ(answer.size() - answer.find("\r\n\r\n") - 4, 1048576u);
}

// A host that answers catalogue requests with their body and counts the sessions it was asked for.
class CEchoHost : public IQNRequestHost {
public:
  bool ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) override {
    std::lock_guard<std::mutex> guard(lock);
    kinds.push_back(kind);
    bodies.push_back(request.GetBody());
    // The file-request reply goes out exactly as the host wrote it.
    if (request.GetPath() == "/quin")
      request.SetRawResponse("HTTP/1.0 200 OK\r\nContent-length: 3\r\n\r\n" + request.GetBody());
    else
      request.SetResponse("echo:" + request.GetBody(), "text/plain", "", "");
    return true;
  }
  bool RunTemplateFunction(const CLunexString& name, const CLunexString& content,
                           QNSocketRequest& /*request*/, CLunexString& result) override {
    result = name + "(" + content + ")";
    return true;
  }
  unsigned GetSessionCount() override { return 0; }

  std::mutex lock;
  std::vector<EQNHostRequestKind> kinds;
  std::vector<std::string> bodies;
};

// The status lines of the answers in what a connection received, and the body of the last.
std::vector<std::string> SplitAnswers(const std::string& received, std::string& lastBody) {
  std::vector<std::string> statusLines;
  std::string rest = received;
  lastBody.clear();
  while (!rest.empty()) {
    std::string header;
    SplitAnswer(rest, header, lastBody);
    statusLines.push_back(header.substr(0, header.find("\r\n")));
    const size_t lengthAt = header.find("Content-Length: ");
    const size_t length =
        lengthAt == std::string::npos ? lastBody.size() : std::stoul(header.substr(lengthAt + 16));
    rest = lastBody.substr(std::min(length, lastBody.size()));
    lastBody.resize(std::min(length, lastBody.size()));
  }
  return statusLines;
}

// Every row goes over a connection of its own; a refused request is answered and then the
// connection closes, so nothing after it, least of all a request hidden in its body, is answered.
TEST_F(QNSocketServerTest, MalformedRequestsOverRawSockets) {
  WriteFile("a.txt", "AAAA");
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.SOCKET_TIMEOUT", 1));
  CEchoHost host;
  SetRequestHost(&host);
  ASSERT_GT(StartServer(), 0);
  const std::string get = "GET /a.txt HTTP/1.1\r\nConnection: keep-alive\r\n\r\n";
  const std::string hidden = "GET /a.txt HTTP/1.1\r\n\r\n";
  char hiddenSize[8];
  std::snprintf(hiddenSize, sizeof(hiddenSize), "%zx", hidden.size());
  const std::string echoHidden = "echo:" + hidden;
  struct CCase {
    const char* why;
    std::string bytes;
    std::vector<std::string> statusLines;  // one per answer, in order; none: closed without answer
    std::string lastBody;
  } cases[] = {
      {"leading blank lines", "\r\n\r\n  \r\nGET /a.txt HTTP/1.1\r\n\r\n", {"HTTP/1.1 200 OK"}, "AAAA"},
      {"unknown method", "FOO /x HTTP/1.1\r\n\r\n", {"HTTP/1.1 403 Forbidden"}, "403 Forbidden\r\nURL: /x"},
      {"header line without colon",
       "GET /a.txt HTTP/1.1\r\nno colon here\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /a.txt"},
      {"folded header line",
       "GET /a.txt HTTP/1.1\r\nX-A: 1\r\n  folded\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /a.txt"},
      {"blank before the colon",
       "GET /a.txt HTTP/1.1\r\nHost : x\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /a.txt"},
      {"request line without end",
       std::string(20000, 'a'),
       {"HTTP/1.1 414 Request-URI Too Long"},
       "414 Request-URI Too Long\r\nURL: "},
      {"target over the limit",
       "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
       {"HTTP/1.1 414 Request-URI Too Long"},
       "414 Request-URI Too Long\r\nURL: "},
      {"head over the limit",
       "GET /a.txt HTTP/1.1\r\nX-Fill: " + std::string(40000, 'b') + "\r\n\r\n",
       {"HTTP/1.1 431 Request Header Fields Too Large"},
       "431 Request Header Fields Too Large\r\nURL: "},
      {"unsupported version",
       "GET /a.txt HTTP/9.9\r\n\r\n",
       {"HTTP/1.1 505 HTTP Version Not Supported"},
       "505 HTTP Version Not Supported\r\nURL: /a.txt"},
      {"no version at all",
       "GET /a.txt FOO/1.1\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /a.txt"},
      {"a later minor version reads as 1.1", "GET /a.txt HTTP/1.7\r\n\r\n", {"HTTP/1.1 200 OK"}, "AAAA"},
      {"tabs and runs of blanks part the request line",
       "GET\t/a.txt \t HTTP/1.1\r\n\r\n",
       {"HTTP/1.1 200 OK"},
       "AAAA"},
      // Idle connections close without an answer: a browser's spare one, and a kept-alive one.
      {"nothing sent", "", {}, ""},
      {"blank lines only", "\r\n\r\n", {}, ""},
      {"kept alive, nothing more", get, {"HTTP/1.1 200 OK"}, "AAAA"},
      {"body never completes",
       "POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc",
       {"HTTP/1.1 408 Request Timeout"},
       "408 Request Timeout\r\nURL: "},
      {"request line alone", "GARBAGE\r\n\r\n", {"HTTP/1.1 400 Bad Request"}, "400 Bad Request\r\nURL: "},
      {"negative length",
       "POST /x HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"huge length",
       "POST /x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
       {"HTTP/1.1 413 Request Entity Too Large"},
       "413 Request Entity Too Large\r\nURL: /x"},
      {"two lengths that differ, a request behind the shorter",
       "POST /x HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: " + std::to_string(hidden.size()) +
           "\r\n\r\n" + hidden,
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"the same length twice",
       "POST /x HTTP/1.1\r\nContent-Length: 3, 3\r\nContent-Length: 3\r\n\r\nabc",
       {"HTTP/1.1 200 OK"},
       "echo:abc"},
      {"length and chunked, a request in the chunks",
       "POST /x HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden,
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"chunked body with an extension and a trailer",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;name=v\r\nde\r\n0\r\nX-T: "
       "1\r\n\r\n",
       {"HTTP/1.1 200 OK"},
       "echo:abcde"},
      {"a request inside a chunk is body",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(hiddenSize) + "\r\n" + hidden +
           "\r\n0\r\n\r\n",
       {"HTTP/1.1 200 OK"},
       echoHidden},
      {"kept-alive chunked body, then a request",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n1\r\nz\r\n0\r\n\r\n" +
           hidden,
       {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
       "AAAA"},
      {"chunked after another coding",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
       {"HTTP/1.1 501 Not Implemented"},
       "501 Not Implemented\r\nURL: /x"},
      {"chunked not the last coding",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n0\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"chunk size that is not hexadecimal",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + hidden,
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"chunk without its line end",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /x"},
      {"chunk above the body limit",
       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFF\r\n",
       {"HTTP/1.1 413 Request Entity Too Large"},
       "413 Request Entity Too Large\r\nURL: /x"},
      {"a refused request hides what follows",
       "GET /a.txt HTTP/1.1\r\nbad line\r\n\r\n" + hidden,
       {"HTTP/1.1 400 Bad Request"},
       "400 Bad Request\r\nURL: /a.txt"},
      {"two requests in one write",
       get + "GET /a.txt HTTP/1.1\r\n\r\n",
       {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
       "AAAA"},
  };
  // All rows are sent first and read afterwards: the rows that wait for a time-out wait together.
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<CRawClient>> clients;
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    clients.push_back(std::make_unique<CRawClient>(m_server->GetPort()));
    ASSERT_TRUE(clients.back()->IsConnected());
    ASSERT_TRUE(clients.back()->Send(row.bytes));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CCase& row = cases[i];
    SCOPED_TRACE(row.why);
    bool closed = false;
    const std::string answer = clients[i]->ReadUntilClosed(10000, closed);
    EXPECT_TRUE(closed);
    std::string body;
    EXPECT_EQ(SplitAnswers(answer, body), row.statusLines) << answer;
    EXPECT_EQ(body, row.lastBody);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // The host saw exactly the bodies of the requests it answered: none cut out of another.
  std::lock_guard<std::mutex> guard(host.lock);
  EXPECT_EQ(host.bodies.size(), 4u);
}

TEST_F(QNSocketServerTest, ManyIdleConnectionsStillLeaveRoomForARequest) {
  WriteFile("a.txt", "AAAA");
  ASSERT_GT(StartServer(), 0);
  std::vector<std::unique_ptr<CRawClient>> idle;
  for (int i = 0; i < 70; ++i) {
    idle.push_back(std::make_unique<CRawClient>(m_server->GetPort()));
    ASSERT_TRUE(idle.back()->IsConnected());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string answer = Exchange("GET /a.txt HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
  EXPECT_EQ(answer.substr(answer.size() - 4), "AAAA");
}

// A full server makes room by closing the connection that has waited longest, but one that has
// just arrived is spared a moment to send its head: the first request is answered, and the next
// connection is taken once it is done.
TEST_F(QNSocketServerTest, AFullServerSparesAConnectionThatHasJustArrived) {
  WriteFile("a.txt", "AAAA");
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 1));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.MAX_CONNECTIONS", 1));
  ASSERT_GT(StartServer(), 0);
  CRawClient first(m_server->GetPort());
  ASSERT_TRUE(first.IsConnected());
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  CRawClient second(m_server->GetPort());
  ASSERT_TRUE(second.IsConnected());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::string request = "GET /a.txt HTTP/1.1\r\nConnection: close\r\n\r\n";
  for (CRawClient* client : {&first, &second}) {
    ASSERT_TRUE(client->Send(request));
    bool closed = false;
    const std::string answer = client->ReadUntilClosed(5000, closed);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK") << answer;
    EXPECT_TRUE(closed);
  }
}

// With several workers the open connections are shared out among several loops, so small files
// are answered on more than one thread at once; one worker keeps a single loop. Each answer's log
// line names the thread that served it.
TEST_F(QNSocketServerTest, SeveralWorkersAnswerSmallFilesOnSeveralThreads) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor runs one loop";
  WriteFile("a.txt", "AAAA");
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.SOCKETSERVER.LOG_FILE_REQUESTS", true));
  struct CCase {
    int workers;
    size_t fewestThreads, mostThreads;
  } cases[] = {{1, 1, 1}, {4, 2, 4}};
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.workers);
    ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", row.workers));
    ASSERT_GT(StartServer(), 0);
    const size_t logStart = m_log.Text().size();
    // Every connection is open before any asks, so each is held by the loop that took it.
    std::vector<std::unique_ptr<CRawClient>> clients;
    for (int i = 0; i < 8; ++i) {
      clients.push_back(std::make_unique<CRawClient>(m_server->GetPort()));
      ASSERT_TRUE(clients.back()->IsConnected());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& client : clients)
      ASSERT_TRUE(client->Send("GET /a.txt HTTP/1.1\r\nConnection: close\r\n\r\n"));
    for (const auto& client : clients) {
      bool closed = false;
      const std::string answer = client->ReadUntilClosed(5000, closed);
      EXPECT_TRUE(closed);
      EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
      EXPECT_EQ(answer.substr(answer.size() < 4 ? 0 : answer.size() - 4), "AAAA");
    }
    const std::string log = m_log.Text().substr(logStart);
    std::set<std::string> threads;
    size_t answered = 0;
    for (size_t at = log.find("[SOCKETSERVER: file req.: "); at != std::string::npos;
         at = log.find("[SOCKETSERVER: file req.: ", at + 1)) {
      ++answered;
      const size_t thread = log.find(", thread ", at);
      ASSERT_NE(thread, std::string::npos);
      threads.insert(log.substr(thread, log.find(',', thread + 9) - thread));
    }
    EXPECT_EQ(answered, 8U) << log;
    EXPECT_GE(threads.size(), row.fewestThreads) << log;
    EXPECT_LE(threads.size(), row.mostThreads) << log;
    m_server.reset();
  }
}

TEST_F(QNSocketServerTest, APeerThatDoesNotReadItsAnswersHoldsUpNobody) {
  WriteFile("a.txt", "AAAA");
  std::string middle;
  for (int i = 0; middle.size() < 60000; ++i) middle += "row " + std::to_string(i) + "\n";
  WriteFile("middle.txt", middle);
  ASSERT_GT(StartServer(), 0);
  // Far more answer bytes than the socket buffers hold, asked for at once and not read yet.
  constexpr int kRequests = 150;
  std::string pipelined;
  for (int i = 0; i < kRequests; ++i)
    pipelined += "GET /middle.txt HTTP/1.1\r\n" +
                 std::string(i + 1 < kRequests ? "Connection: keep-alive\r\n" : "") + "\r\n";
  CRawClient greedy(m_server->GetPort());
  ASSERT_TRUE(greedy.IsConnected());
  ASSERT_TRUE(greedy.Send(pipelined));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string answer = Exchange("GET /a.txt HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.substr(answer.size() - 4), "AAAA");
  bool closed = false;
  const std::string all = greedy.ReadUntilClosed(20000, closed);
  EXPECT_TRUE(closed);
  size_t answers = 0, bodies = 0;
  for (size_t at = all.find("HTTP/1.1 200 OK\r\n"); at != std::string::npos;
       at = all.find("HTTP/1.1 200 OK\r\n", at + 1))
    ++answers;
  for (size_t at = all.find(middle); at != std::string::npos; at = all.find(middle, at + middle.size()))
    ++bodies;
  EXPECT_EQ(answers, static_cast<size_t>(kRequests));
  EXPECT_EQ(bodies, static_cast<size_t>(kRequests)) << "every answer arrives whole and in order";
}

// A worker sends what the socket takes at once and leaves the rest to the connection's loop, so
// a peer that does not read its large answers never keeps the one free worker from the next
// request that needs it.
TEST_F(QNSocketServerTest, APeerThatDoesNotReadLargeAnswersHoldsNoWorker) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 1));
  std::string large;
  for (int i = 0; large.size() < 200000; ++i) large += "line " + std::to_string(i) + "\n";
  WriteFile("large.txt", large);
  ASSERT_GT(StartServer(), 0);
  // Far more answer bytes than the socket buffers hold; each answer goes out from the file as far
  // as the socket takes it, the rest once the socket is writable again.
  constexpr int kRequests = 40;
  std::string pipelined;
  for (int i = 0; i < kRequests; ++i)
    pipelined += "GET /large.txt HTTP/1.1\r\n" +
                 std::string(i + 1 < kRequests ? "Connection: keep-alive\r\n" : "") + "\r\n";
  CRawClient greedy(m_server->GetPort());
  ASSERT_TRUE(greedy.IsConnected());
  ASSERT_TRUE(greedy.Send(pipelined));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto asked = std::chrono::steady_clock::now();
  const std::string answer = Exchange("GET /large.txt HTTP/1.1\r\n\r\n");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
  EXPECT_EQ(answer.substr(answer.size() < large.size() ? 0 : answer.size() - large.size()), large);
  bool closed = false;
  const std::string all = greedy.ReadUntilClosed(20000, closed);
  EXPECT_TRUE(closed);
  size_t bodies = 0;
  for (size_t at = all.find(large); at != std::string::npos; at = all.find(large, at + large.size()))
    ++bodies;
  EXPECT_EQ(bodies, static_cast<size_t>(kRequests)) << "every answer arrives whole and in order";
}

// A catalogue host that takes its time: the body "<name>:<milliseconds>" is handled after that
// many milliseconds and answered with a large body of its own (larger than a socket takes at
// once), so that requests queue for pool B and their answers are sent in several steps.
class CSlowCatalogueHost : public CEchoHost {
public:
  static std::string AnswerOf(const std::string& name) {
    std::string answer = name + "\n";
    for (int line = 0; answer.size() < 600000; ++line)
      answer += name + " line " + std::to_string(line) + "\n";
    return answer;
  }
  bool ExecuteHostRequest(EQNHostRequestKind /*kind*/, QNSocketRequest& request) override {
    const std::string body = request.GetBody();
    const std::string name = body.substr(0, body.find(':'));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(body.substr(body.find(':') + 1))));
    {
      std::lock_guard<std::mutex> guard(lock);
      bodies.push_back(name);
    }
    request.SetResponse(AnswerOf(name), "text/plain", "", "");
    return true;
  }
};

std::string CataloguePost(const std::string& body, bool keepAlive) {
  return "POST /page HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         (keepAlive ? "Connection: keep-alive\r\n" : "") + "\r\n" + body;
}

// While catalogue requests wait for pool B, the connection loops send the answers pool B composed
// (note 7 of QNSocketServer.h): each arrives whole, in the order of its connection's requests,
// each connection's requests run in their order, and the last one's connection closes after it.
TEST_F(QNSocketServerTest, CatalogueAnswersQueuedBehindOthersArriveWholeAndInOrder) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 4));
  ASSERT_GT(StartServer(), 0);
  CSlowCatalogueHost host;
  SetRequestHost(&host);
  constexpr int kClients = 6;
  constexpr int kRequests = 3;
  std::vector<std::unique_ptr<CRawClient>> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.push_back(std::make_unique<CRawClient>(m_server->GetPort()));
    ASSERT_TRUE(clients.back()->IsConnected());
    std::string pipelined;
    for (int i = 0; i < kRequests; ++i) {
      // Appended one piece at a time: GCC 12 warns of a false overflow in the chain of operator+.
      std::string name = "c";
      name.append(std::to_string(client)).append("r").append(std::to_string(i)).append(":5");
      pipelined += CataloguePost(name, i + 1 < kRequests);
    }
    ASSERT_TRUE(clients.back()->Send(pipelined));
  }
  // Read one connection after the other: the others' answers wait in the server meanwhile.
  for (int client = 0; client < kClients; ++client) {
    SCOPED_TRACE(client);
    bool closed = false;
    std::string rest = clients[static_cast<size_t>(client)]->ReadUntilClosed(20000, closed);
    EXPECT_TRUE(closed);
    for (int i = 0; i < kRequests; ++i) {
      std::string header, body;
      SplitAnswer(rest, header, body);
      ASSERT_EQ(header.substr(0, header.find("\r\n")), "HTTP/1.1 200 OK") << rest.substr(0, 200);
      const std::string expected =
          CSlowCatalogueHost::AnswerOf("c" + std::to_string(client) + "r" + std::to_string(i));
      ASSERT_GE(body.size(), expected.size());
      EXPECT_TRUE(body.compare(0, expected.size(), expected) == 0) << "answer " << i;
      rest = body.substr(expected.size());
    }
    EXPECT_EQ(rest, "");
  }
  std::lock_guard<std::mutex> guard(host.lock);
  ASSERT_EQ(host.bodies.size(), static_cast<size_t>(kClients * kRequests));
  for (int client = 0; client < kClients; ++client) {
    std::vector<std::string> own;
    for (const std::string& name : host.bodies)
      if (name.compare(0, name.find('r'), "c" + std::to_string(client)) == 0) own.push_back(name);
    const std::string prefix = "c" + std::to_string(client) + "r";
    EXPECT_EQ(own, (std::vector<std::string>{prefix + "0", prefix + "1", prefix + "2"}));
  }
  SetRequestHost(nullptr);
}

// An answer left to the loop after a request that ran longer than the idle time-out still goes
// out: the time-out counts from the answer, not from the request's arrival.
TEST_F(QNSocketServerTest, AnAnswerAfterARequestLongerThanTheIdleTimeOutIsSent) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.SOCKET_TIMEOUT", 1));
  ASSERT_GT(StartServer(), 0);
  CSlowCatalogueHost host;
  SetRequestHost(&host);
  CRawClient slow(m_server->GetPort());
  CRawClient queued(m_server->GetPort());
  ASSERT_TRUE(slow.IsConnected() && queued.IsConnected());
  ASSERT_TRUE(slow.Send(CataloguePost("slow:2200", false)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(queued.Send(CataloguePost("queued:0", false)));
  for (auto [client, name] : {std::pair{&slow, "slow"}, std::pair{&queued, "queued"}}) {
    SCOPED_TRACE(name);
    bool closed = false;
    std::string header, body;
    SplitAnswer(client->ReadUntilClosed(10000, closed), header, body);
    EXPECT_TRUE(closed);
    EXPECT_EQ(header.substr(0, header.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_EQ(body, CSlowCatalogueHost::AnswerOf(name));
  }
  SetRequestHost(nullptr);
}

TEST_F(QNSocketServerTest, RequestsForTheRuntimeGoThroughItsHost) {
  WriteFile("t.html", "T");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.TEMPLATE_FUNCTIONS", "FILL OTHER"));
  ASSERT_GT(StartServer(), 0);
  // Without a host the runtime's requests fail as unknown ones, and a template call sends the file.
  EXPECT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1").substr(0, 22),
            "HTTP/1.1 404 Not Found");
  std::string header, body;
  SplitAnswer(Exchange("GET /t.html?exec=FILL HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(body, "T");
  CEchoHost host;
  SetRequestHost(&host);
  EXPECT_EQ(Exchange("POST /quin HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1"),
            "HTTP/1.0 200 OK\r\nContent-length: 3\r\n\r\na=1");
  SplitAnswer(Exchange("POST /page HTTP/1.1\r\nContent-Length: 3\r\n\r\nb=2"), header, body);
  EXPECT_EQ(body, "echo:b=2");
  SplitAnswer(Exchange("GET /t.html?exec=FILL HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(body, "FILL(T)");
  EXPECT_NE(header.find("Cache-Control: private, max-age=0\r\n"), std::string::npos) << header;
  // A function the settings do not name never runs.
  SplitAnswer(Exchange("GET /t.html?exec=EVAL HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(body, "T");
  EXPECT_NE(m_log.Text().find("template function not permitted: EVAL"), std::string::npos);
  // The internal request reaches the host as a POST of "/?" and the query.
  (new QNInternalWorkItem("sessionid=7&QNSUBMITEVENT=SESSION_TIMEOUT",
                          "sessionid=7&QNSUBMITEVENT=SESSION_TIMEOUT", m_server->GetPort()))
      ->DoWork(0);
  std::lock_guard<std::mutex> guard(host.lock);
  ASSERT_EQ(host.kinds.size(), 3u);
  EXPECT_EQ(host.kinds.back(), EQNHostRequestKind::CatalogueRequest);
  EXPECT_EQ(host.bodies.back(), "sessionid=7&QNSUBMITEVENT=SESSION_TIMEOUT");
  // Debugger requests stay closed unless switched on.
  SplitAnswer(Exchange("GET /ORBISK_DEBUGGER?step HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 22), "HTTP/1.1 404 Not Found");
}

// A host whose catalogue request stores a MIME type, as a catalogue's start script does.
class CMimeSettingHost : public CEchoHost {
public:
  bool ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) override {
    if (!CQNSStore::SetString("MIMETYPE.ABC.TYPE", "text/x-abc")) return false;
    return CEchoHost::ExecuteHostRequest(kind, request);
  }
};

// The connection loops serve files from the server's own copy of the MIME settings; a script
// that changes the settings is seen by the next file request.
TEST_F(QNSocketServerTest, MimeSettingsAScriptStoresServeTheNextFile) {
  WriteFile("a.abc", "A");
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE.GIF.TYPE", "image/gif"));
  ASSERT_GT(StartServer(), 0);
  CMimeSettingHost host;
  SetRequestHost(&host);
  std::string header, body;
  SplitAnswer(Exchange("GET /a.abc HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_NE(header.find("Content-Type: text/plain\r\n"), std::string::npos) << header;
  SplitAnswer(Exchange("POST /page HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1"), header, body);
  EXPECT_EQ(body, "echo:a=1");
  SplitAnswer(Exchange("GET /a.abc HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_NE(header.find("Content-Type: text/x-abc\r\n"), std::string::npos) << header;
  EXPECT_EQ(body, "A");
  SetRequestHost(nullptr);
}

// A loop answers from its own copy of the served folders: a virtual directory registered while the
// server runs (as a script registers one) is served from the next request on.
TEST_F(QNSocketServerTest, AVirtualDirectoryAddedWhileServingIsServedNext) {
  WriteFile("a.txt", "AAAA");
  CTempFolder media("host-server-later");
  std::ofstream(media.PathOf("b.txt")) << "BBBB";
  ASSERT_GT(StartServer(), 0);
  std::string header, body;
  SplitAnswer(Exchange("GET /a.txt HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(body, "AAAA");
  SplitAnswer(Exchange("GET /later/b.txt HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 22), "HTTP/1.1 404 Not Found") << header;
  ASSERT_TRUE(AddVirtualDirectory("/later", media.Path()));
  SplitAnswer(Exchange("GET /later/b.txt HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 15), "HTTP/1.1 200 OK") << header;
  EXPECT_EQ(body, "BBBB");
}

std::atomic<int> g_cleanUps{0};
std::atomic<bool> g_cleanUpsOnPoolB{true};
std::atomic<QNSocketServer*> g_cleanedServer{nullptr};

void CountCleanUp() {
  ++g_cleanUps;
  QNSocketServer* server = g_cleanedServer;
  if (server == nullptr || !server->GetPoolB().IsWorkerThread()) g_cleanUpsOnPoolB = false;
}

// Idle sessions and their pages time out in every mode, not in server-only mode alone; the
// clean-up runs on the thread of catalogue requests, the only one that may stop sessions.
TEST_F(QNSocketServerTest, TheCleanUpRunsInWindowModeToo) {
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.CLEANUP_TIMER", 0));
  m_server = std::make_unique<QNSocketServer>();
  m_server->SetPort(0);
  g_cleanedServer = m_server.get();
  SetServerCleanUp(&CountCleanUp);
  ASSERT_EQ(m_server->Start(), 0);
  for (int i = 0; i < 200 && g_cleanUps < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  m_server.reset();
  SetServerCleanUp(nullptr);
  g_cleanedServer = nullptr;
  EXPECT_GE(g_cleanUps, 1);
  EXPECT_TRUE(g_cleanUpsOnPoolB);
}

TEST_F(QNSocketServerTest, StateReportOnlyWhenSwitchedOn) {
  ASSERT_GT(StartServer(), 0);
  std::string header, body;
  SplitAnswer(Exchange("GET /SERVER_STATE_INFO HTTP/1.1\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 22), "HTTP/1.1 404 Not Found");
  m_server.reset();
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.SOCKETSERVER.ENABLE_STATE_INFO", true));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.NAME", "Bob's"));
  ASSERT_GT(StartServer(), 0);
  SplitAnswer(Exchange("GET /SERVER_STATE_INFO HTTP/1.1\r\nX-Forwarded-For: 10.0.0.9\r\n\r\n"), header, body);
  EXPECT_EQ(header.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(body.substr(0, 16), "{'sessionData':[");
  for (const char* part :
       {"'nSessions':0,\n", "'lastAccess':-1,\n", "'requestRuntime':-1,\n", "'catalogName':'Bob\\'s'}"})
    EXPECT_NE(body.find(part), std::string::npos) << part << body;
}

// The CPU seconds a process used so far (user and system), from /proc; -1 when unreadable.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(text.substr(nameEnd + 2));
  std::string field;
  long long userTicks = -1, systemTicks = -1;
  // After the name: state is field 3, user time 14 and system time 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) userTicks = std::stoll(field);
    if (number == 15) systemTicks = std::stoll(field);
  }
  if (userTicks < 0 || systemTicks < 0) return -1;
  return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The descriptors a process holds open, from /proc; -1 when unreadable.
int OpenDescriptorCount(pid_t pid) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && entry != end; entry.increment(error))
    ++count;
  return error ? -1 : count;
}

// A server in a child process of its own whose descriptor limit is low, so the limit is reached
// without touching the test process's. The child serves until the test closes its end of the
// stop pipe, then ends at once.
class CLimitedServerProcess {
public:
  CLimitedServerProcess(const std::string& root, int descriptorLimit, int maxConnections) {
    int portPipe[2], stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(portPipe[0]);
      close(stopPipe[1]);
      const rlimit limit{static_cast<rlim_t>(descriptorLimit), static_cast<rlim_t>(descriptorLimit)};
      int port = -1;
      const bool configured = setrlimit(RLIMIT_NOFILE, &limit) == 0 &&
                              CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", root) &&
                              CQNSStore::SetBool("CATALOG.CDSOCKETMODE", true) &&
                              CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 2) &&
                              CQNSStore::SetInt("CATALOG.SOCKETSERVER.HEADER_TIMEOUT", 1) &&
                              CQNSStore::SetInt("CATALOG.SOCKETSERVER.MAX_CONNECTIONS", maxConnections);
      auto* server = new QNSocketServer();  // the child ends with _exit and never frees it
      server->SetPort(0);
      if (configured && server->Start() == 0) port = server->GetPort();
      if (write(portPipe[1], &port, sizeof(port)) != sizeof(port)) _exit(1);
      char stop = 0;
      while (read(stopPipe[0], &stop, 1) > 0) {
      }
      _exit(0);
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    m_stop = stopPipe[1];
    pollfd entry{portPipe[0], POLLIN, 0};
    if (m_pid > 0 && poll(&entry, 1, 10000) == 1 &&
        read(portPipe[0], &m_port, sizeof(m_port)) != sizeof(m_port))
      m_port = -1;
    close(portPipe[0]);
  }
  ~CLimitedServerProcess() {
    if (m_stop >= 0) close(m_stop);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  }
  int GetPort() const { return m_port; }
  pid_t GetPid() const { return m_pid; }

private:
  pid_t m_pid = -1;
  int m_stop = -1;
  int m_port = -1;
};

// Slow clients, far more than the server's descriptors, each trickle a head that never ends;
// a normal request is still answered at once, the heads are cut off at their deadline, and the
// saturated server spends little CPU. The cap comes from the descriptor limit, or is set above
// it so that accepting runs out of descriptors; then the server closes waiting connections until
// the headroom below the limit is free again, and keeps it free while the clients press on.
TEST(QNSocketServerLimitsTest, SlowConnectionsPastTheDescriptorLimitLeaveRoomForARequest) {
  CTempFolder root("host-server-limits");
  std::ofstream(root.PathOf("a.txt")) << "AAAA";
  constexpr int kDescriptorLimit = 64;
  constexpr int kSlowClients = 100;
  struct CCase {
    const char* why;
    int maxConnections;
  } cases[] = {{"cap from the descriptor limit", 0}, {"cap above the descriptor limit", 1000}};
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    CLimitedServerProcess server(root.Path(), kDescriptorLimit, row.maxConnections);
    ASSERT_GT(server.GetPort(), 0);
    std::vector<std::unique_ptr<CRawClient>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
      slow.push_back(std::make_unique<CRawClient>(server.GetPort()));
      ASSERT_TRUE(slow.back()->IsConnected());
      // A slow client that could not send its start only waits less; the test measures the server.
      (void)slow.back()->Send("GET /a.txt HTTP/1.1\r\nX-Slow: ");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds(server.GetPid());
    std::chrono::steady_clock::duration answerTime{};
    std::string answer;
    int mostDescriptors = 0;
    for (int round = 0; round < 10; ++round) {
      for (const auto& client : slow) (void)client->Send("a");  // a closed one fails: it was let go
      mostDescriptors = std::max(mostDescriptors, OpenDescriptorCount(server.GetPid()));
      if (round == 0) {
        const auto asked = std::chrono::steady_clock::now();
        answer = ExchangeWithServer(server.GetPort(), "GET /a.txt HTTP/1.1\r\n\r\n", 2000);
        answerTime = std::chrono::steady_clock::now() - asked;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSeconds = ProcessCpuSeconds(server.GetPid()) - cpuBefore;
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK") << answer;
    EXPECT_EQ(answer.substr(answer.size() < 4 ? 0 : answer.size() - 4), "AAAA");
    EXPECT_LT(answerTime, std::chrono::seconds(1));
    ASSERT_GE(cpuBefore, 0);
    EXPECT_LT(cpuSeconds, 0.3 * seconds) << "the saturated server must not spin";
    ASSERT_GT(mostDescriptors, 0);
    // A request in progress may hold a file or two of the headroom.
    EXPECT_LE(mostDescriptors, kDescriptorLimit - static_cast<int>(kDescriptorHeadroom) + 2);
    // The heads still held were cut off at their deadline; none of them was taken as a request.
    int timedOut = 0;
    for (const auto& client : slow) {
      bool closed = false;
      const std::string received = client->ReadAvailable(closed);
      EXPECT_EQ(received.find("200 OK"), std::string::npos) << received;
      if (received.compare(0, 28, "HTTP/1.1 408 Request Timeout") == 0) ++timedOut;
    }
    EXPECT_GT(timedOut, 0);
  }
}

// Every way a file request ends gives back the file it opened: answered in place, by a worker,
// streamed, for HEAD, refused as a script page without a host, or named by a directory index.
TEST_F(QNSocketServerTest, FileRequestsGiveBackTheDescriptorsTheyOpen) {
  WriteFile("small.txt", "small");
  WriteFile("medium.txt", std::string(100000, 'm'));
  WriteFile("large.txt", std::string(300000, 'l'));
  WriteFile("page.orb", "script");
  ASSERT_EQ(0, mkdir(m_root.PathOf("folder").c_str(), 0755));
  std::ofstream(m_root.PathOf("folder/index.html")) << "index";
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DIRECTORY_INDEX", "index.html"));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.SOCKETSERVER.MAX_SEND_BUFFER_SIZE", 200000));
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE.ORB.TYPE", "application/x-httpd-orbisk"));
  ASSERT_GT(StartServer(), 0);
  const int before = OpenDescriptorCount(getpid());
  ASSERT_GT(before, 0);
  struct CCase {
    const char* request;
    const char* statusLine;
  } cases[] = {
      {"GET /small.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
      {"GET /medium.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
      {"GET /large.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
      {"HEAD /large.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
      {"GET /page.orb HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"GET /folder/ HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
  };
  for (int round = 0; round < 3; ++round) {
    for (const CCase& row : cases) {
      SCOPED_TRACE(row.request);
      const std::string answer = Exchange(row.request);
      EXPECT_EQ(answer.substr(0, answer.find("\r\n")), row.statusLine);
    }
  }
  // The server lets go of a closed connection on its next pass.
  int after = OpenDescriptorCount(getpid());
  for (int wait = 0; wait < 50 && after > before; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = OpenDescriptorCount(getpid());
  }
  EXPECT_EQ(after, before);
}

// A process started while connections are open holds copies of their descriptors until it ends
// or runs another program. Connections the server closes meanwhile must leave its poll sets
// first: a set would otherwise go on reporting them after they are gone.
TEST_F(QNSocketServerTest, ConnectionsClosedWhileAChildHoldsTheirDescriptorsAreForgotten) {
  WriteFile("small.txt", "small");
  ASSERT_GT(StartServer(), 0);
  std::vector<std::unique_ptr<CRawClient>> clients;
  for (int i = 0; i < 8; ++i) {
    clients.push_back(std::make_unique<CRawClient>(m_server->GetPort()));
    ASSERT_TRUE(clients.back()->IsConnected());
    ASSERT_TRUE(clients.back()->Send("GET /small.txt HTTP/1.1\r\nX-Waiting: "));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int port = m_server->GetPort();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Keeps only the server's side of the connections (and its listener), so that the clients'
    // ends really close; then only sleeps, as a forked copy of a threaded process should.
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
      sockaddr_in local{};
      socklen_t size = sizeof(local);
      if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
          local.sin_family == AF_INET && ntohs(local.sin_port) == port)
        continue;
      close(descriptor);
    }
    timespec pause{1, 0};
    (void)nanosleep(&pause, nullptr);
    _exit(0);
  }
  clients.clear();  // the server sees each peer go and closes its end
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string answer = Exchange("GET /small.txt HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Exchange("GET /small.txt HTTP/1.1\r\nConnection: close\r\n\r\n").substr(0, 15),
            "HTTP/1.1 200 OK");
}

// A host that reports one session table slot.
class COneSessionHost : public CEchoHost {
public:
  unsigned GetSessionCount() override { return 1; }
};

TEST_F(QNSocketServerTest, ProtocolTextsIgnoreTheProcessLocale) {
  // A script may switch the process to a locale with a decimal comma and other month names.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  COneSessionHost host;
  SetRequestHost(&host);
  const double now = static_cast<double>(std::time(nullptr));
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.crtime", now - 1000.5));
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.actime", now - 0.5));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.SOCKETSERVER.ENABLE_STATE_INFO", true));
  const bool started = StartServer() > 0;
  std::string header, body;
  if (started) SplitAnswer(Exchange("GET /SERVER_STATE_INFO HTTP/1.1\r\n\r\n"), header, body);
  const CLunexString date = FormatHttpDate(0);
  m_server.reset();  // no thread uses the locale while it changes back
  std::setlocale(LC_ALL, "C");
  CQNSStore::RemoveIfPresent("SN0");
  ASSERT_TRUE(started);
  EXPECT_EQ(date, "Thu, 01 Jan 1970 00:00:00 GMT\r\n");
  EXPECT_TRUE(MatchesWhole(body.substr(0, body.find('}') + 1),
                           "\\{'sessionData':\\[\\{'crtime': 100[01](\\.5)?, 'actime': [0-9.]+\\}"))
      << body;
  EXPECT_NE(body.find("'nSessions':1,\n"), std::string::npos) << body;
}

// A host whose request runs into a memory fault.
class CFaultingHost : public CEchoHost {
public:
  bool ExecuteHostRequest(EQNHostRequestKind /*kind*/, QNSocketRequest& /*request*/) override {
    raise(SIGSEGV);
    return false;
  }
};

using QNSocketServerDeathTest = QNSocketServerTest;

TEST_F(QNSocketServerDeathTest, MemoryFaultInARequestIsLoggedAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CFaultingHost host;
        SetRequestHost(&host);
        // The child is expected to die inside the exchange; its answer never comes.
        if (StartServer() > 0) (void)Exchange("POST /quin HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1");
        std::exit(0);
      },
      testing::KilledBySignal(SIGSEGV), "\\[SOCKETSERVER: Exception: ExecReq\\(\\), access violation\\]");
}

}  // namespace
