// CFetraDlg.cpp - start-up, the step chain, the workers and the dialog's buttons.
#include "updater/CFetraDlg.h"

#include "updater/CFetraOptions.h"
#include "updater/FetraArchive.h"
#include "updater/FetraClose.h"
#include "updater/FetraElevation.h"
#include "updater/FetraFiles.h"
#include "updater/FetraInstallJournal.h"
#include "updater/FetraLimits.h"
#include "updater/FetraUrl.h"
#include "updater/FetraWindow.h"

#include "platform/files/FileSystem.h"
#include "platform/framework/CWinApp.h"
#include "platform/process/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace {

// The caption of message boxes and the start of every line on stderr.
constexpr const char* kFetraMessageCaption = "Fetra";
// The icon bit of an error box (the buttons are OK either way).
constexpr unsigned kFetraErrorIcon = 0x10;
constexpr double kDefaultCleanupHours = 24.0;

// std::thread reports a failed start by throwing std::system_error, which becomes false here for
// StartWorker to report. The thread passed in must not be joinable, since assigning to a joinable
// one terminates the program.
bool CreateStandardThread(std::function<void()> body, std::thread& thread) {
  try {
    thread = std::thread(std::move(body));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Comparing characters directly does not depend on the locale and is defined for negative char
// values, which isspace is not.
bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

}  // namespace

// Cuts the first token off the raw text, where quotes can make it longer than the token itself.
// For "/opt/tool" in quotes followed by -x, the token has 9 characters, so the scan starts at
// index 9, runs past the closing quote to the blank at 11 and returns the text from 12, "-x".
std::string CommandLineParameterText(const std::string& commandLine, const std::string& firstToken) {
  // The limit keeps pos within the text, since substr throws when its start lies beyond the end; a
  // start at the end gives an empty text.
  size_t pos = std::min(firstToken.size(), commandLine.size());
  while (pos < commandLine.size() && !IsBlank(commandLine[pos])) ++pos;
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
  return commandLine.substr(pos);
}

// The loop, options, window and transfer are kept as references, so all four must outlive the
// dialog.
CFetraDlg::CFetraDlg(CWinApp& loop, CFetraOptions& options, IFetraWindow& window, IFetraTransfer& transfer)
    : m_loop(loop),
      m_options(options),
      m_window(window),
      m_transfer(transfer),
      m_createWorker(CreateStandardThread),
      m_loopThread(std::this_thread::get_id()),
      m_random(static_cast<unsigned>(std::time(nullptr))) {}

// A worker uses this object through its captured pointer, and destroying a joinable std::thread
// terminates the program. The flag asks the worker to end early, then the join waits for it.
CFetraDlg::~CFetraDlg() {
  m_cancel = 1;
  JoinWorker();
}

// Prepares the fields and the temporary area, then sets the first timer of the step chain. With a
// URL the chain begins at the elevation step, without one at the close step.
void CFetraDlg::OnInitDialog() {
  // SetStatus compares against this id to tell the loop's thread from a worker.
  m_loopThread = std::this_thread::get_id();
  m_window.SetProgressPosition(0);
  m_window.EnableControl(kFetraButtonStop, false);
  m_noCache = m_options.Has("--no-cache");
  m_showMessages = !m_options.Has("--hide");
  m_mayChangeAttributes = !m_options.Has("--no-chmod");

  double hours = kDefaultCleanupHours;
  (void)m_options.ReadDouble("--temp-cleanup-h", hours);
  // Must come before RecoverInterruptedInstalls, which asks the area for the folders still
  // pending.
  m_tempArea.InitTempArea(kTempAreaName, hours);

  uint32_t replacedInstance = 0;
  // RelaunchFromCopy passes the id of the instance it replaces. That instance is closed before the
  // recovery and the install below work on the same files.
  if (m_options.ReadUnsigned("--rt-replace", replacedInstance)) {
    (void)CloseProcess(static_cast<ProcessId>(replacedInstance), kReplacedInstanceWaitMs);
  }

  const std::string& url = m_options.Get("--url");
  if (m_noCache && m_options.Has("--url") && WantsCacheBustingQuery(url)) {
    // The query goes into the option map before the source field is filled from it, so the
    // download and a post both start from the changed URL.
    m_options.Replace("--url", url + CacheBustingQuery(m_random));
  }
  std::string extractFolder;
  if (m_options.Has("--extract-to")) {
    extractFolder = NormalizePath(m_options.Get("--extract-to"), true);
    m_window.SetControlText(kFetraFieldExtractTo, extractFolder);
  }
  // Done before the first timer is set, so an interrupted install is dealt with before a new one
  // can begin in the same folder.
  RecoverInterruptedInstalls(extractFolder);

  const int firstDelay = m_showMessages ? kFirstStepDelayMs : kHiddenFirstStepDelayMs;
  if (m_options.Has("--url") && !m_options.Get("--url").empty()) {
    m_window.SetControlText(kFetraFieldSource, NormalizeUrl(m_options.Get("--url")));
    const std::string& target = m_options.Get("--target-path");
    if (m_options.Has("--target-path") && !target.empty()) {
      const std::string full = NormalizePath(target, true);
      m_window.SetControlText(kFetraFieldTarget, full);
      if (m_noCache && PathEntryExists(full)) (void)RemoveFileForced(full);
    } else {
      m_window.SetControlText(kFetraFieldTarget, std::string());
    }
    m_urlValid = true;
    m_loop.SetTimer(kStepElevation, firstDelay);
    return;
  }
  m_window.SetCaption("Fetra: Invalid URL");
  m_urlValid = false;
  if (m_options.Has("--target-path") || m_options.Has("--extract-to") || m_options.Has("--post-data") ||
      m_options.Has("--post-file")) {
    // A transfer was asked for and cannot happen; the steps that need none still run.
    ReportLine("Invalid URL: \"--url\" is missing or empty, nothing is downloaded or posted.");
    RecordFailure(kFetraExitNotArrived);
  }
  m_loop.SetTimer(kStepClose, firstDelay);
}

// The step chain: each step sets the timer of the next one. Where a worker is started, its end
// event continues the chain instead, through OnDownloadEnd or OnInstallEnd.
void CFetraDlg::OnTimer(unsigned id) {
  // A timer set before EndDialog may still fire; without this test it could start programs after
  // the user chose Exit.
  if (m_ended) return;
  switch (id) {
    case kStepElevation:
      // True means that the elevated copy has done the run and the dialog has ended; otherwise
      // this instance does the work itself.
      if (!RunElevatedCopy()) OnStart();
      break;
    case kStepClose:
      JoinWorker();
      // After a failed download the program to be updated is left running.
      if (!m_urlValid || m_downloadSucceeded) CloseTargetProgram(m_options);
      m_loop.SetTimer(kStepExec, kStepDelayMs);
      break;
    case kStepExec: {
      const std::string target = m_window.GetControlText(kFetraFieldTarget);
      if (m_options.Has("--exec") && !target.empty()) {
        if (TransferDidNotArrive()) {
          ReportLine("The download did not arrive: \"" + target + "\" is not started.");
        } else {
          // A download arrives without an execute bit; its owner is given one.
          const unsigned mode = FileMode(target);
          if ((mode & S_IFMT) == S_IFREG && (mode & S_IXUSR) == 0) (void)AddPathPermissions(target, S_IXUSR);
          StartProgram(target, SplitCommandLine(m_options.Get("--exec")));
        }
      }
      m_loop.SetTimer(kStepInstall, kStepDelayMs);
      break;
    }
    case kStepInstall:
      if (TransferDidNotArrive()) {
        ReportLine("The download did not arrive: nothing is installed.");
        // Only the install is skipped; a --shell-exec program is still started after a failed
        // transfer.
        m_loop.SetTimer(m_options.Has("--shell-exec") ? kStepShellExec : kStepEnd, kStepDelayMs);
      } else {
        StartInstallWorker();
      }
      break;
    case kStepShellExec: {
      JoinWorker();
      const std::string& commandLine = m_options.Get("--shell-exec");
      const std::vector<std::string> tokens = SplitCommandLine(commandLine);
      // front() is undefined on an empty vector, so a command that yields no token starts nothing.
      if (!tokens.empty()) {
        StartProgram(tokens.front(), SplitCommandLine(CommandLineParameterText(commandLine, tokens.front())));
      }
      m_loop.SetTimer(kStepEnd, kStepDelayMs);
      break;
    }
    case kStepEnd:
      JoinWorker();
      EndDialog();
      break;
    default:
      break;
  }
}

// Events carry only a name; their data wait in members guarded by m_postedLock. An unknown name
// gives false.
bool CFetraDlg::OnEvent(const std::string& event) {
  if (event == kStatusEvent) {
    std::deque<CStatusChange> changes;
    {
      std::lock_guard<std::mutex> lock(m_postedLock);
      // Swapping takes the whole queue at once, so the lock is not held while the window changes.
      // If three changes wait when the first event arrives, it applies all three and the other two
      // events find nothing to do.
      changes.swap(m_postedStatus);
    }
    for (const CStatusChange& change : changes) ApplyStatus(change);
    return true;
  }
  if (event == kDownloadEndEvent) {
    OnDownloadEnd();
    return true;
  }
  if (event == kInterruptEvent) {
    // The Stop button's state decides what Ctrl-C means, so it must be enabled exactly while there
    // is work that Stop can end.
    if (m_window.IsControlEnabled(kFetraButtonStop)) {
      OnStop();
    } else {
      OnCancel();
    }
    return true;
  }
  if (event == kInstallEndEvent) {
    OnInstallEnd();
    return true;
  }
  if (event == kStopStateEvent) {
    std::deque<bool> states;
    {
      std::lock_guard<std::mutex> lock(m_postedLock);
      states.swap(m_postedStopEnabled);
    }
    // Replayed in the order posted, so the last state wins.
    for (const bool enabled : states) m_window.EnableControl(kFetraButtonStop, enabled);
    return true;
  }
  if (event == kCloseRequestEvent) {
    OnCancel();
    return true;
  }
  return false;
}

void CFetraDlg::RecoverInterruptedInstalls(const std::string& namedFolder) {
  std::vector<std::string> folders = m_tempArea.PendingInstalls();
  // The folder named on the command line is checked even when the list does not hold it, but not
  // twice when it does.
  if (!namedFolder.empty() && std::find(folders.begin(), folders.end(), namedFolder) == folders.end()) {
    folders.push_back(namedFolder);
  }
  for (const std::string& folder : folders) {
    std::string outcome;
    const bool finished = RecoverFetraInstall(
        folder, [this](const std::string& text) { ShowMessageUnlessHidden(text); }, outcome);
    if (!outcome.empty()) ReportLine("An interrupted install in " + folder + " was " + outcome + ".");
    if (!finished) {
      // The folder stays in the list, so the next start tries again; the remaining folders are
      // still handled now.
      RecordFailure(kFetraExitNotInstalled);
    } else if (!PathEntryExists(folder + "/" + kFetraJournalName)) {
      m_tempArea.ForgetPendingInstall(folder);
    }
  }
}

bool CFetraDlg::RunElevatedCopy() {
  if (IsProcessElevated()) return false;
  const std::string launcher = FindElevationLauncher();
  if (launcher.empty()) return false;
  // These tests act: a read-only target loses that state, a missing extract folder is made.
  const std::string target = m_window.GetControlText(kFetraFieldTarget);
  const std::string folder = m_window.GetControlText(kFetraFieldExtractTo);
  // The order matters because || stops at the first true operand: with --run-elevated neither
  // writability test runs, nor do its effects on the files.
  const bool needed = m_options.Has("--run-elevated") || (!target.empty() && !IsPathWritable(target, true)) ||
                      (!folder.empty() && !IsDirectoryWritable(folder));
  if (!needed) return false;
  std::vector<std::string> arguments = {m_tempArea.GetOwnFile()};
  const std::vector<std::string>& own = m_loop.GetArguments();
  // Leaves out the program's own name, which the file path already in the list stands for. The
  // check for empty protects begin() + 1.
  if (!own.empty()) arguments.insert(arguments.end(), own.begin() + 1, own.end());
  const ProcessId pid = SpawnProcess(launcher, arguments, std::string());
  // A launcher that cannot start leaves the run to this instance, with the rights it has.
  if (pid == kNoProcess) return false;
  int exitCode = 0;
  // Starting as TimedOut makes the wait below run at least once.
  EProcessWait waited = EProcessWait::TimedOut;
  while (waited == EProcessWait::TimedOut) waited = WaitForProcess(pid, kElevatedCopyWaitSliceMs, exitCode);
  // The elevated copy did the run; its outcome is this run's.
  m_exitCode = waited == EProcessWait::Exited ? exitCode : kFetraExitNotStarted;
  EndDialog();
  return true;
}

// A post runs within this call and sets the next timer itself. A download runs on a worker, and
// OnDownloadEnd continues the chain.
void CFetraDlg::OnStart() {
  if (m_options.Has("--post-data") || m_options.Has("--post-file")) {
    m_transferAsked = true;
    m_transferArrived = m_transfer.Post(m_options, m_window.GetControlText(kFetraFieldTarget),
                                        [this](const std::string& text) { ShowMessageUnlessHidden(text); });
    if (!m_transferArrived) RecordFailure(kFetraExitNotArrived);
    m_loop.SetTimer(kStepClose, kStepDelayMs);
    return;
  }
  const std::string source = m_window.GetControlText(kFetraFieldSource);
  std::string target = m_window.GetControlText(kFetraFieldTarget);
  // Kept for OnDownloadEnd, which refreshes the file's time only for a copy in the temporary area.
  m_downloadIntoTempArea = target.empty();
  // Without a target the file goes into the temporary area, under the last segment of its URL;
  // the name is in the clean-up list before a byte arrives.
  if (m_downloadIntoTempArea) target = m_tempArea.TempNameForPath(DownloadFileName(source));
  // Clears a cancel left by earlier work, which would otherwise end the new transfer at once.
  m_cancel = 0;
  // Source and target are captured by value because the locals are gone while the worker still
  // runs.
  const bool started = StartWorker([this, source, target] {
    CFetraDownloadResult result =
        m_transfer.Download(source, target, m_cancel,
                            [this](const std::string* status, const std::string* progress, int position) {
                              SetStatus(status, progress, position);
                            });
    {
      std::lock_guard<std::mutex> lock(m_postedLock);
      // Stored before the end event is posted, so the handler finds the result complete.
      m_downloadResult = std::move(result);
      m_downloadTarget = target;
    }
    m_loop.PostEvent(kDownloadEndEvent);
  });
  // StartWorker has already reported and recorded the failure. The controls are not yet changed,
  // so Exit remains usable.
  if (!started) return;
  m_transferAsked = true;
  // With Exit disabled, OnCancel refuses to close the dialog until OnDownloadEnd enables it again.
  for (const int control : {kFetraFieldSource, kFetraFieldTarget, kFetraFieldExtractTo, kFetraButtonStart,
                            kFetraButtonExit, kFetraButtonAbout}) {
    m_window.EnableControl(control, false);
  }
  m_window.EnableControl(kFetraButtonStop, true);
}

void CFetraDlg::OnDownloadEnd() {
  CFetraDownloadResult result;
  std::string target;
  {
    std::lock_guard<std::mutex> lock(m_postedLock);
    result = std::move(m_downloadResult);
    target = std::move(m_downloadTarget);
  }
  if (result.arrived) {
    m_downloadSucceeded = true;
    m_transferArrived = true;
    // The copy's age in the clean-up list counts from its arrival.
    if (m_downloadIntoTempArea) (void)TouchFile(target);
    // The exec and install steps read the path from this field, which was empty when the file went
    // into the temporary area.
    m_window.SetControlText(kFetraFieldTarget, target);
  } else {
    RecordFailure(kFetraExitNotArrived);
    // 64 is enough: the fixed text takes 30 characters, a 64-bit value at most 16 hex digits and
    // the final null one, 47 in all.
    char code[64];
    std::snprintf(code, sizeof(code), "Download failed.  Error = 0x%08lX\n\n",
                  static_cast<unsigned long>(result.errorCode));
    ShowMessageUnlessHidden(
        code + (result.errorText.empty() ? std::string("No message available.") : result.errorText));
  }
  // The three path fields stay disabled, since the later steps still read from them.
  for (const int control : {kFetraButtonStart, kFetraButtonExit, kFetraButtonAbout}) {
    m_window.EnableControl(control, true);
  }
  m_window.EnableControl(kFetraButtonStop, false);
  // Set after a failure too; the later steps check for themselves whether the transfer arrived.
  m_loop.SetTimer(kStepClose, kStepDelayMs);
}

void CFetraDlg::StartInstallWorker() {
  const std::string archive = m_window.GetControlText(kFetraFieldTarget);
  const std::string folder = m_window.GetControlText(kFetraFieldExtractTo);
  if (!m_options.Has("--extract-to") || archive.empty()) {
    m_loop.SetTimer(m_options.Has("--shell-exec") ? kStepShellExec : kStepEnd, kStepDelayMs);
    return;
  }
  CFetraArchiveJob job;
  job.archivePath = archive;
  if (m_options.Has("--sha256")) job.sha256 = m_options.Get("--sha256");
  job.extractFolder = NormalizePath(folder, true);
  job.mayChangeAttributes = m_mayChangeAttributes;
  // The worker watches the same flag that OnStop, OnCancel and the destructor set.
  job.cancel = &m_cancel;
  job.ownFilePath = m_tempArea.GetOwnFile();
  job.copyFolder = m_tempArea.GetAreaWithSeparator();
  job.report = [this](const std::string* status, const std::string* progress, int position) {
    SetStatus(status, progress, position);
  };
  job.message = [this](const std::string& text) { ShowMessageUnlessHidden(text); };
  job.enableStop = [this](bool enabled) { PostStopEnabled(enabled); };
  m_cancel = 0;
  // Listed before anything is written there, so that any later start finishes an install killed.
  m_tempArea.NotePendingInstall(job.extractFolder);
  // Copied before the job is moved into the worker; OnInstallEnd needs the folder to look for a
  // journal.
  m_installFolder = job.extractFolder;
  const bool started = StartWorker([this, job = std::move(job)] {
    const std::string empty;
    // Stays kArchiveDone when the test fails, so that OnInstallEnd then judges by the test's
    // result alone.
    int extracted = kArchiveDone;
    CFetraArchiveTest test;
    // A missing extract folder is made (and probed) once.
    const auto isFolder = [&job] { return (FileMode(job.extractFolder) & S_IFMT) == S_IFDIR; };
    if (!isFolder()) (void)IsDirectoryWritable(job.extractFolder);
    if (!isFolder()) {
      ShowMessageUnlessHidden("ERROR: Can't open target path\n" + job.extractFolder);
      test.result = kArchiveCannotWrite;
    } else {
      test = TestFetraArchive(job);
    }
    // The bar stays where the test left it only when it passed.
    SetStatus(&empty, &empty, test.result == kArchiveDone ? -1 : 0);
    PostStopEnabled(test.result == kArchiveDone);
    if (test.result == kArchiveDone) {
      extracted = ExtractFetraArchive(job, test.totalBytes);
      SetStatus(&empty, &empty, extracted == kArchiveDone ? -1 : 0);
      PostStopEnabled(false);
    }
    {
      std::lock_guard<std::mutex> lock(m_postedLock);
      m_installTest = test.result;
      m_installExtract = extracted;
      m_installCopy = test.ownCopy;
    }
    m_loop.PostEvent(kInstallEndEvent);
  });
  // Without its worker the chain stops here (StartWorker said so): nothing is installed.
  if (!started) RecordFailure(kFetraExitNotInstalled);
}

void CFetraDlg::OnInstallEnd() {
  int test = 0;
  int extracted = 0;
  std::string copy;
  {
    std::lock_guard<std::mutex> lock(m_postedLock);
    test = m_installTest;
    extracted = m_installExtract;
    copy = m_installCopy;
  }
  // The event is the worker's last act, so this wait is short.
  JoinWorker();
  // An install that ended, in whatever way, left no journal unless it could not undo itself.
  if (!m_installFolder.empty() && !PathEntryExists(m_installFolder + "/" + kFetraJournalName)) {
    m_tempArea.ForgetPendingInstall(m_installFolder);
  }
  const unsigned next = m_options.Has("--shell-exec") ? kStepShellExec : kStepEnd;
  // Stopped: no further step; the dialog stays until Exit.
  if (test == kArchiveCancelled || extracted == kArchiveCancelled) {
    RecordFailure(kFetraExitNotInstalled);
    return;
  }
  if (test == kArchiveOwnFile) {
    // The copy closes this instance and installs in its place.
    if (RelaunchFromCopy(copy)) {
      RecordFailure(kFetraExitHandedOver);
      return;
    }
    ShowMessageUnlessHidden("Update not installed!");
    RecordFailure(kFetraExitNotStarted);
    m_loop.SetTimer(next, kStepDelayMs);
    return;
  }
  const std::string source = m_window.GetControlText(kFetraFieldSource);
  if (test == kArchiveInvalid && source.rfind("http://", 0) == 0 && source.find('?') == std::string::npos) {
    // A copy spoilt on its way is fetched once more; the query makes it the last time.
    m_window.SetControlText(kFetraFieldSource, source + CacheBustingQuery(m_random));
    const std::string status = "Invalid archive, retry download...";
    SetStatus(&status, nullptr, -1);
    ReportLine(status);
    // The chain runs again from the elevation step, and OnStart takes the changed URL from the
    // source field, not from the option map.
    m_loop.SetTimer(kStepElevation, kStepDelayMs);
    return;
  }
  if (test != kArchiveDone || extracted != kArchiveDone) {
    ShowMessageUnlessHidden("Update not installed!");
    RecordFailure(kFetraExitNotInstalled);
  }
  m_loop.SetTimer(next, kStepDelayMs);
}

bool CFetraDlg::RelaunchFromCopy(const std::string& copy) {
  std::vector<std::string> arguments;
  const std::vector<std::string>& own = m_loop.GetArguments();
  for (size_t i = 1; i < own.size(); ++i) {
    // The copy fetches the update without a query again: it is the same file.
    if (own[i] == "--no-cache" || own[i].rfind("--no-cache=", 0) == 0) continue;
    arguments.push_back(own[i]);
  }
  // Begins with "--", so the copy's parser takes it as a new option and does not append it to the
  // one before.
  arguments.push_back("--rt-replace=" + std::to_string(static_cast<unsigned>(::getpid())));
  const ProcessId pid = SpawnProcess(copy, arguments, std::string());
  if (pid == kNoProcess) return false;
  DetachProcess(pid);
  return true;
}

// Called from the install worker, which leaves the window to the loop's thread: the state is
// queued and the event makes OnEvent apply it.
void CFetraDlg::PostStopEnabled(bool enabled) {
  {
    std::lock_guard<std::mutex> lock(m_postedLock);
    m_postedStopEnabled.push_back(enabled);
  }
  m_loop.PostEvent(kStopStateEvent);
}

bool CFetraDlg::StartWorker(std::function<void()> body) {
  // The old worker must be joined before m_worker receives a new thread, or the assignment would
  // terminate the program.
  JoinWorker();
  if (!m_createWorker(std::move(body), m_worker)) {
    ShowMessageUnlessHidden("Couldn't create worker thread!", true);
    RecordFailure(kFetraExitNotStarted);
    return false;
  }
  return true;
}

void CFetraDlg::JoinWorker() {
  // False for a thread never started or already joined, so the steps may call this freely. It must
  // not be called from the worker itself.
  if (m_worker.joinable()) m_worker.join();
}

void CFetraDlg::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const ProcessId pid = SpawnProcess(program, arguments, std::string());
  if (pid == kNoProcess) {
    ReportLine("Cannot start \"" + program + "\".");
    // The failure is only recorded; the step that called goes on to the next one.
    RecordFailure(kFetraExitNotStarted);
    return;
  }
  DetachProcess(pid);
}

// Only raises the flag. The worker ends by itself and posts its end event, which decides how the
// chain goes on.
void CFetraDlg::OnStop() { m_cancel.exchange(1); }

void CFetraDlg::OnCancel() {
  // A disabled Exit refuses the request: a running download ends only through Stop.
  if (m_ended || !m_window.IsControlEnabled(kFetraButtonExit)) return;
  // Ended before the chain's last step, the run did not do all it was asked for.
  m_cancel = 1;
  // Counts only when no earlier step has failed, because RecordFailure keeps the first code.
  RecordFailure(kFetraExitInstallCancelled);
  EndDialog();
}

void CFetraDlg::OnAbout() { (void)ShowMessageBox("Fetra, the network updater", "About", kMessageBoxOk); }

void CFetraDlg::EndDialog() {
  // Stops timers still to come in OnTimer and makes a second OnCancel do nothing.
  m_ended = true;
  m_loop.PostEvent(CWinApp::kExitEvent);
}

// May be called from the loop or a worker. A null text leaves its line as it is, an empty text
// clears it, and a negative position leaves the bar where it stands.
void CFetraDlg::SetStatus(const std::string* status, const std::string* progress, int position) {
  CStatusChange change{status != nullptr ? std::optional<std::string>(*status) : std::nullopt,
                       progress != nullptr ? std::optional<std::string>(*progress) : std::nullopt, position};
  if (std::this_thread::get_id() == m_loopThread) {
    ApplyStatus(change);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_postedLock);
    m_postedStatus.push_back(std::move(change));
  }
  m_loop.PostEvent(kStatusEvent);
}

void CFetraDlg::ApplyStatus(const CStatusChange& change) {
  if (change.status) m_window.SetControlText(kFetraStatusLine, *change.status);
  if (change.progress) m_window.SetControlText(kFetraProgressLine, *change.progress);
  if (change.position >= 0) m_window.SetProgressPosition(change.position);
}

// With --hide the text goes to stderr instead. Workers call this too; they only read
// m_showMessages, which OnInitDialog sets before the first of them starts.
void CFetraDlg::ShowMessageUnlessHidden(const std::string& text, bool error) {
  if (m_showMessages) {
    (void)ShowMessageBox(text, kFetraMessageCaption, kMessageBoxOk | (error ? kFetraErrorIcon : 0u));
  } else {
    ReportLine(text);
  }
}

void CFetraDlg::RecordFailure(int exitCode) {
  // The first failure decides the exit code: a download that failed keeps kFetraExitNotArrived
  // even when a program cannot be started later. RunElevatedCopy sets the code directly instead.
  if (m_exitCode == kFetraExitDone) m_exitCode = exitCode;
}

void CFetraDlg::ReportLine(const std::string& text) const {
  std::string line = std::string(kFetraMessageCaption) + ": " + text;
  if (line.back() != '\n') line += '\n';
  // The line is built first and written in one call, so that lines from the worker and the loop do
  // not mix.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
