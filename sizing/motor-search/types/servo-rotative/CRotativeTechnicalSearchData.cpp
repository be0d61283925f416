// CRotativeTechnicalSearchData.cpp - the rotative search data's copies, comparisons and traces.
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "profiles/editor/CStandardMotionProfileController.h"

namespace {

using TracedValue = std::pair<const char*, const CQNTechvalue*>;

// Copies, compares and traces the loads of a rotating load that do not depend on the motor. Data
// arrives in two ways: TraceMotionProfile evaluates a profile page into PhaseValues, while
// PhaseData and the cycle values are filled by callers and here only copied, compared and written.
// The phase's Trace and TraceGlobalValues both pass tables of labels and value addresses through
// AddLines, so the output order is the table order. CreateCache supplies the matching per-motor
// record type, which the DC-bus calculation expects beside this data.
template <size_t count>
void AddLines(CSearchReport& report, const CLunexString& prefix, const TracedValue (&lines)[count]) {
  for (const auto& [label, value] : lines) report.AddLine(prefix + label + FormatNumber(value));
}

// Compares entry by entry in order, so the same records in another order count as different; two
// empty lists are equal. The size test must come first, as it keeps b[i] within range.
template <class Record>
bool EqualLists(const std::vector<Record>& a, const std::vector<Record>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].IsEqual(b[i])) return false;
  }
  return true;
}

}  // namespace

// Walks a table of member pointers and stops at the first difference. The 24 members listed are
// the same 24 that Trace writes, so a value added to one table belongs in the other too if the two
// are to stay in step. HigherOrderLaw is compared separately because it is a bool, and it is not
// traced.
bool CRotativeTechnicalSearchDataPhaseData::IsEqual(
    const CRotativeTechnicalSearchDataPhaseData& other) const {
  using Phase = CRotativeTechnicalSearchDataPhaseData;
  const CQNTechvalue Phase::*compared[] = {
      &Phase::PhaseTime,       &Phase::BeginSpeed,  &Phase::SpeedForTMax,     &Phase::DCBusSpeedForPMax,
      &Phase::AverageSpeed,    &Phase::EndSpeed,    &Phase::JBegin,           &Phase::JEnd,
      &Phase::AccMaxBegin,     &Phase::AccEffBegin, &Phase::AccMaxEnd,        &Phase::AccEffEnd,
      &Phase::DCBusAccForPMax, &Phase::MForce,      &Phase::MAccMaxBegin,     &Phase::MAccEffBegin,
      &Phase::MAccMaxEnd,      &Phase::MAccEffEnd,  &Phase::MDecMaxBegin,     &Phase::MDecEffBegin,
      &Phase::MDecMaxEnd,      &Phase::MDecEffEnd,  &Phase::DCBusMAccForPMax, &Phase::DCBusMDecForPMax};
  if (HigherOrderLaw != other.HigherOrderLaw) return false;
  for (const auto member : compared) {
    if (!(this->*member == other.*member)) return false;
  }
  return true;
}

// Writes three blocks of eight lines: values of the whole phase, then its start point, then its
// end point. The labels of the last two blocks repeat, such as "Acc Max: ", so only the heading
// above tells which point a line belongs to.
void CRotativeTechnicalSearchDataPhaseData::Trace(const CLunexString& prefix, CSearchReport& report) const {
  const TracedValue values[] = {{"PhaseTime: ", &PhaseTime},
                                {"MForce: ", &MForce},
                                {"Speed for TMax: ", &SpeedForTMax},
                                {"average speed: ", &AverageSpeed},
                                {"DC Bus: Acc for PMax: ", &DCBusAccForPMax},
                                {"DC Bus: MAcc for PMax: ", &DCBusMAccForPMax},
                                {"DC Bus: MDec for PMax: ", &DCBusMDecForPMax},
                                {"DC Bus: Speed for PMax: ", &DCBusSpeedForPMax}};
  AddLines(report, prefix, values);
  report.AddLine("  Calculated Values for Start Point of Phase(w.effects of connection elements)");
  const TracedValue begin[] = {{"BeginSpeed: ", &BeginSpeed}, {"JBegin: ", &JBegin},
                               {"Acc Max: ", &AccMaxBegin},   {"Acc Eff: ", &AccEffBegin},
                               {"MAcc Max: ", &MAccMaxBegin}, {"MAcc Eff: ", &MAccEffBegin},
                               {"MDec Max: ", &MDecMaxBegin}, {"MDec Eff: ", &MDecEffBegin}};
  AddLines(report, prefix, begin);
  report.AddLine("  Calculated Values for End Point of Phase(w.effects of connection elements)");
  const TracedValue end[] = {{"EndSpeed: ", &EndSpeed},   {"JEnd: ", &JEnd},
                             {"Acc Max: ", &AccMaxEnd},   {"Acc Eff: ", &AccEffEnd},
                             {"MAcc Max: ", &MAccMaxEnd}, {"MAcc Eff: ", &MAccEffEnd},
                             {"MDec Max: ", &MDecMaxEnd}, {"MDec Eff: ", &MDecEffEnd}};
  AddLines(report, prefix, end);
}

// The copy takes both phase lists along, so changing the clone's records leaves this object's
// alone. A derived class needs its own override, or its clone would lose the derived part.
CRotativeTechnicalSearchData* CRotativeTechnicalSearchData::Clone() const {
  return new CRotativeTechnicalSearchData(*this);
}

// The cast after the base comparison rejects data of another application. The phase lists are
// compared before the cycle values, and the first difference ends the comparison.
bool CRotativeTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ACachedTechnicalSearchData::IsEqual(other)) return false;
  const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchData*>(other);
  if (rotative == nullptr) return false;
  return EqualLists(PhaseData, rotative->PhaseData) && MFrict == rotative->MFrict &&
         MaxMForce == rotative->MaxMForce && NMax == rotative->NMax && NAvg == rotative->NAvg &&
         JMax == rotative->JMax && AccMax == rotative->AccMax;
}

// Without a motion profile only the mean speed and the total time are written. The labels carry
// their own two blanks, hence the empty prefix.
void CRotativeTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  if (MotionProfileFlag()) {
    const TracedValue profile[] = {{"  MFrict:", &MFrict},
                                   {"  Max MForce:", &MaxMForce},
                                   {"  NMax:", &NMax},
                                   {"  JMax:", &JMax},
                                   {"  AccMax:", &AccMax}};
    AddLines(report, CLunexString(), profile);
  }
  // The table stores addresses, so GetTotalTime must answer a reference to a value that outlives
  // the call, not a temporary.
  const TracedValue always[] = {{"  NAvg:", &NAvg}, {"  TAll:", &GetTotalTime()}};
  AddLines(report, CLunexString(), always);
}

// True means that the page has phases, not that records resulted: a phase-list page that is not a
// rotative one still answers true after writing the two headings with no phase below them.
// PhaseValues is replaced only on this path.
bool CRotativeTechnicalSearchData::TraceMotionProfile(const CBaseController* profileController,
                                                      CSearchReport& report) {
  const auto* page = dynamic_cast<const CStandardMotionProfileController*>(profileController);
  if (page == nullptr) return false;
  if (page->HasPhases()) {
    // A phase-list page of another kind leaves the list empty; the loads then have no phase.
    (void)BuildRotativePhaseValues(PhaseValues, page);
    TraceRotativePhaseValues(report, PhaseValues);
    return true;
  }
  report.AddLine(" no detailed Motionprofile present.");
  return false;
}

// The type must stay the one CServoRotativeDCBusCalculator casts to for rotative data; with
// another cache type it finds no match and answers false.
ABaseTechnicalSearchDataCache* CRotativeTechnicalSearchData::CreateCache() const {
  return new CRotativeTechnicalSearchDataCache();
}
