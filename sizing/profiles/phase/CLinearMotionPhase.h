// CLinearMotionPhase.h - one phase of a linear axis's motion profile.
//
// A stretch of time in which the axis accelerates, runs at constant speed, brakes, waits,
// starts or follows an imported cam table, described by distance, time, end speed, acceleration
// and jerk, with the feed force and additional mass that act meanwhile. All values live in the
// phase's data block; the flags whose names end in "_CHECKED" say which of time, distance, end
// speed and acceleration the user gave, and Calculate completes the others from the start speed
// that the previous phase hands on. Formulas read their inputs in the calculation units "16"
// time, "3" distance, "20" speed, "81" acceleration, "61" jerk; a stored value keeps the unit it
// was given in. A braking phase holds a negative acceleration; the direction of travel is the
// separate flag ID_DIRECTION_UP.
#pragma once

#include <memory>
#include <vector>

#include "motion/curves/APhasePointsCalculator.h"
#include "motion/phase/AMotionPhase.h"

class CLinearMotionPhase : public AMotionPhase {
public:
  CLinearMotionPhase();
  CLinearMotionPhase(const CLinearMotionPhase& other) = default;

  [[nodiscard]] AMotionPhase* Clone() const override { return new CLinearMotionPhase(*this); }
  // The held ID_END_SPEED; an empty value when the name is not defined.
  CQNTechvalue GetEndSpeed() const override;
  // The stored acceleration for LAW_LINEAR and LAW_CAM_IMPORT; for the shaped laws the law's
  // acceleration magnitude at the slow or the fast end of the phase, in "81".
  CQNTechvalue GetLawAcceleration(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                  const CQNTechvalue* startSpeed, bool slowEnd) const override;
  CQNTechvalue GetAcceleration() const override;
  CQNTechvalue GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const override;
  // The sampled values of the phase (start time "16", start position "3", start speed "20"; a
  // null value counts as 0), speeds in "20" and accelerations in "81".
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
  // Completes the values from the given ones and the start speed and corrects the phase type
  // where the result contradicts it (an ACCELERATE that slows down becomes BRAKE, a ramp without
  // acceleration CONSTANT, a WAIT in motion CONSTANT, a CONSTANT at rest WAIT). A LAW_CAM_IMPORT
  // phase keeps its values: true. False, nothing changed, without a start speed; false, the
  // stored values kept but the type still corrected, when the solver rejects the result.
  [[nodiscard]] bool Calculate(const CQNTechvalue* startSpeed) override;
  int GetKind() const override { return 1; }
  // The phase into the linear profile page's variables below root.
  void WriteToDialog(const CLunexString& root) const override;
  void Trace(CLunexStringList& report) const override;
  bool IsDirectionUp() const override { return m_data.GetFlag("ID_DIRECTION_UP"); }
  void GetKinematics(PhaseKinematics& kinematics) const override;

  // The held values; null when the block does not define the name. These read any block of the
  // linear names, so the linear assistants use them on their own blocks too.
  static const CQNTechvalue* GetAccelerationValue(const CMotionPhaseData& data);
  static const CQNTechvalue* GetDistance(const CMotionPhaseData& data);
  static const CQNTechvalue* GetAdditionalMass(const CMotionPhaseData& data);
  static const CQNTechvalue* GetFeedForce(const CMotionPhaseData& data);
  const CQNTechvalue* GetAccelerationValue() const { return GetAccelerationValue(m_data); }
  const CQNTechvalue* GetDistance() const { return GetDistance(m_data); }
  const CQNTechvalue* GetAdditionalMass() const { return GetAdditionalMass(m_data); }
  const CQNTechvalue* GetFeedForce() const { return GetFeedForce(m_data); }
  // The held ID_JERK; a shared 0 in "61" for phases stored before the jerk existed.
  const CQNTechvalue& GetJerk() const;
  void SetFeedForce(const CQNTechvalue* value) { SetLoad(value); }
  void SetAdditionalMass(const CQNTechvalue* value) { SetAdditionalLoad(value); }

  // Appends (time, ±speed) points of the phase when its acceleration is built up and down with
  // the jerk ("61"), from startTime ("16") and startSpeed ("20"), and advances startTime by the
  // phase. Nothing when a value is missing or the jerk leaves no such motion.
  void AddJerkLimitedSpeedPoints(const CQNTechvalue* jerk, CurvePoints& points, CQNTechvalue* startTime,
                                 const CQNTechvalue* startSpeed) const;
  // The same for (time, position) points from startPosition ("3"), which is advanced too.
  void AddJerkLimitedPositionPoints(const CQNTechvalue* jerk, CurvePoints& points, CQNTechvalue* startTime,
                                    CQNTechvalue* startPosition, const CQNTechvalue* startSpeed) const;

  // The span between the lowest and the highest position the linear phases of the list reach
  // from 0, in the application's default length unit; 0 without linear phases.
  static CQNTechvalue GetEffectiveTravel(const std::vector<std::unique_ptr<AMotionPhase>>& phases);
};
