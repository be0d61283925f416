// CRotativeMotionPhase.h - one phase of a rotary axis's motion profile.
//
// The twin of the linear phase for a rotary axis: a stretch of time in which the axis
// accelerates, runs at constant speed, brakes, waits, starts or follows an imported cam table,
// described by angle, time, end speed and angular acceleration, with the processing torque and
// the additional inertia that act meanwhile. All values live in the phase's data block; the
// "_CHECKED" flags say which of time, angle, end speed and angular acceleration the user gave,
// and Calculate completes the others from the start speed the previous phase hands on.
// Formulas read their inputs in the calculation units "16" time, "70" angle, "63" speed, "85"
// angular acceleration, "120" jerk; a stored value keeps the unit it was given in (the end speed
// is created in "65", the angular acceleration in "87"). A braking phase holds a negative
// angular acceleration; the direction of travel is the separate flag ID_DIRECTION_UP.
#pragma once

#include "motion/phase/AMotionPhase.h"

class CRotativeMotionPhase : public AMotionPhase {
public:
  CRotativeMotionPhase();
  CRotativeMotionPhase(const CRotativeMotionPhase& other) = default;

  [[nodiscard]] AMotionPhase* Clone() const override { return new CRotativeMotionPhase(*this); }
  // The held ID_END_SPEED; an empty value when the name is not defined.
  CQNTechvalue GetEndSpeed() const override;
  // The stored angular acceleration for LAW_LINEAR and LAW_CAM_IMPORT; for the shaped laws the
  // law's acceleration magnitude at the slow or the fast end of the phase, in "85".
  CQNTechvalue GetLawAcceleration(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                  const CQNTechvalue* startSpeed, bool slowEnd) const override;
  CQNTechvalue GetAcceleration() const override;
  CQNTechvalue GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const override;
  // The sampled values of the phase (start time "16", start angle "70", start speed "63"; a null
  // value counts as 0), speeds in "63" and angular accelerations in "85".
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
  // Completes the values and corrects the type as the linear phase does; the start speed is
  // compared with rest in "65". A LAW_CAM_IMPORT phase keeps its values: true. False, nothing
  // changed, without a start speed; false, the stored values kept but the type still corrected,
  // when the solver rejects the result.
  [[nodiscard]] bool Calculate(const CQNTechvalue* startSpeed) override;
  int GetKind() const override { return 2; }
  // The phase into the rotative profile page's variables below root; a braking phase's angular
  // acceleration as its magnitude.
  void WriteToDialog(const CLunexString& root) const override;
  void Trace(CLunexStringList& report) const override;
  bool IsDirectionUp() const override { return m_data.GetFlag("ID_DIRECTION_UP"); }
  void GetKinematics(PhaseKinematics& kinematics) const override;

  // The held values; null when the block does not define the name.
  const CQNTechvalue* GetAngle() const { return m_data.GetTechvalue("ID_ANGLE"); }
  const CQNTechvalue* GetAngularAcceleration() const {
    return m_data.GetTechvalue("ID_ANGULAR_ACCELERATION");
  }
  const CQNTechvalue* GetTorque() const { return m_data.GetTechvalue("ID_TORQUE"); }
  const CQNTechvalue* GetAdditionalInertia() const { return m_data.GetTechvalue("ID_ADDITIONAL_INERTIA"); }
  // The held ID_JERK; a shared 0 in "120" for phases stored before the jerk existed.
  const CQNTechvalue& GetJerk() const;
  bool IsAngleChecked() const { return m_data.GetFlag("ID_ANGLE_CHECKED"); }
  bool IsAngularAccelerationChecked() const { return m_data.GetFlag("ID_ANGULAR_ACCELERATION_CHECKED"); }

  // Each stores the number in the value's own unit with that unit; a null value changes nothing.
  void SetAngle(const CQNTechvalue* value) { SetDistance(value); }
  void SetAngularAcceleration(const CQNTechvalue* value) { SetAcceleration(value); }
  void SetTorque(const CQNTechvalue* value) { SetLoad(value); }
  void SetAdditionalInertia(const CQNTechvalue* value) { SetAdditionalLoad(value); }
  void SetAngleChecked(bool given) { SetDistanceChecked(given); }
  void SetAngularAccelerationChecked(bool given) { SetAccelerationChecked(given); }
};
