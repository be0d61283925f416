// COpTechvalue.h - the unit operator of a unit profile, and the cursor over the profile's units.
//
// A COpTechvalue (type 54) stands for one unit profile ("ID"). Technical values of that profile
// share it: it knows the profile's base unit, in which their numbers are kept, the current unit
// "UNIT" in which they are shown, converts numbers into and out of the base unit, and formats them
// in a unit. The unit servers (CUnitServer.h, CUnitProfileServer.h) answer every unit question;
// a dimension object, when one is set, takes their place for conversions. The profile's units are
// readable by path: "UNITS.<n>.<field>" reads field "ID", "CVTFAK" or "CVTCONST" (or any field of
// the unit object) of the n-th unit, counted from 0.
//
// Nothing is owned: the dimension object belongs to its creator and the unit lists to the
// unit-profile server. An iterator must not outlive the reload of its profile.
#pragma once

#include "catalogue/objects/IQNOperator.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/text/CLunexString.h"

class CQNDimension;
class CUnitInProfile2;

class COpTechvalue : public IQNOperator, public IIterable {
public:
  COpTechvalue() = default;
  // Every setting copied; the copy has no owner.
  COpTechvalue(const COpTechvalue& other);
  COpTechvalue& operator=(const COpTechvalue&) = delete;
  ~COpTechvalue() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new COpTechvalue(*this); }
  int GetTypeId() const override { return kObjTypeOpTechvalue; }
  // The GetValue answer as text, through the format when one is given; empty when GetValue fails.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "" the operator; "ID", "UNIT", "STOPATH" STRINGs; "TYPE" INT; "BASEUNIT" the profile's base
  // unit; "UNITS" "<unit>=<text>|..." in profile order with the unit texts of the unit-profile
  // server's translator in the context (the profile loaded when needed); "UNITIDS" the same with
  // the unit on both sides; "SIZE" and "UNITS.SIZE" INT of the units loaded so far;
  // "UNITS.<n>.<field>" the field of unit n (false when n does not start with a digit or there is
  // no unit n). Anything else false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "UNIT", "STOPATH" (the value's text) and "UNITS.<n>.<field>"; anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "ID" sets the profile (and UNIT to its base unit while UNIT is empty); "UNIT", "STOPATH";
  // "UNITS.<n>.<field>". Anything else false.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // UNIT becomes the profile's default unit in the system ("SI" or "US"); it stays as it is when
  // the profile names no default.
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  // A STRING of the ID.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- IQNOperator ---
  // Without a context the result is a copy of the source; with one it is left alone. True.
  [[nodiscard]] bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) override;
  // False: the operator converts only on request.
  [[nodiscard]] bool TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) override;

  // --- The unit operator's own operations ---
  // The base value converted into the unit; the text is then written by the format - with the
  // default format object the profile's format for that unit (none when it has none) - or, with
  // no format, the number's plain text. True.
  [[nodiscard]] virtual bool FormatValue(const CVariant& baseValue, const CLunexString& unit,
                                         CLunexString& text, IFormat* format);
  // Between the unit and the profile's base unit (the dimension object's Convert when one is set,
  // else the unit-profile server's).
  virtual double ToBaseUnit(double value, const CLunexString& unit);
  virtual double FromBaseUnit(double value, const CLunexString& unit);
  // Between the unit and the reference unit of its dimension: (value + constant) x factor, and
  // value / factor - constant, a factor of 0 giving the largest double (the dimension object's,
  // else the unit server's).
  virtual double ToBaseByFactor(double value, const CLunexString& unit);
  virtual double FromBaseByFactor(double value, const CLunexString& unit);

  // --- IIterable ---
  // A new CUnitProfileIt over the profile's loaded units, owned by the caller.
  IIterator* CreateIterator() override;
  // The number of units loaded for the profile; 0 while it has not been loaded.
  int GetCount() const override;

  const CLunexString& GetId() const { return m_id; }
  const CLunexString& GetUnit() const { return m_unit; }
  // Not owned; null gives the unit servers back their place.
  void SetDimension(CQNDimension* dimension) { m_dimension = dimension; }
  CQNDimension* GetDimension() const { return m_dimension; }

private:
  // "UNITS.<n>.<field>" after the "UNITS.": true with the index and field.
  [[nodiscard]] static bool SplitUnitPath(const CLunexString& rest, int& index, CLunexString& field);

  CLunexString m_id;
  CQNDimension* m_dimension = nullptr;
  CLunexString m_unit;
  CLunexString m_storePath;
};

// The cursor over the units of a COpTechvalue's profile, as the unit-profile server has loaded
// them. Fields: "ID" the unit, "CVTFAK" and "CVTCONST" its conversion to the reference unit (from
// the operator's dimension object when it has one, else the unit server; factor 1 and constant 0
// for an unknown unit); any other field is the unit object's own.
class CUnitProfileIt : public IIterator {
public:
  // Over the operator's loaded units, on the first one.
  explicit CUnitProfileIt(COpTechvalue* techvalueOperator);
  ~CUnitProfileIt() override = default;
  CUnitProfileIt(const CUnitProfileIt&) = delete;
  CUnitProfileIt& operator=(const CUnitProfileIt&) = delete;

  [[nodiscard]] bool First() override;
  [[nodiscard]] bool Next() override;
  // Moves the cursor by the count; false, the cursor kept, when that leaves the list.
  [[nodiscard]] bool GoTo(int position) override;
  [[nodiscard]] bool Previous() override;
  [[nodiscard]] bool Last() override;
  // True without a list or past its end.
  bool IsEnd() const override;
  // "CVTFAK" and "CVTCONST" as numbers go to the dimension object only (false without one); other
  // fields to the unit object.
  [[nodiscard]] bool SetValue(const CLunexString& fieldName, const CVariant& value) override;
  // "CVTFAK" and "CVTCONST" as texts go to the dimension object at "<unit>.<field>" (false without
  // one); other fields to the unit object.
  [[nodiscard]] bool SetValueText(const CLunexString& fieldName, const CLunexString& text) override;
  // The GetValue answer as text, through the format unless it is none or the default one; empty
  // when GetValue fails.
  CLunexString GetValueText(const CLunexString& fieldName, IFormat* format) override;
  // False at the end.
  [[nodiscard]] bool GetValue(const CLunexString& fieldName, CVariant& value) override;

private:
  CUnitInProfile2* Current() const;

  COpTechvalue* m_operator;
  const CQNSUnitProfileServer::CUnitList* m_units;
  int m_position = 0;
};
