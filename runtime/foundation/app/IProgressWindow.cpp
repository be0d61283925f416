// IProgressWindow.cpp - the silent default progress window and the process-wide factory.
#include "foundation/app/IProgressWindow.h"

#include <atomic>

namespace {

// Supplies a progress window whose methods do nothing, which CreateProgressWindow falls back on so
// that its callers can report progress without testing for null.
class CSilentProgressWindow final : public IProgressWindow {
public:
  void SetRange(int) override {}
  void SetCanCancel(bool) override {}
  void SetMainText(const CLunexString&) override {}
  void SetTitleText(const CLunexString&) override {}
  void Show() override {}
  void StepIt(int) override {}
  void Complete() override {}
  void Close() override {}
};

std::atomic<ProgressWindowFactory> g_progressWindowFactory{nullptr};

}  // namespace

std::unique_ptr<IProgressWindow> CreateProgressWindow() {
  // The pointer is loaded once, so a factory being cleared on another thread cannot turn it null
  // between the test and the call.
  if (ProgressWindowFactory factory = g_progressWindowFactory.load()) {
    if (std::unique_ptr<IProgressWindow> window = factory()) return window;
  }
  return std::make_unique<CSilentProgressWindow>();
}

void SetProgressWindowFactory(ProgressWindowFactory factory) { g_progressWindowFactory.store(factory); }
