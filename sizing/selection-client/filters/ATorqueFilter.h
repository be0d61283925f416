// ATorqueFilter.h - the filter of the motor families judged by torques.
//
// Beside the common choices it holds the safety factors the family testers multiply the
// working-point torques by (effective torque against the continuous curve, short-time and
// maximum torque against theirs) and the accepted range of load inertia over motor inertia.
// The page has no control of its own for the short-time factor: it follows the maximum factor.
#pragma once

#include "selection-client/filters/ABaseFilter.h"

class ATorqueFilter : public ABaseFilter {
public:
  static constexpr double kDefaultFactor = 1.0;
  static constexpr double kDefaultMinimumRatio = 0.0;
  static constexpr double kDefaultMaximumRatio = 10.0;

  // The five values from "FACTOR_MEFF", "FACTOR_MMAX", "FACTOR_MKB", "MIN_JLAST_JMOTOR" and
  // "MAX_JLAST_JMOTOR" (an empty or missing one takes its default, the short-time factor the
  // maximum factor; anything else its number, 0 for a non-number, unchecked), then LoadCommon.
  [[nodiscard]] bool Load(const CLunexString& path) override;
  // The five in that order as default variant texts (10.0 as "10"), then SaveCommon.
  [[nodiscard]] bool Save(const CLunexString& path) override;
  // "MAXIMUM_TORQUE_FACTOR" gives the maximum and the short-time factor, "EFFECTIVE_TORQUE_FACTOR"
  // the effective one; a factor not above 0 becomes 1 (the short-time one the maximum factor).
  // The ratios unchecked. Then ReadFields with the brake option.
  [[nodiscard]] bool ReadDialog(const CLunexString& basePath) override;
  // The two page factors in "%.8g", the ratios as default variant texts, then WriteFields.
  [[nodiscard]] bool WriteDialog(const CLunexString& basePath) override;

  // " [min...max]" with each ratio in "%.2g".
  void FormatInertiaRange(CLunexString& text) const;
  // minimum <= ratio <= maximum.
  bool IsInertiaRatioInRange(double ratio) const;

  double GetMinimumInertiaRatio() const { return m_minimumRatio; }
  double GetMaximumInertiaRatio() const { return m_maximumRatio; }
  double GetEffectiveTorqueFactor() const { return m_effectiveFactor; }
  double GetShortTimeTorqueFactor() const { return m_shortTimeFactor; }
  double GetMaximumTorqueFactor() const { return m_maximumFactor; }

private:
  double m_minimumRatio = kDefaultMinimumRatio;
  double m_maximumRatio = kDefaultMaximumRatio;
  double m_effectiveFactor = kDefaultFactor;
  double m_shortTimeFactor = kDefaultFactor;
  double m_maximumFactor = kDefaultFactor;
};
