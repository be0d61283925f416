// CUnitInProfile.h - the two catalogue objects that carry one unit each.
//
// CUnitInProfile is a row of a unit table: a unit of a dimension with the factor and constant
// that bring a value into the dimension's reference unit (a QNTR_DIMENSIONS row), or a unit of a
// profile in the unit-table text database (an UNITSINPROFILE row). A value x in the unit is
// (x + constant) x factor in the reference unit. CUnitInProfile2 is a unit as a member of a unit
// profile (a QNTR_UNITPROFILES row, or a QNTR_DIMENSIONS row when a dimension serves as its own
// profile), with its flags and the name of the formatter that writes values in it.
//
// Both are plain data. The unit servers (CUnitServer.h, CUnitProfileServer.h) create, cache and
// own the objects they read; the object factory makes empty ones by type id. Keys are compared
// exactly; an unknown key answers false or an empty text.
#pragma once

#include "catalogue/objects/IQNObject.h"
#include "foundation/text/CLunexString.h"

class CDBRecSet;
class CTextTable;

class CUnitInProfile : public IQNObject {
public:
  // Converts by identity: factor 1, constant 0, every text empty, every flag false.
  CUnitInProfile() = default;
  // Every member copied; the copy has no owner.
  CUnitInProfile(const CUnitInProfile& other);
  CUnitInProfile& operator=(const CUnitInProfile& other);
  ~CUnitInProfile() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CUnitInProfile(*this); }
  int GetTypeId() const override { return kObjTypeUnitInProfile; }
  // "" the object itself; "CVTFAK" the factor and "CVTCONST" the constant as DOUBLE; any other
  // key false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // GetValue as text: with no format or the standard one the plain text (precision -1), with any
  // other format that format's output. Empty for the empty key without format and for a key
  // GetValue does not answer.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "CVTFAK", "CVTCONST" take the value's double; any other key false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "CVTFAK", "CVTCONST" take the text read with the "C" rules (decimal point '.', whatever the
  // user's locale; a text that is no number gives 0); any other key false.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A STRING of the unit.
  CVariant GetKeyValue(IQNContext* context) override;
  // An empty value for every key.
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False: a unit has no lists.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- Row readers ---
  // The current row of an UNITSINPROFILE table: group (PROFILEIDENT), unit (UNITIDENT), US, SI,
  // the defaults (DEF_US/DEF_SI, or DEFAULT_US/DEFAULT_SI when the table lacks the first),
  // FORMAT, CONVERTFACTOR, CONVERTCONSTANT. A flag is set when its text reads as an integer other
  // than 0; a column the table lacks reads as an empty text (flag false, number 0).
  void ReadTextRow(CTextTable& table);
  // The current row of a QNTR_DIMENSIONS result: group (QNCR_ID), unit (QNCR_UNITID), the US, SI
  // and base flags as integers (non-zero: set), factor and constant as doubles.
  void ReadDimensionRow(CDBRecSet& row);

  const CLunexString& GetGroup() const { return m_group; }
  void SetGroup(const CLunexString& group) { m_group = group; }
  int GetRowIndex() const { return m_rowIndex; }
  void SetRowIndex(int rowIndex) { m_rowIndex = rowIndex; }
  const CLunexString& GetUnit() const { return m_unit; }
  void SetUnit(const CLunexString& unit) { m_unit = unit; }
  bool IsUS() const { return m_isUS; }
  bool IsSI() const { return m_isSI; }
  bool IsBase() const { return m_isBase; }
  bool IsDefaultUS() const { return m_isDefaultUS; }
  bool IsDefaultSI() const { return m_isDefaultSI; }
  const CLunexString& GetFormat() const { return m_format; }
  double GetFactor() const { return m_factor; }
  void SetFactor(double factor) { m_factor = factor; }
  double GetConstant() const { return m_constant; }
  void SetConstant(double constant) { m_constant = constant; }

private:
  void CopyMembers(const CUnitInProfile& other);

  CLunexString m_group;
  int m_rowIndex = 0;
  CLunexString m_unit;
  bool m_isUS = false;
  bool m_isSI = false;
  bool m_isBase = false;
  bool m_isDefaultUS = false;
  bool m_isDefaultSI = false;
  CLunexString m_format;
  double m_factor = 1.0;
  double m_constant = 0.0;
};

class CUnitInProfile2 : public IQNObject {
public:
  // Empty unit and format, every flag false.
  CUnitInProfile2() = default;
  // Every member copied; the copy has no owner.
  CUnitInProfile2(const CUnitInProfile2& other);
  CUnitInProfile2& operator=(const CUnitInProfile2& other);
  ~CUnitInProfile2() override = default;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CUnitInProfile2(*this); }
  int GetTypeId() const override { return kObjTypeUnitInProfile2; }
  // "" the object itself; "ID", "RAW" a STRING of the unit; "SYMBOL", "VALUE" a STRING of the
  // unit's text in the context's language (no context: the current language), as the unit-profile
  // server's TranslateUnit gives it - the unit itself while the server has no translator. Any
  // other key false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // As CUnitInProfile::GetValueText.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "ID", "RAW" set the unit to the value's text; any other key false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A STRING of the unit.
  CVariant GetKeyValue(IQNContext* context) override;
  // An empty value for every key.
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- Row readers (flags through the record set's boolean values by name); both true ---
  // A QNTR_UNITPROFILES row: unit QNCR_UNITID, base QNCR_BASE, defaults QNCR_DEF_US and
  // QNCR_DEF_SI, format QNCR_FORMAT.
  [[nodiscard]] bool ReadProfileRow(CDBRecSet& row);
  // A QNTR_DIMENSIONS row: unit QNCR_UNITID, base QNCR_BASE, default in US QNCR_US, default in SI
  // only for the base unit marked SI, format "%.2f".
  [[nodiscard]] bool ReadDimensionAsProfileRow(CDBRecSet& row);

  const CLunexString& GetUnit() const { return m_unit; }
  void SetUnit(const CLunexString& unit) { m_unit = unit; }
  bool IsBase() const { return m_isBase; }
  bool IsDefaultUS() const { return m_isDefaultUS; }
  bool IsDefaultSI() const { return m_isDefaultSI; }
  const CLunexString& GetFormat() const { return m_format; }

private:
  void CopyMembers(const CUnitInProfile2& other);

  CLunexString m_unit;
  bool m_isBase = false;
  bool m_isDefaultUS = false;
  bool m_isDefaultSI = false;
  CLunexString m_format;
};
