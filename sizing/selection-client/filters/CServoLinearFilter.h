// CServoLinearFilter.h - the motor filter of a search with linear servo motors.
//
// Beside the common choices it holds the enclosure and the mounting of linear motors
// (CLinearMotorChoices.h) and the three safety factors the linear tester applies: the effective
// force against the rated force and the continuous curve, the short-time force against the
// short-time curve, the peak force against the maximum force and curve. A factor above 1 asks
// for a stronger motor. The page has no control of its own for the short-time factor: it
// follows the maximum factor there, while a saved project keeps it on its own.
#pragma once

#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/filters/CLinearMotorChoices.h"

class CServoLinearFilter : public ABaseFilter {
public:
  static constexpr const char* kListName = "LINEAR";
  static constexpr double kDefaultFactor = 1.0;

  CServoLinearFilter() = default;
  CServoLinearFilter(const CServoLinearFilter& other) = default;

  // A new copy of every value; the caller owns it.
  [[nodiscard]] ABaseFilter* Clone() const override { return new CServoLinearFilter(*this); }
  CLunexString GetListName() const override { return kListName; }

  // "FACTOR_FEFF" and "FACTOR_FMAX" (empty or missing: 1, anything else its number), "FACTOR_FKB"
  // (empty or missing: the maximum factor just read), the enclosure and mounting, then
  // LoadCommon, whose result is returned.
  [[nodiscard]] bool Load(const CLunexString& path) override;
  // The three factors as default variant texts (1.0 as "1", 1/3 as "0.333333"), the enclosure and
  // mounting, then SaveCommon.
  [[nodiscard]] bool Save(const CLunexString& path) override;
  // "MAXIMUM_FORCE_FACTOR" gives the maximum and the short-time factor, "EFFECTIVE_FORCE_FACTOR"
  // the effective one; a factor not above 0 (an empty text too) becomes 1. Then the enclosure,
  // the mounting and ReadFields with the brake option.
  [[nodiscard]] bool ReadDialog(const CLunexString& basePath) override;
  // The two page factors in "%.8g", the enclosure and mounting, then WriteFields with the brake
  // option.
  [[nodiscard]] bool WriteDialog(const CLunexString& basePath) override;
  // The common controls, then the enclosure and mounting combos; the common result.
  [[nodiscard]] bool FillControls(const CLunexString& basePath, bool weightMoment) override;
  // The common renewal; a new motor family or cooling also renews the enclosure and mounting,
  // a new drive family the mounting only.
  [[nodiscard]] bool OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                    bool weightMoment) override;
  // The common block with the mounting as Motormontage; the enclosure and the factors stay here.
  CCorvaneParameters FillParameters() const override;
  // The enclosure "S" or "T" into a long code of the linear family.
  void AdaptTypeCode(CLunexString& typeCode) const override { m_choices.AdaptTypeCode(typeCode); }
  // The preset button: the defaults and the common fields into the page; when that succeeded,
  // also the enclosure and the mounting. The factors keep their values.
  [[nodiscard]] bool ResetDialog(const CLunexString& basePath) override;
  // The common defaults with the linear family, liquid cooling, the catalogue's linear drive
  // family and controller type, any enclosure and mounting "B"; the factors are kept. True.
  [[nodiscard]] bool SetDefaults() override;

  double GetEffectiveForceFactor() const { return m_effectiveFactor; }
  double GetShortTimeForceFactor() const { return m_shortTimeFactor; }
  double GetMaximumForceFactor() const { return m_maximumFactor; }
  const CLunexString& GetEnclosure() const { return m_choices.GetEnclosure(); }
  const CLunexString& GetMounting() const { return m_choices.GetMounting(); }

private:
  CLinearMotorChoices m_choices;
  double m_effectiveFactor = kDefaultFactor;
  double m_shortTimeFactor = kDefaultFactor;
  double m_maximumFactor = kDefaultFactor;
};
