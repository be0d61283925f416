// Variant.cpp - VARIANT clear, copy and the conversion rules, and the number-text rules.
#include "platform/automation/Variant.h"

#include "platform/text/AsciiText.h"

#include "platform/PlatformLimits.h"
#include "platform/automation/SafeArray.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Clears, copies and converts VARIANTs, and turns numbers into text and back. A conversion works
// on the source in place or on a private copy with references resolved, builds a separate result
// and replaces the destination last, so source and destination may be the same. Numeric targets
// pass through a double, which text reaches through ParseNumberText. Arrays are handed to
// SafeArrayCopy and SafeArrayDestroy, which come back here for VARIANT elements, so nested values
// are handled by recursion. CVariantValue keeps one VARIANT and uses the same functions, falling
// back to an empty value when a copy fails.
bool IsScalarVariantType(VARTYPE base) {
  switch (base) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Whether the type number is one a VARIANT of this layer can hold.
bool IsKnownVariantType(VARTYPE vt) {
  // A type number with bits beyond the two flags and the type mask is refused.
  if ((vt & ~(VT_BYREF | VT_ARRAY | VT_TYPEMASK)) != 0) return false;
  VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & VT_ARRAY) != 0) {
    // VT_VARIANT is accepted as an array element or behind a reference, but not as a plain value,
    // which is why the last return leaves it out. A reference to an array also takes this branch.
    return base != VT_EMPTY && base != VT_NULL && (IsScalarVariantType(base) || base == VT_VARIANT);
  }
  if ((vt & VT_BYREF) != 0)
    return (IsScalarVariantType(base) && base != VT_EMPTY && base != VT_NULL) || base == VT_VARIANT;
  return IsScalarVariantType(base);
}

// The shortest text with up to `digits` significant digits, exponent form outside 1E-5..1E+digits-1.
std::string FormatVariantSignificant(double value, int digits, char decimalSeparator) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  // Handled apart so that negative zero gives "0" without a sign.
  if (value == 0.0) return "0";
  char buffer[64];
  // to_chars ignores the locale and drops trailing zeros. With 15 digits, 0.1 gives "0.1", 1E14 is
  // written out in full and 1E15 becomes "1E+15".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text(buffer, result.ptr);
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
    if (ch == '.') ch = decimalSeparator;
  }
  return text;
}

// Converts a resolved scalar to a double (for the numeric and bool targets).
HRESULT VariantScalarToDouble(const VARIANT& source, char decimalSeparator, double& value) {
  // The floating-point cases leave the switch for the finite check at the end; the other cases
  // return directly.
  switch (source.vt) {
    case VT_EMPTY:
      value = 0.0;
      return S_OK;
    case VT_I2:
      value = source.iVal;
      return S_OK;
    case VT_I4:
      value = source.lVal;
      return S_OK;
    case VT_R4:
      value = source.fltVal;
      break;
    case VT_R8:
      value = source.dblVal;
      break;
    case VT_BOOL:
      // True becomes -1, the numeric value of VARIANT_TRUE, and a stored value other than
      // VARIANT_FALSE counts as true.
      value = source.boolVal != VARIANT_FALSE ? -1.0 : 0.0;
      return S_OK;
    case VT_BSTR:
      return ParseNumberText(BstrToUtf8(source.bstrVal), decimalSeparator, value);
    default:
      return DISP_E_TYPEMISMATCH;
  }
  // Infinity and NaN are refused here, so the numeric targets see finite values.
  return std::isfinite(value) ? S_OK : DISP_E_OVERFLOW;
}

// Rounds first and checks the range afterwards. For a 16-bit target 32767.4 becomes 32767 and
// fits, 32767.5 becomes 32768 and overflows, and -32768.5 rounds to -32768 and fits.
HRESULT VariantDoubleToWhole(double value, double low, double high, double& whole) {
  whole = RoundHalfToEven(value);
  // Written as a negated test so that NaN, which fails every comparison, is refused as well.
  if (!(whole >= low && whole <= high)) return DISP_E_OVERFLOW;
  return S_OK;
}

// Converts a resolved, non-reference source into the scalar type target, into result (empty).
HRESULT ConvertVariantScalar(const VARIANT& source, char decimalSeparator, VARTYPE target, VARIANT& result) {
  // Null turns into Null or Empty and nothing else; it is not read as 0 or as an empty text.
  if (source.vt == VT_NULL) {
    if (target != VT_NULL && target != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    result.vt = target;
    return S_OK;
  }
  if ((source.vt & VT_ARRAY) != 0) return DISP_E_TYPEMISMATCH;
  switch (target) {
    case VT_EMPTY:
      // result came in empty and is already the answer.
      return S_OK;
    case VT_NULL:
      if (source.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
      result.vt = VT_NULL;
      return S_OK;
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8: {
      double value = 0.0;
      HRESULT hr = VariantScalarToDouble(source, decimalSeparator, value);
      if (FAILED(hr)) return hr;
      if (target == VT_I2) {
        double whole = 0.0;
        hr = VariantDoubleToWhole(value, -32768.0, 32767.0, whole);
        if (FAILED(hr)) return hr;
        // The range check has to come first, because converting an out-of-range double to an
        // integer is undefined in C++.
        result.iVal = static_cast<int16_t>(whole);
      } else if (target == VT_I4) {
        double whole = 0.0;
        hr = VariantDoubleToWhole(value, -2147483648.0, 2147483647.0, whole);
        if (FAILED(hr)) return hr;
        result.lVal = static_cast<int32_t>(whole);
      } else if (target == VT_R4) {
        // Tested on the double before narrowing: 1E39 is a valid double but too large for a float.
        if (std::fabs(value) > FLT_MAX) return DISP_E_OVERFLOW;
        result.fltVal = static_cast<float>(value);
      } else {
        result.dblVal = value;
      }
      // The type is set after the last step that can fail, so on an error result is still empty
      // and clearing it frees nothing.
      result.vt = target;
      return S_OK;
    }
    case VT_BOOL: {
      bool truth = false;
      // The words true and false are tried first, then the text is read as a number. "2" is true,
      // "0.0" is false, and an empty text is a type mismatch.
      if (source.vt == VT_BSTR) {
        std::string text = BstrToUtf8(source.bstrVal);
        // trimmed points into text, so text has to stay alive and unchanged while it is used.
        std::string_view trimmed = TrimView(text, " \t");
        if (EqualsNoCaseAscii(trimmed, "true")) {
          truth = true;
        } else if (EqualsNoCaseAscii(trimmed, "false")) {
          truth = false;
        } else {
          double value = 0.0;
          HRESULT hr = ParseNumberText(text, decimalSeparator, value);
          if (FAILED(hr)) return hr;
          truth = value != 0.0;
        }
      } else {
        double value = 0.0;
        HRESULT hr = VariantScalarToDouble(source, decimalSeparator, value);
        if (FAILED(hr)) return hr;
        truth = value != 0.0;
      }
      result.vt = VT_BOOL;
      result.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    case VT_BSTR: {
      std::string text;
      switch (source.vt) {
        case VT_EMPTY:
          break;
        case VT_I2:
          text = std::to_string(source.iVal);
          break;
        case VT_I4:
          text = std::to_string(source.lVal);
          break;
        case VT_R4:
          // A float holds about 7 reliable digits. With 15 digits, 0.1 stored as a float would
          // show as 0.100000001490116; with 7 it shows as 0.1.
          text = FormatVariantSignificant(source.fltVal, 7, decimalSeparator);
          break;
        case VT_R8:
          text = FormatDoubleText(source.dblVal, decimalSeparator);
          break;
        case VT_BOOL:
          text = source.boolVal != VARIANT_FALSE ? "True" : "False";
          break;
        case VT_BSTR:
          // Text to text is copied directly by length, without the detour through UTF-8 that the
          // other types take.
          result.bstrVal = SysAllocStringLen(source.bstrVal, SysStringLen(source.bstrVal));
          if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
          result.vt = VT_BSTR;
          return S_OK;
        default:
          return DISP_E_TYPEMISMATCH;
      }
      result.bstrVal = SysAllocStringFromUtf8(text);
      if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
      result.vt = VT_BSTR;
      return S_OK;
    }
    case VT_ERROR:
      // An error code is not treated as a number, so it converts to its own type alone.
      if (source.vt != VT_ERROR) return DISP_E_TYPEMISMATCH;
      result.vt = VT_ERROR;
      result.scode = source.scode;
      return S_OK;
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      if (source.vt != VT_UNKNOWN && source.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      IUnknown* object = source.punkVal;
      // A null interface converts between both types without a query, since there is no object to
      // ask.
      if (object == nullptr) {
        result.vt = target;
        result.punkVal = nullptr;
        return S_OK;
      }
      void* converted = nullptr;
      IID wanted = target == VT_DISPATCH ? IDispatch::kInterfaceId : IUnknown::kInterfaceId;
      // A successful QueryInterface returns a pointer with its own reference. result takes that
      // reference over, so no AddRef follows.
      if (FAILED(object->QueryInterface(wanted, &converted)) || converted == nullptr)
        return DISP_E_TYPEMISMATCH;
      result.vt = target;
      result.punkVal = static_cast<IUnknown*>(converted);
      return S_OK;
    }
    default:
      return DISP_E_BADVARTYPE;
  }
}

}  // namespace

// ---- clear and copy ----

HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  // Most values are numbers or empty: they own nothing, and only the emptying is left.
  if (VariantTypeOwnsNothing(value->vt)) {
    VariantInit(value);
    return S_OK;
  }
  // An unknown type is left untouched, since it is not known what the value would own.
  if (!IsKnownVariantType(value->vt)) return DISP_E_BADVARTYPE;
  // A reference belongs to someone else: the VARIANT is emptied and the variable it points to
  // stays as it is.
  if ((value->vt & VT_BYREF) == 0) {
    if ((value->vt & VT_ARRAY) != 0) {
      // A locked array cannot be destroyed. The value then keeps its type and pointer, and the
      // caller can try again after unlocking.
      HRESULT hr = SafeArrayDestroy(value->parray);
      if (FAILED(hr)) return hr;
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if ((value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) && value->punkVal != nullptr) {
      // Empty the value first: the release may reach code that looks at this VARIANT again.
      IUnknown* object = value->punkVal;
      VariantInit(value);
      object->Release();
    }
  }
  VariantInit(value);
  return S_OK;
}

// Copies a reference as a reference, so both VARIANTs then point to the same variable;
// VariantCopyInd is the function that follows it. When an allocation fails after the checks, dest
// is left empty.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (dest == nullptr || source == nullptr) return E_INVALIDARG;
  // Clearing dest would free the very value to be copied.
  if (dest == source) return S_OK;
  // The source type is checked before dest is cleared, so a bad source does not cost the old
  // value.
  if (!IsKnownVariantType(source->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) return hr;
  // Starts as a plain byte copy. The branches below replace a payload that must not be shared, or
  // add a reference to an object.
  VARIANT copy = *source;
  if ((source->vt & VT_BYREF) == 0) {
    if ((source->vt & VT_ARRAY) != 0) {
      copy.parray = nullptr;
      hr = SafeArrayCopy(source->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    } else if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal != nullptr) {
      source->punkVal->AddRef();
    }
  }
  *dest = copy;
  return S_OK;
}

// Compares the complete type number, so a reference or array flag gives false. Texts count as
// self-contained although they own memory; error codes and interfaces do not.
bool VariantTypeIsSelfContained(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

const VARIANT& VariantResolved(const VARIANT& value) {
  const VARIANT* current = &value;
  // The limit ends the walk for a chain that leads back to itself. The result can therefore still
  // be a reference, as it also is for a null pointer or a reference to a plain type such as VT_I4.
  for (int depth = 0; depth < kMaxVariantReferenceDepth; ++depth) {
    if (current->vt != (VT_BYREF | VT_VARIANT) || current->pvarVal == nullptr) break;
    current = current->pvarVal;
  }
  return *current;
}

// Both branches build a separate copy before dest is cleared, because the source may refer to
// something dest owns. On failure dest keeps its value.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* source) {
  if (dest == nullptr || source == nullptr) return E_INVALIDARG;
  const VARIANT& resolved = VariantResolved(*source);
  if ((resolved.vt & VT_BYREF) == 0) {
    // source refers to dest itself, which already holds the plain value.
    if (dest == &resolved) return S_OK;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &resolved);
    if (FAILED(hr)) return hr;
    hr = VariantClear(dest);
    if (FAILED(hr)) {
      // A copy VariantCopy has just made holds no locked array and clears without fail.
      (void)VariantClear(&copy);
      return hr;
    }
    *dest = copy;
    return S_OK;
  }
  // A null pointer behind the reference is refused before the switch reads through it.
  if (!IsKnownVariantType(resolved.vt) || resolved.byref == nullptr) return E_INVALIDARG;
  // Build a plain VARIANT that shares the referenced payload, then copy it properly.
  VARIANT view;
  // view borrows the payload and must not be cleared; the variable behind the reference still owns
  // it.
  view.vt = resolved.vt & ~VT_BYREF;
  if ((view.vt & VT_ARRAY) != 0) {
    view.parray = *resolved.pparray;
  } else {
    switch (view.vt) {
      case VT_I2:
        view.iVal = *resolved.piVal;
        break;
      case VT_I4:
        view.lVal = *resolved.plVal;
        break;
      case VT_R4:
        view.fltVal = *resolved.pfltVal;
        break;
      case VT_R8:
        view.dblVal = *resolved.pdblVal;
        break;
      case VT_BOOL:
        view.boolVal = *resolved.pboolVal;
        break;
      case VT_ERROR:
        view.scode = *resolved.pscode;
        break;
      case VT_BSTR:
        view.bstrVal = *resolved.pbstrVal;
        break;
      case VT_UNKNOWN:
        view.punkVal = *resolved.ppunkVal;
        break;
      case VT_DISPATCH:
        view.pdispVal = *resolved.ppdispVal;
        break;
      default:
        return DISP_E_BADVARTYPE;  // a VARIANT reference past the depth limit
    }
  }
  VARIANT copy;
  VariantInit(&copy);
  // This copy duplicates the text or array or takes an object reference, so dest does not depend
  // on the referenced variable afterwards.
  HRESULT hr = VariantCopy(&copy, &view);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    // A copy VariantCopy has just made holds no locked array and clears without fail.
    (void)VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

// Uses the point as decimal separator, so the result does not depend on regional settings.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, uint16_t flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, source, '.', flags, vt);
}

// The flags are accepted and have no effect. On failure dest keeps its old value, because it is
// cleared after the conversion has succeeded.
HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* source, char decimalSeparator, uint16_t,
                            VARTYPE vt) {
  if (dest == nullptr || source == nullptr) return E_INVALIDARG;
  if (!IsKnownVariantType(source->vt)) return DISP_E_BADVARTYPE;
  // The target may be a plain type or an array type, but not a reference.
  if ((vt & VT_BYREF) != 0 || !IsKnownVariantType(vt)) return DISP_E_BADVARTYPE;
  VARIANT result;
  VariantInit(&result);
  // A plain number or text converts from where it is: the conversion only reads it, and what it
  // makes is its own, so dest may still be source.
  if ((vt & VT_ARRAY) == 0 && (VariantTypeOwnsNothing(source->vt) || source->vt == VT_BSTR)) {
    HRESULT hr = ConvertVariantScalar(*source, decimalSeparator, vt, result);
    // dest is cleared after the conversion because it may be the source that was just read.
    if (SUCCEEDED(hr)) hr = VariantClear(dest);
    if (FAILED(hr)) {
      (void)VariantClear(&result);
      return hr;
    }
    *dest = result;
    return S_OK;
  }
  // Resolve references into a private copy first, so dest == source works.
  VARIANT plain;
  VariantInit(&plain);
  // The copy follows references and gives plain a payload of its own, so clearing dest later
  // cannot destroy what is being converted.
  HRESULT hr = VariantCopyInd(&plain, source);
  if (FAILED(hr)) return hr;
  if ((vt & VT_ARRAY) != 0) {
    // Arrays are passed on when the types match exactly; elements are not converted one by one.
    if (plain.vt != vt) {
      hr = DISP_E_TYPEMISMATCH;
    } else {
      // Ownership of the array moves to result. plain is emptied so that the clear below does not
      // destroy the same array.
      result = plain;
      VariantInit(&plain);
    }
  } else {
    // An array source with a scalar target ends here as a type mismatch.
    hr = ConvertVariantScalar(plain, decimalSeparator, vt, result);
  }
  // plain and result hold only what this conversion made, which clears without fail.
  (void)VariantClear(&plain);
  if (FAILED(hr)) {
    (void)VariantClear(&result);
    return hr;
  }
  // This can fail when dest holds a locked array; the finished result is then dropped.
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    (void)VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

void VariantSetMissing(VARIANT* value) {
  if (value == nullptr) return;
  // The value is overwritten next whether or not the old one could be freed.
  (void)VariantClear(value);
  // A left-out argument is represented by an error value with this one code, which
  // VariantIsMissing looks for.
  value->vt = VT_ERROR;
  value->scode = DISP_E_PARAMNOTFOUND;
}

bool VariantIsMissing(const VARIANT& value) {
  // References to a VARIANT are followed first, so a missing argument passed on by reference is
  // still recognised.
  const VARIANT& resolved = VariantResolved(value);
  return resolved.vt == VT_ERROR && resolved.scode == DISP_E_PARAMNOTFOUND;
}

// ---- number texts ----

std::string FormatDoubleText(double value, char decimalSeparator) {
  // A decimal number of up to 15 digits survives the way into a double and back. The sum of 0.1
  // and 0.2 therefore shows as 0.3.
  return FormatVariantSignificant(value, 15, decimalSeparator);
}

// Reads the text once from left to right and rebuilds it in a form without group separators. With
// a comma as decimal separator, "1.234,5" becomes "1234.5". value is written on success alone.
HRESULT ParseNumberText(std::string_view text, char decimalSeparator, double& value) {
  const char groupSeparator = decimalSeparator == ',' ? '.' : ',';
  std::string_view rest = TrimView(text, " \t");
  // The number in the form from_chars reads: sign, digits, ".", digits, "e", sign, digits.
  std::string canonical;
  size_t pos = 0;
  if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) {
    // from_chars does not accept a leading plus sign, so just the minus is carried over.
    if (rest[pos] == '-') canonical += '-';
    ++pos;
  }
  int integerDigits = 0;
  int significantIntegerDigits = 0;
  for (; pos < rest.size(); ++pos) {
    char ch = rest[pos];
    if (ch >= '0' && ch <= '9') {
      // Leading zeros are not counted, so "007" has one significant digit. The count serves to
      // tell too large from too small further down.
      if (significantIntegerDigits > 0 || ch != '0') ++significantIntegerDigits;
      ++integerDigits;
      canonical += ch;
    } else if (ch == groupSeparator && integerDigits > 0) {
      // A group separator is skipped wherever it follows a digit, without checking groups of
      // three: "12,34" reads as 1234. In front of the first digit it ends the scan.
      continue;
    } else {
      break;
    }
  }
  int fractionDigits = 0;
  int leadingFractionZeros = 0;
  bool fractionSignificant = false;
  if (pos < rest.size() && rest[pos] == decimalSeparator) {
    canonical += '.';
    ++pos;
    for (; pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9'; ++pos) {
      // Counts the zeros between the separator and the first other digit: 2 for "0.001".
      if (!fractionSignificant && rest[pos] == '0') {
        ++leadingFractionZeros;
      } else {
        fractionSignificant = true;
      }
      ++fractionDigits;
      canonical += rest[pos];
    }
  }
  // A digit on one side of the separator is enough, so "5." and ".5" pass while "-", "." and an
  // empty text do not.
  if (integerDigits + fractionDigits == 0) return DISP_E_TYPEMISMATCH;
  long long exponent = 0;
  // D is accepted as an exponent letter beside E and is written as e for from_chars.
  if (pos < rest.size() && (rest[pos] == 'E' || rest[pos] == 'e' || rest[pos] == 'D' || rest[pos] == 'd')) {
    ++pos;
    bool negative = false;
    if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) {
      negative = rest[pos] == '-';
      ++pos;
    }
    size_t exponentStart = pos;
    for (; pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9'; ++pos) {
      // Further digits are read but ignored once the exponent has reached 100000. It stays at or
      // below 999999, which cannot overflow and is far beyond the range of a double.
      if (exponent < 100000) exponent = exponent * 10 + (rest[pos] - '0');
    }
    // An exponent letter without digits, as in "1E", is not a number.
    if (pos == exponentStart) return DISP_E_TYPEMISMATCH;
    if (negative) exponent = -exponent;
    canonical += 'e';
    canonical += std::to_string(exponent);
  }
  // Leftover characters make the whole text invalid; "12abc" is not read as 12.
  if (pos != rest.size()) return DISP_E_TYPEMISMATCH;
  double parsed = 0.0;
  auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range either way: too large is overflow, too small is zero.
    long long magnitude =
        significantIntegerDigits > 0 ? significantIntegerDigits + exponent : exponent - leadingFractionZeros;
    // The estimated power of ten separates the two cases. "1E400" gives 1 + 400 = 401 and
    // overflows; "0.001E-400" gives -400 - 2 = -402 and becomes zero.
    if (magnitude > 0) return DISP_E_OVERFLOW;
    // The sign is kept on a value that has shrunk to zero.
    value = canonical.front() == '-' ? -0.0 : 0.0;
    return S_OK;
  }
  if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size())
    return DISP_E_TYPEMISMATCH;
  if (!std::isfinite(parsed)) return DISP_E_OVERFLOW;
  value = parsed;
  return S_OK;
}

double RoundHalfToEven(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) return value;  // 2^52: whole already
  // floor goes towards minus infinity, so fraction lies from 0 up to but not including 1 for
  // negative values too.
  double lower = std::floor(value);
  double fraction = value - lower;  // exact below 2^52
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  // Exactly in the middle the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has lower -3
  // and gives -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// ---- CVariantValue ----

CVariantValue::CVariantValue(int16_t value) {
  m_value.vt = VT_I2;
  m_value.iVal = value;
}

CVariantValue::CVariantValue(int32_t value) {
  m_value.vt = VT_I4;
  m_value.lVal = value;
}

CVariantValue::CVariantValue(float value) {
  m_value.vt = VT_R4;
  m_value.fltVal = value;
}

CVariantValue::CVariantValue(double value) {
  m_value.vt = VT_R8;
  m_value.dblVal = value;
}

CVariantValue::CVariantValue(bool value) {
  m_value.vt = VT_BOOL;
  // Stores the two defined values, not the C++ bool itself, because VARIANT_TRUE is -1.
  m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CVariantValue::CVariantValue(std::u16string_view text) {
  // The length is checked before it is narrowed to 32 bits. A text that is too long leaves the
  // value empty, as does a failed allocation.
  if (text.size() > kMaxBstrLength) return;
  BSTR copy = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (copy == nullptr) return;
  m_value.vt = VT_BSTR;
  m_value.bstrVal = copy;
}

CVariantValue CVariantValue::FromUtf8(std::string_view text) {
  CVariantValue result;
  BSTR copy = SysAllocStringFromUtf8(text);
  // The type is set after the allocation has succeeded; otherwise the result stays empty.
  if (copy != nullptr) {
    result.m_value.vt = VT_BSTR;
    result.m_value.bstrVal = copy;
  }
  return result;
}

CVariantValue::CVariantValue(IDispatch* object) {
  m_value.vt = VT_DISPATCH;
  m_value.pdispVal = object;
  // The value takes its own reference, and the caller keeps the one it had.
  if (object != nullptr) object->AddRef();
}

CVariantValue::CVariantValue(IUnknown* object) {
  m_value.vt = VT_UNKNOWN;
  m_value.punkVal = object;
  if (object != nullptr) object->AddRef();
}

// Moves the payload without copying it. source is emptied so that one owner remains to free it.
CVariantValue CVariantValue::Adopt(VARIANT& source) {
  CVariantValue result;
  result.m_value = source;
  VariantInit(&source);
  return result;
}

CVariantValue CVariantValue::CopyOf(const VARIANT& source) {
  CVariantValue result;
  // A constructor-like function has no error result, so a failed copy shows up as an empty value.
  if (FAILED(VariantCopy(&result.m_value, &source))) VariantInit(&result.m_value);
  return result;
}

CVariantValue CVariantValue::Null() {
  CVariantValue result;
  result.m_value.vt = VT_NULL;
  return result;
}

CVariantValue CVariantValue::Missing() {
  CVariantValue result;
  VariantSetMissing(&result.m_value);
  return result;
}

CVariantValue::CVariantValue(const CVariantValue& other) {
  if (FAILED(VariantCopy(&m_value, &other.m_value))) VariantInit(&m_value);
}

CVariantValue::CVariantValue(CVariantValue&& other) noexcept : m_value(other.m_value) {
  // The payload now belongs to the new object. Emptying other prevents a second free.
  VariantInit(&other.m_value);
}

CVariantValue& CVariantValue::operator=(CVariantValue other) noexcept {
  // other arrives by value, so the copy or move is done before this object changes. The swap needs
  // no memory, cannot fail and is correct for self-assignment.
  VARIANT old = m_value;
  m_value = other.m_value;
  other.m_value = old;
  return *this;
}

// A value that cannot be cleared (unknown type, locked array) is given up: there is nobody to tell.
// A value that cannot be cleared (unknown type, locked array) is given up: Clear has no result.
void CVariantValue::Clear() { (void)VariantClear(&m_value); }

// Hands the payload over without a copy and leaves this object empty. dest must be an initialised
// VARIANT, because its old value is cleared first.
void CVariantValue::DetachTo(VARIANT* dest) {
  if (dest == nullptr) return;
  // The destination is overwritten next whether or not its old value could be freed.
  (void)VariantClear(dest);
  *dest = m_value;
  VariantInit(&m_value);
}
