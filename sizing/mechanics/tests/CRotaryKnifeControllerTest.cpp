// CRotaryKnifeControllerTest.cpp - the rotary knife: its connection elements following the
// arrangement, its lines, checks, calculator presets, roller-coupling answers and store form.
#include "mechanics/rotaryknife/CRotaryKnifeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"
#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using CRotaryKnifeControllerTest = SpecialMechanicsTest;

// The coupling block owns this value, but the knife also answers for the same key, depending on
// the arrangement.
constexpr const char* kCouplingInertia = "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING";

// The knife hands out its elements as the base type, and the cast reaches the arrangement events
// that only the derived type offers. The returned reference belongs to the knife passed in.
CRotaryKnifeConnectionElementsController& Elements(CRotaryKnifeController& knife) {
  auto* elements =
      dynamic_cast<CRotaryKnifeConnectionElementsController*>(knife.GetConnectionElementsController());
  EXPECT_NE(elements, nullptr);
  return *elements;
}

// The chain's kinds from the knife.
std::vector<int> Kinds(const CConnectionElementsController& elements) {
  // Index 0 is the element next to the knife, so the order of the kinds is part of what the tests
  // compare.
  std::vector<int> kinds;
  for (int i = 0; i < elements.GetElementCount(); ++i)
    kinds.push_back(elements.GetConnectionElements().GetAt(i)->GetKind());
  return kinds;
}

// Elements are inserted by their place in the chain, not in the order of the clicks: from the
// knife outward come K2, G1 and K1.
TEST_F(CRotaryKnifeControllerTest, ElementsFollowTheCheckBoxes) {
  CRotaryKnifeController knife;
  CRotaryKnifeConnectionElementsController& elements = Elements(knife);
  RotaryKnifeArrangement& arrangement = knife.GetArrangement();
  constexpr const char* kDialog = "IDD_MECHANICS_ROTARY_KNIFE";
  // The flag is set before the event is sent, since the event names only the box and the elements
  // take its new state from the arrangement.
  arrangement.m_gear = true;
  ASSERT_TRUE(elements.OnArrangementEvent(kDialog, arrangement, "IDC_G1_CHECK"));
  arrangement.m_coupling1 = true;
  ASSERT_TRUE(elements.OnArrangementEvent(kDialog, arrangement, "IDC_K1_CHECK"));
  EXPECT_EQ(Kinds(elements), (std::vector<int>{kElementGear, kElementCoupling}));
  arrangement.m_coupling2 = true;
  ASSERT_TRUE(elements.OnArrangementEvent(kDialog, arrangement, "IDC_K2_CHECK"));
  // K2 was ticked last but goes to the front, ahead of the gear.
  EXPECT_EQ(Kinds(elements), (std::vector<int>{kElementCoupling, kElementGear, kElementCoupling}));
  // The number in the title is that of the check box, so the first coupling in the chain reads 2
  // and the last reads 1.
  EXPECT_EQ(elements.GetConnectionElements().GetAt(0)->GetCurrentTitle().Right(2), " 2");
  EXPECT_EQ(elements.GetConnectionElements().GetAt(2)->GetCurrentTitle().Right(2), " 1");

  // Picture positions past the chain address the mirrored side.
  const struct {
    // With three elements, positions 0 to 2 are the indices themselves, and 3 to 5 count back from
    // the far end: index = 5 - position, so 4 gives 1. A negative position selects nothing.
    const char* position;
    int index;
  } positions[] = {{"0", 0}, {"2", 2}, {"3", 2}, {"4", 1}, {"5", 0}, {"-1", -1}};
  for (const auto& p : positions) {
    SCOPED_TRACE(p.position);
    SetVariable("COMBINATION_POSITION", p.position);
    EXPECT_EQ(elements.GetSelectedElementIndex(), p.index);
  }

  // Clearing the gear removes only the middle element and leaves both couplings in place.
  arrangement.m_gear = false;
  ASSERT_TRUE(elements.OnArrangementEvent(kDialog, arrangement, "IDC_G1_CHECK"));
  EXPECT_EQ(Kinds(elements), (std::vector<int>{kElementCoupling, kElementCoupling}));
  // An event that is unknown, or that comes from another dialog, is refused and leaves the chain
  // as it is.
  EXPECT_FALSE(elements.OnArrangementEvent(kDialog, arrangement, "IDC_W2_CHECK"));
  EXPECT_FALSE(elements.OnArrangementEvent("IDD_MECHANICS", arrangement, "IDC_K1_CHECK"));
  EXPECT_EQ(elements.GetElementCount(), 2);

  // A copy of the controller keeps the rotary knife's elements.
  CRotaryKnifeController copy(knife);
  EXPECT_EQ(Kinds(Elements(copy)), (std::vector<int>{kElementCoupling, kElementCoupling}));
  // The copy has to become the owner of its own elements; an owner pointing at the source would
  // dangle once the source is gone.
  EXPECT_EQ(copy.GetConnectionElementsController()->GetOwner(), &copy);
}

// The page shows at least 1 knife, but the shown number is only a suggestion: validation looks at
// the stored value and fails until a positive one is there.
TEST_F(CRotaryKnifeControllerTest, NumberOfKnivesShowsOneButMustBeStored) {
  CRotaryKnifeController knife;
  // Equal diameters keep the roller and cutter checks from failing first.
  knife.SetString("MID_DIAMETER_ROLLERS", "100");
  knife.SetString("MID_CROSS_CUTTER_DIAMETER", "100");
  const struct {
    const char* stored;  // null: none
    const char* shown;
    bool valid;
  } cases[] = {{nullptr, "1", false}, {"0", "1", false}, {"-2", "1", false}, {"3", "3", true}};
  // The rows share one knife and a stored value stays, so the row without a value has to come
  // first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
    if (c.stored != nullptr) knife.SetString("MID_NUMBER_OF_KNIVES", c.stored);
    EXPECT_EQ(Line(Init(knife), "MID_NUMBER_OF_KNIVES").m_value, c.shown);
    SetErrorMessage("");
    EXPECT_EQ(knife.Validate(), c.valid);
    EXPECT_EQ(ErrorMessage(), c.valid ? "" : "Enter at least one knife.");
  }
}

// The cross cutter has no line of its own on the page, so storing the page copies both number and
// unit from the roller diameter. The two diameters then agree and validation passes.
TEST_F(CRotaryKnifeControllerTest, StorePageCopiesTheRollerDiameterToTheCrossCutter) {
  CRotaryKnifeController knife;
  knife.SetString("MID_NUMBER_OF_KNIVES", "2");
  knife.SetString("MID_DIAMETER_ROLLERS", "100");
  knife.SetString("MID_CROSS_CUTTER_DIAMETER", "90");
  SetErrorMessage("");
  // Rollers of 100 with a cutter of 90 are refused; such a mismatch can exist only until the page
  // is stored.
  EXPECT_FALSE(knife.Validate());
  EXPECT_EQ(ErrorMessage(), "MSG_ODMESSER_BIGGER_OUTER_DIAMETER");

  MechanicsDataLines lines;
  ASSERT_TRUE(knife.InitPage(lines));
  EXPECT_FALSE(lines.HasLine("MID_CROSS_CUTTER_DIAMETER"));
  EXPECT_TRUE(lines.HasLine("MID_TITLE_INPUT_DATA_MOTOR"));
  // The new diameter is entered in metres to show that the unit travels with the number.
  ASSERT_TRUE(lines.SetLineValueWithUnit("3", "MID_DIAMETER_ROLLERS", "0.12"));
  ASSERT_TRUE(knife.StorePage(lines));
  EXPECT_EQ(knife.GetText("MID_CROSS_CUTTER_DIAMETER"), knife.GetText("MID_DIAMETER_ROLLERS"));
  EXPECT_EQ(knife.GetText("MID_CROSS_CUTTER_DIAMETER_UNIT"), "3");
  // The getter answers in millimetres: 0.12 m become 120.
  EXPECT_DOUBLE_EQ(knife.GetCrossCutterDiameter(), 120.0);
  EXPECT_TRUE(knife.Validate());

  // Zero in the roller diameter is reported as missing, although the cutter still holds its copied
  // value.
  knife.SetString("MID_DIAMETER_ROLLERS", "0");
  EXPECT_FALSE(knife.Validate());
  EXPECT_EQ(ErrorMessage(), "MSG_NoOuterDiameter");
}

// The coupling block keeps its inertia whatever the arrangement says, but the knife gives it out
// only while a roller coupling is ticked.
TEST_F(CRotaryKnifeControllerTest, RollerCouplingAnswersFollowTheArrangement) {
  CRotaryKnifeController knife;
  knife.GetRollCoupling().SetDouble(kCouplingInertia, 1.5, "169");
  double inertia = -1.0;
  // Without a coupling the call fails and leaves the output alone, while HasValue still reports
  // the stored value. The two answers are not interchangeable.
  EXPECT_FALSE(knife.GetDouble(kCouplingInertia, inertia));
  EXPECT_EQ(inertia, -1.0);
  EXPECT_TRUE(knife.HasValue(kCouplingInertia));
  MechanicsDataLines additional;
  ASSERT_TRUE(knife.BuildAdditionalLines(additional));
  EXPECT_FALSE(additional.HasLine(kCouplingInertia));

  CalculatorInputs inputs;
  ASSERT_TRUE(knife.GetCalculatorInputs(inputs, 12));
  // The calculator is still offered without a coupling, with a count of 0.
  EXPECT_EQ(inputs["ID_NUMBER_OF_COUPLINGS"].value, 0.0);

  RotaryKnifeArrangement& arrangement = knife.GetArrangement();
  arrangement.m_roller2 = true;
  arrangement.m_rollerCoupling1 = true;
  arrangement.m_rollerCoupling2 = true;
  ASSERT_TRUE(knife.GetDouble(kCouplingInertia, inertia));
  // 1.5 kg·cm² are 0.00015 kg·m². The value is not multiplied by the two couplings; their number
  // goes to the calculator separately.
  EXPECT_NEAR(inertia, 0.00015, 1e-15);
  ASSERT_TRUE(knife.GetCalculatorInputs(inputs, 12));
  EXPECT_EQ(inputs["ID_NUMBER_OF_COUPLINGS"].id, "NUMBER_OF_ROLLER_COUPLINGS");
  EXPECT_EQ(inputs["ID_NUMBER_OF_COUPLINGS"].value, 2.0);
  // Emptied so that the entries checked next can come only from kind 11.
  inputs.clear();
  ASSERT_TRUE(knife.GetCalculatorInputs(inputs, 11));
  // The second roller raises the count to 2.
  EXPECT_EQ(inputs["ID_NUMBER_OF_ROLLERS"].value, 2.0);
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER_ROLLERS"].id, "MID_DIAMETER_ROLLERS");
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER_ROLLERS"].unit, "4");
  for (int kind : {7, 8, 15}) EXPECT_FALSE(knife.GetCalculatorInputs(inputs, kind)) << kind;

  // The lines are emptied as well, so the coupling line found below must come from this call.
  additional.Clear();
  ASSERT_TRUE(knife.BuildAdditionalLines(additional));
  EXPECT_TRUE(additional.HasLine(kCouplingInertia));
  ReportRows rows;
  ASSERT_TRUE(knife.WriteConnectionElementsReport(rows));
  ASSERT_EQ(rows.size(), 2u);  // no element: the coupling alone
  EXPECT_EQ(rows[0], (ReportRow{"**TITLE**", "Roller Coupling"}));
  EXPECT_EQ(rows[1][1], "0.00015 kg·m²");
}

// Saving covers the entered values, the arrangement, the elements and the roller coupling. Reset
// empties all of these in memory but leaves the saved node alone, so another controller can load
// it afterwards.
TEST_F(CRotaryKnifeControllerTest, ResetAndStoreForm) {
  CRotaryKnifeController knife;
  knife.SetString("MID_DIAMETER_ROLLERS", "100");
  knife.GetRollCoupling().SetDouble(kCouplingInertia, 3.0, "69");
  RotaryKnifeArrangement& arrangement = knife.GetArrangement();
  arrangement.m_roller2 = true;
  arrangement.m_rollerCoupling1 = true;
  arrangement.m_gear = true;
  // Setting the flag alone creates no element; the event does, and the element count saved below
  // depends on it.
  ASSERT_TRUE(Elements(knife).OnArrangementEvent("IDD_MECHANICS_ROTARY_KNIFE", arrangement, "IDC_G1_CHECK"));
  ASSERT_TRUE(knife.Save("SN0.AXIS"));
  EXPECT_EQ(Text("SN0.AXIS.ARRANGEMENT.G1"), "true");
  EXPECT_EQ(Text("SN0.AXIS.CONNECTION_ELEMENT_COUNT"), "1");

  // The checks that follow cover each part separately, because a part left out of Reset would
  // carry old data into the next axis.
  knife.Reset();
  EXPECT_EQ(knife.GetRollCoupling().GetMomentOfInertia(), 0.0);
  EXPECT_FALSE(knife.HasValue("MID_DIAMETER_ROLLERS"));
  EXPECT_FALSE(knife.GetArrangement().m_roller2);
  EXPECT_FALSE(knife.GetArrangement().m_gear);
  EXPECT_EQ(Elements(knife).GetElementCount(), 0);

  // A fresh controller shows that the state comes from the store and not from the knife that saved
  // it.
  CRotaryKnifeController loaded;
  ASSERT_TRUE(loaded.Load("SN0.AXIS"));
  EXPECT_TRUE(loaded.GetArrangement().m_gear);
  EXPECT_TRUE(loaded.GetArrangement().m_rollerCoupling1);
  EXPECT_EQ(loaded.GetRollCoupling().GetMomentOfInertia(), 3.0);
  EXPECT_EQ(Kinds(Elements(loaded)), (std::vector<int>{kElementGear}));
  EXPECT_EQ(loaded.GetText("MID_DIAMETER_ROLLERS"), "100");
}

// The current title and tooltip of each element, from the knife.
std::vector<std::string> Titles(const CConnectionElementsController& elements) {
  // Each element adds two entries, title then tooltip, so element i starts at entry 2 * i.
  std::vector<std::string> titles;
  for (int i = 0; i < elements.GetElementCount(); ++i) {
    const CConnectionElement* element = elements.GetConnectionElements().GetAt(i);
    titles.push_back(element->GetCurrentTitle());
    titles.push_back(element->GetCurrentTooltip());
  }
  return titles;
}

// A chain with one coupling looks the same whether K1 or K2 is ticked, so the kinds alone cannot
// restore the titles. Loading has to take the numbers from the arrangement, and these rows cover
// couplings on either side, with and without the gear.
TEST_F(CRotaryKnifeControllerTest, LoadedElementsKeepTheNumbersOfTheirCheckBoxes) {
  const struct {
    bool coupling2;
    bool gear;
    bool coupling1;
  } arrangements[] = {{true, false, false}, {true, false, true}, {true, true, false},
                      {true, true, true},   {false, true, true}, {false, false, true}};
  for (const auto& row : arrangements) {
    SCOPED_TRACE(::testing::Message() << row.coupling2 << row.gear << row.coupling1);
    (void)CQNSStore::Remove("SN0.AXIS");
    CRotaryKnifeController knife;
    RotaryKnifeArrangement& arrangement = knife.GetArrangement();
    // Does what a click does: sets the flag, then sends the event. A box that is not ticked sends
    // nothing, and the boxes are handled from K1 back to K2, so later elements are inserted in
    // front.
    const auto set = [&](bool present, bool RotaryKnifeArrangement::*field, const char* event) {
      if (!present) return;
      arrangement.*field = true;
      ASSERT_TRUE(Elements(knife).OnArrangementEvent("IDD_MECHANICS_ROTARY_KNIFE", arrangement, event));
    };
    set(row.coupling1, &RotaryKnifeArrangement::m_coupling1, "IDC_K1_CHECK");
    set(row.gear, &RotaryKnifeArrangement::m_gear, "IDC_G1_CHECK");
    set(row.coupling2, &RotaryKnifeArrangement::m_coupling2, "IDC_K2_CHECK");
    // Taken before saving, as the reference for the loaded knife.
    const std::vector<std::string> arranged = Titles(Elements(knife));
    // Two empty lists would compare as equal and prove nothing.
    ASSERT_FALSE(arranged.empty());
    // The coupling K2 is the first element and carries its check box's number.
    if (row.coupling2) {
      EXPECT_EQ(arranged.front().substr(arranged.front().size() - 2), " 2");
    }
    ASSERT_TRUE(knife.Save("SN0.AXIS"));

    CRotaryKnifeController loaded;
    ASSERT_TRUE(loaded.Load("SN0.AXIS"));
    // Comparing the whole list checks order, titles and tooltips together.
    EXPECT_EQ(Titles(Elements(loaded)), arranged);
  }
}

// The knife's inertia is converted from its stored unit, and a knife with nothing stored
// contributes 0.
TEST_F(CRotaryKnifeControllerTest, ReportAndOwnInertia) {
  CRotaryKnifeController knife;
  EXPECT_EQ(knife.GetOwnInertia(), 0.0);
  knife.SetString("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", "500");
  knife.SetString("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE_UNIT", "169");
  // 500 kg·cm² divided by 10000 are 0.05 kg·m².
  EXPECT_NEAR(knife.GetOwnInertia(), 0.05, 1e-12);
  knife.SetString("MID_NUMBER_OF_KNIVES", "4");
  ReportRows rows;
  ASSERT_TRUE(knife.WriteReportSection(rows, "Anything"));
  ASSERT_EQ(rows.size(), 3u);
  // The efficiency was never stored and prints its default of 1, next to the entered number of
  // knives.
  EXPECT_EQ(rows[2], (ReportRow{"TEXT_EFFICIENCY", "1", "TEXT_NUMBER_OF_KNIVES", "4"}));
}

}  // namespace
