// BasicRuntime.cpp - run-time errors, the decimal separator setting, checked numbers, conversions.
#include "selection-library/runtime-kit/BasicRuntime.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/SelectionLimits.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// 0 until the setting is first read or written; then '.' or ','.
std::atomic<char> g_decimalSeparator{0};

// Maps a failed conversion of the automation layer to the runtime's error.
[[noreturn]] void RaiseConversionFailure(HRESULT hr) {
  // Memory exhaustion leaves as std::bad_alloc, not as a numbered error, so CResumeNextSection,
  // which catches only CBasicError, cannot skip it and RunComMethod reports E_OUTOFMEMORY.
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  if (hr == DISP_E_OVERFLOW) RaiseRuntimeError(kErrorOverflow);
  RaiseRuntimeError(kErrorTypeMismatch);
}

// The VARIANT converted to vt under the separator setting, with the runtime's errors.
VARIANT ConvertForRuntime(const VARIANT& value, VARTYPE vt) {
  const VARIANT& resolved = VariantResolved(value);
  // Tested after the reference is resolved, so a reference to Null raises 94 as well, before the
  // conversion could report some other failure.
  if (resolved.vt == VT_NULL) RaiseRuntimeError(kErrorInvalidUseOfNull);
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = VariantChangeTypeEx(&result, &resolved, GetDecimalSeparator(), 0, vt);
  if (FAILED(hr)) RaiseConversionFailure(hr);
  // The caller owns the result: a VT_BSTR result has to be cleared, while the numeric and Boolean
  // ones hold nothing to release.
  return result;
}

// Turns an infinity or NaN built up in plain double arithmetic into error 6. ValueOfText needs it:
// "&H" followed by 300 digits F grows past 2^1024 to infinity.
double CheckedRuntimeResult(double value) {
  if (!std::isfinite(value)) RaiseRuntimeError(kErrorOverflow);
  return value;
}

// The finiteness test is needed because trunc leaves an infinity unchanged, which would then count
// as whole.
bool IsWholeNumber(double value) { return std::isfinite(value) && std::trunc(value) == value; }

}  // namespace

// ---- errors ----

std::string RuntimeErrorDescription(int32_t number) {
  switch (number) {
    case kErrorInvalidProcedureCall:
      return "Invalid procedure call or argument";
    case kErrorOverflow:
      return "Overflow";
    case 7:
      return "Out of memory";
    case kErrorSubscriptOutOfRange:
      return "Subscript out of range";
    case kErrorDivisionByZero:
      return "Division by zero";
    case kErrorTypeMismatch:
      return "Type mismatch";
    case kErrorObjectNotSet:
      return "Object variable or With block variable not set";
    case kErrorInvalidUseOfNull:
      return "Invalid use of Null";
    case kErrorDuplicateKey:
      return "This key is already associated with an element of this collection";
    default:
      return "Application-defined or object-defined error";
  }
}

void RaiseRuntimeError(int32_t number) {
  // The source stays empty on purpose of the boundary: ReportErrorAtComEdge puts the method's
  // default source in its place.
  throw CBasicError(number, std::string(), RuntimeErrorDescription(number));
}

void RaiseError(int32_t number, std::string source, std::string description) {
  throw CBasicError(number, std::move(source), std::move(description));
}

void RaiseIfFailed(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  // A runtime HRESULT shrinks to its small number, 0x800A000D to 13; any other failure keeps its
  // value and therefore stays negative.
  int32_t number = ErrorNumberOfHResult(hr);
  CErrorInformation info;
  // Without error information the description is made from the number below.
  (void)GetErrorInfo(info);
  std::string description = info.description;
  if (description.empty()) {
    // The sign tells the two kinds apart. 13 gets "Type mismatch"; 0x80004005 is negative and gets
    // "Automation error 0x80004005", since the description table would only have its general text
    // for it.
    if (number >= 0) {
      description = RuntimeErrorDescription(number);
    } else {
      // The longest text takes 27 characters and the terminator, so it fits without being cut.
      char text[48];
      std::snprintf(text, sizeof text, "Automation error 0x%08X", static_cast<unsigned>(hr));
      description = text;
    }
  }
  throw CBasicError(number, std::move(info.source), std::move(description));
}

void RaiseIfAutomationFailed(HRESULT hr) {
  // Unlike RaiseIfFailed, this path never reads the thread's error information, so a text left by
  // an earlier call cannot end up in the new error.
  if (SUCCEEDED(hr)) return;
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  if (hr == DISP_E_BADINDEX) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  if (hr == DISP_E_OVERFLOW) RaiseRuntimeError(kErrorOverflow);
  if (hr == DISP_E_TYPEMISMATCH) RaiseRuntimeError(kErrorTypeMismatch);
  if (hr == DISP_E_DIVBYZERO) RaiseRuntimeError(kErrorDivisionByZero);
  RaiseRuntimeError(kErrorInvalidProcedureCall);
}

HRESULT ReportErrorAtComEdge(const CBasicError& error, std::string_view defaultSource) noexcept {
  // The function is noexcept, so an exception escaping from here would terminate the process;
  // losing the texts is the milder outcome.
  try {
    SetErrorInfo(error.Source().empty() ? defaultSource : std::string_view(error.Source()),
                 error.Description());
  } catch (...) {
    // Out of memory while keeping the texts: the HRESULT still tells the caller what happened.
  }
  // Number 6 becomes 0x800A0006, while a negative number passes through unchanged.
  return error.ToHResult();
}

HRESULT ReportExceptionAtComEdge(HRESULT hr, const char* text, std::string_view defaultSource) noexcept {
  try {
    SetErrorInfo(defaultSource, text != nullptr ? text : "");
  } catch (...) {
  }
  return hr;
}

// ---- decimal separator ----

char LocaleDecimalSeparator() {
  const char* name = nullptr;
  // The first variable that is set and not empty decides alone. With LC_ALL=C and a German LANG
  // the result is '.', and a name that is not installed does not lead on to the next variable.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      name = value;
      break;
    }
  }
  if (name == nullptr) return '.';
  // This makes a separate locale object, which leaves the process locale alone and has to be
  // released with freelocale.
  locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  // The text belongs to the locale object, so it is compared before freelocale.
  char separator = (radix != nullptr && std::strcmp(radix, ",") == 0) ? ',' : '.';
  freelocale(locale);
  return separator;
}

char GetDecimalSeparator() {
  char current = g_decimalSeparator.load();
  if (current != 0) return current;
  // The environment counts only until a value is stored; later changes to the variables have no
  // effect on the setting.
  char fromLocale = LocaleDecimalSeparator();
  // Another thread may have set it meanwhile; its value wins.
  g_decimalSeparator.compare_exchange_strong(current, fromLocale);
  return g_decimalSeparator.load();
}

void SetDecimalSeparator(char separator) {
  // Since only these two characters are stored, the setting can never fall back to 0, the mark for
  // "not yet read".
  if (separator == '.' || separator == ',') g_decimalSeparator.store(separator);
}

// ---- checked Double ----

CBasicDouble Power(CBasicDouble base, CBasicDouble exponent) {
  double x = base.Value();
  double y = exponent.Value();
  // Without this test pow would give NaN and the CBasicDouble constructor would raise 6 instead of
  // 5. (-2)^3 passes and gives -8; (-8)^0.5 raises.
  if (x < 0.0 && !IsWholeNumber(y)) RaiseRuntimeError(kErrorInvalidProcedureCall);
  // pow would give an infinity here, which would surface as overflow rather than division by zero.
  // 0^0 passes and gives 1.
  if (x == 0.0 && y < 0.0) RaiseRuntimeError(kErrorDivisionByZero);
  return CBasicDouble(std::pow(x, y));
}

CBasicDouble SquareRoot(CBasicDouble value) {
  // Tested before the call, because the NaN of a negative root would be reported as overflow.
  if (value.Value() < 0.0) RaiseRuntimeError(kErrorInvalidProcedureCall);
  return CBasicDouble(std::sqrt(value.Value()));
}

CBasicDouble NaturalLog(CBasicDouble value) {
  // Zero is included: its logarithm is minus infinity, which would otherwise raise 6.
  if (value.Value() <= 0.0) RaiseRuntimeError(kErrorInvalidProcedureCall);
  return CBasicDouble(std::log(value.Value()));
}

// The constructor does the range check: exp(710) is infinite and raises 6, exp(-1000) is 0 and
// passes.
CBasicDouble Exponential(CBasicDouble value) { return CBasicDouble(std::exp(value.Value())); }

CBasicDouble Sine(CBasicDouble radians) { return CBasicDouble(std::sin(radians.Value())); }

CBasicDouble Cosine(CBasicDouble radians) { return CBasicDouble(std::cos(radians.Value())); }

CBasicDouble ArcTangent(CBasicDouble value) { return CBasicDouble(std::atan(value.Value())); }

CBasicDouble AbsoluteValue(CBasicDouble value) { return CBasicDouble(std::fabs(value.Value())); }

CBasicDouble RoundToDigits(CBasicDouble value, int digits) {
  if (digits < 0) RaiseRuntimeError(kErrorInvalidProcedureCall);
  // Beyond 22 digits a double has no fraction digits left to round.
  if (digits > 22) return value;
  // 10^0 .. 10^22 are exact doubles, and std::pow gives exactly them: a table instead of a pow
  // call for every rounded value.
  static constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double scale = kPowersOfTen[digits];
  // Kept as a plain double, because a CBasicDouble product would raise overflow before the next
  // test could handle it.
  double scaled = value.Value() * scale;
  // Scaling 1e300 by 1e10 overflows, but a number that large has no fraction digits, so it is
  // already rounded.
  if (!std::isfinite(scaled)) return value;
  // 0.125 to 2 digits scales to 12.5, rounds to the even 12 and gives 0.12.
  return CBasicDouble(RoundHalfToEven(scaled) / scale);
}

// ---- checked Integer ----

CBasicInteger CBasicInteger::FromWhole(int64_t value) {
  // Every arithmetic operator of the class works in 64 bits and narrows through here, so the exact
  // result is tested before it can wrap.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    RaiseRuntimeError(kErrorOverflow);
  }
  return CBasicInteger(static_cast<int16_t>(value));
}

CBasicInteger operator+(CBasicInteger a, CBasicInteger b) {
  return CBasicInteger::FromWhole(int64_t{a.m_value} + b.m_value);
}

CBasicInteger operator-(CBasicInteger a, CBasicInteger b) {
  return CBasicInteger::FromWhole(int64_t{a.m_value} - b.m_value);
}

CBasicInteger operator*(CBasicInteger a, CBasicInteger b) {
  // The largest product, -32768 * -32768 = 1073741824, is far inside 64 bits, so only FromWhole
  // can find an overflow.
  return CBasicInteger::FromWhole(int64_t{a.m_value} * b.m_value);
}

CBasicInteger IntegerDivide(CBasicInteger a, CBasicInteger b) {
  if (b.m_value == 0) RaiseRuntimeError(kErrorDivisionByZero);
  // -7 by 2 gives -3. -32768 by -1 gives 32768, which does not fit and raises 6.
  return CBasicInteger::FromWhole(int64_t{a.m_value} / b.m_value);
}

CBasicInteger Modulo(CBasicInteger a, CBasicInteger b) {
  if (b.m_value == 0) RaiseRuntimeError(kErrorDivisionByZero);
  // -7 Mod 3 gives -1, as the C++ remainder takes the sign of the dividend.
  return CBasicInteger::FromWhole(int64_t{a.m_value} % b.m_value);
}

// Negating -32768 gives 32768 and raises 6.
CBasicInteger CBasicInteger::operator-() const { return FromWhole(-int64_t{m_value}); }

// ---- conversions ----

int16_t ToInteger(double value) {
  double whole = RoundHalfToEven(value);
  // The range applies to the rounded value: 32767.5 becomes 32768 and raises, -32768.5 becomes
  // -32768 and passes. The negated form also catches NaN, which fails both comparisons, before the
  // cast would be undefined.
  if (!(whole >= -32768.0 && whole <= 32767.0)) RaiseRuntimeError(kErrorOverflow);
  return static_cast<int16_t>(whole);
}

int32_t ToLong(double value) {
  double whole = RoundHalfToEven(value);
  // Both bounds are exact doubles, so the comparison loses nothing at the edges; NaN raises here
  // too.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) RaiseRuntimeError(kErrorOverflow);
  return static_cast<int32_t>(whole);
}

double ToDouble(std::string_view text) {
  double value = 0.0;
  HRESULT hr = ParseNumberText(text, GetDecimalSeparator(), value);
  if (FAILED(hr)) RaiseConversionFailure(hr);
  return value;
}

int16_t ToInteger(std::string_view text) { return ToInteger(ToDouble(text)); }

int32_t ToLong(std::string_view text) { return ToLong(ToDouble(text)); }

double ToDouble(const VARIANT& value) {
  // The numbers the list tables hold, decided as the conversion decides them without its copies;
  // a double that is not finite takes the conversion's way to its overflow error.
  switch (value.vt) {
    case VT_R8:
      if (std::isfinite(value.dblVal)) return value.dblVal;
      break;
    case VT_I4:
      return value.lVal;
    case VT_I2:
      return value.iVal;
    default:
      break;
  }
  // Texts, Booleans, Empty, Null and by-reference values come this way. The result is a plain
  // number, so nothing has to be cleared.
  return ConvertForRuntime(value, VT_R8).dblVal;
}

namespace {

// VT_BOOL counts as a number, so True equals -1 in VariantsEqual.
bool IsVariantNumberType(VARTYPE type) {
  return type == VT_I2 || type == VT_I4 || type == VT_R4 || type == VT_R8 || type == VT_BOOL;
}

// Any surrogate counts, properly paired or not; a valid pair merely sends the text down the slower
// converting path.
bool HoldsSurrogateUnit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

// Two texts compare as their UTF-8 forms. Without surrogates that form is one to one, so the
// UTF-16 units decide without converting; a broken surrogate becomes the replacement character,
// so texts with surrogates are compared converted.
bool TextVariantsEqual(const VARIANT& left, const VARIANT& right) {
  const std::u16string_view a = BstrView(left.bstrVal), b = BstrView(right.bstrVal);
  if (a == b) return true;
  // One text with surrogates is enough to need the conversion: a lone 0xD800 and a real U+FFFD
  // differ as units but are equal as UTF-8.
  if (!HoldsSurrogateUnit(a) && !HoldsSurrogateUnit(b)) return false;
  return ToText(left) == ToText(right);
}

}  // namespace

bool VariantsEqual(const VARIANT& left, const VARIANT& right) {
  VARTYPE a = left.vt, b = right.vt;
  // Tested first, so two Nulls are unequal and no Null reaches the conversions below, which would
  // raise 94.
  if (a == VT_NULL || b == VT_NULL) return false;
  if (a == VT_EMPTY && b == VT_EMPTY) return true;
  bool aText = a == VT_BSTR, bText = b == VT_BSTR;
  if (aText && bText) return TextVariantsEqual(left, right);
  if (aText || bText) {
    // Exactly one side is a text here, so this holds only when the other is Empty, which converts
    // to "".
    if ((aText || a == VT_EMPTY) && (bText || b == VT_EMPTY)) return ToText(left) == ToText(right);
    return false;
  }
  if ((IsVariantNumberType(a) || a == VT_EMPTY) && (IsVariantNumberType(b) || b == VT_EMPTY)) {
    // A double holds every 16-bit and 32-bit integer exactly, so 3 as VT_I2 equals 3.0 as VT_R8. A
    // double that is not finite raises overflow instead of comparing.
    return ToDouble(left) == ToDouble(right);
  }
  RaiseRuntimeError(kErrorTypeMismatch);
}

int16_t ToInteger(const VARIANT& value) { return ConvertForRuntime(value, VT_I2).iVal; }

int32_t ToLong(const VARIANT& value) { return ConvertForRuntime(value, VT_I4).lVal; }

bool ToBoolean(const VARIANT& value) { return ConvertForRuntime(value, VT_BOOL).boolVal != VARIANT_FALSE; }

std::string ToText(const VARIANT& value) {
  const VARIANT& resolved = VariantResolved(value);
  if (resolved.vt == VT_BSTR) return BstrToUtf8(resolved.bstrVal);
  VARIANT text = ConvertForRuntime(resolved, VT_BSTR);
  // The UTF-8 copy is made before VariantClear releases the converted BSTR.
  std::string result = BstrToUtf8(text.bstrVal);
  // The converted text is a plain string, which clears without fail.
  (void)VariantClear(&text);
  return result;
}

std::u16string ToUtf16Text(const VARIANT& value) {
  const VARIANT& resolved = VariantResolved(value);
  if (resolved.vt == VT_BSTR) {
    const std::u16string_view text = BstrView(resolved.bstrVal);
    // A text with surrogates falls through to the round trip, so broken ones are replaced just as
    // ToText replaces them.
    if (!HoldsSurrogateUnit(text)) return std::u16string(text);
  }
  return Utf8ToUtf16(ToText(resolved));
}

std::string ToText(double value) { return FormatDoubleText(value, GetDecimalSeparator()); }

std::string ToText(int32_t value) { return std::to_string(value); }

std::string ToText(bool value) { return value ? "True" : "False"; }

bool ToBoolean(std::string_view text) {
  CVariantValue holder = CVariantValue::FromUtf8(text);
  // A holder without a string is taken as a failed allocation, not as a text that is no Boolean.
  if (holder.Type() != VT_BSTR) throw std::bad_alloc();
  return ToBoolean(holder.Get());
}

bool IsNumericText(std::string_view text) {
  double value = 0.0;
  return SUCCEEDED(ParseNumberText(text, GetDecimalSeparator(), value));
}

double ValueOfText(std::string_view text) {
  // Blanks, tabs and line feeds do not count anywhere in the text.
  std::string compact;
  compact.reserve(text.size());
  for (char ch : text) {
    // Dropping them first lets the scan below work on adjacent characters: "1 2 3" reads as 123.
    if (ch != ' ' && ch != '\t' && ch != '\n') compact += ch;
  }
  size_t pos = 0;
  if (compact.size() >= 2 && compact[0] == '&' &&
      (compact[1] == 'H' || compact[1] == 'h' || compact[1] == 'O' || compact[1] == 'o')) {
    const int base = (compact[1] == 'H' || compact[1] == 'h') ? 16 : 8;
    // Summing in a double avoids integer wrap-around: "&HFFFF" is 65535, not -1.
    double value = 0.0;
    for (pos = 2; pos < compact.size(); ++pos) {
      char ch = compact[pos];
      int digit = -1;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      // The first unfit character ends the number: "&O18" gives 1, and "&H" alone gives 0.
      if (digit < 0 || digit >= base) break;
      value = value * base + digit;
    }
    return CheckedRuntimeResult(value);
  }
  // The accepted part is rebuilt for std::from_chars, which takes no leading '+' and no 'D'
  // exponent.
  std::string canonical;
  if (pos < compact.size() && (compact[pos] == '+' || compact[pos] == '-')) {
    if (compact[pos] == '-') canonical += '-';
    ++pos;
  }
  size_t digits = 0;
  bool significant = false;
  long long magnitude = 0;  // decimal position of the first significant digit, for range errors
  for (; pos < compact.size() && compact[pos] >= '0' && compact[pos] <= '9'; ++pos) {
    if (compact[pos] != '0') significant = true;
    // Digits from the first significant one count up: "123" gives 3, "007" gives 1.
    if (significant) ++magnitude;
    canonical += compact[pos];
    ++digits;
  }
  if (pos < compact.size() && compact[pos] == '.') {
    canonical += '.';
    ++pos;
    for (; pos < compact.size() && compact[pos] >= '0' && compact[pos] <= '9'; ++pos) {
      if (compact[pos] != '0') significant = true;
      // Zeros between the point and the first significant digit count down: "0.001" gives -2.
      if (!significant) --magnitude;
      canonical += compact[pos];
      ++digits;
    }
  }
  // A text such as "-", "." or "abc" ends here with 0.
  if (digits == 0) return 0.0;
  // At least one character must follow the letter, which also makes reading the sign position
  // valid; "12E" stays 12.
  if (pos + 1 < compact.size() &&
      (compact[pos] == 'E' || compact[pos] == 'e' || compact[pos] == 'D' || compact[pos] == 'd')) {
    size_t exponentPos = pos + 1;
    bool negative = false;
    if (compact[exponentPos] == '+' || compact[exponentPos] == '-') {
      negative = compact[exponentPos] == '-';
      ++exponentPos;
    }
    long long exponent = 0;
    size_t exponentStart = exponentPos;
    for (; exponentPos < compact.size() && compact[exponentPos] >= '0' && compact[exponentPos] <= '9';
         ++exponentPos) {
      // Growth stops at the limit so a long run of digits cannot overflow the integer, yet the
      // loop still consumes them.
      if (exponent < kMaxNumberTextExponent) exponent = exponent * 10 + (compact[exponentPos] - '0');
    }
    // A sign without digits is no exponent, so "1E+" gives 1.
    if (exponentPos > exponentStart) {
      if (negative) exponent = -exponent;
      magnitude += exponent;
      canonical += 'e';
      canonical += std::to_string(exponent);
    }
  }
  double value = 0.0;
  auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike, so the magnitude decides: "1E400" has 401
    // and raises, "1E-400" has -399 and gives 0.
    if (magnitude > 0) RaiseRuntimeError(kErrorOverflow);
    return 0.0;
  }
  if (result.ec != std::errc()) return 0.0;
  return CheckedRuntimeResult(value);
}
