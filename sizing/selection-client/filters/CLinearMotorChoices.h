// CLinearMotorChoices.h - the two choices every filter of linear motors adds: the enclosure and
// the mounting.
//
// The enclosure ("KAPSELUNG": empty for any, "S" or "T") is one letter of the motor type code, so
// a found motor's displayed code shows the chosen enclosure; the mounting ("MONTAGE") goes to the
// library as Motormontage. The motor search's filter and the direct selection's filter of linear
// motors hold one of these each, so both read, write, offer and apply the choices alike.
#pragma once

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class CCorvaneParameters;

class CLinearMotorChoices {
public:
  // Both texts from or to the store path (a record or a page); a missing value reads as empty.
  void Read(const CLunexString& path);
  void Write(const CLunexString& path) const;
  // The enclosure and mounting combos of the filter's page, each keeping its choice when it is
  // still offered.
  void FillCombos(ABaseFilter& filter, const CLunexString& pagePath);
  // After the filter handled the change of the named control: a new motor family or motor
  // cooling renews both combos, a new drive family the mounting only, anything else neither.
  void RefillAfterChange(ABaseFilter& filter, const CLunexString& pagePath, const CLunexString& controlName);
  // The mounting as the block's Motormontage.
  void ApplyTo(CCorvaneParameters& parameters) const;
  // A code of the linear family longer than 15 characters gets the enclosure "S" or "T" at
  // position 14; any other code or enclosure leaves it unchanged.
  void AdaptTypeCode(CLunexString& typeCode) const;
  // Any enclosure and mounting "B".
  void SetDefaults();

  const CLunexString& GetEnclosure() const { return m_enclosure; }
  const CLunexString& GetMounting() const { return m_mounting; }

private:
  CLunexString m_enclosure;
  CLunexString m_mounting;
};
