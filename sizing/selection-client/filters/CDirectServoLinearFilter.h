// CDirectServoLinearFilter.h - the direct selection's filter of linear motors.
//
// Besides the common choices it holds the enclosure and the mounting of linear motors
// (CLinearMotorChoices.h), as the motor search's filter does. Its parameter block is marked as a
// direct selection like the other three families' blocks, so the library runs the same search for
// all four lists.
#pragma once

#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CLinearMotorChoices.h"

class CDirectServoLinearFilter : public ABaseDirectFilter {
public:
  [[nodiscard]] ABaseFilter* Clone() const override { return new CDirectServoLinearFilter(*this); }
  CLunexString GetListName() const override { return "LINEAR"; }

  // Enclosure and mounting first, then the common record or page values.
  [[nodiscard]] bool Load(const CLunexString& path) override;
  [[nodiscard]] bool Save(const CLunexString& path) override;
  [[nodiscard]] bool ReadDialog(const CLunexString& basePath) override;
  [[nodiscard]] bool WriteDialog(const CLunexString& basePath) override;
  // The common controls, then the enclosure and mounting combos; the common result.
  [[nodiscard]] bool FillControls(const CLunexString& basePath, bool weightMoment) override;
  // The common renewal; a new motor family or cooling also renews the enclosure and mounting,
  // a new drive family the mounting only.
  [[nodiscard]] bool OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                    bool weightMoment) override;
  // The direct selection's block with the mounting as Motormontage.
  CCorvaneParameters FillParameters() const override;
  // The enclosure "S" or "T" into a long code of the linear family.
  void AdaptTypeCode(CLunexString& typeCode) const override { m_choices.AdaptTypeCode(typeCode); }
  // The common reset, then the enclosure and mounting page values.
  [[nodiscard]] bool ResetDialog(const CLunexString& basePath) override;
  // The common defaults with the linear family "YVN", liquid cooling, the catalogue's linear drive
  // family and controller type, no enclosure and mounting "B".
  [[nodiscard]] bool SetDefaults() override;

  const CLunexString& GetEnclosure() const { return m_choices.GetEnclosure(); }
  const CLunexString& GetMounting() const { return m_choices.GetMounting(); }

private:
  CLinearMotorChoices m_choices;
};
