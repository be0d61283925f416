// CQNTechvector.h - a technical value with three components: a vector in space such as a force.
//
// The vector shares the unit machinery of CQNTechvalue: one unit operator (a shared COpTechvalue
// of the profile, never owned), one own unit, and components X, Y and Z kept in the profile's base
// unit. Each component has a flag telling whether it was given a value; a component without one
// that is still 0 reads as the empty text.
//
// A process-wide global axis map tells which local axis and factor stand for the global axes
// "X_", "Y_" and "Z_", so a component can be read in global coordinates. It is filled with the
// identity (X_ -> X, Y_ -> Y, Z_ -> Z, each with factor 1) when the first vector is made, changed
// only through the key "GLOBKOORDMAP", shared by every vector and never saved.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "catalogue/objects/CQNAttribute.h"

class COpTechvalue;

// A fixed-size vector of numbers.
template <class T, size_t N>
class CTVector {
public:
  CTVector() : m_components{} {}

  static constexpr size_t GetCount() { return N; }
  T& operator[](size_t index) { return m_components[index]; }
  const T& operator[](size_t index) const { return m_components[index]; }

private:
  std::array<T, N> m_components;
};

// A vector in space: components 0, 1 and 2 are X, Y and Z.
template <class T>
class C3DVector : public CTVector<T, 3> {};

class CQNTechvector3D : public C3DVector<double>, public CQNPreAttribute {
public:
  // The set flags of the components X, Y and Z.
  static constexpr uint32_t kFlagXSet = 0x80;
  static constexpr uint32_t kFlagYSet = 0x8000;
  static constexpr uint32_t kFlagZSet = 0x800000;

  // Components 0, no operator, empty unit, no component set.
  CQNTechvector3D();
  // Puts the global axis map back to the identity: "X_", "Y_", "Z_" stand for X, Y, Z with factor 1.
  static void ResetGlobalAxisMap();
  // Components, flags, unit, operator and the pre-attribute part copied.
  CQNTechvector3D(const CQNTechvector3D& other);
  CQNTechvector3D& operator=(const CQNTechvector3D&) = delete;
  ~CQNTechvector3D() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CQNTechvector3D(*this); }
  int GetTypeId() const override { return kObjTypeTechvector3D; }
  // Names are "<key>" or "<key>.<sub-key>", split at the first '.'.
  //  "TYPE" INT 63; "UNIT" the own unit (first set to the operator's "BASEUNIT" when it is empty
  //  and there is an operator); "UNIT.<key>" the own unit's unit object in the profile answers the
  //  key (false without one).
  //  A component "X"/"0", "Y"/"1", "Z"/"2" with the sub-key "RAW" (the stored number), "VALUE" (in
  //  the own unit: a unit operator converts, another operator transforms with "DESTUNIT" set to
  //  the own unit; false without operator) or "BASE" (in the reference unit; false without a unit
  //  operator); any other sub-key, or none, false.
  //  "X_", "Y_", "Z_" with a sub-key: the map entry's factor times the component of its local
  //  axis; "X__", "Y__", "Z__": component 0, 1, 2 divided by the factor of the first map entry
  //  (by name) on that local axis (0 when there is none or its factor is 0); both then read with
  //  the sub-key as a stored number.
  //  Any other name the pre-attribute's.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "UNITS", "UNIT.RANGE": the profile's units as "<unit>=<text>|...". A component that was never
  // set and is 0: empty. A component's "RAW" and "BASE": the number's default text ("2.5");
  // "VALUE": the unit operator's text of the number in the own unit with the format. Everything
  // else, and what does not succeed, the pre-attribute's.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "UNIT" own unit := the value's text (true). "PROFILEID" the profile's unit operator, own unit
  // := its "BASEUNIT" (false, nothing changed, when the profile has none).
  // A component: an empty value sets 0 and clears its flag (true); "VALUE" converts from the own
  // unit (false without a unit operator), "BASE" from the reference unit (false without a unit
  // operator); no sub-key or "RAW" stores the number as it is; any other sub-key false. A stored
  // number sets the component's flag.
  // "GLOBKOORDMAP.<name>.KOORD": the entry's local axis from the STRING "X", "Y", "Z" or the INT
  // or LONG 0, 1, 2 (anything else: false, entry unchanged); "GLOBKOORDMAP.<name>.FACTOR": the
  // entry's factor from the value as a number. A missing entry is created.
  // Any other name the pre-attribute's.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // A component: the text read in the application's number locale; an empty text sets 0 and
  // clears the flag (true); "VALUE", "BASE", "RAW" as SetValue; no sub-key or another one false.
  // "UNIT", "PROFILEID" and "GLOBKOORDMAP..." as SetValue with the text. Any other name the
  // pre-attribute's.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A component "X"/"0", "Y"/"1", "Z"/"2" (no sub-key): whether it was given a value, also one
  // of 0, which its text alone cannot tell. Anything else false.
  bool HasValue(const CLunexString& name) const override;
  // DOUBLE 0.
  CVariant GetKeyValue(IQNContext* context) override;
  // Own unit := the profile's default unit in the system (possibly empty).
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  // Own unit := unit and 1 when the unit operator's profile is the profile; else 0.
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  // --- The vector's own operations ---
  CLunexString GetUnit() const { return m_unit; }
  // The unit operator's profile; empty without one.
  CLunexString GetUnitProfile() const;
  // Whether the component (0, 1, 2) has been given a value.
  bool IsComponentSet(int index) const;

private:
  COpTechvalue* UnitOperator() const;
  // The number given in the sub-key's terms ("VALUE", "BASE", "RAW") as a stored number; false
  // when the sub-key cannot be read.
  [[nodiscard]] bool ReadStoredNumber(double stored, const CLunexString& subKey, CVariant& value,
                                      IQNContext* context);
  // value converted by the sub-key into a stored number; false for a sub-key that cannot store.
  bool ToStoredNumber(double given, const CLunexString& subKey, double& stored);
  void StoreComponent(int index, double stored);
  void ClearComponent(int index);
  [[nodiscard]] bool SetGlobalAxisEntry(const CLunexString& rest, const CVariant& value);
  [[nodiscard]] bool SetProfile(const CLunexString& profile);

  CLunexString m_unit;
  uint32_t m_componentFlags = 0;
};
