// CWinderController.h - the motion-profile page of the winder ("IDD_MOTION_PROFILE_WINDER").
//
// The page shows the winder's three values (acceleration time, path velocity, brake time) for the
// user to enter and, beside them, the ten requirement values the axis's motor selection reports
// for the roll. The block is read from the page at every event but "INIT" and written back at
// every event but "EXIT", so the page and the block always agree; going on to the next page is
// refused while a value is negative. The project keeps the block below the controller's node at
// "WINDER_PROFILE".
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"
#include "motion/controller/CMotionProfileController.h"
#include "profiles/winder/CWinderProfileData.h"

class CWinderController : public CMotionProfileController {
public:
  static const CRuntimeClass kRuntimeClass;
  // The page variables below the session that receive the requirement values, in the order in
  // which the motor selection's requirement text lists them.
  static constexpr const char* kRequirementKeys[] = {"MIN_SPEED",
                                                     "MAX_SPEED",
                                                     "MIN_CONTINUOUS_TORQUE",
                                                     "MAX_CONTINUOUS_TORQUE",
                                                     "MIN_ACCELERATION_TORQUE",
                                                     "MAX_ACCELERATION_TORQUE",
                                                     "MIN_BRAKE_TORQUE",
                                                     "MAX_BRAKE_TORQUE",
                                                     "MIN_INERTIA",
                                                     "MAX_INERTIA"};

  CWinderController() = default;
  // The named values and the block's values; the owner stays null.
  CWinderController(const CWinderController& other);
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CWinderController(*this); }

  // The block from node.WINDER_PROFILE (a node without it keeps the defaults), then the named
  // values; answers whether the named values were there.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The block to node.WINDER_PROFILE and the named values to node.DATA; true when both were
  // written.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "WINDER"; }
  CLunexString GetProfileKind() const override { return "WINDER"; }
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER"; }
  // The winder has no phases.
  bool HasMotionProfile() const override { return false; }

  // Events of "IDD_MOTION_PROFILE_WINDER" only; handled stays as it is for any other dialog. The
  // error line is cleared; "INIT" writes the reset question, any other event reads the page into
  // the block; the reset button restores the defaults; unless the event is "EXIT" the block and
  // the summary go back to the page, and the requirement values too unless the event is a
  // "COMBO" change or the next button; the next button is refused (submit event "DO_NOTHING",
  // the message on the error line) while a value is negative. handled becomes true for every
  // event but "IDC_SAVE_UNFINISHED_BUTTON", which the catalogue saves. Always true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // The block and the requirement values to the page, as "INIT" writes them.
  void InitDialog(const CLunexString& session) override;
  // The block's defaults.
  virtual void ResetPage();
  // Validates the block; on failure its message goes to the session's error line. The answer is
  // the validation's.
  [[nodiscard]] bool ValidateProfileData(const CLunexString& session);
  // The requirement text of the axis's motor selection, "v1||v2||...||v10||", split into the ten
  // page variables in order. Splitting stops at the first piece without its "||"; the
  // variables after it keep what they held.
  void WriteRequirementValues(const CLunexString& session) const;

  // The printout reaches the tables through WriteReportTable, as it reaches the linear page's;
  // the context form answers false.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // Two rows of four texts: "Acceleration Time" and the time in s, "Brake Time" and the time in
  // s; "Path Velocity" and the velocity in m/min, two empty cells. True.
  bool WriteTotalsTable(ReportRows& rows) const;
  // The winder has no phase table: false, nothing added.
  bool WritePhaseTable(ReportRows& rows) const;
  bool WriteTableTitles(ReportRows& rows) const;
  // The table of the report section by its title: the totals for "Motion Profile Total", "Motion
  // Profile Winder" and "Feed Table Total", else the phase table's answers; false for any other
  // title.
  [[nodiscard]] bool WriteReportTable(const CLunexString& title, ReportRows& rows) const;

  CWinderProfileData& GetProfileData() { return m_profileData; }
  const CWinderProfileData& GetProfileData() const { return m_profileData; }

private:
  // The totals table's rows at <page>.SUMMARY[i], cells LABEL1, VALUE1, LABEL2 and VALUE2.
  void WriteSummaryToDialog(const CLunexString& session) const;

  CWinderProfileData m_profileData;
};

// Enters the class into the motion-profile controller registry under "CWinderController",
// replacing what was registered under that name.
void RegisterWinderProfileControllers();
