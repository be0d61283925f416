// CMainSpindleDCBusCalculator.h - the DC-bus values of a main-spindle drive: only the direct
// selection gives one, the motor's continuous catalogue power "PDC"; a search leaves all five at
// -1.
#pragma once

#include "selection-client/search/ABaseDCBusCalculator.h"

class ABaseFilter;
class CDrive;

class CMainSpindleDCBusCalculator : public ABaseDCBusCalculator {
public:
  using ABaseDCBusCalculator::ABaseDCBusCalculator;

  // The record reset; with the flag PCont := "PDC" in kW and true, else false.
  [[nodiscard]] bool Calculate(CDCBusValues& values, bool flag) override;
};

// The calculator of the direct selection's list "MAIN_SPINDLE", owned by the caller.
[[nodiscard]] ABaseDCBusCalculator* CreateMainSpindleDirectDCBusCalculator(CDrive* drive,
                                                                           ABaseFilter* filter);
