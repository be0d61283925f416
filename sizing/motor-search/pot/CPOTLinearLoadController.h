// CPOTLinearLoadController.h - the motor search of a rotary servo motor moving a linear load
// through a mechanism, when the axis is described by its quick profile instead of a motion profile.
//
// The tester, filter, details and page values are those of every linear-load axis; what differs is
// where the loads come from: one moment per phase of the quick profile, computed without a motor,
// and per candidate the motor's own inertia added to the acceleration and brake phases, weighted
// by the on-time shares. The mechanism only decides the load helper.
#pragma once

#include <memory>

#include "motor-search/linear/CLinearLoadController.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"

class CPOTRotativeData;

class CPOTLinearLoadController : public CLinearLoadController, public CPOTMotorSelectionController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // A new CPOTRotativeData on the shifted mass ("28").
  [[nodiscard]] APOTData* CreatePOTData() override;
  // The five phase moments at the motor shaft and the two motor speeds into a CPOTRotativeData;
  // false, nothing changed, for other data.
  [[nodiscard]] bool CalculatePOTLoads(APOTData* data) override;
  void UpdatePOTData(APOTData* data) override;
  // The quick profile of the profile page when that page keeps one, else null.
  const APOTData* GetPOTData() const override;
  bool IsLinearDrive() const override { return false; }
  // True when the mechanism's weight torque ("37") is above 0.
  bool HasWeightMoment() const override;

  // The motion-profile flag cleared, the cycle of the shares' sum, the share-weighted average and
  // the top motor speed, the top load speed and acceleration, the moved mass and the largest
  // inertia per motor, traced. False for other search data, without a rotative quick profile,
  // and when an input the loads divide by is below its bound.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The phase moments with the drive's motor and brake inertia (null: the simulated motor), their
  // share-weighted effective torque and the peak; a new cache owned by the caller, null for other
  // search data or without a rotative quick profile.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;

private:
  const CPOTRotativeData* GetRotativeData() const;
};

// The identity of a power-on-time mechanism controller: its run-time class under
// Derived::kClassName, made by the default constructor, its copy, which starts without a load
// helper, and the helper of its mechanism.
template <class Helper, class Derived>
class TPOTLinearLoadConcreteController : public CPOTLinearLoadController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  static std::unique_ptr<CObject> CreateObject() { return std::make_unique<Derived>(); }
  static CLunexString GetRegistryName() { return Derived::kClassName; }
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override { return new Helper(this); }
};

template <class Helper, class Derived>
const CRuntimeClass TPOTLinearLoadConcreteController<Helper, Derived>::kRuntimeClass = {
    Derived::kClassName, 1, &TPOTLinearLoadConcreteController<Helper, Derived>::CreateObject};
