// StandInPhaseKinds.cpp - the stand-in linear and rotative phases.
#include "motion/phase/StandInPhaseKinds.h"

CStandInLinearMotionPhase::CStandInLinearMotionPhase() : CStandInMotionPhase(GetMotionPhaseKindNames(1)) {}

CStandInRotativeMotionPhase::CStandInRotativeMotionPhase()
    : CStandInMotionPhase(GetMotionPhaseKindNames(2)) {}
