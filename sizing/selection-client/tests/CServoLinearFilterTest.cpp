// CServoLinearFilterTest.cpp - the force factors of the linear motor search in project records
// and page values, and its preset. The enclosure and mounting rules it shares with the direct
// selection's linear filter are held in ABaseDirectFilterTest and ABaseFilterControlsTest.
#include "selection-client/filters/CServoLinearFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Follows the three force factors of the linear motor filter between project records, the filter
// object and the dialog page. The two sources have different rules: a record supplies 1 only for
// factors it lacks, while a page value that is not above zero also becomes 1. The short-time
// factor has no value of its own on the page and takes the maximum factor there. One filter object
// serves all cases of a test, so each load or read has to replace what the case before left
// behind.
class CServoLinearFilterTest : public CFilterTest {
protected:
  // A record with the three factor texts (null: not written).
  void WriteRecord(const char* effective, const char* maximum, const char* shortTime) {
    (void)CQNSStore::Remove(m_record);  // a fresh record; absent the first time
    const std::pair<const char*, const char*> values[] = {
        {"FACTOR_FEFF", effective}, {"FACTOR_FMAX", maximum}, {"FACTOR_FKB", shortTime}};
    for (const auto& [key, text] : values) {
      // A null leaves the key out of the record altogether, which is a different case from a key
      // stored with an empty text.
      if (text != nullptr) SetPage(m_record, key, text);
    }
  }

  const CLunexString m_record = Page("RECORD");
  const CLunexString m_page = CLunexString(kBase) + ".DLGDATA.DLGVARS.IDD_MOTORSEARCH";
  CServoLinearFilter m_filter;
};

TEST_F(CServoLinearFilterTest, RecordsGiveOneOnlyForMissingFactorsAndTheShortTimeFactorFollowsTheMaximum) {
  struct SCase {
    const char* name;
    const char* effective;
    const char* maximum;
    const char* shortTime;
    double effectiveFactor, maximumFactor, shortTimeFactor;
  };
  // With 1.1 and 1.2 stored and no short-time factor, the result is 1.2: the fallback is the
  // maximum factor, not the effective one and not 1. A stored 0 is kept, unlike a 0 on the page.
  const SCase cases[] = {
      {"no factor at all", nullptr, nullptr, nullptr, 1.0, 1.0, 1.0},
      {"no FACTOR_FKB", "1.1", "1.2", nullptr, 1.1, 1.2, 1.2},
      {"an empty FACTOR_FKB", "1.1", "1.2", "", 1.1, 1.2, 1.2},
      {"each its own", "0.9", "1.2", "1.3", 0.9, 1.2, 1.3},
      {"a stored 0 stays", "0", "1", "1", 0.0, 1.0, 1.0},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    WriteRecord(testCase.effective, testCase.maximum, testCase.shortTime);
    ASSERT_TRUE(m_filter.Load(m_record));
    EXPECT_DOUBLE_EQ(testCase.effectiveFactor, m_filter.GetEffectiveForceFactor());
    EXPECT_DOUBLE_EQ(testCase.maximumFactor, m_filter.GetMaximumForceFactor());
    EXPECT_DOUBLE_EQ(testCase.shortTimeFactor, m_filter.GetShortTimeForceFactor());
  }
}

TEST_F(CServoLinearFilterTest, FactorsAreSavedShortestAndShownWithEightDigits) {
  struct SCase {
    const char* stored;
    const char* saved;
    const char* shown;
  };
  // One third is saved with six digits but shown with eight.
  const SCase cases[] = {
      {"0.33333333333333331", "0.333333", "0.33333333"},
      {"1.5", "1.5", "1.5"},
      {"2", "2", "2"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.stored);
    WriteRecord(testCase.stored, testCase.stored, nullptr);
    ASSERT_TRUE(m_filter.Load(m_record));
    ASSERT_TRUE(m_filter.Save(m_record));
    EXPECT_EQ(testCase.saved, ClientStoreText(m_record + ".FACTOR_FEFF"));
    EXPECT_EQ(testCase.saved, ClientStoreText(m_record + ".FACTOR_FMAX"));
    // The record was written without this key, so the text checked here is the maximum factor that
    // the filter took over on loading and then saved as a value of its own.
    EXPECT_EQ(testCase.saved, ClientStoreText(m_record + ".FACTOR_FKB"));
    // The page is written after saving and still shows eight digits, so saving must not round the
    // factor held in the filter.
    ASSERT_TRUE(m_filter.WriteDialog(kBase));
    EXPECT_EQ(testCase.shown, ClientStoreText(m_page + ".MAXIMUM_FORCE_FACTOR"));
    EXPECT_EQ(testCase.shown, ClientStoreText(m_page + ".EFFECTIVE_FORCE_FACTOR"));
  }
  double version = 0.0;
  EXPECT_TRUE(CQNSStore::GetDouble(m_record + ".__VERSION__", version));
  EXPECT_DOUBLE_EQ(5.0, version) << "the common record follows the factors";
}

TEST_F(CServoLinearFilterTest, PageFactorsNotAboveZeroBecomeOne) {
  struct SCase {
    const char* maximum;
    const char* effective;
    double maximumFactor;
    double effectiveFactor;
  };
  // The two page factors are judged separately: "0" with "1.25" gives 1 and 1.25, and "2.5" with
  // "-0.1" gives 2.5 and 1.
  const SCase cases[] = {
      {"0", "1.25", 1.0, 1.25}, {"-2", "0", 1.0, 1.0}, {"", "", 1.0, 1.0}, {"2.5", "-0.1", 2.5, 1.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.maximum) + " / " + testCase.effective);
    // A short-time factor of the project that differs from both: the page replaces it.
    WriteRecord("3", "3", "3");
    // Loading sets all three factors to 3, which no case expects, so a factor that ReadDialog
    // failed to replace would show up.
    ASSERT_TRUE(m_filter.Load(m_record));
    SetPage(m_page, "MAXIMUM_FORCE_FACTOR", testCase.maximum);
    SetPage(m_page, "EFFECTIVE_FORCE_FACTOR", testCase.effective);
    ASSERT_TRUE(m_filter.ReadDialog(kBase));
    EXPECT_DOUBLE_EQ(testCase.maximumFactor, m_filter.GetMaximumForceFactor());
    EXPECT_DOUBLE_EQ(testCase.maximumFactor, m_filter.GetShortTimeForceFactor());
    EXPECT_DOUBLE_EQ(testCase.effectiveFactor, m_filter.GetEffectiveForceFactor());
  }
}

TEST_F(CServoLinearFilterTest, PresetChoosesTheLiquidCooledLinearRangeAndKeepsTheFactors) {
  WriteRecord("1.1", "1.2", "1.3");
  // Enclosure, mounting and cooling start with values other than the preset's, so that each change
  // made by the reset can be seen.
  SetPage(m_record, "KAPSELUNG", "T");
  SetPage(m_record, "MONTAGE", "A");
  SetPage(m_record, "KUEHLUNG", "ohne Luefter");
  ASSERT_TRUE(m_filter.Load(m_record));
  ASSERT_TRUE(m_filter.WriteDialog(kBase));
  // Makes sure that the enclosure really was on the page; otherwise the check after the reset
  // would prove nothing.
  ASSERT_EQ("T", ClientStoreText(m_page + ".KAPSELUNG"));

  ASSERT_TRUE(m_filter.ResetDialog(kBase));
  EXPECT_EQ("YVN", ClientStoreText(m_page + ".MOTORFAMILIE"));
  EXPECT_EQ("Fluessigkeit", ClientStoreText(m_page + ".KUEHLUNG"));
  EXPECT_EQ("LDF", ClientStoreText(m_page + ".ANTRIEBSFAMILIE")) << "the catalogue's default for the family";
  EXPECT_EQ("", ClientStoreText(m_page + ".KAPSELUNG")) << "any enclosure";
  EXPECT_EQ("B", ClientStoreText(m_page + ".MONTAGE"));
  // The reset has to reach the filter as well as the page, since the parameters are filled from
  // the filter: its mounting was A after loading and is now B.
  EXPECT_EQ("B", m_filter.FillParameters().GetMounting());
  // The factors are not part of the preset, so all three keep the values loaded from the record.
  EXPECT_DOUBLE_EQ(1.1, m_filter.GetEffectiveForceFactor());
  EXPECT_DOUBLE_EQ(1.2, m_filter.GetMaximumForceFactor());
  EXPECT_DOUBLE_EQ(1.3, m_filter.GetShortTimeForceFactor());
  EXPECT_EQ("1.2", ClientStoreText(m_page + ".MAXIMUM_FORCE_FACTOR"))
      << "the preset leaves the page's factors";
}

}  // namespace
