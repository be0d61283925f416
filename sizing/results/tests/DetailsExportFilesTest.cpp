// DetailsExportFilesTest.cpp - the characteristic-line CSV and the default export names.
//
// The CSV lines are the published format worked by hand: names joined by ";", per row the first
// min(names, 6) values in "%f" with "," for ".", CR LF after every line.
#include "results/export/DetailsExportFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/FileUtil.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/data/CDrive.h"

namespace {

// Checks the CSV writer by reading each written file back as text, and the default file names by
// building them for several drives at one fixed time. Expected results are literal strings, so a
// changed separator, precision, line end or order of the name parts shows up as a difference. The
// two halves meet at the end of the second test, where a generated name is handed to the CSV
// writer to prove that it stays one path component.
CCharacteristicCurveTable MakeCurveTable(const std::vector<const char*>& names,
                                         const std::vector<CharacteristicPoint>& points) {
  CCharacteristicCurveTable table;
  for (const char* name : names) table.AddName(name);
  for (const CharacteristicPoint& point : points) table.AddPoint(point);
  return table;
}

// 28 December 2026, 03:13 local time.
std::tm ExportTime() {
  std::tm time{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December; the fields left out stay zero.
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 28;
  time.tm_hour = 3;
  time.tm_min = 13;
  return time;
}

}  // namespace

TEST(DetailsExportFilesTest, CsvLinesOfTheCharacteristicTable) {
  // With seven names and six values the header keeps all seven names while the row ends after
  // 5,250000. With no names min(0, 6) is 0, so the header and both points each leave a bare CR LF,
  // three in all.
  const struct {
    const char* name;
    CCharacteristicCurveTable table;
    const char* expected;
  } cases[] = {
      {"two columns", MakeCurveTable({"n", "Mmax"}, {{{1500, 12.5}}}), "n;Mmax\r\n1500,000000;12,500000\r\n"},
      {"seven names, six values",
       MakeCurveTable({"n", "Mmax", "Mkb", "Mcont", "P", "Pmax", "extra"}, {{{0, 1, 2, 3, 4, 5.25}}}),
       "n;Mmax;Mkb;Mcont;P;Pmax;extra\r\n0,000000;1,000000;2,000000;3,000000;4,000000;5,250000\r\n"},
      {"no names", MakeCurveTable({}, {{{1, 2}}, {{3, 4}}}), "\r\n\r\n\r\n"},
      {"negative value", MakeCurveTable({"n"}, {{{-0.5}}}), "n\r\n-0,500000\r\n"},
  };
  CTempFolder folder("results-csv");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // All cases write the same path, so the comparison also requires that a write replaces the
    // earlier contents instead of appending to them.
    const std::string file = folder.PathOf("lines.csv");
    ASSERT_TRUE(WriteCharacteristicLinesCsv(row.table, file));
    CLunexString written;
    ASSERT_TRUE(ReadTextFile(file, written));
    EXPECT_EQ(written, row.expected);
  }
  // A plain file stands where the path needs a folder, so the CSV cannot be created and the writer
  // must report it.
  ASSERT_TRUE(WriteTextFile("x", folder.PathOf("plain")));
  EXPECT_FALSE(WriteCharacteristicLinesCsv(cases[0].table, folder.PathOf("plain/lines.csv")));
}

TEST(DetailsExportFilesTest, DefaultNamesFromTypeCodesAndTime) {
  CDrive drive;
  drive.SetString("Motor", "1FK7042-5AF71");
  drive.SetString("Regelgeraet", "6SL3120");
  // Copied before SetUIMotor, so both drives share their type codes and differ only in the
  // displayed motor, which then replaces "Motor" in the name.
  CDrive displayed(drive);
  displayed.SetUIMotor("1FK7042-5AF71-1AB0");
  CDrive hostile;
  // Dots stay, while slash, blank and backslash each become "_", which gives ".._M_1_2_x".
  hostile.SetString("Motor", "../M 1/2\\x");
  hostile.SetString("Regelgeraet", "C:&<ä>");
  // The simulated drive gets both codes, so their absence from the workbook name comes from the
  // simulation and not from empty fields; the CSV name keeps them.
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  simulated->SetString("Motor", "SIM");
  simulated->SetString("Regelgeraet", "CTRL");

  const struct {
    const char* name;
    const CDrive* drive;
    EDetailsExportFile file;
    const char* expected;
  } cases[] = {
      {"workbook", &drive, EDetailsExportFile::Workbook, "1FK7042-5AF716SL312020261228_0313.xls"},
      {"csv", &drive, EDetailsExportFile::Csv, "1FK7042-5AF716SL312020261228_0313.csv"},
      {"displayed motor", &displayed, EDetailsExportFile::Workbook,
       "1FK7042-5AF71-1AB06SL312020261228_0313.xls"},
      {"no drive", nullptr, EDetailsExportFile::Workbook, "20261228_0313.xls"},
      {"simulated workbook", simulated.get(), EDetailsExportFile::Workbook, "20261228_0313.xls"},
      {"simulated csv", simulated.get(), EDetailsExportFile::Csv, "SIMCTRL20261228_0313.csv"},
      // "ä" is two bytes in UTF-8.
      {"sanitised", &hostile, EDetailsExportFile::Csv, ".._M_1_2_xC______20261228_0313.csv"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MakeDetailsExportName(row.drive, row.file, ExportTime()), row.expected);
  }

  // A type code with "/" names no sub-folder: the file lands in the folder itself.
  CTempFolder folder("results-name");
  const CLunexString name = MakeDetailsExportName(&hostile, EDetailsExportFile::Csv, ExportTime());
  ASSERT_TRUE(WriteCharacteristicLinesCsv(CCharacteristicCurveTable(), folder.PathOf(name)));
  EXPECT_TRUE(CheckFilePath(folder.PathOf(name), kCheckPathReadable));
  // ".._M_1" is the folder the name would point into if only its second slash still acted as a
  // separator.
  EXPECT_FALSE(CheckDirectoryPath(folder.PathOf(".._M_1"), kCheckPathReadable));

  // Without a given time the digits cannot be predicted, so only the length is compared: 8 for the
  // date, 1 for "_", 4 for the time and 4 for ".csv", 17 in all.
  const CLunexString now = MakeDetailsExportName(nullptr, EDetailsExportFile::Csv);
  EXPECT_EQ(now.size(), std::string("20261228_0313.csv").size()) << now;
}
