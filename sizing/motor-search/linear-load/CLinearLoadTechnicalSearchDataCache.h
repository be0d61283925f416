// CLinearLoadTechnicalSearchDataCache.h - what one motor adds to a linear load: the resulting
// motor torques of every phase with the motor's and its brake's own inertia, and the largest
// and effective torques of the cycle.
//
// The resulting torques are magnitudes; each begin, end and maximum-power torque has a flag that
// is true when its signed value was not negative (the motor drives) and false when it brakes.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CLinearLoadTechnicalSearchDataCachePhaseData {
public:
  CLinearLoadTechnicalSearchDataCachePhaseData() = default;
  CLinearLoadTechnicalSearchDataCachePhaseData(const CLinearLoadTechnicalSearchDataCachePhaseData&) = default;
  CLinearLoadTechnicalSearchDataCachePhaseData& operator=(
      const CLinearLoadTechnicalSearchDataCachePhaseData&) = default;
  virtual ~CLinearLoadTechnicalSearchDataCachePhaseData() = default;

  // The resulting torques, the phase time and the five flags; the point torques of a
  // higher-order law and the motor's own torques take no part.
  bool IsEqual(const CLinearLoadTechnicalSearchDataCachePhaseData& other) const;
  // One line each: the prefix, the label and the value with its unit.
  void Trace(const CLunexString& prefix, CSearchReport& report) const;

  // Higher-order laws only: the torques with the accelerations at the begin and end point, and
  // the end point's torque with the maximum acceleration.
  CQNTechvalue mResultPointBegin{"37", 0};
  CQNTechvalue mResultMaxAccEnd{"37", 0};
  CQNTechvalue mResultPointEnd{"37", 0};
  CQNTechvalue mResultMaxBegin{"37", 0};
  CQNTechvalue mResultMaxEnd{"37", 0};
  CQNTechvalue mResultEffBegin{"37", 0};
  CQNTechvalue mResultEffEnd{"37", 0};
  CQNTechvalue mResultForPMax{"37", 0};
  CQNTechvalue mMotorAccMax{"37", 0};
  CQNTechvalue mMotorAccEff{"37", 0};
  CQNTechvalue mMotorDecMax{"37", 0};
  CQNTechvalue mMotorDecEff{"37", 0};
  CQNTechvalue phaseTime{"16", 0};
  bool positiveForPMax = true;
  bool positiveMaxBegin = true;
  bool positiveEffBegin = true;
  bool positiveMaxEnd = true;
  bool positiveEffEnd = true;
};

class CLinearLoadTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CLinearLoadTechnicalSearchDataCache() = default;
  CLinearLoadTechnicalSearchDataCache(const CLinearLoadTechnicalSearchDataCache&) = default;

  [[nodiscard]] CLinearLoadTechnicalSearchDataCache* Clone() const override;
  // One line per cycle value, from "MEff :" to "Max. InertiaFactor :", each after the prefix.
  void Trace(const CLunexString& prefix, CSearchReport& report) const override;
  // The other is a linear-load cache with pairwise equal phase records and equal values.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& GetPhases() { return phases; }
  const std::vector<CLinearLoadTechnicalSearchDataCachePhaseData>& GetPhases() const { return phases; }
  // Appends a default record and answers it.
  CLinearLoadTechnicalSearchDataCachePhaseData& AddPhase() { return phases.emplace_back(); }

  std::vector<CLinearLoadTechnicalSearchDataCachePhaseData> phases;
  // Largest motor torque with the maximum accelerations over all phases.
  CQNTechvalue mMax{"37", 0};
  // Root-mean-square motor torque of the cycle.
  CQNTechvalue mEff{"37", 0};
  CQNTechvalue maxMAcc{"37", 0};
  CQNTechvalue maxMDec{"37", 0};
  // Largest weight torque: what a holding brake must hold.
  CQNTechvalue maxMW{"37", 0};
  CQNTechvalue maxMFrict{"37", 0};
  CQNTechvalue maxMForce{"37", 0};
  // Inertia of the motor's holding brake.
  CQNTechvalue jBr{"69", 0};
  // Largest load inertia divided by motor plus brake inertia.
  CQNTechvalue maxInertiaFactor{"1", 0};
};
