// CStandardRotativeController.h - the motion-profile page of rotary axes
// ("IDD_MOTION_PROFILE_ROTATIVE" with its enlarged picture "IDD_MOTION_PROFILE_ROTATIVE_IMAGE").
//
// The phase-list editor in angular units: it builds rotative phases from the single-phase tab
// (with the checks a user's input must pass), recalculates the phase chain, writes the rotative
// phase table and diagram, creates the rotative assistants and builds the tables the project
// report prints for the profile. It is the linear editor's twin without the jerk limit.
//
// All keys lie below R = S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE"; errors go to the
// rotative page's error line (page 1). The 21 page fields only remember what the user typed; the
// phases and assistants keep their own values.
#pragma once

#include <array>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/ReportRows.h"
#include "profiles/editor/CStandardMotionProfileController.h"

class CStandardRotativeController : public CStandardMotionProfileController {
public:
  static const CRuntimeClass kRuntimeClass;

  // The page fields in the order the page writes them.
  enum EField {
    kAngle,
    kAngleTrapeze,
    kAngleOneThirdTrapeze,
    kAngleTriangle,
    kAngleCamImport,
    kSpeed,
    kSpeedTriangle,
    kSpeedTrapeze,
    kAngularAcceleration,
    kAngularAccelerationTriangle,
    kAngularAccelerationTrapeze,
    kTorque,
    kTorqueTrapeze,
    kTorqueOneThirdTrapeze,
    kTorqueTriangle,
    kTorqueCamImport,
    kAdditionalInertia,
    kAdditionalInertiaTrapeze,
    kAdditionalInertiaOneThirdTrapeze,
    kAdditionalInertiaTriangle,
    kAdditionalInertiaCamImport,
    kFieldCount
  };

  // The fields 0 in the default unit of their dimension.
  CStandardRotativeController();
  CStandardRotativeController(const CStandardRotativeController& other) = default;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CStandardRotativeController(*this); }

  CLunexString GetApplicationKey() const override { return "COMMON"; }
  CLunexString GetProfileKind() const override { return "ROTATIVE"; }
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE"; }
  bool IsMainDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_ROTATIVE";
  }
  bool IsImageDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_ROTATIVE_IMAGE";
  }
  CLunexString GetSpeedUnit() const override { return "65"; }

  // The base reset, then the 21 fields zeroed in their default units and written.
  void ResetPage(const CLunexString& session) override;
  void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const override;
  // The diagram's series: the angle in rad, the speed, angular acceleration and jerk in
  // revolutions per second (and s², s³), as the axis texts say.
  void GetDistanceCurve(CurvePoints& points) const override;
  void GetSpeedCurve(CurvePoints& points) const override;
  void GetAccelerationCurve(CurvePoints& points) const override;
  void GetJerkCurve(CurvePoints& points) const override;
  CLunexString GetDistanceUnitText() const override { return "[rad]"; }
  CLunexString GetDistanceLabel() const override;
  CLunexString GetSpeedUnitText() const override { return "[U/s]"; }
  CLunexString GetSpeedLabel() const override;
  CLunexString GetAccelerationUnitText() const override { return "[U/s^2]"; }
  CLunexString GetAccelerationLabel() const override;
  CLunexString GetJerkUnitText() const override { return "[U/s^3]"; }
  CLunexString GetJerkLabel() const override;
  // The rows at R.MOTION_PHASE[i], the old rows removed first.
  void FillPhaseTable(const CLunexString& session) override;
  // The twelve check-box defaults of the tabs, then the base page.
  void InitPage(const CLunexString& session) override;
  void RecalculateFrom(CMotionProfile& profile, int index) override;
  void ClearUnusedPhaseValues(AMotionPhase& phase) override;
  void WriteFieldValues(const CLunexString& session) override;
  void ReadFieldValues(const CLunexString& session) override;
  [[nodiscard]] AMotionPhase* CreatePhaseFromDialog(const CLunexString& session,
                                                    const CQNTechvalue& startSpeed, int index,
                                                    bool editing) override;
  [[nodiscard]] AMotionProfileAssistent* CreateTrapezeAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateOneThirdTrapezeAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateTriangleAssistent() const override;
  [[nodiscard]] AMotionProfileAssistent* CreateCamImportAssistent() const override;

  // Whether the solved phase may be built; false, with the message on page 1, for a negative end
  // speed, time or angle. The end-speed message names the largest deceleration (time and
  // acceleration given) or the shortest angle (time and angle given) that would keep the end
  // speed at 0 or above. Speeds in "63", time in "16", angle in "70".
  static bool CheckPhaseResult(double startSpeed, double endSpeed, double time, double angle, bool timeGiven,
                               bool angleGiven, bool accelerationGiven);
  // The inertia of the owning axis's mechanics in "69"; 0 without an axis or a mechanics.
  double GetAxisInertia() const;
  const CQNTechvalue& GetField(EField field) const { return m_fields[field]; }

  // The printout reaches the tables through the rows writers below; the context form answers
  // false until the report context writes them.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // One row of four texts: the total time and "" twice.
  void WriteTotalsTable(ReportRows& rows) const;
  // One row of eight texts per rotative phase.
  void WritePhaseTable(ReportRows& rows) const;
  // The row of the eight column titles.
  static void WriteTableTitles(ReportRows& rows);
  // The table of the report section: totals, titles or phases by the section's title; false for
  // any other title.
  [[nodiscard]] bool WriteReportTable(const CLunexString& title, ReportRows& rows) const;

private:
  std::array<CQNTechvalue, kFieldCount> m_fields;
};

// Enters the class into the motion-profile controller registry under
// "CStandardRotativeController", replacing what was registered under that name.
void RegisterRotativeProfileControllers();
