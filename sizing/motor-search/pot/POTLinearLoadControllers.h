// POTLinearLoadControllers.h - the power-on-time controllers of the five linear mechanisms on a
// rotary servo motor; each adds nothing but its identity and its mechanism's load helper.
#pragma once

#include "motor-search/linear/CLinearLoadBallscrewCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRPBPCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRollFeedCalculationHelper.h"
#include "motor-search/pot/CPOTLinearLoadController.h"

// Ties each mechanism to the shared power-on-time controller template: the first template argument
// supplies the load helper, the second is the class itself, so each mechanism gets a template
// instantiation of its own, with its own static members. The kRuntimeClass that
// RegisterPOTControllers enters is not declared in these classes and comes from that base. What
// differs between the five is the helper and kClassName.
class CPOTBeltAndPulleyController
    : public TPOTLinearLoadConcreteController<CLinearLoadBeltAndPulleyCalculationHelper,
                                              CPOTBeltAndPulleyController> {
public:
  static constexpr const char* kClassName = "CPOTBeltAndPulleyController";
};

class CPOTRackAndPinionController
    : public TPOTLinearLoadConcreteController<CLinearLoadRackAndPinionCalculationHelper,
                                              CPOTRackAndPinionController> {
public:
  static constexpr const char* kClassName = "CPOTRackAndPinionController";
};

// The second argument has to be the class being declared; naming a sibling by mistake would make
// both share one base and its static members.
class CPOTRollFeedController
    : public TPOTLinearLoadConcreteController<CLinearLoadRollFeedCalculationHelper, CPOTRollFeedController> {
public:
  static constexpr const char* kClassName = "CPOTRollFeedController";
};

class CPOTRotatingNutController
    : public TPOTLinearLoadConcreteController<CLinearLoadRotatingNutCalculationHelper,
                                              CPOTRotatingNutController> {
public:
  static constexpr const char* kClassName = "CPOTRotatingNutController";
};

class CPOTRotatingSpindleController
    : public TPOTLinearLoadConcreteController<CLinearLoadRotatingSpindleCalculationHelper,
                                              CPOTRotatingSpindleController> {
public:
  static constexpr const char* kClassName = "CPOTRotatingSpindleController";
};
