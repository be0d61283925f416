// LinearLoadMechanismControllers.h - the linear-load controllers of the five mechanisms.
//
// One abstract class per mechanism ("CIntermediate" + mechanism + "Controller") decides the load
// helper; below each, the linear-load and the flying cut-off controller of that mechanism add
// nothing but their identity: run-time class, copy and registration name. Which of the two an
// axis gets is the application table's choice, and with it the motion profile that supplies
// the phases.
#pragma once

#include <memory>

#include "motor-search/linear/CLinearLoadController.h"

class CIntermediateBeltAndPulleyController : public CLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // A new CLinearLoadBeltAndPulleyCalculationHelper.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;
};

class CIntermediateRackAndPinionController : public CLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // A new CLinearLoadRackAndPinionCalculationHelper.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;
};

class CIntermediateRollFeedController : public CLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // A new CLinearLoadRollFeedCalculationHelper.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;
};

class CIntermediateRotatingNutController : public CLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // A new CLinearLoadRotatingNutCalculationHelper.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;
};

class CIntermediateRotatingSpindleController : public CLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // A new CLinearLoadRotatingSpindleCalculationHelper.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;
};

// The identity of a concrete controller: its run-time class under Derived::kClassName, made by
// the default constructor, and its copy, which starts without a load helper.
template <class Base, class Derived>
class TLinearLoadConcreteController : public Base {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  static std::unique_ptr<CObject> CreateObject() { return std::make_unique<Derived>(); }
  static CLunexString GetRegistryName() { return Derived::kClassName; }
};

template <class Base, class Derived>
const CRuntimeClass TLinearLoadConcreteController<Base, Derived>::kRuntimeClass = {
    Derived::kClassName, 1, &TLinearLoadConcreteController<Base, Derived>::CreateObject};

class CLinearLoadBeltAndPulleyController
    : public TLinearLoadConcreteController<CIntermediateBeltAndPulleyController,
                                           CLinearLoadBeltAndPulleyController> {
public:
  static constexpr const char* kClassName = "CLinearLoadBeltAndPulleyController";
};

class CLinearLoadRackAndPinionController
    : public TLinearLoadConcreteController<CIntermediateRackAndPinionController,
                                           CLinearLoadRackAndPinionController> {
public:
  static constexpr const char* kClassName = "CLinearLoadRackAndPinionController";
};

class CLinearLoadRollFeedController
    : public TLinearLoadConcreteController<CIntermediateRollFeedController, CLinearLoadRollFeedController> {
public:
  static constexpr const char* kClassName = "CLinearLoadRollFeedController";
};

class CLinearLoadRotatingNutController
    : public TLinearLoadConcreteController<CIntermediateRotatingNutController,
                                           CLinearLoadRotatingNutController> {
public:
  static constexpr const char* kClassName = "CLinearLoadRotatingNutController";
};

class CLinearLoadRotatingSpindleController
    : public TLinearLoadConcreteController<CIntermediateRotatingSpindleController,
                                           CLinearLoadRotatingSpindleController> {
public:
  static constexpr const char* kClassName = "CLinearLoadRotatingSpindleController";
};

class CFlyingCutOffBeltAndPulleyController
    : public TLinearLoadConcreteController<CIntermediateBeltAndPulleyController,
                                           CFlyingCutOffBeltAndPulleyController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffBeltAndPulleyController";
};

class CFlyingCutOffRackAndPinionController
    : public TLinearLoadConcreteController<CIntermediateRackAndPinionController,
                                           CFlyingCutOffRackAndPinionController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffRackAndPinionController";
};

class CFlyingCutOffRollFeedController
    : public TLinearLoadConcreteController<CIntermediateRollFeedController, CFlyingCutOffRollFeedController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffRollFeedController";
};

class CFlyingCutOffRotatingNutController
    : public TLinearLoadConcreteController<CIntermediateRotatingNutController,
                                           CFlyingCutOffRotatingNutController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffRotatingNutController";
};

class CFlyingCutOffRotatingSpindleController
    : public TLinearLoadConcreteController<CIntermediateRotatingSpindleController,
                                           CFlyingCutOffRotatingSpindleController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffRotatingSpindleController";
};

// Enters the ten concrete controllers into the motor-selection registry, replacing classes of
// the same names.
void RegisterLinearLoadControllers();
