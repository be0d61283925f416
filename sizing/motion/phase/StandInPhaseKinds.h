// StandInPhaseKinds.h - the phase kinds the motion core builds itself: the value names of the
// linear and the rotative kind, and the phases that the class table creates until the profile
// editors register their own.
//
// The phases of the profile editors replace CStandInLinearMotionPhase and
// CStandInRotativeMotionPhase through the class table (RegisterMotionPhaseKind); code of the
// motion core creates every phase through that table and never names a concrete class of
// another library.
#pragma once

#include "motion/phase/CStandInMotionPhase.h"

class CStandInLinearMotionPhase : public CStandInMotionPhase {
public:
  CStandInLinearMotionPhase();
  [[nodiscard]] AMotionPhase* Clone() const override { return new CStandInLinearMotionPhase(*this); }
};

// A phase of a rotary axis (angles in "70", speeds in "63").
class CStandInRotativeMotionPhase : public CStandInMotionPhase {
public:
  CStandInRotativeMotionPhase();
  [[nodiscard]] AMotionPhase* Clone() const override { return new CStandInRotativeMotionPhase(*this); }
};
