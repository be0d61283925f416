// CRollerFeedDetailsTest.cpp - a roll feed's details page and workbook over its load cases: the
// feed table shown on "INIT", the largest values of all cases in the lines and rows, the diagram
// of the case that stands for the feed, and one block of phase rows and of values per case.
//
// The fixture's cases differ in every value: case k (from 0) moves (k + 1) kg at up to
// (k + 1) · 60 m/min, turns at up to 100 · (k + 1) 1/min, averages 50 · (k + 1) 1/min, needs
// (k + 1) · 0.01 kg·m² and lasts k + 1 s; its drive needs (k + 1) Nm effective and 2 · (k + 1) Nm
// at most, at an inertia factor of 3 · (k + 1). With four cases the largest are those of case 3, and the
// diagram draws case 1.
#include "motor-search/roller-feed/CRollerFeedDetailsAssistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/roller-feed/CRollerFeedExcelXMLExporter.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"

namespace {

constexpr const char* kRollerFeedSession = "TMP.ROLLER_FEED_DETAILS";

class CRollerFeedDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    FillServoDrive(m_drive);
    m_data.MotionProfileFlag() = true;
    MakeCases(4);
    m_assistant.Init(&m_drive, nullptr, &m_filter, &m_data);
  }
  void TearDown() override {
    (void)CQNSStore::Remove(kRollerFeedSession);
    CDetailsTest::TearDown();
  }

  // count cases, each with a linear acceleration from the case's begin speed 100 · k + 1 to
  // 100 · k + 2 1/min at the torques 10 · k + 1 and 10 · k + 2 Nm, then the phases given.
  void MakeCases(int count) {
    m_data.profiles.assign(static_cast<size_t>(count), RollerFeedProfileData());
    m_cache = new CRollerFeedTechnicalSearchDataCache();
    m_cache->profiles.assign(static_cast<size_t>(count), RollerFeedProfileCacheData());
    for (int k = 0; k < count; ++k) {
      const double n = k + 1;
      RollerFeedProfileData& record = m_data.profiles[static_cast<size_t>(k)];
      record.maxMass.SetValue("28", n);
      record.maxLinearSpeed.SetValue("21", 60 * n);
      record.maxSpeed.SetValue("64", 100 * n);
      record.averageSpeed.SetValue("64", 50 * n);
      record.maxInertia.SetValue("69", 0.01 * n);
      record.maxAcceleration.SetValue("81", n);
      record.totalTime.SetValue("16", n);
      RollerFeedProfileCacheData& cached = m_cache->profiles[static_cast<size_t>(k)];
      cached.effectiveTorque.SetValue("37", n);
      cached.maxTorque.SetValue("37", 2 * n);
      cached.maxAccelerationTorque.SetValue("37", 3 * n);
      cached.maxDecelerationTorque.SetValue("37", 4 * n);
      cached.maxWeightTorque.SetValue("37", 0.5 * n);
      cached.maxFrictionTorque.SetValue("37", 0.25 * n);
      cached.maxInertiaFactor.SetValue("1", 3 * n);
      AddPhase(k, "ACCELERATE", false, 100 * k + 1, 100 * k + 2, 10 * k + 1, 10 * k + 2);
    }
    m_data.AddCache("J-KEY", m_cache);
  }
  // A phase of case k from speed begin to end at the resulting torques first and last.
  CRollerFeedTechnicalSearchDataCachePhaseData& AddPhase(int k, const char* type, bool higher, double begin,
                                                         double end, double first, double last) {
    CPhaseTechnicalValues values;
    values.SetPhaseInfo("P", type, true, higher ? "LAW_POLYNOM_5" : "LAW_LINEAR");
    values.higherOrderLaw = higher;
    m_data.profiles[static_cast<size_t>(k)].phaseValues.push_back(values);
    CRollerFeedTechnicalSearchDataPhaseData phase;
    phase.higherOrderLaw = higher;
    phase.beginSpeed.SetValue("64", begin);
    phase.endSpeed.SetValue("64", end);
    m_data.AddPhaseData(k, phase);
    CRollerFeedTechnicalSearchDataCachePhaseData* motor = m_cache->AddPhaseData(k);
    motor->mResultMaxBegin.SetValue("37", first);
    motor->mResultMaxEnd.SetValue("37", last);
    return *motor;
  }
  static CLunexString WithUnit(const char* unit, double value) {
    return DetailsNumberWithUnit(CQNTechvalue(unit, value));
  }
  static CLunexString Number(const char* unit, double value) {
    return DetailsNumberText(CQNTechvalue(unit, value));
  }
  // The points, each coordinate as read back through its unit (to 1e-9).
  static void ExpectPoints(const CDetailsAssistent::CurvePointList& points,
                           const std::vector<std::pair<double, double>>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, expected[i].first, 1e-9) << i;
      EXPECT_NEAR(points[i].y, expected[i].second, 1e-9) << i;
    }
  }
  std::vector<DetailsLine> Lines(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    return LinesOf(list);
  }

  CDrive m_drive;
  CServoRotativeFilter m_filter;
  CRollerFeedTechnicalSearchData m_data;
  CRollerFeedTechnicalSearchDataCache* m_cache = nullptr;
  CRollerFeedDetailsAssistent m_assistant;
};

TEST_F(CRollerFeedDetailsTest, InitShowsTheFeedTableAndOtherEventsLeaveIt) {
  bool refresh = false;
  const CLunexString flag =
      JoinStoreKey(kRollerFeedSession, "DLGDATA.DLGVARS.IDD_DETAILS.HIDE_VORSCHUBTABELLE");
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kRollerFeedSession, "INIT"));
  EXPECT_EQ(CQNSStore::GetStringOr(flag, "unset"), "false");
  EXPECT_EQ(
      CQNSStore::GetStringOr(JoinStoreKey(kRollerFeedSession, "DLGDATA.DLGVARS.IDD_DETAILS.HIDE_CPM"), ""),
      "true")
      << "the base's flags stand";
  SetStoreText(flag, "true");
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, kRollerFeedSession, "CURVE_MMAX_CHECKED"));
  EXPECT_EQ(CQNSStore::GetStringOr(flag, "unset"), "true");
}

TEST_F(CRollerFeedDetailsTest, TheValuesAreTheLargestOfAllCases) {
  // Case 3's values: 4 kg, 4 m/s², 0.04 kg·m², 200 1/min on average, 240 m/min, 400 1/min; the
  // cache's largest torques and inertia factor.
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(rows));
  ASSERT_EQ(rows.size(), 6u) << "the utilisations, then five rows";
  EXPECT_EQ(Cells(rows[1]), Cells({"mass mmax", WithUnit("28", 4), "amax", WithUnit("81", 4)}));
  EXPECT_EQ(Cells(rows[2]), Cells({"JLoad", WithUnit("69", 0.04), "navg", WithUnit("64", 200)}));
  EXPECT_EQ(Cells(rows[3]), Cells({"Ratio of inertias", "12", "Meff", WithUnit("37", 4)}));
  EXPECT_EQ(Cells(rows[4]),
            Cells({"Maximum speed vmax", WithUnit("21", 240), "maximum torque", WithUnit("37", 8)}));
  EXPECT_EQ(Cells(rows[5]), Cells({"Maximum speed nmax", WithUnit("64", 400), "", ""}));
  DetailsRows detailed;
  ASSERT_TRUE(m_assistant.WriteDetailedValues(detailed));
  ASSERT_EQ(detailed.size(), 2u);
  EXPECT_EQ(Cells(detailed[0]), Cells({"Mmax acc", WithUnit("37", 12), "Mmax dec", WithUnit("37", 16)}));
  EXPECT_EQ(Cells(detailed[1]), Cells({"Mmax weight", WithUnit("37", 2), "Mmax frict", WithUnit("37", 1)}));
  EXPECT_DOUBLE_EQ(m_assistant.CreateEmptyTechValue().GetValue("37"), 2)
      << "the brake holds the largest weight";

  std::vector<std::string> ids;
  std::vector<DetailsLine> lines = Lines(true);
  for (const DetailsLine& line : lines) ids.emplace_back(line.id.c_str());
  EXPECT_EQ(ids, (std::vector<std::string>{"DID_CALCULATED_VALUES_TITLE", "DID_AF_MCONT", "DID_AF_MMAX",
                                           "DID_MASS_MMAX", "DID_JLOAD", "DID_RATIO_JLOAD_JMOTOR",
                                           "DID_MAXIMUM_SPEED_VMAX", "DID_MAXIMUM_SPEED_NMAX", "DID_AMAX",
                                           "DID_NAVG", "DID_MEFF", "DID_MAXIMUM_TORQUE", "0EMPTY_LINE",
                                           "DID_DETAILED_TORQUE_VALUES_TITLE", "DID_MAXIMUM_MACC",
                                           "DID_MAXIMUM_MDEC", "DID_MAXIMUM_MW", "DID_MAXIMUM_MFRICT"}));
  ASSERT_EQ(lines.size(), ids.size());
  EXPECT_EQ(Row(lines[5]), (std::vector<std::string>{"DID_RATIO_JLOAD_JMOTOR", "Ratio of inertias", "12",
                                                     "Range [0...10]"}));
  EXPECT_EQ(lines[6].value, Number("21", 240));
  EXPECT_EQ(lines[11].value, Number("37", 8));

  // Without the drive's cache: the largest inertia over the motor's 0.002 kg·m², no torques.
  m_drive.SetCacheDataId("OTHER");
  DetailsRows uncached;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(uncached));
  ASSERT_EQ(uncached.size(), 6u);
  EXPECT_EQ(Cells(uncached[3]), Cells({"Ratio of inertias", "20", "", ""}));
  EXPECT_EQ(Cells(uncached[4])[2], "");
  EXPECT_EQ(Lines(true).size(), 10u) << "the lines stop before the torques";
  DetailsRows none;
  ASSERT_TRUE(m_assistant.WriteDetailedValues(none));
  EXPECT_EQ(Cells(none[0]), Cells({"no details"}));
  EXPECT_DOUBLE_EQ(m_assistant.CreateEmptyTechValue().GetValue("37"), 0);
  // Without a drive nothing is written.
  m_assistant.Init(nullptr, nullptr, &m_filter, &m_data);
  DetailsRows empty;
  EXPECT_FALSE(m_assistant.WriteCalculatedValues(empty));
  EXPECT_FALSE(m_assistant.WriteDetailedValues(empty));
  EXPECT_TRUE(empty.empty());
}

TEST_F(CRollerFeedDetailsTest, TheDiagramDrawsTheFeedsCase) {
  const struct {
    int count;
    std::vector<std::pair<double, double>> points;
  } cases[] = {
      {4, {{101, 11}, {102, 12}}}, {3, {{1, 1}, {2, 2}}}, {2, {{101, 11}, {102, 12}}}, {1, {{1, 1}, {2, 2}}}};
  CDetailsAssistent::CurvePointList points;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    MakeCases(c.count);
    ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
    ExpectPoints(points, c.points);
  }
  // A higher-order law draws its begin, its end and its point of greatest torque; the power of
  // 12 Nm at 102 1/min is 12 · 2π · 102 / 60000 kW.
  MakeCases(2);
  CRollerFeedTechnicalSearchDataCachePhaseData& law = AddPhase(1, "BRAKE", true, 120, 0, 0, 0);
  law.mResultPointBegin.SetValue("37", 5);
  law.mResultPointEnd.SetValue("37", 6);
  law.mResultMaxAccEnd.SetValue("37", 7);
  m_data.profiles[1].phaseData.back().speedForTMax.SetValue("64", 60);
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  ExpectPoints(points, {{101, 11}, {102, 12}, {120, 5}, {0, 6}, {60, 7}});
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, true));
  ASSERT_EQ(points.size(), 5u);
  EXPECT_NEAR(points[1].y, 12 * 6.283185307179588 * 102 / 60000, 1e-9);
  // The effective point: the largest average speed of all cases at the largest effective torque.
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  ExpectPoints(points, {{100, 2}});
  // Without the drive's cache nothing is drawn.
  m_drive.SetCacheDataId("OTHER");
  EXPECT_FALSE(m_assistant.GetWorkingPoints(points, false));
  EXPECT_FALSE(m_assistant.GetEffectivePoint(points, false));
}

// ---- The workbook ----

class CRollerFeedExcelXMLExporterTest : public CRollerFeedDetailsTest {
protected:
  static std::vector<size_t> Positions(const std::string& text, const std::string& part) {
    std::vector<size_t> found;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      found.push_back(at);
    return found;
  }
  static std::set<int> FilledColumns(const SpreadsheetRow& row) {
    std::set<int> filled;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] != "-") filled.insert(static_cast<int>(i));
    }
    return filled;
  }
};

TEST_F(CRollerFeedExcelXMLExporterTest, EveryCaseHasItsBlockOnBothSheets) {
  CRollerFeedExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, nullptr);
  CLunexString sheet;
  exporter.WriteDetailsSheet(sheet);
  const std::string details = sheet.c_str();
  EXPECT_EQ(
      details.rfind("\t<ss:Worksheet ss:Name=\"Details\">\r\n\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n"
                    "\t\t<ss:Column ss:Width=\"160\"/>\r\n",
                    0),
      0u);
  const std::vector<size_t> titles = Positions(details, "Details für Profil ");
  ASSERT_EQ(titles.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const std::string title =
        "\t\t<ss:Row>\r\n\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\">Details für Profil " +
        std::to_string(k + 1) + ": </ss:Data>\r\n\t\t\t</ss:Cell>\r\n\t\t</ss:Row>\r\n";
    EXPECT_NE(details.find(title), std::string::npos);
    // Each block has the header row and the case's one phase, whose begin torque is 10 · k + 1.
    const size_t end = k < 3 ? titles[static_cast<size_t>(k) + 1] : details.size();
    const std::string block =
        details.substr(titles[static_cast<size_t>(k)], end - titles[static_cast<size_t>(k)]);
    EXPECT_EQ(Positions(block, ">t_i&#10;[s]<").size(), 1u);
    EXPECT_NE(block.find(">" + std::string(Number("37", 10 * k + 1).c_str()) + "<"), std::string::npos);
    EXPECT_NE(block.find("<ss:Data ss:Type=\"String\"></ss:Data>"), std::string::npos)
        << "the closing empty row";
  }
  const std::string closing = "\t\t</ss:Table>\r\n\t</ss:Worksheet>\r\n";
  ASSERT_GT(details.size(), closing.size());
  EXPECT_EQ(details.substr(details.size() - closing.size()), closing);

  CLunexString summary;
  exporter.WriteSummarySheet(summary);
  const std::string text = summary.c_str();
  EXPECT_EQ(text.rfind("\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n", 0), 0u);
  const std::vector<size_t> blocks = Positions(text, "Zusammenfassung für Profil ");
  ASSERT_EQ(blocks.size(), 4u);
  for (const char* label : {"Effective Moment", "Maximum Moment", "n_avg", "n_max", "t_all"}) {
    EXPECT_EQ(Positions(text, std::string(">") + label + "<").size(), 4u) << label;
  }
  // Case 2's block: 3 Nm effective, 6 Nm at most, 150 and 300 1/min, 3 s.
  const std::string third = text.substr(blocks[2], blocks[3] - blocks[2]);
  for (const CLunexString& value :
       {DetailsSummaryText(CQNTechvalue("37", 3)), DetailsSummaryText(CQNTechvalue("37", 6)),
        DetailsSummaryText(CQNTechvalue("64", 150)), DetailsSummaryText(CQNTechvalue("64", 300)),
        DetailsSummaryText(CQNTechvalue("16", 3))}) {
    EXPECT_NE(third.find(">" + std::string(value.c_str()) + "<"), std::string::npos) << value.c_str();
  }

  // Without the drive's cache the cases have no phase rows and so no block; other search data
  // give no sheet.
  m_drive.SetCacheDataId("OTHER");
  CLunexString uncached;
  exporter.WriteDetailsSheet(uncached);
  EXPECT_EQ(std::string(uncached.c_str()).find("Profil"), std::string::npos);
  CRollerFeedExcelXMLExporter other(&m_drive, &m_filter, nullptr, nullptr);
  CLunexString none;
  other.WriteDetailsSheet(none);
  other.WriteSummarySheet(none);
  EXPECT_EQ(none, "");
  EXPECT_EQ(m_assistant.CreateExcelExporter(&m_drive, nullptr, &m_data, nullptr), nullptr);
  const std::unique_ptr<ABaseExcelXMLExporter> made(
      m_assistant.CreateExcelExporter(&m_drive, &m_filter, &m_data, nullptr));
  EXPECT_NE(dynamic_cast<CRollerFeedExcelXMLExporter*>(made.get()), nullptr);
}

TEST_F(CRollerFeedExcelXMLExporterTest, EachPhaseKindFillsItsOwnColumns) {
  // Case 1 gains a higher-order acceleration whose resulting torques brake, a constant speed and
  // a linear brake with the chain's own torques.
  CRollerFeedTechnicalSearchDataCachePhaseData& law = AddPhase(1, "ACCELERATE", true, 0, 0, 7, 8);
  law.positiveMaxBegin = false;
  law.positiveMaxEnd = false;
  law.mResultEffEnd.SetValue("37", 9);
  (void)AddPhase(1, "CONSTANT", false, 0, 0, 1, 1);
  (void)AddPhase(1, "BRAKE", false, 0, 0, 1, 1);
  m_data.profiles[1].phaseData.back().chainMDecMax.SetValue("37", 0.75);
  CRollerFeedExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, nullptr);
  int columns = 0;
  SpreadsheetRows rows{{"stale"}};
  ASSERT_TRUE(exporter.BuildPhaseRows(1, columns, rows));
  EXPECT_EQ(columns, 36);
  ASSERT_EQ(rows.size(), 4u);
  for (const SpreadsheetRow& row : rows) ASSERT_EQ(row.size(), 36u);
  const std::set<int> always = {0, 1, 2, 3, 9, 10, 11, 28, 29, 30, 31, 32, 35};
  const auto with = [&always](std::set<int> extra) {
    extra.insert(always.begin(), always.end());
    return extra;
  };
  EXPECT_EQ(FilledColumns(rows[0]), with({6, 13, 16}))
      << "a linear law leaves 4, 5, 7, 8, 14, 15, ... at '-'";
  EXPECT_EQ(FilledColumns(rows[1]), with({4, 5, 7, 8, 14, 15, 17, 18, 33, 34}));
  EXPECT_EQ(FilledColumns(rows[2]), always) << "constant speed: no acceleration or brake column";
  EXPECT_EQ(FilledColumns(rows[3]), with({19, 22, 25}));
  EXPECT_EQ(rows[1][2], "-" + std::string(Number("37", 7).c_str())) << "braking: '-' and the magnitude";
  EXPECT_EQ(rows[1][3], "-" + std::string(Number("37", 8).c_str()));
  EXPECT_EQ(rows[1][4], Number("37", 9));
  EXPECT_EQ(rows[1][35], m_data.GetPhaseValues(1)[1].info.GetLawText());
  EXPECT_EQ(rows[3][22], Number("37", 0.75)) << "the chain's own brake torque";
  EXPECT_EQ(rows[0][12], "-") << "no effective feed-force column";
  // A case out of range has no rows; without the cache nothing is built.
  EXPECT_TRUE(exporter.BuildPhaseRows(7, columns, rows));
  EXPECT_TRUE(rows.empty());
  m_drive.SetCacheDataId("OTHER");
  EXPECT_FALSE(exporter.BuildPhaseRows(1, columns, rows));
}

TEST(RollerFeedProfileTitleTest, APatternTakesExactlyOneInteger) {
  const struct {
    const char* pattern;
    const char* title;
  } cases[] = {
      {"Details für Profil %d: ", "Details für Profil 3: "},
      {"Summary for profile %d: ", "Summary for profile 3: "},
      {"Profile %s: ", "Profile %s: "},
      {"Profile %d of %d: ", "Profile %d of %d: "},
      {"Profile %n: ", "Profile %n: "},
      {"Profile: ", "Profile: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatRollerFeedProfileTitle(c.pattern, 3), c.title);
  }
}

}  // namespace
