// StringListConversionsTest.cpp - texts to and from the library's arrays and ":"-joined answers.
#include "selection-client/corvane/StringListConversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"

namespace {

using corvane_text::JoinStringList;
using corvane_text::SafeArrayToStringList;
using corvane_text::StringListFromBSTR;

std::vector<std::string> Entries(const CLunexStringList& list) { return {list.begin(), list.end()}; }

// Adds the texts in order and returns the list by value, so each case starts from a list of its
// own.
CLunexStringList ListOf(const std::vector<std::string>& entries) {
  CLunexStringList list;
  for (const std::string& entry : entries) list.Add(CLunexString(entry));
  return list;
}

}  // namespace

TEST(StringListConversionsTest, ColonAnswersSplitIntoEntries) {
  struct SCase {
    const char* answer;
    std::vector<std::string> entries;
    // Not the same as "something was added": "X:Y:" answers false although X and Y still reach the
    // list.
    bool result;
  };
  // A colon at the end adds no empty entry but turns the result to false, while one in the middle
  // keeps the empty text: "X::Y" gives three entries. ":" alone gives one empty entry and false.
  const SCase cases[] = {
      {"X:Y", {"X", "Y"}, true},
      {"X:Y:", {"X", "Y"}, false},
      {"X::Y", {"X", "", "Y"}, true},
      {"X", {"X"}, true},
      {"", {}, false},
      {":", {""}, false},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.answer);
    // The entry put in beforehand tells appending from replacing: "X:Y" must leave kept, X, Y.
    CLunexStringList list = ListOf({"kept"});
    CBstr answer = CBstr::FromUtf8(testCase.answer);
    EXPECT_EQ(testCase.result, StringListFromBSTR(list, answer.Get()));
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), testCase.entries.begin(), testCase.entries.end());
    EXPECT_EQ(expected, Entries(list)) << "the answer is appended";
  }
}

TEST(StringListConversionsTest, JoinLeavesOutTheWildcardEntry) {
  struct SCase {
    std::vector<std::string> entries;
    const char* joined;
  };
  // A wildcard behind another entry still leaves that entry's separator, so A and _ALL_ give "A:".
  // In front it leaves none, so _ALL_, A, B give "A:B". An empty entry is not a wildcard and stays
  // as "A::B".
  const SCase cases[] = {
      {{"_ALL_"}, ""}, {{"A", "_ALL_"}, "A:"}, {{"_ALL_", "A", "B"}, "A:B"}, {{"A", "", "B"}, "A::B"},
      {{}, ""},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.joined);
    EXPECT_EQ(testCase.joined, JoinStringList(ListOf(testCase.entries), ":"));
  }
}

TEST(StringListConversionsTest, ArraysReplaceTheListOnlyWhenOneDimensional) {
  CLunexStringList list = ListOf({"old"});
  EXPECT_FALSE(SafeArrayToStringList(list, nullptr));
  // The element type is one the function accepts, so the second dimension alone is the ground for
  // the refusal.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  CSafeArrayPtr table(SafeArrayCreate(VT_BSTR, 2, bounds));
  EXPECT_FALSE(SafeArrayToStringList(list, table.Get()));
  // Both refusals, for null and for two dimensions, must leave the old entry in place.
  EXPECT_EQ(std::vector<std::string>{"old"}, Entries(list));

  // Texts of a VARIANT array from its lower bound on; numbers are skipped.
  CSafeArrayPtr values(SafeArrayCreateVector(VT_VARIANT, 3, 3));
  VARIANT text = corvane_text::StringToVariantBSTR("030");
  VARIANT number;
  number.vt = VT_I4;
  number.lVal = 7;
  VARIANT second = corvane_text::StringToVariantBSTR("040");
  // Indexes count from the array's lower bound, so the three elements go to 3, 4 and 5.
  int32_t index = 3;
  for (VARIANT* element : {&text, &number, &second}) {
    // The array stores its own copy of each element, which is why the local variants can be
    // cleared before the array is read.
    ASSERT_EQ(S_OK, SafeArrayPutElement(values.Get(), &index, element));
    ++index;
  }
  (void)VariantClear(&text);
  (void)VariantClear(&second);
  EXPECT_TRUE(SafeArrayToStringList(list, values.Get()));
  EXPECT_EQ((std::vector<std::string>{"030", "040"}), Entries(list));

  CSafeArrayPtr texts(SafeArrayCreateVector(VT_BSTR, 0, 1));
  CBstr only = CBstr::FromUtf8("NFE02-030");
  index = 0;
  // For a BSTR array the call takes the string pointer itself, not the address of a variable
  // holding it.
  ASSERT_EQ(S_OK, SafeArrayPutElement(texts.Get(), &index, only.Get()));
  EXPECT_TRUE(SafeArrayToStringList(list, texts.Get()));
  EXPECT_EQ(std::vector<std::string>{"NFE02-030"}, Entries(list));

  CSafeArrayPtr empty(SafeArrayCreateVector(VT_BSTR, 0, 0));
  // False has a second meaning here: unlike the refusals above, an empty array of one dimension
  // empties the list.
  EXPECT_FALSE(SafeArrayToStringList(list, empty.Get()));
  EXPECT_TRUE(Entries(list).empty()) << "an empty array still clears the list";
}
