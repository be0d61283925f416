// CServoRotativeExcelXMLExporterTest.cpp - the rotary servo workbook: one row of 36 cells per
// phase with each column filled only for its kind of phase and law, braking torques as "-" and
// the magnitude, and the summary sheet with its units and the jerk row.
#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "profiles/editor/CStandardLinearController.h"

namespace {

// Holds the exporter's inputs and builds a new exporter for each read, so each one sees the
// members as the test last left them. Until AddThreePhases runs there is neither a phase nor a
// cache.
class CServoRotativeExcelXMLExporterTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    FillServoDrive(m_drive);
    m_data.GetNAvg().SetValue(1200);
    m_data.GetNMax().SetValue(2500);
    m_data.GetTotalTime().SetValue(1.5);
    m_data.MotionProfileFlag() = true;
  }
  // Three phases: a higher-order acceleration, a constant speed and a linear braking, every value
  // of phase p and field f distinct (p * 100 + f); the higher-order phase starts braking.
  void AddThreePhases() {
    const char* kinds[][2] = {
        {"ACCELERATE", "LAW_POLYNOM_5"}, {"CONSTANT", "LAW_LINEAR"}, {"BRAKE", "LAW_LINEAR"}};
    m_cache = new CLinearLoadTechnicalSearchDataCache();
    m_cache->mEff.SetValue(4);
    m_cache->mMax.SetValue(9);
    m_data.AddCache("J-KEY", m_cache);
    for (int p = 0; p < 3; ++p) {
      CPhaseTechnicalValues values;
      std::string name = "P";
      name += std::to_string(p);
      values.SetPhaseInfo(name, kinds[p][0], true, kinds[p][1]);
      // The law flag is set in the phase table and again in the search data below; both have to
      // agree for the same p.
      values.higherOrderLaw = p == 0;
      m_data.GetPhaseTable().push_back(values);
      const double base = (p + 1) * 100;
      CLinearLoadTechnicalSearchDataPhaseData phase;
      phase.higherOrderLaw = p == 0;
      // The position in this array is the f of the value, so reordering it changes the expected
      // numbers: mDecMaxEnd is at 6, which gives 306 in the third phase.
      CQNTechvalue* fields[] = {&phase.phaseTime,    &phase.beginSpeed,   &phase.endSpeed,
                                &phase.averageSpeed, &phase.mAccMaxEnd,   &phase.mAccEffEnd,
                                &phase.mDecMaxEnd,   &phase.mDecEffEnd,   &phase.mFrictEnd,
                                &phase.mwEnd,        &phase.mForceEnd,    &phase.accMaxBegin,
                                &phase.accMaxEnd,    &phase.accEffEnd,    &phase.chainMAccMax,
                                &phase.chainMAccEff, &phase.chainMDecMax, &phase.chainMDecEff};
      // The bound has to match the number of entries in the array above.
      for (int f = 0; f < 18; ++f) fields[f]->SetValue(base + f);
      m_data.AddPhase(phase);
      auto& motor = m_cache->AddPhase();
      CQNTechvalue* cached[] = {&motor.mResultMaxBegin,  &motor.mResultMaxEnd, &motor.mResultEffEnd,
                                &motor.mResultMaxAccEnd, &motor.mMotorAccMax,  &motor.mMotorAccEff,
                                &motor.mMotorDecMax,     &motor.mMotorDecEff};
      // The offset of 50 keeps the motor values, 150 to 157 in the first phase, apart from the
      // load values 100 to 117, so a number in a cell reveals its source.
      for (int f = 0; f < 8; ++f) cached[f]->SetValue(base + 50 + f);
      // The stored torques are positive; the sign comes from these flags, which are false for the
      // first phase alone.
      motor.positiveMaxBegin = p != 0;
      motor.positiveMaxEnd = p != 0;
    }
  }
  SpreadsheetRows Rows(bool expected = true) {
    CServoRotativeExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, m_profile);
    int columns = 0;
    // The leftover row shows that the exporter empties the list, also when it returns false.
    SpreadsheetRows rows{{"stale"}};
    EXPECT_EQ(exporter.GetTableRows(columns, rows), expected);
    // The column count is expected even when there are no rows.
    EXPECT_EQ(columns, 36);
    return rows;
  }
  CLunexString Summary() {
    CServoRotativeExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, m_profile);
    CLunexString out;
    exporter.WriteSummarySheet(out);
    return out;
  }
  // The columns (from 1) of the row that do not hold "-".
  static std::set<int> FilledColumns(const SpreadsheetRow& row) {
    std::set<int> filled;
    for (size_t i = 0; i < row.size(); ++i) {
      // The sets count columns from 1 while the rows are indexed from 0, so column 6 here is
      // higher[5] in the checks.
      if (row[i] != "-") filled.insert(static_cast<int>(i) + 1);
    }
    return filled;
  }

  CDrive m_drive;
  CServoRotativeFilter m_filter;
  CLinearLoadTechnicalSearchData m_data;
  CLinearLoadTechnicalSearchDataCache* m_cache = nullptr;
  CBaseController* m_profile = nullptr;
};

TEST_F(CServoRotativeExcelXMLExporterTest, EachPhaseKindFillsItsOwnColumns) {
  AddThreePhases();
  const SpreadsheetRows rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (const SpreadsheetRow& row : rows) ASSERT_EQ(row.size(), 36u);
  // Thirteen columns that each of the three phases fills, whatever its kind and law.
  const std::set<int> always = {1, 2, 3, 4, 10, 11, 12, 29, 30, 31, 32, 33, 36};
  // Takes the extra columns by value and adds the common ones to that copy, so "always" stays
  // unchanged for the next row.
  const auto with = [&always](std::set<int> extra) {
    extra.insert(always.begin(), always.end());
    return extra;
  };
  EXPECT_EQ(FilledColumns(rows[0]), with({5, 6, 8, 9, 15, 16, 18, 19, 34, 35}));
  // A constant speed adds no column of its own.
  EXPECT_EQ(FilledColumns(rows[1]), always);
  EXPECT_EQ(FilledColumns(rows[2]), with({20, 23, 26}));

  const SpreadsheetRow& higher = rows[0];
  // Braking at both ends: "-" and the magnitude; column 6 takes the end torque's flag.
  EXPECT_EQ(higher[2], "-150.00");
  EXPECT_EQ(higher[3], "-151.00");
  // Stays without a sign although both flags are false: the effective torque does not follow them.
  EXPECT_EQ(higher[4], "152.00");
  EXPECT_EQ(higher[5], "-153.00");
  EXPECT_EQ(higher[7], "104.00");   // MAccMaxEnd
  EXPECT_EQ(higher[8], "105.00");   // MAccEffEnd
  EXPECT_EQ(higher[14], "114.00");  // connection elements
  EXPECT_EQ(higher[17], "154.00");  // the motor's own torque
  // Columns 33 and 34 show the same text in the higher-order phase; the linear phases leave 34 at
  // "-".
  EXPECT_EQ(higher[33], higher[32]);
  // Field 13, accEffEnd, written without decimals, unlike the torques.
  EXPECT_EQ(higher[34], "113");
  EXPECT_EQ(higher[35], m_data.GetPhaseTable()[0].info.GetLawText());
  EXPECT_EQ(higher[0], m_data.GetPhaseTable()[0].info.GetTypeDirectionNameText());

  const SpreadsheetRow& constant = rows[1];
  EXPECT_EQ(constant[1], "200");
  EXPECT_EQ(constant[2], "250.00");
  EXPECT_EQ(constant[9], "208.00");
  EXPECT_EQ(constant[10], "209.00");
  EXPECT_EQ(constant[11], "210.00");
  EXPECT_EQ(constant[12], "-");

  const SpreadsheetRow& braking = rows[2];
  // The three braking columns come from different sources: 306 is the load's mDecMaxEnd, 316 the
  // chain's chainMDecMax and 356, which is 300 + 50 + 6, the motor's mMotorDecMax.
  EXPECT_EQ(braking[19], "306.00");
  EXPECT_EQ(braking[22], "316.00");
  EXPECT_EQ(braking[25], "356.00");
}

TEST_F(CServoRotativeExcelXMLExporterTest, TheDetailsSheetHasTheHeaderRowAndOneRowPerPhase) {
  AddThreePhases();
  CServoRotativeExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, m_profile);
  CLunexString sheet;
  exporter.WriteDetailsSheet(sheet);
  const std::string text = sheet.c_str();
  const auto count = [&text](const std::string& what) {
    size_t n = 0;
    // Goes on one character after each hit, so the loop ends once the last match is passed.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\t\t<ss:Row ss:Height=\"45\">\r\n"), 1u);
  // The header and three phases; the height 45 above belongs to the header alone.
  EXPECT_EQ(count("<ss:Row"), 4u);
  EXPECT_EQ(count("<ss:Cell"), 4u * 36u);
  EXPECT_NE(text.find("-150.00"), std::string::npos);
}

TEST_F(CServoRotativeExcelXMLExporterTest, WithoutCacheNoRowsAndNoSummaryAndACacheWithoutPhasesOneEmptyRow) {
  EXPECT_TRUE(Rows(false).empty());
  EXPECT_EQ(Summary(), "");
  m_data.AddCache("J-KEY", new CLinearLoadTechnicalSearchDataCache());
  // Also an empty list, but with true: the return value separates a cache without phases from no
  // cache. The sheet then shows a "-" row.
  EXPECT_TRUE(Rows(true).empty());
  CServoRotativeExcelXMLExporter exporter(&m_drive, &m_filter, &m_data, m_profile);
  CLunexString sheet;
  exporter.WriteDetailsSheet(sheet);
  EXPECT_NE(std::string(sheet.c_str())
                .find("\t\t<ss:Row ss:Height=\"15\">\r\n\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data "
                      "ss:Type=\"String\">-</ss:Data>\r\n"),
            std::string::npos);
}

TEST_F(CServoRotativeExcelXMLExporterTest, SummaryValuesWithUnitsAndTheJerkRowOfAnIntermediateProfile) {
  AddThreePhases();
  // Rebuilds a summary row down to its tabs and line ends, because the whole sheet is compared as
  // one string.
  const auto row = [](const char* label, const char* value) {
    return std::string("\t\t<ss:Row>\r\n\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\">") + label +
           "</ss:Data>\r\n\t\t\t</ss:Cell>\r\n\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\">" +
           value + "</ss:Data>\r\n\t\t\t</ss:Cell>\r\n\t\t</ss:Row>\r\n";
  };
  const std::string head =
      "\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n";
  // The two torques come from the cache with two decimals; speeds and time come from SetUp and
  // keep their digits.
  const std::string rows = row("Effective Moment", "4.00 [Nm]") + row("Maximum Moment", "9.00 [Nm]") +
                           row("n_avg", "1200 [1/min]") + row("n_max", "2500 [1/min]") +
                           row("t_all", "1.5 [s]");
  const std::string tail = "\t\t</ss:Table>\r\n\t</ss:Worksheet>\r\n";
  EXPECT_EQ(std::string(Summary().c_str()), head + rows + tail);

  CStandardLinearController profile;
  profile.SetJerkEnabled(true);
  m_profile = &profile;
  // The jerk row follows the total time and needs a profile with jerk enabled; the comparison
  // above, with a null profile, has none.
  EXPECT_EQ(std::string(Summary().c_str()), head + rows + row("Jerk limit", "on") + tail);
  // The profile is local to this test, so the member must not keep its address.
  m_profile = nullptr;
}

}  // namespace
