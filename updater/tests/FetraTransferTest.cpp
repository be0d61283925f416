// FetraTransferTest.cpp - the download over libcurl against real servers on 127.0.0.1: what
// arrives, the progress reports, failures that leave the old target, Stop, TLS, and the program's
// download road (the cache-busting query, the temporary copy, the message of a failed download).
#include "updater/FetraTransfer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "platform/tests/support/ScopedEnvironment.h"
#include "updater/FetraUrl.h"
#include "updater/tests/FetraTestSupport.h"
#include "updater/tests/support/FetraTestServers.h"

namespace {

// The tests work at three levels. Some call the formatting, callback and URL functions directly,
// the FetraTransferTest fixture drives CCurlTransfer in this process, and FetraDownloadProgramTest
// runs the whole program through RunFetra and judges it by exit code, error output, files left
// behind and the server's log. Tests that need a server start it first and check its port, since
// the URLs are built from that port. In the fixture, one cancel flag and one report record are
// shared by every Fetch of a test. PatternBytes gives the expected body, which the script server's
// answers must match byte for byte.
std::string PatternBytes(size_t count) {
  std::string bytes;
  // 251 is prime, so the pattern does not line up with power-of-two buffer sizes: byte 256 is 5,
  // not 0. A lost, repeated or swapped block therefore changes the content and fails the
  // comparison.
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i % 251));
  return bytes;
}

// What a download reported, in order.
struct CReports {
  // Guards the appends only. The tests read the vectors without it, which is sound because they do
  // so after the download or callback has returned.
  std::mutex lock;
  std::vector<std::string> lines;
  std::vector<int> positions;
  // The returned function keeps a pointer to this object, so the object must outlive every
  // transfer that reports to it.
  IFetraTransfer::ReportFunction Function() {
    return [this](const std::string* status, const std::string* progress, int position) {
      std::lock_guard<std::mutex> guard(lock);
      EXPECT_NE(status, nullptr);
      // A report without progress text still adds a position, so the two vectors can differ in
      // length and must not be paired by index.
      if (progress != nullptr) lines.push_back(*progress);
      positions.push_back(position);
    };
  }
};

// Lists one level only, in whatever order the file system gives; a caller that expects several
// names must not rely on their order.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

class FetraTransferTest : public ::testing::Test {
protected:
  // Each call builds a new transfer, but the cancel flag and the reports belong to the fixture: a
  // second Fetch in the same test appends to the first one's reports unless they are cleared.
  CFetraDownloadResult Fetch(const std::string& url, const std::string& target, int stallSeconds = 20) {
    CCurlTransfer transfer(stallSeconds);
    return transfer.Download(url, target, m_cancel, m_reports.Function());
  }

  // Built before the test body runs, so the proxy variables are already gone when the first
  // transfer starts.
  CNoProxyEnvironment m_noProxy;
  CTempFolder m_folder{"fetra-transfer"};
  // Atomic because the Stop test sets it from a second thread while Download runs on the test's
  // own.
  std::atomic<int> m_cancel{0};
  CReports m_reports;
};

TEST(FetraByteSizeTest, ThreeSignificantDigitsCut) {
  // Digits are cut, not rounded: 10239 / 1024 is 9.999 and gives "9.99 KB". A unit is left once
  // its value reaches 1000, so 1024000 bytes, exactly 1000 KB, become 0.976 MB and print as "0.97
  // MB". GB is the largest unit, so 5 * 2^40 bytes stay "5120 GB" with four digits.
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},       {532, "532 bytes"},   {1023, "1023 bytes"},    {1024, "1.00 KB"},
      {1536, "1.50 KB"},    {10239, "9.99 KB"},   {10240, "10.0 KB"},      {1023999, "999 KB"},
      {1024000, "0.97 MB"}, {1048576, "1.00 MB"}, {1073741824, "1.00 GB"}, {5497558138880ull, "5120 GB"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(FormatByteSize(row.bytes), row.text);
  }
}

TEST(FetraCallbackTest, ReportsLinesAndPercentAndAbortsWhenCancelled) {
  std::atomic<int> cancel{0};
  CReports reports;
  const IFetraTransfer::ReportFunction report = reports.Function();
  CCallback callback(cancel, report);
  // The first two arguments are the bytes done and the total. 1 of 3 is 33.3 percent and is cut to
  // 33; a total of 0 means unknown, which changes the text and holds the bar at 0.
  EXPECT_EQ(callback.OnProgress(1, 3, 0, "Connecting"), S_OK);
  EXPECT_EQ(callback.OnProgress(1536, 1536, 0, nullptr), S_OK);
  EXPECT_EQ(callback.OnProgress(2048, 0, 0, nullptr), S_OK);
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{"Downloaded 1 bytes of 3 bytes", "Downloaded 1.50 KB of 1.50 KB",
                                      "Downloaded 2.00 KB (total size unknown)"}));
  EXPECT_EQ(reports.positions, (std::vector<int>{33, 100, 0}));
  cancel = 1;
  // The flag changed after the callback was built, so this passes only if OnProgress reads the
  // live flag on each call instead of a value kept from construction.
  EXPECT_EQ(callback.OnProgress(4096, 8192, 0, nullptr), E_ABORT);
  EXPECT_EQ(reports.lines.size(), 3u) << "a cancelled transfer reports nothing more";
}

TEST(FetraUrlTest, NormalizeUrlMakesExistingLocalPathsFileUrls) {
  CTempFolder folder("fetra-url");
  // Must exist before the table is run: the same kind of path becomes a file URL when the file is
  // there and stays as it is when it is missing.
  WriteWholeFile(folder.PathOf("u.7z"), "x");
  const struct {
    std::string source;
    std::string expected;
  } cases[] = {
      {"file:///a\\b", "file:///a/b"},
      {folder.PathOf("u.7z"), "file://" + folder.PathOf("u.7z")},
      {folder.PathOf("missing.7z"), folder.PathOf("missing.7z")},
      {"http://h/u.7z", "http://h/u.7z"},
      {"", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.source);
    EXPECT_EQ(NormalizeUrl(row.source), row.expected);
  }
  // The name is what follows the last slash of the path, without query and fragment. With no such
  // part the fallback is "download", and a bare host must not be taken for a file name.
  EXPECT_EQ(DownloadFileName("http://h/a/u.7z?x=1#f"), "u.7z");
  EXPECT_EQ(DownloadFileName("http://h/"), "download");
  EXPECT_EQ(DownloadFileName("http://h"), "download");
  EXPECT_EQ(DownloadFileName("file:///t/u.7z"), "u.7z");
}

// A file with a length from python3 -m http.server, a chunked one without, and a local file as the
// dialog's source field names it: the bytes arrive whole and the last report shows the total, or
// says that it is unknown with the bar at 0.
TEST_F(FetraTransferTest, DownloadsArriveWithTheirProgress) {
  const std::string served = m_folder.PathOf("served");
  std::filesystem::create_directories(served);
  WriteWholeFile(served + "/u.7z", PatternBytes(1536));
  // The type of the third argument picks the server: a string is a folder for http.server, a
  // braced list is options for the test script.
  CFetraTestServer files(m_folder, "files", served);
  CFetraTestServer script(m_folder, "script", {"--max-requests", "5", "--max-seconds", "60"});
  // The port stays 0 when the server did not start or never printed its port line, and its
  // captured output then tells why.
  ASSERT_GT(files.Port(), 0) << files.Output();
  ASSERT_GT(script.Port(), 0) << script.Output();
  const struct {
    std::string url;
    std::string lastLine;
    int lastPosition;
  } cases[] = {
      {files.Url("/u.7z"), "Downloaded 1.50 KB of 1.50 KB", 100},
      {script.Url("/chunked/1536"), "Downloaded 1.50 KB (total size unknown)", 0},
      {NormalizeUrl(served + "/u.7z"), "Downloaded 1.50 KB of 1.50 KB", 100},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.url);
    // The rows share the fixture's record; without clearing, a row that reported nothing would be
    // judged by the previous row's last line.
    m_reports.lines.clear();
    m_reports.positions.clear();
    const std::string target = m_folder.PathOf("got.7z");
    // Something must already be there, so that success also proves an existing target is replaced.
    WriteWholeFile(target, "older target");
    const CFetraDownloadResult result = Fetch(row.url, target);
    EXPECT_TRUE(result.arrived) << result.errorText;
    EXPECT_EQ(ReadWholeFile(target), PatternBytes(1536));
    ASSERT_FALSE(m_reports.lines.empty());
    EXPECT_EQ(m_reports.lines.back(), row.lastLine);
    EXPECT_EQ(m_reports.positions.back(), row.lastPosition);
  }
  for (const std::string& name : FolderNames(m_folder.Path()))
    EXPECT_EQ(name.find(".fetra-part"), std::string::npos);
}

// Every failure keeps what was at the target before, and leaves no partial file beside it.
TEST_F(FetraTransferTest, AFailedDownloadLeavesTheOldTargetAsItWas) {
  CFetraTestServer script(m_folder, "script", {"--max-requests", "10", "--max-seconds", "60"});
  ASSERT_GT(script.Port(), 0) << script.Output();
  // A folder of its own, because the server's log and output files lie in m_folder; only here can
  // the listing be compared with exactly one name.
  const std::string targets = m_folder.PathOf("targets");
  std::filesystem::create_directories(targets);
  // An HTTP status is carried in the low bits of the code: 0x194 is 404 and 0x1F7 is 503. The
  // other failures share 0x80004005, so for most of them the text has to tell them apart.
  const struct {
    std::string url;
    uint32_t code;
    std::string text;  // a part of the text; empty: any text that is not empty
    int stallSeconds;
  } cases[] = {
      {script.Url("/status/404/Not%20Found"), 0x80190194u, "Not Found", 20},
      {script.Url("/status/503/Busy%20Now"), 0x801901F7u, "Busy Now", 20},
      {script.Url("/flaky/4000"), 0x80004005u, "", 20},
      {script.Url("/stall"), 0x80004005u, "Operation too slow", 1},
      {"file://" + m_folder.PathOf("missing.7z"), 0x80004005u, "", 20},
      {"ftp://127.0.0.1:9/u.7z", 0x80004005u, "ftp", 20},
      {script.Url("/redirect?to=file://" + m_folder.PathOf("secret")), 0x80004005u, "file", 20},
  };
  // The redirect points at a file that exists and has content, so that row cannot fail merely
  // because the file is missing.
  WriteWholeFile(m_folder.PathOf("secret"), "not for a redirect");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.url);
    const std::string target = targets + "/u.7z";
    WriteWholeFile(target, "older target");
    const CFetraDownloadResult result = Fetch(row.url, target, row.stallSeconds);
    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.errorCode, row.code);
    if (row.text.empty()) {
      EXPECT_FALSE(result.errorText.empty());
    } else {
      EXPECT_NE(result.errorText.find(row.text), std::string::npos) << result.errorText;
    }
    EXPECT_EQ(ReadWholeFile(target), "older target");
    EXPECT_EQ(FolderNames(targets), std::vector<std::string>{"u.7z"});
  }
}

// Stop on a server that has stopped sending: the transfer ends at once with E_ABORT.
TEST_F(FetraTransferTest, StopEndsAStalledDownload) {
  CFetraTestServer script(m_folder, "script", {"--max-requests", "2", "--max-seconds", "60"});
  ASSERT_GT(script.Port(), 0) << script.Output();
  std::thread stopper([&] {
    // Waits until the request is in the server's log, so the flag is set during the transfer and
    // not before it. If the request never shows up, the flag stays 0 and the checks below fail.
    if (PollUntil([&] { return script.Log().find("/stall") != std::string::npos; })) m_cancel = 1;
  });
  const auto start = std::chrono::steady_clock::now();
  // The stall limit of 60 seconds lies above the 30 allowed below, so a transfer ended by that
  // limit instead of by Stop fails the test.
  const CFetraDownloadResult result = Fetch(script.Url("/stall"), m_folder.PathOf("u.7z"), 60);
  // Comes before the checks: the thread uses locals of this test, and destroying a thread that was
  // not joined ends the process.
  stopper.join();
  EXPECT_FALSE(result.arrived);
  EXPECT_EQ(result.errorCode, 0x80004004u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("u.7z")));
}

// An untrusted certificate fails and writes nothing; trusted through SSL_CERT_FILE, the file
// arrives.
TEST_F(FetraTransferTest, HttpsChecksThePeer) {
  const std::string certificate = m_folder.PathOf("server.pem");
  // The server receives both paths on its command line, so the files are made before it starts.
  ASSERT_TRUE(MakeTestCertificate(certificate, m_folder.PathOf("server.key")));
  CFetraTestServer tls(m_folder, "tls",
                       {"--max-requests", "4", "--max-seconds", "60", "--cert", certificate, "--key",
                        m_folder.PathOf("server.key")});
  ASSERT_GT(tls.Port(), 0) << tls.Output();
  const std::string target = m_folder.PathOf("u.7z");
  {
    // Unsets the variable for this block only, so a setting of the machine cannot lend trust to
    // the first attempt.
    CScopedEnvironment noTrust("SSL_CERT_FILE", nullptr);
    const CFetraDownloadResult result = Fetch(tls.Url("/bytes/700", "https"), target);
    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.errorCode, 0x80004005u);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  CScopedEnvironment trust("SSL_CERT_FILE", certificate);
  const CFetraDownloadResult result = Fetch(tls.Url("/bytes/700", "https"), target);
  EXPECT_TRUE(result.arrived) << result.errorText;
  EXPECT_EQ(ReadWholeFile(target), PatternBytes(700));
}

class FetraDownloadProgramTest : public ::testing::Test {
protected:
  CTempFolder m_folder{"fetra-download"};
};

TEST_F(FetraDownloadProgramTest, A404ShowsItsReasonAndKeepsTheOlderTarget) {
  CFetraTestServer script(m_folder, "script", {"--max-requests", "2", "--max-seconds", "60"});
  ASSERT_GT(script.Port(), 0) << script.Output();
  const std::string target = m_folder.PathOf("u.7z");
  WriteWholeFile(target, "older target");
  const CFetraRun run = RunFetra(
      m_folder, {"--url=" + script.Url("/status/404/Not%20Found"), "--target-path=" + target, "--hide"});
  EXPECT_EQ(run.exitCode, 1);
  // The code, an empty line and the server's own reason must stand together in this order.
  EXPECT_NE(run.errors.find("Download failed.  Error = 0x80190194\n\nNot Found"), std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadWholeFile(target), "older target");
}

// Ctrl-C during a transfer that has stalled presses Stop: the run says so and goes on with its
// later steps (the install step reports that nothing arrived).
TEST_F(FetraDownloadProgramTest, CtrlCStopsAStalledTransferAndTheChainGoesOn) {
  CFetraTestServer script(m_folder, "script", {"--max-requests", "2", "--max-seconds", "60"});
  ASSERT_GT(script.Port(), 0) << script.Output();
  // The last argument is run with the program's process id. It sends the signal only after the
  // request is logged, so that Ctrl-C meets a transfer in progress.
  const CFetraRun run = RunFetra(
      m_folder, {"--url=" + script.Url("/stall"), "--target-path=" + m_folder.PathOf("u.7z"), "--hide"},
      60000, {}, [&script](pid_t pid) {
        if (PollUntil([&script] { return script.Log().find("/stall") != std::string::npos; }))
          kill(pid, SIGINT);
      });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Error = 0x80004004"), std::string::npos) << run.errors;
  // This message comes from a later step, so finding it next to the abort code shows that the run
  // was not cut short.
  EXPECT_NE(run.errors.find("nothing is installed"), std::string::npos) << run.errors;
}

// "--no-cache": an http URL gets "?" and digits; a URL with a query gets nothing, and the old
// target is deleted at start-up all the same (here the download then fails, so nothing replaces it).
TEST_F(FetraDownloadProgramTest, NoCacheAddsOneQueryAndDeletesTheOldTarget) {
  CFetraTestServer script(m_folder, "script", {"--max-requests", "3", "--max-seconds", "60"});
  ASSERT_GT(script.Port(), 0) << script.Output();
  const std::string target = m_folder.PathOf("u.7z");
  CFetraRun run =
      RunFetra(m_folder, {"--url=" + script.Url("/u.7z"), "--target-path=" + target, "--no-cache", "--hide"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The closing quote right after the digits proves that nothing else follows them in the
  // requested path.
  EXPECT_TRUE(std::regex_search(script.Log(), std::regex("\"path\": \"/u\\.7z\\?[0-9]+\""))) << script.Log();

  // The first run left its download here, so known content is written again before the second.
  WriteWholeFile(target, "older target");
  run = RunFetra(m_folder, {"--url=" + script.Url("/status/404/Not%20Found?a=1"), "--target-path=" + target,
                            "--no-cache", "--hide"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(script.Log().find("\"path\": \"/status/404/Not%20Found?a=1\""), std::string::npos)
      << script.Log();
  // The earlier 404 test, run without "--no-cache", keeps its target; the option is what makes the
  // difference.
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Without "--target-path" the file lands in the temporary area as "0xx_<name>", listed for
// clean-up and new; "--exec" starts that copy, which shows that the target field names it.
TEST_F(FetraDownloadProgramTest, WithoutATargetTheFileLandsInTheTemporaryArea) {
  const std::string served = m_folder.PathOf("served");
  std::filesystem::create_directories(served);
  (void)PlaceHelper(served, "u_marker.7z");
  CFetraTestServer files(m_folder, "files", served);
  ASSERT_GT(files.Port(), 0) << files.Output();
  // The served "archive" is really the test helper. Its name contains "marker", so once started it
  // records its arguments and ends at once.
  const CFetraRun run = RunFetra(m_folder, {"--url=" + files.Url("/u_marker.7z"), "--exec=now", "--hide"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string area = m_folder.PathOf("tmp/fetra-" + std::to_string(geteuid()) + "/_fetr");
  std::string copy;
  std::vector<std::string> records;
  // The started copy may still be writing its record when the program has ended, hence the
  // polling. Each round starts with an empty list, so no record is counted twice.
  ASSERT_TRUE(PollUntil([&] {
    records.clear();
    for (const std::string& name : FolderNames(area)) {
      if (name.ends_with(".record")) records.push_back(name);
      // The whole name has to match, for example "0a3_u_marker.7z", so the helper's record, which
      // begins with the same text, is not taken for the copy.
      if (std::regex_match(name, std::regex("0[0-9a-f]{2}_u_marker\\.7z"))) copy = name;
    }
    return !records.empty();
  })) << run.errors;
  ASSERT_FALSE(copy.empty());
  // The helper names its record after its own executable, so this prefix proves that the temporary
  // copy was started and not the served file.
  EXPECT_EQ(records.front().rfind(copy + ".", 0), 0u) << records.front();
  // Arguments follow the process id in the record, so the last line is the value given to
  // "--exec".
  EXPECT_EQ(RecordLines(area + "/" + records.front()).back(), "now");
  std::string listed;
  // The list holds two bytes per character, low byte first: "u" is searched for as 0x75 0x00.
  for (const char ch : copy) listed += std::string{ch, '\0'};
  EXPECT_NE(ReadWholeFile(area + "/_fetr_cleanup.txt").find(listed), std::string::npos);
  struct stat status {};
  ASSERT_EQ(stat((area + "/" + copy).c_str(), &status), 0);
  EXPECT_LE(std::abs(std::time(nullptr) - status.st_mtime), 60);
}

}  // namespace
