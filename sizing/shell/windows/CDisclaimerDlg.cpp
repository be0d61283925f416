// CDisclaimerDlg.cpp - the disclaimer dialog record and its stored answer.
#include "shell/windows/CDisclaimerDlg.h"

#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/AOstryHaldorPresets.h"

// Decides whether the disclaimer is due, finds its file, fills the dialog's texts and stores the
// answer. The state behind it is the start-up flag in the presets: this function reads it, and End
// writes it through RememberDisclaimerAnswer. GetDisclaimerFile supplies a path for InitDialog,
// which accepts an empty one and then loads no text.
bool IsDisclaimerDue(const AOstryHaldorPresets& presets) { return presets.GetShowDisclaimerOnStart(); }

bool RememberDisclaimerAnswer(AOstryHaldorPresets& presets, const CLunexString& userIniFile, bool showAgain) {
  // Set before saving, so the flag in memory has changed even when the write fails and false is
  // returned.
  presets.SetShowDisclaimerOnStart(showAgain);
  if (!presets.SaveToIni(userIniFile)) {
    QNLogTrace::GetInstance().GetStream()
        << "RememberDisclaimerAnswer(): cannot write " << userIniFile << "\n";
    return false;
  }
  return true;
}

CLunexString GetDisclaimerFile(AOstryHaldorDataServer& data, CPathFinder* pathFinder,
                               const CLunexString& language) {
  CLunexString entry;
  // The finder is tested first, so without one the database is not asked.
  if (pathFinder == nullptr || !data.GetFileData(entry, language, "DISCLAIMER")) return CLunexString();
  CLunexString path;
  if (!pathFinder->FindFileInPaths(entry, path, 1, nullptr)) return CLunexString();
  return path;
}

CDisclaimerDlg::CDisclaimerDlg(bool startupMode, AOstryHaldorPresets& presets,
                               const CLunexString& userIniFile)
    : m_startupMode(startupMode), m_presets(presets), m_userIniFile(userIniFile) {}

void CDisclaimerDlg::InitDialog(const CLunexString& disclaimerFile, const CLunexString& programVersion,
                                const CLunexString& databaseVersion,
                                CLunexString (*translate)(const CLunexString&)) {
  // Without a translate function the keys themselves become the captions.
  auto text = [translate](const char* key) {
    return translate != nullptr ? translate(key) : CLunexString(key);
  };
  m_title = text("Disclaimer");
  m_acceptCaption = text("Akzeptieren");
  m_cancelCaption = text("Abbrechen");
  m_databaseLine = text("Database") + " " + databaseVersion;
  m_programLine = text("IDC_PROGRAM_LABEL") + " " + programVersion;
  m_requirementsLine = text("MinimumRequirements");
  // A disclaimer file that does not read leaves the text empty; StreamInText logs it.
  if (m_startupMode && !disclaimerFile.IsEmpty()) (void)m_text.StreamInText(disclaimerFile);
}

void CDisclaimerDlg::End(bool accepted) {
  // The flag means "show again", hence the negation: accepting stores false, refusing stores true.
  m_accepted = accepted;
  // A file that cannot be written is logged; the answer then holds for this run only.
  if (m_startupMode) (void)RememberDisclaimerAnswer(m_presets, m_userIniFile, !accepted);
}

bool ShowDisclaimer(CDisclaimerDlg& dialog) {
  // Goes through End, so in start-up mode this also saves the acceptance and the disclaimer is no
  // longer due.
  dialog.End(true);
  return dialog.WasAccepted();
}
