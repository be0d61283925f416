// TechDataTypeCodes.cpp - the technical-data class's type-code members: short types, patterns, ranges.
//
// A type code is a text of fixed positions (counted from 1) whose fields the short type's
// definitions place; a stored pattern is a type code with "_" at the open positions, the
// single-character wildcard of LIKE. BuildStoredPattern is the one place that turns a type code
// into the pattern a data item is stored under, so what the maintenance writes store and what
// the look-ups here search for are built by the same rule. Every caller text is bound; a prefix
// condition is "LIKE ? || '%'", in which "%" and "_" of the caller's text act as wildcards.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kSourceTechDataTypeCodes = "Corvane.TechData";

inline constexpr int32_t kErrorTechDataNoTypeCodesInRange = kObjectErrorBase + 1133;  // 0x8004046D

// Product-code roles of the pattern rules: the controller family whose data are stored with
// "__" at positions 4-5, and the older motor series with its one excluded size.
constexpr const char* kRoleWildcardController = "WildcardController.C";
constexpr const char* kRoleOlderMotorSeries = "OlderMotor.Series";
constexpr const char* kRoleOlderMotorExcludedSize = "OlderMotor.ExcludedSize";
constexpr const char* kRoleOlderMotorExcludedPrefix = "OlderMotor.ExcludedPrefix";

// The characters of text from the 1-based position on, at most count of them (fewer or none
// where the text ends).
std::u16string_view Middle(std::u16string_view text, int32_t position, int32_t count) {
  if (position < 1) RaiseRuntimeError(kErrorInvalidProcedureCall);
  size_t start = static_cast<size_t>(position - 1);
  if (start >= text.size() || count <= 0) return {};
  return text.substr(start, static_cast<size_t>(count));
}

std::u16string_view TypeCodeLeft(std::u16string_view text, size_t count) { return text.substr(0, count); }

// Overwrites the characters of text from the 1-based position on with those of replacement, at
// most count of them; the text never grows.
void Overwrite(std::u16string& text, int32_t position, int32_t count, std::u16string_view replacement) {
  if (position < 1) RaiseRuntimeError(kErrorInvalidProcedureCall);
  size_t start = static_cast<size_t>(position - 1);
  if (start >= text.size() || count <= 0) return;
  size_t length = std::min({static_cast<size_t>(count), text.size() - start, replacement.size()});
  text.replace(start, length, replacement.substr(0, length));
}

void OverwriteWithPlaceholders(std::u16string& text, int32_t position, int32_t count) {
  Overwrite(text, position, count, std::u16string(static_cast<size_t>(std::max(count, 0)), u'_'));
}

std::u16string FieldText(const CSQLiteRecordSet& rows, std::string_view column) {
  return ToUtf16Text(rows.Field(column));
}

int32_t FieldNumber(const CSQLiteRecordSet& rows, std::string_view column) {
  return ToLong(rows.Field(column));
}

// ---- IsInArray ----

// The array a Variant holds (by reference or not), or null.
const SAFEARRAY* ArrayOfVariant(const VARIANT& value) {
  const VARIANT* inner = &value;
  if (inner->vt == (VT_BYREF | VT_VARIANT) && inner->pvarVal != nullptr) inner = inner->pvarVal;
  if ((inner->vt & VT_ARRAY) == 0) return nullptr;
  if ((inner->vt & VT_BYREF) != 0) return inner->pparray != nullptr ? *inner->pparray : nullptr;
  return inner->parray;
}

CVariantValue ArrayElement(const SAFEARRAY* array, int32_t column, int32_t row) {
  if (SafeArrayGetDim(array) != 2) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  int32_t indices[2] = {column, row};
  CVariantValue element;
  RaiseIfAutomationFailed(SafeArrayGetElement(array, indices, element.Ptr()));
  return element;
}

int32_t LastRowOf(const SAFEARRAY* array) {
  if (SafeArrayGetDim(array) != 2) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  int32_t lastRow = -1;
  RaiseIfAutomationFailed(SafeArrayGetUBound(array, 2, &lastRow));
  return lastRow;
}

// The elements of a two-dimensional array as a look-up compares them. A value of a plain type
// (empty, null, number, Boolean, text) in an array of Variants is read in place, since a copy of
// it is equal to it; every other element is copied as ArrayElement copies it, so it fails as the
// copy fails. The last element read stays valid until the next read.
class CTypeCodeArrayReader {
public:
  explicit CTypeCodeArrayReader(const SAFEARRAY* array) : m_array(array) {
    if (array->vt == VT_VARIANT && SafeArrayGetDim(array) == 2) {
      m_variants = static_cast<const VARIANT*>(array->pvData);
      m_columns = array->rgsabound[0];
      m_rows = array->rgsabound[1];
    }
  }

  const VARIANT& At(int32_t column, int32_t row) {
    if (m_variants != nullptr) {
      // The bounds test and the position of SafeArrayPtrOfIndex, the first index varying fastest.
      const int64_t columnIndex = static_cast<int64_t>(column) - m_columns.lLbound;
      const int64_t rowIndex = static_cast<int64_t>(row) - m_rows.lLbound;
      if (columnIndex < 0 || columnIndex >= static_cast<int64_t>(m_columns.cElements) || rowIndex < 0 ||
          rowIndex >= static_cast<int64_t>(m_rows.cElements))
        RaiseIfAutomationFailed(DISP_E_BADINDEX);
      const VARIANT& value =
          m_variants[static_cast<size_t>(columnIndex) + static_cast<size_t>(rowIndex) * m_columns.cElements];
      if (VariantTypeIsSelfContained(value.vt)) return value;
    }
    m_copy = ArrayElement(m_array, column, row);
    return m_copy.Get();
  }

private:
  const SAFEARRAY* m_array;
  // The elements of a two-dimensional array of Variants, else null.
  const VARIANT* m_variants = nullptr;
  SAFEARRAYBOUND m_columns;
  SAFEARRAYBOUND m_rows;
  CVariantValue m_copy;
};

bool TypeCodeTextHoldsSurrogate(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

// VariantsEqual of the value with an element, the common answers of two texts decided here:
// equal units are equal, and texts without surrogates differ when their units differ (the
// runtime compares texts by their UTF-8 forms, one to one without surrogates).
class CTypeCodeValueComparer {
public:
  explicit CTypeCodeValueComparer(const VARIANT& value)
      : m_value(value),
        m_text(value.vt == VT_BSTR ? BstrView(value.bstrVal) : std::u16string_view()),
        m_textHoldsSurrogate(value.vt == VT_BSTR && TypeCodeTextHoldsSurrogate(m_text)) {}

  bool Equals(const VARIANT& element) const {
    if (m_value.vt == VT_BSTR && element.vt == VT_BSTR) {
      const std::u16string_view text = BstrView(element.bstrVal);
      if (text == m_text) return true;
      if (!m_textHoldsSurrogate && !TypeCodeTextHoldsSurrogate(text)) return false;
    }
    return VariantsEqual(m_value, element);
  }

private:
  const VARIANT& m_value;
  std::u16string_view m_text;
  bool m_textHoldsSurrogate;
};

// Integer mode: bCint is the number 1, or a text that reads as 1.
bool IntegerModeOf(const VARIANT& flag) {
  CVariantValue value = ResolvedCopyOf(flag);
  if (value.Type() == VT_EMPTY || value.Type() == VT_NULL || value.Type() == VT_BOOL) return false;
  return ToDouble(value.Get()) == 1.0;
}

}  // namespace

// ---- patterns ----

std::unique_ptr<CSQLiteRecordSet> CTechData::ShortTypeRows(const char* statement,
                                                           std::u16string_view kt) const {
  auto rows = std::make_unique<CSQLiteRecordSet>(
      RememberedForRequest(m_requestMemory ? &m_requestMemory->shortTypeRows : nullptr,
                           std::pair<std::string, std::u16string>(statement, kt),
                           [&] { return *Connection().OpenRecordSet(statement, {SqlText(kt)}); }));
  rows->MoveFirst();
  return rows;
}

std::u16string CTechData::BuildStoredPattern(std::u16string_view ts, std::u16string_view ts2,
                                             std::u16string_view kt, std::u16string& av,
                                             std::u16string& auswahl, std::u16string& name) const {
  std::u16string lowered(TrimTechDataBlanks(auswahl));
  for (char16_t& ch : lowered) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  auswahl = lowered;

  std::unique_ptr<CSQLiteRecordSet> masks =
      ShortTypeRows("SELECT MASKETYPENSCHLUESSEL FROM KURZTYPEN WHERE KURZTYPE LIKE ? || '%'", kt);
  if (masks->IsEOF()) {
    std::u16string error = u"Fehler - Keine Maske für ";
    error += kt;
    error += u" gefunden";
    return error;
  }

  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  const std::u16string& olderSeries = codes.Code(kRoleOlderMotorSeries);
  std::u16string w;
  if (TrimTechDataBlanks(av).empty()) {
    w = ts2;
  } else {
    std::u16string normalised = u",";
    for (char16_t ch : av) {
      if (ch != u' ') normalised += ch;
    }
    av = normalised;
    // A field n counts as listed when ",n" occurs anywhere, so ",10" lists field 1 as well:
    // the stored patterns were written by this same rule, and look-ups must build them alike.
    auto isListed = [&](int32_t number) {
      return av.find(u"," + Utf8ToUtf16(std::to_string(number))) != std::u16string::npos;
    };
    const bool olderSeriesSelection = TypeCodeLeft(ts, 3) == olderSeries &&
                                      Middle(ts, 4, 4) != codes.Code(kRoleOlderMotorExcludedSize) &&
                                      auswahl == u"x" && av.find(u",7") != std::u16string::npos;
    w = FieldText(*masks, "MASKETYPENSCHLUESSEL");
    std::unique_ptr<CSQLiteRecordSet> fields = ShortTypeRows(
        "SELECT FELDNUMMER, FELDBEGINN, FELDLAENGE FROM TYPENSCHLUESSELDEFINITION "
        "WHERE KURZTYPE LIKE ? || '%' ORDER BY FELDNUMMER",
        kt);
    for (; !fields->IsEOF(); fields->MoveNext()) {
      int32_t number = FieldNumber(*fields, "FELDNUMMER");
      int32_t begin = FieldNumber(*fields, "FELDBEGINN");
      int32_t length = FieldNumber(*fields, "FELDLAENGE");
      const size_t size = w.size();
      if (!isListed(number)) {
        if (number == 1 || number == 2) continue;
        if (static_cast<int64_t>(size) > begin) {
          OverwriteWithPlaceholders(w, begin, length);
        } else {
          w = std::u16string(TrimTechDataBlanks(w)) +
              std::u16string(static_cast<size_t>(std::max(length, 0)), u'_');
        }
      } else if (static_cast<int64_t>(size) < begin) {
        std::u16string_view field = Middle(ts, begin, length);
        if (field.empty()) return u"Fehler" + w;
        w += field;
      } else if (olderSeriesSelection && number == 7) {
        OverwriteWithPlaceholders(w, begin, length);
      } else {
        Overwrite(w, begin, length, Middle(ts, begin, length));
      }
    }
  }
  name = TrimTechDataBlanks(name);

  auto upperName = [&] {
    std::u16string upper = name;
    for (char16_t& ch : upper) {
      if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
    }
    return upper;
  };
  if (TypeCodeLeft(w, 3) == codes.Code(kRoleWildcardController) && w.size() >= 7 && w[6] == u'3') {
    Overwrite(w, 4, 2, u"__");
  } else if (av == u",1") {
    Overwrite(w, 4, 2, u"__");
  } else if (TypeCodeLeft(w, 3) == olderSeries &&
             TypeCodeLeft(w, 6) != codes.Code(kRoleOlderMotorExcludedPrefix) &&
             av.find(u'7') != std::u16string::npos) {
    std::u16string upper = upperName();
    static constexpr std::u16string_view kItemsWithFullCode[] = {u"BREMSE", u"LUEFTER", u"BREMSSTROM",
                                                                 u"MOTOR_BEZ", u"MOTOR_TYP"};
    if (std::find(std::begin(kItemsWithFullCode), std::end(kItemsWithFullCode), upper) ==
        std::end(kItemsWithFullCode)) {
      Overwrite(w, 15, 1, u"_");
    }
  }
  return w;
}

HRESULT CTechData::TempTSBasteln(BSTR* ts, BSTR* ts2, BSTR* KT, BSTR* av, BSTR* Auswahl, BSTR* Name,
                                 BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        std::u16string fields = TextOfReferenceArgument(av);
        std::u16string selection = TextOfReferenceArgument(Auswahl);
        std::u16string itemName = TextOfReferenceArgument(Name);
        std::u16string pattern = BuildStoredPattern(TextOfReferenceArgument(ts), TextOfReferenceArgument(ts2),
                                                    TextOfReferenceArgument(KT), fields, selection, itemName);
        StoreTextResult(pattern, result);
        StoreChangedTextIntoArgument(Auswahl, selection);
        StoreChangedTextIntoArgument(av, fields);
        StoreChangedTextIntoArgument(Name, itemName);
      },
      result);
}

// ---- short types ----

HRESULT CTechData::GetKurztype(BSTR* ts, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        std::u16string code = TextOfReferenceArgument(ts);
        StoreTextResult(ShortTypeOf(code), result);
      },
      result);
}

std::u16string CTechData::ShortTypeOf(std::u16string_view code) const {
  if (code.empty()) return {};
  std::u16string first(code.substr(0, 1));
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
      "SELECT k.KURZTYPE, k.GERAETETYP, k.MASKETYPENSCHLUESSEL, d.FELDBEGINN, d.FELDLAENGE "
      "FROM KURZTYPEN k INNER JOIN TYPENSCHLUESSELDEFINITION d ON k.KURZTYPE = d.KURZTYPE "
      "WHERE k.KURZTYPE >= ? ORDER BY k.KURZTYPE, d.FELDBEGINN DESC",
      {SqlText(first)});
  const std::u16string beyond = first + u'\u00FF';
  for (; !rows->IsEOF(); rows->MoveNext()) {
    std::u16string shortType = FieldText(*rows, "KURZTYPE");
    if (shortType > beyond) return {};
    if (shortType.size() > code.size() || code.substr(0, shortType.size()) != shortType) continue;
    std::u16string deviceType = Utf8ToUtf16(ToText(TechDataValueOfText(FieldText(*rows, "GERAETETYP"))));
    std::u16string mask = FieldText(*rows, "MASKETYPENSCHLUESSEL");
    std::replace(mask.begin(), mask.end(), u' ', u'_');
    int64_t end =
        static_cast<int64_t>(FieldNumber(*rows, "FELDBEGINN")) + FieldNumber(*rows, "FELDLAENGE") - 1;
    mask.resize(static_cast<size_t>(std::max<int64_t>(end, 0)), u'_');
    std::u16string completed(code);
    if (completed.size() < mask.size()) completed += mask.substr(completed.size());
    return shortType + u"§" + deviceType + u"§" + completed;
  }
  return {};
}

HRESULT CTechData::CheckTypecodes(BSTR* ts, VARIANT_BOOL* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        RequireResultPointer(result);
        std::u16string code = TextOfReferenceArgument(ts);
        std::u16string found = ShortTypeOf(code);
        std::u16string shortType = found.substr(0, std::min(found.find(u'§'), found.size()));
        std::unique_ptr<CSQLiteRecordSet> fields = Connection().OpenRecordSet(
            "SELECT FELDNUMMER, FELDBEGINN, FELDLAENGE FROM TYPENSCHLUESSELDEFINITION "
            "WHERE KURZTYPE LIKE ? || '%' ORDER BY FELDNUMMER",
            {SqlText(shortType)});
        bool allowed = true;
        for (; allowed && !fields->IsEOF(); fields->MoveNext()) {
          std::u16string_view field =
              Middle(code, FieldNumber(*fields, "FELDBEGINN"), FieldNumber(*fields, "FELDLAENGE"));
          if (field.empty() || field.find(u'_') != std::u16string_view::npos) continue;
          std::unique_ptr<CSQLiteRecordSet> contents = Connection().OpenRecordSet(
              "SELECT FELDINHALT FROM VARIANTENDEFINITION WHERE KURZTYPE = ? AND FELDNUMMER = ? "
              "AND FELDINHALT = ?",
              {SqlText(shortType), CSqlParameter(int64_t{FieldNumber(*fields, "FELDNUMMER")}),
               SqlText(field)});
          allowed = !contents->IsEOF();
        }
        *result = ToVariantBool(allowed);
      },
      result);
}

// ---- finding a value or a masked type code in an array ----

HRESULT CTechData::IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        RequireResultPointer(result);
        bool found = ValueIsInArray(*RequireResultPointer(Value), *RequireResultPointer(arr),
                                    bCint == nullptr ? CVariantValue().Get() : *bCint,
                                    [this]() -> const CTechData& { return *this; });
        StoreVariantResult(CVariantValue(found).Get(), result);
      },
      result);
}

std::u16string CTechData::StoredPatternOf(std::u16string_view code, std::u16string& av) const {
  std::u16string selection, itemName;
  return BuildStoredPattern(code, u"", code.substr(0, 6), av, selection, itemName);
}

std::optional<CTypeCodeListTexts> CTypeCodeListTexts::Of(const VARIANT& list) {
  try {
    const SAFEARRAY* array = ArrayOfVariant(list);
    if (array == nullptr) return std::nullopt;
    const int32_t lastRow = LastRowOf(array);
    CTypeCodeArrayReader elements(array);
    CTypeCodeListTexts texts;
    for (int32_t row = 0; row <= lastRow; ++row) {
      const VARIANT& element = elements.At(0, row);
      if (element.vt != VT_BSTR) return std::nullopt;
      const std::u16string_view text = BstrView(element.bstrVal);
      if (TypeCodeTextHoldsSurrogate(text)) return std::nullopt;
      texts.m_texts.emplace(text);
    }
    return texts;
  } catch (const CBasicError&) {
    return std::nullopt;
  }
}

bool CTechData::ValueIsInArray(VARIANT& value, const VARIANT& arr, const VARIANT& integerFlag,
                               const StoredPatternSource& patternSource,
                               const CTypeCodeListTexts* listTexts) {
  const SAFEARRAY* array = ArrayOfVariant(arr);
  if (array == nullptr) return false;
  const bool integerMode = IntegerModeOf(integerFlag);
  const int32_t lastRow = LastRowOf(array);
  CTypeCodeArrayReader elements(array);
  if (listTexts != nullptr && !integerMode) {
    const CVariantValue resolved = ResolvedCopyOf(value);
    if (resolved.Type() == VT_BSTR && !TypeCodeTextHoldsSurrogate(BstrView(resolved.Get().bstrVal))) {
      if (listTexts->Holds(std::u16string(BstrView(resolved.Get().bstrVal)))) return true;
      // The second pass as below, every element being the text it compares as.
      std::u16string code = ToUtf16Text(value);
      std::u16string fields = ToUtf16Text(elements.At(5, 0));
      std::u16string pattern(TrimTechDataBlanks(patternSource().StoredPatternOf(code, fields)));
      std::replace(pattern.begin(), pattern.end(), u'_', u'?');
      return listTexts->Holds(pattern);
    }
  }
  // Outside integer mode the value stays as it came, so it is resolved once, at the first row.
  std::optional<CVariantValue> resolved;
  std::optional<CTypeCodeValueComparer> comparer;
  for (int32_t row = 0; row <= lastRow; ++row) {
    const VARIANT& element = elements.At(0, row);
    if (integerMode) {
      int16_t number = ToInteger(value);
      RaiseIfAutomationFailed(VariantClear(&value));
      value.vt = VT_I2;
      value.iVal = number;
      if (ToInteger(element) == number) return true;
    } else {
      if (!resolved) {
        resolved = ResolvedCopyOf(value);
        comparer.emplace(resolved->Get());
      }
      if (comparer->Equals(element)) return true;
    }
  }

  // Second pass: the stored pattern of Value, with "?" for the open positions as lists write it.
  // The dependent fields come from column 5 of the first row; an array with fewer columns or no
  // rows fails with subscript out of range before anything outside it is read.
  std::u16string code = ToUtf16Text(value);
  std::u16string fields = ToUtf16Text(elements.At(5, 0));
  std::u16string pattern(TrimTechDataBlanks(patternSource().StoredPatternOf(code, fields)));
  std::replace(pattern.begin(), pattern.end(), u'_', u'?');
  for (int32_t row = 0; row <= lastRow; ++row) {
    const VARIANT& element = elements.At(0, row);
    if (integerMode) {
      if (ToInteger(element) == ToInteger(Utf16ToUtf8(pattern))) return true;
    } else if (ToUtf16Text(element) == pattern) {
      return true;
    }
  }
  return false;
}

// ---- the type-code table ----

HRESULT CTechData::GetTS(BSTR* strTS, SAFEARRAY** result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        RequireResultPointer(result);
        std::u16string pattern = TextOfReferenceArgument(strTS);
        std::u16string low = pattern;
        std::replace(low.begin(), low.end(), u'_', u' ');
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL >= ? AND TYPENSCHLUESSEL <= ?",
            {SqlText(low), SqlText(pattern + u"Z")});
        if (rows->IsEOF())
          RaiseError(kErrorTechDataNoTypeCodesInRange, "GetTS", "Keine Typenschlüssel gefunden");
        *result = rows->AllRows();
      },
      result);
}

// ---- drive family and acceleration-time class ----

HRESULT CTechData::GetAntriebsfamilie(BSTR motor, BSTR Regler, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        std::u16string motorCode = TextOfArgument(motor), controller = TextOfArgument(Regler);
        const CProductCodeTable& codes = CProductCodeTable::OfProcess();
        const bool byMotorFamily =
            controller.find(codes.Code(kRoleWildcardController)) != std::u16string::npos &&
            motorCode.find(codes.Code("MotorFamily.B")) != std::u16string::npos;
        std::string statement = "SELECT * FROM ZUORDNUNG WHERE REGLERKURZTYPE LIKE ? || '%'";
        std::vector<CSqlParameter> parameters = {SqlText(TypeCodeLeft(controller, 3))};
        if (byMotorFamily) {
          statement += " AND MOTORKURZTYPE LIKE ? || '%'";
          parameters.push_back(SqlText(TypeCodeLeft(motorCode, 3)));
        }
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(statement, parameters);
        std::u16string family;
        if (!rows->IsEOF()) {
          std::u16string key(TypeCodeLeft(controller, FieldText(*rows, "REGLERKURZTYPE").size()));
          for (; !rows->IsEOF(); rows->MoveNext()) {
            if (TechDataFieldText(*rows, "REGLERKURZTYPE") != key) continue;
            // A NULL motor family matches no motor, as "" stands for every motor.
            if (TechDataFieldIsNull(*rows, "MOTORKURZTYPE")) continue;
            std::u16string motorFamily = TechDataFieldText(*rows, "MOTORKURZTYPE");
            if (motorFamily.empty() || motorFamily == TypeCodeLeft(motorCode, 3)) {
              family = FieldText(*rows, "ANTRIEBSFAMILIE");
              break;
            }
          }
        }
        StoreTextResult(family, result);
      },
      result);
}

HRESULT CTechData::GetBeschleunigungszeit(BSTR KT, BSTR Antriebsfamilie, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataTypeCodes,
      [&] {
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT MS FROM LOGIK_SR WHERE ANTRIEBSFAMILIE = ? AND MOTORKURZTYPE = ?",
            {SqlText(TextOfArgument(Antriebsfamilie)), SqlText(TextOfArgument(KT))});
        std::u16string classes;
        for (; !rows->IsEOF(); rows->MoveNext()) {
          classes += u':';
          classes += TechDataFieldText(*rows, "MS");
        }
        StoreTextResult(classes.empty() ? classes : classes.substr(1), result);
      },
      result);
}
