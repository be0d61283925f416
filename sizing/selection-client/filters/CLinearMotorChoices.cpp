// CLinearMotorChoices.cpp - enclosure and mounting of the linear motor filters.
#include "selection-client/filters/CLinearMotorChoices.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

// Type codes of the linear family carry the enclosure letter here (zero-based), when they are
// longer than kEnclosureCodeLength.
constexpr size_t kEnclosurePosition = 14;
constexpr size_t kEnclosureCodeLength = 15;

}  // namespace

void CLinearMotorChoices::Read(const CLunexString& path) {
  m_enclosure = GetStoreText(JoinStoreKey(path, "KAPSELUNG"));
  m_mounting = GetStoreText(JoinStoreKey(path, "MONTAGE"));
}

void CLinearMotorChoices::Write(const CLunexString& path) const {
  SetStoreText(JoinStoreKey(path, "KAPSELUNG"), m_enclosure);
  SetStoreText(JoinStoreKey(path, "MONTAGE"), m_mounting);
}

void CLinearMotorChoices::FillCombos(ABaseFilter& filter, const CLunexString& pagePath) {
  filter.FillEnclosureCombo(m_enclosure, pagePath);
  filter.FillMountingCombo(m_mounting, pagePath);
}

void CLinearMotorChoices::RefillAfterChange(ABaseFilter& filter, const CLunexString& pagePath,
                                            const CLunexString& controlName) {
  if (controlName.Find("MOTORFAMILIE_COMBO") >= 0 || controlName.Find("KUEHLART_MOTOR_COMBO") >= 0) {
    FillCombos(filter, pagePath);
  } else if (controlName.Find("ANTRIEBSFAMILIE_COMBO") >= 0) {
    filter.FillMountingCombo(m_mounting, pagePath);
  }
}

void CLinearMotorChoices::ApplyTo(CCorvaneParameters& parameters) const {
  parameters.SetMounting(m_mounting);
}

void CLinearMotorChoices::AdaptTypeCode(CLunexString& typeCode) const {
  if (typeCode.rfind(ABaseFilter::kLinearMotorFamily, 0) != 0 || typeCode.size() <= kEnclosureCodeLength)
    return;
  if (m_enclosure != "S" && m_enclosure != "T") return;
  typeCode[kEnclosurePosition] = m_enclosure[0];
}

void CLinearMotorChoices::SetDefaults() {
  m_enclosure.clear();
  m_mounting = "B";
}
