// CRollerFeedTechnicalSearchData.h - the search data and per-motor cache of an intermittent roll
// feed with a roller feed, as far as the DC-bus calculation reads them.
//
// A roll feed moves not one motion profile but a numbered set of them: the search data keep one
// record per profile (its phase loads and its duration), a cache one record per profile record
// (the motor torques of its phases). One record stands for the axis where one is asked for: the
// chosen index while it is valid, else 1 for two or four records, else 0. The cycle time is the
// longest profile's. The roll feed's controller, which fills them, is not part of the program
// yet; until then nothing but tests builds these records.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class CRollerFeedTechnicalSearchDataPhaseData : public CLinearLoadTechnicalSearchDataPhaseData {};
class CRollerFeedTechnicalSearchDataCachePhaseData : public CLinearLoadTechnicalSearchDataCachePhaseData {};

// One motion profile of the roll feed.
struct RollerFeedProfileData {
  std::vector<CRollerFeedTechnicalSearchDataPhaseData> phaseData;
  CQNTechvalue totalTime{"16", 0};
};

struct RollerFeedProfileCacheData {
  std::vector<CRollerFeedTechnicalSearchDataCachePhaseData> phaseData;
};

// The index the records choose: kept while valid, else 1 for two or four records, else 0.
int ChooseRollerFeedProfile(int current, size_t count);

class CRollerFeedTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  CRollerFeedTechnicalSearchData() = default;
  CRollerFeedTechnicalSearchData(const CRollerFeedTechnicalSearchData& other) = default;

  [[nodiscard]] CRollerFeedTechnicalSearchData* Clone() const override;
  // The base comparison; the profile records take no part yet.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  void TraceGlobalValues(CSearchReport& /*report*/) const override {}
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* /*profileController*/,
                                        CSearchReport& /*report*/) override {
    return false;
  }
  bool HasWeightMoment() const override { return false; }
  // A new, empty CRollerFeedTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  // The phase records of the chosen profile record; empty without records.
  const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& GetFeedPhaseDataList();
  // The longest total time of all records in "16"; 0 without records.
  CQNTechvalue GetMaxTotalTime() const;

  std::vector<RollerFeedProfileData> profiles;
  int feedProfileIndex = -1;
};

class CRollerFeedTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  [[nodiscard]] CRollerFeedTechnicalSearchDataCache* Clone() const override;
  void Trace(const CLunexString& /*prefix*/, CSearchReport& /*report*/) const override {}
  // The other is a roller-feed cache; the records take no part yet.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  // The cache phase records of the chosen record; empty without records.
  const std::vector<CRollerFeedTechnicalSearchDataCachePhaseData>& GetFeedPhaseDataList();

  std::vector<RollerFeedProfileCacheData> profiles;
  int feedProfileIndex = -1;
};
