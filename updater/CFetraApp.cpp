// CFetraApp.cpp - command-line parsing, the usage text and the loop with its signal relay.
#include "updater/CFetraApp.h"

#include "updater/CFetraDlg.h"
#include "updater/FetraLimits.h"
#include "updater/FetraTransfer.h"
#include "updater/FetraWindow.h"

#include "platform/process/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// How often the signal relay looks whether the loop has ended.
constexpr int kFetraSignalPollMs = 100;

// Defaults and exit codes are plain text here and follow nothing in the code. The 24 hours of
// --temp-cleanup-h, for example, are kDefaultCleanupHours in CFetraDlg.cpp, so a change there must
// be repeated here.
constexpr const char* kFetraUsage =
    "Usage: fetra [--OPTION[=VALUE]]...\n"
    "Downloads or posts, closes the program to be updated, installs the update and starts\n"
    "programs, all as its options say. Each option is given once (the first one counts); an\n"
    "argument that does not start with \"--\" continues the option before it. An archive (7z, or\n"
    "xz for one file) is tested whole before anything is written, then installed all or nothing;\n"
    "an install that was killed is finished (all old or all new) first by the next run.\n"
    "\n"
    "  --url=SOURCE          what is downloaded (http://, https://, file:/// or a local file)\n"
    "                        or where the post goes; without it nothing is transferred\n"
    "  --target-path=FILE    the file that receives the download or the post's answer; also\n"
    "                        the archive installed and the file --exec starts\n"
    "  --extract-to=FOLDER   the folder the downloaded archive is installed into\n"
    "  --sha256=HEX          install the archive only when its SHA-256 is these 64 hex digits\n"
    "  --post-data=TEXT      post this text instead of downloading\n"
    "  --post-file=FILE      post this file's content instead of downloading (wins over --post-data)\n"
    "  --proxy=SERVER        post through this proxy (with --proxy-user, --proxy-pass and\n"
    "                        --req-timeout=SECONDS); without it the environment's proxy applies\n"
    "  --proxy-pass=TEXT     the proxy password; when absent, FETRA_PROXY_PASS is used\n"
    "  --close-pid=ID        the process closed before installing (wins over --close-name)\n"
    "  --close-name=NAME     every process of this program name is closed before installing\n"
    "                        (letter case does not matter)\n"
    "  --kill-timeout=MS     how long a program may take to close before it is ended\n"
    "                        (default 10000; 0: never ended)\n"
    "  --exec=PARAMETERS     start the target file with these parameters after closing\n"
    "  --shell-exec=COMMAND  start this program (program, then its parameters) at the end\n"
    "  --no-cache            fetch anew: a random query on the URL, an old target deleted\n"
    "  --no-chmod            read-only files the update would overwrite stay read-only\n"
    "  --hide                no window and no message boxes (messages still go to stderr)\n"
    "  --temp-cleanup-h=H    temporary copies older than H hours are deleted (default 24)\n"
    "  --run-elevated        restart elevated even when the targets are writable (through\n"
    "                        pkexec, or the launcher FETRA_ELEVATE_WITH names)\n"
    "  --rt-replace=ID       (set by the program for its temporary copy)\n"
    "  --verbose, --window-title=TEXT  accepted, no effect\n"
    "  --help                this text; nothing is run\n"
    "\n"
    "Only processes of the user who runs the program (under root: of the user PKEXEC_UID names)\n"
    "are closed. Ctrl-C presses Stop during a transfer, else Exit. A transfer ends when no byte\n"
    "moves for 120 s (FETRA_STALL_SECONDS sets another limit); https is checked against the\n"
    "system's certificates, or those in the file SSL_CERT_FILE names.\n"
    "\n"
    "Exit codes:\n"
    "  0  everything asked for was done\n"
    "  1  the download or post did not arrive (also after Stop, or without a usable --url while\n"
    "     --target-path, --extract-to or a post asks for a transfer)\n"
    "  2  the update was not installed\n"
    "  3  cancelled during the install\n"
    "  4  a program or a worker could not be started\n"
    "  5  the run was handed over to a temporary copy of the program (an elevated copy's run\n"
    "     ends with that copy's exit code)\n";

// The stall limit of transfers: FETRA_STALL_SECONDS when it holds a whole number of 1 or more.
int StallLimitSeconds() {
  const char* text = std::getenv("FETRA_STALL_SECONDS");
  if (text == nullptr) return kTransferStallSeconds;
  int seconds = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, seconds);
  // The whole text must be the number: from_chars skips no leading blank, and stop == end refuses
  // a tail. "90" gives 90, while "90s", " 90", "0" and a number too large for int give the
  // default.
  return error == std::errc() && stop == end && seconds >= 1 ? seconds : kTransferStallSeconds;
}

}  // namespace

// Defined in this file because the header only declares the dialog, window, transfer and signal
// types, and unique_ptr needs the complete type to delete its object.
CFetraApp::CFetraApp() = default;
// Members go in reverse order of declaration, so the dialog is destroyed before the transfer and
// the window it refers to.
CFetraApp::~CFetraApp() = default;

void CFetraApp::SetWindow(std::unique_ptr<IFetraWindow> window) { m_window = std::move(window); }
void CFetraApp::SetTransfer(std::unique_ptr<IFetraTransfer> transfer) { m_transfer = std::move(transfer); }

void CFetraApp::ParseOption(std::string& text, CFetraOptions& options) {
  if (text.empty()) return;
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    options.Insert(text, std::string());
  } else {
    options.Insert(text.substr(0, equals), text.substr(equals + 1));
  }
  text.clear();
}

// An option is complete only when the next "--" argument or the end is reached, so its text
// gathers in pending until then. The arguments "--target-path=/opt/My", "App/x", "--hide" give
// "--target-path" the value "/opt/MyApp/x" and "--hide" an empty one.
void CFetraApp::ParseCommandLine(const std::vector<std::string>& arguments, CFetraOptions& options) {
  std::string pending;
  for (size_t i = 1; i < arguments.size(); ++i) {
    // Searching backwards from position 0 tests the prefix alone. At the first option pending is
    // still empty, which ParseOption ignores.
    if (arguments[i].rfind("--", 0) == 0) ParseOption(pending, options);
    pending += arguments[i];
  }
  // The last option has no "--" argument after it to complete it.
  ParseOption(pending, options);
}

std::string CFetraApp::UsageText() { return kFetraUsage; }

bool CFetraApp::InitInstance() {
  ParseCommandLine(GetArguments(), m_options);
  if (m_options.Has("--help")) {
    std::fputs(kFetraUsage, stdout);
    std::fflush(stdout);
    m_helpShown = true;
    return false;
  }
  // A window or transfer set beforehand is kept. Both must exist before the dialog is made, which
  // takes them by reference, so neither may be replaced while the dialog lives.
  if (!m_window) {
    m_window =
        std::make_unique<CFetraHeadlessWindow>(CFetraHeadlessWindow::TerminalOutput(m_options.Has("--hide")));
  }
  if (!m_transfer) m_transfer = std::make_unique<CCurlTransfer>(StallLimitSeconds());
  // Comes before the dialog because OnInitDialog may already finish an interrupted install or wait
  // for a replaced instance to close.
  m_signals = std::make_unique<CStopSignalWatch>();
  m_dialog = std::make_unique<CFetraDlg>(*this, m_options, *m_window, *m_transfer);
  m_dialog->OnInitDialog();
  return true;
}

int CFetraApp::Run() {
  // Signals become dialog events; the relay forgets each one it passes, so a refused close
  // request can be followed by another.
  if (!m_signals) return CWinApp::Run();
  // The relay refers to this local variable, so the thread must be joined before the function
  // returns.
  std::atomic<bool> done{false};
  // The base loop occupies the calling thread, so the signals are awaited on a second one. It only
  // posts events, and the dialog answers them from the loop.
  std::thread relay([this, &done] {
    while (!done) {
      if (!m_signals->WaitFor(kFetraSignalPollMs)) continue;
      const int signalNumber = m_signals->TakeSignal();
      if (signalNumber == SIGINT) PostEvent(CFetraDlg::kInterruptEvent);
      if (signalNumber == SIGTERM) PostEvent(CFetraDlg::kCloseRequestEvent);
    }
  });
  const int result = CWinApp::Run();
  // The flag must be set before the join, which would otherwise wait for ever. The relay sees it
  // after at most about one poll interval of 100 ms.
  done = true;
  relay.join();
  return result;
}

int CFetraApp::ExitInstance() {
  if (m_helpShown || !m_dialog) return 0;
  // Read first, because the dialog that holds the code is destroyed next.
  const int exitCode = m_dialog->GetExitCode();
  // A worker still running (Exit during the install) is stopped and joined here.
  m_dialog.reset();
  // Released after the dialog, so that the watch still covers the time spent joining a worker.
  m_signals.reset();
  return exitCode;
}

// An event can come when no dialog exists, before InitInstance has made it or after ExitInstance
// has destroyed it; it is then dropped.
void CFetraApp::OnEvent(const std::string& event) {
  if (m_dialog) (void)m_dialog->OnEvent(event);
}

void CFetraApp::OnTimer(unsigned id) {
  if (m_dialog) m_dialog->OnTimer(id);
}
