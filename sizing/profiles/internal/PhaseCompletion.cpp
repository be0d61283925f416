// PhaseCompletion.cpp - the completion of a phase of either kind through the phase solver.
#include "profiles/internal/PhaseCompletion.h"

#include <sstream>

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "profiles/ProfilesLimits.h"

namespace {

// A working value: 0 in the unit of the stored value it will replace.
CQNTechvalue WorkingValue(const CQNTechvalue* stored, const char* fallbackUnit) {
  return CQNTechvalue(stored != nullptr ? stored->GetUnit() : CLunexString(fallbackUnit), 0);
}

// Types without a travel of their own to calculate: CompletePhaseValues keeps only their time.
bool IsRestingType(const CLunexString& type) {
  return AMotionPhase::IsWaitType(type) || AMotionPhase::IsOtherMotionType(type);
}

}  // namespace

// Works in three steps: the type is first matched to the start speed, then the missing values are
// calculated as that type demands, and finally the results are stored and the type is corrected to
// fit them. Only the solver can cause a false answer.
bool CompletePhaseValues(AMotionPhase& phase, const CQNTechvalue& startSpeed, const char* restingSpeedUnit,
                         const char* caller) {
  // A phase with an imported law is left untouched and counts as complete.
  if (phase.IsCAMImportLaw()) return true;
  const MotionPhaseKindNames& names = GetMotionPhaseKindNames(phase.GetKind());
  const CMotionPhaseData& data = phase.GetData();
  const CQNTechvalue* storedTime = phase.GetTime();
  const CQNTechvalue* storedDistance = data.GetTechvalue(names.distance);
  const CQNTechvalue* storedSpeed = data.GetTechvalue("ID_END_SPEED");
  const CQNTechvalue* storedAcceleration = data.GetTechvalue(names.acceleration);

  // The working values start at 0 and are filled only from values that apply, so an old number
  // that was not given cannot slip into the calculation.
  CQNTechvalue time = WorkingValue(storedTime, names.timeUnit);
  CQNTechvalue endSpeed = WorkingValue(storedSpeed, names.speedUnit);
  CQNTechvalue acceleration = WorkingValue(storedAcceleration, names.accelerationUnit);
  CQNTechvalue distance = WorkingValue(storedDistance, names.distanceUnit);
  bool success = true;

  // The start speed is read twice: in the caller's unit to decide about rest, and in the
  // calculation unit of the kind for the formulas.
  const double restingStart = startSpeed.GetValue(restingSpeedUnit);
  const double u = startSpeed.GetValue(names.speedUnit);
  // A phase cannot rest while the motion arrives with speed, nor run constantly from standstill: a
  // WAIT entered at speed 5 becomes CONSTANT, a CONSTANT entered at 0 becomes WAIT.
  if (IsRestingType(phase.GetPhaseType()) && restingStart != 0) {
    phase.SetPhaseType("CONSTANT");
  } else if (phase.IsConstant() && CompareWithTolerance(kProfileCompareDigits, restingStart, 0) == 0) {
    phase.SetPhaseType("WAIT");
  }

  // Read after the correction above, so the branches below follow the corrected type.
  const CLunexString type = phase.GetPhaseType();
  const bool timeGiven = data.GetFlag("ID_TIME_CHECKED");
  const bool distanceGiven = data.GetFlag(names.distanceChecked);
  if (IsRestingType(type)) {
    // Distance, end speed and acceleration stay at 0 and are stored that way.
    if (storedTime != nullptr) time = *storedTime;
  } else if (AMotionPhase::IsConstantType(type)) {
    // Without acceleration the phase ends as fast as it starts; the speed is converted into the
    // unit of the end speed.
    endSpeed = CQNTechvalue(endSpeed.GetUnit(), startSpeed.GetValue(endSpeed.GetUnit()));
    if (timeGiven) {
      if (storedTime != nullptr) time = *storedTime;
      if (distanceGiven && storedDistance != nullptr) {
        distance = *storedDistance;
      } else {
        // Both factors are in calculation units: time 2 at speed 3 gives distance 6.
        distance = CQNTechvalue(names.distanceUnit, time.GetValue(names.timeUnit) * u);
      }
    } else if (distanceGiven) {
      if (storedDistance != nullptr) distance = *storedDistance;
      // Guards the division: distance 6 at speed 3 gives time 2, while a start speed of 0 or below
      // leaves the stored time in place.
      if (u > 0) {
        time = CQNTechvalue(names.timeUnit, distance.GetValue(names.distanceUnit) / u);
      } else if (storedTime != nullptr) {
        time = *storedTime;
      }
    }
  } else {
    if (timeGiven && storedTime != nullptr) time = *storedTime;
    if (distanceGiven && storedDistance != nullptr) distance = *storedDistance;
    if (data.GetFlag("ID_SPEED_CHECKED") && storedSpeed != nullptr) endSpeed = *storedSpeed;
    if (data.GetFlag(names.accelerationChecked) && storedAcceleration != nullptr) {
      acceleration = *storedAcceleration;
    }
    PhaseKinematics record;
    phase.GetKinematics(record);
    // The record's four numbers are replaced by the working values, so one that was not given
    // enters the solver as 0.
    record.time = time.GetValue(names.timeUnit);
    record.distance = distance.GetValue(names.distanceUnit);
    record.speed = endSpeed.GetValue(names.speedUnit);
    record.acceleration = acceleration.GetValue(names.accelerationUnit);
    const CMotionPhaseTechnicalCalculator solver(phase.GetKind() != 2);
    success = AMotionPhase::IsStarterType(type)
                  ? solver.SolveConstantPhase(record)
                  : solver.SolveAccelerationPhase(record, u, AMotionPhase::IsBrakeType(type));
    // Taken back in calculation units, whatever unit the stored value had, and also after a
    // failure.
    distance = CQNTechvalue(names.distanceUnit, record.distance);
    time = CQNTechvalue(names.timeUnit, record.time);
    endSpeed = CQNTechvalue(names.speedUnit, record.speed);
    acceleration = CQNTechvalue(names.accelerationUnit, record.acceleration);
  }

  // After a failure the phase keeps its former values, but the type corrections below still apply.
  if (success) {
    phase.SetDistance(&distance);
    phase.SetTime(&time);
    phase.SetAcceleration(&acceleration);
    phase.SetEndSpeed(&endSpeed);
  }

  // The corrections judge the working values, also after a rejected solution.
  const double a = acceleration.GetValue(names.accelerationUnit);
  // Asks the phase anew on each call, because its type may have changed in between.
  const auto isFixedType = [&phase] { return phase.IsWait() || phase.IsOtherMotion() || phase.IsStarter(); };
  // The sign decides the type: an ACCELERATE solved with -2 becomes BRAKE.
  if (a < 0 && phase.IsAccelerate()) {
    phase.SetPhaseType("BRAKE");
  } else if (a > 0 && phase.IsBrake()) {
    phase.SetPhaseType("ACCELERATE");
  } else if (CompareWithTolerance(kProfileCompareDigits, a, 0) == 0 && !isFixedType()) {
    phase.SetPhaseType("CONSTANT");
  }
  const double v = endSpeed.GetValue(names.speedUnit);
  // Comes after the sign test and overrides it: equal start and end speed mean CONSTANT, even if
  // BRAKE was just set.
  if (CompareWithTolerance(kProfileCompareDigits, v, u) == 0 && !isFixedType())
    phase.SetPhaseType("CONSTANT");
  if (phase.IsAccelerate() && u > v) phase.SetPhaseType("BRAKE");
  if (phase.IsBrake() && u < v) phase.SetPhaseType("ACCELERATE");
  if (!success) {
    QNLogTrace::GetInstance().GetStream() << caller << ": the given values of phase \"" << phase.GetName()
                                          << "\" admit no motion; its values are kept\n";
  }
  return success;
}

// Nothing is put between label and number, so the label must bring its own separator. Without a
// value the line is the label alone.
CLunexString TracePhaseValueLine(const char* label, const CQNTechvalue* value) {
  std::ostringstream line;
  line << label;
  if (value != nullptr) {
    line << value->GetValue("") << " [" << GetAppText(value->GetUnitText()) << "]";
  }
  return CLunexString(line.str().c_str());
}
