// ALinearLoadCalculationHelper.cpp - what every mechanism's helper shares: the phase's speed and
// accelerations, the acceleration torques, the counterweight and the formulas by lever arm.
#include "motor-search/linear-load/ALinearLoadCalculationHelper.h"

#include <cmath>
#include <numbers>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// Reduces a motion phase's linear load to motor-side speed, acceleration, torque and inertia for
// the mechanisms that derive from it. The general calculations pick values from the phase and
// leave the conversion to virtual methods, while the lever formulas need little more from a
// mechanism than its lever arm. Inputs come from the controller, become checked numbers in
// ToChecked, and leave through MakeResult, which turns an invalid outcome into 0. The reading
// helpers use the controller without testing it, so a calculation has to test it first and answer
// 0 when there is none.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Two input names joined by a bar; the number read under this key is 1 when the second one, the
// weight, is chosen.
constexpr const char* kCounterbalanceChoiceKey =
    "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

}  // namespace

// The phase's evaluateAtBegin flag decides which of its two end points counts, and the mechanism's
// own ConvertSpeed then does the reduction.
CQNTechvalue ALinearLoadCalculationHelper::GetMotorSpeed(const CPhaseTechnicalValues* phase) {
  if (phase == nullptr) return CQNTechvalue("64", 0.0);
  return ConvertSpeed(phase->evaluateAtBegin ? phase->speedBegin : phase->speedEnd);
}

// Kinds 'm' and 'e' follow evaluateAtBegin, whereas 't', 'b' and 's' each read one fixed field
// whatever the flag says. Note that 'b' selects the slow end of the motion law, not the begin
// point.
CQNTechvalue ALinearLoadCalculationHelper::GetMotorAcceleration(const CPhaseTechnicalValues* phase,
                                                                char kind) {
  if (phase == nullptr) return CQNTechvalue("85", 0.0);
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
    // An unknown letter raises no error; its 0 looks the same as a phase without acceleration.
    default:
      return CQNTechvalue("85", 0.0);
  }
}

CQNTechvalue ALinearLoadCalculationHelper::GetAccelerationTorque(const CQNTechvalue& inertia,
                                                                 const CQNTechvalue& acceleration) {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  // Losses add to what the motor must deliver while speeding up the load, hence the division:
  // inertia 2, acceleration 10 and efficiency 0.8 give 25.
  return MakeResult("37", ToChecked(inertia, "69") * ToChecked(acceleration, "85") / efficiency);
}

CQNTechvalue ALinearLoadCalculationHelper::GetDecelerationTorque(const CQNTechvalue& inertia,
                                                                 const CQNTechvalue& acceleration) {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  // While braking, the same losses help the motor, hence the multiplication: inertia 2,
  // acceleration 10 and efficiency 0.8 give 16.
  return MakeResult("37", ToChecked(inertia, "69") * ToChecked(acceleration, "85") * efficiency);
}

// Virtual, so WeightTorqueByLever and LoadInertiaByLever pick up a mechanism's own rule, such as
// the rotating nut's, without knowing about it.
CQNTechvalue ALinearLoadCalculationHelper::GetCounterbalanceMass() {
  if (m_controller == nullptr) return CQNTechvalue("28", 0.0);
  if (IsCounterbalanceByWeight())
    return MakeResult("28", ReadInput("MID_COUNTERBALANCE_MECHANIC_WEIGHT", "28", "28"));
  const CPQCalc shifted = ReadInput("MID_SHIFTED_MASS", "28", "28");
  const CPQCalc percentage = ReadInput("MID_COUNTERBALANCE_MECHANIC", "1", "2");
  // The input is a percentage of the shifted mass: 200 shifted at 50 percent gives a counterweight
  // of 100.
  return MakeResult("28", shifted * percentage / 100.0);
}

// Fallback of 0 for a mechanism that does not override it; LoadInertiaByLever calls this virtually
// to reduce the counterweight.
CQNTechvalue ALinearLoadCalculationHelper::GetMassInertia(const CQNTechvalue& /*mass*/) {
  return CQNTechvalue("1", 0.0);
}

bool ALinearLoadCalculationHelper::IsCounterbalanceByWeight() const {
  if (m_controller == nullptr || m_controller->GetMechanicsController() == nullptr) return false;
  int choice = 0;
  // A failed read counts as percentage mode, just like any choice other than 1.
  return m_controller->GetMechanicsInt(kCounterbalanceChoiceKey, choice) && choice == 1;
}

// ---- Reading and writing ----

CQNTechvalue ALinearLoadCalculationHelper::ReadTechvalue(const char* name, const char* unit) const {
  // Precondition for this and the helpers built on it: the controller is not null.
  return m_controller->GetMechanicsValue(name, unit);
}

// The input is fetched in readUnit and converted to useUnit for the arithmetic, so a slope can be
// read in one angle unit and reach Sin and Cos in another.
CPQCalc ALinearLoadCalculationHelper::ReadInput(const char* name, const char* readUnit,
                                                const char* useUnit) const {
  return ToChecked(ReadTechvalue(name, readUnit), useUnit);
}

CPQCalc ALinearLoadCalculationHelper::ReadMovedMass(const CPhaseTechnicalValues* phase) const {
  return ToChecked(m_controller->GetMovedMass(phase), "28");
}

CQNTechvalue ALinearLoadCalculationHelper::MakeResult(const char* unit, const CPQCalc& value) {
  // An invalid number may still carry the operand of the step before the one that failed.
  return CQNTechvalue(unit, value.m_valid ? value.m_value : 0.0);
}

// NaN is marked invalid here, at the entry to the arithmetic, so that MakeResult can later answer
// 0 instead of passing NaN on.
CPQCalc ALinearLoadCalculationHelper::ToChecked(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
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

CQNTechvalue ALinearLoadCalculationHelper::SpeedByLever(const CQNTechvalue& speed,
                                                        const CPQCalc& lever) const {
  if (m_controller == nullptr) return CQNTechvalue("64", 0.0);
  // The circumference belonging to the lever turns a path speed into revolutions. For a screw of
  // pitch 0.01 the lever is 0.01 / 2π, the 2π cancels, and a speed of 0.5 gives 50.
  return MakeResult("64", ToChecked(speed, "21") / (kTwoPi * lever));
}

CQNTechvalue ALinearLoadCalculationHelper::AccelerationByLever(const CQNTechvalue& acceleration,
                                                               const CPQCalc& lever) const {
  if (m_controller == nullptr) return CQNTechvalue("85", 0.0);
  // No 2π here, because the result is an angular acceleration: 2 at a lever of 0.05 gives 40.
  return MakeResult("85", ToChecked(acceleration, "81") / lever);
}

CQNTechvalue ALinearLoadCalculationHelper::FeedForceTorqueByLever(const CPhaseTechnicalValues* phase,
                                                                  const CPQCalc& lever) const {
  // The phase is tested as well, since its feedForce is read directly below.
  if (m_controller == nullptr || phase == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  return MakeResult("37", ToChecked(phase->feedForce, "33") * lever / efficiency);
}

CQNTechvalue ALinearLoadCalculationHelper::FrictionTorqueByLever(const CPhaseTechnicalValues* phase,
                                                                 const CPQCalc& lever) const {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  const CPQCalc slope = ReadInput("MID_AXIS_SLOPE", "71", "70");
  const CPQCalc factor = ReadInput("MID_FRICTION_FACTOR", "1", "1");
  const CPQCalc force = ReadInput("MID_FRICTION_FORCE", "33", "33");
  const CPQCalc moment = ReadInput("MID_FRICTION_MOMENT", "37", "37");
  const CPQCalc mass = ReadMovedMass(phase);
  // The friction moment already acts on the shaft, so neither lever nor efficiency touches it.
  // With moment 2, force 100, lever 0.05 and efficiency 0.8 the first two terms give 2 + 6.25 =
  // 8.25; the third shrinks with the cosine as the axis steepens.
  return MakeResult("37", moment + force * lever / efficiency +
                              factor * mass * kGravity * slope.Cos() * lever / efficiency);
}

// extraMass is weight that travels with the load but is not part of the moved mass; it enters the
// load term alone.
CQNTechvalue ALinearLoadCalculationHelper::WeightTorqueByLever(const CPhaseTechnicalValues* phase,
                                                               const CPQCalc& lever,
                                                               const CPQCalc& extraMass) {
  if (m_controller == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  const CPQCalc sine = ReadInput("MID_AXIS_SLOPE", "71", "70").Sin();
  const CPQCalc shifted = ReadInput("MID_SHIFTED_MASS", "28", "28");
  // Used as a plain factor on the shifted mass, unlike the counterbalance percentage, which is
  // divided by 100.
  const CPQCalc hydraulic = ReadInput("MID_COUNTERBALANCE_HYDRAULIC", "1", "1");
  const CPQCalc counterweight = ToChecked(GetCounterbalanceMass(), "28");
  const CPQCalc load = (ReadMovedMass(phase) + extraMass) * kGravity * lever * sine / efficiency;
  const CPQCalc balanced = counterweight * kGravity * lever * sine / efficiency;
  const CPQCalc carried = hydraulic * (shifted * kGravity * lever * sine / efficiency);
  // The three terms share the factor g · lever · sine / efficiency, so the masses simply subtract:
  // 100 moved, 40 counterweight and 0.25 · 80 = 20 carried leave 40. The result turns negative
  // when the relief exceeds the load.
  return MakeResult("37", load - balanced - carried);
}

CQNTechvalue ALinearLoadCalculationHelper::MassInertiaByLever(const CQNTechvalue& mass,
                                                              const CPQCalc& lever) {
  // Reads no input, hence no controller test; the lever enters squared, so doubling it quadruples
  // the inertia.
  return MakeResult("69", lever * lever * ToChecked(mass, "28"));
}

CQNTechvalue ALinearLoadCalculationHelper::LoadInertiaByLever(const CPhaseTechnicalValues* phase,
                                                              const CPQCalc& lever,
                                                              const CPQCalc& ownInertia) {
  if (m_controller == nullptr) return CQNTechvalue("69", 0.0);
  // The counterweight relieves the weight torque but still has to be accelerated, so its inertia
  // is added. Hydraulic relief contributes nothing here.
  const CPQCalc counterweight = ToChecked(GetMassInertia(GetCounterbalanceMass()), "69");
  // With lever 0.05, moved mass 200, own inertia 0.1 and a counterweight reduced to 0.1 the sum is
  // 0.5 + 0.1 + 0.1 = 0.7.
  return MakeResult("69", lever * lever * ReadMovedMass(phase) + ownInertia + counterweight);
}
