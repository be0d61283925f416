// CHoldingBrakeOptionTest.cpp - the brake choice on the page: its values and its choice list in
// the value store.
#include "selection-client/filters/CHoldingBrakeOption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/StoreKeys.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Drives one option object against a page in the value store, in both directions: WriteToDialog
// and FillItems put texts there that the tests read back, and ReadFromDialog takes up texts the
// tests put there. The option keeps its kind and value between calls, so the order of calls within
// a test matters; gtest builds a new fixture, and with it a new option, for each test.
class CHoldingBrakeOptionPageTest : public CFilterTest {
protected:
  const CLunexString m_page = Page("PAGE");
  CHoldingBrakeOption m_option;
};

TEST_F(CHoldingBrakeOptionPageTest, PageValuesShowTheTorqueInItsDisplayFormat) {
  ASSERT_TRUE(m_option.WriteToDialog(m_page));
  // Nothing has been set yet, so this pins a new option's state: no brake, and an empty edit text
  // rather than a number.
  EXPECT_EQ("BRAKE_NONE", ClientStoreText(m_page + ".HOLDINGBRAKE"));
  EXPECT_EQ("", ClientStoreText(m_page + ".HOLDINGBRAKE_EDIT"));
  m_option.Set(CHoldingBrakeOption::kAtLeast, 2.5);
  ASSERT_TRUE(m_option.WriteToDialog(m_page));
  EXPECT_EQ("BRAKE_AT_LEAST", ClientStoreText(m_page + ".HOLDINGBRAKE"));
  EXPECT_EQ("2.50", ClientStoreText(m_page + ".HOLDINGBRAKE_EDIT"))
      << "\"Nm\" has two decimals, no unit text";
}

TEST_F(CHoldingBrakeOptionPageTest, AValueEnteredWithANewKindCountsFromTheNextRead) {
  SetPage(m_page, "HOLDINGBRAKE", "BRAKE_WEIGHT_MOMENT");
  SetPage(m_page, "HOLDINGBRAKE_EDIT", "3,5");
  ASSERT_TRUE(m_option.ReadFromDialog(m_page));
  EXPECT_EQ("BRAKE_WEIGHT_MOMENT", m_option.GetKind());
  // The read that changes the kind yields the default value; the second read finds the kind
  // unchanged and takes "3,5", decimal comma included, as 3.5.
  EXPECT_DOUBLE_EQ(CHoldingBrakeOption::kDefaultValue, m_option.GetValue());
  ASSERT_TRUE(m_option.ReadFromDialog(m_page));
  EXPECT_DOUBLE_EQ(3.5, m_option.GetValue());
  ASSERT_TRUE(CQNSStore::Remove(m_page + ".HOLDINGBRAKE_EDIT"));
  ASSERT_TRUE(m_option.ReadFromDialog(m_page));
  // A missing edit key reads as zero, neither the default nor the 3.5 held before.
  EXPECT_DOUBLE_EQ(0.0, m_option.GetValue());
}

TEST_F(CHoldingBrakeOptionPageTest, ChoiceListFollowsTheFamilyAndTheWeightMoment) {
  struct SCase {
    const char* family;
    bool weightMoment;
    const char* kind;
    std::vector<std::string> items;
    const char* comboDisabled;
    // Row one has the edit disabled by kNone, row three by the family, although its kind is
    // kAtLeast.
    const char* editDisabled;
  };
  // "QBR" allows a brake, "YVN" does not.
  const SCase cases[] = {
      {"QBR",
       true,
       CHoldingBrakeOption::kNone,
       {"BRAKE_NONE", "BRAKE_AT_LEAST", "BRAKE_WEIGHT_MOMENT"},
       "false",
       "true"},
      {"QBR", false, CHoldingBrakeOption::kAtLeast, {"BRAKE_NONE", "BRAKE_AT_LEAST"}, "false", "false"},
      {"YVN", true, CHoldingBrakeOption::kAtLeast, {"BRAKE_NONE"}, "true", "true"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.family) + " " + testCase.kind);
    m_option.Set(testCase.kind, 1.0);
    ASSERT_TRUE(m_option.FillItems(CQNSStore::Root(), m_page, testCase.family, testCase.weightMoment));
    std::vector<std::string> ids;
    // Reads up to the first missing index, so an entry left from the three-item case would show as
    // a third id in the second.
    for (int index = 0; CQNSStore::Exists(MakeIndexedKey(m_page + ".HOLDINGBRAKE_ITEMS", index)); ++index) {
      ids.push_back(ClientStoreText(MakeIndexedKey(m_page + ".HOLDINGBRAKE_ITEMS", index) + ".id"));
    }
    EXPECT_EQ(testCase.items, ids) << "the longer list before is gone";
    EXPECT_EQ("No brake", ClientStoreText(m_page + ".HOLDINGBRAKE_ITEMS[0].text"));
    EXPECT_EQ(testCase.comboDisabled, ClientStoreText(m_page + ".HOLDINGBRAKE_COMBO_DISABLED"));
    EXPECT_EQ(testCase.editDisabled, ClientStoreText(m_page + ".HOLDINGBRAKE_EDIT_DISABLED"));
  }
}

}  // namespace
