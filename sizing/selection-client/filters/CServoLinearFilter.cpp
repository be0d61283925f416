// CServoLinearFilter.cpp - the force factors, enclosure and mounting of a linear motor search.
#include "selection-client/filters/CServoLinearFilter.h"

#include "catalogue/objects/CVariant.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// An empty text gives the default, any other its number (0 for a non-number).
double ReadLinearFilterNumber(const CLunexString& path, const char* key, double defaultValue) {
  const CLunexString text = GetStoreText(JoinStoreKey(path, key));
  return text.IsEmpty() ? defaultValue : CVariant(text).ToDouble();
}

// A page factor not above 0 (an empty text reads as 0) is no factor: 1.
double ReadPageFactor(const CLunexString& page, const char* key) {
  // The default 0.0 lets an empty text and an entered 0 or negative number meet in the same test,
  // so "0" and "-2" both end as 1 while "1.5" stays 1.5. Only the page is guarded this way; Load
  // takes a stored 0 or negative factor as it stands.
  const double value = ReadLinearFilterNumber(page, key, 0.0);
  return value > 0.0 ? value : CServoLinearFilter::kDefaultFactor;
}

void WriteLinearFilterNumber(const CLunexString& path, const char* key, double value) {
  SetStoreText(JoinStoreKey(path, key), CVariant(value).ToString(-1));
}

}  // namespace

bool CServoLinearFilter::Load(const CLunexString& path) {
  m_effectiveFactor = ReadLinearFilterNumber(path, "FACTOR_FEFF", kDefaultFactor);
  m_maximumFactor = ReadLinearFilterNumber(path, "FACTOR_FMAX", kDefaultFactor);
  // Must follow the maximum factor, which is its default: with "FACTOR_FMAX" at 1.5 and no
  // "FACTOR_FKB", both become 1.5.
  m_shortTimeFactor = ReadLinearFilterNumber(path, "FACTOR_FKB", m_maximumFactor);
  m_choices.Read(path);
  // The factors and choices are already replaced when this runs, so a false result does not mean
  // the filter kept its former values.
  return LoadCommon(path);
}

bool CServoLinearFilter::Save(const CLunexString& path) {
  WriteLinearFilterNumber(path, "FACTOR_FEFF", m_effectiveFactor);
  WriteLinearFilterNumber(path, "FACTOR_FMAX", m_maximumFactor);
  WriteLinearFilterNumber(path, "FACTOR_FKB", m_shortTimeFactor);
  m_choices.Write(path);
  return SaveCommon(path);
}

bool CServoLinearFilter::ReadDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  m_maximumFactor = ReadPageFactor(page, "MAXIMUM_FORCE_FACTOR");
  m_effectiveFactor = ReadPageFactor(page, "EFFECTIVE_FORCE_FACTOR");
  // Replaces a short-time factor that Load read on its own: a project with 1.2 for short time and
  // 1.5 for the maximum has 1.5 for both after the page is read.
  m_shortTimeFactor = m_maximumFactor;
  m_choices.Read(page);
  return ReadFields(page, true);
}

bool CServoLinearFilter::WriteDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  SetStoreText(JoinStoreKey(page, "MAXIMUM_FORCE_FACTOR"), FormatGeneralNumber(m_maximumFactor, 8));
  SetStoreText(JoinStoreKey(page, "EFFECTIVE_FORCE_FACTOR"), FormatGeneralNumber(m_effectiveFactor, 8));
  m_choices.Write(page);
  return WriteFields(page, true);
}

bool CServoLinearFilter::FillControls(const CLunexString& basePath, bool weightMoment) {
  const bool result = ABaseFilter::FillControls(basePath, weightMoment);
  // Runs whatever the common part returned, so these combos are filled even when the result is
  // false.
  m_choices.FillCombos(*this, GetPagePath(basePath));
  return result;
}

bool CServoLinearFilter::OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                        bool weightMoment) {
  const bool result = ABaseFilter::OnComboChanged(basePath, controlName, weightMoment);
  m_choices.RefillAfterChange(*this, GetPagePath(basePath), controlName);
  return result;
}

CCorvaneParameters CServoLinearFilter::FillParameters() const {
  CCorvaneParameters parameters = ABaseFilter::FillParameters();
  // Has to come after the common block is built, because it changes that block in place.
  m_choices.ApplyTo(parameters);
  return parameters;
}

bool CServoLinearFilter::ResetDialog(const CLunexString& basePath) {
  if (!ABaseFilter::ResetDialog(basePath)) return false;
  // Reached only after a successful common reset; the factor texts on the page are not written
  // here.
  m_choices.Write(GetPagePath(basePath));
  return true;
}

bool CServoLinearFilter::SetDefaults() {
  SetLinearMotorDefaults();
  m_choices.SetDefaults();
  return true;
}
