// LinearAxisControllers.h - the six mechanics kinds that move a load along a straight axis:
// belt and pulley, linear motor, rack and pinion, roll feed, ball screw with rotating nut and
// with rotating spindle.
//
// The kinds differ only in data: which lines the page shows in which order, how the report
// table reads, which stored value is the inertia of the own rotating element and which diameter
// pre-fills a calculator. Each kind describes itself with one LinearAxisKind record; the
// shared class below does the work from it.
#pragma once

#include <vector>

#include "mechanics/controllers/CMechanicsController.h"

// The lines a linear-axis kind may show.
enum class LinearAxisLine {
  Title,
  ShiftedMass,
  NutMass,
  Diameter,  // the kind's pulley, pinion or roll-feed diameter
  SpindleSlope,
  Inertia,  // the kind's own inertia line
  Efficiency,
  FrictionFactor,
  FrictionForce,
  FrictionMoment,
  AxisSlope,
  HydraulicCounterbalance,
  CounterbalanceChoice,
  LinearFrictionFactor,
  LinearFrictionForce,
  PartsNumber,
  MovedParts,
};

// One report pair: the line, the dimension id of its report unit, the label key ("" for the
// line's own text key).
struct LinearAxisReportPair {
  const char* id;  // null: the counterbalance pair; "" an empty pair
  const char* dimension;
  const char* labelKey;
};

struct LinearAxisKind {
  const char* className;
  const char* titleId;
  const char* titleKey;
  const char* diameterId;  // null for none
  const char* inertiaId;   // null for none
  int inertiaCalculator;
  const char* inertiaTooltipKey;
  bool afterBuildLines;
  std::vector<LinearAxisLine> lines;
  std::vector<std::vector<LinearAxisReportPair>> report;
};

class CLinearAxisController : public CMechanicsController {
public:
  [[nodiscard]] bool GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const override;
  // The kind's inertia value in unit "69"; 0 without one or when it is not stored.
  double GetOwnInertia() const override;
  // The wheel kinds (lever d / 2) and the screw kinds (lever h / 2 pi): the moved mass and the
  // counterweight reduced through the lever plus the own inertia; the friction moment, the
  // friction force and Coulomb friction, and the weight along the slope less the mechanical and
  // hydraulic counterbalance, through the lever and the efficiency. False for the linear motor.
  [[nodiscard]] bool GetInputShaftLoad(InputShaftLoad& load) const override;
  [[nodiscard]] bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                     const CLunexString& option) const override;
  [[nodiscard]] bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                const CQNContainer& values) const override;
  [[nodiscard]] bool AfterBuildLines(MechanicsDataLines& lines,
                                     const ActionParameters& parameters) const override;
  void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const override;
  void MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const override;

  void MakeDiameterLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeSpindleSlopeLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeNutMassLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeLinearFrictionFactorLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeLinearFrictionForceLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakePartsNumberLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeMovedPartsLine(MechanicsDataLine& line, const CQNContainer& values) const;

protected:
  virtual const LinearAxisKind& GetKind() const = 0;

private:
  void MakeLine(LinearAxisLine which, MechanicsDataLine& line, const CQNContainer& values) const;
};

class CBeltAndPulleyController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CBeltAndPulleyController(*this); }

protected:
  const LinearAxisKind& GetKind() const override;
};

class CRackAndPinionController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRackAndPinionController(*this); }

protected:
  const LinearAxisKind& GetKind() const override;
};

class CRollFeedController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRollFeedController(*this); }

protected:
  const LinearAxisKind& GetKind() const override;
};

class CRotatingNutController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRotatingNutController(*this); }

protected:
  const LinearAxisKind& GetKind() const override;
};

class CRotatingSpindleController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRotatingSpindleController(*this); }

protected:
  const LinearAxisKind& GetKind() const override;
};

// The linear motor has no rotating element and offers no element or motor pictures.
class CLinearDriveController : public CLinearAxisController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CLinearDriveController(*this); }
  // Empties both lists; true.
  [[nodiscard]] bool GetAvailableElementPictures(std::vector<int>& kinds,
                                                 CLunexStringList& urls) const override;
  [[nodiscard]] bool GetMotorPicture(CLunexString& path, int& left, int& right) const override;

protected:
  const LinearAxisKind& GetKind() const override;
};

// Enters the six kinds into the mechanics-controller registry.
void RegisterLinearAxisControllers();
