// CFlyingCutOffController.h - the motion-profile page of the flying cut-off
// ("IDD_MOTION_PROFILE_FLYING_CUTOFF", enlarged picture "IDD_MOTION_PROFILE_FLYING_CUTOFF_IMAGE").
//
// The linear phase-table editor with two tabs that generate the whole cycle: the preset tab
// from a given cut length, the optimisation tab for the shortest one. A calculate button
// replaces the page's profile by the generated cycle; a calculation that fails leaves the page
// with an empty profile, so the profile always matches the inputs on the page. The phase table,
// diagram, jerk limit and motor search then work on it as on any linear profile.
//
// The page variables of both blocks and the visibility flags lie below
// S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF"; the tab shown (MOTION_PROFILE_TAB), the
// phase table (MOTION_PHASE_FLYING_CUTOFF) and everything of the linear editor below
// S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE".
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "profiles/special/CFlyingCutoffOptimisationData.h"
#include "profiles/special/CFlyingCutoffPresetData.h"

class CFlyingCutOffController : public CIntermediateLinearController {
public:
  static const CRuntimeClass kRuntimeClass;

  // Both blocks at their construction defaults with the law "LAW_LINEAR" that the page
  // preselects; MOTION_PROFILE_TAB "VORGABE_ABSTAND" unless the named values hold a tab.
  CFlyingCutOffController();
  CFlyingCutOffController(const CFlyingCutOffController& other);
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CFlyingCutOffController(*this); }

  // The blocks from node.PRESET_DATA and node.OPTIMISATION_DATA, then the editor's load, whose
  // answer this is.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override { return "FLYING_CUTOFF"; }
  CLunexString GetProfileKind() const override { return "FLYING_CUTOFF"; }
  bool IsMainDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_FLYING_CUTOFF";
  }
  bool IsImageDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_FLYING_CUTOFF_IMAGE";
  }
  CLunexString GetPhaseTableKey() const override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE_FLYING_CUTOFF";
  }

  // The editor's reset, both blocks at their defaults, then the page written as for "INIT".
  void ResetPage(const CLunexString& session) override;
  // Chart flags, the tab, the item lists of both blocks and the visibility flags.
  void InitPage(const CLunexString& session) override;
  // Jerk section, chart flags, both blocks and the tab from the page.
  void ReadDialog(const CLunexString& session) override;
  // Effective travel, phase table and jerk section; then the requirement summary, chart flags and
  // delete question, or for a "_COMBO" change the visibility flags only; then both blocks.
  void RefreshPage(const CLunexString& session, const CLunexString& event, int index) override;
  // The details button writes the jerk report; a calculate button replaces the profile by the
  // block's cycle, or by an empty profile when the block refuses, and shows the block's message.
  void OnOtherEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                    const CLunexString& dialog) override;

  // The printout reaches the tables through the rows writers below; the context form answers
  // false.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // One row of four texts: total time and effective travel.
  void WriteTotalsTable(ReportRows& rows) const;
  // One row of six texts per linear phase: type and direction, distance, time, acceleration,
  // start and end speed, each number with its unit.
  void WritePhaseTable(ReportRows& rows) const;
  static void WriteTableTitles(ReportRows& rows);
  // Totals, titles or phases by the section's title; false for any other title.
  [[nodiscard]] bool WriteReportTable(const CLunexString& title, ReportRows& rows) const;

  // The visibility flags of the page (texts "true" and "false").
  static void SetMovementItemsDisabled(const CLunexString& session, bool presetTriangle);
  static void SetPresetBackItemsHidden(const CLunexString& session, bool presetBackAcceleration);
  static void SetOptimisationItemsHidden(const CLunexString& session, bool optimisationTrapeze,
                                         bool optimisationBackAcceleration);

  CFlyingCutoffPresetData& GetPresetData() { return m_presetData; }
  CFlyingCutoffOptimisationData& GetOptimisationData() { return m_optimisationData; }

private:
  void CreateTabDefault();
  void WriteVisibilityFlags(const CLunexString& session) const;

  CFlyingCutoffPresetData m_presetData;
  CFlyingCutoffOptimisationData m_optimisationData;
};

// Enters the class into the motion-profile controller registry under "CFlyingCutOffController",
// replacing what was registered under that name.
void RegisterFlyingCutOffController();
