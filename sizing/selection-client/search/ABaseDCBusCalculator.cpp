// ABaseDCBusCalculator.cpp - the drive's values as numbers and texts.
#include "selection-client/search/ABaseDCBusCalculator.h"

#include <cmath>

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CPQCalc.h"
#include "selection-client/data/CDrive.h"

ABaseDCBusCalculator::ABaseDCBusCalculator(CDrive* drive, const CBaseController* profileController,
                                           ABaseFilter* filter, ABaseTechnicalSearchData* searchData)
    : m_drive(drive), m_filter(filter), m_searchData(searchData), m_profileController(profileController) {}

// GetLossPower reads both rated values through this virtual method, so an override also changes
// the loss and the electrical power.
double ABaseDCBusCalculator::GetMotorValue(const CLunexString& name) const {
  return m_drive == nullptr ? 0.0 : m_drive->GetAttribute(name).ToDouble();
}

namespace {
// A faulty step or a number that is not finite gives 0.
CQNTechvalue WattsOrZero(const CPQCalc& value) {
  // Both tests are needed because a calculation can count as valid and still hold an infinity or
  // NaN, which would spread into every sum built on it.
  return CQNTechvalue("47", value.m_valid && std::isfinite(value.m_value) ? value.m_value : 0.0);
}
}  // namespace

CQNTechvalue ABaseDCBusCalculator::GetLossPower(const CQNTechvalue& force) const {
  const CPQCalc f(force.GetValue("33"));
  const CPQCalc ratedForce(GetMotorValue("FdNM"));
  const CPQCalc ratedLoss(GetMotorValue("PvNM"));
  const bool two = m_drive != nullptr && m_drive->HasParallelMotors();
  // With a rated force of 100 N, a rated loss of 50 W and a force of 200 N, one motor loses 2² x
  // 50 = 200 W. Two motors carry 100 N each and lose 1² x 2 x 50 = 100 W together.
  const CPQCalc loss = two ? Pow(f / (ratedForce * 2.0), CPQCalc(2.0)) * 2.0 * ratedLoss
                           : Pow(f / ratedForce, CPQCalc(2.0)) * ratedLoss;
  return WattsOrZero(loss);
}

CQNTechvalue ABaseDCBusCalculator::GetElectricalPower(const CQNTechvalue& force,
                                                      const CQNTechvalue& speed) const {
  // The product keeps its sign while the loss comes from a squared ratio: 200 N at -2 m/s with 200
  // W loss gives -400 + 200 = -200 W.
  const CPQCalc mechanical = CPQCalc(force.GetValue("33")) * speed.GetValue("20");
  return WattsOrZero(mechanical + GetLossPower(force).GetValue("47"));
}

bool ABaseDCBusCalculator::CalculateForDrive(CDrive* drive, CDCBusValues& values, bool flag) {
  // The replacement outlasts the call, so later getters read the new drive; null keeps the one
  // already held.
  if (drive != nullptr) m_drive = drive;
  return Calculate(values, flag);
}

CLunexString ABaseDCBusCalculator::GetDriveAttribute(const CLunexString& name) const {
  return m_drive == nullptr ? CLunexString() : m_drive->GetAttribute(name).ToString();
}
