// CLinearLoadTechnicalSearchDataCache.cpp - one motor's resulting torques of a linear load.
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

namespace {

using TracedLinearLoadValue = std::pair<const char*, const CQNTechvalue*>;

// One line per value: the prefix, the label and the value with its unit.
template <size_t count>
void AddLinearLoadCacheLines(CSearchReport& report, const CLunexString& prefix,
                             const TracedLinearLoadValue (&lines)[count]) {
  // The array comes in by reference so that count is deduced, and its order is the order of the
  // report lines. It holds addresses, so the values must live until the call returns.
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

}  // namespace

// The flags count because the torques are magnitudes: 5 driving and 5 braking hold the same number
// and differ in their flag alone.
bool CLinearLoadTechnicalSearchDataCachePhaseData::IsEqual(
    const CLinearLoadTechnicalSearchDataCachePhaseData& other) const {
  return mResultMaxBegin == other.mResultMaxBegin && mResultEffBegin == other.mResultEffBegin &&
         mResultMaxEnd == other.mResultMaxEnd && mResultEffEnd == other.mResultEffEnd &&
         mResultForPMax == other.mResultForPMax && phaseTime == other.phaseTime &&
         positiveForPMax == other.positiveForPMax && positiveMaxBegin == other.positiveMaxBegin &&
         positiveEffBegin == other.positiveEffBegin && positiveMaxEnd == other.positiveMaxEnd &&
         positiveEffEnd == other.positiveEffEnd;
}

// The flags are not written, so a driving and a braking torque of equal size give the same line.
void CLinearLoadTechnicalSearchDataCachePhaseData::Trace(const CLunexString& prefix,
                                                         CSearchReport& report) const {
  const TracedLinearLoadValue lines[] = {
      {"MResultMaxBegin:", &mResultMaxBegin}, {"MResultEffBegin:", &mResultEffBegin},
      {"MResultMaxEnd:", &mResultMaxEnd},     {"MResultEffEnd:", &mResultEffEnd},
      {"MResultForPMax:", &mResultForPMax},   {"PhaseTime:", &phaseTime}};
  AddLinearLoadCacheLines(report, prefix, lines);
}

// The copy takes the vector of phase records along, so adding phases to the clone leaves this
// cache untouched. The caller owns the returned object.
CLinearLoadTechnicalSearchDataCache* CLinearLoadTechnicalSearchDataCache::Clone() const {
  return new CLinearLoadTechnicalSearchDataCache(*this);
}

// Covers the cycle values alone; a phase record is written through its own Trace.
void CLinearLoadTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  const TracedLinearLoadValue lines[] = {
      {"MEff :", &mEff},           {"AMax :", &mMax},   {"MaxMAcc :", &maxMAcc},
      {"MaxMDec :", &maxMDec},     {"MaxMW :", &maxMW}, {"MaxMFrict :", &maxMFrict},
      {"MaxMForce :", &maxMForce}, {"JBr :", &jBr},     {"Max. InertiaFactor :", &maxInertiaFactor}};
  AddLinearLoadCacheLines(report, prefix, lines);
}

bool CLinearLoadTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  // The cast gives null for a null pointer as well as for another cache type, so one test covers
  // both. Comparing the sizes first keeps the index below within both vectors.
  const auto* cache = dynamic_cast<const CLinearLoadTechnicalSearchDataCache*>(other);
  if (cache == nullptr || cache->phases.size() != phases.size()) return false;
  // Records are compared by position: the same phases in another order count as different.
  for (size_t i = 0; i < phases.size(); ++i) {
    if (!phases[i].IsEqual(cache->phases[i])) return false;
  }
  return mMax == cache->mMax && mEff == cache->mEff && maxMAcc == cache->maxMAcc &&
         maxMDec == cache->maxMDec && maxMW == cache->maxMW && maxMFrict == cache->maxMFrict &&
         maxMForce == cache->maxMForce && jBr == cache->jBr && maxInertiaFactor == cache->maxInertiaFactor;
}
