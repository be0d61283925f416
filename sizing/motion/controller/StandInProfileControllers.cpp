// StandInProfileControllers.cpp - storage of the stand-in profile controllers and the standard
// controller's curves.
#include "motion/controller/StandInProfileControllers.h"

#include "mechanics/framework/PageUtilities.h"

const CRuntimeClass CIntermediateLinearController::kRuntimeClass = {"CIntermediateLinearController", 1,
                                                                    nullptr};
const CRuntimeClass CStandardMotionProfileController::kRuntimeClass = {"CStandardMotionProfileController", 1,
                                                                       nullptr};

bool AStandInProfileController::Load(const CLunexString& node) {
  const bool values = ReadData(node);
  return m_profile.Load(node) && values;
}

bool AStandInProfileController::Save(const CLunexString& node) {
  const bool values = WriteData(node);
  return m_profile.Save(node) && values;
}

bool AStandInProfileController::OnDialogEvent(bool& handled, const CLunexString&, const CLunexString&,
                                              const CLunexString&) {
  handled = false;
  return false;
}

void CStandardMotionProfileController::GetDistanceCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(true).GetDistanceCurve(GetMotionProfile(), points);
}

void CStandardMotionProfileController::GetSpeedCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(true).GetSpeedCurve(GetMotionProfile(), points);
}

void CStandardMotionProfileController::GetAccelerationCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(true).GetAccelerationCurve(GetMotionProfile(), points);
}

void CStandardMotionProfileController::GetCurveTexts(int curve, CLunexString& label,
                                                     CLunexString& unit) const {
  static constexpr const char* kLabels[] = {"IDC_WEG_LABEL", "IDC_GESCHWINDIGKEIT_LABEL",
                                            "IDC_BESCHLEUNIGUNG_LABEL"};
  static constexpr const char* kUnits[] = {"[m]", "[m/s]", "[m/s^2]"};
  if (curve < 0 || curve > 2) {
    label.Empty();
    unit.Empty();
    return;
  }
  label = GetAppText(kLabels[curve]);
  unit = kUnits[curve];
}
