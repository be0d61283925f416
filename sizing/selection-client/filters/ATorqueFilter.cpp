// ATorqueFilter.cpp - torque factors and inertia range in records and page values.
#include "selection-client/filters/ATorqueFilter.h"

#include "catalogue/objects/CVariant.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// An empty text gives the default, any other its number (0 for a non-number).
double ReadTorqueFilterNumber(const CLunexString& path, const char* key, double defaultValue) {
  const CLunexString text = GetStoreText(JoinStoreKey(path, key));
  return text.IsEmpty() ? defaultValue : CVariant(text).ToDouble();
}

double PositiveOr(double value, double replacement) { return value > 0.0 ? value : replacement; }

void WriteVariantNumber(const CLunexString& path, const char* key, double value) {
  SetStoreText(JoinStoreKey(path, key), CVariant(value).ToString(-1));
}

}  // namespace

bool ATorqueFilter::Load(const CLunexString& path) {
  m_effectiveFactor = ReadTorqueFilterNumber(path, "FACTOR_MEFF", kDefaultFactor);
  m_maximumFactor = ReadTorqueFilterNumber(path, "FACTOR_MMAX", kDefaultFactor);
  m_shortTimeFactor = ReadTorqueFilterNumber(path, "FACTOR_MKB", m_maximumFactor);
  m_minimumRatio = ReadTorqueFilterNumber(path, "MIN_JLAST_JMOTOR", kDefaultMinimumRatio);
  m_maximumRatio = ReadTorqueFilterNumber(path, "MAX_JLAST_JMOTOR", kDefaultMaximumRatio);
  return LoadCommon(path);
}

bool ATorqueFilter::Save(const CLunexString& path) {
  WriteVariantNumber(path, "FACTOR_MEFF", m_effectiveFactor);
  WriteVariantNumber(path, "FACTOR_MMAX", m_maximumFactor);
  WriteVariantNumber(path, "FACTOR_MKB", m_shortTimeFactor);
  WriteVariantNumber(path, "MIN_JLAST_JMOTOR", m_minimumRatio);
  WriteVariantNumber(path, "MAX_JLAST_JMOTOR", m_maximumRatio);
  return SaveCommon(path);
}

bool ATorqueFilter::ReadDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  m_maximumFactor =
      PositiveOr(ReadTorqueFilterNumber(page, "MAXIMUM_TORQUE_FACTOR", kDefaultFactor), kDefaultFactor);
  m_effectiveFactor =
      PositiveOr(ReadTorqueFilterNumber(page, "EFFECTIVE_TORQUE_FACTOR", kDefaultFactor), kDefaultFactor);
  m_shortTimeFactor = m_maximumFactor;
  m_minimumRatio = ReadTorqueFilterNumber(page, "MIN_JLAST_JMOTOR", kDefaultMinimumRatio);
  m_maximumRatio = ReadTorqueFilterNumber(page, "MAX_JLAST_JMOTOR", kDefaultMaximumRatio);
  return ReadFields(page, true);
}

bool ATorqueFilter::WriteDialog(const CLunexString& basePath) {
  const CLunexString page = GetPagePath(basePath);
  SetStoreText(JoinStoreKey(page, "MAXIMUM_TORQUE_FACTOR"), FormatGeneralNumber(m_maximumFactor, 8));
  SetStoreText(JoinStoreKey(page, "EFFECTIVE_TORQUE_FACTOR"), FormatGeneralNumber(m_effectiveFactor, 8));
  WriteVariantNumber(page, "MIN_JLAST_JMOTOR", m_minimumRatio);
  WriteVariantNumber(page, "MAX_JLAST_JMOTOR", m_maximumRatio);
  return WriteFields(page, true);
}

void ATorqueFilter::FormatInertiaRange(CLunexString& text) const {
  text.Format(" [%.2g...%.2g]", m_minimumRatio, m_maximumRatio);
}

bool ATorqueFilter::IsInertiaRatioInRange(double ratio) const {
  return m_minimumRatio <= ratio && ratio <= m_maximumRatio;
}
