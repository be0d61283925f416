// CServoRotativeFilterTest.cpp - the rotary servo filter's copies and family name.
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/FilterQueries.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Writes factors and ratios as text under one store node, loads a filter from it and checks that
// its clone still answers with them after the source is destroyed. The other test loads nothing:
// it compares the list names of two default-constructed filters and follows that name to the logic
// table.
class CServoRotativeFilterTest : public CFilterTest {
protected:
  const CLunexString m_record = Page("RECORD");
};

TEST_F(CServoRotativeFilterTest, ACloneKeepsEveryValueAfterTheSourceIsGone) {
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".FACTOR_MEFF", "0.8"));
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".FACTOR_MMAX", "1.2"));
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".FACTOR_MKB", "1.1"));
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".MIN_JLAST_JMOTOR", "0.5"));
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".MAX_JLAST_JMOTOR", "4"));
  auto source = std::make_unique<CServoRotativeFilter>();
  ASSERT_TRUE(source->Load(m_record));
  // Set on the object rather than through the store, so the clone has to carry over values that do
  // not come from Load as well.
  source->GetHoldingBrakeOption().Set("BRAKE_AT_LEAST", 7.5);

  std::unique_ptr<ABaseFilter> clone(source->Clone());
  // Destroyed before the first read, so anything the clone merely borrowed from its source would
  // no longer be there for the checks below.
  source.reset();
  auto* rotative = dynamic_cast<CServoRotativeFilter*>(clone.get());
  ASSERT_NE(nullptr, rotative) << "the clone is of the family's class, which the tester demands";
  EXPECT_DOUBLE_EQ(0.8, rotative->GetEffectiveTorqueFactor());
  EXPECT_DOUBLE_EQ(1.2, rotative->GetMaximumTorqueFactor());
  EXPECT_DOUBLE_EQ(1.1, rotative->GetShortTimeTorqueFactor());
  EXPECT_DOUBLE_EQ(0.5, rotative->GetMinimumInertiaRatio());
  EXPECT_DOUBLE_EQ(4.0, rotative->GetMaximumInertiaRatio());
  EXPECT_EQ("BRAKE_AT_LEAST", rotative->GetHoldingBrakeOption().GetKind());
  EXPECT_DOUBLE_EQ(7.5, rotative->GetHoldingBrakeOption().GetValue());
}

TEST_F(CServoRotativeFilterTest, TheSearchAndTheDirectSelectionShareTheRotaryFamilyName) {
  const CServoRotativeFilter filter;
  const CDirectServoRotativeFilter direct;
  EXPECT_EQ("ROTATIVE", filter.GetListName());
  EXPECT_EQ(direct.GetListName(), filter.GetListName());
  EXPECT_STREQ("Logik_SR", FilterQueries::GetLogicTable(filter.GetListName()));
  // No Load has run on this filter, so the factor and the ratio are those the constructor leaves.
  EXPECT_DOUBLE_EQ(ATorqueFilter::kDefaultFactor, filter.GetMaximumTorqueFactor());
  EXPECT_DOUBLE_EQ(ATorqueFilter::kDefaultMaximumRatio, filter.GetMaximumInertiaRatio());
}

}  // namespace
