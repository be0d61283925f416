// CProgressManager.cpp - the progress dialog, its thread and the manager of the working thread.
#include "shell/windows/CProgressManager.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/text/SmallUtilities.h"
#include "shell/internal/ProgressLine.h"

namespace {

// The record and its lock; the cancel flag and its lock (design note 2).
std::mutex g_progressSettingsLock;
ProgressSettings g_progressSettings;
std::mutex g_progressCancelLock;
bool g_progressCancelled = false;

// The dialog's template (349 x 62 dialog units) in pixels of the headless desktop, and the bottom
// edge of its progress bar; without a cancel button the dialog ends 20 pixels below the bar.
constexpr int kProgressDialogHeight = 101;
constexpr int kProgressBarBottom = 62;
constexpr int kProgressDialogCutHeight = kProgressBarBottom + 20;

// Polling steps of the waits of Start and Stop, and the pause before a stop.
constexpr auto kProgressPollStep = std::chrono::milliseconds(5);
constexpr auto kProgressStopPause = std::chrono::milliseconds(50);

bool ReadProgressCancelled() {
  std::lock_guard<std::mutex> guard(g_progressCancelLock);
  return g_progressCancelled;
}

void WriteProgressCancelled(bool cancelled) {
  std::lock_guard<std::mutex> guard(g_progressCancelLock);
  g_progressCancelled = cancelled;
}

}  // namespace

// The dialog: lives on the progress thread and is touched only there.
class CProgressDialog {
public:
  // The full refresh of the initialisation; without cancel the dialog is cut below the bar.
  void Init() {
    Refresh(true);
    m_shown.height = m_shown.cancelButtonShown ? kProgressDialogHeight : kProgressDialogCutHeight;
  }

  // Copies the record under its lock and applies it without; nothing after a cancel.
  void Refresh(bool full) {
    if (m_shown.cancelled) return;
    ProgressSettings copy;
    {
      std::lock_guard<std::mutex> guard(g_progressSettingsLock);
      copy = g_progressSettings;
    }
    const CProgressDialogView before = m_shown;
    m_shown.text1 = copy.text1;
    m_shown.text2 = copy.text2;
    m_shown.text3 = copy.text3;
    m_abortText = copy.abortText;
    if (full || copy.cancelEnabled != m_cancelEnabled) m_shown.cancelButtonShown = copy.cancelEnabled;
    if (full || copy.barShown != m_barShown) m_shown.barShown = copy.barShown;
    m_cancelEnabled = copy.cancelEnabled;
    m_barShown = copy.barShown;
    if (m_shown.barShown) {
      m_shown.rangeLower = copy.rangeLower;
      m_shown.rangeUpper = copy.rangeUpper;
      m_shown.position = copy.position;
    }
    m_shown.title = copy.title;
    m_shown.cancelCaption = copy.cancelText;
    if (!full) m_shown.visible = copy.visible;
    if (!SameView(before, m_shown)) Repaint();
  }

  void SetVisible(bool visible) {
    if (m_shown.visible == visible) return;
    m_shown.visible = visible;
    Repaint();
  }

  // The user's cancel: the flag for the working thread and the aborting state, which stays.
  void Cancel() {
    if (m_shown.cancelled) return;
    m_shown.cancelled = true;
    WriteProgressCancelled(true);
    m_shown.cancelButtonShown = false;
    m_shown.barShown = false;
    m_shown.text1 = m_abortText;
    m_shown.text2.clear();
    m_shown.text3.clear();
    m_shown.position = 0;
    m_cancelEnabled = false;
    m_barShown = false;
    Repaint();
  }

  const CProgressDialogView& View() const { return m_shown; }

private:
  static bool SameView(const CProgressDialogView& a, const CProgressDialogView& b) {
    return a.visible == b.visible && a.title == b.title && a.cancelCaption == b.cancelCaption &&
           a.text1 == b.text1 && a.text2 == b.text2 && a.text3 == b.text3 &&
           a.cancelButtonShown == b.cancelButtonShown && a.barShown == b.barShown &&
           a.rangeLower == b.rangeLower && a.rangeUpper == b.rangeUpper && a.position == b.position;
  }
  void Repaint() {
    ++m_shown.repaints;
    if (m_shown.visible) {
      WriteProgressLine(m_shown.title, m_shown.text1, m_shown.rangeLower, m_shown.rangeUpper,
                        m_shown.position);
    }
  }

  CProgressDialogView m_shown;
  CLunexString m_abortText;
  bool m_cancelEnabled = true;
  bool m_barShown = true;
};

// The dialog's thread with its message queue. Work sent to it runs on it, in order, while the
// sender waits (design note 3).
class CProgressThread {
public:
  CProgressThread() = default;
  ~CProgressThread() {
    if (m_thread.joinable()) m_thread.join();
  }
  CProgressThread(const CProgressThread&) = delete;
  CProgressThread& operator=(const CProgressThread&) = delete;

  void Start() {
    m_thread = std::thread([this] { Run(); });
  }

  // Polls until the thread published its dialog (design note 4).
  void WaitForDialog() {
    while (true) {
      {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_published) return;
      }
      std::this_thread::sleep_for(kProgressPollStep);
    }
  }

  // Runs the work on the dialog's thread and returns when it ran; nothing once the dialog is
  // gone.
  void Send(std::function<void(CProgressDialog&)> work) {
    std::unique_lock<std::mutex> lock(m_queueLock);
    if (m_quit) return;
    const uint64_t ticket = ++m_queued;
    m_queue.push_back(std::move(work));
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_completed >= ticket; });
  }

  // Destroys the dialog on its thread; its handle is no window afterwards.
  void DestroyDialog() {
    Send([this](CProgressDialog&) { m_dialog.reset(); });
  }

  // Ends the thread's message loop and waits for the thread without a time limit.
  void Quit() {
    {
      std::lock_guard<std::mutex> guard(m_queueLock);
      m_quit = true;
      m_changed.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }

private:
  void Run() {
    m_dialog = std::make_unique<CProgressDialog>();
    m_dialog->Init();
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_published = true;
    while (true) {
      m_changed.wait(lock, [&] { return m_quit || !m_queue.empty(); });
      if (m_queue.empty()) break;
      std::function<void(CProgressDialog&)> work = std::move(m_queue.front());
      m_queue.pop_front();
      lock.unlock();
      if (m_dialog) work(*m_dialog);
      lock.lock();
      ++m_completed;
      m_changed.notify_all();
    }
    m_dialog.reset();
  }

  std::thread m_thread;
  std::unique_ptr<CProgressDialog> m_dialog;  // the progress thread's own
  std::mutex m_queueLock;
  std::condition_variable m_changed;
  std::deque<std::function<void(CProgressDialog&)>> m_queue;
  uint64_t m_queued = 0;
  uint64_t m_completed = 0;
  bool m_published = false;
  bool m_quit = false;
};

namespace {

// The running dialog's thread, for the desktop's view and the user's cancel.
std::mutex g_runningProgressLock;
CProgressThread* g_runningProgress = nullptr;

void SetRunningProgress(CProgressThread* thread) {
  std::lock_guard<std::mutex> guard(g_runningProgressLock);
  g_runningProgress = thread;
}

}  // namespace

bool GetProgressDialogView(CProgressDialogView& view) {
  std::lock_guard<std::mutex> guard(g_runningProgressLock);
  if (g_runningProgress == nullptr) return false;
  g_runningProgress->Send([&view](CProgressDialog& dialog) { view = dialog.View(); });
  return true;
}

bool CancelProgressDialog() {
  std::lock_guard<std::mutex> guard(g_runningProgressLock);
  if (g_runningProgress == nullptr) return false;
  g_runningProgress->Send([](CProgressDialog& dialog) { dialog.Cancel(); });
  return true;
}

CProgressManager::CProgressManager() : m_lastPumpTick(CProgressManager::GetTickCount()) {}

CProgressManager::~CProgressManager() {
  if (m_initialised) Finish();
}

void CProgressManager::Init(CWindow* parent) {
  m_parent = parent;
  {
    std::lock_guard<std::mutex> guard(g_progressSettingsLock);
    m_show = g_progressSettings.visible;
  }
  m_initialised = true;
}

void CProgressManager::Start() {
  if (m_thread) Stop();
  WriteProgressCancelled(false);
  m_thread = std::make_unique<CProgressThread>();
  m_thread->Start();
  m_thread->WaitForDialog();
  SetRunningProgress(m_thread.get());
  const bool show = m_show;
  m_thread->Send([show](CProgressDialog& dialog) { dialog.SetVisible(show); });
}

void CProgressManager::Stop() {
  if (m_thread) {
    PumpMessages();
    std::this_thread::sleep_for(kProgressStopPause);
    SetRunningProgress(nullptr);
    m_thread->DestroyDialog();
    m_thread->Quit();
    m_thread.reset();
  }
  {
    std::lock_guard<std::mutex> guard(g_progressSettingsLock);
    g_progressSettings = ProgressSettings();
    m_show = g_progressSettings.visible;
  }
  WriteProgressCancelled(false);
}

void CProgressManager::Finish() {
  m_initialised = true;
  Stop();
}

bool CProgressManager::IsCancelled() {
  const bool cancelled = ReadProgressCancelled();
  PumpMessages();
  return cancelled;
}

template <class TChange>
void CProgressManager::ChangeSettings(TChange change) {
  {
    std::lock_guard<std::mutex> guard(g_progressSettingsLock);
    change(g_progressSettings);
  }
  PumpMessages();
  Refresh();
}

void CProgressManager::SetTitle(const CLunexString& text) {
  ChangeSettings([&](ProgressSettings& settings) { settings.title = text; });
}

void CProgressManager::SetText(const CLunexString& text) {
  ChangeSettings([&](ProgressSettings& settings) { settings.text1 = text; });
}

void CProgressManager::SetAbortText(const CLunexString& text) {
  ChangeSettings([&](ProgressSettings& settings) { settings.abortText = text; });
}

void CProgressManager::SetCancelText(const CLunexString& text) {
  ChangeSettings([&](ProgressSettings& settings) { settings.cancelText = text; });
}

void CProgressManager::SetPos(int32_t position) {
  ChangeSettings([&](ProgressSettings& settings) { settings.position = position; });
}

void CProgressManager::SetRange(int32_t upper) {
  ChangeSettings([&](ProgressSettings& settings) {
    settings.rangeLower = 0;
    settings.rangeUpper = upper;
  });
}

void CProgressManager::ShowProgressBar() {
  ChangeSettings([](ProgressSettings& settings) { settings.barShown = true; });
}

void CProgressManager::EnableCancel(bool enable) {
  ChangeSettings([enable](ProgressSettings& settings) { settings.cancelEnabled = enable; });
}

void CProgressManager::Show() {
  m_show = true;
  ChangeSettings([](ProgressSettings& settings) { settings.visible = true; });
}

void CProgressManager::Refresh() {
  if (m_thread) m_thread->Send([](CProgressDialog& dialog) { dialog.Refresh(false); });
}

uint32_t CProgressManager::GetTickCount() const {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CProgressManager::DispatchWaitingMessages() { ::PumpMessages(m_parent); }

void CProgressManager::PumpMessages() {
  const uint32_t now = GetTickCount();
  if (now - m_lastPumpTick < kPumpIntervalMs) return;
  m_lastPumpTick = now;
  DispatchWaitingMessages();
}
