// CDetailsPresentationTest.cpp - what the details pages reach of this library through the
// installed presentation: the family's workbook, the drive's characteristic lines as CSV and the
// download's name.
//
// The worked drive: one characteristic line "n;Mmax" with the point (1500, 12.5), which the CSV
// writes as "n;Mmax\r\n1500,000000;12,500000\r\n"; the family's one table row holds a phase name
// "A&B<1>", which the workbook carries as "A&amp;B&lt;1&gt;".
#include "results/details/CDetailsPresentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/curves/CCharacteristicCurveTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/IChartCanvas.h"
#include "platform/tests/support/TempFolder.h"
#include "results/export/ARotativeExcelXMLExporter.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

// A rotary exporter with one table row and no summary.
class CPresentationTestExporter : public ARotativeExcelXMLExporter {
public:
  using ARotativeExcelXMLExporter::ARotativeExcelXMLExporter;
  bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override {
    columnCount = 2;
    rows = {{"A&B<1>", "0.5"}};
    return true;
  }
  void WriteSummarySheet(CLunexString& /*out*/) override {}
};

// A family that gives its exporter when told to.
class CPresentationTestAssistent : public CDetailsAssistent {
public:
  int GetExportKind() const override { return 0; }
  ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                             ABaseTechnicalSearchData* searchData,
                                             CBaseController* profileController) override {
    return givesExporter ? new CPresentationTestExporter(drive, filter, searchData, profileController)
                         : nullptr;
  }
  bool givesExporter = true;
};

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CDetailsPresentationTest, TheWorkbookComesFromTheFamilysExporterAndNoneWithoutIt) {
  CTempFolder folder("details-presentation");
  CDrive drive;
  CPresentationTestAssistent assistant;
  assistant.Init(&drive, nullptr, nullptr, nullptr);
  CDetailsPresentation presentation([] { return true; });

  EXPECT_TRUE(presentation.HasWorkbookExporter(assistant));
  const std::string workbook = folder.PathOf("drive.xls");
  ASSERT_TRUE(presentation.ExportWorkbook(assistant, workbook));
  const std::string text = ReadWholeFile(workbook);
  EXPECT_NE(text.find("<ss:Worksheet ss:Name=\"Details\">\r\n"), std::string::npos);
  EXPECT_NE(text.find(">A&amp;B&lt;1&gt;</ss:Data>\r\n"), std::string::npos);
  EXPECT_NE(text.find("<ss:Worksheet ss:Name=\"Legende\">\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 13), "</Workbook>\r\n");

  assistant.givesExporter = false;
  EXPECT_FALSE(presentation.HasWorkbookExporter(assistant));
  const std::string none = folder.PathOf("none.xls");
  EXPECT_FALSE(presentation.ExportWorkbook(assistant, none));
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(CDetailsPresentationTest, TheCsvHoldsTheDrivesCharacteristicLinesAndTheNameItsEnding) {
  CTempFolder folder("details-presentation");
  CCharacteristicCurveTable curves;
  curves.AddName("n");
  curves.AddName("Mmax");
  curves.AddPoint({{1500, 12.5, 0, 0, 0, 0}});
  CDrive drive;
  drive.SetCharacteristicCurvesIfEmpty(curves);
  CPresentationTestAssistent assistant;
  assistant.Init(&drive, nullptr, nullptr, nullptr);
  CDetailsPresentation presentation({});

  const std::string csv = folder.PathOf("lines.csv");
  ASSERT_TRUE(presentation.WriteCharacteristicLinesCsv(drive, csv));
  EXPECT_EQ(ReadWholeFile(csv), "n;Mmax\r\n1500,000000;12,500000\r\n");
  EXPECT_FALSE(presentation.WriteCharacteristicLinesCsv(drive, folder.PathOf("no-such-folder/lines.csv")));

  // Without a function that reads the setting, the detailed printout is not allowed.
  EXPECT_FALSE(presentation.IsDetailedPrintoutAllowed());
  for (const char* ending : {"csv", "xls"}) {
    SCOPED_TRACE(ending);
    const std::string name = presentation.GetExportFileName(assistant, ending);
    EXPECT_EQ(name.substr(name.size() - 4), std::string(".") + ending);
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos);
  }
}

TEST(CDetailsPresentationTest, EachFamilysLegendLabelsItsOwnCurvesAndPoints) {
  // Five rows on a 200-pixel rectangle: the three curves, the effective and the working point.
  const struct {
    EDetailsLegend legend;
    const char* firstCurve;
    const char* effectivePoint;
  } cases[] = {
      {EDetailsLegend::Rotative, "IDC_CURVE_MMAX_LABEL", "IDC_EFF_POINT_LABEL"},
      {EDetailsLegend::Linear, "IDC_CURVE_FMAX_LABEL", "IDC_EFF_POINT_FORCE_LABEL"},
      {EDetailsLegend::MainSpindle, "IDC_CURVE_MMAX_LABEL", "IDC_EFF_POINT_LABEL"},
      {EDetailsLegend::S1, "IDC_CURVE_MKZ10_LABEL", "IDC_EFF_POINT_LABEL"},
  };
  CDetailsPresentation presentation({});
  for (const auto& row : cases) {
    SCOPED_TRACE(row.firstCurve);
    CRecordingChartCanvas canvas({0, 0, 120, 200});
    presentation.DrawCurveLegend(row.legend, canvas, {0, 0, 120, 200});
    const std::vector<CLunexString> texts = canvas.GetCalls("TextOut");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "TextOut 30,15 " + std::string(GetAppText(row.firstCurve)));
    EXPECT_EQ(texts[3], "TextOut 30,135 " + std::string(GetAppText(row.effectivePoint)));
    EXPECT_EQ(texts[4], "TextOut 30,175 " + std::string(GetAppText("IDC_WORKING_POINT_LABEL")));
  }
}

}  // namespace
