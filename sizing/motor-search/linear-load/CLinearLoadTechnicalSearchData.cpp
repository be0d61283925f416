// CLinearLoadTechnicalSearchData.cpp - the linear-load phase records and cycle values.
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"

bool CLinearLoadTechnicalSearchDataPhaseData::IsEqual(
    const CLinearLoadTechnicalSearchDataPhaseData& other) const {
  const CQNTechvalue CLinearLoadTechnicalSearchDataPhaseData::*compared[] = {
      &CLinearLoadTechnicalSearchDataPhaseData::phaseTime,
      &CLinearLoadTechnicalSearchDataPhaseData::beginSpeed,
      &CLinearLoadTechnicalSearchDataPhaseData::averageSpeed,
      &CLinearLoadTechnicalSearchDataPhaseData::endSpeed,
      &CLinearLoadTechnicalSearchDataPhaseData::accMaxBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::accMaxEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::accEffBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::accEffEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::accForPMax,
      &CLinearLoadTechnicalSearchDataPhaseData::jmBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::jmEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mAccMaxBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mAccMaxEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mAccEffBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mAccEffEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mDecMaxBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mDecMaxEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mDecEffBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mDecEffEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mFrictBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mFrictEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mwBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mwEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mForceBegin,
      &CLinearLoadTechnicalSearchDataPhaseData::mForceEnd,
      &CLinearLoadTechnicalSearchDataPhaseData::mAccForPMax,
      &CLinearLoadTechnicalSearchDataPhaseData::mDecForPMax,
      &CLinearLoadTechnicalSearchDataPhaseData::speedForTMax,
      &CLinearLoadTechnicalSearchDataPhaseData::speedForPMax,
  };
  for (const auto member : compared) {
    if (!(this->*member == other.*member)) return false;
  }
  return higherOrderLaw == other.higherOrderLaw;
}

CLinearLoadTechnicalSearchData* CLinearLoadTechnicalSearchData::Clone() const {
  return new CLinearLoadTechnicalSearchData(*this);
}

bool CLinearLoadTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ALinearTechnicalSearchData::IsEqual(other)) return false;
  const auto* linearLoad = dynamic_cast<const CLinearLoadTechnicalSearchData*>(other);
  if (linearLoad == nullptr || linearLoad->m_phases.size() != m_phases.size()) return false;
  for (size_t i = 0; i < m_phases.size(); ++i) {
    if (!m_phases[i].IsEqual(linearLoad->m_phases[i])) return false;
  }
  return m_vMax == linearLoad->m_vMax && m_nAvg == linearLoad->m_nAvg && m_nMax == linearLoad->m_nMax &&
         m_jMax == linearLoad->m_jMax;
}

void CLinearLoadTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  if (MotionProfileFlag()) {
    report.AddLine(CLunexString("  Max. Mass:") + FormatNumber(&GetMovedMass()));
    report.AddLine(CLunexString("  Max. Acc.:") + FormatNumber(&GetFurtherValue()));
    report.AddLine(CLunexString("  VMax:") + FormatNumber(&m_vMax));
    report.AddLine(CLunexString("  BMax(NMax):") + FormatNumber(&m_nMax));
    report.AddLine(CLunexString("  JMax:") + FormatNumber(&m_jMax));
  }
  report.AddLine(CLunexString("  NAvg:") + FormatNumber(&m_nAvg));
  report.AddLine(CLunexString("  TAll:") + FormatNumber(&GetTotalTime()));
}

bool CLinearLoadTechnicalSearchData::HasWeightMoment() const {
  double largest = 0;
  for (const CLinearLoadTechnicalSearchDataPhaseData& phase : m_phases) {
    for (const CQNTechvalue* torque : {&phase.mwBegin, &phase.mwEnd}) {
      const double value = torque->GetValue("37");
      if (value > largest) largest = value;
    }
  }
  return largest > 0;
}

ABaseTechnicalSearchDataCache* CLinearLoadTechnicalSearchData::CreateCache() const {
  return new CLinearLoadTechnicalSearchDataCache();
}
