// QNStringtableTest.cpp - tests of the key-name table: hash ids, interning, collisions, index
// texts, the shutdown line and concurrent interning.
#include "catalogue/store/QNStringtable.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "foundation/tests/support/LogCapture.h"

namespace {

// Two names with the same 31-bit hash, found by a search over "K<number>" names.
constexpr const char* kCollidingFirst = "K76452";
constexpr const char* kCollidingSecond = "K302400";
constexpr int32_t kCollidingId = -538201920;

// The banner the process log writes first into every file it opens.
const std::string kLogBanner = "Quindle V2.4 1105 (May 30 2012)\n";

TEST(QNStringtableTest, HashIdsOfKnownNames) {
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {{"", -1}, {"A", -66}, {"AB", -2147350527}, {"ROOT", -1210973291}, {"*", -43}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QNStringtable::HashName(c.name, -1), c.id);
    EXPECT_EQ(QNStringtable::HashName(std::string_view(c.name)), c.id);
  }
  // The length limits the bytes read; bytes from 128 up count as negative characters.
  EXPECT_EQ(QNStringtable::HashName("ABCD", 2), -2147350527);
  // UTF-8 "é": computed by an independent implementation of the hash with signed bytes.
  EXPECT_EQ(QNStringtable::HashName("\xC3\xA9", -1), -134092908);
  EXPECT_EQ(QNStringtable::kRootKey, -1210973291);
  EXPECT_EQ(QNStringtable::kStarKey, -43);
}

TEST(QNStringtableTest, LookUpsGiveTheHashIdOfEveryLength) {
  // Names of odd and even lengths, with bytes from 128 up, as the table's own hashing sees them
  // when it interns and finds them.
  QNStringtable table;
  std::string name;
  for (int length = 1; length <= 41; ++length) {
    name += static_cast<char>(length % 3 == 0 ? 0xC3 + length : 'a' + length % 26);
    SCOPED_TRACE(length);
    const int32_t expected = QNStringtable::HashName(name);
    EXPECT_EQ(table.FindKey(name), expected);
    EXPECT_EQ(table.GetKey(name), expected);
  }
}

TEST(QNStringtableTest, InterningGivesHashIdsAndNamesBack) {
  QNStringtable table;
  EXPECT_EQ(table.GetNameCount(), 2u);  // the empty name and "ROOT"
  EXPECT_EQ(table.GetName(-1), "");
  EXPECT_EQ(table.GetName(QNStringtable::kRootKey), "ROOT");

  const int32_t abc = table.GetKey("Abc");
  EXPECT_EQ(abc, QNStringtable::HashName("Abc", -1));
  EXPECT_EQ(table.GetKey("Abc"), abc);
  EXPECT_NE(table.GetKey("ABC"), abc);  // case matters
  EXPECT_EQ(table.GetName(abc), "Abc");
  EXPECT_EQ(table.GetKey("ABCDEF", 3), table.GetKey("ABC"));
  EXPECT_EQ(table.GetKey(nullptr), -1);
  EXPECT_EQ(table.GetNameCount(), 4u);

  // A name never interned has no text; looking it up does not enter it.
  const int32_t unknown = QNStringtable::HashName("NEVER_INTERNED", -1);
  EXPECT_EQ(table.FindKey("NEVER_INTERNED"), unknown);
  EXPECT_EQ(table.GetName(unknown), "");
  EXPECT_EQ(table.GetNameCount(), 4u);

  // "*" is hashed, never entered.
  EXPECT_EQ(table.GetKey("*"), -43);
  EXPECT_EQ(table.GetName(-43), "");
}

TEST(QNStringtableTest, IndexTextsAreDecimalAndCached) {
  QNStringtable table;
  EXPECT_EQ(table.GetName(0), "0");
  EXPECT_EQ(table.GetName(42), "42");
  EXPECT_EQ(table.GetName(2147483647), "2147483647");
  EXPECT_EQ(&table.GetName(42), &table.GetName(42));
  EXPECT_EQ(table.GetNameCount(), 2u);  // index texts are no names
}

TEST(QNStringtableTest, CollidingNamesGetIdsOfTheirOwn) {
  ASSERT_EQ(QNStringtable::HashName(kCollidingFirst, -1), kCollidingId);
  ASSERT_EQ(QNStringtable::HashName(kCollidingSecond, -1), kCollidingId);
  CLogCapture capture;
  {
    QNStringtable table;
    EXPECT_EQ(table.GetKey(kCollidingFirst), kCollidingId);
    const int32_t second = table.GetKey(kCollidingSecond);
    EXPECT_NE(second, kCollidingId);
    EXPECT_LT(second, 0);
    EXPECT_EQ(table.GetKey(kCollidingSecond), second);
    EXPECT_EQ(table.FindKey(kCollidingSecond), second);
    EXPECT_EQ(table.GetName(kCollidingId), kCollidingFirst);
    EXPECT_EQ(table.GetName(second), kCollidingSecond);
    // The later name's id is free for good: a name hashing to it cannot take it over, and the
    // batch look-up of the parser agrees.
    const std::string_view names[] = {kCollidingFirst, kCollidingSecond};
    int32_t ids[2] = {};
    table.GetKeys(names, 2, ids, false);
    EXPECT_EQ(ids[0], kCollidingId);
    EXPECT_EQ(ids[1], second);
  }
  const std::string text = capture.Text();
  EXPECT_NE(text.find("K76452"), std::string::npos) << text;
  EXPECT_NE(text.find("K302400"), std::string::npos) << text;
  EXPECT_NE(text.find("-538201920"), std::string::npos) << text;
}

// A run of interning under one hold of the lock enters its names in the order given, exactly as
// GetKey one by one: whichever of two colliding names comes first keeps the hash id.
TEST(QNStringtableTest, InternRunGivesTheIdsOfGetKeyInItsOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {kCollidingFirst, "Abc", kCollidingSecond, "Abc"},
      {kCollidingSecond, kCollidingFirst, "", "*"},
  };
  CLogCapture capture;
  for (const auto& names : orders) {
    SCOPED_TRACE(names.front());
    std::vector<int32_t> expected;
    {
      QNStringtable table;
      for (const std::string& name : names) expected.push_back(table.GetKey(name));
    }
    QNStringtable table;
    std::vector<int32_t> got;
    {
      QNStringtable::CInternRun run(table);
      for (const std::string& name : names) got.push_back(run.GetKey(name));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.front(), kCollidingId);
    // The run has let the lock go, and its names are in the table.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table.GetKey(names[i]), got[i]);
    EXPECT_EQ(table.GetName(got[0]), names[0]);
  }
}

// A thread keeps the ids it interned for the table it interned them in: two tables that gave
// a colliding pair opposite ids, asked in turns, each answer their own, and so does a new table
// made where an old one was.
TEST(QNStringtableTest, ThreadKnownIdsBelongToTheirTable) {
  CLogCapture capture;
  QNStringtable first;
  QNStringtable second;
  EXPECT_EQ(first.GetKey(kCollidingFirst), kCollidingId);
  EXPECT_EQ(second.GetKey(kCollidingSecond), kCollidingId);
  const int32_t firstMoved = first.GetKey(kCollidingSecond);
  const int32_t secondMoved = second.GetKey(kCollidingFirst);
  ASSERT_NE(firstMoved, kCollidingId);
  ASSERT_NE(secondMoved, kCollidingId);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(first.GetKey(kCollidingFirst), kCollidingId);
    EXPECT_EQ(second.GetKey(kCollidingFirst), secondMoved);
    EXPECT_EQ(first.GetKey(kCollidingSecond), firstMoved);
    EXPECT_EQ(second.GetKey(kCollidingSecond), kCollidingId);
  }
  for (const char* name : {kCollidingSecond, kCollidingFirst}) {
    SCOPED_TRACE(name);
    QNStringtable fresh;
    EXPECT_EQ(fresh.GetKey(name), kCollidingId);
  }
}

// Names are never removed, so a name's text stays where it is while many more names come in,
// past the table's start capacity and the first block of its node pool.
TEST(QNStringtableTest, NamesStayInPlaceWhileTheTableGrows) {
  QNStringtable table;
  const int32_t early = table.GetKey("EARLY");
  const CLunexString& earlyName = table.GetName(early);
  std::vector<int32_t> ids;
  for (int i = 0; i < 5000; ++i) ids.push_back(table.GetKey("NAME_WITH_A_LONG_TEXT_" + std::to_string(i)));
  EXPECT_EQ(&table.GetName(early), &earlyName);
  EXPECT_EQ(earlyName, "EARLY");
  EXPECT_EQ(table.GetNameCount(), 5003u);
  for (int i = 0; i < 5000; i += 999) {
    EXPECT_EQ(table.GetName(ids[static_cast<size_t>(i)]), "NAME_WITH_A_LONG_TEXT_" + std::to_string(i));
  }
}

TEST(QNStringtableTest, ShutdownLineCountsTheNames) {
  CLogCapture capture;
  {
    QNStringtable table;
    table.GetKey("ONE");
    table.GetKey("TWO");
    table.GetKey("ONE");
  }
  EXPECT_EQ(capture.Text(), kLogBanner + "[QNStringtable: m_KeyStringMap.size() = 4]\n");
}

TEST(QNStringtableTest, ProcessTableLivesUntilDestroyed) {
  QNStringtable& table = QNStringtable::Instance();
  EXPECT_EQ(&QNStringtable::Instance(), &table);
  EXPECT_EQ(table.GetName(QNStringtable::kRootKey), "ROOT");
}

TEST(QNStringtableTest, ConcurrentInterningAgreesOnIds) {
  QNStringtable table;
  constexpr int kThreads = 4;
  constexpr int kNames = 2000;
  std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&table, &seen, t] {
      for (int i = 0; i < kNames; ++i) {
        const int n = (i * 7 + t * 131) % kNames;
        seen[t][n] = table.GetKey("NAME" + std::to_string(n));
        // Only that reading runs alongside the interning matters here.
        (void)table.GetName(seen[t][n]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<int32_t> distinct;
  for (int i = 0; i < kNames; ++i) {
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]);
    EXPECT_EQ(table.GetName(seen[0][i]), "NAME" + std::to_string(i));
    distinct.insert(seen[0][i]);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kNames));
}

}  // namespace
