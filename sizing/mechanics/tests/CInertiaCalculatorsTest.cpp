// CInertiaCalculatorsTest.cpp - defaults, checks and formulas of the hollow-cylinder inertia
// calculators.
#include "mechanics/calculators/CInertiaCalculators.h"

#include <gtest/gtest.h>

#include <memory>

#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

using CInertiaCalculatorsTest = CCalculatorTest;

TEST_F(CInertiaCalculatorsTest, TheFirstInitComputesFromTheDefaults) {
  struct Case {
    int kind;
    double inertia;  // kg·m²
    const char* message;
  };
  const Case cases[] = {
      // 1 · 0.03125 · π = 0.0981748; · 0.5 m · 7860 kg/m³ = 385.8268; · 0.025⁴ m⁴ = 1.507136e-4.
      {kCalculationInertiaSpindle, 0.0001507136124097643, ""},
      // (0.06⁴ − 0.025⁴) · 7860 · 0.15 · 0.0981748 = 1.21049e-5 · 115.748 = 1.454881e-3.
      {kCalculationInertiaNut, 0.0014548807004029292, ""},
      // 7860 · π · 0.1⁴ · (0.04 · 1 · 2) / 32 = 7860 · 2.513274e-5 / 32 = 6.173230e-3.
      {kCalculationInertiaRollerCoupling, 0.006173229564303946, ""},
      // Outer and inner diameter both 25 mm: refused, the constructed inertia stays.
      {kCalculationInertiaBeltAndPulley, 0.0001510736, "MSG_OuterGreaterInner"},
      // No outer diameter of the rollers: refused, the inertia stays 0.
      {kCalculationInertiaFeedRollers, 0.0, "MSG_NoOuterDiameterRollers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::unique_ptr<CBaseCalculatorAssistent> calculator = CCalculatorList::CreateCalculator(c.kind);
    ASSERT_TRUE(Event(*calculator, "INIT"));
    EXPECT_DOUBLE_EQ(Number(*calculator, "ID_MOMENT_OF_INERTIA", "69"), c.inertia);
    EXPECT_EQ(Message(), *c.message != 0 ? MechanicsTestTranslate(c.message) : CLunexString());
  }
}

TEST_F(CInertiaCalculatorsTest, CountsAndDiametersAreChecked) {
  // The linear-load branch refuses a count of 0.
  CInertiaSpindleCalculatorAssistent spindle;
  ASSERT_TRUE(Event(spindle, "INIT"));
  SetDialog("NUMBER", "0");
  ASSERT_TRUE(Event(spindle, "IDC_RECALCULATE"));
  EXPECT_EQ(Message(), MechanicsTestTranslate("MSG_NoNumber"));
  EXPECT_EQ(Dialog("INERTIA"), "0.000150714");  // as the first "INIT" showed it

  // Inner equal to outer is refused.
  SetDialog("NUMBER", "1");
  SetDialog("INNER_DIAMETER", "25");
  ASSERT_TRUE(Event(spindle, "IDC_RECALCULATE"));
  EXPECT_EQ(Message(), MechanicsTestTranslate("MSG_OuterGreaterInner"));

  // The roller branch takes a count of 0 and gives 0.
  CInertiaRollerFeedCalculatorAssistent rollers;
  ASSERT_TRUE(Event(rollers, "INIT"));
  SetDialog("OUTER_DIAMETER_ROLLERS", "50");
  SetDialog("NUMBER_OF_ROLLERS", "0");
  ASSERT_TRUE(Event(rollers, "IDC_RECALCULATE"));
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Number(rollers, "ID_MOMENT_OF_INERTIA", "69"), 0.0);
}

TEST_F(CInertiaCalculatorsTest, DiametersAreComparedInOneUnitAndTheInertiaKeepsItsUnit) {
  CInertiaRollerFeedCalculatorAssistent rollers;
  ASSERT_TRUE(Event(rollers, "INIT"));
  // 50 typed beside mm, then the unit selector alone: 50 mm are shown as 0.05 m.
  SetDialog("OUTER_DIAMETER_ROLLERS", "50");
  ASSERT_TRUE(Event(rollers, "IDC_RECALCULATE"));
  SetDialog("OUTER_DIAMETER_ROLLERS_UNIT", "3");
  SetDialog("INERTIA_UNIT", "169");
  ASSERT_TRUE(Event(rollers, "IDC_RECALCULATE"));
  EXPECT_EQ(Dialog("OUTER_DIAMETER_ROLLERS"), "0.05");
  EXPECT_EQ(Dialog("OUTER_DIAMETER_ROLLERS_UNIT"), "3");
  SetDialog("INNER_DIAMETER_ROLLERS", "30");
  ASSERT_TRUE(Event(rollers, "IDC_RECALCULATE"));
  EXPECT_EQ(Message(), "");
  // 7860 · π · (0.05⁴ − 0.03⁴) · (0.04 · 2) / 32 = 7860 · 1.367221e-6 / 32 = 3.358237e-4 kg·m².
  EXPECT_DOUBLE_EQ(Number(rollers, "ID_MOMENT_OF_INERTIA", "69"), 0.00033582368829813465);
  EXPECT_EQ(rollers.GetTechvalue("ID_MOMENT_OF_INERTIA")->GetUnit(), "169");
  EXPECT_EQ(Dialog("INERTIA_UNIT"), "169");
}

TEST_F(CInertiaCalculatorsTest, TheDensityPictureOpensTypicalDensitiesForTheDensity) {
  CInertiaSpindleCalculatorAssistent spindle;
  ASSERT_TRUE(Event(spindle, "INIT"));
  ASSERT_TRUE(Event(spindle, "IDC_MATERIAL_DENSITY_IMAGE"));
  EXPECT_EQ(Page("TYPICAL_VALUES_STARTED"), "IDD_CALCULATION_INERTIA_SPINDLE");
  EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), "TYPISCHE_DICHTEN");
  EXPECT_EQ(spindle.GetTypicalValueTarget(), "ID_MATERIAL_DENSITY");

  // Aluminium, accepted in its dialog, arrives in g/cm³ without a recalculation.
  ASSERT_TRUE(Event(spindle, "INIT", "IDD_TYPISCHE_DICHTEN"));
  SetStoreText("SN0.DLGDATA.DLGVARS.IDD_TYPISCHE_DICHTEN.TYPISCHE_DICHTEN_SELECTED", "1");
  ASSERT_TRUE(Event(spindle, "IDC_UEBERNEHMEN_BUTTON", "IDD_TYPISCHE_DICHTEN"));
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_MATERIAL_DENSITY", "77"), 2.7);
  EXPECT_EQ(spindle.GetTechvalue("ID_MATERIAL_DENSITY")->GetUnit(), "77");
  EXPECT_EQ(spindle.GetTypicalValueTarget(), "");
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_MOMENT_OF_INERTIA", "69"), 0.0001507136124097643);
}

}  // namespace
