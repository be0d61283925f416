// COpTechvalue.cpp - unit operator paths, conversions, formatting and the unit cursor.
#include "catalogue/objects/COpTechvalue.h"

#include <cctype>
#include <charconv>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNDimension.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/CUnitServer.h"

namespace {

CLunexString TechvalueVariantText(const CVariant& value, IFormat* format) {
  if (format == nullptr) return value.ToString(-1);
  CLunexString text;
  return format->FormatValue(text, value);
}

// These two fields are not read from the unit entry: the cursor takes them from the operator's
// dimension or, for reading without one, from the unit server.
bool TechvalueIsConversionField(const CLunexString& field) {
  return field == "CVTFAK" || field == "CVTCONST";
}

}  // namespace

// --- COpTechvalue ---

COpTechvalue::COpTechvalue(const COpTechvalue& other)
    : IQNOperator(),
      IIterable(),
      m_id(other.m_id),
      m_dimension(other.m_dimension),
      m_unit(other.m_unit),
      m_storePath(other.m_storePath) {}

// Reads "2.CVTFAK" as index 2 and field CVTFAK, and "2" as index 2 with an empty field. The field
// is emptied first, so nothing of an earlier call remains in it.
bool COpTechvalue::SplitUnitPath(const CLunexString& rest, int& index, CLunexString& field) {
  CLunexString indexText;
  field.Empty();
  // Without a dot the whole rest is the index and field stays empty.
  (void)rest.SplitAt('.', indexText, field);
  // from_chars would accept a minus sign, so the digit test is what keeps a negative index out.
  // The cast is needed because isdigit is undefined for negative char values.
  if (indexText.IsEmpty() || std::isdigit(static_cast<unsigned char>(indexText[0])) == 0) return false;
  const char* end = indexText.data() + indexText.size();
  const auto [stop, error] = std::from_chars(indexText.data(), end, index);
  (void)stop;
  // A number too large for int reports an error and gives false. Reading stops at the first
  // character that is no digit, and what follows it is not looked at.
  return error == std::errc();
}

bool COpTechvalue::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  if (name == "ID") {
    value = CVariant(m_id);
    return true;
  }
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  if (name == "BASEUNIT") {
    value = CVariant(profiles.GetBaseUnit(m_id));
    return true;
  }
  if (name == "UNIT") {
    value = CVariant(m_unit);
    return true;
  }
  if (name == "STOPATH") {
    value = CVariant(m_storePath);
    return true;
  }
  if (name == "UNITS" || name == "UNITIDS") {
    CLunexString text;
    if (!profiles.GetUnitsListText(text, m_id, context, '=', '|', name == "UNITS")) return false;
    value = CVariant(text);
    return true;
  }
  // Must come before the split below: there "SIZE" would be taken for an index and refused.
  if (name == "SIZE" || name == "UNITS.SIZE") {
    value = CVariant(GetCount());
    return true;
  }
  CLunexString first;
  CLunexString rest;
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
  int index = 0;
  CLunexString field;
  if (first != "UNITS" || !SplitUnitPath(rest, index, field)) return false;
  // GoTo moves relative to where the cursor stands, so each call makes a new cursor; on a reused
  // one the index would count from the last unit visited.
  CUnitProfileIt units(this);
  return units.GoTo(index) && units.GetValue(field, value);
}

CLunexString COpTechvalue::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  return TechvalueVariantText(value, format);
}

// ID, TYPE, BASEUNIT and the sizes cannot be set here and end in false; the id is set through
// SetValueText. A "UNITS.<index>.<field>" path changes the server's cached entry or the dimension,
// not a copy held by this operator.
bool COpTechvalue::SetValue(const CLunexString& name, const CVariant& value, IQNContext* /*context*/) {
  // The unit and the store path are texts: an object handed to them would be neither kept nor owned.
  if (value.GetType() == CVariant::kTypeObject && (name == "UNIT" || name == "STOPATH")) return false;
  if (name == "UNIT") {
    m_unit = value.ToString(-1);
    return true;
  }
  if (name == "STOPATH") {
    m_storePath = value.ToString(-1);
    return true;
  }
  CLunexString first;
  CLunexString rest;
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
  int index = 0;
  CLunexString field;
  if (first != "UNITS" || !SplitUnitPath(rest, index, field)) return false;
  CUnitProfileIt units(this);
  return units.GoTo(index) && units.SetValue(field, value);
}

bool COpTechvalue::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* /*context*/) {
  if (name == "ID") {
    m_id = text;
    // Only an empty unit is filled with the base unit. A unit set before the id therefore
    // survives, and setting UNIT and ID in either order ends with the same unit.
    if (m_unit.IsEmpty()) m_unit = CQNSUnitProfileServer::Instance().GetBaseUnit(m_id);
    return true;
  }
  if (name == "UNIT") {
    m_unit = text;
    return true;
  }
  if (name == "STOPATH") {
    m_storePath = text;
    return true;
  }
  CLunexString first;
  CLunexString rest;
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
  int index = 0;
  CLunexString field;
  if (first != "UNITS" || !SplitUnitPath(rest, index, field)) return false;
  CUnitProfileIt units(this);
  return units.GoTo(index) && units.SetValueText(field, text);
}

void COpTechvalue::ChangeUnitSystem(const CLunexString& unitSystem) {
  // A profile without a default in the system keeps its unit rather than losing it.
  const CLunexString unit = CQNSUnitProfileServer::Instance().GetDefaultUnit(m_id, unitSystem);
  if (!unit.IsEmpty()) m_unit = unit;
}

CVariant COpTechvalue::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_id); }

CVariant COpTechvalue::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the operator does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool COpTechvalue::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/, CLunexStringList& /*list*/,
                                IQNContext* /*context*/) {
  return false;
}

// The source is copied only when there is no context. With one the result stays as the caller
// passed it, and the answer is true in both cases.
bool COpTechvalue::Transform(const CVariant& source, CVariant& result, IQNContext* context,
                             IQNObject* /*object*/) {
  if (context == nullptr) result = source;
  return true;
}

bool COpTechvalue::TransformInPlace(CVariant& /*value*/, IQNContext* /*context*/, IQNObject* /*object*/) {
  return false;
}

// Expects a value in the base unit and converts it to the unit passed in; the operator's current
// unit, m_unit, plays no part.
bool COpTechvalue::FormatValue(const CVariant& baseValue, const CLunexString& unit, CLunexString& text,
                               IFormat* format) {
  const CVariant value(FromBaseUnit(baseValue.ToDouble(), unit));
  IFormat* used = format;
  // The standard format is recognised by its address and stands for "the format of this unit in
  // the profile". Another format is used as given, and null gives the variant's plain text.
  if (format == &CFormatStd::Instance()) used = CQNSUnitProfileServer::Instance().GetUnitFormat(m_id, unit);
  text = TechvalueVariantText(value, used);
  return true;
}

// The target is the profile's base unit in both branches: the dimension, when set, is told it by
// name, and the profile server finds it through the id. FromBaseUnit is the same with the two
// units exchanged.
double COpTechvalue::ToBaseUnit(double value, const CLunexString& unit) {
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  if (m_dimension != nullptr) return m_dimension->Convert(value, unit, profiles.GetBaseUnit(m_id));
  return profiles.ToBase(value, m_id, unit);
}

double COpTechvalue::FromBaseUnit(double value, const CLunexString& unit) {
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  if (m_dimension != nullptr) return m_dimension->Convert(value, profiles.GetBaseUnit(m_id), unit);
  return profiles.FromBase(value, m_id, unit);
}

// Unlike ToBaseUnit, this leaves the profile out: m_id is not used, and the dimension or the unit
// server converts from the unit alone.
double COpTechvalue::ToBaseByFactor(double value, const CLunexString& unit) {
  if (m_dimension != nullptr) return m_dimension->ToBase(value, unit);
  return CQNSUnitServer::Instance().ToBase(value, unit);
}

double COpTechvalue::FromBaseByFactor(double value, const CLunexString& unit) {
  if (m_dimension != nullptr) return m_dimension->FromBase(value, unit);
  return CQNSUnitServer::Instance().FromBase(value, unit);
}

IIterator* COpTechvalue::CreateIterator() { return new CUnitProfileIt(this); }

// Asks the server on each call and keeps no count of its own, so an id without a cached list gives
// 0.
int COpTechvalue::GetCount() const {
  const CQNSUnitProfileServer::CUnitList* units = CQNSUnitProfileServer::Instance().GetCachedUnits(m_id);
  return units != nullptr ? static_cast<int>(units->size()) : 0;
}

// --- CUnitProfileIt ---

CUnitProfileIt::CUnitProfileIt(COpTechvalue* techvalueOperator)
    : m_operator(techvalueOperator),
      m_units(techvalueOperator != nullptr
                  ? CQNSUnitProfileServer::Instance().GetCachedUnits(techvalueOperator->GetId())
                  : nullptr) {}

// Null when the cursor stands on no unit, which the field methods below use as their test. The
// unit stays with the server's list; the caller must not delete it.
CUnitInProfile2* CUnitProfileIt::Current() const {
  return IsEnd() ? nullptr : (*m_units)[static_cast<size_t>(m_position)].get();
}

bool CUnitProfileIt::First() {
  m_position = 0;
  return !IsEnd();
}

// From the last unit the cursor steps onto the place behind it and answers false; further calls do
// not move it. With three units it goes from 2 to 3, and Previous then brings it back to 2.
bool CUnitProfileIt::Next() {
  if (IsEnd()) return false;
  ++m_position;
  return !IsEnd();
}

bool CUnitProfileIt::GoTo(int position) {
  if (m_units == nullptr) return false;
  // The step is relative and may be negative. With four units and the cursor at 1, GoTo(2) reaches
  // 3, while GoTo(3) would reach 4, is refused and leaves the cursor at 1. The sum is made in long
  // long because two int values could overflow.
  const long long target = static_cast<long long>(m_position) + position;
  if (target < 0 || target >= static_cast<long long>(m_units->size())) return false;
  m_position = static_cast<int>(target);
  return true;
}

bool CUnitProfileIt::Previous() {
  if (m_units == nullptr || m_position <= 0) return false;
  --m_position;
  return true;
}

// With no units the answer is false and the position is left alone, which keeps -1 from being
// stored.
bool CUnitProfileIt::Last() {
  if (m_units == nullptr || m_units->empty()) return false;
  m_position = static_cast<int>(m_units->size()) - 1;
  return true;
}

bool CUnitProfileIt::IsEnd() const {
  // The null test has to come first, as the size is read from the same pointer. Current indexes
  // the list without a check of its own and relies on this one.
  return m_units == nullptr || m_position < 0 || static_cast<size_t>(m_position) >= m_units->size();
}

bool CUnitProfileIt::GetValue(const CLunexString& fieldName, CVariant& value) {
  CUnitInProfile2* unit = Current();
  if (unit == nullptr) return false;
  if (fieldName == "ID") {
    value = CVariant(unit->GetUnit());
    return true;
  }
  if (TechvalueIsConversionField(fieldName)) {
    double factor = 1.0;
    double constant = 0.0;
    // m_operator needs no null test here: without an operator the constructor leaves m_units null,
    // so Current has already given null. The same holds in the two setters.
    CQNDimension* dimension = m_operator->GetDimension();
    if (dimension != nullptr) {
      // A unit without conversion keeps factor 1 and constant 0.
      (void)dimension->GetFactors(unit->GetUnit(), factor, constant);
    } else {
      // A unit without conversion keeps factor 1 and constant 0.
      (void)CQNSUnitServer::Instance().GetConversion(unit->GetUnit(), factor, constant);
    }
    value = CVariant(fieldName == "CVTFAK" ? factor : constant);
    return true;
  }
  // Every other field, an empty name included, is the unit entry's to answer; it gets no context
  // because the cursor has none.
  return unit->GetValue(fieldName, value, nullptr);
}

CLunexString CUnitProfileIt::GetValueText(const CLunexString& fieldName, IFormat* format) {
  CVariant value;
  if (!GetValue(fieldName, value)) return CLunexString();
  // The standard format is turned into null and so gives the plain text, whereas
  // COpTechvalue::FormatValue replaces it by the unit's own format.
  return TechvalueVariantText(value, format == &CFormatStd::Instance() ? nullptr : format);
}

bool CUnitProfileIt::SetValue(const CLunexString& fieldName, const CVariant& value) {
  CUnitInProfile2* unit = Current();
  if (unit == nullptr) return false;
  if (TechvalueIsConversionField(fieldName)) {
    CQNDimension* dimension = m_operator->GetDimension();
    // Reading falls back to the unit server, writing does not: without a dimension a factor or
    // constant is refused, and the server's conversions, which do not depend on this operator,
    // stay unchanged.
    if (dimension == nullptr) return false;
    return fieldName == "CVTFAK" ? dimension->SetFactor(unit->GetUnit(), value.ToDouble())
                                 : dimension->SetConstant(unit->GetUnit(), value.ToDouble());
  }
  return unit->SetValue(fieldName, value, nullptr);
}

bool CUnitProfileIt::SetValueText(const CLunexString& fieldName, const CLunexString& text) {
  CUnitInProfile2* unit = Current();
  if (unit == nullptr) return false;
  if (TechvalueIsConversionField(fieldName)) {
    CQNDimension* dimension = m_operator->GetDimension();
    // The dimension takes the text under a path made of unit and field, such as "mm.CVTFAK" for
    // the unit "mm", and its answer is returned.
    return dimension != nullptr && dimension->SetValueText(unit->GetUnit() + "." + fieldName, text, nullptr);
  }
  return unit->SetValueText(fieldName, text, nullptr);
}
