// ValueMethods.cpp - the value methods: x.name(arguments) on strings, numbers, arrays, objects
// and functions.
//
// Each method is one row of a table (name, returns-value flag, argument count, the function that
// runs it) and one registration object built from the row during static initialisation. A
// method answers false ("not handled") when the value is not of a kind it serves, so that the
// caller tries other resolutions; positions and texts follow ValueMethodText.h and the array
// operations ObjArrays.h.
//
// Regular expressions are objects of the script class RegExp: match, search, and split and
// replace given such an object, hand the work to the script functions "_match", "_search",
// "_split" and "_replace" that the catalogue's start-up script defines, and pass their answer on;
// without such a function the RegExp object's own method of the name answers. Given anything else,
// match and search without such a function are not handled, so the call fails as an unknown
// function.
#include "script/engine/methods/ValueMethods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/web/TextEncodings.h"
#include "platform/text/AsciiText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/methods/ValueMethodText.h"
#include "script/engine/objects/ObjArrays.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

// One call of a value method: this value, the call node, its argument list and the context.
class CMethodCall {
public:
  CMethodCall(OBVal* self, TreeNode& call, TreeNode* arguments, QNBExecContext& context)
      : m_self(self), m_call(call), m_arguments(arguments), m_context(context) {}

  OBVal* Self() const { return m_self; }
  QNBExecContext& Context() const { return m_context; }
  int Count() const { return m_arguments != nullptr ? m_arguments->GetChildCount() : 0; }
  // The node of argument i (from 0); null when the call has no such argument.
  TreeNode* ArgNode(int i) const { return i < Count() ? m_arguments->GetChild(i + 1) : nullptr; }
  // Argument i evaluated in the calling context; integer 0 when there is none.
  OBVal Arg(int i) const {
    TreeNode* node = ArgNode(i);
    return node != nullptr ? OBVal(TreeNode::Eval(node, &m_context)) : OBVal();
  }
  // A position or count: the argument truncated toward zero (64 bits), fallback when absent.
  long long IntArg(int i, long long fallback) const { return i < Count() ? Arg(i).ToInteger() : fallback; }
  // The argument helpers of the built-ins: the 32-bit integer view, or the text, of argument i;
  // the fallback when it is absent.
  int32_t Int32Arg(int i, int32_t fallback) const { return GetArgInt(ArgNode(i), &m_context, fallback); }
  CLunexString TextArg(int i, const CLunexString& fallback = CLunexString()) const {
    return GetArgString(ArgNode(i), &m_context, fallback);
  }
  const CLunexString& SelfText() const { return m_self->GetString(&m_context); }
  Symt* SelfTable() const { return m_self->GetObject(); }
  void Result(const OBVal& value) { m_call.SetValue(value); }
  void Result(OBVal&& value) { m_call.GetValue() = std::move(value); }
  void ResultText(const CLunexString& text) { Result(OBVal(text)); }
  void ResultNumber(double value) { Result(OBVal(value)); }
  void ResultInt(long long value) {
    OBVal result;
    result.SetInt64(value);
    Result(std::move(result));
  }
  void ResultNaN() {
    OBVal result;
    result.SetDouble(std::numeric_limits<double>::quiet_NaN());
    Result(std::move(result));
  }
  QNBObjRT& Runtime() const { return m_context.GetObjRT(); }
  TreeNode& Call() const { return m_call; }
  TreeNode* Arguments() const { return m_arguments; }

private:
  OBVal* m_self;
  TreeNode& m_call;
  TreeNode* m_arguments;
  QNBExecContext& m_context;
};

using MethodRun = bool (*)(CMethodCall& call);

bool MethodIsArray(const CMethodCall& call) {
  return call.Self()->IsObject() && IsArrayTable(*call.SelfTable());
}

bool MethodIsRegExp(const OBVal& value) {
  static const int32_t regExpKey = InternKey("RegExp");
  return value.IsObject() && value.GetClassKey() == regExpKey;
}

// The script function of that name for as many arguments as are given, found as a call of it
// in the calling scope finds it; null when there is none.
const OBVal* MethodFindScriptFunction(CMethodCall& call, int32_t nameKey, int count) {
  Symt* scope = call.Context().GetScopeTable();
  if (scope == nullptr) return nullptr;
  const int32_t combined = CombineFunctionKey(nameKey, count);
  const OBVal* found = scope->Lookup(combined, 0, &call.Context());
  if ((found == nullptr || !found->HasFunction()) && count > 0) {
    found = scope->Lookup(combined == nameKey ? nameKey + 16 * count : nameKey, 0, &call.Context());
  }
  return found != nullptr && found->HasFunction() ? found : nullptr;
}

// Calls the script function with the arguments (the first null ends them); its value becomes
// the method's result. False, result untouched, when the scope has no such function.
bool MethodCallScriptFunction(CMethodCall& call, const char* name, const OBVal* first, const OBVal* second,
                              const OBVal* third = nullptr) {
  const int count = first == nullptr ? 0 : second == nullptr ? 1 : third == nullptr ? 2 : 3;
  const OBVal* found = MethodFindScriptFunction(call, InternKey(name), count);
  if (found == nullptr) return false;
  const OBVal function(*found);
  OBVal result;
  if (!QNBExecContext::CallFunctionValue(function, call.Context(), result, nullptr, first, second, third))
    return false;
  call.Result(std::move(result));
  return true;
}

// Without a script function of the name, a RegExp argument does the work itself: its own method
// of that name for the given arguments (a bound method's key counts them). False, result
// untouched, for another value or a method it lacks.
bool MethodCallRegExpMethod(CMethodCall& call, const char* name, const OBVal& expression, const OBVal* first,
                            const OBVal* second = nullptr) {
  if (!MethodIsRegExp(expression)) return false;
  const unsigned count = second == nullptr ? 1u : 2u;
  const auto key = static_cast<int32_t>(static_cast<uint32_t>(InternKey(name)) + 16u * count);
  const OBVal* found = expression.GetObject()->FindMember(key);
  if (found == nullptr || !found->HasFunction()) return false;
  const OBVal function(*found);
  OBVal self(expression);
  OBVal result;
  if (!QNBExecContext::CallFunctionValue(function, call.Context(), result, &self, first, second))
    return false;
  call.Result(std::move(result));
  return true;
}

// ---- Objects and tables ------------------------------------------------------------------------

bool MethodRefCount(CMethodCall& call) {
  call.ResultInt(call.Self()->GetRefCount());
  return true;
}

bool MethodSymtableId(CMethodCall& call) {
  call.ResultInt(call.Self()->GetObjectId());
  return true;
}

bool MethodHasOwnProperty(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  const CLunexString name = call.TextArg(0);
  const int32_t key = OBVal(name).ToKey(call.SelfTable());
  call.Result(OBVal(call.SelfTable()->FindMember(key) != nullptr));
  return true;
}

bool MethodIsPrototypeOf(CMethodCall& call) {
  const OBVal other = call.Arg(0);
  if (!call.Self()->IsObject() || !other.IsObject()) return false;
  call.Result(OBVal(IsOnPrototypeChain(*call.SelfTable(), *other.GetObject())));
  return true;
}

bool MethodLength(CMethodCall& call) {
  if (call.Count() > 0) {
    // A length the array refuses leaves it as it was; the method answers the length it has.
    if (MethodIsArray(call)) (void)ArraySetLength(*call.SelfTable(), call.IntArg(0, 0));
    call.ResultInt(call.Self()->GetCount());
    return true;
  }
  if (call.Self()->IsObject()) {
    call.ResultInt(call.Self()->GetCount());
  } else if (call.Self()->IsString()) {
    call.ResultInt(static_cast<long long>(call.SelfText().size()));
  } else {
    call.Result(GetUndefined());
  }
  return true;
}

bool MethodLengthUtf8(CMethodCall& call) {
  if (call.Self()->IsObject()) {
    call.ResultInt(call.Self()->GetCount());
  } else if (call.Self()->IsString()) {
    call.ResultInt(Utf8CharCount(call.SelfText()));
  } else {
    call.Result(GetUndefined());
  }
  return true;
}

bool MethodToJson(CMethodCall& call) {
  const bool marker = call.Count() > 0 && call.Arg(0).ToBool();
  if (!call.Self()->IsObject() || call.Self()->HasFunction()) {
    call.ResultText(call.SelfText());
    return true;
  }
  CLunexString text;
  // A value JSON cannot hold gives the text written so far, which is the answer then.
  (void)call.Runtime().WriteJson(text, *call.Self(), marker);
  call.ResultText(text);
  return true;
}

bool MethodValueOf(CMethodCall& call) {
  call.Result(*call.Self());
  return true;
}

bool MethodToString(CMethodCall& call) {
  if (call.Count() >= 2) return true;
  if (call.Count() == 0) {
    CLunexString text;
    if (call.Self()->IsObject() || call.Self()->HasFunction()) {
      call.Runtime().ToText(text, *call.Self());
    } else {
      text = call.SelfText();
    }
    call.ResultText(text);
    return true;
  }
  const OBVal radix = call.Arg(0);
  CLunexString text;
  // An invalid radix or a roman value out of range gives "" or "-", which is the answer then.
  (void)NumberTextInRadix(call.Self()->ToInt(), radix.GetString(), radix.IsString(), radix.ToInt(), text);
  call.ResultText(text);
  return true;
}

bool MethodToXmlString(CMethodCall& call) {
  CLunexString text;
  XmlEscape(call.SelfText(), text);
  call.ResultText(text);
  return true;
}

// ---- The value store -----------------------------------------------------------------------------

// The store path of a method's path argument: a text other than "ROOT", joined to the session
// path. False for anything else.
bool MethodStorePath(CMethodCall& call, QNSKeyList& keys) {
  const OBVal path = call.Arg(0);
  if (!path.IsString() || path.GetString() == "ROOT") return false;
  keys = QNSKeyList(JoinKey(call.Context().GetSessionPath(), path));
  return keys.IsValid();
}

bool MethodToStorage(CMethodCall& call) {
  if (call.Count() == 0) return false;
  QNSKeyList keys;
  const bool accepted = MethodStorePath(call, keys);
  bool written = false;
  if (accepted) {
    // A value the store cannot take is refused before the old content is removed.
    const bool replace = call.Count() > 1 && !call.Arg(1).ToBool();
    if (!replace || QNBObjRT::FitsStoreLevels(keys, *call.Self())) {
      // There may be nothing stored there to replace.
      if (replace) (void)CQNSStore::Root().Remove(keys);
      const bool marker = call.Count() > 2 && call.Arg(2).ToBool();
      written = call.Runtime().ToStorage(keys, *call.Self(), CQNSStore::Root(), marker);
    }
  }
  call.Result(OBVal(written));
  return true;
}

bool MethodFromStorage(CMethodCall& call) {
  if (call.Count() == 0) return false;
  QNSKeyList keys;
  const bool accepted = MethodStorePath(call, keys);
  bool read = false;
  if (accepted) {
    const bool merge = call.Count() < 2 || call.Arg(1).ToBool();
    // A path with nothing stored reads nothing and still counts as read.
    read = call.Runtime().FromStorage(keys, *call.Self(), merge, CQNSStore::Root()) ||
           CQNSStore::Root().GetKind(keys) == kNodeNone;
  }
  call.Result(OBVal(read));
  return true;
}

// ---- Texts ---------------------------------------------------------------------------------------

bool MethodLeft(CMethodCall& call) {
  call.ResultText(TextLeft(call.SelfText(), call.IntArg(0, 0)));
  return true;
}
bool MethodRight(CMethodCall& call) {
  call.ResultText(TextRight(call.SelfText(), call.IntArg(0, 0)));
  return true;
}
bool MethodLeftUtf8(CMethodCall& call) {
  call.ResultText(TextLeftUtf8(call.SelfText(), call.IntArg(0, 0)));
  return true;
}
bool MethodRightUtf8(CMethodCall& call) {
  call.ResultText(TextRightUtf8(call.SelfText(), call.IntArg(0, 0)));
  return true;
}

// trimLeft and trimRight change the variable itself and give it as result.
bool MethodTrimLeft(CMethodCall& call) {
  const CLunexString pattern = call.TextArg(0);
  TrimValueLeft(*call.Self(), pattern.c_str());
  call.Result(*call.Self());
  return true;
}
bool MethodTrimRight(CMethodCall& call) {
  const CLunexString pattern = call.TextArg(0);
  TrimValueRight(*call.Self(), pattern.c_str());
  call.Result(*call.Self());
  return true;
}

template <void (*Convert)(CLunexString&)>
bool MethodCaseCopy(CMethodCall& call) {
  CLunexString text = call.SelfText();
  Convert(text);
  call.ResultText(text);
  return true;
}

// checkUtf8 changes the variable itself: it becomes a string holding the repaired text.
bool MethodCheckUtf8(CMethodCall& call) {
  CLunexString text = call.SelfText();
  // Whether the text changed is not needed; the valid text is the answer.
  (void)MakeValidUtf8(text);
  *call.Self() = OBVal(text);
  call.Result(*call.Self());
  return true;
}

bool MethodTranslate(CMethodCall& call) {
  call.ResultText(CRuntimeContext::Instance().GetTranslatedText(call.SelfText()));
  return true;
}

bool MethodTransformChars(CMethodCall& call) {
  CLunexString text = call.SelfText();
  EscapeHtmlEntities(text);
  call.ResultText(text);
  return true;
}

bool MethodConcat(CMethodCall& call) {
  if (!call.Self()->IsObject()) {
    CLunexString text = call.SelfText();
    for (int i = 0; i < call.Count(); ++i) text += call.Arg(i).GetString(&call.Context());
    call.ResultText(text);
    return true;
  }
  OBVal result;
  call.Runtime().MakeArray(result);
  Symt* target = result.GetObject();
  const auto appendElements = [&](const Symt& source) {
    // The result is a new array, which takes every append.
    for (const auto& [stored, value] : source.GetMembers()) (void)target->Append(*value);
  };
  appendElements(*call.SelfTable());
  for (int i = 0; i < call.Count(); ++i) {
    const OBVal argument = call.Arg(i);
    if (argument.IsObject() && IsArrayTable(*argument.GetObject())) {
      appendElements(*argument.GetObject());
    } else {
      // The result is a new array, which takes every append.
      (void)target->Append(argument);
    }
  }
  call.Result(std::move(result));
  return true;
}

bool MethodJoin(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  const CLunexString separator = call.TextArg(0, ",");
  CLunexString text;
  ArrayJoin(*call.SelfTable(), separator, text, &call.Context());
  call.ResultText(text);
  return true;
}

bool MethodSplit(CMethodCall& call) {
  if (!call.Self()->IsString()) return false;
  OBVal result;
  call.Runtime().MakeArray(result);
  if (call.Count() == 0) {
    // The result is a new array, which takes every append.
    (void)result.GetObject()->Append(*call.Self());
    call.Result(std::move(result));
    return true;
  }
  const OBVal separator = call.Arg(0);
  OBVal limit;
  limit.SetInt64(call.IntArg(1, -1));
  if (MethodIsRegExp(separator)) {
    const OBVal self(*call.Self());
    return MethodCallScriptFunction(call, "_split", &separator, &self, &limit) ||
           MethodCallRegExpMethod(call, "_split", separator, &self, &limit);
  }
  ArraySplit(*result.GetObject(), call.SelfText(), separator.GetString(&call.Context()), limit.ToInteger());
  call.Result(std::move(result));
  return true;
}

bool MethodMatch(CMethodCall& call) {
  const OBVal expression = call.Arg(0);
  const OBVal self(*call.Self());
  return MethodCallScriptFunction(call, "_match", &expression, &self) ||
         MethodCallRegExpMethod(call, "_match", expression, &self);
}

bool MethodSearch(CMethodCall& call) {
  const OBVal expression = call.Arg(0);
  const OBVal self(*call.Self());
  return MethodCallScriptFunction(call, "_search", &expression, &self) ||
         MethodCallRegExpMethod(call, "_search", expression, &self);
}

bool MethodReplace(CMethodCall& call) {
  const OBVal patternArgument = call.Arg(0);
  OBVal replacement = call.Arg(1);
  if (MethodIsRegExp(patternArgument)) {
    const OBVal self(*call.Self());
    return MethodCallScriptFunction(call, "_replace", &patternArgument, &self, &replacement) ||
           MethodCallRegExpMethod(call, "_replace", patternArgument, &self, &replacement);
  }
  const CLunexString pattern = patternArgument.GetString(&call.Context());
  if (!replacement.HasFunction()) {
    OBVal text(call.SelfText());
    text.ReplaceAll(pattern, replacement.GetString(&call.Context()));
    call.ResultText(text.GetString());
    return true;
  }
  const CLunexString& source = call.SelfText();
  if (pattern.empty()) {
    call.ResultText(source);
    return true;
  }
  const CLunexString original = source;
  CLunexString out;
  size_t start = 0;
  for (size_t found = original.find(pattern); found != CLunexString::npos;
       found = original.find(pattern, start)) {
    out.append(original, start, found - start);
    const OBVal patternValue(pattern);
    const OBVal offset(static_cast<int>(found));
    const OBVal self(original);
    OBVal value;
    if (QNBExecContext::CallFunctionValue(replacement, call.Context(), value, nullptr, &patternValue, &offset,
                                          &self)) {
      out += value.GetString(&call.Context());
    }
    start = found + pattern.size();
  }
  out.append(original, start, CLunexString::npos);
  call.ResultText(out);
  return true;
}

bool MethodCharAt(CMethodCall& call) {
  call.ResultText(TextCharAt(call.SelfText(), call.IntArg(0, 0)));
  return true;
}

bool MethodCharCodeAt(CMethodCall& call) {
  int code = 0;
  if (TextCharCodeAt(call.SelfText(), call.IntArg(0, 0), code)) {
    call.ResultNumber(code);
  } else {
    call.ResultNaN();
  }
  return true;
}

bool MethodCharAtUtf8(CMethodCall& call) {
  CLunexString character;
  if (TextCharAtUtf8(call.SelfText(), call.IntArg(0, 0), character)) {
    call.ResultText(character);
  } else {
    call.Result(GetUndefined());
  }
  return true;
}

bool MethodCharCodeAtUtf8(CMethodCall& call) {
  int code = 0;
  if (TextCharCodeAtUtf8(call.SelfText(), call.IntArg(0, 0), code)) {
    call.ResultNumber(code);
  } else {
    call.ResultNaN();
  }
  return true;
}

bool MethodIndexOf(CMethodCall& call) {
  if (call.Count() == 0) return false;
  if (call.Self()->IsObject()) {
    call.ResultInt(ArrayIndexOf(*call.SelfTable(), call.Arg(0), call.Int32Arg(1, 0)));
  } else {
    call.ResultInt(TextIndexOf(call.SelfText(), call.TextArg(0), call.Int32Arg(1, 0)));
  }
  return true;
}

bool MethodLastIndexOf(CMethodCall& call) {
  if (call.Count() == 0) return false;
  if (call.Self()->IsObject()) {
    call.ResultInt(ArrayLastIndexOf(*call.SelfTable(), call.Arg(0), call.Int32Arg(1, kTextEndPosition)));
  } else {
    call.ResultInt(TextLastIndexOf(call.SelfText(), call.TextArg(0), call.Int32Arg(1, kTextEndPosition)));
  }
  return true;
}

bool MethodIndexOfUtf8(CMethodCall& call) {
  if (call.Count() == 0) return false;
  call.ResultInt(TextIndexOfUtf8(call.SelfText(), call.TextArg(0), call.Int32Arg(1, 0)));
  return true;
}

bool MethodLastIndexOfUtf8(CMethodCall& call) {
  if (call.Count() == 0) return false;
  call.ResultInt(TextLastIndexOfUtf8(call.SelfText(), call.TextArg(0), call.Int32Arg(1, kTextEndPosition)));
  return true;
}

bool MethodFindFirstOf(CMethodCall& call) {
  call.ResultInt(TextFindFirstOf(call.SelfText(), call.TextArg(0), call.IntArg(1, 0)));
  return true;
}

bool MethodFindLastOf(CMethodCall& call) {
  call.ResultInt(TextFindLastOf(call.SelfText(), call.TextArg(0), call.IntArg(1, -1)));
  return true;
}

bool MethodCompareNoCase(CMethodCall& call) {
  const CLunexString other = call.TextArg(0);
  call.ResultInt(CompareNoCaseAscii(call.SelfText().c_str(), other.c_str()));
  return true;
}

bool MethodLocaleCompare(CMethodCall& call) {
  call.ResultInt(LocaleCompare(call.SelfText(), call.TextArg(0)));
  return true;
}

bool MethodLocaleCompareUtf8(CMethodCall& call) {
  call.ResultInt(CompareNoCaseUtf8(call.SelfText(), call.TextArg(0)));
  return true;
}

bool MethodSlice(CMethodCall& call) {
  if (call.Count() == 0) return false;
  const long long start = call.IntArg(0, 0);
  const long long end = call.Int32Arg(1, 0);
  if (call.Self()->IsObject()) {
    OBVal result;
    call.Runtime().MakeArray(result);
    // A range outside the array gives the empty result array.
    (void)ArraySlice(*call.SelfTable(), start, end, *result.GetObject());
    call.Result(std::move(result));
  } else {
    call.ResultText(TextSlice(call.SelfText(), start, end));
  }
  return true;
}

bool MethodSplice(CMethodCall& call) {
  if (call.Count() == 0 || !MethodIsArray(call)) return false;
  const long long start = call.IntArg(0, 0);
  const long long deleteCount = call.Count() > 1 ? std::max<long long>(call.IntArg(1, 0), 0) : -1;
  std::vector<OBVal> items;
  for (int i = 2; i < call.Count(); ++i) items.push_back(call.Arg(i));
  OBVal result;
  call.Runtime().MakeArray(result);
  if (!ArraySplice(*call.SelfTable(), start, deleteCount, items.data(), static_cast<int>(items.size()),
                   *result.GetObject())) {
    return false;
  }
  call.Result(std::move(result));
  return true;
}

bool MethodSubstring(CMethodCall& call) {
  if (call.Count() == 0) return false;
  call.ResultText(TextSubstring(call.SelfText(), call.IntArg(0, 0), call.Int32Arg(1, kTextEndPosition)));
  return true;
}

bool MethodSubstringUtf8(CMethodCall& call) {
  if (call.Count() == 0) return false;
  call.ResultText(TextSubstringUtf8(call.SelfText(), call.IntArg(0, 0), call.Int32Arg(1, kTextEndPosition)));
  return true;
}

bool MethodSubstr(CMethodCall& call) {
  const long long start = call.IntArg(0, 0);
  call.ResultText(TextSubstring(call.SelfText(), start, start + call.IntArg(1, 0)));
  return true;
}

bool MethodSubstrUtf8(CMethodCall& call) {
  const long long start = call.IntArg(0, 0);
  call.ResultText(TextSubstringUtf8(call.SelfText(), start, start + call.IntArg(1, 0)));
  return true;
}

bool MethodCharCodeConvert(CMethodCall& call) {
  if (call.Count() == 0) return false;
  const CLunexString format = call.TextArg(0);
  CLunexString out;
  int replaced = 0;
  // Text that cannot be converted is counted in replaced, which the method answers.
  (void)CharCodeConvert(call.SelfText(), format.c_str(), static_cast<int>(call.IntArg(1, 128)), out,
                        replaced);
  call.ResultText(out);
  return true;
}

// ---- Numbers -------------------------------------------------------------------------------------

template <void (*Write)(const OBVal&, int, CLunexString&)>
bool MethodNumberText(CMethodCall& call) {
  CLunexString text;
  Write(*call.Self(), call.Int32Arg(0, 0), text);
  call.ResultText(text);
  return true;
}

// ---- Arrays --------------------------------------------------------------------------------------

bool MethodPush(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  // An array that refuses a value keeps its elements; push answers the length it has.
  for (int i = 0; i < call.Count(); ++i) (void)call.SelfTable()->Append(call.Arg(i));
  call.ResultInt(call.Self()->GetCount());
  return true;
}

bool MethodPop(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  OBVal element = GetUndefined();
  // An empty array leaves the element undefined, which is the answer then.
  (void)call.SelfTable()->Pop(element);
  call.Result(std::move(element));
  return true;
}

bool MethodShift(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  OBVal element = GetUndefined();
  // An empty array leaves the element undefined, which is the answer then.
  (void)call.SelfTable()->Shift(element);
  call.Result(std::move(element));
  return true;
}

bool MethodUnshift(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  // The last argument goes in first, so the first ends in front.
  for (int i = call.Count() - 1; i >= 0; --i) (void)call.SelfTable()->Unshift(call.Arg(i));
  call.ResultInt(call.Self()->GetCount());
  return true;
}

bool MethodReIndex(CMethodCall& call) {
  if (!MethodIsArray(call)) return false;
  call.SelfTable()->Compact();
  return true;
}

bool MethodReverse(CMethodCall& call) {
  if (!MethodIsArray(call)) return false;
  // An array reverses in place and answers itself either way.
  (void)call.SelfTable()->Reverse();
  return true;
}

// The symbol tables' compare hook for sort: the compare node's value is the script's comparator,
// called with the two elements; only the sign of its integer value counts, so that "all pairs in
// order" is recognised whatever magnitudes the comparator gives.
// The compare node of one sort: its value is the comparator, and the comparator's call tree is
// built once for the whole sort, each comparison only replacing the two arguments.
class CSortCompareNode final : public TreeNode {
public:
  // The comparator stands in for the two arguments until the first comparison replaces them.
  explicit CSortCompareNode(const OBVal& comparator) : m_call(comparator, &comparator, &comparator) {
    SetValue(comparator);
  }
  QNBExecContext::CRepeatedCall& Call() noexcept { return m_call; }

private:
  QNBExecContext::CRepeatedCall m_call;
};

int MethodCompareByNode(QNBExecContext* context, TreeNode& compareNode, const OBVal& first,
                        const OBVal& second) {
  if (context == nullptr) return 0;
  // A sort's own compare node carries the call built for it. It assumes the node's value is
  // the comparator the call was built for: the node is made per sort and its value is never
  // set again. Any other compare node gets a call of its own. The class is final, so its exact
  // type names it, without the cost of a cast search at every comparison.
  auto* sortNode = typeid(compareNode) == typeid(CSortCompareNode)
                       ? static_cast<CSortCompareNode*>(&compareNode)
                       : nullptr;
  long long order = 0;
  if (sortNode != nullptr) {
    const OBVal* value = sortNode->Call().CallInPlace(*context, nullptr, &first, &second);
    if (value == nullptr) return 0;
    // A number is read where the call left it: a copy keeps its number views, so ToInteger
    // answers the same. Any other kind is read from a copy, as the general path reads it (a
    // copy of a text drops the number views cached on it).
    if (value->IsNumber()) {
      order = value->ToInteger();
    } else {
      OBVal result;
      result.Assign(*value, true);
      order = result.ToInteger();
    }
  } else {
    OBVal result;
    if (!QNBExecContext::CallFunctionValue(compareNode.GetValue(), *context, result, nullptr, &first,
                                           &second)) {
      return 0;
    }
    order = result.ToInteger();
  }
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The comparator argument of sort: in native mode a plain name is the name of a function with two
// arguments; otherwise (or when there is none) the argument's value when it is a function.
bool MethodSortComparator(CMethodCall& call, OBVal& comparator) {
  if (call.Count() == 0) return false;
  TreeNode* argument = call.Arguments()->GetChild(1);
  if ((GetLanguageMode() & kModeNative) != 0 && argument != nullptr &&
      argument->GetKindCode() == kKindCodeIdentifier && argument->GetChildCount() == 0 &&
      argument->GetKey() != 0) {
    if (const OBVal* found = MethodFindScriptFunction(call, argument->GetKey(), 2)) {
      comparator = *found;
      return true;
    }
  }
  comparator = call.Arg(0);
  return comparator.HasFunction();
}

bool MethodSort(CMethodCall& call) {
  if (!call.Self()->IsObject()) return false;
  OBVal comparator;
  const bool hasComparator = MethodSortComparator(call, comparator);
  if (!call.SelfTable()->IsPureArray()) {
    call.Result(*call.Self());
    return true;
  }
  if (!hasComparator) {
    // An array sorts in place and answers itself either way.
    (void)call.SelfTable()->Sort(&call.Context(), nullptr);
    call.Result(*call.Self());
    return true;
  }
  // The hook table may have been reset since start-up, so it is checked at each sort.
  if (GetSymtHooks().compareByNode != &MethodCompareByNode) {
    SymtHooks hooks = GetSymtHooks();
    hooks.compareByNode = &MethodCompareByNode;
    SetSymtHooks(hooks);
  }
  CSortCompareNode compareNode(comparator);
  // The comparator may drop the last other reference to the array; the copy keeps it alive.
  const OBVal self(*call.Self());
  // An array sorts in place and answers itself either way.
  (void)self.GetObject()->Sort(&call.Context(), &compareNode);
  call.Result(self);
  return true;
}

// ---- Functions -----------------------------------------------------------------------------------

// The this object of call and apply: undefined and null stand for the global object.
bool MethodThisObject(CMethodCall& call, OBVal& thisObject) {
  if ((thisObject.GetTypeWord() & (OBVal::kKindUndefined | OBVal::kKindNull)) != 0) {
    OBVal* global = call.Context().GetGlobal(false);
    if (global != nullptr) thisObject = *global;
  }
  return thisObject.IsObject();
}

bool MethodCall(CMethodCall& call) {
  if (!call.Self()->HasFunction() || call.Count() == 0 || call.Arguments() == nullptr) return false;
  OBVal thisObject = call.Arg(0);
  if (!MethodThisObject(call, thisObject)) return false;
  TreeNode* arguments = call.Arguments();
  TreeNode* first = arguments->GetChild(1);
  // The function sees the remaining arguments; the first is put back in front afterwards.
  // The node is a child of the list, so it comes off.
  (void)arguments->RemoveChild(first);
  struct SPutBack {
    TreeNode* list;
    TreeNode* node;
    ~SPutBack() { list->AddChildFirst(node); }
  } putBack{arguments, first};
  OBVal function(*call.Self());
  function.GetFunction()->Invoke(&call.Context(), &call.Call(), &thisObject);
  return true;
}

bool MethodApply(CMethodCall& call) {
  if (!call.Self()->HasFunction() || call.Arguments() == nullptr) return false;
  OBVal thisObject = call.Arg(0);
  const OBVal list = call.Arg(1);
  if (!MethodThisObject(call, thisObject)) return false;
  if (!list.IsObject() || !IsArrayTable(*list.GetObject())) return false;
  TreeNode* arguments = call.Arguments();
  const std::vector<TreeNode*> saved = arguments->GetChildren();
  // The nodes are children of the list, so they come off.
  for (TreeNode* child : saved) (void)arguments->RemoveChild(child);
  std::vector<std::unique_ptr<TreeNode>> temporary;
  for (const auto& [stored, element] : list.GetObject()->GetMembers()) {
    temporary.push_back(std::make_unique<Node_Value>(*element));
    arguments->AddChild(temporary.back().get());
  }
  struct SRestore {
    TreeNode* list;
    const std::vector<TreeNode*>& saved;
    const std::vector<std::unique_ptr<TreeNode>>& temporary;
    ~SRestore() {
      // The nodes are children of the list, so they come off.
      for (const auto& node : temporary) (void)list->RemoveChild(node.get());
      for (TreeNode* child : saved) list->AddChild(child);
    }
  } restore{arguments, saved, temporary};
  OBVal function(*call.Self());
  function.GetFunction()->Invoke(&call.Context(), &call.Call(), &thisObject);
  return true;
}

// ---- The table -----------------------------------------------------------------------------------

struct SMethodRow {
  const char* name;
  bool returnsValue;
  int argCount;
  MethodRun run;
};

constexpr SMethodRow kMethodRows[] = {
    {"refCount", true, 0, MethodRefCount},
    {"symtableId", true, 0, MethodSymtableId},
    {"hasOwnProperty", true, 1, MethodHasOwnProperty},
    {"propertyIsEnumerable", true, 1, MethodHasOwnProperty},
    {"isPrototypeOf", true, 1, MethodIsPrototypeOf},
    {"length", true, -1, MethodLength},
    {"lengthUtf8", true, 0, MethodLengthUtf8},
    {"toJSON", true, -1, MethodToJson},
    {"toStorage", true, -1, MethodToStorage},
    {"fromStorage", true, -1, MethodFromStorage},
    {"valueOf", true, -1, MethodValueOf},
    {"toString", true, -1, MethodToString},
    {"toXMLString", true, 0, MethodToXmlString},
    {"charCodeConvert", true, -1, MethodCharCodeConvert},
    {"left", true, 1, MethodLeft},
    {"right", true, 1, MethodRight},
    {"leftUtf8", true, 1, MethodLeftUtf8},
    {"rightUtf8", true, 1, MethodRightUtf8},
    {"trimLeft", true, -1, MethodTrimLeft},
    {"trimRight", true, -1, MethodTrimRight},
    {"toUpperCase", true, 0, MethodCaseCopy<ToUpperBytes>},
    {"toLowerCase", true, 0, MethodCaseCopy<ToLowerBytes>},
    {"toLocaleUpperCase", true, 0, MethodCaseCopy<ToUpperLocale>},
    {"toLocaleLowerCase", true, 0, MethodCaseCopy<ToLowerLocale>},
    {"toLocaleUpperCaseUtf8", true, 0, MethodCaseCopy<ToUpperUtf8>},
    {"toLocaleLowerCaseUtf8", true, 0, MethodCaseCopy<ToLowerUtf8>},
    {"concat", true, -1, MethodConcat},
    {"join", true, -1, MethodJoin},
    {"split", true, -1, MethodSplit},
    {"match", true, 1, MethodMatch},
    {"search", true, 1, MethodSearch},
    {"push", false, -1, MethodPush},
    {"pop", true, 0, MethodPop},
    {"shift", true, 0, MethodShift},
    {"unshift", false, -1, MethodUnshift},
    {"reIndex", false, 0, MethodReIndex},
    {"reverse", false, 0, MethodReverse},
    {"sort", true, -1, MethodSort},
    {"replace", true, 2, MethodReplace},
    {"charAt", true, 1, MethodCharAt},
    {"charCodeAt", true, 1, MethodCharCodeAt},
    {"charAtUtf8", true, 1, MethodCharAtUtf8},
    {"charCodeAtUtf8", true, 1, MethodCharCodeAtUtf8},
    {"indexOf", true, -1, MethodIndexOf},
    {"indexOfUtf8", true, -1, MethodIndexOfUtf8},
    {"lastIndexOf", true, -1, MethodLastIndexOf},
    {"lastIndexOfUtf8", true, -1, MethodLastIndexOfUtf8},
    {"findFirstOf", true, -1, MethodFindFirstOf},
    {"findLastOf", true, -1, MethodFindLastOf},
    {"compareNoCase", true, 1, MethodCompareNoCase},
    {"localeCompare", true, 1, MethodLocaleCompare},
    {"localeCompareUtf8", true, 1, MethodLocaleCompareUtf8},
    {"slice", true, -1, MethodSlice},
    {"splice", true, -1, MethodSplice},
    {"substring", true, -1, MethodSubstring},
    {"substringUtf8", true, -1, MethodSubstringUtf8},
    {"substr", true, 2, MethodSubstr},
    {"substrUtf8", true, 2, MethodSubstrUtf8},
    {"translate", true, 0, MethodTranslate},
    {"transformChars", true, 0, MethodTransformChars},
    {"checkUtf8", true, 0, MethodCheckUtf8},
    {"toFixed", true, -1, MethodNumberText<WriteFixedText>},
    {"toExponential", true, -1, MethodNumberText<WriteExponentialText>},
    {"toPrecision", true, 1, MethodNumberText<WritePrecisionText>},
    {"call", true, -1, MethodCall},
    {"apply", true, 2, MethodApply},
};

// The registration of one row.
class CValueMethod final : public OrbiskValueFn {
public:
  explicit CValueMethod(const SMethodRow& row)
      : OrbiskValueFn(row.name, row.returnsValue, row.argCount), m_run(row.run) {}

  bool Run(OBVal* thisValue, TreeNode& callNode, TreeNode* argumentList, QNBExecContext& context) override {
    if (thisValue == nullptr) return false;
    CMethodCall call(thisValue, callNode, argumentList, context);
    return m_run(call);
  }

private:
  MethodRun m_run;
};

// The registrations in row order. Built during static initialisation, so every method is
// registered before the executer starts; an array destroys its elements from the last, so each
// method leaves the end of the value-method list.
struct CValueMethodTable {
  CValueMethodTable() {
    for (size_t row = 0; row < std::size(kMethodRows); ++row) methods[row].emplace(kMethodRows[row]);
  }
  std::array<std::optional<CValueMethod>, std::size(kMethodRows)> methods;
};

const CValueMethodTable g_valueMethods;

}  // namespace

// Referenced by the engine's start-up so that this file is linked wherever scripts run.
[[gnu::section(".text.startup")]] int LinkValueMethods() {
  return static_cast<int>(g_valueMethods.methods.size());
}

}  // namespace QNB
