// CRotaryKnifeTechnicalSearchDataCache.cpp - one motor's resulting torques of a rotary knife.
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

namespace {

// Prints, compares and copies the torques one motor gives on a knife's minimal and maximal format
// length. Trace writes a heading for each format and lets this helper add the cycle values beneath
// it. IsEqual works downwards: the cache compares its two format records, a format record compares
// its phase list and cycle values, and a phase record compares its torques and flags. The minimal
// format comes first throughout.
void TraceKnifeFormatCache(CSearchReport& report, const CLunexString& prefix,
                           const CRotaryKnifeFormatCacheData& format) {
  // The table holds pointers into the format record, so no value is copied. They stay valid
  // because the record outlives this call.
  const std::pair<const char*, const CQNTechvalue*> lines[] = {
      {"MEff :", &format.MEff},
      {"MaxMAcc :", &format.MaxMAcc},
      {"MaxMDec :", &format.MaxMDec},
      {"MMax :", &format.MMax},
      {"N for MMax :", &format.NForMMax},
      {"M for NMax :", &format.MForNMax},
      {"JBr :", &format.JBr},
      {"Max Inertia Factor :", &format.MaxInertiaFactor}};
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

}  // namespace

bool CRotaryKnifeTechnicalSearchDataCachePhaseData::IsEqual(
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& other) const {
  return MResultMaxBegin == other.MResultMaxBegin && MResultEffBegin == other.MResultEffBegin &&
         MResultMaxEnd == other.MResultMaxEnd && MResultEffEnd == other.MResultEffEnd &&
         MResultForPMax == other.MResultForPMax && PhaseTime == other.PhaseTime &&
         MResultMaxBeginPositive == other.MResultMaxBeginPositive &&
         MResultEffBeginPositive == other.MResultEffBeginPositive &&
         MResultMaxEndPositive == other.MResultMaxEndPositive &&
         MResultEffEndPositive == other.MResultEffEndPositive &&
         MResultForPMaxPositive == other.MResultForPMaxPositive;
}

bool CRotaryKnifeFormatCacheData::IsEqual(const CRotaryKnifeFormatCacheData& other) const {
  // Equal lengths are settled first, since the loop below indexes both lists with one counter. Two
  // empty lists count as equal, and the cycle values then decide.
  if (Phases.size() != other.Phases.size()) return false;
  for (size_t i = 0; i < Phases.size(); ++i) {
    if (!Phases[i].IsEqual(other.Phases[i])) return false;
  }
  return MEff == other.MEff && MaxMAcc == other.MaxMAcc && MaxMDec == other.MaxMDec && MMax == other.MMax &&
         JBr == other.JBr && NForMMax == other.NForMMax && MForNMax == other.MForNMax &&
         MaxInertiaFactor == other.MaxInertiaFactor;
}

// The copy is a new heap object that the caller has to own. Its phase vectors are copied along, so
// later changes to one cache do not reach the other.
CRotaryKnifeTechnicalSearchDataCache* CRotaryKnifeTechnicalSearchDataCache::Clone() const {
  return new CRotaryKnifeTechnicalSearchDataCache(*this);
}

void CRotaryKnifeTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  report.AddLine(" Data for minimal formatlength(dependent of motor data):");
  TraceKnifeFormatCache(report, prefix, m_minimal);
  report.AddLine(" Data for maximal formatlength(dependent of motor data):");
  TraceKnifeFormatCache(report, prefix, m_maximal);
}

bool CRotaryKnifeTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  // The cast answers null for a null pointer as well as for a cache of another type, so both
  // compare as unequal.
  const auto* knife = dynamic_cast<const CRotaryKnifeTechnicalSearchDataCache*>(other);
  return knife != nullptr && m_minimal.IsEqual(knife->m_minimal) && m_maximal.IsEqual(knife->m_maximal);
}
