// CDefaultUnitsTest.cpp - the default units over the invented dimension tables.
#include "shell/data/CDefaultUnits.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/files/CIniFile.h"
#include "platform/files/FileSystem.h"
#include "shell/data/CMekastoUnitDataServer.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

class CDefaultUnitsTest : public CShellDatabaseTest {
protected:
  std::string WriteIni(const char* content) {
    const std::string path = m_folder.PathOf("units.ini");
    std::ofstream(path) << content;
    return path;
  }

  CMekastoUnitDataServer m_unitServer;
  CDefaultUnits m_units{m_unitServer};
};

TEST_F(CDefaultUnitsTest, IniKeysAreCheckedAgainstTheDimensionTable) {
  const std::string path = WriteIni("[Default Units]\nLENGTH=4\nMASS=999\nNOSUCH=3\n");
  ASSERT_TRUE(m_units.LoadFromIni(path));
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "4");
  EXPECT_EQ(m_units.GetUnit("MASS"), "28");
  EXPECT_EQ(m_units.GetUnit("NOSUCH"), "");

  // Saving writes what was entered; the dropped dimension's line stays as it was.
  ASSERT_TRUE(m_units.SaveToIni(path));
  CIniFile ini(path, "Default Units");
  EXPECT_EQ(ini.GetString("MASS", ""), "28");
  EXPECT_EQ(ini.GetString("NOSUCH", ""), "3");
}

TEST_F(CDefaultUnitsTest, EmptySectionKeepsTheMapAndMissingFileFails) {
  m_units.SetUnit("LENGTH", "4");
  EXPECT_TRUE(m_units.LoadFromIni(WriteIni("[Default Units]\n[Other]\nLENGTH=3\n")));
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "4");
  EXPECT_FALSE(m_units.LoadFromIni(m_folder.PathOf("absent.ini")));
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "4");
  // A file that cannot be written fails the save, and the units stay.
  EXPECT_FALSE(m_units.SaveToIni(m_folder.PathOf("missing/units.ini")));
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "4");
}

// A session's set-up skips loading the units only while the maps are what a load made of the
// same, unchanged file that had settled: any change of the file (also one that keeps its size and
// modification time), a unit set or another load since, another file or a file noted before it
// settled mean a new load.
TEST_F(CDefaultUnitsTest, LoadIsTakenAgainOnlyForTheSameSettledFile) {
  const std::string path = WriteIni("[Default Units]\nLENGTH=4\n");
  const auto load = [this](const std::string& file, int64_t afterSeconds) {
    CFileVersion version;
    const bool known = GetFileVersion(file, version);
    ASSERT_TRUE(m_units.LoadFromIni(file));
    const int64_t times = std::max(version.modifiedNanoseconds, version.changedNanoseconds);
    m_units.NoteLoadedFrom(file, known, version, times + afterSeconds * 1000000000);
  };
  load(path, 3);
  EXPECT_TRUE(m_units.IsLoadedFrom(path));
  EXPECT_FALSE(m_units.IsLoadedFrom(m_folder.PathOf("other.ini")));
  load(path, 1);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "noted before the file settled";

  load(path, 3);
  m_units.SetUnit("LENGTH", "3");
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "a unit set since";
  load(path, 3);
  EXPECT_TRUE(m_units.Reload());
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "reloaded since";

  load(path, 3);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::ofstream(path, std::ios::trunc) << "[Default Units]\nLENGTH=3\n";
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "the file rewritten, size and time kept";
  load(path, 3);
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "3");
  std::filesystem::remove(path);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "the file removed";
}

// A file the program has just written has not settled: the set-up skips the load only while the
// file holds the bytes the noted load read. A change that keeps the size and the modification
// time, a unit set since, or a load noted without the bytes mean a new load.
TEST_F(CDefaultUnitsTest, AnUnsettledFileIsToldByItsBytes) {
  const std::string path = WriteIni("[Default Units]\nLENGTH=4\n");
  const auto load = [this](const std::string& file, bool withBytes) {
    CFileVersion version;
    const bool known = GetFileVersion(file, version);
    std::string bytes;
    ASSERT_TRUE(CDefaultUnits::ReadFileBytes(file, bytes));
    ASSERT_TRUE(m_units.LoadFromIni(file));
    m_units.NoteLoadedFrom(file, known, version, GetWallClockNanoseconds(), withBytes ? &bytes : nullptr);
  };
  load(path, true);
  EXPECT_TRUE(m_units.IsLoadedFrom(path));
  EXPECT_TRUE(m_units.IsLoadedFrom(path)) << "asked again";
  EXPECT_FALSE(m_units.IsLoadedFrom(m_folder.PathOf("other.ini")));
  load(path, false);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "noted without the bytes";

  load(path, true);
  m_units.SetUnit("LENGTH", "3");
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "a unit set since";

  load(path, true);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::ofstream(path, std::ios::trunc) << "[Default Units]\nLENGTH=3\n";
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "the file rewritten, size and time kept";
  load(path, true);
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "3");
  EXPECT_TRUE(m_units.IsLoadedFrom(path));
  std::filesystem::remove(path);
  EXPECT_FALSE(m_units.IsLoadedFrom(path)) << "the file removed";
}

TEST_F(CDefaultUnitsTest, SetUnitNeedsExistingUnits) {
  m_units.SetUnit("LENGTH", "999");
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "3");
  m_units.SetUnit("NOSUCH", "4");
  EXPECT_EQ(m_units.GetUnit("NOSUCH"), "");
  m_units.SetUnit("LENGTH", "4");
  m_units.SetUnit("LENGTH", "999");
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "4");
}

TEST_F(CDefaultUnitsTest, EmptyDimensionRunsNoStatement) {
  // With the database server gone a query could not answer; "" must come without one.
  SetApplicationDBServer(nullptr);
  EXPECT_EQ(m_units.GetUnit(""), "");
  EXPECT_EQ(m_unitServer.ReadTranslation("4", "", "QNTR_UNIT_TRANSLATIONS"), "");
  SetApplicationDBServer(&m_server);
}

TEST_F(CDefaultUnitsTest, ReloadAnswersBaseUnitsAndKeepsTheSystemDefaults) {
  m_units.SetUnit("LENGTH", "4");
  EXPECT_TRUE(m_units.Reload());
  for (const char* dimension : {"LENGTH", "MASS", "TIME"}) {
    SCOPED_TRACE(dimension);
    EXPECT_EQ(m_units.GetUnit(dimension), m_unitServer.GetBaseUnit(dimension));
  }
  EXPECT_EQ(m_units.GetUnit("LENGTH"), "3");
  EXPECT_EQ(m_units.GetSystemUnit(true, "MASS"), "29");
  EXPECT_EQ(m_units.GetSystemUnit(false, "MASS"), "28");
  EXPECT_EQ(m_units.GetSystemUnit(true, "TIME"), "16");
  EXPECT_TRUE(m_units.LoadBaseUnits());
  EXPECT_EQ(m_units.GetUnit("VOLUME"), "10");
}

TEST_F(CDefaultUnitsTest, UnitDataServerQueries) {
  CTextPairList units;
  ASSERT_TRUE(m_unitServer.ReadUnitsOfDimension(units, "LENGTH", "EN"));
  EXPECT_EQ(units, (CTextPairList{{"3", "m"}, {"4", "mm"}}));
  CTextPairList dimensions;
  ASSERT_TRUE(m_unitServer.ReadDimensions(dimensions, "de"));
  EXPECT_EQ(dimensions.size(), 2u);
  EXPECT_EQ(m_unitServer.TranslateUnit("4", "EN"), "mm");
  EXPECT_TRUE(m_unitServer.DimensionExists("LENGTH"));
  EXPECT_FALSE(m_unitServer.DimensionExists("length"));

  // A language that names no column, or smuggles SQL, finds nothing.
  EXPECT_FALSE(m_unitServer.ReadUnitsOfDimension(units, "LENGTH", "FR"));
  EXPECT_TRUE(units.empty());
  EXPECT_FALSE(m_unitServer.ReadDimensions(dimensions, "EN\" FROM QNTR_DIMENSIONS; --"));
  EXPECT_EQ(m_unitServer.TranslateUnit("4", "EN\", QNCR_CODE FROM QNTR_UNIT_TRANSLATIONS --"), "");
}

TEST_F(CDefaultUnitsTest, UnitFormatsForTheCatalogue) {
  std::vector<CUnitFormatRow> rows;
  ASSERT_TRUE(ReadMekastoUnitFormats(rows));
  ASSERT_EQ(rows.size(), 5u);
  bool sawKilogram = false;
  for (const CUnitFormatRow& row : rows) {
    if (row.unit == "28") {
      sawKilogram = true;
      EXPECT_EQ(row.format, "%.3lf");
    }
  }
  EXPECT_TRUE(sawKilogram);
}

// A second row of a unit (the formulas' own id for it, the same text) is not offered twice: of
// the rows with one text the one that comes first in the table stays, in unit-id order.
TEST_F(CDefaultUnitsTest, AUnitTextIsOfferedOnceWithItsFirstRow) {
  Exec("SYSTEM_DB", "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', '35', 0, 1, 0, 0.001, 0)");
  Exec("SYSTEM_DB", "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('35', 'mm')");
  CTextPairList units;
  ASSERT_TRUE(m_unitServer.ReadUnitsOfDimension(units, "LENGTH", "EN"));
  EXPECT_EQ(units, (CTextPairList{{"3", "m"}, {"4", "mm"}}));
}

}  // namespace
