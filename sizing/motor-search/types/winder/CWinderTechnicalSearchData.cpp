// CWinderTechnicalSearchData.cpp - the winder's two diameter records, their trace and the profile
// times.
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "profiles/winder/CWinderController.h"

namespace {

// The eleven traced values of a record, each label ending in "(min): " or "(max): ".
void TraceWinderDiameter(CSearchReport& report, const CWinderDiameterData& record, const char* which) {
  // The table holds addresses into the caller's record, not copies, so it must not outlive the
  // call. The order of the rows is the order of the lines in the trace.
  const std::pair<const char*, const CQNTechvalue*> lines[] = {
      {"  J_Bahn ", &record.J_Bahn},   {"  J_Rolle ", &record.J_Rolle},
      {"  M_Rolle ", &record.M_Rolle}, {"  N ", &record.N},
      {"  J_Ext ", &record.J_Ext},     {"  A_acc ", &record.A_acc},
      {"  A_dec ", &record.A_dec},     {"  M_acc ", &record.M_acc},
      {"  M_Dec ", &record.M_Dec},     {"  M_Frict ", &record.M_Frict},
      {"  M_Force ", &record.M_Force}};
  // The first operand is made a CLunexString because two plain character pointers cannot be added.
  // The label "  N " with the minimal record gives "  N (min): " followed by the number.
  for (const auto& [label, value] : lines) report.AddLine(CLunexString(label) + which + FormatNumber(value));
}

}  // namespace

bool CWinderDiameterData::IsEqual(const CWinderDiameterData& other) const {
  // Pointers to members let one loop compare the same field of both records. A field added to the
  // struct must be entered here too, or two records that differ in it would count as equal.
  const CQNTechvalue CWinderDiameterData::*compared[] = {
      &CWinderDiameterData::J_Bahn,    &CWinderDiameterData::J_Rolle, &CWinderDiameterData::M_Rolle,
      &CWinderDiameterData::N,         &CWinderDiameterData::J_Ext,   &CWinderDiameterData::A_acc,
      &CWinderDiameterData::A_dec,     &CWinderDiameterData::M_acc,   &CWinderDiameterData::M_Dec,
      &CWinderDiameterData::M_Frict,   &CWinderDiameterData::M_Force, &CWinderDiameterData::M_TransAcc,
      &CWinderDiameterData::M_TransDec};
  for (const auto member : compared) {
    if (!(this->*member == other.*member)) return false;
  }
  return true;
}

CWinderTechnicalSearchData* CWinderTechnicalSearchData::Clone() const {
  // The copy carries both diameter records and the four shared values; the caller owns the new
  // object.
  return new CWinderTechnicalSearchData(*this);
}

bool CWinderTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  // The base's part decides first, so the winder's own values are compared when that part already
  // agrees.
  if (!ACachedTechnicalSearchData::IsEqual(other)) return false;
  const auto* winder = dynamic_cast<const CWinderTechnicalSearchData*>(other);
  // The null check must stay in front: it stops the chain before the pointer is used when the
  // other object is null or not winder data.
  return winder != nullptr && m_minimal.IsEqual(winder->m_minimal) && m_maximal.IsEqual(winder->m_maximal) &&
         tBeschl == winder->tBeschl && tBrems == winder->tBrems && J_Mech == winder->J_Mech &&
         m_bahn == winder->m_bahn;
}

void CWinderTechnicalSearchData::TraceGlobalValues(CSearchReport& report) const {
  report.AddLine(" Global Technical Search Data ( independent of motor data ):");
  // The heading is already written here, so without a detailed motion profile the trace consists
  // of that one line.
  if (!MotionProfileFlag()) return;
  const std::pair<const char*, const CQNTechvalue*> shared[] = {
      {"  t Beschl.:", &tBeschl}, {"  t Brems.:", &tBrems}, {"  J_Mech:", &J_Mech}, {"  m_bahn.:", &m_bahn}};
  // The labels carry their own colon and no diameter mark, since these four values hold for both
  // records.
  for (const auto& [label, value] : shared) report.AddLine(CLunexString(label) + FormatNumber(value));
  TraceWinderDiameter(report, m_minimal, "(min): ");
  TraceWinderDiameter(report, m_maximal, "(max): ");
}

bool CWinderTechnicalSearchData::TraceMotionProfile(const CBaseController* profileController,
                                                    CSearchReport&) {
  // The cast gives null for a null controller as well as for one of another kind, and both leave
  // the times as they were.
  const auto* winder = dynamic_cast<const CWinderController*>(profileController);
  if (winder == nullptr) return false;
  // The tester picks the torque curve of each phase by these two times. Left at their initial 0
  // they would select the 10-second curve, however long the phase really is.
  tBeschl.SetUnitAndValue("16", winder->GetProfileData().GetAccelerationTime("16"));
  tBrems.SetUnitAndValue("16", winder->GetProfileData().GetBrakeTime("16"));
  return true;
}

ABaseTechnicalSearchDataCache* CWinderTechnicalSearchData::CreateCache() const {
  // CalculateDriveCache takes ownership of this object and casts it to the winder's cache. A cache
  // of another kind would make it return null, and no torques would be calculated.
  return new CWinderTechnicalSearchDataCache();
}
