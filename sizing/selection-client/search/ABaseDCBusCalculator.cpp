// ABaseDCBusCalculator.cpp - the drive's values as numbers and texts.
#include "selection-client/search/ABaseDCBusCalculator.h"

#include "catalogue/objects/CVariant.h"
#include "selection-client/data/CDrive.h"

ABaseDCBusCalculator::ABaseDCBusCalculator(CDrive* drive, const CBaseController* profileController,
                                           ABaseFilter* filter, ABaseTechnicalSearchData* searchData)
    : m_drive(drive), m_filter(filter), m_searchData(searchData), m_profileController(profileController) {}

double ABaseDCBusCalculator::GetMotorValue(const CLunexString& name) const {
  return m_drive == nullptr ? 0.0 : m_drive->GetAttribute(name).ToDouble();
}

bool ABaseDCBusCalculator::CalculateForDrive(CDrive* drive, CDCBusValues& values, bool flag) {
  if (drive != nullptr) m_drive = drive;
  return Calculate(values, flag);
}

CLunexString ABaseDCBusCalculator::GetDriveAttribute(const CLunexString& name) const {
  return m_drive == nullptr ? CLunexString() : m_drive->GetAttribute(name).ToString();
}
