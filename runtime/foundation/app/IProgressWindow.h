// IProgressWindow.h - the progress window that long foundation operations report to.
//
// The foundation only drives a progress display; showing one belongs to the application shell,
// which installs a factory for its own window at start-up. Until it does (tools, tests, the
// headless program) every window made here is a silent one that shows and prints nothing.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"

class IProgressWindow {
public:
  virtual ~IProgressWindow() = default;

  // Position 0, maximum the given count.
  virtual void SetRange(int maximum) = 0;
  // Whether a cancel button is offered.
  virtual void SetCanCancel(bool canCancel) = 0;
  virtual void SetMainText(const CLunexString& text) = 0;
  virtual void SetTitleText(const CLunexString& text) = 0;
  // Creates the window on first use (no parent) and shows it.
  virtual void Show() = 0;
  // Advances the position by the count, never past the maximum.
  virtual void StepIt(int count) = 0;
  // Sets the position to the maximum.
  virtual void Complete() = 0;
  // Closes the window; destroying the object closes it too.
  virtual void Close() = 0;
};

using ProgressWindowFactory = std::unique_ptr<IProgressWindow> (*)();

// A new progress window from the installed factory, or a silent one when none is installed or
// the factory gives none. Never null.
std::unique_ptr<IProgressWindow> CreateProgressWindow();

// Installs the factory for progress windows (null restores the silent default). Any thread.
void SetProgressWindowFactory(ProgressWindowFactory factory);
