// CLunexStringListTest.cpp - tests of the string list's access, split and join.
#include "foundation/text/CLunexStringList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Copies the list into a standard vector, so that one assertion compares size, order and content
// and GoogleTest can print both sides.
std::vector<std::string> Items(const CLunexStringList& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

// Builds the list through Add alone, so that tests of the other methods do not depend on Split.
CLunexStringList ListOf(std::initializer_list<const char*> texts) {
  CLunexStringList list;
  for (const char* text : texts) list.Add(text);
  return list;
}

TEST(CLunexStringListTest, AddGetAtAndFind) {
  CLunexStringList list;
  // Add returns the new size, not the index of the entry.
  EXPECT_EQ(list.Add("a"), 1);
  // The explicit length keeps the zero byte. Find compares whole entries, so "b" does not match
  // this one.
  EXPECT_EQ(list.Add(CLunexString("b\0c", 3)), 2);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(0), "a");
  // GetAt answers an index outside the list with an empty string.
  EXPECT_EQ(list.GetAt(-1), "");
  EXPECT_EQ(list.GetAt(2), "");
  EXPECT_EQ(list.Find(CLunexString("b\0c", 3)), 1);
  EXPECT_EQ(list.Find("b"), -1);
  EXPECT_EQ(list.Find("A"), -1);

  CLunexString copy = list.GetAt(0);
  copy += "x";
  EXPECT_EQ(list[0], "a");
  list[0] = "z";
  EXPECT_EQ(list.GetAt(0), "z");
}

TEST(CLunexStringListTest, InsertAtNeverAppends) {
  CLunexStringList list = ListOf({"a", "c"});
  list.InsertAt(1, "b");
  list.InsertAt(0, "0");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"0", "a", "b", "c"}));
  // An index equal to the size is ignored like a negative one; only Add can put an entry at the
  // end.
  list.InsertAt(4, "end");
  list.InsertAt(-1, "neg");
  EXPECT_EQ(list.GetSize(), 4);
}

TEST(CLunexStringListTest, CopiesAreIndependent) {
  CLunexStringList original = ListOf({"a", "b"});
  CLunexStringList copy(original);
  copy[0] = "changed";
  CLunexStringList assigned = ListOf({"x", "y", "z"});
  assigned = original;
  // Clearing the source before the checks would reveal a copy that still shared its entries.
  original.Clear();
  EXPECT_EQ(original.GetSize(), 0);
  EXPECT_EQ(Items(copy), (std::vector<std::string>{"changed", "b"}));
  EXPECT_EQ(Items(assigned), (std::vector<std::string>{"a", "b"}));
}

TEST(CLunexStringListTest, JoinCommaDropsTrailingCommas) {
  // Trailing commas go even when they come from an item: "a" and "b," give "a,b", and "a" with an
  // empty item gives "a". Leading ones stay.
  struct Case {
    std::initializer_list<const char*> items;
    const char* expected;
  } cases[] = {
      {{"a", "b,"}, "a,b"}, {{"a", "b", "c"}, "a,b,c"}, {{"a", ""}, "a"}, {{"", "a"}, ",a"}, {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ListOf(c.items).JoinComma(), c.expected);
  }
}

TEST(CLunexStringListTest, SplitByCharacter) {
  // An empty text gives no items even with keepEmpty, whereas ";" gives two empty ones.
  struct Case {
    const char* text;
    char separator;
    bool keepEmpty;
    std::vector<std::string> expected;
  } cases[] = {
      {"a;;b;", ';', false, {"a", "b"}},
      {"a;;b;", ';', true, {"a", "", "b", ""}},
      {";a", ';', true, {"", "a"}},
      {"abc", '|', true, {"abc"}},
      {"", ',', true, {}},
      {";", ';', true, {"", ""}},
      {";", ';', false, {}},
      {"C:\\a\\b", '\\', false, {"C:", "a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" keep=" << c.keepEmpty);
    // The old entry shows that Split replaces the content.
    CLunexStringList list = ListOf({"old"});
    list.Split(c.text, c.separator, c.keepEmpty);
    EXPECT_EQ(Items(list), c.expected);
  }
}

TEST(CLunexStringListTest, SplitBySeparatorText) {
  // This overload always keeps empty items. An empty or null separator yields the whole text as
  // one item, even an empty text, while an empty text with a real separator yields none.
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> expected;
  } cases[] = {
      {"a, b, ", ", ", {"a", "b", ""}},
      {"a, , b", ", ", {"a", "", "b"}},
      {"a,b", ", ", {"a,b"}},
      {"", ", ", {}},
      {"whole", "", {"whole"}},
      {"", "", {""}},
      {"x", nullptr, {"x"}},
      {"a::b", "::", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" by \"" << (c.separator ? c.separator : "(null)")
                                    << '"');
    CLunexStringList list = ListOf({"old"});
    EXPECT_EQ(list.Split(c.text, c.separator), static_cast<int>(c.expected.size()));
    EXPECT_EQ(Items(list), c.expected);
  }
}

TEST(CLunexStringListTest, SplitOfOwnElement) {
  CLunexStringList list = ListOf({"a|b|c"});
  // The text to split is an entry of the list being refilled, so it must be read before the old
  // entries go.
  list.Split(list[0], '|', false);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.Split(list[1], "|"), 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b"}));
}

}  // namespace
