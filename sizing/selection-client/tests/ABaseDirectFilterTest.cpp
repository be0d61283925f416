// ABaseDirectFilterTest.cpp - the four direct-selection filters: page roots, blocks, the S1 speed
// check and the linear family's enclosure and mounting.
#include "selection-client/filters/ABaseDirectFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

class ABaseDirectFilterTest : public CFilterTest {
protected:
  static CLunexString DirectPage(const char* listName) {
    return CLunexString(kBase) + ".DLGDATA.DLGVARS.IDD_DIRECT_SELECTION." + listName;
  }
};

TEST_F(ABaseDirectFilterTest, EachFamilyHasItsOwnPageAndADirectBlock) {
  const std::unique_ptr<ABaseFilter> filters[] = {
      std::make_unique<CDirectServoRotativeFilter>(), std::make_unique<CDirectServoLinearFilter>(),
      std::make_unique<CDirectS1Filter>(), std::make_unique<CDirectMainSpindleFilter>()};
  for (const std::unique_ptr<ABaseFilter>& filter : filters) {
    const CLunexString listName = filter->GetListName();
    SCOPED_TRACE(listName);
    ASSERT_TRUE(filter->Init("CDirectSelectionController", listName));
    ASSERT_TRUE(filter->WriteDialog(kBase));
    EXPECT_EQ(filter->GetMotorFamily(), ClientStoreText(DirectPage(listName.c_str()) + ".MOTORFAMILIE"));
    EXPECT_TRUE(filter->FillParameters().directSelection);
    const std::unique_ptr<ABaseFilter> copy(filter->Clone());
    EXPECT_EQ(listName, copy->GetListName());
  }
  EXPECT_EQ("QBR", ClientStoreText(DirectPage("ROTATIVE") + ".MOTORFAMILIE"));
  EXPECT_EQ("YVN", ClientStoreText(DirectPage("LINEAR") + ".MOTORFAMILIE"));
  EXPECT_EQ("Fluessigkeit", ClientStoreText(DirectPage("LINEAR") + ".KUEHLUNG"));
  EXPECT_EQ("B", ClientStoreText(DirectPage("LINEAR") + ".MONTAGE"));
}

TEST_F(ABaseDirectFilterTest, S1SpeedIsCheckedFirst) {
  struct SCase {
    const char* speed;
    const char* tolerance;
    const char* error;
  };
  // The tolerance bounds were never filled: only a tolerance of 0 passes the common check.
  const SCase cases[] = {
      {"1", "0", ""},
      {"30000", "0", ""},
      {"0.5", "0", "Speed from 1 to 30000"},
      {"30001", "0", "Speed from 1 to 30000"},
      {"", "", "No speed"},
      {"1500", "", "No tolerance"},
  };
  CDirectS1Filter filter;
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    ASSERT_TRUE(filter.ResetDialog(kBase));
    SetPage(DirectPage("S1"), "DREHZAHL", testCase.speed);
    SetPage(DirectPage("S1"), "SPANNUNGSTOLERANZ_EDIT", testCase.tolerance);
    ASSERT_TRUE(filter.ReadDialog(kBase));
    CLunexString error;
    EXPECT_EQ(testCase.error[0] == '\0', filter.Validate(error, kBase));
    EXPECT_EQ(testCase.error, error);
  }
}

TEST_F(ABaseDirectFilterTest, LinearEnclosureGoesIntoLongCodesOfTheFamily) {
  struct SCase {
    const char* enclosure;
    const char* code;
    const char* adapted;
  };
  const SCase cases[] = {
      {"T", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGTX"}, {"S", "YVN010-ABCDEFGTXY", "YVN010-ABCDEFGSXY"},
      {"T", "YVN010-ABCDEFGS", "YVN010-ABCDEFGS"},   {"ALLE", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGSX"},
      {"", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGSX"},  {"T", "QBR010-ABCDEFGSX", "QBR010-ABCDEFGSX"},
  };
  CDirectServoLinearFilter filter;
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.enclosure) + " " + testCase.code);
    SetPage(DirectPage("LINEAR"), "KAPSELUNG", testCase.enclosure);
    ASSERT_TRUE(filter.ReadDialog(kBase));
    CLunexString code = testCase.code;
    filter.AdaptTypeCode(code);
    EXPECT_EQ(testCase.adapted, code);
  }
  SetPage(DirectPage("LINEAR"), "MONTAGE", "C");
  ASSERT_TRUE(filter.ReadDialog(kBase));
  EXPECT_EQ("C", filter.FillParameters().GetMounting());

  const CLunexString record = Page("RECORD");
  ASSERT_TRUE(filter.Save(record));
  CDirectServoLinearFilter loaded;
  ASSERT_TRUE(loaded.Load(record));
  EXPECT_EQ("C", loaded.GetMounting());
  EXPECT_EQ("T", loaded.GetEnclosure());
}

}  // namespace
