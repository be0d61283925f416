// CMPRotaryKnifeController.h - the motion-profile page of a rotary knife
// ("IDD_MOTION_PROFILE_ROTARY_KNIFE", enlarged picture "IDD_MOTION_PROFILE_ROTARY_KNIFE_IMAGE").
//
// Two tabs, each with its input mode: the motion-phase tab ("BEWEGUNGSPHASE") generates the
// shortest and longest format's profiles from the knife's duty, the CAM tab ("CAMBUILDER") builds
// them from two CAM tables. The tab chosen (MOTION_PROFILE_TAB) supplies the profiles and the
// sized values that the motor search, the details page and the report read; the other keeps its
// own until the user comes back to it.
//
// Page variables below S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE": MOTION_PROFILE_TAB,
// CAM_DISABLED ("true" with more than one knife, for which no CAM table is made) and those of
// both modes below ".BEWEGUNGSPHASE" and ".CAM".
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "profiles/rotaryknife/CRotaryKnifeCAMTableData.h"
#include "profiles/rotaryknife/CRotaryKnifeMotionPhaseData.h"

class CRotaryKnifeProcessData;

class CMPRotaryKnifeController : public CRotaryKnifeProfileBase {
public:
  static const CRuntimeClass kRuntimeClass;

  // MOTION_PROFILE_TAB "BEWEGUNGSPHASE" unless the named values hold a tab.
  CMPRotaryKnifeController();
  CMPRotaryKnifeController(const CMPRotaryKnifeController& other);
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CMPRotaryKnifeController(*this); }

  // node.MOTION_PHASE, node.CAM, then the named values; answers the values' result.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "ROTARY_KNIFE"; }
  CLunexString GetProfileKind() const override { return "ROTARY_KNIFE"; }
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  void InitDialog(const CLunexString& session) override { InitPage(session); }
  bool UsesCAMData() const override { return HasCamImportPhase(); }
  bool HasMotionProfile() const override { return true; }

  // The active mode's values and profiles.
  CQNTechvalue GetCuttingAngle() const override;
  CQNTechvalue GetMinFormatLength() const override;
  CQNTechvalue GetMaxFormatLength() const override;
  CQNTechvalue GetMaterialSpeed() const override;
  const CMotionProfile& GetMotionProfile(bool minimal) const override;
  // Into the active mode's page profile of the format (the CAM tab's full profile is kept).
  void CopyMotionProfile(const CMotionProfile& profile, bool minimal) override;

  bool IsMotionPhaseTab() const { return GetText("MOTION_PROFILE_TAB") == "BEWEGUNGSPHASE"; }
  bool HasCamImportPhase() const { return GetText("MOTION_PROFILE_TAB") == "CAMBUILDER"; }
  bool HasPhases() const { return true; }
  [[nodiscard]] bool FillProcessData(CRotaryKnifeProcessData& processData) const;
  [[nodiscard]] bool BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                     double materialSpeed);
  // BuildProfileFor of the active mode.
  [[nodiscard]] bool BuildFormatProfile(CMotionProfile& profile, bool minimal, double formatLength,
                                        double materialSpeed) override {
    return BuildProfileFor(profile, minimal, formatLength, materialSpeed);
  }
  // Both modes at their defaults.
  void ResetPage();

  // The printout reaches the tables through the rows writers below; the context form answers
  // false.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // The active mode's value rows.
  void WriteTotalsTable(ReportRows& rows);
  // The active mode's phases of the minimal profile for "Rotary Knife Minimal Formatlength",
  // else of the maximal one.
  void WritePhaseTable(ReportRows& rows, const CLunexString& sectionTitle);
  static void WriteTableTitles(ReportRows& rows);

  CRotaryKnifeMotionPhaseData& GetMotionPhaseData() { return m_motionPhase; }
  CRotaryKnifeCAMTableData& GetCAMTableData() { return m_cam; }

private:
  ABaseRotaryKnifeData& ActiveData();
  const ABaseRotaryKnifeData& ActiveData() const;
  void CreateTabDefault();
  void InitPage(const CLunexString& session);
  void ReadPage(const CLunexString& session);
  void WritePage(const CLunexString& session);
  void ReadActiveTab(const CLunexString& session);
  void WriteActiveTab(const CLunexString& session) const;
  void WriteSummaries(const CLunexString& session);
  void DrawImages(const CLunexString& session, bool magnified);
  void ClearProfileMessages(const CLunexString& session);

  CRotaryKnifeMotionPhaseData m_motionPhase;
  CRotaryKnifeCAMTableData m_cam;
};

// Enters the class into the motion-profile controller registry under "CMPRotaryKnifeController",
// replacing what was registered under that name.
void RegisterRotaryKnifeController();
