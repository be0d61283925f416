// CLinearDriveControllers.h - the motor selection of an axis that a linear motor moves directly:
// forces and linear speeds instead of torques and rotational speeds.
//
// CIntermediateLinearDriveController supplies what is particular to linear motors: the family's
// filter and tester, the linear-drive search data and the per-motor cache of forces, the trace of
// the mechanics inputs, the forces the preselection asks for and the speeds and forces the page
// shows. The two concrete controllers differ only in the name by which the application table
// names them: the linear-load application and the flying cut-off.
//
// Every force depends on the motor (its moved parts and the attraction of its magnets), so the
// search computes one cache per candidate. A cache calculation sets and clears the
// evaluate-at-begin flags of the search data's shared phase records: two calculations on one
// search data must not run at the same time (a search runs on the one thread of its request).
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

struct CRuntimeClass;

class CIntermediateLinearDriveController : public CMotorSelectionController {
public:
  // The page keys of the required values below the session.
  static constexpr const char* kAverageSpeedKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.AVERAGE_SPEED";
  static constexpr const char* kMaximumSpeedKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_SPEED";
  static constexpr const char* kEffectiveForceKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.EFFECTIVE_FORCE";
  static constexpr const char* kMaximumForceKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_FORCE";
  // The page key of the simulated motor's moved mass, which the required forces include.
  static constexpr const char* kAssumedMotorMassKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.ASSUMED_MOTOR_MASS";
  // The family's result table below the session.
  static constexpr const char* kLinearMotorListKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_LINEAR";
  // The report line's start and the message's key of a mechanics input the forces cannot be
  // computed with.
  static constexpr const char* kInvalidInputLine = "invalid mechanics input: ";
  static constexpr const char* kInvalidInputMessage = "ERROR_INVALID_MECHANICS_INPUT";
  // The peak-force time ("17") of the simulated drive, which has no "tMmax".
  static constexpr double kSimulatedPeakForceTime = 400.0;
  static const CRuntimeClass kRuntimeClass;

  CIntermediateLinearDriveController() = default;
  CIntermediateLinearDriveController(const CIntermediateLinearDriveController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override = 0;

  // The four required values, each translated label, a blank, the value with its unit in
  // brackets and "<br>" (after the last line too).
  CLunexString WriteResultLabels() override;
  // A new servo linear tester of the filter and search data, owned by the caller.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new linear servo DC-bus calculator of the drive on the axis's motion profile, owned by the
  // caller.
  [[nodiscard]] ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                            CDrive* drive, ABaseFilter* filter,
                                                            ABaseTechnicalSearchDataCache* cache) override;
  // A new default servo linear filter, owned by the caller.
  [[nodiscard]] ABaseFilter* CreateFilter() override;
  // A new linear servo details assistant, owned by the caller.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // A new, empty CLinearDriveTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The motion profile read, the cycle's speeds, the largest moved mass and acceleration, the
  // cycle time and the counterbalance, traced. False without a profile or its phases, for other
  // search data, and when "MID_PARTS_NUMBER" is below 1: every per-part force would be an invalid
  // 0 that any motor passes (the report names the input and carries the translated
  // kInvalidInputMessage).
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The forces of every phase for the drive's motor (null: the simulated one) and the cycle's
  // effective and peak forces: a new CLinearDriveTechnicalSearchDataCache owned by the caller,
  // null for other search data. Leaves every phase record's evaluate-at-begin flag cleared.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // Five lines: shifted mass, slope, friction factor and force, number of primary parts.
  void TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report) override;
  // The required values as texts in their units, without unit, below the path, and the moved
  // mass of the simulated motor they include ("28").
  void WritePageValues(const CLunexString& path) override;
  // The node kLinearMotorListKey below the session, when the store holds it; nothing else.
  void RemoveMotorList(const CLunexString& session) override;
  // Nothing: the result list of linear motors has no inertia-ratio column.
  void AddInertiaRatioHeader(CDrives* /*drives*/) override {}
  // The simulated drive's peak force (maximum) and effective force (rated), "33"; true when one
  // of them is above 0. False, outputs untouched, when no cache results.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;
  // The details assistant's texts of the selected drive; until the family has an assistant, the
  // drive's own motor, controller and additional component with the filter's drive family, so that
  // the project names the axis's motor. False without a selected drive.
  [[nodiscard]] bool GetDriveTexts(DriveTexts& texts) override;
  // "ERROR_PRESELECTION_F_MAX" for 1, "..._F_NENN" for 2, "..._F_MAX_F_NENN" for 3, translated;
  // "" for any other code.
  CLunexString GetPreselectionErrorText(int code) override;

  // The four required values, each assigned with its unit: average and maximum speed of the
  // cycle, effective and peak force of the simulated drive. Outputs stay as they were when the
  // search data cannot be built. The new search data replaces the controller's unless that one
  // already holds drive caches from a search.
  void CalculatePageValues(CQNTechvalue& averageSpeed, CQNTechvalue& maximumSpeed,
                           CQNTechvalue& effectiveForce, CQNTechvalue& maximumForce);

  // (m + m_cb) x a / "MID_PARTS_NUMBER": the force per primary part that accelerates the moved
  // and the counterbalance mass ("33").
  CQNTechvalue GetAccelerationForce(const CQNTechvalue& acceleration, const CQNTechvalue& movedMass,
                                    const CQNTechvalue& counterbalanceMass);
  // GetAccelerationForce with the phase's maximum (effective) acceleration at the point its
  // evaluate-at-begin flag names.
  CQNTechvalue GetMaxAccelerationForce(const CPhaseTechnicalValues& phase, const CQNTechvalue& movedMass,
                                       const CQNTechvalue& counterbalanceMass);
  CQNTechvalue GetEffAccelerationForce(const CPhaseTechnicalValues& phase, const CQNTechvalue& movedMass,
                                       const CQNTechvalue& counterbalanceMass);

protected:
  // False, with the report's line naming "MID_PARTS_NUMBER" and its translated error text, below
  // one primary part: every force per part would then be an invalid 0, which any motor passes.
  [[nodiscard]] bool CheckPartsNumber(CSearchReport& report);
};

// The motor force of one point of a phase from its weight, acceleration, feed and friction
// forces, each taken by its magnitude and signed by the phase's kind and direction ("33").
// positive is true when the signed force is a valid number of at least 0 (the motor drives the
// load), false when it brakes it; the result is the magnitude.
CQNTechvalue CombinePhaseForces(bool& positive, const CQNTechvalue& weight,
                                const CPhaseTechnicalValues& phase, const CQNTechvalue& acceleration,
                                const CQNTechvalue& feed, const CQNTechvalue& friction);

// The identity of a concrete linear-drive controller: its run-time class under Derived's name,
// made by the default constructor, and its copy.
template <class Derived>
class TLinearDriveConcreteController : public CIntermediateLinearDriveController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  static std::unique_ptr<CObject> CreateObject() { return std::make_unique<Derived>(); }
};

template <class Derived>
const CRuntimeClass TLinearDriveConcreteController<Derived>::kRuntimeClass = {
    Derived::kClassName, 1, &TLinearDriveConcreteController<Derived>::CreateObject};

class CLinearLoadLinearDriveController
    : public TLinearDriveConcreteController<CLinearLoadLinearDriveController> {
public:
  static constexpr const char* kClassName = "CLinearLoadLinearDriveController";
};

class CFlyingCutOffLinearDriveController
    : public TLinearDriveConcreteController<CFlyingCutOffLinearDriveController> {
public:
  static constexpr const char* kClassName = "CFlyingCutOffLinearDriveController";
};

// Enters the two concrete controllers into the motor-selection registry, replacing classes of the
// same names.
void RegisterLinearDriveControllers();
