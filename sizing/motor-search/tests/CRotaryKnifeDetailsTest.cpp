// CRotaryKnifeDetailsTest.cpp - the rotary knife's details page and workbook: both format
// lengths' lines, report rows, diagram points and phase tables, the minimal first, and the
// page's cuts-per-minute events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanics/framework/PageUtilities.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeDetailsAssistent.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeExcelXMLExporter.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"

namespace {

// Builds one drive, one filter and one set of search data, and lets each test read them back
// through the details assistant as page lines, diagram points, report rows or workbook sheets.
// SetUp gives the maximal format twice the numbers of the minimal one, so a value taken from the
// wrong format shows up as a wrong number. The assistant gets pointers to the fixture's members
// once, so tests that change m_data afterwards see the effect without a new Init.
class CRotaryKnifeDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this line stops before
    // the code below uses a half-built connection.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(
        m_server.Exec(m_connection,
                      "INSERT INTO QNTR_DICTIONARY VALUES ('MSG_CPM_MIN_FORMATLENGTH', 'Minimum refused');"
                      "INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_MIN_FORMATLENGTH', 'Shortest format');"));
    m_translations->FreeTranslationTable();
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    FillServoDrive(m_drive);
    m_drive.SetDouble("J", 0.2);
    m_drive.GetBrakeValues().selected = true;
    m_drive.GetBrakeValues().inertia = 0.05;
    m_data.MotionProfileFlag() = true;
    for (const bool minimal : {true, false}) {
      CRotaryKnifeFormatData& format = m_data.GetFormatData(minimal);
      const double scale = minimal ? 1 : 2;
      format.JMax.SetValue(0.5 * scale);
      format.NAvg.SetValue(100 * scale);
      format.NMax.SetValue(300 * scale);
      format.TAll.SetValue(0.5 * scale);
      format.MFrict.SetValue(1.5 * scale);
      format.MForce.SetValue(2.5 * scale);
      CPhaseTechnicalValues values;
      values.SetPhaseInfo("cut", "ACCELERATE", true, minimal ? "LAW_POLYNOM_5" : "LAW_LINEAR");
      // Only the minimal phase has the higher-order law, which gives it one more diagram point
      // than the maximal phase.
      values.higherOrderLaw = minimal;
      format.PhaseValues.push_back(values);
      CRotaryKnifeTechnicalSearchDataPhaseData phase;
      phase.HigherOrderLaw = minimal;
      phase.BeginSpeed.SetValue(10 * scale);
      phase.SpeedForTMax.SetValue(20 * scale);
      phase.EndSpeed.SetValue(30 * scale);
      format.Phases.push_back(phase);
      auto& motor = m_cache->AddPhase(minimal);
      motor.MResultMaxBegin.SetValue(4 * scale);
      motor.MResultMaxEnd.SetValue(5 * scale);
      // Marks the torque at the phase's start as braking: the workbook shows it with a minus sign,
      // while the diagram points keep the plain 4 and 8.
      motor.MResultMaxBeginPositive = false;
      m_cache->GetMEff(minimal).SetValue(3 * scale);
      m_cache->GetMMax(minimal).SetValue(6 * scale);
    }
    // From here on the code under test reaches the cache through m_data. The fixture itself does
    // not delete it, and the tests leave m_cache alone once they have called ClearCaches.
    m_data.AddCache("J-KEY", m_cache);
    m_assistant.Init(&m_drive, nullptr, &m_filter, &m_data);
  }
  std::vector<DetailsLine> WorkingPointLines(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    return LinesOf(list);
  }

  CDrive m_drive;
  CServoRotativeFilter m_filter;
  CRotaryKnifeTechnicalSearchData m_data;
  CRotaryKnifeTechnicalSearchDataCache* m_cache = new CRotaryKnifeTechnicalSearchDataCache();
  CRotaryKnifeDetailsAssistent m_assistant;
};

TEST_F(CRotaryKnifeDetailsTest, LinesOfBothFormatsBelowTheirTitles) {
  // Undetailed, the list has 3 common lines and, per format, a title and 7 values: 3 + 2 * 8 = 19.
  // The fixed indexes below follow from that order: 3 is the minimal title, 4 to 10 its values, 11
  // the maximal title and 14 the maximal ratio.
  std::vector<DetailsLine> lines = WorkingPointLines(false);
  std::vector<std::string> ids;
  for (const DetailsLine& line : lines) ids.push_back(line.id.c_str());
  const std::vector<std::string> keys = {
      "DID_JLOAD", "DID_AMAX", "DID_RATIO_JLOAD_JMOTOR", "DID_MAXIMUM_SPEED_NMAX",
      "DID_NAVG",  "DID_MEFF", "DID_MAXIMUM_TORQUE"};
  std::vector<std::string> expected = {"DID_CALCULATED_VALUES_TITLE", "DID_AF_MCONT", "DID_AF_MMAX",
                                       "DID_MIN_FORMATLENGTH_TITLE_1"};
  for (const std::string& key : keys) expected.push_back(key + "_MIN");
  expected.push_back("DID_MAX_FORMATLENGTH_TITLE_2");
  for (const std::string& key : keys) expected.push_back(key + "_MAX");
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(lines[3].style, 7);
  EXPECT_EQ(lines[3].text, "Shortest format");
  // JMax 0.5 over J 0.2 and the brake's 0.05; the maximal format's 1.0 over the same.
  EXPECT_EQ(Row(lines[6]), (std::vector<std::string>{"DID_RATIO_JLOAD_JMOTOR_MIN", "Ratio of inertias", "2",
                                                     "Range [0...10]"}));
  EXPECT_EQ(lines[14].value, "4");
  EXPECT_EQ(lines[9].value, "3.00");  // MEff
  EXPECT_EQ(WorkingPointLines(true).size(), expected.size() + 8);

  // Without a motion profile only the title and the utilisation.
  m_data.MotionProfileFlag() = false;
  EXPECT_EQ(WorkingPointLines(true).size(), 3u);
}

TEST_F(CRotaryKnifeDetailsTest, PointsPerFormatAndThePageEvents) {
  CDetailsAssistent::CurvePointList points;
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  // The minimal phase comes first: its extra point at SpeedForTMax 20 with 5, the larger of its
  // two torques, then its start (10, 4) and end (30, 5). The maximal phase gives only start (20,
  // 8) and end (60, 10), so its SpeedForTMax of 40 does not appear.
  EXPECT_EQ(Points(points),
            (std::vector<std::pair<double, double>>{{20, 5}, {10, 4}, {30, 5}, {20, 8}, {60, 10}}));
  // The same list is passed again and must come back with just the two new points, NAvg against
  // MEff per format, so the call replaces what the list held.
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{100, 3}, {200, 6}}));

  const CLunexString session = kBase;
  const auto page = [&session](const char* key) {
    return GetStoreText(JoinStoreKey(session, CLunexString("DLGDATA.DLGVARS.IDD_DETAILS.") + key));
  };
  bool refresh = false;
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, session, "INIT"));
  EXPECT_EQ(page("HIDE_CPM"), "true");
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, session, "CPM_EVENT"));
  EXPECT_EQ(page("HIDE_CPM"), "false");
  EXPECT_EQ(page("DETAILS_DIAGRAMS_TAB"), "IDC_CPM_DIAGRAM_HEADER");
  // A negative minimal length is refused. The event still counts as handled, and the refusal shows
  // in ERROR_MESSAGE, with the text SetUp stored for MSG_CPM_MIN_FORMATLENGTH.
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLENGTH_FOR_COMPUTING"), "-0.1");
  EXPECT_TRUE(m_assistant.HandleEvent(refresh, session, "IDC_CALCULATE_BUTTON"));
  EXPECT_EQ(GetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.ERROR_MESSAGE")), "Minimum refused");
}

TEST_F(CRotaryKnifeDetailsTest, ReportRowsWithoutCacheLeaveOutTheTorques) {
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Computed Drive Data"));
  // Utilisation, then per format a title and four rows.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(Cells(rows[1])[0], "**TITLE**");
  EXPECT_EQ(Cells(rows[4]), (std::vector<std::string>{"maximum torque", "6.00 Nm", "Meff", "3.00 Nm"}));
  m_data.ClearCaches();
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Computed Drive Data"));
  // One row fewer per format, the one with the torques: 1 + 2 * (1 + 3) = 9.
  EXPECT_EQ(rows.size(), 9u);
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Detailed Values"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<CLunexString>{"no details"}));
}

TEST_F(CRotaryKnifeDetailsTest, TheWorkbookHasBothFormatsTitledWithTheirOwnValues) {
  std::unique_ptr<ABaseExcelXMLExporter> exporter(
      m_assistant.CreateExcelExporter(&m_drive, &m_filter, &m_data, nullptr));
  ASSERT_NE(dynamic_cast<CRotaryKnifeExcelXMLExporter*>(exporter.get()), nullptr);
  CLunexString sheet;
  exporter->WriteDetailsSheet(sheet);
  const std::string text = sheet.c_str();
  // The escapes are the UTF-8 bytes of the umlauts. A hex escape runs on as long as hex digits
  // follow; here r and n end it, but a letter from a to f would need the literal split.
  const std::string minimal = "Details f\xC3\xBCr minimale Formatl\xC3\xA4nge:";
  const std::string maximal = "Details f\xC3\xBCr maximale Formatl\xC3\xA4nge:";
  const size_t first = text.find(minimal);
  const size_t empty = text.find("<ss:Data ss:Type=\"String\"></ss:Data>");
  const size_t second = text.find(maximal);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  // If the empty cell were missing, empty would be npos, the largest size_t, and the second
  // comparison would fail.
  EXPECT_LT(first, empty);
  EXPECT_LT(empty, second);

  const auto& knife = *dynamic_cast<CRotaryKnifeExcelXMLExporter*>(exporter.get());
  // Asks for the maximal format, so the cells are doubled: start torque 4 * 2 = 8, friction 1.5 *
  // 2 = 3 and force 2.5 * 2 = 5.
  const SpreadsheetRows rows = knife.GetFormatRows(false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][2], "-8.00");  // braking at its start
  EXPECT_EQ(rows[0][9], "3.00");   // the format's friction torque
  EXPECT_EQ(rows[0][10], "-");
  EXPECT_EQ(rows[0][11], "5.00");  // its process force
  EXPECT_EQ(rows[0][12], "-");

  CLunexString summary;
  exporter->WriteSummarySheet(summary);
  const std::string sum = summary.c_str();
  const size_t maximalSummary = sum.find("Zusammenfassung f\xC3\xBCr maximale Formatl\xC3\xA4nge:");
  ASSERT_NE(maximalSummary, std::string::npos);
  EXPECT_NE(sum.find("600 [1/min]", maximalSummary), std::string::npos);
  EXPECT_NE(sum.find("1 [s]", maximalSummary), std::string::npos);
  // The first hit in the whole sheet is also the first after the maximal title, so the minimal
  // part does not show the maximal speed.
  EXPECT_EQ(sum.find("600 [1/min]"), sum.find("600 [1/min]", maximalSummary));

  // Without cache both titles and header rows, each format one row of "-", no summary rows.
  m_data.ClearCaches();
  sheet.Empty();
  exporter->WriteDetailsSheet(sheet);
  const std::string bare = sheet.c_str();
  EXPECT_NE(bare.find(minimal), std::string::npos);
  EXPECT_NE(bare.find(maximal), std::string::npos);
  size_t headers = 0;
  for (size_t at = bare.find("ss:Height=\"45\""); at != std::string::npos;
       at = bare.find("ss:Height=\"45\"", at + 1))
    ++headers;
  EXPECT_EQ(headers, 2u);
  summary.Empty();
  exporter->WriteSummarySheet(summary);
  EXPECT_EQ(std::string(summary.c_str()).find("Effective Moment"), std::string::npos);
}

}  // namespace
