// CRotativeMotionPhase.cpp - the rotative phase's values, its completion, its sampled values and
// its page and trace forms.
#include "profiles/phase/CRotativeMotionPhase.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "profiles/internal/PhaseCompletion.h"
#include "profiles/internal/PhaseKindForms.h"

namespace {

// Holds one stretch of a rotary axis's movement as named values and serves them to the solver, the
// page and the trace. Its methods pass the phase to the same helpers as the linear phase; what
// differs are the value names, the units, the page keys and the labels defined here. Values are
// set up by the constructor and completed by Calculate, which needs the speed at which the
// preceding phase ended. The law, sampling and output methods then read that completed state, so
// they belong after it.
constexpr PhasePageKeys kRotativePageKeys = {"DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.",
                                             "TORQUE",
                                             "ADDITIONAL_INERTIA",
                                             "ANGLE",
                                             "ANGLE_CHECKED",
                                             "ANGULAR_ACCELERATION",
                                             "ANGULAR_ACCELERATION_CHECKED"};

// Matched by position: angle, angular acceleration, torque, inertia. The page keys above run in
// another order, with torque and inertia first, so the two lists cannot be aligned by copying.
constexpr PhaseTraceLabels kRotativeTraceLabels = {
    "\tAngle: ", "\tAngular Acceleration: ", "\tTorque: ", "\tAdditional Inertia: "};

}  // namespace

// Time and angle begin as the given values, which leaves end speed and angular acceleration to
// Calculate. The units chosen here are those in which the values are held, not those of the
// formulas, so code that reads a number from the block has to name the unit it wants.
CRotativeMotionPhase::CRotativeMotionPhase() {
  m_data.AddTechvalue("ID_ANGLE", new CQNTechvalue("70", 0));
  m_data.AddTechvalue("ID_ANGULAR_ACCELERATION", new CQNTechvalue("87", 0));
  m_data.AddTechvalue("ID_END_SPEED", new CQNTechvalue("65", 0));
  m_data.AddTechvalue("ID_TORQUE", new CQNTechvalue("37", 0));
  m_data.AddTechvalue("ID_ADDITIONAL_INERTIA", new CQNTechvalue("69", 0));
  m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(true));
  m_data.AddPlainValue("ID_ANGLE_CHECKED", CVariant(true));
  m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(false));
  m_data.AddPlainValue("ID_ANGULAR_ACCELERATION_CHECKED", CVariant(false));
  m_data.AddTechvalue("ID_JERK", new CQNTechvalue("120", 0));
}

// Returning a reference to a static 0 lets Trace and other callers use the jerk without a null
// check. The reference to a held jerk is good only while that value stays in the block.
const CQNTechvalue& CRotativeMotionPhase::GetJerk() const {
  static const CQNTechvalue noJerk("120", 0);
  const CQNTechvalue* jerk = m_data.GetTechvalue("ID_JERK");
  return jerk != nullptr ? *jerk : noJerk;
}

CQNTechvalue CRotativeMotionPhase::GetEndSpeed() const { return GetHeldValueOrEmpty(*this, "ID_END_SPEED"); }

// Reads the angular value under its own name, so code that knows only the base class gets the
// acceleration of either kind through one call. The result is a copy, and it is empty when the
// name is missing.
CQNTechvalue CRotativeMotionPhase::GetAcceleration() const {
  const CQNTechvalue* acceleration = GetAngularAcceleration();
  return acceleration != nullptr ? *acceleration : CQNTechvalue();
}

void CRotativeMotionPhase::GetKinematics(PhaseKinematics& kinematics) const {
  ReadKindKinematics(*this, kinematics);
}

CQNTechvalue CRotativeMotionPhase::GetLawAcceleration(const CQNTechvalue* startTime,
                                                      const CQNTechvalue* startPosition,
                                                      const CQNTechvalue* startSpeed, bool slowEnd) const {
  return GetKindLawAcceleration(*this, startTime, startPosition, startSpeed, slowEnd);
}

CQNTechvalue CRotativeMotionPhase::GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const {
  return GetKindEffectiveAcceleration(*this, startSpeed);
}

// Here and in the next four methods the ESampledPhaseValue alone decides what comes back. TMax
// pairs with the maximum torque and PMax with the maximum power; a mix-up would go unnoticed by
// the compiler.
CQNTechvalue CRotativeMotionPhase::GetAverageSpeed(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AverageSpeed, startTime, startPosition, startSpeed);
}

CQNTechvalue CRotativeMotionPhase::GetSpeedForTMax(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::SpeedAtMaxTorque, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CRotativeMotionPhase::GetSpeedForPMax(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::SpeedAtMaxPower, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CRotativeMotionPhase::GetAccelerationForPMax(const CQNTechvalue* startTime,
                                                          const CQNTechvalue* startPosition,
                                                          const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AccelerationAtMaxPower, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CRotativeMotionPhase::GetAccelerationForTMax(const CQNTechvalue* startTime,
                                                          const CQNTechvalue* startPosition,
                                                          const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AccelerationAtMaxTorque, startTime, startPosition,
                             startSpeed);
}

// A missing start speed is logged and refused before the pointer is dereferenced. A start speed of
// 0 is a different case and goes through to the completion.
bool CRotativeMotionPhase::Calculate(const CQNTechvalue* startSpeed) {
  if (startSpeed == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "CRotativeMotionPhase::Calculate(): no start speed\n";
    return false;
  }
  // The "65" passed here is also the unit in which the constructor creates ID_END_SPEED, so a
  // speed handed on by an earlier phase is judged in the unit it is normally held in. Keep the two
  // together when either changes.
  return CompletePhaseValues(*this, *startSpeed, "65", "CRotativeMotionPhase::Calculate()");
}

void CRotativeMotionPhase::WriteToDialog(const CLunexString& root) const {
  WritePhaseToPage(*this, kRotativePageKeys, root);
}

// The jerk is passed separately, through GetJerk, so a block without ID_JERK still traces a 0 in
// "120".
void CRotativeMotionPhase::Trace(CLunexStringList& report) const {
  TracePhaseValues(*this, kRotativeTraceLabels, GetJerk(), report);
}
