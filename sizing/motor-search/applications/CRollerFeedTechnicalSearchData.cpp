// CRollerFeedTechnicalSearchData.cpp - the roll feed's profile records, their comparison, traces
// and largest values, and the chosen record.
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"

#include <memory>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/editor/CRollFeedIntermittedController.h"

namespace {

// Keeps the records of a roll feed's motion profiles, and per motor a parallel list of torque
// records, and answers questions about one record, the chosen record or the largest value across
// them. TraceMotionProfile fills the profile list from the controller, AddPhaseData adds the loads
// per phase, and CreateCache then sizes a cache to match, so index k means the same profile in
// both. Reads by index go through RecordAt, which tolerates a bad index. Both classes remember a
// chosen index, where -1 means no choice yet.
template <typename List>
bool EqualLists(const List& a, const List& b) {
  // Comparing the sizes first keeps b[i] in range in the loop; order counts too, so the same
  // records in another order are unequal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].IsEqual(b[i])) return false;
  }
  return true;
}

// The record at k, or the shared empty one; callers only read it.
template <typename Record>
const Record& RecordAt(const std::vector<Record>& records, int k) {
  // One static object per record type, so the reference handed out for a bad index stays valid
  // after the call.
  static const Record kNone;
  return k >= 0 && static_cast<size_t>(k) < records.size() ? records[static_cast<size_t>(k)] : kNone;
}

// The largest member of all records, 0 in the unit without records.
template <typename Record>
CQNTechvalue LargestOf(const std::vector<Record>& records, CQNTechvalue Record::*member, const char* unit) {
  // The member pointer lets one loop serve the getters of both classes; callers pass the unit code
  // with which the field is declared.
  CQNTechvalue largest(unit, 0);
  for (const Record& record : records) largest.Max(record.*member);
  return largest;
}

void TraceLine(CSearchReport& report, const CLunexString& prefix, const char* label,
               const CQNTechvalue& value) {
  report.AddLine(prefix + label + FormatNumber(&value));
}

}  // namespace

// Examples: current -1 with 4 records gives 1, with 3 gives 0; current 2 is kept with 4 records
// but becomes 1 with 2. With no records the answer is 0, not -1, an index that RecordAt then
// answers with its empty record.
int ChooseRollerFeedProfile(int current, size_t count) {
  if (current >= 0 && static_cast<size_t>(current) < count) return current;
  return count == 2 || count == 4 ? 1 : 0;
}

// A value added to the record has to be added here as well, or records that differ just in it
// count as equal.
bool RollerFeedProfileData::IsEqual(const RollerFeedProfileData& other) const {
  return EqualLists(phaseData, other.phaseData) && maxLinearSpeed == other.maxLinearSpeed &&
         averageSpeed == other.averageSpeed && maxSpeed == other.maxSpeed && maxInertia == other.maxInertia &&
         maxMass == other.maxMass && maxAcceleration == other.maxAcceleration;
}

bool RollerFeedProfileCacheData::IsEqual(const RollerFeedProfileCacheData& other) const {
  return EqualLists(phaseData, other.phaseData) && effectiveTorque == other.effectiveTorque &&
         maxTorque == other.maxTorque && maxAccelerationTorque == other.maxAccelerationTorque &&
         maxDecelerationTorque == other.maxDecelerationTorque && maxWeightTorque == other.maxWeightTorque &&
         maxFrictionTorque == other.maxFrictionTorque && maxForceTorque == other.maxForceTorque &&
         maxInertiaFactor == other.maxInertiaFactor;
}

// ---- Search data ----

CRollerFeedTechnicalSearchData* CRollerFeedTechnicalSearchData::Clone() const {
  // The defaulted copy constructor takes the chosen index along with the records, unlike the copy
  // of a cache.
  return new CRollerFeedTechnicalSearchData(*this);
}

bool CRollerFeedTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  // The base comparison can settle the answer before the cast. The chosen index is not compared
  // here, so asking for the feed profile does not make two equal objects differ.
  if (!ACachedTechnicalSearchData::IsEqual(other)) return false;
  const auto* feed = dynamic_cast<const CRollerFeedTechnicalSearchData*>(other);
  return feed != nullptr && EqualLists(profiles, feed->profiles);
}

void CRollerFeedTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  const CLunexString none;
  for (const RollerFeedProfileData& profile : profiles) {
    report.AddLine(" Global Technical Search Data for motion profile(independent of motor data):");
    TraceLine(report, none, " Max. Mass:", profile.maxMass);
    TraceLine(report, none, " Max. Acc.:", profile.maxAcceleration);
    TraceLine(report, none, " VMax:", profile.maxLinearSpeed);
    TraceLine(report, none, " BMax(NMax):", profile.maxSpeed);
    TraceLine(report, none, " JMax:", profile.maxInertia);
    TraceLine(report, none, " NAvg:", profile.averageSpeed);
    TraceLine(report, none, " TAll:", profile.totalTime);
  }
}

// Rebuilds the record list from scratch. Just the evaluated phases are filled here; the phase
// loads and the largest values of a new record start out empty and 0.
bool CRollerFeedTechnicalSearchData::TraceMotionProfile(const CBaseController* profileController,
                                                        CSearchReport& report) {
  const auto* feed = dynamic_cast<const CRollFeedIntermittedController*>(profileController);
  // Leaving before the clear below means that a foreign controller does not disturb the records
  // and choice already held.
  if (feed == nullptr) return false;
  // The old choice must go with the old records: a 0 chosen for one record would still be valid
  // for two and be kept, where a fresh choice gives 1.
  feedProfileIndex = -1;
  profiles.clear();
  const int count = feed->GetFeedTableCaseCount();
  for (int k = 0; k < count; ++k) {
    const std::unique_ptr<CMotionProfile> profile = feed->GetFeedTableCaseProfile(k);
    // A skipped case leaves no gap, so record numbers can fall behind case numbers: if case 1 of
    // cases 0 to 2 is dropped, record 1 holds case 2.
    if (profile == nullptr) continue;
    if (profile->GetPhaseCount() == 0) {
      report.AddLine(" no detailed Motionprofile present.");
      continue;
    }
    RollerFeedProfileData record;
    // The record joins the list after its evaluation has succeeded, so a failed case leaves no
    // half-filled record behind.
    if (!CMotionProfile::EvaluatePhaseValues(record.phaseValues, profile.get())) continue;
    ::TraceMotionProfile(report, record.phaseValues);
    profiles.push_back(std::move(record));
  }
  return !profiles.empty();
}

bool CRollerFeedTechnicalSearchData::HasWeightMoment() const {
  if (profiles.empty()) return false;
  // Both ends of each phase are taken in, so a phase that starts at 0 and ends at 3 is enough for
  // true.
  CQNTechvalue largest("37", 0);
  for (const CRollerFeedTechnicalSearchDataPhaseData& phase : profiles.front().phaseData) {
    largest.Max(phase.mwBegin);
    largest.Max(phase.mwEnd);
  }
  return largest.GetValue("37") > 0;
}

ABaseTechnicalSearchDataCache* CRollerFeedTechnicalSearchData::CreateCache() const {
  auto* cache = new CRollerFeedTechnicalSearchDataCache();
  // The cache's AddPhaseData refuses an index beyond its list and never adds a record, so the size
  // has to be set here. Create the cache after TraceMotionProfile; a later change in the number of
  // records does not reach it.
  cache->profiles.resize(profiles.size());
  return cache;
}

// The reference points into the record list; do not hold it across a call of TraceMotionProfile,
// which clears that list.
const std::vector<CPhaseTechnicalValues>& CRollerFeedTechnicalSearchData::GetPhaseValues(int k) const {
  return RecordAt(profiles, k).phaseValues;
}

const std::vector<CRollerFeedTechnicalSearchDataPhaseData>& CRollerFeedTechnicalSearchData::GetPhaseDataList(
    int k) const {
  return RecordAt(profiles, k).phaseData;
}

void CRollerFeedTechnicalSearchData::AddPhaseData(int k,
                                                  const CRollerFeedTechnicalSearchDataPhaseData& phaseData) {
  // The choice is dropped before the index is checked, so even a call with an invalid k resets it.
  feedProfileIndex = -1;
  if (k >= 0 && static_cast<size_t>(k) < profiles.size())
    profiles[static_cast<size_t>(k)].phaseData.push_back(phaseData);
}

// This and the getters below answer an invalid k with the shared record's value, which is 0 in the
// field's unit.
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetTotalTime(int k) const {
  return RecordAt(profiles, k).totalTime;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetMaxLinearSpeed(int k) const {
  return RecordAt(profiles, k).maxLinearSpeed;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetAverageSpeed(int k) const {
  return RecordAt(profiles, k).averageSpeed;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetMaxSpeed(int k) const {
  return RecordAt(profiles, k).maxSpeed;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetMaxInertia(int k) const {
  return RecordAt(profiles, k).maxInertia;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetMaxMass(int k) const {
  return RecordAt(profiles, k).maxMass;
}
const CQNTechvalue& CRollerFeedTechnicalSearchData::GetMaxAcceleration(int k) const {
  return RecordAt(profiles, k).maxAcceleration;
}

// Stores the result, so later calls stay with the same record until the choice is reset or no
// longer fits the count. This is why the method is not const.
int CRollerFeedTechnicalSearchData::ChooseFeedProfile() {
  feedProfileIndex = ChooseRollerFeedProfile(feedProfileIndex, profiles.size());
  return feedProfileIndex;
}

const std::vector<CRollerFeedTechnicalSearchDataPhaseData>&
CRollerFeedTechnicalSearchData::GetFeedPhaseDataList() {
  // Without records the choice is 0, which is out of range, so the shared empty list comes back.
  return GetPhaseDataList(ChooseFeedProfile());
}

// The maxima from here on are taken field by field and may stem from different records: with
// masses 100 and 50 and speeds 1 and 2, they give 100 and 2, a pair that no single profile has.
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxTotalTime() const {
  return LargestOf(profiles, &RollerFeedProfileData::totalTime, "16");
}
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxMass() const {
  return LargestOf(profiles, &RollerFeedProfileData::maxMass, "28");
}
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxAcceleration() const {
  return LargestOf(profiles, &RollerFeedProfileData::maxAcceleration, "81");
}
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxLinearSpeed() const {
  return LargestOf(profiles, &RollerFeedProfileData::maxLinearSpeed, "20");
}
// The largest of the records' averages, not an average over the profiles.
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxAverageSpeed() const {
  return LargestOf(profiles, &RollerFeedProfileData::averageSpeed, "64");
}
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxSpeed() const {
  return LargestOf(profiles, &RollerFeedProfileData::maxSpeed, "64");
}
CQNTechvalue CRollerFeedTechnicalSearchData::GetMaxInertia() const {
  return LargestOf(profiles, &RollerFeedProfileData::maxInertia, "69");
}

// ---- Cache ----

CRollerFeedTechnicalSearchDataCache::CRollerFeedTechnicalSearchDataCache(
    const CRollerFeedTechnicalSearchDataCache& other)
    : ABaseTechnicalSearchDataCache(other), profiles(other.profiles) {}

CRollerFeedTechnicalSearchDataCache* CRollerFeedTechnicalSearchDataCache::Clone() const {
  // The copy constructor leaves the chosen index at -1, so an index set by hand, such as 2 of 4
  // records, is not inherited; the clone would choose 1.
  return new CRollerFeedTechnicalSearchDataCache(*this);
}

void CRollerFeedTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  for (const RollerFeedProfileCacheData& profile : profiles) {
    report.AddLine(" profile data (dependent of motor data):");
    TraceLine(report, prefix, "MEff :", profile.effectiveTorque);
    TraceLine(report, prefix, "AMax :", profile.maxTorque);
    TraceLine(report, prefix, "MaxMAcc :", profile.maxAccelerationTorque);
    TraceLine(report, prefix, "MaxMDec :", profile.maxDecelerationTorque);
    TraceLine(report, prefix, "MaxMW :", profile.maxWeightTorque);
    TraceLine(report, prefix, "MaxMFrict :", profile.maxFrictionTorque);
    TraceLine(report, prefix, "MaxMForce :", profile.maxForceTorque);
    TraceLine(report, prefix, "Max. InertiaFactor :", profile.maxInertiaFactor);
  }
}

bool CRollerFeedTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  // The cast yields null both for a null argument and for another kind of cache, so either
  // compares as unequal.
  const auto* cache = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(other);
  return cache != nullptr && EqualLists(profiles, cache->profiles);
}

const RollerFeedProfileCacheData& CRollerFeedTechnicalSearchDataCache::GetProfile(int k) const {
  return RecordAt(profiles, k);
}

CRollerFeedTechnicalSearchDataCachePhaseData* CRollerFeedTechnicalSearchDataCache::AddPhaseData(int k) {
  // This check comes before the reset, so here an invalid k leaves the choice as it was, unlike in
  // the search data.
  if (k < 0 || static_cast<size_t>(k) >= profiles.size()) return nullptr;
  feedProfileIndex = -1;
  auto& list = profiles[static_cast<size_t>(k)].phaseData;
  list.emplace_back();
  // The pointer is good until the next entry is added to the same record, since the growing vector
  // may move its entries; fill the entry before asking for another.
  return &list.back();
}

// The overloads with an index return a reference into one record; the one of the same name without
// an index returns a new value, the maximum over the records.
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxTorque(int k) const {
  return GetProfile(k).maxTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetEffectiveTorque(int k) const {
  return GetProfile(k).effectiveTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxAccelerationTorque(int k) const {
  return GetProfile(k).maxAccelerationTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxDecelerationTorque(int k) const {
  return GetProfile(k).maxDecelerationTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxWeightTorque(int k) const {
  return GetProfile(k).maxWeightTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxFrictionTorque(int k) const {
  return GetProfile(k).maxFrictionTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxForceTorque(int k) const {
  return GetProfile(k).maxForceTorque;
}
const CQNTechvalue& CRollerFeedTechnicalSearchDataCache::GetMaxInertiaFactor(int k) const {
  return GetProfile(k).maxInertiaFactor;
}

// Uses the same rule as the search data but its own index. With equal record counts and no earlier
// choice on either side, both settle on the same k, so torques and loads belong to one profile.
int CRollerFeedTechnicalSearchDataCache::ChooseFeedProfile() {
  feedProfileIndex = ChooseRollerFeedProfile(feedProfileIndex, profiles.size());
  return feedProfileIndex;
}

const RollerFeedProfileCacheData& CRollerFeedTechnicalSearchDataCache::GetFeedProfile() {
  return GetProfile(ChooseFeedProfile());
}

const std::vector<CRollerFeedTechnicalSearchDataCachePhaseData>&
CRollerFeedTechnicalSearchDataCache::GetFeedPhaseDataList() {
  // The list belongs to the chosen record, or to the shared empty one, and must not be changed
  // through this reference.
  return GetFeedProfile().phaseData;
}

// As in the search data, these maxima are independent of each other and of the chosen record.
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxEffectiveTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::effectiveTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxAccelerationTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxAccelerationTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxDecelerationTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxDecelerationTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxWeightTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxWeightTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxFrictionTorque() const {
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxFrictionTorque, "37");
}
CQNTechvalue CRollerFeedTechnicalSearchDataCache::GetMaxInertiaFactor() const {
  // A plain ratio in unit "1", where the torque maxima above use "37".
  return LargestOf(profiles, &RollerFeedProfileCacheData::maxInertiaFactor, "1");
}
