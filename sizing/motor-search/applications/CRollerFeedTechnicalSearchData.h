// CRollerFeedTechnicalSearchData.h - the search data and per-motor cache of an intermittent roll
// feed with a roller feed.
//
// A roll feed moves not one motion profile but a numbered set of them (the load cases of its
// feed table): the search data keep one record per profile with its evaluated phases, the
// per-phase loads at the motor shaft and the profile's largest values; a cache keeps one record
// per profile record with the motor torques of its phases and their largest values. Record k of
// a cache belongs to record k of the search data it was built for.
//
// One record stands for the axis where a single profile is asked for (the diagram, the DC-bus
// calculation, the details): the chosen index while it is valid, else 1 for two or four records,
// else 0. Appending phase data forgets the choice, so it is made again on the next question.
// Per-record questions with an index out of range answer a shared empty value or list.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CRollerFeedTechnicalSearchDataPhaseData : public CLinearLoadTechnicalSearchDataPhaseData {};
class CRollerFeedTechnicalSearchDataCachePhaseData : public CLinearLoadTechnicalSearchDataCachePhaseData {};

// One motion profile of the roll feed and its largest values.
struct RollerFeedProfileData {
  // Equal phase data and largest values; the phase records and the duration take no part.
  bool IsEqual(const RollerFeedProfileData& other) const;

  std::vector<CPhaseTechnicalValues> phaseValues;
  std::vector<CRollerFeedTechnicalSearchDataPhaseData> phaseData;
  CQNTechvalue totalTime{"16", 0};
  CQNTechvalue maxLinearSpeed{"20", 0};
  CQNTechvalue averageSpeed{"64", 0};
  CQNTechvalue maxSpeed{"64", 0};
  CQNTechvalue maxInertia{"69", 0};
  CQNTechvalue maxMass{"28", 0};
  CQNTechvalue maxAcceleration{"81", 0};
};

// The motor torques of one profile record for one motor.
struct RollerFeedProfileCacheData {
  // Equal phase data and all eight values.
  bool IsEqual(const RollerFeedProfileCacheData& other) const;

  std::vector<CRollerFeedTechnicalSearchDataCachePhaseData> phaseData;
  CQNTechvalue maxTorque{"37", 0};
  CQNTechvalue effectiveTorque{"37", 0};
  CQNTechvalue maxAccelerationTorque{"37", 0};
  CQNTechvalue maxDecelerationTorque{"37", 0};
  CQNTechvalue maxWeightTorque{"37", 0};
  CQNTechvalue maxFrictionTorque{"37", 0};
  CQNTechvalue maxForceTorque{"37", 0};
  CQNTechvalue maxInertiaFactor{"1", 0};
};

// The index the records choose: kept while valid, else 1 for two or four records, else 0.
int ChooseRollerFeedProfile(int current, size_t count);

class CRollerFeedTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  CRollerFeedTechnicalSearchData() = default;
  CRollerFeedTechnicalSearchData(const CRollerFeedTechnicalSearchData& other) = default;

  [[nodiscard]] CRollerFeedTechnicalSearchData* Clone() const override;
  // The base comparison, then the records in order (IsEqual of the record).
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // Per record: its header line and its seven largest values.
  void TraceGlobalValues(CSearchReport& report) const override;
  // One record per load case of the roll-feed profile page: its phases evaluated and traced; a
  // case without phases is reported with " no detailed Motionprofile present." and dropped, as
  // is one whose evaluation fails. False for another profile controller or when no record
  // remains.
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* profileController,
                                        CSearchReport& report) override;
  // The largest weight torque of record 0's phases is above 0; false without records.
  bool HasWeightMoment() const override;
  // A new cache with one empty record per profile record.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  int GetProfileCount() const { return static_cast<int>(profiles.size()); }
  const std::vector<CPhaseTechnicalValues>& GetPhaseValues(int k) const;
  const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& GetPhaseDataList(int k) const;
  // Forgets the chosen record, then appends a copy to record k (nothing for an invalid k).
  void AddPhaseData(int k, const CRollerFeedTechnicalSearchDataPhaseData& phaseData);
  using ABaseTechnicalSearchData::GetTotalTime;
  const CQNTechvalue& GetTotalTime(int k) const;
  const CQNTechvalue& GetMaxLinearSpeed(int k) const;
  const CQNTechvalue& GetAverageSpeed(int k) const;
  const CQNTechvalue& GetMaxSpeed(int k) const;
  const CQNTechvalue& GetMaxInertia(int k) const;
  const CQNTechvalue& GetMaxMass(int k) const;
  const CQNTechvalue& GetMaxAcceleration(int k) const;

  // The chosen record index (ChooseRollerFeedProfile on the record count).
  int ChooseFeedProfile();
  // The phase records of the chosen profile record; empty without records.
  const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& GetFeedPhaseDataList();

  // The largest value of all records, 0 in its unit without records.
  CQNTechvalue GetMaxTotalTime() const;     // "16"
  CQNTechvalue GetMaxMass() const;          // "28"
  CQNTechvalue GetMaxAcceleration() const;  // "81"
  CQNTechvalue GetMaxLinearSpeed() const;   // "20"
  CQNTechvalue GetMaxAverageSpeed() const;  // "64"
  CQNTechvalue GetMaxSpeed() const;         // "64"
  CQNTechvalue GetMaxInertia() const;       // "69"

  std::vector<RollerFeedProfileData> profiles;
  int feedProfileIndex = -1;
};

class CRollerFeedTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CRollerFeedTechnicalSearchDataCache() = default;
  // Every record copied; the choice is made again on first use.
  CRollerFeedTechnicalSearchDataCache(const CRollerFeedTechnicalSearchDataCache& other);

  [[nodiscard]] CRollerFeedTechnicalSearchDataCache* Clone() const override;
  // Per record: its header line and its eight values, each behind the prefix.
  void Trace(const CLunexString& prefix, CSearchReport& report) const override;
  // Another roller-feed cache with as many records, each equal.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  int GetProfileCount() const { return static_cast<int>(profiles.size()); }
  const RollerFeedProfileCacheData& GetProfile(int k) const;
  // A new phase entry at the end of record k, the choice forgotten; null for an invalid k.
  CRollerFeedTechnicalSearchDataCachePhaseData* AddPhaseData(int k);
  const CQNTechvalue& GetMaxTorque(int k) const;
  const CQNTechvalue& GetEffectiveTorque(int k) const;
  const CQNTechvalue& GetMaxAccelerationTorque(int k) const;
  const CQNTechvalue& GetMaxDecelerationTorque(int k) const;
  const CQNTechvalue& GetMaxWeightTorque(int k) const;
  const CQNTechvalue& GetMaxFrictionTorque(int k) const;
  const CQNTechvalue& GetMaxForceTorque(int k) const;
  const CQNTechvalue& GetMaxInertiaFactor(int k) const;

  int ChooseFeedProfile();
  // The chosen record; a shared empty record without records.
  const RollerFeedProfileCacheData& GetFeedProfile();
  // The cache phase records of the chosen record; empty without records.
  const std::vector<CRollerFeedTechnicalSearchDataCachePhaseData>& GetFeedPhaseDataList();

  // The largest value of all records, 0 in its unit without records.
  CQNTechvalue GetMaxTorque() const;              // "37"
  CQNTechvalue GetMaxEffectiveTorque() const;     // "37"
  CQNTechvalue GetMaxAccelerationTorque() const;  // "37"
  CQNTechvalue GetMaxDecelerationTorque() const;  // "37"
  CQNTechvalue GetMaxWeightTorque() const;        // "37"
  CQNTechvalue GetMaxFrictionTorque() const;      // "37"
  CQNTechvalue GetMaxInertiaFactor() const;       // "1"

  std::vector<RollerFeedProfileCacheData> profiles;
  int feedProfileIndex = -1;
};
