// CWinderMechanicsController.h - the mechanics of a winder: a roll shaft carrying a roll of path
// material, held by a tension, a force or a power.
//
// The controller keeps the inputs and tells which of the three path-material quantities was
// chosen; the winder's load is worked out elsewhere from the named values. Before the page
// stores a choice, the choice follows the entered values: a force above 0 chooses the force,
// else a power above 0 the power, else the tension.
#pragma once

#include "mechanics/controllers/CMechanicsController.h"

class CWinderMechanicsController : public CMechanicsController {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CWinderMechanicsController(*this); }
  CLunexString GetApplicationKey() const override { return "WINDER"; }
  // The two densities: target := id, 0, the default unit of dimension "23"; true. Any other id
  // false, the target untouched.
  [[nodiscard]] bool GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& list,
                                           const CLunexString& id) const override;
  // The sections "Winder Mechanics", "Roll Shaft" and "Path Material"; any other name all
  // three. True.
  [[nodiscard]] bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                     const CLunexString& option) const override;
  // The 16 lines; the roll shaft's outer diameter, width and density show defaults (0.2 m, 1 m,
  // 7860 kg/m³) while none is held, without storing them. True.
  [[nodiscard]] bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                const CQNContainer& values) const override;
  void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const override;
  // The base's checks, then the outer diameter of the roll shaft must exceed the inner one (both
  // in unit "4", absent 0); false with the page's error message otherwise.
  [[nodiscard]] bool Validate() override;

  bool IsPathMaterialTension() const { return GetPathMaterialChoice() == 0; }
  bool IsPathMaterialForce() const { return GetPathMaterialChoice() == 1; }
  bool IsPathMaterialPower() const { return GetPathMaterialChoice() == 2; }

private:
  // The stored choice, else the one the entered force and power imply.
  int GetPathMaterialChoice() const;
  static int PathMaterialChoiceOf(const CQNContainer& values);
};
