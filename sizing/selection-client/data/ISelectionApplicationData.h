// ISelectionApplicationData.h - what the drive-selection client asks of the application's own
// database.
//
// The application shell answers from its table "BRAKE_DATA"; the program installs that answer at
// start-up. Until one is installed no family has a holding-brake digit.
#pragma once

#include "foundation/text/CLunexString.h"

class ISelectionApplicationData {
public:
  virtual ~ISelectionApplicationData() = default;
  // The 1-based position of the holding-brake digit in the family's type codes; -1 when the
  // family has no entry or its entry allows no brake.
  virtual int GetBrakeDigitPosition(const CLunexString& motorFamily) = 0;
};

// The installed answer, null before start-up; not owned.
ISelectionApplicationData* GetSelectionApplicationData();
void SetSelectionApplicationData(ISelectionApplicationData* data);

// GetBrakeDigitPosition through the installed answer; -1 without one.
int GetBrakeDigitPosition(const CLunexString& motorFamily);
// GetBrakeDigitPosition >= 0.
bool IsBrakeAllowed(const CLunexString& motorFamily);
