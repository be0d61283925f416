// OBVal.cpp - construction, ownership, views and conversions of the script value.
//
// Everything here works on the value's own members and on the table through its shared
// reference count (ObjectRef.h); what needs the table's members lives in OBValObject.cpp,
// arithmetic in OBValArithmetic.cpp, number and text formats in OBValText.cpp.
//
// Ownership changes are ordered so that a source that lives inside the target's own table
// stays alive while it is read: the new content is taken first, the old text, function and
// table are let go afterwards.
#include "script/engine/values/OBVal.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "catalogue/store/QNStringtable.h"
#include "platform/framework/CString.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Null until SetObjectTextWriter installs a writer; as long as it is null, GetString builds the
// text of an object through MakeText instead.
std::atomic<ObjectTextWriter> g_obvObjectTextWriter{nullptr};

// Lets GetString hand out a reference even when m_text is null, which is how a value can hold an
// empty string without allocating one.
const CLunexString& ObvEmptyText() {
  static const CLunexString empty;
  return empty;
}

// The quiet NaN of the engine, bit pattern 0x7FF8000000000000.
double ObvQuietNaN() { return std::numeric_limits<double>::quiet_NaN(); }

// The thread's release in progress (ObjectRef.h, invariant 4): whether an outermost release
// runs, and the last references parked for it. Plain thread-locals, so that values released
// during static destruction, after the thread's objects are gone, still find them.
thread_local bool g_obvReleasing = false;
// Head of a list linked through the tables' own m_nextPending, so parking a table allocates
// nothing.
thread_local CSharedTable* g_obvPendingTables = nullptr;

// Clear before the last release, delete at count 0.
void ObvReleaseOne(CSharedTable* table) noexcept {
  // The count stays at 1 while Clear runs. A reference that is taken and dropped meanwhile moves
  // it from 1 to 2 and back, never to 0, so the table is not deleted under its own Clear.
  if (table->GetRefCount() == 1) table->Clear();
  if (table->ReleaseRef()) delete table;
}

// Truncation toward zero into 32 bits; NaN and doubles out of range give INT_MIN, as the
// processor's conversion does.
int32_t ObvTruncateToInt(double value) noexcept {
  // The lower bound lies one below INT_MIN and is exclusive because truncation comes after the
  // test: -2147483648.5 passes and becomes -2147483648. The condition is written as a negation so
  // that NaN, which fails every comparison, also takes the INT32_MIN branch.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Truncation toward zero into 64 bits; NaN and doubles out of range give INT64_MIN.
long long ObvTruncateToInt64(double value) noexcept {
  // Unlike the 32-bit test, the lower bound is inclusive: doubles of this size have no fractions,
  // so nothing lies between -2^63 and the next smaller double that could still truncate into
  // range. 2^63 itself is excluded, as the largest long long is one less.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return LLONG_MIN;
  return static_cast<long long>(value);
}

// The decimal 64-bit integer at the start of a text after white space and an optional sign;
// 0 when no digit follows, saturated at the 64-bit limits.
long long ObvReadInt64(const char* text) noexcept {
  // The text must not be null and must end in a zero character, which is what stops both loops.
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  // Steps over either sign, but only '-' sets the flag.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  unsigned long long magnitude = 0;
  // The negative range reaches one further than the positive one, so the limit on the magnitude
  // depends on the sign.
  const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
  bool saturated = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    // Tests before multiplying, so the magnitude never wraps. For a positive number at magnitude
    // 922337203685477580, the digit 7 gives (limit - 7) / 10 = 922337203685477580 and is accepted;
    // the digit 8 gives 922337203685477579 and saturates. Later digits are then skipped without
    // being added.
    if (saturated || magnitude > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (saturated) magnitude = limit;
  // The magnitude 2^63 does not fit a long long, so it cannot be cast and negated like the others
  // and is answered directly.
  if (negative) return magnitude == 9223372036854775808ull ? LLONG_MIN : -static_cast<long long>(magnitude);
  return static_cast<long long>(magnitude);
}

void ObvDecimalText(long long value, CLunexString& out) {
  char buffer[24];
  // The longest result, "-9223372036854775808", has 20 characters, so the buffer always suffices
  // and the error code need not be looked at. to_chars writes no terminating zero; result.ptr
  // marks the end.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.assign(buffer, result.ptr);
}

bool ObvFitsInt(long long value) noexcept { return value >= INT32_MIN && value <= INT32_MAX; }

}  // namespace

// ---- Language mode and keys -----------------------------------------------------------------

std::atomic<uint32_t> g_languageMode{kModeDefault};

void SetLanguageMode(uint32_t mode) noexcept {
  // Bits outside kModeMask are dropped, and a mode with none left is ignored: the current mode
  // stays, so the stored mode never becomes 0 through this call.
  const uint32_t masked = mode & kModeMask;
  if (masked != 0) g_languageMode.store(masked, std::memory_order_relaxed);
}

uint32_t LanguageModeFromText(const char* text) noexcept {
  if (text == nullptr) return kModeDefault;
  if (CompareNoCase(text, "ecma") == 0) return kModeEcmaWord;
  if (CompareNoCase(text, "full-ecma") == 0) return kModeFullEcmaWord;
  return kModeDefault;
}

int32_t InternKey(const char* name, int length) { return QNStringtable::Instance().GetKey(name, length); }

int32_t KeyHash(const char* name, int length) {
  // A null name is looked up as the empty text. Below, a negative length means that the name is
  // zero-terminated.
  if (name == nullptr) return QNStringtable::Instance().FindKey(std::string_view());
  const size_t size = length < 0 ? std::strlen(name) : static_cast<size_t>(length);
  return QNStringtable::Instance().FindKey(std::string_view(name, size));
}

const CLunexString& KeyName(int32_t key) { return QNStringtable::Instance().GetName(key); }

// ---- Releasing tables ----------------------------------------------------------------------

void ReleaseSharedTable(CSharedTable* table) noexcept {
  if (table == nullptr) return;
  // A last reference dropped while another release runs on this thread is parked instead of
  // cleared at once. For tables A holding B holding C, clearing A parks B, and the outermost loop
  // clears B, which parks C. A long chain thus costs loop rounds, not stack depth.
  if (g_obvReleasing) {
    if (table->GetRefCount() != 1) {
      // Not the last reference: nothing is cleared, so nothing can nest.
      if (table->ReleaseRef()) delete table;
      return;
    }
    // The reference is not given back yet: the parked table keeps its count and stays valid until
    // the loop below takes it off the list.
    table->m_nextPending = g_obvPendingTables;
    g_obvPendingTables = table;
    return;
  }
  g_obvReleasing = true;
  ObvReleaseOne(table);
  while (g_obvPendingTables != nullptr) {
    CSharedTable* next = g_obvPendingTables;
    // Unlinked before Clear, because clearing can park further tables at the head of the same
    // list.
    g_obvPendingTables = next->m_nextPending;
    // Checked again, since a new reference may have been taken while the table was parked. Such a
    // table keeps its contents, is told that it left the list, and only loses the parked
    // reference.
    if (next->GetRefCount() == 1) {
      next->Clear();
    } else {
      next->LeftPending();
    }
    if (next->ReleaseRef()) delete next;
  }
  // Reset only once the list is empty; earlier, a release from within Clear would start a nested
  // loop of its own.
  g_obvReleasing = false;
}

// ---- Construction ---------------------------------------------------------------------------

OBVal::OBVal(long long value) {
  // A number outside 32 bits is kept as decimal text so that no digit is lost: 2147483647 stays an
  // integer, 2147483648 becomes the string "2147483648".
  if (ObvFitsInt(value)) {
    m_int = static_cast<int32_t>(value);
    return;
  }
  m_type = kTypeString;
  m_text = new CLunexString();
  ObvDecimalText(value, *m_text);
}

OBVal::OBVal(const CLunexString& text) : m_type(kTypeString) {
  // Empty text leaves m_text null, so a string value without a text object is valid and every
  // reader of m_text must allow for it. Text that begins with a zero character counts as empty
  // too.
  if (!text.empty() && text[0] != '\0') m_text = new CLunexString(text);
}

OBVal::OBVal(const CString& text) : OBVal(text.GetString(), text.GetLength()) {}

OBVal::OBVal(const char* text) : m_type(kTypeString) {
  if (text != nullptr && text[0] != '\0') m_text = new CLunexString(text);
}

OBVal::OBVal(const char* text, int length) : m_type(kTypeString) {
  if (text == nullptr || length == 0 || text[0] == '\0') return;
  // A negative length means zero-terminated text; otherwise exactly length bytes are copied,
  // including zero characters after the first.
  m_text = length < 0 ? new CLunexString(text) : new CLunexString(text, static_cast<size_t>(length));
}

OBVal::OBVal(const std::u16string& text) : m_type(kTypeString) {
  if (!text.empty() && text[0] != u'\0') {
    m_text = new CLunexString();
    Utf16ToUtf8(text.data(), static_cast<int>(text.size()), *m_text);
  }
}

OBVal::OBVal(const char16_t* text) : m_type(kTypeString) {
  if (text != nullptr && text[0] != u'\0') {
    m_text = new CLunexString();
    Utf16ToUtf8(text, -1, *m_text);
  }
}

// Takes ownership of the function itself, without a Clone. The held word is its address plus the
// tag kHeldFunction, which relies on the tag bits of the address being zero; m_int is 1 when
// something is held.
OBVal::OBVal(IFunction* function) noexcept
    : m_type(kTypeObject),
      m_int(function != nullptr ? 1 : 0),
      m_held(function != nullptr ? reinterpret_cast<uintptr_t>(function) + kHeldFunction : 0) {}

void OBVal::ReleaseHeld() noexcept {
  ReleaseText();
  const uintptr_t held = m_held;
  // Emptied before the release, so that code run by the function's destructor or the table's
  // clearing finds nothing held here and cannot release it twice.
  m_held = 0;
  ReleaseHeldWord(held);
}

// Works on a word already detached from its value, which lets AssignHeld and MoveHeld release the
// old content after the new one is in place. Without tag bits the word is a table, with
// kHeldFunction a function, otherwise a pair of both.
void OBVal::ReleaseHeldWord(uintptr_t held) noexcept {
  if (held == 0) return;
  // The function goes before the table, as the parts are let go everywhere.
  if ((held & kHeldTagMask) == 0) {
    ReleaseSharedTable(reinterpret_cast<CSharedTable*>(held));
  } else if ((held & kHeldFunction) != 0) {
    delete reinterpret_cast<IFunction*>(held - kHeldFunction);
  } else {
    CHeldPair* pair = reinterpret_cast<CHeldPair*>(held - kHeldPair);
    CSharedTable* table = pair->table;
    IFunction* function = pair->function;
    // Deleting the pair frees neither part, hence the two pointers are read out first.
    delete pair;
    delete function;
    ReleaseSharedTable(table);
  }
}

// ---- Ownership helpers ----------------------------------------------------------------------

void OBVal::ReleaseText() const noexcept {
  if (m_text == nullptr) return;
  CLunexString* text = m_text;
  // Cleared before the text is handed on, so the value never points at a text it has given up. It
  // can run on a const value because the text is a mutable member.
  m_text = nullptr;
  KeepReleasedText(text);
}

CSharedTable* OBVal::TaggedTable() const noexcept {
  // A word without tags, which is the table itself, also gives null here, so callers must deal
  // with that form first.
  return (m_held & kHeldPair) != 0 ? HeldPair()->table : nullptr;
}

// Only rewrites the held word: no reference is counted and no old table or function is released,
// which is the caller's part. A pair exists just while both parts are present; setting one of them
// to null folds the word back to the simple form.
void OBVal::SetHeld(CSharedTable* table, IFunction* function) noexcept {
  if (table != nullptr && function != nullptr) {
    // An existing pair is refilled in place, so replacing one part needs no new allocation.
    if ((m_held & kHeldPair) != 0) {
      HeldPair()->table = table;
      HeldPair()->function = function;
      return;
    }
    m_held = reinterpret_cast<uintptr_t>(new CHeldPair{table, function}) + kHeldPair;
    return;
  }
  // Frees the pair alone; its table and function now belong to the new word or to the caller, who
  // read them beforehand.
  if ((m_held & kHeldPair) != 0) delete HeldPair();
  if (table != nullptr) {
    m_held = reinterpret_cast<uintptr_t>(table);
  } else if (function != nullptr) {
    m_held = reinterpret_cast<uintptr_t>(function) + kHeldFunction;
  } else {
    m_held = 0;
  }
}

void OBVal::ReleaseObject() noexcept {
  CSharedTable* table = GetSharedTable();
  if (table == nullptr) return;
  // Detached first and released second, as the release can run other code that reaches this value.
  // A function held beside the table stays.
  SetHeld(nullptr, GetFunction());
  ReleaseSharedTable(table);
}

void OBVal::DeleteFunction() noexcept {
  IFunction* function = GetFunction();
  if (function == nullptr) return;
  // As in ReleaseObject, the word is rewritten before the delete, and a table held beside the
  // function stays.
  SetHeld(GetSharedTable(), nullptr);
  delete function;
}

CLunexString& OBVal::TextObject() const {
  // Created on first need, in const readers too, because the text also serves as a cached view of
  // other kinds.
  if (m_text == nullptr) m_text = new CLunexString();
  return *m_text;
}

void OBVal::ShareObject(CSharedTable* table) noexcept {
  if ((m_held & kHeldTagMask) == 0) {
    // No function: the held word is the table alone.
    CSharedTable* old = reinterpret_cast<CSharedTable*>(m_held);
    if (table == old) return;
    // The new reference is taken before the old table is released: the old table may hold the last
    // other reference to the new one, and clearing it first would destroy what is being shared.
    if (table != nullptr) table->AddRef();
    m_held = reinterpret_cast<uintptr_t>(table);
    ReleaseSharedTable(old);
    return;
  }
  CSharedTable* old = GetSharedTable();
  if (table == old) return;
  if (table != nullptr) table->AddRef();
  SetHeld(table, GetFunction());
  ReleaseSharedTable(old);
}

void OBVal::ResetHeld(bool releaseText) {
  ReleaseObject();
  DeleteFunction();
  if (releaseText) {
    ReleaseText();
  } else if (m_text != nullptr) {
    // Keeps the text object for the next string, which saves an allocation.
    m_text->clear();
  }
}

// ---- Setters --------------------------------------------------------------------------------

void OBVal::SetInt64(long long value) {
  // Follows the same rule as the constructor from long long: a value outside 32 bits is stored as
  // decimal text.
  if (ObvFitsInt(value)) {
    SetInt(static_cast<int>(value));
    return;
  }
  CLunexString text;
  ObvDecimalText(value, text);
  SetString(text);
}

void OBVal::SetBool(bool value) {
  Reset(true);
  // Only the full mode has a boolean kind; in the others true and false are stored as the integers
  // 1 and 0.
  m_type = (GetLanguageMode() & kModeFull) != 0 ? kTypeBoolean : kTypeInteger;
  m_int = value ? 1 : 0;
}

void OBVal::SetString(const CLunexString& text) { SetString(text.data(), static_cast<int>(text.size())); }

void OBVal::SetString(const char* text) { SetString(text, -1); }

void OBVal::SetString(const char* text, int length) {
  // The text is stored before the table and function go: it may live inside them.
  if (text == nullptr || length == 0 || (length < 0 && text[0] == '\0')) {
    if (m_text != nullptr) m_text->clear();
  } else if (length < 0) {
    TextObject().assign(text);
  } else {
    // An explicit length is taken as it is, so a leading zero character is stored; only the
    // zero-terminated form treats one as empty.
    TextObject().assign(text, static_cast<size_t>(length));
  }
  ReleaseObject();
  DeleteFunction();
  // Replaces the whole type word, which also drops the number views that belonged to the previous
  // content.
  m_type = kTypeString;
}

void OBVal::SetString(const std::u16string& text) { SetString(text.data(), static_cast<int>(text.size())); }

void OBVal::SetString(const char16_t* text) { SetString(text, -1); }

void OBVal::SetString(const char16_t* text, int count) {
  // The conversion goes into a local text, so the source is fully read before this value changes.
  // Null or a count of 0 gives the empty string, and a negative count means zero-terminated.
  CLunexString converted;
  if (text != nullptr && count != 0) Utf16ToUtf8(text, count, converted);
  SetString(converted);
}

void OBVal::SetEmptyString() {
  Reset(false);
  m_type = kTypeString;
}

// With clone, the caller keeps its function and the value holds a copy; without it, the value
// takes ownership and the caller must not delete it. Null removes the function. A held table is
// left alone, and so is m_type.
void OBVal::SetFunction(IFunction* function, bool clone) {
  IFunction* old = GetFunction();
  if (function == old) return;
  // Cloned before the old function is deleted, since the one passed in may be owned by it.
  IFunction* held = (clone && function != nullptr) ? function->Clone() : function;
  SetHeld(GetSharedTable(), held);
  delete old;
  if (held != nullptr) m_int = 1;
}

void OBVal::SetUndefined() {
  Reset(true);
  // Outside the ecma modes there is no undefined, so the value becomes the integer 0; SetNull
  // follows the same rule.
  m_type = (GetLanguageMode() & kModeEcma) != 0 ? kTypeUndefined : kTypeInteger;
  m_int = 0;
}

void OBVal::SetNull() {
  Reset(true);
  m_type = (GetLanguageMode() & kModeEcma) != 0 ? kTypeNull : kTypeInteger;
  m_int = 0;
}

void OBVal::SetNaN() {
  if ((GetLanguageMode() & kModeEcma) != 0) {
    SetDouble(ObvQuietNaN());
  } else {
    SetInt(0);
  }
}

// ---- Views ----------------------------------------------------------------------------------

const CLunexString& OBVal::GetString(QNBExecContext* context) const {
  if ((m_type & kStringView) != 0) return m_text != nullptr ? *m_text : ObvEmptyText();
  if (IsObject()) {
    // An object's text is written anew on every call and not marked as a view, because the table
    // can change without this value noticing. The reference returned is therefore overwritten by
    // the next call on the same value. Without a context argument, the current one is used.
    QNBExecContext* current = context != nullptr ? context : GetCurrentContext();
    const ObjectTextWriter writer = g_obvObjectTextWriter.load(std::memory_order_acquire);
    if (current != nullptr && writer != nullptr) {
      CLunexString& text = TextObject();
      text.clear();
      writer(*current, *this, text);
      return text;
    }
  }
  MakeText(false);
  return m_text != nullptr ? *m_text : ObvEmptyText();
}

void OBVal::MakeText(bool toString) const {
  // Remembered because toString changes the kind on the next line, while the text must still be
  // chosen by the old one: a boolean true turned into a string has to read "true".
  const uint32_t before = m_type;
  if (toString) m_type = (m_type & ~kKindMask) | kKindString;
  // The text is already there, so a conversion to string only needs the change of kind.
  if ((m_type & kStringView) != 0) return;
  switch (before & kKindMask) {
    case kKindUndefined:
      TextObject().assign("undefined");
      break;
    case kKindNull:
      TextObject().assign("null");
      break;
    case kKindBoolean:
      TextObject().assign(m_int != 0 ? "true" : "false");
      break;
    case kKindNumber:
      if ((before & kIntView) != 0) {
        ObvDecimalText(m_int, TextObject());
      } else {
        CLunexString& text = TextObject();
        text.reserve(15);
        WriteNumberText(m_double, text);
      }
      break;
    case 0:
      if ((before & kIntView) != 0) ObvDecimalText(m_int, TextObject());
      break;
    default:
      break;
  }
  m_type |= kStringView;
}

double OBVal::GetNumber(bool strict) const {
  // Strict reading takes effect in the full mode only; elsewhere the argument changes nothing.
  const bool strictReading = strict && (GetLanguageMode() & kModeFull) != 0;
  double result = 0.0;
  switch (GetKind()) {
    case kKindNumber:
      if ((m_type & kIntView) == 0) return m_double;
      // Refreshes m_double without setting kDoubleView, so an integer keeps its type when read as
      // a double.
      m_double = m_int;
      return m_double;
    case kKindBoolean:
      m_double = m_int;
      return m_double;
    case 0:
      if ((m_type & kIntView) != 0) {
        m_double = m_int;
        return m_double;
      }
      [[fallthrough]];
    case kKindString:
    default:
      // Missing or empty text gives 0 even in strict reading. Text that ParseNumber rejects gives
      // NaN when strict and 0 otherwise.
      if (m_text != nullptr && !m_text->empty()) {
        double parsed = 0.0;
        if (ParseNumber(m_text->c_str(), parsed, strictReading, true)) {
          result = parsed;
        } else {
          result = strictReading ? ObvQuietNaN() : 0.0;
        }
      }
      break;
    case kKindUndefined:
      result = strictReading ? ObvQuietNaN() : 0.0;
      break;
    case kKindNull:
      result = 0.0;
      break;
  }
  m_double = result;
  // The kind is unchanged: a string stays a string and merely gains a double view.
  m_type |= kDoubleView;
  return result;
}

int OBVal::ConvertToInt() const {
  if ((m_type & kIntView) != 0) return m_int;
  // Must be read before GetNumber, which sets this very bit for strings.
  const bool hadDoubleView = (m_type & kDoubleView) != 0;
  const double number = GetNumber(false);
  int exact = 0;
  if (DoubleToIntExact(number, exact)) {
    m_int = exact;
    m_type |= kIntView;
    // A number turns into an integer; another kind keeps a double view it had before, but does
    // not keep one made only for this conversion (the string "42" reads 0x501).
    if (GetKind() == kKindNumber || !hadDoubleView) m_type &= ~kDoubleView;
    return exact;
  }
  // No exact integer exists, so the int view is not marked and the double remains the value: 2.5
  // returns 2 but still reads as 2.5 afterwards, and 3000000000.0 returns INT_MIN.
  m_int = ObvTruncateToInt(number);
  return m_int;
}

long long OBVal::ToInt64() const {
  switch (GetKind()) {
    case kKindBoolean:
      return m_int;
    case kKindNumber:
      return (m_type & kIntView) != 0 ? static_cast<long long>(m_int) : ObvTruncateToInt64(m_double);
    case 0:
      if ((m_type & kIntView) != 0) return m_int;
      break;
    default:
      break;
  }
  // Text is read digit by digit instead of through a double, which is exact only up to 2^53:
  // "9007199254740993" keeps its last digit. Reading stops at the first other character, so
  // "12abc" gives 12.
  return ObvReadInt64(GetString().c_str());
}

bool OBVal::ToBool() const {
  switch (GetKind()) {
    case kKindBoolean:
      return m_int != 0;
    case kKindNumber:
      return (m_type & kIntView) != 0 ? m_int != 0 : m_double != 0.0;
    case kKindString:
      // Any text that is not empty counts as true, "0" and "false" included.
      return m_text != nullptr && !m_text->empty();
    case 0:
      return (m_type & kIntView) != 0 && m_int != 0;
    default:
      return false;
  }
}

std::u16string OBVal::ToWideString() const {
  std::u16string wide;
  Utf8ToUtf16(GetString(), wide);
  return wide;
}

// ---- Copy and lifetime ----------------------------------------------------------------------

void OBVal::AssignHeld(const OBVal& source, bool reset) {
  // Assigning to a write-protected value is silently ignored, and assigning a value to itself must
  // not reset it.
  if (&source == this || IsWriteProtected()) return;
  // What a reset lets go of is released after the copy: the source may live inside it.
  uintptr_t oldHeld = 0;
  if (reset) {
    // Held back in a local and released on the last line, which keeps a source inside the old
    // table readable during the copy. Without reset, a part that the source does not have stays in
    // this value.
    oldHeld = m_held;
    m_held = 0;
    if (m_text != nullptr) m_text->clear();
  }
  const uint32_t type = source.GetCanonicalType();
  switch (type & kKindMask) {
    case kKindUndefined:
    case kKindNull:
      m_int = 0;
      break;
    case kKindBoolean:
      m_int = source.m_int;
      break;
    case kKindString:
      if (source.m_text != nullptr) {
        TextObject() = *source.m_text;
      } else {
        ReleaseText();
      }
      break;
    case kKindNumber:
      if ((type & kIntView) != 0) {
        m_int = source.m_int;
      } else {
        m_double = source.m_double;
      }
      break;
    default:
      if (source.m_held != 0) {
        if (IFunction* function = source.GetFunction()) {
          // The function is copied but the table is shared: afterwards both values see the same
          // members, while each owns its own function.
          IFunction* copy = function->Clone();
          IFunction* replaced = GetFunction();
          SetHeld(GetSharedTable(), copy);
          delete replaced;
        }
        if (CSharedTable* table = source.GetSharedTable()) ShareObject(table);
        m_int = 1;
      } else {
        m_int = source.m_int;
      }
      break;
  }
  m_type = type;
  ReleaseHeldWord(oldHeld);
}

void OBVal::MoveHeld(OBVal& source) noexcept {
  if (&source == this || IsWriteProtected()) return;
  // The old content is only detached here and let go at the end, because the source may live
  // inside it.
  const uintptr_t oldHeld = m_held;
  CLunexString* oldText = m_text;
  m_held = 0;
  m_text = nullptr;
  const uint32_t type = source.GetCanonicalType();
  switch (type & kKindMask) {
    case kKindUndefined:
    case kKindNull:
      m_int = 0;
      break;
    case kKindBoolean:
      m_int = source.m_int;
      break;
    case kKindString:
      m_text = source.m_text;
      // The text changes owner without a copy. The source keeps its string type and reads as the
      // empty string from then on.
      source.m_text = nullptr;
      break;
    case kKindNumber:
      if ((type & kIntView) != 0) {
        m_int = source.m_int;
      } else {
        m_double = source.m_double;
      }
      break;
    default:
      // The held word moves whole, a pair with it.
      m_held = source.m_held;
      // The table reference moves along with the word, so no count changes; the source must be
      // emptied or both values would release it.
      source.m_held = 0;
      m_int = m_held != 0 ? 1 : 0;
      source.m_int = 0;
      break;
  }
  m_type = type;
  if (oldText != nullptr) KeepReleasedText(oldText);
  ReleaseHeldWord(oldHeld);
}

OBVal* OBVal::Clone() const {
  OBVal* copy = new OBVal();
  copy->Assign(*this, false);
  // Added after the assignment, which sets the type word anew. The caller owns the returned value.
  copy->m_type |= m_type & kFlagMask;
  return copy;
}

// ---- Process-wide values --------------------------------------------------------------------

OBVal OBVal::MakeConstant(uint32_t type) noexcept {
  OBVal value;
  // Set directly rather than through SetUndefined or SetNull, whose result depends on the language
  // mode at the time of the call.
  value.m_type = type;
  return value;
}

namespace {

// Undefined and null outside the ecma modes.
const OBVal& ObvZeroConstant() {
  static const OBVal zero;
  return zero;
}

}  // namespace

const OBVal& GetUndefined() {
  static const OBVal ecmaUndefined = OBVal::MakeConstant(OBVal::kTypeUndefined);
  // The mode is looked at on each call, so a reference kept across a mode change still names the
  // constant of the old mode.
  return (GetLanguageMode() & kModeEcma) != 0 ? ecmaUndefined : ObvZeroConstant();
}

const OBVal& GetNull() {
  static const OBVal ecmaNull = OBVal::MakeConstant(OBVal::kTypeNull);
  return (GetLanguageMode() & kModeEcma) != 0 ? ecmaNull : ObvZeroConstant();
}

void SetObjectTextWriter(ObjectTextWriter writer) noexcept {
  // The release order pairs with the acquire load in GetString: a thread that sees the writer also
  // sees everything set up before it was installed.
  g_obvObjectTextWriter.store(writer, std::memory_order_release);
}

}  // namespace QNB
