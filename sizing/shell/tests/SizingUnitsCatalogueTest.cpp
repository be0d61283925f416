// SizingUnitsCatalogueTest.cpp - the units of the built sizing catalogue: every unit the formulas
// read their operands in converts with its factor, the dimensions the pages create their values
// in have their units, and a unit choice offers each unit once.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <set>
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/CUnitServer.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"
#include "selection-client/data/CDrive.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

// The unit servers and labels over a copy of the built catalogue database.
class CSizingUnitsCatalogueTest : public CMechanicsUnitTablesTest {
protected:
  CSizingUnitsCatalogueTest() { m_language = "en"; }
  void WriteCatalogue(const std::string& file) override {
    std::error_code failed;
    std::filesystem::copy_file(MEKASTO_PROGRAM_FOLDER "/catalog/mekasto.db", file,
                               std::filesystem::copy_options::overwrite_existing, failed);
    ASSERT_FALSE(failed) << failed.message();
  }
};

// The rotary servo tester holding one drive, to ask what it reads as the drive's values.
class CDriveTesterProbe : public CServoRotativeTechnicalTester {
public:
  explicit CDriveTesterProbe(CDrive* drive) : CServoRotativeTechnicalTester(nullptr, nullptr, nullptr) {
    m_drive = drive;
  }
};

// The factor into the reference unit of each unit id the formulas read, and of the ids the pages
// and project files already used (they keep their meaning).
TEST_F(CSizingUnitsCatalogueTest, EveryUnitTheFormulasReadConvertsWithItsFactor) {
  struct SCase {
    const char* unit;
    double factor;
  };
  const SCase cases[] = {
      {"1", 1},
      {"2", 0.01},
      {"3", 1},
      {"4", 0.001},
      {"16", 1},
      {"17", 0.001},
      {"20", 1},
      {"21", 1.0 / 60},
      {"28", 1},
      {"33", 1},
      {"37", 1},
      {"44", 1},
      {"47", 1},
      {"49", 1},
      {"55", 1},
      {"63", 1},
      {"64", 2 * std::numbers::pi / 60},
      {"65", 2 * std::numbers::pi},
      {"69", 1},
      {"70", 1},
      {"71", std::numbers::pi / 180},
      {"76", 1000},
      {"77", 1000},
      {"81", 1},
      {"82", 1},
      {"85", 1},
      {"87", 1},
      {"93", 1},
      {"99", 1},
      {"120", 1},
      {"310", 1},
      {"311", 1000},
      {"322", 0.001},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.unit);
    double factor = 0;
    double constant = -1;
    ASSERT_TRUE(CQNSUnitServer::Instance().GetConversion(row.unit, factor, constant));
    EXPECT_NEAR(factor, row.factor, 1e-12 * row.factor);
    EXPECT_EQ(constant, 0);
  }
  // Within a dimension the formulas' own ids convert to the units the pages show.
  EXPECT_DOUBLE_EQ(CQNTechvalue("47", 1500).GetValue("311"), 1.5);
  EXPECT_DOUBLE_EQ(CQNTechvalue("17", 250).GetValue("322"), 250);
  // One revolution per second is 60 per minute; the rotative page's speeds are "65".
  EXPECT_NEAR(CQNTechvalue("65", 1).GetValue("64"), 60, 1e-9);
  EXPECT_NEAR(CQNTechvalue("63", std::numbers::pi).GetValue("65"), 0.5, 1e-12);
}

// A motor's "tMmax" is given in ms: 1000 is one second, not 1000.
TEST_F(CSizingUnitsCatalogueTest, TheServoTesterReadsTMmaxInMilliseconds) {
  CDrive drive;
  drive.SetString("tMmax", "1000");
  const CDriveTesterProbe tester(&drive);
  const CPQCalc seconds = tester.GetTMMax();
  ASSERT_TRUE(seconds.m_valid);
  EXPECT_DOUBLE_EQ(seconds.m_value, 1.0);
}

// The dimensions the pages create their values in each have a base unit, and their metric and
// imperial default units are units of the dimension.
TEST_F(CSizingUnitsCatalogueTest, TheDimensionsOfThePageValuesHaveTheirUnits) {
  for (const char* dimension : {"4", "5", "8", "9", "19", "25", "28", "31"}) {
    SCOPED_TRACE(dimension);
    std::set<std::string> units;
    std::string base;
    for (const CatalogueRow& row :
         QueryCatalogue(std::string("SELECT QNCR_UNITID, QNCR_BASE FROM QNTR_DIMENSIONS "
                                    "WHERE QNCR_ID = '") +
                        dimension + "'")) {
      units.insert(row[0]);
      if (row[1] == "1") base = row[0];
    }
    EXPECT_FALSE(base.empty()) << "no base unit";
    const auto defaults = QueryCatalogue(
        std::string("SELECT METRICS, BRITISH FROM DEFAULT_UNITS WHERE DIMENSION = '") + dimension + "'");
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(units.count(defaults[0][0]), 1u);
    EXPECT_EQ(units.count(defaults[0][1]), 1u);
  }
}

// A dimension that holds a unit under two ids offers it once, with the id it offered before.
TEST_F(CSizingUnitsCatalogueTest, AUnitChoiceOffersEachUnitOnce) {
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("16", 1)), "16=s|322=ms");
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("17", 1)), "16=s|322=ms");
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("311", 1)), "310=W|311=kW|312=hp");
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("85", 1)), "85=rad/s²");
}

}  // namespace
