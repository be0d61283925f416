// CPOTLinearDriveController.h - the motor search of a linear-motor axis described by its quick
// profile instead of a motion profile: the six phases weighted by their on-time shares.
//
// The search data and caches, the tester, the filter and the page values are those of every
// linear-motor axis; what differs is where the forces come from. The phase forces of the page are
// computed without a motor (the simulated one's moved mass, no magnet attraction); a candidate's
// cache recomputes them with its moved mass and attraction.
#pragma once

#include "motor-search/linear-drive/CLinearDriveControllers.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"

class CPOTLinearData;

class CPOTLinearDriveController : public TLinearDriveConcreteController<CPOTLinearDriveController>,
                                  public CPOTMotorSelectionController {
public:
  static constexpr const char* kClassName = "CPOTLinearDriveController";

  CPOTLinearDriveController() = default;
  CPOTLinearDriveController(const CPOTLinearDriveController& other) = default;

  // A new CPOTLinearData on the shifted mass ("28").
  [[nodiscard]] APOTData* CreatePOTData() override;
  // The five phase forces of the quick profile into a CPOTLinearData; false for other data.
  [[nodiscard]] bool CalculatePOTLoads(APOTData* data) override;
  void UpdatePOTData(APOTData* data) override;
  // The quick profile of the profile page when that page keeps one, else null.
  const APOTData* GetPOTData() const override;
  bool IsLinearDrive() const override { return true; }

  // The motion-profile flag cleared, the cycle of the shares' sum, its average and top speed, the
  // largest acceleration and the counterbalance, traced. False for other search data, without a
  // linear quick profile, and when an input the forces divide by is below its bound.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The phase forces with the drive's motor (null: the simulated one), their share-weighted
  // effective force, the peak force and power, and the same two of the braking phases; a new
  // cache owned by the caller, null for other search data or without a linear quick profile.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;

private:
  // The quick profile when it is the linear one.
  const CPOTLinearData* GetLinearData() const;
};
