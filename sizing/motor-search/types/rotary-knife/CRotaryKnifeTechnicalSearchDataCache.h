// CRotaryKnifeTechnicalSearchDataCache.h - what one motor adds to a rotary knife's load, once for
// the minimal and once for the maximal format length.
//
// The motor's and its brake's inertia turn the load torques of every phase into resulting motor
// torques. These are magnitudes; each has a flag that is true when its signed value was not
// negative (the motor drives). Every accessor takes the format flag (true: the minimal format).
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CRotaryKnifeTechnicalSearchDataCachePhaseData {
public:
  CRotaryKnifeTechnicalSearchDataCachePhaseData() = default;
  CRotaryKnifeTechnicalSearchDataCachePhaseData(const CRotaryKnifeTechnicalSearchDataCachePhaseData&) =
      default;
  CRotaryKnifeTechnicalSearchDataCachePhaseData& operator=(
      const CRotaryKnifeTechnicalSearchDataCachePhaseData&) = default;
  virtual ~CRotaryKnifeTechnicalSearchDataCachePhaseData() = default;

  // The five resulting torques, the phase time and the five flags; the motor's own torques,
  // which only the export reads, take no part.
  bool IsEqual(const CRotaryKnifeTechnicalSearchDataCachePhaseData& other) const;

  CQNTechvalue MResultMaxBegin{"37", 0};
  CQNTechvalue MResultEffBegin{"37", 0};
  CQNTechvalue MResultMaxEnd{"37", 0};
  CQNTechvalue MResultEffEnd{"37", 0};
  CQNTechvalue MResultForPMax{"37", 0};
  // The torques that accelerate and decelerate the motor's and the brake's own inertia.
  CQNTechvalue MAccMotMax{"37", 0};
  CQNTechvalue MAccMotEff{"37", 0};
  CQNTechvalue MDecMotMax{"37", 0};
  CQNTechvalue MDecMotEff{"37", 0};
  CQNTechvalue PhaseTime{"16", 0};
  bool MResultMaxBeginPositive = true;
  bool MResultEffBeginPositive = true;
  bool MResultMaxEndPositive = true;
  bool MResultEffEndPositive = true;
  bool MResultForPMaxPositive = true;
};

// What the motor adds to one format length.
struct CRotaryKnifeFormatCacheData {
  bool IsEqual(const CRotaryKnifeFormatCacheData& other) const;

  std::vector<CRotaryKnifeTechnicalSearchDataCachePhaseData> Phases;
  // Root-mean-square torque of the cycle.
  CQNTechvalue MEff{"37", 0};
  CQNTechvalue MaxMAcc{"37", 0};
  CQNTechvalue MaxMDec{"37", 0};
  CQNTechvalue MMax{"37", 0};
  // The speed at which MMax occurs, and the torque at the speed NMax.
  CQNTechvalue NForMMax{"64", 0};
  CQNTechvalue MForNMax{"37", 0};
  // Inertia of the motor's holding brake.
  CQNTechvalue JBr{"69", 0};
  // JMax divided by motor plus brake inertia: the ratio "JExt/JM".
  CQNTechvalue MaxInertiaFactor{"1", 0};
};

class CRotaryKnifeTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CRotaryKnifeTechnicalSearchDataCache() = default;
  CRotaryKnifeTechnicalSearchDataCache(const CRotaryKnifeTechnicalSearchDataCache&) = default;

  [[nodiscard]] CRotaryKnifeTechnicalSearchDataCache* Clone() const override;
  // Below " Data for minimal formatlength(dependent of motor data):" and then its maximal twin,
  // one line per cycle value, each after the prefix; the phase records are traced on their own.
  void Trace(const CLunexString& prefix, CSearchReport& report) const override;
  // The other is a knife cache with equal minimal and equal maximal records.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  // Appends a record with every value 0 and every flag true and answers it.
  CRotaryKnifeTechnicalSearchDataCachePhaseData& AddPhase(bool minimal) {
    return GetFormatCacheData(minimal).Phases.emplace_back();
  }
  CRotaryKnifeFormatCacheData& GetFormatCacheData(bool minimal) { return minimal ? m_minimal : m_maximal; }
  const CRotaryKnifeFormatCacheData& GetFormatCacheData(bool minimal) const {
    return minimal ? m_minimal : m_maximal;
  }
  std::vector<CRotaryKnifeTechnicalSearchDataCachePhaseData>& GetPhases(bool minimal) {
    return GetFormatCacheData(minimal).Phases;
  }
  const std::vector<CRotaryKnifeTechnicalSearchDataCachePhaseData>& GetPhases(bool minimal) const {
    return GetFormatCacheData(minimal).Phases;
  }
  CQNTechvalue& GetMEff(bool minimal) { return GetFormatCacheData(minimal).MEff; }
  CQNTechvalue& GetMaxMAcc(bool minimal) { return GetFormatCacheData(minimal).MaxMAcc; }
  CQNTechvalue& GetMaxMDec(bool minimal) { return GetFormatCacheData(minimal).MaxMDec; }
  CQNTechvalue& GetMMax(bool minimal) { return GetFormatCacheData(minimal).MMax; }
  CQNTechvalue& GetNForMMax(bool minimal) { return GetFormatCacheData(minimal).NForMMax; }
  CQNTechvalue& GetMForNMax(bool minimal) { return GetFormatCacheData(minimal).MForNMax; }
  CQNTechvalue& GetJBr(bool minimal) { return GetFormatCacheData(minimal).JBr; }
  CQNTechvalue& GetMaxInertiaFactor(bool minimal) { return GetFormatCacheData(minimal).MaxInertiaFactor; }
  const CQNTechvalue& GetMEff(bool minimal) const { return GetFormatCacheData(minimal).MEff; }
  const CQNTechvalue& GetMMax(bool minimal) const { return GetFormatCacheData(minimal).MMax; }
  const CQNTechvalue& GetMaxInertiaFactor(bool minimal) const {
    return GetFormatCacheData(minimal).MaxInertiaFactor;
  }

private:
  CRotaryKnifeFormatCacheData m_minimal;
  CRotaryKnifeFormatCacheData m_maximal;
};
