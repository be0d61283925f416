// COstryHaldorMainFrame.h - the main window's frame: asks before the program closes.
//
// Headless, the frame is a record: a close it lets through sets its close request, which the
// application's event loop acts on. The question goes through the desktop's message box (the
// headless one logs it, writes it to stderr and answers its default, Yes).
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class COstryHaldorMainFrame {
public:
  static constexpr unsigned kCloseCommand = 0xF060;  // SC_CLOSE
  // The close parameter of a close that must not ask (after a refused disclaimer).
  static constexpr std::intptr_t kCloseWithoutQuestion = -1;

  // Handles a system command; answers whether it got the default processing (a close then sets
  // the close request). SC_CLOSE asks first in CD mode, unless the parameter is -1 or this is
  // not the application's main window; "No" drops the command.
  bool OnSysCommand(unsigned command, std::intptr_t parameter);

  void SetMainWindow(bool isMainWindow) { m_isMainWindow = isMainWindow; }
  bool IsCloseRequested() const { return m_closeRequested; }

  // The question of a close: the unsaved-changes warning when the current project is modified,
  // else the plain exit question (both translated).
  static CLunexString GetExitQuestion();
  // The translation of "IDC_PROGRAM_LABEL", a blank and the program version.
  static CLunexString GetExitCaption();

private:
  bool m_isMainWindow = true;
  bool m_closeRequested = false;
};
