// ALinearTechnicalSearchData.cpp - comparison and the motion-profile trace of linear search data.
#include "selection-client/search/ALinearTechnicalSearchData.h"

#include "motion/controller/CMotionProfileController.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/profile/CMotionProfile.h"

bool ALinearTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  if (!ACachedTechnicalSearchData::IsEqual(other)) return false;
  const auto* linear = dynamic_cast<const ALinearTechnicalSearchData*>(other);
  return linear != nullptr && m_movedMass == linear->m_movedMass && m_furtherValue == linear->m_furtherValue;
}

bool ALinearTechnicalSearchData::TraceMotionProfile(const CBaseController* profileController,
                                                    CSearchReport& report) {
  const auto* controller = dynamic_cast<const CMotionProfileController*>(profileController);
  const CMotionProfile* profile = controller != nullptr ? controller->GetPhaseListProfile() : nullptr;
  if (profile == nullptr) return false;
  if (profile->GetPhaseCount() == 0) {
    report.AddLine(" no detailed Motionprofile present.");
    return false;
  }
  // With the jerk limited the motor makes the jerk-limited motion: each phase's acceleration
  // ramps up to a peak above the phase's own and down again, so the motor is sized for those
  // ramps. Phases the evaluation does not cover leave the table short; the profile is still
  // detailed.
  if (controller->IsJerkLimitationEffective()) {
    (void)EvaluateJerkLimitedPhaseValues(m_phaseTable, controller);
  } else {
    (void)BuildPhaseTable(m_phaseTable, controller);
  }
  ::TraceMotionProfile(report, m_phaseTable);
  return true;
}
