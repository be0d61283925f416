// CUnitServerTest.cpp - the unit server and the unit-profile server over a catalogue of our own.
#include "catalogue/units/CUnitServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/format/CFormatServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/texts/CQNStringTable.h"
#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CTextDB.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"

namespace {

constexpr double kUnitServerTestLargestDouble = 1.7976931348623157e308;

// Invented dimensions: LENGTH with the reference unit m; TEMP with the reference unit K (degF is
// (x + 459.67) x 5/9 there); FLAT whose unit "zero" has the factor 0 (a damaged row).
constexpr const char* kUnitServerTestDimensions =
    "CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER, "
    "QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'm', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'mm', 0, 1, 0, 0.001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'cm', 0, 1, 0, 0.01, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'in', 1, 0, 0, 0.0254, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'ft', 1, 0, 0, 0.3048, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TEMP', 'K', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TEMP', 'degC', 0, 1, 0, 1, 273.15);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TEMP', 'degF', 1, 0, 0, 0.5555555555555556, 459.67);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('FLAT', 'ref', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('FLAT', 'zero', 0, 1, 0, 0, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('FLAT', 'zero2', 0, 1, 0, 0, 5);";

// Invented profiles. LENGTH_P (5 units, base mm, stored out of order), SHORT_P (3 units), TEMP
// (no base row; named like its dimension), PRESS (an SI default only), ZERO_P (base "zero"),
// IT'S (a quote in its name), NOBASE_P (no base, no dimension), and a unit with a hostile format.
constexpr const char* kUnitServerTestProfiles =
    "CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER, "
    "QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH_P', 'ft', 0, 0, 0, '%.2f', 5);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH_P', 'in', 0, 1, 0, '%.3f', 4);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH_P', 'mm', 1, 0, 1, '%.1f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH_P', 'm', 0, 0, 0, '%s%n', 3);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH_P', 'cm', 0, 0, 0, '%.2f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('SHORT_P', 'in', 1, 1, 0, '%.2f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('SHORT_P', 'ft', 0, 0, 0, '%.2f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('SHORT_P', 'm', 0, 0, 1, '%.2f', 3);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('TEMP', 'degC', 0, 0, 1, '%.1f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('TEMP', 'degF', 0, 1, 0, '%.1f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('PRESS', 'bar', 1, 0, 1, '%.2f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('PRESS', 'psi', 0, 0, 0, '%.2f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('ZERO_P', 'zero', 1, 0, 1, '%.2f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('ZERO_P', 'ref', 0, 0, 0, '%.2f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('IT''S', 'ft', 1, 0, 1, '%.2f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('NOBASE_P', 'pc', 0, 0, 0, '%.0f', 1);";

// Unit texts of a translation table: code, then the languages.
constexpr const char* kUnitServerTestTranslations =
    "CREATE TABLE QNTR_UNIT_TRANSLATIONS (QNCR_CODE TEXT, DE TEXT, EN TEXT);"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('in', 'Zoll', 'inch');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('ft', 'Fuss', 'foot');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('m', 'Meter', 'metre');";

// The unit-table text database rows: PROFILEIDENT;UNITIDENT;US;SI;DEF_US;DEF_SI;FORMAT;...
const std::vector<CString> kUnitServerTestTextRows = {
    "LEN;mm;0;1;0;1;%.1f;0.001;0", "LEN;in;1;0;1;0;%.3f;0.0254;0",      "LEN;m;0;1;0;0;%.2f;1;0",
    "MASS;kg;0;1;0;0;%.2f;1;0",    "MASS;lb;1;0;0;0;%.2f;0.45359237;0",
};

class CUnitServerTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string file = PathOf("catalogue.db");
    { std::ofstream created(file); }
    m_connection = m_server.InitDB("SQLITE;" + file, CDBServer::kStandardName);
    ASSERT_NE(m_connection, nullptr);
    ASSERT_TRUE(Exec(kUnitServerTestDimensions));
    ASSERT_TRUE(Exec(kUnitServerTestProfiles));
    ASSERT_TRUE(Exec(kUnitServerTestTranslations));
    SetApplicationDBServer(&m_server);
    Units().Reset();
    Profiles().Reset();
  }
  void TearDown() override {
    Units().Reset();
    Profiles().Reset();
    CQNAttributeServices::SetFormatServer(nullptr);
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  static CQNSUnitServer& Units() { return CQNSUnitServer::Instance(); }
  static CQNSUnitProfileServer& Profiles() { return CQNSUnitProfileServer::Instance(); }
  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  bool Exec(const char* sql) { return m_server.Exec(m_connection, sql); }
  std::vector<std::string> UnitsOf(const char* profile) {
    CLunexStringList list;
    EXPECT_TRUE(Profiles().GetUnitsOfProfile(profile, list));
    return std::vector<std::string>(list.begin(), list.end());
  }

  CTempFolder m_tempFolder{"unitserver"};
  const std::string m_folder = m_tempFolder.Path();
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
};

TEST_F(CUnitServerTest, ConversionsPassThroughTheReferenceUnit) {
  struct Case {
    double x;
    const char* from;
    const char* to;
    double expected;
  };
  const Case cases[] = {
      {1.0, "in", "mm", 25.4},
      {12.0, "in", "ft", 1.0},
      {100.0, "degC", "degF", 212.0},
      {32.0, "degF", "degC", 0.0},
      {0.0, "degC", "K", 273.15},
      {-40.0, "degF", "degC", -40.0},
      // A unit the table does not hold converts by identity on its side.
      {5.0, "parsec", "m", 5.0},
      {2.0, "m", "parsec", 2.0},
      {1.0, "mm", "parsec", 0.001},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.from) + " -> " + testCase.to);
    EXPECT_NEAR(Units().Convert(testCase.x, testCase.from, testCase.to), testCase.expected, 1e-9);
  }
  EXPECT_DOUBLE_EQ(Units().ToBase(2.0, "ft"), 0.6096);
  EXPECT_NEAR(Units().FromBase(1.0, "mm"), 1000.0, 1e-9);
  EXPECT_DOUBLE_EQ(Units().ToBase(7.5, "parsec"), 7.5);
  EXPECT_DOUBLE_EQ(Units().FromBase(7.5, "parsec"), 7.5);
  // Identity means no arithmetic at all: negative zero stays negative.
  EXPECT_TRUE(std::signbit(Units().ToBase(-0.0, "parsec")));
  EXPECT_TRUE(std::signbit(Units().FromBase(-0.0, "parsec")));
}

TEST_F(CUnitServerTest, AFactorOfZeroGivesTheLargestDoubleNeverANaN) {
  EXPECT_EQ(Units().FromBase(1.0, "zero"), kUnitServerTestLargestDouble);
  EXPECT_EQ(Units().FromBase(0.0, "zero"), kUnitServerTestLargestDouble);
  EXPECT_EQ(Units().Convert(3.0, "ref", "zero"), kUnitServerTestLargestDouble);
  // Both sides broken: 0 / 0 would be a NaN.
  EXPECT_EQ(Units().Convert(3.0, "zero", "zero2"), kUnitServerTestLargestDouble);
  EXPECT_EQ(Units().ToBase(3.0, "zero"), 0.0);
  // The same through a profile whose base unit has the factor 0.
  EXPECT_EQ(Profiles().ToBase(3.0, "ZERO_P", "ref"), kUnitServerTestLargestDouble);
  EXPECT_EQ(Profiles().Convert(3.0, "ZERO_P", "ref", "zero"), kUnitServerTestLargestDouble);
  EXPECT_FALSE(std::isnan(Profiles().FromBase(0.0, "ZERO_P", "zero")));
}

TEST_F(CUnitServerTest, ConvertingAUnitIntoItselfAsksNothing) {
  // Through the reference unit the broken unit would give the largest double.
  EXPECT_EQ(Units().Convert(12.5, "zero", "zero"), 12.5);
  EXPECT_EQ(Profiles().Convert(12.5, "ZERO_P", "ref", "ref"), 12.5);
  SetApplicationDBServer(nullptr);
  EXPECT_EQ(Units().Convert(12.5, "in", "in"), 12.5);
}

TEST_F(CUnitServerTest, UnitRowsAreReadOnceAndUnknownUnitsAreRemembered) {
  double factor = -1.0;
  double constant = -1.0;
  ASSERT_TRUE(Units().GetConversion("degC", factor, constant));
  EXPECT_EQ(factor, 1.0);
  EXPECT_EQ(constant, 273.15);
  factor = -1.0;
  constant = -1.0;
  EXPECT_FALSE(Units().GetConversion("yd", factor, constant));
  EXPECT_EQ(factor, -1.0);
  EXPECT_EQ(constant, -1.0);

  ASSERT_TRUE(
      Exec("DELETE FROM QNTR_DIMENSIONS WHERE QNCR_UNITID = 'degC';"
           "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'yd', 1, 0, 0, 0.9144, 0);"));
  // Served from memory: the deleted row is still known, the new one is still unknown.
  EXPECT_NEAR(Units().Convert(0.0, "degC", "K"), 273.15, 1e-9);
  EXPECT_FALSE(Units().GetConversion("yd", factor, constant));
  CLunexString dimension = "unchanged";
  EXPECT_FALSE(Units().GetDimensionOfUnit("yd", dimension));
  EXPECT_EQ(dimension, "unchanged");
  ASSERT_TRUE(Units().GetDimensionOfUnit("degC", dimension));
  EXPECT_EQ(dimension, "TEMP");
}

TEST_F(CUnitServerTest, AUnitAskedForWithoutACatalogueIsAskedForAgainLater) {
  SetApplicationDBServer(nullptr);
  double factor = 1.0;
  double constant = 0.0;
  EXPECT_FALSE(Units().GetConversion("in", factor, constant));
  EXPECT_DOUBLE_EQ(Units().ToBase(1.0, "in"), 1.0);
  SetApplicationDBServer(&m_server);
  ASSERT_TRUE(Units().GetConversion("in", factor, constant));
  EXPECT_EQ(factor, 0.0254);
}

TEST_F(CUnitServerTest, IdentifiersCannotChangeTheStatements) {
  double factor = 1.0;
  double constant = 0.0;
  EXPECT_FALSE(Units().GetConversion("x' OR '1'='1", factor, constant));
  EXPECT_FALSE(Units().GetConversion("x'; DROP TABLE QNTR_DIMENSIONS; --", factor, constant));
  ASSERT_TRUE(Units().GetConversion("ft", factor, constant));
  EXPECT_EQ(factor, 0.3048);
  // A quote in a real identifier is found as written.
  EXPECT_EQ(Profiles().GetBaseUnit("IT'S"), "ft");
  EXPECT_EQ(Profiles().GetDefaultUnit("IT'S", "SI"), "ft");
  CLunexString profile;
  EXPECT_FALSE(Profiles().FindProfileOfUnit("' OR QNCR_UNITID <> '", profile));
}

TEST_F(CUnitServerTest, BaseUnitsOfDimensionsComeFromCachedRows) {
  EXPECT_FALSE(Units().GetCachedBaseUnitOfDimension("LENGTH").has_value());
  double factor = 1.0;
  double constant = 0.0;
  ASSERT_TRUE(Units().GetConversion("mm", factor, constant));
  EXPECT_FALSE(Units().GetCachedBaseUnitOfDimension("LENGTH").has_value());
  ASSERT_TRUE(Units().GetConversion("m", factor, constant));
  EXPECT_EQ(Units().GetCachedBaseUnitOfDimension("LENGTH"), CLunexString("m"));
}

TEST_F(CUnitServerTest, TheUnitTableGivesTheStandardUnitPerSystem) {
  CTextDB written;
  written.AddTable("UNITSINPROFILE",
                   "PROFILEIDENT;UNITIDENT;US;SI;DEF_US;DEF_SI;FORMAT;CONVERTFACTOR;CONVERTCONSTANT",
                   kUnitServerTestTextRows);
  ASSERT_TRUE(written.Save(PathOf("qnunits.dtx")));
  CTextDB database;
  ASSERT_TRUE(database.Load(PathOf("qnunits.dtx")));
  ASSERT_TRUE(Units().LoadUnitTable(database));
  ASSERT_EQ(Units().GetTextTableUnits().size(), 5U);

  struct Case {
    const char* profile;
    const char* system;
    const char* unit;
  };
  const Case cases[] = {
      {"LEN", "US", "in"},  {"LEN", "SI", "mm"}, {"LEN", "us", "mm"},  // another text: the first unit
      {"MASS", "US", "kg"},                                            // no default: the first unit
      {"MASS", "SI", "kg"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.profile) + " " + testCase.system);
    const int row = Units().GetStandardUnitRow(testCase.profile, testCase.system);
    CLunexString unit;
    ASSERT_TRUE(Units().GetUnitIdentAt(row, unit));
    EXPECT_EQ(unit, testCase.unit);
  }
  EXPECT_EQ(Units().GetStandardUnitRow("LEN", "US"), 1);
  EXPECT_EQ(Units().GetStandardUnitRow("NONE", "SI"), -1);
  CLunexString unit = "stale";
  EXPECT_FALSE(Units().GetUnitIdentAt(-1, unit));
  EXPECT_EQ(unit, "");
  EXPECT_FALSE(Units().GetUnitIdentAt(5, unit));
  EXPECT_EQ(Units().GetTextTableUnits()[4]->GetRowIndex(), 4);
  EXPECT_DOUBLE_EQ(Units().GetTextTableUnits()[4]->GetFactor(), 0.45359237);
}

TEST_F(CUnitServerTest, LoadingTheUnitTableForgetsTheCachedRows) {
  double factor = 1.0;
  double constant = 0.0;
  ASSERT_TRUE(Units().GetConversion("in", factor, constant));
  ASSERT_TRUE(Exec("UPDATE QNTR_DIMENSIONS SET QNCR_CONVERTFACTOR = 0.03 WHERE QNCR_UNITID = 'in'"));
  ASSERT_TRUE(Units().GetConversion("in", factor, constant));
  EXPECT_EQ(factor, 0.0254);
  // A database without the unit table loads no rows, and still starts the caches afresh.
  CTextDB empty;
  ASSERT_TRUE(Units().LoadUnitTable(empty));
  EXPECT_TRUE(Units().GetTextTableUnits().empty());
  ASSERT_TRUE(Units().GetConversion("in", factor, constant));
  EXPECT_EQ(factor, 0.03);
}

TEST_F(CUnitServerTest, ProfilesListTheirUnitsInOrderAroundTheirBaseUnit) {
  EXPECT_EQ(UnitsOf("LENGTH_P"), (std::vector<std::string>{"mm", "cm", "m", "in", "ft"}));
  EXPECT_EQ(Profiles().GetBaseUnit("LENGTH_P"), "mm");
  EXPECT_NEAR(Profiles().ToBase(1.0, "LENGTH_P", "in"), 25.4, 1e-9);
  EXPECT_NEAR(Profiles().FromBase(25.4, "LENGTH_P", "in"), 1.0, 1e-12);
  EXPECT_NEAR(Profiles().Convert(12.0, "LENGTH_P", "in", "ft"), 1.0, 1e-12);
  EXPECT_NEAR(Profiles().ToBase(1.0, "SHORT_P", "m"), 1.0 / 0.0254, 1e-9);

  CUnitInProfile2* inch = Profiles().FindUnitInProfile("LENGTH_P", "in");
  ASSERT_NE(inch, nullptr);
  EXPECT_TRUE(inch->IsDefaultUS());
  EXPECT_EQ(inch->GetFormat(), "%.3f");
  EXPECT_EQ(Profiles().FindUnitInProfile("LENGTH_P", "degC"), nullptr);
  EXPECT_EQ(Profiles().FindUnitInProfile("NO_SUCH_P", "in"), nullptr);
  CLunexStringList list;
  list.Add("stale");
  EXPECT_FALSE(Profiles().GetUnitsOfProfile("NO_SUCH_P", list));
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(Profiles().GetBaseUnit("NO_SUCH_P"), "");

  // Read once: the rows are gone from the catalogue, the profile stays; a profile that could not
  // be read is asked for again.
  ASSERT_TRUE(
      Exec("DELETE FROM QNTR_UNITPROFILES WHERE QNCR_ID = 'LENGTH_P';"
           "INSERT INTO QNTR_UNITPROFILES VALUES ('NO_SUCH_P', 'in', 1, 0, 0, '%.2f', 1);"));
  EXPECT_EQ(Profiles().FindUnitInProfile("LENGTH_P", "in"), inch);
  EXPECT_EQ(Profiles().GetBaseUnit("NO_SUCH_P"), "in");
}

TEST_F(CUnitServerTest, AProfileWithoutBaseRowTakesTheCachedBaseOfItsDimension) {
  // Before the dimension's base row was read the profile has no base unit.
  EXPECT_EQ(Profiles().GetBaseUnit("TEMP"), "");
  double factor = 1.0;
  double constant = 0.0;
  ASSERT_TRUE(Units().GetConversion("K", factor, constant));
  ASSERT_TRUE(Profiles().LoadProfile("TEMP"));
  EXPECT_EQ(Profiles().GetBaseUnit("TEMP"), "K");
  EXPECT_NEAR(Profiles().ToBase(25.0, "TEMP", "degC"), 298.15, 1e-9);
  EXPECT_NEAR(Profiles().FromBase(273.15, "TEMP", "degF"), 32.0, 1e-9);
}

TEST_F(CUnitServerTest, ABaseLessProfileIsNotReloadedUnderItsUsers) {
  CUnitInProfile2* piece = Profiles().FindUnitInProfile("NOBASE_P", "pc");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(Profiles().GetBaseUnit("NOBASE_P"), "");
  EXPECT_DOUBLE_EQ(Profiles().ToBase(4.0, "NOBASE_P", "pc"), 4.0);
  // The member handed out is still the one the profile holds (a reload would have deleted it).
  EXPECT_EQ(Profiles().FindUnitInProfile("NOBASE_P", "pc"), piece);
  EXPECT_EQ(piece->GetUnit(), "pc");
}

TEST_F(CUnitServerTest, DefaultUnitsPerSystem) {
  struct Case {
    const char* profile;
    const char* system;
    const char* unit;
  };
  const Case cases[] =
      {
          {"LENGTH_P", "US", "in"}, {"LENGTH_P", "SI", "mm"},
          {"LENGTH_P", "us", "mm"},  // only "US" looks at QNCR_DEF_US
          {"PRESS", "US", "bar"},    // no US default: the SI default
          {"PRESS", "SI", "bar"},   {"TEMP", "US", "degF"},
          {"TEMP", "SI", "degC"},   {"NOBASE_P", "SI", ""},
          {"NO_SUCH_P", "US", ""},
      };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.profile) + " " + testCase.system);
    EXPECT_EQ(Profiles().GetDefaultUnit(testCase.profile, testCase.system), testCase.unit);
  }
  // Always asked of the catalogue.
  ASSERT_TRUE(Exec("UPDATE QNTR_UNITPROFILES SET QNCR_DEF_US = 0 WHERE QNCR_ID = 'TEMP'"));
  EXPECT_EQ(Profiles().GetDefaultUnit("TEMP", "US"), "degC");
}

TEST_F(CUnitServerTest, TheProfileOfAUnitIsTheOneWithTheMostUnits) {
  struct Case {
    const char* unit;
    const char* profile;
  };
  // "in" and "ft" are in SHORT_P (3 units) and LENGTH_P (5); "ft" also in IT'S (1).
  const Case cases[] = {{"in", "LENGTH_P"}, {"ft", "LENGTH_P"}, {"psi", "PRESS"}, {"ref", "ZERO_P"}};
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.unit);
    CLunexString profile;
    ASSERT_TRUE(Profiles().FindProfileOfUnit(testCase.unit, profile));
    EXPECT_EQ(profile, testCase.profile);
  }
  CLunexString profile = "unchanged";
  EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile));
  EXPECT_EQ(profile, "unchanged");

  // Found once, kept until a profile is read again or Reset; a unit no profile listed is asked
  // for again.
  ASSERT_TRUE(
      Exec("UPDATE QNTR_UNITPROFILES SET QNCR_ID = 'PRESSURE' WHERE QNCR_ID = 'PRESS';"
           "INSERT INTO QNTR_UNITPROFILES VALUES ('ASTRO', 'parsec', 1, 1, 1, '%.2f', 1);"));
  ASSERT_TRUE(Profiles().FindProfileOfUnit("psi", profile));
  EXPECT_EQ(profile, "PRESS");
  ASSERT_TRUE(Profiles().FindProfileOfUnit("parsec", profile));
  EXPECT_EQ(profile, "ASTRO");
  ASSERT_TRUE(Profiles().LoadProfile("ASTRO"));
  ASSERT_TRUE(Profiles().FindProfileOfUnit("psi", profile));
  EXPECT_EQ(profile, "PRESSURE");
  ASSERT_TRUE(Exec("UPDATE QNTR_UNITPROFILES SET QNCR_ID = 'PRESS' WHERE QNCR_ID = 'PRESSURE'"));
  Profiles().Reset();
  ASSERT_TRUE(Profiles().FindProfileOfUnit("psi", profile));
  EXPECT_EQ(profile, "PRESS");
}

TEST_F(CUnitServerTest, AScopeKeepsTheAnswerThatNoProfileListsAUnitUntilTheOutermostEnds) {
  constexpr const char* kAddParsec =
      "INSERT INTO QNTR_UNITPROFILES VALUES ('ASTRO', 'parsec', 1, 1, 1, '%.2f', 1);";
  CLunexString profile;
  {
    CQNSUnitProfileServer::CUnlistedUnitsScope outer;
    EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile));
    ASSERT_TRUE(Exec(kAddParsec));
    {
      CQNSUnitProfileServer::CUnlistedUnitsScope inner;
      EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile)) << "the answer is kept";
    }
    EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile)) << "the outer scope still lives";
    // A reload forgets the kept answers, as it forgets the found profiles.
    ASSERT_TRUE(Profiles().LoadProfile("PRESS"));
    ASSERT_TRUE(Profiles().FindProfileOfUnit("parsec", profile));
    EXPECT_EQ(profile, "ASTRO");
    // Listed units are not touched by a scope: "psi" is still found in its profile.
    ASSERT_TRUE(Profiles().FindProfileOfUnit("psi", profile));
    EXPECT_EQ(profile, "PRESS");
    ASSERT_TRUE(Exec("DELETE FROM QNTR_UNITPROFILES WHERE QNCR_ID = 'ASTRO';"));
    Profiles().Reset();
    EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile));
    ASSERT_TRUE(Exec(kAddParsec));
    EXPECT_FALSE(Profiles().FindProfileOfUnit("parsec", profile)) << "kept again after the reset";
  }
  ASSERT_TRUE(Profiles().FindProfileOfUnit("parsec", profile)) << "asked again once no scope lives";
  EXPECT_EQ(profile, "ASTRO");
}

TEST_F(CUnitServerTest, DimensionsServeAsProfilesOfAllTheirUnits) {
  EXPECT_EQ(Profiles().GetDimensionProfile("LENGTH"), "LENGTH_DIM");
  EXPECT_EQ(UnitsOf("LENGTH_DIM"), (std::vector<std::string>{"m", "mm", "cm", "in", "ft"}));
  EXPECT_EQ(Profiles().GetBaseUnit("LENGTH_DIM"), "m");
  const CUnitInProfile2* metre = Profiles().FindUnitInProfile("LENGTH_DIM", "m");
  const CUnitInProfile2* millimetre = Profiles().FindUnitInProfile("LENGTH_DIM", "mm");
  const CUnitInProfile2* inch = Profiles().FindUnitInProfile("LENGTH_DIM", "in");
  ASSERT_TRUE(metre != nullptr && millimetre != nullptr && inch != nullptr);
  EXPECT_TRUE(metre->IsDefaultSI());
  EXPECT_FALSE(millimetre->IsDefaultSI());
  EXPECT_TRUE(inch->IsDefaultUS());
  EXPECT_NEAR(Profiles().ToBase(1.0, "LENGTH_DIM", "ft"), 0.3048, 1e-12);
  // Asked again, the loaded profile is used as it is.
  ASSERT_TRUE(Exec("DELETE FROM QNTR_DIMENSIONS WHERE QNCR_ID = 'LENGTH'"));
  EXPECT_EQ(Profiles().GetDimensionProfile("LENGTH"), "LENGTH_DIM");

  // A dimension without rows gives no profile and leaves nothing loaded.
  EXPECT_EQ(Profiles().GetDimensionProfile("NOPE"), "");
  EXPECT_EQ(Profiles().GetCachedUnits("NOPE_DIM"), nullptr);
  // A profile of that name in the catalogue's profile table wins over the dimension's rows.
  ASSERT_TRUE(Exec("INSERT INTO QNTR_UNITPROFILES VALUES ('TEMP_DIM', 'degC', 1, 0, 1, '%.1f', 1)"));
  EXPECT_EQ(Profiles().GetDimensionProfile("TEMP"), "TEMP_DIM");
  EXPECT_EQ(UnitsOf("TEMP_DIM"), (std::vector<std::string>{"degC"}));
}

TEST_F(CUnitServerTest, UnitsListTextPairsEachUnitWithItsText) {
  CLunexString text;
  ASSERT_TRUE(Profiles().GetUnitsListText(text, "SHORT_P", nullptr, '=', '|', false));
  EXPECT_EQ(text, "in=in|ft=ft|m=m");
  // With texts but no translator the texts are the identifiers.
  text.Empty();
  ASSERT_TRUE(Profiles().GetUnitsListText(text, "SHORT_P", nullptr, ':', ';', true));
  EXPECT_EQ(text, "in:in;ft:ft;m:m");
  text = "kept";
  EXPECT_FALSE(Profiles().GetUnitsListText(text, "NO_SUCH_P", nullptr, '=', '|', false));
  EXPECT_EQ(text, "kept");
}

TEST_F(CUnitServerTest, UnitTextsComeFromTheUnitTranslator) {
  CQNStringTable table(&m_server, m_connection);
  ASSERT_TRUE(table.SetTable("QNTR_UNIT_TRANSLATIONS"));
  ASSERT_GT(table.Load(""), 0);
  ASSERT_TRUE(table.SetLanguage("DE"));
  COpTranslator translator;
  ASSERT_TRUE(translator.SetStringTable(&table));
  Profiles().SetUnitTranslator(&translator);

  CLunexString text;
  ASSERT_TRUE(Profiles().GetUnitsListText(text, "SHORT_P", nullptr, '=', '|', true));
  EXPECT_EQ(text, "in=Zoll|ft=Fuss|m=Meter");
  text.Empty();
  ASSERT_TRUE(Profiles().GetUnitsListText(text, "SHORT_P", nullptr, '=', '|', false));
  EXPECT_EQ(text, "in=in|ft=ft|m=m");

  EXPECT_EQ(Profiles().TranslateUnit("", "in"), "Zoll");
  EXPECT_EQ(Profiles().TranslateUnit("EN", "ft"), "foot");
  // A unit without text keeps its identifier.
  EXPECT_EQ(Profiles().TranslateUnit("EN", "mm"), "mm");

  // The member objects answer "SYMBOL" in the language of the context.
  CUnitInProfile2* metre = Profiles().FindUnitInProfile("SHORT_P", "m");
  ASSERT_NE(metre, nullptr);
  EXPECT_EQ(metre->GetValueText("SYMBOL", nullptr, nullptr), "Meter");
  EXPECT_EQ(metre->GetValueText("ID", nullptr, nullptr), "m");

  // A translator without string table leaves the identifier.
  COpTranslator bare;
  Profiles().SetUnitTranslator(&bare);
  EXPECT_EQ(Profiles().TranslateUnit("EN", "ft"), "ft");
}

TEST_F(CUnitServerTest, UnitFormatsComeFromTheFormatServerOfLoadedProfiles) {
  CFormatServer formats;
  CQNAttributeServices::SetFormatServer(&formats);
  // Not loaded: no format, and nothing is loaded for it.
  EXPECT_EQ(Profiles().GetUnitFormat("LENGTH_P", "in"), nullptr);
  EXPECT_EQ(Profiles().GetCachedUnits("LENGTH_P"), nullptr);

  ASSERT_TRUE(Profiles().LoadProfile("LENGTH_P"));
  ASSERT_NE(Profiles().GetCachedUnits("LENGTH_P"), nullptr);
  EXPECT_EQ(Profiles().GetCachedUnits("LENGTH_P")->size(), 5U);
  IFormat* inch = Profiles().GetUnitFormat("LENGTH_P", "in");
  ASSERT_NE(inch, nullptr);
  EXPECT_EQ(inch, formats.Find("%.3f"));
  CLunexString out;
  EXPECT_EQ(inch->FormatValue(out, CVariant(1.23456)), "1.235");
  // A format text from the catalogue that would write through printf renders the plain number.
  IFormat* hostile = Profiles().GetUnitFormat("LENGTH_P", "m");
  ASSERT_NE(hostile, nullptr);
  EXPECT_EQ(hostile->FormatValue(out, CVariant(2.5)), "2.5");
  EXPECT_EQ(Profiles().GetUnitFormat("LENGTH_P", "degC"), nullptr);

  CQNAttributeServices::SetFormatServer(nullptr);
  EXPECT_EQ(Profiles().GetUnitFormat("LENGTH_P", "in"), nullptr);
}

}  // namespace
