// CLinearLoadBallscrewCalculationHelper.h - the load helpers of the two ball-screw mechanisms:
// the rotating spindle (the motor turns the screw, the nut carries the load) and the rotating
// nut (the screw stands still, the motor turns the nut, which travels with the load).
//
// Every formula follows from the screw pitch h ("MID_SPINDLE_SLOPE"), the lever arm being
// h / 2π: n = v / h, α = 2π · a / h, torques F · h / (2π · η), inertia (h / 2π)² · m. The two
// mechanisms differ in their rotating part's inertia and in the nut mass that the rotating nut
// lifts and counterbalances with the load.
#pragma once

#include "motor-search/linear/ALinearLoadCalculationHelper.h"

class CLinearLoadBallscrewCalculationHelper : public ALeverArmCalculationHelper {
public:
  using ALeverArmCalculationHelper::ALeverArmCalculationHelper;

  // "HSp: ", "MShifted: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // "MID_EFFICIENCY" or "MID_SPINDLE_SLOPE" at 0 or below.
  CLunexString FindInvalidInput() const override;
  // The moment of inertia ("69") of the part the motor turns.
  virtual CQNTechvalue GetRotatingPartInertia() = 0;

protected:
  // h / 2π.
  CPQCalc GetLeverArm() override;
  // GetRotatingPartInertia.
  CPQCalc GetOwnInertia() override;
};

class CLinearLoadRotatingNutCalculationHelper : public CLinearLoadBallscrewCalculationHelper {
public:
  using CLinearLoadBallscrewCalculationHelper::CLinearLoadBallscrewCalculationHelper;

  // In weight mode the entered weight; as a percentage it balances the nut with the shifted
  // mass, as the nut travels with the load: (m_s + m_n) · k / 100.
  CQNTechvalue GetCounterbalanceMass() override;
  // "MID_MOMENT_OF_INERTIA_NUT".
  CQNTechvalue GetRotatingPartInertia() override;

protected:
  // The nut ("MID_NUT_MASS") is lifted with the load; its friction is the screw's.
  CPQCalc GetTravellingMass() override;
};

class CLinearLoadRotatingSpindleCalculationHelper : public CLinearLoadBallscrewCalculationHelper {
public:
  using CLinearLoadBallscrewCalculationHelper::CLinearLoadBallscrewCalculationHelper;

  // "MID_MOMENT_OF_INERTIA_SPINDLE".
  CQNTechvalue GetRotatingPartInertia() override;
};
