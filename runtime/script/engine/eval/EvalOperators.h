// EvalOperators.h - the operators of the expression evaluators on two values, shared by the
// tree's evaluators and the prepared form of function bodies, inline in both.
//
// Only the files of runtime/script/engine/eval include it.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// The operand of a bitwise operator: ToInteger cut to 32 bits. An integer without a double
// view is its integer, which ToInteger gives as well; inline for the operators on integers.
inline __attribute__((always_inline)) int32_t EvalInt32(const OBVal& value) {
  constexpr uint32_t kViews = OBVal::kKindMask | OBVal::kIntView | OBVal::kDoubleView;
  if ((value.GetTypeWord() & kViews) == OBVal::kTypeInteger) return value.ToInt();
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value.ToInteger())));
}

// Whether the number is a whole number of magnitude below 2^53, read from its bits so that no
// status flag is raised (a conversion of a fraction raises "inexact", a comparison with a NaN
// "invalid"); whole is then its exact value.
inline bool EvalIsSmallWhole(double number, int64_t& whole) {
  const auto bits = std::bit_cast<uint64_t>(number);
  const uint64_t magnitude = bits & ~(uint64_t{1} << 63);
  if (magnitude == 0) {
    whole = 0;
    return true;
  }
  const int exponent = static_cast<int>(magnitude >> 52) - 1023;
  if (exponent < 0 || exponent > 52) return false;
  if (exponent < 52 && (magnitude & ((uint64_t{1} << (52 - exponent)) - 1)) != 0) return false;
  whole = static_cast<int64_t>(number);
  return true;
}

// fmod of the two numbers. Whole numbers below 2^53 (every integer and most doubles a script
// computes) take the integer remainder, which is exact as fmod is: the same magnitude, the sign
// of the dividend (also for a zero result), and no status flag raised.
inline double EvalRemainder(double dividend, double divisor) {
  int64_t wholeDividend = 0;
  int64_t wholeDivisor = 0;
  if (EvalIsSmallWhole(dividend, wholeDividend) && EvalIsSmallWhole(divisor, wholeDivisor) &&
      wholeDivisor != 0) {
    const int64_t remainder = wholeDividend % wholeDivisor;
    return remainder != 0 ? static_cast<double>(remainder) : std::copysign(0.0, dividend);
  }
  return std::fmod(dividend, divisor);
}

// left := left <op> right for the arithmetic, bitwise and store-path operators. Inline: each
// operator's evaluator passes its own kind, so that only that case is left of the switch.
inline __attribute__((always_inline)) void EvalApply(NodeKind kind, OBVal& left, const OBVal& right,
                                                     QNBExecContext& context) {
  switch (kind) {
    case NodeKind::Node_Add:
      left.Add(right, &context);
      return;
    case NodeKind::Node_Sub:
      left.Sub(right);
      return;
    case NodeKind::Node_Mul:
      left.Mul(right);
      return;
    case NodeKind::Node_Div:
      left.Div(right);
      return;
    case NodeKind::Node_IncOp:
      left.AddInt(right.ToInt());
      return;
    case NodeKind::Node_Mod: {
      // Two integers without a double view read as their integers, which EvalRemainder takes
      // as whole numbers; only the conversions to double and back are left out.
      constexpr uint32_t kViews = OBVal::kKindMask | OBVal::kIntView | OBVal::kDoubleView;
      if ((left.GetTypeWord() & kViews) == OBVal::kTypeInteger &&
          (right.GetTypeWord() & kViews) == OBVal::kTypeInteger && right.ToInt() != 0) {
        const int64_t dividend = left.ToInt();
        const int64_t remainder = dividend % right.ToInt();
        left = OBVal(remainder != 0 ? static_cast<double>(remainder) : (dividend < 0 ? -0.0 : 0.0));
        return;
      }
      left = OBVal(EvalRemainder(left.GetDouble(), right.GetDouble()));
      return;
    }
    case NodeKind::Node_BitAnd:
      left = OBVal(static_cast<int>(EvalInt32(left) & EvalInt32(right)));
      return;
    case NodeKind::Node_BitOr:
      left = OBVal(static_cast<int>(EvalInt32(left) | EvalInt32(right)));
      return;
    case NodeKind::Node_BitXor:
      left = OBVal(static_cast<int>(EvalInt32(left) ^ EvalInt32(right)));
      return;
    case NodeKind::Node_ShiftLeft: {
      const uint32_t shifted = static_cast<uint32_t>(EvalInt32(left)) << (EvalInt32(right) & 31);
      left = OBVal(static_cast<int>(static_cast<int32_t>(shifted)));
      return;
    }
    case NodeKind::Node_ShiftRight:
      left = OBVal(static_cast<int>(EvalInt32(left) >> (EvalInt32(right) & 31)));
      return;
    case NodeKind::Node_ShiftRightUnsigned: {
      const uint32_t shifted = static_cast<uint32_t>(EvalInt32(left)) >> (EvalInt32(right) & 31);
      left = shifted <= static_cast<uint32_t>(INT32_MAX) ? OBVal(static_cast<int>(shifted))
                                                         : OBVal(static_cast<double>(shifted));
      return;
    }
    case NodeKind::Node_StoConcat:
    case NodeKind::Node_StoIndex: {
      const CLunexString leftText(left.GetString(&context));
      const CLunexString& rightText = right.GetString(&context);
      CLunexString joined;
      if (leftText.empty()) {
        joined = rightText;
      } else if (rightText.empty()) {
        joined = leftText;
      } else if (kind == NodeKind::Node_StoConcat) {
        joined = leftText + "." + rightText;
      } else {
        joined = leftText + "[" + rightText + "]";
      }
      left = OBVal(joined);
      if (!left.IsString()) left.SetEmptyString();
      return;
    }
    default:
      return;
  }
}

}  // namespace QNB
