// CRollFeedIntermittedRollerFeedController.h - the motor search of the intermittent roll feed
// whose mechanics is the roller feed.
//
// The roll-feed profile page gives one motion profile per load case of its feed table; the
// controller reads them all into the roller-feed search data, computes each case's loads at the
// motor shaft with the roller-feed helper and the chain of connection elements, each candidate
// motor's torques per case into its cache, and lets the roller-feed tester judge the drive on
// every case. The feed load (friction and straightening) is evaluated once, at the profile's
// "V_MAX", and taken for every phase. The moved mass the helper and the inherited operations
// read as "MID_SHIFTED_MASS" is the mechanics' material mass.
#pragma once

#include "mechanics/elements/CDataArray.h"
#include "motor-search/linear/CLinearLoadController.h"

class CRollerFeedTechnicalSearchData;
class CRollerFeedTechnicalSearchDataCache;

class CRollFeedIntermittedRollerFeedController : public CLinearLoadController {
public:
  static constexpr const char* kClassName = "CRollFeedIntermittedRollerFeedController";
  static const CRuntimeClass kRuntimeClass;

  CRollFeedIntermittedRollerFeedController() = default;
  CRollFeedIntermittedRollerFeedController(const CRollFeedIntermittedRollerFeedController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CRollFeedIntermittedRollerFeedController(*this); }

  // "MID_SHIFTED_MASS" with mechanics: their material mass in the unit; else the base's value.
  CQNTechvalue GetMechanicsValue(const CLunexString& name, const CLunexString& unit) override;
  // True for "MID_SHIFTED_MASS", which the material gives; the base's answer otherwise.
  bool IsMechanicsValuePositive(const CLunexString& name) override;
  // A new CRollerFeedTechnicalTester.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new CRollerFeedDetailsAssistent: the rotary servo page with the values of every load case.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // A new, empty CRollerFeedTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The load cases read, the chain traced, every case's loads computed and the cases' values
  // traced. False without cases, for other search data, and when an input the loads divide by is
  // 0 or below or the number of motors is below 1 (the report names it and carries the
  // translated message).
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The torques of the drive's motor (null: the simulated one) per case; a
  // CRollerFeedTechnicalSearchDataCache owned by the caller, null for other search data.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // The simulated drive's largest maximum and effective torque of all cases ("37"); true when one
  // of them is above 0.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;
  // The largest average and maximum speed and inertia of all cases, and the simulated drive's
  // largest effective and maximum torque.
  void CalculatePageValues(CQNTechvalue& averageSpeed, CQNTechvalue& maximumSpeed,
                           CQNTechvalue& effectiveTorque, CQNTechvalue& maximumTorque,
                           CQNTechvalue& maximumInertia) override;
  // A new CRollFeedIntermittedRollerFeedCalculationHelper of this controller.
  [[nodiscard]] ALinearLoadCalculationHelper* CreateCalculationHelper() override;

  // The motor-independent loads of case k.
  void CalculateProfileLoads(CRollerFeedTechnicalSearchData& searchData, CSearchReport& report, int k,
                             const CConnectionElementChain& chain, const CQNTechvalue& chainInertia,
                             int motorCount);
  // The torques of case k for the motor inertia ("69"), with the inertia of the holding brake the
  // filter finds for the drive's motor and the case's weight torque (none without a drive).
  void CalculateProfileCache(CRollerFeedTechnicalSearchDataCache& cache,
                             CRollerFeedTechnicalSearchData& searchData, CSearchReport& report, int k,
                             const CPQCalc& motorInertia, const CDrive* drive, ABaseFilter* filter);

private:
  // The chain of the mechanics' connection elements (empty without them).
  void CopyChain(CConnectionElementChain& chain) const;
};

// Enters the controller into the motor-selection registry under its class name, replacing
// what was registered there.
void RegisterRollFeedControllers();
