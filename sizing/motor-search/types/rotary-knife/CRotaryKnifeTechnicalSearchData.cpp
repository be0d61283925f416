// CRotaryKnifeTechnicalSearchData.cpp - the rotary knife's two format records and their traces.
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"

#include <utility>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/profile/CMotionProfile.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"

namespace {

using TracedKnifeValue = std::pair<const char*, const CQNTechvalue*>;

// Taking the table as a reference to an array lets the compiler deduce its length, so adding a
// line needs no count. The tables hold addresses, not copies, and the values must therefore
// outlive the call.
template <size_t count>
void AddKnifeLines(CSearchReport& report, const CLunexString& prefix,
                   const TracedKnifeValue (&lines)[count]) {
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

void TraceKnifeFormat(CSearchReport& report, const CRotaryKnifeFormatData& format) {
  // "  JM:" shows JMax: both hold the same load inertia once the search has filled them.
  const TracedKnifeValue lines[] = {{"  MFrict:", &format.MFrict}, {"  MForce:", &format.MForce},
                                    {"  NMax:", &format.NMax},     {"  JMax:", &format.JMax},
                                    {"  JM:", &format.JMax},       {"  AccMax:", &format.AccMax},
                                    {"  NAvg:", &format.NAvg},     {"  TAll:", &format.TAll}};
  // The prefix is empty because these labels bring their own indentation.
  AddKnifeLines(report, CLunexString(), lines);
}

// The format's profile evaluated into its records and traced; false when it has no phase or no
// record results.
bool ReadKnifeFormatProfile(CRotaryKnifeFormatData& format, const CMotionProfile& profile, bool minimal,
                            CSearchReport& report) {
  const char* which = minimal ? "minimal" : "maximal";
  // Cleared before the checks, so that a format without a profile does not keep the phase values
  // of an earlier one.
  format.PhaseValues.clear();
  // A profile without phases and one whose evaluation fails both return false, but they are logged
  // with different texts so that the log tells them apart.
  if (profile.GetPhaseCount() == 0) {
    QNLogTrace::GetInstance().Printf("Rotary knife search data: the %s format has no motion profile\n",
                                     which);
    return false;
  }
  if (!CMotionProfile::EvaluatePhaseValues(format.PhaseValues, &profile)) {
    QNLogTrace::GetInstance().Printf("Rotary knife search data: the %s format's profile gives no phase\n",
                                     which);
    return false;
  }
  // This is the free function that writes evaluated phases to the report, not the class's method
  // of the same name.
  TraceMotionProfile(report, format.PhaseValues);
  return true;
}

}  // namespace

bool CRotaryKnifeTechnicalSearchDataPhaseData::IsEqual(
    const CRotaryKnifeTechnicalSearchDataPhaseData& other) const {
  using Phase = CRotaryKnifeTechnicalSearchDataPhaseData;
  // Pointers to members let one loop compare all the listed values. A field counts for equality
  // only if it stands in this table, so a new one that matters has to be added here.
  const CQNTechvalue Phase::*compared[] = {&Phase::PhaseTime,    &Phase::BeginSpeed,   &Phase::AverageSpeed,
                                           &Phase::SpeedForTMax, &Phase::SpeedForPMax, &Phase::EndSpeed,
                                           &Phase::AccMaxBegin,  &Phase::AccEffBegin,  &Phase::AccMaxEnd,
                                           &Phase::AccEffEnd,    &Phase::AccForPMax,   &Phase::MAccMaxBegin,
                                           &Phase::MAccEffBegin, &Phase::MAccMaxEnd,   &Phase::MAccEffEnd,
                                           &Phase::MDecMaxBegin, &Phase::MDecEffBegin, &Phase::MDecMaxEnd,
                                           &Phase::MDecEffEnd,   &Phase::MAccForPMax,  &Phase::MDecForPMax};
  // Compared on its own because it is a flag and does not fit the table of CQNTechvalue members.
  if (HigherOrderLaw != other.HigherOrderLaw) return false;
  for (const auto member : compared) {
    if (!(this->*member == other.*member)) return false;
  }
  return true;
}

// The sizes are compared first, since the loop indexes both phase lists with the same i. Phases
// are compared in order, so the same phases in another sequence are unequal. PhaseValues take no
// part.
bool CRotaryKnifeFormatData::IsEqual(const CRotaryKnifeFormatData& other) const {
  if (Phases.size() != other.Phases.size()) return false;
  for (size_t i = 0; i < Phases.size(); ++i) {
    if (!Phases[i].IsEqual(other.Phases[i])) return false;
  }
  return MFrict == other.MFrict && MForce == other.MForce && NMax == other.NMax && NAvg == other.NAvg &&
         JMax == other.JMax && JM == other.JM && AccMax == other.AccMax && TAll == other.TAll;
}

// Returns a newly allocated copy made by the copy constructor; this object keeps no pointer to it.
CRotaryKnifeTechnicalSearchData* CRotaryKnifeTechnicalSearchData::Clone() const {
  return new CRotaryKnifeTechnicalSearchData(*this);
}

// The base's comparison comes first and can settle the answer. The cast then yields null for data
// of another type, which makes them unequal, and only after that are both formats compared.
bool CRotaryKnifeTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ACachedTechnicalSearchData::IsEqual(other)) return false;
  const auto* knife = dynamic_cast<const CRotaryKnifeTechnicalSearchData*>(other);
  return knife != nullptr && m_minimal.IsEqual(knife->m_minimal) && m_maximal.IsEqual(knife->m_maximal);
}

// The two headings are what tells the formats apart in the report, because TraceKnifeFormat writes
// identical labels for both.
void CRotaryKnifeTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data for minimal formatlength(independent of motor data):");
  TraceKnifeFormat(report, m_minimal);
  report.AddLine(" Global Technical Search Data for maximal formatlength(independent of motor data):");
  TraceKnifeFormat(report, m_maximal);
}

// Does more than trace: it refills PhaseValues of both formats from the controller's profiles,
// which is why it is not const. The exporter's GetFormatRows builds its rows from these lists.
// Returns false for null or for a controller of another type, and both formats then stay as they
// were.
bool CRotaryKnifeTechnicalSearchData::TraceMotionProfile(const CBaseController* profileController,
                                                         CSearchReport& report) {
  const auto* knife = dynamic_cast<const CMPRotaryKnifeController*>(profileController);
  if (knife == nullptr) return false;
  // The minimal format is read first, and a failure there ends the expression: the maximal profile
  // is then neither evaluated nor traced, and its PhaseValues remain unchanged.
  return ReadKnifeFormatProfile(m_minimal, knife->GetMotionProfile(true), true, report) &&
         ReadKnifeFormatProfile(m_maximal, knife->GetMotionProfile(false), false, report);
}

// Must create the knife's own cache type, because the details page and the exporter cast the cache
// they find to it and treat any other type as missing.
ABaseTechnicalSearchDataCache* CRotaryKnifeTechnicalSearchData::CreateCache() const {
  return new CRotaryKnifeTechnicalSearchDataCache();
}

// Writes three blocks: values of the whole phase, then those of its start and of its end. Labels
// such as "Acc Max: " occur in both of the last two, so each heading has to stay directly before
// its block.
void CRotaryKnifeTechnicalSearchData::TracePhase(const CRotaryKnifeTechnicalSearchDataPhaseData& phase,
                                                 const CLunexString& prefix, CSearchReport& report) {
  // These values hold for the phase as a whole or for its torque and power peaks, so they stand
  // before the start and end headings.
  const TracedKnifeValue phaseLines[] = {{"PhaseTime: ", &phase.PhaseTime},
                                         {"Average Speed: ", &phase.AverageSpeed},
                                         {"Speed for TMax: ", &phase.SpeedForTMax},
                                         {"DC Bus: Acc for PMax: ", &phase.AccForPMax},
                                         {"DC Bus: MAcc for PMax: ", &phase.MAccForPMax},
                                         {"DC Bus: MDec for PMax: ", &phase.MDecForPMax},
                                         {"DC Bus: Speed for PMax: ", &phase.SpeedForPMax}};
  AddKnifeLines(report, prefix, phaseLines);
  report.AddLine("  Calculated Values for Start Point of Phase(w.effects of connection elements)");
  const TracedKnifeValue beginLines[] = {
      {"BeginSpeed: ", &phase.BeginSpeed}, {"Acc Max: ", &phase.AccMaxBegin},
      {"Acc Eff: ", &phase.AccEffBegin},   {"MAcc Max: ", &phase.MAccMaxBegin},
      {"MAcc Eff: ", &phase.MAccEffBegin}, {"MDec Max: ", &phase.MDecMaxBegin},
      {"MDec Eff: ", &phase.MDecEffBegin}};
  AddKnifeLines(report, prefix, beginLines);
  report.AddLine("  Calculated Values for End Point of Phase(w.effects of connection elements)");
  const TracedKnifeValue endLines[] = {{"EndSpeed: ", &phase.EndSpeed},   {"Acc Max: ", &phase.AccMaxEnd},
                                       {"Acc Eff: ", &phase.AccEffEnd},   {"MAcc Max: ", &phase.MAccMaxEnd},
                                       {"MAcc Eff: ", &phase.MAccEffEnd}, {"MDec Max: ", &phase.MDecMaxEnd},
                                       {"MDec Eff: ", &phase.MDecEffEnd}};
  AddKnifeLines(report, prefix, endLines);
}

// Traces the motor-dependent counterpart of TracePhase. The prefix is the caller's and goes before
// each line, which allows phases to be told apart or indented. Only the values are listed; the
// "Positive" flags that the exporter reads with the torques are not part of this trace.
void CRotaryKnifeTechnicalSearchData::TraceCachePhase(
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& cachePhase, const CLunexString& prefix,
    CSearchReport& report) {
  const TracedKnifeValue lines[] = {
      {"MResultMaxBegin:", &cachePhase.MResultMaxBegin}, {"MResultEffBegin:", &cachePhase.MResultEffBegin},
      {"MResultMaxEnd:", &cachePhase.MResultMaxEnd},     {"MResultEffEnd:", &cachePhase.MResultEffEnd},
      {"MResultForPMax:", &cachePhase.MResultForPMax},   {"Phase Time:", &cachePhase.PhaseTime}};
  AddKnifeLines(report, prefix, lines);
}
