// CS1DCBusCalculator.cpp - the winder's continuous power.
#include "motor-search/types/s1/CS1DCBusCalculator.h"

#include <cmath>

#include "foundation/text/CPQCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeDCBusPhases.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"

namespace {
constexpr const char* kS1KilowattUnit = "49";
// Passed to both the torque and the speed query, so the two factors of the power belong to the
// same roll diameter.
constexpr bool kMinimalDiameter = true;
}  // namespace

bool CS1DCBusCalculator::Calculate(CDCBusValues& values, bool flag) {
  values.Reset();
  // The catalogue value needs neither winder nor cache, so this branch must come before the search
  // data is examined.
  if (flag) {
    values.pCont.SetValue(kS1KilowattUnit, GetMotorValue("PDC"));
    return true;
  }
  auto* winder = dynamic_cast<CWinderTechnicalSearchData*>(m_searchData);
  if (winder == nullptr) return true;
  auto* cache = m_drive != nullptr && m_drive->HasAttribute("DRIVE_CACHE_DATA_ID")
                    ? dynamic_cast<CWinderTechnicalSearchDataCache*>(
                          winder->FindCache(m_drive->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)))
                    : nullptr;
  // The drive names its cache through an attribute. A missing drive, attribute or matching cache
  // all end here, with the record still as Reset left it.
  if (cache == nullptr) return false;
  GetContinuousPower(values.pCont, cache->GetMResult_cont(kMinimalDiameter), winder->GetN(kMinimalDiameter));
  return true;
}

// Computes torque times speed times 2π / 60 / 1000, divided by both efficiencies. For 100 N m at
// 1500 1/min that is about 15.71 kW; with efficiencies of 0.9 and 0.95 it becomes 15.71 / 0.855,
// about 18.37 kW.
void CS1DCBusCalculator::GetContinuousPower(CQNTechvalue& out, const CQNTechvalue& torque,
                                            const CQNTechvalue& speed) const {
  // Set first, so an invalid or non-finite result, as from a zero denominator, leaves 0 kW.
  out.SetUnitAndValue(kS1KilowattUnit, 0.0);
  const DCBusEfficiencies efficiencies = LookUpDCBusEfficiencies(*this);
  const double denominator = efficiencies.motor * 60.0 * efficiencies.inverter * 1000.0;
  const double m = torque.GetValue("37");
  const double n = speed.GetValue("64");
  const CPQCalc power = CPQCalc(m) * n * kDCBusTwoPi / denominator;
  if (power.m_valid && std::isfinite(power.m_value)) out.SetValue(kS1KilowattUnit, power.m_value);
}

ABaseDCBusCalculator* CreateS1DirectDCBusCalculator(CDrive* drive, ABaseFilter* filter) {
  return new CS1DCBusCalculator(drive, nullptr, filter, nullptr);
}
