// CMainSpindleDCBusCalculator.cpp - the catalogue power of the direct selection.
#include "motor-search/types/main-spindle/CMainSpindleDCBusCalculator.h"

#include "selection-client/data/CDCBusValues.h"

// The reset comes before the flag is looked at, so a refused call still clears what an earlier
// calculation left in the record.
bool CMainSpindleDCBusCalculator::Calculate(CDCBusValues& values, bool flag) {
  values.Reset();
  if (!flag) return false;
  values.pCont.SetValue("49", GetMotorValue("PDC"));
  return true;
}

ABaseDCBusCalculator* CreateMainSpindleDirectDCBusCalculator(CDrive* drive, ABaseFilter* filter) {
  return new CMainSpindleDCBusCalculator(drive, nullptr, filter, nullptr);
}
