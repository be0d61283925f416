// CDirectServoLinearFilter.cpp - enclosure and mounting of the linear direct selection.
#include "selection-client/filters/CDirectServoLinearFilter.h"

bool CDirectServoLinearFilter::Load(const CLunexString& path) {
  m_choices.Read(path);
  return LoadCommon(path);
}

bool CDirectServoLinearFilter::Save(const CLunexString& path) {
  m_choices.Write(path);
  return SaveCommon(path);
}

bool CDirectServoLinearFilter::ReadDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  m_choices.Read(page);
  return ReadFields(page, true);
}

bool CDirectServoLinearFilter::WriteDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  m_choices.Write(page);
  return WriteFields(page, true);
}

bool CDirectServoLinearFilter::FillControls(const CLunexString& basePath, bool weightMoment) {
  const bool result = ABaseDirectFilter::FillControls(basePath, weightMoment);
  m_choices.FillCombos(*this, GetPagePath(basePath));
  return result;
}

bool CDirectServoLinearFilter::OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                              bool weightMoment) {
  const bool result = ABaseDirectFilter::OnComboChanged(basePath, controlName, weightMoment);
  m_choices.RefillAfterChange(*this, GetPagePath(basePath), controlName);
  return result;
}

CCorvaneParameters CDirectServoLinearFilter::FillParameters() const {
  CCorvaneParameters parameters = ABaseDirectFilter::FillParameters();
  m_choices.ApplyTo(parameters);
  return parameters;
}

bool CDirectServoLinearFilter::ResetDialog(const CLunexString& basePath) {
  if (!ABaseDirectFilter::ResetDialog(basePath)) return false;
  m_choices.Write(GetPagePath(basePath));
  return true;
}

bool CDirectServoLinearFilter::SetDefaults() {
  SetLinearMotorDefaults();
  m_choices.SetDefaults();
  return true;
}
