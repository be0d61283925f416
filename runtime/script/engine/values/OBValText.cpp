// OBValText.cpp - number texts and number reading, UTF-8 and UTF-16, case, URI and XML
// encodings, printf-style texts and appending for script values.
//
// Numbers never go through the process locale: doubles are written with std::to_chars and
// read with std::from_chars (strtod_l with the "C" locale object only for results out of
// range), and Format runs vsnprintf with the "C" locale selected for the calling thread alone.
// The platform whose texts scripts expect prints at least three exponent digits ("1e+021"), so
// every exponent written here is widened to three digits.
#include "script/engine/values/OBValText.h"

#include "script/engine/values/OBVal.h"

#include <locale.h>
#include <stdlib.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Unicode.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// The first work buffer of Format; it grows to the reported size when the text is longer.
constexpr size_t kObtFormatBuffer = 8192;
// Append reserves ahead only for texts longer than this, and then at least kObtMinReserve bytes,
// in steps of kObtReserveStep.
constexpr size_t kObtReserveThreshold = 64;
constexpr size_t kObtMinReserve = 512;
constexpr size_t kObtReserveStep = 64;

std::atomic<int> g_obtStringGrowthPercent{110};

bool ObtIsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool ObtIsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The value of a digit in radix 36, or 99 for any other character.
int ObtDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  return 99;
}

// Widens the exponent of a printf-style number text to at least three digits: 1e+21 becomes
// 1e+021, 1.5e-07 becomes 1.5e-007. Texts without an exponent stay as they are.
void ObtWidenExponent(std::string& text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return;
  size_t digits = e + 1;
  if (text[digits] == '+' || text[digits] == '-') ++digits;
  const size_t count = text.size() - digits;
  if (count < 3) text.insert(digits, 3 - count, '0');
}

// A double by to_chars in one of the printf forms with precision digits, exponent widened;
// the empty text for more than kMaxNumberTextDigits digits.
void ObtWriteDouble(double value, std::chars_format form, int digits, CLunexString& out) {
  out.clear();
  if (digits > kMaxNumberTextDigits) return;
  const int precision = std::max(digits, 0);
  // The longest text: a sign, 309 integer digits, the point, the digits and an exponent. Number
  // texts are frequent, so the usual precisions stay on the stack.
  const size_t capacity = static_cast<size_t>(precision) + 340;
  char small[1024];
  std::string large(capacity > sizeof small ? capacity : 0, '\0');
  char* buffer = capacity > sizeof small ? large.data() : small;
  const auto written = std::to_chars(buffer, buffer + capacity, value, form, precision);
  std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
  ObtWidenExponent(text);
  out.assign(text);
}

// The decimal number at the start of text in the "C" syntax (sign, digits, point, digits,
// exponent e E d D with sign and digits); commaAt, when not npos, is a position whose ","
// counts as the point. Returns the length read, 0 when it is no number.
size_t ObtScanDecimal(const std::string& text, size_t commaAt) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  while (i < n && ObtIsDigit(text[i])) {
    ++i;
    ++mantissaDigits;
  }
  if (i < n && (text[i] == '.' || (text[i] == ',' && i == commaAt))) {
    ++i;
    while (i < n && ObtIsDigit(text[i])) {
      ++i;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && ObtIsDigit(text[j])) {
      while (j < n && ObtIsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// The double of a scanned decimal text (its own syntax checked by ObtScanDecimal).
double ObtDecimalValue(const std::string& scanned) {
  std::string normal;
  normal.reserve(scanned.size());
  for (const char ch : scanned) {
    if (ch == '+') continue;  // only a leading sign of the mantissa or the exponent
    if (ch == 'd' || ch == 'D') {
      normal.push_back('e');
    } else if (ch == ',') {
      normal.push_back('.');
    } else {
      normal.push_back(ch);
    }
  }
  double value = 0.0;
  const auto read = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    // Overflow and underflow: the infinity or zero that strtod gives.
    locale_t cLocale = GetCLocale();
    if (cLocale != nullptr) return strtod_l(normal.c_str(), nullptr, cLocale);
  }
  return value;
}

// Selects the "C" locale for the calling thread only, for as long as it lives.
class CObtThreadCLocale {
public:
  CObtThreadCLocale() {
    locale_t cLocale = GetCLocale();
    if (cLocale != nullptr) m_previous = uselocale(cLocale);
  }
  ~CObtThreadCLocale() {
    if (m_previous != nullptr) uselocale(m_previous);
  }
  CObtThreadCLocale(const CObtThreadCLocale&) = delete;
  CObtThreadCLocale& operator=(const CObtThreadCLocale&) = delete;

private:
  locale_t m_previous = nullptr;
};

bool ObtIsContinuation(unsigned char ch) { return (ch & 0xC0) == 0x80; }

unsigned char ObtByteAt(const CLunexString& text, int position) {
  return position >= 0 && position < static_cast<int>(text.size())
             ? static_cast<unsigned char>(text[static_cast<size_t>(position)])
             : 0;
}

// Maps every character of a UTF-8 text through mapUnit; characters the mapping leaves alone,
// and four-byte sequences (which the 16-bit walk cannot represent), keep their bytes.
template <class MapUnit>
void ObtMapUtf8(CLunexString& text, MapUnit mapUnit) {
  CLunexString result;
  result.reserve(text.size());
  int position = 0;
  const int length = static_cast<int>(text.size());
  while (position >= 0 && position < length) {
    const int start = position;
    if (ObtByteAt(text, start) >= 0xF0) {
      int end = start + 1;
      while (end < length && end < start + 4 && ObtIsContinuation(ObtByteAt(text, end))) ++end;
      result.append(text, static_cast<size_t>(start), static_cast<size_t>(end - start));
      position = end;
      continue;
    }
    const uint16_t unit = NextCharUtf8(text, position);
    const int end = position < 0 ? length : position;
    const wint_t mapped = mapUnit(static_cast<wint_t>(unit));
    if (mapped == unit || mapped > 0xFFFF || mapped == 0) {
      result.append(text, static_cast<size_t>(start), static_cast<size_t>(end - start));
    } else {
      AppendUtf16Unit(result, static_cast<uint16_t>(mapped));
    }
  }
  text.swap(result);
}

// A UTF-8 text as wide characters (code points), each lowered in the locale.
std::wstring ObtLoweredWide(const CLunexString& text, locale_t locale) {
  std::u16string units;
  OBVal::Utf8ToUtf16(text, units);
  std::wstring wide;
  wide.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t cp = units[i];
    if (IsHighSurrogate(cp) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
      cp = CombineSurrogates(cp, units[++i]);
    wide.push_back(static_cast<wchar_t>(towlower_l(static_cast<wint_t>(cp), locale)));
  }
  return wide;
}

bool ObtInUriSet(unsigned char ch, bool component) {
  if (ObtIsLetter(static_cast<char>(ch)) || ObtIsDigit(static_cast<char>(ch))) return true;
  if (ch == 0) return false;
  return std::strchr(component ? "!'()*-._~" : "!#$&'()*+,-./:;=?@_~", ch) != nullptr;
}

int ObtHexValue(char ch) {
  const int value = ObtDigitValue(ch);
  return value < 16 ? value : -1;
}

}  // namespace

// ---- String growth ---------------------------------------------------------------------------

int GetStringGrowthPercent() { return g_obtStringGrowthPercent.load(std::memory_order_relaxed); }

void ApplyStringReserveSetting(int setting) {
  if (setting < 1) return;
  const long long factor = 100LL + setting;
  g_obtStringGrowthPercent.store(factor > 500 ? 100 : static_cast<int>(factor), std::memory_order_relaxed);
}

// ---- Number texts ----------------------------------------------------------------------------

void OBVal::WriteNumberText(double value, CLunexString& out) {
  if ((GetLanguageMode() & kModeEcma) != 0) {
    if (std::isnan(value)) {
      out.assign("NaN");
      return;
    }
    // Both infinities have the one name: the text does not carry the sign, the value does
    // (x < 0 still tells a negative infinity).
    if (std::isinf(value)) {
      out.assign("Infinity");
      return;
    }
  }
  ObtWriteDouble(value, std::chars_format::general, 15, out);
}

bool WriteIntegerText(int32_t value, int radix, CLunexString& out) {
  out.clear();
  if (radix < 2 || radix > 36) return false;
  if (value == 0) {
    out.assign("0");
    return true;
  }
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[33];
  int count = 0;
  while (magnitude != 0) {
    digits[count++] = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<uint32_t>(radix)];
    magnitude /= static_cast<uint32_t>(radix);
  }
  if (value < 0) out.push_back('-');
  while (count > 0) out.push_back(digits[--count]);
  return true;
}

bool WriteRomanText(int32_t value, CLunexString& out) {
  // Rows: the digit 1 to 9; columns: thousands, hundreds, tens, ones.
  static constexpr const char* kRoman[9][4] = {
      {"M", "C", "X", "I"},      {"MM", "CC", "XX", "II"},     {"MMM", "CCC", "XXX", "III"},
      {"", "CD", "XL", "IV"},    {"", "D", "L", "V"},          {"", "DC", "LX", "VI"},
      {"", "DCC", "LXX", "VII"}, {"", "DCCC", "LXXX", "VIII"}, {"", "CM", "XC", "IX"}};
  out.assign(value < 0 ? "-" : "");
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  if (magnitude > 3998) return false;
  uint32_t power = 1000;
  for (int place = 0; place < 4; ++place, power /= 10) {
    const uint32_t digit = magnitude / power;
    magnitude %= power;
    if (digit > 0) out.append(kRoman[digit - 1][place]);
  }
  return true;
}

int32_t ReadRomanText(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  if (*p != '\0' && !ObtIsLetter(*p)) ++p;
  long long previous = 1000;
  long long sum = 0;
  for (; *p != '\0'; ++p) {
    long long v = 0;
    switch (*p) {
      case 'I':
        v = 1;
        break;
      case 'V':
        v = 5;
        break;
      case 'X':
        v = 10;
        break;
      case 'L':
        v = 50;
        break;
      case 'C':
        v = 100;
        break;
      case 'D':
        v = 500;
        break;
      case 'M':
        v = 1000;
        break;
      default:
        v = 0;
        break;
    }
    sum += previous < v ? v - 2 * previous : v;
    previous = v;
    // A text long enough to leave the 32-bit range is nonsense; it saturates.
    sum = std::clamp<long long>(sum, INT32_MIN, INT32_MAX);
  }
  if (text[0] == '-') sum = -sum;
  return static_cast<int32_t>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

bool OBVal::ParseNumber(const char* text, double& result, bool strict, bool comma, int* consumed) {
  if (text == nullptr) return false;
  const char* start = text;
  while (IsAsciiSpace(*start)) ++start;
  size_t windowLength = 0;
  while (windowLength < kNumberReadWindow && start[windowLength] != '\0') ++windowLength;
  std::string window(start, windowLength);

  size_t used = 0;
  double value = 0.0;
  if (windowLength >= 2 && ObtIsDigit(window[0]) && (window[1] == 'x' || window[1] == 'X')) {
    // strtoul in base 16 on a 32-bit unsigned long: "0x" is a prefix only before a digit.
    size_t i = (window[0] == '0' && windowLength > 2 && ObtHexValue(window[2]) >= 0) ? 2 : 0;
    uint64_t number = 0;
    while (i < windowLength && ObtHexValue(window[i]) >= 0) {
      number = std::min<uint64_t>(number * 16 + static_cast<uint64_t>(ObtHexValue(window[i])), 0xFFFFFFFFull);
      ++i;
    }
    used = i;
    value = static_cast<double>(number);
  } else {
    used = ObtScanDecimal(window, std::string::npos);
    if (comma && used < windowLength && window[used] == ',') {
      used = ObtScanDecimal(window, used);
    }
    if (used > 0) value = ObtDecimalValue(window.substr(0, used));
  }
  if (used == 0) return false;
  if (strict) {
    for (const char* rest = start + used; *rest != '\0'; ++rest) {
      if (!IsAsciiSpace(*rest)) return false;
    }
  }
  result = value;
  if (consumed != nullptr) *consumed = static_cast<int>((start - text) + static_cast<ptrdiff_t>(used));
  return true;
}

double ReadRadixNumber(const char* text, int radix) {
  if (text == nullptr) return 0.0;
  while (IsAsciiSpace(*text)) ++text;
  if (*text == '\0' || radix < 2 || radix > 36) return 0.0;
  size_t length = 0;
  while (length < kRadixReadWindow && text[length] != '\0') ++length;
  size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (radix == 16 && i + 2 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      ObtHexValue(text[i + 2]) >= 0) {
    i += 2;
  }
  // Accumulated as a magnitude and saturated one past INT32_MAX, so both limits are reached.
  long long magnitude = 0;
  while (i < length && ObtDigitValue(text[i]) < radix) {
    magnitude = std::min<long long>(magnitude * radix + ObtDigitValue(text[i]), 2147483648LL);
    ++i;
  }
  const long long value = negative ? -magnitude : std::min<long long>(magnitude, INT32_MAX);
  return static_cast<double>(value);
}

void ReadNumberLiteral(const char* text, OBVal& out, int& consumed) {
  double number = 0.0;
  int used = 0;
  if (!OBVal::ParseNumber(text, number, false, false, &used)) {
    consumed = 0;
    out.SetNaN();
    return;
  }
  consumed = used;
  int integer = 0;
  if (OBVal::DoubleToIntExact(number, integer)) {
    out.SetInt(integer);
  } else {
    out.SetDouble(number);
  }
}

void WriteFixedText(const OBVal& value, int digits, CLunexString& out) {
  const double number = value.GetDouble();
  if ((GetLanguageMode() & kModeEcma) != 0 && OBVal::SpecialNumberClass(value) != OBVal::kNotSpecial) {
    OBVal::WriteNumberText(number, out);
    return;
  }
  ObtWriteDouble(number, std::chars_format::fixed, digits, out);
}

void WriteExponentialText(const OBVal& value, int digits, CLunexString& out) {
  const double number = value.GetDouble();
  if ((GetLanguageMode() & kModeEcma) != 0 && OBVal::SpecialNumberClass(value) != OBVal::kNotSpecial) {
    OBVal::WriteNumberText(number, out);
    return;
  }
  ObtWriteDouble(number, std::chars_format::scientific, digits == 0 ? 8 : digits, out);
  // Leading zeros of a non-zero exponent go: 1.50000000e+005 becomes 1.50000000e+5.
  if (out.size() < 6) return;
  const size_t e = out.find('e', out.size() - 6);
  if (e == std::string::npos || e + 2 >= out.size()) return;
  if ((out[e + 1] != '+' && out[e + 1] != '-') || out[e + 2] != '0') return;
  size_t firstNonZero = e + 2;
  while (firstNonZero < out.size() && out[firstNonZero] == '0') ++firstNonZero;
  if (firstNonZero < out.size()) out.erase(e + 2, firstNonZero - (e + 2));
}

void WritePrecisionText(const OBVal& value, int digits, CLunexString& out) {
  const double number = value.GetDouble();
  if ((GetLanguageMode() & kModeEcma) != 0 && OBVal::SpecialNumberClass(value) != OBVal::kNotSpecial) {
    OBVal::WriteNumberText(number, out);
    return;
  }
  ObtWriteDouble(number, std::chars_format::general, digits, out);
}

// ---- UTF-16 and UTF-8 ------------------------------------------------------------------------

void OBVal::Utf16ToUtf8(const char16_t* text, int count, CLunexString& out) {
  out.clear();
  if (text == nullptr) return;
  size_t units = 0;
  while ((count < 0 || units < static_cast<size_t>(count)) && text[units] != 0) ++units;
  out = Utf16ToUtf8Unchecked(std::u16string_view(text, units));
}

void OBVal::Utf8ToUtf16(const CLunexString& text, std::u16string& out) {
  out =
      Utf8ToUtf16Unchecked(std::string_view(text.c_str(), std::min(text.size(), std::strlen(text.c_str()))));
}

// ---- Walking by characters -------------------------------------------------------------------

uint16_t NextCharUtf8(const CLunexString& text, int& position) {
  const int length = static_cast<int>(text.size());
  if (position < 0 || position >= length) {
    position = -1;
    return 0;
  }
  const uint32_t lead = ObtByteAt(text, position);
  const uint32_t b1 = ObtByteAt(text, position + 1);
  const uint32_t b2 = ObtByteAt(text, position + 2);
  if (lead >= 0xE0 && b1 != 0 && b2 != 0) {
    position += 3;
    return static_cast<uint16_t>(lead * 4096 + (b1 & 0x3F) * 64 + (b2 & 0x3F));
  }
  if ((lead & 0xE0) == 0xC0 && b1 != 0) {
    position += 2;
    return static_cast<uint16_t>((lead & 0x1F) * 64 + (b1 & 0x3F));
  }
  position += 1;
  return static_cast<uint16_t>(lead);
}

uint16_t PreviousCharUtf8(const CLunexString& text, int& position) {
  const int length = static_cast<int>(text.size());
  if (position > length) position = length;
  if (position <= 0) {
    position = -1;
    return 0;
  }
  const unsigned char last = ObtByteAt(text, position - 1);
  int start = position - 1;
  if (ObtIsContinuation(last)) {
    if (position >= 3 && ObtIsContinuation(ObtByteAt(text, position - 2)) &&
        ObtByteAt(text, position - 3) >= 0xE0) {
      start = position - 3;
    } else if (position >= 2 && (ObtByteAt(text, position - 2) & 0xE0) == 0xC0) {
      start = position - 2;
    }
  }
  int walk = start;
  const uint16_t unit = NextCharUtf8(text, walk);
  position = start;
  return unit;
}

int Utf8OffsetOfChars(const CLunexString& text, int start, int count, bool forward) {
  if (count < 0) return -1;
  const int length = static_cast<int>(text.size());
  int position = start == -2 ? length : std::clamp(start, 0, length);
  for (int n = 0; n < count; ++n) {
    if (forward) {
      if (position >= length) return -1;
      // Only the move of position is wanted.
      (void)NextCharUtf8(text, position);
    } else {
      if (position <= 0) return 0;
      (void)PreviousCharUtf8(text, position);
    }
  }
  return position;
}

int Utf8CharIndexOfOffset(const CLunexString& text, int offset) {
  if (offset < 0) return -1;
  int position = 0;
  int index = 0;
  while (position >= 0 && position < offset && position < static_cast<int>(text.size())) {
    // Only the move of position is wanted.
    (void)NextCharUtf8(text, position);
    ++index;
  }
  return index;
}

int Utf8CharCount(const CLunexString& text) {
  int position = 0;
  int count = 0;
  while (position >= 0 && position < static_cast<int>(text.size())) {
    // Only the move of position is wanted.
    (void)NextCharUtf8(text, position);
    ++count;
  }
  return count;
}

void AppendUtf16Unit(CLunexString& text, uint16_t unit) {
  if (unit != 0) AppendCodePointUtf8(text, unit);
}

// ---- Case ------------------------------------------------------------------------------------

void ToUpperBytes(CLunexString& text) {
  for (char& ch : text) ch = ToUpperAscii(ch);
}

void ToLowerBytes(CLunexString& text) {
  for (char& ch : text) ch = ToLowerAscii(ch);
}

void ToUpperLocale(CLunexString& text) {
  locale_t locale = GetUserLocale();
  if (locale == nullptr) return ToUpperBytes(text);
  for (char& ch : text) ch = static_cast<char>(toupper_l(static_cast<unsigned char>(ch), locale));
}

void ToLowerLocale(CLunexString& text) {
  locale_t locale = GetUserLocale();
  if (locale == nullptr) return ToLowerBytes(text);
  for (char& ch : text) ch = static_cast<char>(tolower_l(static_cast<unsigned char>(ch), locale));
}

void ToUpperUtf8(CLunexString& text) {
  locale_t locale = GetUserLocale();
  if (locale == nullptr) return ToUpperBytes(text);
  ObtMapUtf8(text, [locale](wint_t unit) { return towupper_l(unit, locale); });
}

void ToLowerUtf8(CLunexString& text) {
  locale_t locale = GetUserLocale();
  if (locale == nullptr) return ToLowerBytes(text);
  ObtMapUtf8(text, [locale](wint_t unit) { return towlower_l(unit, locale); });
}

int CompareNoCaseUtf8(const CLunexString& a, const CLunexString& b) {
  locale_t locale = GetUserLocale();
  const auto lower = [locale](uint16_t unit) -> int {
    if (locale != nullptr) return static_cast<int>(towlower_l(unit, locale));
    return unit < 0x80 ? ToLowerAscii(static_cast<char>(unit)) : unit;
  };
  int pa = 0;
  int pb = 0;
  for (;;) {
    const int ca = pa < 0 ? 0 : lower(NextCharUtf8(a, pa));
    const int cb = pb < 0 ? 0 : lower(NextCharUtf8(b, pb));
    if (ca != cb) return ca - cb;
    if (pa < 0 && pb < 0) return 0;
  }
}

int LocaleCompare(const CLunexString& a, const CLunexString& b) {
  locale_t locale = GetUserLocale();
  if (locale == nullptr) {
    const int diff = CompareNoCaseAscii(a.c_str(), b.c_str());
    return (diff > 0) - (diff < 0);
  }
  const std::wstring left = ObtLoweredWide(a, locale);
  const std::wstring right = ObtLoweredWide(b, locale);
  const int order = wcscoll_l(left.c_str(), right.c_str(), locale);
  return (order > 0) - (order < 0);
}

// ---- Encodings -------------------------------------------------------------------------------

void UriEncode(const CLunexString& text, bool component, CLunexString& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  CLunexString result;
  result.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ObtInUriSet(byte, component)) {
      result.push_back(ch);
    } else {
      result.push_back('%');
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 0x0F]);
    }
  }
  out.swap(result);
}

void UriDecode(const CLunexString& text, CLunexString& out) {
  CLunexString result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result.push_back(text[i]);
      continue;
    }
    int byte = 0;
    size_t digits = 0;
    while (digits < 2 && i + 1 + digits < text.size() && ObtHexValue(text[i + 1 + digits]) >= 0) {
      byte = byte * 16 + ObtHexValue(text[i + 1 + digits]);
      ++digits;
    }
    if (digits == 0) {
      result.push_back('%');
      continue;
    }
    result.push_back(static_cast<char>(byte));
    i += digits;
  }
  out.swap(result);
}

void XmlEscape(const CLunexString& text, CLunexString& out) {
  CLunexString result;
  result.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        result.append("&amp;");
        break;
      case '"':
        result.append("&quot;");
        break;
      case '<':
        result.append("&lt;");
        break;
      case '>':
        result.append("&gt;");
        break;
      default:
        result.push_back(ch);
        break;
    }
  }
  out.swap(result);
}

bool CharCodeConvert(const CLunexString& text, const char* format, int threshold, CLunexString& out,
                     int& replaced) {
  replaced = 0;
  if (format == nullptr || !IsSafeFormat(format, {EFormatArgKind::Int})) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: charCodeConvert: format refused (one integer conversion expected): "
        << (format != nullptr ? format : "") << "]\n";
    out = text;
    return false;
  }
  std::u16string units;
  OBVal::Utf8ToUtf16(text, units);
  std::u16string result;
  result.reserve(units.size());
  // The formatted code of one unit may be as long as the format plus 32 characters.
  std::vector<char> field(std::strlen(format) + 33);
  std::u16string fieldUnits;
  for (const char16_t unit : units) {
    if (static_cast<int>(unit) < threshold) {
      result.push_back(unit);
      continue;
    }
    ++replaced;
    const int written = std::snprintf(field.data(), field.size(), format, static_cast<int>(unit));
    if (written <= 0 || static_cast<size_t>(written) >= field.size()) continue;
    OBVal::Utf8ToUtf16(CLunexString(field.data(), static_cast<size_t>(written)), fieldUnits);
    result.append(fieldUnits);
  }
  OBVal::Utf16ToUtf8(result.data(), static_cast<int>(result.size()), out);
  return true;
}

// ---- Appending, formatting, replacing --------------------------------------------------------

void OBVal::Append(const CLunexString& text) {
  if (m_text == nullptr || m_text->empty()) {
    if (&text != m_text) TextObject().assign(text);
    return;
  }
  const size_t length = m_text->size() + text.size();
  if (length > kObtReserveThreshold && length > m_text->capacity()) {
    const size_t growth = length * static_cast<size_t>(GetStringGrowthPercent()) / 100;
    size_t reserve = std::max(kObtMinReserve, growth);
    reserve = (reserve + kObtReserveStep - 1) / kObtReserveStep * kObtReserveStep;
    // A fresh string gets exactly the reservation (reserve on a full one may double instead).
    CLunexString grown;
    grown.reserve(reserve);
    grown.append(*m_text);
    grown.append(text);
    m_text->swap(grown);
    return;
  }
  if (&text == m_text) {
    const CLunexString copy(text);
    m_text->append(copy);
  } else {
    m_text->append(text);
  }
}

void OBVal::Append(const char* text, int length) {
  if (text == nullptr) return;
  const size_t count = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  Append(CLunexString(text, count));
}

bool OBVal::Format(const char* format, ...) {
  // Formatted into a work buffer first: the arguments may point into this value's own text.
  std::vector<char> buffer(kObtFormatBuffer);
  int written = -1;
  while (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    {
      CObtThreadCLocale cRules;
      written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    }
    va_end(arguments);
    if (written < 0 || static_cast<size_t>(written) < buffer.size()) break;
    buffer.resize(std::max(buffer.size() * 4, static_cast<size_t>(written) + 1));
  }
  Reset(false);
  m_type = kTypeString;
  if (format == nullptr || written < 0) return false;
  TextObject().assign(buffer.data(), static_cast<size_t>(written));
  return true;
}

void OBVal::ReplaceAll(const CLunexString& search, const CLunexString& replacement) {
  if (!IsString()) MakeText(true);
  if (m_text == nullptr || m_text->empty() || search.empty()) return;
  // Copies, in case either text is this value's own.
  const CLunexString pattern(search);
  const CLunexString insert(replacement);
  size_t found = m_text->find(pattern);
  if (found == std::string::npos) return;
  CLunexString result;
  size_t from = 0;
  while (found != std::string::npos) {
    result.append(*m_text, from, found - from);
    result.append(insert);
    from = found + pattern.size();
    found = m_text->find(pattern, from);
  }
  result.append(*m_text, from, std::string::npos);
  m_text->swap(result);
  // The number views cached from the old text no longer hold.
  m_type &= ~(kDoubleView | kIntView);
}

// ---- Trims and keys --------------------------------------------------------------------------

namespace {

// Without a pattern the ASCII blanks go, the rule of the built-in trims too (one rule for
// trimLeft and trimleft alike); bytes from 0x80 up are never blanks, so UTF-8 is never cut.
void ObtTrimValue(OBVal& value, const char* pattern, bool left) {
  CLunexString text = value.GetString();
  if (pattern == nullptr || pattern[0] == '\0') {
    const std::string_view kept = left ? TrimLeftView(text) : TrimRightView(text);
    text = CLunexString(kept.data(), kept.size());
  } else if (left) {
    text.TrimLeft(pattern);
  } else {
    text.TrimRight(pattern);
  }
  value.SetString(text);
}

}  // namespace

void TrimValueLeft(OBVal& value, const char* pattern) { ObtTrimValue(value, pattern, true); }

void TrimValueRight(OBVal& value, const char* pattern) { ObtTrimValue(value, pattern, false); }

CLunexString JoinKeys(const OBVal& first, const OBVal& second) { return JoinKey(first.GetString(), second); }

CLunexString JoinKey(const CLunexString& key, const OBVal& value) {
  const CLunexString& text = value.GetString();
  if (key.empty()) return text;
  if (text.empty()) return key;
  CLunexString joined(key);
  joined.push_back('.');
  joined.append(text);
  return joined;
}

// ---- Log text --------------------------------------------------------------------------------

void WriteValueForLog(std::ostream& stream, const OBVal& value) {
  switch (value.GetKind()) {
    case OBVal::kKindUndefined:
      stream << "undefined";
      return;
    case OBVal::kKindNull:
      stream << "null";
      return;
    case OBVal::kKindBoolean:
      stream << (value.ToBool() ? 1 : 0);
      return;
    case OBVal::kKindString:
    case OBVal::kKindNumber:
      stream << value.GetString();
      return;
    default:
      break;
  }
  if (!value.IsObjectOrFunction()) return;
  if (value.HasFunction()) {
    stream << " (function)";
  } else if (value.IsObject()) {
    stream << KeyName(value.GetClassKey()) << " (object)";
  }
}

}  // namespace QNB
