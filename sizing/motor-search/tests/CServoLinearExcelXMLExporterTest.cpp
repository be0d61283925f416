// CServoLinearExcelXMLExporterTest.cpp - the linear servo workbook: one row of 23 cells per phase
// with each column filled only for its kind of phase and law, braking forces as "-" and the
// magnitude, the 36-high header row, the summary with its units and the linear legend.
#include "motor-search/types/servo-linear/CServoLinearExcelXMLExporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "profiles/editor/CStandardLinearController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/CServoLinearFilter.h"

namespace servo_linear_workbook_test {

// The legend rows of one kind; the kind asked for is kept.
class CLegendData : public CTestBrakeData {
public:
  // Replaces the caller's legend by one known row and notes the type it was asked for, so that the
  // test can check both the question and the use of the answer.
  bool ReadDetailExportLegend(LegendRows& legend, const CLunexString& exportType) override {
    asked = exportType.c_str();
    legend = {{"F_result", "resulting force"}};
    return true;
  }
  std::string asked;
};

// Goes on one character after each hit, so overlapping hits count as well: "aa" is found twice in
// "aaa". The texts searched for here cannot overlap themselves.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test starts without a cache; AddThreePhases adds it where phases are needed. The exporters
// are made anew for each call on the same drive, filter and data.
class CServoLinearExcelXMLExporterTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // Forces are printed with one decimal, speeds and accelerations with up to six digits. This is
    // why the expected cells read "101.0" for a force but "60" for a speed.
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('33', 'N');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('20', 'm/s');
INSERT INTO UNIT_FORMATTING VALUES ('33', '%.1lf');
INSERT INTO UNIT_FORMATTING VALUES ('21', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('20', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('81', '%.6lg');
)"));
    ASSERT_GT(m_labels->Load(""), 0);
    ASSERT_TRUE(m_labels->SetLanguage("EN"));
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    m_drive.SetString("Motor", "YVN150A-1234");
    m_drive.SetCacheDataId("L-KEY");
    // Made after the unit tables, so that its values convert.
    m_data = std::make_unique<CLinearDriveTechnicalSearchData>();
    m_data->averageSpeed.SetValue("20", 0.5);
    m_data->maxSpeed.SetValue("20", 1);
    m_data->GetTotalTime().SetValue("16", 1.5);
  }
  // A higher-order acceleration that starts braking, a constant speed and a linear braking,
  // every value of phase p and field f distinct (p · 100 + f).
  void AddThreePhases() {
    // Type and law of the three phases. The law texts reach the last column, but which columns are
    // filled also hangs on the flag higherOrderLaw, which is set apart from them below.
    const char* kinds[][2] = {
        {"ACCELERATE", "LAW_POLYNOM_5"}, {"CONSTANT", "LAW_LINEAR"}, {"BRAKE", "LAW_LINEAR"}};
    m_cache = new CLinearDriveTechnicalSearchDataCache();
    m_cache->fEff.SetValue("33", 400);
    m_cache->fPeak.SetValue("33", 900);
    // From here on m_data owns the cache, and m_cache is merely a way to reach it. The key is the
    // one the drive got in SetUp.
    m_data->AddCache("L-KEY", m_cache);
    // Each round adds one entry to the phase table and one to the cache. The two lists belong
    // together by position, so they need the same length and order.
    for (int p = 0; p < 3; ++p) {
      CPhaseTechnicalValues values;
      values.SetPhaseInfo(std::string("P").append(std::to_string(p)), kinds[p][0], true, kinds[p][1]);
      values.higherOrderLaw = p == 0;
      m_data->GetPhaseTable().push_back(values);
      CLinearDriveTechnicalSearchDataCachePhaseData& motor = m_cache->AddPhaseData();
      motor.higherOrderLaw = p == 0;
      // The first phase starts at 100, the second at 200 and the third at 300. A wrong cell thus
      // tells by its number which phase and which field it came from.
      const double base = (p + 1) * 100;
      // The position in this array is the last digit of the value: the friction force stands at
      // index 6, so the second phase has 206. Reordering the entries changes the expected cells of
      // the column test.
      CQNTechvalue* forces[] = {&motor.fResultMaxBegin,       &motor.fResultMaxEnd, &motor.fResultEffEnd,
                                &motor.fResultMaxBeginMaxAcc, &motor.fAccMaxEnd,    &motor.fAccEffEnd,
                                &motor.fFrictionEnd,          &motor.fWeightEnd,    &motor.fFeedEnd};
      for (int f = 0; f < 9; ++f) forces[f]->SetValue("33", base + f);
      motor.phaseTime.SetValue("16", base + 10);
      motor.speedBegin.SetValue("20", p + 1);
      motor.speedEnd.SetValue("20", p + 2);
      motor.averageSpeed.SetValue("20", p + 1.5);
      motor.accMax.SetValue("81", base + 11);
      motor.accMaxEnd.SetValue("81", base + 12);
      motor.accEffEnd.SetValue("81", base + 13);
      // False just for the first phase, whose begin force is therefore shown with a minus.
      motor.positiveMaxBegin = p != 0;
    }
  }
  // Starts with a stale row to prove that the exporter empties the list, also when it returns
  // false. The column count is expected to be 23 in both cases.
  SpreadsheetRows Rows(bool expected = true) {
    CServoLinearExcelXMLExporter exporter(&m_drive, &m_filter, m_data.get(), nullptr);
    int columns = 0;
    SpreadsheetRows rows{{"stale"}};
    EXPECT_EQ(exporter.GetTableRows(columns, rows), expected);
    EXPECT_EQ(columns, 23);
    return rows;
  }
  std::string Summary() {
    CServoLinearExcelXMLExporter exporter(&m_drive, &m_filter, m_data.get(), nullptr);
    CLunexString out;
    exporter.WriteSummarySheet(out);
    return out.c_str();
  }
  // A lone "-" marks a cell that does not apply. A negative force also begins with a minus but has
  // digits after it, so it counts as filled.
  static std::set<int> FilledColumns(const SpreadsheetRow& row) {
    std::set<int> filled;
    for (size_t i = 0; i < row.size(); ++i)
      if (row[i] != "-") filled.insert(static_cast<int>(i));
    return filled;
  }

  CDrive m_drive;
  CServoLinearFilter m_filter;
  std::unique_ptr<CLinearDriveTechnicalSearchData> m_data;
  CLinearDriveTechnicalSearchDataCache* m_cache = nullptr;  // owned by m_data
};

// Checks first which columns are filled per phase, then the values in them. The three phases share
// thirteen columns; the acceleration of higher order adds six, the linear braking adds one and the
// constant speed none.
TEST_F(CServoLinearExcelXMLExporterTest, EachPhaseKindFillsItsOwnColumns) {
  AddThreePhases();
  const SpreadsheetRows rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (const SpreadsheetRow& row : rows) ASSERT_EQ(row.size(), 23u);
  const std::set<int> always = {0, 1, 2, 3, 9, 10, 11, 15, 16, 17, 18, 19, 22};
  // Takes its set by value, so the columns common to the phases can be merged in without changing
  // the shared set.
  const auto with = [&always](std::set<int> extra) {
    extra.insert(always.begin(), always.end());
    return extra;
  };
  EXPECT_EQ(FilledColumns(rows[0]), with({4, 5, 7, 8, 20, 21}));
  EXPECT_EQ(FilledColumns(rows[1]), always);
  EXPECT_EQ(FilledColumns(rows[2]), with({12}));

  const SpreadsheetRow& higher = rows[0];
  EXPECT_EQ(higher[0], m_data->GetPhaseTable()[0].info.GetTypeDirectionNameText());
  EXPECT_EQ(higher[2], "-100.0") << "a braking begin force";
  EXPECT_EQ(higher[3], "101.0");
  // This force has no sign of its own: 103 gets its minus from the flag of the begin force, just
  // as the 100 did.
  EXPECT_EQ(higher[5], "-103.0") << "signed by the begin force";
  EXPECT_EQ(higher[7], "104.0");
  EXPECT_EQ(higher[8], "105.0");
  // The begin speed of the first phase is 1 m/s, shown as 60.
  EXPECT_EQ(higher[15], "60") << "m/min";
  EXPECT_EQ(higher[20], higher[19]);
  EXPECT_EQ(higher[22], m_data->GetPhaseTable()[0].info.GetLawText());
  const SpreadsheetRow& constant = rows[1];
  EXPECT_EQ(constant[1], "210");
  EXPECT_EQ(constant[2], "200.0");
  EXPECT_EQ(constant[9], "206.0");   // friction
  EXPECT_EQ(constant[10], "207.0");  // weight
  EXPECT_EQ(constant[11], "208.0");  // feed
  EXPECT_EQ(constant[18], "211");
  // The same field, fAccMaxEnd, that the accelerating phase shows in column 7 as 104 goes to
  // column 12 for a braking phase.
  EXPECT_EQ(rows[2][12], "304.0");
}

// Compares the raw text including tabs and line ends, so a change of the indentation fails here as
// well.
TEST_F(CServoLinearExcelXMLExporterTest, TheHeaderRowHasTheTwentyThreeTitles) {
  AddThreePhases();
  CServoLinearExcelXMLExporter exporter(&m_drive, &m_filter, m_data.get(), nullptr);
  CLunexString header;
  exporter.WriteTableHeader(header);
  const std::string text = header.c_str();
  EXPECT_EQ(text.find("\t\t<ss:Row ss:Height=\"36\">\r\n"), 0u);
  EXPECT_EQ(Count(text, "\t\t\t<ss:Cell ss:StyleID=\"Header\">\r\n"), 23u);
  const std::string first =
      "\t\t\t\t<ss:Data ss:Type=\"String\" "
      "xml:space=\"preserve\">Phasentyp,&#10;-richtung,-name</ss:Data>\r\n";
  EXPECT_LT(text.find(first), text.find("Bewegungs-&#10;gesetz"));
  // The closing tag with its two tabs and the line end is 13 characters long, so this checks the
  // very end of the header.
  EXPECT_EQ(text.substr(text.size() - 13), "\t\t</ss:Row>\r\n");
  CLunexString sheet;
  exporter.WriteDetailsSheet(sheet);
  // One header row and three phase rows. Closing tags are not counted, as they have a slash after
  // the bracket.
  EXPECT_EQ(Count(sheet.c_str(), "<ss:Row"), 4u);
}

// Begins before a cache exists: the table call returns false with no rows, and the summary stays
// an empty text. The same calls then get the cache and have to fill the sheets.
TEST_F(CServoLinearExcelXMLExporterTest, SummaryAndLegendAndNothingWithoutCache) {
  EXPECT_TRUE(Rows(false).empty());
  EXPECT_EQ(Summary(), "");
  AddThreePhases();
  const std::string summary = Summary();
  EXPECT_EQ(
      summary.find(
          "\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n"),
      0u);
  for (const char* expected : {">Effective Force<", ">400.0 [N]<", ">Maximum Force<", ">900.0 [N]<",
                               ">v_avg<", ">0.5 [m/s]<", ">v_max<", ">t_all<", ">1.5 [s]<"})
    EXPECT_NE(summary.find(expected), std::string::npos) << expected;

  CStandardLinearController profile;
  // The first exporter gets no profile and leaves the row out; this one gets a profile with the
  // jerk limit switched on and has to show the label and its state.
  profile.SetJerkEnabled(true);
  CServoLinearExcelXMLExporter jerk(&m_drive, &m_filter, m_data.get(), &profile);
  CLunexString withJerk;
  jerk.WriteSummarySheet(withJerk);
  EXPECT_NE(std::string(withJerk.c_str()).find(">Jerk limit<"), std::string::npos);
  EXPECT_NE(std::string(withJerk.c_str()).find(">on<"), std::string::npos);
  EXPECT_EQ(summary.find(">Jerk limit<"), std::string::npos) << "only with an intermediate linear profile";

  CLegendData legend;
  // The legend rows come from a global data object, which is replaced for the one call and put
  // back before the checks, because legend is local to this test.
  SetSelectionApplicationData(&legend);
  CServoLinearExcelXMLExporter exporter(&m_drive, &m_filter, m_data.get(), nullptr);
  CLunexString out;
  exporter.WriteLegendSheet(out);
  SetSelectionApplicationData(&m_brakeData);
  const std::string sheet = out.c_str();
  EXPECT_EQ(legend.asked, "LINEAR");
  EXPECT_NE(sheet.find("\t\t<ss:Column ss:Index=\"1\" ss:Width=\"180\"/>\r\n\t\t<ss:Column ss:Index=\"2\" "
                       "ss:Width=\"500\"/>\r\n"),
            std::string::npos);
  EXPECT_NE(sheet.find(">resulting force<"), std::string::npos);
  EXPECT_EQ(sheet.find("\t<ss:Worksheet ss:Name=\"Legende\">"), 0u);
}

}  // namespace servo_linear_workbook_test
