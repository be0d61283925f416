// WinderRecordsTest.cpp - the winder's search data and drive cache: the two diameter records,
// which values a comparison sees, the traces and the reading of the profile's two times.
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "profiles/winder/CWinderController.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

using WinderRecordsTest = CFilterTest;

// rfind with position 0 tries the match at the start of the line only, so this is a prefix test.
// It serves the lines whose label is fixed here but whose number and unit are left open.
bool WinderLineStartsWith(const CLunexString& line, const char* start) {
  return std::string(line).rfind(start, 0) == 0;
}

// The 27 lines are one heading, four shared values (1 to 4), eleven lines of the minimal diameter
// (5 to 15) and eleven of the maximal one (16 to 26). A new traced value shifts the indexes below
// it.
TEST_F(WinderRecordsTest, TheGlobalTraceListsSharedValuesThenBothDiametersWithoutTransmissionTorques) {
  CWinderTechnicalSearchData data;
  // The torque is set to a nonzero value so that the search for "Trans" below also covers a record
  // that holds one.
  data.GetM_TransAcc(true).SetValue("37", 5);
  CSearchReport report;
  data.TraceGlobalValues(report);
  const CLunexStringList lines = report.GetLines();
  // ASSERT instead of EXPECT, because the indexes below run up to 26 and must not be read from a
  // shorter list.
  ASSERT_EQ(27, lines.GetSize());
  EXPECT_EQ(" Global Technical Search Data ( independent of motor data ):", lines[0]);
  // First and last line of each diameter's block, plus "N (max)" as the fourth line of the second
  // block, which pins the order without repeating every label.
  const std::pair<int, const char*> labels[] = {
      {1, "  t Beschl.:"},      {4, "  m_bahn.:"},   {5, "  J_Bahn (min): "},  {15, "  M_Force (min): "},
      {16, "  J_Bahn (max): "}, {19, "  N (max): "}, {26, "  M_Force (max): "}};
  for (const auto& [index, label] : labels) {
    EXPECT_TRUE(WinderLineStartsWith(lines[index], label)) << index << ": " << lines[index];
  }
  for (int i = 0; i < lines.GetSize(); ++i) {
    EXPECT_EQ(std::string::npos, std::string(lines[i]).find("Trans")) << lines[i];
  }

  // With the flag off the trace stops after its heading. The second report keeps the 27 lines of
  // the first trace out of the count.
  data.MotionProfileFlag() = false;
  CSearchReport quick;
  data.TraceGlobalValues(quick);
  ASSERT_EQ(1, quick.GetLines().GetSize());
  EXPECT_EQ(" Global Technical Search Data ( independent of motor data ):", quick.GetLines()[0]);
}

TEST_F(WinderRecordsTest, TheCacheTraceHasNineLinesAfterThePrefix) {
  CWinderTechnicalSearchDataCache cache;
  cache.MBrake.SetValue("37", 2);
  cache.GetMResult_dec(false).SetValue("37", -3);
  // A motor torque is set as well, and the count must still be nine.
  cache.GetM_MotorAcc(true).SetValue("37", 9);
  CSearchReport report;
  cache.Trace("P", report);
  const CLunexStringList lines = report.GetLines();
  ASSERT_EQ(9, lines.GetSize());
  // The whole text is compared here: prefix, label, two decimals and the unit's name, so 2 in unit
  // "37" reads "2.00 [Nm]".
  EXPECT_EQ("P MBrake: 2.00 [Nm]", lines[0]);
  EXPECT_TRUE(WinderLineStartsWith(lines[1], "P inertia factor (min): ")) << lines[1];
  EXPECT_TRUE(WinderLineStartsWith(lines[5], "P inertia factor (max): ")) << lines[5];
  EXPECT_EQ("P MResult_dec (max): -3.00 [Nm]", lines[7]);
  EXPECT_TRUE(WinderLineStartsWith(lines[8], "P MResult_cont (max): ")) << lines[8];
}

// Each case changes one value of a fresh clone and compares it with the untouched original, so a
// value that the comparison skipped would show up as an unexpected "equal".
TEST_F(WinderRecordsTest, SearchDataCompareBothRecordsAndTheSharedValues) {
  struct SCase {
    const char* name;
    std::function<void(CWinderTechnicalSearchData&)> change;
    bool equal;
  };
  const SCase cases[] = {
      {"a clone", [](CWinderTechnicalSearchData&) {}, true},
      {"only the maximal M_TransAcc differs",
       [](CWinderTechnicalSearchData& d) { d.GetM_TransAcc(false).SetValue("37", 1); }, false},
      {"only the minimal N differs", [](CWinderTechnicalSearchData& d) { d.GetN(true).SetValue("64", 99); },
       false},
      {"only tBrems differs", [](CWinderTechnicalSearchData& d) { d.tBrems.SetValue("16", 1); }, false},
      {"only m_bahn differs", [](CWinderTechnicalSearchData& d) { d.m_bahn.SetValue("28", 1); }, false},
  };
  CWinderTechnicalSearchData data;
  // One value of a diameter record and one shared value are nonzero, so a clone that dropped
  // either would already fail the case "a clone".
  data.GetJ_Ext(false).SetValue("69", 0.25);
  data.J_Mech.SetValue("69", 0.5);
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Clone hands out a new object that the caller must delete. A clone per row keeps one case's
    // change out of the next.
    std::unique_ptr<CWinderTechnicalSearchData> copy(data.Clone());
    EXPECT_DOUBLE_EQ(0.25, copy->GetJ_Ext(false).GetValue("69"));
    row.change(*copy);
    EXPECT_EQ(row.equal, data.IsEqual(copy.get()));
  }
  EXPECT_FALSE(data.IsEqual(nullptr));
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(data.CreateCache());
  EXPECT_NE(nullptr, dynamic_cast<CWinderTechnicalSearchDataCache*>(cache.get()));

  // 1500 goes into the minimal record and the maximal one must still read 0, which shows that the
  // two records do not share storage.
  data.GetN(true).SetValue("64", 1500);
  EXPECT_EQ(0, data.GetN(false).GetValue("64")) << "the flag selects the record";
}

// M_MotorDec may differ and the caches still count as equal, while the brake or a result torque of
// one diameter is enough to make them unequal.
TEST_F(WinderRecordsTest, CachesCompareResultsAndTheBrakeButNotTheMotorsOwnTorques) {
  struct SCase {
    const char* name;
    std::function<void(CWinderTechnicalSearchDataCache&)> change;
    bool equal;
  };
  const SCase cases[] = {
      {"a clone", [](CWinderTechnicalSearchDataCache&) {}, true},
      {"only M_MotorDec differs",
       [](CWinderTechnicalSearchDataCache& c) { c.GetM_MotorDec(false).SetValue("37", 4); }, true},
      {"only MBrake differs", [](CWinderTechnicalSearchDataCache& c) { c.MBrake.SetValue("37", 4); }, false},
      {"only the maximal MResult_cont differs",
       [](CWinderTechnicalSearchDataCache& c) { c.GetMResult_cont(false).SetValue("37", 4); }, false},
  };
  CWinderTechnicalSearchDataCache cache;
  // A nonzero factor makes the clone check below meaningful, as a new cache could not be told from
  // a copy by its zeros.
  cache.GetInertiaFactor(true).SetValue("1", 3);
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CWinderTechnicalSearchDataCache> copy(cache.Clone());
    EXPECT_DOUBLE_EQ(3, copy->GetInertiaFactor(true).GetValue("1"));
    row.change(*copy);
    EXPECT_EQ(row.equal, cache.IsEqual(copy.get()));
  }
  EXPECT_FALSE(cache.IsEqual(nullptr));
}

TEST_F(WinderRecordsTest, TheProfileTimesComeFromAWinderControllerOnly) {
  CWinderController winder;
  const CQNTechvalue acceleration("16", 10), brake("16", 5);
  winder.GetProfileData().GetData().SetTechvalue("ID_ACCELERATION_TIME", &acceleration);
  winder.GetProfileData().GetData().SetTechvalue("ID_BRAKE_TIME", &brake);
  CWinderTechnicalSearchData data;
  // The time starts in another unit with another number, so the checks below prove that both the
  // unit and the value are replaced: 300 in "17" becomes 10 in "16".
  data.tBeschl.SetUnitAndValue("17", 300);
  CSearchReport report;
  ASSERT_TRUE(data.TraceMotionProfile(&winder, report));
  EXPECT_EQ("16", data.tBeschl.GetUnit());
  EXPECT_DOUBLE_EQ(10, data.tBeschl.GetValue("16"));
  EXPECT_EQ("16", data.tBrems.GetUnit());
  EXPECT_DOUBLE_EQ(5, data.tBrems.GetValue("16"));
  EXPECT_EQ(0, report.GetLines().GetSize()) << "the report is not written";

  // A controller of another kind is refused with false, and the times already held must survive.
  // They are nonzero so that a reset would be noticed.
  const CMPRotaryKnifeController knife;
  CWinderTechnicalSearchData other;
  other.tBeschl.SetValue("16", 2);
  other.tBrems.SetValue("16", 3);
  EXPECT_FALSE(other.TraceMotionProfile(&knife, report));
  EXPECT_DOUBLE_EQ(2, other.tBeschl.GetValue("16"));
  EXPECT_DOUBLE_EQ(3, other.tBrems.GetValue("16"));
}

}  // namespace
