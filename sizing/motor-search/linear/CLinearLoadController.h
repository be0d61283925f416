// CLinearLoadController.h - the motor-selection controller of every axis in which a rotary servo
// motor moves a linear load through a mechanism and a chain of connection elements.
//
// The controller turns the motion profile into the motor-independent loads of the linear-load
// search data, computes each candidate motor's cache from them and lets the rotary servo tester
// judge the drive. What depends on the mechanism is its load helper, made by
// CreateCalculationHelper on first use and kept for the controller's lifetime; a copy of the
// controller starts without one. The class is abstract: one subclass per mechanism decides the
// helper.
#pragma once

#include <memory>

#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

class ALinearLoadCalculationHelper;
class CLinearLoadTechnicalSearchDataCache;

class CLinearLoadController : public CServoRotativeMotorSelectionController {
public:
  // The page keys of the five required values below the session.
  static constexpr const char* kAverageSpeedKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.AVERAGE_SPEED";
  static constexpr const char* kMaximumSpeedKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_SPEED";
  static constexpr const char* kMaximumInertiaKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_INERTIA";
  static constexpr const char* kEffectiveTorqueKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.EFFECTIVE_TORQUE";
  static constexpr const char* kMaximumTorqueKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_TORQUE";
  // The page key of the simulated motor's own inertia, which the required torques include.
  static constexpr const char* kAssumedMotorInertiaKey =
      "DLGDATA.DLGVARS.IDD_MOTORSEARCH.ASSUMED_MOTOR_INERTIA";
  // The report line's start and the message's key of a mechanics input the loads cannot be
  // computed with.
  static constexpr const char* kInvalidInputLine = "invalid mechanics input: ";
  static constexpr const char* kInvalidInputMessage = "ERROR_INVALID_MECHANICS_INPUT";
  static const CRuntimeClass kRuntimeClass;

  CLinearLoadController();
  // The base's copy; the copy makes its own helper.
  CLinearLoadController(const CLinearLoadController& other);
  ~CLinearLoadController() override;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override = 0;

  // The five required values, each label translated, a blank and the value with its unit, with
  // "<br>" between the lines.
  CLunexString WriteResultLabels() override;
  // A new CServoRotativeTechnicalTester of the filter and search data.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new CServoRotativeDetailsAssistent, owned by the caller.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // A new, empty CLinearLoadTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The motion profile read, then one record per phase of the loads at the motor shaft and the
  // cycle's values; every step traced. False without a profile or its phases, and when an input
  // the loads divide by is 0 or below or the number of motors is below 1 (the report then names
  // the input and carries the translated kInvalidInputMessage).
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The loads of the drive's motor (null: the simulated one) and its holding brake: one
  // CLinearLoadTechnicalSearchDataCache owned by the caller, null for other search data.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // The mechanism helper's trace of its inputs.
  void TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report) override;
  // The simulated drive's maximum and effective torque ("37"); true when one of them is above 0.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;

  // The five required values as texts in their units, without unit, below the path, and the
  // inertia of the simulated motor they are worked out with ("69"; 0 without application data).
  void WritePageValues(const CLunexString& path) override;
  // The five required values of the axis, each assigned with its unit: average and maximum speed,
  // effective and maximum torque of the simulated drive, maximum inertia. Outputs stay as they
  // were when the search data cannot be built. The new search data replaces the controller's
  // unless that one already holds drive caches.
  virtual void CalculatePageValues(CQNTechvalue& averageSpeed, CQNTechvalue& maximumSpeed,
                                   CQNTechvalue& effectiveTorque, CQNTechvalue& maximumTorque,
                                   CQNTechvalue& maximumInertia);
  // A new helper of the mechanism for this controller, owned by the caller.
  [[nodiscard]] virtual ALinearLoadCalculationHelper* CreateCalculationHelper() = 0;

  // The helper, made on first use.
  ALinearLoadCalculationHelper* GetCalculationHelper();

private:
  // The simulated drive's cache, owned by the caller; null when none results.
  std::unique_ptr<CLinearLoadTechnicalSearchDataCache> CalculateSimulatedCache(
      ACachedTechnicalSearchData* searchData, CSearchReport& report);

  std::unique_ptr<ALinearLoadCalculationHelper> m_calculationHelper;
};
