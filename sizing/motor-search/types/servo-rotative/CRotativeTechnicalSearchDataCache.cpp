// CRotativeTechnicalSearchDataCache.cpp - the rotative cache's copies, comparisons and traces.
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

// Copies, compares and writes what one motor adds to a rotating load. A torque is kept as a
// magnitude with its sign in ResultFlags, so the phase comparison includes the flags: 5 while
// driving and 5 while braking are different results. The cache compares its phases in order and
// then its cycle values, while the two Trace methods write phases and cycle separately.
bool CRotativeTechnicalSearchDataCachePhaseData::IsEqual(
    const CRotativeTechnicalSearchDataCachePhaseData& other) const {
  return MResultMaxBegin == other.MResultMaxBegin && MResultEffBegin == other.MResultEffBegin &&
         MResultMaxEnd == other.MResultMaxEnd && MResultEffEnd == other.MResultEffEnd &&
         MResultForPMax == other.MResultForPMax && PhaseTime == other.PhaseTime &&
         std::equal(std::begin(ResultFlags), std::end(ResultFlags), std::begin(other.ResultFlags));
}

// Writes magnitudes without their flags, so a driving and a braking torque of 5 give the same
// line. The law results and the rotor torques are left out as well.
void CRotativeTechnicalSearchDataCachePhaseData::Trace(const CLunexString& prefix,
                                                       CSearchReport& report) const {
  const std::pair<const char*, const CQNTechvalue*> lines[] = {
      {"MResultMaxBegin:", &MResultMaxBegin}, {"MResultEffBegin:", &MResultEffBegin},
      {"MResultMaxEnd:", &MResultMaxEnd},     {"MResultEffEnd:", &MResultEffEnd},
      {"MResultForPMax:", &MResultForPMax},   {"Phase Time:", &PhaseTime}};
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

CRotativeTechnicalSearchDataCache* CRotativeTechnicalSearchDataCache::Clone() const {
  return new CRotativeTechnicalSearchDataCache(*this);
}

// Only the four cycle torques are written; a caller that wants the phases calls Trace on the
// entries of PhaseData.
void CRotativeTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  const std::pair<const char*, const CQNTechvalue*> lines[] = {
      {"MEff :", &MEff}, {"MaxMAcc :", &MaxMAcc}, {"MaxMDec :", &MaxMDec}, {"MMax :", &MMax}};
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

// A null pointer or a cache of another application fails the cast and compares as different. Equal
// list sizes are checked before the loop because it indexes both lists.
bool CRotativeTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(other);
  if (rotative == nullptr || PhaseData.size() != rotative->PhaseData.size()) return false;
  for (size_t i = 0; i < PhaseData.size(); ++i) {
    if (!PhaseData[i].IsEqual(rotative->PhaseData[i])) return false;
  }
  // JBrake and JExtJM count here although Trace does not write them, so two caches with identical
  // trace lines can still differ.
  return MEff == rotative->MEff && MaxMAcc == rotative->MaxMAcc && MaxMDec == rotative->MaxMDec &&
         MMax == rotative->MMax && JBrake == rotative->JBrake && JExtJM == rotative->JExtJM;
}
