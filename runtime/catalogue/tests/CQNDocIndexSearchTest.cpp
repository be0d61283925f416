// CQNDocIndexSearchTest.cpp - keyword splitting, the prepared SQL and searches over the demo index.
#include "catalogue/search/CQNDocIndexSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/support/DataServerFixture.h"

namespace {

// MakeQuotedList splits at commas, trims the outer apostrophes of an item, doubles those left
// inside and wraps the result as an SQL literal. An empty item stays as '' and keeps its place. In
// the last row all three leading apostrophes are trimmed, so only the text from the bracket on is
// quoted.
TEST(CQNDocIndexSearchText, QuotedListsDoubleEveryInnerApostrophe) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"de,en", "'de','en'"},
      {"'de'", "'de'"},
      {"a,,b", "'a','','b'"},
      {"o'neil", "'o''neil'"},
      {"x' OR 1=1 --", "'x'' OR 1=1 --'"},
      {"''') OR (1=1", "') OR (1=1'"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CQNDocIndexSearch::MakeQuotedList(row.text), row.expected);
  }
}

// SplitKeywords lowers the case and trims outer blanks and quotes, so 'o'neil' keeps just its
// inner apostrophe. A comma inside double quotes does not split, and an unclosed quote runs to the
// end of the text. Unlike MakeQuotedList, it drops words that are empty after trimming.
TEST(CQNDocIndexSearchText, KeywordsSplitAtCommasAndKeepPhrases) {
  const struct {
    const char* keywords;
    std::vector<std::string> expected;
  } cases[] = {
      {"Motor,AC", {"motor", "ac"}},
      {"\"High, Torque\",brake", {"high, torque", "brake"}},
      {"motor flange", {"motor flange"}},
      {" 'o'neil' , ac", {"o'neil", "ac"}},
      {"' ' ', ,,\"\"", {}},
      {"ac,\"open phrase, to the end", {"ac", "open phrase, to the end"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.keywords);
    const std::vector<CLunexString> words = CQNDocIndexSearch::SplitKeywords(row.keywords);
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // size of the result.
    ASSERT_EQ(words.size(), row.expected.size());
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(std::string(words[i]), row.expected[i]);
  }
}

// Each test sets inputs by name on one search object, runs a command, then reads back the built
// fragments or the hits left in the session store. The inputs stay set between commands, so later
// steps of a test build on earlier ones.
class CQNDocIndexSearchTest : public DataServerFixture {
protected:
  void SetUp() override {
    DataServerFixture::SetUp();
    ASSERT_TRUE(m_dataServer->Init());
    SetCurrentDataServer(m_dataServer.get());
    // Words beginning with z are looked up in SUCHINDEX_Z instead of SUCHINDEX; "zahnrad"
    // exercises this below.
    CQNDocIndexSearch::SetExternalIndexTables({{'z', "SUCHINDEX_Z"}});
    m_search = std::make_unique<CQNDocIndexSearch>();
  }
  void TearDown() override {
    // The search goes first, while the data server it worked with is still up.
    m_search.reset();
    // A test may not have made them.
    (void)CQNSStore::Remove("SESSION");
    (void)CQNSStore::Remove("RESULTS");
    // The table map is static and would otherwise carry over into the next test.
    CQNDocIndexSearch::SetExternalIndexTables({});
    DataServerFixture::TearDown();
  }
  // A failed assertion here leaves only this helper; the calling test runs on.
  void Set(const char* name, const char* text) {
    ASSERT_TRUE(m_search->SetValue(name, CVariant(text), nullptr));
  }
  std::string Get(const char* name) { return m_search->GetValueText(name, nullptr, nullptr); }
  // The ids of the containers stored at path[0], path[1], ...; each must be the cached one.
  std::vector<std::string> StoredProducts(const std::string& path) {
    std::vector<std::string> ids;
    // Reading stops at the first missing index, so a gap hides later entries and a missing path
    // gives an empty list.
    for (int index = 0;; ++index) {
      IQNObject* object = nullptr;
      if (!CQNSStore::GetObject(path + "[" + std::to_string(index) + "]", object)) break;
      auto* container = dynamic_cast<CQNContainer*>(object);
      EXPECT_NE(container, nullptr);
      if (container == nullptr) break;
      // Compares addresses, not contents: the store must refer to the data server's own container.
      EXPECT_EQ(container, m_dataServer->FindContainer(container->GetId()));
      ids.push_back(container->GetId());
    }
    return ids;
  }

  std::unique_ptr<CQNDocIndexSearch> m_search;
};

// Every word gets its own alias of the index table, and each alias after the first is tied to
// SUCHINDEX0 by ID, so one item must match all words.
TEST_F(CQNDocIndexSearchTest, AndFormJoinsOneAliasPerWord) {
  Set("KEYWORDS", "motor,\"High, Torque\",Zahnrad");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  // The test never set LOGOP; the build fills in the AND form as the default.
  EXPECT_EQ(Get("LOGOP"), "LOG_AND");
  EXPECT_EQ(Get("Suchliste"),
            "lower(SUCHINDEX0.WORT) ='motor'"
            " AND lower(SUCHINDEX1.WORT) ='high, torque' AND SUCHINDEX0.ID = SUCHINDEX1.ID"
            " AND lower(SUCHINDEX2.WORT) ='zahnrad' AND SUCHINDEX0.ID = SUCHINDEX2.ID");
  EXPECT_EQ(Get("SuchindexExtTabSrc"),
            "SUCHINDEX as SUCHINDEX0,SUCHINDEX as SUCHINDEX1,SUCHINDEX_Z as SUCHINDEX2");
  // Begins at alias 1 with a leading plus because the query text itself supplies
  // SUCHINDEX0.ANZAHL, as the SUM checked below shows.
  EXPECT_EQ(Get("SumAnzahl"), "+SUCHINDEX1.ANZAHL+SUCHINDEX2.ANZAHL");
  EXPECT_EQ(Get("bLanguageDependant"), "0");
  EXPECT_EQ(Get("bDocClassDependant"), "0");
  EXPECT_EQ(Get("bNodeDependant"), "0");
  const std::string sql = Get("SQL");
  EXPECT_NE(sql.find("FROM SUCHINDEX as SUCHINDEX0,SUCHINDEX as SUCHINDEX1,SUCHINDEX_Z as SUCHINDEX2"),
            std::string::npos)
      << sql;
  EXPECT_NE(sql.find("SUM(SUCHINDEX0.ANZAHL+SUCHINDEX1.ANZAHL+SUCHINDEX2.ANZAHL)"), std::string::npos) << sql;
  // The query is made from a template whose placeholders are marked with @.
  EXPECT_EQ(sql.find('@'), std::string::npos) << "placeholder left: " << sql;
}

TEST_F(CQNDocIndexSearchTest, AndFormFindsOnlyItemsWithEveryWord) {
  Set("KEYWORDS", "motor,ac");
  Set("STO_SESSIONPATH", "SESSION");
  // Hits are ordered by the summed counts, highest first: 6 for M-AC-080, then 3 for M-AC-071.
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  // M-AC-080 counts 1+5, M-AC-071 2+1; M-DC-050 has no "ac".
  EXPECT_EQ(StoredProducts("SESSION.RESULTS"), (std::vector<std::string>{"M-AC-080", "M-AC-071"}));

  Set("KEYWORDS", "zahnrad");
  // With SQL empty, EXECUTE_SQL builds the query from the current keywords; the one held from the
  // first search must go first.
  Set("SQL", "");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(StoredProducts("SESSION.RESULTS"), (std::vector<std::string>{"G-PL-05", "G-HE-12"}));
}

TEST_F(CQNDocIndexSearchTest, HostileWordsStayInsideTheirLiterals) {
  Set("KEYWORDS", "o'neil,x' OR 1=1 --");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  EXPECT_EQ(Get("Suchliste"),
            "lower(SUCHINDEX0.WORT) ='o''neil'"
            " AND lower(SUCHINDEX1.WORT) ='x'' or 1=1 --' AND SUCHINDEX0.ID = SUCHINDEX1.ID");
  Set("STO_SESSIONPATH", "SESSION");
  // Both words must occur: no item has the second one.
  EXPECT_FALSE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_FALSE(CQNSStore::Exists("SESSION.RESULTS"));

  Set("LOGOP", "LOG_OR");
  // SQL still holds the AND query, so the changed LOGOP needs a new build. The OR form puts the
  // words in one list, where a single match is enough.
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  EXPECT_EQ(Get("Suchliste"), "'o''neil','x'' or 1=1 --'");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(StoredProducts("SESSION.RESULTS"), (std::vector<std::string>{"G-PL-05"}));
}

TEST_F(CQNDocIndexSearchTest, OrFormAppliesLanguageAndDocumentClass) {
  // A value other than LOG_AND selects the OR form, and the entry keeps the text it was given.
  Set("LOGOP", "ANY");
  Set("KEYWORDS", "Motor");
  Set("STO_SESSIONPATH", "SESSION");
  Set("RESULTS", "HITS");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(Get("LOGOP"), "ANY");
  // For "motor" alone M-AC-071 counts 2 and M-AC-080 counts 1, so their order is the reverse of
  // the search with "ac".
  EXPECT_EQ(StoredProducts("SESSION.HITS"), (std::vector<std::string>{"M-DC-050", "M-AC-071", "M-AC-080"}));

  Set("LANGUAGES", "EN");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  EXPECT_EQ(Get("bLanguageDependant"), "1");
  EXPECT_EQ(Get("LanguageList"), "'EN'");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(StoredProducts("SESSION.HITS"), (std::vector<std::string>{"M-AC-071", "M-AC-080"}));

  Set("KEYWORDS", "ac,flange");
  // LANGUAGES is still EN here, so both restrictions apply together.
  Set("DOCCLASSES", "DRAWING,'MAN'UAL'");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  EXPECT_EQ(Get("DocClassList"), "'DRAWING','MAN''UAL'");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(StoredProducts("SESSION.HITS"), (std::vector<std::string>{"M-AC-080"}));
}

TEST_F(CQNDocIndexSearchTest, RootNodeRestrictsToTheLeavesBelowIt) {
  Set("KEYWORDS", "motor");
  Set("ROOTNODE", "MOT_AC");
  Set("STO_SESSIONPATH", "SESSION");
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  // TREL was not set; a root node without a relation means the leaves below it.
  EXPECT_EQ(Get("TREL"), "TR_LEAVES");
  EXPECT_EQ(Get("bNodeDependant"), "1");
  EXPECT_NE(Get("NodeList").find("QNTR_SHIERARCHY"), std::string::npos);
  EXPECT_EQ(StoredProducts("SESSION.RESULTS"), (std::vector<std::string>{"M-AC-071", "M-AC-080"}));

  // The node list alone; an empty node switches the restriction off again.
  Set("ROOTNODE", "");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL_DESCLIST", nullptr));
  EXPECT_EQ(Get("bNodeDependant"), "0");
  EXPECT_EQ(Get("NodeList"), "");
}

// For ancestors the list holds the node id as a quoted literal. Its case is kept, whereas keywords
// are lowered.
TEST_F(CQNDocIndexSearchTest, AncestorRelationQuotesTheNodeId) {
  Set("ROOTNODE", "x' OR 1=1 --");
  Set("TREL", "TR_ANCESTORS");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL_DESCLIST", nullptr));
  EXPECT_EQ(Get("NodeList"), "'x'' OR 1=1 --'");
  Set("KEYWORDS", "motor");
  Set("STO_SESSIONPATH", "SESSION");
  EXPECT_FALSE(m_search->Execute("EXECUTE_SQL", nullptr));
}

TEST_F(CQNDocIndexSearchTest, EmptyResultsNameWritesUnderResults) {
  Set("KEYWORDS", "brake");
  Set("STO_SESSIONPATH", "SESSION");
  // The search below has one hit, at index 0. An entry at index 4 survives unless the old list is
  // removed as a whole before writing.
  ASSERT_TRUE(CQNSStore::SetString("SESSION.RESULTS[4]", "stale"));
  ASSERT_TRUE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_EQ(Get("RESULTS"), "RESULTS");
  EXPECT_EQ(StoredProducts("SESSION.RESULTS"), (std::vector<std::string>{"BR-D'ARC-1"}));
  EXPECT_FALSE(CQNSStore::Exists("SESSION.RESULTS[4]"));
}

TEST_F(CQNDocIndexSearchTest, FailedBuildsKeepTheOldQuery) {
  Set("SQL", "SELECT 'previous'");
  // The second text is not empty but holds only quotes, blanks and commas, so splitting leaves no
  // word.
  for (const char* keywords : {"", " ' , ,'"}) {
    SCOPED_TRACE(keywords);
    Set("KEYWORDS", keywords);
    EXPECT_FALSE(m_search->Execute("BUILD_SQL", nullptr));
    EXPECT_EQ(Get("SQL"), "SELECT 'previous'");
  }
  Set("LOGOP", "LOG_OR");
  Set("KEYWORDS", "");
  EXPECT_FALSE(m_search->Execute("BUILD_SQL", nullptr));
  EXPECT_EQ(Get("SQL"), "SELECT 'previous'");

  // Without a query and without words nothing runs and nothing is written.
  Set("SQL", "");
  Set("STO_SESSIONPATH", "SESSION");
  EXPECT_FALSE(m_search->Execute("EXECUTE_SQL", nullptr));
  EXPECT_FALSE(CQNSStore::Exists("SESSION.RESULTS"));
}

TEST_F(CQNDocIndexSearchTest, OnlyBuiltFragmentsReachTheStatementAsSql) {
  Set("Suchliste", "1=1");
  CLunexString sql;
  // GetStatementSql hands out only fragments made by a build, and none has run yet;
  // GetStatementValue returns the plain entry.
  EXPECT_FALSE(m_search->GetStatementSql("Suchliste", sql));
  CLunexString value;
  ASSERT_TRUE(m_search->GetStatementValue("Suchliste", value));
  EXPECT_EQ(value, "1=1");
  EXPECT_FALSE(m_search->GetStatementValue("NO_SUCH_VALUE", value));

  Set("KEYWORDS", "brake");
  ASSERT_TRUE(m_search->Execute("BUILD_SQL", nullptr));
  // A script that overwrites a fragment after the build changes the entry, not the query text.
  Set("Suchliste", "1=1");
  ASSERT_TRUE(m_search->GetStatementSql("Suchliste", sql));
  EXPECT_EQ(sql, "lower(SUCHINDEX0.WORT) ='brake'");
  // Even after a build, an input such as KEYWORDS is not available as SQL text.
  EXPECT_FALSE(m_search->GetStatementSql("KEYWORDS", sql));
}

TEST_F(CQNDocIndexSearchTest, FactoryMakesAndClonesTheSearch) {
  std::unique_ptr<IQNObject> made(CQNObjectFactory::Instance().CreateById(kObjTypeDocIndexSearch));
  ASSERT_NE(made, nullptr);
  auto* search = dynamic_cast<CQNDocIndexSearch*>(made.get());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetValueText("ResultCol_ProdID", nullptr, nullptr), "PRODUCTID");
  ASSERT_TRUE(search->SetValue("KEYWORDS", CVariant("ac"), nullptr));
  ASSERT_TRUE(search->Execute("BUILD_SQL", nullptr));

  // The clone carries the built query along with the entries, so it can execute without a build of
  // its own.
  std::unique_ptr<IQNObject> copy(search->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTypeId(), kObjTypeDocIndexSearch);
  auto* copied = dynamic_cast<CQNDocIndexSearch*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetValueText("SQL", nullptr, nullptr), search->GetValueText("SQL", nullptr, nullptr));
  EXPECT_TRUE(copied->Execute("EXECUTE_SQL", nullptr));
  EXPECT_FALSE(copied->Execute("NO_SUCH_COMMAND", nullptr));
}

}  // namespace
