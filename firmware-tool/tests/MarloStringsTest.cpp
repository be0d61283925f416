// MarloStringsTest.cpp - the string table's languages and the main window's language switch.
#include "firmware-tool/MarloStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "firmware-tool/MarloLanguage.h"

namespace {

// Checks the lookup of texts by language and number, and the function that hands such texts to the
// main window. Language 0 is German and 1 English; other languages give empty texts instead of an
// error. The window is reached only through an interface, so a recording class takes its place,
// and the tests read from it what was set, in which order, and how often a repaint was asked for.
TEST(MarloStrings, TextsByLanguage) {
  struct SCase {
    int language;
    int id;
    const char* expected;
  };
  // Two rules for missing English texts stand side by side: 616 falls back to the German text,
  // while 651, 712 and 801 stay empty. The last row guards the numbering: with 1000 per language,
  // 1050 would be the English entry 50, and it must not be reachable through language 0.
  const SCase cases[] = {
      {0, 50, "&Datei"},
      {1, 50, "&File"},
      {0, 6, "Falsches IBF-Format"},
      {1, 6, "Wrong IBF-Format"},
      {1, 707, "COM-Port in use or not available"},
      {1, 708, "File did not exist : "},
      {1, 260, "Wrong password"},
      {1, 262, "Error in loading Baseparameter"},
      {1, 650, "Device found at address "},
      {0, 130, "Adresse            "},  // trailing blanks belong to the column header
      {0, 94, "Datei defekt. Übertragung abgebrochen !"},
      {1, 651, ""},  // the device-search line is the address alone in English
      {1, 712, ""},
      {1, 801, ""},
      {1, 616, "Eingabe ungültig. Erlaubt: (00..FFFFFFFF)"},  // no English text: the German one
      {1, 220, "PC-Card Typ auswählen"},
      {0, 4, ""},   // no such entry
      {2, 50, ""},  // no third language
      {-1, 50, ""},
      {0, 1050, ""},  // ids are below 1000; the language makes the rest
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::to_string(row.language) + "/" + std::to_string(row.id));
    EXPECT_EQ(GetMarloText(row.language, row.id), row.expected);
  }
}

TEST(MarloStrings, FixedEntriesAndAccelerators) {
  EXPECT_EQ(GetMarloFixedText(1), "TOLVENAR");
  EXPECT_EQ(GetMarloFixedText(2), "22");
  EXPECT_EQ(GetMarloFixedText(6), "");
  EXPECT_EQ(GetMarloText(1, 1), "");  // the marker has no English form
  // Only the "&" that marks the accelerator key goes: "&File" becomes "File".
  EXPECT_EQ(GetMarloTextWithoutAccelerators(1, 50), "File");
  EXPECT_EQ(GetMarloTextWithoutAccelerators(0, 503), "Sprache");
  EXPECT_EQ(GetMarloTextWithoutAccelerators(2, 503), "");
}

// Stands in for the main window. The map keeps the last text of each control, kind and index,
// while the order list gets an entry for every call, repeated ones included.
class CRecordingWindow : public IMarloMainWindowTexts {
public:
  void SetControlText(EMarloControl control, EMarloTextKind kind, int index, std::string_view text) override {
    order.push_back(control);
    // The text arrives as a view, so it is copied into a string that stays valid after the call.
    texts[{control, kind, index}] = std::string(text);
  }
  void SetHelpFile(std::string_view name) override { helpFile = name; }
  void Repaint() override { ++repaints; }

  std::vector<EMarloControl> order;
  std::map<std::tuple<EMarloControl, EMarloTextKind, int>, std::string> texts;
  // Starts with a name of its own, so that a help file left alone can be told from one set to an
  // empty name.
  std::string helpFile = "previous.hlp";
  int repaints = 0;
};

TEST(MarloLanguage, SetLanguageLabelsTheMainWindow) {
  struct SCase {
    int language;
    const char* fileMenu;
    const char* transmitHint;  // "Übertragen", without accelerators
    const char* abortHint;
    const char* firstHeaderSection;
    const char* helpFile;
  };
  const SCase cases[] = {
      {0, "&Datei", "Übertragen", "Abbruch", "Adresse            ", "MARLOD.HLP"},
      {1, "&File", "Transmit", "Abort", "Address            ", "MARLOE.HLP"},
      {2, "", "", "", "", "previous.hlp"},  // no texts, the help name kept
  };
  using C = EMarloControl;
  using K = EMarloTextKind;
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.language);
    CRecordingWindow window;
    // The third argument asks for the repaint; it is true only for English here, which is why the
    // count below is 1 in that row and 0 in the others.
    SetLanguage(window, row.language, row.language == 1);
    // The inner parentheses keep the macro from splitting its argument at the commas in the
    // braces. Reading a key that was not set yields an empty string.
    EXPECT_EQ((window.texts[{C::MenuFile, K::Caption, 0}]), row.fileMenu);
    EXPECT_EQ((window.texts[{C::SBTransmit, K::Hint, 0}]), row.transmitHint);
    EXPECT_EQ((window.texts[{C::SBAbbruch, K::Hint, 0}]), row.abortHint);
    EXPECT_EQ((window.texts[{C::HeaderColumns, K::Section, 0}]), row.firstHeaderSection);
    EXPECT_EQ(window.helpFile, row.helpFile);
    EXPECT_EQ(window.repaints, row.language == 1 ? 1 : 0);
    // front() and back() need at least one element, so an empty list must end the test here.
    // Language 2 has to pass as well: its controls are still visited, with empty texts.
    ASSERT_FALSE(window.order.empty());
    EXPECT_EQ(window.order.front(), C::MenuFile);
    EXPECT_EQ(window.order.back(), C::MenuSerialToCard);
  }
  CRecordingWindow english;
  // A new window without a repaint covers texts the table above leaves out; the index counts from
  // 0, so section 5 is the sixth column.
  SetLanguage(english, 1, false);
  EXPECT_EQ((english.texts[{C::SBEXIT, K::Caption, 0}]), "Exit");
  EXPECT_EQ((english.texts[{C::ExtendedColumns, K::Section, 5}]), "Comment");
  EXPECT_EQ((english.texts[{C::NotebookPages, K::Caption, 2}]), "Ext. info");
  EXPECT_EQ((english.texts[{C::MenuSerialToCard, K::Caption, 0}]), "Serial <-> PC-Card");
  EXPECT_EQ((english.texts[{C::PanelWarning, K::Caption, 0}]), "Do not switch OFF Power");
}

}  // namespace
