// CLinearLoadTechnicalSearchData.cpp - the linear-load phase records and cycle values.
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"

#include <initializer_list>
#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"

// Compares, copies and reports the loads of a linear axis, phase by phase and for the whole cycle.
// A phase record is compared through a table of member pointers, so a new member takes part only
// once it is listed there. The cycle data builds on this: it checks the inherited part, then the
// records pair by pair, then its own totals. Tracing is split likewise, each record writing its
// own lines and the cycle data writing the global values.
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
  // The flag itself is compared, but not the point values it governs: two higher-order records
  // that differ only in accAtBegin count as equal.
  return higherOrderLaw == other.higherOrderLaw;
}

// The point values of a higher-order law, the flag and the chain torques are not written.
void CLinearLoadTechnicalSearchDataPhaseData::Trace(const CLunexString& prefix, CSearchReport& report) const {
  using Line = std::pair<const char*, const CQNTechvalue*>;
  // Takes addresses because FormatNumber expects a pointer; the lines are written at once, so the
  // temporary list need not outlive the call.
  const auto add = [&](std::initializer_list<Line> lines) {
    for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
  };
  add({{"PhaseTime: ", &phaseTime},
       {"Average Speed: ", &averageSpeed},
       {"Speed for TMax: ", &speedForTMax},
       {"DC Bus: Acc for PMax: ", &accForPMax},
       {"DC Bus: MAcc for PMax: ", &mAccForPMax},
       {"DC Bus: MDec for PMax: ", &mDecForPMax},
       {"DC Bus: Speed for PMax: ", &speedForPMax}});
  report.AddLine("  Calculated Values for Start Point of Phase(w.effects of connection elements)");
  // The begin and end blocks share most of their labels, so only the header above tells them
  // apart; keep header and block together and both blocks in the same order.
  add({{"BeginSpeed: ", &beginSpeed},
       {"JMBegin: ", &jmBegin},
       {"MAcc Max: ", &mAccMaxBegin},
       {"MAcc Eff: ", &mAccEffBegin},
       {"MDec Max: ", &mDecMaxBegin},
       {"MDec Eff: ", &mDecEffBegin},
       {"MForce: ", &mForceBegin},
       {"MW: ", &mwBegin},
       {"MFrict: ", &mFrictBegin},
       {"Acc. Max: ", &accMaxBegin},
       {"Acc. Eff: ", &accEffBegin}});
  report.AddLine("  Calculated Values for End Point of Phase(w.effects of connection elements)");
  add({{"EndSpeed: ", &endSpeed},
       {"JMEnd: ", &jmEnd},
       {"MAcc Max: ", &mAccMaxEnd},
       {"MAcc Eff: ", &mAccEffEnd},
       {"MDec Max: ", &mDecMaxEnd},
       {"MDec Eff: ", &mDecEffEnd},
       {"MForce: ", &mForceEnd},
       {"MW: ", &mwEnd},
       {"MFrict: ", &mFrictEnd},
       {"Acc. Max: ", &accMaxEnd},
       {"Acc. Eff: ", &accEffEnd}});
}

// The caller owns the copy, which has its own phase vector, so changing one object leaves the
// other's records alone.
CLinearLoadTechnicalSearchData* CLinearLoadTechnicalSearchData::Clone() const {
  return new CLinearLoadTechnicalSearchData(*this);
}

bool CLinearLoadTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ALinearTechnicalSearchData::IsEqual(other)) return false;
  const auto* linearLoad = dynamic_cast<const CLinearLoadTechnicalSearchData*>(other);
  // A null cast result means the other object is of a different kind. The size test must come
  // before the loop, which indexes both vectors with the same i.
  if (linearLoad == nullptr || linearLoad->m_phases.size() != m_phases.size()) return false;
  // Position matters: the same phases in a different order make the data unequal.
  for (size_t i = 0; i < m_phases.size(); ++i) {
    if (!m_phases[i].IsEqual(linearLoad->m_phases[i])) return false;
  }
  return m_vMax == linearLoad->m_vMax && m_nAvg == linearLoad->m_nAvg && m_nMax == linearLoad->m_nMax &&
         m_jMax == linearLoad->m_jMax;
}

void CLinearLoadTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  // Without a motion profile the maxima are left out, and only the average speed and the total
  // time follow.
  if (MotionProfileFlag()) {
    // The getters here must return references, since the address of their result is taken.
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
  // Starting at 0 keeps negative torques from counting: -3 at the begin and 2 at the end give
  // true, -3 at both gives false.
  double largest = 0;
  for (const CLinearLoadTechnicalSearchDataPhaseData& phase : m_phases) {
    for (const CQNTechvalue* torque : {&phase.mwBegin, &phase.mwEnd}) {
      const double value = torque->GetValue("37");
      if (value > largest) largest = value;
    }
  }
  return largest > 0;
}

// The caller takes ownership of the new cache; nothing from this object is copied into it.
ABaseTechnicalSearchDataCache* CLinearLoadTechnicalSearchData::CreateCache() const {
  return new CLinearLoadTechnicalSearchDataCache();
}
