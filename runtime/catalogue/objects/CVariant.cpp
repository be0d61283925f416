// CVariant.cpp - conversions, parsing, printing and arithmetic of the tagged value.
//
// The payload is eight raw bytes read and written through memcpy in the width of the current
// type, so reading it under another type (after SetType, or a BOOL whose byte is 2) is always
// defined. Number texts are written with std::to_chars and read by hand or by the "C" rules
// (ParseDoubleByCRules), so neither depends on the locale of the process or thread; only
// Format hands a number to printf, after the format text has passed the check of FormatCheck.h.
#include "catalogue/objects/CVariant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "catalogue/objects/IQNObject.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "platform/framework/CString.h"
#include "platform/text/OwnedLocale.h"

namespace {

// The flags Parse carries over from the previous tag word.
constexpr uint32_t kVariantParseKeptFlags =
    CVariant::kFlagHidden | CVariant::kFlagDisabled | CVariant::kFlagConfiguratorState;

// ToString honours at most this many decimals or significant digits: no double has a digit left
// beyond it (the same limit as the number formatter's), and it bounds the text buffer below.
constexpr int kVariantMaxPrecision = kMaxFormatDecimals;
// Sign, 309 integer digits, point, the decimals, with room to spare.
constexpr int kVariantNumberBufferSize = 1024;

struct SVariantTypeName {
  const char* name;
  int typeCode;
};

constexpr SVariantTypeName kVariantTypeNames[] = {
    {"STRING", CVariant::kTypeString}, {"BOOL", CVariant::kTypeBool},   {"CHAR", CVariant::kTypeChar},
    {"UCHAR", CVariant::kTypeUChar},   {"INT", CVariant::kTypeInt},     {"INTEGER", CVariant::kTypeInt},
    {"UINT", CVariant::kTypeUInt},     {"SHORT", CVariant::kTypeShort}, {"USHORT", CVariant::kTypeUShort},
    {"LONG", CVariant::kTypeLong},     {"ULONG", CVariant::kTypeULong}, {"FLOAT", CVariant::kTypeFloat},
    {"DOUBLE", CVariant::kTypeDouble},
};

bool VariantIsNumericCode(int typeCode) {
  return typeCode >= CVariant::kTypeBool && typeCode <= CVariant::kTypeDouble;
}

bool VariantIsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// The leading integer of a text as the C library's atol reads it in the "C" locale: white space,
// an optional sign, decimal digits; saturated at the 64-bit range instead of overflowing. The
// 32-bit readers take the low 32 bits of it, as atoi does, so "4000000000" still reads as that
// UINT.
int64_t VariantLeadingInteger(const char* text) {
  while (VariantIsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (magnitude < kLimit) magnitude = magnitude * 10 + static_cast<uint64_t>(*text - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative)
    return magnitude == kLimit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  return magnitude >= kLimit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
}

int32_t VariantLow32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// A double truncated toward zero into the int range: saturated at the ends, NaN gives 0.
int VariantTruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(x);
}

// The C library's atof with the "C" rules: strtod reads with the process locale otherwise.
double VariantAtof(const char* text) { return ParseDoubleByCRules(text); }

template <typename T>
CLunexString VariantIntegerText(T value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return CLunexString(buffer, static_cast<size_t>(result.ptr - buffer));
}

// printf's %.nf (n >= 0), %f (n = -1) or %.(-n)g (n < -1) of x, with the "C" rules.
CLunexString VariantFloatingText(double x, int precision) {
  char buffer[kVariantNumberBufferSize];
  std::to_chars_result result;
  if (precision >= -1) {
    const int decimals = precision == -1 ? 6 : std::min(precision, kVariantMaxPrecision);
    result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  } else {
    const int digits = precision < -kVariantMaxPrecision ? kVariantMaxPrecision : -precision;
    result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
  }
  if (result.ec != std::errc()) return CLunexString();
  return CLunexString(buffer, static_cast<size_t>(result.ptr - buffer));
}

}  // namespace

// --- Payload access ---

template <typename T>
T CVariant::ReadPayload() const {
  static_assert(sizeof(T) <= sizeof m_payload);
  T value;
  std::memcpy(&value, m_payload, sizeof value);
  return value;
}

template <typename T>
void CVariant::WritePayload(T value) {
  static_assert(sizeof(T) <= sizeof m_payload);
  std::memset(m_payload, 0, sizeof m_payload);
  std::memcpy(m_payload, &value, sizeof value);
}

int64_t CVariant::IntegralPayload() const {
  switch (GetType()) {
    case kTypeBool:
      return m_payload[0] != 0 ? 1 : 0;
    case kTypeChar:
      return ReadPayload<signed char>();
    case kTypeUChar:
      return ReadPayload<unsigned char>();
    case kTypeShort:
      return ReadPayload<short>();
    case kTypeUShort:
      return ReadPayload<unsigned short>();
    case kTypeInt:
    case kTypeLong:
      return ReadPayload<int32_t>();
    case kTypeUInt:
    case kTypeULong:
      return ReadPayload<uint32_t>();
    case kTypePointer:
    case kTypeObject:
      return static_cast<int64_t>(reinterpret_cast<uintptr_t>(ReadPayload<void*>()));
    default:
      return 0;
  }
}

// --- Construction ---

CVariant::CVariant() = default;

CVariant::CVariant(bool value) : m_tagWord(kFlagNumeric | kFlagPresent | kTypeBool) {
  WritePayload<unsigned char>(value ? 1 : 0);
}

CVariant::CVariant(int value) : m_tagWord(kFlagNumeric | kFlagPresent | kTypeInt) {
  WritePayload<int32_t>(value);
}

CVariant::CVariant(unsigned int value) : m_tagWord(kFlagNumeric | kFlagPresent | kTypeUInt) {
  WritePayload<uint32_t>(value);
}

CVariant::CVariant(double value) : m_tagWord(kFlagNumeric | kFlagPresent | kTypeDouble) {
  WritePayload(value);
}

CVariant CVariant::FromLong(int32_t value) {
  CVariant result;
  result.SetLong(value);
  return result;
}

CVariant::CVariant(const char* text) : m_tagWord(kFlagPresent | kTypeString), m_text(text) {}

CVariant::CVariant(const CLunexString& text) : m_tagWord(kFlagPresent | kTypeString), m_text(text) {}

CVariant::CVariant(const CString& text) : m_tagWord(kFlagPresent | kTypeString), m_text(text.Str()) {}

// A text that does not read as the type is kept as a STRING value, as Parse documents.
CVariant::CVariant(const char* text, int typeCode) { (void)Parse(typeCode, text, false); }

CVariant::CVariant(const char* text, const char* typeName) {
  // A text that does not read as the type is kept as a STRING value, as Parse documents.
  (void)Parse(TypeFromName(typeName), text, false);
}

CVariant::CVariant(IQNObject* object) { SetObject(object); }

CVariant::CVariant(IQNSObject* object) { SetObject(dynamic_cast<IQNObject*>(object)); }

CVariant::CVariant(void* pointer) { SetPointer(pointer); }

CVariant CVariant::FromTagWord(uint32_t tagWord) {
  CVariant result;
  result.m_tagWord = tagWord;
  return result;
}

// --- Reading ---

IQNObject* CVariant::GetObject() const {
  return GetType() == kTypeObject ? ReadPayload<IQNObject*>() : nullptr;
}

void* CVariant::GetPointer() const { return GetType() == kTypePointer ? ReadPayload<void*>() : nullptr; }

bool CVariant::ToBool() const {
  switch (GetType()) {
    case kTypeBool:
      return m_payload[0] != 0;
    case kTypeFloat:
      return ReadPayload<float>() != 0.0f;
    case kTypeDouble:
      return ReadPayload<double>() != 0.0;
    case kTypeString:
      return m_text.CompareNoCase("true") == 0;
    default:
      return VariantIsNumericCode(GetType()) && IntegralPayload() != 0;
  }
}

int CVariant::ToInt() const {
  switch (GetType()) {
    case kTypeFloat:
      return VariantTruncateToInt(ReadPayload<float>());
    case kTypeDouble:
      return VariantTruncateToInt(ReadPayload<double>());
    case kTypeString:
      return VariantLow32(VariantLeadingInteger(m_text.c_str()));
    default:
      return VariantIsNumericCode(GetType()) ? VariantLow32(IntegralPayload()) : 0;
  }
}

int32_t CVariant::ToLong() const {
  if (GetType() == kTypeObject) return VariantLow32(IntegralPayload());
  return ToInt();
}

double CVariant::ToDouble() const {
  switch (GetType()) {
    case kTypeFloat:
      return ReadPayload<float>();
    case kTypeDouble:
      return ReadPayload<double>();
    case kTypeString:
      return StrToDouble(m_text.c_str());
    default:
      return VariantIsNumericCode(GetType()) ? static_cast<double>(IntegralPayload()) : 0.0;
  }
}

bool CVariant::IsZero() const {
  const int type = GetType();
  switch (type) {
    case kTypeNone:
      return true;
    case kTypeFloat:
      return ReadPayload<float>() == 0.0f;
    case kTypeDouble:
      return ReadPayload<double>() == 0.0;
    case kTypeString:
      return m_text.empty();
    case kTypeObject:
      return ReadPayload<IQNObject*>() == nullptr;
    default:
      return type > kTypeString || IntegralPayload() == 0;
  }
}

CLunexString CVariant::ToString(int precision) const {
  if ((m_tagWord & kFlagEmpty) != 0 || (m_tagWord & kFlagPresent) == 0) return CLunexString();
  switch (GetType()) {
    case kTypeBool:
      return CLunexString(m_payload[0] != 0 ? "true" : "false");
    case kTypeChar:
    case kTypeUChar: {
      // "%c" of the byte; a 0 byte would end the text at once, so it gives the empty text.
      const char ch = static_cast<char>(m_payload[0]);
      return ch == '\0' ? CLunexString() : CLunexString(&ch, 1);
    }
    case kTypeInt:
    case kTypeShort:
    case kTypeUInt:
    case kTypeUShort:
    case kTypeLong:
    case kTypeULong:
      return VariantIntegerText(IntegralPayload());
    case kTypeFloat:
      return VariantFloatingText(ReadPayload<float>(), precision);
    case kTypeDouble: {
      CLunexString text = VariantFloatingText(ReadPayload<double>(), precision);
      if (precision == -1) {
        // Fixed notation always has a point here, so only fraction zeros can go.
        text.TrimRight('0');
        text.TrimRight('.');
      }
      return text;
    }
    case kTypeString:
      return m_text;
    case kTypeObject: {
      IQNObject* object = ReadPayload<IQNObject*>();
      return object != nullptr ? object->GetValueText(CLunexString(), nullptr, nullptr) : m_text;
    }
    default:
      return CLunexString();
  }
}

CLunexString CVariant::Format(const char* format) const {
  if (format == nullptr || *format == '\0' || (m_tagWord & kFlagEmpty) != 0) return ToString(-1);
  if (std::strchr(format, '%') == nullptr) return CLunexString(format);
  SFormatConversion conversion;
  if (!FindFirstFormatConversion(format, conversion)) return ToString(-1);

  CLunexString result;
  const char letter = conversion.letter;
  if (letter == 'c' || letter == 'C' || letter == 'n') return result;
  if (std::strchr("eEfgG", letter) != nullptr) {
    if (IsSafeFormat(format, {EFormatArgKind::Double})) return result.Format(format, ToDouble());
  } else if (letter == 's') {
    if (IsSafeFormat(format, {EFormatArgKind::String})) return result.Format(format, ToString(-1).c_str());
  } else if (std::strchr("diouxX", letter) != nullptr) {
    if (conversion.length[0] == 'l') {
      if (IsSafeFormat(format, {EFormatArgKind::Long}))
        return result.Format(format, static_cast<long>(ToLong()));
    } else if (IsSafeFormat(format, {EFormatArgKind::Int})) {
      return result.Format(format, ToInt());
    }
  } else if (letter == 'p') {
    // Only integers, BOOL and pointers have an integral payload worth showing.
    const int type = GetType();
    const bool integral = (VariantIsNumericCode(type) && type != kTypeFloat && type != kTypeDouble) ||
                          type == kTypePointer || type == kTypeObject;
    if (integral && IsSafeFormat(format, {EFormatArgKind::Pointer})) {
      return result.Format(format, reinterpret_cast<void*>(static_cast<uintptr_t>(IntegralPayload())));
    }
  }
  return ToString(-1);
}

// --- Writing ---

// The text may be this value's own text member (SetText(GetText())): it is read before the text
// member is assigned, and assigned at most once.
bool CVariant::Parse(int typeCode, const char* text, bool strict) {
  if (text == nullptr) text = "";
  const bool textEmpty = *text == '\0';
  const bool textStartsWithZero = *text == '0';
  const uint32_t keptFlags = m_tagWord & kVariantParseKeptFlags;
  const bool numeric = VariantIsNumericCode(typeCode);
  if (numeric) {
    m_tagWord = kFlagNumeric | static_cast<uint32_t>(typeCode);
    const int64_t integer = VariantLeadingInteger(text);
    switch (typeCode) {
      case kTypeBool:
        WritePayload<unsigned char>(integer == 1 || CompareNoCase(text, "true") == 0 ? 1 : 0);
        break;
      case kTypeChar:
      case kTypeUChar:
        WritePayload(static_cast<unsigned char>(integer));
        break;
      case kTypeShort:
      case kTypeUShort:
        WritePayload(static_cast<uint16_t>(integer));
        break;
      case kTypeFloat:
        WritePayload(static_cast<float>(VariantAtof(text)));
        break;
      case kTypeDouble:
        WritePayload(StrToDouble(text));
        break;
      default:
        WritePayload(static_cast<uint32_t>(integer));
        break;  // INT, UINT, LONG, ULONG
    }
  } else {
    m_tagWord = kTypeString;
    m_text = text;
    WritePayload(0.0);
    if (strict && typeCode == kTypeObject) return false;
  }
  if (strict && numeric && typeCode != kTypeBool && !textEmpty && !textStartsWithZero && IsZero()) {
    m_tagWord = kTypeString;
    m_text = text;
    WritePayload(0.0);
    return false;
  }
  m_tagWord |= keptFlags | (textEmpty ? kFlagEmpty : kFlagPresent);
  return true;
}

bool CVariant::SetText(const CLunexString& text) { return Parse(GetType(), text.c_str(), true); }

bool CVariant::SetText(const char* text, bool strict) { return Parse(GetType(), text, strict); }

void CVariant::SetBool(bool value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeBool;
  WritePayload<unsigned char>(value ? 1 : 0);
}

void CVariant::SetInt(int value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeInt;
  WritePayload<int32_t>(value);
}

void CVariant::SetUInt(unsigned int value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeUInt;
  WritePayload<uint32_t>(value);
}

void CVariant::SetShort(short value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeShort;
  WritePayload(value);
}

void CVariant::SetUShort(unsigned short value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeUShort;
  WritePayload(value);
}

void CVariant::SetLong(int32_t value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeLong;
  WritePayload(value);
}

void CVariant::SetFloat(float value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeFloat;
  WritePayload(value);
}

void CVariant::SetDouble(double value) {
  m_tagWord = kFlagNumeric | kFlagPresent | kTypeDouble;
  WritePayload(value);
}

void CVariant::SetString(const CLunexString& text) {
  m_tagWord = kFlagPresent | kTypeString;
  m_text = text;
}

void CVariant::SetString(const char* text) {
  m_tagWord = kFlagPresent | kTypeString;
  if (text == nullptr) {
    m_text.clear();
  } else {
    m_text.assign(text);
  }
}

void CVariant::SetObject(IQNObject* object) {
  m_tagWord = kFlagPointer | kFlagPresent | kTypeObject;
  WritePayload(object);
}

void CVariant::SetPointer(void* pointer) {
  m_tagWord = kFlagPointer | kFlagPresent | kTypePointer;
  WritePayload(pointer);
}

bool CVariant::SetType(int typeCode) {
  if (VariantIsNumericCode(typeCode)) {
    m_tagWord = kFlagNumeric | static_cast<uint32_t>(typeCode);
    return true;
  }
  if (typeCode == kTypeObject) {
    m_tagWord = kFlagPointer | kTypeObject;
    return true;
  }
  m_tagWord = kTypeString;
  return typeCode == kTypeString;
}

void CVariant::SetSelected(bool on) {
  // State flags alone never touch the type code, so SetStateFlags takes them.
  (void)SetStateFlags(kFlagSelected, on);
  m_tagWord |= kFlagPresent;
}

// State flags alone never touch the type code, so SetStateFlags takes them.
void CVariant::SetHidden(bool on) { (void)SetStateFlags(kFlagHidden, on); }

void CVariant::SetDisabled(bool on) { (void)SetStateFlags(kFlagDisabled, on); }

bool CVariant::SetStateFlags(uint32_t mask, bool on) {
  if ((mask & kTypeMask) != 0) return false;
  if (on) {
    m_tagWord |= mask;
  } else {
    m_tagWord &= ~mask;
  }
  return true;
}

// --- Comparison ---

bool CVariant::operator==(const CVariant& other) const {
  if ((m_tagWord & kFlagNumeric) != 0 && (other.m_tagWord & kFlagNumeric) != 0) {
    return ToDouble() == other.ToDouble();
  }
  if (GetType() == kTypeNone || other.GetType() == kTypeNone) {
    return GetType() == kTypeNone && other.GetType() == kTypeNone;
  }
  return ToString(-1) == other.ToString(-1);
}

bool CVariant::operator>(const CVariant& other) const {
  if ((m_tagWord & kFlagNumeric) != 0 && (other.m_tagWord & kFlagNumeric) != 0) {
    return ToDouble() > other.ToDouble();
  }
  // std::string compares its bytes as unsigned characters, a prefix before the longer text.
  return ToString(-1).compare(other.ToString(-1)) > 0;
}

// --- Arithmetic ---

CVariant& CVariant::operator+=(const CVariant& other) {
  if (other.m_tagWord == kTypeString) {
    if (m_tagWord == kTypeNone) m_tagWord = kTypeString;
    if (m_tagWord == kTypeString) m_text += other.m_text;
    return *this;
  }
  // Integers add in 32 unsigned bits and are cut to their width: wrapping, never overflowing.
  const auto sumInt = [&](int32_t addend) {
    return static_cast<uint32_t>(IntegralPayload()) + static_cast<uint32_t>(addend);
  };
  switch (GetType()) {
    case kTypeBool:
      WritePayload<unsigned char>(m_payload[0] != 0 && other.m_payload[0] != 0 ? 1 : 0);
      break;
    case kTypeChar:
    case kTypeUChar:
      WritePayload(static_cast<unsigned char>(sumInt(other.ToInt())));
      break;
    case kTypeShort:
    case kTypeUShort:
      WritePayload(static_cast<uint16_t>(sumInt(other.ToInt())));
      break;
    case kTypeInt:
    case kTypeUInt:
      WritePayload(sumInt(other.ToInt()));
      break;
    case kTypeLong:
    case kTypeULong:
      WritePayload(sumInt(other.ToLong()));
      break;
    case kTypeFloat:
      WritePayload(static_cast<float>(ReadPayload<float>() + other.ToDouble()));
      break;
    case kTypeDouble:
      WritePayload(ReadPayload<double>() + other.ToDouble());
      break;
    default:
      break;
  }
  return *this;
}

void CVariant::AddDouble(double x) {
  if (GetType() == kTypeDouble) WritePayload(ReadPayload<double>() + x);
}

int CVariant::TypeFromName(const char* name) {
  if (name == nullptr) return kTypeNone;
  for (const SVariantTypeName& entry : kVariantTypeNames) {
    if (CompareNoCase(name, entry.name) == 0) return entry.typeCode;
  }
  return kTypeNone;
}

namespace {

CVariant VariantDoubleResult(double value, bool empty) {
  CVariant result(value);
  // State flags alone never touch the type code, so SetStateFlags takes them.
  if (empty) (void)result.SetStateFlags(CVariant::kFlagEmpty, true);
  return result;
}

bool VariantBothNumeric(const CVariant& a, const CVariant& b) {
  return a.TestStateFlags(CVariant::kFlagNumeric) && b.TestStateFlags(CVariant::kFlagNumeric);
}

bool VariantBothEmpty(const CVariant& a, const CVariant& b) {
  return a.TestStateFlags(CVariant::kFlagEmpty) && b.TestStateFlags(CVariant::kFlagEmpty);
}

}  // namespace

CVariant operator+(const CVariant& a, const CVariant& b) {
  if (VariantBothNumeric(a, b))
    return VariantDoubleResult(a.ToDouble() + b.ToDouble(), VariantBothEmpty(a, b));
  if (a.GetTagWord() == CVariant::kTypeString && b.GetTagWord() == CVariant::kTypeString) {
    return CVariant(a.GetText() + b.GetText());
  }
  return CVariant("");
}

CVariant operator-(const CVariant& a, const CVariant& b) {
  return VariantDoubleResult(a.ToDouble() - b.ToDouble(), VariantBothEmpty(a, b));
}

CVariant operator*(const CVariant& a, const CVariant& b) {
  if (!VariantBothNumeric(a, b)) return CVariant(0.0);
  return CVariant(a.ToDouble() * b.ToDouble());
}

CVariant operator/(const CVariant& a, const CVariant& b) {
  if (!VariantBothNumeric(a, b)) return CVariant(0.0);
  const double divisor = b.ToDouble();
  if (divisor == 0.0) return CVariant(CVariant::kDivisionByZeroResult);
  return CVariant(a.ToDouble() / divisor);
}
