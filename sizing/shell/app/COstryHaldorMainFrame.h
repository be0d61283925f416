// COstryHaldorMainFrame.h - the main window's frame: asks before the program closes.
//
// Headless, the frame is a window record (CShellWindow): others post it system commands from
// any thread, the application's event loop dispatches them, and a close it lets through sets its
// close request, which the application then acts on. The question goes through the desktop's message box (the
// headless one logs it, writes it to stderr and answers its default, Yes).
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "shell/windows/CShellWindow.h"

class COstryHaldorMainFrame : public CShellWindow {
public:
  static constexpr uint32_t kSysCommandMessage = 0x0112;  // WM_SYSCOMMAND
  static constexpr unsigned kCloseCommand = 0xF060;       // SC_CLOSE
  // The close parameter of a close that must not ask (after a refused disclaimer).
  static constexpr std::intptr_t kCloseWithoutQuestion = -1;

  // Handles a system command; answers whether it got the default processing (a close then sets
  // the close request). SC_CLOSE asks first in CD mode, unless the parameter is -1 or this is
  // not the application's main window; "No" drops the command.
  bool OnSysCommand(unsigned command, std::intptr_t parameter);

  void SetMainWindow(bool isMainWindow) { m_isMainWindow = isMainWindow; }
  bool IsCloseRequested() const { return m_closeRequested; }
  // Whether a close was requested; clears the request.
  bool TakeCloseRequest();

  // The question of a close: the unsaved-changes warning when the current project is modified,
  // else the plain exit question (both translated).
  static CLunexString GetExitQuestion();
  // The translation of "IDC_PROGRAM_LABEL", a blank and the program version.
  static CLunexString GetExitCaption();

protected:
  // A posted WM_SYSCOMMAND goes to OnSysCommand.
  void OnMessage(const CPostedMessage& message) override;

private:
  bool m_isMainWindow = true;
  bool m_closeRequested = false;
};
