// QNSKeyListTest.cpp - tests of the path parser, the text forms and the list operations.
#include "catalogue/store/QNSKeyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/store/QNStringtable.h"
#include "platform/framework/CString.h"

namespace {

// An expected key: a name (its text) or an index written "#n".
std::vector<int32_t> ExpectedKeys(std::initializer_list<const char*> tokens) {
  // "#3" gives the number 3 itself, while "3" is a name and goes to the string table. The two
  // differ as keys, which the path cases "A[3].B" and "A.3.B" rely on.
  std::vector<int32_t> keys;
  for (const char* token : tokens) {
    // An empty token is a valid name: its first character is then the terminating zero, so it
    // takes the name branch and yields the key of "".
    if (token[0] == '#') {
      keys.push_back(std::stoi(token + 1));
    } else {
      // The keys come from the same shared table the parser uses, so equal names compare as equal
      // numbers without the test knowing those numbers.
      keys.push_back(QNStringtable::Instance().GetKey(token));
    }
  }
  return keys;
}

// Copied into a vector so that a failed comparison prints the keys and can be matched against
// ExpectedKeys directly.
std::vector<int32_t> KeysOf(const QNSKeyList& list) { return std::vector<int32_t>(list.begin(), list.end()); }

// ROOT as the first or second segment discards itself and what stands before it, but from the
// third place on it is an ordinary name. "*" segments vanish, empty segments count as a name, and
// an empty path has no keys. One dot after "]" is only a separator, so "A[3].B" has no empty key
// while "A[3]." ends with one. The index is read as a leading number: "12x" gives 12, "x" gives 0.
TEST(QNSKeyListTest, PathGrammar) {
  const struct {
    const char* path;
    std::vector<int32_t> keys;
  } cases[] = {
      {"CATALOG.NAME", ExpectedKeys({"CATALOG", "NAME"})},
      {"ROOT.CATALOG.NAME", ExpectedKeys({"CATALOG", "NAME"})},
      {"X.ROOT.CATALOG.NAME", ExpectedKeys({"CATALOG", "NAME"})},
      {"A.B.ROOT", ExpectedKeys({"A", "B", "ROOT"})},
      {"A.B.ROOT.C", ExpectedKeys({"A", "B", "ROOT", "C"})},
      {"ROOT", ExpectedKeys({})},
      {"A.*.B", ExpectedKeys({"A", "B"})},
      {"*.A.*", ExpectedKeys({"A"})},
      {"A..B", ExpectedKeys({"A", "", "B"})},
      {"A.", ExpectedKeys({"A", ""})},
      {".", ExpectedKeys({"", ""})},
      {"", ExpectedKeys({})},
      {"A[3].B", ExpectedKeys({"A", "#3", "B"})},
      {"A.3.B", ExpectedKeys({"A", "3", "B"})},
      {"A[3]B", ExpectedKeys({"A", "#3", "B"})},
      {"A[3]", ExpectedKeys({"A", "#3"})},
      {"A[3].", ExpectedKeys({"A", "#3", ""})},
      {"CATALOG.DATABASE[2].CONNECT", ExpectedKeys({"CATALOG", "DATABASE", "#2", "CONNECT"})},
      {"A[1][2]", ExpectedKeys({"A", "#1", "#2"})},
      {"[2].A", ExpectedKeys({"#2", "A"})},
      {"A.[2]", ExpectedKeys({"A", "", "#2"})},
      {"ROOT[2]", ExpectedKeys({"#2"})},
      {"A[ 7]", ExpectedKeys({"A", "#7"})},
      {"A[+7]", ExpectedKeys({"A", "#7"})},
      {"A[12x]", ExpectedKeys({"A", "#12"})},
      {"A[x]", ExpectedKeys({"A", "#0"})},
      {"A[-0]", ExpectedKeys({"A", "#0"})},
      {"A[2147483647]", ExpectedKeys({"A", "#2147483647"})},
      {"a b.C d", ExpectedKeys({"a b", "C d"})},
      {"Abc.ABC", ExpectedKeys({"Abc", "ABC"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QNSKeyList list(c.path);
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(KeysOf(list), c.keys);
  }
  // The row "Abc.ABC" would also pass if the table ignored case, since both sides would get the
  // same key. This comparison is what proves the names are distinct.
  EXPECT_NE(KeysOf(QNSKeyList("Abc")), KeysOf(QNSKeyList("ABC")));
}

// With the last argument false, ROOT directly before "[" stays a name, and so does an X in front
// of it. Before a dot it still restarts the path, so "ROOT.A" gives A alone.
TEST(QNSKeyListTest, RootBeforeIndexSwitch) {
  EXPECT_EQ(KeysOf(QNSKeyList("ROOT[2]", true, false)), ExpectedKeys({"ROOT", "#2"}));
  EXPECT_EQ(KeysOf(QNSKeyList("ROOT.A", true, false)), ExpectedKeys({"A"}));
  EXPECT_EQ(KeysOf(QNSKeyList("X.ROOT[2]", true, false)), ExpectedKeys({"X", "ROOT", "#2"}));
}

// The table keeps parsed paths: a second parse of a text gives what the first gave, for either
// value of the ROOT switch in any order, an invalid path stays invalid, and a path of more keys
// than are kept is parsed whole each time.
TEST(QNSKeyListTest, KeptPathsParseAsTheFirstTime) {
  const struct {
    const char* path;
    bool rootBeforeIndex;
    std::vector<int32_t> keys;
  } cases[] = {
      {"KEPT_ROOT_SWITCH.X", true, ExpectedKeys({"KEPT_ROOT_SWITCH", "X"})},
      {"ROOT[4].KEPT_A", true, ExpectedKeys({"#4", "KEPT_A"})},
      {"ROOT[4].KEPT_A", false, ExpectedKeys({"ROOT", "#4", "KEPT_A"})},
      {"ROOT[5].KEPT_B", false, ExpectedKeys({"ROOT", "#5", "KEPT_B"})},
      {"ROOT[5].KEPT_B", true, ExpectedKeys({"#5", "KEPT_B"})},
      {"K1.K2.K3.K4.K5.K6.K7.K8.K9.K10.K11.K12", true,
       ExpectedKeys({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11", "K12"})},
  };
  // The second round meets texts that were parsed before. ROOT[4] is first asked with the switch
  // on and ROOT[5] with it off, so a kept result that ignored the switch would fail in either
  // order.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (c.rootBeforeIndex ? " root first" : " index first"));
      const QNSKeyList list(c.path, true, c.rootBeforeIndex);
      EXPECT_TRUE(list.IsValid());
      EXPECT_EQ(KeysOf(list), c.keys);
    }
    SCOPED_TRACE(round);
    // The valid index right after the invalid one shows that the failure belongs to the whole text
    // and not to the name KEPT_INVALID.
    EXPECT_FALSE(QNSKeyList("KEPT_INVALID[-3]").IsValid());
    EXPECT_TRUE(QNSKeyList("KEPT_INVALID[3]").IsValid());
  }
}

// More paths than the table keeps (as every new session brings its own): each parse, early or
// late, with either ROOT switch, gives that path's own keys, never those of a path it displaced.
TEST(QNSKeyListTest, PathsBeyondTheKeptNumberKeepTheirOwnKeys) {
  const int count = static_cast<int>(3 * kMaxParsedStorePaths);
  for (int round = 0; round < 2; ++round) {
    // Round 0 parses each number once; round 1 returns to every seventh. Path 0 then comes back
    // after more other paths than the table keeps, so it has to be right after being displaced
    // too.
    for (int n = 0; n < count; n += round == 0 ? 1 : 7) {
      const std::string number = std::to_string(n);
      // The index repeats while the session name does not: n = 7 gives "ROOT[2].KEPT_SN7.X". Paths
      // that differ in one segment must not be taken for each other.
      const std::string slot = std::to_string(n % 5);
      const std::string session = std::string("KEPT_SN").append(number);
      const std::string index = std::string("#").append(slot);
      const std::string path = std::string("ROOT[").append(slot).append("].").append(session).append(".X");
      ASSERT_EQ(KeysOf(QNSKeyList(path, true, true)), ExpectedKeys({index.c_str(), session.c_str(), "X"}))
          << path;
      // Same text, other switch, asked immediately after: ROOT now has to appear as the first key.
      ASSERT_EQ(KeysOf(QNSKeyList(path, true, false)),
                ExpectedKeys({"ROOT", index.c_str(), session.c_str(), "X"}))
          << path;
      // A fixed path asked for again and again, as a page's own paths are.
      ASSERT_EQ(KeysOf(QNSKeyList("ROOT[4].KEPT_A", true, false)), ExpectedKeys({"ROOT", "#4", "KEPT_A"}));
    }
  }
}

// Keys are 32-bit and an index must not be negative. 2147483648 is one above the largest int32_t,
// and the twenty-digit number does not even fit 64 bits, so the reader has to notice overflow
// instead of wrapping.
TEST(QNSKeyListTest, IndicesNoKeyCanHoldMakeTheListInvalid) {
  for (const char* path : {"A[-1]", "A[-2147483648]", "A[2147483648]", "A[99999999999999999999].B"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(QNSKeyList(path).IsValid());
  }
  EXPECT_TRUE(QNSKeyList("A[0]").IsValid());
}

TEST(QNSKeyListTest, WithoutInterningNamesAreOnlyHashed) {
  QNStringtable& table = QNStringtable::Instance();
  // The count only proves something while no other code has interned these two names, so they must
  // stay unique to this test.
  const size_t before = table.GetNameCount();
  const QNSKeyList list("KEYLIST_NOT_INTERNED_1.KEYLIST_NOT_INTERNED_2", false);
  EXPECT_EQ(table.GetNameCount(), before);
  ASSERT_EQ(list.Size(), 2u);
  // The key is the bare hash. The table has no text for it, hence the empty name on the next line.
  EXPECT_EQ(list[0], QNStringtable::HashName("KEYLIST_NOT_INTERNED_1", -1));
  EXPECT_EQ(table.GetName(list[0]), "");
  // Known names keep their interned id.
  EXPECT_EQ(KeysOf(QNSKeyList("ROOT.A.B.ROOT", false)), ExpectedKeys({"A", "B", "ROOT"}));
  // The place of ROOT is counted from the last restart, not from the start of the text: the
  // leading ROOT is dropped, A is first, the next ROOT is second and drops A, leaving C.
  EXPECT_EQ(KeysOf(QNSKeyList("ROOT.A.ROOT.C", false)), ExpectedKeys({"C"}));
}

TEST(QNSKeyListTest, PathArgumentsOfEveryTextType) {
  const std::vector<int32_t> expected = ExpectedKeys({"A", "#1", "B"});
  EXPECT_EQ(KeysOf(QNSKeyList("A[1].B")), expected);
  EXPECT_EQ(KeysOf(QNSKeyList(CLunexString("A[1].B"))), expected);
  EXPECT_EQ(KeysOf(QNSKeyList(std::string("A[1].B"))), expected);
  EXPECT_EQ(KeysOf(QNSKeyList(CString("A[1].B"))), expected);
  // The view covers the six characters "A[1].B" of a longer literal, so the parser has to stop at
  // the given length and not at the terminating zero.
  EXPECT_EQ(KeysOf(QNSKeyList(std::string_view("A[1].B.C", 6))), expected);
  // The cast selects the const char* form; a null path gives an empty list.
  EXPECT_TRUE(QNSKeyList(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(QNSKeyListTest, TextForms) {
  const struct {
    const char* path;
    const char* text;
    const char* dotted;
  } cases[] = {
      {"CATALOG.DATABASE[2].CONNECT", "CATALOG.DATABASE[2].CONNECT", "CATALOG.DATABASE.2.CONNECT"},
      {"ITEMS[3].NAME", "ITEMS[3].NAME", "ITEMS.3.NAME"},
      {"[2].A", "[2].A", "2.A"},
      {"A[1][2]", "A[1][2]", "A.1.2"},
      {"A..B", "A..B", "A..B"},
      {"ROOT.X", "X", "X"},
      {"", "", ""},
  };
  // GetText puts indices back in brackets and yields a path that parses to the same keys. The
  // dotted form writes them as plain segments, so "A.1.2" would parse as names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QNSKeyList list(c.path);
    EXPECT_EQ(list.GetText(), c.text);
    EXPECT_EQ(QNSKeyList::GetDottedText(list.begin(), list.end()), c.dotted);
  }
}

TEST(QNSKeyListTest, EditingBothEnds) {
  // A number as argument makes a list with that one index, here "[5]", and no reserved size.
  QNSKeyList list(5);
  list.Append(QNStringtable::Instance().GetKey("B"));
  const QNSKeyList front("X.Y");
  list.InsertBefore(0, front);
  EXPECT_EQ(list.GetText(), "X.Y[5].B");
  // Removing X leaves "Y[5].B"; inserting M at place 1 then puts it between Y and the index.
  list.RemoveFirst();
  list.InsertBefore(1, QNSKeyList("M"));
  EXPECT_EQ(list.GetText(), "Y.M[5].B");
  list.RemoveLast();
  EXPECT_EQ(list.GetText(), "Y.M[5]");
  // A position past the end is taken as the end, so 99 in a list of three keys appends.
  list.InsertBefore(99, QNSKeyList("[7]"));
  EXPECT_EQ(list.GetText(), "Y.M[5][7]");
  EXPECT_TRUE(list.StartsWith(QNSKeyList("Y.M")));
  EXPECT_FALSE(list.StartsWith(QNSKeyList("Y.N")));
  // The prefix being longer than the list must give false without reading past the end.
  EXPECT_FALSE(QNSKeyList("Y").StartsWith(list));

  QNSKeyList empty;
  // Removing from an empty list does nothing, at either end.
  empty.RemoveFirst();
  empty.RemoveLast();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(QNSKeyListTest, LongListsAndSelfInsertion) {
  // Past the inline room: 30 keys in front of themselves, then copies and moves.
  std::string path;
  for (int i = 0; i < 30; ++i) {
    if (i > 0) path += '.';
    path += 'K' + std::to_string(i);
  }
  QNSKeyList list(path);
  ASSERT_EQ(list.Size(), 30u);
  // The inserted range points into the list itself. Growing from 30 to 60 keys may move the
  // storage, so the range must be read correctly while its own list changes.
  list.InsertBefore(0, list.begin(), list.end());
  ASSERT_EQ(list.Size(), 60u);
  EXPECT_EQ(list.GetText(), path + "." + path);

  QNSKeyList copy = list;
  QNSKeyList moved = std::move(copy);
  EXPECT_TRUE(moved == list);
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT: a moved-from list is empty by design
  QNSKeyList shortList("A.B");
  // A list of two keys takes the other path of the move: it has no storage beyond the inline room
  // that could be handed over.
  QNSKeyList shortMoved = std::move(shortList);
  EXPECT_EQ(shortMoved.GetText(), "A.B");
  // Assigning 60 keys over an empty moved-from list and then one key over 60 covers growing and
  // shrinking by assignment.
  shortMoved = moved;
  EXPECT_TRUE(shortMoved == list);
  shortMoved = QNSKeyList("C");
  EXPECT_EQ(shortMoved.GetText(), "C");
}

}  // namespace
