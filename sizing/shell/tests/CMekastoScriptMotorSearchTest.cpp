// CMekastoScriptMotorSearchTest.cpp - the scripts' search built-ins on a motor-selection
// controller through the shell's adapter: the rows a stage hands the script are the rows the
// controller's result list took, and the finish selects the first found drive.
#include "shell/app/CMekastoScriptMotorSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"
#include "shell/net/ApplicationBuiltins.h"

namespace {

// Runs script texts that call the search built-ins and compares what they leave in the store below
// "SN0.MS" with the controller's own result list. A built-in finds its search through a lookup by
// session path, which leads to the adapter and from there to the motor-selection controller. The
// lookup is a plain function without access to the fixture, so this pointer hands it the adapter;
// it is set in SetUp and cleared in TearDown.
CMekastoScriptMotorSearch* g_adapter = nullptr;
IScriptMotorSearch* FindAdapter(const CLunexString& sessionPath) {
  return sessionPath == "SN0" ? g_adapter : nullptr;
}

class CMekastoScriptMotorSearchTest : public CBuiltinsRunFixture<CDirectSelectionTest> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<CDirectSelectionTest>::SetUp();
    // A fatal failure in the base class's SetUp returns only from that function, so it has to be
    // asked for here before the set-up goes on.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(LinkApplicationScriptBuiltins(), 5);
    SetDirectSelectionServices(&m_services);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    m_controller.Filter().Choose("_ALL_", "RG1", "RGT", {"QTM01-A"});
    m_controller.Filter().AcceptChecks();
    g_adapter = &m_adapter;
    SetScriptMotorSearchLookup(&FindAdapter);
  }
  void TearDown() override {
    // The lookup is taken out first, so that no session can reach the adapter while the fixture is
    // being torn down.
    SetScriptMotorSearchLookup(nullptr);
    g_adapter = nullptr;
    (void)CQNSStore::Remove("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT");
    CBuiltinsRunFixture<CDirectSelectionTest>::TearDown();
  }
  static CLunexString Text(const std::string& key) { return ClientStoreText(CLunexString(key.c_str())); }

  CSearchTestServices m_services;
  CRackAndPinionController m_mechanics;
  CRotaryKnifeProfileBase m_profile;
  CScriptedMotorSelection m_controller;
  // Members are initialised in the order of their declaration, so the adapter has to stand below
  // the controller it is built from.
  CMekastoScriptMotorSearch m_adapter{m_controller};
};

TEST_F(CMekastoScriptMotorSearchTest, AScriptSearchesTypeByTypeAndGetsTheControllersRows) {
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "3"));
  // The limit of 3 also counts the simulated drive, so one of these three candidates finds no room
  // in the list.
  m_controller.ScriptCandidates({{"M1", "C", "0.1"}, {"M2", "C", "0.2"}, {"M3", "C", "0.3"}});
  // The brackets make it visible that the built-in returns an empty text.
  EXPECT_EQ(Run("echo \"[\", preparesearch(\"MS\", 0), \"]\";", "SN0"), "[]");
  EXPECT_EQ(Text("SN0.MS.STOP_SEARCH"), "false");
  EXPECT_EQ(Run("echo searchmotors(\"MS\", \"QTM01\");", "SN0"), "Only the first 3 drives are shown");
  EXPECT_EQ(Text("SN0.MS.STOP_SEARCH"), "true");
  // The simulated drive and two found drives fill the list; the script sees those two, in the
  // list's order, under the stage's column titles (the motor's is "Motor type").
  const CDrives& results = m_controller.GetResults();
  ASSERT_EQ(3, results.GetRowCount());
  int motorColumn = -1;
  // Titles are numbered without gaps from 0, so the first missing index ends the search for the
  // motor's column.
  for (int column = 0; CQNSStore::Exists("SN0.MS.HEADER[" + std::to_string(column) + "]"); ++column)
    if (Text("SN0.MS.HEADER[" + std::to_string(column) + "]") == "Motor type") motorColumn = column;
  ASSERT_GE(motorColumn, 0);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // Row 0 of the list is the simulated drive, which the script does not get: its row 0 is list
    // row 1, its row 1 is list row 2.
    EXPECT_EQ(
        results.GetDrive(row + 1)->GetMotor(),
        Text("SN0.MS.RESULTS[" + std::to_string(row) + "].ATTRIBUTE[" + std::to_string(motorColumn) + "]"));
  }
  EXPECT_FALSE(CQNSStore::Exists("SN0.MS.RESULTS[2]"));

  (void)Run("stopsearch(\"MS\", 0);", "SN0");
  // The number counts rows of the controller's list, where 0 is the simulated drive, so 1 is the
  // first found drive, M1.
  EXPECT_EQ(Text("SN0.MS.SELECTED_DRIVE"), "1");
  ASSERT_TRUE(m_controller.HasSelectedDrive());
  EXPECT_EQ("M1", m_controller.GetSelectedDrive()->GetMotor());
}

TEST(CMekastoScriptMotorSearchLookupTest, WithoutACatalogueNoSessionHasASearch) {
  SetScriptMotorSearchCatalog(nullptr);
  EXPECT_EQ(nullptr, FindMekastoScriptMotorSearch("SN0"));
}

}  // namespace
