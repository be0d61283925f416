// CMPRotaryKnifeRotaryKnifeController.h - the motor-selection controller of a rotary knife: a
// cutting roll, driven through a chain of connection elements by one or more rotary servo
// motors, cuts a moving web into format lengths.
//
// The knife's profile controller holds one profile for the shortest and one for the longest
// format, and the drive must manage both: the controller turns each format's web speeds and
// accelerations into knife and motor-shaft loads (the knife's search data, one block per format),
// adds per motor what its rotor and holding brake need (the knife's cache), shows both formats'
// required values on the motor-search page, and finds the highest material speed at which the
// selected drive still manages a format length (the cuts-per-minute diagram asks it through
// IRotaryKnifeMaterialSpeed). The knife's tester judges the drives; search loop, filter, result
// list, load and save are the base classes'.
#pragma once

#include "motion/controller/IRotaryKnifeMaterialSpeed.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

class CPhaseTechnicalValues;
class CQNTechvalue;
class CRotaryKnifeTechnicalSearchData;
class CRotaryKnifeTechnicalSearchDataCache;

class CMPRotaryKnifeRotaryKnifeController : public CServoRotativeMotorSelectionController,
                                            public IRotaryKnifeMaterialSpeed {
public:
  static constexpr const char* kClassName = "CMPRotaryKnifeRotaryKnifeController";
  // The report line's start and the message's key of a mechanics input the loads cannot be
  // computed with.
  static constexpr const char* kInvalidInputLine = "invalid mechanics input: ";
  static constexpr const char* kInvalidInputMessage = "ERROR_INVALID_MECHANICS_INPUT";
  // The web speed's circumference factor: two units in the last place above the double nearest
  // to π, which the knife's speeds have always been worked out with.
  static constexpr double kKnifePi = 3.141592653589794;
  // The factor by which each try of FindMaximumMaterialSpeed lowers the material speed.
  static constexpr double kMaterialSpeedStep = 0.95;
  static const CRuntimeClass kRuntimeClass;

  CMPRotaryKnifeRotaryKnifeController() = default;
  CMPRotaryKnifeRotaryKnifeController(const CMPRotaryKnifeRotaryKnifeController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CMPRotaryKnifeRotaryKnifeController(*this); }

  // The minimal format's five required values, "|||", the maximal format's; each line the
  // translated label, a blank and the value with its unit, "<br>" between the lines.
  CLunexString WriteResultLabels() override;
  // A new CRotaryKnifeTechnicalTester of the filter and search data.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new CRotaryKnifeTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The two profiles read, the chain traced, then both formats' loads, every step traced. False
  // for other search data and when the knife diameter or the efficiency is not above 0 or the
  // number of motors below 1 (the report then names the input and carries the translated
  // kInvalidInputMessage): every load would be an invalid 0 that any drive carries.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // Both formats' resulting motor torques of the drive's motor (null: the simulated one, the
  // dummy motor's "J") and its holding brake, in a new cache owned by the caller; null for other
  // search data.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // A new CRotaryKnifeDetailsAssistent.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // The ten required values of both formats as texts in their units, without unit, below the
  // path; all ten empty when the search data cannot be built.
  void WritePageValues(const CLunexString& path) override;
  // The larger maximum and the larger effective torque ("37") of the two formats of the
  // simulated drive; true when one of them is above 0. False, outputs untouched, for search data
  // of another kind.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;

  // -1 without a profile controller, without a selected drive or with an invalid one. Otherwise
  // from startSpeed on, each try builds the format length's profile at the speed into the profile
  // controller's format and tests the selected drive; while it fails the speed falls by 5 %, and
  // once it is 0 within 10^-4 the answer is 0. The format's profile keeps the last speed tried.
  [[nodiscard]] double FindMaximumMaterialSpeed(bool minimalFormat, double formatLength, double startSpeed,
                                                CRotaryKnifeProfileBase* profileController) override;
  // Whether the selected drive passes the knife's tester with the axis's current mechanics and
  // profiles.
  [[nodiscard]] virtual bool TestSelectedDrive();

  // The knife's conversions and load torques, D the knife diameter and η its efficiency as the
  // mechanics page holds them on each call.
  // Web speed to knife speed, v / (π D) in "64".
  CQNTechvalue ConvertSpeed(const CQNTechvalue& webSpeed);
  // The evaluation speed of the phase (begin or end by its flag) converted; 0 without a phase.
  CQNTechvalue GetPhaseSpeed(const CPhaseTechnicalValues* phase);
  // Web acceleration to knife angular acceleration, 2 a / D in "85".
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& webAcceleration);
  // The phase's maximum or effective web acceleration (begin or end by its flag) converted; 0
  // without a phase.
  CQNTechvalue GetPhaseAccelerationMax(const CPhaseTechnicalValues* phase);
  CQNTechvalue GetPhaseAccelerationEff(const CPhaseTechnicalValues* phase);
  // The knife's and its roller coupling's inertia ("69").
  CQNTechvalue GetLoadInertia();
  // α J / η and α J η ("37").
  CQNTechvalue GetAccelerationTorque(const CQNTechvalue& acceleration, const CQNTechvalue& inertia);
  CQNTechvalue GetDecelerationTorque(const CQNTechvalue& acceleration, const CQNTechvalue& inertia);
  // The cut's torque / η and the friction torque as read ("37").
  CQNTechvalue GetCuttingTorque();
  CQNTechvalue GetFrictionTorque();

  // One format's motor-side load records and totals into the search data, replacing its list.
  [[nodiscard]] bool BuildFormatSearchData(CRotaryKnifeTechnicalSearchData& searchData, CSearchReport& report,
                                           bool minimalFormat);
  // One format's resulting motor torques appended to the cache, the drive's motor inertia or
  // the simulated motor's.
  [[nodiscard]] bool CalculateFormatCache(CRotaryKnifeTechnicalSearchDataCache& cache,
                                          CRotaryKnifeTechnicalSearchData& searchData, CDrive* drive,
                                          ABaseFilter* filter, CSearchReport& report, bool minimalFormat);
};

// Enters the controller into the motor-selection registry, replacing a class of its name.
void RegisterRotaryKnifeMotorControllers();
