// CTypicalValueListsTest.cpp - the typical-value lists: opening from a page line or a
// calculator value, the dialog's rows, and the transfer of an accepted row.
#include "mechanics/calculators/CTypicalValueLists.h"

#include <gtest/gtest.h>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

// The lists write their rows and state to the shared store, where the tests read them back, and an
// accepted row goes to a page line or to a calculator value.
class CTypicalValueListsTest : public CCalculatorTest {
protected:
  // Row fields follow as "[0].NAME" and so on; the selected row is kept beside the rows under the
  // same path with "_SELECTED" appended.
  static constexpr const char* kDensities = "SN0.DLGDATA.DLGVARS.IDD_TYPISCHE_DICHTEN.TYPISCHE_DICHTEN";

  static MechanicsDataLine DensityLine(const char* value, const char* unit) {
    MechanicsDataLine line;
    line.m_kind = kLineValueWithUnit;
    line.m_id = "MID_MATERIAL_DENSITY";
    line.m_value = value;
    line.m_displayUnit = unit;
    return line;
  }
  // True only if the event both succeeded and was marked as handled, so an ignored accept cannot
  // pass for a transfer.
  static bool Accept(CTypicalValueLists& lists, MechanicsDataLines& lines) {
    bool handled = false;
    return lists.OnEvent("IDD_TYPISCHE_DICHTEN", kPrefix, "IDC_UEBERNEHMEN_BUTTON", lines, handled) &&
           handled;
  }
};

// Opening from a line makes that line the target, with its current value and display unit, and
// marks the list type on the page.
TEST_F(CTypicalValueListsTest, ALineButtonOpensItsListWithTheLineAsTarget) {
  CLinearDriveController drive;
  MechanicsDataLines lines;
  ASSERT_TRUE(drive.InitPage(lines));
  MechanicsDataLine friction;
  ASSERT_TRUE(lines.GetLine("MID_FRICTION_FACTOR", friction));
  friction.m_value = "0.2";
  // GetLine filled a separate copy, so the changed value has to be written back before the list
  // can see it.
  lines.UpdateLine(friction);
  // Leftovers of an earlier calculator or element dialog are planted here. Opening the list must
  // clear both, or the accepted value could be taken for theirs.
  SetPage("CALCULATOR_TYPE", "CALCULATION_MASS");
  SetPage("TYPICAL_VALUES_ELEMENT_ID", "3");
  bool handled = false;
  ASSERT_TRUE(drive.GetTypicalValueLists().OnEvent("", kPrefix, "MID_FRICTION_FACTOR", lines, handled));
  EXPECT_TRUE(handled);
  EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), "TYPISCHE_REIBWERTE");
  EXPECT_EQ(Page("CALCULATOR_TYPE"), "");
  EXPECT_EQ(Page("TYPICAL_VALUES_ELEMENT_ID"), "");
  const CCalculatorValue& target = drive.GetTypicalValueLists().GetList(kTypicalFrictionValues)->GetTarget();
  EXPECT_EQ(target.id, "MID_FRICTION_FACTOR");
  EXPECT_DOUBLE_EQ(target.value, 0.2);
  MechanicsDataLine line;
  ASSERT_TRUE(lines.GetLine("MID_FRICTION_FACTOR", line));
  EXPECT_EQ(target.unit, line.m_displayUnit);
}

// The rows are read at the first INIT and kept in the lists object; later ones only write them to
// the store again.
TEST_F(CTypicalValueListsTest, TheDatabaseIsReadOnceAndAnAcceptConvertsIntoTheLinesUnit) {
  CTypicalValueLists lists(nullptr);
  MechanicsDataLines lines;
  lines.AddLine(DensityLine("1", "74"));
  bool handled = false;
  ASSERT_TRUE(lists.OnEvent("IDD_TYPISCHE_DICHTEN", kPrefix, "INIT", lines, handled));
  EXPECT_EQ(Text(CLunexString(kDensities) + "[0].NAME"), "Steel");
  EXPECT_EQ(Text(CLunexString(kDensities) + "[0].EINHEIT"), "g/cm³");
  EXPECT_EQ(Text(CLunexString(kDensities) + "[1].ID"), "ALU");
  EXPECT_EQ(Text(CLunexString(kDensities) + "[1].WERT"), "2700");
  // The first row is selected from the start, so an accept without any choice takes steel.
  EXPECT_EQ(Text(CLunexString(kDensities) + "_SELECTED"), "0");

  // Without a database the second "INIT" writes the rows read the first time.
  SetApplicationShell(nullptr);
  // With the dialog data removed as well, the rows checked next can come only from the lists'
  // memory.
  ASSERT_TRUE(CQNSStore::Remove("SN0.DLGDATA"));
  ASSERT_TRUE(lists.OnEvent("IDD_TYPISCHE_DICHTEN", kPrefix, "INIT", lines, handled));
  EXPECT_EQ(Text(CLunexString(kDensities) + "[1].ID"), "ALU");

  // Steel, 7.85 g/cm³, into a line shown in kg/m³.
  lists.GetList(kTypicalDensities)->SetTarget({"MID_MATERIAL_DENSITY", 1.0, "74"});
  SetPage("TYPICAL_VALUES_TYPE", "TYPISCHE_DICHTEN");
  ASSERT_TRUE(Accept(lists, lines));
  MechanicsDataLine line;
  ASSERT_TRUE(lines.GetLine("MID_MATERIAL_DENSITY", line));
  // 7.85 g/cm³ are 7850 kg/m³; the line keeps its unit and the number is converted to fit.
  EXPECT_EQ(line.m_value, "7850");
  EXPECT_EQ(line.m_displayUnit, "74");
  // Accepting clears the type, which marks the list as closed.
  EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), "");
}

// An empty list still answers the accept as handled, but the target keeps its value, both for a
// page line and for a calculator value.
TEST_F(CTypicalValueListsTest, AnAcceptWithoutARowTransfersNothing) {
  // The shell is removed before INIT, because rows read once would stay available.
  SetApplicationShell(nullptr);  // no rows
  CTypicalValueLists lists(nullptr);
  MechanicsDataLines lines;
  lines.AddLine(DensityLine("3", "74"));
  bool handled = false;
  ASSERT_TRUE(lists.OnEvent("IDD_TYPISCHE_DICHTEN", kPrefix, "INIT", lines, handled));
  lists.GetList(kTypicalDensities)->SetTarget({"MID_MATERIAL_DENSITY", 3.0, "74"});
  ASSERT_TRUE(Accept(lists, lines));
  MechanicsDataLine line;
  ASSERT_TRUE(lines.GetLine("MID_MATERIAL_DENSITY", line));
  EXPECT_EQ(line.m_value, "3");

  // 7.86 differs from steel's 7.85, so an unwanted transfer would show.
  CQNTechvalue density("77", 7.86);
  ASSERT_TRUE(lists.OnCalculatorEvent("IDD_TYPISCHE_DICHTEN", kPrefix, "IDC_UEBERNEHMEN_BUTTON", &density));
  EXPECT_DOUBLE_EQ(density.GetValue("77"), 7.86);
}

// The event name picks the list: the density pictures open the densities and the factor picture
// the friction values.
TEST_F(CTypicalValueListsTest, ACalculatorPictureOpensTheListItsEventNames) {
  struct Case {
    const char* event;
    const char* type;
  };
  const Case cases[] = {
      {"IDC_DENSITY_FACTOR_IMAGE", "TYPISCHE_DICHTEN"},
      {"IDC_FACTOR_IMAGE", "TYPISCHE_REIBWERTE"},
      {"IDC_OTHER_IMAGE", "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // A known starting text shows whether the event wrote a type; an unknown picture succeeds as
    // well but leaves it alone.
    SetPage("TYPICAL_VALUES_TYPE", "unchanged");
    CTypicalValueLists lists(nullptr);
    CQNTechvalue value("77", 7.86);
    ASSERT_TRUE(lists.OnCalculatorEvent("", kPrefix, c.event, &value));
    EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), c.type);
  }
  CTypicalValueLists lists(nullptr);
  CQNTechvalue value("77", 7.86);
  ASSERT_TRUE(lists.OnCalculatorEvent("", kPrefix, "IDC_DENSITY_IMAGE", &value));
  const CCalculatorValue& target = lists.GetList(kTypicalDensities)->GetTarget();
  // A calculator value has no line id, so the event name stands in for it, while number and unit
  // come from the value passed in.
  EXPECT_EQ(target.id, "IDC_DENSITY_IMAGE");
  EXPECT_DOUBLE_EQ(target.value, 7.86);
  EXPECT_EQ(target.unit, "77");
}

}  // namespace
