// iNumberImplTest.cpp - one script value as plug-ins reach it through number_interface.
#include "script/plugins/iNumberImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Number = std::unique_ptr<number_interface>;

// Pointers returned by Shift, Pop and GetMember belong to the caller. Wrapping them frees the
// value even where the test ignores it, as with the bare Shift call in the key walk.
Number NumberOf(number_interface* number) { return Number(number); }

TEST(iNumberImplTest, Int64KeepsIntegersThatFitAndTextsTheRest) {
  struct Case {
    int64_t value;
    const char* text;
    bool isInt;
  };
  // The boundary is the 32-bit range: 2147483647 stays an integer, and one more becomes the text
  // "2147483648". ToInt64 must read either form back to the same number.
  const Case cases[] = {
      {int64_t{1} << 40, "1099511627776", false}, {-5, "-5", true},
      {2147483647, "2147483647", true},           {2147483648LL, "2147483648", false},
      {-2147483648LL, "-2147483648", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    iNumberImpl number;
    number.SetInt64(c.value);
    EXPECT_STREQ(number.GetText(), c.text);
    EXPECT_EQ(number.IsInt(), c.isInt);
    EXPECT_EQ(number.IsString(), !c.isInt);
    EXPECT_EQ(number.ToInt64(), c.value);
  }
}

TEST(iNumberImplTest, NotANumberFollowsTheScriptRule) {
  struct Case {
    const char* name;
    void (*set)(iNumberImpl&);
    bool isNaN;
  };
  // A length of -1 takes the text up to its terminator. Empty text counts as a number, so only the
  // letters and the NaN double are expected to answer true.
  const Case cases[] = {
      {"empty text", [](iNumberImpl& n) { n.SetText("", -1); }, false},
      {"letters", [](iNumberImpl& n) { n.SetText("abc", -1); }, true},
      {"numeric text", [](iNumberImpl& n) { n.SetText("12.5", -1); }, false},
      {"integer", [](iNumberImpl& n) { n.SetInt(3); }, false},
      {"NaN double", [](iNumberImpl& n) { n.SetDouble(std::numeric_limits<double>::quiet_NaN()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    iNumberImpl number;
    c.set(number);
    EXPECT_EQ(number.IsNaN(), c.isNaN);
  }
}

TEST(iNumberImplTest, KeyWalkEndsWithTheNoKeyMark) {
  iNumberImpl array;
  array.MakeArray();
  EXPECT_TRUE(array.IsArray());
  EXPECT_EQ(array.FirstKey(), number_interface::kNoKey);
  // The element dies at the end of each round, so the array must hold its own value. The list 10,
  // 20, 30 becomes 20, 30 after the Shift and 5, 20, 30 after the Unshift.
  for (int value : {10, 20, 30}) {
    iNumberImpl element;
    element.SetInt(value);
    array.Push(&element);
  }
  // Shift moves the table's base; the keys the plug-in sees stay 0-based.
  NumberOf(array.Shift());
  iNumberImpl first;
  first.SetInt(5);
  array.Unshift(&first);
  std::vector<int32_t> keys;
  for (int32_t key = array.FirstKey(); key != number_interface::kNoKey; key = array.NextKey(key)) {
    keys.push_back(key);
    // Stops the walk if NextKey never reaches the end mark, which would otherwise loop forever.
    ASSERT_LT(keys.size(), 10u);
  }
  EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(array.LastKey(), 2);
  EXPECT_EQ(array.NextKey(array.LastKey()), number_interface::kNoKey);
  EXPECT_EQ(array.NextKey(number_interface::kNoKey), number_interface::kNoKey);
  EXPECT_EQ(array.PreviousKey(0), number_interface::kNoKey);
  EXPECT_EQ(array.PreviousKey(2), 1);
  Number element = NumberOf(array.GetMember(0));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->ToInt(), 5);

  // Names come before indices in key order.
  iNumberImpl object;
  object.MakeObject(0);
  iNumberImpl member;
  member.SetText("x", -1);
  // Names and indices share one integer key type, so an interned name can be passed wherever an
  // index such as 7 can.
  const int32_t name = QNB::InternKey("pluginMember");
  ASSERT_TRUE(object.SetMember(name, &member));
  ASSERT_TRUE(object.SetMember(7, &member));
  EXPECT_EQ(object.FirstKey(), name);
  EXPECT_EQ(object.NextKey(name), 7);
  EXPECT_EQ(object.PreviousKey(7), name);
  EXPECT_EQ(object.NextKey(7), number_interface::kNoKey);
  EXPECT_FALSE(object.IsArray());
}

TEST(iNumberImplTest, ArrayEndsAndMembersOfNonObjects) {
  iNumberImpl array;
  array.MakeArray();
  for (int value : {1, 2, 3}) {
    iNumberImpl element;
    array.Push(element.AssignInt(value));
  }
  Number shifted = NumberOf(array.Shift());
  Number popped = NumberOf(array.Pop());
  ASSERT_NE(shifted, nullptr);
  ASSERT_NE(popped, nullptr);
  EXPECT_EQ(shifted->ToInt(), 1);
  EXPECT_EQ(popped->ToInt(), 3);
  EXPECT_EQ(array.MemberCount(), 1);

  iNumberImpl plain;
  plain.SetInt(4);
  EXPECT_EQ(plain.GetMember(0), nullptr);
  EXPECT_EQ(plain.Pop(), nullptr);
  EXPECT_FALSE(plain.SetMember(0, &plain));
  EXPECT_EQ(plain.MemberCount(), 0);
  // Emptiness is about members, not about the value: the integer 4 has none and therefore counts
  // as empty.
  EXPECT_TRUE(plain.IsEmpty());
  EXPECT_EQ(plain.FirstKey(), number_interface::kNoKey);
  // A missing member reads as undefined, not as none.
  Number missing = NumberOf(array.GetMember(40));
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsString());
}

TEST(iNumberImplTest, TextsInBothEncodings) {
  iNumberImpl number;
  number.AssignWideText(u"Gr\u00fc\u00dfe");
  // The literal is split because a hex escape takes every hex digit that follows, and the "e"
  // would otherwise become part of \x9F.
  EXPECT_STREQ(number.GetText(),
               "Gr\xC3\xBC\xC3\x9F"
               "e");
  // TextLength counts UTF-8 bytes and CharLength characters: the two umlaut letters take two bytes
  // each, so 1 + 1 + 2 + 2 + 1 = 7 against 5.
  EXPECT_EQ(number.TextLength(), 7);
  EXPECT_EQ(number.CharLength(false), 5);
  EXPECT_EQ(std::u16string(number.GetWideText(false)), u"Gr\u00fc\u00dfe");
  number.SetText("abcdef", 3);
  EXPECT_STREQ(number.GetText(), "abc");
  number.SetText(nullptr, -1);
  EXPECT_STREQ(number.GetText(), "");

  iNumberImpl integer;
  integer.SetInt(42);
  // With true the value itself turns into text, which is why IsString holds next and the append
  // gives "42!". Appending null changes nothing, while assigning null drops the text.
  EXPECT_EQ(std::u16string(integer.GetWideText(true)), u"42");
  EXPECT_TRUE(integer.IsString());
  iNumberImpl suffix;
  suffix.SetText("!", -1);
  integer.AppendText(&suffix);
  integer.AppendText(nullptr);
  EXPECT_STREQ(integer.GetText(), "42!");
  integer.Assign(nullptr);
  EXPECT_FALSE(integer.IsString());
}

}  // namespace
