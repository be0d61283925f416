// MotorSearchRegistration.cpp - the families' creation functions handed to the direct selection.
#include "motor-search/MotorSearchRegistration.h"

#include "motor-search/types/main-spindle/CMainSpindleDCBusCalculator.h"
#include "motor-search/types/main-spindle/CMainSpindleDetailsAssistent.h"
#include "motor-search/types/s1/CS1DCBusCalculator.h"
#include "motor-search/types/s1/CS1DetailsAssistent.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

// Hands the direct selection one pair of creation functions per list name: the DC-bus calculator
// first, the details assistant second. Four installs run in a row and their results are folded
// into one flag, which is true when no list refused. The functions are passed as pointers, so no
// calculator or assistant is created here.
bool RegisterMotorSearchFamilies() {
  // Every list is installed even when one refuses, so that the others still work.
  bool installed = InstallDirectSelectionFactories(
      "ROTATIVE", {&CreateServoRotativeDirectDCBusCalculator, &CreateServoRotativeDetailsAssistant});
  // The install call stands left of &&, so it runs even when the flag is already false; with the
  // operands swapped, short-circuiting would skip it.
  installed =
      InstallDirectSelectionFactories("S1", {&CreateS1DirectDCBusCalculator, &CreateS1DetailsAssistant}) &&
      installed;
  installed = InstallDirectSelectionFactories(
                  "LINEAR", {&CreateServoLinearDirectDCBusCalculator, &CreateServoLinearDetailsAssistant}) &&
              installed;
  installed = InstallDirectSelectionFactories("MAIN_SPINDLE", {&CreateMainSpindleDirectDCBusCalculator,
                                                               &CreateMainSpindleDetailsAssistant}) &&
              installed;
  return installed;
}
