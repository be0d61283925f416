// DataObjectBuiltinsTest.cpp - the data-service built-ins over the fixture catalogue: copies of
// catalogue objects into the session, their values, relations and the single queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/support/DataServerFixture.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

// Checks the data-service and search-profile built-ins by running scripts under the session path
// "S1" and then looking at what they left behind. The first fixture loads the fixture catalogue
// and makes its server the current one; its tests read the results back from CQNSStore, where a
// script's "MOT" is found as "S1.MOT". The second fixture needs no catalogue: it installs a host
// that hands out a recording builder, and its test compares the recorded calls as one string.
class DataObjectBuiltinsTest : public CBuiltinsRunFixture<DataServerFixture> {
protected:
  void SetUp() override {
    // The base set-up has to come first, since m_dataServer is used straight after it.
    CBuiltinsRunFixture::SetUp();
    ASSERT_TRUE(m_dataServer->Load());
    SetCurrentDataServer(m_dataServer.get());
  }
  std::string Run(const std::string& text) { return CBuiltinsRunFixture::Run(text, "S1"); }
  // Takes the full path, session prefix included. The result is null both for a path without an
  // object and for an object that is not a container, so tests check it before use.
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
  // Equal ids but different addresses: the session holds an object of its own. The same pointer is
  // read again after the next Run, so the stored copy has to outlive a single script run.
  EXPECT_NE(copy, cached);
  EXPECT_EQ(copy->GetId(), "M-AC-080");
  EXPECT_FALSE(CQNSStore::Exists("S1.NONE"));

  // dssetstring changes the cached object, not the session's copy.
  EXPECT_EQ(Run("echo dssetstring(\"POLES\", \"M-AC-080\", \"6\"), dsgetstring(\"POLES\", \"M-AC-080\"), "
                "\"|\", dssetstring(\"POLES\", \"\", \"6\"), dsgetstring(\"POLES\", \"\"), \"|\""),
            "16|0|");
  CVariant poles;
  // The cached object now answers "6", as the echo above shows, while the copy must still hold the
  // catalogue's "2".
  ASSERT_TRUE(copy->GetValue("POLES", poles, nullptr));
  EXPECT_EQ(poles.ToString(-1), "2");
}

TEST_F(DataObjectBuiltinsTest, AQueryFillsTheCopyAndNoRowStillStoresIt) {
  // The column alias names the value to overwrite, so POLES becomes 8 in A. The second query has
  // no row: the call answers 0, yet B is stored with the catalogue's 2.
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
  // Indexes start at 0 and run on without holes, so with two children the first free index is 2.
  EXPECT_FALSE(CQNSStore::Exists("S1.KIDS[2]"));
  // An unknown relation name is the child relation.
  EXPECT_EQ(Run("echo dscopybyrelation(\"MOT_AC\", \"NO_SUCH_KIND\", \"R\"), \"|\", "
                "dscopybyrelation(\"NOTHING\", \"TR_CHILD\", \"E\")"),
            "2|0");
  // The echoed 2 is the number of copies, stored as R[0] and R[1]. The unknown object gave 0 and
  // must leave no E[0].
  ASSERT_NE(Stored("S1.R[1]"), nullptr);
  EXPECT_EQ(Stored("S1.R[1]")->GetId(), "M-AC-080");
  EXPECT_FALSE(CQNSStore::Exists("S1.E[0]"));
}

TEST_F(DataObjectBuiltinsTest, SingleQueries) {
  // Each call is run on its own and its echo compared, with an empty string where nothing is
  // found. The writefile call inside DSsetStringEx is a probe: if that argument were evaluated, it
  // would leave a file "x", which is looked for after the loop.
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

// A search-form builder that records what the built-ins ask of it.
class CRecordingProfileBuilder : public ISProfileXMLBuilder {
public:
  bool BuildForm(const CLunexString&, const CLunexString&, CLunexString&) override { return false; }
  void GetControlValue(CLunexString&, const CLunexString&, CSCritControlRow&, const CLunexString&) override {}
  bool StoreSubmittedValues() override { return false; }
  bool BuildSearchQuery() override {
    // Notes the path and the value of V as they are at the time of the build, for example
    // "build(S1,7)"; "-" would mean that no map was handed over. The index operator adds an empty
    // V to the caller's map if it has none.
    m_calls += "build(" + m_storePath + "," + (m_values != nullptr ? (*m_values)["V"] : "-") + ")";
    return true;
  }
  bool GetCriterionCondition(const CLunexString& attribute, CLunexString& output) override {
    // WIDTH is the one attribute with a condition; for others the output is left as it was.
    if (attribute != "WIDTH") return false;
    output = "WIDTH > 5";
    return true;
  }
  bool GetSimpleCondition(const CLunexString&, CLunexString&, bool) override { return false; }
  int RunSearch(const CLunexString& resultPath, const CLunexString& classId) override {
    m_calls += "run(" + resultPath + "," + classId + ")";
    // An arbitrary hit count that the test expects back as the answer of spexecsql.
    return 3;
  }
  void SetStorePath(const CLunexString& path) override { m_storePath = path; }
  bool SetSubmittedValues(std::map<CLunexString, CLunexString>* values) override {
    // Keeps the caller's map by pointer, without a copy, so the map has to be alive whenever
    // BuildSearchQuery runs.
    m_values = values;
    return true;
  }
  bool SetParameter(const CLunexString& name, const CLunexString& value) override {
    m_calls += "set(" + name + "=" + value + ")";
    return true;
  }
  bool MakeStoreKey(const CLunexString&, CLunexString&, const CLunexString&, bool) override { return true; }
  void MakeControlId(CLunexString&, const CLunexString&, const CLunexString&, const CLunexString&) override {}

  std::string m_calls;
  CLunexString m_storePath;
  std::map<CLunexString, CLunexString>* m_values = nullptr;
};

// A host whose page expander keeps one builder, for the profile "P" and the mask "M", once made.
class CProfileHost : public IQNBuiltinHost {
public:
  CLunexString Translate(const CLunexString& id) override { return id; }
  CLunexString TranslateForLanguage(const CLunexString& id, const CLunexString&) override { return id; }
  CLunexString CreateTempFileName(const CLunexString&) override { return {}; }
  CLunexString GetCurrentSessionPath() override { return {}; }
  CDBServer* GetDatabaseServer() override { return nullptr; }
  int ShowMessageBox(const CLunexString&, const CLunexString&, unsigned) override { return 0; }
  ISProfileXMLBuilder* GetSearchProfileBuilder(const CLunexString&, std::map<CLunexString, CLunexString>&,
                                               const CLunexString& profile, const CLunexString& mask,
                                               bool create) override {
    // The names are checked before the create flag, so a request for another profile, such as "Q",
    // gets null and does not mark the builder as made. Once m_made is set, calls without create
    // get the builder too.
    if (profile != "P" || mask != "M") return nullptr;
    if (create) m_made = true;
    return m_made ? &m_builder : nullptr;
  }
  bool m_made = false;
  CRecordingProfileBuilder m_builder;
};

class ProfileBuiltinsTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture::SetUp();
    QNB::SetBuiltinHost(&m_host);
  }
  void TearDown() override {
    // The installed host is a member of this fixture, so it is taken out before the fixture goes
    // away.
    QNB::SetBuiltinHost(nullptr);
    CBuiltinsRunFixture::TearDown();
  }
  std::string Run(const std::string& text) { return CBuiltinsRunFixture::Run(text, "S1"); }
  CProfileHost m_host;
};

TEST_F(ProfileBuiltinsTest, OnlyExecMakesTheBuilderAndEachCallHandsOverTheSession) {
  // Before spexecsql made it there is no builder: nothing is called and the answers are empty.
  EXPECT_EQ(Run("spbuildsql(\"P\", \"M\"); spsetvalue(\"P\", \"M\", \"PARENT\", \"x\");"
                "echo spbuildsqlwhere(\"P\", \"M\", \"WIDTH\"), \"|\""),
            "|");
  // No builder was made yet, so none of the three calls may have reached it.
  EXPECT_EQ(m_host.m_builder.m_calls, "");
  EXPECT_EQ(
      Run("setdlgvar(\"V\", \"7\"); echo spexecsql(\"P\", \"M\", \"RES\", \"MOTORS\"), \"|\","
          "spbuildsqlwhere(\"P\", \"M\", \"WIDTH\"), \"|\", spbuildsqlwhere(\"P\", \"M\", \"NONE\"), \"|\";"
          "spsetvalue(\"P\", \"M\", \"TREL\", \"TR_CHILD\"); echo spexecsql(\"Q\", \"M\", \"\", \"\")"),
      "3|WIDTH > 5||0");
  // spexecsql builds and then runs. Each spbuildsqlwhere builds again, even for "NONE", which has
  // no condition. spsetvalue only sets, and the call for "Q" leaves no trace. The 7 is the dialog
  // variable V, and S1 is the session path.
  EXPECT_EQ(m_host.m_builder.m_calls, "build(S1,7)run(RES,MOTORS)build(S1,7)build(S1,7)set(TREL=TR_CHILD)");
}

}  // namespace
