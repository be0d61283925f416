// CServoRotativeMotorSelectionControllerTest.cpp - the rotary family's controller: its filter,
// the removal of its motor list and the load torque of a phase point.
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Calls one controller directly with hand-made phases and torques, then with a small store tree,
// and finally asks it for its filter and a clone. The torque tests build a phase from its type and
// direction alone, so the expected sums depend on these two and on the arguments. Results and the
// motoring flag come back through reference parameters.
class CServoRotativeMotorSelectionControllerTest : public CFilterTest {
protected:
  // Sets only the type and the direction; the other members keep what the default constructor
  // gives them.
  static CPhaseTechnicalValues Phase(const char* type, bool up) {
    CPhaseTechnicalValues phase;
    phase.info.phaseType = type;
    phase.info.directionUp = up;
    return phase;
  }

  CServoRotativeMotorSelectionController m_controller;
};

TEST_F(CServoRotativeMotorSelectionControllerTest, LoadTorqueSignsFollowTheTypeAndDirection) {
  const CPQCalc invalid{CLunexString()};
  struct SCase {
    const char* type;
    bool up;
    CPQCalc mAcc, mDec, mForce, mFrict, mW;
    double result;
    bool motoring;
  };
  // The result is the magnitude of a signed sum. Accelerating upwards gives 2 + 0.5 + 1 + 3 = 6.5,
  // downwards the weight counts against it: 0.5. Braking upwards gives 1 + 3 + 0.5 - 10 = -5.5,
  // reported as 5.5 and not motoring. STARTER ignores both sevens, WAIT ignores the friction 4 and
  // the direction, and the last two types give 0.
  const SCase cases[] = {
      {"ACCELERATE", true, 2, 0, 0.5, 1, 3, 6.5, true},     {"ACCELERATE", false, 2, 0, 0.5, 1, 3, 0.5, true},
      {"ACCELERATE", true, -2, 0, -0.5, -1, -3, 6.5, true}, {"BRAKE", true, 0, 10, 0.5, 1, 3, 5.5, false},
      {"CONSTANT", false, 0, 0, 0.5, 1, 3, 1.5, false},     {"STARTER", true, 7, 7, 0.5, 1, 3, 4.5, true},
      {"WAIT", true, 0, 0, 0.5, 4, 3, 3.5, true},           {"WAIT", false, 0, 0, 0.5, 4, 3, 3.5, true},
      {"OTHER_MOTION", true, 2, 1, 0.5, 1, 3, 0.0, true},   {"SWING", true, 2, 1, 0.5, 1, 3, 0.0, true},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.type) + (row.up ? " up" : " down"));
    // Both outputs start with values no row expects, so a call that left either one unwritten
    // would fail the checks.
    CPQCalc result(-1.0);
    bool motoring = !row.motoring;
    m_controller.CalculateLoadTorque(result, motoring, Phase(row.type, row.up), row.mAcc, row.mDec,
                                     row.mForce, row.mFrict, row.mW, 0.0);
    EXPECT_TRUE(result.m_valid);
    EXPECT_DOUBLE_EQ(row.result, result.m_value);
    EXPECT_EQ(row.motoring, motoring);
  }

  CPQCalc result(1.0);
  bool motoring = true;
  m_controller.CalculateLoadTorque(result, motoring, Phase("ACCELERATE", true), invalid, 0, 0.5, 1, 3, 0);
  EXPECT_FALSE(result.m_valid);
  EXPECT_DOUBLE_EQ(0.0, result.m_value);
  EXPECT_FALSE(motoring) << "an invalid sum neither drives nor brakes";

  CPQCalc added(0.0);
  m_controller.CalculateLoadTorque(added, motoring, Phase("BRAKE", false), 0, 1, 0.5, 6, 3, 2);
  EXPECT_DOUBLE_EQ(0.5, added.m_value) << "6 - 3 + 0.5 - 1 - 2: the additional torque brakes too";
  // The call before left the flag false, so true here must have been written by this one.
  EXPECT_TRUE(motoring);
}

TEST_F(CServoRotativeMotorSelectionControllerTest, GetLoadTorqueLeavesTheWeightOut) {
  CPQCalc result(0.0);
  bool motoring = false;
  // The waiting phase counts the force 0.5 alone; the friction 4 stays out here too.
  m_controller.GetLoadTorque(result, motoring, Phase("WAIT", true), 0, 0, 0.5, 4, 0);
  EXPECT_DOUBLE_EQ(0.5, result.m_value);
  m_controller.GetLoadTorque(result, motoring, Phase("ACCELERATE", true), 2, 0, 0.5, 1, 0);
  EXPECT_DOUBLE_EQ(3.5, result.m_value);
  EXPECT_TRUE(motoring);
}

TEST_F(CServoRotativeMotorSelectionControllerTest, RemoveMotorListRemovesTheRotaryListOnly) {
  const CLunexString session = Page("P");
  // This name begins with the whole name of the common list, so a removal that confused the two
  // nodes would show in the checks below.
  const CLunexString rotary = session + ".DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_ROTATIVE";
  const CLunexString common = session + ".DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS";
  ASSERT_TRUE(CQNSStore::SetString(rotary + ".HEADER", "h"));
  ASSERT_TRUE(CQNSStore::SetString(common + ".HEADER", "h"));
  m_controller.RemoveMotorList(session);
  EXPECT_FALSE(CQNSStore::Exists(rotary));
  EXPECT_TRUE(CQNSStore::Exists(common + ".HEADER"));
  m_controller.RemoveMotorList(session);
  EXPECT_TRUE(CQNSStore::Exists(common + ".HEADER")) << "without the node nothing changes";
  (void)CQNSStore::Remove(session);
}

TEST_F(CServoRotativeMotorSelectionControllerTest, TheFamilyFilterComesFromTheFactory) {
  ABaseFilter* filter = m_controller.GetFilter();
  EXPECT_NE(nullptr, dynamic_cast<CServoRotativeFilter*>(filter));
  EXPECT_EQ(filter, m_controller.GetFilter()) << "made once";
  const std::unique_ptr<CBaseController> copy(m_controller.Clone());
  EXPECT_NE(nullptr, dynamic_cast<CServoRotativeMotorSelectionController*>(copy.get()));
  EXPECT_STREQ("CServoRotativeMotorSelectionController", copy->GetRuntimeClass()->name);
}

}  // namespace
