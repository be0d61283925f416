// CRotaryKnifeProcessDataTest.cpp - the computing range of the rotary knife's details page.
#include "motion/special/CRotaryKnifeProcessData.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/tests/MechanicsTestSupport.h"

namespace {

constexpr const char* kDetails = "SN0.DLGDATA.DLGVARS.IDD_DETAILS.";

// Sized for 0.2 to 0.6 m at 2 m/s, computing range as sized.
CRotaryKnifeProcessData MakeSizedProcessData() {
  CRotaryKnifeProcessData data;
  const CQNTechvalue minimum("3", 0.2);
  const CQNTechvalue maximum("3", 0.6);
  const CQNTechvalue speed("20", 2);
  for (bool original : {true, false}) {
    data.SetMinFormatLength(&minimum, original);
    data.SetMaxFormatLength(&maximum, original);
  }
  data.SetMaterialSpeed(&speed, true);
  return data;
}

}  // namespace

using CRotaryKnifeProcessDataTest = CMechanicsUnitTablesTest;

TEST_F(CRotaryKnifeProcessDataTest, TheComputingRangeMustHoldTheSizedRange) {
  const struct {
    const char* label;
    double minimum, maximum;  // read from the page, unit "3"
    const char* message;      // null: taken
  } cases[] = {
      {"as sized", 0.2, 0.6, nullptr},
      {"wider", 0.1, 0.9, nullptr},
      {"down to 0", 0, 0.6, nullptr},
      {"minimum above the sized one", 0.25, 0.9, "MSG_CPM_MIN_FORMATLENGTH"},
      {"negative minimum", -0.1, 0.9, "MSG_CPM_MIN_FORMATLENGTH"},
      {"maximum below the sized one", 0.1, 0.5, "MSG_CPM_MAX_FORMATLENGTH"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    CRotaryKnifeProcessData data = MakeSizedProcessData();
    const CQNTechvalue pageMin("3", row.minimum);
    const CQNTechvalue pageMax("3", row.maximum);
    CRotaryKnifeProcessData page;
    page.SetMinFormatLength(&pageMin, false);
    page.SetMaxFormatLength(&pageMax, false);
    page.WriteValuesToPage("SN0");
    (void)CQNSStore::Remove("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE");
    CLunexString message = "untouched";
    EXPECT_EQ(data.ReadDetailsPage(message, "SN0"), row.message == nullptr);
    EXPECT_EQ(message, row.message != nullptr ? row.message : "untouched");
    CLunexString errorLine;
    EXPECT_EQ(CQNSStore::GetString("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE", errorLine), row.message != nullptr);
    const double expectedMin = row.message == nullptr ? row.minimum : 0.2;
    const double expectedMax = row.message == nullptr ? row.maximum : 0.6;
    EXPECT_DOUBLE_EQ(data.GetMinFormatLength(false).GetValue("3"), expectedMin);
    EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(false).GetValue("3"), expectedMax);
    EXPECT_DOUBLE_EQ(data.GetMinFormatLength(true).GetValue("3"), 0.2);
  }
}

TEST_F(CRotaryKnifeProcessDataTest, AMissingPageKeyLeavesTheSizedValue) {
  CRotaryKnifeProcessData data = MakeSizedProcessData();
  const CQNTechvalue wider("3", 1.2);
  data.SetMaxFormatLength(&wider, false);
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kDetails) + "MIN_FORMATLENGTH_FOR_COMPUTING", "0.1"));
  CLunexString message;
  ASSERT_TRUE(data.ReadDetailsPage(message, "SN0"));
  EXPECT_DOUBLE_EQ(data.GetMinFormatLength(false).GetValue("3"), 0.1);
  EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(false).GetValue("3"), 0.6);
  EXPECT_DOUBLE_EQ(data.GetOriginalMaxMaterialSpeed().GetValue("20"), 2);
}
