// CFetraDlgTest.cpp - the step chain on a jumping clock: delays, order, the caption, workers and
// what a transfer that did not arrive leaves undone.
#include "updater/CFetraDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/CWinApp.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "updater/CFetraApp.h"
#include "updater/FetraWindow.h"
#include "updater/tests/FetraTestSupport.h"

namespace {

// Time moves only when the loop waits for a timer: it jumps to the due time.
class CJumpingFetraClock : public CLoopClock {
public:
  TimePoint Now() override { return TimePoint() + std::chrono::milliseconds(m_now.load()); }
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal, const TimePoint* due,
            const std::function<bool()>& woken) override {
    if (woken()) return;
    if (due == nullptr) {
      signal.wait(lock, woken);
      return;
    }
    m_now =
        std::max(m_now.load(),
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(due->time_since_epoch()).count()));
  }
  long long NowMs() const { return m_now.load(); }

private:
  std::atomic<long long> m_now{0};
};

// A transfer whose download arrives (a copy of the file given, readable and writable only) or
// fails, as the test says.
class CScriptedTransfer : public IFetraTransfer {
public:
  explicit CScriptedTransfer(std::string arriving) : m_arriving(std::move(arriving)) {}
  CFetraDownloadResult Download(const std::string& /*source*/, const std::string& target,
                                const std::atomic<int>& /*cancel*/, const ReportFunction& report) override {
    const std::string status = "Connecting";
    const std::string progress = "Downloaded 1 KB of 2 KB";
    report(&status, &progress, 50);
    if (m_arriving.empty()) return CFetraDownloadResult{false, 0x800C0005u, ""};
    std::filesystem::copy_file(m_arriving, target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return CFetraDownloadResult{true, 0, ""};
  }
  bool Post(const CFetraOptions& /*options*/, const std::string& /*target*/,
            const ShowFunction& /*show*/) override {
    return false;
  }

private:
  std::string m_arriving;
};

// The program's application object on the jumping clock; each step logs "step@ms".
class CChainApp : public CFetraApp {
public:
  std::vector<std::string> steps;
  std::atomic<size_t> stepCount{0};
  CJumpingFetraClock clock;

  CChainApp() { SetClock(&clock); }

protected:
  void OnTimer(unsigned id) override {
    steps.push_back(std::to_string(id) + "@" + std::to_string(clock.NowMs()));
    ++stepCount;
    CFetraApp::OnTimer(id);
  }
};

class CFetraDlgTest : public ::testing::Test {
protected:
  CFetraDlgTest() : m_temp("TMPDIR", m_folder.Path()) {}

  // Runs the chain with the arguments; the window is the headless record without output.
  int RunChain(CChainApp& app, const std::vector<std::string>& arguments,
               std::unique_ptr<IFetraTransfer> transfer = nullptr,
               const CFetraDlg::WorkerCreator& workers = nullptr,
               const std::function<void(CChainApp&)>& beforeRun = nullptr) {
    std::vector<std::string> all = {"fetra"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    app.SetArguments(all);
    app.SetWindow(std::make_unique<CFetraHeadlessWindow>());
    if (transfer) app.SetTransfer(std::move(transfer));
    testing::internal::CaptureStderr();
    if (!app.InitInstance()) {
      m_errors = testing::internal::GetCapturedStderr();
      return app.ExitInstance();
    }
    if (workers) app.GetDialog()->SetWorkerCreator(workers);
    if (beforeRun) beforeRun(app);
    // A chain that stops keeps the loop waiting: the test ends it as Exit would, once no timer
    // has run for a while. Three seconds, since a step of a loaded machine's run can come a
    // second late; a chain that runs to its end never waits for it.
    std::atomic<bool> finished{false};
    std::thread watchdog([&app, &finished] {
      size_t seen = 0;
      for (int quiet = 0; !finished && quiet < 120; ++quiet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (app.stepCount.load() != seen) quiet = 0;
        seen = app.stepCount.load();
      }
      if (!finished) app.PostEvent(CWinApp::kExitEvent);
    });
    (void)app.Run();
    finished = true;
    watchdog.join();
    m_errors = testing::internal::GetCapturedStderr();
    m_caption = app.GetWindow().GetCaption();
    m_status = app.GetWindow().GetControlText(kFetraStatusLine);
    m_position = app.GetWindow().GetProgressPosition();
    m_ended = app.GetDialog()->IsEnded();
    return app.ExitInstance();
  }

  CTempFolder m_folder{"fetra-chain"};
  CScopedEnvironment m_temp;
  std::string m_errors;
  std::string m_caption;
  std::string m_status;
  int m_position = -1;
  bool m_ended = false;
};

TEST_F(CFetraDlgTest, TimersAndStepOrderOfEachKindOfRun) {
  struct CCase {
    std::vector<std::string> arguments;
    std::vector<std::string> steps;
    int exitCode;
    const char* caption;
  };
  const std::string target = m_folder.PathOf("u.7z");
  // A loopback port nothing listens on refuses at once: a made-up host name would wait on the
  // name lookup, which on a machine without a resolver outlasts the test's quiet time.
  const std::string refused = "http://127.0.0.1:1/";
  const CCase cases[] = {
      // The download fails at once; 42 follows its end by 250 ms.
      {{"--url=" + refused + "u.7z", "--target-path=" + target},
       {"41@500", "42@750", "43@1000", "44@1250", "46@1500"},
       1,
       CFetraHeadlessWindow::kInitialCaption},
      {{"--url=" + refused + "u.7z", "--hide"},
       {"41@50", "42@300", "43@550", "44@800", "46@1050"},
       1,
       CFetraHeadlessWindow::kInitialCaption},
      // The post runs at once in 41; it fails, so nothing is installed.
      {{"--url=" + refused + "p", "--post-data=x", "--hide"},
       {"41@50", "42@300", "43@550", "44@800", "46@1050"},
       1,
       CFetraHeadlessWindow::kInitialCaption},
      {{}, {"42@500", "43@750", "44@1000", "46@1250"}, 0, "Fetra: Invalid URL"},
      {{"--shell-exec="}, {"42@500", "43@750", "44@1000", "45@1250", "46@1500"}, 0, "Fetra: Invalid URL"},
      {{"--shell-exec=/no/such/program x"},
       {"42@500", "43@750", "44@1000", "45@1250", "46@1500"},
       4,
       "Fetra: Invalid URL"},
      // A transfer was asked for, but there is no URL.
      {{"--extract-to=" + m_folder.Path(), "--hide"},
       {"42@50", "43@300", "44@550", "46@800"},
       1,
       "Fetra: Invalid URL"},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.arguments.empty() ? std::string("(none)") : row.arguments.front());
    CChainApp app;
    EXPECT_EQ(RunChain(app, row.arguments), row.exitCode) << m_errors;
    EXPECT_EQ(app.steps, row.steps);
    EXPECT_EQ(m_caption, row.caption);
    EXPECT_TRUE(m_ended);
  }
}

TEST_F(CFetraDlgTest, AFailedDownloadStartsAndInstallsNothingButTheCallersProgramStillRuns) {
  const std::string marker = PlaceHelper(m_folder.Path(), "marker");
  const std::string target = m_folder.PathOf("update-marker");
  for (const bool arrives : {false, true}) {
    SCOPED_TRACE(arrives ? "arrived" : "failed");
    std::filesystem::remove(target);
    // A target from an earlier run lies there: a failed download must not start it.
    if (!arrives) std::filesystem::copy_file(marker, target);
    CChainApp app;
    const int exitCode = RunChain(app,
                                  {"--url=http://h/u", "--target-path=" + target, "--exec=one two", "--hide",
                                   "--shell-exec=" + marker + " after"},
                                  std::make_unique<CScriptedTransfer>(arrives ? marker : std::string()));
    EXPECT_EQ(app.steps,
              (std::vector<std::string>{"41@50", "42@300", "43@550", "44@800", "45@1050", "46@1300"}));
    // The caller's program runs either way; the target only after an arrived download.
    std::vector<std::string> records;
    EXPECT_TRUE(PollUntil([&] {
      records.clear();
      for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".record")) records.push_back(name.substr(0, name.find('.')));
      }
      return records.size() == (arrives ? 2u : 1u);
    })) << records.size();
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
      if (entry.path().string().ends_with(".record")) {
        const std::vector<std::string> lines = RecordLines(entry.path().string());
        const std::string program = entry.path().filename().string();
        if (program.rfind("update-marker.", 0) == 0) {
          EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
                    (std::vector<std::string>{"one", "two"}));
        } else {
          EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
                    std::vector<std::string>{"after"});
        }
        std::filesystem::remove(entry.path());
      }
    }
    // The worker's report reached the record through the loop.
    EXPECT_EQ(m_status, "Connecting");
    EXPECT_EQ(m_position, 50);
    if (arrives) {
      EXPECT_EQ(exitCode, 0) << m_errors;
      EXPECT_NE(std::filesystem::status(target).permissions() & std::filesystem::perms::owner_exec,
                std::filesystem::perms::none)
          << "the arrived file was made executable for its owner";
    } else {
      EXPECT_EQ(exitCode, 1);
      EXPECT_NE(m_errors.find("Download failed.  Error = 0x800C0005\n\nNo message available."),
                std::string::npos)
          << m_errors;
      EXPECT_NE(m_errors.find("is not started"), std::string::npos) << m_errors;
      EXPECT_NE(m_errors.find("nothing is installed"), std::string::npos) << m_errors;
    }
  }
}

TEST_F(CFetraDlgTest, StartUpFillsTheFieldsFromTheOptions) {
  WriteWholeFile(m_folder.PathOf("local.7z"), "archive");
  WriteWholeFile(m_folder.PathOf("stale.7z"), "old");
  struct CCase {
    std::vector<std::string> arguments;
    std::string source;  // "?": the URL with a query appended
    std::string target;
    std::string extractTo;
    bool staleKept;
  };
  const std::string folder = m_folder.Path();
  const CCase cases[] = {
      {{"--url=" + folder + "//local.7z", "--target-path=" + folder + "\\stale.7z\\",
        "--extract-to=" + folder + "/x/"},
       "file://" + folder + "/local.7z",
       folder + "/stale.7z",
       folder + "/x",
       true},
      {{"--url=http://h/u.7z", "--no-cache", "--target-path=" + folder + "/stale.7z"},
       "?",
       folder + "/stale.7z",
       "",
       false},
      // A query already there: none added, the old target still deleted.
      {{"--url=http://h/u.7z?v=2", "--no-cache", "--target-path=" + folder + "/stale.7z"},
       "http://h/u.7z?v=2",
       folder + "/stale.7z",
       "",
       false},
      {{"--url=ftp:\\h\\u.7z", "--target-path="}, "ftp:\\h\\u.7z", "", "", true},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.arguments.front());
    if (!std::filesystem::exists(m_folder.PathOf("stale.7z")))
      WriteWholeFile(m_folder.PathOf("stale.7z"), "old");
    CChainApp app;
    std::vector<std::string> all = {"fetra"};
    all.insert(all.end(), row.arguments.begin(), row.arguments.end());
    app.SetArguments(all);
    app.SetWindow(std::make_unique<CFetraHeadlessWindow>());
    ASSERT_TRUE(app.InitInstance());
    const IFetraWindow& window = app.GetWindow();
    const std::string source = window.GetControlText(kFetraFieldSource);
    if (row.source == "?") {
      EXPECT_EQ(source.rfind("http://h/u.7z?", 0), 0u) << source;
      EXPECT_GT(source.size(), std::string("http://h/u.7z?").size());
      EXPECT_EQ(app.GetOptions().Get("--url"), source) << "the stored URL carries the query too";
    } else {
      EXPECT_EQ(source, row.source);
    }
    EXPECT_EQ(window.GetControlText(kFetraFieldTarget), row.target);
    EXPECT_EQ(window.GetControlText(kFetraFieldExtractTo), row.extractTo);
    EXPECT_EQ(std::filesystem::exists(m_folder.PathOf("stale.7z")), row.staleKept);
    (void)app.ExitInstance();
  }
}

// A temporary copy closes the instance that started it while it starts up.
TEST_F(CFetraDlgTest, StartUpClosesTheReplacedInstance) {
  const pid_t replaced = StartHelper(PlaceHelper(m_folder.Path(), "replaced-" + std::to_string(getpid())));
  ASSERT_GT(replaced, 0);
  CChainApp app;
  app.SetArguments({"fetra", "--rt-replace=" + std::to_string(replaced), "--hide"});
  app.SetWindow(std::make_unique<CFetraHeadlessWindow>());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(EndingSignal(replaced, 100), SIGTERM) << "closed before the start-up ended";
  (void)app.ExitInstance();
  EndChild(replaced);
}

TEST_F(CFetraDlgTest, AWorkerThatCannotBeCreatedStopsTheChain) {
  CChainApp app;
  const int exitCode = RunChain(app, {"--url=http://h/u.7z", "--hide"}, nullptr,
                                [](std::function<void()>, std::thread&) { return false; });
  EXPECT_EQ(app.steps, std::vector<std::string>{"41@50"});
  EXPECT_NE(m_errors.find("Couldn't create worker thread!"), std::string::npos) << m_errors;
  EXPECT_FALSE(m_ended) << "the dialog stays open";
  EXPECT_EQ(exitCode, 4);
}

// A download that runs until Stop: meanwhile Exit is disabled, so a close request is refused;
// Ctrl-C then presses Stop, the download fails and the chain goes on.
class CStoppableTransfer : public IFetraTransfer {
public:
  std::atomic<bool> running{false};
  CFetraDownloadResult Download(const std::string& /*source*/, const std::string& /*target*/,
                                const std::atomic<int>& cancel, const ReportFunction& /*report*/) override {
    running = true;
    const bool stopped = PollUntil([&cancel] { return cancel.load() != 0; });
    return CFetraDownloadResult{false, stopped ? 0x80004004u : 0u,
                                stopped ? "Operation aborted" : "not stopped"};
  }
  bool Post(const CFetraOptions& /*options*/, const std::string& /*target*/,
            const ShowFunction& /*show*/) override {
    return false;
  }
};

TEST_F(CFetraDlgTest, CloseRequestsWaitForExitAndCtrlCPressesStopWhileItIsEnabled) {
  CChainApp app;
  auto transfer = std::make_unique<CStoppableTransfer>();
  CStoppableTransfer& download = *transfer;
  std::thread user([&app, &download] {
    if (!PollUntil([&download] { return download.running.load(); })) return;
    app.PostEvent(CFetraDlg::kCloseRequestEvent);
    app.PostEvent(CFetraDlg::kInterruptEvent);
  });
  const int exitCode = RunChain(app, {"--url=http://h/u.7z", "--hide"}, std::move(transfer));
  user.join();
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(m_errors.find("Download failed.  Error = 0x80004004\n\nOperation aborted"), std::string::npos)
      << m_errors;
  ASSERT_FALSE(app.steps.empty());
  EXPECT_EQ(app.steps.back().substr(0, 3), "46@") << "the refused close request did not end the run";

  // With Exit enabled a close request ends the run before its last step: posted before the loop
  // runs, it comes before the first due step.
  CChainApp closing;
  EXPECT_EQ(RunChain(closing, {"--hide"}, nullptr, nullptr,
                     [](CChainApp& loop) { loop.PostEvent(CFetraDlg::kCloseRequestEvent); }),
            3);
  EXPECT_TRUE(m_ended);
  EXPECT_TRUE(closing.steps.empty());
}

TEST_F(CFetraDlgTest, ParameterTextOfACommandLine) {
  struct CCase {
    const char* commandLine;
    const char* firstToken;
    const char* parameters;
  };
  const CCase cases[] = {
      {"/bin/prog a \"b c\"", "/bin/prog", "a \"b c\""},
      {"\"/my prog\"  x y", "/my prog", "x y"},
      {"prog", "prog", ""},
      {"prog\t\tlast", "prog", "last"},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.commandLine);
    EXPECT_EQ(CommandLineParameterText(row.commandLine, row.firstToken), row.parameters);
  }
}

}  // namespace
