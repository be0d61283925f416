// CPhaseTechnicalValues.h - the record of one phase's technical values that the motor search
// reads, and the description of the phase it came from.
//
// Speeds, distance and time are magnitudes; the direction is in the info. The accelerations of
// the begin and end carry the sign of the phase's stored acceleration, negative when braking.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class CSearchReport;

class CMotionPhaseInfo {
public:
  // Translated type, " / ", translated "direction up" or "direction down", and "&#10;" with the
  // name when there is one.
  CLunexString GetTypeDirectionNameText() const;
  // The translated law.
  CLunexString GetLawText() const;

  CLunexString name;
  bool directionUp = true;
  CLunexString phaseType = "OTHER_MOTION";
  CLunexString motionLaw = "LAW_LINEAR";
};

class CPhaseTechnicalValues {
public:
  const CQNTechvalue& GetEvaluationSpeed() const { return evaluateAtBegin ? speedBegin : speedEnd; }
  void SetEvaluateAtBegin(bool atBegin) { evaluateAtBegin = atBegin; }
  void SetPhaseInfo(const CLunexString& name, const CLunexString& type, bool up, const CLunexString& law);
  bool IsAccelerationPhase() const { return info.phaseType == "ACCELERATE"; }
  bool IsStarterPhase() const { return info.phaseType == "STARTER"; }
  bool IsBrakePhase() const { return info.phaseType == "BRAKE"; }
  bool IsWaitPhase() const { return info.phaseType == "WAIT"; }
  bool IsOtherPhase() const { return info.phaseType == "OTHER_MOTION"; }
  bool IsConstantPhase() const { return info.phaseType == "CONSTANT"; }
  // One line per flag and per labelled value, each indent + label + value.
  void Trace(CSearchReport& report, const CLunexString& indent) const;

  CQNTechvalue lawAccelerationSlowEnd{"81", 0};
  CQNTechvalue lawAccelerationFastEnd{"81", 0};
  CQNTechvalue maxAccelerationBegin{"81", 0};
  CQNTechvalue effAccelerationBegin{"81", 0};
  CQNTechvalue maxAccelerationEnd{"81", 0};
  CQNTechvalue effAccelerationEnd{"81", 0};
  CQNTechvalue accelerationForPMax{"81", 0};
  CQNTechvalue speedBegin{"20", 0};
  CQNTechvalue speedForTMax{"20", 0};
  CQNTechvalue accelerationForTMax{"81", 0};
  CQNTechvalue speedForPMax{"20", 0};
  CQNTechvalue averageSpeed{"20", 0};
  CQNTechvalue speedEnd{"20", 0};
  CQNTechvalue distance{"3", 0};
  CQNTechvalue phaseTime{"16", 0};
  CQNTechvalue additionalMass{"28", 0};
  CQNTechvalue feedForce{"33", 0};
  bool higherOrderLaw = false;
  // Set by the motor search: whether the phase is judged at its start speed.
  bool evaluateAtBegin = true;
  CMotionPhaseInfo info;
};
