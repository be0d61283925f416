// LinearLoadRecordsTest.cpp - the linear-load search data and drive cache: which values a
// comparison sees, what a copy keeps, and the cache's trace.
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <memory>

#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

using LinearLoadRecordsTest = CFilterTest;

// The phase gets a non-zero mwEnd of 0.5, and the weight-moment test below rests on that value.
// Setting a speed, an average speed and an inertia as well gives the copies something to lose.
CLinearLoadTechnicalSearchData MakeSearchData() {
  CLinearLoadTechnicalSearchData data;
  CLinearLoadTechnicalSearchDataPhaseData phase;
  phase.phaseTime.SetValue("16", 0.5);
  phase.endSpeed.SetValue("64", 1000);
  phase.mwEnd.SetValue("37", 0.5);
  data.AddPhase(phase);
  data.GetNAvg().SetValue("64", 250);
  data.GetJMax().SetValue("69", 0.002);
  return data;
}

TEST_F(LinearLoadRecordsTest, SearchDataCompareTheLoadButNotThePointValuesOfALaw) {
  const CLinearLoadTechnicalSearchData data = MakeSearchData();
  // Clone hands over a raw pointer that the caller owns, so the unique_ptr takes it at once and a
  // failing ASSERT cannot leak it.
  std::unique_ptr<CLinearLoadTechnicalSearchData> copy(data.Clone());
  ASSERT_EQ(1u, copy->GetPhases().size());
  EXPECT_DOUBLE_EQ(1000, copy->GetPhases()[0].endSpeed.GetValue("64"));
  EXPECT_TRUE(data.IsEqual(copy.get()));

  copy->GetPhases()[0].accAtBegin.SetValue("85", 7);
  copy->GetPhases()[0].chainMAccMax.SetValue("37", 7);
  EXPECT_TRUE(data.IsEqual(copy.get())) << "point values and chain torques take no part";
  // The two ignored changes from above are still in this copy. Equality held just before, so the
  // mismatch comes from speedForPMax alone.
  copy->GetPhases()[0].speedForPMax.SetValue("64", 10);
  EXPECT_FALSE(data.IsEqual(copy.get()));
  // A fresh clone starts equal again; without it the earlier difference would hide whether
  // higherOrderLaw is compared.
  copy.reset(data.Clone());
  copy->GetPhases()[0].higherOrderLaw = true;
  EXPECT_FALSE(data.IsEqual(copy.get()));
  copy.reset(data.Clone());
  copy->GetJMax().SetValue("69", 0.003);
  EXPECT_FALSE(data.IsEqual(copy.get()));
  copy.reset(data.Clone());
  // Two phases against one must differ, even though the added phase holds nothing but defaults.
  copy->AddPhase(CLinearLoadTechnicalSearchDataPhaseData());
  EXPECT_FALSE(data.IsEqual(copy.get()));
}

TEST_F(LinearLoadRecordsTest, AWeightTorqueAtAnyPointIsAWeightMoment) {
  EXPECT_TRUE(MakeSearchData().HasWeightMoment());
  // A phase is present here but has no weight torque, so the existence of a phase is not enough
  // for a weight moment.
  CLinearLoadTechnicalSearchData level;
  level.AddPhase(CLinearLoadTechnicalSearchDataPhaseData());
  EXPECT_FALSE(level.HasWeightMoment());
  // The cache arrives through its base type. The dynamic_cast yields null for another cache class,
  // which makes the check one of the concrete type.
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(level.CreateCache());
  EXPECT_NE(nullptr, dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(cache.get()));
}

TEST_F(LinearLoadRecordsTest, ACacheComparesItsResultsAndFlags) {
  CLinearLoadTechnicalSearchDataCache cache;
  // AddPhase returns a reference to the cache's own phase, so the write to mResultMaxEnd below
  // lands in the cache that is cloned.
  CLinearLoadTechnicalSearchDataCachePhaseData& phase = cache.AddPhase();
  EXPECT_TRUE(phase.positiveMaxBegin && phase.positiveMaxEnd && phase.positiveEffBegin &&
              phase.positiveEffEnd && phase.positiveForPMax)
      << "a torque drives until the calculation says otherwise";
  phase.mResultMaxEnd.SetValue("37", 3);
  cache.mEff.SetValue("37", 2);
  std::unique_ptr<CLinearLoadTechnicalSearchDataCache> copy(cache.Clone());
  EXPECT_TRUE(cache.IsEqual(copy.get()));
  copy->GetPhases()[0].mResultPointBegin.SetValue("37", 9);
  EXPECT_TRUE(cache.IsEqual(copy.get())) << "the point torques take no part";
  copy->GetPhases()[0].positiveMaxEnd = false;
  EXPECT_FALSE(cache.IsEqual(copy.get()));
  copy.reset(cache.Clone());
  copy->maxInertiaFactor.SetValue("1", 2);
  EXPECT_FALSE(cache.IsEqual(copy.get()));
  EXPECT_FALSE(cache.IsEqual(nullptr));
}

TEST_F(LinearLoadRecordsTest, TheCacheTraceListsItsValuesInOrder) {
  CLinearLoadTechnicalSearchDataCache cache;
  cache.mEff.SetValue("37", 2);
  cache.mMax.SetValue("37", 5);
  CSearchReport report;
  // The first argument is the indent, which appears in front of the traced lines checked below.
  cache.Trace("   ", report);
  const CLunexStringList lines = report.GetLines();
  // The count is asserted because lines[8] is read afterwards. No phase was added, so the nine
  // lines are the cache's own values.
  ASSERT_EQ(9, lines.GetSize());
  EXPECT_EQ("   MEff :2.00 [Nm]", lines[0]);
  EXPECT_EQ("   AMax :5.00 [Nm]", lines[1]);
  // A find result of 0 means the line starts with this text; the number after the colon is left
  // open.
  EXPECT_EQ(0u, std::string(lines[8]).find("   Max. InertiaFactor :"));

  CLinearLoadTechnicalSearchDataCachePhaseData phase;
  phase.mResultEffEnd.SetValue("37", 4);
  CSearchReport phaseReport;
  phase.Trace("    ", phaseReport);
  const CLunexStringList phaseLines = phaseReport.GetLines();
  // One value was set, yet six lines come out: unset values are traced too.
  ASSERT_EQ(6, phaseLines.GetSize());
  EXPECT_EQ("    MResultEffEnd:4.00 [Nm]", phaseLines[3]) << "begin values first, then the end values";
  EXPECT_EQ(0u, std::string(phaseLines[5]).find("    PhaseTime:"));
}

}  // namespace
