// CBaseData.h - a block of named values, most of them technical values, kept as one store node.
//
// The data blocks of motion phases, power-on-time sizing, motor data and the rotary-knife data
// derive from it: their constructors create the values (a technical value with its unit, or a
// plain value) and they add no storage of their own. Technical values are owned child objects of
// the block and go with it; Clone and Assign copy them, and Save stores an independent copy.
// Absent names and store keys are answered by false, 0, null or "", never by a log line.
#pragma once

#include "catalogue/objects/CQNContainer.h"
#include "foundation/text/CLunexString.h"

class CQNTechvalue;

class CBaseData {
public:
  CBaseData() = default;
  CBaseData(const CBaseData& other);
  CBaseData& operator=(const CBaseData&) = delete;
  virtual ~CBaseData();

  // A new block copied from this one; derived blocks return their own copy.
  [[nodiscard]] virtual CBaseData* Clone() const;
  // This block takes the other's values; itself changes nothing.
  virtual void Assign(const CBaseData& other);
  // A held technical value first switches to the unit when it is not empty, then takes the value
  // in that unit; a held plain value becomes the double (the unit ignored); nothing when the name
  // is not held.
  virtual void SetDouble(const CLunexString& name, double value, const CLunexString& unit);
  // The values replaced by the container stored at node.DATA; false, values unchanged, when none
  // is stored there.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  // A copy of the values stored at node.DATA, replacing what was there; true.
  [[nodiscard]] virtual bool Save(const CLunexString& node);

  bool HasValue(const CLunexString& name) const;
  // A copy of the value held under the name, as the container answers it; the empty value for a
  // name not held.
  CVariant GetVariant(const CLunexString& name) const;
  // Removes the name, deleting a technical value held there.
  void RemoveValue(const CLunexString& name);
  // The technical value held under the name (not a copy); null for a plain value or none.
  [[nodiscard]] CQNTechvalue* GetTechvalue(const CLunexString& name) const;
  // The held value takes the source's unit and magnitude; nothing for a null source or a name
  // that is not held.
  void SetTechvalue(const CLunexString& name, const CQNTechvalue* source);
  // A technical value in the unit ("" its own), a plain value as a double; 0 when not held.
  double GetDouble(const CLunexString& name, const CLunexString& unit) const;
  // A technical value as "<number> [<unit label>]", a plain value as its text; "" when not held.
  CLunexString GetString(const CLunexString& name) const;
  // The held technical value written at root.key in the page form (TechvalueStore.h).
  void WriteTechvalueToStore(const CLunexString& root, const CLunexString& key,
                             const CLunexString& name) const;
  // The held technical value read from root.key; false when none is held or K is absent.
  [[nodiscard]] bool ReadTechvalueFromStore(const CLunexString& root, const CLunexString& key,
                                            const CLunexString& name);
  // The held value's text (doubles "%.8g") written at root.key.
  void WriteStringToStore(const CLunexString& root, const CLunexString& key, const CLunexString& name) const;
  // The held value replaced by the text at root.key; false when the name is not held or the key
  // is absent.
  [[nodiscard]] bool ReadStringFromStore(const CLunexString& root, const CLunexString& key,
                                         const CLunexString& name);

protected:
  // Derived blocks create their values through these.
  void AddTechvalue(const CLunexString& name, CQNTechvalue* techvalue);
  void AddPlainValue(const CLunexString& name, const CVariant& value);

  CQNContainer m_values;
};
