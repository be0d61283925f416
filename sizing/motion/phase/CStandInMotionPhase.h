// CStandInMotionPhase.h - what the linear and the rotative phase share until the profile editors
// bring their own: the values of one kind, the solver and the linear law's line answers.
#pragma once

#include "motion/phase/AMotionPhase.h"

// The value names and unit ids of one phase kind.
struct MotionPhaseKindNames {
  int kind;
  const char* distance;
  const char* acceleration;
  const char* force;
  const char* additional;
  const char* distanceChecked;
  const char* accelerationChecked;
  const char* timeUnit;
  const char* distanceUnit;
  const char* speedUnit;
  const char* accelerationUnit;
  const char* jerkUnit;
  const char* forceUnit;
  const char* additionalUnit;
};

class CStandInMotionPhase : public AMotionPhase {
public:
  explicit CStandInMotionPhase(const MotionPhaseKindNames& names);
  CStandInMotionPhase(const CStandInMotionPhase& other) = default;

  CQNTechvalue GetEndSpeed() const override;
  CQNTechvalue GetLawAcceleration(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                  const CQNTechvalue* startSpeed, bool slowEnd) const override;
  CQNTechvalue GetAcceleration() const override;
  CQNTechvalue GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const override;
  CQNTechvalue GetAverageSpeed(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                               const CQNTechvalue* startSpeed) const override;
  CQNTechvalue GetSpeedForTMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                               const CQNTechvalue* startSpeed) const override;
  CQNTechvalue GetSpeedForPMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                               const CQNTechvalue* startSpeed) const override;
  CQNTechvalue GetAccelerationForPMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                      const CQNTechvalue* startSpeed) const override;
  CQNTechvalue GetAccelerationForTMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                      const CQNTechvalue* startSpeed) const override;
  [[nodiscard]] bool Calculate(const CQNTechvalue* startSpeed) override;
  int GetKind() const override { return m_names.kind; }
  void WriteToDialog(const CLunexString& dialogVariablesPath) const override;
  void Trace(CLunexStringList& report) const override;
  bool IsDirectionUp() const override { return m_data.GetFlag("ID_DIRECTION_UP"); }
  void GetKinematics(PhaseKinematics& kinematics) const override;

  void SetDistance(const CQNTechvalue* value) { SetKindValue(m_names.distance, value); }
  void SetAcceleration(const CQNTechvalue* value) { SetKindValue(m_names.acceleration, value); }
  void SetEndSpeed(const CQNTechvalue* value) { SetKindValue("ID_END_SPEED", value); }
  void SetJerk(const CQNTechvalue* value) { SetKindValue("ID_JERK", value); }
  // The feed force (linear) or torque (rotative), and the additional mass or inertia.
  void SetLoad(const CQNTechvalue* value) { SetKindValue(m_names.force, value); }
  void SetAdditionalLoad(const CQNTechvalue* value) { SetKindValue(m_names.additional, value); }
  void SetTimeChecked(bool given) { m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(given)); }
  void SetDistanceChecked(bool given) { m_data.AddPlainValue(m_names.distanceChecked, CVariant(given)); }
  void SetSpeedChecked(bool given) { m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(given)); }
  void SetAccelerationChecked(bool given) {
    m_data.AddPlainValue(m_names.accelerationChecked, CVariant(given));
  }
  CQNTechvalue GetDistance() const;

protected:
  const MotionPhaseKindNames& m_names;

private:
  void SetKindValue(const char* name, const CQNTechvalue* value);
  double Value(const char* name, const char* unit) const { return m_data.GetDouble(name, unit); }
  double StartSpeedOf(const CQNTechvalue* startSpeed) const;
};
