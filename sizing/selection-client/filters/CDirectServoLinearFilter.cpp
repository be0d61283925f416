// CDirectServoLinearFilter.cpp - enclosure and mounting of the linear direct selection.
#include "selection-client/filters/CDirectServoLinearFilter.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/SelectionCatalogueData.h"

namespace {

// Type codes of the linear family carry the enclosure letter here (zero-based), when they are
// longer than kEnclosureCodeLength.
constexpr size_t kEnclosurePosition = 14;
constexpr size_t kEnclosureCodeLength = 15;

}  // namespace

void CDirectServoLinearFilter::ReadOwnFields(const CLunexString& path) {
  m_enclosure = GetStoreText(JoinStoreKey(path, "KAPSELUNG"));
  m_mounting = GetStoreText(JoinStoreKey(path, "MONTAGE"));
}

void CDirectServoLinearFilter::WriteOwnFields(const CLunexString& path) const {
  SetStoreText(JoinStoreKey(path, "KAPSELUNG"), m_enclosure);
  SetStoreText(JoinStoreKey(path, "MONTAGE"), m_mounting);
}

bool CDirectServoLinearFilter::Load(const CLunexString& path) {
  ReadOwnFields(path);
  return LoadCommon(path);
}

bool CDirectServoLinearFilter::Save(const CLunexString& path) {
  WriteOwnFields(path);
  return SaveCommon(path);
}

bool CDirectServoLinearFilter::ReadDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  ReadOwnFields(page);
  return ReadFields(page, true);
}

bool CDirectServoLinearFilter::WriteDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  WriteOwnFields(page);
  return WriteFields(page, true);
}

bool CDirectServoLinearFilter::FillControls(const CLunexString& basePath, bool weightMoment) {
  const bool result = ABaseDirectFilter::FillControls(basePath, weightMoment);
  const CLunexString page = GetPagePath(basePath);
  FillEnclosureCombo(m_enclosure, page);
  FillMountingCombo(m_mounting, page);
  return result;
}

bool CDirectServoLinearFilter::OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                              bool weightMoment) {
  const bool result = ABaseDirectFilter::OnComboChanged(basePath, controlName, weightMoment);
  const CLunexString page = GetPagePath(basePath);
  if (controlName.Find("MOTORFAMILIE_COMBO") >= 0 || controlName.Find("KUEHLART_MOTOR_COMBO") >= 0) {
    FillEnclosureCombo(m_enclosure, page);
    FillMountingCombo(m_mounting, page);
  } else if (controlName.Find("ANTRIEBSFAMILIE_COMBO") >= 0) {
    FillMountingCombo(m_mounting, page);
  }
  return result;
}

CCorvaneParameters CDirectServoLinearFilter::FillParameters() const {
  CCorvaneParameters parameters = ABaseDirectFilter::FillParameters();
  parameters.SetMounting(m_mounting);
  return parameters;
}

void CDirectServoLinearFilter::AdaptTypeCode(CLunexString& typeCode) const {
  if (typeCode.rfind(kLinearMotorFamily, 0) != 0 || typeCode.size() <= kEnclosureCodeLength) return;
  if (m_enclosure != "S" && m_enclosure != "T") return;
  typeCode[kEnclosurePosition] = m_enclosure[0];
}

bool CDirectServoLinearFilter::ResetDialog(const CLunexString& basePath) {
  if (!ABaseDirectFilter::ResetDialog(basePath)) return false;
  WriteOwnFields(GetPagePath(basePath));
  return true;
}

bool CDirectServoLinearFilter::SetDefaults() {
  const CFilterDefaults& defaults = GetSelectionCatalogueData().linearDefaults;
  SetCommonDefaults(kLinearMotorFamily, defaults.driveFamily, defaults.controllerType);
  m_cooling = "Fluessigkeit";
  m_enclosure.clear();
  m_mounting = "B";
  return true;
}
