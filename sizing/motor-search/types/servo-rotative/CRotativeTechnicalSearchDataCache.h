// CRotativeTechnicalSearchDataCache.h - what one motor adds to the loads of a rotating load: the
// resulting motor torque of every phase and the torques and inertia ratio of the cycle.
//
// Resulting torques are magnitudes; each point's flag is true when its signed value was not
// negative (the motor drives).
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CRotativeTechnicalSearchDataCachePhaseData {
public:
  // The points of ResultFlags.
  enum EResultPoint { kMaxBegin, kEffBegin, kMaxEnd, kEffEnd, kForPMax, kResultPointCount };

  CRotativeTechnicalSearchDataCachePhaseData() = default;
  CRotativeTechnicalSearchDataCachePhaseData(const CRotativeTechnicalSearchDataCachePhaseData&) = default;
  CRotativeTechnicalSearchDataCachePhaseData& operator=(const CRotativeTechnicalSearchDataCachePhaseData&) =
      default;
  virtual ~CRotativeTechnicalSearchDataCachePhaseData() = default;

  // The five traced torques, PhaseTime and the five flags.
  bool IsEqual(const CRotativeTechnicalSearchDataCachePhaseData& other) const;
  void Trace(const CLunexString& prefix, CSearchReport& report) const;

  // The results at the law's start and end point of a higher-order phase, and with its effective
  // acceleration.
  CQNTechvalue MResultLawBegin{"37", 0};
  CQNTechvalue MResultLawEff{"37", 0};
  CQNTechvalue MResultLawEnd{"37", 0};
  CQNTechvalue MResultMaxBegin{"37", 0};
  CQNTechvalue MResultEffBegin{"37", 0};
  CQNTechvalue MResultMaxEnd{"37", 0};
  CQNTechvalue MResultEffEnd{"37", 0};
  CQNTechvalue MResultForPMax{"37", 0};
  // The torques that accelerate the motor's rotor and holding brake.
  CQNTechvalue MMotorAccMaxBegin{"37", 0};
  CQNTechvalue MMotorAccEffBegin{"37", 0};
  CQNTechvalue MMotorAccMaxEnd{"37", 0};
  CQNTechvalue MMotorAccEffEnd{"37", 0};
  CQNTechvalue PhaseTime{"16", 0};
  bool ResultFlags[kResultPointCount] = {true, true, true, true, true};
};

class CRotativeTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CRotativeTechnicalSearchDataCache() = default;
  CRotativeTechnicalSearchDataCache(const CRotativeTechnicalSearchDataCache&) = default;

  [[nodiscard]] CRotativeTechnicalSearchDataCache* Clone() const override;
  // "MEff :", "MaxMAcc :", "MaxMDec :", "MMax :", each after the prefix.
  void Trace(const CLunexString& prefix, CSearchReport& report) const override;
  // The other is a rotative cache with equal phases, torques, brake inertia and inertia ratio.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  // Appends a record with every value 0 and every flag true and answers it.
  CRotativeTechnicalSearchDataCachePhaseData& AddPhase() { return PhaseData.emplace_back(); }

  std::vector<CRotativeTechnicalSearchDataCachePhaseData> PhaseData;
  // Root-mean-square motor torque of the cycle.
  CQNTechvalue MEff{"37", 0};
  CQNTechvalue MaxMAcc{"37", 0};
  CQNTechvalue MaxMDec{"37", 0};
  CQNTechvalue MMax{"37", 0};
  // The holding brake's inertia; 0 without a brake.
  CQNTechvalue JBrake{"69", 0};
  // JMax divided by motor plus brake inertia: the drive's "JExt/JM".
  CQNTechvalue JExtJM{"1", 0};
};
