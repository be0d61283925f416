// StandInRotaryKnifeControllers.h - the rotary knife's controllers as far as its process data
// reads them: the base of the motion-profile controller with the sized values and the two
// profiles, and, until the motor search brings its own, the motor-selection controller with the
// search for the highest material speed its drive manages.
//
// Neither has a page: no event is handled, no report section written. The drive of the
// motor-selection stand-in is described by whether one is selected and valid and by the highest
// speed at which it manages a format length.
#pragma once

#include <functional>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/axis/IMotorSelection.h"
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

private:
  CMotionProfile m_minProfile;
  CMotionProfile m_maxProfile;
  CQNTechvalue m_cuttingAngle{"71", 0};
  CQNTechvalue m_minFormatLength{"3", 0};
  CQNTechvalue m_maxFormatLength{"3", 0};
  CQNTechvalue m_materialSpeed{"20", 0};
};

// The highest speed (unit "20") at which the drive manages the format length (metres) of the
// minimal (true) or maximal format.
using RotaryKnifeDriveLimit = std::function<double(bool minimalFormat, double formatLength)>;

class CMPRotaryKnifeRotaryKnifeController : public CBaseController, public IMotorSelection {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override {
    return new CMPRotaryKnifeRotaryKnifeController(*this);
  }
  [[nodiscard]] bool Load(const CLunexString& node) override { return ReadData(node); }
  [[nodiscard]] bool Save(const CLunexString& node) override { return WriteData(node); }
  [[nodiscard]] bool WriteReportSection(CReportContext&, const CLunexString&) override { return false; }
  CLunexString GetApplicationKey() const override { return "ROTARY_KNIFE"; }
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString&, const CLunexString&,
                                   const CLunexString&) override {
    handled = false;
    return false;
  }

  void SetControllers(CBaseController*, CBaseController*) override {}
  bool IsDirectSelection() const override { return false; }
  bool HasSelectedDrive() override { return m_driveSelected; }
  CLunexString GetSearchListType() override { return "ROTATIVE"; }
  CLunexString GetSummaryText() override { return {}; }

  // -1 without a profile controller, without a selected drive or with an invalid one. Otherwise,
  // from the start speed on, each try copies the profile of the format length at the speed into
  // the profile controller (minimal or maximal format) and tests the drive; while it fails the
  // speed falls by 5 %, and once it is 0 within 10^-4 the answer is 0.
  double GetMaxMaterialSpeed(bool minimalFormat, double formatLength, double startSpeed,
                             CRotaryKnifeProfileBase* profileController) const;
  void SetDrive(bool selected, bool valid, RotaryKnifeDriveLimit limit);

private:
  bool m_driveSelected = false;
  bool m_driveValid = false;
  RotaryKnifeDriveLimit m_limit;
};
