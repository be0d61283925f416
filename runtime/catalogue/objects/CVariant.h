// CVariant.h - the tagged value of the catalogue object model.
//
// One typed scalar, a text or a reference to a catalogue object, plus state flags that the
// configurator and the page builders read (selected, hidden, disabled). A value is a small
// fixed-size record - a 32-bit tag word, an 8-byte payload and a text - with no virtual
// operations, copied by value everywhere.
//
// Invariants:
//  1. The low 16 bits of the tag word are the type code, the high 16 bits the state flags.
//  2. The value never owns the object or pointer in its payload; copying copies the pointer.
//     Whoever stored the object deletes it.
//  3. The scalar setters replace tag word and payload and leave the text untouched; the STRING
//     setters and constructors set the text and leave the payload as it was.
//  4. Parse keeps the hidden, disabled and configurator-state flags of the previous tag word;
//     every other operation that sets a type writes the whole tag word.
//  5. Number texts (ToString, parsing) follow the "C" rules whatever the locale; only Format
//     hands its number to printf and so follows the calling thread's locale.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CString;
class IQNObject;
class IQNSObject;

class CVariant {
public:
  // Type codes (low 16 bits of the tag word).
  static constexpr int kTypeNone = 0;
  static constexpr int kTypeBool = 1;
  static constexpr int kTypeChar = 2;
  static constexpr int kTypeUChar = 3;
  static constexpr int kTypeInt = 4;
  static constexpr int kTypeUInt = 5;
  static constexpr int kTypeShort = 6;
  static constexpr int kTypeUShort = 7;
  static constexpr int kTypeLong = 8;   // 32 bits
  static constexpr int kTypeULong = 9;  // 32 bits
  static constexpr int kTypeFloat = 10;
  static constexpr int kTypeDouble = 11;
  static constexpr int kTypeString = 12;
  static constexpr int kTypePointer = 13;  // an untyped pointer, not owned
  static constexpr int kTypeObject = 100;  // an IQNObject, not owned

  // State flags (high 16 bits of the tag word).
  static constexpr uint32_t kFlagPointer = 0x80000000u;             // payload is a pointer (13, 100)
  static constexpr uint32_t kFlagNumeric = 0x40000000u;             // type is one of 1 to 11
  static constexpr uint32_t kFlagPresent = 0x20000000u;             // a value has been given
  static constexpr uint32_t kFlagEmpty = 0x10000000u;               // given as an empty text
  static constexpr uint32_t kFlagSelected = 0x08000000u;            // the chosen range element
  static constexpr uint32_t kFlagHidden = 0x04000000u;              // range element not offered
  static constexpr uint32_t kFlagMultiSelectPending = 0x02000000u;  // read and cleared by the attribute
  static constexpr uint32_t kFlagDisabled = 0x00800000u;            // range element may not be chosen
  static constexpr uint32_t kFlagConfiguratorState = 0x00400000u;   // set and read by the configurator
  static constexpr uint32_t kTypeMask = 0x0000FFFFu;

  // The largest finite double: the quotient of a division by zero.
  static constexpr double kDivisionByZeroResult = 1.7976931348623157e308;

  // Empty value: type 0, payload 0, empty text, tag word 0.
  CVariant();
  CVariant(const CVariant&) = default;
  CVariant(CVariant&&) noexcept = default;
  CVariant& operator=(const CVariant&) = default;
  CVariant& operator=(CVariant&&) noexcept = default;
  ~CVariant() = default;

  // Typed scalars; tag words BOOL 0x60000001, INT 0x60000004, UINT 0x60000005, DOUBLE 0x6000000B.
  CVariant(bool value);          // NOLINT: implicit, values flow in everywhere
  CVariant(int value);           // NOLINT
  CVariant(unsigned int value);  // NOLINT
  CVariant(double value);        // NOLINT
  // LONG (tag word 0x60000008). A named maker, since a 32-bit long is the same C++ type as int.
  static CVariant FromLong(int32_t value);

  // STRING with the text, payload 0, tag word 0x2000000C even for an empty text. A null text
  // counts as empty.
  CVariant(const char* text);          // NOLINT
  CVariant(const CLunexString& text);  // NOLINT
  CVariant(const CString& text);       // NOLINT

  // The text parsed non-strictly into the type code (see Parse).
  CVariant(const char* text, int typeCode);
  // The text parsed non-strictly into the type named (TypeFromName; a name not in the table
  // gives 0, which parses as STRING).
  CVariant(const char* text, const char* typeName);

  // Type 100 (tag word 0xA0000064) with the object; a null object is allowed.
  CVariant(IQNObject* object);  // NOLINT
  // Type 100 with the store object seen as a catalogue object, or null when it is none.
  CVariant(IQNSObject* object);  // NOLINT
  // Type 13 (tag word 0xA000000D) with the pointer.
  explicit CVariant(void* pointer);

  // A value with exactly this tag word, payload 0 and an empty text (the factory's empty copy of
  // an attribute keeps the source's type code, numeric and pointer flags this way).
  static CVariant FromTagWord(uint32_t tagWord);

  // --- Reading ---
  int GetType() const { return static_cast<int>(m_tagWord & kTypeMask); }
  uint32_t GetTagWord() const { return m_tagWord; }
  // True when every bit of the mask is set in the tag word.
  bool TestStateFlags(uint32_t mask) const { return (m_tagWord & mask) == mask; }
  // The text member as stored (the value of a STRING; whatever was left there otherwise).
  const CLunexString& GetText() const { return m_text; }
  // The object when the type is 100, else null.
  IQNObject* GetObject() const;
  // The pointer when the type is 13, else null.
  void* GetPointer() const;

  // BOOL: the stored bool; CHAR .. DOUBLE: value != 0 (NaN counts as true); STRING: the text
  // equals "true" ignoring case; anything else false.
  bool ToBool() const;
  // The payload as int (char and short sign-extended, unsigned char and unsigned short
  // zero-extended, unsigned types wrapped, FLOAT and DOUBLE truncated toward zero and saturated
  // at the int range, NaN giving 0); STRING: the leading integer of the text as atoi reads it;
  // any other type 0.
  int ToInt() const;
  // As ToInt in 32 bits; type 100 gives the low 32 bits of the object pointer (an identity hint
  // only: use GetObject for the object itself).
  int32_t ToLong() const;
  // The payload as double (UINT and ULONG unsigned); STRING: StrToDouble of the text; any other
  // type (100 included) 0.
  double ToDouble() const;
  // True for type 0, a numeric payload equal to 0 (BOOL false), a null object, a STRING with an
  // empty text and every type code above 12 other than 100.
  bool IsZero() const;

  // The text of the value, "C" number rules. Empty when the empty flag is set or the present
  // flag is clear. BOOL "true"/"false"; CHAR/UCHAR the byte itself (a 0 byte gives an empty
  // text); INT, SHORT, UINT, USHORT, LONG, ULONG in decimal; STRING its text; type 100 the
  // object's text for an empty name (the text member when the object is null); types 0 and 13
  // an empty text.
  // FLOAT and DOUBLE: precision >= 0 fixed with that many decimals; -1 six decimals, DOUBLE then
  // stripped of trailing '0's and then of a trailing '.' (3.0 gives "3", 2.5 "2.5"); below -1
  // the shortest of fixed and exponent form with -precision significant digits (%g). Precisions
  // beyond 340 digits are cut to 340. The precision -1 is the form used wherever a value is
  // compared or shown without a format.
  CLunexString ToString(int precision = -1) const;

  // The value formatted with a printf-style format text from catalogue data. The format is
  // checked first (IsSafeFormat): it must carry exactly one conversion, besides any "%%", and
  // that conversion must fit the argument chosen for it; anything else falls back to
  // ToString(-1), so a hostile format never reaches printf.
  //  - a null or empty format, or a value with the empty flag: ToString(-1);
  //  - a format without '%': the format itself;
  //  - conversion c, C or n: an empty text;
  //  - e E f g G: ToDouble; s: ToString(-1); d i o u x X: ToInt, or ToLong with the 'l' length;
  //    p: the integral payload of integer, BOOL, pointer and object values (plain rendering for
  //    the others); any other conversion (S, F, a, ...) falls back to ToString(-1).
  // Numbers go through printf and so follow the calling thread's locale (the format server
  // switches it to the user's for one call).
  CLunexString Format(const char* format) const;

  // --- Writing ---
  // Parses the text into the type code. Types 1 to 11: tag word type | numeric flag, payload
  // read from the text, text member untouched - BOOL true when the leading integer is 1 or the
  // text is "true" ignoring case; CHAR, UCHAR, SHORT, USHORT the low bits of the leading integer
  // (as atoi reads it); INT, UINT, LONG, ULONG its low 32 bits; FLOAT the "C" strtod rounded to
  // float; DOUBLE StrToDouble. Every other code: STRING (tag 12) holding the text, payload 0.
  // Then the hidden, disabled and configurator-state flags of the previous tag word come back,
  // and an empty text sets the empty flag, a non-empty one the present flag; result true.
  // Strict mode refuses a requested type 100, and a numeric result (not BOOL) whose text is not
  // empty, does not begin with '0' and reads as zero: the value becomes a STRING with tag word
  // exactly 12 holding the text (it prints as an empty text) and the result is false. A null
  // text counts as empty.
  [[nodiscard]] bool Parse(int typeCode, const char* text, bool strict);
  // Parses strictly into the current type.
  [[nodiscard]] bool SetText(const CLunexString& text);
  [[nodiscard]] bool SetText(const char* text, bool strict);

  void SetBool(bool value);
  void SetInt(int value);
  void SetUInt(unsigned int value);
  void SetShort(short value);
  void SetUShort(unsigned short value);
  void SetLong(int32_t value);
  void SetFloat(float value);
  void SetDouble(double value);
  void SetString(const CLunexString& text);
  void SetString(const char* text);  // null counts as empty
  void SetObject(IQNObject* object);
  void SetPointer(void* pointer);

  // Codes 1 to 11 give code | numeric flag, 12 gives 12, 100 gives 100 | pointer flag; any other
  // code gives 12 and false. Payload and text stay; every other state flag is cleared.
  [[nodiscard]] bool SetType(int typeCode);
  // Sets or clears the selected flag; always sets the present flag.
  void SetSelected(bool on);
  void SetHidden(bool on);
  void SetDisabled(bool on);
  // Sets or clears the mask's bits; false and nothing changed when the mask touches the type
  // code (low 16 bits).
  [[nodiscard]] bool SetStateFlags(uint32_t mask, bool on);

  // --- Comparison ---
  // Both numeric: the doubles compared exactly. Otherwise a type-0 value equals only another
  // type-0 value, and the rest compare their ToString(-1) texts byte-wise.
  bool operator==(const CVariant& other) const;
  bool operator!=(const CVariant& other) const { return !(*this == other); }
  // Both numeric: the greater double. Otherwise the ToString(-1) texts byte-wise as unsigned
  // characters (so the STRING "10" is less than "9").
  bool operator>(const CVariant& other) const;
  bool operator>=(const CVariant& other) const { return *this == other || *this > other; }
  bool operator<(const CVariant& other) const { return !(*this >= other); }
  bool operator<=(const CVariant& other) const { return !(*this > other); }

  // --- Arithmetic ---
  // A STRING with tag word exactly 12 on the right appends its text to a value of tag word 0 or
  // exactly 12 (tag word 0 becomes 12 first). Otherwise by this value's type: BOOL the logical
  // and of the two stored bytes; integer types add ToInt (LONG, ULONG: ToLong) in their own width,
  // wrapping; FLOAT and DOUBLE add ToDouble; any other type is unchanged.
  CVariant& operator+=(const CVariant& other);
  // A DOUBLE value has x added; any other value is unchanged.
  void AddDouble(double x);

  // The number-to-type table: "STRING" 12, "BOOL" 1, "CHAR" 2, "UCHAR" 3, "INT" and "INTEGER" 4,
  // "UINT" 5, "SHORT" 6, "USHORT" 7, "LONG" 8, "ULONG" 9, "FLOAT" 10, "DOUBLE" 11, looked up
  // ignoring case; 0 for a name not in the table or a null name.
  static int TypeFromName(const char* name);

private:
  template <typename T>
  T ReadPayload() const;
  template <typename T>
  void WritePayload(T value);
  int64_t IntegralPayload() const;

  uint32_t m_tagWord = 0;
  alignas(8) unsigned char m_payload[8] = {};
  CLunexString m_text;
};

// Both numeric: DOUBLE of the sum, with the empty flag when both carry it. Both with tag word
// exactly 12: STRING of a's text followed by b's. Any other pair: an empty STRING.
CVariant operator+(const CVariant& a, const CVariant& b);
// DOUBLE of a's ToDouble minus b's, with the empty flag when both carry it.
CVariant operator-(const CVariant& a, const CVariant& b);
// Both numeric: DOUBLE of the product; else DOUBLE 0.
CVariant operator*(const CVariant& a, const CVariant& b);
// Both numeric: DOUBLE of the quotient, kDivisionByZeroResult when the divisor is 0 (whatever
// the sign of the dividend); else DOUBLE 0.
CVariant operator/(const CVariant& a, const CVariant& b);
