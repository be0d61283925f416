// CLinearLoadTechnicalSearchDataCache.cpp - one motor's resulting torques of a linear load.
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

namespace {

void AddLinearLoadCacheLine(CSearchReport& report, const CLunexString& prefix, const char* label,
                            const CQNTechvalue& value) {
  report.AddLine(prefix + label + FormatNumber(&value));
}

}  // namespace

bool CLinearLoadTechnicalSearchDataCachePhaseData::IsEqual(
    const CLinearLoadTechnicalSearchDataCachePhaseData& other) const {
  return mResultMaxBegin == other.mResultMaxBegin && mResultEffBegin == other.mResultEffBegin &&
         mResultMaxEnd == other.mResultMaxEnd && mResultEffEnd == other.mResultEffEnd &&
         mResultForPMax == other.mResultForPMax && phaseTime == other.phaseTime &&
         positiveForPMax == other.positiveForPMax && positiveMaxBegin == other.positiveMaxBegin &&
         positiveEffBegin == other.positiveEffBegin && positiveMaxEnd == other.positiveMaxEnd &&
         positiveEffEnd == other.positiveEffEnd;
}

void CLinearLoadTechnicalSearchDataCachePhaseData::Trace(const CLunexString& prefix,
                                                         CSearchReport& report) const {
  AddLinearLoadCacheLine(report, prefix, "MResultMaxBegin:", mResultMaxBegin);
  AddLinearLoadCacheLine(report, prefix, "MResultEffBegin:", mResultEffBegin);
  AddLinearLoadCacheLine(report, prefix, "MResultMaxEnd:", mResultMaxEnd);
  AddLinearLoadCacheLine(report, prefix, "MResultEffEnd:", mResultEffEnd);
  AddLinearLoadCacheLine(report, prefix, "MResultForPMax:", mResultForPMax);
  AddLinearLoadCacheLine(report, prefix, "PhaseTime:", phaseTime);
}

CLinearLoadTechnicalSearchDataCache* CLinearLoadTechnicalSearchDataCache::Clone() const {
  return new CLinearLoadTechnicalSearchDataCache(*this);
}

void CLinearLoadTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  AddLinearLoadCacheLine(report, prefix, "MEff :", mEff);
  AddLinearLoadCacheLine(report, prefix, "AMax :", mMax);
  AddLinearLoadCacheLine(report, prefix, "MaxMAcc :", maxMAcc);
  AddLinearLoadCacheLine(report, prefix, "MaxMDec :", maxMDec);
  AddLinearLoadCacheLine(report, prefix, "MaxMW :", maxMW);
  AddLinearLoadCacheLine(report, prefix, "MaxMFrict :", maxMFrict);
  AddLinearLoadCacheLine(report, prefix, "MaxMForce :", maxMForce);
  AddLinearLoadCacheLine(report, prefix, "JBr :", jBr);
  AddLinearLoadCacheLine(report, prefix, "Max. InertiaFactor :", maxInertiaFactor);
}

bool CLinearLoadTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  const auto* cache = dynamic_cast<const CLinearLoadTechnicalSearchDataCache*>(other);
  if (cache == nullptr || cache->phases.size() != phases.size()) return false;
  for (size_t i = 0; i < phases.size(); ++i) {
    if (!phases[i].IsEqual(cache->phases[i])) return false;
  }
  return mMax == cache->mMax && mEff == cache->mEff && maxMAcc == cache->maxMAcc &&
         maxMDec == cache->maxMDec && maxMW == cache->maxMW && maxMFrict == cache->maxMFrict &&
         maxMForce == cache->maxMForce && jBr == cache->jBr && maxInertiaFactor == cache->maxInertiaFactor;
}
