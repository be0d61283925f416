// ConnectionElementTestSupport.h - the fixture of the connection-element tests: the invented
// unit tables and a shell whose default units are inertia "69" and dimensionless "1".
#pragma once

#include <memory>

#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/tests/MechanicsTestSupport.h"

class CConnectionElementTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    const std::string file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestApplicationDatabase);
    m_shell = std::make_unique<CApplicationShellStandIn>(
        file, std::map<CLunexString, CLunexString>{{"21", "69"}, {"1", "1"}});
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }

  // A new element of the kind with the ratio, efficiency (unit "1") and inertia (unit "69").
  template <class Element>
  static Element* Make(double ratio, double efficiency, double inertia) {
    auto* element = new Element;
    element->SetGearRatio(ratio);
    element->SetTechvalue("MID_EFFICIENCY", "1", efficiency);
    element->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", inertia);
    return element;
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};
