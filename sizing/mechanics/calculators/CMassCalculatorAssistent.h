// CMassCalculatorAssistent.h - the object calculator delivering a mass to "MID_SHIFTED_MASS":
// the current tab's body, or the calculation list's total once the accept arrow was pressed.
#pragma once

#include "mechanics/calculators/CObjectCalculatorAssistent.h"

class CMassCalculatorAssistent : public CObjectCalculatorAssistent {
public:
  CMassCalculatorAssistent();
  // The object calculator's defaults, then "ID_MASS_SUM" 0 in the default mass unit.
  void InitValues() override;
  // The total's mass after the accept arrow, else the mass of the tab the dialog shows.
  [[nodiscard]] bool Calculate(const CLunexString& prefix, double& value, CLunexString& unit) override;
  CLunexString GetTargetId() const override { return "MID_SHIFTED_MASS"; }
  [[nodiscard]] CMassCalculatorAssistent* Clone() const override {
    return new CMassCalculatorAssistent(*this);
  }
  // "ID_MASS_SUM" takes the total row's mass, keeping its unit.
  void UpdateSumResult() override;
  void ReadFromDialog(const CLunexString& prefix) override;
  void WriteToDialog(const CLunexString& prefix) override;
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_MASS"; }
};
