// JsonToStoreTest.cpp - tests of the JSON recognition and the data-only JSON reader.
#include "catalogue/store/JsonToStore.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStringtable.h"

namespace {

// Recognition looks at the two ends of the text: the first character must itself be a bracket, so
// a leading blank fails, while white space at the end is skipped before the closing bracket is
// matched. The bare two-character forms of an empty object and an empty array are expected to be
// false, yet the empty object followed by one blank is true.
TEST(JsonTextRecognitionTest, LooksLikeJsonText) {
  const struct {
    const char* text;
    bool json;
  } cases[] = {
      {"{\"a\":1}", true}, {"[1,2]", true}, {"{} ", true},   {"[ ]\n\t", true}, {"{}", false},
      {"[]", false},       {"{]", false},   {"[}", false},   {" {}", false},    {"{x", false},
      {"abc", false},      {"", false},     {"{   ", false}, {"[1]x", false},   {"{\"a\":1} x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LooksLikeJsonText(c.text), c.json);
  }
}

class JsonToStoreTest : public testing::Test {
protected:
  // Tests reach the reader through this call; the default path D makes a second read in the same
  // test replace the first one's result.
  bool Read(const std::string& text, const char* path = "D") {
    return ReadJsonTextIntoStore(text, QNSKeyList(path), m_store);
  }
  // A missing path is recorded as a failure without ending the test, so the caller still gets a
  // text to compare; the path is printed because many calls sit in loops.
  CLunexString Text(const char* path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }
  int Kind(const char* path) { return CQNSStore::GetKind(path, m_store); }

  // GoogleTest builds a new fixture for each test, so the store starts empty. The key-name table
  // is a singleton and keeps its names from one test to the next.
  CQNSStore m_store;
};

TEST_F(JsonToStoreTest, ObjectsArraysAndScalarsBecomeNodes) {
  // The blanks around the outer braces are part of the input: the reader accepts leading white
  // space, which LooksLikeJsonText does not.
  ASSERT_TRUE(Read(R"( {"name": "pump", "count": 3, "ratio": 0.25, "on": true, "off": false, "none": null,
                        "list": [10, "x", [1, 2], {"k": "v"}], "empty": {}, "nothing": []} )"));
  // A null text marks a row whose text is not compared. That differs from the empty string of
  // D.none, which requires JSON null to arrive as an empty text node. An empty array is expected
  // as an object node, just like an empty object.
  const struct {
    const char* path;
    int kind;
    const char* text;
  } cases[] = {
      {"D", kNodeObject, nullptr},       {"D.name", kNodeText, "pump"},       {"D.count", kNodeInt, "3"},
      {"D.ratio", kNodeDouble, "0.25"},  {"D.on", kNodeBool, "true"},         {"D.off", kNodeBool, "false"},
      {"D.none", kNodeText, ""},         {"D.list", kNodeArray, nullptr},     {"D.list[0]", kNodeInt, "10"},
      {"D.list[1]", kNodeText, "x"},     {"D.list[2][1]", kNodeInt, "2"},     {"D.list[3].k", kNodeText, "v"},
      {"D.empty", kNodeObject, nullptr}, {"D.nothing", kNodeObject, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Kind(c.path), c.kind);
    if (c.text != nullptr) {
      EXPECT_EQ(Text(c.path), c.text);
    }
  }
  // Direct elements are counted, not nested ones: 10, x, the inner array and the inner object make
  // four.
  EXPECT_EQ(CQNSStore::GetCount("D.list", m_store), 4);
  EXPECT_EQ(CQNSStore::GetCount("D.empty", m_store), 0);

  // With an array at the top level the index follows the target path directly, without a member
  // name between.
  ASSERT_TRUE(Read("[\"a\", \"b\"]", "ARR"));
  EXPECT_EQ(Kind("ARR"), kNodeArray);
  EXPECT_EQ(Text("ARR[1]"), "b");
}

TEST_F(JsonToStoreTest, NumbersAreIntsWhenIntegralAndInRange) {
  // The kind depends on spelling as well as value: 42 is an int but 42.0 a double. One step above
  // 2147483647 also changes to double. A number too small for a double becomes 0, and the 30-digit
  // number is printed with 15 significant digits, its last one rounded up.
  const struct {
    const char* number;
    int kind;
    const char* text;
  } cases[] = {
      {"42", kNodeInt, "42"},
      {"-0", kNodeInt, "0"},
      {"2147483647", kNodeInt, "2147483647"},
      {"-2147483648", kNodeInt, "-2147483648"},
      {"2147483648", kNodeDouble, "2147483648"},
      {"42.0", kNodeDouble, "42"},
      {"1e2", kNodeDouble, "100"},
      {"-1.5E-3", kNodeDouble, "-0.0015"},
      {"1e-400", kNodeDouble, "0"},
      {"123456789012345678901234567890", kNodeDouble, "1.23456789012346e+29"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // The number is wrapped in an array because a bare scalar is refused as a whole text.
    ASSERT_TRUE(Read(std::string("[") + c.number + "]"));
    EXPECT_EQ(Kind("D[0]"), c.kind);
    EXPECT_EQ(Text("D[0]"), c.text);
  }
}

TEST_F(JsonToStoreTest, StringEscapesBecomeUtf8) {
  // In the raw literal the backslashes reach the reader unchanged, so the reader decodes the
  // escapes and not the C++ compiler.
  ASSERT_TRUE(Read(R"(["a\"b\\c\/d", "\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00", "\u0041"])"));
  EXPECT_EQ(Text("D[0]"), "a\"b\\c/d");
  EXPECT_EQ(Text("D[1]"), "\b\f\n\r\t");
  EXPECT_EQ(Text("D[2]"), "\xC3\xA9\xE2\x82\xAC");
  // The surrogate pair d83d, de00 joins into one code point: 0x10000 + (0x3d shifted left by 10) +
  // 0x200 = 0x1F600, which takes four bytes in UTF-8.
  EXPECT_EQ(Text("D[3]"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Text("D[4]"), "A");
}

TEST_F(JsonToStoreTest, MemberNamesAreNamesNotPaths) {
  ASSERT_TRUE(Read(R"({"A.B": 1, "ROOT": 2, "*": 3, "X[1]": 4, "dup": 5, "dup": 6})"));
  // Six members are written but five remain, since the repeated name dup shares one node and its
  // last value, 6, wins.
  EXPECT_EQ(CQNSStore::GetCount("D", m_store), 5);
  EXPECT_FALSE(CQNSStore::Exists("D.A.B", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A", m_store));
  EXPECT_FALSE(CQNSStore::Exists("X", m_store));
  EXPECT_EQ(Text("D.dup"), "6");
  bool foundDottedName = false;
  // A name containing a dot cannot be reached by a path, so the names are fetched by index. The
  // search does not depend on the order of the members.
  for (int i = 0; i < 5; ++i) {
    CLunexString name;
    ASSERT_TRUE(CQNSStore::GetKeyAt("D", i, name, m_store));
    foundDottedName = foundDottedName || name == "A.B";
  }
  EXPECT_TRUE(foundDottedName);
}

TEST_F(JsonToStoreTest, RefusedTextsWriteNothing) {
  // This value is the witness: after each refused text it must still be there, which shows that
  // the reader does not clear the target before the whole text has proved valid.
  ASSERT_TRUE(CQNSStore::SetString("D", "before", m_store));
  // The list covers bare scalars, missing punctuation, malformed numbers and literals, bad
  // escapes, lone or wrongly paired surrogates, a raw tab inside a string, text after the end, and
  // a number too large for a double.
  const char* refused[] = {
      "",
      "   ",
      "42",
      "\"text\"",
      "true",
      "null",
      "{",
      "[1,]",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":}",
      "{a:1}",
      "{'a':1}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[-]",
      "[tru]",
      "[nul]",
      "[\"a]",
      "[\"\\x\"]",
      "[\"\\u12\"]",
      "[\"\\ud83d\"]",
      "[\"\\ude00\"]",
      "[\"\\ud83d\\u0041\"]",
      "[\"a\tb\"]",
      "[1] [2]",
      "[1e999]",
      "{\"a\":1,}",
      "[NaN]",
      "[Infinity]",
      "{\"ok\":1} x",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Read(text));
    EXPECT_EQ(Text("D"), "before");
  }
  // A syntax error after valid members leaves no member behind, and no new key name either.
  EXPECT_FALSE(Read(R"({"JSONTEST_UNSEEN_NAME": 1, "b": })"));
  EXPECT_EQ(Kind("D"), kNodeText);
  EXPECT_EQ(QNStringtable::Instance().FindKey("JSONTEST_UNSEEN_NAME"),
            QNStringtable::HashName("JSONTEST_UNSEEN_NAME", -1));
  // The empty name is the proof that nothing was entered under this hash. It holds as long as no
  // other code in the test program registers the same name.
  EXPECT_EQ(QNStringtable::Instance().GetName(QNStringtable::HashName("JSONTEST_UNSEEN_NAME", -1)), "");
  // Paths that lead nowhere or are empty.
  ASSERT_TRUE(CQNSStore::SetInt("LEAF", 1, m_store));
  // LEAF holds an int, so nothing can be placed below it.
  EXPECT_FALSE(Read("[1]", "LEAF.BELOW"));
  EXPECT_FALSE(Read("[1]", ""));
  EXPECT_FALSE(Read("[1]", "A[-1]"));
  EXPECT_FALSE(CQNSStore::Exists("A", m_store));
}

TEST_F(JsonToStoreTest, NestingAndSizeLimits) {
  // For depth 2 this gives [[1]].
  auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  ASSERT_TRUE(Read(nested(kMaxJsonNestingDepth)));
  std::string deepest = "D";
  // The loop starts at 1 because D itself is the outermost array: at depth 3 the innermost array
  // is D[0][0] and the number is D[0][0][0].
  for (int i = 1; i < kMaxJsonNestingDepth; ++i) deepest += "[0]";
  EXPECT_EQ(Kind(deepest.c_str()), kNodeArray);
  EXPECT_EQ(Text((deepest + "[0]").c_str()), "1");

  ASSERT_TRUE(CQNSStore::SetString("D", "before", m_store));
  EXPECT_FALSE(Read(nested(kMaxJsonNestingDepth + 1)));
  // A depth far beyond the limit must end in a plain refusal, without exhausting the call stack.
  EXPECT_FALSE(Read(nested(100000)));
  EXPECT_EQ(Text("D"), "before");

  std::string big = "[\"" + std::string(kMaxJsonTextSize, 'x') + "\"]";
  EXPECT_FALSE(Read(big));
  // Two brackets and two quotes make four characters, so this text has exactly the maximum size
  // and must pass; the one before is four characters over.
  std::string fits = "[\"" + std::string(kMaxJsonTextSize - 4, 'x') + "\"]";
  EXPECT_TRUE(Read(fits));
  EXPECT_EQ(Text("D[0]").size(), kMaxJsonTextSize - 4);
}

// Every new member name stays in the key-name table for the rest of the run: one text may add
// only so many, at the default limit and at a lower setting.
TEST_F(JsonToStoreTest, NewMemberNamesAreBounded) {
  QNStringtable& table = QNStringtable::Instance();
  // For prefix P and count 2 the result is {"P0":1,"P1":1}.
  auto object = [](const std::string& prefix, size_t count) {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "\"" : ",\"") + prefix + std::to_string(i) + "\":1";
    return text + "}";
  };
  // The target path's own name is interned by the read whatever the text holds; intern it first so
  // the counts below see only the member names.
  table.GetKey("D");
  const size_t before = table.GetNameCount();
  // The two big objects use different prefixes, so that each name is new when it is read. Reusing
  // a prefix would make the count below come out too small.
  EXPECT_FALSE(Read(object("JSONBOUND_A", kDefaultJsonNewNameLimit + 1)));
  EXPECT_EQ(table.GetNameCount(), before);
  EXPECT_FALSE(CQNSStore::Exists("D", m_store));
  ASSERT_TRUE(Read(object("JSONBOUND_B", kDefaultJsonNewNameLimit)));
  EXPECT_EQ(table.GetNameCount(), before + kDefaultJsonNewNameLimit);

  SetJsonNewNameLimit(2);
  // The refusal must also leave X1 and X2 unregistered; the next read needs exactly these two as
  // its new names and so just meets the limit of 2.
  EXPECT_FALSE(Read(R"({"JSONBOUND_X1":1,"JSONBOUND_X2":2,"JSONBOUND_X3":3})"));
  // Known names and repeats do not count.
  EXPECT_TRUE(
      Read(R"({"JSONBOUND_B0":1,"JSONBOUND_B1":2,"JSONBOUND_X1":3,"JSONBOUND_X1":4,"JSONBOUND_X2":5})"));
  EXPECT_EQ(Text("D.JSONBOUND_X1"), "4");
  // Zero restores the default. The setting lives outside the fixture, so leaving it at 2 would
  // affect later reads in the same process.
  SetJsonNewNameLimit(0);
  EXPECT_EQ(GetJsonNewNameLimit(), kDefaultJsonNewNameLimit);
}

TEST_F(JsonToStoreTest, ReplacesWhatWasAtThePath) {
  // Setting D.OLD also creates D, so the read meets an existing object and must replace it instead
  // of merging into it.
  ASSERT_TRUE(CQNSStore::SetInt("D.OLD", 1, m_store));
  ASSERT_TRUE(Read(R"({"NEW": 2})"));
  EXPECT_FALSE(CQNSStore::Exists("D.OLD", m_store));
  EXPECT_EQ(Text("D.NEW"), "2");
}

}  // namespace
