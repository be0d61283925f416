// CServoLinearDetailsAssistentTest.cpp - the linear servo drive's page lines, report blocks and
// diagram points from a drive, a linear filter, a linear-drive controller and linear-drive search
// data with the drive's cache.
//
// The axis: 20 kg of load, the four phases of 1.5 m travel, the motor "YVN150A-1234" with a 4 kg
// primary part of 200 mm and 13 kg/m of secondary part (F_Nenn 1000 N, P_V_H2O 200 W). A moving
// secondary part needs 1.5 + 0.2 m, in whole segments of 0.15 m 1.8 m (23.4 kg); side by side
// 1.5 + 0.4 m, 1.95 m.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-drive/CLinearDriveControllers.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace servo_linear_details_test {

// Links the drive to its cache: SetUp gives this id to the drive and AddCache files the cache
// under it. Where the two differ, as with the id "another" further down, the assistant finds no
// cache and gives no effective force.
constexpr const char* kLinearKey = "L-KEY";

// The assistant on a controller of the test's own instead of the axis's.
class CTestedAssistent : public CServoLinearDetailsAssistent {
public:
  // Answers with the pointer as it stands, so it is null until SetUp stores the address of
  // m_controller there. SetUp does this before it calls Init.
  CMotorSelectionController* GetSelectionController() const override { return controller; }
  CMotorSelectionController* controller = nullptr;
};

// A profile page that keeps a quick profile.
class CQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  // Null says that the page has no quick profile. The object belongs to the test, which has to
  // keep it alive as long as the page is asked for it.
  APOTData* FindDataObject() override { return data; }
  APOTData* data = nullptr;
};

// Builds one phase of constant acceleration: the average speed is the mean of begin and end, and
// the distance is that mean times the duration. The acceleration from 0 to 1 m/s in 0.5 s thus
// covers 0.25 m, the constant second 1 m and the braking 0.25 m, which makes the 1.5 m of travel;
// the waiting phase adds nothing.
CPhaseTechnicalValues Travel(const char* type, double time, double speedBegin, double speedEnd) {
  CPhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", type, true, "LAW_LINEAR");
  phase.phaseTime.SetValue("16", time);
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  phase.averageSpeed.SetValue("20", (speedBegin + speedEnd) / 2);
  phase.distance.SetValue("3", (speedBegin + speedEnd) / 2 * time);
  return phase;
}

// Holds a complete axis, so that a test changes just the one thing it is about. The filter takes
// its values from the store and the data take theirs from the unit tables, which is why SetUp
// fills the database first, then the tables, then the store, and creates the search data near the
// end.
class CServoLinearDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    // An ASSERT that fails in the base SetUp leaves that function alone, not this one, so the
    // failure has to be asked for before its database and labels are used.
    ASSERT_FALSE(HasFatalFailure());
    // These rows have to be in the database before the reloads below. The two legend texts are the
    // ones the picture test expects, one for the motion profile and one for the quick profile.
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DIMENSIONS VALUES ('MASS_PER_LENGTH', '82', 0, 1, 1, 1, 0);
INSERT INTO QNTR_UNITPROFILES VALUES ('MASS_PER_LENGTH', '82', 1, 0, 1, '', 1);
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_LINEAR', 'linear');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_FORCE', 'circles: phase forces');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_DETAILS_POINTS_FORCE_POT', 'circles: phase kinds');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('33', 'N');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('28', 'kg');
INSERT INTO UNIT_FORMATTING VALUES ('28', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('33', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('4', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('21', '%.6lg');
)"));
    // Rows inserted into the database do not reach tables already in memory. The dictionary is
    // therefore freed and loaded again, the unit servers are reset and the labels are loaded anew
    // before a value or a label is used.
    m_translations->FreeTranslationTable();
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    ASSERT_GT(m_labels->Load(""), 0);
    ASSERT_TRUE(m_labels->SetLanguage("EN"));
    CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_unitTranslator);
    // The number formats go from the database into the global format table. With "%.6lg" a value
    // such as 28 is printed without decimals, and the expected texts below count on that.
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    // The motor's data are spread over two rows: the mass per metre of the secondary part, 13,
    // stands just in the row for the type without "-0T", while the mass 4 and the length 200 of
    // the primary part stand just in the row with it. The expected 28 kg needs the second row and
    // 43.4 kg the first, so neither can be dropped.
    ASSERT_TRUE(m_server.Exec(m_server.GetDB(CPreselectionTable::kDatabaseAlias), R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, F_max TEXT, F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT,
  l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT, P_V_H2O TEXT);
INSERT INTO Vorauswahl (typenschluessel, F_max, F_Nenn, Masse_rel_sek, R_12, K_F_nenn, P_V_H2O)
  VALUES ('YVN150A-____', '2000', '1000', '13', '2', '50', '200');
INSERT INTO Vorauswahl (typenschluessel, F_max, F_Nenn, R_12, K_F_nenn, P_V_H2O, Masse_prim, l_prim)
  VALUES ('YVN150A-____-0T', '2000', '1000', '2', '50', '200', '4', '200');
)"));
    // The columns of one drive row, all kept as text. "Fkb" and "Fkb0" differ on purpose: the
    // reduced curve exists just where they do. "v0" is in m/min and gives the speed at which that
    // curve steps up.
    const std::pair<const char*, const char*> values[] = {{"Motor", "YVN150A-1234-0T"},
                                                          {"Regelgeraet", "RG1"},
                                                          {"Zusatz", "ZK"},
                                                          {"Netz", "400"},
                                                          {"vn", "300"},
                                                          {"Fd", "900"},
                                                          {"Fmax", "2000"},
                                                          {"Fkb", "1500"},
                                                          {"SB", "12"},
                                                          {"v0", "60"},
                                                          {"Fkb0", "1200"},
                                                          {"Fd0", "800"},
                                                          {"Anbau", "flange"}};
    for (const auto& [name, text] : values) m_drive.SetString(name, text);
    m_drive.SetCacheDataId(kLinearKey);
    // The filter does not see the store by itself. The value has to be written first and then read
    // with ReadFields, and a test that changes a stored field later has to read the fields again.
    ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".LINEAR.ANTRIEBSFAMILIE", "DF1"));
    (void)m_filter.ReadFields(CLunexString(kBase) + ".LINEAR", false);

    // Two primary parts, and moved parts 0, which means that the primary side travels with the
    // load. The expected total mass of 20 + 2 · 4 kg rests on both settings.
    SetMechanicsInput(m_mechanics, "MID_PARTS_NUMBER", 2, "1");
    m_mechanics.SetInt("MID_MOVED_PARTS", 0);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    m_data = std::make_unique<CLinearDriveTechnicalSearchData>();
    // The durations add up to 3 s and the distances to 1.5 m, which agrees with the total time and
    // with the average speed of 0.5 m/s set below. A change to one phase needs the same change in
    // those totals and in the expected secondary length.
    m_data->GetPhaseTable() = {Travel("ACCELERATE", 0.5, 0, 1), Travel("CONSTANT", 1, 1, 1),
                               Travel("BRAKE", 0.5, 1, 0), Travel("WAIT", 1, 0, 0)};
    m_data->GetMovedMass().SetValue("28", 20);
    m_data->averageSpeed.SetValue("20", 0.5);
    m_data->maxSpeed.SetValue("20", 1);
    m_data->GetTotalTime().SetValue("16", 3);
    m_assistant.controller = &m_controller;
    // The assistant works on the objects it is given here, so they have to outlive its use. Tests
    // call Init again to exchange the drive or to leave out the filter.
    m_assistant.Init(&m_drive, nullptr, &m_filter, m_data.get());
  }
  void TearDown() override {
    // Takes the mechanics and profile pages out of the controller before the base class clears up,
    // so that it no longer points to pages that are about to go.
    m_controller.SetControllers(nullptr, nullptr);
    CDetailsTest::TearDown();
  }
  // FEff 500 N at a braking phase 600 N → 400 N (both braking) from 1 m/s to 0.
  CLinearDriveTechnicalSearchDataCache& AddCache() {
    // Ownership goes to m_data with AddCache. The reference returned stays usable as long as
    // m_data keeps the cache, also after the assistant was given another drive, and tests use it
    // to change forces later on.
    auto* cache = new CLinearDriveTechnicalSearchDataCache();
    cache->fEff.SetValue("33", 500);
    cache->fPeak.SetValue("33", 800);
    // The load of 20 kg with two primary parts of 4 kg each. It stays 28 in the case of a moving
    // secondary part too, although the page has to show 43.4 kg there.
    cache->maxMass.SetValue("28", 28);
    CLinearDriveTechnicalSearchDataCachePhaseData& phase = cache->AddPhaseData();
    phase.fResultMaxBegin.SetValue("33", 600);
    // The forces are stored as magnitudes, and this flag carries the direction of the begin force.
    // The diagram is expected to show 600 and 400, both above the axis.
    phase.positiveMaxBegin = false;
    phase.fResultMaxEnd.SetValue("33", 400);
    phase.speedBegin.SetValue("20", 1);
    phase.speedEnd.SetValue("20", 0);
    m_data->AddCache(kLinearKey, cache);
    return *cache;
  }
  // Takes the add method as a pointer to member, so that one helper serves the methods that need
  // nothing but the list. Each call starts with an empty list and so shows what that one call
  // adds.
  std::vector<DetailsLine> Lines(void (CServoLinearDetailsAssistent::*add)(DetailsLineList&)) {
    DetailsLineList list;
    (m_assistant.*add)(list);
    return LinesOf(list);
  }
  // Separate from Lines because this add method takes a second argument and does not fit its
  // pointer type.
  std::vector<DetailsLine> WorkingPointLines(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    return LinesOf(list);
  }
  // Gives the first line with the id, or null. The pointer leads into the vector passed in: it may
  // be used within the same expression when the vector is a temporary, but must not be kept beyond
  // it. Tests that read the value of a line that may be absent check for null first.
  static const DetailsLine* Find(const std::vector<DetailsLine>& lines, const char* id) {
    for (const DetailsLine& line : lines)
      if (line.id == id) return &line;
    return nullptr;
  }

  CDrive m_drive;
  CServoLinearFilter m_filter;
  CLinearDriveController m_mechanics;
  CPhaseListTestController m_profile;
  CLinearLoadLinearDriveController m_controller;
  // Made after the unit tables, so that its values convert.
  std::unique_ptr<CLinearDriveTechnicalSearchData> m_data;
  // Declared last and so destroyed first, while the drive, the filter and the data it was given
  // still exist.
  CTestedAssistent m_assistant;
};

// Follows the description through its three outcomes: six rows for a real drive, one row for the
// simulated one, and false without a filter. In between, the mounting is changed to see how an
// absent value is shown.
TEST_F(CServoLinearDetailsTest, TheDriveDescriptionHasSixRowsOrOneForTheSimulatedDrive) {
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteDriveDescription(rows));
  // Each row has four cells, two pairs of label and value. Nine numbers and texts of the drive do
  // not fill the last row, so its second pair is empty.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Cells(rows[0]),
            (std::vector<std::string>{"Drive series", "DF1", "Motor type", "YVN150A-1234-0T"}));
  EXPECT_EQ(Cells(rows[2]),
            (std::vector<std::string>{"Main voltage", "400", "IDC_LINEAR_MOTORMONTAGE_LABEL", "flange"}));
  EXPECT_EQ(Cells(rows[4]), (std::vector<std::string>{"Fmax", "2000 UNIT_FMAX", "FKB", "1500 UNIT_FKB"}));
  EXPECT_EQ(Cells(rows[5]), (std::vector<std::string>{"SB", "12 A", "", ""}));
  // A dash stands for no mounting. The description then keeps its row and blanks the label
  // together with the value, whereas the main data leave the whole line out.
  m_drive.SetString("Anbau", "-");
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteDriveDescription(rows));
  EXPECT_EQ(Cells(rows[2]), (std::vector<std::string>{"Main voltage", "400", "", ""}));
  const std::vector<DetailsLine> main = Lines(&CServoLinearDetailsAssistent::AddMainDataLines);
  EXPECT_EQ(Find(main, "DID_MOTOR_MOUNTING"), nullptr);

  // The pointer owns the simulated drive to the end of the test, which is longer than the
  // assistant uses it: the next Init puts m_drive back.
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  m_assistant.Init(simulated.get(), nullptr, &m_filter, m_data.get());
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteDriveDescription(rows));
  EXPECT_EQ(rows.size(), 1u);
  m_assistant.Init(&m_drive, nullptr, nullptr, m_data.get());
  EXPECT_FALSE(m_assistant.WriteDriveDescription(rows)) << "no filter";
}

// Checks the secondary length in its three cases: in line, side by side, and without a motion
// profile.
TEST_F(CServoLinearDetailsTest, MainDataNameTheLinearCharacteristicThePartsAndTheSecondaryLength) {
  std::vector<DetailsLine> lines = Lines(&CServoLinearDetailsAssistent::AddMainDataLines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].style, kDetailsLineStyleTitle);
  EXPECT_EQ(Row(lines[0]),
            (std::vector<std::string>{"DID_MAIN_DRIVE_DATA_TITLE", "Selected drive linear", "", ""}));
  ASSERT_NE(Find(lines, "DID_NUMBER_OF_PRIMARY_PARTS"), nullptr);
  EXPECT_EQ(Find(lines, "DID_NUMBER_OF_PRIMARY_PARTS")->value, "2");
  ASSERT_NE(Find(lines, "DID_LSEC"), nullptr);
  // In mm, from the travel and one primary length: 1.7 m / 0.15 m is 11.3, rounded up to 12
  // segments, which gives 1800.
  EXPECT_EQ(Find(lines, "DID_LSEC")->value, "1800");
  EXPECT_EQ(Find(lines, "DID_MOTOR_MOUNTING")->value, "flange");
  // Side by side, the second primary part adds its 200 mm to the length: 1.9 m / 0.15 m is 12.7,
  // so 13 segments and 1950. The stored value takes effect with the ReadFields that follows.
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".LINEAR.PARALLEL", "true"));
  (void)m_filter.ReadFields(CLunexString(kBase) + ".LINEAR", false);
  lines = Lines(&CServoLinearDetailsAssistent::AddMainDataLines);
  EXPECT_EQ(Find(lines, "DID_LSEC")->value, "1950") << "a second primary length side by side";
  // The accessor returns a reference, so the assignment changes the data themselves. Without a
  // motion profile the length line is left out.
  m_data->MotionProfileFlag() = false;
  lines = Lines(&CServoLinearDetailsAssistent::AddMainDataLines);
  EXPECT_EQ(Find(lines, "DID_LSEC"), nullptr) << "only with the motion profile";
}

// Moves first the primary and then the secondary side with the same load and the same cache. As
// the cached mass is 28 in both cases, the 43.4 kg can come just from the load, the length and the
// mass per metre: 20 + 1.8 · 13.
TEST_F(CServoLinearDetailsTest, TheTotalMassIsTheLoadWithTheMovingMotorPart) {
  AddCache();
  const struct {
    int movedParts;
    const char* total;
  } cases[] = {{0, "28"}, {1, "43.4"}};  // 20 + 2 · 4; 20 + 1.8 m · 13 kg/m
  for (const auto& c : cases) {
    SCOPED_TRACE(c.movedParts);
    m_mechanics.SetInt("MID_MOVED_PARTS", c.movedParts);
    // The number of parts is set along with the moving side: two parts where the primary side
    // moves, one where the secondary does.
    SetMechanicsInput(m_mechanics, "MID_PARTS_NUMBER", c.movedParts == 0 ? 2 : 1, "1");
    const std::vector<DetailsLine> lines = WorkingPointLines(true);
    ASSERT_NE(Find(lines, "DID_TOTAL_MASS"), nullptr);
    EXPECT_EQ(Find(lines, "DID_TOTAL_MASS")->value, c.total);
    EXPECT_EQ(Find(lines, "DID_MASS_SECONDARY_PART") != nullptr, c.movedParts == 1);
  }
}

// Goes through four states of one fixture: real drive, simulated drive, quick profile and no
// cache. The order matters, since the quick profile still runs on the simulated drive set before
// it, and its flag stays off for the last step.
TEST_F(CServoLinearDetailsTest, CalculatedValuesShowTheCopperLossOnlyForARealDriveAndTheBrakeAsMagnitude) {
  CLinearDriveTechnicalSearchDataCache& cache = AddCache();
  std::vector<DetailsLine> lines = WorkingPointLines(true);
  ASSERT_NE(Find(lines, "DID_PCO"), nullptr);
  EXPECT_EQ(Find(lines, "DID_PCO")->value, "50") << "200 W · (500 / 1000)²";
  EXPECT_EQ(Find(lines, "DID_POT_FBRAKE"), nullptr);
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteDetailedValues(rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][2], "PCO");

  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  // The simulated drive gets the same key and so finds the same cache. The missing copper loss is
  // then due to the drive being simulated and not to missing data.
  simulated->SetCacheDataId(kLinearKey);
  m_assistant.Init(simulated.get(), nullptr, &m_filter, m_data.get());
  EXPECT_EQ(Find(WorkingPointLines(true), "DID_PCO"), nullptr) << "the simulated drive";
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteDetailedValues(rows));
  // The cell that held "PCO" for the real drive now holds the next value: the report closes the
  // gap instead of leaving it blank.
  EXPECT_EQ(Cells(rows[1])[2], "Max FFrict");

  SCOPED_TRACE("the quick profile");
  m_data->MotionProfileFlag() = false;
  // The brake force is stored as the positive 400. The page shows it like that, while the report
  // puts a minus before it.
  cache.additionalForce4.SetValue("33", 400);
  cache.valid = false;
  lines = WorkingPointLines(true);
  ASSERT_NE(Find(lines, "DID_POT_FBRAKE"), nullptr);
  EXPECT_EQ(Find(lines, "DID_POT_FBRAKE")->value, "400");
  EXPECT_NE(Find(lines, "DID_PCO"), nullptr) << "also for the simulated drive";
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteDetailedValues(rows));
  EXPECT_EQ(Cells(rows[0])[3], "-400 N") << "the report shows the sign";

  SCOPED_TRACE("no cache");
  // No cache is filed under this key. The page then leaves out the effective force, and the report
  // still succeeds, with a single row that says there are no details.
  m_drive.SetCacheDataId("another");
  m_assistant.Init(&m_drive, nullptr, &m_filter, m_data.get());
  EXPECT_EQ(Find(WorkingPointLines(true), "DID_FEFF"), nullptr);
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteDetailedValues(rows));
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"no details"}));
}

// The first part needs just the drive's own numbers. The points after it come from the cache, so
// they are asked for once before AddCache, where both calls have to return false.
TEST_F(CServoLinearDetailsTest, TheDiagramHasStandstillCurvesWorkingPointsAndTheEffectivePoint) {
  const struct {
    const char* fkb;
    // Whether a curve is expected. It is left out when "Fkb" equals "Fkb0", here 1200, because
    // there is no step to draw. A text that is no number still gives three points, of which just
    // the count is checked.
    bool given;
  } cases[] = {{"1500", true}, {"1200", false}, {"x", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fkb);
    m_drive.SetString("Fkb", c.fkb);
    CDetailsAssistent::CurvePointList points;
    EXPECT_EQ(m_assistant.GetReducedKBCurve(points, false), c.given);
    if (c.given && std::string(c.fkb) == "1500") {
      // Level at "Fkb0" from standstill to "v0", then straight up to "Fkb" at the same speed.
      EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{0, 1200}, {60, 1200}, {60, 1500}}));
    }
    EXPECT_EQ(points.size(), c.given ? 3u : 0u);
  }
  CDetailsAssistent::CurvePointList points;
  EXPECT_FALSE(m_assistant.GetWorkingPoints(points, false)) << "no cache, no points";
  EXPECT_FALSE(m_assistant.GetEffectivePoint(points, false));
  CLinearDriveTechnicalSearchDataCache& cache = AddCache();
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  ASSERT_EQ(points.size(), 2u);
  // The cache holds 1 m/s and the diagram's axis is in m/min, hence 60. The average speed of 0.5
  // m/s becomes 30 in the same way.
  EXPECT_NEAR(points[0].x, 60, 1e-9) << "m/min";
  EXPECT_EQ(points[0].y, 600);
  EXPECT_EQ(points[1].y, 400);
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  // The list still held the two working points before this call, so one point shows that the old
  // ones were removed and not added to.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].x, 30, 1e-9);
  EXPECT_EQ(points[0].y, 500);

  SCOPED_TRACE("the quick profile's five phase kinds");
  m_data->MotionProfileFlag() = false;
  cache.additionalForce4.SetValue("33", 400);
  cache.valid = false;
  CPOTLinearData quick(CQNTechvalue("28", 1));
  quick.SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
  quick.SetDouble("ID_WORK_SPEED", 0.5, "20");
  CQuickProfilePage page;
  page.data = &quick;
  // The quick profile is reached through the controller's profile page, so the page that holds it
  // takes the place of the fixture's.
  m_controller.SetControllers(&m_mechanics, &page);
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  EXPECT_EQ(points.size(), 5u);
  EXPECT_NEAR(points[3].x, 30, 1e-9) << "the work speed";
  EXPECT_EQ(points[1].y, 400) << "the brake as magnitude";
  // The page and its data are local to this test and are gone before TearDown runs, so the
  // fixture's own page is put back.
  m_controller.SetControllers(&m_mechanics, &m_profile);
  EXPECT_EQ(
      CServoLinearDetailsAssistent::GetPower(CQNTechvalue("33", 3000), CQNTechvalue("20", 20)).GetValue("49"),
      1);
}

// Draws each diagram it is asked for into its file, or fails every one; counts the power diagrams.
class CForceDiagramPresentation : public IDetailsPresentation {
public:
  // Counts the call before it looks at fail, so that failed drawings are counted too. On success
  // it leaves a small file under the given name; its content is no real picture, the file just has
  // to exist.
  bool DrawDiagram(CDetailsAssistent&, const std::string& pngFile, bool power) override {
    ++draws;
    if (power) ++powerDraws;
    if (fail) return false;
    std::ofstream(pngFile) << "png";
    return true;
  }
  void DrawCurveLegend(EDetailsLegend, IChartCanvas&, const ChartRect&) override {}
  bool WriteCharacteristicLinesCsv(const CDrive&, const std::string&) override { return false; }
  bool ExportWorkbook(CDetailsAssistent&, const std::string&) override { return false; }
  bool HasWorkbookExporter(CDetailsAssistent&) override { return false; }
  bool IsDetailedPrintoutAllowed() const override { return false; }
  CLunexString GetExportFileName(CDetailsAssistent&, const CLunexString&) override { return {}; }
  int draws = 0;
  int powerDraws = 0;
  bool fail = false;
};

// The page has one picture: the force diagram, drawn anew for each call under a new name, with
// what its points are below it; a linear motor has no power diagram, so none is drawn or linked.
TEST_F(CServoLinearDetailsTest, TheForceDiagramIsThePagesOnlyPicture) {
  constexpr const char* kSession = "TMP.LINEAR_DETAILS_TEST.SN1";
  const CLunexString details = CLunexString(kSession) + ".DLGDATA.DLGVARS.IDD_DETAILS.";
  CTmpFiles tmpFiles;
  // The temporary files and the presentation are global pointers. The earlier ones are kept and
  // put back at the end, since the objects set here live on the stack of this test.
  CTmpFiles* const previousTmpFiles = GetApplicationTmpFiles();
  SetApplicationTmpFiles(&tmpFiles);
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.Path()));
  CForceDiagramPresentation presentation;
  IDetailsPresentation* const previousPresentation = GetDetailsPresentation();
  SetDetailsPresentation(&presentation);

  // Writes its results as texts below the session's details path: the picture's address and the
  // legend under it. The test reads them back from the store, as there is no return value to
  // check.
  m_assistant.SetDiagramImages(kSession);
  const CLunexString first = GetStoreText(details + "SPEED_TORQUE_IMAGE");
  EXPECT_EQ(first.find("/tmp/"), 0u) << first;
  EXPECT_NE(first.find(".png"), std::string::npos) << first;
  EXPECT_EQ(GetStoreText(details + "POINTS_LEGEND_TORQUE"), "circles: phase forces");
  m_assistant.SetDiagramImages(kSession);
  EXPECT_NE(GetStoreText(details + "SPEED_TORQUE_IMAGE"), first) << "a redrawn diagram keeps its name";
  EXPECT_EQ(presentation.draws, 2);
  EXPECT_EQ(presentation.powerDraws, 0);
  EXPECT_FALSE(CQNSStore::Exists(details + "SPEED_POWER_IMAGE"));

  presentation.fail = true;
  m_assistant.SetDiagramImages(kSession);
  // When the drawing fails, the address is that of a blank picture and not the name of the diagram
  // before.
  EXPECT_EQ(GetStoreText(details + "SPEED_TORQUE_IMAGE"), "/QNImages/leer.gif");
  // The presentation is still set to fail here, so the legend text is chosen by the kind of
  // profile and does not depend on a diagram having been drawn.
  m_data->MotionProfileFlag() = false;
  m_assistant.SetDiagramImages(kSession);
  EXPECT_EQ(GetStoreText(details + "POINTS_LEGEND_TORQUE"), "circles: phase kinds")
      << "a quick profile's points";

  SetDetailsPresentation(previousPresentation);
  SetApplicationTmpFiles(previousTmpFiles);
  (void)CQNSStore::Remove("CATALOG.HTMLTEMP");
  (void)CQNSStore::Remove(kSession);
}

}  // namespace servo_linear_details_test
