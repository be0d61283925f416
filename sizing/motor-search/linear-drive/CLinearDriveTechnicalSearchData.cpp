// CLinearDriveTechnicalSearchData.cpp - copies, comparison and report lines of the linear-drive
// search data, caches and phase records.
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

namespace {

using TracedLinearDriveValue = std::pair<const char*, const CQNTechvalue*>;

// One line per value: the indent, the label and the value with its unit.
template <size_t count>
void AddLinearDriveLines(CSearchReport& report, const CLunexString& indent,
                         const TracedLinearDriveValue (&lines)[count]) {
  // The array length is deduced from the caller's table, so a new row needs no count. Lines appear
  // in table order, and each row's pointer is dereferenced here, so it must point to a live value
  // for the length of the call.
  for (const auto& [label, value] : lines) report.AddLine(indent + label + FormatNumber(value));
}

}  // namespace

// Answers false at the first differing value. A field added to the record takes no part until it
// is also entered in the table or the flag chain below.
bool CLinearDriveTechnicalSearchDataCachePhaseData::IsEqual(
    const CLinearDriveTechnicalSearchDataCachePhaseData& other) const {
  // Pointers to members let one loop apply the same field to both records, so a value can't be
  // compared with a different one by mistake.
  const CQNTechvalue CLinearDriveTechnicalSearchDataCachePhaseData::*compared[] = {
      &CLinearDriveTechnicalSearchDataCachePhaseData::fResultMaxBegin,
      &CLinearDriveTechnicalSearchDataCachePhaseData::fResultMaxEnd,
      &CLinearDriveTechnicalSearchDataCachePhaseData::fResultEffBegin,
      &CLinearDriveTechnicalSearchDataCachePhaseData::fResultEffEnd,
      &CLinearDriveTechnicalSearchDataCachePhaseData::fResultForPMax,
      &CLinearDriveTechnicalSearchDataCachePhaseData::speedBegin,
      &CLinearDriveTechnicalSearchDataCachePhaseData::speedEnd,
      &CLinearDriveTechnicalSearchDataCachePhaseData::speedForTMax,
      &CLinearDriveTechnicalSearchDataCachePhaseData::speedForPMax,
      &CLinearDriveTechnicalSearchDataCachePhaseData::phaseTime,
      &CLinearDriveTechnicalSearchDataCachePhaseData::averageSpeed,
  };
  for (const auto member : compared) {
    if (!(this->*member == other.*member)) return false;
  }
  // The flags matter because the forces are stored as magnitudes: a driving force of 500 and a
  // braking force of 500 pass the loop above and differ only here.
  return higherOrderLaw == other.higherOrderLaw && positiveMaxBeginMaxAcc == other.positiveMaxBeginMaxAcc &&
         positiveMaxBegin == other.positiveMaxBegin && positiveEffBegin == other.positiveEffBegin &&
         positiveMaxEnd == other.positiveMaxEnd && positiveEffEnd == other.positiveEffEnd &&
         positiveForPMax == other.positiveForPMax;
}

// The direction flags are not printed, so a braking force reads like a driving one of the same
// size. The component forces and accelerations are left out too.
void CLinearDriveTechnicalSearchDataCachePhaseData::Trace(const CLunexString& indent,
                                                          CSearchReport& report) const {
  const TracedLinearDriveValue lines[] = {{"FResultMaxBegin: ", &fResultMaxBegin},
                                          {"FResultEffBegin: ", &fResultEffBegin},
                                          {"FResultMaxEnd: ", &fResultMaxEnd},
                                          {"FResultEffEnd: ", &fResultEffEnd},
                                          {"FResultForPMax: ", &fResultForPMax},
                                          {"SpeedBegin: ", &speedBegin},
                                          {"SpeedEnd: ", &speedEnd},
                                          {"Speed for TMax: ", &speedForTMax},
                                          {"Speed for PMax: ", &speedForPMax},
                                          {"PhaseTime: ", &phaseTime},
                                          {"VAvg: ", &averageSpeed}};
  AddLinearDriveLines(report, indent, lines);
}

// The copy constructor duplicates the vector of phase records, so later changes to the clone's
// records leave this cache alone. The caller owns the new object.
CLinearDriveTechnicalSearchDataCache* CLinearDriveTechnicalSearchDataCache::Clone() const {
  return new CLinearDriveTechnicalSearchDataCache(*this);
}

// The phase records are not part of these lines; a caller that wants them has to call Trace on the
// records. The additional forces and the valid flag are not printed either.
void CLinearDriveTechnicalSearchDataCache::Trace(const CLunexString& indent, CSearchReport& report) const {
  const TracedLinearDriveValue lines[] = {
      {"FEff :", &fEff},          {"FPeak :", &fPeak},     {"FKBMax :", &fKbMax}, {"MMax:", &maxMass},
      {"PMax:", &pMax},           {"MaxFAcc :", &maxFAcc}, {"MaxFW :", &maxFW},   {"MaxFFrict :", &maxFFrict},
      {"MaxFForce :", &maxFForce}};
  AddLinearDriveLines(report, indent, lines);
}

// Records are compared by position, so the same phases in another order count as different.
bool CLinearDriveTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  // The cast gives null both for a null argument and for a cache of another kind, so the next line
  // answers false for either.
  const auto* cache = dynamic_cast<const CLinearDriveTechnicalSearchDataCache*>(other);
  // The sizes must match before the loop, which uses this cache's index on the other's vector.
  if (cache == nullptr || cache->phases.size() != phases.size()) return false;
  for (size_t i = 0; i < phases.size(); ++i) {
    if (!phases[i].IsEqual(cache->phases[i])) return false;
  }
  // This list goes beyond the traced values by the eight additional forces, so two caches with
  // identical report lines can still be unequal.
  const CQNTechvalue CLinearDriveTechnicalSearchDataCache::*compared[] = {
      &CLinearDriveTechnicalSearchDataCache::fEff,
      &CLinearDriveTechnicalSearchDataCache::fPeak,
      &CLinearDriveTechnicalSearchDataCache::fKbMax,
      &CLinearDriveTechnicalSearchDataCache::maxMass,
      &CLinearDriveTechnicalSearchDataCache::pMax,
      &CLinearDriveTechnicalSearchDataCache::maxFAcc,
      &CLinearDriveTechnicalSearchDataCache::maxFW,
      &CLinearDriveTechnicalSearchDataCache::maxFFrict,
      &CLinearDriveTechnicalSearchDataCache::maxFForce,
      &CLinearDriveTechnicalSearchDataCache::additionalForce1,
      &CLinearDriveTechnicalSearchDataCache::additionalForce2,
      &CLinearDriveTechnicalSearchDataCache::additionalForce3,
      &CLinearDriveTechnicalSearchDataCache::additionalForce4,
      &CLinearDriveTechnicalSearchDataCache::additionalForce5,
      &CLinearDriveTechnicalSearchDataCache::additionalForce6,
      &CLinearDriveTechnicalSearchDataCache::additionalForce7,
      &CLinearDriveTechnicalSearchDataCache::additionalForce8,
  };
  for (const auto member : compared) {
    if (!(this->*member == cache->*member)) return false;
  }
  return valid == cache->valid;
}

// Covariant return type: a caller holding the concrete type gets it back without a cast, and has
// to delete the copy.
CLinearDriveTechnicalSearchData* CLinearDriveTechnicalSearchData::Clone() const {
  return new CLinearDriveTechnicalSearchData(*this);
}

// The base class compares its share first; the three values declared in this class follow.
bool CLinearDriveTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ALinearTechnicalSearchData::IsEqual(other)) return false;
  const auto* linearDrive = dynamic_cast<const CLinearDriveTechnicalSearchData*>(other);
  // The null test has to stay first in the chain, since the later operands dereference the cast
  // result.
  return linearDrive != nullptr && maxSpeed == linearDrive->maxSpeed &&
         averageSpeed == linearDrive->averageSpeed && counterbalanceMass == linearDrive->counterbalanceMass;
}

// Mass, acceleration and total time come from base class getters, the other three values from this
// class. The table stores addresses of what the getters return, so they must keep returning
// references to values that outlive the call.
void CLinearDriveTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  const TracedLinearDriveValue lines[] = {{"  Max. Mass:", &GetMovedMass()},
                                          {"  Max. Acc.:", &GetFurtherValue()},
                                          {"  Mass Counterbalance.:", &counterbalanceMass},
                                          {"  VMax:", &maxSpeed},
                                          {"  VAvg:", &averageSpeed},
                                          {"  TAll:", &GetTotalTime()}};
  // The indent is empty because these labels carry their own two leading blanks.
  AddLinearDriveLines(report, CLunexString(), lines);
}

// The new cache starts with no phase records, all values 0 and valid set to true. The caller owns
// it.
ABaseTechnicalSearchDataCache* CLinearDriveTechnicalSearchData::CreateCache() const {
  return new CLinearDriveTechnicalSearchDataCache();
}
