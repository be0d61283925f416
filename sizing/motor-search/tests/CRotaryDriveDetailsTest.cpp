// CRotaryDriveDetailsTest.cpp - the rotary table's details page and workbook: the calculated
// values and the inertia ratio with and without a holding brake, the detailed lines and diagram
// points of a motion profile and of a quick profile, and the 36 columns of a phase row.
#include "motor-search/types/rotating-load/CRotaryDriveDetailsAssistent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/pot/CPOTRotaryDriveController.h"
#include "motor-search/pot/CRelativePowerOnTimeController.h"
#include "motor-search/pot/POTRegistration.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/rotating-load/CRotaryDriveExcelXMLExporter.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"

namespace {

// A quick profile of the table whose load points stop after acceleration and brake.
class CTwoPointTableData : public CPOTRotaryDriveData {
public:
  using CPOTRotaryDriveData::CPOTRotaryDriveData;
  // A copy has to be of the derived type, otherwise it would give back the base's full list of
  // load points instead of the two ramps.
  CBaseData* Clone() const override { return new CTwoPointTableData(*this); }
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override {
    // The base fills the list first, so the two points that remain are its real acceleration and
    // brake points. Were its list shorter than two, the resize would pad it with (0, 0) pairs.
    CPOTRotaryDriveData::GetWorkingPoints(points);
    points.resize(2);
  }
};

// The axis creates controllers by class name, so this one has its own name and runtime class. That
// is how a test can put the shortened quick profile behind an otherwise ordinary rotary table
// page.
class CTwoPointTableController : public CPOTRotaryDriveController {
public:
  static constexpr const char* kClassName = "CTwoPointTableController";
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  APOTData* CreatePOTData() override { return new CTwoPointTableData(CQNTechvalue("28", 0)); }
};
// Defined after the class because the factory needs the complete type. GetRuntimeClass returns the
// address of this same object, so the registered class and the class an instance reports are one.
const CRuntimeClass CTwoPointTableController::kRuntimeClass = {
    CTwoPointTableController::kClassName, 1,
    [] { return std::unique_ptr<CObject>(new CTwoPointTableController()); }};

// The numbers are chosen so that results can be told apart: a load inertia of 2 against a motor
// inertia of 0.5 gives a ratio of 4, and a brake inertia of 0.3 brings it down to 2.5. The tests
// derive from this state and change single values.
class CRotaryDriveDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function. Without this check the set-up
    // would go on with a server or translations that may not be there.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('JLoad', 'Load inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('Meff', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('M Acc', 'Accelerating');
INSERT INTO QNTR_DICTIONARY VALUES ('M Brake', 'Braking');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_POT_MOMENT', 'Nm');
)"));
    // The dictionary rows above have to be in the database before the table is loaded again; the
    // free and load pair makes the new texts visible. Texts without a row here show up as their
    // key, as "M SpeedGear" does in the quick profile's rows.
    m_translations->FreeTranslationTable();
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    // CreateControllers looks up the axis, the page and the table controller by name, so all
    // registrations have to be done before a test builds an axis.
    RegisterMechanicsControllers();
    RegisterRelativePowerOnTimeController();
    RegisterPOTControllers();
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CTwoPointTableController::kRuntimeClass);
    FillServoDrive(m_drive);
    m_drive.SetDouble("J", 0.5);
    // The load's 2 kg m² at the motor, 800 and 1000 1/min, 10 rad/s².
    m_data.JMax.SetValue(2);
    m_data.NAvg.SetValue(800);
    m_data.NMax.SetValue(1000);
    m_data.AccMax.SetValue(10);
    m_data.MFrict.SetValue(1.5);
    m_data.MaxMForce.SetValue(2.5);
    // The cache holds the torques calculated for this drive, while m_data holds those of the load.
    // Effective torque 16 and largest torque 30 therefore disappear from the page as soon as the
    // drive points to another cache.
    m_cache->MEff.SetValue(16);
    m_cache->MMax.SetValue(30);
    m_cache->MaxMAcc.SetValue(30);
    // The braking torque is stored with a negative sign. Page and diagram show its magnitude, so
    // -21 is expected as 21.00 and as a point at 21.
    m_cache->MaxMDec.SetValue(-21);
    // The key ties the cache to the drive: it is found through the drive's cache id, which the
    // tests later change to "OTHER" to cut the link. The fixture keeps its raw pointer to alter
    // values afterwards and does not delete the object itself.
    m_data.AddCache("J-KEY", m_cache);
  }
  void TearDown() override {
    // The controllers go first, while their registration and the base fixture still exist. The
    // test class is then taken out of the registry, which outlives the fixture, so that other
    // tests do not find it.
    m_axis.DeleteControllers();
    GetMotorSelectionControllerRegistry().erase(CTwoPointTableController::kClassName);
    CDetailsTest::TearDown();
  }
  // The axis of the rotary table sized by its quick profile, the table's moments computed: 20 %
  // each ramp at 10 rad/s², 60 % at 1000 1/min, 500 1/min working against 5 N m.
  void MakeQuickProfileAxis(const char* controller = CPOTRotaryDriveController::kClassName) {
    // The last name decides which quick profile the page holds: the default gives the table's own,
    // the two-point controller the shortened one. An ASSERT here leaves only this helper, which is
    // why callers check HasFatalFailure afterwards.
    ASSERT_TRUE(m_axis.CreateControllers("CRotaryDriveController", "CRelativePowerOnTimeController",
                                         controller, false));
    auto* page = dynamic_cast<CRelativePowerOnTimeController*>(m_axis.GetMotionProfileController());
    ASSERT_NE(page, nullptr);
    APOTData* data = page->FindDataObject();
    ASSERT_NE(data, nullptr);
    data->SetDouble("ID_ACCELERATION", 10, "85");
    data->SetDouble("ID_BRAKE", 10, "85");
    data->SetDouble("ID_SPEED_GEAR_SPEED", 1000, "64");
    data->SetDouble("ID_WORK_SPEED", 500, "64");
    data->SetDouble("ID_WORK_INPUT_MOMENT", 5, "37");
    // The moments are computed from the inputs above, so this call has to follow them. The work
    // moment of 5 comes back unchanged in the lines, and the speed-gear moment comes out as 0.
    ASSERT_TRUE(page->CalculateLoads());
    // With the flag off the assistant reads the quick profile from the axis instead of the phases
    // of a motion profile. It is set before Init, so that Init meets a complete state.
    m_data.MotionProfileFlag() = false;
    m_assistant.Init(&m_drive, &m_axis, &m_filter, &m_data);
  }
  std::vector<DetailsLine> Lines(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    return LinesOf(list);
  }
  static std::vector<std::string> Ids(const std::vector<DetailsLine>& lines) {
    std::vector<std::string> ids;
    for (const DetailsLine& line : lines) ids.push_back(line.id.c_str());
    return ids;
  }

  CDrive m_drive;
  CServoRotativeFilter m_filter;
  CRotativeTechnicalSearchData m_data;
  CRotativeTechnicalSearchDataCache* m_cache = new CRotativeTechnicalSearchDataCache();
  CAxisDesignController m_axis;
  // Init hands this object pointers to the drive, the axis, the filter and the data. Declared
  // last, it is destroyed first and does not outlive them.
  CRotaryDriveDetailsAssistent m_assistant;
};

TEST_F(CRotaryDriveDetailsTest, TheRatioDividesByTheSelectedBrakeAndNamesItOnlyWithTheFiltersOption) {
  m_data.MotionProfileFlag() = true;
  // With a motion profile the lines need no axis, so a null pointer is enough here.
  m_assistant.Init(&m_drive, nullptr, &m_filter, &m_data);
  const struct {
    const char* name;
    bool selected, option;
    const char* label;
    const char* ratio;
  } cases[] = {
      {"no brake", false, false, "Ratio of inertias", "4"},
      {"a brake selected, no option", true, false, "Ratio of inertias", "2.5"},
      {"a brake selected and the option", true, true, "Ratio with brake", "2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 2 / 0.5, and 2 / (0.5 + 0.3) with the brake.
    m_drive.GetBrakeValues().selected = c.selected;
    // The inertia is set in the case without a brake too. The ratio of 4 there shows that the
    // selection decides whether it counts, not the inertia being present.
    m_drive.GetBrakeValues().inertia = 0.3;
    // The option changes the label alone: the second and third case have the same ratio of 2.5 but
    // different names.
    m_filter.GetHoldingBrakeOption().Set(
        c.option ? CHoldingBrakeOption::kAtLeast : CHoldingBrakeOption::kNone, 1);
    const std::vector<DetailsLine> lines = Lines(false);
    const std::vector<std::string> ids = Ids(lines);
    EXPECT_EQ(ids, (std::vector<std::string>{"DID_CALCULATED_VALUES_TITLE", "DID_AF_MCONT", "DID_AF_MMAX",
                                             "DID_JLOAD", "DID_AMAX", "DID_RATIO_JLOAD_JMOTOR",
                                             "DID_MAXIMUM_SPEED_NMAX", "DID_NAVG", "DID_MEFF",
                                             "DID_MAXIMUM_TORQUE"}));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(Row(lines[5]),
              (std::vector<std::string>{"DID_RATIO_JLOAD_JMOTOR", c.label, c.ratio, "Range [0...10]"}));
    DetailsRows rows;
    ASSERT_TRUE(m_assistant.WriteCalculatedValues(rows));
    ASSERT_EQ(rows.size(), 5u) << "the utilisations, then four rows";
    EXPECT_EQ(Cells(rows[2]), (std::vector<std::string>{c.label, c.ratio, "amax", "10"}));
  }
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(rows));
  EXPECT_EQ(Cells(rows[1]),
            (std::vector<std::string>{"Load inertia", "2 kg·m²", "Maximum speed nmax", "1000 1/min"}));
  EXPECT_EQ(Cells(rows[4]), (std::vector<std::string>{"Effective torque", "16.00 Nm", "", ""}));
  // Details: the largest acceleration and process-force torques; the lines add them after a title.
  DetailsRows detailed;
  // The two values come from different places: 30 is the cache's largest acceleration torque, 2.5
  // the process force held by the search data.
  ASSERT_TRUE(m_assistant.WriteDetailedValues(detailed));
  ASSERT_EQ(detailed.size(), 1u);
  EXPECT_EQ(Cells(detailed[0]), (std::vector<std::string>{"Mmax acc", "30.00 Nm", "Mmax force", "2.50 Nm"}));
  EXPECT_EQ(Ids(Lines(true)).back(), "DID_MAXIMUM_MFORCE");

  // A drive without its cache: no torques, no lines.
  m_drive.SetCacheDataId("OTHER");
  DetailsRows uncached;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(uncached));
  EXPECT_EQ(uncached.size(), 4u);
  EXPECT_TRUE(Lines(true).empty());
  DetailsRows none;
  ASSERT_TRUE(m_assistant.WriteDetailedValues(none));
  EXPECT_EQ(Cells(none[0]), (std::vector<std::string>{"no details"}));
}

TEST_F(CRotaryDriveDetailsTest, AQuickProfileShowsItsMomentsAndLoadPoints) {
  MakeQuickProfileAxis();
  ASSERT_FALSE(HasFatalFailure());
  // The quick profile's own order: average speed, Meff (the fourth line), largest torque, ratio.
  std::vector<DetailsLine> lines = Lines(true);
  // The first seven lines are the calculated values, then an empty line separates the detailed
  // torques. The brake line is therefore index 10 and the work moment index 12 in the checks
  // below.
  EXPECT_EQ(Ids(lines), (std::vector<std::string>{
                            "DID_CALCULATED_VALUES_TITLE", "DID_AF_MCONT", "DID_AF_MMAX", "DID_NAVG",
                            "DID_MEFF", "DID_MAXIMUM_TORQUE", "DID_RATIO_JLOAD_JMOTOR", "0EMPTY_LINE",
                            "DID_DETAILED_TORQUE_VALUES_TITLE", "DID_POT_MACC", "DID_POT_MBRAKE",
                            "DID_POT_MSPEEDGEAR", "DID_POT_MWORK", "DID_POT_MWAITWITHPOWER"}));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(Row(lines[10]), (std::vector<std::string>{"DID_POT_MBRAKE", "Braking", "21.00", "Nm"}));
  EXPECT_EQ(lines[12].value, "5.00") << "the work moment, no static torque";

  // The rows: the cache's ramps, the quick profile's speed gear, work and standstill.
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteDetailedValues(rows));
  // Five moments are written two to a row, so the standstill moment is left for the third row.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"Accelerating", "30.00 Nm", "Braking", "21.00 Nm"}));
  EXPECT_EQ(Cells(rows[1]), (std::vector<std::string>{"M SpeedGear", "0.00 Nm", "M Work", "5.00 Nm"}));

  // The diagram: acceleration and brake at the cache's magnitudes at the speed-gear speed, then
  // the table's speed gear, work and standstill; as powers 10 Nm at 1000 1/min is 1.047 kW.
  CDetailsAssistent::CurvePointList points;
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  EXPECT_EQ(Points(points),
            (std::vector<std::pair<double, double>>{{1000, 30}, {1000, 21}, {1000, 0}, {500, 5}, {0, 5}}));
  // Changed after Init on purpose: the next call already uses 10, so the assistant reads the cache
  // on each request and keeps no copy of its torques.
  m_cache->MaxMAcc.SetValue(10);
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, true));
  // The list still held the five torque points of the previous call. Five points again mean that
  // it is replaced, not extended.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_DOUBLE_EQ(points[0].y, 10 * 6.283185307179587 * 1000 / 60000);
  EXPECT_DOUBLE_EQ(points[0].y, 1.0471975511965979);
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{800, 16}}));
}

TEST_F(CRotaryDriveDetailsTest, LoadDataOfTwoPointsGiveTheRampsAlone) {
  MakeQuickProfileAxis(CTwoPointTableController::kClassName);
  ASSERT_FALSE(HasFatalFailure());
  // The detailed lines follow the number of load points: with two of them, the speed gear, work
  // and standstill lines are left out and the brake line is the last.
  const std::vector<std::string> ids = Ids(Lines(true));
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(ids.end() - 3, ids.end()),
            (std::vector<std::string>{"DID_DETAILED_TORQUE_VALUES_TITLE", "DID_POT_MACC", "DID_POT_MBRAKE"}));
  CDetailsAssistent::CurvePointList points;
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{1000, 30}, {1000, 21}}));
}

// ---- The workbook ----

class CRotaryDriveExcelXMLExporterTest : public CRotaryDriveDetailsTest {
protected:
  // Three phases: a higher-order acceleration that brakes at both ends, a constant speed and a
  // linear braking; every value of phase p and field f distinct (p * 100 + f).
  void AddThreePhases() {
    // Each pair is the phase kind and its motion law. Kind and law together decide which columns
    // of the row are filled.
    const char* kinds[][2] = {
        {"ACCELERATE", "LAW_POLYNOM_5"}, {"CONSTANT", "LAW_LINEAR"}, {"BRAKE", "LAW_LINEAR"}};
    m_data.MotionProfileFlag() = true;
    for (int p = 0; p < 3; ++p) {
      CRotativePhaseTechnicalValues values;
      // The first name contains an ampersand and angle brackets, so that the sheet test can check
      // that they are escaped.
      values.SetPhaseInfo(p == 0 ? "in & <out>" : "P" + std::to_string(p), kinds[p][0], true, kinds[p][1]);
      values.HigherOrderLaw = p == 0;
      m_data.PhaseValues.push_back(values);
      const double base = (p + 1) * 100;
      CRotativeTechnicalSearchDataPhaseData phase;
      phase.HigherOrderLaw = p == 0;
      // The position in this array fixes the expected cell: phase 0 has 104 in MAccMaxEnd (index
      // 4), phase 2 has 314 in MDecMaxConnection (index 14). Inserting or moving an entry shifts
      // the numbers in the assertions.
      CQNTechvalue* fields[] = {&phase.PhaseTime,         &phase.BeginSpeed,        &phase.EndSpeed,
                                &phase.AverageSpeed,      &phase.MAccMaxEnd,        &phase.MAccEffEnd,
                                &phase.MDecMaxEnd,        &phase.MDecEffEnd,        &phase.MForce,
                                &phase.AccMaxBegin,       &phase.AccMaxEnd,         &phase.AccEffEnd,
                                &phase.MAccMaxConnection, &phase.MAccEffConnection, &phase.MDecMaxConnection,
                                &phase.MDecEffConnection};
      for (int f = 0; f < 16; ++f) fields[f]->SetValue(base + f);
      m_data.AddPhaseData(phase);
      // A reference is needed, because the values below have to land in the cache's own record.
      // Search data, phase values and cache are parallel lists: the same index means the same
      // phase.
      auto& motor = m_cache->AddPhase();
      CQNTechvalue* cached[] = {&motor.MResultMaxBegin, &motor.MResultMaxEnd,   &motor.MResultEffEnd,
                                &motor.MResultLawEff,   &motor.MMotorAccMaxEnd, &motor.MMotorAccEffEnd};
      // The offset of 50 keeps the cached torques apart from the sixteen fields above: 150 to 155
      // for the first phase, 350 to 355 for the third.
      for (int f = 0; f < 6; ++f) cached[f]->SetValue(base + 50 + f);
      // A cleared flag gives the torque a minus sign in the sheet. Only the first phase has both
      // cleared, so it shows -150.00 while the second shows 250.00.
      motor.ResultFlags[CRotativeTechnicalSearchDataCachePhaseData::kMaxBegin] = p != 0;
      motor.ResultFlags[CRotativeTechnicalSearchDataCachePhaseData::kMaxEnd] = p != 0;
    }
  }
  SpreadsheetRows Rows() {
    CRotaryDriveExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, nullptr);
    int columns = 0;
    // The row put in beforehand has to be gone after the call; an exporter that merely appended
    // would return one row too many.
    SpreadsheetRows rows{{"stale"}};
    EXPECT_TRUE(exporter.GetTableRows(columns, rows));
    EXPECT_EQ(columns, 36);
    return rows;
  }
  static std::set<int> FilledColumns(const SpreadsheetRow& row) {
    std::set<int> filled;
    // A column without a value holds "-", so any other text counts as filled. A negative number
    // such as "-150.00" is not mistaken for it.
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] != "-") filled.insert(static_cast<int>(i));
    }
    return filled;
  }
};

TEST_F(CRotaryDriveExcelXMLExporterTest, EachPhaseKindFillsItsOwnColumns) {
  AddThreePhases();
  const SpreadsheetRows rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (const SpreadsheetRow& row : rows) ASSERT_EQ(row.size(), 36u);
  const std::set<int> always = {0, 1, 2, 3, 9, 11, 28, 29, 30, 31, 32, 35};
  // The set is taken by value and joined with the common columns, so a test names just those that
  // its phase kind adds.
  const auto with = [&always](std::set<int> extra) {
    extra.insert(always.begin(), always.end());
    return extra;
  };
  EXPECT_EQ(FilledColumns(rows[0]), with({4, 5, 7, 8, 14, 15, 17, 18, 33, 34}));
  EXPECT_EQ(FilledColumns(rows[1]), always) << "constant speed: no acceleration or brake column";
  EXPECT_EQ(FilledColumns(rows[2]), with({19, 22, 25})) << "a linear law leaves 4, 5, 20, 21, ... at '-'";
  const SpreadsheetRow& higher = rows[0];
  EXPECT_EQ(higher[2], "-150.00") << "braking at the begin: '-' and the magnitude";
  EXPECT_EQ(higher[3], "-151.00");
  EXPECT_EQ(higher[4], "152.00");
  EXPECT_EQ(higher[5], "-153.00") << "the end point's sign";
  EXPECT_EQ(higher[7], "104.00");
  EXPECT_EQ(higher[14], "112.00");
  EXPECT_EQ(higher[17], "154.00");
  EXPECT_EQ(higher[33], higher[32]);
  EXPECT_EQ(higher[35], m_data.PhaseValues[0].PhaseInfo.GetLawText());
  for (const SpreadsheetRow& row : rows) EXPECT_EQ(row[9], "1.50") << "the friction torque on every row";
  EXPECT_EQ(rows[1][2], "250.00");
  EXPECT_EQ(rows[2][19], "306.00");
  EXPECT_EQ(rows[2][22], "314.00");
  // Phase 2 has base 300, and MMotorAccMaxEnd is the cached field at index 4: 300 + 50 + 4.
  EXPECT_EQ(rows[2][25], "354.00");

  // The name of the phase stays well-formed in the sheet.
  CRotaryDriveExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, nullptr);
  CLunexString sheet;
  exporter.WriteDetailsSheet(sheet);
  const std::string text = sheet.c_str();
  EXPECT_EQ(text.find("<out>"), std::string::npos);
  EXPECT_NE(text.find("in &amp; &lt;out&gt;"), std::string::npos);
}

TEST_F(CRotaryDriveExcelXMLExporterTest, AQuickProfileHasNoPhaseRowsAndAWholeSummary) {
  m_data.MotionProfileFlag() = false;
  m_data.GetTotalTime() = CQNTechvalue("16", 100);
  // Rows() also expects success and the column count of 36, so a profile without phases is an
  // empty table and not a failure.
  EXPECT_TRUE(Rows().empty());
  CRotaryDriveExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, nullptr);
  CLunexString out;
  exporter.WriteSummarySheet(out);
  const std::string text = out.c_str();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // sheet begins with exactly this text.
  EXPECT_EQ(
      text.rfind(
          "\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n",
          0),
      0u);
  std::vector<std::string> labels;
  for (const char* label : {"Effective Moment", "Maximum Moment", "n_avg", "n_max", "t_all"}) {
    if (text.find(std::string(">") + label + "<") != std::string::npos) labels.push_back(label);
  }
  EXPECT_EQ(labels.size(), 5u);
  EXPECT_NE(text.find(">16.00 [Nm]<"), std::string::npos);
  EXPECT_NE(text.find(">800 [1/min]<"), std::string::npos);
  EXPECT_NE(text.find(">100 [s]<"), std::string::npos);

  // Without the drive's cache: no rows, no summary; the page makes no exporter without a filter.
  m_drive.SetCacheDataId("OTHER");
  int columns = 0;
  SpreadsheetRows rows;
  EXPECT_FALSE(exporter.GetTableRows(columns, rows));
  CLunexString empty;
  exporter.WriteSummarySheet(empty);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(m_assistant.CreateExcelExporter(&m_drive, nullptr, &m_data, nullptr), nullptr);
  // The caller owns the exporter that is returned, hence the unique_ptr. The assistant was never
  // initialised in this test: the arguments alone are enough to make one.
  const std::unique_ptr<ABaseExcelXMLExporter> made(
      m_assistant.CreateExcelExporter(&m_drive, &m_filter, &m_data, nullptr));
  EXPECT_NE(dynamic_cast<CRotaryDriveExcelXMLExporter*>(made.get()), nullptr);
}

}  // namespace
