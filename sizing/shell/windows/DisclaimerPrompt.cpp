// DisclaimerPrompt.cpp - the disclaimer dialog run modally through the desktop's prompt service.
#include "shell/windows/DisclaimerPrompt.h"

#include "platform/process/Process.h"
#include "shell/richedit/COwnRichEditCtrl.h"
#include "shell/windows/CDisclaimerDlg.h"

bool ShowDisclaimerDialog(bool startupFlag, const CDisclaimerSources& sources) {
  CDisclaimerDlg dialog(startupFlag, sources.presets, sources.userIniFile);
  // The dialog streams the document in itself, and only with the start-up flag.
  const CLunexString document =
      startupFlag ? GetDisclaimerFile(sources.data, sources.pathFinder, sources.language) : CLunexString();
  dialog.InitDialog(document, CLunexString(), CLunexString(), nullptr);
  const int answer = ShowMessageBox(std::string(dialog.GetTextArea().GetText()),
                                    std::string(dialog.GetTitle()), kMessageBoxOkCancel);
  const bool accepted = answer == kAnswerOk;
  dialog.End(accepted);
  return accepted;
}

void FillDisclaimerText(COwnRichEditCtrl& area, const CDisclaimerSources& sources) {
  const CLunexString path = GetDisclaimerFile(sources.data, sources.pathFinder, sources.language);
  // A disclaimer file that does not read leaves the text empty; StreamInText logs it.
  if (!path.IsEmpty()) (void)area.StreamInText(path);
}
