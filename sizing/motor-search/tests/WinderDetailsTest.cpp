// WinderDetailsTest.cpp - the winder's details page and workbook: both roll diameters' lines,
// report rows, diagram points and workbook rows, the minimal diameter first, and what is left out
// without the drive's cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/framework/PageUtilities.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/winder/CWinderDetailsAssistent.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"

namespace {

// Fills search data and cache by hand instead of computing them, so the tests see only how the
// values are shown. The assistant gets pointers to the fixture's members, which is why clearing
// the caches or the profile flag later changes its output without another Init.
class WinderDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    FillServoDrive(m_drive);
    m_data.MotionProfileFlag() = true;
    m_data.m_bahn.SetValue("28", 100);
    m_data.J_Mech.SetValue("69", 0.07);
    for (const bool minimal : {true, false}) {
      // Most values of the full roll are twice those of the bare shaft, so a line or cell that
      // takes the wrong diameter shows a wrong number.
      const double scale = minimal ? 1 : 2;
      m_data.GetN(minimal).SetValue("64", minimal ? 954.93 : 190.986);
      m_data.GetM_Rolle(minimal).SetValue("28", minimal ? 0 : 188.5);
      m_data.GetM_acc(minimal).SetValue("37", 3 * scale);
      m_data.GetA_dec(minimal).SetValue("85", 20 * scale);
      m_cache->GetMResult_acc(minimal).SetValue("37", 8 * scale);
      // Negative on purpose: the report and the workbook keep the sign, while the diagram shows
      // the magnitude.
      m_cache->GetMResult_dec(minimal).SetValue("37", -1 * scale);
      m_cache->GetMResult_cont(minimal).SetValue("37", 5 * scale);
      m_cache->GetInertiaFactor(minimal).SetValue("1", 30 * scale);
      m_cache->GetM_MotorDec(minimal).SetValue("37", 0.2 * scale);
    }
    // From here on the data holds the cache under this key. The tests drop it with ClearCaches and
    // do not use m_cache afterwards.
    m_data.AddCache("J-KEY", m_cache);
    m_assistant.Init(&m_drive, nullptr, &m_filter, &m_data);
  }
  // Reduces the lines to their ids in page order, so that the tests can compare presence and order
  // without the texts.
  std::vector<std::string> LineIds(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    std::vector<std::string> ids;
    for (const DetailsLine& line : LinesOf(list)) ids.push_back(line.id.c_str());
    return ids;
  }
  // Takes the writer as a member pointer, so one helper returns the text of the details, summary
  // or legend sheet.
  static std::string Sheet(void (CWinderExcelXMLExporter::*write)(CLunexString&),
                           CWinderExcelXMLExporter& e) {
    CLunexString out;
    (e.*write)(out);
    return out.c_str();
  }

  CDrive m_drive;
  CS1Filter m_filter;
  CWinderTechnicalSearchData m_data;
  CWinderTechnicalSearchDataCache* m_cache = new CWinderTechnicalSearchDataCache();
  CWinderDetailsAssistent m_assistant;
};

TEST_F(WinderDetailsTest, TheLinesShowBothDiametersAndTheMotorsValuesOnlyWithDetailsAndCache) {
  const std::vector<std::string> detailed = LineIds(true);
  ASSERT_FALSE(detailed.empty());
  EXPECT_EQ(detailed.front(), "DID_CALCULATED_VALUES_TITLE");
  EXPECT_EQ(detailed.back(), "DID_MBRAKE_MAX");
  const std::vector<std::string> order = {"DID_MPATH",         "DID_JMECH",
                                          "DID_MINIMAL_INDEX", "DID_ROLL_MASS_MIN",
                                          "DID_SPEED_MIN",     "DID_RATIO_JLOAD_JMOTOR_MIN",
                                          "DID_MBRAKE_MIN",    "DID_MAXIMAL_INDEX",
                                          "DID_ROLL_MASS_MAX", "DID_TORQUE_MAX"};
  size_t at = 0;
  for (const std::string& id : order) {
    // Each search starts where the previous id was found. An id standing before its predecessor is
    // therefore not found and fails, while other lines may stand in between.
    const auto found = std::find(detailed.begin() + static_cast<long>(at), detailed.end(), id);
    ASSERT_NE(found, detailed.end()) << id << " missing or out of order";
    at = static_cast<size_t>(found - detailed.begin());
  }
  // Without details, or without the drive's cache, the motor-independent lines alone.
  for (const bool withCache : {true, false}) {
    SCOPED_TRACE(withCache ? "no details" : "no cache");
    // The pass with the cache has to come first, as the cleared cache is not put back. The first
    // pass asks for no details and the second asks for them without a cache, so each leaves out
    // the motor's lines for one reason alone.
    if (!withCache) m_data.ClearCaches();
    const std::vector<std::string> plain = LineIds(!withCache);
    EXPECT_NE(std::find(plain.begin(), plain.end(), "DID_SPEED_MAX"), plain.end());
    for (const char* motorLine :
         {"DID_RATIO_JLOAD_JMOTOR_MIN", "DID_TORQUE_MIN", "DID_MACC_MAX", "DID_MBRAKE_MAX"})
      EXPECT_EQ(std::find(plain.begin(), plain.end(), motorLine), plain.end()) << motorLine;
  }
  // Without a motion profile there are no loads to show, so even the motor-independent lines are
  // left out.
  m_data.MotionProfileFlag() = false;
  EXPECT_TRUE(LineIds(true).empty());
}

TEST_F(WinderDetailsTest, TheReportRowsHaveATitleRowPerDiameter) {
  DetailsRows rows;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(rows));
  ASSERT_GE(rows.size(), 11u);
  // Counted from the end, because the number of utilisation rows before is not fixed here: one row
  // for the web, then for each diameter a title and four value rows, 1 + 5 + 5 = 11.
  const size_t first = rows.size() - 11;  // after the utilisation rows
  EXPECT_EQ(rows[first][0], Translate("MBahn"));
  EXPECT_EQ(rows[first + 1][0], "**TITLE**");
  EXPECT_EQ(rows[first + 6][0], "**TITLE**");
  EXPECT_EQ(rows[first + 2][3], "-1.00 Nm") << "the braking torque keeps its sign";
  EXPECT_EQ(rows[first + 9][3], "16.00 Nm") << "the maximal diameter's accelerating torque";
  m_data.ClearCaches();
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(rows));
  // The same cell as the -1.00 Nm above, since size - 9 is first + 2. The row stays and only its
  // motor value is empty, so the layout does not depend on the cache.
  EXPECT_EQ(rows[rows.size() - 9][3], "") << "no cache: no motor value";
  CWinderDetailsAssistent without;
  // An assistant that never had Init called has no data and must refuse.
  EXPECT_FALSE(without.WriteCalculatedValues(rows));
}

TEST_F(WinderDetailsTest, TheReportsBlocksAreTheS1DescriptionAndTheWinderValues) {
  // The blocks are asked for through the base type, so the winder's own answers have to be reached
  // from there.
  CDetailsAssistent& assistant = m_assistant;
  EXPECT_EQ(assistant.GetPrintoutMode(), "WINDER");
  DetailsRows computed;
  ASSERT_TRUE(assistant.WriteBlock(computed, "Computed Drive Data"));
  DetailsRows expected;
  ASSERT_TRUE(m_assistant.WriteCalculatedValues(expected));
  EXPECT_EQ(computed, expected);
  // Ten rows from the end stands the minimal diameter's title, the second of the eleven closing
  // rows.
  EXPECT_EQ(computed[computed.size() - 10][1], Translate("Title Values on minimal diameter"));
  DetailsRows description;
  ASSERT_TRUE(assistant.WriteBlock(description, "Selected Drive"));
  EXPECT_EQ(description.size(), 9u) << "the S1 description";
  DetailsRows detailed;
  // A block the winder does not offer is refused and leaves the rows empty.
  EXPECT_FALSE(assistant.WriteBlock(detailed, "Detailed Values"));
  EXPECT_TRUE(detailed.empty());
}

TEST_F(WinderDetailsTest, TheDiagramHasFourWorkingAndTwoEffectivePointsOfAbsoluteTorques) {
  CDetailsAssistent::CurvePointList points;
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  // Accelerating before braking, the minimal diameter first. The braking torques stored as -1 and
  // -2 appear as 1 and 2.
  EXPECT_EQ(Points(points),
            (std::vector<std::pair<double, double>>{{954.93, 8}, {954.93, 1}, {190.986, 16}, {190.986, 2}}));
  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, true));
  ASSERT_EQ(points.size(), 4u);
  // The second point is the bare shaft's braking point: 1 Nm at 954.93 1/min is about 0.1 kW. The
  // list was already filled, and its size of 4 shows that each call replaces the old points.
  EXPECT_NEAR(points[1].y, CDetailsAssistent::TorqueToPowerKW(1, 954.93), 1e-12)
      << "a braking point is positive";
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{954.93, 5}, {190.986, 10}}));
  m_data.ClearCaches();
  EXPECT_FALSE(m_assistant.GetWorkingPoints(points, false));
  // A refused call also empties the list, so no points of an earlier drive remain in the diagram.
  EXPECT_TRUE(points.empty());
}

TEST_F(WinderDetailsTest, TheWorkbookHasFifteenColumnsAndARowPerDiameter) {
  std::unique_ptr<ABaseExcelXMLExporter> created(
      m_assistant.CreateExcelExporter(&m_drive, &m_filter, &m_data, nullptr));
  auto* exporter = dynamic_cast<CWinderExcelXMLExporter*>(created.get());
  ASSERT_NE(exporter, nullptr);
  const std::string details = Sheet(&CWinderExcelXMLExporter::WriteDetailsSheet, *exporter);
  EXPECT_NE(details.find("\t\t<ss:Row ss:Height=\"36\">\r\n"), std::string::npos);
  size_t cells = 0;
  // The search goes on one character after the last hit, so each header cell is counted once.
  for (size_t at = details.find("ss:StyleID=\"Header\""); at != std::string::npos;
       at = details.find("ss:StyleID=\"Header\"", at + 1))
    ++cells;
  EXPECT_EQ(cells, 15u);
  const size_t heads = details.find(">Durchmesser<");
  const size_t minimal = details.find(">minimal<");
  const size_t maximal = details.find(">maximal<");
  ASSERT_NE(heads, std::string::npos);
  // The positions in the text give the row order: header, minimal, maximal.
  EXPECT_LT(details.find(">a_dec_2<"), minimal);
  EXPECT_LT(minimal, maximal);
  int columns = 0;
  SpreadsheetRows rows;
  // false asks for the maximal diameter, so the cells hold the doubled values: -1 x 2 and 0.2 x 2.
  ASSERT_TRUE(exporter->BuildDiameterRow(columns, rows, false));
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 15u);
  EXPECT_EQ(rows[0][2], "-2.00") << "MResult_dec in its own unit";
  EXPECT_EQ(rows[0][11], "0.40") << "M_MotorDec";
  EXPECT_EQ(rows[0][12], "190.986") << "N";

  const std::string summary = Sheet(&CWinderExcelXMLExporter::WriteSummarySheet, *exporter);
  // The whole sheet is compared: the summary is a named worksheet with a table that has no rows.
  EXPECT_EQ(summary,
            "\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n"
            "\t\t</ss:Table>\r\n\t</ss:Worksheet>\r\n");
  const std::string legend = Sheet(&CWinderExcelXMLExporter::WriteLegendSheet, *exporter);
  EXPECT_NE(legend.find("ss:Index=\"1\" ss:Width=\"180\""), std::string::npos);
  EXPECT_NE(legend.find("ss:Index=\"2\" ss:Width=\"500\""), std::string::npos);

  // Without the drive's cache the header row alone.
  m_data.ClearCaches();
  const std::string bare = Sheet(&CWinderExcelXMLExporter::WriteDetailsSheet, *exporter);
  EXPECT_NE(bare.find(">a_dec_2<"), std::string::npos);
  EXPECT_EQ(bare.find(">minimal<"), std::string::npos);
  // Searches for another row after the end of the first one, which shows that the header row is
  // the only one.
  EXPECT_EQ(bare.find("<ss:Row", bare.find("</ss:Row>")), std::string::npos);
  // Without a cache no row is built, but the column count still reads 15.
  EXPECT_FALSE(exporter->BuildDiameterRow(columns, rows, true));
  EXPECT_EQ(columns, 15);
}

}  // namespace
