// CMekastoCatalogTest.cpp - the application catalogue: the controller classes it registers by name,
// its initialisation, the events it records and the About page's database.
#include "shell/app/CMekastoCatalog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/FileUtil.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/CBaseController.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"
#include "motor-search/linear-drive/CLinearDriveControllers.h"
#include "motor-search/linear/CLinearLoadController.h"
#include "motor-search/pot/CPOTLinearDriveController.h"
#include "motor-search/pot/CPOTRotaryDriveController.h"
#include "motor-search/pot/CRelativePowerOnTimeController.h"
#include "motor-search/pot/POTLinearLoadControllers.h"
#include "motor-search/types/rotating-load/CRotatingLoadRotaryDriveController.h"
#include "platform/tests/support/TempFolder.h"
#include "profiles/assistants/CLinearCAMImportAssistent.h"
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"
#include "profiles/assistants/CLinearTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/editor/CStandardLinearController.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "shell/app/ControllerFactories.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/richedit/COwnRichEditCtrl.h"
#include "shell/richedit/ReportFiles.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

// Checks how controller names become objects, and what the application catalogue puts into the
// program-wide store. The registry tests first let a catalogue register its factories, then look
// up a name, call the runtime class's create function and tell the concrete class by dynamic_cast.
// The registries, the runtime context and CQNSStore are reached through free or static functions
// and outlive a single catalogue, so tests that change the context or write under SN0 put things
// back at the end. RegistryKind pairs one registry with its list of names and the expected number
// of them, so that one loop can cover every kind.
struct RegistryKind {
  const char* label;
  ControllerRegistry& (*registry)();
  std::span<const char* const> (*names)();
  std::size_t count;
};

// The table holds function addresses, not registries, so nothing is fetched until the loop calls
// them after registration. The counts are written by hand: a new controller name needs its number
// raised here, and for motor selection also in the Init test, which expects 24 as well.
const RegistryKind kRegistryKinds[] = {
    {"motor selection", &GetMotorSelectionControllerRegistry, &GetMotorSelectionControllerNames, 24},
    {"mechanics", &GetMechanicsControllerRegistry, &GetMechanicsControllerNames, 10},
    {"motion profile", &GetMotionProfileControllerRegistry, &GetMotionProfileControllerNames, 7},
};

}  // namespace

// Walks every listed name through lookup, creation and cloning. The ASSERT lines end the whole
// test at the first missing entry, because the lines after them dereference what was found.
TEST(CMekastoCatalogTest, EveryControllerNameCreatesAnObjectOfExactlyItsClass) {
  // The catalogue is a temporary that is gone after this statement, so what it registers has to
  // stay in the registries themselves.
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  for (const RegistryKind& kind : kRegistryKinds) {
    SCOPED_TRACE(kind.label);
    // A set drops repeats, so ten mechanics names with one listed twice would give 9 and fail. The
    // begin and end come from two separate calls, which works only while both return a view of the
    // same array.
    EXPECT_EQ(std::set<std::string>(kind.names().begin(), kind.names().end()).size(), kind.count);
    const ControllerRegistry& registry = kind.registry();
    for (const char* name : kind.names()) {
      SCOPED_TRACE(name);
      const auto found = registry.find(name);
      ASSERT_NE(found, registry.end());
      ASSERT_NE(found->second->create, nullptr);
      std::unique_ptr<CObject> created = found->second->create();
      auto* controller = dynamic_cast<CBaseController*>(created.get());
      ASSERT_NE(controller, nullptr);
      // This compares addresses: the object must report the very runtime class the registry holds.
      // A derived class that left its base's runtime class in place would fail here although the
      // cast above succeeded.
      EXPECT_EQ(controller->GetRuntimeClass(), found->second);
      EXPECT_EQ(controller->GetClassName(), name);
      // Every mechanics kind is the mechanics library's own class, no stand-in.
      EXPECT_EQ(dynamic_cast<CMechanicsController*>(controller) != nullptr,
                &kind.registry() == &GetMechanicsControllerRegistry());
      // The direct selection is the selection client's own controller, no stand-in.
      EXPECT_EQ(dynamic_cast<CDirectSelectionController*>(controller) != nullptr,
                std::string(name) == "CDirectSelectionController");
      // The caller owns the clone. Its name is checked again because a class that merely inherited
      // its base's cloning would come back as the base.
      std::unique_ptr<CBaseController> clone(controller->Clone());
      EXPECT_EQ(clone->GetClassName(), name);
    }
  }
}

// The expected class is worked out from the name alone and compared with a cast for every motor
// selection name, so both a missing linear-load class and an unwanted one fail.
TEST(CMekastoCatalogTest, TheLinearLoadControllersReplaceTheirStandIns) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  int linearLoad = 0;
  for (const char* name : GetMotorSelectionControllerNames()) {
    // As a std::string the name can be compared by content, and rfind with position 0 is a test
    // for a prefix. CFlyingCutOffLinearDriveController passes the prefix test but is then ruled
    // out by the text LinearDrive, while CFlyingCutOffController has to be excluded by its full
    // name.
    const std::string text = name;
    // The power-on-time mechanisms and the roll feed's roller feed are linear-load controllers too.
    const bool expected =
        (text.rfind("CLinearLoad", 0) == 0 || text.rfind("CFlyingCutOff", 0) == 0 ||
         text.rfind("CPOT", 0) == 0 || text == "CRollFeedIntermittedRollerFeedController") &&
        text.find("LinearDrive") == std::string::npos && text.find("RotaryDrive") == std::string::npos &&
        text != "CFlyingCutOffController";
    const std::unique_ptr<CObject> created = registry.at(name)->create();
    EXPECT_EQ(dynamic_cast<CLinearLoadController*>(created.get()) != nullptr, expected) << name;
    linearLoad += expected ? 1 : 0;
  }
  // The counter follows the rule on names, not the casts. A wrong class fails inside the loop; a
  // name added to or dropped from the list shows up here.
  EXPECT_EQ(linearLoad, 16);
  // These are joined to names such as CIntermediateRollFeedController, which must not be
  // registered, and neither must the shared base class used for the cast above.
  for (const char* mechanism :
       {"BeltAndPulley", "RackAndPinion", "RollFeed", "RotatingNut", "RotatingSpindle"})
    EXPECT_EQ(registry.count(std::string("CIntermediate") + mechanism + "Controller"), 0u) << mechanism;
  EXPECT_EQ(registry.count("CLinearLoadController"), 0u);
}

// Only the two linear-drive names make linear-drive controllers; their abstract base is no name.
TEST(CMekastoCatalogTest, TheLinearDriveControllersReplaceTheirStandIns) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  int linearDrive = 0;
  for (const char* name : GetMotorSelectionControllerNames()) {
    const std::string text = name;
    // Full names are compared here instead of prefixes. All three contain LinearDrive, so the
    // linear-load test expects them not to be linear-load controllers, and no name may belong to
    // both groups.
    const bool expected = text == "CLinearLoadLinearDriveController" ||
                          text == "CFlyingCutOffLinearDriveController" || text == "CPOTLinearDriveController";
    const std::unique_ptr<CObject> created = registry.at(name)->create();
    EXPECT_EQ(dynamic_cast<CIntermediateLinearDriveController*>(created.get()) != nullptr, expected) << name;
    linearDrive += expected ? 1 : 0;
  }
  EXPECT_EQ(linearDrive, 3);
  EXPECT_EQ(registry.count("CIntermediateLinearDriveController"), 0u);
}

// The seven power-on-time controllers, of linear axes and of the rotary table, and their
// quick-profile page are the motor search's own.
TEST(CMekastoCatalogTest, ThePowerOnTimeControllersAndTheirPageReplaceTheirStandIns) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  int powerOnTime = 0;
  for (const char* name : GetMotorSelectionControllerNames()) {
    const std::string text = name;
    // This prefix cuts across the other groupings: CPOTLinearDriveController is also expected by
    // the linear-drive test, and CPOTBeltAndPulleyController by the linear-load test.
    const bool expected = text.rfind("CPOT", 0) == 0;
    const std::unique_ptr<CObject> created = registry.at(name)->create();
    EXPECT_EQ(dynamic_cast<CPOTMotorSelectionController*>(created.get()) != nullptr, expected) << name;
    powerOnTime += expected ? 1 : 0;
  }
  EXPECT_EQ(powerOnTime, 7);
  // The cast in the loop reaches only the common base, so three of the controllers are made again
  // and checked for their more specific classes.
  const std::unique_ptr<CObject> table = registry.at("CPOTRotaryDriveController")->create();
  EXPECT_NE(dynamic_cast<CPOTRotaryDriveController*>(table.get()), nullptr);
  const std::unique_ptr<CObject> linear = registry.at("CPOTLinearDriveController")->create();
  EXPECT_NE(dynamic_cast<CPOTLinearDriveController*>(linear.get()), nullptr);
  const std::unique_ptr<CObject> belt = registry.at("CPOTBeltAndPulleyController")->create();
  auto* beltController = dynamic_cast<CPOTLinearLoadController*>(belt.get());
  ASSERT_NE(beltController, nullptr);
  // The cast to the linear-load class says nothing about the mechanism; the calculation helper
  // does. The pointer is not deleted here, and the controller it was asked from stays alive in
  // belt.
  EXPECT_NE(dynamic_cast<CLinearLoadBeltAndPulleyCalculationHelper*>(beltController->GetCalculationHelper()),
            nullptr);
  EXPECT_EQ(registry.count("CPOTLinearLoadController"), 0u);

  // The quick-profile page is looked up among the motion profile controllers, not in the motor
  // selection registry used above. Comparing the class address before creating an object tells it
  // from another class registered under the same name.
  const CRuntimeClass* page = GetMotionProfileControllerRegistry().at("CRelativePowerOnTimeController");
  EXPECT_EQ(page, &CRelativePowerOnTimeController::kRuntimeClass);
  const std::unique_ptr<CObject> created = page->create();
  EXPECT_NE(dynamic_cast<CRelativePowerOnTimeController*>(created.get()), nullptr);
}

// Only the rotary table's names make the rotating-load controller.
TEST(CMekastoCatalogTest, TheRotaryTableControllerReplacesItsStandIn) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  for (const char* name : GetMotorSelectionControllerNames()) {
    // Both expected names contain RotaryDrive, which keeps them out of the linear-load group.
    // CPOTRotaryDriveController is also one of the power-on-time controllers, so it must pass both
    // casts.
    const std::unique_ptr<CObject> created = registry.at(name)->create();
    // The power-on-time one shares the table's loads, trace and page values.
    EXPECT_EQ(dynamic_cast<CRotatingLoadRotaryDriveController*>(created.get()) != nullptr,
              std::string(name) == "CRotatingLoadRotaryDriveController" ||
                  std::string(name) == "CPOTRotaryDriveController")
        << name;
  }
}

// Motion phases and assistants are made by free functions from a kind number or an id, not found
// in a controller registry, so they are checked through those functions after registration.
TEST(CMekastoCatalogTest, TheProfileEditorsReplaceTheMotionStandIns) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  EXPECT_NE(dynamic_cast<CLinearMotionPhase*>(phase.get()), nullptr);
  const struct {
    const char* id;
    // A class to cast to cannot be stored as data, so each row carries a small function that does
    // its cast. The lambdas capture nothing and therefore convert to plain function pointers.
    bool (*isOwnClass)(const AMotionProfileAssistent*);
  } assistents[] = {
      {"LINEAR_TRAPEZE",
       [](const AMotionProfileAssistent* a) {
         return dynamic_cast<const CLinearTrapezeAssistent*>(a) != nullptr;
       }},
      {"LINEAR_TRIANGLE",
       [](const AMotionProfileAssistent* a) {
         return dynamic_cast<const CLinearTriangleAssistent*>(a) != nullptr;
       }},
      {"LINEAR_ONETHIRD_TRAPEZE",
       [](const AMotionProfileAssistent* a) {
         return dynamic_cast<const CLinearOnethirdTrapezeAssistent*>(a) != nullptr;
       }},
      {"LINEAR_CAM_IMPORT",
       [](const AMotionProfileAssistent* a) {
         return dynamic_cast<const CLinearCAMImportAssistent*>(a) != nullptr;
       }},
  };
  for (const auto& row : assistents) {
    SCOPED_TRACE(row.id);
    // If an id gave no assistant, the dynamic_cast of a null pointer would yield null and the
    // expectation would fail for that row without a crash.
    std::unique_ptr<AMotionProfileAssistent> assistent(CreateMotionProfileAssistentOfId(row.id));
    EXPECT_TRUE(row.isOwnClass(assistent.get()));
  }
}

// Follows one page from the registry to its jerk report, first in a control and then in a file.
// The controller is freshly created and given no data, so the report is that of an empty profile.
TEST(CMekastoCatalogTest, TheStandardLinearPageAndItsJerkReportAreTheEditorsOwn) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const CRuntimeClass* linear = GetMotionProfileControllerRegistry().at("CStandardLinearController");
  ASSERT_EQ(linear, &CStandardLinearController::kRuntimeClass);
  const std::unique_ptr<CObject> created = linear->create();
  const auto* controller = dynamic_cast<const CStandardLinearController*>(created.get());
  ASSERT_NE(controller, nullptr);

  // The report of an empty profile keeps its first tab stops: 20, 80 and 150 mm.
  COwnRichEditCtrl control;
  control.AppendJerkReport(controller);
  // Tab stops are in twips, reckoned at 56.7 to the millimetre: 20 gives 1134, 80 gives 4536 and
  // 150 gives 8505. The exact factor 1440/25.4 would round to 4535 and 8504, so a change of factor
  // shows here.
  EXPECT_EQ(control.GetTabStops(), std::vector<int>({1134, 4536, 8505}));
  // Find gives -1 when nothing matches, so position 0, a title at the very start, counts as found.
  EXPECT_NE(control.GetText().Find("JD_TITLE"), -1);
  // A second control is needed because the report is appended: the first already holds text and
  // could not show that a null controller adds nothing.
  COwnRichEditCtrl other;
  other.AppendJerkReport(nullptr);
  EXPECT_TRUE(other.GetText().IsEmpty());

  CTempFolder folder("jerkreport");
  ASSERT_TRUE(WriteRichTextReport(controller, folder.PathOf("jerk.rtf")));
  CLunexString rtf;
  ASSERT_TRUE(ReadTextFile(folder.PathOf("jerk.rtf"), rtf));
  // An RTF file starts with these five characters, the doubled backslash being one of them, so
  // this tells a rich text file from plain text written under the same name.
  EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
}

// A name must match in case and spelling and must be asked of the right registry.
// CStandardLinearController, for one, is a motion profile name and must not be found among the
// mechanics controllers.
TEST(CMekastoCatalogTest, ControllerNamesAreExactAndKeptApartByKind) {
  ASSERT_TRUE(CMekastoCatalog().RegisterControllerFactories());
  const struct {
    ControllerRegistry& (*registry)();
    const char* name;
  } missing[] = {
      {&GetMotorSelectionControllerRegistry, "clinearloadrotatingnutcontroller"},
      {&GetMotorSelectionControllerRegistry, "CRotatingNutController"},
      {&GetMechanicsControllerRegistry, "CLinearLoadRotatingNutController"},
      {&GetMechanicsControllerRegistry, "CStandardLinearController"},
      {&GetMotionProfileControllerRegistry, "CDirectSelectionController"},
  };
  for (const auto& row : missing) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.registry().count(row.name), 0u);
  }
}

// Init needs the test database that the shell fixture provides. The suite has its own name because
// GoogleTest does not let TEST and TEST_F share one suite name.
class CMekastoCatalogInitTest : public CShellDatabaseTest {};

// Init reads the program configuration from the application database and fills the registries
// even when they were emptied; the servers are made once and kept.
TEST_F(CMekastoCatalogInitTest, InitReadsTheConfigurationAndRegistersTheControllers) {
  // The registry is shared by the whole process and an earlier test may have filled it. Emptying
  // it first means that the 24 entries found below were put there by Init.
  GetMotorSelectionControllerRegistry().clear();
  CMekastoCatalog catalog;
  catalog.Init();
  EXPECT_EQ(GetProgramConfiguration().programVersion, "3.1.0");
  EXPECT_EQ(GetProgramConfiguration().driveBaseDatabaseVersion, "1.0.7");
  EXPECT_TRUE(GetProgramConfiguration().usePreselection);
  EXPECT_EQ(GetMotorSelectionControllerRegistry().size(), 24u);
  EXPECT_TRUE(catalog.IsFirstStart());
  EXPECT_TRUE(catalog.IsNewProject());
  EXPECT_FALSE(catalog.HasFile());
  // Two calls must give the same address, which shows that the server is kept and not made again
  // for each request.
  EXPECT_EQ(&catalog.GetDataServer(), &catalog.GetDataServer());
  EXPECT_EQ(catalog.GetDataServer().GetDatabaseName(), "MEKASTO_DB");
  EXPECT_EQ(catalog.GetDefaultUnits().GetUnit("MASS"), "28");
}

// The menu item depends on the dialog and, for IDD_DETAILS_S1, also on the selection type: DIRECT
// gives the direct item there, while IDD_MOTORSEARCH_S1 keeps the ordinary item with the same
// type.
TEST(CMekastoCatalogTest, EventsRecordTheDialogAndItsMenuItem) {
  const struct {
    const char* dialog;
    const char* selectionType;
    const char* item;
  } cases[] = {
      {"IDD_START", "", "IDC_START"},
      {"IDD_CALCULATION_INERTIA_NUT", "", "IDC_DATEN_MECHANIK"},
      {"IDD_DETAILS_S1", "FULL_AXIS", "IDC_ANTRIEBSAUSWAHL"},
      {"IDD_DETAILS_S1", "DIRECT", "IDC_ANTRIEBSAUSWAHL_DIREKT"},
      {"IDD_MOTORSEARCH_S1", "DIRECT", "IDC_ANTRIEBSAUSWAHL"},
      {"IDD_NOT_IN_THE_TABLE", "", ""},
  };
  // One catalogue and one session serve all rows. The unknown dialog comes last, so its empty item
  // proves that the item of the row before is overwritten.
  CMekastoCatalog catalog;
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.dialog) + " " + row.selectionType);
    // The type must be in the store before the event, which picks the item from it. It is set for
    // every row, even to empty text, so that the last row's type does not carry over.
    ASSERT_TRUE(CQNSStore::SetString("SN0.DLGDATA.DLGVARS.SELECTION_TYPE", row.selectionType));
    // Without a main window the exit button has nothing to close, and the page must not say the
    // program has ended.
    EXPECT_TRUE(catalog.OnEvent("SN0", "IDC_EXIT_BUTTON", row.dialog));
    // The default is empty text and not "false", so an event that leaves the entry unwritten
    // fails.
    EXPECT_EQ(CQNSStore::GetStringOr("SN0.DLGDATA.DLGVARS.PROGRAM_CLOSING", ""), "false");
    CLunexString dialog, item;
    EXPECT_TRUE(CQNSStore::GetString("SN0.DLGDATA.DLGVARS.QNCURRENTDLG", dialog));
    // The result is checked as well as the text: for an unknown dialog the entry must exist and be
    // empty, not be absent.
    EXPECT_TRUE(CQNSStore::GetString("SN0.DLGDATA.DLGVARS.MENUTREEITEM", item));
    EXPECT_EQ(dialog, row.dialog);
    EXPECT_EQ(item, row.item);
  }
  CQNSStore::RemoveIfPresent("SN0");
}

namespace {

// Page texts as "[key]", so the line shows which caption stands where.
CLunexString AboutTestTranslate(const CLunexString& key) { return "[" + key + "]"; }

// The technical database beside the program: the version and families given.
bool WriteAboutTestDatabase(const std::string& path, const std::string& rows) {
  // The file may exist from an earlier call, so the table is dropped and made anew and old
  // families vanish. TDID is left out of the insert because SQLite numbers an integer primary key
  // itself. The user_version of 4 is the version expected in the page's text.
  sqlite3* database = nullptr;
  const std::string statements =
      "DROP TABLE IF EXISTS TECHDATDEFINITIONMASTER; PRAGMA user_version = 4;"
      "CREATE TABLE TECHDATDEFINITIONMASTER (TDID INTEGER PRIMARY KEY, PRODUKTGRUPPE TEXT, DATENART TEXT,"
      " ZUSATZKOMPONENTE TEXT);"
      "INSERT INTO TECHDATDEFINITIONMASTER (PRODUKTGRUPPE, DATENART) VALUES " +
      rows + ";";
  const bool written = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                       sqlite3_exec(database, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // SQLite usually hands out a handle even when opening fails, and closing a null one does
  // nothing, so the close is made in either case.
  sqlite3_close(database);
  return written;
}

}  // namespace

TEST(CMekastoCatalogTest, TheAboutPageNamesTheTechnicalDatabaseAsItIsNow) {
  CTempFolder folder("about-page");
  // The runtime context is a single object for the process, so the old folder is kept here to be
  // set again at the end.
  const CLunexString programFolder = CRuntimeContext::Instance().GetDirectory(true);
  CRuntimeContext::Instance().SetProgramFolder(folder.Path());
  CRuntimeContext::Instance().SetTranslator(&AboutTestTranslate);
  const std::string database = folder.PathOf("corvane_2003_test.db3");
  // Each call raises the page's INIT event on a new catalogue and returns the stored text, so
  // every check below reads the database file as it is at that moment.
  const auto shown = [] {
    CMekastoCatalog catalog;
    EXPECT_TRUE(catalog.OnEvent("SN0", "INIT", "IDD_ABOUT"));
    return std::string(CQNSStore::GetStringOr("SN0.DLGDATA.DLGVARS.IDD_ABOUT.TECHNICAL_DATABASE", ""));
  };
  const auto description = [] {
    // The question mark as default tells an entry that was never written from one written as empty
    // text.
    return std::string(
        CQNSStore::GetStringOr("SN0.DLGDATA.DLGVARS.IDD_ABOUT.TECHNICAL_DATABASE_DESCRIPTION", "?"));
  };

  ASSERT_TRUE(WriteAboutTestDatabase(database,
                                     "('SMQ', 'Motordaten'), ('DQC', 'Reglerdaten'), ('DQV', "
                                     "'Versorgungsdaten'), ('BREMSE', 'Bremsendaten')"));
  // DATENART decides the caption a family stands under. BREMSE has the type Bremsendaten, which is
  // none of the three shown, so it is left out.
  EXPECT_EQ(shown(),
            "corvane_2003_test.db3, [TEXT_TECHDB_VERSION] 4: [TEXT_TECHDB_MOTORS] SMQ; "
            "[TEXT_TECHDB_CONTROLLERS] DQC; [TEXT_TECHDB_SUPPLIES] DQV");
  // A database with more families, put there while the program runs, is named as it is then.
  ASSERT_TRUE(WriteAboutTestDatabase(database,
                                     "('SMQ', 'Motordaten'), ('ASM', 'Motordaten'), ('DQC', 'Reglerdaten'),"
                                     " ('DQS', 'Reglerdaten'), ('DQV', 'Versorgungsdaten')"));
  // SMQ was inserted before ASM but is listed after it, so families appear in alphabetical order
  // and not in the order of the rows.
  EXPECT_EQ(shown(),
            "corvane_2003_test.db3, [TEXT_TECHDB_VERSION] 4: [TEXT_TECHDB_MOTORS] ASM, SMQ; "
            "[TEXT_TECHDB_CONTROLLERS] DQC, DQS; [TEXT_TECHDB_SUPPLIES] DQV");
  EXPECT_EQ(description(), "");
  // A database that describes itself is described by its own words.
  sqlite3* opened = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &opened), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(
          opened,
          "CREATE TABLE translation (SCHLUESSEL TEXT, GERMAN TEXT, ENGLISH TEXT);"
          "INSERT INTO translation VALUES ('Datenbankbeschreibung', 'Erfundene Daten', 'Invented data');",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  // The handle is closed before the page is shown again and before the file is removed; Windows
  // would refuse to delete a file that is still open.
  sqlite3_close(opened);
  (void)shown();
  // The row holds a German and an English text under the key Datenbankbeschreibung, and the
  // English one is shown here.
  EXPECT_EQ(description(), "Invented data");
  ASSERT_EQ(std::remove(database.c_str()), 0);
  EXPECT_EQ(shown(), "corvane_2003_test.db3: [TEXT_TECHDB_UNREADABLE]");
  // The description of the step before must be replaced by empty text once the file is gone, not
  // left standing.
  EXPECT_EQ(description(), "");

  CRuntimeContext::Instance().SetTranslator(nullptr);
  CRuntimeContext::Instance().SetProgramFolder(programFolder);
  CQNSStore::RemoveIfPresent("SN0");
}
