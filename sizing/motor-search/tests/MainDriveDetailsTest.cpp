// MainDriveDetailsTest.cpp - the S1 and main-spindle details pages: their keys, curve boxes and
// legends, standstill segments, page lines, report rows and workbooks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/IChartCanvas.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/main-spindle/CMainSpindleDetailsAssistent.h"
#include "motor-search/types/s1/CS1DetailsAssistent.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// Records the legend it is asked to draw; every other answer fails.
class CMainDriveLegendPresentation : public IDetailsPresentation {
public:
  bool DrawDiagram(CDetailsAssistent&, const std::string&, bool) override { return false; }
  // Keeps just the legend kind, since the test compares nothing else; canvas and rectangle are
  // ignored.
  void DrawCurveLegend(EDetailsLegend legend, IChartCanvas&, const ChartRect&) override { drawn = legend; }
  bool WriteCharacteristicLinesCsv(const CDrive&, const std::string&) override { return false; }
  bool ExportWorkbook(CDetailsAssistent&, const std::string&) override { return false; }
  bool HasWorkbookExporter(CDetailsAssistent&) override { return false; }
  bool IsDetailedPrintoutAllowed() const override { return false; }
  CLunexString GetExportFileName(CDetailsAssistent&, const CLunexString&) override { return {}; }
  // Empty until a legend is drawn, so a call that never arrives differs from a call with the wrong
  // legend.
  std::optional<EDetailsLegend> drawn;
};

// Both assistants are used without Init, so codes, axis titles and legends must not depend on a
// drive.
TEST(MainDriveDetailsKeysTest, FamilyCodesAxisTitlesAndLegendsOfTheTwoFamilies) {
  CS1DetailsAssistent s1;
  CMainSpindleDetailsAssistent spindle;
  EXPECT_EQ(3, s1.GetFamilyCode());
  EXPECT_EQ(3, s1.GetExportKind());
  EXPECT_EQ(2, spindle.GetFamilyCode());
  struct SCase {
    // The base pointer lets one loop run the same checks on both families.
    AMainDriveDetailsAssistent* assistant;
    const char* x;
    const char* power;
    const char* torque;
    EDetailsLegend legend;
  };
  const SCase cases[] = {
      {&s1, "LABEL_S1_X", "LABEL_S1_Y_POWER", "LABEL_S1_Y_TORQUE", EDetailsLegend::S1},
      {&spindle, "LABEL_MAIN_SPINDLE_X", "LABEL_MAIN_SPINDLE_Y_POWER", "LABEL_MAIN_SPINDLE_Y_TORQUE",
       EDetailsLegend::MainSpindle},
  };
  CMainDriveLegendPresentation presentation;
  // The presentation is a global pointer and the recorder a local object, so the previous one is
  // kept and put back before the test ends. The loop uses EXPECT on purpose of that order: an
  // ASSERT would return early and leave the global pointing at a destroyed object.
  IDetailsPresentation* const previous = GetDetailsPresentation();
  SetDetailsPresentation(&presentation);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.x);
    CLunexString x, y;
    // The flag picks the diagram: true gives the power title for y, false the torque title.
    testCase.assistant->GetAxisLabels(x, y, true);
    EXPECT_EQ(testCase.x, x);
    EXPECT_EQ(testCase.power, y);
    testCase.assistant->GetAxisLabels(x, y, false);
    EXPECT_EQ(testCase.torque, y);
    const ChartRect rect{0, 0, 100, 100};
    CRecordingChartCanvas canvas(rect);
    // Emptied for each case, so the spindle cannot pass on the legend the S1 assistant left
    // behind.
    presentation.drawn.reset();
    testCase.assistant->DrawCurveLegend(canvas, rect);
    EXPECT_EQ(presentation.drawn, testCase.legend);
  }
  SetDetailsPresentation(previous);
  EXPECT_FALSE(s1.IsSpecialMotorFamily());
  EXPECT_FALSE(spindle.IsSpecialMotorFamily()) << "no drive";
}

class CMainDriveDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    // A failed ASSERT in the base SetUp returns from that function alone. The HasFatalFailure
    // check stops this one as well, before it builds on a half-prepared fixture.
    CDetailsTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // One drive serves both families, so the table joins their attributes: the S1 page shows
    // Mkz(10s) and Mkz(60s), for example, and the spindle page Nmax, Mkb and ED. The values are
    // texts, and the expected cells further down repeat them.
    const std::pair<const char*, const char*> values[] = {
        {"Motor", "QAS100"}, {"Regelgeraet", "RGS"}, {"Zusatz", "ZK"},
        {"Netz", "400"},     {"PWM", "4"},           {"n1", "1500"},
        {"Mkz(10s)", "40"},  {"Mkz(60s)", "30"},     {"Mdn1", "20"},
        {"J", "0.05"},       {"SB", "12"},           {"Nmax", "8000"},
        {"Md", "20"},        {"Pd", "3.1"},          {"Mmax", "50"},
        {"Pmax", "7.5"},     {"Mkb", "35"},          {"Pkb", "5.5"},
        {"ED", "60"},        {"n0", "2000"},         {"Mkb0", "5"},
        {"Md0", "2"}};
    for (const auto& [name, text] : values) m_drive.SetString(name, text);
    // Cooling is a setting and not an attribute text. The value 1 appears as "natural air" on the
    // page and as COOLING_1_NAME in the report.
    m_drive.GetSettings().cooling = 1;
    ReadServoFilter(m_filter);
    // The assistants work on the fixture's own objects by pointer. A test can therefore change an
    // attribute of m_drive afterwards and see the effect without another Init.
    m_s1.Init(&m_drive, nullptr, &m_filter, &m_data);
    m_spindle.Init(&m_drive, nullptr, &m_filter, &m_data);
  }
  // Reduces page lines to their ids, so a test can compare content and order of a whole page in
  // one expectation.
  static std::vector<std::string> Ids(const std::vector<DetailsLine>& lines) {
    std::vector<std::string> ids;
    for (const DetailsLine& line : lines) ids.push_back(line.id.c_str());
    return ids;
  }
  // Starts from an empty list on each call, so lines of an earlier call cannot mix in after a
  // Reinit.
  static std::vector<DetailsLine> MotorLines(AMainDriveDetailsAssistent& assistant) {
    DetailsLineList list;
    assistant.AddMotorDataLines(list);
    return LinesOf(list);
  }

  // Drive, filter and search data are declared before the assistants that point to them. Members
  // are destroyed in reverse order, so the assistants go first.
  CDrive m_drive;
  CS1Filter m_filter;
  // The workbook only needs search data to exist; their kind does not matter.
  CLinearLoadTechnicalSearchData m_data;
  CS1DetailsAssistent m_s1;
  CMainSpindleDetailsAssistent m_spindle;
};

TEST_F(CMainDriveDetailsTest, TheCurveBoxesFollowThePageByThePowerFlag) {
  // The order matters: four power keys, then the four torque keys in the same curve order. Box b
  // therefore belongs to key b in the power diagram and to key b + 4 in the torque diagram.
  const char* keys[] = {"CURVE_PMAX_CHECKED",     "CURVE_PKB_CHECKED",     "CURVE_PCONT_CHECKED",
                        "CURVE_PD_MOTOR_CHECKED", "CURVE_MMAX_CHECKED",    "CURVE_MKB_CHECKED",
                        "CURVE_MCONT_CHECKED",    "CURVE_MD_MOTOR_CHECKED"};
  using Show = bool (AMainDriveDetailsAssistent::*)(bool);
  // Listed in the curve order of the keys above. As pointers to members of the common base they
  // can be called on both assistants.
  const Show shows[] = {&AMainDriveDetailsAssistent::ShowMaxCurve, &AMainDriveDetailsAssistent::ShowKBCurve,
                        &AMainDriveDetailsAssistent::ShowContCurve,
                        &AMainDriveDetailsAssistent::ShowMotorContCurve};
  // Ticks one key per round. With ticked = 5, CURVE_MKB_CHECKED is set: ShowKBCurve(false) is box
  // 1 and 1 + 4 = 5, so it must be true, while ShowKBCurve(true) must be false because 1 is not 5.
  for (int ticked = 0; ticked < 8; ++ticked) {
    SCOPED_TRACE(keys[ticked]);
    for (int key = 0; key < 8; ++key) {
      // All eight keys are written in each round. This takes back the tick of the round before and
      // keeps defaults for missing keys out of the test.
      ASSERT_TRUE(CQNSStore::SetString(SessionKey(CLunexString("DLGDATA.DLGVARS.IDD_DETAILS.") + keys[key]),
                                       key == ticked ? "true" : "false"));
    }
    for (int box = 0; box < 4; ++box) {
      EXPECT_EQ((m_s1.*shows[box])(true), ticked == box) << box;
      EXPECT_EQ((m_s1.*shows[box])(false), ticked == box + 4) << box;
      EXPECT_EQ((m_spindle.*shows[box])(false), ticked == box + 4) << box;
    }
  }
}

TEST_F(CMainDriveDetailsTest, S1StandstillSegmentsComeFromTheSixtySecondsOrTheContinuousValues) {
  // A separate drive with few attributes, because m_drive already has Mkz(60s), which would win
  // over Mkz60s.
  CDrive drive;
  drive.SetString("Mkb0", "5");
  drive.SetString("n0", "2000");
  drive.SetString("Mkz60s", "8");
  drive.SetString("Md0", "4");
  drive.SetString("Md", "4");
  m_s1.Reinit(&drive, &m_filter, &m_data);
  // The list starts with a stray point. The expected result lacks it, so the method replaces the
  // content of the list and does not append.
  CDetailsAssistent::CurvePointList points{{1, 1}};
  ASSERT_TRUE(m_s1.GetReducedKBCurve(points, false));
  // The segment runs flat at Mkb0 = 5 from standstill to n0 = 2000, then goes straight up at that
  // speed to the 60 s value of 8.
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{0, 5}, {2000, 5}, {2000, 8}}));
  // Md and Md0 are both 4 here, so there is no step to draw. The call reports false and also
  // empties the list, which still held the points of the curve before.
  EXPECT_FALSE(m_s1.GetReducedContCurve(points, false)) << "Md at most Md0";
  EXPECT_TRUE(points.empty());
  // Both spellings are now present with different values, 6 and 8, so the last point tells which
  // one was read. The assistant holds the drive by pointer and needs no Reinit.
  drive.SetString("Mkz(60s)", "6");
  ASSERT_TRUE(m_s1.GetReducedKBCurve(points, false));
  EXPECT_EQ(points.back().y, 6) << "Mkz(60s) before Mkz60s";
  // Md = 7 now exceeds Md0 = 4, so the same call yields the flat part at 4 and the rise to 7 at
  // n0.
  drive.SetString("Md", "7");
  ASSERT_TRUE(m_s1.GetReducedContCurve(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{0, 4}, {2000, 4}, {2000, 7}}));
  // The casts give both list elements one type; without them the braced list could not be deduced.
  // The drive still has the values that just produced both S1 torque segments, so the power flag
  // alone must cause the refusals.
  for (AMainDriveDetailsAssistent* assistant : {static_cast<AMainDriveDetailsAssistent*>(&m_s1),
                                                static_cast<AMainDriveDetailsAssistent*>(&m_spindle)}) {
    assistant->Reinit(&drive, &m_filter, &m_data);
    EXPECT_FALSE(assistant->GetReducedKBCurve(points, true)) << "never in the power diagram";
    EXPECT_FALSE(assistant->GetReducedContCurve(points, true));
  }
  // The loop left the spindle on the drive that gives S1 both segments, so missing data cannot be
  // the reason for false.
  EXPECT_FALSE(m_spindle.GetReducedKBCurve(points, false)) << "never for the main spindle";
  EXPECT_FALSE(m_spindle.GetReducedContCurve(points, false));
  EXPECT_FALSE(m_s1.GetEffectivePoint(points, false));
  // Mkb0 and n0 are there, but the upper end of the step is missing, so no partial segment may
  // come back.
  CDrive neither;
  neither.SetString("Mkb0", "5");
  neither.SetString("n0", "2000");
  m_s1.Reinit(&neither, &m_filter, &m_data);
  EXPECT_FALSE(m_s1.GetReducedKBCurve(points, false)) << "neither Mkz(60s) nor Mkz60s";
}

TEST_F(CMainDriveDetailsTest, S1DescriptionHasNineRowsAndTheSimulatedDriveOne) {
  m_drive.SetString("J", "");
  CDrive drive;
  // Copies the attributes the S1 description needs, leaving out J.
  for (const char* name :
       {"Motor", "Regelgeraet", "Zusatz", "Netz", "PWM", "n1", "Mkz(10s)", "Mkz(60s)", "Mdn1", "SB"})
    drive.SetString(name, m_drive.GetAttribute(name).ToString(-1));
  // With no J on this drive, the JMotor cell must take its 0.07 from JM.
  drive.SetString("JM", "0.07");
  drive.GetSettings().cooling = 1;
  m_s1.Reinit(&drive, &m_filter, &m_data);
  DetailsRows rows;
  ASSERT_TRUE(m_s1.WriteDriveDescription(rows));
  ASSERT_EQ(rows.size(), 9u);
  // A row has four cells, two pairs of label and value. Where the second pair has no content, as
  // in the last row, its cells stay as empty texts.
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"Drive series", "DF1", "Motor type", "QAS100"}));
  EXPECT_EQ(Cells(rows[3]),
            (std::vector<std::string>{"PWM frequency", "4 kHz", "Cooling", "COOLING_1_NAME"}));
  EXPECT_EQ(Cells(rows[5]), (std::vector<std::string>{"MKZ10S", "40 UNIT_MD", "JMotor", "0.07 kgm2"}));
  EXPECT_EQ(Cells(rows[7])[0], "Overtemperature");
  EXPECT_EQ(Cells(rows[8]), (std::vector<std::string>{"MBr", "0.00 Nm", "", ""}));

  // The same assistant moves to a simulated drive. Its description shrinks to one row with motor
  // type and controller type.
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  m_s1.Reinit(simulated.get(), &m_filter, &m_data);
  // Cleared so that the row count belongs to the next call alone.
  rows.clear();
  ASSERT_TRUE(m_s1.WriteDriveDescription(rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Cells(rows[0])[0], "Motor type");
  EXPECT_EQ(Cells(rows[0])[2], "Controller type");
  // The drive is complete again and just the filter is missing, so the failure is due to the
  // filter. It must leave no rows behind.
  m_s1.Reinit(&drive, nullptr, &m_data);
  rows.clear();
  EXPECT_FALSE(m_s1.WriteDriveDescription(rows));
  EXPECT_TRUE(rows.empty());
}

TEST_F(CMainDriveDetailsTest, TheReportAsksEachFamilyForItsBlocksAndPrintoutMode) {
  struct Case {
    const char* family;
    CDetailsAssistent& assistant;
    const char* printoutMode;
    size_t descriptionRows;
  };
  // The row counts are those WriteDriveDescription gives for each family, 9 for S1 and 10 for the
  // main spindle, now reached through the block name.
  const Case cases[] = {{"S1", m_s1, "S1", 9}, {"main spindle", m_spindle, "MAIN_SPINDLE", 10}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.family);
    EXPECT_EQ(test.assistant.GetPrintoutMode(), test.printoutMode);
    DetailsRows rows;
    // Asserted, because the lines below read rows[0]. Cell 2 is the label of the second pair in
    // the row.
    ASSERT_TRUE(test.assistant.WriteBlock(rows, "Selected Drive"));
    EXPECT_EQ(rows.size(), test.descriptionRows);
    EXPECT_EQ(Cells(rows[0])[2], "Motor type");
    // Drives chosen by the user's own working points have no calculated or detailed values.
    for (const char* block : {"Computed Drive Data", "Detailed Values", "Characteristic Line"}) {
      // The rows still hold the drive description at first. Clearing them makes the empty check
      // prove that the refused block wrote nothing.
      rows.clear();
      EXPECT_FALSE(test.assistant.WriteBlock(rows, block)) << block;
      EXPECT_TRUE(rows.empty()) << block;
    }
  }
  DetailsRows rows;
  // Drive and search data stay in place, so the missing filter decides the result.
  m_s1.Reinit(&m_drive, nullptr, &m_data);
  EXPECT_FALSE(m_s1.WriteBlock(rows, "Selected Drive")) << "no filter";
}

TEST_F(CMainDriveDetailsTest, S1MotorDataAndTheMainDataTitle) {
  std::vector<DetailsLine> lines = MotorLines(m_s1);
  // Compares the full sequence of ids, so a moved line fails as well as a missing one. The block
  // closes with an empty line.
  EXPECT_EQ(Ids(lines),
            (std::vector<std::string>{"DID_N1", "DID_MKZ10S", "DID_MKZ60S", "DID_MDN", "DID_JMOTOR",
                                      "DID_COOLING", "DID_SB", "DID_OVERTEMPERATURE", "DID_BRAKE_INERTIA",
                                      "DID_BRAKE_TORQUE", "0EMPTY_LINE"}));
  // Row gives id, label, value and unit in this order.
  EXPECT_EQ(Row(lines[1]), (std::vector<std::string>{"DID_MKZ10S", "MKZ10S", "40", "UNIT_MD"}));
  EXPECT_EQ(Row(lines[4]), (std::vector<std::string>{"DID_JMOTOR", "JMotor", "0.05", "kgm2"}));
  EXPECT_EQ(Row(lines[5]), (std::vector<std::string>{"DID_COOLING", "Cooling", "natural air", ""}));
  // The filter's brake option is not set and no brake is selected: both 0.
  EXPECT_EQ(Row(lines[8]), (std::vector<std::string>{"DID_BRAKE_INERTIA", "JBrake", "0", "kgm2"}));
  EXPECT_EQ(Row(lines[9]), (std::vector<std::string>{"DID_BRAKE_TORQUE", "MBr", "0.00", "Nm"}));
  // Without a filter the overtemperature and the two brake lines drop out: ten data lines become
  // seven, and the closing empty line stays.
  m_s1.Reinit(&m_drive, nullptr, &m_data);
  EXPECT_EQ(Ids(MotorLines(m_s1)),
            (std::vector<std::string>{"DID_N1", "DID_MKZ10S", "DID_MKZ60S", "DID_MDN", "DID_JMOTOR",
                                      "DID_COOLING", "DID_SB", "0EMPTY_LINE"}));
  // With no drive there is nothing to show, but the block still adds its closing empty line.
  m_s1.Reinit(nullptr, &m_filter, &m_data);
  EXPECT_EQ(Ids(MotorLines(m_s1)), (std::vector<std::string>{"0EMPTY_LINE"}));
  // In a motor search (no direct selection) no working-point block.
  DetailsLineList list;
  m_s1.AddWorkingPointLines(list, true);
  EXPECT_TRUE(LinesOf(list).empty());
}

TEST_F(CMainDriveDetailsTest, MainSpindleLinesRowsAndSpecialFamily) {
  // The spindle has its own first eight lines apart from the shared DID_MDN. From DID_COOLING to
  // the end the order is the same as for S1.
  std::vector<DetailsLine> lines = MotorLines(m_spindle);
  EXPECT_EQ(Ids(lines), (std::vector<std::string>{"DID_NMAX", "DID_MDN", "DID_PDN_MS", "DID_MMAX",
                                                  "DID_PMAX_MS", "DID_MKB", "DID_PKB_MS", "DID_ED",
                                                  "DID_COOLING", "DID_SB", "DID_OVERTEMPERATURE",
                                                  "DID_BRAKE_INERTIA", "DID_BRAKE_TORQUE", "0EMPTY_LINE"}));
  EXPECT_EQ(Row(lines[5]), (std::vector<std::string>{"DID_MKB", "MKB", "35", "Nm"}));
  DetailsLineList main;
  m_spindle.AddMainDataLines(main);
  lines = LinesOf(main);
  // The title and six data lines. The count is asserted first, since lines[6] is read below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].style, kDetailsLineStyleTitle);
  // The title joins a fixed text with the family's characteristic name.
  EXPECT_EQ(lines[0].text, "Selected drive CHARACTERISTIC_MAIN_SPINDLE");
  EXPECT_EQ(Row(lines[6]), (std::vector<std::string>{"DID_FREQUENCY", "PWM frequency", "4", "kHz"}));

  DetailsRows rows;
  ASSERT_TRUE(m_spindle.WriteDriveDescription(rows));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(Cells(rows[5]), (std::vector<std::string>{"Mmax", "50 Nm", "MKB", "35 Nm"}));
  // The first pair of this row is empty, so ED stays in the second column.
  EXPECT_EQ(Cells(rows[7]), (std::vector<std::string>{"", "", "ED", "60 UNIT_ED"}));
  EXPECT_EQ(Cells(rows[8]), (std::vector<std::string>{"SB", "12 A", "JBrake", "0 kgm2"}));
  EXPECT_EQ(Cells(rows[9])[2], "Overtemperature");

  EXPECT_FALSE(m_spindle.IsSpecialMotorFamily());
  // The motor text is read at the time of the call: QAS100 gave false, and the new text counts
  // without a Reinit.
  m_drive.SetString("Motor", "XJQD-100");
  EXPECT_TRUE(m_spindle.IsSpecialMotorFamily()) << "anywhere in the motor text";
  m_drive.SetString("Motor", "xjqd-100");
  EXPECT_FALSE(m_spindle.IsSpecialMotorFamily()) << "case counts";
}

TEST_F(CMainDriveDetailsTest, WorkbooksHaveTheDetailsHeaderAndTheLegendAndNoSummary) {
  // The workbook is written to a real file, so it goes to a temporary folder.
  CTempFolder folder("main-drive-workbook");
  for (AMainDriveDetailsAssistent* assistant : {static_cast<AMainDriveDetailsAssistent*>(&m_s1),
                                                static_cast<AMainDriveDetailsAssistent*>(&m_spindle)}) {
    SCOPED_TRACE(assistant->GetFamilyCode());
    // Drive, filter and search data are left out one at a time, and each gap alone must give a
    // null exporter. The last argument is null in the successful call too, so it is optional.
    EXPECT_EQ(nullptr, assistant->CreateExcelExporter(nullptr, &m_filter, &m_data, nullptr)) << "no drive";
    EXPECT_EQ(nullptr, assistant->CreateExcelExporter(&m_drive, nullptr, &m_data, nullptr)) << "no filter";
    EXPECT_EQ(nullptr, assistant->CreateExcelExporter(&m_drive, &m_filter, nullptr, nullptr))
        << "no search data";
    // The caller owns the exporter, so the unique_ptr takes it over.
    const std::unique_ptr<ABaseExcelXMLExporter> exporter(
        assistant->CreateExcelExporter(&m_drive, &m_filter, &m_data, nullptr));
    ASSERT_NE(nullptr, exporter);
    // Both families use the same name, so the second round writes to the path of the first. The
    // text is read back within the round that wrote it.
    const std::string file = folder.PathOf("details.xls");
    ASSERT_TRUE(exporter->Export(file));
    CLunexString written;
    ASSERT_TRUE(ReadTextFile(file, written));
    const std::string text = written.c_str();
    const size_t details = text.find("ss:Name=\"Details\"");
    const size_t legend = text.find("ss:Name=\"Legende\"");
    // Both positions must be valid before they are used: substr throws for a start at npos, and
    // the length below is their difference.
    ASSERT_NE(details, std::string::npos);
    ASSERT_NE(legend, std::string::npos);
    EXPECT_EQ(text.find("Zusammenfassung"), std::string::npos);
    // Between the two sheets only the header row.
    const std::string sheet = text.substr(details, legend - details);
    size_t rowCount = 0;
    // Searching on from at + 1 steps past the row just found. The pattern has no closing bracket,
    // so rows with attributes are counted too.
    for (size_t at = sheet.find("<ss:Row"); at != std::string::npos; at = sheet.find("<ss:Row", at + 1))
      ++rowCount;
    EXPECT_EQ(rowCount, 1u);
    // With a count of one, this match shows that the single row is the header, recognised by its
    // height of 45.
    EXPECT_NE(sheet.find("<ss:Row ss:Height=\"45\">"), std::string::npos);
  }
}

}  // namespace
