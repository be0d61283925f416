// CLLPrintoutAssistentTest.cpp - the printout rows of axes by their print modes and blocks, and
// their print on the recording engine.
#include "results/report/CLLPrintoutAssistent.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CPathFinder.h"
#include "mechanics/tests/AxisTestSupport.h"
#include "results/report/CScriptedReportEngine.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

using CommandList = std::vector<std::pair<CLunexString, CLunexString>>;

// The printout tables of an application database: block lists by (mode, print mode), command
// lists by (block, mode, print mode) with the database's fallbacks, one layout file.
class CPrintoutShell : public CApplicationShellStandIn {
public:
  using CApplicationShellStandIn::CApplicationShellStandIn;

  CLunexString GetCurrentLanguage() override { return language; }
  // The arguments for language and mode are ignored: every request gets the one configured file,
  // and an empty name counts as not found.
  bool GetPrintoutLayoutFile(CLunexString& file, const CLunexString&, const CLunexString&) override {
    file = layoutFile;
    return !file.IsEmpty();
  }
  bool ReadPrintoutBlocks(std::vector<CLunexString>& found, const CLunexString& printoutMode,
                          const CLunexString& printMode, bool withProjectData) override {
    // Each query is noted before the lookup, so failed ones are recorded too. The suffix
    // "/project" shows whether the caller asked for the project block.
    blockQueries.push_back(printoutMode + "/" + printMode + (withProjectData ? "/project" : ""));
    found.clear();
    auto list = blocks.find({printoutMode, printMode});
    // The fallback changes only the mode and keeps the print mode: ("WINDER", "COMPLETE") finds
    // the list of ("COMMON", "COMPLETE"), while ("S1", "DIRECT") finds nothing with the tables of
    // SetUp.
    if (list == blocks.end()) list = blocks.find({"COMMON", printMode});
    if (list == blocks.end()) return false;
    for (const CLunexString& block : list->second) {
      if (withProjectData || block != "Project Data") found.push_back(block);
    }
    // A list that held nothing but "Project Data" counts as not found when the project block is
    // left out.
    return !found.empty();
  }
  bool ReadPrintoutBlockDescription(CommandList& found, const CLunexString& block, const CLunexString& mode,
                                    const CLunexString& printMode) override {
    // The keys run from the most specific to the most general, and the first hit wins without
    // merging lists. With the tables of SetUp, "Mechanics Data" for S1 and NO_DRIVE matches the
    // first key, "Project Data" the second, and "New Axis Start" only the fourth.
    for (const auto& key : {std::tuple(block, mode, printMode), std::tuple(block, mode, CLunexString()),
                            std::tuple(block, CLunexString("COMMON"), printMode),
                            std::tuple(block, CLunexString("COMMON"), CLunexString())}) {
      const auto list = commands.find(key);
      if (list != commands.end()) {
        found = list->second;
        return true;
      }
    }
    found.clear();
    return false;
  }
  CLunexString GetProjectName(const CLunexString&) override { return "Packaging line"; }

  CLunexString language = "EN";
  CLunexString layoutFile;
  std::map<std::pair<CLunexString, CLunexString>, std::vector<CLunexString>> blocks;
  std::map<std::tuple<CLunexString, CLunexString, CLunexString>, CommandList> commands;
  std::vector<std::string> blockQueries;
};

class CLLPrintoutAssistentTest : public CAxisTest {
protected:
  // The base set-up runs first because the temporary folder is needed for the database path. The
  // printout shell then takes the place of the base fixture's shell for the whole test.
  void SetUp() override {
    CAxisTest::SetUp();
    const std::string file = m_folder.PathOf("application.db");
    m_printoutShell = std::make_unique<CPrintoutShell>(file, std::map<CLunexString, CLunexString>{});
    SetApplicationShell(m_printoutShell.get());
    m_printoutShell->blocks[{"S1", "NO_DRIVE"}] = {"Project Data", "Mechanics Data"};
    m_printoutShell->blocks[{"COMMON", "COMPLETE"}] = {"Project Data", "Selected Drive"};
    m_printoutShell->commands[{"Project Data", "S1", ""}] = {{"Block Header", "Project Data"},
                                                             {"Project Data", "Project Data"}};
    m_printoutShell->commands[{"New Axis Start", "COMMON", ""}] = {{"Block Header", "New Axis Start"},
                                                                   {"New Axis Data", "New Axis Data"}};
    // "Unknown Command" is there to be ignored: the expected rows of the tests below contain none
    // for it, and the rows before it are kept.
    m_printoutShell->commands[{"Mechanics Data", "S1", "NO_DRIVE"}] = {
        {"Block Header", "Mechanics Data"}, {"Empty Line", ""}, {"Unknown Command", "X"}};
  }
  // A test may have registered a path finder that was local to its body and is gone by now, so the
  // registration is cleared first. The base shell is put back before the printout shell is
  // destroyed, so that the application is not left with a dangling pointer.
  void TearDown() override {
    SetApplicationPathFinder(nullptr);
    SetApplicationShell(m_shell.get());
    m_printoutShell.reset();
    CAxisTest::TearDown();
  }

  // An axis of mechanics "A", profile "P1" and motor selection "M1", named.
  std::unique_ptr<CAxisDesignController> MakeAxis(const char* name) {
    auto axis = std::make_unique<CAxisDesignController>();
    MakeFullAxis(*axis, "A", "P1");
    axis->SetAxisName(name);
    // This text reappears in the header of the mechanics block, as "Block Mechanics Data - Belt
    // drive".
    axis->SetString("MECHANIC_ID", "Belt drive");
    return axis;
  }
  // Flattens each row to "command|group|axis index|first value|second value", so that a whole
  // printout compares as one list. Values from the third on are not included and need checks of
  // their own.
  static std::vector<std::string> Commands(const PrintoutData& data) {
    std::vector<std::string> commands;
    for (const PrintoutRow& row : data.rows) {
      commands.push_back(std::string(row.command) + "|" + std::string(row.group) + "|" +
                         std::to_string(row.axisIndex) + "|" + std::string(row.values[0]) + "|" +
                         std::string(row.values[1]));
    }
    return commands;
  }

  std::unique_ptr<CPrintoutShell> m_printoutShell;
};

TEST_F(CLLPrintoutAssistentTest, PrintModesOfTheAxis) {
  auto direct = std::make_unique<CAxisDesignController>();
  ASSERT_TRUE(direct->CreateDirectSelection());
  auto selected = MakeAxis("selected");
  // The cast is unchecked and relies on the fixture creating its motor selections as
  // CTestMotorSelection. The flag is the only difference between this axis and the one named "no
  // drive", and it turns NO_DRIVE into COMPLETE.
  static_cast<CTestMotorSelection*>(selected->GetMotorSelectionController())->m_selected = true;
  auto noMechanics = std::make_unique<CAxisDesignController>();
  ASSERT_TRUE(noMechanics->CreateControllers("", "P1", "M1", false));
  auto noProfile = std::make_unique<CAxisDesignController>();
  ASSERT_TRUE(noProfile->CreateControllers("A", "", "M1", false));
  auto noDrive = MakeAxis("no drive");

  // A null axis is a valid argument and counts as one without mechanics. The axes with an empty
  // mechanics or profile name still have the other two parts, so each case shows the effect of a
  // single missing part.
  const std::pair<const CAxisDesignController*, const char*> cases[] = {
      {nullptr, "NO_MECHANICS"},
      {direct.get(), "DIRECT"},
      {selected.get(), "COMPLETE"},
      {noMechanics.get(), "NO_MECHANICS"},
      {noProfile.get(), "NO_MOTION_PROFILE"},
      {noDrive.get(), "NO_DRIVE"},
  };
  for (const auto& [axis, mode] : cases) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(CLLPrintoutAssistent::GetPrintMode(axis), mode);
  }

  // The single axis without a drive prints the blocks of its mode; a selected drive falls back
  // to the common blocks.
  PrintoutData data;
  ASSERT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, noDrive.get(), data, "S1", "COMMON", true));
  // The two blocks hold five commands but give four rows, as the unknown command adds none. A
  // single axis gets no "New Axis Start" rows, and "Empty Line" has neither group nor values.
  EXPECT_EQ(Commands(data), (std::vector<std::string>{
                                "Block Header|Project Data|0|Block Project Data|",
                                "Project Data|Project Data|0|project name|Packaging line",
                                "Block Header|Mechanics Data|0|Block Mechanics Data - Belt drive|",
                                "Empty Line||0||",
                            }));
  // With the single-axis flag the project row carries a second pair of label and value, which
  // names the axis.
  EXPECT_EQ(data.rows[1].values[2], "axis name");
  EXPECT_EQ(data.rows[1].values[3], "no drive");
  EXPECT_TRUE(data.singleAxis);
  ASSERT_EQ(data.pairs.size(), 1U);
  EXPECT_EQ(data.pairs[0].second, noDrive.get());
  EXPECT_EQ(m_printoutShell->blockQueries, (std::vector<std::string>{"S1/NO_DRIVE/project"}));
}

TEST_F(CLLPrintoutAssistentTest, AProjectPrintStartsEveryAxisAndHasTheProjectOnce) {
  std::vector<std::unique_ptr<CAxisDesignController>> axes;
  PrintoutData data;
  for (const char* name : {"Feed", "Knife", "Winder"}) {
    axes.push_back(MakeAxis(name));
    // All calls share one PrintoutData, which carries the state from axis to axis: the first call
    // adds the project block, and later ones append their rows under the next axis index.
    EXPECT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, axes.back().get(), data, "S1", "COMMON", false));
  }
  // Two project rows and four rows for each of three axes make 14. The project comes before the
  // first axis start. The axis index counts from 0 while the number in the printed header counts
  // from 1, so "Knife" has index 1 and header 2.
  EXPECT_EQ(Commands(data), (std::vector<std::string>{
                                "Block Header|Project Data|0|Block Project Data|",
                                "Project Data|Project Data|0|project name|Packaging line",
                                "Block Header|New Axis Start|0|Block New Axis Start 1|",
                                "New Axis Data|New Axis Data|0|axis name|Feed",
                                "Block Header|Mechanics Data|0|Block Mechanics Data - Belt drive|",
                                "Empty Line||0||",
                                "Block Header|New Axis Start|1|Block New Axis Start 2|",
                                "New Axis Data|New Axis Data|1|axis name|Knife",
                                "Block Header|Mechanics Data|1|Block Mechanics Data - Belt drive|",
                                "Empty Line||1||",
                                "Block Header|New Axis Start|2|Block New Axis Start 3|",
                                "New Axis Data|New Axis Data|2|axis name|Winder",
                                "Block Header|Mechanics Data|2|Block Mechanics Data - Belt drive|",
                                "Empty Line||2||",
                            }));
  // Without the single-axis flag the project row names no axis.
  EXPECT_EQ(data.rows[1].values[2], "");
  // Only the first axis asks for the project data. The later queries leave it out, which keeps the
  // project from being printed again.
  EXPECT_EQ(m_printoutShell->blockQueries,
            (std::vector<std::string>{"S1/NO_DRIVE/project", "S1/NO_DRIVE", "S1/NO_DRIVE"}));
  // This is the index of the axis added last, not the number of axes.
  EXPECT_EQ(data.currentAxis, 2);
  // A mode without blocks still starts the axis.
  PrintoutData empty;
  // Neither "NONE" nor "COMMON" has a block list for NO_DRIVE, so the block query fails. The start
  // rows come from the command list stored under "COMMON", and AddAxis still returns true.
  EXPECT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, axes[0].get(), empty, "NONE", "COMMON", false));
  EXPECT_EQ(Commands(empty).front(), "Block Header|New Axis Start|0|Block New Axis Start 1|");
}

TEST_F(CLLPrintoutAssistentTest, AddressesAndTheAdditionalText) {
  const CLunexString session = GetSessionPath();
  SetStoreText(JoinStoreKey(session, "USER.ADDRESS.NAME"), "Jane Roe");
  SetStoreText(JoinStoreKey(session, "SALES.ADDRESS.EMAIL"), "sales@example.org");
  SetStoreText(JoinStoreKey(session, "DLGDATA.ADDITIONAL_INFORMATION"), "first<br>second\r\nthird");
  // Replaces the project commands of SetUp, so the rows below come from these three commands and
  // keep the group "Project Data" of their block.
  m_printoutShell->commands[{"Project Data", "S1", ""}] = {
      {"Adress Header", ""}, {"Adress Data", ""}, {"Additional Text", ""}};
  auto axis = MakeAxis("Feed");
  PrintoutData data;
  ASSERT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, axis.get(), data, "S1", "COMMON", true));
  // One address header, nine address rows, one additional text, then the header and the empty line
  // of the mechanics block: 13 rows.
  ASSERT_EQ(data.rows.size(), 1U + 9U + 1U + 2U);
  EXPECT_EQ(data.rows[0].values[0], "UserAdress");
  EXPECT_EQ(data.rows[0].values[1], "OrderingAdress");
  std::vector<std::string> labels;
  // A single "Adress Data" command expands to nine rows, one per address field. The first value is
  // the label, the second the user's entry and the third the sales entry, so both addresses stand
  // side by side.
  for (size_t row = 1; row <= 9; ++row) {
    EXPECT_EQ(data.rows[row].command, "Adress Data");
    EXPECT_EQ(data.rows[row].group, "Project Data");
    labels.push_back(data.rows[row].values[0]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Name", "Contact", "Street", "Zip-Code", "City", "Country",
                                              "Phone", "Fax", "EMail"}));
  EXPECT_EQ(data.rows[1].values[1], "Jane Roe");
  EXPECT_EQ(data.rows[9].values[2], "sales@example.org");
  // Both the "<br>" and the "\r\n" of the stored text become a plain line feed, and the text stays
  // one row below its heading.
  EXPECT_EQ(data.rows[10].values[0], "AdditionalText \nfirst\nsecond\nthird");
  (void)CQNSStore::Remove(JoinStoreKey(session, "USER"));
  (void)CQNSStore::Remove(JoinStoreKey(session, "SALES"));
  (void)CQNSStore::Remove(JoinStoreKey(session, "DLGDATA"));
}

TEST_F(CLLPrintoutAssistentTest, ProviderLinesBecomeRows) {
  PrintoutData data;
  // A value other than the default shows that the rows take their axis index from the printout
  // data and not from the template.
  data.currentAxis = 4;
  PrintoutRow templateRow;
  templateRow.command = "Data Line";
  templateRow.group = "Mechanics Data";
  // The four lines cover the edge cases: more cells than a row can hold, a title with text, a
  // title without text, and a line with no cells.
  const ReportRows lines = {
      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
      {"**TITLE**", "X"},
      {"**TITLE**"},
      {},
  };
  EXPECT_TRUE(CLLPrintoutAssistent::AppendLineRows(lines, templateRow, data));
  ASSERT_EQ(data.rows.size(), 4U);
  EXPECT_EQ(data.rows[0].command, "Data Line");
  // A row holds eight values, so the ninth and tenth cells are dropped.
  EXPECT_EQ(data.rows[0].values,
            (std::array<CLunexString, kPrintoutRowValues>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  // The marker "**TITLE**" in the first cell replaces the template's command and is not printed
  // itself. The next cell moves to the first value, and a missing one leaves it empty, as in the
  // following row.
  EXPECT_EQ(data.rows[1].command, "Simple Title");
  EXPECT_EQ(data.rows[1].group, "Mechanics Data");
  EXPECT_EQ(data.rows[1].values[0], "X");
  EXPECT_EQ(data.rows[2].command, "Simple Title");
  EXPECT_EQ(data.rows[2].values[0], "");
  // A line without cells still becomes a row, with the template's command and empty values.
  EXPECT_EQ(data.rows[3].command, "Data Line");
  EXPECT_EQ(data.rows[3].values, (std::array<CLunexString, kPrintoutRowValues>{}));
  EXPECT_EQ(data.rows[3].axisIndex, 4);
  // The return value tells whether there were lines to append: an empty list gives false.
  EXPECT_FALSE(CLLPrintoutAssistent::AppendLineRows({}, templateRow, data));
}

// A details assistant with fixed drive blocks: a description of two rows and computed values
// with a title row; no detailed values and, without a drive, no DC-bus rows.
class CBlockDetailsAssistent : public CDetailsAssistent {
public:
  bool WriteDriveDescription(DetailsRows& rows) override {
    // The two rows differ in length, four cells and two, so the printout also has to cope with
    // short rows.
    rows.push_back({"Motor type", "QAS100", "Controller type", "RGS"});
    rows.push_back({"N1", "1500 1/min"});
    return true;
  }
  bool WriteCalculatedValues(DetailsRows& rows) override {
    rows.push_back({"**TITLE**", "Values with the empty roll"});
    rows.push_back({"MRolle.k", "0.00 kg", "MBrake.k", "-1.15 Nm"});
    return true;
  }
};

TEST_F(CLLPrintoutAssistentTest, TheDriveBlocksHoldTheRowsOfTheAxisDetailsAssistant) {
  // Replaces the common list of SetUp and leaves out "Project Data", so no project rows appear.
  // The mode "WINDER" has no entries of its own, which sends every lookup to "COMMON".
  m_printoutShell->blocks[{"COMMON", "COMPLETE"}] = {"Selected Drive", "Computed Drive Data"};
  // The line "Computed Drive Data" is in this block on purpose: the details assistant does offer
  // such rows, yet they must not appear here.
  m_printoutShell->commands[{"Selected Drive", "COMMON", ""}] = {{"Block Header", "Selected Drive"},
                                                                 {"Data Line", "Selected Drive"},
                                                                 {"Data Line", "ZWK"},
                                                                 {"Data Line", "Computed Drive Data"},
                                                                 {"Empty Line", ""}};
  m_printoutShell->commands[{"Computed Drive Data", "COMMON", ""}] = {{"Data Line", "Computed Drive Data"},
                                                                      {"Data Line", "Detailed Values"},
                                                                      {"Data Line", "Characteristic Line"}};
  auto axis = MakeAxis("Winder");
  auto* selection = static_cast<CTestMotorSelection*>(axis->GetMotorSelectionController());
  selection->m_selected = true;

  // Without a details assistant the drive blocks have no rows of their own.
  PrintoutData data;
  ASSERT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, axis.get(), data, "WINDER", "COMMON", true));
  // The block "Computed Drive Data" consists of data lines only and so vanishes completely, while
  // the header and the empty line do not depend on the details. AddAxis succeeds all the same.
  EXPECT_EQ(Commands(data), (std::vector<std::string>{"Block Header|Selected Drive|0|Block Selected Drive|",
                                                      "Empty Line||0||"}));

  // The block "Selected Drive" takes only its own and the DC-bus rows; "Computed Drive Data"
  // takes the rows of the data type its line names, a title row as a title.
  CBlockDetailsAssistent details;
  selection->m_details = &details;
  // AddAxis appends to what it is given, so a fresh object is needed for the axis to have index 0
  // again and the earlier rows to be gone.
  data = PrintoutData();
  ASSERT_TRUE(CLLPrintoutAssistent::AddAxis(nullptr, axis.get(), data, "WINDER", "COMMON", true));
  // "ZWK", "Detailed Values" and "Characteristic Line" add nothing. The title keeps the group of
  // its block although its command changes to "Simple Title".
  EXPECT_EQ(Commands(data), (std::vector<std::string>{
                                "Block Header|Selected Drive|0|Block Selected Drive|",
                                "Data Line|Selected Drive|0|Motor type|QAS100",
                                "Data Line|Selected Drive|0|N1|1500 1/min",
                                "Empty Line||0||",
                                "Simple Title|Computed Drive Data|0|Values with the empty roll|",
                                "Data Line|Computed Drive Data|0|MRolle.k|0.00 kg",
                            }));
  EXPECT_EQ(data.rows[1].values[3], "RGS");
  EXPECT_EQ(data.rows[5].values[3], "-1.15 Nm");
}

TEST_F(CLLPrintoutAssistentTest, PrintsTheAxisRowsWithTheLayoutFound) {
  auto owned = std::make_unique<CScriptedReportEngine>();
  CScriptedReportEngine* engine = owned.get();
  // The language has to be set before the assistant is built, since the constructor already opens
  // the job in it.
  m_printoutShell->language = "FR";
  CLLPrintoutAssistent printout("S1", "COMMON", std::move(owned));
  // The assistant's own mapping: French is the engine's language 18, code 19.
  EXPECT_EQ(engine->log.back(), "OpenJob 18");
  auto axis = MakeAxis("Feed");
  ASSERT_TRUE(printout.SetContext(axis.get(), nullptr, nullptr, nullptr));

  // No layout file: nothing printed, every operation false.
  EXPECT_FALSE(printout.Print());
  EXPECT_EQ(printout.Preview(nullptr), -1);
  EXPECT_FALSE(printout.EditLayout());
  m_printoutShell->layoutFile = "report_s1.xml";
  EXPECT_FALSE(printout.Print());  // named, but not in the program's folders
  // rfind with position 0 tests only the start of the entry, so a log line counts as a start
  // whatever follows the name.
  for (const std::string& call : engine->log) EXPECT_EQ(call.rfind("StartPrinting", 0), std::string::npos);

  // The stream is a temporary and closes at the end of the statement, so the file is on disk
  // before it is looked up.
  std::ofstream(m_folder.PathOf("report_s1.xml")) << "<layout/>";
  CPathFinder pathFinder;
  ASSERT_TRUE(pathFinder.AddKeyToGroup("DEFAULT", m_folder.Path()));
  // From here the layout name resolves to the file in the test folder. The path finder must stay
  // alive while it is registered, and TearDown removes the registration after the body has ended.
  SetApplicationPathFinder(&pathFinder);
  EXPECT_EQ(CLLPrintoutAssistent::GetLayoutFile("FR", "S1"), m_folder.PathOf("report_s1.xml"));
  EXPECT_TRUE(printout.Print());
  EXPECT_FALSE(printout.IsPrinting());
  // The axis has no selected drive, so these are the four rows of the NO_DRIVE print. The
  // variables count from 1: VALUE1 of the third line holds that row's values[0].
  EXPECT_EQ(engine->printedLines.size(), 4U);
  EXPECT_EQ(engine->printedLines[2].at("VALUE1"), "Block Mechanics Data - Belt drive");
  EXPECT_EQ(printout.GetJob().GetLanguage(), 19);
  // The preview builds the rows anew: the same four lines again.
  EXPECT_GE(printout.Preview(nullptr), 0);
  // The recording grows from four to eight. Rows kept from the first print would have made the
  // preview eight lines long and the total 12.
  EXPECT_EQ(engine->printedLines.size(), 8U);
  // Editing stays unavailable even though the layout file is now found.
  EXPECT_FALSE(printout.EditLayout());
}

TEST(CLLPrintoutAssistentLanguageTest, TheAssistantsLanguageNumbers) {
  // "DE" and an empty code both give 0, which lies outside the codes 1 to 42 that the job maps to
  // a fixed engine language.
  const std::pair<const char*, int> cases[] = {{"EN", 2}, {"NL", 14}, {"FR", 19}, {"DE", 0}, {"", 0}};
  for (const auto& [code, number] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CLLPrintoutAssistent::GetLanguageNumber(code), number);
  }
}

}  // namespace
