// OBValArithmetic.cpp - the operators of the script language on QNB::OBVal.
//
// Arithmetic changes its left operand A in place; the binary operators work on a copy of the
// left value, the compound assignments on the variable itself. Integers are 32-bit and every
// integer step is checked; on overflow, or for a result that is not integral, A becomes a
// double. The rules are decided by the kind of A (and, for equality, of both operands), so
// they are not symmetric: null == 0 is true while 0 == null is false.
#include "script/engine/values/OBVal.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// The operand classes the rules tell apart (kinds by their kind byte, numbers by their view).
enum class EArithKind { String, Integer, Double, Undefined, Null, Boolean, Object, Other };

EArithKind ArithKindOf(const OBVal& value) noexcept {
  switch (value.GetKind()) {
    case OBVal::kKindString:
      return EArithKind::String;
    case OBVal::kKindNumber:
      return value.IsInteger() ? EArithKind::Integer : EArithKind::Double;
    case OBVal::kKindUndefined:
      return EArithKind::Undefined;
    case OBVal::kKindNull:
      return EArithKind::Null;
    case OBVal::kKindBoolean:
      return EArithKind::Boolean;
    case 0:
      return value.IsObjectOrFunction() ? EArithKind::Object : EArithKind::Other;
    default:
      return EArithKind::Other;
  }
}

// The integer the null, boolean and integer rules start from.
int ArithIntOf(const OBVal& value, EArithKind kind) noexcept {
  return kind == EArithKind::Null ? 0 : value.ToInt();
}

bool ArithHasIntView(const OBVal& value) noexcept { return (value.GetTypeWord() & OBVal::kIntView) != 0; }

enum class EArithOp { Sub, Mul, Div };

double ArithApply(EArithOp op, double a, double b) noexcept {
  switch (op) {
    case EArithOp::Sub:
      return a - b;
    case EArithOp::Mul:
      return a * b;
    case EArithOp::Div:
      return a / b;
  }
  return a;
}

// Sign of a three-way result as -1, 0 or 1.
int ArithSign(long long difference) noexcept { return (difference > 0) - (difference < 0); }

// Doubles: 0 when equal, -1 below, 1 above or when either is NaN.
int ArithCompareDoubles(double a, double b) noexcept {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

int ArithCompareTexts(const CLunexString& a, const CLunexString& b) noexcept {
  return ArithSign(a.compare(b));
}

}  // namespace

// ---- Checked primitives ---------------------------------------------------------------------

bool OBVal::CheckedAdd(int a, int b, int& result) noexcept {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return false;
  result = sum;
  return true;
}

bool OBVal::CheckedSubtract(int a, int b, int& result) noexcept {
  int difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) return false;
  result = difference;
  return true;
}

bool OBVal::ExactDivide(int a, int b, int& result) noexcept {
  if (b == 0) {
    result = 0;
    return false;
  }
  if (a == INT32_MIN && b == -1) return false;
  if (a % b != 0) return false;
  result = a / b;
  return true;
}

bool OBVal::DoubleToIntExact(double value, int& result) noexcept {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return false;
  if (std::trunc(value) != value) return false;
  result = static_cast<int>(value);
  return true;
}

void OBVal::SetNumberResult(double value) noexcept {
  int exact = 0;
  if (DoubleToIntExact(value, exact)) {
    m_type = kTypeInteger;
    m_int = exact;
  } else {
    m_type = kTypeDouble;
    m_double = value;
  }
}

// ---- Arithmetic -----------------------------------------------------------------------------

void OBVal::AddGeneral(const OBVal& b, QNBExecContext* context) {
  // Two integers, the usual case of a counter or a sum: no text is involved, so the mode does
  // not matter and the checked add of the integer case below decides alone.
  if (IsInteger() && b.IsInteger()) {
    int sum = 0;
    if (CheckedAdd(m_int, b.m_int, sum)) {
      m_type = kTypeInteger;
      m_int = sum;
    } else {
      m_type = kTypeDouble;
      m_double = static_cast<double>(m_int) + static_cast<double>(b.m_int);
    }
    return;
  }
  const EArithKind kindA = ArithKindOf(*this);
  const EArithKind kindB = ArithKindOf(b);
  if ((GetLanguageMode() & kModeFull) != 0 && (kindA == EArithKind::String || kindB == EArithKind::String)) {
    MakeText(true);
    Append(b.GetString(context));
    m_type = kTypeString;
    return;
  }
  switch (kindA) {
    case EArithKind::Undefined: {
      const double sum = GetDoubleStrict() + b.GetDoubleStrict();
      m_type = kTypeDouble;
      m_double = sum;
      return;
    }
    case EArithKind::Null:
    case EArithKind::Boolean:
    case EArithKind::Integer: {
      const int a = ArithIntOf(*this, kindA);
      if (ArithHasIntView(b)) {
        const int right = b.ToInt();
        int sum = 0;
        if (CheckedAdd(a, right, sum)) {
          m_type = kTypeInteger;
          m_int = sum;
        } else {
          m_type = kTypeDouble;
          m_double = static_cast<double>(a) + static_cast<double>(right);
        }
      } else {
        SetNumberResult(static_cast<double>(a) + b.GetDoubleStrict());
      }
      return;
    }
    case EArithKind::String:
      Append(b.GetString(context));
      // Appending invalidates any number view cached from the old text.
      m_type = kTypeString;
      return;
    case EArithKind::Double: {
      const double sum = m_double + b.GetDoubleStrict();
      m_type = kTypeDouble;
      m_double = sum;
      return;
    }
    case EArithKind::Object:
    case EArithKind::Other:
      return;
  }
}

namespace {

// Sub, Mul and Div share one shape; only the checked primitive and the integer-path of a
// non-integer right operand differ.
void ArithNumericStep(OBVal& a, const OBVal& b, EArithOp op, bool (*checked)(int, int, int&),
                      void (*store)(OBVal&, double)) {
  const EArithKind kindA = ArithKindOf(a);
  switch (kindA) {
    case EArithKind::Undefined:
    case EArithKind::String: {
      const double left = a.GetDoubleStrict();
      a.SetDouble(ArithApply(op, left, b.GetDoubleStrict()));
      return;
    }
    case EArithKind::Null:
    case EArithKind::Boolean:
    case EArithKind::Integer: {
      int left = ArithIntOf(a, kindA);
      if (ArithHasIntView(b)) {
        const int right = b.ToInt();
        int result = 0;
        if (checked(left, right, result)) {
          a.SetInt(result);
        } else {
          // The exact divide leaves 0 in the left operand for a divisor of 0, so 5 / 0 is 0 / 0.
          if (op == EArithOp::Div && right == 0) left = 0;
          a.SetDouble(ArithApply(op, static_cast<double>(left), static_cast<double>(right)));
        }
      } else {
        store(a, ArithApply(op, static_cast<double>(left), b.GetDoubleStrict()));
      }
      return;
    }
    case EArithKind::Double: {
      const double left = a.GetDouble();
      a.SetDouble(ArithApply(op, left, b.GetDoubleStrict()));
      return;
    }
    case EArithKind::Object:
    case EArithKind::Other:
      return;
  }
}

void ArithStoreNumber(OBVal& a, double value) {
  int exact = 0;
  if (OBVal::DoubleToIntExact(value, exact)) {
    a.SetInt(exact);
  } else {
    a.SetDouble(value);
  }
}

void ArithStoreDouble(OBVal& a, double value) { a.SetDouble(value); }

}  // namespace

void OBVal::SubGeneral(const OBVal& b) {
  // Two integers: the integer case of ArithNumericStep without its dispatch; an overflow
  // takes the general path, which turns the result into a double.
  if (IsInteger() && b.IsInteger()) {
    int difference = 0;
    if (CheckedSubtract(m_int, b.m_int, difference)) {
      SetInt(difference);
      return;
    }
  }
  // A double (number kind, double view only) less any value with a double view: the double
  // case of ArithNumericStep, where GetDouble and GetDoubleStrict both answer the stored double.
  // The values a remainder leaves are such doubles, so a comparator's p - q often takes it.
  if ((m_type & (kKindMask | kIntView | kDoubleView)) == kTypeDouble && (b.m_type & kDoubleView) != 0) {
    SetDouble(m_double - b.m_double);
    return;
  }
  ArithNumericStep(*this, b, EArithOp::Sub, &CheckedSubtract, &ArithStoreNumber);
}

void OBVal::MulGeneral(const OBVal& b) {
  ArithNumericStep(*this, b, EArithOp::Mul, &CheckedMultiply, &ArithStoreNumber);
}

// A non-integer divisor gives the IEEE quotient as a double even when it is integral (5 / 0.5
// is the double 10).
void OBVal::DivGeneral(const OBVal& b) {
  ArithNumericStep(*this, b, EArithOp::Div, &ExactDivide, &ArithStoreDouble);
}

void OBVal::AddIntGeneral(int n) {
  // The counter of a loop: no reset, the type word alone drops a cached text.
  if (IsInteger()) {
    int sum = 0;
    if (CheckedAdd(m_int, n, sum)) {
      m_type = kTypeInteger;
      m_int = sum;
    } else {
      m_type = kTypeDouble;
      m_double = static_cast<double>(m_int) + n;
    }
    return;
  }
  const double left = GetDoubleStrict();
  SetDouble(left + n);
}

// ---- Equality and ordering ------------------------------------------------------------------

bool OBVal::Equals(const OBVal& a, const OBVal& b) {
  const EArithKind kindA = ArithKindOf(a);
  const EArithKind kindB = ArithKindOf(b);
  switch (kindA) {
    case EArithKind::Undefined:
    case EArithKind::Null:
      switch (kindB) {
        case EArithKind::Undefined:
        case EArithKind::Null:
          return true;
        case EArithKind::Boolean:
        case EArithKind::Integer:
          return b.ToInt() == 0;
        case EArithKind::Object:
          return !b.IsObject() && !b.HasFunction();
        default:
          return false;
      }
    case EArithKind::Boolean:
      switch (kindB) {
        case EArithKind::Boolean:
        case EArithKind::Integer:
          return a.ToInt() == b.ToInt();
        case EArithKind::Double:
          return b.GetDouble() == static_cast<double>(a.ToInt());
        case EArithKind::String:
          return b.GetString() == (a.ToInt() != 0 ? "true" : "false");
        default:
          return false;
      }
    case EArithKind::Integer:
      switch (kindB) {
        case EArithKind::Boolean:
        case EArithKind::Integer:
        case EArithKind::Object:
          return a.ToInt() == b.ToInt();
        case EArithKind::Double:
          return static_cast<double>(a.ToInt()) == b.GetDouble();
        case EArithKind::String:
          return !IsNaN(b) && static_cast<double>(a.ToInt()) == b.GetDouble();
        default:
          return false;
      }
    case EArithKind::Double:
      switch (kindB) {
        case EArithKind::Boolean:
        case EArithKind::Integer:
        case EArithKind::Double:
        case EArithKind::Object:
          return a.GetDouble() == b.GetDouble();
        case EArithKind::String:
          return !IsNaN(b) && a.GetDouble() == b.GetDouble();
        default:
          return false;
      }
    case EArithKind::String:
      switch (kindB) {
        case EArithKind::Boolean:
          return a.GetString() == (b.ToInt() != 0 ? "true" : "false");
        case EArithKind::Integer:
        case EArithKind::Double:
        case EArithKind::String:
        case EArithKind::Object:
          return a.GetString() == b.GetString();
        default:
          return false;
      }
    case EArithKind::Object:
      switch (kindB) {
        case EArithKind::Undefined:
        case EArithKind::Null:
          return !a.IsObject() && !a.HasFunction();
        case EArithKind::Boolean:
        case EArithKind::Integer:
          return a.ToInt() == b.ToInt();
        case EArithKind::Double:
        case EArithKind::String:
          return a.GetDouble() == b.GetDouble();
        case EArithKind::Object: {
          // Tables are compared by identity only when registered; two values holding the same
          // function object are equal.
          const int32_t id = a.GetObjectId();
          if (id != 0 && a.GetSharedTable() == b.GetSharedTable()) return true;
          return a.HasFunction() && a.GetFunction() == b.GetFunction();
        }
        default:
          return false;
      }
    case EArithKind::Other:
      return false;
  }
  return false;
}

bool OBVal::StrictEquals(const OBVal& a, const OBVal& b) {
  return a.GetKind() == b.GetKind() && Equals(a, b);
}

int OBVal::CompareGeneral(const OBVal& a, const OBVal& b) {
  uint32_t common = a.GetTypeWord() & b.GetTypeWord();
  switch (common & kKindMask) {
    case kKindString:
      common &= 0xFF9FFu;
      break;
    case kKindNumber:
      common &= 0xFFEFFu;
      break;
    default:
      common &= 0xFFCFFu;
      break;
  }
  if (common == kTypeBoolean || common == kTypeInteger) {
    return ArithSign(static_cast<long long>(a.m_int) - static_cast<long long>(b.m_int));
  }
  if (common == kTypeString) return ArithCompareTexts(a.GetString(), b.GetString());
  if ((GetLanguageMode() & kModeNative) != 0 && a.IsString()) {
    return ArithCompareTexts(a.GetString(), b.GetString());
  }
  return ArithCompareDoubles(a.GetDouble(), b.GetDouble());
}

bool OBVal::IsNaN(const OBVal& x) {
  const uint32_t type = x.GetTypeWord();
  if ((type & kTypeInteger) == kTypeInteger) return false;
  switch (ArithKindOf(x)) {
    case EArithKind::Double:
      return std::isnan(x.m_double);
    case EArithKind::Null:
      return false;
    case EArithKind::String: {
      if (x.m_text == nullptr || x.m_text->empty()) return false;
      double number = 0.0;
      return !ParseNumber(x.m_text->c_str(), number, true, false);
    }
    default:
      return true;
  }
}

bool OBVal::IsFinite(const OBVal& x) {
  return !(x.IsNumber() && (x.GetTypeWord() & kDoubleView) != 0 && std::isinf(x.m_double));
}

int OBVal::SpecialNumberClass(const OBVal& x) {
  if ((GetLanguageMode() & kModeEcma) == 0 || !x.IsDouble()) return kNotSpecial;
  switch (std::fpclassify(x.m_double)) {
    case FP_NAN:
    case FP_SUBNORMAL:
      return kNaNOrDenormal;
    case FP_INFINITE:
      return kInfinity;
    default:
      return kNotSpecial;
  }
}

}  // namespace QNB
