// StandInProfileControllers.h - the profile controllers as far as the motion core reads them until
// the profile editors bring theirs: the intermediate linear controller of the motor search (its
// profile, whether jerk limitation is on, and the jerk).
//
// They have no page of their own yet: no event is handled and no report section written.
#pragma once

#include "motion/controller/CMotionProfileController.h"
#include "motion/profile/CMotionProfile.h"

// What both share: the profile, stored with the named values.
class AStandInProfileController : public CMotionProfileController {
public:
  // The named values and the profile below the node.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  void InitDialog(const CLunexString&) override {}
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE"; }
  bool HasMotionProfile() const override { return true; }
  CLunexString GetProfileKind() const override { return "LINEAR"; }

  CMotionProfile& GetMotionProfile() { return m_profile; }
  const CMotionProfile& GetMotionProfile() const { return m_profile; }

private:
  CMotionProfile m_profile;
};

class CIntermediateLinearController : public AStandInProfileController {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CIntermediateLinearController(*this); }

  bool IsJerkLimitationEnabled() const { return m_jerkLimitation; }
  void SetJerkLimitation(bool enabled) { m_jerkLimitation = enabled; }
  // The jerk in unit "61".
  CQNTechvalue GetJerk() const { return CQNTechvalue("61", m_jerk.GetValue("61")); }
  void SetJerk(const CQNTechvalue& jerk) { m_jerk = jerk; }

private:
  bool m_jerkLimitation = false;
  CQNTechvalue m_jerk{"61", 0};
};
