// AOstryHaldorDriveHandlerTest.cpp - the project list's drive handler: its buttons, renaming,
// committing axes with a drive, cancel, and the axes of the export.
#include "shell/app/AOstryHaldorDriveHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/tests/support/LogCapture.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/preferred/CPreferredTypes.h"
#include "motor-search/preferred/CPreferredTypesDialog.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "shell/tests/ShellProjectSupport.h"

namespace {

constexpr const char* kSession = "SN3";

class AOstryHaldorDriveHandlerTest : public testing::Test {
protected:
  void SetUp() override {
    CQNSStore::RemoveIfPresent(kSession);
    RegisterShellTestDrive();
    WriteShellTestAxes(kSession, {"first", "second", "third"});
    ASSERT_TRUE(m_handler.LoadFromStore(kSession));
    ASSERT_EQ(m_handler.GetAxisCount(), 3u);
  }
  void TearDown() override { CQNSStore::RemoveIfPresent(kSession); }

  static std::string Text(const std::string& key) { return GetStoreText(std::string(kSession) + "." + key); }
  static void Set(const std::string& key, const std::string& text) {
    SetStoreText(std::string(kSession) + "." + key, text);
  }
  bool Event(const char* event, const char* dialog = "IDD_PROJECTLIST") {
    bool handled = false;
    // The tests check handled and the page state.
    (void)m_handler.OnDialogEvent(handled, kSession, event, dialog);
    return handled;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (size_t index = 0; index < m_handler.GetAxisCount(); ++index)
      names.push_back(m_handler.GetAxis(index)->GetAxisName());
    return names;
  }

  CMekastoDriveHandler m_handler;
};

// The project-list buttons on three axes with drives: the selection decides what is edited,
// deleted or renamed, and a refused rename changes no axis.
TEST_F(AOstryHaldorDriveHandlerTest, ProjectListButtonsOnThreeAxes) {
  const std::vector<std::string> original = {"first", "second", "third"};
  const struct {
    const char* label;
    const char* selected;
    const char* event;
    int editedIndex;
    std::vector<std::string> names;
    const char* selectedAfter;
    const char* error;
  } cases[] = {
      {"edit beyond the list edits axis 0", "7", "IDC_BEARBEITEN_BUTTON", 0, original, "7", ""},
      {"delete the last", "2", "IDC_LOESCHEN_BUTTON", -1, {"first", "second"}, "1", ""},
      {"delete the middle", "1", "IDC_LOESCHEN_BUTTON", -1, {"first", "third"}, "1", ""},
      {"delete without a valid row", "-1", "IDC_LOESCHEN_BUTTON", -1, original, "-1", "MSG_SELECT_AXIS"},
      {"save a file without a valid row", "3", "IDC_ANTRIEB_SPEICHERN_BUTTON", -1, original, "3",
       "MSG_SELECT_AXIS"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    SetUp();
    Set("DLGDATA.DLGVARS.ERROR_MESSAGE", "");
    Set("QNSUBMITEVENT", "");
    Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", row.selected);
    // Only the page state afterwards is checked.
    (void)Event(row.event);
    EXPECT_EQ(m_handler.GetEditedIndex(), row.editedIndex);
    EXPECT_EQ(Names(), row.names);
    EXPECT_EQ(Text("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED"), row.selectedAfter);
    EXPECT_EQ(Text("DLGDATA.DLGVARS.ERROR_MESSAGE"), row.error);
    EXPECT_EQ(Text("QNSUBMITEVENT"), *row.error != '\0' ? "DO_NOTHING" : "");
    // The page's rows follow the list after every project-list event.
    EXPECT_EQ(CQNSStore::GetCount(std::string(kSession) + ".DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES"),
              static_cast<int>(row.names.size()));
    if (!row.names.empty()) {
      EXPECT_EQ(Text("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES[0].POS"), "1");
    }
  }
}

TEST_F(AOstryHaldorDriveHandlerTest, RenamingToAnotherRowsNameIsRefused) {
  // Only the page state afterwards is checked.
  (void)Event("INIT");
  Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "1");
  Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES[1].NAME", "first");
  // Only the page state afterwards is checked.
  (void)Event("IDC_DRIVES_TABLE_1_0_EDIT");
  EXPECT_EQ(Text("DLGDATA.DLGVARS.ERROR_MESSAGE"), "MSG_DoubleAxisNames");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third"}));
  // The table is rebuilt from the axes: the refused name is gone from the page too.
  EXPECT_EQ(Text("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES[1].NAME"), "second");

  Set("DLGDATA.DLGVARS.ERROR_MESSAGE", "");
  Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES[1].NAME", "spindle");
  // Only the page state afterwards is checked.
  (void)Event("IDC_DRIVES_TABLE_1_0_EDIT");
  EXPECT_EQ(Text("DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "spindle", "third"}));
  // The opened copy of the renamed row takes the new name as well.
  ASSERT_NE(m_handler.GetEditedAxis(), nullptr);
  EXPECT_EQ(m_handler.GetEditedAxis()->GetAxisName(), "spindle");
}

// Only a copy with a selected drive is committed: a new axis without one never enters the list,
// an edited axis with one replaces its original under the original's name.
TEST_F(AOstryHaldorDriveHandlerTest, OnlyAxesWithADriveAreCommitted) {
  EXPECT_TRUE(Event("IDC_ANTRIEB_NEU_BUTTON"));
  ASSERT_NE(m_handler.GetEditedAxis(), nullptr);
  EXPECT_EQ(Text("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED"), "-1");
  EXPECT_EQ(Text("DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  EXPECT_TRUE(m_handler.FinishSelection(kSession));
  EXPECT_EQ(m_handler.GetAxisCount(), 3u);
  EXPECT_EQ(m_handler.GetEditedAxis(), nullptr);

  Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "2");
  EXPECT_TRUE(Event("IDC_BEARBEITEN_BUTTON"));
  ASSERT_NE(m_handler.GetEditedAxis(), nullptr);
  m_handler.GetEditedAxis()->SetAxisName("renamed while editing");
  m_handler.GetEditedAxis()->GetMotorSelectionController()->SetString("DRIVE", "D9");
  EXPECT_TRUE(m_handler.FinishSelection(kSession));
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(m_handler.GetAxis(2)->GetMotorSelectionSummary(), "D9");
  EXPECT_EQ(Text("PROJECT.DRIVES.DRIVE_COUNT"), "3");
  EXPECT_EQ(Text("DLGDATA.DLGVARS.CURRENT_STAGE"), "SELECTION_FINISHED");
}

// A new axis takes the selection type the button names: the direct selection's axis starts with
// its direct-selection controller, whose page comes next; a sized axis starts without one.
TEST_F(AOstryHaldorDriveHandlerTest, ANewAxisStartsWithItsSelectionType) {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), CDirectSelectionController::kRuntimeClass);
  ASSERT_TRUE(Event("IDC_DIREKTE_ANTRIEBSAUSWAHL_BUTTON"));
  ASSERT_NE(m_handler.GetEditedAxis(), nullptr);
  EXPECT_TRUE(m_handler.GetEditedAxis()->IsDirectSelection());
  EXPECT_EQ(Text("DLGDATA.DLGVARS.SELECTION_TYPE"), "DIRECT");

  ASSERT_TRUE(Event("IDC_ANTRIEBSBERECHNUNG_BUTTON"));
  ASSERT_NE(m_handler.GetEditedAxis(), nullptr);
  EXPECT_FALSE(m_handler.GetEditedAxis()->IsDirectSelection());
}

// Cancel on an axis page closes the axis: the copy goes unless a save wrote it as an extra item;
// the calculators' cancel buttons stay on their page.
TEST_F(AOstryHaldorDriveHandlerTest, CancelClosesTheAxisAndKeepsOnlyAPendingCopy) {
  const struct {
    const char* label;
    bool savedWithCopy;
    const char* dialog;
    size_t axes;
    bool closed;
  } cases[] = {
      {"plain cancel", false, "IDD_MECHANICS", 3, true},
      {"after a save with the copy", true, "IDD_MECHANICS", 4, true},
      {"calculator cancel", true, "IDD_CALCULATION_MASS", 3, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    SetUp();
    Set("DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "");
    ASSERT_TRUE(Event("IDC_ANTRIEB_NEU_BUTTON"));
    if (row.savedWithCopy) {
      ASSERT_TRUE(m_handler.SaveToStore(kSession, true));
      EXPECT_EQ(Text("PROJECT.DRIVES.DRIVE_COUNT"), "4");
    }
    EXPECT_EQ(Event("IDC_ABBRECHEN_BUTTON", row.dialog), row.closed);
    EXPECT_EQ(m_handler.GetAxisCount(), row.axes);
    EXPECT_EQ(m_handler.GetEditedAxis() == nullptr, row.closed);
    if (row.closed) {
      EXPECT_EQ(Text("DLGDATA.DLGVARS.CURRENT_STAGE"), "SELECTION_PROJECT_LIST");
      // The flag returns to what it was before the axis was started.
      EXPECT_EQ(Text("DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
    }
  }
}

TEST_F(AOstryHaldorDriveHandlerTest, AxesOfTheExportAndTheCopyOfTheStore) {
  std::ostringstream xml;
  EXPECT_TRUE(m_handler.WriteAxesXml(xml, "\t"));
  EXPECT_EQ(
      xml.str(),
      "\t<Axis ID=\"0\">\n\t\t<Comment>first</Comment>\n\t\t<Quantity>1</Quantity>\n\t\t<Drive>D0</Drive>\n"
      "\t</Axis>\n"
      "\t<Axis ID=\"1\">\n\t\t<Comment>second</Comment>\n\t\t<Quantity>1</Quantity>\n\t\t<Drive>D1</Drive>\n"
      "\t</Axis>\n"
      "\t<Axis ID=\"2\">\n\t\t<Comment>third</Comment>\n\t\t<Quantity>1</Quantity>\n\t\t<Drive>D2</Drive>\n"
      "\t</Axis>\n");
  // The store keeps a deep copy: the axes, the edited copy and its index.
  Set("DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "1");
  ASSERT_TRUE(m_handler.OpenSelectedAxis(kSession));
  std::unique_ptr<IQNObject> copy(m_handler.Clone());
  auto* handler = dynamic_cast<AOstryHaldorDriveHandler*>(copy.get());
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetTypeId(), 0x8080);
  EXPECT_EQ(handler->GetAxisCount(), 3u);
  EXPECT_NE(handler->GetAxis(0), m_handler.GetAxis(0));
  EXPECT_EQ(handler->GetEditedIndex(), 1);
  ASSERT_NE(handler->GetEditedAxis(), nullptr);
  EXPECT_EQ(handler->GetEditedAxis()->GetAxisName(), "second");
  EXPECT_EQ(handler->GetCurrentAxisName(kSession), "second");

  CMekastoDriveHandler empty;
  EXPECT_EQ(empty.GetCurrentAxisName("SN4"), "unnamed");
}

// The default preferred-types file at start: the program's "DefaultPreferredTypes.ipt" is copied
// only where no file is; a user's file, even one that does not read, is never replaced.
class CPreferredTypesStartTest : public testing::Test {
protected:
  void SetUp() override {
    m_programFolder = CRuntimeContext::Instance().GetDirectory(false);
    CRuntimeContext::Instance().SetProgramFolder(m_program.Path());
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", m_user.PathOf("prefs")));
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.FILE", "Mekasto.ipt"));
    Write(m_program.PathOf("DefaultPreferredTypes.ipt"),
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<MekastoPreferredTypes>\r\n\t<Motors>\r\n"
          "\t\t<Item>SMP-DEFAULT</Item>\r\n\t</Motors>\r\n</MekastoPreferredTypes>\r\n");
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetProgramFolder(m_programFolder);
    CQNSStore::RemoveIfPresent("CATALOG.PREFERREDTYPES");
    CQNSStore::RemoveIfPresent(kSession);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::string UserFile() const { return m_user.PathOf("prefs/Mekasto.ipt"); }

  CLunexString m_programFolder;
  CTempFolder m_program{"preferred-program"};
  CTempFolder m_user{"preferred-user"};
};

TEST_F(CPreferredTypesStartTest, TheProgramsDefaultIsCopiedOnlyWhereNoFileIs) {
  CMekastoDriveHandler first;
  first.InitPreferredTypes();
  EXPECT_EQ(CPreferredTypes::TypeSet{"SMP-DEFAULT"}, first.GetPreferredTypes().GetMotors());
  EXPECT_EQ(Read(m_program.PathOf("DefaultPreferredTypes.ipt")), Read(UserFile()));

  // A broken file of the user's stays as it is, and the log says which file did not read.
  const std::string broken =
      "<?xml version=\"1.0\"?>\r\n<OtherRoot><Motors><Item>X</Item></Motors></OtherRoot>\r\n";
  Write(UserFile(), broken);
  const CLogCapture log("preferred-log");
  CMekastoDriveHandler second;
  second.InitPreferredTypes();
  EXPECT_TRUE(second.GetPreferredTypes().GetMotors().empty());
  EXPECT_EQ(broken, Read(UserFile()));
  EXPECT_NE(std::string::npos, log.Text().find(UserFile())) << log.Text();
}

// The page works on a copy: only accept makes it the handler's preferred types.
TEST_F(CPreferredTypesStartTest, OnlyAcceptTakesThePagesCopy) {
  CMekastoDriveHandler handler;
  handler.InitPreferredTypes();
  const auto event = [&handler](const char* name) {
    bool handled = false;
    EXPECT_TRUE(handler.OnDialogEvent(handled, kSession, name, "IDD_VORZUGSTYPEN"));
  };
  event("INIT");
  EXPECT_EQ(CPreferredTypes::TypeSet{"SMP-DEFAULT"},
            handler.GetPreferredTypesPage().GetWorkingCopy().GetMotors());
  CLunexStringList added;
  added.Add("SMP-ADDED");
  handler.GetPreferredTypesPage().GetWorkingCopy().AddMotors(added);
  event("IDC_ABBRECHEN_BUTTON");
  EXPECT_EQ(CPreferredTypes::TypeSet{"SMP-DEFAULT"}, handler.GetPreferredTypes().GetMotors());
  event("INIT");
  handler.GetPreferredTypesPage().GetWorkingCopy().AddMotors(added);
  event("IDC_UEBERNEHMEN_BUTTON");
  EXPECT_EQ((CPreferredTypes::TypeSet{"SMP-ADDED", "SMP-DEFAULT"}), handler.GetPreferredTypes().GetMotors());
}

}  // namespace
