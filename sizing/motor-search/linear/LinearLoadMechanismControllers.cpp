// LinearLoadMechanismControllers.cpp - each mechanism's load helper and the registration of the
// concrete controllers.
#include "motor-search/linear/LinearLoadMechanismControllers.h"

#include "mechanics/axis/ControllerRegistries.h"
#include "motor-search/linear/CLinearLoadBallscrewCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRPBPCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRollFeedCalculationHelper.h"

// Ties each of the five mechanisms to its load helper and enters the concrete controllers into the
// motor-selection registry. The intermediate classes described here have a null creator and are
// left out of the registration, while the concrete classes below them carry CreateObject and
// inherit the helper choice made here. RegisterLinearLoadControllers has to run before a concrete
// controller can be found in that registry through this code.
const CRuntimeClass CIntermediateBeltAndPulleyController::kRuntimeClass = {
    "CIntermediateBeltAndPulleyController", 1, nullptr};
const CRuntimeClass CIntermediateRackAndPinionController::kRuntimeClass = {
    "CIntermediateRackAndPinionController", 1, nullptr};
const CRuntimeClass CIntermediateRollFeedController::kRuntimeClass = {"CIntermediateRollFeedController", 1,
                                                                      nullptr};
const CRuntimeClass CIntermediateRotatingNutController::kRuntimeClass = {"CIntermediateRotatingNutController",
                                                                         1, nullptr};
const CRuntimeClass CIntermediateRotatingSpindleController::kRuntimeClass = {
    "CIntermediateRotatingSpindleController", 1, nullptr};

ALinearLoadCalculationHelper* CIntermediateBeltAndPulleyController::CreateCalculationHelper() {
  // Each call allocates another helper and hands it out as a raw pointer, so the caller has to
  // take it over. The helper is given this controller, which therefore has to exist first.
  return new CLinearLoadBeltAndPulleyCalculationHelper(this);
}

ALinearLoadCalculationHelper* CIntermediateRackAndPinionController::CreateCalculationHelper() {
  return new CLinearLoadRackAndPinionCalculationHelper(this);
}

ALinearLoadCalculationHelper* CIntermediateRollFeedController::CreateCalculationHelper() {
  return new CLinearLoadRollFeedCalculationHelper(this);
}

ALinearLoadCalculationHelper* CIntermediateRotatingNutController::CreateCalculationHelper() {
  return new CLinearLoadRotatingNutCalculationHelper(this);
}

ALinearLoadCalculationHelper* CIntermediateRotatingSpindleController::CreateCalculationHelper() {
  return new CLinearLoadRotatingSpindleCalculationHelper(this);
}

void RegisterLinearLoadControllers() {
  // Bound by reference, so that the entries land in the registry itself and not in a copy.
  ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  // A new mechanism needs two entries here, its linear-load and its flying cut-off controller; a
  // class missing from the list is not entered by this function.
  for (const CRuntimeClass* runtimeClass :
       {&CLinearLoadBeltAndPulleyController::kRuntimeClass,
        &CLinearLoadRackAndPinionController::kRuntimeClass, &CLinearLoadRollFeedController::kRuntimeClass,
        &CLinearLoadRotatingNutController::kRuntimeClass,
        &CLinearLoadRotatingSpindleController::kRuntimeClass,
        &CFlyingCutOffBeltAndPulleyController::kRuntimeClass,
        &CFlyingCutOffRackAndPinionController::kRuntimeClass, &CFlyingCutOffRollFeedController::kRuntimeClass,
        &CFlyingCutOffRotatingNutController::kRuntimeClass,
        &CFlyingCutOffRotatingSpindleController::kRuntimeClass}) {
    RegisterControllerClass(registry, *runtimeClass);
  }
}
