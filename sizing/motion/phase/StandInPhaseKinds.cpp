// StandInPhaseKinds.cpp - the stand-in linear and rotative phases.
#include "motion/phase/StandInPhaseKinds.h"

CStandInLinearMotionPhase::CStandInLinearMotionPhase() : CStandInMotionPhase(GetMotionPhaseKindNames(1)) {}

CRotativeMotionPhase::CRotativeMotionPhase() : CStandInMotionPhase(GetMotionPhaseKindNames(2)) {}
