// CUnitInProfile.cpp - the unit objects: named values, row readers, copies.
#include "catalogue/units/CUnitInProfile.h"

#include <locale.h>
#include <cstdlib>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/data/CTextTable.h"
#include "foundation/data/IRecSet.h"

namespace {

constexpr const char* kUnitInProfileFactorKey = "CVTFAK";
constexpr const char* kUnitInProfileConstantKey = "CVTCONST";

// The "C" locale for reading factor texts, made once and kept for the whole run. The program never
// changes the process-wide locale, so plain strtod reads with the "C" rules too should it fail.
locale_t UnitInProfileCLocale() {
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return cLocale;
}

// What atof gives for the text under the "C" locale: the longest leading number, 0 for none.
double UnitInProfileReadNumber(const CLunexString& text) {
  const locale_t cLocale = UnitInProfileCLocale();
  if (cLocale == static_cast<locale_t>(nullptr)) return std::strtod(text.c_str(), nullptr);
  return strtod_l(text.c_str(), nullptr, cLocale);
}

// The flag of a text-table column: its text read as an integer, set when not 0. A missing column
// reads as an empty text and so as false.
bool UnitInProfileTextFlag(CTextTable& table, const char* column) { return table.GetInt(column) != 0; }

// The column of the two spellings the table has: the first when present, else the second.
const char* UnitInProfileTextColumn(const CTextTable& table, const char* preferred, const char* alternative) {
  return table.GetColumnIndex(preferred, false) >= 0 ? preferred : alternative;
}

// The value of a known key written as text: no format or the standard one give the plain text,
// any other format its own output.
CLunexString UnitInProfileFormatValue(const CVariant& value, IFormat* format) {
  if (format == nullptr || format == &CFormatStd::Instance()) return value.ToString(-1);
  CLunexString text;
  format->FormatValue(text, value);
  return text;
}

}  // namespace

// --- CUnitInProfile ---

CUnitInProfile::CUnitInProfile(const CUnitInProfile& other) : IQNObject() { CopyMembers(other); }

CUnitInProfile& CUnitInProfile::operator=(const CUnitInProfile& other) {
  if (this != &other) CopyMembers(other);
  return *this;
}

void CUnitInProfile::CopyMembers(const CUnitInProfile& other) {
  m_group = other.m_group;
  m_rowIndex = other.m_rowIndex;
  m_unit = other.m_unit;
  m_isUS = other.m_isUS;
  m_isSI = other.m_isSI;
  m_isBase = other.m_isBase;
  m_isDefaultUS = other.m_isDefaultUS;
  m_isDefaultSI = other.m_isDefaultSI;
  m_format = other.m_format;
  m_factor = other.m_factor;
  m_constant = other.m_constant;
}

bool CUnitInProfile::GetValue(const CLunexString& name, CVariant& value, IQNContext* /*context*/) {
  if (name.IsEmpty()) {
    value = CVariant(static_cast<IQNObject*>(this));
    return true;
  }
  if (name == kUnitInProfileFactorKey) {
    value = CVariant(m_factor);
    return true;
  }
  if (name == kUnitInProfileConstantKey) {
    value = CVariant(m_constant);
    return true;
  }
  return false;
}

CLunexString CUnitInProfile::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.IsEmpty() && format == nullptr) return CLunexString();
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  return UnitInProfileFormatValue(value, format);
}

bool CUnitInProfile::SetValue(const CLunexString& name, const CVariant& value, IQNContext* /*context*/) {
  // The factor and the constant are numbers: an object handed to them would be neither kept nor
  // owned.
  if (value.GetType() == CVariant::kTypeObject) return false;
  if (name == kUnitInProfileFactorKey) {
    m_factor = value.ToDouble();
    return true;
  }
  if (name == kUnitInProfileConstantKey) {
    m_constant = value.ToDouble();
    return true;
  }
  return false;
}

bool CUnitInProfile::SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* /*context*/) {
  if (name == kUnitInProfileFactorKey) {
    m_factor = UnitInProfileReadNumber(text);
    return true;
  }
  if (name == kUnitInProfileConstantKey) {
    m_constant = UnitInProfileReadNumber(text);
    return true;
  }
  return false;
}

CVariant CUnitInProfile::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_unit); }

CVariant CUnitInProfile::GetValueCopy(const CLunexString& /*name*/, IQNContext* /*context*/) {
  return CVariant();
}

bool CUnitInProfile::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/,
                                  CLunexStringList& /*list*/, IQNContext* /*context*/) {
  return false;
}

void CUnitInProfile::ReadTextRow(CTextTable& table) {
  m_group = table.GetValue("PROFILEIDENT").Str();
  m_unit = table.GetValue("UNITIDENT").Str();
  m_isUS = UnitInProfileTextFlag(table, "US");
  m_isSI = UnitInProfileTextFlag(table, "SI");
  m_isDefaultUS = UnitInProfileTextFlag(table, UnitInProfileTextColumn(table, "DEF_US", "DEFAULT_US"));
  m_isDefaultSI = UnitInProfileTextFlag(table, UnitInProfileTextColumn(table, "DEF_SI", "DEFAULT_SI"));
  m_format = table.GetValue("FORMAT").Str();
  m_factor = table.GetDouble("CONVERTFACTOR");
  m_constant = table.GetDouble("CONVERTCONSTANT");
}

void CUnitInProfile::ReadDimensionRow(CDBRecSet& row) {
  m_group = row.GetString("QNCR_ID").Str();
  m_unit = row.GetString("QNCR_UNITID").Str();
  m_isUS = row.GetInt("QNCR_US") != 0;
  m_isSI = row.GetInt("QNCR_SI") != 0;
  m_isBase = row.GetInt("QNCR_BASE") != 0;
  m_factor = row.GetDouble("QNCR_CONVERTFACTOR");
  m_constant = row.GetDouble("QNCR_CONVERTCONSTANT");
}

// --- CUnitInProfile2 ---

CUnitInProfile2::CUnitInProfile2(const CUnitInProfile2& other) : IQNObject() { CopyMembers(other); }

CUnitInProfile2& CUnitInProfile2::operator=(const CUnitInProfile2& other) {
  if (this != &other) CopyMembers(other);
  return *this;
}

void CUnitInProfile2::CopyMembers(const CUnitInProfile2& other) {
  m_unit = other.m_unit;
  m_isBase = other.m_isBase;
  m_isDefaultUS = other.m_isDefaultUS;
  m_isDefaultSI = other.m_isDefaultSI;
  m_format = other.m_format;
}

bool CUnitInProfile2::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    value = CVariant(static_cast<IQNObject*>(this));
    return true;
  }
  if (name == "ID" || name == "RAW") {
    value = CVariant(m_unit);
    return true;
  }
  if (name == "SYMBOL" || name == "VALUE") {
    const CLunexString language = context != nullptr ? context->GetFirstText() : CLunexString();
    value = CVariant(CQNSUnitProfileServer::Instance().TranslateUnit(language, m_unit));
    return true;
  }
  return false;
}

CLunexString CUnitInProfile2::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.IsEmpty() && format == nullptr) return CLunexString();
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  return UnitInProfileFormatValue(value, format);
}

bool CUnitInProfile2::SetValue(const CLunexString& name, const CVariant& value, IQNContext* /*context*/) {
  // The unit is a text: an object handed to it would be neither kept nor owned.
  if ((name != "ID" && name != "RAW") || value.GetType() == CVariant::kTypeObject) return false;
  m_unit = value.ToString(-1);
  return true;
}

bool CUnitInProfile2::SetValueText(const CLunexString& name, const CLunexString& text,
                                   IQNContext* /*context*/) {
  if (name != "ID" && name != "RAW") return false;
  m_unit = text;
  return true;
}

CVariant CUnitInProfile2::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_unit); }

CVariant CUnitInProfile2::GetValueCopy(const CLunexString& /*name*/, IQNContext* /*context*/) {
  return CVariant();
}

bool CUnitInProfile2::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/,
                                   CLunexStringList& /*list*/, IQNContext* /*context*/) {
  return false;
}

bool CUnitInProfile2::ReadProfileRow(CDBRecSet& row) {
  m_unit = row.GetString("QNCR_UNITID").Str();
  m_isBase = row.GetBool("QNCR_BASE");
  m_isDefaultUS = row.GetBool("QNCR_DEF_US");
  m_isDefaultSI = row.GetBool("QNCR_DEF_SI");
  m_format = row.GetString("QNCR_FORMAT").Str();
  return true;
}

bool CUnitInProfile2::ReadDimensionAsProfileRow(CDBRecSet& row) {
  m_unit = row.GetString("QNCR_UNITID").Str();
  m_isBase = row.GetBool("QNCR_BASE");
  m_isDefaultUS = row.GetBool("QNCR_US");
  m_isDefaultSI = m_isBase && row.GetBool("QNCR_SI");
  m_format = "%.2f";
  return true;
}
