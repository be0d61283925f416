// CQNTechvalue.h - a number with a physical unit: the value type of every sizing quantity.
//
// A technical value keeps its number as a DOUBLE in the base unit of its unit profile and carries
// its own unit, the one it was given in or is to be shown in. Every conversion goes through its
// unit operator, a shared COpTechvalue of the profile that the technical value never owns; without
// such an operator every conversion is the identity. The value variant's text is the stored text:
// the number as it was entered, emptied whenever the number is set as a number or the unit changes.
//
// Display unit (the unit of the key "VALUE"): the operator's current unit when it is not empty and
// either the unit-operator preference is on or the own unit is empty; otherwise the own unit. It
// is evaluated anew at every access.
//
// The operator of a profile is the data description object of type 54 of that name; the data
// description server installs the lookup (SetOperatorLookup). Until it does, technical values
// made from a profile or a unit have no operator.
#pragma once

#include "catalogue/objects/CQNAttribute.h"
#include "foundation/text/CPQCalc.h"

class CLunexStringList;
class COpTechvalue;

class CQNTechvalue : public CQNAttribute, public IPQCalcTarget {
public:
  // The data description object of type 54 named by the profile, or null. Not owned.
  using OperatorLookupFunction = IQNObject* (*)(const CLunexString& profile);

  // Null uninstalls.
  static void SetOperatorLookup(OperatorLookupFunction lookup);
  // The application's number locale for texts typed by the user (the text of the string-table key
  // "STO_LOCALE" in the current language, installed by the host); empty: the "C" rules. Only the
  // parsing thread's locale is switched, never the process's.
  static void SetNumberLocaleName(const CLunexString& localeName);
  // The process-wide unit-operator preference, off at start and never saved. While on, the
  // display unit and "UNIT" follow the operator's current unit, and unit changes and unit-system
  // switches reach the operator too.
  static void SetUnitOpPreference(bool on);
  static bool IsUnitOpPreferenceOn();
  // The operator of the profile that lists the unit; else of the pseudo-profile of the unit's
  // dimension; null when the unit table does not know the unit or no operator is found.
  static IQNObject* GetUnitOperatorOfUnit(const CLunexString& unit);
  // The installed lookup's object of the profile when it is an operator; null otherwise (also for
  // an empty profile or without a lookup).
  static IQNObject* FindProfileOperator(const CLunexString& profile);
  // The text read as atof reads it (0 for no number) in the application's number locale.
  static double ReadNumberText(const CLunexString& text);

  // No operator, empty unit, a DOUBLE without a value.
  CQNTechvalue();
  CQNTechvalue(const CQNTechvalue& other);
  // The operator found from the unit; value given in the unit.
  CQNTechvalue(const CLunexString& unit, double value);
  // The profile's operator (null when there is none); the own unit is the given one, or the
  // operator's base unit when the given one is empty; value given in the own unit.
  CQNTechvalue(const CLunexString& profile, const CLunexString& unit, double value);
  // As the unit constructor with the unit identifier "37" and the calculation's number.
  explicit CQNTechvalue(const CPQCalc& calc);
  CQNTechvalue& operator=(const CQNTechvalue& other);
  ~CQNTechvalue() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CQNTechvalue(*this); }
  int GetTypeId() const override { return kObjTypeTechvalue; }
  // "TYPE" INT 49; "VALUE" the number in the display unit (an empty value, or one without
  // operator, as it is); "BASE" the number in the dimension's reference unit (false without a
  // unit operator); "UNIT" the unit (see the preference); "UNIT.RANGE" and "UNITS" GetUnitList
  // with texts, "UNITIDS" without; "UNIT.<key>" the display unit's unit object's answer (false
  // without one); every other key the attribute's.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "VALUE", "TRANS_A": empty for an empty value (the stored text emptied); with a unit operator
  // the number in the display unit written by the operator's FormatValue; without one, or when
  // that gives nothing, the attribute's text. "UNIT.RANGE", "UNITS", "UNITIDS" as GetValue. Every
  // other key the attribute's.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "VALUE" a number in the display unit (an empty value copied as it is; true); "BASE" a number
  // in the reference unit (false without a unit operator); "UNIT" the own unit, the operator's as
  // well while the preference is on (true); "PROFILEID" the profile's operator, the own unit
  // becoming its base unit (false, nothing changed, when there is no such operator). Every other
  // key the attribute's.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "VALUE": empty text empties the value; the stored text again changes nothing; otherwise the
  // number read with '.' in the display unit (without a unit operator the text parsed into the
  // value). True. "BASE" as SetValue, the text read as a number (without a unit operator the text
  // is kept and the answer is false). "UNIT", "PROFILEID" as SetValue. Every other key the
  // attribute's.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // The own unit becomes the profile's default unit in the system (possibly empty); the operator
  // switches first while the preference is on. The number is unchanged.
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  // Own unit := unit and 1 when the operator's profile is the profile; else 0.
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;
  // An operator with both a storage path and a current unit takes over the own unit, which is
  // emptied; then the attribute's upgrade.
  int UpgradeFromVersion(int storedVersion) override;

  // --- Numbers and units ---
  // The number in the unit; the empty unit is the own unit (not the display unit).
  double GetValue(const CLunexString& unit) const;
  // IPQCalcTarget: number := value given in the unit; stored text emptied; own unit unchanged.
  void SetValue(const CLunexString& unit, double value) override;
  void SetValue(double value) { SetValue(m_unit, value); }
  // Own unit := unit, then number := value given in it; stored text emptied.
  void SetUnitAndValue(const CLunexString& unit, double value);
  // Own unit := unit; the number stays, so the same quantity is shown in the new unit.
  void SetUnit(const CLunexString& unit);
  CLunexString GetUnit() const { return m_unit; }
  // Number := the text read in the application's number locale (as atof reads it: 0 for no
  // number), given in the unit (empty: the own unit); the stored text := the text.
  void SetValueFromText(const CLunexString& text, const CLunexString& unit);
  void SetValueFromText(const CLunexString& text) { SetValueFromText(text, m_unit); }
  // The number in the own unit, a blank and GetUnitText.
  CLunexString ToDisplayText() const;
  // The list replaced by the number written in every unit of the profile (with the unit's format)
  // followed by a blank and the unit's text; the index of the own unit's entry, -1 when it has
  // none or there is no unit operator.
  int GetValueInAllUnits(CLunexStringList& list) const;
  // Script properties. Setter: "SELECTEDUNIT" SetUnit, "VALUE" SetValueFromText in the own unit,
  // "BASEVALUE" the number as it is in the base unit (stored text emptied); false for any other
  // name. Getter: "SELECTEDUNIT" the own unit; "UNITS", "UNITIDS" GetUnitList; "VALUE" the stored
  // text, else the number in the own unit with the unit's format (empty without a unit
  // operator); "BASEVALUE" the number with two decimals; empty for any other name.
  [[nodiscard]] bool SetScriptProperty(const CLunexString& name, const CLunexString& text);
  CLunexString GetScriptProperty(const CLunexString& name) const;
  // The operator's profile; empty without a unit operator.
  CLunexString GetUnitProfile() const;
  // The unit object of the unit (empty: the display unit) in the profile; null without a profile
  // or when the profile does not list the unit.
  IQNObject* GetUnitObject(const CLunexString& unit = CLunexString()) const;
  // The "VALUE" text of the display unit's unit object; empty without one.
  CLunexString GetUnitText() const;
  // The profile's units in order as "<unit>=<text>|..." (withTexts off: "<unit>=<unit>|..."), no
  // separator at the end; empty for an unknown profile.
  CLunexString GetUnitList(bool withTexts) const;
  // Both lists replaced: the profile's unit identifiers in order, and for each the "VALUE" text
  // of its unit object (empty when it has none).
  virtual void GetUnitLists(CLunexStringList& texts, CLunexStringList& identifiers) const;

  // --- Checked arithmetic ---
  // A CPQCalc of the number in the unit (empty: the own unit), bound so that writing it back
  // stores through SetValue(unit, x).
  CPQCalc ToPQCalc(const CLunexString& unit = CLunexString());
  CQNTechvalue& operator+=(const CQNTechvalue& other);
  // This becomes the larger of the two, compared in this one's own unit.
  void Max(const CQNTechvalue& other);
  void Abs();
  // Compared in this one's own unit; false when either number is invalid.
  bool operator<(const CQNTechvalue& other) const;
  bool operator>(const CQNTechvalue& other) const;
  // False for different operators; otherwise both numbers in this one's own unit, equal when they
  // differ by less than 1e-7 or, rounded to six decimals, by less than 1e-6.
  bool operator==(const CQNTechvalue& other) const;

private:
  // The operator as a unit operator, or null.
  COpTechvalue* UnitOperator() const;
  CLunexString DisplayUnit() const;
  double ToBase(double value, const CLunexString& unit) const;
  double FromBase(double value, const CLunexString& unit) const;
  // The number stored as it is (base unit), with the stored text emptied and the selection flags
  // kept.
  void StoreBaseNumber(double baseValue);
  [[nodiscard]] bool SetUnitKey(const CVariant& value, IQNContext* context);
  [[nodiscard]] bool SetProfileKey(const CLunexString& profile);
  // The operator's "ID"; empty without operator.
  CLunexString OperatorProfile() const;

  CLunexString m_unit;
};
