// AxisTestSupport.h - the fixture of the axis tests: the test controller classes registered and
// the application shell's stand-in over the invented application database installed.
#pragma once

#include <memory>

#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "mechanics/tests/TestControllers.h"

class CAxisTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    RegisterTestControllerClasses();
    const std::string file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestApplicationDatabase);
    m_shell = std::make_unique<CApplicationShellStandIn>(
        file, std::map<CLunexString, CLunexString>{{"LENGTH", "4"}, {"DENSITY", "77"}, {"INERTIA", "69"}});
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }

  // The axis with the classes created; the controllers marked with their own "MARK" values.
  static void MakeFullAxis(CAxisDesignController& axis, const char* mechanics, const char* profile) {
    ASSERT_TRUE(axis.CreateControllers(mechanics, profile, "M1", false));
    axis.GetMechanicsController()->SetString("MARK", "mechanics");
    axis.GetMotionProfileController()->SetString("MARK", "profile");
    axis.GetMotorSelectionController()->SetString("MARK", "motor");
  }
  static CLunexString Mark(const CBaseController* controller) {
    return controller != nullptr ? controller->GetText("MARK") : CLunexString("(none)");
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};
