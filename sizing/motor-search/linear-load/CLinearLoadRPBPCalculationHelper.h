// CLinearLoadRPBPCalculationHelper.h - the load helpers of the mechanisms in which a wheel on the
// input shaft moves the load along its rim: a pinion on a rack, a pulley driving a belt.
//
// Every formula follows from the wheel diameter d, the lever arm being d / 2; the two
// mechanisms only name the inputs that hold the diameter and the wheel's inertia.
#pragma once

#include "motor-search/linear-load/ALinearLoadCalculationHelper.h"

class CLinearLoadRPBPCalculationHelper : public ALinearLoadCalculationHelper {
public:
  using ALinearLoadCalculationHelper::ALinearLoadCalculationHelper;

  // n = v / (π · d).
  CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) override;
  // α = 2 · a / d.
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override;
  // F · d / (2 · η).
  CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) override;
  // The moved mass's weight less the counterbalance; the hydraulic share carries the shifted
  // mass alone.
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // M_R + (F_R + μ · m · g · cos φ) · d / (2 · η).
  CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) override;
  // (d / 2)² · m + GetWheelInertia + the counterweight reduced.
  CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) override;
  // (d / 2)² · m.
  CQNTechvalue GetMassInertia(const CQNTechvalue& mass) override;
  // "D0: " (GetDiameter), "MShifted: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // The wheel diameter as read ("4").
  virtual CQNTechvalue GetDiameter() = 0;
  // The wheel's moment of inertia ("69").
  virtual CQNTechvalue GetWheelInertia() = 0;

private:
  // d / 2 in metre.
  CPQCalc GetLever();
};

class CLinearLoadRackAndPinionCalculationHelper : public CLinearLoadRPBPCalculationHelper {
public:
  using CLinearLoadRPBPCalculationHelper::CLinearLoadRPBPCalculationHelper;

  // "MID_PINION_DIAMETER".
  CQNTechvalue GetDiameter() override;
  // "MID_MOMENT_OF_INERTIA_PINION".
  CQNTechvalue GetWheelInertia() override;
};

class CLinearLoadBeltAndPulleyCalculationHelper : public CLinearLoadRPBPCalculationHelper {
public:
  using CLinearLoadRPBPCalculationHelper::CLinearLoadRPBPCalculationHelper;

  // "MID_PULLEY_DIAMETER".
  CQNTechvalue GetDiameter() override;
  // "MID_MOMENT_OF_INERTIA_PULLEY".
  CQNTechvalue GetWheelInertia() override;
};
