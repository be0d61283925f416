// CDrivesTest.cpp - the result list: conversion into drives, the list drives' shared columns, the
// project-file layout, the page table and the lists for script callers.
#include "selection-client/data/CDrives.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

using CDrivesTest = CSelectionClientTest;

constexpr const char* kListPath = "TMP.CLIENT_TEST.RESULTS_LIST";
constexpr const char* kTablePath = "TMP.CLIENT_TEST.TABLE";

// Two drives of a torque list as the library sends them; the second is marked invalid later.
CDrives MakeTorqueList() {
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("ZeilenNummer"), Cell("Kuehlart"), Cell("Motor"), Cell("Mmax")},
      {Cell(int32_t{1}), Cell("IC411"), Cell("MX-4"), Cell(12.5)},
      {Cell(int32_t{2}), Cell("IC416"), Cell("MX-6"), Cell(20.0)},
  });
  CDrives drives;
  EXPECT_TRUE(drives.FromSafeArray(array.Get(), 3, false));
  return drives;
}

std::string TableText(const std::string& key) { return ClientStoreText(std::string(kTablePath) + "." + key); }

// Everything a caller can read of a drive's values, as one text.
std::string ObservedValues(const CDrive& drive) {
  std::ostringstream out;
  for (const char* name : {"ZeilenNummer", "Motor", "Mmax", "Kenn.Linie", "Kenn", "Linie", "Zusatz", "J",
                           "Versorgung", "DRIVE_INVALID", "Motor.Teil", "mmax", "tMMax", "Bremse"}) {
    const CVariant value = drive.GetAttribute(name);
    out << name << '=' << value.GetType() << ':' << value.ToString(-1) << ':' << drive.HasAttribute(name)
        << '\n';
  }
  out << "valid " << drive.IsValid() << ", parallel " << drive.HasParallelMotors() << '\n';
  CCorvaneParameters block;
  drive.ApplyToParameters(block);
  out << block.rowNumber << ' ' << block.GetAdditionalComponent() << ' ' << block.GetAccelerationTime()
      << '\n';
  (void)drive.WriteLongDescription(out, "");
  // GetValues moves a list drive's values into its container; a copy shows them and the drive
  // keeps its slots.
  const CDrive copy(drive);
  for (const auto& [name, value] : copy.GetValues().GetEntries())
    out << name << ' ' << value.GetType() << '\n';
  out << copy.GetAttribute("Mmax").ToString(-1) << copy.HasAttribute("Zusatz") << '\n';
  return out.str();
}

// The calling thread's number locale switched to one with a decimal comma, when the system has
// one; the process locale stays.
class CDrivesCommaLocale {
public:
  CDrivesCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      m_locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
      if (m_locale != nullptr) break;
    }
    if (m_locale != nullptr) m_previous = uselocale(m_locale);
  }
  ~CDrivesCommaLocale() {
    if (m_locale == nullptr) return;
    uselocale(m_previous);
    freelocale(m_locale);
  }
  CDrivesCommaLocale(const CDrivesCommaLocale&) = delete;
  CDrivesCommaLocale& operator=(const CDrivesCommaLocale&) = delete;

private:
  locale_t m_locale = nullptr;
  locale_t m_previous = nullptr;
};

}  // namespace

// Conversions one after the other into one list, each with headers of its own: every drive
// keeps its values under its own list's names, and the names of a list seen before are found
// again.
TEST_F(CDrivesTest, EachConversionTakesTheColumnsOfItsOwnHeaders) {
  const CSafeArrayPtr torqueList = MakeResultArray({
      {Cell("ZeilenNummer"), Cell("Motor"), Cell("Mmax")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell(12.5)},
      {Cell(int32_t{2}), Cell("MX-6"), Cell(20.0)},
  });
  const CSafeArrayPtr otherList = MakeResultArray({
      {Cell("Mkb"), Cell("ZeilenNummer"), Cell("Regelgeraet"), Cell("Motor")},
      {Cell(7.5), Cell(int32_t{3}), Cell("RG-1"), Cell("MX-8")},
  });
  CDrives drives;
  ASSERT_TRUE(drives.FromSafeArray(torqueList.Get(), 5, false));
  ASSERT_TRUE(drives.FromSafeArray(otherList.Get(), 5, true));
  ASSERT_TRUE(drives.FromSafeArray(torqueList.Get(), 5, true));
  ASSERT_EQ(5, drives.GetRowCount());
  const struct {
    const char* motor;
    const char* rowNumber;
    const char* mmax;
    const char* mkb;
    const char* controller;
  } expected[] = {
      {"MX-4", "1", "12.5", "-", nullptr}, {"MX-6", "2", "20", "-", nullptr},
      {"MX-8", "3", "-", "7.5", "RG-1"},   {"MX-4", "1", "12.5", "-", nullptr},
      {"MX-6", "2", "20", "-", nullptr},
  };
  for (int i = 0; i < drives.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *drives.GetDrive(i);
    EXPECT_EQ(expected[i].motor, drive.GetMotor());
    EXPECT_EQ(expected[i].rowNumber, drive.GetAttribute("ZeilenNummer").ToString(-1));
    EXPECT_EQ(expected[i].mmax, drive.GetAttribute("Mmax").ToString(-1));
    EXPECT_EQ(expected[i].mkb, drive.GetAttribute("Mkb").ToString(-1));
    EXPECT_EQ(expected[i].controller != nullptr, drive.HasAttribute("Regelgeraet"));
    if (expected[i].controller != nullptr) {
      EXPECT_EQ(expected[i].controller, drive.GetRegulator());
    }
  }
}

TEST_F(CDrivesTest, ListDrivesAnswerAsDrivesFilledOneValueAtATime) {
  // A repeated column (the later wins) and a cell of a type that is skipped, so the drive lacks
  // that column.
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("ZeilenNummer"), Cell("Motor"), Cell("Mmax"), Cell("Mmax"), Cell("Zusatz"), Cell("J")},
      {Cell(int32_t{4}), Cell("2xMX-4"), Cell(12.5), Cell(13.25), CVariantValue(), Cell(0.5)},
  });
  CDrives drives;
  ASSERT_TRUE(drives.FromSafeArray(array.Get(), 5, false));
  CDrive& listDrive = *drives.GetDrive(0);
  CDrive byName;
  ASSERT_TRUE(ACOMDataArray::FillRowFromSafeArray(drives.Headers(), byName, array.Get(), 5, 1, 6));
  ASSERT_EQ(ObservedValues(listDrive), ObservedValues(byName));
  EXPECT_EQ(listDrive.GetAttribute("Mmax").ToString(-1), "13.25");
  EXPECT_FALSE(listDrive.HasAttribute("Zusatz"));

  const CDrive listCopy(listDrive);
  const CDrive byNameCopy(byName);
  const auto change = [](CDrive& drive) {
    drive.SetString("Mmax", "20");
    drive.SetDouble("Mmax", 21.5);
    drive.SetString("Zusatz", "ZK-1");
    drive.SetString("DRIVE_INVALID", "TRUE");
    drive.SetString("tMMax", "250");
    drive.SetString("Bremse", "B1");
    drive.SetVariant("ZeilenNummer", 9);
  };
  change(listDrive);
  change(byName);
  EXPECT_EQ(ObservedValues(listDrive), ObservedValues(byName));
  EXPECT_EQ(listDrive.GetAttribute("Mmax").ToString(-1), "21.5");
  EXPECT_TRUE(listDrive.IsEqual(&byName));
  EXPECT_TRUE(byName.IsEqual(&listDrive));
  // The copies kept the values they were made with.
  EXPECT_EQ(ObservedValues(listCopy), ObservedValues(byNameCopy));
  EXPECT_EQ(listCopy.GetAttribute("Mmax").ToString(-1), "13.25");
  EXPECT_FALSE(listCopy.IsEqual(&listDrive));

  // Saved and loaded, and after paths in the container, one below a column's name.
  ASSERT_TRUE(listDrive.Save(kListPath));
  CDrive loaded;
  ASSERT_TRUE(loaded.Load(kListPath));
  EXPECT_EQ(ObservedValues(loaded), ObservedValues(byName));
  listDrive.SetString("Motor.Teil", "x");
  listDrive.SetString("Kenn.Linie", "flach");
  byName.SetString("Motor.Teil", "x");
  byName.SetString("Kenn.Linie", "flach");
  EXPECT_EQ(ObservedValues(listDrive), ObservedValues(byName));
}

// Two rows of one list that differ at most in one column compare as the same rows filled by name,
// whose numbers are texts from the start, and their texts read the same afterwards, also when
// the reading thread's locale writes a decimal comma.
TEST_F(CDrivesTest, ListDrivesCompareAndReadTheirNumbersAsTheirTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    CVariantValue first;
    CVariantValue second;
  } cases[] = {
      {Cell(12.5), Cell(12.5)},
      {Cell(12.5), Cell(12.500001)},
      {Cell(12.5), Cell(12.5000000001)},
      {Cell(0.0), Cell(-0.0)},
      {Cell(123456789.0), Cell(123456791.0)},
      {Cell(123456789.0), Cell(123456799.0)},
      {Cell(1.0), Cell(1.0000001)},
      {Cell(9.99999995), Cell(9.9999999)},
      {Cell(9.999999949), Cell(9.99999995)},
      {Cell(1e-310), Cell(1.0000000001e-310)},
      {Cell(1e-310), Cell(2e-310)},
      {Cell(nan), Cell(nan)},
      {Cell(infinity), Cell(infinity)},
      {Cell(infinity), Cell(-infinity)},
      {Cell(1e308), Cell(-1e308)},
      {Cell(1.5f), Cell(1.5)},
      {Cell(1.5), Cell("1.5")},
      {Cell("1.5"), Cell(1.5)},
      {Cell(20.0), Cell("20.0")},
      {Cell(20.0), Cell("20")},
      {Cell(int32_t{20}), Cell(20.0)},
      {Cell("MX-4"), Cell("MX-4")},
      {Cell("MX-4"), Cell("MX-6")},
  };
  for (size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(index);
    const CSafeArrayPtr array = MakeResultArray({
        {Cell("Motor"), Cell("Mmax"), Cell("J"), Cell("Wert")},
        {Cell("MX-4"), cases[index].first, Cell(0.5), Cell(3.25)},
        {Cell("MX-4"), cases[index].second, Cell(0.5), Cell(3.25)},
    });
    CDrives drives;
    ASSERT_TRUE(drives.FromSafeArray(array.Get(), 5, false));
    ASSERT_EQ(drives.GetRowCount(), 2);
    CDrive first, second;
    ASSERT_TRUE(ACOMDataArray::FillRowFromSafeArray(drives.Headers(), first, array.Get(), 5, 1, 4));
    ASSERT_TRUE(ACOMDataArray::FillRowFromSafeArray(drives.Headers(), second, array.Get(), 5, 2, 4));
    const bool equal = first.IsEqual(&second);
    // The one-pass comparison of both ways first, while the numbers are kept without texts.
    EXPECT_EQ(equal && second.IsEqual(&first), drives.GetDrive(0)->IsEqualBothWays(drives.GetDrive(1)));
    EXPECT_EQ(equal, drives.GetDrive(0)->IsEqual(drives.GetDrive(1)));
    EXPECT_EQ(second.IsEqual(&first), drives.GetDrive(1)->IsEqual(drives.GetDrive(0)));
    // Once read, the values compare as before.
    const CDrivesCommaLocale comma;
    EXPECT_EQ(ObservedValues(first), ObservedValues(*drives.GetDrive(0)));
    EXPECT_EQ(ObservedValues(second), ObservedValues(*drives.GetDrive(1)));
    EXPECT_EQ(equal, drives.GetDrive(0)->IsEqual(drives.GetDrive(1)));
  }
}

// The rows a search judges once, told as the full comparison tells them: a row repeats an earlier
// row not repeated itself with the same motor, controller and supply texts when the two drives
// are equal both ways.
std::vector<bool> RepeatedByFullComparison(const CDrives& drives) {
  std::vector<bool> repeated(static_cast<size_t>(drives.GetRowCount()), false);
  for (int i = 0; i < drives.GetRowCount(); ++i) {
    const CDrive& drive = *drives.GetDrive(i);
    for (int j = 0; j < i && !repeated[static_cast<size_t>(i)]; ++j) {
      const CDrive& other = *drives.GetDrive(j);
      if (repeated[static_cast<size_t>(j)] || drive.GetMotor() != other.GetMotor() ||
          drive.GetRegulator() != other.GetRegulator() || drive.GetSupply() != other.GetSupply()) {
        continue;
      }
      repeated[static_cast<size_t>(i)] = drive.IsEqualBothWays(&other);
    }
  }
  return repeated;
}

// A conversion that drops repeats keeps exactly the rows the full comparison of the converted
// list keeps, each drive as it would be, and numbers them as that list does: for cells that
// differ in one column in every way the cells and their converted values can (a row far later
// repeating the first; numbers equal only as texts; a text against a number; lone surrogates,
// which convert alike; the inertia's own number form; the combination's texts; a name twice), also
// under a decimal-comma locale.
TEST_F(CDrivesTest, DroppedRepeatsAreTheRowsTheFullComparisonFinds) {
  const std::u16string loneHigh = u"MX-4\xD800";
  const std::u16string otherLoneHigh = u"MX-4\xDBFF";
  const struct {
    const char* column;
    CVariantValue first;
    CVariantValue second;
  } cases[] = {
      {"Mmax", Cell(12.5), Cell(12.5)},
      {"Mmax", Cell(12.5), Cell(12.500001)},
      {"Mmax", Cell(12.5), Cell(12.5000000001)},
      {"Mmax", Cell(0.0), Cell(-0.0)},
      {"Mmax", Cell(9.999999949), Cell(9.99999995)},
      {"Mmax", Cell(std::numeric_limits<double>::quiet_NaN()),
       Cell(std::numeric_limits<double>::quiet_NaN())},
      {"Mmax", Cell(1.5f), Cell(1.5)},
      {"Mmax", Cell(1.5), Cell("1.5")},
      {"Mmax", Cell(20.0), Cell("20.0")},
      {"Mmax", Cell(int32_t{20}), Cell(20.0)},
      {"Mmax", Cell(int32_t{20}), Cell(int16_t{20})},
      {"Mmax", Cell(int32_t{20}), Cell(int32_t{21})},
      {"Mmax", Cell(true), CVariantValue()},
      {"Mmax", CVariantValue(), Cell(1.0)},
      {"Zusatz", Cell("BR-1"), Cell("BR-1")},
      {"Zusatz", Cell("BR-1"), Cell("BR-2")},
      {"Zusatz", Cell(""), CVariantValue()},
      {"Zusatz", CVariantValue(std::u16string_view(loneHigh)),
       CVariantValue(std::u16string_view(otherLoneHigh))},
      {"J", Cell(0.5), Cell(0.5)},
      {"J", Cell(0.5), Cell(0.500001)},
      {"J", Cell(0.5), Cell(0.50001)},
      {"J", Cell(1e-7), Cell(1.000000001e-7)},
      {"Motor", Cell("MX-4"), Cell("MX-6")},
      {"Motor", CVariantValue(std::u16string_view(loneHigh)),
       CVariantValue(std::u16string_view(otherLoneHigh))},
      {"Motor", Cell("MX-4"), Cell(4.0)},
      {"Wert", Cell(1.0), Cell(2.0)},
  };
  for (const bool commaLocale : {false, true}) {
    for (size_t index = 0; index < std::size(cases); ++index) {
      SCOPED_TRACE(std::to_string(index) + (commaLocale ? " comma" : ""));
      const auto& item = cases[index];
      // In the last case "Wert" twice: the later column's value is the drive's.
      const bool twice = std::string(item.column) == "Wert";
      const std::vector<std::string> names = {
          "ZeilenNummer", "Motor", "Regelgeraet", "Versorgung",           "Zusatz",
          "Mmax",         "J",     "Wert",        twice ? "Wert" : "Rest"};
      std::vector<CVariantValue> headers;
      for (const std::string& name : names) headers.push_back(Cell(name.c_str()));
      const auto row = [&](const CVariantValue* changed, int32_t number, double other) {
        std::vector<CVariantValue> cells = {Cell(number), Cell("MX-4"), Cell("RG-1"),
                                            Cell("DV-1"), Cell("BR-1"), Cell(12.5),
                                            Cell(0.5),    Cell(3.25),   Cell(other)};
        // The first column of the name; the first "Wert" is the one the later overwrites.
        for (size_t column = 0; changed != nullptr && column < names.size(); ++column) {
          if (names[column] == item.column) {
            cells[column] = *changed;
            break;
          }
        }
        return cells;
      };
      std::vector<std::vector<CVariantValue>> rows = {headers, row(&item.first, 1, 0.0)};
      // Other drives between, some repeating each other.
      for (int32_t filler = 0; filler < 6; ++filler) rows.push_back(row(nullptr, 1, 100.0 + filler % 3));
      rows.push_back(row(&item.second, 1, 0.0));
      rows.push_back(row(&item.first, 1, 0.0));
      const CSafeArrayPtr array = MakeResultArray(rows);
      CDrives full;
      ASSERT_TRUE(full.FromSafeArray(array.Get(), 5, false));
      const std::vector<bool> repeated = RepeatedByFullComparison(full);
      std::unique_ptr<CDrivesCommaLocale> comma;
      if (commaLocale) comma = std::make_unique<CDrivesCommaLocale>();
      CDrives dropping;
      dropping.SetDropRepeatedRows(true);
      ASSERT_TRUE(dropping.FromSafeArray(array.Get(), 5, false));
      EXPECT_TRUE(dropping.DroppedRepeatedRows());
      ASSERT_EQ(dropping.GetAnswerRowCount(), full.GetRowCount());
      std::vector<int> kept;
      for (int i = 0; i < full.GetRowCount(); ++i) {
        if (!repeated[static_cast<size_t>(i)]) kept.push_back(i);
      }
      ASSERT_EQ(dropping.GetAnswerRowsOfKeptDrives(), kept);
      ASSERT_EQ(dropping.GetRowCount(), static_cast<int>(kept.size()));
      for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(ObservedValues(*dropping.GetDrive(static_cast<int>(k))),
                  ObservedValues(*full.GetDrive(kept[k])));
      // With the array readable later the drives are converted when asked for, as they would be.
      CDrives later;
      later.SetDropRepeatedRows(true);
      later.SetTableStays(true);
      ASSERT_TRUE(later.FromSafeArray(array.Get(), 5, false));
      EXPECT_EQ(later.GetAnswerRowsOfKeptDrives(), kept);
      ASSERT_EQ(later.GetKeptDriveCount(), static_cast<int>(kept.size()));
      EXPECT_EQ(later.GetRowCount(), 0);
      ASSERT_NE(later.GetKeptDrive(1), nullptr);
      EXPECT_EQ(later.GetRowCount(), 2);
      for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(ObservedValues(*later.GetKeptDrive(static_cast<int>(k))),
                  ObservedValues(*full.GetDrive(kept[k])));
      EXPECT_EQ(later.GetKeptDrive(static_cast<int>(kept.size())), nullptr);
      later.ForgetAnswerTable();
      EXPECT_EQ(later.GetKeptDriveCount(), static_cast<int>(kept.size()));
    }
  }
}

TEST_F(CDrivesTest, ListDrivesStartWithDCBusValuesOfTheirOwn) {
  CDrives drives = MakeTorqueList();
  ASSERT_EQ(drives.GetRowCount(), 2);
  CDrive byName;
  const auto described = [](const CDCBusValues& values) {
    std::ostringstream out;
    (void)values.WriteXML("", out);
    return out.str();
  };
  // The values' units and their texts are those of a drive made by itself; a change to one
  // drive's values is its own, also against a copy made before the values were first used.
  const CDrive copyBefore(*drives.GetDrive(0));
  drives.GetDrive(0)->GetDCBusValues().pCont.SetValue(1250.0);
  EXPECT_EQ(copyBefore.GetDCBusValues().pCont.GetValue("49"), -1.0);
  byName.GetDCBusValues().pCont.SetValue(1250.0);
  EXPECT_EQ(described(drives.GetDrive(0)->GetDCBusValues()), described(byName.GetDCBusValues()));
  EXPECT_EQ(drives.GetDrive(1)->GetDCBusValues().pCont.GetValue("49"), -1.0);
  EXPECT_EQ(described(drives.GetDrive(1)->GetDCBusValues()), described(CDrive().GetDCBusValues()));
}

TEST_F(CDrivesTest, WriteTableShowsUtilisationThenTheColumnsWithoutTheRowNumber) {
  CDrives drives = MakeTorqueList();
  ASSERT_EQ(drives.GetRowCount(), 2);
  drives.GetDrive(0)->SetUtilizationFactors(61.255, 93.5);
  drives.GetDrive(0)->GetSettings().cooling = 2;
  drives.GetDrive(0)->SetUIMotor("MX-4-B");
  drives.GetDrive(1)->SetString("DRIVE_INVALID", "true");
  drives.InsertFront(CDrive::CreateSimulatedDrive());
  ASSERT_TRUE(CQNSStore::SetString(std::string(kTablePath) + ".STALE", "x"));

  drives.WriteTable(kTablePath, false);
  EXPECT_FALSE(CQNSStore::Exists(std::string(kTablePath) + ".STALE"));
  const char* const titles[][2] = {
      {"Torque use S1", "Continuous torque in %"},
      {"Torque use peak", "Peak torque in %"},
      {"Cooling", "Click to sort"},
      {"Motor type", "Click to sort"},
      {"Mmax", "Click to sort"},
  };
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const std::string header = "HEADER[" + std::to_string(n) + "].";
    EXPECT_EQ(TableText(header + "TITLE"), titles[n][0]);
    EXPECT_EQ(TableText(header + "TOOLTIP"), titles[n][1]);
  }
  EXPECT_FALSE(CQNSStore::Exists(std::string(kTablePath) + ".HEADER[5]"));

  const char* const rows[][5] = {
      {"-", "-", "0", "without", "-"},  // the simulated drive has no motor and no utilisation
      {"61.26", "93.50", "2", "MX-4-B", "12.5"},
      {"0.00", "0.00", "0", "MX-6", "20"},
  };
  const char* const styles[] = {"", "", "DriveInvalid"};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const std::string row = "DRIVES[" + std::to_string(j) + "].";
    EXPECT_TRUE(CQNSStore::Exists(std::string(kTablePath) + "." + row + "userdata"));
    EXPECT_EQ(TableText(row + "style"), styles[j]);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(TableText(row + "ATTRIBUTE[" + std::to_string(k) + "]"), rows[j][k]) << k;
    EXPECT_FALSE(CQNSStore::Exists(std::string(kTablePath) + "." + row + "ATTRIBUTE[5]"));
  }

  // Script callers get the same texts.
  CLunexStringList shownTitles;
  drives.WriteHeaders(drives.Headers(), shownTitles, false);
  ASSERT_EQ(shownTitles.GetSize(), 5);
  EXPECT_EQ(shownTitles.GetAt(2), "Cooling");
  std::vector<CLunexStringList> shownRows;
  drives.WriteRows(shownRows, true);
  ASSERT_EQ(shownRows.size(), 3u);
  ASSERT_EQ(shownRows[1].GetSize(), 3);
  EXPECT_EQ(shownRows[1].GetAt(1), "MX-4-B");
}

TEST_F(CDrivesTest, WriteTableOfALinearListShowsForceUtilisation) {
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("Motor"), Cell("Fmax"), Cell("vFmax")},
      {Cell("LM-1"), Cell(800.0), Cell(2.5)},
  });
  CDrives drives;
  ASSERT_TRUE(drives.FromSafeArray(array.Get(), 7, false));
  drives.WriteTable(kTablePath, false);
  EXPECT_EQ(TableText("HEADER[0].TITLE"), "Force use S1");
  EXPECT_EQ(TableText("HEADER[1].TOOLTIP"), "Peak force in %");
  EXPECT_EQ(TableText("HEADER[3].TITLE"), "Peak force");
  // Without utilisation the columns start at 0.
  drives.WriteTable(kTablePath, true);
  EXPECT_EQ(TableText("HEADER[0].TITLE"), "Motor type");
  EXPECT_EQ(TableText("DRIVES[0].ATTRIBUTE[2]"), "2.5");
  EXPECT_FALSE(CQNSStore::Exists(std::string(kTablePath) + ".HEADER[3]"));
  // An empty list writes nothing.
  CDrives empty;
  empty.WriteTable(kTablePath, false);
  EXPECT_FALSE(CQNSStore::Exists(kTablePath));
}

TEST_F(CDrivesTest, SaveAndLoadKeepTheDrivesAndTheirCount) {
  const CDrives drives = MakeTorqueList();
  ASSERT_TRUE(drives.Save(kListPath));
  int count = 0;
  ASSERT_TRUE(CQNSStore::GetInt(std::string(kListPath) + ".RESULT_ARRAY_SIZE", count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ClientStoreText(std::string(kListPath) + ".HEADERS.HEADER[3]"), "Mmax");
  CDrives loaded;
  ASSERT_TRUE(loaded.Load(kListPath));
  ASSERT_EQ(loaded.GetRowCount(), 2);
  EXPECT_EQ(loaded.Headers().GetSize(), 4);
  EXPECT_TRUE(loaded.GetDrive(1)->IsEqual(drives.GetDrive(1)));
  EXPECT_EQ(loaded.GetDrive(1)->GetListType(), 3);
}

TEST_F(CDrivesTest, LoadReportsListsWithoutDrives) {
  // A row that is no drive is counted but not written, so nothing loads.
  CWorkingPointsData points;
  points.Append(new CWorkingPointData());
  CDrives mixed;
  mixed.AppendClones(points);
  ASSERT_TRUE(mixed.Save(kListPath));
  int count = 0;
  ASSERT_TRUE(CQNSStore::GetInt(std::string(kListPath) + ".RESULT_ARRAY_SIZE", count));
  EXPECT_EQ(count, 1);
  CDrives loaded = MakeTorqueList();
  EXPECT_FALSE(loaded.Load(kListPath));
  EXPECT_EQ(loaded.GetRowCount(), 0);

  // Zero rows: the headers come back, the answer is false.
  CDrives headersOnly = MakeTorqueList();
  ASSERT_TRUE(headersOnly.TruncateTo(0));
  (void)CQNSStore::Remove(kListPath);
  ASSERT_TRUE(headersOnly.Save(kListPath));
  EXPECT_FALSE(loaded.Load(kListPath));
  EXPECT_EQ(loaded.Headers().GetSize(), 4);

  // Nothing saved there: an empty list, and true.
  EXPECT_TRUE(loaded.Load("TMP.CLIENT_TEST.NOTHING"));
  EXPECT_EQ(loaded.Headers().GetSize(), 0);
}

// Drives of one conversion share their columns, and their comparison goes slot by slot: drives
// that differ in one cell, in a cell one of them lacks, or in a value only one of them carries
// beside the columns are not equal; equal rows are, both ways.
TEST_F(CDrivesTest, DrivesOfOneConversionAreEqualExactlyWhenEveryValueIs) {
  const CSafeArrayPtr array = MakeResultArray({
      {Cell("ZeilenNummer"), Cell("Motor"), Cell("Regelgeraet"), Cell("Mmax"), Cell("tMmax")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.5), Cell("400")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.5), Cell("400")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.5), Cell("3000")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.6), Cell("400")},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.5), CVariantValue()},
      {Cell(int32_t{1}), Cell("MX-4"), Cell("RG-1"), Cell(12.5), Cell("400")},
  });
  CDrives drives;
  ASSERT_TRUE(drives.FromSafeArray(array.Get(), 5, false));
  ASSERT_EQ(6, drives.GetRowCount());
  drives.GetDrive(5)->SetString("Extra", "only here");
  // Row by row whether drive i equals drive j (IsEqual asks for every value of i in j).
  const bool expected[6][6] = {
      {true, true, false, false, false, true},   {true, true, false, false, false, true},
      {false, false, true, false, false, false}, {false, false, false, true, false, false},
      {true, true, true, false, true, true},     {false, false, false, false, false, true},
  };
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      SCOPED_TRACE(std::to_string(i) + " in " + std::to_string(j));
      EXPECT_EQ(expected[i][j], drives.GetDrive(i)->IsEqual(drives.GetDrive(j)));
      // A copy keeps the slots but is no drive of the conversion: it compares by name, alike.
      const CDrive copy(*drives.GetDrive(j));
      EXPECT_EQ(expected[i][j], drives.GetDrive(i)->IsEqual(&copy));
      // Both ways in one pass, for drives of the conversion and by name.
      EXPECT_EQ(expected[i][j] && expected[j][i], drives.GetDrive(i)->IsEqualBothWays(drives.GetDrive(j)));
      EXPECT_EQ(expected[i][j] && expected[j][i], drives.GetDrive(i)->IsEqualBothWays(&copy));
    }
  }
  // A value beside the columns counts as every other: equal in both, or unequal.
  drives.GetDrive(1)->SetString("Extra", "only here");
  EXPECT_TRUE(drives.GetDrive(1)->IsEqualBothWays(drives.GetDrive(5)));
  EXPECT_TRUE(drives.GetDrive(5)->IsEqualBothWays(drives.GetDrive(1)));
  EXPECT_FALSE(drives.GetDrive(0)->IsEqualBothWays(drives.GetDrive(5)));
  drives.GetDrive(1)->SetString("Extra", "changed");
  EXPECT_FALSE(drives.GetDrive(1)->IsEqualBothWays(drives.GetDrive(5)));
  EXPECT_FALSE(drives.GetDrive(5)->IsEqualBothWays(drives.GetDrive(1)));
  EXPECT_FALSE(drives.GetDrive(0)->IsEqualBothWays(nullptr));
}

TEST_F(CDrivesTest, LoadRefusesCountsBeyondTheLimit) {
  QNLogTrace::Destroy();
  QNLogTrace::GetInstance().SetFileName(m_folder.PathOf("log.txt").c_str());
  QNLogTrace::GetInstance().Enable();
  const CDrives drives = MakeTorqueList();
  ASSERT_TRUE(drives.Save(kListPath));
  CDrives loaded;
  for (const char* countKey : {".RESULT_ARRAY_SIZE", ".HEADER_SIZE"}) {
    SCOPED_TRACE(countKey);
    ASSERT_TRUE(CQNSStore::SetInt(std::string(kListPath) + countKey, 2000000000));
    EXPECT_FALSE(loaded.Load(kListPath));
    EXPECT_EQ(loaded.GetRowCount(), 0);
  }
  QNLogTrace::GetInstance().Flush();
  std::ifstream in(m_folder.PathOf("log.txt"), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(
      log.find("[ACOMDataArray: TMP.CLIENT_TEST.RESULTS_LIST.RESULT_ARRAY_SIZE = 2000000000 above 100000, "
               "table not loaded]\n"),
      std::string::npos)
      << log;
  QNLogTrace::Destroy();
}

TEST_F(CDrivesTest, TruncateToKeepsTheFirstRows) {
  CDrives drives = MakeTorqueList();
  EXPECT_FALSE(drives.TruncateTo(3));
  EXPECT_FALSE(drives.TruncateTo(-1));
  EXPECT_TRUE(drives.TruncateTo(2));
  EXPECT_EQ(drives.GetRowCount(), 2);
  EXPECT_TRUE(drives.TruncateTo(1));
  ASSERT_EQ(drives.GetRowCount(), 1);
  EXPECT_EQ(drives.GetDrive(0)->GetMotor(), "MX-4");
  drives.Append(nullptr);
  drives.InsertFront(nullptr);
  EXPECT_EQ(drives.GetRowCount(), 1);
  EXPECT_TRUE(drives.TruncateTo(0));
  EXPECT_EQ(drives.GetRowCount(), 0);
}
