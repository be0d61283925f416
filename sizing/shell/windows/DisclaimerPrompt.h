// DisclaimerPrompt.h - the start-up prompt through which the user accepts the disclaimer.
//
// The dialog is modal through the desktop's prompt service (ShowMessageBox with OK and Cancel):
// headless it answers OK, a front end or a test installs its own answer. Only with the start-up
// flag is the disclaimer document of the current language shown and the answer kept in
// "PROJECT.SETTINGS.SHOWDISCLAIMERONSTART" (accepting switches it off, refusing on) and in the
// user INI file. Neither operation keeps state.
#pragma once

#include "foundation/text/CLunexString.h"

class AOstryHaldorDataServer;
class AOstryHaldorPresets;
class COwnRichEditCtrl;
class CPathFinder;

// Where the prompt finds its document and keeps its answer; all borrowed.
struct CDisclaimerSources {
  AOstryHaldorDataServer& data;
  CPathFinder* pathFinder;  // null: no document
  CLunexString language;
  AOstryHaldorPresets& presets;
  CLunexString userIniFile;
};

// Shows the disclaimer dialog and answers whether the user accepted it (OK); Cancel, closing
// the window and a dialog that cannot be shown all answer false.
[[nodiscard]] bool ShowDisclaimerDialog(bool startupFlag, const CDisclaimerSources& sources);

// The disclaimer document of the language, found along the path finder's folders, as plain text
// into the area; the area is left alone when there is no document.
void FillDisclaimerText(COwnRichEditCtrl& area, const CDisclaimerSources& sources);
