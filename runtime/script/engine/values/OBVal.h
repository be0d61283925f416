// OBVal.h - QNB::OBVal, the one value type of the Orbisk interpreter.
//
// A value is a small tagged record: a string, a number (32-bit integer or double), undefined,
// null, a boolean, an object (a shared symbol table, Symt) or a function (an owned
// QNB::IFunction). It keeps several views of itself at once - its text, its double, its
// integer - and its type word records which views are valid, so that a value read many times
// as text or as number converts once.
//
// Type word:
//   low byte      the kind: 1 string, 2 number, 4 undefined, 8 null, 16 boolean, 0 object or
//                 function (then with bit 0x400)
//   0x100         string view valid (the text member holds the value's text)
//   0x200         double view valid
//   0x400         integer view valid; for kind 0 it marks an object or function value
//   0x100000      write-protected: Assign and Move into the value do nothing
//   0xFFF00000    flag bits set by other parts of the engine (declaration flags); Clone keeps
//                 them, assignment and the setters (all but SetFunction) drop them
// Usual words: integer 0x402, double 0x202, string 0x101, boolean 16, undefined 4, null 8,
// object or function 0x400. A string whose integer view was computed reads 0x501, a double
// whose text was computed 0x302. An integral double turns into an integer (0x402) the first
// time its integer view is asked for.
//
// Invariants:
//  1. The value owns its text object and its function object. It shares its table with every
//     other value that refers to it (ObjectRef.h describes the count); a copy clones the
//     function and shares the table.
//  2. Kind dispatch uses the kind byte, and for numbers the integer-view bit tells an integer
//     from a double; other cached views never change the kind: a string with a cached number
//     view is still a string.
//  3. A released text object is not freed at once: each thread keeps the one released last, so
//     a text reference obtained from a temporary value stays readable until the next release on
//     that thread. ThreadCleanUp (ValueRuntime.h) frees it.
//  4. A value belongs to one thread at a time; conversions that fill the cached views are
//     therefore allowed on const values (the view members are mutable).
//
// The language mode word (GetLanguageMode) changes what several operations do; every rule
// that depends on it says so below.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/text/CLunexString.h"
#include "script/engine/values/ObjectRef.h"

class CString;
class QNBExecContext;
class Symt;

namespace QNB {

class IFunction;

// ---- Language mode --------------------------------------------------------------------------

// Bits of the process-wide language mode word.
inline constexpr uint32_t kModeNative = 0x40000000;  // string on the left orders mixed operands
                                                     // textually; callables keyed by arg count
inline constexpr uint32_t kModeEcma = 0x20000000;    // null and undefined are kinds of their own;
                                                     // NaN and infinities print by name
inline constexpr uint32_t kModeFull = 0x10000000;    // real booleans; strict number reading;
                                                     // + concatenates when either side is text
inline constexpr uint32_t kModeMask = 0xF0000000;
inline constexpr uint32_t kModeDefault = 0xC0000000;       // native
inline constexpr uint32_t kModeEcmaWord = 0x20000000;      // "ecma"
inline constexpr uint32_t kModeFullEcmaWord = 0x30000000;  // "full-ecma"

// The process-wide mode word (kModeDefault until set). One word for all threads: scripts of
// one process share the language mode, and syntax-tree nodes keep the bits of their creation.
// Read inline: calls, blocks and booleans test it many times per script call.
extern std::atomic<uint32_t> g_languageMode;
inline uint32_t GetLanguageMode() noexcept { return g_languageMode.load(std::memory_order_relaxed); }
// Sets the mode word to mode AND kModeMask; a result of 0 leaves the mode unchanged.
void SetLanguageMode(uint32_t mode) noexcept;
// The mode word named by a setting text: "ecma" kModeEcmaWord, "full-ecma" kModeFullEcmaWord
// (both compared without case), anything else (a null text too) kModeDefault.
uint32_t LanguageModeFromText(const char* text) noexcept;

// ---- Key ids --------------------------------------------------------------------------------
// Member names are interned in the key-name table (QNStringtable) as negative ids; ids of 0 and
// above are array indices. These three make sure the table exists.

// Interns the name (length -1: up to the terminator) and returns its negative key id.
int32_t InternKey(const char* name, int length = -1);
// The key id a name hashes to, without interning it.
int32_t KeyHash(const char* name, int length = -1);
// The name of a key id: its interned name, the decimal text of an index, or "" for an unknown
// negative id.
const CLunexString& KeyName(int32_t key);

// ---- The value ------------------------------------------------------------------------------

class OBVal {
public:
  // Type word bits (see the file comment).
  static constexpr uint32_t kKindString = 0x01;
  static constexpr uint32_t kKindNumber = 0x02;
  static constexpr uint32_t kKindUndefined = 0x04;
  static constexpr uint32_t kKindNull = 0x08;
  static constexpr uint32_t kKindBoolean = 0x10;
  static constexpr uint32_t kKindMask = 0xFF;
  static constexpr uint32_t kStringView = 0x100;
  static constexpr uint32_t kDoubleView = 0x200;
  static constexpr uint32_t kIntView = 0x400;
  static constexpr uint32_t kWriteProtected = 0x100000;
  static constexpr uint32_t kFlagMask = 0xFFF00000;

  static constexpr uint32_t kTypeInteger = 0x402;
  static constexpr uint32_t kTypeDouble = 0x202;
  static constexpr uint32_t kTypeString = 0x101;
  static constexpr uint32_t kTypeBoolean = 0x10;
  static constexpr uint32_t kTypeUndefined = 0x04;
  static constexpr uint32_t kTypeNull = 0x08;
  static constexpr uint32_t kTypeObject = 0x400;

  // The classes of SpecialNumberClass.
  static constexpr int kNotSpecial = 0;
  static constexpr int kNaNOrDenormal = 1;
  static constexpr int kInfinity = 2;

  // -- Construction. Each starts from an all-zero value and then sets the type word. --

  // Integer 0.
  OBVal() noexcept = default;
  OBVal(int value) noexcept : m_int(value) {}  // NOLINT: values convert from program types everywhere
  // An integer when the value fits in 32 bits, else its decimal text as a string.
  OBVal(long long value);  // NOLINT
  // Always a double (0x202), also when it is integral.
  OBVal(double value) noexcept : m_type(kTypeDouble), m_double(value) {}  // NOLINT
  // A boolean (kind 16) in full mode, else the integer 0 or 1.
  OBVal(bool value) noexcept : m_int(value ? 1 : 0) {  // NOLINT
    if ((GetLanguageMode() & kModeFull) != 0) m_type = kTypeBoolean;
  }
  // Strings. A null source, or one whose first byte is zero, gives an empty string that holds
  // no text object. A length of -1 reads up to the terminator.
  OBVal(const CLunexString& text);  // NOLINT
  OBVal(const CString& text);       // NOLINT
  OBVal(const char* text);          // NOLINT
  OBVal(const char* text, int length);
  // Strings converted from UTF-16 (Utf16ToUtf8).
  OBVal(const std::u16string& text);  // NOLINT
  OBVal(const char16_t* text);        // NOLINT
  // A function value (0x400) that owns the function; integer member 1 when one is given.
  OBVal(IFunction* function) noexcept;  // NOLINT
  // An object value (0x400) that takes a reference to the table; integer member 1 when one is
  // given. (OBValObject.cpp)
  OBVal(Symt* table) noexcept;  // NOLINT
  // The value a key id names: "false" and "true" give booleans (kind 16, whatever the mode),
  // "null" and "undefined" null and undefined in ecma mode and the integer 0 otherwise; any
  // other key gives a new empty object whose class key is that key, entered in the table
  // registry when registered is set. (OBValObject.cpp)
  OBVal(int32_t key, bool registered);

  // Assign without reset on a fresh integer 0: the type, text and number are copied, the
  // function is cloned and the table shared; flag bits and cached views are not copied.
  // A fresh value holds nothing and is not write-protected, so a plain source is copied plainly
  // (Assign's own test, left with only the source's kind to ask).
  OBVal(const OBVal& other) {
    if (IsPlainKind(other.GetKind())) {
      CopyPlain(other);
    } else {
      AssignHeld(other, false);
    }
  }
  // Move: takes over text, table and function.
  OBVal(OBVal&& other) noexcept {
    if (IsPlainKind(other.GetKind())) {
      CopyPlain(other);
    } else {
      MoveHeld(other);
    }
  }
  // Assign with reset; a write-protected target stays unchanged.
  OBVal& operator=(const OBVal& other) {
    Assign(other, true);
    return *this;
  }
  // Move; a write-protected target stays unchanged.
  OBVal& operator=(OBVal&& other) noexcept {
    Move(other);
    return *this;
  }
  ~OBVal() {
    if (!HoldsNothing()) ReleaseHeld();
  }

  // -- Setters. All but SetObject, SetFunction and the object case of SetTypeByKey reset the
  // value first; none looks at write protection, and all but SetFunction replace the whole type
  // word (so SetInt into a write-protected value succeeds and removes the protection). --

  void SetInt(int value) {
    Reset(true);
    m_type = kTypeInteger;
    m_int = value;
  }
  // As the 64-bit constructor.
  void SetInt64(long long value);
  void SetDouble(double value) {
    Reset(true);
    m_type = kTypeDouble;
    m_double = value;
  }
  // As the bool constructor.
  void SetBool(bool value);
  // A null text gives the empty string. A length of -1 reads up to the terminator (a first
  // byte of zero: the empty string); a text with a length keeps all its bytes, zero bytes
  // included (chr(0) is one zero byte). The value's text object is reused when it has one.
  void SetString(const CLunexString& text);
  void SetString(const char* text);
  void SetString(const char* text, int length);
  void SetString(const std::u16string& text);
  void SetString(const char16_t* text);
  void SetString(const char16_t* text, int count);
  // The empty string; an existing text object is emptied and kept.
  void SetEmptyString();
  // An object (0x400) with a new reference to the table (none for a null table); the function
  // is dropped, the text object stays allocated and is not read. (OBValObject.cpp)
  void SetObject(Symt* table);
  // Replaces the function when it is a different one (the old one is deleted), holding a clone
  // of it when clone is set and taking it over otherwise. The integer member becomes 1 when a
  // function is held; the type word does not change.
  void SetFunction(IFunction* function, bool clone);
  // "null" and "undefined" as in the key constructor (after a reset, integer member 0); any
  // other key: the function is dropped and the value becomes a new unregistered empty object
  // of that class. (OBValObject.cpp)
  void SetTypeByKey(int32_t key);
  void SetUndefined();
  void SetNull();
  // The double NaN in ecma mode, else the integer 0.
  void SetNaN();
  // Makes the value a new registered empty object of the class and returns its table.
  // (OBValObject.cpp)
  Symt* MakeObject(int32_t classKey);

  // -- Reading --

  uint32_t GetTypeWord() const noexcept { return m_type; }
  // The type word without cached views and flag bits: type AND 0xFF9FF for strings, AND
  // 0xFFEFF for numbers, AND 0xFFCFF for every other kind.
  uint32_t GetCanonicalType() const noexcept {
    switch (GetKind()) {
      case kKindString:
        return m_type & 0xFF9FFu;
      case kKindNumber:
        return m_type & 0xFFEFFu;
      default:
        return m_type & 0xFFCFFu;
    }
  }
  uint32_t GetKind() const noexcept { return m_type & kKindMask; }
  bool IsString() const noexcept { return GetKind() == kKindString; }
  bool IsNumber() const noexcept { return GetKind() == kKindNumber; }
  bool IsInteger() const noexcept { return (m_type & (kKindMask | kIntView)) == kTypeInteger; }
  bool IsDouble() const noexcept { return IsNumber() && !IsInteger(); }
  bool IsUndefined() const noexcept { return GetKind() == kKindUndefined; }
  bool IsNull() const noexcept { return GetKind() == kKindNull; }
  bool IsBoolean() const noexcept { return GetKind() == kKindBoolean; }
  // Kind 0 with the 0x400 marker: an object, a function, or both.
  bool IsObjectOrFunction() const noexcept { return (m_type & (kKindMask | kIntView)) == kIntView; }
  bool IsWriteProtected() const noexcept { return (m_type & kWriteProtected) != 0; }
  // ORs bits of kFlagMask into the type word (other bits are ignored); ClearTypeFlags removes
  // them.
  void AddTypeFlags(uint32_t flags) noexcept { m_type |= flags & kFlagMask; }
  void ClearTypeFlags(uint32_t flags) noexcept { m_type &= ~(flags & kFlagMask); }

  // The value's text, never null (a shared empty text stands in for none). A valid string view
  // is returned as it is. An object value, with a context (the given one, else the thread's
  // current one) and an object text writer installed, gets its text written anew by the object
  // runtime at every call. Anything else is converted in place by MakeText(false).
  // The reference stays valid until the value's text changes or the value is released (and then
  // until the next text release on the thread, invariant 3).
  const CLunexString& GetString(QNBExecContext* context = nullptr) const;
  // Builds the string view when it is not valid: undefined "undefined", null "null", boolean
  // "true" or "false", double by the number text (WriteNumberText), integer and object by their
  // integer in decimal. With toString set the kind becomes string first, keeping the integer
  // and double views (the integer 5 becomes a string "5" that still reads as integer 5).
  void MakeText(bool toString) const;

  // The number view. Strict reading applies only when asked for and the mode has kModeFull:
  // a double gives its double; a boolean, integer or object its integer (not cached as a double
  // view); undefined NaN when strict, else 0; null 0; a string an empty text 0, else the text
  // read by ParseNumber with the comma accepted as decimal point, and NaN when strict and 0
  // otherwise for a text that does not read. Except for the integer kinds the result is cached
  // as the double view.
  double GetNumber(bool strict) const;
  // The double member when the double view is valid, else GetNumber(false) / GetNumber(true).
  // Inline for numbers, which read the same either way: the double view, or an integer's
  // integer. Reading a number changes nothing of it (the double member of an integer without
  // the double view is never read), so a number may be read where it is stored.
  double GetDouble() const {
    if ((m_type & kDoubleView) != 0) return m_double;
    if ((m_type & (kKindMask | kIntView)) == kTypeInteger) return static_cast<double>(m_int);
    return GetNumber(false);
  }
  double GetDoubleStrict() const {
    if ((m_type & kDoubleView) != 0) return m_double;
    if ((m_type & (kKindMask | kIntView)) == kTypeInteger) return static_cast<double>(m_int);
    return GetNumber(true);
  }
  // The integer view, computed by ConvertToInt when not valid.
  int ToInt() const { return (m_type & kIntView) != 0 ? m_int : ConvertToInt(); }
  // Computes the integer view from the number view: a double in the 32-bit range that equals
  // its rounded value becomes the integer member with the integer view valid (a number loses
  // its double view then: 0x202 becomes 0x402); any other number is truncated toward zero
  // without setting a view (NaN and out-of-range doubles give -2147483648).
  int ConvertToInt() const;
  // A number with a valid double view truncated toward zero (NaN and doubles outside the 64-bit
  // range give the most negative 64-bit value), else ToInt. Inline: a sort's comparator answer
  // and every bitwise operand on a double read it.
  long long ToInteger() const {
    if ((m_type & (kKindMask | kDoubleView)) == (kKindNumber | kDoubleView)) {
      const double value = m_double;
      if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
      return static_cast<long long>(value);
    }
    return ToInt();
  }
  // Booleans, integers and objects their integer member; doubles truncated toward zero (NaN
  // and out-of-range doubles give the most negative 64-bit value); anything else its text read
  // as a decimal 64-bit integer after optional white space and sign (0 when nothing reads,
  // saturated at the 64-bit limits).
  long long ToInt64() const;
  // Truthiness: booleans, integers and objects their integer member is not 0; strings a
  // non-empty text (so "0" and "false" are true); doubles not equal to 0 (so NaN is true);
  // undefined, null and everything else false.
  bool ToBool() const;
  // The text converted to UTF-16 (Utf8ToUtf16).
  std::u16string ToWideString() const;
  // The member key the value names: a valid non-negative integer view is an index, a valid
  // non-negative double view its ToInt; otherwise, when the table is an array (its smallest
  // key is an index, or it is empty and of class "Array") and the text is decimal digits only
  // and fits in 32 bits, that number; otherwise the text interned as a name. (OBValObject.cpp)
  int32_t ToKey(const Symt* table = nullptr) const;

  // -- Objects and functions --

  // The value refers to a table. (Symt derives from QNB::CSharedTable, ObjectRef.h; the value
  // keeps its table as that base, so that only OBValObject.cpp needs to see Symt.)
  bool IsObject() const noexcept { return m_held != 0 && (m_held & kHeldFunction) == 0; }
  // Inline, where Symt is not complete: a table is a Symt whose only base, CSharedTable, is
  // at its start (a test checks it), so the table's address is the Symt's.
  Symt* GetObject() const noexcept { return reinterpret_cast<Symt*>(GetSharedTable()); }
  CSharedTable* GetSharedTable() const noexcept {
    if (__builtin_expect((m_held & kHeldTagMask) == 0, 1)) return reinterpret_cast<CSharedTable*>(m_held);
    return TaggedTable();
  }
  bool HasFunction() const noexcept { return (m_held & kHeldTagMask) != 0; }
  IFunction* GetFunction() const noexcept {
    if ((m_held & kHeldFunction) != 0) return reinterpret_cast<IFunction*>(m_held - kHeldFunction);
    return (m_held & kHeldPair) != 0 ? HeldPair()->function : nullptr;
  }
  // Forwarders to the referenced table; without one they answer 0, null or nothing.
  // (OBValObject.cpp)
  int32_t GetRefCount() const noexcept;
  int32_t GetClassKey() const;
  void SetClassKey(int32_t classKey);
  bool TestObjectFlags(uint32_t flags) const;
  void SetObjectFlags(uint32_t flags);
  void ClearObjectFlags(uint32_t flags);
  int GetCount() const;
  // An integer that identifies the table when it is registered, else 0.
  int32_t GetObjectId() const;
  OBVal* GetPrototype() const;
  // The table's Lookup and Put with their key, flags and context.
  OBVal* FindMember(int32_t key, int flags = 0, QNBExecContext* context = nullptr) const;
  OBVal* SetMember(int32_t key, OBVal* value, int flags = 0, QNBExecContext* context = nullptr);

  // -- Copy and lifetime --

  // Copies the source's canonical type and content (the text into the own text object, the
  // function cloned, the table shared). Nothing happens when the source is this value or this
  // value is write-protected. With reset the value is reset (text emptied, kept) first.
  void Assign(const OBVal& source, bool reset) {
    if (CanCopyPlain(source)) {
      CopyPlain(source);
    } else {
      AssignHeld(source, reset);
    }
  }
  // Takes over the source's text, table and function after releasing its own; the source is
  // left without them. Nothing happens for the same value or a write-protected target.
  void Move(OBVal& source) noexcept {
    if (CanCopyPlain(source)) {
      CopyPlain(source);
    } else {
      MoveHeld(source);
    }
  }
  // Whether the value is what a new value and ReleaseToFresh leave: the integer 0 with no flag,
  // view or heap part.
  bool IsFresh() const noexcept {
    return HoldsNothing() && m_type == kTypeInteger && m_int == 0 && std::bit_cast<uint64_t>(m_double) == 0;
  }
  // Exchanges the whole of two values, the type word with its flag bits and views included.
  // Ownership moves with the parts; no rule of Assign or Move (write protection) applies.
  void SwapWith(OBVal& other) noexcept {
    std::swap(m_type, other.m_type);
    std::swap(m_int, other.m_int);
    std::swap(m_double, other.m_double);
    std::swap(m_text, other.m_text);
    std::swap(m_held, other.m_held);
  }
  // Leaves the value a fresh integer 0 (flag bits and write protection gone) and only then
  // releases what it held, so that a release reading the value back finds the 0: what an
  // exchange with a fresh value and the end of that value do. Inline for the kept slots of
  // an activation, released at every call: a value without heap parts only takes the fields.
  void ReleaseToFresh() noexcept {
    if (HoldsNothing()) {
      m_type = kTypeInteger;
      m_int = 0;
      m_double = 0.0;
      return;
    }
    OBVal released;
    released.SwapWith(*this);
  }
  // A new value on the heap: Assign without reset, plus the source's flag bits.
  OBVal* Clone() const;
  // Releases the table reference and deletes the function; the text is released (releaseText)
  // or emptied in place. The type word is left as it is.
  void Reset(bool releaseText) {
    if (!HoldsNothing()) ResetHeld(releaseText);
  }

  // -- Arithmetic and comparison (OBValArithmetic.cpp) --
  // This value is the left operand A and is changed in place. Integers are 32-bit and every
  // integer operation is checked; on overflow, or for a result that is not integral, A becomes
  // a double. Objects and functions on the left stay unchanged.

  // A = A + B. In full mode, when either side is a string, A becomes the string A + B. A string
  // on the left always concatenates (B's text in the context: objects give their toString).
  // The four are inline for two integers and for a double (number kind without integer view)
  // on the left of a number, which take the steps of the general rules for them without
  // their dispatch (OBValArithmetic.cpp).
  void Add(const OBVal& b, QNBExecContext* context = nullptr) {
    if (IsInteger() && b.IsInteger()) {
      int sum = 0;
      if (!__builtin_add_overflow(m_int, b.m_int, &sum)) {
        m_type = kTypeInteger;
        m_int = sum;
        return;
      }
    } else if (IsNumberWithoutIntView() && b.IsNumber()) {
      const double sum = m_double + b.GetDoubleStrict();
      m_type = kTypeDouble;
      m_double = sum;
      return;
    }
    AddGeneral(b, context);
  }
  void Sub(const OBVal& b) {
    if (IsInteger() && b.IsInteger()) {
      int difference = 0;
      if (!__builtin_sub_overflow(m_int, b.m_int, &difference)) {
        SetInt(difference);
        return;
      }
    } else if (IsNumberWithoutIntView() && b.IsNumber()) {
      const double left = GetDouble();
      SetDouble(left - b.GetDoubleStrict());
      return;
    }
    SubGeneral(b);
  }
  void Mul(const OBVal& b) {
    if (IsInteger() && b.IsInteger()) {
      int product = 0;
      if (CheckedMultiply(m_int, b.m_int, product)) {
        SetInt(product);
        return;
      }
    } else if (IsNumberWithoutIntView() && b.IsNumber()) {
      const double left = GetDouble();
      SetDouble(left * b.GetDoubleStrict());
      return;
    }
    MulGeneral(b);
  }
  // An integer divided by an integer that does not divide it exactly gives the double quotient
  // (so 5 / 0 is NaN); a non-integer operand gives the IEEE double quotient.
  void Div(const OBVal& b) {
    if (IsNumberWithoutIntView() && b.IsNumber()) {
      const double left = GetDouble();
      SetDouble(left / b.GetDoubleStrict());
      return;
    }
    DivGeneral(b);
  }
  // A = A + n: an integer A by the checked add, any other A becomes the double strict number.
  // Inline for an integer A whose sum fits: every loop counter steps so.
  void AddInt(int n) {
    int sum = 0;
    if (IsInteger() && !__builtin_add_overflow(m_int, n, &sum)) {
      m_type = kTypeInteger;
      m_int = sum;
      return;
    }
    AddIntGeneral(n);
  }
  // The == rule. Not symmetric for mixed kinds: null == 0 is true, 0 == null is false.
  static bool Equals(const OBVal& a, const OBVal& b);
  // The === rule: the kinds are equal (integers and doubles are both numbers) and Equals.
  static bool StrictEquals(const OBVal& a, const OBVal& b);
  // Negative, zero or positive as a orders before, with or after b. Either side NaN gives a
  // positive result, so > and >= are true and < and <= false.
  // Inline for two integers, which are ordered by the sign of their difference on every path
  // of the general rule.
  static int Compare(const OBVal& a, const OBVal& b) {
    if (a.IsInteger() && b.IsInteger()) return (a.m_int > b.m_int) - (a.m_int < b.m_int);
    return CompareGeneral(a, b);
  }
  // False for a double that is not NaN, an integer, null, and a string that is empty or reads
  // wholly as a number (strict, without comma); true for every other value.
  static bool IsNaN(const OBVal& x);
  // False only for a double that is an infinity.
  static bool IsFinite(const OBVal& x);
  // In ecma mode, for a double: kNaNOrDenormal, kInfinity or kNotSpecial; else kNotSpecial.
  static int SpecialNumberClass(const OBVal& x);

  // The checked primitives on 32-bit integers: true and the result written on success; false
  // and the result untouched on overflow. ExactDivide also fails for a remainder and for the
  // quotient -2147483648 / -1, and for a divisor of 0, which sets the result to 0.
  static bool CheckedAdd(int a, int b, int& result) noexcept;
  static bool CheckedSubtract(int a, int b, int& result) noexcept;
  static bool CheckedMultiply(int a, int b, int& result) noexcept {
    const long long product = static_cast<long long>(a) * b;
    if (product < INT32_MIN || product > INT32_MAX) return false;
    result = static_cast<int>(product);
    return true;
  }
  [[nodiscard]] static bool ExactDivide(int a, int b, int& result) noexcept;
  // True, with the integer, when the double lies in [-2147483648, 2147483647] and equals its
  // rounded value.
  [[nodiscard]] static bool DoubleToIntExact(double value, int& result) noexcept;

  // ==== Text, numbers and encodings (OBValText.cpp) ==========================================
  // This section belongs to the text and number conversions; additions they need go here.

  // The number text of a double into out (replacing its content): "%.15g" in the "C" rules
  // with at least three exponent digits (1e+021); in ecma mode NaN "NaN" and an infinity of
  // either sign "Infinity".
  static void WriteNumberText(double value, CLunexString& out);
  // Reads a number from the start of text: hexadecimal after a digit and "x", else a decimal
  // number in the "C" rules (exponent letters e, E, d, D; with comma set a "," as decimal
  // point). Without strict, any readable start succeeds ("12px" reads 12); with strict only
  // when the rest is white space. False for a null text or when nothing reads. consumed, when
  // given, receives the number of characters read (leading white space included).
  [[nodiscard]] static bool ParseNumber(const char* text, double& result, bool strict, bool comma,
                                        int* consumed = nullptr);
  // Whole-text conversions between UTF-16 and UTF-8 (surrogate pairs give four-byte
  // sequences). A count of -1 reads up to the zero unit.
  static void Utf16ToUtf8(const char16_t* text, int count, CLunexString& out);
  static void Utf8ToUtf16(const CLunexString& text, std::u16string& out);
  // Appends to the value's text with the reserve rule of long texts; the type word is not
  // changed. The text may be this value's own text.
  void Append(const CLunexString& text);
  void Append(const char* text, int length);
  // Add of a string B to this string (string kind): the text appended, views of the old text
  // let go, as Add leaves it in either mode.
  void AppendString(const CLunexString& text) {
    if ((m_type & kStringView) == 0) MakeText(true);
    Append(text);
    m_type = kTypeString;
  }
  // printf-style text as a string value, keeping the text buffer; false (and the empty
  // string) when formatting fails.
  [[nodiscard]] bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Replaces every occurrence of search by replacement, left to right, never searching a
  // replacement again; the value becomes a string first.
  void ReplaceAll(const CLunexString& search, const CLunexString& replacement);

  // ==== End of the text section ==============================================================

private:
  friend const OBVal& GetUndefined();
  friend const OBVal& GetNull();
  // A value of that type word and integer 0, made whatever the mode in force (SetUndefined and
  // SetNull follow the mode): the ecma constants.
  static OBVal MakeConstant(uint32_t type) noexcept;

  // The fast paths of Assign, Move, Reset and the destructor. A value that holds no text, table
  // or function has nothing to let go of, and a plain source (number, undefined, null, boolean)
  // has nothing to share or take over: copying the canonical type word and both number members
  // then does all that the general paths would (they leave a double's stale integer member
  // and an integer's stale double member unread, as the views say).
  // The text and the held word are tested in one, without a branch for each.
  bool HoldsNothing() const noexcept { return (reinterpret_cast<uintptr_t>(m_text) | m_held) == 0; }
  static bool IsPlainKind(uint32_t kind) noexcept {
    constexpr uint32_t kPlainKinds =
        (1u << kKindNumber) | (1u << kKindUndefined) | (1u << kKindNull) | (1u << kKindBoolean);
    return kind <= kKindBoolean && ((kPlainKinds >> kind) & 1u) != 0;
  }
  bool CanCopyPlain(const OBVal& source) const noexcept {
    return &source != this && HoldsNothing() && IsPlainKind(source.GetKind()) && !IsWriteProtected();
  }
  void CopyPlain(const OBVal& source) noexcept {
    const uint32_t kind = source.GetKind();
    m_type = source.m_type & (kind == kKindNumber ? 0xFFEFFu : 0xFFCFFu);
    m_int = (kind & (kKindUndefined | kKindNull)) != 0 ? 0 : source.m_int;
    m_double = source.m_double;
  }
  // A number whose integer view is not valid: the double kind of the arithmetic rules.
  bool IsNumberWithoutIntView() const noexcept { return (m_type & (kKindMask | kIntView)) == kKindNumber; }
  // The arithmetic and the ordering for every other pair of operands (OBValArithmetic.cpp).
  void AddGeneral(const OBVal& b, QNBExecContext* context);
  void AddIntGeneral(int n);
  void SubGeneral(const OBVal& b);
  void MulGeneral(const OBVal& b);
  void DivGeneral(const OBVal& b);
  static int CompareGeneral(const OBVal& a, const OBVal& b);
  // The general paths, for values that hold or take over heap parts.
  void AssignHeld(const OBVal& source, bool reset);
  void MoveHeld(OBVal& source) noexcept;
  void ResetHeld(bool releaseText);
  void ReleaseHeld() noexcept;
  // Lets go of the text object by the thread's keep-last rule (invariant 3).
  void ReleaseText() const noexcept;
  // Lets go of the table reference (ObjectRef.h protocol).
  void ReleaseObject() noexcept;
  void DeleteFunction() noexcept;
  // The text object, created empty when there is none.
  CLunexString& TextObject() const;
  // Shares the table (adds a reference after releasing the own one).
  void ShareObject(CSharedTable* table) noexcept;
  // Stores a double result, as an integer when integral and in range.
  void SetNumberResult(double value) noexcept;
  // The table and the function of a value that holds both (m_held tagged kHeldPair).
  struct CHeldPair {
    CSharedTable* table;
    IFunction* function;
  };
  CHeldPair* HeldPair() const noexcept { return reinterpret_cast<CHeldPair*>(m_held - kHeldPair); }
  // The table of a held word with a function in it (GetSharedTable's rarer case).
  CSharedTable* TaggedTable() const noexcept;
  // Makes the held word hold that table and that function (either may be null), the pair
  // allocated or freed as needed; what was held before is not released.
  void SetHeld(CSharedTable* table, IFunction* function) noexcept;
  // Lets go of what a held word held: the function deleted, then the table released, the pair
  // freed.
  static void ReleaseHeldWord(uintptr_t held) noexcept;

  mutable uint32_t m_type = kTypeInteger;
  mutable int32_t m_int = 0;
  mutable double m_double = 0.0;
  mutable CLunexString* m_text = nullptr;
  // The table and the function the value holds, in one word: 0 for neither, the table's
  // address for a table alone, the function's address + kHeldFunction for a function alone,
  // and a pair's address + kHeldPair for both (the pair is the value's own, as its function
  // is). Functions that are also objects are few; most values hold a table or nothing, so the
  // value is four words where two pointers made it five, and a member node five where it was
  // six.
  static constexpr uintptr_t kHeldFunction = 1;
  static constexpr uintptr_t kHeldPair = 2;
  static constexpr uintptr_t kHeldTagMask = 3;
  uintptr_t m_held = 0;
};

static_assert(sizeof(OBVal) == 32,
              "a value is its type word, its integer, its double, its text and its held word");

// The process-wide undefined and null values of the mode in force: undefined and null in the
// ecma modes, the integer 0 otherwise. A script that names its own mode gets the constants of
// that mode, whatever mode the executer started in.
const OBVal& GetUndefined();
const OBVal& GetNull();

// The hook through which the object runtime writes an object's text (its own toString when it
// has one) for GetString. While none is installed, objects read as their integer member.
using ObjectTextWriter = void (*)(QNBExecContext& context, const OBVal& object, CLunexString& out);
void SetObjectTextWriter(ObjectTextWriter writer) noexcept;

}  // namespace QNB
