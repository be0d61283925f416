// DataObjectBuiltinsTest.cpp - the data-service built-ins over the fixture catalogue: copies of
// catalogue objects into the session, their values, relations and the single queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/support/DataServerFixture.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

class DataObjectBuiltinsTest : public CBuiltinsRunFixture<DataServerFixture> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture::SetUp();
    ASSERT_TRUE(m_dataServer->Load());
    SetCurrentDataServer(m_dataServer.get());
  }
  std::string Run(const std::string& text) { return CBuiltinsRunFixture::Run(text, "S1"); }
  CQNContainer* Stored(const char* path) {
    IQNObject* object = nullptr;
    if (!CQNSStore::GetObject(path, object)) return nullptr;
    return dynamic_cast<CQNContainer*>(object);
  }
};

TEST_F(DataObjectBuiltinsTest, CopiesAreTheSessionsOwnAndTheCacheStaysUnchanged) {
  // The data server gives an (empty) object for any name but the empty one.
  EXPECT_EQ(Run("echo dscopy(\"M-AC-080\", \"MOT\"), dscopy(\"\", \"NONE\")"), "10");
  CQNContainer* copy = Stored("S1.MOT");
  ASSERT_NE(copy, nullptr);
  CQNContainer* cached = m_dataServer->FindContainer("M-AC-080");
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(copy, cached);
  EXPECT_EQ(copy->GetId(), "M-AC-080");
  EXPECT_FALSE(CQNSStore::Exists("S1.NONE"));

  // dssetstring changes the cached object, not the session's copy.
  EXPECT_EQ(Run("echo dssetstring(\"POLES\", \"M-AC-080\", \"6\"), dsgetstring(\"POLES\", \"M-AC-080\"), "
                "\"|\", dssetstring(\"POLES\", \"\", \"6\"), dsgetstring(\"POLES\", \"\"), \"|\""),
            "16|0|");
  CVariant poles;
  ASSERT_TRUE(copy->GetValue("POLES", poles, nullptr));
  EXPECT_EQ(poles.ToString(-1), "2");
}

TEST_F(DataObjectBuiltinsTest, AQueryFillsTheCopyAndNoRowStillStoresIt) {
  EXPECT_EQ(Run("echo dscopy(\"M-AC-080\", \"A\", \"SELECT 8 AS POLES\"), "
                "dscopy(\"M-AC-080\", \"B\", \"SELECT 8 AS POLES WHERE 1 = 0\")"),
            "10");
  CVariant poles;
  ASSERT_NE(Stored("S1.A"), nullptr);
  ASSERT_TRUE(Stored("S1.A")->GetValue("POLES", poles, nullptr));
  EXPECT_EQ(poles.ToString(-1), "8");
  ASSERT_NE(Stored("S1.B"), nullptr);
  ASSERT_TRUE(Stored("S1.B")->GetValue("POLES", poles, nullptr));
  EXPECT_EQ(poles.ToString(-1), "2");
}

TEST_F(DataObjectBuiltinsTest, RelationsStoreCopiesWithoutGaps) {
  Run("dscopychildren(\"MOT_AC\", \"KIDS\")");
  ASSERT_NE(Stored("S1.KIDS[0]"), nullptr);
  ASSERT_NE(Stored("S1.KIDS[1]"), nullptr);
  EXPECT_EQ(Stored("S1.KIDS[0]")->GetId(), "M-AC-071");
  EXPECT_EQ(Stored("S1.KIDS[1]")->GetId(), "M-AC-080");
  EXPECT_FALSE(CQNSStore::Exists("S1.KIDS[2]"));
  // An unknown relation name is the child relation.
  EXPECT_EQ(Run("echo dscopybyrelation(\"MOT_AC\", \"NO_SUCH_KIND\", \"R\"), \"|\", "
                "dscopybyrelation(\"NOTHING\", \"TR_CHILD\", \"E\")"),
            "2|0");
  ASSERT_NE(Stored("S1.R[1]"), nullptr);
  EXPECT_EQ(Stored("S1.R[1]")->GetId(), "M-AC-080");
  EXPECT_FALSE(CQNSStore::Exists("S1.E[0]"));
}

TEST_F(DataObjectBuiltinsTest, SingleQueries) {
  const struct {
    const char* call;
    const char* expected;
  } kCases[] = {
      {"dsqueryclassidfromident(\"4711-071\")", "M-AC-071"},
      {"dsqueryclassidfromident(\"\")", ""},
      {"dsgettreedepth(\"ROOT\")", "3"},
      {"dsgettreedepth(\"M-AC-071\")", "0"},
      {"dsquerysprofileid(\"MOT_AC\", 1)", "SP_MOTOR_EXPERT"},
      {"dsquerysprofileid(\"MOT_AC\", 2)", ""},
      {"dsquerycfgprofileident(\"M-AC-071\")", "CFG_MOTOR_LIGHT"},
      {"dsquerycfgprofileident(\"NOTHING\")", ""},
      {"DSsetStringEx(54, \"NO_SUCH\", writefile(\"x\", \"y\"), \"v\")", "0"},
      {"DSsetInstFlags(1, 2)", "0"},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call), row.expected);
  }
  // A description that is missing evaluates neither path nor value.
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "x"));
}

}  // namespace
