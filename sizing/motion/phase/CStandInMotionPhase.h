// CStandInMotionPhase.h - what the linear and the rotative phase share until the profile editors
// bring their own: the values of one kind, the solver and the linear law's line answers.
#pragma once

#include "motion/phase/AMotionPhase.h"
#include "motion/phase/MotionPhaseKindNames.h"

// Implements the AMotionPhase contract once for both axis kinds, with the kind table passed to the
// constructor deciding names, units and the answer of GetKind(). A derived class therefore needs
// to supply only the table and Clone(). The values themselves sit in the inherited data block, and
// the law-dependent getters treat the acceleration as constant except for
// GetEffectiveAcceleration().
class CStandInMotionPhase : public AMotionPhase {
public:
  explicit CStandInMotionPhase(const MotionPhaseKindNames& names);
  // The copy gets its own data block but refers to the same kind table.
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
  // True for a new phase, since the AMotionPhase constructor sets the flag.
  bool IsDirectionUp() const override { return m_data.GetFlag("ID_DIRECTION_UP"); }
  void GetKinematics(PhaseKinematics& kinematics) const override;

  // Not part of the AMotionPhase contract, so it can be called only through this class or one
  // derived from it; for a rotative phase it answers the angle.
  CQNTechvalue GetDistance() const;

protected:
  // Held by reference, so the table given to the constructor must outlive the phase; those from
  // GetMotionPhaseKindNames() last as long as the program.
  const MotionPhaseKindNames& m_names;

private:
  double Value(const char* name, const char* unit) const { return m_data.GetDouble(name, unit); }
  double StartSpeedOf(const CQNTechvalue* startSpeed) const;
};
