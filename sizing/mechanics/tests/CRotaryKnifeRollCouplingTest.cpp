// CRotaryKnifeRollCouplingTest.cpp - the roller coupling's inertia: its line, page value and
// store form.
#include "mechanics/rotaryknife/CRotaryKnifeRollCoupling.h"

#include <gtest/gtest.h>

#include <memory>

#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using CRotaryKnifeRollCouplingTest = SpecialMechanicsTest;

// One key serves as line id, value key and name in the store.
constexpr const char* kInertia = "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING";

// The title comes before the value line, and a block with nothing entered still produces both,
// with 0 in the default unit.
TEST_F(CRotaryKnifeRollCouplingTest, NewBlockShowsZeroInTheDefaultUnit) {
  const CRotaryKnifeRollCoupling coupling;
  MechanicsDataLines lines;
  ASSERT_TRUE(coupling.AddInputLines(lines));
  EXPECT_EQ(Ids(lines), (std::vector<CLunexString>{"MID_TITLE_INPUT_DATA_ROLLER_COUPLING", kInertia}));
  const MechanicsDataLine line = Line(lines, kInertia);
  EXPECT_EQ(line.m_value, "0");
  EXPECT_EQ(line.m_displayUnit, "69");
  int kind = 0;
  ASSERT_TRUE(line.m_handler.GetCalculatorKind(kind));
  // Kind 12 is the same number under which the knife supplies the coupling calculator's inputs.
  EXPECT_EQ(kind, 12);
  EXPECT_EQ(coupling.GetMomentOfInertia(), 0.0);
}

// The block keeps the number and unit as entered and converts only when the inertia is asked for.
TEST_F(CRotaryKnifeRollCouplingTest, PageValueTakesTheLinesUnit) {
  CRotaryKnifeRollCoupling coupling;
  MechanicsDataLines lines;
  ASSERT_TRUE(coupling.ReadPage(lines));  // no line: nothing changes
  EXPECT_EQ(coupling.GetMomentOfInertia(), 0.0);
  (void)coupling.AddInputLines(lines);
  ASSERT_TRUE(lines.SetLineValueWithUnit("169", kInertia, "1.5"));
  ASSERT_TRUE(coupling.ReadPage(lines));
  // 1.5 kg·cm² give 0.00015 kg·m².
  EXPECT_NEAR(coupling.GetMomentOfInertia(), 0.00015, 1e-15);
  // The line shows the entered number in the entered unit again.
  MechanicsDataLines shown;
  (void)coupling.AddInputLines(shown);
  EXPECT_EQ(Line(shown, kInertia).m_value, "1.5");
  EXPECT_EQ(Line(shown, kInertia).m_displayUnit, "169");

  coupling.Reset();
  EXPECT_EQ(coupling.GetMomentOfInertia(), 0.0);
}

// The value sits directly below the given node, with no DATA level between, so saving and loading
// must use the same path.
TEST_F(CRotaryKnifeRollCouplingTest, SavedAtTheNodeItself) {
  CRotaryKnifeRollCoupling coupling;
  coupling.SetDouble(kInertia, 2.5, "169");
  ASSERT_TRUE(coupling.Save("SN0.AXIS.ROLLER_COUPLING"));
  EXPECT_FALSE(CQNSStore::Exists("SN0.AXIS.ROLLER_COUPLING.DATA"));
  EXPECT_TRUE(CQNSStore::Exists(CLunexString("SN0.AXIS.ROLLER_COUPLING.") + kInertia));

  CRotaryKnifeRollCoupling loaded;
  // A node that does not exist makes Load fail.
  EXPECT_FALSE(loaded.Load("SN0.NOWHERE"));
  ASSERT_TRUE(loaded.Load("SN0.AXIS.ROLLER_COUPLING"));
  EXPECT_NEAR(loaded.GetMomentOfInertia(), 0.00025, 1e-15);
  // Clone returns a plain pointer that the caller has to delete, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<CRotaryKnifeRollCoupling> clone(loaded.Clone());
  EXPECT_NEAR(clone->GetMomentOfInertia(), 0.00025, 1e-15);
}

}  // namespace
