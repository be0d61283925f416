// CRollerFeedTechnicalSearchData.cpp - the chosen profile record and the longest cycle.
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"

int ChooseRollerFeedProfile(int current, size_t count) {
  if (current >= 0 && static_cast<size_t>(current) < count) return current;
  return count == 2 || count == 4 ? 1 : 0;
}

CRollerFeedTechnicalSearchData* CRollerFeedTechnicalSearchData::Clone() const {
  return new CRollerFeedTechnicalSearchData(*this);
}

bool CRollerFeedTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  return dynamic_cast<const CRollerFeedTechnicalSearchData*>(other) != nullptr &&
         ACachedTechnicalSearchData::IsEqual(other);
}

ABaseTechnicalSearchDataCache* CRollerFeedTechnicalSearchData::CreateCache() const {
  return new CRollerFeedTechnicalSearchDataCache();
}

const std::vector<CRollerFeedTechnicalSearchDataPhaseData>&
CRollerFeedTechnicalSearchData::GetFeedPhaseDataList() {
  static const std::vector<CRollerFeedTechnicalSearchDataPhaseData> kNone;
  feedProfileIndex = ChooseRollerFeedProfile(feedProfileIndex, profiles.size());
  return profiles.empty() ? kNone : profiles[static_cast<size_t>(feedProfileIndex)].phaseData;
}

CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxTotalTime() const {
  CQNTechvalue longest("16", 0);
  for (const RollerFeedProfileData& profile : profiles) longest.Max(profile.totalTime);
  return longest;
}

CRollerFeedTechnicalSearchDataCache* CRollerFeedTechnicalSearchDataCache::Clone() const {
  return new CRollerFeedTechnicalSearchDataCache(*this);
}

bool CRollerFeedTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  return dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(other) != nullptr;
}

const std::vector<CRollerFeedTechnicalSearchDataCachePhaseData>&
CRollerFeedTechnicalSearchDataCache::GetFeedPhaseDataList() {
  static const std::vector<CRollerFeedTechnicalSearchDataCachePhaseData> kNone;
  feedProfileIndex = ChooseRollerFeedProfile(feedProfileIndex, profiles.size());
  return profiles.empty() ? kNone : profiles[static_cast<size_t>(feedProfileIndex)].phaseData;
}
