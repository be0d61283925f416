// CCalculatorListTest.cpp - kinds, dispatch of the page's and the dialogs' events, accepted
// results, the refresh of an unchanged result and persistence of a page's calculators.
#include "mechanics/calculators/CCalculatorList.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/calculators/CGearRatioCalculatorAssistent.h"
#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

// Holds one list of calculators and one set of page lines, which every Send passes on together, so
// a test plays a sequence of events and then reads the lines. Calculators and lines persist
// between the events of one test.
class CCalculatorListTest : public CCalculatorTest {
protected:
  // Kind 0 leaves the handler without a calculator; any other kind ties the line to the calculator
  // that its button opens.
  static MechanicsDataLine Line(const char* id, const char* value, const char* unit, int calculatorKind = 0) {
    MechanicsDataLine line;
    line.m_kind = kLineValueWithUnit;
    line.m_id = id;
    line.m_value = value;
    line.m_displayUnit = unit;
    if (calculatorKind != 0) line.m_handler.SetCalculatorKind(calculatorKind);
    return line;
  }
  // The substitute text keeps a missing line apart from a line with an empty value.
  static CLunexString ValueOf(const MechanicsDataLines& lines, const char* id) {
    MechanicsDataLine line;
    return lines.GetLine(id, line) ? line.m_value : CLunexString("<no line>");
  }
  // True only if the call succeeded and the event was also taken. An empty dialog name stands for
  // the page itself, where the event is the id of the line whose button was pressed.
  bool Send(const char* dialog, const char* event) {
    bool handled = false;
    return m_list.OnEvent(dialog, kPrefix, event, m_lines, handled) && handled;
  }

  CCalculatorList m_list{nullptr};
  MechanicsDataLines m_lines;
};

TEST_F(CCalculatorListTest, KindsAndTheirTextIds) {
  for (int kind = 1; kind <= 15; ++kind) {
    SCOPED_TRACE(kind);
    // Names and kinds must map back and forth without loss, because saved lists store the name and
    // find the kind by it again.
    EXPECT_EQ(CCalculatorList::GetCalculatorKind(CCalculatorList::GetCalculatorKindName(kind)), kind);
    EXPECT_NE(CCalculatorList::CreateCalculator(kind), nullptr);
  }
  // Past either end nothing is found: 16 has no name and 0 makes no calculator. The lookup is
  // case-sensitive, so the lower-case name gives 0 as well.
  EXPECT_EQ(CCalculatorList::GetCalculatorKindName(16), "");
  EXPECT_EQ(CCalculatorList::GetCalculatorKind("calculation_mass"), 0);
  EXPECT_EQ(CCalculatorList::CreateCalculator(0), nullptr);
}

TEST_F(CCalculatorListTest, AnElementsGearRatioButtonAndItsAccept) {
  m_lines.AddLine(Line("MID_GEAR_RATIO_2", "1", "", kCalculationGearRatio));
  m_lines.AddLine(Line("MID_MOMENT_OF_INERTIA_2", "7", "69", kCalculationGearRatio));
  // Set beforehand so that the clearing is visible: opening a calculator must drop a choice of
  // typical values left from earlier.
  SetPage("TYPICAL_VALUES_TYPE", "TYPISCHE_DICHTEN");
  ASSERT_TRUE(Send("", "MID_GEAR_RATIO_2"));
  EXPECT_EQ(Page("CALCULATOR_TYPE"), "CALCULATION_GEAR_RATIO");
  // The number at the end of the line id becomes the element id, by which the accept later finds
  // the line of the same element.
  EXPECT_EQ(Page("CALCULATOR_ELEMENT_ID"), "2");
  EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), "");

  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "INIT"));
  ASSERT_TRUE(m_list.Has(kCalculationGearRatio));
  SetDialog("OUTER_DIAMETER_OUTPUT", "50");
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "IDC_UEBERNEHMEN_BUTTON"));
  EXPECT_EQ(ValueOf(m_lines, "MID_GEAR_RATIO_2"), "2");         // 50 mm over 25 mm
  EXPECT_EQ(ValueOf(m_lines, "MID_MOMENT_OF_INERTIA_2"), "7");  // the accept hands over the ratio only

  // The shared dialog reaches the belt drive when the page opened that one.
  SetPage("CALCULATOR_TYPE", "CALCULATION_BELT_DRIVE");
  // The dialog name is the same as before; CALCULATOR_TYPE on the page alone decides that this
  // INIT creates the belt drive.
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "INIT"));
  EXPECT_TRUE(m_list.Has(kCalculationBeltDrive));
  EXPECT_EQ(Dialog("GEAR_RATIO_IMAGE"), "/MekastoImages/J_pulley_ratio.gif");
}

TEST_F(CCalculatorListTest, TheBeltDriveKeepsItsSharedDialogAcrossTheTypicalDensities) {
  m_lines.AddLine(Line("MID_GEAR_RATIO_2", "1", "", kCalculationBeltDrive));
  m_lines.AddLine(Line("MID_MOMENT_OF_INERTIA_2", "7", "69", kCalculationBeltDrive));
  ASSERT_TRUE(Send("", "MID_GEAR_RATIO_2"));
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "INIT"));
  // Leaving for the densities records the dialog it started from, since the accept there has to
  // bring the density back to the calculator in use.
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "IDC_MATERIAL_DENSITY_OUTPUT_IMAGE"));
  EXPECT_EQ(Page("TYPICAL_VALUES_TYPE"), "TYPISCHE_DICHTEN");
  EXPECT_EQ(Page("TYPICAL_VALUES_STARTED"), "IDD_CALCULATION_GEAR_RATIO");

  // Aluminium, 2700 kg/m³, for the driven pulley.
  ASSERT_TRUE(Send("IDD_TYPISCHE_DICHTEN", "INIT"));
  SetStoreText("SN0.DLGDATA.DLGVARS.IDD_TYPISCHE_DICHTEN.TYPISCHE_DICHTEN_SELECTED", "1");
  ASSERT_TRUE(Send("IDD_TYPISCHE_DICHTEN", "IDC_UEBERNEHMEN_BUTTON"));
  // The shared dialog's name also fits the gear ratio calculator. Choosing by that name alone
  // would create one here and give it the density instead of the belt drive.
  EXPECT_FALSE(m_list.Has(kCalculationGearRatio));
  CBaseCalculatorAssistent* belt = m_list.Find(kCalculationBeltDrive);
  ASSERT_NE(belt, nullptr);
  EXPECT_DOUBLE_EQ(Number(*belt, "ID_DENSITY_OUTPUT", "74"), 2700.0);

  // Back on the dialog the belt drive still answers: its picture, its ratio into the line.
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "INIT"));
  EXPECT_EQ(Dialog("GEAR_RATIO_IMAGE"), "/MekastoImages/J_pulley_ratio.gif");
  SetDialog("OUTER_DIAMETER_OUTPUT", "75");
  ASSERT_TRUE(Send("IDD_CALCULATION_GEAR_RATIO", "IDC_UEBERNEHMEN_BUTTON"));
  EXPECT_EQ(ValueOf(m_lines, "MID_GEAR_RATIO_2"), "3");  // 75 mm over 25 mm
  EXPECT_FALSE(m_list.Has(kCalculationGearRatio));
}

TEST_F(CCalculatorListTest, AnAcceptWithoutAResultChangesNoLine) {
  m_lines.AddLine(Line("MID_SHIFTED_MASS", "5", "28", kCalculationMass));
  ASSERT_TRUE(Send("IDD_CALCULATION_MASS", "INIT"));
  SetDialog("CALCULATOR_TAB", "NO_SUCH_TAB");
  // The accept counts as handled although the unknown tab yields no result; the line keeps its 5
  // rather than becoming 0 or empty.
  ASSERT_TRUE(Send("IDD_CALCULATION_MASS", "IDC_UEBERNEHMEN_BUTTON"));
  EXPECT_EQ(ValueOf(m_lines, "MID_SHIFTED_MASS"), "5");
}

TEST_F(CCalculatorListTest, ASaveTheStoreRefusesFails) {
  ASSERT_NE(m_list.GetOrCreate(kCalculationMass), nullptr);
  // A path through a leaf takes no values: neither the count nor the calculator is stored.
  ASSERT_TRUE(CQNSStore::SetInt("SN0.LEAF", 1));
  EXPECT_FALSE(m_list.Save("SN0.LEAF.SAVED"));
  EXPECT_TRUE(m_list.Save("SN0.SAVED"));
}

TEST_F(CCalculatorListTest, SavedCalculatorsComeBackWithoutTheirDefaults) {
  // The gear ratio is created first but saved second, so the index in the store does not follow
  // the order of creation. Entries are to be found by their ID.
  m_list.GetOrCreate(kCalculationGearRatio)->SetValue("ID_GEAR_RATIO", 3.0, "");
  ASSERT_NE(m_list.GetOrCreate(kCalculationMass), nullptr);
  ASSERT_TRUE(m_list.Save("SN0.SAVED"));
  EXPECT_EQ(Text("SN0.SAVED.CALCULATOR_COUNT"), "2");
  EXPECT_EQ(Text("SN0.SAVED.CALCULATOR[0].ID"), "CALCULATION_MASS");
  EXPECT_EQ(Text("SN0.SAVED.CALCULATOR[1].ID"), "CALCULATION_GEAR_RATIO");

  CCalculatorList loaded(nullptr);
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  ASSERT_TRUE(loaded.Has(kCalculationMass));
  CBaseCalculatorAssistent* gear = loaded.Find(kCalculationGearRatio);
  ASSERT_NE(gear, nullptr);
  // A loaded calculator no longer asks for its defaults; otherwise the next INIT could overwrite
  // the saved ratio of 3.
  EXPECT_FALSE(gear->NeedsInit());
  EXPECT_DOUBLE_EQ(gear->GetDouble("ID_GEAR_RATIO", ""), 3.0);

  // An unknown id is skipped; a count beyond the entries stored reads those there are.
  SetStoreText("SN0.SAVED.CALCULATOR[0].ID", "CALCULATION_UNKNOWN");
  SetStoreText("SN0.SAVED.CALCULATOR_COUNT", "1000000");
  // Loads into the same list again: the mass calculator read the first time must be gone, so Load
  // replaces the content instead of adding to it. The count of 1000000 must not create entries or
  // fail the load.
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_FALSE(loaded.Has(kCalculationMass));
  EXPECT_TRUE(loaded.Has(kCalculationGearRatio));
}

TEST_F(CCalculatorListTest, ARefreshLeavesALineTheUserChanged) {
  CBaseCalculatorAssistent* coupling = m_list.GetOrCreate(kCalculationInertiaRollerCoupling);
  // INIT fills in the defaults, so the calculator has a result to compare with the lines.
  ASSERT_TRUE(coupling->OnDialogEvent(kPrefix, "INIT", ""));
  // The defaults' result, 6.173229564303946e-3 kg·m², shown with 8 digits.
  struct Case {
    const char* shown;
    bool refreshed;
    const char* after;
  };
  // The calculator's result is compared with the number in the line. 0.0062232296 differs by
  // 0.00005 and is overwritten; 0.0062742296 differs by 0.000101 and is kept. An equal number
  // counts as refreshed too.
  const Case cases[] = {
      {"0.0061732296", true, "0.0061732296"},
      {"0.0062232296", true, "0.0061732296"},   // 5·10^-5 off: still the calculator's
      {"0.0062742296", false, "0.0062742296"},  // over 10^-4 off: the user's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    MechanicsDataLines lines;
    lines.AddLine(Line("MID_MOMENT_OF_INERTIA_ROLLER_COUPLING", c.shown, "69"));
    EXPECT_EQ(m_list.RefreshIfUnchanged(kPrefix, kCalculationInertiaRollerCoupling, lines), c.refreshed);
    EXPECT_EQ(ValueOf(lines, "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING"), c.after);
  }
  // This list never created a spindle calculator, and m_lines is empty, so there is nothing to
  // refresh.
  EXPECT_FALSE(m_list.RefreshIfUnchanged(kPrefix, kCalculationInertiaSpindle, m_lines));
}

}  // namespace
