// ServoRotativeDriveId.cpp - the per-motor cache key of a rotary servo drive.
#include "motor-search/types/servo-rotative/ServoRotativeDriveId.h"

#include "catalogue/objects/CVariant.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

CLunexString GetServoRotativeDriveId(const CDrive* drive) {
  if (drive == nullptr) return ACachedTechnicalSearchData::kSimulatedDriveId;
  return drive->GetAttribute("J").ToString() + "|" + drive->GetMotor();
}
