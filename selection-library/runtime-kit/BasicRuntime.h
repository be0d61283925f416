// BasicRuntime.h - the basic-runtime semantics the selection library's code relies on.
//
// The selection library's rules are written for a runtime in which arithmetic is checked and
// every fault is a numbered run-time error: a double operation that overflows, divides by zero
// or has no result, and 16-bit Integer arithmetic that leaves -32768..32767, stop the calculation
// with an error that handlers further up catch, re-raise with their own number, source and
// description, or skip ("resume next"). This kit gives that behaviour to C++:
//
//   - Errors are thrown as CBasicError and travel up through the library's own code. They never
//     leave the library: every COM method of the selection classes runs its body through
//     RunComMethod, which catches everything, stores source and description as the thread's
//     error information (platform ErrorInfo.h) and returns the error's HRESULT.
//   - Error numbers are those of the runtime's Err.Number: a run-time error is its small number
//     n (5, 6, 9, 11, 13, 91, 94, 457; a client sees 0x800A0000 + n), an object-defined error is
//     kObjectErrorBase + n (0x80040000 + n, seen as it is), a failed HRESULT of a called object
//     keeps its value (0x800A00nn is taken back to nn, as the runtime does).
//   - CBasicDouble and CBasicInteger are the checked Double and Integer; the conversions follow
//     the runtime's CInt/CLng/CDbl/CStr/CBool/Val, with halves rounded to even.
//   - Number texts use the decimal separator setting (SetDecimalSeparator); its default is the
//     separator of the user's LC_NUMERIC locale (from LC_ALL, LC_NUMERIC, LANG in that order),
//     "." when that locale is not installed. The process locale is never changed.
// Keyed collections are in BasicCollection.h.
#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/Variant.h"

#include <cmath>
#include <compare>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

// ---- errors ----

// The run-time error numbers the library's rules name.
inline constexpr int32_t kErrorInvalidProcedureCall = 5;
inline constexpr int32_t kErrorOverflow = 6;
inline constexpr int32_t kErrorSubscriptOutOfRange = 9;
inline constexpr int32_t kErrorDivisionByZero = 11;
inline constexpr int32_t kErrorTypeMismatch = 13;
inline constexpr int32_t kErrorObjectNotSet = 91;
inline constexpr int32_t kErrorInvalidUseOfNull = 94;
inline constexpr int32_t kErrorDuplicateKey = 457;

// The HRESULT a client sees for an error number, and the error number of an HRESULT.
constexpr HRESULT HResultOfErrorNumber(int32_t number) {
  if (number < 0) return number;
  return kRuntimeErrorBase + (number & 0xFFFF);
}
constexpr int32_t ErrorNumberOfHResult(HRESULT hr) {
  if ((static_cast<uint32_t>(hr) & 0xFFFF0000u) == static_cast<uint32_t>(kRuntimeErrorBase))
    return hr & 0xFFFF;
  return hr;
}

// The runtime's own text of a run-time error number ("Overflow", "Type mismatch", ...);
// "Application-defined or object-defined error" for any other number.
std::string RuntimeErrorDescription(int32_t number);

// One raised error: the Err object of the runtime while the error travels.
class CBasicError final : public std::exception {
public:
  CBasicError(int32_t number, std::string source, std::string description)
      : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {}

  int32_t Number() const { return m_number; }
  HRESULT ToHResult() const { return HResultOfErrorNumber(m_number); }
  const std::string& Source() const { return m_source; }
  const std::string& Description() const { return m_description; }
  const char* what() const noexcept override { return m_description.c_str(); }

private:
  int32_t m_number;
  std::string m_source;
  std::string m_description;
};

// Raises run-time error n with the runtime's description and an empty source.
[[noreturn]] void RaiseRuntimeError(int32_t number);
// Err.Raise: any number, source and description.
[[noreturn]] void RaiseError(int32_t number, std::string source, std::string description);
// A failed HRESULT of a called object becomes an error with the thread's error information as
// source and description (the runtime's text of the number when the object left none).
// Successful results pass.
void RaiseIfFailed(HRESULT hr);

// The object itself; a null object ("Nothing") raises object variable not set (91).
template <class T>
T* RequireObject(T* object) {
  if (object == nullptr) RaiseRuntimeError(kErrorObjectNotSet);
  return object;
}

// A failed result of the automation layer's own functions (VARIANT, SAFEARRAY and BSTR calls,
// which leave no error information) becomes the run-time error the runtime raises for it:
// DISP_E_BADINDEX subscript out of range (9), DISP_E_OVERFLOW overflow (6), DISP_E_TYPEMISMATCH
// type mismatch (13), DISP_E_DIVBYZERO division by zero (11), E_OUTOFMEMORY std::bad_alloc,
// any other failure invalid procedure call (5). Successful results pass.
void RaiseIfAutomationFailed(HRESULT hr);

// Runs the body of a COM method (a callable returning void). S_OK when it ends normally.
// A CBasicError gives its HRESULT, with its source (defaultSource when empty) and description
// as the thread's error information; std::bad_alloc gives E_OUTOFMEMORY and any other
// exception E_UNEXPECTED, both with defaultSource and the exception's text. Nothing leaves.
template <class Body>
[[nodiscard]] HRESULT RunComMethod(std::string_view defaultSource, Body&& body) noexcept;

// An error section under "resume next": each step that raises is abandoned and the next one
// runs; the section keeps the last error (Err) so the code can look at it.
class CResumeNextSection {
public:
  // Runs the step; true when it raised no CBasicError (the error is then kept as LastError).
  template <class Step>
  bool Run(Step&& step) {
    try {
      step();
      return true;
    } catch (const CBasicError& error) {
      m_lastError = error;
      m_hasError = true;
      return false;
    }
  }
  // Err.Number <> 0: whether a step raised since the start or the last Clear.
  bool HasError() const { return m_hasError; }
  const CBasicError& LastError() const { return m_lastError; }
  void Clear() {
    m_hasError = false;
    m_lastError = CBasicError(0, std::string(), std::string());
  }

private:
  bool m_hasError = false;
  CBasicError m_lastError{0, std::string(), std::string()};
};

// ---- decimal separator setting ----

// The separator of number texts: '.' or ','. Starts as LocaleDecimalSeparator().
char GetDecimalSeparator();
// Sets it for the whole process; any character other than '.' and ',' is ignored.
void SetDecimalSeparator(char separator);
// The separator of the user's LC_NUMERIC locale, read from the environment at each call;
// '.' when the locale is not installed or its separator is neither '.' nor ','.
char LocaleDecimalSeparator();
// The other one of '.' and ','.
constexpr char OtherDecimalSeparator(char separator) { return separator == ',' ? '.' : ','; }

// ---- checked Double ----

// A double whose every operation is checked: an infinite or undefined result raises overflow
// (6), a division of a non-zero number by zero raises division by zero (11), 0 / 0 raises
// overflow (6), as the runtime does. Underflow gives 0 or a subnormal number without an error.
class CBasicDouble {
public:
  constexpr CBasicDouble() = default;
  // Not explicit, so literals and plain doubles mix into formulas; a value that is not finite
  // raises overflow. Defined here, as are the four operations: every formula step makes one, and
  // a call per step cost more than the check.
  CBasicDouble(double value) : m_value(value) {  // NOLINT(google-explicit-constructor)
    if (!std::isfinite(value)) [[unlikely]]
      RaiseRuntimeError(kErrorOverflow);
  }

  double Value() const { return m_value; }

  friend CBasicDouble operator+(CBasicDouble a, CBasicDouble b) {
    return CBasicDouble(a.m_value + b.m_value);
  }
  friend CBasicDouble operator-(CBasicDouble a, CBasicDouble b) {
    return CBasicDouble(a.m_value - b.m_value);
  }
  friend CBasicDouble operator*(CBasicDouble a, CBasicDouble b) {
    return CBasicDouble(a.m_value * b.m_value);
  }
  friend CBasicDouble operator/(CBasicDouble a, CBasicDouble b) {
    if (b.m_value == 0.0) [[unlikely]]
      RaiseRuntimeError(a.m_value == 0.0 ? kErrorOverflow : kErrorDivisionByZero);
    return CBasicDouble(a.m_value / b.m_value);
  }
  CBasicDouble operator-() const { return CBasicDouble(-m_value); }
  CBasicDouble& operator+=(CBasicDouble other) { return *this = *this + other; }
  CBasicDouble& operator-=(CBasicDouble other) { return *this = *this - other; }
  CBasicDouble& operator*=(CBasicDouble other) { return *this = *this * other; }
  CBasicDouble& operator/=(CBasicDouble other) { return *this = *this / other; }

  friend bool operator==(CBasicDouble a, CBasicDouble b) { return a.m_value == b.m_value; }
  friend std::partial_ordering operator<=>(CBasicDouble a, CBasicDouble b) { return a.m_value <=> b.m_value; }

private:
  double m_value = 0.0;
};

// a ^ b: a negative a with a fractional b raises invalid procedure call (5), 0 ^ negative
// raises division by zero (11), a result out of range raises overflow (6).
CBasicDouble Power(CBasicDouble base, CBasicDouble exponent);
// Sqr: a negative argument raises 5.
CBasicDouble SquareRoot(CBasicDouble value);
// Log (natural): an argument <= 0 raises 5.
CBasicDouble NaturalLog(CBasicDouble value);
// Exp: overflow raises 6.
CBasicDouble Exponential(CBasicDouble value);
CBasicDouble Sine(CBasicDouble radians);
CBasicDouble Cosine(CBasicDouble radians);
CBasicDouble ArcTangent(CBasicDouble value);
CBasicDouble AbsoluteValue(CBasicDouble value);
// Round(x, digits): x * 10^digits rounded half to even, scaled back. digits < 0 raises 5.
CBasicDouble RoundToDigits(CBasicDouble value, int digits = 0);

// ---- checked Integer (16-bit) ----

// The runtime's Integer: every result outside -32768..32767 raises overflow (6); integer
// division and Mod by 0 raise division by zero (11).
class CBasicInteger {
public:
  constexpr CBasicInteger() = default;
  constexpr CBasicInteger(int16_t value) : m_value(value) {}  // NOLINT(google-explicit-constructor)
  // From a wider whole number: out of range raises 6.
  static CBasicInteger FromWhole(int64_t value);

  int16_t Value() const { return m_value; }

  friend CBasicInteger operator+(CBasicInteger a, CBasicInteger b);
  friend CBasicInteger operator-(CBasicInteger a, CBasicInteger b);
  friend CBasicInteger operator*(CBasicInteger a, CBasicInteger b);
  // The runtime's "\": truncates towards 0.
  friend CBasicInteger IntegerDivide(CBasicInteger a, CBasicInteger b);
  // The runtime's Mod: the sign follows the dividend.
  friend CBasicInteger Modulo(CBasicInteger a, CBasicInteger b);
  CBasicInteger operator-() const;
  CBasicInteger& operator+=(CBasicInteger other) { return *this = *this + other; }
  CBasicInteger& operator-=(CBasicInteger other) { return *this = *this - other; }
  CBasicInteger& operator*=(CBasicInteger other) { return *this = *this * other; }
  CBasicInteger& operator++() { return *this += CBasicInteger(1); }
  CBasicInteger& operator--() { return *this -= CBasicInteger(1); }

  friend bool operator==(CBasicInteger a, CBasicInteger b) = default;
  friend auto operator<=>(CBasicInteger a, CBasicInteger b) = default;

private:
  int16_t m_value = 0;
};

// ---- conversions (CInt, CLng, CDbl, CStr, CBool, Val, IsNumeric) ----

// CInt of a double: rounded half to even; outside -32768..32767 raises 6.
int16_t ToInteger(double value);
// CLng of a double: rounded half to even; outside the 32-bit range raises 6.
int32_t ToLong(double value);
// CDbl of a text under the decimal separator setting: a text that is no number raises type
// mismatch (13), one outside the double range overflow (6).
double ToDouble(std::string_view text);
// CInt / CLng of a text: ToDouble, then as above.
int16_t ToInteger(std::string_view text);
int32_t ToLong(std::string_view text);

// CDbl / CInt / CLng / CBool / CStr of a Variant (by-reference values resolved): Empty is 0,
// "" or False; Null raises invalid use of Null (94); a missing argument, an object or an array
// raise type mismatch (13); texts go through the text conversions; True is -1.
double ToDouble(const VARIANT& value);
int16_t ToInteger(const VARIANT& value);
int32_t ToLong(const VARIANT& value);
bool ToBoolean(const VARIANT& value);
std::string ToText(const VARIANT& value);
// ToText as UTF-16: always Utf8ToUtf16(ToText(value)); a text without surrogates is copied as
// it is, since the round trip would give it back unchanged.
std::u16string ToUtf16Text(const VARIANT& value);
// The runtime's "=" of two Variants: texts are equal when identical, numbers when numerically
// equal, a number and a text never; Empty counts as "" or 0; Null equals nothing. Any other pair
// (objects, arrays) raises type mismatch (13).
bool VariantsEqual(const VARIANT& left, const VARIANT& right);

// CStr: a double with up to 15 significant digits and the decimal separator setting (2.5 ->
// "2.5" or "2,5", 1E+15 from 10^15 on); integers in plain decimal; "True" / "False".
std::string ToText(double value);
std::string ToText(int32_t value);
std::string ToText(bool value);
// CBool of a text: "True" / "False" in any case, or a number (true when not 0); anything else
// raises type mismatch (13).
bool ToBoolean(std::string_view text);

// IsNumeric of a text under the decimal separator setting (the text rules of Variant.h).
bool IsNumericText(std::string_view text);
// Val: the number at the start of the text, "." as decimal point whatever the setting. Blanks,
// tabs and line feeds anywhere are skipped; an optional sign, digits, one ".", an optional
// exponent ("E" or "D", sign, digits) are read up to the first character that does not fit;
// "&H" and "&O" start a hexadecimal and an octal whole number. No number gives 0. Never raises
// (a value beyond the double range gives overflow, 6).
double ValueOfText(std::string_view text);

// ---- RunComMethod ----

// Stores the error as the thread's error information and gives its HRESULT; used by
// RunComMethod.
[[nodiscard]] HRESULT ReportErrorAtComEdge(const CBasicError& error, std::string_view defaultSource) noexcept;
[[nodiscard]] HRESULT ReportExceptionAtComEdge(HRESULT hr, const char* text,
                                               std::string_view defaultSource) noexcept;

template <class Body>
[[nodiscard]] HRESULT RunComMethod(std::string_view defaultSource, Body&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const CBasicError& error) {
    return ReportErrorAtComEdge(error, defaultSource);
  } catch (const std::bad_alloc& error) {
    return ReportExceptionAtComEdge(E_OUTOFMEMORY, error.what(), defaultSource);
  } catch (const std::exception& error) {
    return ReportExceptionAtComEdge(E_UNEXPECTED, error.what(), defaultSource);
  } catch (...) {
    return ReportExceptionAtComEdge(E_UNEXPECTED, "unknown exception", defaultSource);
  }
}
