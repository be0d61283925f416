// CMotionProfileController.h - the base of the motion-profile page controllers: the report
// section dispatch, the typed lookup of a named value, and the requirement summary of the axis.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/axis/IMotionProfileKind.h"
#include "mechanics/framework/CBaseController.h"

class CMotionProfile;
class IChartCanvas;
struct ChartRect;

class CMotionProfileController : public CBaseController, public IMotionProfileKind {
public:
  static const CRuntimeClass kRuntimeClass;

  CMotionProfileController() = default;
  CMotionProfileController(const CMotionProfileController& other) = default;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Hands the section to WriteReportTotals, WriteReportTitles or WriteReportRows by its exact
  // title; false for any other title.
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& title) override;
  // Fills the page's dialog variables.
  virtual void InitDialog(const CLunexString& session) = 0;
  [[nodiscard]] virtual bool WriteReportTotals(CReportContext& context, const CLunexString& title) = 0;
  [[nodiscard]] virtual bool WriteReportRows(CReportContext& context, const CLunexString& title) = 0;
  [[nodiscard]] virtual bool WriteReportTitles(CReportContext& context, const CLunexString& title) = 0;
  // The store path of the page's dialog variables, e.g. "DLGDATA.DLGVARS.IDD_MOTION_PROFILE".
  virtual CLunexString GetDialogVarsPath() const = 0;
  virtual bool UsesCAMData() const { return false; }
  // The named value in the unit: a technical value switched to it, a plain value read as a
  // number of it; 0 in the unit when the name is not held.
  virtual CQNTechvalue GetTechvalue(const CLunexString& name, const CLunexString& unit) const;
  virtual bool HasMotionProfile() const = 0;
  // The profile of a controller whose page edits it as a list of phases, so that the motion core
  // and the motor search read it without knowing the editors above them; null for any other
  // controller.
  virtual const CMotionProfile* GetPhaseListProfile() const { return nullptr; }
  // The jerk limit of a linear editor: whether it is switched on, the stored limit (null when
  // there is none), and whether it is on and above the profile's minimal jerk, the only case in
  // which the motor search splits phases. A controller without a jerk limit answers false and null.
  virtual bool IsJerkEnabled() const { return false; }
  virtual const CQNTechvalue* GetStoredJerk() const { return nullptr; }
  virtual bool IsJerkLimitationEffective() const { return false; }
  // Draws the legend of the page's diagram into the rectangle, for the page and the printed
  // report alike; a page without a diagram legend draws nothing.
  virtual void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const {
    (void)canvas;
    (void)rect;
  }

  // Stores the text at root.<dialog variables path>.VALUES_TEXT.
  void WriteValuesText(const CLunexString& root, const CLunexString& text) const;
  // The axis's motor-selection summary; "" when the owner is no axis or has no motor selection.
  void GetRequirementsText(CLunexString& text) const;
};
