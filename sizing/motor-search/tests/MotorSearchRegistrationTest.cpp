// MotorSearchRegistrationTest.cpp - what the start-up registration installs into the direct
// selection.
#include "motor-search/MotorSearchRegistration.h"

#include <gtest/gtest.h>

#include <memory>

#include "motor-search/types/main-spindle/CMainSpindleDCBusCalculator.h"
#include "motor-search/types/s1/CS1DCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"
#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

namespace {

TEST(MotorSearchRegistrationTest, TheListsCreateThroughTheirFamilies) {
  ASSERT_TRUE(RegisterMotorSearchFamilies());
  const CDirectSelectionFactories rotative = GetDirectSelectionFactories("ROTATIVE");
  EXPECT_EQ(&CreateServoRotativeDirectDCBusCalculator, rotative.createDCBusCalculator);
  EXPECT_EQ(&CreateServoRotativeDetailsAssistant, rotative.createDetailsAssistant);
  // The rotary list's drives get the family's details page.
  const std::unique_ptr<CDetailsAssistent> assistant(rotative.createDetailsAssistant());
  EXPECT_NE(dynamic_cast<CServoRotativeDetailsAssistent*>(assistant.get()), nullptr);
  const CDirectSelectionFactories s1 = GetDirectSelectionFactories("S1");
  EXPECT_EQ(&CreateS1DirectDCBusCalculator, s1.createDCBusCalculator);
  EXPECT_EQ(nullptr, s1.createDetailsAssistant);
  const CDirectSelectionFactories spindle = GetDirectSelectionFactories("MAIN_SPINDLE");
  EXPECT_EQ(&CreateMainSpindleDirectDCBusCalculator, spindle.createDCBusCalculator);
  EXPECT_EQ(nullptr, spindle.createDetailsAssistant);
  const CDirectSelectionFactories linear = GetDirectSelectionFactories("LINEAR");
  EXPECT_EQ(&CreateServoLinearDirectDCBusCalculator, linear.createDCBusCalculator);
  EXPECT_EQ(&CreateServoLinearDetailsAssistant, linear.createDetailsAssistant);
  const std::unique_ptr<CDetailsAssistent> linearAssistant(linear.createDetailsAssistant());
  EXPECT_EQ(linearAssistant->GetExportKind(), 1) << "the linear family's";
  for (const char* list : {"ROTATIVE", "S1", "MAIN_SPINDLE", "LINEAR"})
    (void)InstallDirectSelectionFactories(list, {});
}

}  // namespace
