// CDisclaimerDlg.h - the disclaimer the user accepts or refuses, and where its answer is kept.
//
// Headless, the dialog is a record of its texts and its text area; showing it answers the
// desktop's default button (accept). In start-up mode the disclaimer file is loaded and the
// answer is stored in the program settings and the user INI file, so a refusal shows the
// disclaimer again at the next start; outside start-up mode nothing is loaded or stored.
#pragma once

#include "foundation/text/CLunexString.h"
#include "shell/richedit/COwnRichEditCtrl.h"

class AOstryHaldorDataServer;
class AOstryHaldorPresets;
class CPathFinder;

// Whether the setting "SHOWDISCLAIMERONSTART" of the project settings is "true".
bool IsDisclaimerDue(const AOstryHaldorPresets& presets);
// Stores the setting and writes all settings to the user INI file (false when that fails).
[[nodiscard]] bool RememberDisclaimerAnswer(AOstryHaldorPresets& presets, const CLunexString& userIniFile,
                                            bool showAgain);
// The disclaimer file of the language: the application database's "DISCLAIMER" entry found
// along the path finder's folders; "" when there is no finder, no entry or no such file.
CLunexString GetDisclaimerFile(AOstryHaldorDataServer& data, CPathFinder* pathFinder,
                               const CLunexString& language);

class CDisclaimerDlg {
public:
  // The settings and the user INI file receive the answer in start-up mode; both outlive the dialog.
  CDisclaimerDlg(bool startupMode, AOstryHaldorPresets& presets, const CLunexString& userIniFile);

  // Sets the title, captions and the program and database lines (translated through translate,
  // null for none), and in start-up mode streams the disclaimer file into the text area.
  void InitDialog(const CLunexString& disclaimerFile, const CLunexString& programVersion,
                  const CLunexString& databaseVersion, CLunexString (*translate)(const CLunexString&));
  // Accept (true) or cancel (false); the answer is stored in start-up mode.
  void End(bool accepted);

  bool WasAccepted() const { return m_accepted; }
  const COwnRichEditCtrl& GetTextArea() const { return m_text; }
  const CLunexString& GetTitle() const { return m_title; }
  const CLunexString& GetProgramLine() const { return m_programLine; }
  const CLunexString& GetDatabaseLine() const { return m_databaseLine; }

private:
  bool m_startupMode;
  AOstryHaldorPresets& m_presets;
  CLunexString m_userIniFile;
  COwnRichEditCtrl m_text;
  CLunexString m_title, m_acceptCaption, m_cancelCaption, m_programLine, m_databaseLine, m_requirementsLine;
  bool m_accepted = false;
};

// Shows the disclaimer modally and answers whether the user accepted it (headless: the desktop's
// default answer, accept).
[[nodiscard]] bool ShowDisclaimer(CDisclaimerDlg& dialog);
