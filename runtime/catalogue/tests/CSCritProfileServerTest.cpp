// CSCritProfileServerTest.cpp - search profiles, their criteria and the submit order of controls.
#include "catalogue/dataserver/CSCritProfileServer.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/objects/CQNRange.h"
#include "catalogue/tests/support/DataServerFixture.h"

namespace {

// Tests how search profiles are loaded, kept and completed with control descriptions, on a data
// server that SetUp has loaded. GetProfile fetches a profile's criteria on first use and keeps
// them, while FindProfile only looks among those already fetched. A criterion copied out of a
// profile can then be given control rows, which LoadControlDescriptions fills and from which it
// derives the submit order. The data server's m_queries counter shows whether a call went to the
// database or was answered from memory.
class CSCritProfileServerTest : public DataServerFixture {
protected:
  void SetUp() override {
    DataServerFixture::SetUp();
    // A failure here skips the test body, so the tests can rely on a loaded server.
    ASSERT_TRUE(m_dataServer->Load());
  }
};

TEST_F(CSCritProfileServerTest, ProfilesLoadOnceInSortOrder) {
  // FindProfile does not load anything, so before the first GetProfile it returns null.
  EXPECT_EQ(m_dataServer->FindProfile("SP_MOTOR_STD"), nullptr);
  CSCritProfile* profile = m_dataServer->GetProfile("SP_MOTOR_STD");
  ASSERT_NE(profile, nullptr);
  // Taken after the first load: the same pointer and an unchanged count below prove that no second
  // query ran.
  const int queries = m_dataServer->m_queries;
  EXPECT_EQ(m_dataServer->GetProfile("SP_MOTOR_STD"), profile);
  EXPECT_EQ(m_dataServer->FindProfile("SP_MOTOR_STD"), profile);
  EXPECT_EQ(m_dataServer->m_queries, queries);

  // Must be an ASSERT, because the lines below index three criteria.
  ASSERT_EQ(profile->size(), 3u);
  const CQNStdSearchCrit& power = (*profile)[0];
  const CQNStdSearchCrit& poles = (*profile)[1];
  const CQNStdSearchCrit& name = (*profile)[2];
  EXPECT_EQ(power.m_attribute, "P_RATED");
  EXPECT_EQ(poles.m_attribute, "POLES");
  EXPECT_EQ(name.m_attribute, "NAME");
  EXPECT_TRUE(power.TestFlag(CQNStdSearchCrit::kFlagMandatory));
  EXPECT_TRUE(power.TestFlag(CQNStdSearchCrit::kFlagSubmitOnChange));
  EXPECT_FALSE(power.TestFlag(CQNStdSearchCrit::kFlagExactMatch));
  EXPECT_TRUE(poles.TestFlag(CQNStdSearchCrit::kFlagExactMatch));
  EXPECT_EQ(power.m_controlDescriptionId, "CD_POWER");
  EXPECT_EQ(power.m_metric, "LINEAR");
  EXPECT_DOUBLE_EQ(power.m_maxDistance, 0.5);
  EXPECT_EQ(poles.m_defaultValue, "4");
  EXPECT_EQ(poles.m_sqlRange, "SELECT DISTINCT QNCR_VALUE FROM QNTR_VALUES WHERE QNCR_ATTRIBUTE='POLES'");
  // Numeric: a technical value's "RAW" and a plain INT are; a translated text is not.
  EXPECT_TRUE(power.TestFlag(CQNStdSearchCrit::kFlagNumeric));
  EXPECT_TRUE(poles.TestFlag(CQNStdSearchCrit::kFlagNumeric));
  EXPECT_FALSE(name.TestFlag(CQNStdSearchCrit::kFlagNumeric));
  ASSERT_NE(poles.m_range, nullptr);
  EXPECT_EQ(poles.m_range->GetSize(), 3);
  // A criterion without a range of values has a null pointer here, not an empty range, so callers
  // must test it.
  EXPECT_EQ(power.m_range, nullptr);

  // A profile without rows stays, empty, and is not asked again.
  CSCritProfile* none = m_dataServer->GetProfile("SP_NOTHING");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty());
  const int afterNone = m_dataServer->m_queries;
  EXPECT_EQ(m_dataServer->GetProfile("SP_NOTHING"), none);
  EXPECT_EQ(m_dataServer->m_queries, afterNone);
  // The profile name is a literal, never SQL.
  EXPECT_TRUE(m_dataServer->GetProfile("X' OR '1'='1")->empty());
}

TEST_F(CSCritProfileServerTest, ControlDescriptionsAndSubmitOrder) {
  CSCritProfileServer* server = m_dataServer->GetSCritProfileServer();
  ASSERT_NE(server, nullptr);
  // Copied by value, so attaching rows below does not touch the criterion kept in the cached
  // profile.
  CQNStdSearchCrit criterion = (*m_dataServer->GetProfile("SP_MOTOR_STD"))[0];
  // No rows attached: nothing to fill.
  EXPECT_FALSE(server->LoadControlDescriptions(criterion));
  // The one row attached beforehand is merged with the first loaded row and keeps its KEEP entry;
  // the other four are appended, which makes five.
  criterion.AttachControlRows(std::make_shared<CSCritControlRows>(1, CSCritControlRow{{"KEEP", "yes"}}));
  ASSERT_TRUE(server->LoadControlDescriptions(criterion));
  CSCritControlRows& rows = *criterion.GetControlRows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].at("KEEP"), "yes");
  EXPECT_EQ(rows[0].at("PROPERTY"), "MIN");
  // STOREVALUE 2, 1, 0, 3, "n/a": the positive numbers ascending.
  const auto& order = criterion.GetSubmitOrder();
  // MAX has 1, MIN has 2 and UNIT has 3; the rows with 0 and "n/a" take no part.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->at("PROPERTY"), "MAX");
  EXPECT_EQ(order[1]->at("PROPERTY"), "MIN");
  EXPECT_EQ(order[2]->at("PROPERTY"), "UNIT");
  std::vector<CSCritControlRow*> inputs;
  EXPECT_EQ(criterion.SelectRows(inputs, "INPUT"), 2);
  // SelectRows empties the output vector first, so the two rows found for INPUT do not remain when
  // nothing matches.
  EXPECT_EQ(criterion.SelectRows(inputs, "NONE"), 0);
  EXPECT_TRUE(inputs.empty());

  // A copy shares the rows but starts without a submit order.
  const CQNStdSearchCrit copy(criterion);
  EXPECT_EQ(copy.GetControlRows(), criterion.GetControlRows());
  EXPECT_TRUE(copy.GetSubmitOrder().empty());
  // An empty control-description id needs no query.
  CQNStdSearchCrit plain = (*m_dataServer->GetProfile("SP_MOTOR_STD"))[2];
  const int queries = m_dataServer->m_queries;
  // Succeeds although no rows are attached, unlike the first call above, because there is nothing
  // to load.
  EXPECT_TRUE(server->LoadControlDescriptions(plain));
  EXPECT_EQ(m_dataServer->m_queries, queries);
}

TEST_F(CSCritProfileServerTest, ClassValueOfTheProfilesFirstClass) {
  CVariant value;
  ASSERT_TRUE(m_dataServer->GetClassValue("SP_MOTOR_STD", "POLES", value));
  EXPECT_EQ(value.ToInt(), 4);
  // A profile without criteria leads to no class, so the call fails instead of giving a default.
  EXPECT_FALSE(m_dataServer->GetClassValue("SP_NOTHING", "POLES", value));
}

}  // namespace
