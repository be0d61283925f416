// CStandardLinearController.h - the standard motion-profile page of linear axes ("IDD_MOTION_PROFILE"
// with its enlarged picture "IDD_MOTION_PROFILE_IMAGE"): the linear editor with the page's
// identity, the tables the project report prints for the profile, and the jerk report of the
// details button.
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"
#include "profiles/editor/CIntermediateLinearController.h"

class CStandardLinearController : public CIntermediateLinearController {
public:
  static const CRuntimeClass kRuntimeClass;

  CStandardLinearController() = default;
  CStandardLinearController(const CStandardLinearController& other) = default;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CStandardLinearController(*this); }

  CLunexString GetApplicationKey() const override { return "COMMON"; }
  CLunexString GetProfileKind() const override { return "LINEAR"; }
  bool IsMainDialog(const CLunexString& dialog) const override { return dialog == "IDD_MOTION_PROFILE"; }
  bool IsImageDialog(const CLunexString& dialog) const override {
    return dialog == "IDD_MOTION_PROFILE_IMAGE";
  }
  CLunexString GetPhaseTableKey() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PHASE"; }

  // Nothing for a foreign dialog; else the editor's event handling and, for the details button,
  // the jerk report. Always true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;

  // Each appends the table of the section's title (WriteReportTable) to the context.
  [[nodiscard]] bool WriteReportTotals(CReportContext& context, const CLunexString& title) override;
  [[nodiscard]] bool WriteReportRows(CReportContext& context, const CLunexString& title) override;
  [[nodiscard]] bool WriteReportTitles(CReportContext& context, const CLunexString& title) override;

  // Two rows of four texts: total time and effective travel; the jerk limit or "not active".
  void WriteTotalsTable(ReportRows& rows) const;
  // One row of eight texts per linear phase.
  void WritePhaseTable(ReportRows& rows) const;
  // The row of the eight column titles.
  static void WriteTableTitles(ReportRows& rows);
  // The table of the report section: totals, titles or phases by the section's title; false for
  // any other title.
  [[nodiscard]] bool WriteReportTable(const CLunexString& title, ReportRows& rows) const;
};

// Enters the class into the motion-profile controller registry under "CStandardLinearController",
// replacing what was registered under that name.
void RegisterLinearProfileControllers();
