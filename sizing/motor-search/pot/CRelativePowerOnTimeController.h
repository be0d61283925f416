// CRelativePowerOnTimeController.h - the profile page of an axis sized by power-on time: the quick
// profile of six phase kinds with their shares of the cycle, in place of a motion profile.
//
// Three dialogs, one per kind of axis, share the page variables below
// "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME":
//   "IDD_RELATIVE_ONTIME_LINEAR"       CPOTLinearData       linear motors
//   "IDD_RELATIVE_ONTIME_ROTATIVE"     CPOTRotativeData     linear mechanisms on a rotary motor
//   "IDD_RELATIVE_ONTIME_ROTARY_DRIVE" CPOTRotaryDriveData  rotary table
// The page owns the quick profile of its axis and has the axis's power-on-time controller create
// it on first need; the controllers reach it through IPOTDataHolder, the on-time chart through
// IPOTDataProvider. After every event the controller computes the phase loads, and the page
// writes its profile picture, the six phase colour swatches and its values back.
//
// Nothing throws out of the page: its own operations catch the failure of GetSafeDataObject at
// their entry and log it; FindDataObject and GetPOTData answer null instead.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"
#include "motion/chart/IChartCanvas.h"
#include "motion/chart/MotionChartColors.h"
#include "motion/controller/CMotionProfileController.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"

class APOTData;

class CRelativePowerOnTimeController : public CMotionProfileController,
                                       public IPOTDataProvider,
                                       public IPOTDataHolder {
public:
  static const CRuntimeClass kRuntimeClass;
  static constexpr const char* kClassName = "CRelativePowerOnTimeController";
  static constexpr const char* kLinearDialog = "IDD_RELATIVE_ONTIME_LINEAR";
  static constexpr const char* kRotativeDialog = "IDD_RELATIVE_ONTIME_ROTATIVE";
  static constexpr const char* kRotaryDriveDialog = "IDD_RELATIVE_ONTIME_ROTARY_DRIVE";
  static constexpr const char* kDialogVars = "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME";
  static constexpr const char* kMissingDataMessage =
      "CRelativePowerOnTimeController::GetSafeDataObject() - not data object present";
  // The profile picture's size in pixels, and that of a phase swatch.
  static constexpr ChartRect kProfileRect{0, 0, 630, 300};
  static constexpr ChartRect kSwatchRect{0, 0, 24, 12};

  CRelativePowerOnTimeController() = default;
  // The named values and a clone of the other page's quick profile (none when it has none).
  CRelativePowerOnTimeController(const CRelativePowerOnTimeController& other);
  ~CRelativePowerOnTimeController() override;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRelativePowerOnTimeController(*this); }

  // The quick profile from and to node.DATA (created first when missing); false without one.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "RELATIVE"; }
  CLunexString GetProfileKind() const override { return "RELATIVE_POT"; }
  CLunexString GetDialogVarsPath() const override { return kDialogVars; }
  bool HasMotionProfile() const override { return false; }

  // Events of the three dialogs; nothing for any other dialog. The page error is cleared; the
  // reset button drops the quick profile; "INIT" writes HIDE_EFFECTIVE_TRAVEL (the linear dialog
  // only) and the reset question and puts a quick profile of the dialog's class in place; any
  // other event reads the page. Then the loads are computed; unless the event is "EXIT" the
  // pictures and the values go to the page; "IDC_WEITER_BUTTON" with invalid shares keeps the
  // page (submit event "DO_NOTHING", the message on the page's error line). handled becomes true
  // for every event but "IDC_SAVE_UNFINISHED_BUTTON". Always true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // The pictures and the values of the quick profile to the page.
  void InitDialog(const CLunexString& session) override;
  // The printout reaches the profile table through GetReportTableRows and -Titles.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // The quick profile's table rows and titles; nothing without a quick profile.
  void GetReportTableRows(std::vector<CLunexStringList>& rows);
  void GetReportTableTitles(CLunexStringList& titles);

  // The quick profile is dropped; the next access creates a fresh one.
  void ResetData();
  // The quick profile, created through the axis's power-on-time controller when missing. Throws
  // std::runtime_error (kMissingDataMessage) when none can be made.
  APOTData* GetSafeDataObject();
  // GetSafeDataObject without the throw: null when none can be made.
  APOTData* FindDataObject() override;
  // The held quick profile, created when missing; null when none can be made.
  const APOTData* GetPOTData() const override;
  // The axis's power-on-time controller's answer; without one, whether the quick profile is the
  // linear motors'.
  bool IsLinearDrive() const override;
  // The colour legend of the six kinds of phase, on the page and in the printed report.
  void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const override;

  // A quick profile of the dialog's class is in place afterwards: a missing one is created, one
  // of the dialog's class keeps its values with the moved mass refreshed, one of another class is
  // replaced by the controller's keeping only its shares, time modes and times. False when there
  // is none afterwards. Throws as GetSafeDataObject.
  [[nodiscard]] bool MatchDataObjectToDialog(const CLunexString& dialog);
  // The controller's phase loads of the quick profile; false without a power-on-time controller.
  // Throws as GetSafeDataObject.
  [[nodiscard]] bool CalculateLoads();
  void ReadFromPage(const CLunexString& root);
  // The quick profile's values and the axis's requirement summary at <vars>.VALUES_TEXT.
  void WriteToPage(const CLunexString& root);
  // <vars>.PROFILE_IMAGE: the on-time chart of kProfileRect as a temporary picture's address, or
  // "/QNImages/leer.gif" when it cannot be drawn (no quick profile, no temporary name, no file).
  void WriteProfileImage(const CLunexString& root);
  // The six swatches in the presets' bar colours: ACCELERATION_IMAGE, BRAKE_IMAGE,
  // SPEED_GEAR_IMAGE, WORK_IMAGE, WAIT_WITH_POWER_IMAGE, WAIT_WITHOUT_POWER_IMAGE.
  void WritePhaseImages(const CLunexString& root);
  // One swatch of the bar colour (a gradient bar by its middle colour) at <vars>.<key>, or
  // "/QNImages/leer.gif" when it cannot be drawn.
  void WritePhaseImage(const CLunexString& root, const ChartBarColor& color, const CLunexString& key);
  // True when the axis's mechanics holds "MID_MOVED_PARTS" and it is 0.
  bool HidesEffectiveTravel() const;

private:
  // The axis's power-on-time controller; null when the owner is no axis or has none.
  CPOTMotorSelectionController* GetPOTController() const;
  [[nodiscard]] bool HandleEvent(const CLunexString& session, const CLunexString& event,
                                 const CLunexString& dialog);

  std::unique_ptr<APOTData> m_dataObject;
};

// Enters the class into the motion-profile controller registry under
// "CRelativePowerOnTimeController", replacing what was registered under that name.
void RegisterRelativePowerOnTimeController();
