// CLinearLoadRPBPCalculationHelper.h - the load helpers of the mechanisms in which a wheel on the
// input shaft moves the load along its rim: a pinion on a rack, a pulley driving a belt.
//
// Every formula follows from the wheel diameter d, the lever arm being d / 2: n = v / (π · d),
// α = 2 · a / d, torques F · d / (2 · η), inertia (d / 2)² · m plus the wheel's own. The two
// mechanisms only name the inputs that hold the diameter and the wheel's inertia.
#pragma once

#include "motor-search/linear/ALinearLoadCalculationHelper.h"

class CLinearLoadRPBPCalculationHelper : public ALeverArmCalculationHelper {
public:
  using ALeverArmCalculationHelper::ALeverArmCalculationHelper;

  // "D0: " (GetDiameter), "MShifted: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // The wheel diameter as read ("4").
  virtual CQNTechvalue GetDiameter() = 0;
  // The wheel's moment of inertia ("69").
  virtual CQNTechvalue GetWheelInertia() = 0;

protected:
  // d / 2.
  CPQCalc GetLeverArm() override;
  // GetWheelInertia.
  CPQCalc GetOwnInertia() override;
};

class CLinearLoadRackAndPinionCalculationHelper : public CLinearLoadRPBPCalculationHelper {
public:
  using CLinearLoadRPBPCalculationHelper::CLinearLoadRPBPCalculationHelper;

  // "MID_PINION_DIAMETER".
  CQNTechvalue GetDiameter() override;
  // "MID_EFFICIENCY" or "MID_PINION_DIAMETER" at 0 or below.
  CLunexString FindInvalidInput() const override;
  // "MID_MOMENT_OF_INERTIA_PINION".
  CQNTechvalue GetWheelInertia() override;
};

class CLinearLoadBeltAndPulleyCalculationHelper : public CLinearLoadRPBPCalculationHelper {
public:
  using CLinearLoadRPBPCalculationHelper::CLinearLoadRPBPCalculationHelper;

  // "MID_PULLEY_DIAMETER".
  CQNTechvalue GetDiameter() override;
  // "MID_EFFICIENCY" or "MID_PULLEY_DIAMETER" at 0 or below.
  CLunexString FindInvalidInput() const override;
  // "MID_MOMENT_OF_INERTIA_PULLEY".
  CQNTechvalue GetWheelInertia() override;
};
