// CProgressManager.h - the threaded progress dialog of long searches and selections.
//
// The working thread owns a CProgressManager and writes title, texts, bar and flags into the
// one process-wide ProgressSettings record; the dialog runs on a thread of its own, copies the
// record when asked to refresh and sets the process-wide cancel flag when the user cancels.
// Headless the dialog is a record of what it shows (GetProgressDialogView), and a shown change
// rewrites the progress line of a terminal stderr.
//
// Design notes:
// 1. States: idle (no thread) -> running (Start) -> cancelled (the user cancelled; still
//    running) -> idle (Stop or Finish). Start while running stops the old dialog first.
// 2. Two locks: the settings lock guards the record, the cancel lock the cancel flag. They are
//    never held together, and neither is held while the dialog applies what it copied.
// 3. Refreshing is a synchronous hand-over: the working thread queues the request on the
//    dialog thread's queue and waits (a condition variable) until the dialog applied it.
// 4. Neither the wait for the dialog to appear nor the wait for its thread to end has a
//    time-out: the dialog is made from the program's own description and cannot fail.
// 5. Every stop puts the record back to its defaults and clears the cancel flag, so a new run
//    starts with the default title and texts unless the caller sets them again.
// 6. The working thread pumps its window messages after every manager call, but at most once in
//    kPumpIntervalMs, so that frequent updates do not slow the work.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CLunexString.h"

class CWindow;
class CProgressThread;

// What the working thread asks the dialog to show; one process-wide instance.
struct ProgressSettings {
  CLunexString title = "Progress Dialog";
  CLunexString abortText = "Aborting process, please wait...";
  CLunexString cancelText;
  CLunexString text1;
  CLunexString text2;
  CLunexString text3;
  bool cancelEnabled = true;
  bool barShown = true;
  bool visible = false;
  int32_t position = 0;
  int32_t rangeLower = 0;
  int32_t rangeUpper = 100;
  int32_t picture = 0;
};

// What the dialog shows, as its own thread last applied it.
struct CProgressDialogView {
  bool visible = false;
  bool cancelled = false;
  CLunexString title;
  CLunexString cancelCaption;
  CLunexString text1;
  CLunexString text2;
  CLunexString text3;
  bool cancelButtonShown = false;
  bool barShown = false;
  int32_t rangeLower = 0;
  int32_t rangeUpper = 0;
  int32_t position = 0;
  // The dialog's height in pixels (shorter without a cancel button) and how often it repainted.
  int height = 0;
  int repaints = 0;
};

// The view of the running dialog, read on its thread; false when no dialog runs.
[[nodiscard]] bool GetProgressDialogView(CProgressDialogView& view);
// The user's cancel of the running dialog (its button or Escape); false when no dialog runs.
[[nodiscard]] bool CancelProgressDialog();

class CProgressManager {
public:
  static constexpr uint32_t kPumpIntervalMs = 2000;

  CProgressManager();
  // Finishes a manager that was initialised.
  virtual ~CProgressManager();
  CProgressManager(const CProgressManager&) = delete;
  CProgressManager& operator=(const CProgressManager&) = delete;

  // The dialog's parent; whether the dialog shows when started comes from the record's visible
  // flag.
  void Init(CWindow* parent);
  // Starts the dialog thread and waits until its dialog exists; a running one is stopped first.
  void Start();
  // Ends the dialog and its thread (when one runs), then resets the record and the cancel flag.
  void Stop();
  void Finish();
  // Whether the user cancelled the running dialog; false when none runs.
  bool IsCancelled();

  void SetTitle(const CLunexString& text);
  void SetText(const CLunexString& text);
  void SetAbortText(const CLunexString& text);
  void SetCancelText(const CLunexString& text);
  void SetPos(int32_t position);
  // The range 0 .. upper.
  void SetRange(int32_t upper);
  void ShowProgressBar();
  // Whether the dialog offers its cancel button.
  void EnableCancel(bool enable = true);
  void Show();

  bool IsRunning() const { return m_thread != nullptr; }

protected:
  // The clock of the pump interval, in milliseconds. A test seam.
  virtual uint32_t GetTickCount() const;
  // Dispatches the working thread's waiting window messages; headless there are none. A test
  // seam.
  virtual void DispatchWaitingMessages();

private:
  void PumpMessages();
  void Refresh();
  // Writes one field of the record under the settings lock, pumps and refreshes.
  template <class TChange>
  void ChangeSettings(TChange change);

  CWindow* m_parent = nullptr;
  bool m_initialised = false;
  bool m_show = false;
  std::unique_ptr<CProgressThread> m_thread;
  uint32_t m_lastPumpTick = 0;
};
