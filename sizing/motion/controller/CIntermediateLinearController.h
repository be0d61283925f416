// CIntermediateLinearController.h - the linear profile controller as far as the motor search reads
// it until the profile editors bring theirs: its motion profile, whether jerk limitation is on,
// and the jerk.
#pragma once

#include "motion/controller/CMotionProfileController.h"
#include "motion/profile/CMotionProfile.h"

class CIntermediateLinearController : public CMotionProfileController {
public:
  static const CRuntimeClass kRuntimeClass;

  CIntermediateLinearController() = default;
  CIntermediateLinearController(const CIntermediateLinearController& other) = default;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CIntermediateLinearController(*this); }

  // The named values and the profile below the node.
  bool Load(const CLunexString& node) override;
  bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  // No page of its own yet: no event is handled, no report section written.
  bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                     const CLunexString& dialog) override;
  void InitDialog(const CLunexString&) override {}
  bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE"; }
  bool HasMotionProfile() const override { return true; }
  CLunexString GetProfileKind() const override { return "LINEAR"; }

  CMotionProfile& GetMotionProfile() { return m_profile; }
  const CMotionProfile& GetMotionProfile() const { return m_profile; }
  bool IsJerkLimitationEnabled() const { return m_jerkLimitation; }
  void SetJerkLimitation(bool enabled) { m_jerkLimitation = enabled; }
  // The jerk in unit "61".
  CQNTechvalue GetJerk() const { return CQNTechvalue("61", m_jerk.GetValue("61")); }
  void SetJerk(const CQNTechvalue& jerk) { m_jerk = jerk; }

private:
  CMotionProfile m_profile;
  bool m_jerkLimitation = false;
  CQNTechvalue m_jerk{"61", 0};
};
