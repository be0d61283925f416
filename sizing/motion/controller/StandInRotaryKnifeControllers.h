// StandInRotaryKnifeControllers.h - the rotary knife's motion-profile controller as far as its
// process data reads it: the base with the sized values and the two profiles. It has no page: no
// event is handled, no report section written. The motor selection is asked for material speeds
// through IRotaryKnifeMaterialSpeed.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/profile/CMotionProfile.h"

// What the knife's stand-in shares with the tests' profile controllers: the profile, stored with
// the named values. No event is handled and no report section written.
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

// The rotary knife's motion-profile controller as the motion core reads it: the sized values the
// knife's process data reads and the two profiles the motor search tries formats in. By itself
// it holds the values it is given; the knife's profile page derives from it and answers from its
// active input mode. Its class name is the page's, so that a project or a test without the page
// still gets a controller of the name.
class CRotaryKnifeProfileBase : public AStandInProfileController {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRotaryKnifeProfileBase(*this); }
  CLunexString GetProfileKind() const override { return "ROTARY_KNIFE"; }
  CLunexString GetDialogVarsPath() const override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE";
  }

  // The cutting angle, format lengths and material speed the profiles were sized for.
  virtual CQNTechvalue GetCuttingAngle() const { return m_cuttingAngle; }
  virtual CQNTechvalue GetMinFormatLength() const { return m_minFormatLength; }
  virtual CQNTechvalue GetMaxFormatLength() const { return m_maxFormatLength; }
  virtual CQNTechvalue GetMaterialSpeed() const { return m_materialSpeed; }
  void SetProcessValues(const CQNTechvalue& cuttingAngle, const CQNTechvalue& minFormatLength,
                        const CQNTechvalue& maxFormatLength, const CQNTechvalue& materialSpeed);
  // The minimal- or maximal-format profile.
  virtual const CMotionProfile& GetMotionProfile(bool minimal) const {
    return minimal ? m_minProfile : m_maxProfile;
  }
  virtual void CopyMotionProfile(const CMotionProfile& profile, bool minimal) {
    (minimal ? m_minProfile : m_maxProfile) = profile;
  }
  // The format's profile for a format length (metres) and material speed (unit "20") built into
  // profile; false when it cannot be built. By itself it builds none.
  [[nodiscard]] virtual bool BuildFormatProfile(CMotionProfile& /*profile*/, bool /*minimal*/,
                                                double /*formatLength*/, double /*materialSpeed*/) {
    return false;
  }

private:
  CMotionProfile m_minProfile;
  CMotionProfile m_maxProfile;
  CQNTechvalue m_cuttingAngle{"71", 0};
  CQNTechvalue m_minFormatLength{"3", 0};
  CQNTechvalue m_maxFormatLength{"3", 0};
  CQNTechvalue m_materialSpeed{"20", 0};
};
