// CLinearLoadBallscrewCalculationHelper.h - the load helpers of the two ball-screw mechanisms:
// the rotating spindle (the motor turns the screw, the nut carries the load) and the rotating
// nut (the screw stands still, the motor turns the nut, which travels with the load).
//
// Every formula follows from the screw pitch h ("MID_SPINDLE_SLOPE"), the lever arm being
// h / 2π. The two mechanisms differ in their rotating part's inertia and in the nut mass that
// the rotating nut lifts and counterbalances with the load.
#pragma once

#include "motor-search/linear-load/ALinearLoadCalculationHelper.h"

class CLinearLoadBallscrewCalculationHelper : public ALinearLoadCalculationHelper {
public:
  using ALinearLoadCalculationHelper::ALinearLoadCalculationHelper;

  // n = v / h.
  CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) override;
  // α = 2π · a / h.
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override;
  // F · h / (2π · η).
  CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) override;
  // M_R + (F_R + μ · m · g · cos φ) · h / (2π · η); the nut mass takes no part.
  CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) override;
  // (h / 2π)² · m + GetRotatingPartInertia + the counterweight reduced.
  CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) override;
  // (h / 2π)² · m.
  CQNTechvalue GetMassInertia(const CQNTechvalue& mass) override;
  // "HSp: ", "MShifted: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // The moment of inertia ("69") of the part the motor turns.
  virtual CQNTechvalue GetRotatingPartInertia() = 0;

protected:
  // h / 2π in metre; 0 without controller.
  CPQCalc GetLever() const;
};

class CLinearLoadRotatingNutCalculationHelper : public CLinearLoadBallscrewCalculationHelper {
public:
  using CLinearLoadBallscrewCalculationHelper::CLinearLoadBallscrewCalculationHelper;

  // The load's and the nut's weight less the counterbalance; the hydraulic share carries the
  // shifted mass alone.
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // In weight mode the entered weight; as a percentage it balances the nut with the shifted
  // mass, as the nut travels with the load: (m_s + m_n) · k / 100.
  CQNTechvalue GetCounterbalanceMass() override;
  // "MID_MOMENT_OF_INERTIA_NUT".
  CQNTechvalue GetRotatingPartInertia() override;
};

class CLinearLoadRotatingSpindleCalculationHelper : public CLinearLoadBallscrewCalculationHelper {
public:
  using CLinearLoadBallscrewCalculationHelper::CLinearLoadBallscrewCalculationHelper;

  // The load's weight less the counterbalance.
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // "MID_MOMENT_OF_INERTIA_SPINDLE".
  CQNTechvalue GetRotatingPartInertia() override;
};
