// CFetraDlg.h - the updater's dialog: its start-up, and the chain of steps it runs on timers.
//
// The dialog is the run's scheduler. Start-up reads the options, prepares the temporary area,
// finishes every install that was killed (into the "--extract-to" folder or one the area lists,
// FetraInstallJournal.h) and fills the fields, then arms the first step, 500 ms on (50 ms when hidden); each
// later step is armed 250 ms after the one before. The fields hold the working state that passes from step to
// step (source, target, extract folder).
//
//   41 without full rights, where an elevation launcher exists, and when "--run-elevated" asks for
//      it or the target or the extract folder cannot be written: the launcher starts this program
//      again with the same arguments, this instance waits for that copy and ends with its exit
//      code; otherwise OnStart: a post at once, or the download worker
//   42 closes the program named by "--close-pid" or "--close-name" (without a valid URL, or after
//      a download that arrived)
//   43 starts the target with the "--exec" parameters
//   44 the install worker: tests the archive, then unpacks it over the extract folder (all or
//      nothing); a broken archive fetched over "http://" without a query is fetched once more
//      (41 again); when the archive holds this program, a copy of it in the temporary area takes
//      over ("--rt-replace") and this instance waits to be closed; then 45 or 46
//   45 starts the "--shell-exec" program
//   46 ends the dialog, and with it the run
//
// Without a valid URL the chain starts at 42. Invariants:
//   1. Every handler runs on the loop's thread, and only that thread touches the window record;
//      a worker posts (SetStatus, its result, a timer) and never touches it.
//   2. At most one worker runs at a time; the cancel flag is the only datum shared with it.
//   3. A transfer that was asked for and did not arrive starts nothing in 43 and installs nothing
//      in 44 (each says so on stderr); 45 still starts the caller's program.
//   4. A worker that cannot be created stops the chain: the dialog stays until Exit or a close
//      request.
//   5. Exit and a close request are refused while Exit is disabled (during a download); accepted,
//      they stop a running worker and end the run before its last step (exit code 3).
// Every message goes through ShowMessageUnlessHidden: a box unless "--hide", and its text on
// stderr either way, so an unattended run says why it failed. The exit code (EFetraExitCode) is
// the first failure the run met, 0 when all it was asked for was done.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "updater/CFetraTempArea.h"
#include "updater/FetraTransfer.h"

class CFetraOptions;
class CWinApp;
class IFetraWindow;

enum EFetraExitCode : int {
  kFetraExitDone = 0,              // everything asked for was done
  kFetraExitNotArrived = 1,        // the download or post did not arrive (also Stop, or no usable URL)
  kFetraExitNotInstalled = 2,      // the update was not installed
  kFetraExitInstallCancelled = 3,  // cancelled during the install (Exit before the last step)
  kFetraExitNotStarted = 4,        // a program or a worker could not be started
  kFetraExitHandedOver = 5,        // the run goes on in a temporary or elevated copy
};

// The parameter text of a command line whose first token (as SplitCommandLine gives it) is
// firstToken: from as many characters in as the token is long, past the next white space and the
// white space after it. A quoted first token ends on its closing quote, which the first skip passes.
std::string CommandLineParameterText(const std::string& commandLine, const std::string& firstToken);

class CFetraDlg {
public:
  static constexpr unsigned kStepElevation = 41;
  static constexpr unsigned kStepClose = 42;
  static constexpr unsigned kStepExec = 43;
  static constexpr unsigned kStepInstall = 44;
  static constexpr unsigned kStepShellExec = 45;
  static constexpr unsigned kStepEnd = 46;
  static constexpr int kFirstStepDelayMs = 500;
  static constexpr int kHiddenFirstStepDelayMs = 50;
  static constexpr int kStepDelayMs = 250;

  // The loop events the dialog answers (OnEvent): a worker's status, the download's end, and the
  // two signals: Ctrl-C presses Stop while it is enabled, else Exit; a close request ends the
  // dialog unless Exit is disabled.
  static constexpr const char* kStatusEvent = "fetra.status";
  static constexpr const char* kDownloadEndEvent = "fetra.download-end";
  static constexpr const char* kInterruptEvent = "fetra.interrupt";
  static constexpr const char* kCloseRequestEvent = "fetra.close-request";
  static constexpr const char* kInstallEndEvent = "fetra.install-end";
  static constexpr const char* kStopStateEvent = "fetra.stop-state";

  // Starts body on a new thread held in thread; false when no thread can be created.
  using WorkerCreator = std::function<bool(std::function<void()> body, std::thread& thread)>;

  CFetraDlg(CWinApp& loop, CFetraOptions& options, IFetraWindow& window, IFetraTransfer& transfer);
  // Stops and joins a worker that still runs.
  ~CFetraDlg();
  CFetraDlg(const CFetraDlg&) = delete;
  CFetraDlg& operator=(const CFetraDlg&) = delete;

  void SetWorkerCreator(WorkerCreator creator) { m_createWorker = std::move(creator); }

  void OnInitDialog();
  // A step of the chain; other ids are not the dialog's.
  void OnTimer(unsigned id);
  // True when the event was the dialog's.
  bool OnEvent(const std::string& event);
  // Button Start: the post, or the download worker.
  void OnStart();
  // Button Stop: asks the running worker to stop.
  void OnStop();
  // Button Exit (and a close request): ends the dialog unless Exit is disabled.
  void OnCancel();
  void OnAbout();

  // Sets the status line, the progress line (each only when given) and the bar (only when 0 or
  // more). From any thread: away from the loop's thread it is posted.
  void SetStatus(const std::string* status, const std::string* progress, int position);
  void ShowMessageUnlessHidden(const std::string& text, bool error = false);

  int GetExitCode() const { return m_exitCode; }
  bool IsEnded() const { return m_ended; }
  bool IsShowingMessages() const { return m_showMessages; }
  bool MayChangeAttributes() const { return m_mayChangeAttributes; }
  const CFetraTempArea& GetTempArea() const { return m_tempArea; }

private:
  struct CStatusChange {
    std::optional<std::string> status;
    std::optional<std::string> progress;
    int position;
  };

  void ApplyStatus(const CStatusChange& change);
  void RecordFailure(int exitCode);
  void ReportLine(const std::string& text) const;
  // Creates a worker running body; false (after the message, with the chain stopped) when it
  // cannot be created.
  [[nodiscard]] bool StartWorker(std::function<void()> body);
  void JoinWorker();
  void OnDownloadEnd();
  void StartInstallWorker();
  // Finishes every install the temporary area lists as begun, and one in namedFolder (when not
  // empty), that was killed; a failure to finish one is the run's (not installed).
  void RecoverInterruptedInstalls(const std::string& namedFolder);
  // Step 41's elevated restart; true when the run was done by the elevated copy and has ended.
  [[nodiscard]] bool RunElevatedCopy();
  void OnInstallEnd();
  // Starts the copy of this program with its own arguments and "--rt-replace"; false when it
  // cannot be started.
  [[nodiscard]] bool RelaunchFromCopy(const std::string& copy);
  // From the worker: Stop's enabled state, posted to the loop's thread.
  void PostStopEnabled(bool enabled);
  // Starts a program and lets it run on; records a failure to start.
  void StartProgram(const std::string& program, const std::vector<std::string>& arguments);
  void EndDialog();
  bool TransferDidNotArrive() const { return m_transferAsked && !m_transferArrived; }

  CWinApp& m_loop;
  CFetraOptions& m_options;
  IFetraWindow& m_window;
  IFetraTransfer& m_transfer;
  CFetraTempArea m_tempArea;
  WorkerCreator m_createWorker;
  std::thread m_worker;
  std::thread::id m_loopThread;
  std::atomic<int> m_cancel{0};

  bool m_showMessages = true;
  bool m_mayChangeAttributes = true;
  bool m_noCache = false;
  bool m_urlValid = false;
  bool m_downloadSucceeded = false;
  bool m_transferAsked = false;
  bool m_transferArrived = false;
  bool m_downloadIntoTempArea = false;
  bool m_ended = false;
  int m_exitCode = kFetraExitDone;
  std::minstd_rand0 m_random;

  // What workers hand to the loop's thread.
  std::mutex m_postedLock;
  std::deque<CStatusChange> m_postedStatus;
  CFetraDownloadResult m_downloadResult;
  std::string m_downloadTarget;
  std::deque<bool> m_postedStopEnabled;
  int m_installTest = 0;
  int m_installExtract = 0;
  std::string m_installCopy;
  std::string m_installFolder;
};
