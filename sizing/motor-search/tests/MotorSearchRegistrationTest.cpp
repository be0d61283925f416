// MotorSearchRegistrationTest.cpp - what the start-up registration installs into the direct
// selection.
#include "motor-search/MotorSearchRegistration.h"

#include <gtest/gtest.h>

#include <memory>

#include "motor-search/types/main-spindle/CMainSpindleDCBusCalculator.h"
#include "motor-search/types/main-spindle/CMainSpindleDetailsAssistent.h"
#include "motor-search/types/s1/CS1DCBusCalculator.h"
#include "motor-search/types/s1/CS1DetailsAssistent.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"
#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

namespace {

// The factories are compared by address, so a list wired to another family's creator fails here
// even if both creators returned similar objects. The test body first registers, then reads one
// set of factories per list name.
TEST(MotorSearchRegistrationTest, TheListsCreateThroughTheirFamilies) {
  ASSERT_TRUE(RegisterMotorSearchFamilies());
  const CDirectSelectionFactories rotative = GetDirectSelectionFactories("ROTATIVE");
  EXPECT_EQ(&CreateServoRotativeDirectDCBusCalculator, rotative.createDCBusCalculator);
  EXPECT_EQ(&CreateServoRotativeDetailsAssistant, rotative.createDetailsAssistant);
  // The rotary list's drives get the family's details page.
  const std::unique_ptr<CDetailsAssistent> assistant(rotative.createDetailsAssistant());
  // The address check alone would not show what the creator builds; the cast checks the class of
  // the object it returns.
  EXPECT_NE(dynamic_cast<CServoRotativeDetailsAssistent*>(assistant.get()), nullptr);
  const CDirectSelectionFactories s1 = GetDirectSelectionFactories("S1");
  EXPECT_EQ(&CreateS1DirectDCBusCalculator, s1.createDCBusCalculator);
  EXPECT_EQ(&CreateS1DetailsAssistant, s1.createDetailsAssistant);
  const CDirectSelectionFactories spindle = GetDirectSelectionFactories("MAIN_SPINDLE");
  EXPECT_EQ(&CreateMainSpindleDirectDCBusCalculator, spindle.createDCBusCalculator);
  EXPECT_EQ(&CreateMainSpindleDetailsAssistant, spindle.createDetailsAssistant);
  const CDirectSelectionFactories linear = GetDirectSelectionFactories("LINEAR");
  EXPECT_EQ(&CreateServoLinearDirectDCBusCalculator, linear.createDCBusCalculator);
  EXPECT_EQ(&CreateServoLinearDetailsAssistant, linear.createDetailsAssistant);
  const std::unique_ptr<CDetailsAssistent> linearAssistant(linear.createDetailsAssistant());
  EXPECT_EQ(linearAssistant->GetExportKind(), 1) << "the linear family's";
  // An empty set of factories replaces each of the four lists' entries, so that the registration
  // made here is not left in the process-wide selection for the tests that run after this one.
  for (const char* list : {"ROTATIVE", "S1", "MAIN_SPINDLE", "LINEAR"})
    (void)InstallDirectSelectionFactories(list, {});
}

// The S1 and main-spindle lists of the direct selection create their family's calculator (without
// search data) and details assistant through what the registration installed, each its own.
TEST(MotorSearchRegistrationTest, TheMainDriveHandlersCreateTheirFamilysObjects) {
  // Registration has to come before the handlers are asked for objects, because they create
  // through the installed factories and not through calls of their own.
  ASSERT_TRUE(RegisterMotorSearchFamilies());
  CDrive drive;
  CS1SelectionHandler s1;
  // The creator hands over a raw pointer, which the unique_ptr owns. The drive is declared earlier
  // and so outlives the calculator, which keeps its address.
  const std::unique_ptr<ABaseDCBusCalculator> s1Calculator(s1.CreateDCBusCalculator(&drive, s1.GetFilter()));
  // A fatal check, since the next line dereferences the calculator.
  ASSERT_NE(nullptr, dynamic_cast<CS1DCBusCalculator*>(s1Calculator.get()));
  EXPECT_EQ(&drive, s1Calculator->GetDrive());
  const std::unique_ptr<CDetailsAssistent> s1Assistant(s1.CreateDetailsAssistant());
  EXPECT_NE(nullptr, dynamic_cast<CS1DetailsAssistent*>(s1Assistant.get()));
  // A cast also succeeds for derived classes, so the positive check is paired with one that the
  // object is not the other family's assistant.
  EXPECT_EQ(nullptr, dynamic_cast<CMainSpindleDetailsAssistent*>(s1Assistant.get()));
  CMainSpindleSelectionHandler spindle;
  const std::unique_ptr<ABaseDCBusCalculator> spindleCalculator(
      spindle.CreateDCBusCalculator(&drive, spindle.GetFilter()));
  // The same drive goes through the second handler. A different calculator class for identical
  // input shows that the list, not the drive, decides the family.
  ASSERT_NE(nullptr, dynamic_cast<CMainSpindleDCBusCalculator*>(spindleCalculator.get()));
  EXPECT_EQ(&drive, spindleCalculator->GetDrive());
  const std::unique_ptr<CDetailsAssistent> spindleAssistant(spindle.CreateDetailsAssistant());
  EXPECT_NE(nullptr, dynamic_cast<CMainSpindleDetailsAssistent*>(spindleAssistant.get()));
  EXPECT_EQ(nullptr, dynamic_cast<CS1DetailsAssistent*>(spindleAssistant.get()));
  for (const char* list : {"ROTATIVE", "S1", "MAIN_SPINDLE", "LINEAR"})
    (void)InstallDirectSelectionFactories(list, {});
}

}  // namespace
