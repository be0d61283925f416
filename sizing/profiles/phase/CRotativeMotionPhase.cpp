// CRotativeMotionPhase.cpp - the rotative phase's values, its completion, its sampled values and
// its page and trace forms.
#include "profiles/phase/CRotativeMotionPhase.h"

#include <optional>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/calculators/CLineTechnicalCalculator.h"
#include "profiles/internal/PhaseCompletion.h"

namespace {

constexpr const char* kRotativePageVariables = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.";

void WriteRotativePageText(const CLunexString& key, const CLunexString& text) {
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(key, text);
}

void WriteRotativePageValue(const CLunexString& key, const CQNTechvalue* value) {
  // A value the block does not define writes nothing, as the page then has nothing to show.
  (void)WriteTechvalueToStore(value, key);
}

}  // namespace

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

const CQNTechvalue& CRotativeMotionPhase::GetJerk() const {
  static const CQNTechvalue noJerk("120", 0);
  const CQNTechvalue* jerk = m_data.GetTechvalue("ID_JERK");
  return jerk != nullptr ? *jerk : noJerk;
}

CQNTechvalue CRotativeMotionPhase::GetEndSpeed() const {
  const CQNTechvalue* endSpeed = m_data.GetTechvalue("ID_END_SPEED");
  return endSpeed != nullptr ? *endSpeed : CQNTechvalue();
}

CQNTechvalue CRotativeMotionPhase::GetAcceleration() const {
  const CQNTechvalue* acceleration = GetAngularAcceleration();
  return acceleration != nullptr ? *acceleration : CQNTechvalue();
}

void CRotativeMotionPhase::GetKinematics(PhaseKinematics& kinematics) const {
  kinematics.law = GetMotionLaw();
  kinematics.directionUp = IsDirectionUp();
  kinematics.timeChecked = m_data.GetFlag("ID_TIME_CHECKED");
  kinematics.distanceChecked = IsAngleChecked();
  kinematics.speedChecked = m_data.GetFlag("ID_SPEED_CHECKED");
  kinematics.accelerationChecked = IsAngularAccelerationChecked();
  kinematics.time = m_data.GetDouble("ID_TIME", "16");
  kinematics.distance = m_data.GetDouble("ID_ANGLE", "70");
  kinematics.speed = m_data.GetDouble("ID_END_SPEED", "63");
  kinematics.acceleration = m_data.GetDouble("ID_ANGULAR_ACCELERATION", "85");
  kinematics.jerk = GetJerk().GetValue("120");
}

CQNTechvalue CRotativeMotionPhase::GetLawAcceleration(const CQNTechvalue* startTime,
                                                      const CQNTechvalue* startPosition,
                                                      const CQNTechvalue* startSpeed, bool slowEnd) const {
  if (IsClosedFormLaw(GetMotionLaw())) return GetAcceleration();
  const auto boundary = [slowEnd](const CLineTechnicalCalculator& calculator, const PhaseKinematics& record,
                                  double time, double position, double speed, const CLunexString& type) {
    return calculator.GetBoundaryAcceleration(record, time, position, speed, type, slowEnd);
  };
  return SampledPhaseValue(*this, "85", kPeakValuePointCount, startTime, startPosition, startSpeed, boundary);
}

CQNTechvalue CRotativeMotionPhase::GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const {
  const CLunexString law = GetMotionLaw();
  if (IsClosedFormLaw(law)) return GetAcceleration();
  return CQNTechvalue("85", GetLawEffectiveAccelerationFactor(m_data.GetDouble("ID_TIME", "16"),
                                                              m_data.GetDouble("ID_ANGLE", "70"),
                                                              NumberOrZero(startSpeed, "63"), law));
}

CQNTechvalue CRotativeMotionPhase::GetAverageSpeed(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "63", kAverageSpeedPointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAverageSpeed);
}

CQNTechvalue CRotativeMotionPhase::GetSpeedForTMax(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "63", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetSpeedAtMaxTorque);
}

CQNTechvalue CRotativeMotionPhase::GetSpeedForPMax(const CQNTechvalue* startTime,
                                                   const CQNTechvalue* startPosition,
                                                   const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "63", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetSpeedAtMaxPower);
}

CQNTechvalue CRotativeMotionPhase::GetAccelerationForPMax(const CQNTechvalue* startTime,
                                                          const CQNTechvalue* startPosition,
                                                          const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "85", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAccelerationAtMaxPower);
}

CQNTechvalue CRotativeMotionPhase::GetAccelerationForTMax(const CQNTechvalue* startTime,
                                                          const CQNTechvalue* startPosition,
                                                          const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "85", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAccelerationAtMaxTorque);
}

bool CRotativeMotionPhase::Calculate(const CQNTechvalue* startSpeed) {
  if (startSpeed == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "CRotativeMotionPhase::Calculate(): no start speed\n";
    return false;
  }
  return CompletePhaseValues(*this, *startSpeed, "65", "CRotativeMotionPhase::Calculate()");
}

void CRotativeMotionPhase::WriteToDialog(const CLunexString& root) const {
  const CLunexString base =
      root.IsEmpty() ? CLunexString(kRotativePageVariables) : root + "." + kRotativePageVariables;
  WriteRotativePageText(base + "DIRECTION", IsDirectionUp() ? "UP" : "DOWN");
  WriteRotativePageText(base + "NAME", GetName());
  WriteRotativePageText(base + "PHASETYPE", GetPhaseType());
  WriteRotativePageText(base + "MOTION_LAW", GetMotionLaw());
  WriteRotativePageValue(base + "TORQUE", GetTorque());
  WriteRotativePageValue(base + "ADDITIONAL_INERTIA", GetAdditionalInertia());

  const auto writeGiven = [&base](const char* key, const char* checkedKey, bool given,
                                  const CQNTechvalue* value) {
    if (given) {
      WriteRotativePageValue(base + key, value);
      WriteRotativePageText(base + checkedKey, "true");
    } else {
      WriteRotativePageText(base + key, "0");
      WriteRotativePageText(base + checkedKey, "false");
    }
  };
  writeGiven("TIME", "TIME_CHECKED", m_data.GetFlag("ID_TIME_CHECKED"), GetTime());
  writeGiven("ANGLE", "ANGLE_CHECKED", IsAngleChecked(), GetAngle());
  writeGiven("SPEED", "ENDSPEED_CHECKED", m_data.GetFlag("ID_SPEED_CHECKED"),
             m_data.GetTechvalue("ID_END_SPEED"));
  // The page shows a braking phase's angular acceleration as a magnitude.
  std::optional<CQNTechvalue> shownAcceleration;
  if (GetAngularAcceleration() != nullptr) {
    shownAcceleration = *GetAngularAcceleration();
    if (IsBrake()) shownAcceleration->SetValue(-shownAcceleration->GetValue(""));
  }
  writeGiven("ANGULAR_ACCELERATION", "ANGULAR_ACCELERATION_CHECKED", IsAngularAccelerationChecked(),
             shownAcceleration ? &*shownAcceleration : nullptr);
}

void CRotativeMotionPhase::Trace(CLunexStringList& report) const {
  // Adding to a list always succeeds.
  (void)report.Add(CLunexString(" Phase Type: ") + GetPhaseType() +
                   (IsDirectionUp() ? " (direction up) " : " (direction down) "));
  (void)report.Add(TracePhaseValueLine("\tTime: ", GetTime()));
  (void)report.Add(TracePhaseValueLine("\tAngle: ", GetAngle()));
  (void)report.Add(TracePhaseValueLine("\tEnd Speed: ", m_data.GetTechvalue("ID_END_SPEED")));
  (void)report.Add(TracePhaseValueLine("\tAngular Acceleration: ", GetAngularAcceleration()));
  (void)report.Add(TracePhaseValueLine("\tJerk: ", &GetJerk()));
  (void)report.Add(TracePhaseValueLine("\tTorque: ", GetTorque()));
  (void)report.Add(TracePhaseValueLine("\tAdditional Inertia: ", GetAdditionalInertia()));
  (void)report.Add("");
}
