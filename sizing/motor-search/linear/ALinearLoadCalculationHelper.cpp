// ALinearLoadCalculationHelper.cpp - what every mechanism's helper shares: the phase's speed and
// accelerations, the acceleration torques, the counterweight and the formulas by lever arm.
#include "motor-search/linear/ALinearLoadCalculationHelper.h"

#include <numbers>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// Turns the linear motion, forces and masses of a phase into speed, acceleration, torque and
// inertia at the input shaft. The base class picks the phase's values and hands them to the
// conversions of the derived class; the lever-arm class builds its formulas on one radius that the
// mechanism supplies. Inputs come from the controller, pass through checked numbers and leave as
// technical values. Since nothing is cached, the methods can be called in any order, but each must
// test the controller before it reads an input.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Two input names joined by a bar form the one key under which the choice between percentage and
// weight is read.
constexpr const char* kCounterbalanceChoiceKey =
    "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

}  // namespace

CQNTechvalue ALinearLoadCalculationHelper::GetMotorSpeed(const CPhaseTechnicalValues* phase) {
  if (phase == nullptr) return CQNTechvalue("64", 0.0);
  return ConvertSpeed(phase->evaluateAtBegin ? phase->speedBegin : phase->speedEnd);
}

CQNTechvalue ALinearLoadCalculationHelper::GetMotorAcceleration(const CPhaseTechnicalValues* phase,
                                                                char kind) {
  if (phase == nullptr) return CQNTechvalue("85", 0.0);
  // The flag selects between begin and end for 'm' and 'e' only; the other letters each name a
  // single field of the record and ignore it.
  const bool begin = phase->evaluateAtBegin;
  switch (kind) {
    case 'm':
      return ConvertAcceleration(begin ? phase->maxAccelerationBegin : phase->maxAccelerationEnd);
    case 'e':
      return ConvertAcceleration(begin ? phase->effAccelerationBegin : phase->effAccelerationEnd);
    case 't':
      return ConvertAcceleration(phase->accelerationForTMax);
    case 'b':
      return ConvertAcceleration(phase->lawAccelerationSlowEnd);
    case 's':
      return ConvertAcceleration(phase->lawAccelerationFastEnd);
    default:
      return CQNTechvalue("85", 0.0);
  }
}

CQNTechvalue ALinearLoadCalculationHelper::GetAccelerationTorque(const CQNTechvalue& inertia,
                                                                 const CQNTechvalue& acceleration) {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  return MakeResult("37", ToChecked(inertia, "69") * ToChecked(acceleration, "85") / efficiency);
}

// Losses help to brake, hence the multiplication: J = 0.002, α = 500 and η = 0.8 give 1 · 0.8 =
// 0.8.
CQNTechvalue ALinearLoadCalculationHelper::GetDecelerationTorque(const CQNTechvalue& inertia,
                                                                 const CQNTechvalue& acceleration) {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  return MakeResult("37", ToChecked(inertia, "69") * ToChecked(acceleration, "85") * efficiency);
}

CQNTechvalue ALinearLoadCalculationHelper::GetCounterbalanceMass() {
  if (m_controller == nullptr) return CQNTechvalue("28", 0.0);
  if (IsCounterbalanceByWeight())
    return MakeResult("28", ReadInput("MID_COUNTERBALANCE_MECHANIC_WEIGHT", "28", "28"));
  const CPQCalc shifted = ReadInput("MID_SHIFTED_MASS", "28", "28");
  // The percentage is used in "2", which is why the product is divided by 100: a shifted mass of
  // 200 at 50 gives a counterweight of 100.
  const CPQCalc percentage = ReadInput("MID_COUNTERBALANCE_MECHANIC", "1", "2");
  return MakeResult("28", shifted * percentage / 100.0);
}

CQNTechvalue ALinearLoadCalculationHelper::GetMassInertia(const CQNTechvalue& /*mass*/) {
  return CQNTechvalue("1", 0.0);
}

bool ALinearLoadCalculationHelper::IsCounterbalanceByWeight() const {
  if (m_controller == nullptr || m_controller->GetMechanicsController() == nullptr) return false;
  int choice = 0;
  // A choice that cannot be read counts as percentage mode, as does any number other than 1.
  return m_controller->GetMechanicsInt(kCounterbalanceChoiceKey, choice) && choice == 1;
}

CLunexString ALinearLoadCalculationHelper::FindInvalidInput() const {
  if (m_controller == nullptr) return CLunexString();
  return ReadInput("MID_EFFICIENCY", "1", "1") > 0.0 ? CLunexString() : CLunexString("MID_EFFICIENCY");
}

CLunexString ALinearLoadCalculationHelper::FindInvalidInputWith(const char* divisor) const {
  // The qualified call bypasses virtual dispatch. Overrides of FindInvalidInput call this method,
  // so a virtual call here would recurse without end.
  CLunexString invalid = ALinearLoadCalculationHelper::FindInvalidInput();
  // The divisor is read only when the efficiency passed, so with both at 0 the answer is the
  // efficiency's name.
  if (invalid.IsEmpty() && m_controller != nullptr && !(ReadInput(divisor, "4", "4") > 0.0))
    invalid = divisor;
  return invalid;
}

// ---- Reading and writing ----

CQNTechvalue ALinearLoadCalculationHelper::ReadTechvalue(const char* name, const char* unit) const {
  // The controller is used without a test here, so callers must have ruled out null.
  return m_controller->GetMechanicsValue(name, unit);
}

CPQCalc ALinearLoadCalculationHelper::ReadInput(const char* name, const char* readUnit,
                                                const char* useUnit) const {
  return ToChecked(ReadTechvalue(name, readUnit), useUnit);
}

CPQCalc ALinearLoadCalculationHelper::ReadMovedMass(const CPhaseTechnicalValues* phase) const {
  return ToChecked(m_controller->GetMovedMass(phase), "28");
}

void ALinearLoadCalculationHelper::TraceValueLine(const CLunexString& prefix, CSearchReport& report,
                                                  const char* label, const CQNTechvalue& value) {
  report.AddLine(prefix + label + FormatNumber(&value));
}

void ALinearLoadCalculationHelper::TraceInputLine(const CLunexString& prefix, CSearchReport& report,
                                                  const STracedInput& line) const {
  TraceValueLine(prefix, report, line.label, ReadTechvalue(line.name, line.unit));
}

// ---- Formulas by lever arm ----

CPQCalc ALeverArmCalculationHelper::Lever() {
  // The test lets the conversions below ask for the lever before they test the controller
  // themselves, as GetLeverArm may read inputs.
  return GetController() == nullptr ? CPQCalc(0.0) : GetLeverArm();
}

CQNTechvalue ALeverArmCalculationHelper::ConvertSpeed(const CQNTechvalue& speed) {
  const CPQCalc lever = Lever();
  if (GetController() == nullptr) return CQNTechvalue("64", 0.0);
  // One turn moves the load by 2π · r. With r = 0.01 / 2π, a speed of 30 gives 30 / 0.01 = 3000.
  return MakeResult("64", ToChecked(speed, "21") / (kTwoPi * lever));
}

CQNTechvalue ALeverArmCalculationHelper::ConvertAcceleration(const CQNTechvalue& acceleration) {
  const CPQCalc lever = Lever();
  if (GetController() == nullptr) return CQNTechvalue("85", 0.0);
  return MakeResult("85", ToChecked(acceleration, "81") / lever);
}

CQNTechvalue ALeverArmCalculationHelper::GetFeedForceTorque(const CPhaseTechnicalValues* phase) {
  if (GetController() == nullptr || phase == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  return MakeResult("37", ToChecked(phase->feedForce, "33") * Lever() / efficiency);
}

// A null record is not turned away, since ReadMovedMass then answers with the shifted mass.
CQNTechvalue ALeverArmCalculationHelper::GetFrictionTorque(const CPhaseTechnicalValues* phase) {
  if (GetController() == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc lever = Lever();
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  const CPQCalc slope = ReadInput("MID_AXIS_SLOPE", "71", "70");
  const CPQCalc factor = ReadInput("MID_FRICTION_FACTOR", "1", "1");
  const CPQCalc force = ReadInput("MID_FRICTION_FORCE", "33", "33");
  const CPQCalc moment = ReadInput("MID_FRICTION_MOMENT", "37", "37");
  const CPQCalc mass = ReadMovedMass(phase);
  // The friction moment already acts at the shaft, so it takes neither lever nor efficiency. With
  // moment 1, force 100, r = 0.05, η = 0.5 and factor 0 the result is 1 + 100 · 0.05 / 0.5 = 11.
  // On a vertical axis the cosine removes the last term.
  return MakeResult("37", moment + force * lever / efficiency +
                              factor * mass * kGravity * slope.Cos() * lever / efficiency);
}

CQNTechvalue ALeverArmCalculationHelper::GetWeightTorque(const CPhaseTechnicalValues* phase) {
  if (GetController() == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc lever = Lever();
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  const CPQCalc sine = ReadInput("MID_AXIS_SLOPE", "71", "70").Sin();
  const CPQCalc shifted = ReadInput("MID_SHIFTED_MASS", "28", "28");
  const CPQCalc hydraulic = ReadInput("MID_COUNTERBALANCE_HYDRAULIC", "1", "1");
  // The call is virtual, so a mechanism that balances more than the shifted mass changes this term
  // by its override.
  const CPQCalc counterweight = ToChecked(GetCounterbalanceMass(), "28");
  const CPQCalc load = (ReadMovedMass(phase) + GetTravellingMass()) * kGravity * lever * sine / efficiency;
  const CPQCalc balanced = counterweight * kGravity * lever * sine / efficiency;
  const CPQCalc carried = hydraulic * (shifted * kGravity * lever * sine / efficiency);
  // With moved and shifted mass 100, no travelling mass, counterweight 50 and a hydraulic share of
  // 0.25, a mass of 100 - 50 - 25 = 25 is left to hold. Balancing more than the load turns the
  // sign, and a level axis gives 0.
  return MakeResult("37", load - balanced - carried);
}

CQNTechvalue ALeverArmCalculationHelper::GetMassInertia(const CQNTechvalue& mass) {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  const CPQCalc lever = Lever();
  return MakeResult("69", lever * lever * ToChecked(mass, "28"));
}

CQNTechvalue ALeverArmCalculationHelper::GetLoadInertia(const CPhaseTechnicalValues* phase) {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  const CPQCalc lever = Lever();
  // The counterweight relieves the weight torque but must be accelerated too, so its inertia is
  // added: r = 0.05 and a mass of 50 add 0.0025 · 50 = 0.125.
  const CPQCalc counterweight = ToChecked(GetMassInertia(GetCounterbalanceMass()), "69");
  return MakeResult("69", lever * lever * ReadMovedMass(phase) + GetOwnInertia() + counterweight);
}
