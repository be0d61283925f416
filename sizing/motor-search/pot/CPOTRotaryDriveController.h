// CPOTRotaryDriveController.h - the motor search of a rotary table described by its quick profile
// of relative power-on times instead of a motion profile.
//
// The table's mechanics, its trace, the tester, the details page and the page values are those of
// the rotary table with a motion profile; what differs is where the loads come from. One moment
// per phase kind is computed at the motor shaft without a motor and kept in the quick profile;
// per candidate the motor's and its holding brake's inertia are added to the acceleration and
// brake phases and the six moments weighted by their on-time shares. The search data then has no
// phase records and its motion-profile flag cleared, so the tester checks the curves only.
#pragma once

#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/types/rotating-load/CRotatingLoadRotaryDriveController.h"

class CPOTRotaryDriveData;

class CPOTRotaryDriveController : public CRotatingLoadRotaryDriveController,
                                  public CPOTMotorSelectionController {
public:
  static constexpr const char* kClassName = "CPOTRotaryDriveController";
  static const CRuntimeClass kRuntimeClass;

  CPOTRotaryDriveController() = default;
  CPOTRotaryDriveController(const CPOTRotaryDriveController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CPOTRotaryDriveController(*this); }

  // A new CPOTRotaryDriveData on the table's plus the workpiece's mass ("28").
  [[nodiscard]] APOTData* CreatePOTData() override;
  // The five phase moments at the motor shaft into a CPOTRotaryDriveData; false, nothing
  // changed, for other data.
  [[nodiscard]] bool CalculatePOTLoads(APOTData* data) override;
  // The data's moved mass set to the table's plus the workpiece's; any class of data.
  void UpdatePOTData(APOTData* data) override;
  // The quick profile of the profile page when that page keeps one, else null. Never throws.
  const APOTData* GetPOTData() const override;
  bool IsLinearDrive() const override { return false; }

  // The motion-profile flag cleared, the cycle of the shares' sum, the share-weighted average and
  // the top motor speed, the table's largest acceleration (not carried through the chain) and the
  // inertia per motor, traced. False for other search data, without a rotary-table quick profile,
  // and when the efficiency is not above 0 or the number of motors below 1 (the report names the
  // input and carries the translated kInvalidInputMessage): every torque would be an invalid 0.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // The six phase moments with the drive's motor and brake inertia (null: the simulated motor,
  // the dummy motor's "J", no brake), their share-weighted effective torque and the peak; a new
  // cache owned by the caller, null for other search data or without a rotary-table quick profile.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;

  // Table plus workpiece inertia ("69").
  CQNTechvalue GetTableInertia();

private:
  const CPOTRotaryDriveData* GetTableData() const;
};
