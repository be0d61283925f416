// CRotatingLoadRotaryDriveController.h - the motor-selection controller of a rotary table: a
// rotating load with a workpiece, driven through a chain of connection elements by one or more
// rotary servo motors, sized from a detailed rotative motion profile.
//
// The controller reduces the table and the profile to motor-independent loads at the motor
// shaft (the rotative search data), adds per motor what its rotor and holding brake need (the
// rotative cache), and gives the summary values of the motor-search page from the simulated
// drive. The rotary-drive tester judges the drives; search loop, filter, result list, load and
// save are the base classes'.
#pragma once

#include <array>

#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

class CQNTechvalue;
class CRotativePhaseTechnicalValues;
class CRotativeTechnicalSearchData;
class CRotativeTechnicalSearchDataCache;

class CRotatingLoadRotaryDriveController : public CServoRotativeMotorSelectionController {
public:
  static constexpr const char* kClassName = "CRotatingLoadRotaryDriveController";
  // The report line's start and the message's key of a mechanics input the loads cannot be
  // computed with.
  static constexpr const char* kInvalidInputLine = "invalid mechanics input: ";
  static constexpr const char* kInvalidInputMessage = "ERROR_INVALID_MECHANICS_INPUT";
  // The page key of the simulated motor's own inertia, which the summary torques include.
  static constexpr const char* kAssumedMotorInertiaKey =
      "DLGDATA.DLGVARS.IDD_MOTORSEARCH.ASSUMED_MOTOR_INERTIA";
  static const CRuntimeClass kRuntimeClass;

  CRotatingLoadRotaryDriveController() = default;
  CRotatingLoadRotaryDriveController(const CRotatingLoadRotaryDriveController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CRotatingLoadRotaryDriveController(*this); }

  // The five summary values, each translated label, a blank and the value with its unit, with
  // "<br>" between the lines.
  CLunexString WriteResultLabels() override;
  // A new CRotaryDriveTechnicalTester of the filter and search data.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new CRotaryDriveDetailsAssistent, owned by the caller.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // A new, empty CRotativeTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The profile read, the chain traced, then one load record per phase at the motor shaft and the
  // cycle's values, every step traced. False without a detailed profile, for other search data,
  // and when the efficiency is not above 0 or the number of motors below 1 (the report then
  // names the input and carries the translated kInvalidInputMessage): every load would be 0.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The resulting motor torques of the drive's motor (null: the simulated one, the dummy motor's
  // "J") and its holding brake, in a new cache owned by the caller. Null for other search data,
  // and, with the line "Invalid motor value: J", when motor plus brake inertia is not above 0.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // The ten table, workpiece and drive inputs, each the prefix, its label and the value.
  void TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report) override;
  // The five summary values as texts in their units, without unit, below the path, and the
  // inertia of the simulated motor they are worked out with ("69"; 0 without application data).
  void WritePageValues(const CLunexString& path) override;
  // The simulated drive's maximum and effective torque ("37"); true when one of them is above 0.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;
  // Mean and maximum speed, effective and maximum torque of the simulated drive and maximum
  // inertia, each output reached assigned with its unit; outputs stay as they were when the
  // search data cannot be built. The new search data replaces the controller's unless that one
  // already holds drive caches.
  virtual void CalculatePageValues(CQNTechvalue& averageSpeed, CQNTechvalue& maximumSpeed,
                                   CQNTechvalue& effectiveTorque, CQNTechvalue& maximumTorque,
                                   CQNTechvalue& maximumInertia);

  // The load's parts, η the mechanics' "MID_EFFICIENCY" read on each call.
  // (J_T + J_W) + the phase's additional inertia ("69").
  CQNTechvalue GetLoadInertia(const CRotativePhaseTechnicalValues& phase);
  // Friction of the bearing, the table torque and the additional force's torque ("37").
  CQNTechvalue GetConstantLoadTorque();
  // The phase's torque / η ("37").
  CQNTechvalue GetPhaseTorque(const CRotativePhaseTechnicalValues& phase);
  // a × (J / η) and (a × J) × η ("37").
  CQNTechvalue GetMotoringTorque(const CQNTechvalue& inertia, const CQNTechvalue& acceleration);
  CQNTechvalue GetBrakingTorque(const CQNTechvalue& inertia, const CQNTechvalue& acceleration);
  // With the phase's maximum (or effective) acceleration at the point it is evaluated at.
  CQNTechvalue GetPhaseMotoringTorque(const CRotativePhaseTechnicalValues& phase, const CQNTechvalue& inertia,
                                      bool useMaximum);
  CQNTechvalue GetPhaseBrakingTorque(const CRotativePhaseTechnicalValues& phase, const CQNTechvalue& inertia,
                                     bool useMaximum);
  // The resulting motor torque of one point by the phase type, as a magnitude in "37"; positive
  // receives whether the signed result was not negative.
  static CQNTechvalue CalculateResultTorque(const CQNTechvalue& phaseTorque, bool& positive,
                                            const CRotativePhaseTechnicalValues& phase,
                                            const CQNTechvalue& accelerationTorque,
                                            const CQNTechvalue& decelerationTorque,
                                            const CQNTechvalue& constantTorque,
                                            const CQNTechvalue& motorTorque);
};

// Enters the controller into the motor-selection registry, replacing a class of its name.
void RegisterRotatingLoadControllers();
