// MarloLanguage.h - the main window's language switch: which control gets which text.
//
// SetLanguage walks one table of (control, what of it, text id) in a fixed order and hands each
// text to the window through IMarloMainWindowTexts, so that any window that implements those
// setters is relabelled the same way. The main window's remaining captions keep their German
// form texts in both languages. The help file follows the language: "MARLOD.HLP" for German,
// "MARLOE.HLP" for English; any other language keeps the name the window had.
#pragma once

#include <string_view>

// The main window's controls whose texts depend on the language.
enum class EMarloControl {
  MenuFile,
  MenuOpen,
  MenuExit,
  MenuErrorCounter,
  MenuConvert,
  MenuAsciiToIbf,
  MenuHelpContents,
  MenuConnect,
  MenuSerial,
  SBTransmit,
  SBScan,
  SBRESET,
  SBConnect,
  SBdisconn,
  MenuSend,
  MenuRead,
  MenuCompare,
  PopupRead,
  PopupCompare,
  MenuAbort,
  MenuErrorReset,
  MenuSettings,
  MenuLoadBasicParameters,
  MenuHelp,
  SBtoCard,
  SBFromCard,
  SBVErglCard,
  SBToPCCard,
  SBCopyCard,
  SBEXIT,
  SBAbbruch,
  HeaderColumns,    // the "Header" column header; the index is the section
  ExtendedColumns,  // the "Erw. Info" column header; the index is the section
  PanelWarning,
  MenuCardProgram,
  MenuCardRead,
  MenuCardCompare,
  MenuCardCopy,
  MenuCardErase,
  MenuCardAbort,
  NotebookPages,  // the index is the page
  MenuSerialToCard,
};

// Which of a control's texts a row sets.
enum class EMarloTextKind { Caption, Hint, Section };

// The setters a main window offers to SetLanguage.
class IMarloMainWindowTexts {
public:
  virtual ~IMarloMainWindowTexts() = default;
  // index: the section or page for HeaderColumns, ExtendedColumns and NotebookPages, else 0.
  virtual void SetControlText(EMarloControl control, EMarloTextKind kind, int index,
                              std::string_view text) = 0;
  virtual void SetHelpFile(std::string_view name) = 0;
  virtual void Repaint() = 0;
};

// The help file of a language; empty for a language that has none (the window keeps its name).
std::string_view GetMarloHelpFileName(int language);

// Sets the main window's texts for language (0 German, 1 English); with repaint, the window is
// repainted afterwards.
void SetLanguage(IMarloMainWindowTexts& window, int language, bool repaint);
