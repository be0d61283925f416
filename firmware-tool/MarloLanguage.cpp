// MarloLanguage.cpp - the table of the main window's language-dependent texts.
#include "firmware-tool/MarloLanguage.h"

#include <string>

#include "firmware-tool/MarloStrings.h"

namespace {

// Relabels a main window from a constant table whose rows pair a place in the window with a text
// number. SetLanguage walks the rows in order, looks each text up for the requested language and
// passes it to the window's setter. It then sets the help file and one more menu caption, and
// repaints last if asked. No state is kept here, so each call sets all the listed texts again.
struct SMarloLanguageRow {
  EMarloControl control;
  EMarloTextKind kind;
  int index;
  int textId;
  bool withoutAccelerators;
};

using C = EMarloControl;
using K = EMarloTextKind;

// In the order the window receives them.
constexpr SMarloLanguageRow kMarloLanguageRows[] = {
    {C::MenuFile, K::Caption, 0, 50, false},
    {C::MenuOpen, K::Caption, 0, 51, false},
    {C::MenuExit, K::Caption, 0, 53, false},
    {C::MenuErrorCounter, K::Caption, 0, 55, false},
    {C::MenuConvert, K::Caption, 0, 60, false},
    {C::MenuAsciiToIbf, K::Caption, 0, 61, false},
    {C::MenuHelpContents, K::Caption, 0, 62, false},
    {C::MenuConnect, K::Caption, 0, 68, false},
    {C::MenuSerial, K::Caption, 0, 70, false},
    {C::SBTransmit, K::Hint, 0, 76, true},
    {C::SBScan, K::Hint, 0, 78, true},
    {C::SBRESET, K::Hint, 0, 77, true},
    {C::SBConnect, K::Hint, 0, 68, false},
    {C::SBdisconn, K::Hint, 0, 69, false},
    {C::MenuSend, K::Caption, 0, 71, false},
    {C::MenuRead, K::Caption, 0, 72, false},
    {C::MenuCompare, K::Caption, 0, 73, false},
    {C::PopupRead, K::Caption, 0, 72, false},
    {C::PopupCompare, K::Caption, 0, 73, false},
    {C::MenuAbort, K::Caption, 0, 74, false},
    {C::MenuErrorReset, K::Caption, 0, 75, false},
    {C::MenuSettings, K::Caption, 0, 80, false},
    {C::MenuLoadBasicParameters, K::Caption, 0, 210, false},
    {C::MenuHelp, K::Caption, 0, 85, false},
    {C::SBtoCard, K::Hint, 0, 340, false},
    {C::SBFromCard, K::Hint, 0, 341, false},
    {C::SBVErglCard, K::Hint, 0, 342, false},
    {C::SBToPCCard, K::Hint, 0, 345, false},
    {C::SBCopyCard, K::Hint, 0, 343, false},
    {C::SBEXIT, K::Caption, 0, 53, false},
    {C::SBEXIT, K::Hint, 0, 53, true},
    {C::SBAbbruch, K::Hint, 0, 721, true},
    {C::HeaderColumns, K::Section, 0, 130, false},
    {C::HeaderColumns, K::Section, 1, 131, false},
    {C::HeaderColumns, K::Section, 6, 134, false},
    {C::HeaderColumns, K::Section, 7, 135, false},
    {C::ExtendedColumns, K::Section, 1, 140, false},
    {C::ExtendedColumns, K::Section, 2, 141, false},
    {C::ExtendedColumns, K::Section, 3, 142, false},
    {C::ExtendedColumns, K::Section, 4, 143, false},
    {C::ExtendedColumns, K::Section, 5, 144, false},
    {C::PanelWarning, K::Caption, 0, 630, false},
    {C::MenuCardProgram, K::Caption, 0, 360, false},
    {C::MenuCardRead, K::Caption, 0, 361, false},
    {C::MenuCardCompare, K::Caption, 0, 362, false},
    {C::MenuCardCopy, K::Caption, 0, 363, false},
    {C::MenuCardErase, K::Caption, 0, 364, false},
    {C::MenuCardAbort, K::Caption, 0, 74, false},
    {C::NotebookPages, K::Caption, 0, 54, false},
    {C::NotebookPages, K::Caption, 2, 56, false},
};

}  // namespace

// The empty result for any other language is a signal to SetLanguage to skip SetHelpFile, not a
// name to pass on.
std::string_view GetMarloHelpFileName(int language) {
  if (language == kMarloGerman) return "MARLOD.HLP";
  if (language == kMarloEnglish) return "MARLOE.HLP";
  return {};
}

// Sections and pages without a row keep their text: HeaderColumns has rows for 0, 1, 6 and 7,
// NotebookPages for 0 and 2. A control may have several rows, as SBEXIT does for its caption and
// its hint.
void SetLanguage(IMarloMainWindowTexts& window, int language, bool repaint) {
  for (const SMarloLanguageRow& row : kMarloLanguageRows) {
    // The same text number can serve both forms: 53 is SBEXIT's caption as stored and its hint
    // with the accelerators removed.
    if (row.withoutAccelerators) {
      window.SetControlText(row.control, row.kind, row.index,
                            GetMarloTextWithoutAccelerators(language, row.textId));
    } else {
      // The row {NotebookPages, Caption, 2, 56} sets the caption of page index 2 to text 56.
      window.SetControlText(row.control, row.kind, row.index, GetMarloText(language, row.textId));
    }
  }
  const std::string_view helpFile = GetMarloHelpFileName(language);
  if (!helpFile.empty()) window.SetHelpFile(helpFile);
  // This caption stands outside the table, so it reaches the window after the help file has been
  // set.
  window.SetControlText(C::MenuSerialToCard, K::Caption, 0, GetMarloText(language, 79));
  // Comes last so that the repaint shows all the new texts.
  if (repaint) window.Repaint();
}
