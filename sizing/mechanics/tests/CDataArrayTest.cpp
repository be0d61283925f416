// CDataArrayTest.cpp - the computations of the connection-element chain, worked out by hand.
#include "mechanics/elements/CDataArray.h"

#include <gtest/gtest.h>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/tests/ConnectionElementTestSupport.h"

namespace {

using CDataArrayTest = CConnectionElementTest;

// Reads the number in the unit asked for, so a check does not depend on the unit the techvalue
// itself carries.
double Value(const CQNTechvalue& techvalue, const char* unit) { return techvalue.GetValue(unit); }

}  // namespace

TEST_F(CDataArrayTest, OneGearReducesInertiaAndTorque) {
  CConnectionElementChain chain;
  // The arguments are ratio, efficiency and inertia, in this order.
  chain.InsertAt(0, Make<CGear>(5.0, 0.9, 0.002));
  EXPECT_EQ(Value(chain.GetTotalInertia(false), "69"), 0.002);

  CQNTechvalue reduced("69", 0.0);
  chain.ReduceInertia(CQNTechvalue("69", 0.5), reduced, false);
  // 0.5 / 5² = 0.02. The gear's own 0.002 is not part of the reduced inertia; GetTotalInertia
  // gives that separately.
  EXPECT_EQ(Value(reduced, "69"), 0.02);

  const CQNTechvalue load("37", 9.0);
  // 9 / (5 · 0.9) = 2: the motor has to supply the loss as well.
  EXPECT_EQ(Value(chain.TransformTorque(load, 1, false), "37"), 2.0);
  // With true as the third argument the efficiency multiplies instead: 9 · 0.9 / 5 = 1.62. The
  // comparison is exact, so the long literal also fixes the rounding, and reordering the
  // arithmetic can break it.
  EXPECT_EQ(Value(chain.TransformTorqueEx(load, 1, true, false), "37"), 1.6199999999999999);
  EXPECT_EQ(Value(chain.TransformTorque(load, 2, false), "37"), 1.0);
  EXPECT_EQ(Value(chain.TransformTorqueEx(load, 2, false, false), "37"), 1.0);
  EXPECT_EQ(Value(chain.TransformTorqueEx(load, 2, true, false), "37"), 0.8099999999999999);
}

TEST_F(CDataArrayTest, MotorsShareTheLoadOncePerWalk) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(2.0, 1.0, 0.0));
  chain.InsertAt(1, Make<CGear>(2.0, 1.0, 0.0));
  const CQNTechvalue load("37", 8.0);
  // 8 / (2 · 2) / 2 motors = 1. Dividing by the motor count at each gear would give 0.5.
  EXPECT_EQ(Value(chain.TransformTorque(load, 2, false), "37"), 1.0);
  EXPECT_EQ(Value(chain.TransformTorque(load, 2, true), "37"), 1.0);
  EXPECT_EQ(Value(chain.TransformTorqueEx(load, 2, true, false), "37"), 1.0);
  EXPECT_EQ(Value(chain.TransformTorque(load, 1, false), "37"), 2.0);
}

TEST_F(CDataArrayTest, TwoElementsInBothWalks) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(2.0, 1.0, 0.01));
  chain.InsertAt(5, Make<CBeltAndPulley>(3.0, 1.0, 0.001));  // beyond the end: appended
  ASSERT_EQ(chain.GetSize(), 2);
  EXPECT_EQ(chain.GetAt(1)->GetKind(), kElementBeltAndPulley);
  // Each step divides the running inertia by the ratio squared and then adds the element's own.
  // From the load end that is 0.01 / 3² + 0.001 = 0.002111; from the motor end it is 0.001 / 2² +
  // 0.01 = 0.01025.
  EXPECT_EQ(Value(chain.GetTotalInertia(false), "69"), 0.0021111111111111113);
  EXPECT_EQ(Value(chain.GetTotalInertia(true), "69"), 0.01025);

  CQNTechvalue speed("64", 0.0);
  chain.TransformSpeed(CQNTechvalue("64", 10.0), speed, false);
  // The ratios multiply towards the motor: 10 · 2 · 3 = 60.
  EXPECT_DOUBLE_EQ(Value(speed, "64"), 60.0);
}

TEST_F(CDataArrayTest, AccelerationTorqueOfTheElements) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(4.0, 0.8, 0.01));
  const CQNTechvalue acceleration("85", 10.0);
  // The gear's inertia turns at the motor-side acceleration: 0.01 · 10 · 4 = 0.4.
  EXPECT_EQ(Value(chain.GetAccelerationTorque(acceleration, false), "37"), 0.4);
  chain.InsertAt(1, Make<CGear>(2.0, 0.5, 0.02));
  // The second gear sees 10 · 4 · 2 = 80. Its own share is 0.02 · 80 = 1.6, and the first gear's
  // 0.4 arrives as 0.4 / (2 · 0.5) = 0.4, together 2.
  EXPECT_EQ(Value(chain.GetAccelerationTorque(acceleration, false), "37"), 2.0);
  // Power from the load: 0.02 * 80 + 0.4 * 0.5 / 2.
  EXPECT_DOUBLE_EQ(Value(chain.GetAccelerationTorque2(acceleration, false), "37"), 1.7);

  CQNTechvalue motorSide("85", 0.0);
  chain.TransformAcceleration(acceleration, motorSide, false);
  EXPECT_EQ(Value(motorSide, "85"), 80.0);
}

TEST_F(CDataArrayTest, EmptyChainAndCouplingLeaveLoadsAsTheyAre) {
  CConnectionElementChain chain;
  EXPECT_EQ(Value(chain.GetTotalInertia(false), "69"), 0.0);
  EXPECT_EQ(Value(chain.GetAccelerationTorque(CQNTechvalue("85", 3.0), false), "37"), 0.0);
  EXPECT_EQ(Value(chain.GetAccelerationTorque2(CQNTechvalue("85", 3.0), false), "37"), 0.0);
  // Without an element the load comes back whole: the motor count of 2 has no effect, because the
  // sharing is part of the walk.
  EXPECT_EQ(Value(chain.TransformTorque(CQNTechvalue("37", 9.0), 2, false), "37"), 9.0);
  EXPECT_EQ(Value(chain.TransformTorqueEx(CQNTechvalue("37", 9.0), 2, true, false), "37"), 9.0);

  chain.InsertAt(0, Make<CCoupling>(1.0, 1.0, 0.003));
  EXPECT_EQ(Value(chain.TransformTorque(CQNTechvalue("37", 9.0), 1, false), "37"), 9.0);
  CQNTechvalue speed("64", 0.0);
  chain.TransformSpeed(CQNTechvalue("64", 12.0), speed, false);
  EXPECT_DOUBLE_EQ(Value(speed, "64"), 12.0);
  CQNTechvalue reduced("69", 0.0);
  chain.ReduceInertia(CQNTechvalue("69", 0.5), reduced, false);
  EXPECT_EQ(Value(reduced, "69"), 0.5);
  EXPECT_EQ(Value(chain.GetTotalInertia(false), "69"), 0.003);
}

TEST_F(CDataArrayTest, ResultsPassedInKeepTheirUnit) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(2.0, 1.0, 0.0));
  // The unit of the passed-in techvalue decides how the result is held: 0.5 / 2² = 0.125 kg·m² is
  // stored as 1250 kg·cm².
  CQNTechvalue reduced("169", 0.0);  // kg·cm²
  chain.ReduceInertia(CQNTechvalue("69", 0.5), reduced, false);
  EXPECT_EQ(reduced.GetUnit(), "169");
  EXPECT_DOUBLE_EQ(Value(reduced, "69"), 0.125);
  CQNTechvalue speed("63", 0.0);  // rad/s
  chain.TransformSpeed(CQNTechvalue("64", 30.0), speed, false);
  EXPECT_EQ(speed.GetUnit(), "63");
  EXPECT_DOUBLE_EQ(Value(speed, "64"), 60.0);
}

TEST_F(CDataArrayTest, ZeroRatioZeroesTheRunningValueAndTheWalkGoesOn) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(0.0, 1.0, 0.5));
  chain.InsertAt(1, Make<CGear>(2.0, 1.0, 0.004));
  // The first step is invalid (its own inertia lost); the second adds 0.004 to 0.
  EXPECT_EQ(Value(chain.GetTotalInertia(false), "69"), 0.004);
  // 9 / 0 is invalid and becomes 0, and the second gear then carries on with that 0.
  EXPECT_EQ(Value(chain.TransformTorque(CQNTechvalue("37", 9.0), 1, false), "37"), 0.0);
  // Backward the zero ratio comes last: 0.5 + 0.004 / 0 is invalid.
  EXPECT_EQ(Value(chain.GetTotalInertia(true), "69"), 0.0);

  CConnectionElementChain noMotors;
  noMotors.InsertAt(0, Make<CGear>(2.0, 1.0, 0.0));
  // A motor count of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(Value(noMotors.TransformTorque(CQNTechvalue("37", 9.0), 0, false), "37"), 0.0);
}

TEST_F(CDataArrayTest, CopiesCloneAndEditsOwn) {
  CConnectionElementChain chain;
  chain.InsertAt(0, Make<CGear>(2.0, 1.0, 0.0));
  chain.InsertAt(1, Make<CCoupling>(1.0, 1.0, 0.0));
  // Inserting at 0 moves the others up, so the order is now gear 3, gear 2, coupling. The tooltip
  // "last" therefore belongs to the coupling.
  chain.InsertAt(0, Make<CGear>(3.0, 1.0, 0.0));
  chain.GetAt(0)->SetCurrentTooltip("first");
  chain.GetAt(2)->SetCurrentTooltip("last");
  EXPECT_EQ(chain.CountKind(kElementGear), 2);
  EXPECT_EQ(chain.CountKind(kElementCoupling), 1);
  EXPECT_EQ(chain.CountKind(kElementBeltAndPulley), 0);

  CConnectionElementChain copy;
  copy = chain;
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy.GetAt(0), chain.GetAt(0));
  // A copied element gets an identity of its own, not merely another address.
  EXPECT_NE(copy.GetAt(0)->GetIdentity(), chain.GetAt(0)->GetIdentity());
  EXPECT_EQ(copy.GetAt(0)->GetGearRatio(), 3.0);
  const CConnectionElementChain& same = copy;  // assigning a chain to itself keeps its elements
  copy = same;
  EXPECT_EQ(copy.GetSize(), 3);

  CLunexStringList tooltips;
  copy.GetCurrentTooltips(tooltips);
  ASSERT_EQ(tooltips.GetSize(), 3);
  // Tooltips are listed from the motor end, the reverse of the chain's indexes.
  EXPECT_EQ(tooltips[0], "last");
  EXPECT_EQ(tooltips[2], "first");

  // This removes the gear with ratio 2. Two elements remain, so index 2 is out of range in the
  // next check, and the source chain keeps its three.
  EXPECT_TRUE(copy.RemoveAt(1));
  EXPECT_FALSE(copy.RemoveAt(2));
  EXPECT_FALSE(copy.RemoveAt(-1));
  EXPECT_EQ(copy.CountKind(kElementGear), 1);
  EXPECT_EQ(chain.GetSize(), 3);
}
