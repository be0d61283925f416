// GlobalConversions.cpp - Boolean, Number, String, parseFloat, parseInt, isNaN, isFinite, the
// four URI functions and stringExecute as built-ins.
//
// stringExecute evaluates its text as an active string on purpose; it is refused by restricted
// evaluation, and an evaluation it starts while one is active on the thread stays restricted.
#include "script/engine/methods/GlobalConversions.h"

#include <cmath>
#include <memory>
#include <vector>

#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

// An integer when the double is integral within 32 bits, else the double.
void ConversionStoreNumber(double value, OBVal& result) {
  int asInt = 0;
  if (OBVal::DoubleToIntExact(value, asInt)) {
    result.SetInt(asInt);
  } else {
    result.SetDouble(value);
  }
}

// Truncation toward zero into 32 bits; NaN and values out of range give the most negative one.
int ConversionTruncate(double value) {
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0) return INT32_MIN;
  return static_cast<int>(value);
}

}  // namespace

void ConvertToNumber(const OBVal& value, bool integerFlag, OBVal& result) {
  result.SetInt(0);
  if (value.IsNull()) return;
  if (value.IsBoolean() || value.IsInteger()) {
    result.SetInt(value.ToInt());
    return;
  }
  if (value.IsDouble()) {
    double number = value.GetDouble();
    if (integerFlag && std::isfinite(number))
      number = static_cast<double>(static_cast<long long>(std::trunc(number)));
    ConversionStoreNumber(number, result);
    return;
  }
  if (value.IsUndefined()) {
    result.SetNaN();
    return;
  }
  double number = 0.0;
  if (!OBVal::ParseNumber(value.GetString().c_str(), number, false, false)) {
    result.SetNaN();
    return;
  }
  if (integerFlag) {
    result.SetInt(ConversionTruncate(number));
  } else {
    ConversionStoreNumber(number, result);
  }
}

namespace {

// The arguments of a built-in call are the call node's children.
OBVal ConversionArg(QNBExecContext& context, TreeNode& call, int i) {
  TreeNode* child = call.GetChild(i + 1);
  return child != nullptr ? OBVal(TreeNode::Eval(child, &context)) : OBVal();
}

void ConversionBoolean(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(call.GetChildCount() > 0 && ConversionArg(context, call, 0).ToBool()));
}

void ConversionNumber(QNBExecContext& context, TreeNode& call) {
  OBVal result;
  if (call.GetChildCount() > 0) ConvertToNumber(ConversionArg(context, call, 0), false, result);
  call.SetValue(result);
}

void ConversionString(QNBExecContext& context, TreeNode& call) {
  OBVal result;
  result.SetEmptyString();
  CLunexString text;
  for (int i = 0; i < call.GetChildCount(); ++i) text += ConversionArg(context, call, i).GetString(&context);
  if (!text.empty()) result.SetString(text);
  call.SetValue(result);
}

void ConversionParseInt(QNBExecContext& context, TreeNode& call) {
  const int count = call.GetChildCount();
  if (count < 1 || count > 2) return;
  OBVal result;
  const OBVal value = ConversionArg(context, call, 0);
  if (count == 1) {
    ConvertToNumber(value, true, result);
  } else {
    const OBVal radix = ConversionArg(context, call, 1);
    if (radix.IsString() && radix.GetString() == "roman") {
      result.SetInt(ReadRomanText(value.GetString().c_str()));
    } else {
      ConversionStoreNumber(ReadRadixNumber(value.GetString().c_str(), radix.ToInt()), result);
    }
  }
  call.SetValue(result);
}

void ConversionIsNaN(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(call.GetChildCount() == 0 || OBVal::IsNaN(ConversionArg(context, call, 0))));
}

void ConversionIsFinite(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(call.GetChildCount() == 0 || OBVal::IsFinite(ConversionArg(context, call, 0))));
}

template <bool Component>
void ConversionEncode(QNBExecContext& context, TreeNode& call) {
  CLunexString out;
  UriEncode(ConversionArg(context, call, 0).GetString(&context), Component, out);
  call.SetValue(OBVal(out));
}

void ConversionDecode(QNBExecContext& context, TreeNode& call) {
  CLunexString out;
  UriDecode(ConversionArg(context, call, 0).GetString(&context), out);
  call.SetValue(OBVal(out));
}

// The text as the text block of an active string; the block's text starts with the blank that
// follows its end marker, which the result leaves out.
void ConversionStringExecute(QNBExecContext& context, TreeNode& call) {
  OBVal empty;
  empty.SetEmptyString();
  call.SetValue(empty);
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (call.GetChildCount() == 0 || executer == nullptr) return;
  const CLunexString source =
      "<<ACTIVE_STRING_END " + ConversionArg(context, call, 0).GetString(&context) + "ACTIVE_STRING_END";
  OBVal value;
  if (!executer->EvalString(source, &context, value, GetShowErrorsFlag(), IsRestrictedEvaluationActive()))
    return;
  const CLunexString& text = value.GetString(&context);
  if (!text.empty()) call.SetValue(OBVal(CLunexString(text.substr(1))));
}

constexpr SBuiltinRow kConversionRows[] = {
    {"Boolean", true, -1, false, ConversionBoolean},
    {"Number", true, -1, false, ConversionNumber},
    {"String", true, -1, false, ConversionString},
    {"parseFloat", true, 1, false, ConversionNumber},
    {"parseInt", true, -1, false, ConversionParseInt},
    {"isNaN", true, -1, false, ConversionIsNaN},
    {"isFinite", true, -1, false, ConversionIsFinite},
    {"encodeURI", true, 1, false, ConversionEncode<false>},
    {"encodeURIComponent", true, 1, false, ConversionEncode<true>},
    {"decodeURI", true, 1, false, ConversionDecode},
    {"decodeURIComponent", true, 1, false, ConversionDecode},
    {"stringExecute", true, -1, false, ConversionStringExecute},
};

const CBuiltinTable g_conversionFunctions(kConversionRows);

}  // namespace

[[gnu::section(".text.startup")]] int LinkGlobalConversions() {
  return static_cast<int>(g_conversionFunctions.Size());
}

}  // namespace QNB
