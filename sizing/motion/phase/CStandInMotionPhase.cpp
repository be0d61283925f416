// CStandInMotionPhase.cpp - the shared values and answers of the stand-in linear and rotative phases.
#include "motion/phase/CStandInMotionPhase.h"

#include <cmath>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"

// Holds the kinematic and load values of one phase kind and answers questions about speed and
// acceleration from them. The constructor defines the values under the names and units of the kind
// table, the setters inherited from AMotionPhase fill them, and Calculate() passes them through
// the solver and stores the completed numbers. The getters read what is stored at that moment, so
// derived answers such as the effective acceleration reflect the solved phase only after
// Calculate() has run. Start speeds are not stored; the caller passes them to each call that needs
// one.
CStandInMotionPhase::CStandInMotionPhase(const MotionPhaseKindNames& names) : m_names(names) {
  m_data.AddTechvalue(names.distance, new CQNTechvalue(names.distanceUnit, 0));
  m_data.AddTechvalue(names.acceleration, new CQNTechvalue(names.accelerationUnit, 0));
  m_data.AddTechvalue("ID_JERK", new CQNTechvalue(names.jerkUnit, 0));
  m_data.AddTechvalue("ID_END_SPEED", new CQNTechvalue(names.speedUnit, 0));
  m_data.AddTechvalue(names.force, new CQNTechvalue(names.forceUnit, 0));
  m_data.AddTechvalue(names.additional, new CQNTechvalue(names.additionalUnit, 0));
  m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(false));
  m_data.AddPlainValue(names.distanceChecked, CVariant(false));
  m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(false));
  m_data.AddPlainValue(names.accelerationChecked, CVariant(false));
}

// Converts to the kind's speed unit, so the result can be combined directly with the stored end
// speed; a null start speed counts as standing still.
double CStandInMotionPhase::StartSpeedOf(const CQNTechvalue* startSpeed) const {
  return startSpeed != nullptr ? startSpeed->GetValue(m_names.speedUnit) : 0;
}

CQNTechvalue CStandInMotionPhase::GetEndSpeed() const {
  return CQNTechvalue(m_names.speedUnit, Value("ID_END_SPEED", m_names.speedUnit));
}

CQNTechvalue CStandInMotionPhase::GetAcceleration() const {
  return CQNTechvalue(m_names.accelerationUnit, Value(m_names.acceleration, m_names.accelerationUnit));
}

CQNTechvalue CStandInMotionPhase::GetDistance() const {
  return CQNTechvalue(m_names.distanceUnit, Value(m_names.distance, m_names.distanceUnit));
}

// Time, position, start speed and the choice of end are ignored, because the stored acceleration
// is taken as constant over the phase. Abs() works on the returned copy, so the stored value keeps
// its sign.
CQNTechvalue CStandInMotionPhase::GetLawAcceleration(const CQNTechvalue*, const CQNTechvalue*,
                                                     const CQNTechvalue*, bool) const {
  CQNTechvalue acceleration = GetAcceleration();
  acceleration.Abs();
  return acceleration;
}

CQNTechvalue CStandInMotionPhase::GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const {
  const CLunexString law = GetMotionLaw();
  if (IsClosedFormLaw(law)) return GetAcceleration();
  // Time and distance come from the block, only the start speed from the caller. With
  // LAW_POLYNOM_3, time 2, distance 4 and start speed 0 the mean acceleration is 2 * 4 / 4 = 2 and
  // the result 2 * sqrt(0.75), about 1.73; with start speed 4 it is about -1.73, so braking keeps
  // a negative sign. Time 0 or an unknown law gives 0.
  const double effective = GetLawEffectiveAccelerationFactor(Value("ID_TIME", m_names.timeUnit),
                                                             Value(m_names.distance, m_names.distanceUnit),
                                                             StartSpeedOf(startSpeed), law);
  return CQNTechvalue(m_names.accelerationUnit, effective);
}

CQNTechvalue CStandInMotionPhase::GetAverageSpeed(const CQNTechvalue*, const CQNTechvalue*,
                                                  const CQNTechvalue* startSpeed) const {
  const double endSpeed = Value("ID_END_SPEED", m_names.speedUnit);
  // Speed changes linearly while accelerating or braking, so the mean of both ends is exact: from
  // 2 to 6 gives 4. The other phase types answer the end speed, here 6, and ignore the start
  // speed.
  const double mean = IsAccelerate() || IsBrake() ? (StartSpeedOf(startSpeed) + endSpeed) / 2 : endSpeed;
  return CQNTechvalue(m_names.speedUnit, mean);
}

// Under constant acceleration torque and power peak where the speed is highest: at the end of an
// accelerating, at the start of a braking phase.
CQNTechvalue CStandInMotionPhase::GetSpeedForTMax(const CQNTechvalue*, const CQNTechvalue*,
                                                  const CQNTechvalue* startSpeed) const {
  if (IsBrake()) return CQNTechvalue(m_names.speedUnit, StartSpeedOf(startSpeed));
  return GetEndSpeed();
}

CQNTechvalue CStandInMotionPhase::GetSpeedForPMax(const CQNTechvalue* startTime,
                                                  const CQNTechvalue* startPosition,
                                                  const CQNTechvalue* startSpeed) const {
  return GetSpeedForTMax(startTime, startPosition, startSpeed);
}

// The stored acceleration is returned with its sign, unlike the magnitude from
// GetLawAcceleration().
CQNTechvalue CStandInMotionPhase::GetAccelerationForPMax(const CQNTechvalue*, const CQNTechvalue*,
                                                         const CQNTechvalue*) const {
  return GetAcceleration();
}

CQNTechvalue CStandInMotionPhase::GetAccelerationForTMax(const CQNTechvalue*, const CQNTechvalue*,
                                                         const CQNTechvalue*) const {
  return GetAcceleration();
}

// Every number is read in the kind's own unit, because the structure carries bare doubles without
// units. A flag that is not held arrives as false.
void CStandInMotionPhase::GetKinematics(PhaseKinematics& kinematics) const {
  kinematics.law = GetMotionLaw();
  kinematics.directionUp = IsDirectionUp();
  kinematics.timeChecked = m_data.GetFlag("ID_TIME_CHECKED");
  kinematics.distanceChecked = m_data.GetFlag(m_names.distanceChecked);
  kinematics.speedChecked = m_data.GetFlag("ID_SPEED_CHECKED");
  kinematics.accelerationChecked = m_data.GetFlag(m_names.accelerationChecked);
  kinematics.time = Value("ID_TIME", m_names.timeUnit);
  kinematics.distance = Value(m_names.distance, m_names.distanceUnit);
  kinematics.speed = Value("ID_END_SPEED", m_names.speedUnit);
  kinematics.acceleration = Value(m_names.acceleration, m_names.accelerationUnit);
  kinematics.jerk = Value("ID_JERK", m_names.jerkUnit);
}

bool CStandInMotionPhase::Calculate(const CQNTechvalue* startSpeed) {
  // The solver works on this local copy, so the block is untouched until the results are written
  // back below.
  PhaseKinematics kinematics;
  GetKinematics(kinematics);
  const CMotionPhaseTechnicalCalculator calculator(m_names.kind == 1);
  // STARTER is solved like an accelerating phase; only BRAKE sets the braking argument. The
  // remaining types go to the constant solver, which gets no start speed.
  const bool accepted =
      IsAccelerate() || IsBrake() || IsStarter()
          ? calculator.SolveAccelerationPhase(kinematics, StartSpeedOf(startSpeed), IsBrake())
          : calculator.SolveConstantPhase(kinematics);
  // The numbers are written back even when the solver rejected them, so a caller must look at the
  // result before using the phase. They are stored in the kind's units, replacing any other unit a
  // setter left there. Jerk and the given flags are not written back.
  m_data.SetDouble("ID_TIME", kinematics.time, m_names.timeUnit);
  m_data.SetDouble(m_names.distance, kinematics.distance, m_names.distanceUnit);
  m_data.SetDouble("ID_END_SPEED", kinematics.speed, m_names.speedUnit);
  m_data.SetDouble(m_names.acceleration, kinematics.acceleration, m_names.accelerationUnit);
  return accepted;
}

void CStandInMotionPhase::WriteToDialog(const CLunexString& dialogVariablesPath) const {
  for (const CLunexString& name : m_data.GetNames()) {
    m_data.WriteStringToStore(dialogVariablesPath, name, name);
  }
}

// Adds one line per held value in the block's order. The list is not cleared first, so several
// phases can report into the same one.
void CStandInMotionPhase::Trace(CLunexStringList& report) const {
  // Adding to a list always succeeds.
  for (const CLunexString& name : m_data.GetNames()) (void)report.Add(name + ": " + m_data.GetString(name));
}
