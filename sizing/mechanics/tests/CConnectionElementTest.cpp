// CConnectionElementTest.cpp - identities, loading of older efficiencies and the checks of a
// connection element.
#include "mechanics/elements/CConnectionElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/ConnectionElementTestSupport.h"

namespace {

// The place in the store where the message of a failed Validate is read back.
constexpr const char* kErrorKey = "SN0.DLGDATA.DLGVARS.ERROR_MESSAGE";

}  // namespace

TEST_F(CConnectionElementTest, IdentitiesAreConsecutiveAndClonesGetTheirOwn) {
  CGear first;
  CCoupling second;
  // Compared with the first identity rather than a fixed number, as elements made earlier in the
  // same process may already have used some up.
  EXPECT_EQ(std::stoi(second.GetIdentity()), std::stoi(first.GetIdentity()) + 1);
  std::unique_ptr<CConnectionElement> clone(first.Clone());
  // The clone takes the next number instead of copying one. Line ids end in the identity, so a
  // shared one would make two elements answer for the same line.
  EXPECT_EQ(std::stoi(clone->GetIdentity()), std::stoi(second.GetIdentity()) + 1);
  EXPECT_EQ(clone->GetKind(), kElementGear);
  EXPECT_NE(clone->MakeLineId("MID_GEAR_RATIO"), first.MakeLineId("MID_GEAR_RATIO"));
  EXPECT_EQ(first.MakeLineId("MID_GEAR_RATIO"), "MID_GEAR_RATIO_" + first.GetIdentity());

  // Assign keeps the identity and takes the values.
  std::unique_ptr<CGear> source(Make<CGear>(3.0, 0.5, 0.25));
  const CLunexString identity = first.GetIdentity();
  ASSERT_TRUE(first.Assign(source.get()));
  // The identity has to survive Assign, otherwise lines already made for this element would no
  // longer match it.
  EXPECT_EQ(first.GetIdentity(), identity);
  EXPECT_EQ(first.GetGearRatio(), 3.0);
  // A null source is refused with false.
  EXPECT_FALSE(first.Assign(nullptr));
}

TEST_F(CConnectionElementTest, NewElementHoldsItsDefaultsInTheDefaultUnits) {
  CBeltAndPulley belt;
  EXPECT_EQ(belt.GetGearRatio(), 1.0);
  EXPECT_EQ(belt.GetEfficiency(), 1.0);
  EXPECT_EQ(belt.GetMomentOfInertia(), 0.0);
  ASSERT_NE(belt.FindTechvalue("MID_MOMENT_OF_INERTIA"), nullptr);
  EXPECT_EQ(belt.FindTechvalue("MID_MOMENT_OF_INERTIA")->GetUnit(), "69");
  EXPECT_EQ(belt.FindTechvalue("MID_EFFICIENCY")->GetUnit(), "1");
  // kg·cm² are read in kg·m².
  belt.SetTechvalue("MID_MOMENT_OF_INERTIA", "169", 15.0);
  // The getter converts whatever unit is held: 15 kg·cm² are 15 · 10^-4 = 0.0015 kg·m².
  EXPECT_DOUBLE_EQ(belt.GetMomentOfInertia(), 0.0015);
  belt.SetCurrentTooltip("Belt 1");
  EXPECT_EQ(belt.GetCurrentTooltip(), "Belt 1");
}

TEST_F(CConnectionElementTest, PlainEfficiencyLoadsAsPercentAboveOne) {
  struct Case {
    double stored;
    const char* unit;
  };
  // A plain number has no unit, so its size decides: 95 is above 1 and becomes 95 in unit 2, the
  // percent. 0.95 stays a factor in unit 1, and so does exactly 1, which is full efficiency and
  // not one percent.
  const Case cases[] = {{95.0, "2"}, {0.95, "1"}, {1.0, "1"}};
  for (const Case& c : cases) {
    CQNContainer stored;
    // Stored as a bare number without a unit, directly under the DATA key that Load reads.
    ASSERT_TRUE(stored.SetValue("MID_EFFICIENCY", CVariant(c.stored), nullptr));
    ASSERT_TRUE(stored.SetValue("MID_GEAR_RATIO", CVariant(4.0), nullptr));
    ASSERT_TRUE(SetStoreObject("SN0.ELEMENT.DATA", &stored));
    CGear gear;
    ASSERT_TRUE(gear.Load("SN0.ELEMENT"));
    const CQNTechvalue* efficiency = gear.FindTechvalue("MID_EFFICIENCY");
    ASSERT_NE(efficiency, nullptr) << c.stored;
    EXPECT_EQ(efficiency->GetUnit(), c.unit) << c.stored;
    EXPECT_DOUBLE_EQ(efficiency->GetValue(c.unit), c.stored);
    EXPECT_EQ(gear.GetGearRatio(), 4.0);
  }
  // Saved and loaded again: the technical value stays as it is.
  CGear saved;
  // A value saved with its unit must not go through the guess by size: 80 in unit 2 comes back as
  // 0.8.
  saved.SetTechvalue("MID_EFFICIENCY", "2", 80.0);
  ASSERT_TRUE(saved.Save("SN0.ELEMENT"));
  CGear loaded;
  ASSERT_TRUE(loaded.Load("SN0.ELEMENT"));
  EXPECT_DOUBLE_EQ(loaded.GetEfficiency(), 0.8);

  CGear untouched;
  untouched.SetGearRatio(7.0);
  // A failed load leaves the element alone; the ratio of 7 differs from the default 1, so a reset
  // would show.
  EXPECT_FALSE(untouched.Load("SN0.NOTHING"));
  EXPECT_EQ(untouched.GetGearRatio(), 7.0);
}

TEST_F(CConnectionElementTest, ValidateRefusesEfficienciesAndRatiosThatZeroTheLoad) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double ratio;
    double efficiency;
    const char* message;  // null: passes
  };
  // Efficiency 1 passes and 0 does not; 1.0001 probes just above the upper bound. NaN needs its
  // own row because every ordered comparison with it is false, so a check written as "below 0 or
  // above 1" would let it through. The ratio has no upper bound tested, only that it is above 0.
  const Case cases[] = {
      {5.0, 1.0, nullptr},
      {5.0, 0.5, nullptr},
      {5.0, 1.0001, "The efficiency of an element lies between 0 and 1."},
      {5.0, -0.1, "The efficiency of an element lies between 0 and 1."},
      {5.0, nan, "The efficiency of an element lies between 0 and 1."},
      {5.0, 0.0, "The efficiency of an element lies between 0 and 1."},
      {0.0, 0.9, "The gear ratio of an element is above 0."},
      {-2.0, 0.9, "The gear ratio of an element is above 0."},
  };
  for (const Case& c : cases) {
    // Clears the message of the row before, as a passing element is expected to leave the text
    // empty.
    SetErrorMessage("");
    std::unique_ptr<CGear> gear(Make<CGear>(c.ratio, c.efficiency, 0.0));
    EXPECT_EQ(gear->Validate(), c.message == nullptr) << c.ratio << " " << c.efficiency;
    EXPECT_EQ(Text(kErrorKey), c.message != nullptr ? c.message : "") << c.ratio << " " << c.efficiency;
  }
  SetErrorMessage("");
  // An element with untouched defaults has to pass, and without writing a message.
  CCoupling coupling;
  EXPECT_TRUE(coupling.Validate());
  EXPECT_EQ(Text(kErrorKey), "");
}

TEST_F(CConnectionElementTest, InertiaTorqueIsInertiaTimesAcceleration) {
  // The arguments are ratio, efficiency and moment of inertia. The torque is 0.01 · 40 = 0.4; the
  // ratio of 2 does not enter, so the acceleration is taken as given.
  std::unique_ptr<CGear> gear(Make<CGear>(2.0, 1.0, 0.01));
  const CQNTechvalue torque = gear->GetInertiaTorque(CQNTechvalue("85", 40.0));
  EXPECT_EQ(torque.GetUnit(), "37");
  EXPECT_DOUBLE_EQ(torque.GetValue("37"), 0.4);
}
