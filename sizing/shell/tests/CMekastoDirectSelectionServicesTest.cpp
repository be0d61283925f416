// CMekastoDirectSelectionServicesTest.cpp - the direct selection's services over the application
// catalogue and its invented databases.
#include "shell/app/CMekastoDirectSelectionServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/tests/ShellProjectSupport.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

class CMekastoDirectSelectionServicesTest : public CShellDatabaseTest {
protected:
  CHostTestScope m_scope;
  CHostProgramFolder m_programFolder;
  CShellTestCatalog m_catalog{m_programFolder.PathOf("user.ini")};
  CMekastoDirectSelectionServices m_services{m_catalog};
};

TEST_F(CMekastoDirectSelectionServicesTest, AnswersFromTheCatalogue) {
  // The direct search's default headers replace what the list held; a list without any gives false.
  CLunexStringList headers;
  headers.Add("old");
  ASSERT_TRUE(m_services.ReadDefaultHeaders(headers, "ROTATIVE"));
  EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.end()), (std::vector<std::string>{"H1", "H2"}));
  EXPECT_FALSE(m_services.ReadDefaultHeaders(headers, "LINEAR"));
  EXPECT_EQ(headers.GetSize(), 0);
  // The full search's headers are those of the mode "FULL" and of "ALL".
  ASSERT_TRUE(m_services.ReadSearchHeaders(headers, "ROTATIVE"));
  EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.end()), (std::vector<std::string>{"H2", "H3"}));

  EXPECT_FALSE(m_services.UsePreselection());
  GetProgramConfiguration().usePreselection = true;
  EXPECT_TRUE(m_services.UsePreselection());

  // A motor the user fixed is not preselected.
  CCorvaneParameters parameters;
  parameters.SetMotor("QTM01-A");
  CDirectServoRotativeFilter filter;
  CLunexStringList offered;
  offered.Add("QTM01-A");
  CLunexString motors = "kept";
  EXPECT_EQ(m_services.PreselectMotors(parameters, filter, motors, offered, 1, 1, 1), -3);
  EXPECT_EQ(motors, "kept");
}

TEST_F(CMekastoDirectSelectionServicesTest, FinishingCommitsThroughTheSessionsDriveHandler) {
  RegisterShellTestDrive();
  AOstryHaldorDriveHandler* handler = m_catalog.GetCurrentDriveHandler("SN0", false);
  ASSERT_NE(handler, nullptr);
  ASSERT_TRUE(handler->NewAxis("SN0"));
  ASSERT_NE(handler->GetEditedAxis(), nullptr);
  m_services.FinishSelection("SN0");
  EXPECT_EQ(handler->GetEditedAxis(), nullptr);
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.CURRENT_STAGE"), "SELECTION_FINISHED");
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
}

}  // namespace
