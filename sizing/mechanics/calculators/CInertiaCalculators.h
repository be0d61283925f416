// CInertiaCalculators.h - the moment of inertia of a rotating part modelled as n equal hollow
// cylinders of one material: J = n · π/32 · ρ · L · (D⁴ − d⁴).
//
// Three branches share the dialog handling of CCylinderInertiaCalculatorAssistent and differ in
// their fields, checks and the grouping of the formula: the linear-load branch (spindle, nut,
// pinion, pulley, roll feed: length and a count that must be above 0), the roller branch (feed,
// straightening and rotary-knife rollers: width, any count) and the roller coupling (couplings
// times cogs). A computed inertia keeps the unit the user chose for it.
#pragma once

#include "mechanics/calculators/CBaseCalculatorAssistent.h"

// One value of a calculator's dialog: its id, its dialog variable, and whether it is a count.
struct CCalculatorField {
  const char* id;
  const char* var;
  bool count;
};

class CCylinderInertiaCalculatorAssistent : public CBaseCalculatorAssistent {
public:
  // "ID_MOMENT_OF_INERTIA" in its own unit; false when it holds no technical value.
  [[nodiscard]] bool Calculate(const CLunexString& prefix, double& value, CLunexString& unit) override;
  // A typical-values dialog transfers into the target and nothing is recomputed; otherwise
  // the message cleared, then "INIT" (initialising once) or the dialog read back, with the density
  // picture opening the typical densities; then the checks, the formula and the dialog written.
  [[nodiscard]] bool OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                   const CLunexString& dialog) override;
  virtual CLunexString GetDialogId() const = 0;

protected:
  // The dialog's values in exchange order.
  virtual const CCalculatorField* GetFields(size_t& count) const = 0;
  // The value the density picture's typical densities go to.
  virtual const char* GetDensityId() const = 0;
  // The message key of the first failing check, or null; then the result in unit "69".
  virtual const char* Check() const = 0;
  virtual double ComputeInertia() const = 0;
};

// The linear-load branch.
class CInertiaLinearLoadCalculatorAssistent : public CCylinderInertiaCalculatorAssistent {
public:
  CInertiaLinearLoadCalculatorAssistent();
  // d 25, D 25, L 500 mm, 7.86 g/cm³, J 0.0001510736 kg·m² in the default units; the count stays.
  void InitValues() override;

protected:
  const CCalculatorField* GetFields(size_t& count) const override;
  const char* GetDensityId() const override { return "ID_MATERIAL_DENSITY"; }
  const char* Check() const override;
  double ComputeInertia() const override;
};

// The roller branch.
class CInertiaRollerCalculatorAssistent : public CCylinderInertiaCalculatorAssistent {
public:
  CInertiaRollerCalculatorAssistent();
  // 2 rollers, d 25, width 40 mm, 7.86 g/cm³; the outer diameter and the inertia stay.
  void InitValues() override;

protected:
  const CCalculatorField* GetFields(size_t& count) const override;
  const char* GetDensityId() const override { return "ID_DENSITY"; }
  const char* Check() const override;
  double ComputeInertia() const override;
};

class CInertiaRollerCouplingCalculatorAssistent : public CCylinderInertiaCalculatorAssistent {
public:
  CInertiaRollerCouplingCalculatorAssistent();
  // D 100, width 40 mm, 7.86 g/cm³; counts, inner diameter and inertia stay.
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_ROLLER_COUPLING"; }
  [[nodiscard]] CInertiaRollerCouplingCalculatorAssistent* Clone() const override {
    return new CInertiaRollerCouplingCalculatorAssistent(*this);
  }

protected:
  const CCalculatorField* GetFields(size_t& count) const override;
  const char* GetDensityId() const override { return "ID_DENSITY"; }
  const char* Check() const override;
  double ComputeInertia() const override;
};

// Beyond its branch's defaults: inner diameter 0.
class CInertiaSpindleCalculatorAssistent : public CInertiaLinearLoadCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_SPINDLE"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_SPINDLE"; }
  [[nodiscard]] CInertiaSpindleCalculatorAssistent* Clone() const override {
    return new CInertiaSpindleCalculatorAssistent(*this);
  }
};

// Beyond its branch's defaults: outer diameter 60 mm, length 150 mm, inertia 0.000174 kg·m².
class CInertiaNutCalculatorAssistent : public CInertiaLinearLoadCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_NUT"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_NUT"; }
  [[nodiscard]] CInertiaNutCalculatorAssistent* Clone() const override {
    return new CInertiaNutCalculatorAssistent(*this);
  }
};

// Beyond its branch's defaults: inner diameter 0, length 40 mm.
class CInertiaRackAndPinionCalculatorAssistent : public CInertiaLinearLoadCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_PINION"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_RACK_AND_PINION"; }
  [[nodiscard]] CInertiaRackAndPinionCalculatorAssistent* Clone() const override {
    return new CInertiaRackAndPinionCalculatorAssistent(*this);
  }
};

// Beyond its branch's defaults: inner diameter 25 mm, length 40 mm, 2 pulleys.
class CInertiaBeltAndPulleyCalculatorAssistent : public CInertiaLinearLoadCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_PULLEY"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_BELT_AND_PULLEY"; }
  [[nodiscard]] CInertiaBeltAndPulleyCalculatorAssistent* Clone() const override {
    return new CInertiaBeltAndPulleyCalculatorAssistent(*this);
  }
};

// Beyond its branch's defaults: inner diameter 25 mm, length 40 mm, 2 rolls.
class CInertiaRollFeedCalculatorAssistent : public CInertiaLinearLoadCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_ROLL_FEED"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_ROLL_FEED"; }
  [[nodiscard]] CInertiaRollFeedCalculatorAssistent* Clone() const override {
    return new CInertiaRollFeedCalculatorAssistent(*this);
  }
};

// Beyond its branch's defaults: width 1000 mm, inner diameter 0.
class CInertiaRotaryKnifeCalculatorAssistent : public CInertiaRollerCalculatorAssistent {
public:
  void InitValues() override;
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_ROTARY_KNIFE"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_ROTARY_KNIFE"; }
  [[nodiscard]] CInertiaRotaryKnifeCalculatorAssistent* Clone() const override {
    return new CInertiaRotaryKnifeCalculatorAssistent(*this);
  }
};

// The defaults of its branch.
class CInertiaRollerFeedCalculatorAssistent : public CInertiaRollerCalculatorAssistent {
public:
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_FEED_ROLLERS"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_FEED_ROLLERS"; }
  [[nodiscard]] CInertiaRollerFeedCalculatorAssistent* Clone() const override {
    return new CInertiaRollerFeedCalculatorAssistent(*this);
  }
};

// The defaults of its branch.
class CInertiaStraighteningRollerCalculatorAssistent : public CInertiaRollerCalculatorAssistent {
public:
  CLunexString GetTargetId() const override { return "MID_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS"; }
  CLunexString GetDialogId() const override { return "IDD_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS"; }
  [[nodiscard]] CInertiaStraighteningRollerCalculatorAssistent* Clone() const override {
    return new CInertiaStraighteningRollerCalculatorAssistent(*this);
  }
};
