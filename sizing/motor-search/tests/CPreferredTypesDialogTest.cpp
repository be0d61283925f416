// CPreferredTypesDialogTest.cpp - the preferred-types page over the filters' invented catalogue.
//
// The logic table offers, without a fan, the family "QBR" on the drive families "DF1" (supply
// "SUP1", 400 V, controller "RG1") and "DF2" ("KSUP2", "560..750", "RGP1" and "RGP2"); with
// liquid cooling the family "JQD" on "DFJ", "SUP1", 400 V and "RGX01". The library's database
// beside the test program knows for "JQD" the size "JQD4N1" and the motor "JQD4N10-____-_", for
// "RGX01" the controllers "RGX01-A-0000-000-01" to "-03". The page's settings name the fixture's
// four families as motor families and start on "QBR", "DF1" and every size.
#include "motor-search/preferred/CPreferredTypesDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/desktop/FileDialog.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The file the scripted dialog answers with; empty: the dialog is cancelled.
std::string g_chosenPreferredTypesFile;

// Handler for SetFileDialogHandler. It ignores the request, so import and export are both answered
// with whatever file name the test stored last; the empty name left by TearDown means cancel.
int AnswerPreferredTypesDialog(const SFileDialogRequest& /*request*/, std::string& path) {
  path = g_chosenPreferredTypesFile;
  return path.empty() ? kFileDialogCancel : kFileDialogOk;
}

// The tests drive the page as its user interface would: they write control values into the store,
// send an event and read the refreshed values back. Store, worker and dialog handler outlive a
// single test, so whatever SetUp or a test body puts there has to be undone in TearDown.
class CPreferredTypesDialogTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function. Without this check the
    // worker would be started on a half-built fixture.
    ASSERT_FALSE(HasFatalFailure());
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    ASSERT_TRUE(CCorvaneWorker::Start());
    // The settings have to be in the store before a test sends "INIT", which takes its start
    // values from them. PATH points into the temporary folder, so an accepted page writes its
    // default file there. HIDEEXPORT is "no" and not "true" on purpose: the first test checks how
    // such a text is read.
    const std::pair<const char*, const char*> settings[] = {{"MOTOR_FAMILIES", "QBR|QSM|JQD|YVN"},
                                                            {"DEFAULT_MOTOR_FAMILY", "QBR"},
                                                            {"DEFAULT_DRIVE_FAMILY", "DF1"},
                                                            {"DEFAULT_MOTOR_SIZE", "_ALL_"},
                                                            {"SIZE_FAMILY", "JQD"},
                                                            {"PATH", m_files.Path().c_str()},
                                                            {"FILE", "Mekasto.ipt"},
                                                            {"HIDEIMPORT", "false"},
                                                            {"HIDEEXPORT", "no"}};
    for (const auto& [name, value] : settings)
      ASSERT_TRUE(CQNSStore::SetString(CLunexString("CATALOG.PREFERREDTYPES.") + name, value));
    m_dialog = std::make_unique<CPreferredTypesDialog>();
  }
  // Undoes SetUp in reverse: the dialog goes before the worker is stopped, and the base class
  // comes last. The handler, chosen file and CD-mode probe are reset here and not in the tests
  // that set them, so they are also cleared when a test ends early on a fatal assertion.
  void TearDown() override {
    SetFileDialogHandler(nullptr);
    g_chosenPreferredTypesFile.clear();
    m_dialog.reset();
    CRuntimeContext::Instance().SetCDModeProbe(nullptr);
    CQNSStore::RemoveIfPresent("CATALOG.PREFERREDTYPES");
    // This branch holds the page's controls as well as the USE_PREFERRED_TYPES setting; if it
    // stayed, the next test would start with the switch as this one left it.
    CQNSStore::RemoveIfPresent(kBase);
    EXPECT_TRUE(CCorvaneWorker::Stop());
    CCorvaneWorker::SetCallLogFolder("");
    CFilterTest::TearDown();
  }
  // The key may be a whole path below the page, such as "KUEHLUNG_COMBO.KUEHLUNG_ITEMS[0].text",
  // not just the name of a control.
  CLunexString Root(const char* key) const { return m_root + "." + key; }
  CLunexString Value(const char* key) const { return GetStoreText(Root(key)); }
  // The assertion leaves only this helper when the store refuses the value; the calling test is
  // marked as failed but runs on.
  void Set(const char* key, const char* value) { ASSERT_TRUE(CQNSStore::SetString(Root(key), value)); }
  void Event(const char* event) { EXPECT_TRUE(m_dialog->OnDialogEvent(kBase, event)); }
  // The ids of a list by item index ("_ALL_" entries leave their index empty).
  std::map<int, std::string> ListIds(const char* list) const {
    std::map<int, std::string> ids;
    // For "ACTUAL_MOTORS" this is the page's "ACTUAL_MOTORS_LIST.ACTUAL_MOTORS_ITEMS".
    const CLunexString items = Root(list) + "_LIST." + list + "_ITEMS";
    // Every index is probed instead of stopping at the first gap, because wildcards leave holes in
    // the middle of a list. Items from index 16 on would go unseen; the longest list expected here
    // ends at 5.
    for (int index = 0; index < 16; ++index) {
      const CLunexString key = MakeIndexedKey(items, index) + ".id";
      if (CQNSStore::Exists(key)) ids[index] = GetStoreText(key);
    }
    return ids;
  }
  // Liquid cooling chosen: the page is on "JQD", whose types the library knows.
  void ChooseLiquidCooling() {
    Event("INIT");
    // The value must be stored before the event, since the event carries only the control's name
    // and the page reads the new choice from the store. The refill then moves the family from the
    // default "QBR" to "JQD".
    Set("KUEHLUNG", "Fluessigkeit");
    Event("KUEHLART_MOTOR_COMBO");
  }

  CCorvaneTestEnvironment m_environment;
  CTempFolder m_files{"preferred-page"};
  std::unique_ptr<CPreferredTypesDialog> m_dialog;
  const CLunexString m_root = CLunexString(kBase) + ".DLGDATA.DLGVARS.IDD_VORZUGSTYPEN";
  // The switch lies in the project settings, outside the page's own variables, so it can be
  // checked separately from the check box that shows it.
  const CLunexString m_useKey = CLunexString(kBase) + ".PROJECT.SETTINGS.USE_PREFERRED_TYPES";
};

TEST_F(CPreferredTypesDialogTest, InitStartsOnTheDefaultsAndListsWhatTheyOffer) {
  Event("INIT");
  EXPECT_EQ("ROTATIVE", Value("LISTEN"));
  EXPECT_EQ((std::vector<std::string>{"ohne Luefter", "Luefter", "Fluessigkeit"}),
            ComboIds(m_root, "KUEHLUNG"));
  // The item's id is "ohne Luefter" while its text is "Natural": ids and shown texts are separate,
  // and the control's value is an id.
  EXPECT_EQ("Natural", Value("KUEHLUNG_COMBO.KUEHLUNG_ITEMS[0].text"));
  EXPECT_EQ("QBR", Value("MOTORFAMILIE"));
  EXPECT_EQ("DF1", Value("ANTRIEBSFAMILIE"));
  EXPECT_EQ("SUP1", Value("VERSORGUNG"));
  EXPECT_EQ("400", Value("VERSORGUNGSSPANNUNG"));
  EXPECT_EQ("400 V mains", Value("VERSORGUNGSSPANNUNG_COMBO.VERSORGUNGSSPANNUNG_ITEMS[0].text"));
  EXPECT_EQ("false", Value("VORZUGSTYPEN_BENUTZEN_CHECK"));
  // The reverse of the check box: while preferred types are not in use, the page's disabled flag
  // is on.
  EXPECT_EQ("true", Value("PREFERRED_TYPES_DISABLED"));
  EXPECT_EQ("false", Value("HIDE_IMPORT_BUTTON"));
  EXPECT_EQ("true", Value("HIDE_EXPORT_BUTTON")) << "any text but \"false\" hides";
}

// Motors and controllers share one index sequence. Motors take 0 and 1, controllers 2 to 5; the
// wildcards at 0 and 2 are not written, so the expected map starts at 1 and skips 2.
TEST_F(CPreferredTypesDialogTest, TheActualListLeavesOutTheWildcardsButKeepsTheirPlaces) {
  ChooseLiquidCooling();
  EXPECT_EQ("JQD", Value("MOTORFAMILIE"));
  EXPECT_EQ("DFJ", Value("ANTRIEBSFAMILIE"));
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "JQD4N1"}), ComboIds(m_root, "MOTORGROESSE"));
  // Motors "_ALL_", the motor; then controllers "_ALL_" and the three of "RGX01".
  const std::map<int, std::string> expected{{1, "JQD4N10-____-_"},
                                            {3, "RGX01-A-0000-000-01"},
                                            {4, "RGX01-A-0000-000-02"},
                                            {5, "RGX01-A-0000-000-03"}};
  EXPECT_EQ(expected, ListIds("ACTUAL_MOTORS"));
}

TEST_F(CPreferredTypesDialogTest, AddedTypesGoToTheirSetsAndRemovingAStrangerChangesNothing) {
  ChooseLiquidCooling();
  // A multiple selection is one text joined with "|". The controller is named first on purpose: a
  // type's set must not depend on its place in the selection.
  Set("ACTUAL_MOTORS", "RGX01-A-0000-000-02|JQD4N10-____-_");
  Event("IDC_HINZUFUEGEN_BUTTON");
  const CPreferredTypes& copy = m_dialog->GetWorkingCopy();
  EXPECT_EQ(CPreferredTypes::TypeSet{"JQD4N10-____-_"}, copy.GetMotors());
  EXPECT_EQ(CPreferredTypes::TypeSet{"RGX01-A-0000-000-02"}, copy.GetControllers());
  const std::map<int, std::string> shown{{0, "JQD4N10-____-_"}, {1, "RGX01-A-0000-000-02"}};
  EXPECT_EQ(shown, ListIds("PREFERRED_MOTORS")) << "the motor first";
  EXPECT_EQ("", Value("ACTUAL_MOTORS")) << "the selection is used up";

  // Neither name is in the working copy, so the event has nothing to remove and the list must come
  // out as it was.
  Set("PREFERRED_MOTORS", "QBR040|RGX01-A-0000-000-09");
  Event("IDC_LOESCHEN_BUTTON");
  EXPECT_EQ(shown, ListIds("PREFERRED_MOTORS"));
  Set("PREFERRED_MOTORS", "JQD4N10-____-_");
  Event("IDC_LOESCHEN_BUTTON");
  // The list is numbered afresh after a removal: with the motor gone, the controller moves from
  // index 1 to 0.
  EXPECT_EQ((std::map<int, std::string>{{0, "RGX01-A-0000-000-02"}}), ListIds("PREFERRED_MOTORS"));
  EXPECT_TRUE(m_dialog->GetWorkingCopy().GetMotors().empty());
}

// Each change refills the controls below it: a control that was refilled has lost the marker
// the test put into each one before the event.
TEST_F(CPreferredTypesDialogTest, AChangedConditionRefillsOnlyTheControlsBelowIt) {
  // In the page's order from top to bottom. The cases cut their expectations out of this list by
  // position, so begin() + 2 means everything below the motor family; a new control must be put in
  // its right place.
  const std::vector<std::string> controls{
      "KUEHLUNG_COMBO",    "MOTORFAMILIE_COMBO",        "ANTRIEBSFAMILIE_COMBO",
      "VERSORGUNG_COMBO",  "VERSORGUNGSSPANNUNG_COMBO", "MOTORGROESSE_COMBO",
      "ACTUAL_MOTORS_LIST"};
  struct Case {
    const char* event;
    const char* family;  // the motor family the page is on
    std::vector<std::string> refilled;
  };
  // The drive family appears twice because its effect depends on the motor family: on "JQD" the
  // motor sizes are refilled as well, on "QBR" they stay. Supply and voltage leave the motor sizes
  // alone in either case.
  const Case cases[] = {
      {"LISTEN_RADIO", "JQD", controls},
      {"KUEHLART_MOTOR_COMBO", "JQD", {controls.begin() + 1, controls.end()}},
      {"MOTORFAMILIE_COMBO", "JQD", {controls.begin() + 2, controls.end()}},
      {"ANTRIEBSFAMILIE_COMBO",
       "JQD",
       {"VERSORGUNG_COMBO", "VERSORGUNGSSPANNUNG_COMBO", "MOTORGROESSE_COMBO", "ACTUAL_MOTORS_LIST"}},
      {"ANTRIEBSFAMILIE_COMBO",
       "QBR",
       {"VERSORGUNG_COMBO", "VERSORGUNGSSPANNUNG_COMBO", "ACTUAL_MOTORS_LIST"}},
      {"VERSORGUNG_COMBO", "JQD", {"VERSORGUNGSSPANNUNG_COMBO", "ACTUAL_MOTORS_LIST"}},
      {"VERSORGUNGSSPANNUNG_COMBO", "JQD", {"ACTUAL_MOTORS_LIST"}},
      {"MOTORGROESSE_COMBO", "JQD", {"ACTUAL_MOTORS_LIST"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.event) + " on " + row.family);
    if (std::string(row.family) == "JQD") {
      ChooseLiquidCooling();
    } else {
      Event("INIT");
    }
    // The expected refills hold only for this family, so a page that landed on another one ends
    // the test here.
    ASSERT_EQ(row.family, std::string(Value("MOTORFAMILIE")));
    // The markers go in after the page was brought to its family, because those events refill
    // controls too. Setting all of them anew for each row also keeps a marker left from the row
    // before from deciding the result.
    for (const std::string& control : controls) Set((control + ".MARK").c_str(), "old");
    // No value was changed before this, so the refill follows from the event alone and not from a
    // comparison with the old choice.
    Event(row.event);
    for (const std::string& control : controls) {
      const bool refilled =
          std::find(row.refilled.begin(), row.refilled.end(), control) != row.refilled.end();
      EXPECT_EQ(refilled, !CQNSStore::Exists(Root((control + ".MARK").c_str()))) << control;
    }
  }
}

// Both halves put a value into the store that the page does not offer and then refill from the
// motor family down, which makes the page choose a replacement.
TEST_F(CPreferredTypesDialogTest, AValueNoLongerOfferedTakesTheSecondChoiceTheMotorSizeTheFirst) {
  Event("INIT");
  Set("ANTRIEBSFAMILIE", "DF9");
  Set("VERSORGUNGSSPANNUNG", "999");
  // This event refills the drive family and everything below it. "DF9" is replaced by the second
  // of two families, and supply and voltage, with one entry each, then follow from "DF2".
  Event("MOTORFAMILIE_COMBO");
  EXPECT_EQ("DF2", Value("ANTRIEBSFAMILIE")) << "DF1 and DF2 offered";
  EXPECT_EQ("KSUP2", Value("VERSORGUNG")) << "the one supply of DF2";
  EXPECT_EQ("560..750", Value("VERSORGUNGSSPANNUNG")) << "the one voltage of the supply";

  ChooseLiquidCooling();
  // The second choice would be "JQD4N1" here; expecting "_ALL_" shows that the motor size has a
  // rule of its own.
  Set("MOTORGROESSE", "JQD9");
  Event("MOTORFAMILIE_COMBO");
  EXPECT_EQ("_ALL_", Value("MOTORGROESSE")) << "sizes _ALL_ and JQD4N1 offered";
}

TEST_F(CPreferredTypesDialogTest, TheUseCheckSwitchesTheSettingAtOnce) {
  Event("INIT");
  // "yes" stands for a text that is neither "true" nor "false": it switches the setting on and the
  // check box itself is rewritten to "true".
  const std::pair<const char*, const char*> cases[] = {{"true", "true"}, {"false", "false"}, {"yes", "true"}};
  for (const auto& [check, setting] : cases) {
    SCOPED_TRACE(check);
    Set("VORZUGSTYPEN_BENUTZEN_CHECK", check);
    Event("IDC_VORZUGSTYPEN_BENUTZEN_CHECK");
    // No accept event comes in between, so the setting has to change with the check box event
    // itself.
    EXPECT_EQ(setting, GetStoreText(m_useKey));
    EXPECT_EQ(setting, std::string(Value("VORZUGSTYPEN_BENUTZEN_CHECK")));
    EXPECT_EQ(std::string(setting) == "true" ? "false" : "true",
              std::string(Value("PREFERRED_TYPES_DISABLED")));
  }
}

TEST_F(CPreferredTypesDialogTest, WithoutCdModeImportAndExportOnlySayWhy) {
  CRuntimeContext::Instance().SetCDModeProbe([] { return false; });
  // Puts one motor into the working copy, so that an import that replaced or emptied it would be
  // noticed below.
  ChooseLiquidCooling();
  Set("ACTUAL_MOTORS", "JQD4N10-____-_");
  Event("IDC_HINZUFUEGEN_BUTTON");
  const struct {
    const char* event;
    const char* message;
  } cases[] = {{"IDC_VORZUGSTYPEN_LADEN_BUTTON", "ERROR_PREFERRED_TYPES_IMPORT_INTERNETVERSION"},
               {"IDC_VORZUGSTYPEN_SPEICHERN_BUTTON", "ERROR_PREFERRED_TYPES_EXPORT_INTERNETVERSION"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.event);
    Event(row.event);
    EXPECT_EQ(row.message, std::string(Value("ERROR_MESSAGE")));
    EXPECT_EQ(CPreferredTypes::TypeSet{"JQD4N10-____-_"}, m_dialog->GetWorkingCopy().GetMotors());
  }
}

TEST_F(CPreferredTypesDialogTest, AcceptWithPreferredTypesOnWritesTheDefaultFile) {
  ChooseLiquidCooling();
  Set("ACTUAL_MOTORS", "JQD4N10-____-_");
  Event("IDC_HINZUFUEGEN_BUTTON");
  Set("VORZUGSTYPEN_BENUTZEN_CHECK", "false");
  Event("IDC_UEBERNEHMEN_BUTTON");
  EXPECT_FALSE(std::filesystem::exists(m_files.PathOf("Mekasto.ipt"))) << "off: no file";
  CPreferredTypes read;
  EXPECT_FALSE(read.LoadDefault());

  // Only the check box value is stored and its own event is not sent; the accept has to read the
  // box and bring the setting to "true" by itself.
  Set("VORZUGSTYPEN_BENUTZEN_CHECK", "true");
  Event("IDC_UEBERNEHMEN_BUTTON");
  EXPECT_EQ("true", GetStoreText(m_useKey));
  // LoadDefault finds the file through the same PATH and FILE settings that the accept used, so
  // this checks the place as well as the content.
  ASSERT_TRUE(read.LoadDefault());
  EXPECT_EQ(m_dialog->GetWorkingCopy(), read);
  EXPECT_EQ("", Value("ERROR_MESSAGE"));
}

TEST_F(CPreferredTypesDialogTest, AnAcceptWhoseFileCannotBeWrittenStaysAndSaysWhy) {
  // The dialog already exists at this point, so the test also relies on the path being read later
  // than in its constructor.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", m_files.PathOf("missing/folder")));
  // The folder's place is taken by a file: the folder cannot be made.
  { std::ofstream(m_files.PathOf("missing")) << ""; }
  Event("INIT");
  Set("VORZUGSTYPEN_BENUTZEN_CHECK", "true");
  Event("IDC_UEBERNEHMEN_BUTTON");
  // The wording comes from the failed save and may differ between systems, so only its presence is
  // checked.
  EXPECT_FALSE(std::string(Value("ERROR_MESSAGE")).empty());
  EXPECT_EQ("DO_NOTHING", GetStoreText(CLunexString(kBase) + ".QNSUBMITEVENT"));
}

// In CD mode the file comes from the dialog: a good file replaces the working copy, a foreign one
// leaves it and says why, and the page shown again after the dialog ("INIT") keeps both.
TEST_F(CPreferredTypesDialogTest, AnImportedFileReplacesTheCopyAndThePageShownAgainKeepsIt) {
  SetFileDialogHandler(&AnswerPreferredTypesDialog);
  CPreferredTypes file;
  CLunexStringList motors;
  motors.Add("JQD4N10-____-_");
  file.AddMotors(motors);
  ASSERT_TRUE(file.WriteFile(m_files.PathOf("mine.ipt")));
  { std::ofstream(m_files.PathOf("foreign.ipt")) << "<?xml version=\"1.0\"?><Project/>"; }
  // Moves the page away from its defaults; otherwise the check on "KUEHLUNG" below could not tell
  // kept conditions from a fresh start.
  ChooseLiquidCooling();

  g_chosenPreferredTypesFile = m_files.PathOf("mine.ipt");
  Event("IDC_VORZUGSTYPEN_LADEN_BUTTON");
  EXPECT_EQ(file, m_dialog->GetWorkingCopy());
  // This state separates the "INIT" that follows a file dialog from one that opens the page anew;
  // the next "INIT" relies on it to keep copy and conditions.
  EXPECT_TRUE(m_dialog->IsReturningFromFileDialog());
  Event("INIT");
  EXPECT_EQ(file, m_dialog->GetWorkingCopy());
  EXPECT_EQ("Fluessigkeit", Value("KUEHLUNG")) << "the conditions stay too";
  EXPECT_EQ((std::map<int, std::string>{{0, "JQD4N10-____-_"}}), ListIds("PREFERRED_MOTORS"));

  g_chosenPreferredTypesFile = m_files.PathOf("foreign.ipt");
  Event("IDC_VORZUGSTYPEN_LADEN_BUTTON");
  Event("INIT");
  EXPECT_EQ(file, m_dialog->GetWorkingCopy());
  EXPECT_EQ("ERROR_PREFERRED_TYPES_BAD_FORMAT", std::string(Value("ERROR_MESSAGE")));

  // The foreign file left the working copy alone, so the export has to write the types that came
  // from "mine.ipt".
  g_chosenPreferredTypesFile = m_files.PathOf("exported.ipt");
  Event("IDC_VORZUGSTYPEN_SPEICHERN_BUTTON");
  CPreferredTypes exported;
  CLunexString message;
  ASSERT_TRUE(CPreferredTypes::ReadFile(g_chosenPreferredTypesFile, exported, message)) << message;
  EXPECT_EQ(file, exported);
  // The first "INIT" belongs to the export's dialog and uses up the returning state; only the
  // second one is a fresh start, which brings the family back from "JQD" to "QBR".
  Event("INIT");
  Event("INIT");
  EXPECT_EQ("QBR", Value("MOTORFAMILIE")) << "an INIT of its own starts from the defaults";
}

}  // namespace
