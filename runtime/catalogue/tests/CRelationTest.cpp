// CRelationTest.cpp - the query texts of relations, and what they select in the demo catalogue.
#include "catalogue/dataserver/CRelation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/tests/support/FixtureCatalogue.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"

namespace {

// Checks the query texts that CRelation builds for a node id, and then what those texts select.
// The first tests need no database: they make a relation from a kind number, or from a kind name
// with distances given as text, and compare GetSQL character by character. The fixture at the end
// opens the demo catalogue and passes the same GetSQL texts to the server. A changed template
// therefore shows up as a text difference in the first part and as wrong nodes or a wrong order in
// the second.
struct CRelationTextCase {
  int kind;
  // A ready-made SQL list, quotes and commas included, that goes into NOT IN (...) as it stands.
  // An empty string leaves the clause out.
  const char* exclusions;
  const char* expected;
};

// Kinds 2 and 3 ignore the exclusions, and kind 3 yields the bare node id instead of a SELECT.
// Numbers without a template, here 10 and -1, yield an empty text. Kind 4 is not in the table.
// Where an empty exclusion list leaves its slot blank, two spaces stand before ORDER BY, and the
// comparison counts them.
TEST(CRelationTest, QueryTextsOfEveryKind) {
  // The texts as the catalogue's hierarchy tables are queried, with and without exclusions.
  const std::vector<CRelationTextCase> cases = {
      {0, "", "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='N1'  ORDER BY QNCR_SORT"},
      {0, "'A','B'",
       "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_CHILD NOT IN ('A','B') ORDER "
       "BY "
       "QNCR_SORT"},
      {1, "",
       "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_ISLEAVE=1  ORDER BY "
       "QNCR_INDEX"},
      {1, "'A'",
       "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_ISLEAVE=1 AND "
       "QNCR_DESCENDANT NOT "
       "IN ('A') ORDER BY QNCR_INDEX"},
      {2, "", "SELECT QNCR_PARENT FROM QNTR_HIERARCHY WHERE QNCR_CHILD='N1'"},
      {2, "'A'", "SELECT QNCR_PARENT FROM QNTR_HIERARCHY WHERE QNCR_CHILD='N1'"},
      {3, "", "N1"},
      {3, "'A'", "N1"},
      {5, "",
       "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_ISLEAVE=0  ORDER BY "
       "QNCR_INDEX"},
      {6, "",
       "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT in (SELECT QNCR_PARENT FROM QNTR_HIERARCHY "
       "WHERE "
       "QNCR_CHILD='N1') AND QNCR_CHILD != 'N1'  ORDER BY QNCR_SORT"},
      {6, "'A'",
       "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT in (SELECT QNCR_PARENT FROM QNTR_HIERARCHY "
       "WHERE "
       "QNCR_CHILD='N1') AND QNCR_CHILD != 'N1' AND QNCR_CHILD NOT IN ('A') ORDER BY QNCR_SORT"},
      {7, "",
       "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_DISTANCE = 1 AND "
       "QNCR_ISLEAVE = 0 "
       " ORDER BY QNCR_INDEX"},
      {8, "'A'",
       "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_DESCENDANT IN (SELECT "
       "QNCR_CHILD "
       "FROM QNTR_HIERARCHY WHERE QNCR_TYPE='CLASS') AND QNCR_DESCENDANT NOT IN ('A') ORDER BY QNCR_INDEX"},
      {9, "",
       "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_TYPE='CLASS'  ORDER BY "
       "QNCR_INDEX"},
      {9, "'A'",
       "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_TYPE='CLASS' AND QNCR_CHILD "
       "NOT IN "
       "('A') ORDER BY QNCR_INDEX"},
      {10, "", ""},
      {-1, "'A'", ""},
  };
  for (const CRelationTextCase& row : cases) {
    // All rows fail at the same EXPECT line, so the trace tells which kind and exclusion list was
    // at work.
    SCOPED_TRACE("kind " + std::to_string(row.kind) + " exclusions " + row.exclusions);
    CRelation relation(row.kind);
    relation.SetExclusionList(row.exclusions);
    EXPECT_EQ(relation.GetSQL("N1"), row.expected);
  }
}

TEST(CRelationTest, DescendantsCarryTheirDistancesFromText) {
  // The distances are read as leading integers: blanks are skipped, a sign is accepted and reading
  // stops at the first other character, so "  +2x" gives 2 and "-3" stays -3. Minimum and maximum
  // go into the text without being compared with each other.
  CRelation relation("TR_DESCENDANTS", "  +2x", "-3");
  EXPECT_EQ(relation.GetKind(), CRelation::TR_DESCENDANTS);
  EXPECT_EQ(relation.GetSQL("N1"),
            "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='N1' AND QNCR_DISTANCE >= 2 AND "
            "QNCR_DISTANCE <= -3  ORDER BY QNCR_INDEX");
  // Text without a leading number, the empty string included, counts as 0.
  CRelation noNumbers("TR_DESCENDANTS", "many", "");
  EXPECT_EQ(noNumbers.GetMinDistance(), 0);
  EXPECT_EQ(noNumbers.GetMaxDistance(), 0);
  // Values beyond 32 bits are clamped to the nearest limit instead of wrapping around.
  CRelation huge("TR_DESCENDANTS", "99999999999", "-99999999999");
  EXPECT_EQ(huge.GetMinDistance(), INT32_MAX);
  EXPECT_EQ(huge.GetMaxDistance(), INT32_MIN);

  // A copy keeps kind, distances and exclusions.
  relation.SetExclusionList("'X'");
  const CRelation copy(relation);
  // One text comparison covers all three, since kind, distances and exclusions all appear in the
  // descendants query.
  EXPECT_EQ(copy.GetSQL("N1"), relation.GetSQL("N1"));
}

TEST(CRelationTest, KindNamesAreCaseSensitiveAndUnknownNamesMeanChildren) {
  EXPECT_EQ(CRelation::KindOfName("TR_SIBLINGS"), CRelation::TR_SIBLINGS);
  EXPECT_EQ(CRelation::KindOfName("TR_CHILDNONMATS"), CRelation::TR_CHILDNONMATS);
  // The lookup compares case, so the lower-case spelling is an unknown name and falls back to
  // TR_CHILD without any error.
  EXPECT_EQ(CRelation::KindOfName("tr_siblings"), CRelation::TR_CHILD);
  EXPECT_EQ(CRelation::KindOfName("NO_SUCH_KIND"), CRelation::TR_CHILD);
  // Kind 7 has no name.
  EXPECT_EQ(CRelation("", "0", "0").GetKind(), CRelation::TR_CHILD);
}

TEST(CRelationTest, ApostrophesInTheNodeIdAreDoubled) {
  CRelation siblings(CRelation::TR_SIBLINGS);
  // The siblings query uses the id twice, and both places need the doubling. The whole id then
  // stays one literal, 'X'' OR ''1''=''1', instead of ending at its first apostrophe.
  EXPECT_EQ(siblings.GetSQL("X' OR '1'='1"),
            "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT in (SELECT QNCR_PARENT FROM "
            "QNTR_HIERARCHY WHERE "
            "QNCR_CHILD='X'' OR ''1''=''1') AND QNCR_CHILD != 'X'' OR ''1''=''1'  ORDER BY QNCR_SORT");
  // A "%s" inside the id stays text: the template is filled in one pass.
  EXPECT_EQ(CRelation(CRelation::TR_PARENT).GetSQL("%s%ld"),
            "SELECT QNCR_PARENT FROM QNTR_HIERARCHY WHERE QNCR_CHILD='%s%ld'");
}

// The relations run on the demo catalogue.
class CRelationCatalogueTest : public testing::Test {
protected:
  // The server is handed the queries directly in SelectIds, so it need not be installed as the
  // application's server.
  void SetUp() override { OpenFixtureCatalogue(m_fixture, m_server); }

  // Returns the first column of each row in the order the query delivers it, so comparing the
  // vectors checks ORDER BY as well as the selection.
  std::vector<std::string> SelectIds(const CRelation& relation, const char* node) {
    CDBRecSet handle;
    // No row is a valid answer; the ids are what the tests compare.
    (void)m_server.Select(m_server.GetStandardDB(), relation.GetSQL(node), handle, true, false);
    std::vector<std::string> ids;
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
      CLunexString id;
      // A row without the field gives the empty id.
      (void)handle.GetVal(0, id);
      ids.push_back(id);
    }
    return ids;
  }

  CFixtureCatalogue m_fixture;
  CDBServer m_server;
};

TEST_F(CRelationCatalogueTest, SelectsTheRelatedNodes) {
  using Ids = std::vector<std::string>;
  // Children come in QNCR_SORT order, which puts MOT_DC before MOT_AC; the index order of the next
  // query reverses these two.
  EXPECT_EQ(SelectIds(CRelation(CRelation::TR_CHILD), "MOTORS"), (Ids{"MOT_DC", "MOT_AC", "MOT_SERVO"}));
  // The same nodes at distance 1, in index order.
  CRelation firstBand("TR_DESCENDANTS", "1", "1");
  EXPECT_EQ(SelectIds(firstBand, "MOTORS"), (Ids{"MOT_AC", "MOT_DC", "MOT_SERVO"}));
  // The band from 2 to 3 leaves out the direct children such as MOTORS and GEARS. Index order
  // lists a node before its own descendants: MOT_AC at distance 2 is followed by M-AC-071 and
  // M-AC-080 at distance 3.
  EXPECT_EQ(SelectIds(CRelation("TR_DESCENDANTS", "2", "3"), "ROOT"),
            (Ids{"MOT_AC", "M-AC-071", "M-AC-080", "MOT_DC", "M-DC-050", "MOT_SERVO", "M-SV-010",
                 "GEAR_PLANETARY", "G-PL-05", "GEAR_HELICAL", "G-HE-12", "BR-D'ARC-1", "BR-SPRING-2",
                 "BRAKE_ACCESSORIES", "CFG_MOTOR", "SX_PRODUCTS"}));
  // Only the ends of the tree count here; GEAR_PLANETARY and GEAR_HELICAL lie between GEARS and
  // these leaves and are left out.
  EXPECT_EQ(SelectIds(CRelation(CRelation::TR_LEAVES), "GEARS"), (Ids{"G-PL-05", "G-HE-12"}));
  // BR-D'ARC-1 is a child of BRAKES too, but it is not of type CLASS and so does not appear.
  EXPECT_EQ(SelectIds(CRelation(CRelation::TR_CHILDNONMATS), "BRAKES"), (Ids{"BRAKE_ACCESSORIES"}));
  // This kind has no name, so it can only be made from its number. It gives the direct children
  // that are not leaves.
  EXPECT_EQ(SelectIds(CRelation(7), "ROOT"),
            (Ids{"MOTORS", "GEARS", "BRAKES", "CLASS-CFG", "CFG_STATICEXTRAINFO"}));

  CRelation siblings(CRelation::TR_SIBLINGS);
  // MOT_AC itself is already left out by the query, so excluding MOT_SERVO leaves one of the three
  // motor classes.
  siblings.SetExclusionList("'MOT_SERVO'");
  EXPECT_EQ(SelectIds(siblings, "MOT_AC"), (Ids{"MOT_DC"}));
  CRelation classes(CRelation::TR_DESCENDANTSNONMATS);
  // The exclusion applies on top of the CLASS condition: of three classes below MOTORS two are
  // excluded, and the materials never qualify.
  classes.SetExclusionList("'MOT_AC','MOT_SERVO'");
  EXPECT_EQ(SelectIds(classes, "MOTORS"), (Ids{"MOT_DC"}));
  // An id with an apostrophe finds its parent.
  EXPECT_EQ(SelectIds(CRelation(CRelation::TR_PARENT), "BR-D'ARC-1"), (Ids{"BRAKES"}));
}

}  // namespace
