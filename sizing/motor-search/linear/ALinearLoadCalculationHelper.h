// ALinearLoadCalculationHelper.h - the translator of a mechanism's linear side (a mass moved
// along a straight line) into the rotary side of its input shaft: speed, angular acceleration,
// torques and moment of inertia of each motion phase.
//
// The helper knows nothing of the chain of connection elements, of motors or of drives; the
// controller carries its answers on to the motor. It keeps only the pointer to the controller
// that made it (which may be null) and reads every mechanics input anew on each call, so a
// change on the mechanics page is seen at once. Every answer is a new technical value in the
// unit its operation names; without a controller it is 0 in that unit. The arithmetic runs on
// checked numbers: a division by zero or an invalid operand gives an invalid 0, nothing is
// reported and nothing is thrown.
//
// Units of the formulas: lengths in "3" (metre), speeds in "21" with "64" in the same time unit,
// masses "28", forces "33", torques "37", inertia "69", angles "70", accelerations "81" and "85".
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "motor-search/linear/LinearLoadValues.h"

class CMotorSelectionController;
class CPhaseTechnicalValues;
class CSearchReport;

class ALinearLoadCalculationHelper {
public:
  // The gravity constant of every weight and friction term (m/s²).
  static constexpr double kGravity = 9.81;

  explicit ALinearLoadCalculationHelper(CMotorSelectionController* controller) : m_controller(controller) {}
  ALinearLoadCalculationHelper(const ALinearLoadCalculationHelper&) = delete;
  ALinearLoadCalculationHelper& operator=(const ALinearLoadCalculationHelper&) = delete;
  virtual ~ALinearLoadCalculationHelper() = default;

  // ConvertSpeed of the phase's begin speed while its evaluate-at-begin flag is set, else of its
  // end speed; 0 in "64" for a null record.
  virtual CQNTechvalue GetMotorSpeed(const CPhaseTechnicalValues* phase);
  // The input-shaft speed ("64") of a linear speed.
  virtual CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) = 0;
  // The input-shaft angular acceleration ("85") of a linear acceleration.
  virtual CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) = 0;
  // ConvertAcceleration of one acceleration of the record: 'm' the maximum and 'e' the effective
  // one of the evaluated point, 't' the one for the maximum torque, 'b' and 's' the motion law's
  // accelerations at the begin and end point. Any other letter or a null record: 0 in "85".
  virtual CQNTechvalue GetMotorAcceleration(const CPhaseTechnicalValues* phase, char kind);
  // J · α / η ("37"): the motor drives the load through the mechanism.
  virtual CQNTechvalue GetAccelerationTorque(const CQNTechvalue& inertia, const CQNTechvalue& acceleration);
  // J · α · η ("37"): the load drives back through the mechanism.
  virtual CQNTechvalue GetDecelerationTorque(const CQNTechvalue& inertia, const CQNTechvalue& acceleration);
  // The input-shaft torque ("37") of the record's feed force; 0 for a null record.
  virtual CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) = 0;
  // The signed input-shaft torque ("37") of the moved mass's weight on the inclined axis, less the
  // mechanical and the hydraulic counterbalance.
  virtual CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) = 0;
  // The input-shaft torque ("37") of friction moment, friction force and Coulomb friction.
  virtual CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) = 0;
  // The load's moment of inertia ("69") at the input shaft, the counterweight included.
  virtual CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) = 0;
  // The counterweight's mass ("28"): the entered weight in weight mode, else the percentage of
  // the shifted mass.
  virtual CQNTechvalue GetCounterbalanceMass();
  // The mass reduced to the input shaft; 0 in "1" here, every mechanism gives its own.
  virtual CQNTechvalue GetMassInertia(const CQNTechvalue& mass);
  // One line per mechanics input: prefix, label and the formatted value.
  virtual void TraceInputs(const CLunexString& prefix, CSearchReport& report) = 0;

  // The name of the first input the formulas divide by that is 0 or below ("MID_EFFICIENCY",
  // then the mechanism's pitch or diameter); "" when all are above 0 or without controller.
  virtual CLunexString FindInvalidInput() const;
  // The mechanics give the counterbalance as a weight (choice 1), not as a percentage; false
  // without controller or mechanics.
  bool IsCounterbalanceByWeight() const;
  CMotorSelectionController* GetController() const { return m_controller; }

protected:
  // The mechanics input read in readUnit, as a checked number in useUnit; the caller has made
  // sure a controller exists.
  CPQCalc ReadInput(const char* name, const char* readUnit, const char* useUnit) const;
  // The moved mass of the record in "28" (the shifted mass alone for a null record).
  CPQCalc ReadMovedMass(const CPhaseTechnicalValues* phase) const;
  // FindInvalidInput with the mechanism's own divisor, read in "4".
  CLunexString FindInvalidInputWith(const char* divisor) const;
  // One trace line per input of the table, each read in its unit.
  struct STracedInput {
    const char* label;
    const char* name;
    const char* unit;
  };
  template <size_t count>
  void TraceInputLines(const CLunexString& prefix, CSearchReport& report,
                       const STracedInput (&lines)[count]) const {
    for (const STracedInput& line : lines) TraceInputLine(prefix, report, line);
  }
  // prefix + label + the formatted value.
  static void TraceValueLine(const CLunexString& prefix, CSearchReport& report, const char* label,
                             const CQNTechvalue& value);

private:
  void TraceInputLine(const CLunexString& prefix, CSearchReport& report, const STracedInput& line) const;

  CQNTechvalue ReadTechvalue(const char* name, const char* unit) const;

  CMotorSelectionController* m_controller;
};

// The helper of a mechanism that turns its input shaft by a lever arm r (metre): a screw of pitch
// h has r = h / 2π, a wheel or roll of diameter d has r = d / 2. Every formula of the mechanism
// follows from r, the rotating part's own inertia and the mass that travels with the load.
class ALeverArmCalculationHelper : public ALinearLoadCalculationHelper {
public:
  using ALinearLoadCalculationHelper::ALinearLoadCalculationHelper;

  // n = v / (2π r) in "64"; the lever is asked before the speed.
  CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) override;
  // α = a / r in "85".
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override;
  // F · r / η in "37"; 0 for a null record.
  CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) override;
  // (m + m_t) · g · r · sin φ / η − m_c · g · r · sin φ / η − k_h · m_s · g · r · sin φ / η in
  // "37", m_t the travelling mass: the hydraulic share carries the shifted mass alone.
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // M_R + F_R · r / η + μ · m · g · cos φ · r / η in "37"; the travelling mass takes no part.
  CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) override;
  // r² · m + the rotating part's inertia + GetMassInertia (GetCounterbalanceMass) in "69".
  CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) override;
  // r² · m in "69".
  CQNTechvalue GetMassInertia(const CQNTechvalue& mass) override;

protected:
  // r in metre; asked only with a controller.
  virtual CPQCalc GetLeverArm() = 0;
  // The moment of inertia ("69") of the part the motor turns; asked only with a controller.
  virtual CPQCalc GetOwnInertia() = 0;
  // The mass ("28") lifted with the load besides the moved mass; none here.
  virtual CPQCalc GetTravellingMass() { return CPQCalc(0.0); }

private:
  // GetLeverArm, 0 without controller.
  CPQCalc Lever();
};
