// MotorSearchRegistrationTest.cpp - what the start-up registration installs into the direct
// selection.
#include "motor-search/MotorSearchRegistration.h"

#include <gtest/gtest.h>

#include <memory>

#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"
#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

namespace {

TEST(MotorSearchRegistrationTest, TheRotaryListCreatesThroughTheFamily) {
  ASSERT_TRUE(RegisterMotorSearchFamilies());
  const CDirectSelectionFactories rotative = GetDirectSelectionFactories("ROTATIVE");
  EXPECT_EQ(&CreateServoRotativeDirectDCBusCalculator, rotative.createDCBusCalculator);
  EXPECT_EQ(&CreateServoRotativeDetailsAssistant, rotative.createDetailsAssistant);
  // The rotary list's drives get the family's details page.
  const std::unique_ptr<CDetailsAssistent> assistant(rotative.createDetailsAssistant());
  EXPECT_NE(dynamic_cast<CServoRotativeDetailsAssistent*>(assistant.get()), nullptr);
  const CDirectSelectionFactories linear = GetDirectSelectionFactories("LINEAR");
  EXPECT_EQ(nullptr, linear.createDCBusCalculator) << "no other list is touched";
  EXPECT_EQ(nullptr, linear.createDetailsAssistant);
  (void)InstallDirectSelectionFactories("ROTATIVE", {});
}

}  // namespace
