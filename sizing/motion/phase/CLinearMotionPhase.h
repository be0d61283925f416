// CLinearMotionPhase.h - a phase of a linear axis (distances in "3", speeds in "20").
#pragma once

#include "motion/phase/CStandInMotionPhase.h"

class CLinearMotionPhase : public CStandInMotionPhase {
public:
  CLinearMotionPhase();
  [[nodiscard]] AMotionPhase* Clone() const override { return new CLinearMotionPhase(*this); }
};

// A phase of a rotary axis (angles in "70", speeds in "63").
class CRotativeMotionPhase : public CStandInMotionPhase {
public:
  CRotativeMotionPhase();
  [[nodiscard]] AMotionPhase* Clone() const override { return new CRotativeMotionPhase(*this); }
};
