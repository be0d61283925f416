// ATorqueFilterTest.cpp - torque factors and inertia range in project records and page values.
#include "selection-client/filters/ATorqueFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Adds just a copy function and a list name to the torque filter, so the tests see the behaviour
// of the base class itself.
class CTestTorqueFilter : public ATorqueFilter {
public:
  ABaseFilter* Clone() const override { return new CTestTorqueFilter(*this); }
  CLunexString GetListName() const override { return "ROTATIVE"; }
};

class ATorqueFilterTest : public CFilterTest {
protected:
  const CLunexString m_record = Page("RECORD");
  // ReadDialog and WriteDialog are given the base node and append this path to the search page
  // themselves. The tests write the page values here, and a different path would leave the filter
  // without them.
  const CLunexString m_page = CLunexString(kBase) + ".DLGDATA.DLGVARS.IDD_MOTORSEARCH";
  CTestTorqueFilter m_filter;
};

TEST_F(ATorqueFilterTest, RecordsGiveDefaultsOnlyForMissingFactors) {
  // Only the maximum and the effective factor are stored. The short-time factor and both inertia
  // limits are missing and have to be filled in by Load.
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".FACTOR_MMAX", "1.2"));
  ASSERT_TRUE(CQNSStore::SetString(m_record + ".FACTOR_MEFF", "0"));
  ASSERT_TRUE(m_filter.Load(m_record));
  EXPECT_DOUBLE_EQ(1.2, m_filter.GetShortTimeTorqueFactor())
      << "a missing short-time factor follows the maximum";
  EXPECT_DOUBLE_EQ(0.0, m_filter.GetEffectiveTorqueFactor()) << "a stored 0 stays 0";
  // A record without inertia limits gives the range from 0 to 10.
  EXPECT_DOUBLE_EQ(0.0, m_filter.GetMinimumInertiaRatio());
  EXPECT_DOUBLE_EQ(10.0, m_filter.GetMaximumInertiaRatio());

  // Saving writes the filled-in values as well: the short-time factor, absent until now, is stored
  // as 1.2 and the upper inertia limit as 10. The next load finds them in the record.
  ASSERT_TRUE(m_filter.Save(m_record));
  EXPECT_EQ("1.2", ClientStoreText(m_record + ".FACTOR_MKB"));
  EXPECT_EQ("10", ClientStoreText(m_record + ".MAX_JLAST_JMOTOR"));
  double version = 0.0;
  EXPECT_TRUE(CQNSStore::GetDouble(m_record + ".__VERSION__", version));
  EXPECT_DOUBLE_EQ(5.0, version) << "the common record follows";
}

TEST_F(ATorqueFilterTest, PageFactorsNotAboveZeroBecomeOne) {
  struct SCase {
    const char* maximum;
    const char* effective;
    double maximumFactor;
    double effectiveFactor;
  };
  // On the page 0 and -2 become 1, and so do a word and an empty field. This differs from a
  // record, where a stored 0 stays 0. The comma in "2,5" is read as a decimal sign.
  const SCase cases[] = {
      {"1.5", "1.25", 1.5, 1.25}, {"0", "-2", 1.0, 1.0}, {"much", "", 1.0, 1.0}, {"2,5", "0.5", 2.5, 0.5}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.maximum) + " / " + testCase.effective);
    SetPage(m_page, "MAXIMUM_TORQUE_FACTOR", testCase.maximum);
    SetPage(m_page, "EFFECTIVE_TORQUE_FACTOR", testCase.effective);
    ASSERT_TRUE(m_filter.ReadDialog(kBase));
    EXPECT_DOUBLE_EQ(testCase.maximumFactor, m_filter.GetMaximumTorqueFactor());
    // The short-time factor is not set on the page here and follows the maximum in each case.
    EXPECT_DOUBLE_EQ(testCase.maximumFactor, m_filter.GetShortTimeTorqueFactor());
    EXPECT_DOUBLE_EQ(testCase.effectiveFactor, m_filter.GetEffectiveTorqueFactor());
  }
  // Writes back what the last case left in the filter, so that case has to stay last. The comma
  // text "2,5" returns as "2.5".
  ASSERT_TRUE(m_filter.WriteDialog(kBase));
  EXPECT_EQ("2.5", ClientStoreText(m_page + ".MAXIMUM_TORQUE_FACTOR"));
  EXPECT_EQ("0.5", ClientStoreText(m_page + ".EFFECTIVE_TORQUE_FACTOR"));
}

TEST_F(ATorqueFilterTest, InertiaRangeTextAndTest) {
  CLunexString text;
  // A filter that has read nothing already has the range 0 to 10. The text starts with a blank.
  m_filter.FormatInertiaRange(text);
  EXPECT_EQ(" [0...10]", text);
  SetPage(m_page, "MIN_JLAST_JMOTOR", "4");
  SetPage(m_page, "MAX_JLAST_JMOTOR", "2");
  ASSERT_TRUE(m_filter.ReadDialog(kBase));
  // The limits 4 and 2 are taken as they are and not swapped; swapped, they would admit 3.
  EXPECT_FALSE(m_filter.IsInertiaRatioInRange(3.0)) << "a reversed range admits nothing";
  // Only the upper limit changes, the 4 on the page remains, and the range becomes 4 to 8.
  SetPage(m_page, "MAX_JLAST_JMOTOR", "8");
  ASSERT_TRUE(m_filter.ReadDialog(kBase));
  EXPECT_TRUE(m_filter.IsInertiaRatioInRange(4.0));
  // Both limits belong to the range: 4.0 and 8.0 pass, 8.01 does not.
  EXPECT_TRUE(m_filter.IsInertiaRatioInRange(8.0));
  EXPECT_FALSE(m_filter.IsInertiaRatioInRange(8.01));
}

}  // namespace
