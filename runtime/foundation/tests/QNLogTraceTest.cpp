// QNLogTraceTest.cpp - tests of the process log, its network mode and WriteLinesToFile.
#include "foundation/log/QNLogTrace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FoundationLimits.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/app/IProgressWindow.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// It holds no "#", so MatchesDigitPattern compares it literally when it is part of a pattern. It
// is 32 bytes long with its newline, which the size sums in the rotation and deferral tests rely
// on through kBanner.size().
const std::string kBanner = "Quindle V2.4 1105 (May 30 2012)\n";

// A file that is missing gives an empty string rather than a failure, so a comparison with
// expected text reports it and WaitForServerArguments can call this after its wait has run out.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether the text has the pattern's length and bytes, where each "#" of the pattern stands for
// any digit.
bool MatchesDigitPattern(const std::string& text, const std::string& pattern) {
  // The equal sizes make pattern[index] valid for every index of the text, and they reject any
  // extra or missing bytes at the end.
  if (text.size() != pattern.size()) return false;
  for (size_t index = 0; index < text.size(); ++index) {
    bool digit = text[index] >= '0' && text[index] <= '9';
    // A "#" in the pattern accepts digits only, so a text with a literal "#" cannot be matched.
    // Every other pattern byte must be equal: "thread #:" accepts "thread 3:" but not "thread x:"
    // or "thread 12:".
    if (pattern[index] == '#' ? !digit : text[index] != pattern[index]) return false;
  }
  return true;
}

// The line prefix: wall-clock time, then the seconds since the last clock reset.
const std::string kStampPattern = "[####-##-## ##:##:##] ####.###: ";

void WriteWholeFile(const std::string& path, const std::string& text) {
  // Replaces what the file held. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before the next line of the test runs.
  std::ofstream(path, std::ios::binary) << text;
}

// Each test runs in a folder of its own as its working folder, with a fresh process log.
class QNLogTraceTest : public testing::Test {
protected:
  // The working folder changes before the log is destroyed and made anew, so the relative names
  // the tests use, such as "logfile.txt", land in the temporary folder. Destroying the log also
  // drops settings left by an earlier test in the same process.
  void SetUp() override {
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    QNLogTrace::Destroy();
  }
  // The log goes first, while its relative file names still mean the test's folder. The previous
  // working folder is restored before the members are destroyed, so the process no longer stands
  // in the temporary folder at that point.
  void TearDown() override {
    QNLogTrace::Destroy();
    std::filesystem::current_path(m_previousFolder);
  }

  // Asks for the instance at each use, because some tests destroy the log halfway and go on with a
  // new one. Being static, it can also be called from the DeferFile callbacks, which do not
  // capture the fixture.
  static QNLogTrace& Log() { return QNLogTrace::GetInstance(); }

  std::filesystem::path m_previousFolder;
  CTempFolder m_tempFolder{"qnlogtrace"};
  // Initialised from m_tempFolder, so it must stay declared after it: members are initialised in
  // declaration order.
  const std::string m_folder = m_tempFolder.Path();
};

TEST_F(QNLogTraceTest, OffUntilSwitchedOn) {
  Log().GetStream() << "lost " << 1 << "\n";
  Log().Printf("lost %d\n", 2);
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
  EXPECT_FALSE(Log().IsOpen());
}

TEST_F(QNLogTraceTest, BannerThenStampedLinesAndNewBannerAfterReopen) {
  Log().Enable();
  // The clock restarts just before the first line, so the whole-seconds part of the stamps can be
  // expected as the literal 0000. Only the milliseconds and the wall-clock time are left as "#".
  Log().ResetClock();
  Log().GetStream() << "first " << 1 << "\n";
  Log().Printf("second %s\n", "two");
  Log().Disable();
  // Switching the log on again appends to the same file, but as a new opening, so the banner comes
  // a second time before "third".
  Log().Enable();
  Log().GetStream() << "third\n";
  Log().Disable();

  // Far less than a second passed since the clock reset.
  const std::string stamp = "[####-##-## ##:##:##] 0000.###: ";
  std::string expected = kBanner + stamp + "first 1\n" + stamp + "second two\n" + kBanner + stamp + "third\n";
  std::string text = ReadWholeFile("logfile.txt");
  EXPECT_TRUE(MatchesDigitPattern(text, expected)) << text;
}

TEST_F(QNLogTraceTest, WithoutTimeStampsLinesCarryNoPrefix) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  Log().GetStream() << "plain\n";
  Log().Printf("%s\n", "printf");
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("logfile.txt"), kBanner + "plain\nprintf\n");
}

// The seconds are padded with zeros to eight characters, three of them decimals. 1.25 becomes
// "0001.250", 59.9996 rounds up across the minute to "0060.000", and 12345.6789 needs nine
// characters and is not cut, as eight is a minimum width.
TEST_F(QNLogTraceTest, ElapsedStampIsZeroPaddedWithThreeDecimals) {
  struct CStampCase {
    double seconds;
    const char* stamp;
  };
  const CStampCase cases[] = {
      {1.25, "0001.250: "},    {0.0, "0000.000: "},    {3.14159, "0003.142: "},
      {59.9996, "0060.000: "}, {1234.5, "1234.500: "}, {12345.6789, "12345.679: "},
  };
  for (const CStampCase& row : cases) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(QNLogTrace::FormatElapsedStamp(row.seconds), row.stamp);
    char reference[32];
    // The same value goes through the C format "%08.3f: ", so the function is held to printf's
    // rounding and padding as well as to the table.
    std::snprintf(reference, sizeof(reference), "%08.3f: ", row.seconds);
    EXPECT_EQ(QNLogTrace::FormatElapsedStamp(row.seconds), reference);
  }
}

TEST_F(QNLogTraceTest, RotationOnlyAboveTwoMebibytes) {
  WriteWholeFile("logfile.txt_", "an older generation\n");
  // Banner and first line bring the file to exactly 2,097,152 bytes.
  const std::string first = "first\n";
  // The filler is 2,097,152 - 32 - 6 = 2,097,114 bytes. The log appends to the existing file, so
  // the 32-byte banner and the 6 bytes of "first\n" then bring it exactly to the limit.
  WriteWholeFile("logfile.txt", std::string(2097152 - kBanner.size() - first.size(), 'a'));
  Log().SetTimeStampMode(false);
  Log().Enable();
  Log().GetStream() << first;
  Log().GetStream() << "second\n";  // the file holds exactly 2,097,152 bytes: not rotated
  EXPECT_EQ(ReadWholeFile("logfile.txt_"), "an older generation\n");
  Log().GetStream() << "third\n";  // now above: rotated before this line, without a banner
  Log().Disable();

  EXPECT_EQ(ReadWholeFile("logfile.txt"), "third\n");
  std::string rotated = ReadWholeFile("logfile.txt_");
  // The 7 extra bytes are "second\n", which was begun at exactly the limit and so still went to
  // the old file. This size also shows that the older generation was replaced, not appended to.
  EXPECT_EQ(rotated.size(), 2097152u + 7u);
  // The last 45 bytes are the banner (32), "first\n" (6) and "second\n" (7).
  EXPECT_EQ(rotated.substr(rotated.size() - 45), kBanner + "first\nsecond\n");
}

// A deferred file's text waits in memory until the file is asked for; the file then holds what
// it would have held had it been open from the first line, and later lines go on there.
TEST_F(QNLogTraceTest, DeferredLinesReachTheFileWhenItIsAskedFor) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  int prepared = 0;
  // The callback runs just before the file is opened, so a name set in it is the one the waiting
  // text goes to. Its return value says whether the file may be opened at all.
  Log().DeferFile([&prepared] {
    ++prepared;
    Log().SetFileName("later.txt");
    return true;
  });
  Log().GetStream() << "a\n";
  Log().Printf("%s\n", "b");
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
  EXPECT_FALSE(std::filesystem::exists("later.txt"));
  EXPECT_FALSE(Log().IsOpen());
  Log().OpenDeferredFile();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(ReadWholeFile("later.txt"), kBanner + "a\nb\n");
  Log().GetStream() << "c\n";
  // With the file already open this call does nothing: the callback count stays at 1 and no second
  // banner appears.
  Log().OpenDeferredFile();
  Log().Flush();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(ReadWholeFile("later.txt"), kBanner + "a\nb\nc\n");
  // Once the text has gone to a file there is nothing to take. The call then returns false and
  // must leave the caller's string as it was.
  std::string text = "kept";
  EXPECT_FALSE(Log().TakeDeferredText(text));
  EXPECT_EQ(text, "kept");
}

// A new file name while text waits is taken as by an open file: the deferred file takes the text
// first and stays open, and only a reopen goes to the new name.
TEST_F(QNLogTraceTest, ANewFileNameOpensTheDeferredFileFirst) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  Log().DeferFile([] {
    Log().SetFileName("deferred.txt");
    return true;
  });
  Log().GetStream() << "a\n";
  // This call makes the log open the deferred file, and the callback in turn sets "deferred.txt".
  // The outer name must outlast that inner call: "b" still goes to deferred.txt, and "c", written
  // after Close, goes to other.txt. The leading ".\" is accepted as the current folder.
  Log().SetFileName(".\\other.txt");
  Log().GetStream() << "b\n";
  Log().Close();
  Log().GetStream() << "c\n";
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("deferred.txt"), kBanner + "a\nb\n");
  EXPECT_EQ(ReadWholeFile("other.txt"), kBanner + "c\n");
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
}

// Once a line begins with more than kMaxDeferredLogBytes waiting (exactly that much still waits),
// the file opens by itself; a text above the rotation size is rotated before that line, as in a
// file that had been open all along.
TEST_F(QNLogTraceTest, ADeferredFileOpensWhenTooMuchTextWaits) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  int prepared = 0;
  // Agrees only on the first call, so a second request would show both in the count and as a
  // refusal.
  Log().DeferFile([&prepared] { return ++prepared == 1; });
  // The banner, this text and its newline add up to exactly kMaxDeferredLogBytes. The next line
  // therefore begins at the bound and still waits; "above" begins 13 bytes over it, after "at the
  // bound\n", and opens the file.
  const std::string first(kMaxDeferredLogBytes - kBanner.size() - 1, 'a');
  Log().GetStream() << first << "\n";
  Log().GetStream() << "at the bound\n";
  EXPECT_EQ(prepared, 0);
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
  Log().GetStream() << "above\n";
  Log().Flush();
  EXPECT_EQ(prepared, 1);
  // Compared whole, not printed: the texts are long.
  EXPECT_TRUE(ReadWholeFile("logfile.txt") == kBanner + first + "\nat the bound\nabove\n");

  QNLogTrace::Destroy();
  // The log appends to an existing file, so the first half's output must be gone before the second
  // half compares whole files.
  std::filesystem::remove("logfile.txt");
  Log().SetTimeStampMode(false);
  Log().Enable();
  // Without a callback the file is opened under its current name and nobody is asked.
  Log().DeferFile(nullptr);
  // Together with the banner and the newline the waiting text is 33 bytes above the rotation size.
  // When "next" begins, the text is written out and at once rotated to logfile.txt_, so
  // logfile.txt starts with "next" and has no banner.
  const std::string large(static_cast<size_t>(kLogRotationSize), 'b');
  Log().GetStream() << large << "\n";
  Log().GetStream() << "next\n";
  Log().Flush();
  EXPECT_TRUE(ReadWholeFile("logfile.txt_") == kBanner + large + "\n");
  EXPECT_EQ(ReadWholeFile("logfile.txt"), "next\n");
}

// A deferred file that is refused, or does not open, keeps its text in memory for good; the text
// can be taken, later lines wait after it, and a closed deferred file reopens with the banner.
TEST_F(QNLogTraceTest, ARefusedDeferredFileKeepsItsTextInMemory) {
  const struct {
    // In the first case the callback refuses. In the second it agrees, but the folder in the name
    // does not exist, so opening fails. Both must end in the same state.
    const char* name;
    bool prepared;
  } cases[] = {{"logfile.txt", false}, {"no-such-folder/logfile.txt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QNLogTrace::Destroy();
    Log().SetTimeStampMode(false);
    Log().Enable();
    int prepared = 0;
    Log().DeferFile([&prepared, &c] {
      ++prepared;
      Log().SetFileName(c.name);
      return c.prepared;
    });
    Log().GetStream() << "a\n";
    Log().OpenDeferredFile();
    // Puts more than the bound in memory, so beginning "b" would open a file that was still
    // deferred. The count of 1 below shows that the callback is not asked again after a refusal or
    // a failed opening.
    Log().GetStream() << std::string(kMaxDeferredLogBytes, 'x') << "\n";
    Log().GetStream() << "b\n";
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(std::filesystem::exists(c.name));
    std::string text;
    ASSERT_TRUE(Log().TakeDeferredText(text));
    EXPECT_TRUE(text == kBanner + "a\n" + std::string(kMaxDeferredLogBytes, 'x') + "\nb\n");
    Log().GetStream() << "c\n";
    Log().Close();
    Log().GetStream() << "d\n";
    // The first take emptied the store, so only "c" and what follows it are left. The string
    // passed in still holds the earlier text and must be replaced, not added to.
    ASSERT_TRUE(Log().TakeDeferredText(text));
    EXPECT_EQ(text, "c\n" + kBanner + "d\n");
  }
}

TEST_F(QNLogTraceTest, NewFileNameTakesEffectWhenTheFileIsReopened) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  Log().GetStream() << "a\n";
  Log().SetFileName(".\\other.txt");
  Log().GetStream() << "b\n";
  EXPECT_FALSE(std::filesystem::exists("other.txt"));
  // Close leaves the log switched on, unlike Disable, so the next line opens a file again, now
  // under the new name and with a banner of its own.
  Log().Close();
  Log().GetStream() << "c\n";
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("logfile.txt"), kBanner + "a\nb\n");
  EXPECT_EQ(ReadWholeFile("other.txt"), kBanner + "c\n");
}

// Each of the first six lines is dropped with the log still on, which leaves room for the cause to
// go away. The seventh gives up and switches the log off. The missing folder is not created on the
// way.
TEST_F(QNLogTraceTest, FileThatCannotBeCreatedSwitchesTheLogOffAfterSixLines) {
  Log().SetFileName("no-such-folder/logfile.txt");
  Log().Enable();
  for (int line = 1; line <= 6; ++line) {
    Log().GetStream() << "line " << line << "\n";
    EXPECT_TRUE(Log().IsEnabled()) << line;
  }
  Log().GetStream() << "line 7\n";
  EXPECT_FALSE(Log().IsEnabled());
  EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

TEST_F(QNLogTraceTest, LinesOfThreadsNeverInterleave) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int id = 0; id < kThreads; ++id) {
    writers.emplace_back([id] {
      for (int line = 0; line < kLines; ++line) {
        // One line in several statements: the line object keeps the lock between them.
        QNLogLine logLine = QNLogTrace::GetInstance().GetStream();
        logLine << "thread " << id << ':';
        logLine << " piece by";
        std::this_thread::yield();
        logLine << " piece\n";
        // Ends the line, and with it the hold on the lock, before the Printf below begins a line
        // of its own.
        logLine.End();
        if (line % 50 == 0) QNLogTrace::GetInstance().Printf("thread %d: printf\n", id);
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  Log().Disable();

  std::istringstream text(ReadWholeFile("logfile.txt"));
  std::string row;
  std::getline(text, row);
  EXPECT_EQ(row + "\n", kBanner);
  int count = 0;
  while (std::getline(text, row)) {
    // Each "#" matches a single digit, so the thread numbers must stay below 10 for these patterns
    // to hold.
    bool whole =
        MatchesDigitPattern(row, "thread #: piece by piece") || MatchesDigitPattern(row, "thread #: printf");
    EXPECT_TRUE(whole) << row;
    ++count;
  }
  EXPECT_EQ(count, kThreads * (kLines + kLines / 50));
}

// The log-server stand-in: a script that records its arguments, one a line, in the working folder.
class QNLogTraceNetworkTest : public QNLogTraceTest {
protected:
  void SetUp() override {
    QNLogTraceTest::SetUp();
    m_script = m_folder + "/logserver.sh";
    // The arguments are written to args.tmp and then renamed, so args.txt appears only when it is
    // complete and a reader waiting for it never sees half a list.
    WriteWholeFile(m_script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
    std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);
    m_previousMutexName = CRuntimeContext::Instance().GetMutexName();
    // The space and the quotes check that the name reaches the server as one unchanged argument.
    // The name is process-wide state, so TearDown puts the old one back.
    CRuntimeContext::Instance().SetMutexName("_opt_my app_\"mekasto\"");
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetMutexName(m_previousMutexName);
    QNLogTraceTest::TearDown();
  }

  // The arguments the script received; empty when it did not run within a few seconds.
  static std::vector<std::string> WaitForServerArguments() {
    // Waits at most 500 times 10 ms, about five seconds, for a script that runs in a process of
    // its own.
    for (int round = 0; round < 500 && !std::filesystem::exists("args.txt"); ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> arguments;
    std::istringstream text(ReadWholeFile("args.txt"));
    for (std::string row; std::getline(text, row);) arguments.push_back(row);
    return arguments;
  }

  std::string m_script;
  CLunexString m_previousMutexName;
};

int ListenOnLoopback(int port) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int reuse = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 2) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

TEST_F(QNLogTraceNetworkTest, StreamsBannerAndLinesToTheLogServer) {
  ASSERT_TRUE(Log().StartNetLogTrace(m_script));
  std::vector<std::string> arguments = WaitForServerArguments();
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(arguments[0], "--logserver-port");
  EXPECT_EQ(arguments[2], "--mutex");
  EXPECT_EQ(arguments[3], "_opt_my app_\"mekasto\"");
  int port = std::stoi(arguments[1]);
  ASSERT_GT(port, 0);

  // The script only records its arguments, so the test itself plays the server. It must be
  // listening before the first line is written, because lines without a connection are lost.
  int listener = ListenOnLoopback(port);
  ASSERT_GE(listener, 0);
  std::mutex receivedLock;
  std::string received;
  std::thread server([&] {
    int peer = accept(listener, nullptr, nullptr);
    char chunk[1024];
    ssize_t count;
    // TCP keeps no line boundaries, so the pieces are simply joined. The loop ends when the log
    // closes its side, which happens at Disable.
    while ((count = read(peer, chunk, sizeof(chunk))) > 0) {
      std::lock_guard<std::mutex> guard(receivedLock);
      received.append(chunk, static_cast<size_t>(count));
    }
    close(peer);
  });
  auto receivedSoFar = [&] {
    std::lock_guard<std::mutex> guard(receivedLock);
    return received;
  };

  Log().SetTimeStampMode(false);
  Log().Enable();
  Log().GetStream() << "one\n";
  EXPECT_TRUE(Log().IsOpen());
  // A second start changes nothing: same connection, no second banner.
  EXPECT_FALSE(Log().StartNetLogTrace(m_script));
  Log().SetTimeStampMode(true);
  Log().Printf("two %d\n", 2);
  // Beginning a line sends the previous one to the server, without waiting for a flush.
  for (int round = 0; round < 200 && receivedSoFar() != kBanner + "one\n"; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // "two 2" has been written by now but must not have arrived: the last line stays buffered until
  // another one begins or the log closes.
  EXPECT_EQ(receivedSoFar(), kBanner + "one\n");
  // Must come before the join, since the server thread reads until the connection is closed. After
  // the join the text can be read without the lock.
  Log().Disable();
  server.join();
  close(listener);

  EXPECT_TRUE(MatchesDigitPattern(received, kBanner + "one\n" + kStampPattern + "two 2\n")) << received;
  EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
}

TEST_F(QNLogTraceNetworkTest, WithoutListenerSixLinesAreLostThenTheFileTakesOver) {
  ASSERT_TRUE(Log().StartNetLogTrace(m_script));
  ASSERT_EQ(WaitForServerArguments().size(), 4u);
  Log().SetTimeStampMode(false);
  Log().Enable();
  for (int line = 1; line <= 7; ++line) Log().GetStream() << "line " << line << "\n";
  Log().GetStream() << "line 8\n";
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("logfile.txt"), kBanner + "line 7\nline 8\n");
  // Back in file mode for good: the server is not started again.
  EXPECT_FALSE(Log().StartNetLogTrace(m_script));
}

// A failed start returns false and leaves the log as it was, switched on and writing to its file.
TEST_F(QNLogTraceNetworkTest, ServerThatCannotStartLeavesTheFileLog) {
  Log().SetTimeStampMode(false);
  Log().Enable();
  EXPECT_FALSE(Log().StartNetLogTrace("/nonexistent/logserver"));
  Log().GetStream() << "still here\n";
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("logfile.txt"), kBanner + "still here\n");
}

// A progress window that records what it is told.
std::vector<std::string> g_progressEvents;

class CRecordingProgressWindow final : public IProgressWindow {
public:
  void SetRange(int maximum) override { g_progressEvents.push_back("range " + std::to_string(maximum)); }
  void SetCanCancel(bool canCancel) override {
    g_progressEvents.push_back(canCancel ? "cancel" : "no cancel");
  }
  void SetMainText(const CLunexString& text) override { g_progressEvents.push_back("main " + text); }
  void SetTitleText(const CLunexString& text) override { g_progressEvents.push_back("title " + text); }
  void Show() override { g_progressEvents.push_back("show"); }
  void StepIt(int count) override { g_progressEvents.push_back("step " + std::to_string(count)); }
  void Complete() override { g_progressEvents.push_back("complete"); }
  void Close() override { g_progressEvents.push_back("close"); }
};

std::unique_ptr<IProgressWindow> MakeRecordingProgressWindow() {
  return std::make_unique<CRecordingProgressWindow>();
}
// The brackets mark text that went through the translator: "main <log output text>" shows that the
// window was given a translated key and not the bare one.
CLunexString TranslateForTest(const CLunexString& key) { return "<" + key + ">"; }
bool NotInCDMode() { return false; }

class WriteLinesToFileTest : public QNLogTraceTest {
protected:
  void SetUp() override {
    QNLogTraceTest::SetUp();
    g_progressEvents.clear();
    SetProgressWindowFactory(&MakeRecordingProgressWindow);
    CRuntimeContext::Instance().SetTranslator(&TranslateForTest);
  }
  // The factory, the translator and the probe outlive the fixture, so each is reset here, also the
  // probe that only one test sets.
  void TearDown() override {
    SetProgressWindowFactory(nullptr);
    CRuntimeContext::Instance().SetTranslator(nullptr);
    CRuntimeContext::Instance().SetCDModeProbe(nullptr);
    QNLogTraceTest::TearDown();
  }
};

TEST_F(WriteLinesToFileTest, WritesEveryLineUnderAProgressWindow) {
  // The old content is longer than the 305 bytes the 45 rows take, so any "z" left behind would
  // show in the comparison.
  WriteWholeFile("report.txt", std::string(5000, 'z'));  // truncated, not appended to
  CLunexStringList lines;
  std::string expected;
  for (int index = 0; index < 45; ++index) {
    lines.Add("row " + std::to_string(index));
    expected += "row " + std::to_string(index) + "\n";
  }
  ASSERT_TRUE(WriteLinesToFile(lines, ".\\report.txt"));
  EXPECT_EQ(ReadWholeFile("report.txt"), expected);
  // The window is set up fully before it is shown. 45 rows make three groups of twenty, the last
  // one part-filled but still a full step, so the steps add up to 60, above the range of 45.
  const std::vector<std::string> events = {"range 45",
                                           "no cancel",
                                           "main <log output text>",
                                           "title <log output title>",
                                           "show",
                                           "step 20",
                                           "step 20",
                                           "step 20",
                                           "complete",
                                           "close"};
  EXPECT_EQ(g_progressEvents, events);
}

// Leaving the mode is not an error: the call returns true, creates no file and does not touch a
// progress window. The other tests set no probe, and there the lines are written.
TEST_F(WriteLinesToFileTest, OutsideCDModeNothingIsWritten) {
  CRuntimeContext::Instance().SetCDModeProbe(&NotInCDMode);
  CLunexStringList lines;
  lines.Add("row");
  EXPECT_TRUE(WriteLinesToFile(lines, "report.txt"));
  EXPECT_FALSE(std::filesystem::exists("report.txt"));
  EXPECT_TRUE(g_progressEvents.empty());
}

TEST_F(WriteLinesToFileTest, FileThatCannotBeOpenedIsAFailure) {
  // The log is on here only to catch the failure message, and without stamps so that its text can
  // be compared exactly.
  Log().SetTimeStampMode(false);
  Log().Enable();
  CLunexStringList lines;
  lines.Add("row");
  EXPECT_FALSE(WriteLinesToFile(lines, "no-such-folder/report.txt"));
  Log().Disable();
  EXPECT_EQ(ReadWholeFile("logfile.txt"),
            kBanner +
                "[WriteLinesToFile: cannot open no-such-folder/report.txt ('no-such-folder/report.txt' not "
                "saved: open the folder: No such file or directory (errno 2))]\n");
}

TEST_F(WriteLinesToFileTest, WriteFailureIsAFailure) {
  // /dev/full is a Linux device that can be opened but refuses every write with "no space left".
  // It separates a failed write from a failed opening, and where it does not exist the test is
  // skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CLunexStringList lines;
  lines.Add("row");
  lines.Add("another row");
  EXPECT_FALSE(WriteLinesToFile(lines, "/dev/full"));
}

}  // namespace
