// CRotaryKnifeTechnicalSearchData.h - the motor-independent loads of a rotary knife, once for the
// minimal and once for the maximal format length.
//
// A knife cuts formats of every length between the two, and the drive must manage both ends, so
// each format length keeps a complete record: its evaluated phases, one load record per phase and
// the values of the whole cycle. Every accessor takes the format flag (true: the minimal format)
// and answers a writable reference into that record; wherever both are handled the minimal one
// comes first. All speeds, accelerations and torques are motor-side with the connection elements
// applied. Invariant: entry i of PhaseValues, of Phases and of a cache's Phases of one format
// describe the same phase; readers walk them side by side up to the shorter list.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CRotaryKnifeTechnicalSearchDataCachePhaseData;

class CRotaryKnifeTechnicalSearchDataPhaseData {
public:
  CRotaryKnifeTechnicalSearchDataPhaseData() = default;
  CRotaryKnifeTechnicalSearchDataPhaseData(const CRotaryKnifeTechnicalSearchDataPhaseData&) = default;
  CRotaryKnifeTechnicalSearchDataPhaseData& operator=(const CRotaryKnifeTechnicalSearchDataPhaseData&) =
      default;
  virtual ~CRotaryKnifeTechnicalSearchDataPhaseData() = default;

  // The flag and every value but the four connection-element torques, which only the export reads.
  bool IsEqual(const CRotaryKnifeTechnicalSearchDataPhaseData& other) const;

  // Phases of a higher-order law get an extra point at SpeedForTMax.
  bool HigherOrderLaw = false;
  CQNTechvalue PhaseTime{"16", 0};
  CQNTechvalue BeginSpeed{"64", 0};
  CQNTechvalue AverageSpeed{"64", 0};
  CQNTechvalue SpeedForTMax{"64", 0};
  CQNTechvalue SpeedForPMax{"64", 0};
  CQNTechvalue EndSpeed{"64", 0};
  CQNTechvalue AccMaxBegin{"87", 0};
  CQNTechvalue AccEffBegin{"87", 0};
  CQNTechvalue AccMaxEnd{"87", 0};
  CQNTechvalue AccEffEnd{"87", 0};
  CQNTechvalue AccForPMax{"87", 0};
  CQNTechvalue MAccMaxBegin{"37", 0};
  CQNTechvalue MAccEffBegin{"37", 0};
  CQNTechvalue MAccMaxEnd{"37", 0};
  CQNTechvalue MAccEffEnd{"37", 0};
  CQNTechvalue MDecMaxBegin{"37", 0};
  CQNTechvalue MDecEffBegin{"37", 0};
  CQNTechvalue MDecMaxEnd{"37", 0};
  CQNTechvalue MDecEffEnd{"37", 0};
  CQNTechvalue MAccForPMax{"37", 0};
  CQNTechvalue MDecForPMax{"37", 0};
  // The connection elements' own torques at the end point.
  CQNTechvalue MAccConnMax{"37", 0};
  CQNTechvalue MAccConnEff{"37", 0};
  CQNTechvalue MDecConnMax{"37", 0};
  CQNTechvalue MDecConnEff{"37", 0};
};

// The load of one format length.
struct CRotaryKnifeFormatData {
  // Equal phase lists and cycle values; PhaseValues takes no part.
  bool IsEqual(const CRotaryKnifeFormatData& other) const;

  std::vector<CPhaseTechnicalValues> PhaseValues;
  std::vector<CRotaryKnifeTechnicalSearchDataPhaseData> Phases;
  CQNTechvalue MFrict{"37", 0};
  CQNTechvalue MForce{"37", 0};
  // The largest maximal or effective acceleration at the start or end of any phase.
  CQNTechvalue AccMax{"81", 0};
  CQNTechvalue NMax{"64", 0};
  // Time-weighted mean speed of the cycle.
  CQNTechvalue NAvg{"64", 0};
  // Load inertia one motor sees.
  CQNTechvalue JMax{"69", 0};
  CQNTechvalue JM{"69", 0};
  CQNTechvalue TAll{"16", 0};
};

class CRotaryKnifeTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  CRotaryKnifeTechnicalSearchData() = default;
  CRotaryKnifeTechnicalSearchData(const CRotaryKnifeTechnicalSearchData& other) = default;

  [[nodiscard]] CRotaryKnifeTechnicalSearchData* Clone() const override;
  // The base comparison, the other being knife data, then the minimal and the maximal records.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // The eight cycle values of the minimal, then of the maximal format, each below its heading.
  void TraceGlobalValues(CSearchReport& report) const override;
  // Both formats' profiles of the knife's motion-profile controller, evaluated into their
  // PhaseValues and written to the report, the minimal first. False for a controller of another
  // kind, and for a format whose profile has no phase or gives no phase record; when only the
  // maximal one fails, the minimal record stays evaluated and traced.
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* profileController,
                                        CSearchReport& report) override;
  // A knife holds no weight.
  bool HasWeightMoment() const override { return false; }
  // A new, empty CRotaryKnifeTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  // One search-data phase record, then one cache phase record: each line the prefix, the label
  // and the value with its unit.
  static void TracePhase(const CRotaryKnifeTechnicalSearchDataPhaseData& phase, const CLunexString& prefix,
                         CSearchReport& report);
  static void TraceCachePhase(const CRotaryKnifeTechnicalSearchDataCachePhaseData& cachePhase,
                              const CLunexString& prefix, CSearchReport& report);

  // Appends a copy of the record to the format's Phases.
  void AddPhase(bool minimal, const CRotaryKnifeTechnicalSearchDataPhaseData& phase) {
    GetFormatData(minimal).Phases.push_back(phase);
  }
  CRotaryKnifeFormatData& GetFormatData(bool minimal) { return minimal ? m_minimal : m_maximal; }
  const CRotaryKnifeFormatData& GetFormatData(bool minimal) const { return minimal ? m_minimal : m_maximal; }
  std::vector<CRotaryKnifeTechnicalSearchDataPhaseData>& GetPhases(bool minimal) {
    return GetFormatData(minimal).Phases;
  }
  const std::vector<CRotaryKnifeTechnicalSearchDataPhaseData>& GetPhases(bool minimal) const {
    return GetFormatData(minimal).Phases;
  }
  CQNTechvalue& GetMFrict(bool minimal) { return GetFormatData(minimal).MFrict; }
  CQNTechvalue& GetMForce(bool minimal) { return GetFormatData(minimal).MForce; }
  CQNTechvalue& GetAccMax(bool minimal) { return GetFormatData(minimal).AccMax; }
  CQNTechvalue& GetNMax(bool minimal) { return GetFormatData(minimal).NMax; }
  CQNTechvalue& GetNAvg(bool minimal) { return GetFormatData(minimal).NAvg; }
  CQNTechvalue& GetJMax(bool minimal) { return GetFormatData(minimal).JMax; }
  CQNTechvalue& GetJM(bool minimal) { return GetFormatData(minimal).JM; }
  CQNTechvalue& GetTAll(bool minimal) { return GetFormatData(minimal).TAll; }
  const CQNTechvalue& GetNAvg(bool minimal) const { return GetFormatData(minimal).NAvg; }
  const CQNTechvalue& GetTAll(bool minimal) const { return GetFormatData(minimal).TAll; }

private:
  CRotaryKnifeFormatData m_minimal;
  CRotaryKnifeFormatData m_maximal;
};
