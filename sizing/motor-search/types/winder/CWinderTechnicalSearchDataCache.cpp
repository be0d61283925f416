// CWinderTechnicalSearchDataCache.cpp - one motor's resulting torques of a winder.
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

namespace {

// M_MotorAcc is a summand of MResult_acc and M_MotorDec is subtracted in MResult_dec, so the
// motor's own share enters the comparison through the results.
bool IsEqualWinderCacheRecord(const CWinderDiameterCacheData& one, const CWinderDiameterCacheData& other) {
  return one.InertiaFactor == other.InertiaFactor && one.MResult_acc == other.MResult_acc &&
         one.MResult_dec == other.MResult_dec && one.MResult_cont == other.MResult_cont;
}

}  // namespace

CWinderTechnicalSearchDataCache* CWinderTechnicalSearchDataCache::Clone() const {
  // The copy also takes the motor's own acceleration and braking torques, which IsEqual does not
  // look at; the caller owns it.
  return new CWinderTechnicalSearchDataCache(*this);
}

void CWinderTechnicalSearchDataCache::Trace(const CLunexString& prefix, CSearchReport& report) const {
  // The rows point at the members of this object, and their order is the order of the trace.
  const std::pair<const char*, const CQNTechvalue*> lines[] = {
      {" MBrake: ", &MBrake},
      {" inertia factor (min): ", &m_minimal.InertiaFactor},
      {" MResult_acc (min): ", &m_minimal.MResult_acc},
      {" MResult_dec (min): ", &m_minimal.MResult_dec},
      {" MResult_cont (min): ", &m_minimal.MResult_cont},
      {" inertia factor (max): ", &m_maximal.InertiaFactor},
      {" MResult_acc (max): ", &m_maximal.MResult_acc},
      {" MResult_dec (max): ", &m_maximal.MResult_dec},
      {" MResult_cont (max): ", &m_maximal.MResult_cont}};
  // CalculateDriveCache passes its indent plus three spaces as the prefix, so the blank that
  // starts each label sets the lines one step deeper.
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

bool CWinderTechnicalSearchDataCache::IsEqual(const ABaseTechnicalSearchDataCache* other) const {
  const auto* winder = dynamic_cast<const CWinderTechnicalSearchDataCache*>(other);
  // The null check comes first and protects the accesses behind it when the other cache is null or
  // of another kind.
  return winder != nullptr && IsEqualWinderCacheRecord(m_minimal, winder->m_minimal) &&
         IsEqualWinderCacheRecord(m_maximal, winder->m_maximal) && MBrake == winder->MBrake;
}
