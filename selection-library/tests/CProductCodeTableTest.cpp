// CProductCodeTableTest.cpp - reading the product-code table of the selection rules.
#include "selection-library/techdata/CProductCodeTable.h"

#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProductCodeTableTest, RolesAndCodesWithCommentsAndBlanks) {
  CProductCodeTable table;
  std::string reason;
  ASSERT_TRUE(CProductCodeTable::Parse("# kit rows\n\n  Kit1.K =  QAL \r\nKit1.X=xQAP\n\t# done\nEmpty =\n",
                                       table, reason))
      << reason;
  EXPECT_EQ(u"QAL", table.Code("Kit1.K"));
  EXPECT_EQ(u"xQAP", table.Code("Kit1.X"));
  ASSERT_NE(nullptr, table.Find("Empty"));
  EXPECT_EQ(u"", *table.Find("Empty"));
  EXPECT_EQ(nullptr, table.Find("kit1.k"));
  try {
    table.Code("Kit6.X");
    ADD_FAILURE() << "no error raised";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kSourceProductCodes, error.Source());
    EXPECT_NE(std::string::npos, error.Description().find("Kit6.X"));
  }
}

TEST(ProductCodeTableTest, MalformedLinesLeaveTheTableAsItWas) {
  struct SMalformedCase {
    const char* text;
    const char* reason;
  };
  const SMalformedCase cases[] = {
      {"Kit1.K = QAL\nKit1.S QAM\n", "line 2 is no \"role = code\""},
      {"= QAL\n", "line 1 is no \"role = code\""},
      {"Kit1.K = QAL\n\nKit1.K = QRV\n", "line 3 gives role Kit1.K again"},
  };
  for (const SMalformedCase& row : cases) {
    SCOPED_TRACE(row.text);
    CProductCodeTable table;
    std::string reason;
    ASSERT_TRUE(CProductCodeTable::Parse("Kept = 1\n", table, reason));
    EXPECT_FALSE(CProductCodeTable::Parse(row.text, table, reason));
    EXPECT_EQ(row.reason, reason);
    EXPECT_EQ(u"1", table.Code("Kept"));
  }
}

TEST(ProductCodeTableTest, EntriesOfAListRoleHeldOrLeading) {
  CProductCodeTable table;
  std::string reason;
  ASSERT_TRUE(CProductCodeTable::Parse("Series.1 = QA\nSeries.2 = QB\nSeries.3 = QC\n", table, reason))
      << reason;
  struct SCase {
    std::u16string_view text;
    int count;
    bool holds;
    bool starts;
  };
  const SCase cases[] = {
      {u"QA100", 3, true, true}, {u"xQC100", 3, true, false}, {u"xQC100", 2, false, false},
      {u"QB", 2, true, true},    {u"Q", 3, false, false},     {u"QC", 0, false, false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.text.begin(), row.text.end()) + " " + std::to_string(row.count));
    EXPECT_EQ(row.holds, table.HoldsEntryOf(row.text, "Series", row.count));
    EXPECT_EQ(row.starts, table.StartsWithEntryOf(row.text, "Series", row.count));
  }
  // An entry the table lacks is an error only when the search reaches it.
  EXPECT_TRUE(table.HoldsEntryOf(u"QA", "Series", 4));
  EXPECT_THROW(table.HoldsEntryOf(u"QD", "Series", 4), CBasicError);
}

TEST(ProductCodeTableTest, ManyRolesAlikeAtBothEndsAreTold) {
  // Roles of one length with equal first and last eight characters differ only in between; the
  // table grows several times while it is read, and a role given again is still noticed there.
  std::string text;
  std::vector<std::string> roles;
  for (int i = 0; i < 300; ++i) {
    const std::string middle = std::to_string(1000 + i);
    for (const std::string& role :
         {"SupplyPo" + middle + "r.Table1", "R" + middle, "Series." + std::to_string(i)}) {
      roles.push_back(role);
      text += role + " = c" + role + "\n";
    }
  }
  CProductCodeTable original;
  std::string reason;
  ASSERT_TRUE(CProductCodeTable::Parse(text, original, reason)) << reason;
  const CProductCodeTable table = [&] {
    const CProductCodeTable copy = original;
    original = CProductCodeTable();
    return copy;
  }();
  for (const std::string& role : roles) {
    SCOPED_TRACE(role);
    ASSERT_NE(nullptr, table.Find(role));
    EXPECT_EQ(u"c" + std::u16string(role.begin(), role.end()), *table.Find(role));
  }
  for (const char* absent : {"SupplyPo9999r.Table1", "SupplyPo1000r.Table2", "R999", "R", "", "Series.300"})
    EXPECT_EQ(nullptr, table.Find(absent)) << absent;
  EXPECT_EQ(nullptr, original.Find("R1000"));

  EXPECT_FALSE(CProductCodeTable::Parse(text + "R1150 = again\n", original, reason));
  EXPECT_EQ("line " + std::to_string(roles.size() + 1) + " gives role R1150 again", reason);
}

TEST(ProductCodeTableTest, FixedRolesReadTheProcessTableAndRaiseAtEveryUseOfAMissingRole) {
  const CProductCodeTable& table = CProductCodeTable::OfProcess();
  EXPECT_EQ(&table.Code("Kit.Family"), &FixedRoleCode<"Kit.Family">());
  EXPECT_EQ(&table.Code("Kit.Family"), &FixedRoleCode<"Kit.Family">());
  // A role asked in another case is another role; found at no use, it raises at each.
  ASSERT_EQ(nullptr, table.Find("kit.family"));
  for (int use = 0; use < 2; ++use) EXPECT_THROW(FixedRoleCode<"kit.family">(), CBasicError) << use;

  // Codes that differ from an entry in case or in one character are no entry of it, as the
  // table's own test tells.
  const std::u16string_view texts[] = {u"SKA080C", u"xSKC080", u"ska080C", u"SKA081C", u"SKB08", u""};
  for (int round = 0; round < 2; ++round) {
    for (std::u16string_view text : texts) {
      SCOPED_TRACE(std::string(text.begin(), text.end()));
      EXPECT_EQ(table.HoldsEntryOf(text, "SmallestMotors", 3),
                (HoldsFixedEntryOf<"SmallestMotors", 3>(text)));
      EXPECT_EQ(table.StartsWithEntryOf(text, "SmallestMotors", 3),
                (StartsWithFixedEntryOf<"SmallestMotors", 3>(text)));
    }
  }
  // An entry the table lacks raises only where the test reaches it, at every use.
  ASSERT_EQ(nullptr, table.FindEntry("SmallestMotors", 4));
  for (int use = 0; use < 2; ++use) {
    EXPECT_TRUE((HoldsFixedEntryOf<"SmallestMotors", 4>(u"SKB080")));
    EXPECT_THROW((HoldsFixedEntryOf<"SmallestMotors", 4>(u"SKD080")), CBasicError);
    EXPECT_THROW((StartsWithFixedEntryOf<"SmallestMotors", 4>(u"xSKA080")), CBasicError);
  }
}
