// CInertiaSumCalculators.h - the object calculator delivering a moment of inertia: the current
// tab's body about its axis at the distance, or the calculation list's total once the accept
// arrow was pressed. The coupling, rotary-table and workpiece calculators differ only in their
// target line and dialog; all three open on the cylinder tab.
#pragma once

#include "mechanics/calculators/CObjectCalculatorAssistent.h"

class CInertiaCalculatorAssistent : public CObjectCalculatorAssistent {
public:
  CInertiaCalculatorAssistent();
  [[nodiscard]] bool Calculate(const CLunexString& prefix, double& value, CLunexString& unit) override;
  // "ID_INERTIA_SUM" takes the total row's inertia, keeping its unit.
  void UpdateSumResult() override;
  void ReadFromDialog(const CLunexString& prefix) override;
  void WriteToDialog(const CLunexString& prefix) override;
};

class CInertiaCouplingCalculatorAssistent : public CInertiaCalculatorAssistent {
public:
  // The object calculator's defaults on the "ZYLINDER" tab; the sum keeps its value.
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_COUPLING"; }
  [[nodiscard]] CInertiaCouplingCalculatorAssistent* Clone() const override {
    return new CInertiaCouplingCalculatorAssistent(*this);
  }
};

class CInertiaTableCalculatorAssistent : public CInertiaCouplingCalculatorAssistent {
public:
  CLunexString GetTargetId() const override { return "MID_TABLE_INERTIA"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_TABLE"; }
  [[nodiscard]] CInertiaTableCalculatorAssistent* Clone() const override {
    return new CInertiaTableCalculatorAssistent(*this);
  }
};

class CInertiaWorkpieceCalculatorAssistent : public CInertiaCouplingCalculatorAssistent {
public:
  CLunexString GetTargetId() const override { return "MID_WORKPIECE_INERTIA"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_WORKPIECE"; }
  [[nodiscard]] CInertiaWorkpieceCalculatorAssistent* Clone() const override {
    return new CInertiaWorkpieceCalculatorAssistent(*this);
  }
};
