// Variant.h - the automation value VARIANT: type numbers, copy, clear and conversion rules.
//
// A VARIANT is a type number (vt) and one payload. It owns what its payload refers to: a BSTR
// (freed by VariantClear), an interface (released) or a SAFEARRAY (destroyed). A by-reference
// VARIANT (vt | VT_BYREF) only points at a value that somebody else owns; clearing it frees
// nothing. VariantInit makes a VARIANT empty without looking at what was there; every other
// function expects an initialised VARIANT and clears a destination before writing it.
//
// Number texts (conversion to and from VT_BSTR) follow the basic runtime's rules with an
// explicit decimal separator ('.' or ','); the "other" one of the two is the group separator:
//   - a double is written with up to 15 significant digits in the shortest form, switching to an
//     exponent ("1E+15", "1.5E-07") where the exponent is below -4 or above 14; -0 is "0";
//   - integers are plain decimal; a bool is "True" or "False";
//   - a text is a number when, after blanks, it is an optional sign, digits with group
//     separators anywhere before the decimal separator (they are ignored), at most one decimal
//     separator, more digits, an optional exponent ("E" or "D", optional sign, digits) and blanks.
//     At least one digit is needed. "True" and "False" (any case) are texts of a bool only.
// Failures are HRESULTs: DISP_E_TYPEMISMATCH for a value that has no form in the target type
// (a text that is no number, an object, an array to a scalar, Null to anything but Null),
// DISP_E_OVERFLOW for a number outside the target type's range, DISP_E_BADVARTYPE for a type
// number this layer does not know, E_OUTOFMEMORY. Doubles go to integers rounded half to even.
#pragma once

#include "platform/automation/Automation.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SAFEARRAY;

// ---- type numbers ----

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;          // 16-bit integer (the basic runtime's Integer)
inline constexpr VARTYPE VT_I4 = 3;          // 32-bit integer (Long)
inline constexpr VARTYPE VT_R4 = 4;          // single
inline constexpr VARTYPE VT_R8 = 5;          // double
inline constexpr VARTYPE VT_BSTR = 8;        // text
inline constexpr VARTYPE VT_DISPATCH = 9;    // object with the automation interface
inline constexpr VARTYPE VT_ERROR = 10;      // an error code; DISP_E_PARAMNOTFOUND marks "missing"
inline constexpr VARTYPE VT_BOOL = 11;       // VARIANT_BOOL: -1 true, 0 false
inline constexpr VARTYPE VT_VARIANT = 12;    // only with VT_BYREF or as array element type
inline constexpr VARTYPE VT_UNKNOWN = 13;    // object
inline constexpr VARTYPE VT_ARRAY = 0x2000;  // flag: payload is a SAFEARRAY of the base type
inline constexpr VARTYPE VT_BYREF = 0x4000;  // flag: payload points at the value
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

// ---- the value ----

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  uint16_t wReserved1 = 0;
  uint16_t wReserved2 = 0;
  uint16_t wReserved3 = 0;
  union {
    int16_t iVal;
    int32_t lVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    int16_t* piVal;
    int32_t* plVal;
    float* pfltVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    HRESULT* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    int64_t payloadBits = 0;  // zeroes all eight bytes
  };
};

// The arguments of IDispatch::Invoke: rgvarg in reverse order, as the automation model has it.
struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;
  int32_t* rgdispidNamedArgs = nullptr;
  uint32_t cArgs = 0;
  uint32_t cNamedArgs = 0;
};

// Makes the VARIANT empty without freeing anything. Inline: every clear ends here, and most
// values cleared are numbers.
inline void VariantInit(VARIANT* value) {
  if (value == nullptr) return;
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->payloadBits = 0;
}
// Empty values, numbers, bools and error codes: a VARIANT of such a type refers to nothing.
inline bool VariantTypeOwnsNothing(VARTYPE vt) { return vt <= VT_R8 || vt == VT_ERROR || vt == VT_BOOL; }
// Frees what the VARIANT owns and makes it empty. E_INVALIDARG for null; DISP_E_BADVARTYPE (and
// the value left alone) for an unknown type; DISP_E_ARRAYISLOCKED when its array is locked.
[[nodiscard]] HRESULT VariantClear(VARIANT* value);
// dest = a copy of source: texts and arrays are copied, interfaces get a reference, a
// by-reference source stays a reference to the same value. dest is cleared first; on failure it
// is empty. dest may equal source (nothing happens).
[[nodiscard]] HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// Like VariantCopy, but a by-reference source is resolved: dest receives a copy of the value it
// points at (VT_BYREF | VT_VARIANT: of the inner VARIANT, resolved once more if that is a
// reference itself).
[[nodiscard]] HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* source);
// dest = source converted to the type vt (by-reference sources are resolved first), numbers in
// texts with "." as decimal separator. dest may equal source. On failure dest is unchanged when
// it differs from source, and source is unchanged when they are the same.
[[nodiscard]] HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, uint16_t flags, VARTYPE vt);
// The same with the decimal separator of number texts given ('.' or ',').
[[nodiscard]] HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* source, char decimalSeparator,
                                          uint16_t flags, VARTYPE vt);

// An optional argument that the caller left out: VT_ERROR with DISP_E_PARAMNOTFOUND.
void VariantSetMissing(VARIANT* value);
bool VariantIsMissing(const VARIANT& value);
// The VARIANT a by-reference VARIANT finally points at (itself when it is none). A
// VT_BYREF | VT_VARIANT chain is followed; other by-reference types are returned as they are.
const VARIANT& VariantResolved(const VARIANT& value);
// Whether a VARIANT of this type owns everything it holds and refers to nothing else (empty,
// null, the numbers, Boolean, text): it can be read in place or moved where a copy would equal it.
bool VariantTypeIsSelfContained(VARTYPE vt);

// ---- number texts (the rules above), shared with the basic-runtime kit ----

// The text of a double with up to 15 significant digits. Not finite values give "Inf", "-Inf"
// or "NaN" (the checked arithmetic never lets them through).
std::string FormatDoubleText(double value, char decimalSeparator);
// Reads a whole text as a number. DISP_E_TYPEMISMATCH when it is none, DISP_E_OVERFLOW when it
// is outside the double range; S_OK and value otherwise.
[[nodiscard]] HRESULT ParseNumberText(std::string_view text, char decimalSeparator, double& value);
// Rounds to the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfToEven(double value);

// ---- an owning wrapper ----

// A VARIANT that clears itself. Copies are VariantCopy copies (a failed copy is empty).
class CVariantValue {
public:
  CVariantValue() = default;
  explicit CVariantValue(int16_t value);
  explicit CVariantValue(int32_t value);
  explicit CVariantValue(float value);
  explicit CVariantValue(double value);
  explicit CVariantValue(bool value);
  // A text: VT_BSTR (empty when memory runs out).
  explicit CVariantValue(std::u16string_view text);
  static CVariantValue FromUtf8(std::string_view text);
  // An object: VT_DISPATCH or VT_UNKNOWN with a new reference (null gives an empty object slot
  // of that type, the "Nothing" of the basic runtime).
  explicit CVariantValue(IDispatch* object);
  explicit CVariantValue(IUnknown* object);
  // Takes over the contents of a VARIANT the caller owns; the source is left empty.
  static CVariantValue Adopt(VARIANT& source);
  // A copy of a VARIANT the caller keeps (VariantCopy).
  static CVariantValue CopyOf(const VARIANT& source);
  static CVariantValue Null();
  static CVariantValue Missing();

  CVariantValue(const CVariantValue& other);
  CVariantValue(CVariantValue&& other) noexcept;
  CVariantValue& operator=(CVariantValue other) noexcept;
  // A value that owns nothing is left as it is; nobody can look at it any more.
  ~CVariantValue() {
    if (!VariantTypeOwnsNothing(m_value.vt)) (void)VariantClear(&m_value);
  }

  VARTYPE Type() const { return m_value.vt; }
  const VARIANT& Get() const { return m_value; }
  // The inner VARIANT, to fill it (as out-parameter: Clear it first) or to pass it by reference.
  VARIANT* Ptr() { return &m_value; }
  // Clears the value.
  void Clear();
  // Hands the contents to dest (which must be initialised; it is cleared first); empty after.
  void DetachTo(VARIANT* dest);

private:
  VARIANT m_value;
};
