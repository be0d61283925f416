// ABaseDirectFilterTest.cpp - the four direct-selection filters: page roots, blocks, the S1 speed
// check and the linear family's enclosure and mounting.
#include "selection-client/filters/ABaseDirectFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Exercises the direct-selection filters through the store: a test writes values below a filter's
// page, lets the filter read them and checks the validation text, type code or parameters that
// result. DirectPage builds the page root from the list name, so it must agree with the path the
// filters themselves use. The linear test also runs the motor search's filter, and takes its page
// from GetPagePath because the two differ there.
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
    // Reading the family back below DirectPage shows that WriteDialog used the filter's own list
    // name as its page root.
    EXPECT_EQ(filter->GetMotorFamily(), ClientStoreText(DirectPage(listName.c_str()) + ".MOTORFAMILIE"));
    EXPECT_TRUE(filter->FillParameters().directSelection);
    const std::unique_ptr<ABaseFilter> copy(filter->Clone());
    EXPECT_EQ(listName, copy->GetListName());
  }
  // These literal defaults rely on the pages the loop has just written; the comparison inside the
  // loop would also hold if both sides were wrong alike.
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
    // The reset comes before the two values of the case, so that it cannot replace them, and
    // ReadDialog after them, so that the filter holds them when validated.
    ASSERT_TRUE(filter.ResetDialog(kBase));
    SetPage(DirectPage("S1"), "DREHZAHL", testCase.speed);
    SetPage(DirectPage("S1"), "SPANNUNGSTOLERANZ_EDIT", testCase.tolerance);
    ASSERT_TRUE(filter.ReadDialog(kBase));
    CLunexString error;
    // An empty expected text stands for a valid input, so one column gives both the answer and the
    // message.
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
  // The expected change is at the fifteenth character, index 14, in codes of at least 16
  // characters: "YVN0123456789ABC" has its B replaced by S. The 15-character code stays as it is
  // although it ends in S, as do codes under "ALLE", under an empty enclosure or with the prefix
  // QBR.
  const SCase cases[] = {
      {"T", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGTX"},    {"S", "YVN010-ABCDEFGTXY", "YVN010-ABCDEFGSXY"},
      {"S", "YVN0123456789ABC", "YVN0123456789ASC"},    {"T", "YVN010-ABCDEFGS", "YVN010-ABCDEFGS"},
      {"ALLE", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGSX"}, {"", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGSX"},
      {"T", "QBR010-ABCDEFGSX", "QBR010-ABCDEFGSX"},
  };
  // The direct selection's filter and the motor search's filter share these rules.
  const std::unique_ptr<ABaseFilter> filters[] = {std::make_unique<CDirectServoLinearFilter>(),
                                                  std::make_unique<CServoLinearFilter>()};
  for (const std::unique_ptr<ABaseFilter>& filter : filters) {
    const CLunexString page = filter->GetPagePath(kBase);
    SCOPED_TRACE(page);
    for (const SCase& testCase : cases) {
      SCOPED_TRACE(std::string(testCase.enclosure) + " " + testCase.code);
      SetPage(page, "KAPSELUNG", testCase.enclosure);
      ASSERT_TRUE(filter->ReadDialog(kBase));
      CLunexString code = testCase.code;
      filter->AdaptTypeCode(code);
      EXPECT_EQ(testCase.adapted, code);
    }
    SetPage(page, "MONTAGE", "C");
    ASSERT_TRUE(filter->ReadDialog(kBase));
    EXPECT_EQ("C", filter->FillParameters().GetMounting());

    const CLunexString record = Page("RECORD");
    ASSERT_TRUE(filter->Save(record));
    // The clone is taken while the filter holds enclosure T and mounting C. The record is then
    // changed to S and A, so the values expected below can only come from Load, not from the
    // clone.
    const std::unique_ptr<ABaseFilter> loaded(filter->Clone());
    SetPage(record, "MONTAGE", "A");
    SetPage(record, "KAPSELUNG", "S");
    ASSERT_TRUE(loaded->Load(record));
    CLunexString code = "YVN010-ABCDEFGTX";
    loaded->AdaptTypeCode(code);
    EXPECT_EQ("YVN010-ABCDEFGSX", code) << "the loaded enclosure";
    EXPECT_EQ("A", loaded->FillParameters().GetMounting());
    // The loaded filter holds A by now, so finding C after this round shows that Save wrote the
    // mounting over the edited record.
    ASSERT_TRUE(filter->Save(record));
    ASSERT_TRUE(loaded->Load(record));
    EXPECT_EQ("C", loaded->FillParameters().GetMounting()) << "the saved mounting";
  }
}

}  // namespace
