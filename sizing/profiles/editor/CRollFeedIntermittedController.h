// CRollFeedIntermittedController.h - the motion-profile page of the intermittent roll feed
// ("IDD_MOTION_PROFILE_ROLL_FEED", enlarged picture "IDD_MOTION_PROFILE_ROLL_FEED_IMAGE").
//
// The linear phase-table editor whose profile is generated: the motion-profile tab's calculate
// button builds one feed stroke with its settling and rest, replaces the profile by it (by an
// empty one when the inputs are refused) and recomputes the feed table from the same inputs. The
// second tab estimates speed and acceleration for a wanted stroke rate; its apply button takes the
// selected line over into the stroke and calculates again. The motor search reads a few rows of
// the feed table as extra load cases.
//
// The blocks' page variables lie below S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED"; the tab
// shown is its MOTION_PROFILE_TAB, the phase table and the linear editor's variables lie below
// S."DLGDATA.DLGVARS.IDD_MOTION_PROFILE".
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "profiles/special/CRollFeedEstimateDynamicsData.h"
#include "profiles/special/CRollFeedFeedTableData.h"
#include "profiles/special/CRollFeedMotionProfileData.h"

class CRollFeedIntermittedController : public CIntermediateLinearController {
public:
  static const CRuntimeClass kRuntimeClass;

  // MOTION_PROFILE_TAB "BEWEGUNGSPROFIL" unless the named values hold a tab.
  CRollFeedIntermittedController();
  CRollFeedIntermittedController(const CRollFeedIntermittedController& other);
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRollFeedIntermittedController(*this); }

  // The three blocks, an old feed table recomputed from the loaded stroke, then the editor's
  // load, whose answer this is.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  CLunexString GetApplicationKey() const override {
    return m_feedTable.GetRows().empty() ? "ROLL_FEED" : "ROLL_FEED_WITH_FEED_TABLE";
  }
  CLunexString GetProfileKind() const override { return "ROLL_FEED_INTERMITTED"; }
  // "V_MAX": the stroke's velocity in the unit.
  CQNTechvalue GetTechvalue(const CLunexString& name, const CLunexString& unit) const override;
  bool IsMainDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_ROLL_FEED";
  }
  bool IsImageDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_ROLL_FEED_IMAGE";
  }
  CLunexString GetPhaseTableKey() const override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE_ROLL_FEED";
  }

  void ResetPage(const CLunexString& session) override;
  // Chart flags, the tab, the item lists and visibility flags, the feed table and its diagram.
  void InitPage(const CLunexString& session) override;
  // Chart flags, the three blocks and the tab from the page.
  void ReadDialog(const CLunexString& session) override;
  void RefreshPage(const CLunexString& session, const CLunexString& event, int index) override;
  // The calculate, estimate and apply buttons of the main page; any other event is left alone.
  void OnOtherEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                    const CLunexString& dialog) override;

  // The profile becomes the stroke the inputs give, or empty when they are refused; a refusal is
  // the page's error message.
  void RebuildProfile();
  void RecomputeFeedTable(const CLunexString& session, bool writePage);
  // The load cases of the feed table for the motor search; a case profile belongs to the caller.
  int GetFeedTableCaseCount() const;
  std::unique_ptr<CMotionProfile> GetFeedTableCaseProfile(int index) const;

  // The printout reaches the tables through WriteReportTable; the context form answers false.
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // "Motion Profile Total", "Feed Table Total", "Motion Profile", "Feed Table Data", "Title Motion
  // Profile" and "Title Feed Table"; false for any other title.
  [[nodiscard]] bool WriteReportTable(const CLunexString& title, ReportRows& rows);

  CRollFeedMotionProfileData& GetMotionData() { return m_motionData; }
  CRollFeedFeedTableData& GetFeedTable() { return m_feedTable; }
  CRollFeedEstimateDynamicsData& GetEstimate() { return m_estimate; }

private:
  void CreateTabDefault();
  void WritePhaseRows(ReportRows& rows) const;

  CRollFeedMotionProfileData m_motionData;
  CRollFeedFeedTableData m_feedTable;
  CRollFeedEstimateDynamicsData m_estimate;
};

// Enters the class into the motion-profile controller registry under
// "CRollFeedIntermittedController", replacing what was registered under that name.
void RegisterRollFeedController();
