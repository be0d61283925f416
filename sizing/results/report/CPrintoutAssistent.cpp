// CPrintoutAssistent.cpp - the printout assistant's context.
#include "results/report/CPrintoutAssistent.h"

// Keeps the pointers a printout works on, without copying what they point to; only the controller
// is checked for null.
bool CPrintoutAssistent::SetContext(CBaseController* controller, void* driveRecord, void* selectedDriveData,
                                    void* extraData) {
  if (controller == nullptr) return false;
  m_controller = controller;
  m_driveRecord = driveRecord;
  m_selectedDriveData = selectedDriveData;
  m_extraData = extraData;
  return true;
}
