// RollerFeedRecordsTest.cpp - the roll feed's search data and cache: the record that stands for
// the axis, comparison and copies, the largest values over all records, and the traces.
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "motion/evaluation/CSearchReport.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

using RollerFeedRecordsTest = CFilterTest;

// count records; record k lasts k + 1 s, turns at 100 · (k + 1) 1/min and has one phase whose
// weight torque is k.
CRollerFeedTechnicalSearchData MakeFeedData(int count) {
  CRollerFeedTechnicalSearchData data;
  // The records have to exist before the loop, because AddPhaseData appends nothing for an index
  // beyond the list.
  data.profiles.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    RollerFeedProfileData& record = data.profiles[static_cast<size_t>(k)];
    record.totalTime.SetValue("16", k + 1);
    record.maxSpeed.SetValue("64", 100.0 * (k + 1));
    CRollerFeedTechnicalSearchDataPhaseData phase;
    // The weight torque equals the record's index, so a test can read from a phase which record it
    // came from. Record 0 therefore carries a weight torque of 0.
    phase.mwEnd.SetValue("37", k);
    data.AddPhaseData(k, phase);
  }
  return data;
}

TEST_F(RollerFeedRecordsTest, TheFeedProfileIsTheSecondOfTwoOrFourRecordsElseTheFirst) {
  const struct {
    int count;
    int chosen;
  } cases[] = {{4, 1}, {3, 0}, {2, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CRollerFeedTechnicalSearchData data = MakeFeedData(c.count);
    EXPECT_EQ(data.ChooseFeedProfile(), c.chosen);
    // Every record holds one phase, so the size alone would not tell the records apart; the weight
    // torque below does. With four records the chosen index is 1 and the torque read is 1.
    ASSERT_EQ(data.GetFeedPhaseDataList().size(), 1u);
    EXPECT_EQ(data.GetFeedPhaseDataList()[0].mwEnd.GetValue("37"), c.chosen);
    // CreateCache hands over a new object through the base type, so the test owns it and casts it
    // back. The cache has to bring as many records as the data, since its own choice rests on that
    // count too.
    std::unique_ptr<ABaseTechnicalSearchDataCache> made(data.CreateCache());
    auto* cache = dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(made.get());
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->GetProfileCount(), c.count);
    EXPECT_EQ(cache->ChooseFeedProfile(), c.chosen);
  }
  // A valid choice is kept; appending phase data forgets it, and the record count decides again.
  CRollerFeedTechnicalSearchData data = MakeFeedData(4);
  // Four records alone would lead to index 1, so getting 3 back shows that the preset index was
  // kept.
  data.feedProfileIndex = 3;
  EXPECT_EQ(data.ChooseFeedProfile(), 3);
  // The phase goes to record 0, not to the chosen record 3, and the choice is dropped all the
  // same.
  data.AddPhaseData(0, CRollerFeedTechnicalSearchDataPhaseData());
  EXPECT_EQ(data.feedProfileIndex, -1);
  EXPECT_EQ(data.ChooseFeedProfile(), 1);
  // An index out of range reads the shared empty values and appends nothing.
  data.AddPhaseData(4, CRollerFeedTechnicalSearchDataPhaseData());
  EXPECT_TRUE(data.GetPhaseDataList(4).empty());
  EXPECT_TRUE(data.GetPhaseDataList(-1).empty());
  EXPECT_EQ(data.GetMaxSpeed(7).GetValue("64"), 0);
  CRollerFeedTechnicalSearchDataCache cache;
  // A new cache has no records, so even index 0 is out of range: the caller gets a null pointer
  // and must check it.
  EXPECT_EQ(cache.AddPhaseData(0), nullptr);
  EXPECT_TRUE(cache.GetFeedPhaseDataList().empty());
}

TEST_F(RollerFeedRecordsTest, RecordsCompareByTheirLoadsNotByTheirDuration) {
  const CRollerFeedTechnicalSearchData data = MakeFeedData(2);
  CRollerFeedTechnicalSearchData other = MakeFeedData(2);
  // Record 1 lasted 2 s and now lasts 9 s, which the comparison must overlook.
  other.profiles[1].totalTime.SetValue("16", 9);
  EXPECT_TRUE(data.IsEqual(&other));
  other.profiles[1].maxSpeed.SetValue("64", 201);
  EXPECT_FALSE(data.IsEqual(&other));
  CRollerFeedTechnicalSearchData longer = MakeFeedData(2);
  // Both sides still have two records, but record 1 now has two phases against one, so the phase
  // counts must be compared as well.
  longer.AddPhaseData(1, CRollerFeedTechnicalSearchDataPhaseData());
  EXPECT_FALSE(data.IsEqual(&longer));
  const CRollerFeedTechnicalSearchData more = MakeFeedData(3);
  EXPECT_FALSE(data.IsEqual(&more));

  // A clone answers as its source; a cache's clone compares equal and chooses again.
  const std::unique_ptr<CRollerFeedTechnicalSearchData> clone(data.Clone());
  EXPECT_EQ(clone->GetMaxTotalTime().GetValue("16"), 2);
  EXPECT_TRUE(clone->IsEqual(&data));
  CRollerFeedTechnicalSearchDataCache cache;
  cache.profiles.resize(2);
  cache.profiles[0].effectiveTorque.SetValue("37", 3);
  cache.feedProfileIndex = 0;
  const std::unique_ptr<CRollerFeedTechnicalSearchDataCache> cacheClone(cache.Clone());
  // The source had index 0 chosen. The clone starts undecided at -1, and the next line shows that
  // this difference does not count in the comparison.
  EXPECT_EQ(cacheClone->feedProfileIndex, -1);
  EXPECT_TRUE(cacheClone->IsEqual(&cache));
  // The change sits in the last record, so a comparison that stopped after the first would miss
  // it.
  cacheClone->profiles[1].maxInertiaFactor.SetValue("1", 2);
  EXPECT_FALSE(cacheClone->IsEqual(&cache));
}

TEST_F(RollerFeedRecordsTest, LargestValuesRunOverAllRecordsAndAreZeroWithoutAny) {
  const CRollerFeedTechnicalSearchData data = MakeFeedData(3);
  // Record 2 supplies both values: 2 + 1 = 3 s and 100 · 3 = 300 1/min.
  EXPECT_EQ(data.GetMaxTotalTime().GetValue("16"), 3);
  EXPECT_EQ(data.GetMaxSpeed().GetValue("64"), 300);
  // Only record 0 decides about the weight moment; its phase has none.
  EXPECT_FALSE(data.HasWeightMoment());
  CRollerFeedTechnicalSearchData weighed = MakeFeedData(1);
  // The end value stays 0 here, so a begin value alone is enough to count as a weight moment.
  weighed.profiles[0].phaseData[0].mwBegin.SetValue("37", 0.5);
  EXPECT_TRUE(weighed.HasWeightMoment());

  const CRollerFeedTechnicalSearchData empty;
  EXPECT_FALSE(empty.HasWeightMoment());
  // Values and units are paired by position, so both lists must keep the same order. A maximum
  // over no records must still carry its unit, not just a zero.
  const CQNTechvalue searchValues[] = {
      empty.GetMaxTotalTime(),    empty.GetMaxMass(),  empty.GetMaxAcceleration(), empty.GetMaxLinearSpeed(),
      empty.GetMaxAverageSpeed(), empty.GetMaxSpeed(), empty.GetMaxInertia()};
  const char* searchUnits[] = {"16", "28", "81", "20", "64", "64", "69"};
  for (size_t i = 0; i < std::size(searchValues); ++i) {
    EXPECT_EQ(searchValues[i].GetUnit(), searchUnits[i]);
    EXPECT_EQ(searchValues[i].GetValue(searchUnits[i]), 0);
  }
  const CRollerFeedTechnicalSearchDataCache cache;
  const CQNTechvalue cacheValues[] = {cache.GetMaxTorque(),
                                      cache.GetMaxEffectiveTorque(),
                                      cache.GetMaxAccelerationTorque(),
                                      cache.GetMaxDecelerationTorque(),
                                      cache.GetMaxWeightTorque(),
                                      cache.GetMaxFrictionTorque(),
                                      cache.GetMaxInertiaFactor()};
  for (size_t i = 0; i < std::size(cacheValues); ++i) {
    // The inertia factor comes last in the list and is a plain ratio; the entries before it are
    // torques.
    const char* unit = i + 1 == std::size(cacheValues) ? "1" : "37";
    EXPECT_EQ(cacheValues[i].GetUnit(), unit);
    EXPECT_EQ(cacheValues[i].GetValue(unit), 0);
  }
}

TEST_F(RollerFeedRecordsTest, TracesWriteOneBlockPerRecord) {
  const CRollerFeedTechnicalSearchData data = MakeFeedData(2);
  CSearchReport report;
  data.TraceGlobalValues(report);
  ASSERT_EQ(report.GetLines().GetSize(), 16);
  EXPECT_EQ(report.GetLines().GetAt(0),
            " Global Technical Search Data for motion profile(independent of motor data):");
  EXPECT_EQ(std::string(report.GetLines().GetAt(12)).rfind(" BMax(NMax):200", 0), 0u);
  EXPECT_EQ(std::string(report.GetLines().GetAt(15)).rfind(" TAll:2", 0), 0u);

  CRollerFeedTechnicalSearchDataCache cache;
  cache.profiles.resize(1);
  CSearchReport cacheReport;
  cache.Trace("  ", cacheReport);
  // One heading and eight value lines for the single record. The indent passed in stands before
  // the values, while the heading keeps its own single space.
  ASSERT_EQ(cacheReport.GetLines().GetSize(), 9);
  EXPECT_EQ(cacheReport.GetLines().GetAt(0), " profile data (dependent of motor data):");
  EXPECT_EQ(std::string(cacheReport.GetLines().GetAt(1)).rfind("  MEff :", 0), 0u);
  EXPECT_EQ(std::string(cacheReport.GetLines().GetAt(8)).rfind("  Max. InertiaFactor :", 0), 0u);

  // Another page's controller lists no profiles.
  CRollerFeedTechnicalSearchData read;
  EXPECT_FALSE(read.TraceMotionProfile(nullptr, report));
}

}  // namespace
