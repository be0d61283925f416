// NumberText.cpp - number texts and the locale-independent number parser.
//
// Doubles are written with std::to_chars, which follows the "C" rules whatever locale the
// process or the calling thread is in, so the texts never pick up a "," decimal point. The
// parser reads by the "C" rules (ParseDoubleByCRules) for the same reason.
#include "foundation/text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "foundation/text/TextHelpers.h"
#include "platform/text/OwnedLocale.h"

namespace {

constexpr std::array<double, 9> kNumberTextPowersUp = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr std::array<double, 9> kNumberTextPowersDown = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

// The automatic decimals are the index of the first threshold |x| reaches; below the last one
// eight decimals. The second threshold is 2.0: values from 1 to 2 keep two decimals.
constexpr std::array<double, 8> kNumberTextAutoThresholds = {10.0, 2.0, 0.01, 0.001, 1e-4, 1e-5, 1e-6, 1e-7};

// The parser reads no more than this many characters after the skipped leading part; a double
// carries about 17 significant digits, so the rest cannot change the result meaningfully.
constexpr int kNumberTextParseWidth = 25;

int AutomaticDecimalsFor(double x) {
  const double magnitude = std::fabs(x);
  for (size_t i = 0; i < kNumberTextAutoThresholds.size(); ++i) {
    if (magnitude >= kNumberTextAutoThresholds[i]) return static_cast<int>(i);
  }
  return static_cast<int>(kNumberTextAutoThresholds.size());
}

bool IsNumberTextLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool IsNumberTextSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// True when the text holds a digit from 1 to 9: only then may a "-" stand in front of it.
bool HasNonZeroNumberTextDigit(const CString& text) { return text.FindOneOf("123456789") >= 0; }

}  // namespace

CString IntToText(int n, bool emptyForZero) {
  if (n == 0 && emptyForZero) return CString();
  CString text;
  text.Format("%d", n);
  return text;
}

CString LongToText(int32_t n, bool emptyForZero) {
  if (n == 0 && emptyForZero) return CString();
  CString text;
  text.Format("%ld", static_cast<long>(n));
  return text;
}

CString DoubleToText(double x) {
  if (x == 0) return CString();
  // The longest fixed text of a double: 309 integer digits, sign, point and six decimals.
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return CString();
  CString text(buffer.data(), static_cast<int>(result.ptr - buffer.data()));
  StripTrailingZeros(text);
  return text;
}

CString FormatNumberText(double value, int decimals, bool groupThousands, char decimalSeparator,
                         char thousandsSeparator, bool emptyForZero, bool padWithZeros) {
  if (decimals > kMaxFormatDecimals) decimals = kMaxFormatDecimals;
  if (decimals >= 0) value = RoundToDecimals(decimals, value);
  if (value == 0 && emptyForZero) return CString();
  const bool negative = value < 0;
  if (negative) value = -value;

  CString text = value == 0 ? CString("0") : DoubleToText(value);
  int point = text.Find('.');
  const int split = point >= 0 ? point : text.GetLength();
  if (decimals != 0) {
    const bool pad = padWithZeros && decimals > 0;
    if (point < 0) {
      if (pad) text += decimalSeparator + ZeroString(decimals);
    } else {
      text.SetAt(point, decimalSeparator);
      const int fractionDigits = text.GetLength() - point - 1;
      if (pad && fractionDigits < decimals) text += ZeroString(decimals - fractionDigits);
    }
  }
  if (groupThousands) {
    // From the right, so the positions still to come stay valid.
    for (int position = split - 3; position > 0; position -= 3) text.Insert(position, thousandsSeparator);
  }
  if (text.GetAt(0) == decimalSeparator) text.Insert(0, '0');
  if (negative && HasNonZeroNumberTextDigit(text)) text.Insert(0, '-');
  return text;
}

double RoundToDecimals(int digits, double x) {
  const int decimals = digits == kAutomaticDecimals ? AutomaticDecimalsFor(x) : digits;
  const double factor = Pow10(decimals);
  const double scaled = factor * std::fabs(x);
  if (!std::isfinite(scaled) || factor == 0) return x;
  const double whole = std::floor(scaled);
  const double magnitude = scaled - whole >= 0.5 ? whole + 1 : whole;
  if (magnitude == 0) return 0.0;
  const double rounded = magnitude / factor;
  return x < 0 ? -rounded : rounded;
}

double Pow10(int n) {
  constexpr int tableLast = static_cast<int>(kNumberTextPowersUp.size()) - 1;
  if (n >= 0 && n <= tableLast) return kNumberTextPowersUp[static_cast<size_t>(n)];
  if (n < 0 && n >= -tableLast) return kNumberTextPowersDown[static_cast<size_t>(-n)];
  // The magnitude as unsigned, so that the most negative int has one too.
  unsigned int exponent = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  double result = 1.0;
  for (double base = 10.0; exponent != 0; exponent >>= 1, base *= base) {
    if (exponent & 1u) result *= base;
  }
  return n < 0 ? 1.0 / result : result;
}

int CompareWithTolerance(int digits, double a, double b) {
  if (std::fabs(a - b) < Pow10(-digits)) return 0;
  return a < b ? -1 : 1;
}

double StrToDouble(const char* text) {
  if (text == nullptr || *text == '\0' || IsNumberTextLetter(*text)) return 0;
  while (IsNumberTextSpace(*text)) ++text;
  while (text[0] == '0' && text[1] == '0') ++text;

  char window[kNumberTextParseWidth + 1] = {};
  bool commaSeen = false;
  for (int i = 0; i < kNumberTextParseWidth && text[i] != '\0'; ++i) {
    char ch = text[i];
    if (ch == ',' && !commaSeen) {
      ch = '.';
      commaSeen = true;
    }
    window[i] = ch;
  }
  return ParseDoubleByCRules(window);
}
