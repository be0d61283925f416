// COstryHaldorMainFrame.cpp - the exit question of the main frame.
#include "shell/app/COstryHaldorMainFrame.h"

#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/process/Process.h"
#include "shell/data/ProgramConfiguration.h"

namespace {

// Puts a question before a close and records the close once it is let through. A posted system
// command reaches OnSysCommand by way of OnMessage; a close that passes sets m_closeRequested, and
// TakeCloseRequest hands that flag out once.
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kTaskModal = 0x2000;

}  // namespace

CLunexString COstryHaldorMainFrame::GetExitQuestion() {
  return CRuntimeContext::Instance().GetTranslatedText(IsProjectModified() ? "MSG_UnsavedDrivesOnExit"
                                                                           : "MSG_EXIT_CONFIRM");
}

CLunexString COstryHaldorMainFrame::GetExitCaption() {
  return CRuntimeContext::Instance().GetTranslatedText("IDC_PROGRAM_LABEL") + " " +
         GetProgramConfiguration().programVersion;
}

bool COstryHaldorMainFrame::OnSysCommand(unsigned command, std::intptr_t parameter) {
  // A close that misses one of these conditions skips the question but is not refused: with
  // parameter -1 it goes straight on to setting the close request.
  if (command == kCloseCommand && IsInternetServerInCDMode() && parameter != kCloseWithoutQuestion &&
      m_isMainWindow) {
    CLunexString text = GetExitQuestion();
    CLunexString caption = GetExitCaption();
    // Whether the texts were repaired does not matter; they are valid now.
    (void)MakeValidUtf8(text);
    (void)MakeValidUtf8(caption);
    QNLogTrace::GetInstance().GetStream() << "[APP: " << caption << ": " << text << "]\n";
    // Any answer other than Yes returns before the flag is set, so the close leaves no trace.
    if (ShowMessageBox(text, caption, kMessageBoxYesNo | kIconQuestion | kTaskModal) != kAnswerYes)
      return false;
  }
  if (command == kCloseCommand) m_closeRequested = true;
  return true;
}

bool COstryHaldorMainFrame::TakeCloseRequest() {
  // Read before it is cleared; several closes let through since the last call count as one
  // request.
  const bool requested = m_closeRequested;
  m_closeRequested = false;
  return requested;
}

void COstryHaldorMainFrame::OnMessage(const CPostedMessage& message) {
  if (message.message == kSysCommandMessage)
    // The posted command has no sender that waits for the answer.
    (void)OnSysCommand(static_cast<unsigned>(message.wParam), static_cast<std::intptr_t>(message.lParam));
}
