// CRotativePhaseTechnicalValues.h - one evaluated phase of a rotary axis's motion profile, as the
// load calculations of a rotating load read it, and the list operations over such records.
//
// The rotary twin of CPhaseTechnicalValues: speeds in "63", angular accelerations in "85", the
// angle in "70", with the inertia and torque the phase adds. The begin and end copies of the
// maximum and effective accelerations are equal when the builder fills a record; a caller that
// evaluates a phase at its start or its end reads the matching copy through EvaluateAtBegin.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"

class CBaseController;
class CSearchReport;

class CRotativePhaseTechnicalValues {
public:
  CQNTechvalue& GetAccelerationMax() { return EvaluateAtBegin ? BeginAccelerationMax : EndAccelerationMax; }
  CQNTechvalue& GetAccelerationEff() { return EvaluateAtBegin ? BeginAccelerationEff : EndAccelerationEff; }
  CQNTechvalue& GetSpeed() { return EvaluateAtBegin ? BeginSpeed : EndSpeed; }
  const CQNTechvalue& GetAccelerationMax() const {
    return EvaluateAtBegin ? BeginAccelerationMax : EndAccelerationMax;
  }
  const CQNTechvalue& GetAccelerationEff() const {
    return EvaluateAtBegin ? BeginAccelerationEff : EndAccelerationEff;
  }
  const CQNTechvalue& GetSpeed() const { return EvaluateAtBegin ? BeginSpeed : EndSpeed; }

  void SetPhaseInfo(const CLunexString& name, const CLunexString& phaseType, bool directionUp,
                    const CLunexString& motionLaw);
  bool IsDirectionUp() const { return PhaseInfo.directionUp; }
  bool IsAccelerationPhase() const { return PhaseInfo.phaseType == "ACCELERATE"; }
  bool IsConstantPhase() const { return PhaseInfo.phaseType == "CONSTANT"; }
  bool IsStarterPhase() const { return PhaseInfo.phaseType == "STARTER"; }
  bool IsBrakePhase() const { return PhaseInfo.phaseType == "BRAKE"; }
  bool IsWaitPhase() const { return PhaseInfo.phaseType == "WAIT"; }
  bool IsOtherPhase() const { return PhaseInfo.phaseType == "OTHER_MOTION"; }

  // The flags, then the labelled values; each line the prefix, the label and the value.
  void Trace(CSearchReport& report, const CLunexString& prefix) const;

  // The law's angular acceleration at the start and the end point of the phase.
  CQNTechvalue AccelerationAtBegin{"85", 0};
  CQNTechvalue AccelerationAtEnd{"85", 0};
  CQNTechvalue BeginAccelerationMax{"85", 0};
  CQNTechvalue BeginAccelerationEff{"85", 0};
  CQNTechvalue EndAccelerationMax{"85", 0};
  CQNTechvalue EndAccelerationEff{"85", 0};
  CQNTechvalue AccelerationForPMax{"85", 0};
  CQNTechvalue AccelerationForTMax{"85", 0};
  CQNTechvalue BeginSpeed{"63", 0};
  CQNTechvalue SpeedForTMax{"63", 0};
  CQNTechvalue SpeedForPMax{"63", 0};
  CQNTechvalue AverageSpeed{"63", 0};
  CQNTechvalue EndSpeed{"63", 0};
  CQNTechvalue Angle{"70", 0};
  CQNTechvalue PhaseTime{"16", 0};
  CQNTechvalue AdditionalInertia{"69", 0};
  CQNTechvalue Torque{"37", 0};
  // An accelerating or braking phase of a shaped law (not linear, not a CAM import).
  bool HigherOrderLaw = false;
  bool EvaluateAtBegin = true;
  CMotionPhaseInfo PhaseInfo;
};

// The list emptied, then one record per rotative phase of the rotative profile page's profile as
// the motor search copies it, each phase evaluated from the time, angle and speed the phases
// before it reach. False for another page and when no record results.
[[nodiscard]] bool BuildRotativePhaseValues(std::vector<CRotativePhaseTechnicalValues>& list,
                                            const CBaseController* page);
// " Motionprofile is detailed.", " Motion Phases:", then per record "  Phase Nr: <n>" and its
// lines with three blanks before them.
void TraceRotativePhaseValues(CSearchReport& report, const std::vector<CRotativePhaseTechnicalValues>& list);
// The largest begin or end, maximum or effective angular acceleration of the list, at least 0,
// in "87".
CQNTechvalue GetMaxAngularAcceleration(const std::vector<CRotativePhaseTechnicalValues>& list);
