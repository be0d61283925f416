// PhaseListTestController.h - a motion-profile controller of the tests that edits its profile as
// a phase list: it answers that profile and draws it as a linear profile diagram.
#pragma once

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/IProfileDiagramSource.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/profile/CMotionProfile.h"

class CPhaseListTestController : public AStandInProfileController, public IProfileDiagramSource {
public:
  [[nodiscard]] CBaseController* Clone() const override { return new CPhaseListTestController(*this); }
  const CMotionProfile* GetPhaseListProfile() const override { return &GetMotionProfile(); }
  // The jerk limit as the tests set it; effective whenever it is switched on.
  bool IsJerkEnabled() const override { return m_jerkEnabled; }
  const CQNTechvalue* GetStoredJerk() const override { return &m_jerk; }
  bool IsJerkLimitationEffective() const override { return m_jerkEnabled; }
  void SetJerkLimitation(bool enabled) { m_jerkEnabled = enabled; }
  void SetJerk(const CQNTechvalue& jerk) { m_jerk = jerk; }

  void GetDistanceCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetDistanceCurve(GetMotionProfile(), points);
  }
  void GetSpeedCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetSpeedCurve(GetMotionProfile(), points);
  }
  void GetAccelerationCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetAccelerationCurve(GetMotionProfile(), points);
  }
  void GetJerkCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetJerkCurve(GetMotionProfile(), points);
  }
  CLunexString GetDistanceUnitText() const override { return "[m]"; }
  CLunexString GetDistanceLabel() const override { return GetAppText("IDC_WEG_LABEL"); }
  CLunexString GetSpeedUnitText() const override { return "[m/s]"; }
  CLunexString GetSpeedLabel() const override { return GetAppText("IDC_GESCHWINDIGKEIT_LABEL"); }
  CLunexString GetAccelerationUnitText() const override { return "[m/s^2]"; }
  CLunexString GetAccelerationLabel() const override { return GetAppText("IDC_BESCHLEUNIGUNG_LABEL"); }
  CLunexString GetJerkUnitText() const override { return "[m/s^3]"; }
  CLunexString GetJerkLabel() const override { return GetAppText("IDC_JERK_LABEL"); }

private:
  bool m_jerkEnabled = false;
  CQNTechvalue m_jerk{"61", 0};
};

// A profile controller without a phase list, whatever profile it holds.
class CNoPhaseListTestController : public AStandInProfileController {
public:
  [[nodiscard]] CBaseController* Clone() const override { return new CNoPhaseListTestController(*this); }
};
