// Callables.cpp - built-in registration, function definition and the calls of script
// functions, closures, object methods, built-ins and value methods.
//
// A call never touches its callable object after the body ran: the body may overwrite the
// variable that held the function value and so delete the callable while it runs. Everything
// the end of a call needs (definition node, captured scope) is copied into locals first.
#include "script/engine/eval/Callables.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "script/engine/debugger/DebugSwitch.h"
#include "script/engine/eval/EvalInternal.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/BlockPool.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"

// ---- Registration lists ----------------------------------------------------------------------

namespace {

// Made on first use and never freed: registrations are static objects of any translation unit,
// constructed and destroyed in an order no list could rely on otherwise.
std::vector<OrbiskUserFn*>& CallUserFnList() {
  static auto* list = new std::vector<OrbiskUserFn*>();
  return *list;
}

std::vector<OrbiskValueFn*>& CallValueFnList() {
  static auto* list = new std::vector<OrbiskValueFn*>();
  return *list;
}

// Registrations are static objects, destroyed in the reverse order of their construction, so
// the entry is searched from the end: at exit each one is the last of its list.
template <typename T>
void CallEraseFrom(std::vector<T*>& list, const void* entry) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (static_cast<const void*>(*it) == entry) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace

OrbiskUserFn::OrbiskUserFn(const char* name, bool returnsValue, int argCount, bool lowerCase)
    : m_name(name != nullptr ? name : ""), m_returnsValue(returnsValue), m_argCount(argCount) {
  if (lowerCase) m_name.ToLower();
  CallUserFnList().push_back(this);
}

OrbiskUserFn::OrbiskUserFn(ValueMethodTag, const char* name, bool returnsValue, int argCount)
    : m_name(name != nullptr ? name : ""),
      m_returnsValue(returnsValue),
      m_argCount(argCount),
      m_isValueMethod(true) {}

OrbiskUserFn::~OrbiskUserFn() {
  if (m_isValueMethod) {
    CallEraseFrom(CallValueFnList(), this);
  } else {
    CallEraseFrom(CallUserFnList(), this);
  }
}

void OrbiskUserFn::Run(QNBExecContext& /*context*/, TreeNode& /*callNode*/) {}

OrbiskValueFn::OrbiskValueFn(const char* name, bool returnsValue, int argCount)
    : OrbiskUserFn(ValueMethodTag{}, name, returnsValue, argCount) {
  CallValueFnList().push_back(this);
}

void OrbiskValueFn::Run(QNBExecContext& /*context*/, TreeNode& /*callNode*/) {}

const std::vector<OrbiskUserFn*>& GetUserFunctionList() { return CallUserFnList(); }
const std::vector<OrbiskValueFn*>& GetValueFunctionList() { return CallValueFnList(); }

namespace QNB {

namespace {

// Undoes EnterCall when a call ends, also through a script error.
class CCallDepthScope {
public:
  explicit CCallDepthScope(QNBExecContext& context) : m_context(context) { context.EnterCall(); }
  ~CCallDepthScope() { m_context.LeaveCall(); }
  CCallDepthScope(const CCallDepthScope&) = delete;
  CCallDepthScope& operator=(const CCallDepthScope&) = delete;

private:
  QNBExecContext& m_context;
};

// The names CallBindArguments binds in native mode, in order: the parameters that get an
// argument, after the this of a method call; then the leading constant declarations of the
// body (SBoundNames), unless the debugger is told of the call, which shows the activation
// before the body runs. No list (count -1) in the ECMA modes, whose binding also stores the
// arguments array, and for more names than a pooled activation keeps.
inline __attribute__((always_inline)) SBoundNames CallBoundNames(const QNBExecContext& context,
                                                                 TreeNode* parameters, TreeNode* arguments,
                                                                 TreeNode* body, const OBVal* thisValue) {
  SBoundNames bound;
  if ((GetLanguageMode() & kModeNative) == 0) return bound;
  const int pairs = parameters == nullptr || arguments == nullptr
                        ? 0
                        : std::min(parameters->GetChildCount(), arguments->GetChildCount());
  if (pairs > kMaxKeptActivationMembers) return bound;
  // pairs is at most the number of parameters: their nodes are read without a bounds test.
  TreeNode* const* names = pairs > 0 ? parameters->GetChildren().data() : nullptr;
  for (int i = 0; i < pairs; ++i) bound.keys[i] = names[i]->GetKey();
  // A body that was found to have no leading constant declarations (most) is not asked again.
  if (body != nullptr && body->GetPreparedCount() != 0 && !context.IsDebugHookOn()) {
    // Counted now, listed once the activation is found (SBoundNames).
    const int leading = std::min(LeadingDeclarationCount(body), kMaxKeptActivationMembers - pairs);
    if (leading > 0) {
      bound.leadingLocals = leading;
      bound.leadingBody = body;
      bound.leadingListed = false;
    }
  }
  bound.count = pairs + bound.leadingLocals;
  bound.parameterCount = pairs;
  bound.withThis = thisValue != nullptr;
  return bound;
}

// Stores the this of a call in its activation: into the kept slot as the insert into a fresh
// table would have copied it, else through the insert (a fresh activation table takes every
// member).
inline __attribute__((always_inline)) void CallBindThis(Symt& activation, OBVal* thisValue,
                                                        const SBoundNames& bound) {
  if (thisValue == nullptr) return;
  if (bound.kept) {
    bound.thisSlot->Assign(*thisValue, true);
  } else {
    (void)activation.Insert(EvalKeys().thisKey, thisValue, 0);
  }
}

// The activation of one call: pushed as the current scope for the body, popped and released
// when the call ends, also through a script error. The pool may hand back the table of an
// earlier call of the same shape with its parameter slots in place (NewScopeObject).
class CActivation {
public:
  CActivation(QNBExecContext& context, int32_t classKey, bool thisOnDemand, OBVal* outer, SBoundNames& bound)
      : m_context(context),
        m_value(context.NewCallScope(classKey, thisOnDemand, outer, bound)),
        m_table(bound.table),
        m_bound(bound),
        m_savedFrame(context.GetBoundFrame()) {}
  // Inline in each kind of call: every call ends here.
  __attribute__((always_inline)) ~CActivation() {
    // The activation pushed this scope, so there is one to pop.
    if (m_pushed) {
      m_context.PopCallScope();
      m_context.SetBoundFrame(m_savedFrame);
    }
    m_context.ReleaseCallScope(m_value, m_bound);
  }
  CActivation(const CActivation&) = delete;
  CActivation& operator=(const CActivation&) = delete;

  Symt& Table() const { return *m_table; }
  // Makes the activation the current scope and, when its slots were kept, its parameters the
  // bound frame of the body. Inline: every call runs it.
  __attribute__((always_inline)) void Push() {
    m_context.PushScope(m_value, m_table);
    m_pushed = true;
    if (!m_bound.kept && m_bound.parameterCount >= 0) AdoptFreshBinding();
    m_context.SetBoundFrame(m_bound.kept ? &m_bound : nullptr);
  }

private:
  // A table that the binding filled afresh holds, once bound, exactly the bound names (and
  // "this" when the call has one), as a kept one does: it then serves the body as the bound
  // frame and goes back to the pool through the binding. Without this, a function whose body
  // declares locals would never find its table kept, since the pool would always hand it back
  // with those locals in it.
  void AdoptFreshBinding() {
    Symt& table = *m_table;
    if (table.TestFlags(Symt::kFlagMeta) || !table.HoldsExactly(m_bound.keys, m_bound.count, m_bound.withThis,
                                                                m_bound.slots, &m_bound.thisSlot)) {
      return;
    }
    m_bound.kept = true;
    m_bound.withoutChain = table.GetOuter() == nullptr;
    m_bound.stamp = table.GetChangeStamp();
  }

  QNBExecContext& m_context;
  OBVal* m_value;
  Symt* m_table;
  SBoundNames& m_bound;
  SBoundNames* m_savedFrame;
  bool m_pushed = false;
};

// The argument list of a call node: its last child, or with flag 0x1000 the first child of
// its first child.
TreeNode* CallArgumentList(TreeNode& callNode) {
  if (callNode.HasFlags(TreeNode::kFlagArgsInFirstChild)) {
    TreeNode* first = callNode.GetChild(1);
    return first != nullptr ? first->GetChild(1) : nullptr;
  }
  const std::vector<TreeNode*>& children = callNode.GetChildren();
  return children.empty() ? nullptr : children.back();
}

// The parameter list (child 2) and the body (child 3) of a function definition, read with one
// test of its child count: every call reads both.
struct SCallDefinition {
  TreeNode* parameters = nullptr;
  TreeNode* body = nullptr;
};
inline __attribute__((always_inline)) SCallDefinition CallDefinitionParts(const TreeNode& definition) {
  const std::vector<TreeNode*>& children = definition.GetChildren();
  const size_t count = children.size();
  if (count >= 3) return SCallDefinition{children[1], children[2]};
  return SCallDefinition{count == 2 ? children[1] : nullptr, nullptr};
}

// The binding of the ECMA modes (CallBindArguments): every argument also goes into a new
// arguments array, and parameters without an argument are undefined.
void CallBindArgumentsEcma(QNBExecContext& context, IFunction* callee, TreeNode* parameters,
                           TreeNode* arguments, Symt& activation) {
  const int parameterCount = parameters->GetChildCount();
  const int argumentCount = arguments->GetChildCount();
  // Held here until the activation takes it: an argument whose evaluation ends the run with a
  // script error leaves the array to be freed with the call.
  std::unique_ptr<OBVal> array(context.NewArgumentsArray());
  auto* table = static_cast<ArgSymt*>(array->GetObject());
  table->SetCallee(callee);
  int index = 0;
  for (int i = 1; i <= argumentCount; ++i, ++index) {
    TreeNode* argument = arguments->GetChild(i);
    OBVal value = EvalOperand(argument, context);
    if (i <= parameterCount) EvalInsertValue(activation, parameters->GetChild(i)->GetKey(), value, false);
    EvalInsertValue(*table, index, value, true);
    argument->ResetResult();
  }
  for (int i = argumentCount + 1; i <= parameterCount; ++i, ++index) {
    OBVal undefined(GetUndefined());
    EvalInsertValue(activation, parameters->GetChild(i)->GetKey(), undefined, false);
    EvalInsertValue(*table, index, undefined, true);
  }
  // A fresh activation table takes every member.
  (void)activation.Insert(EvalKeys().argumentsKey, array.release(), Symt::kTakeOver);
}

// Binds the arguments of a call to the parameters in the activation (design of the calls: in
// the ECMA modes an arguments array with every argument, in native mode only the pairs).
// With bound.kept the activation already holds the parameter slots (NewScopeObject), and
// each value goes straight into its slot as the insert would have written it, as long as the
// table's stamp says the slots are still its members: an argument's evaluation cannot reach
// the activation, but a sweep of all tables (Symt::CleanUpAll) empties it too. The native
// binding is inline in each kind of call, which runs it at every call.
inline __attribute__((always_inline)) void CallBindArguments(QNBExecContext& context, IFunction* callee,
                                                             TreeNode* parameters, TreeNode* arguments,
                                                             Symt& activation, const SBoundNames& bound) {
  if (context.IsDebugHookOn()) DebuggerRecordCall(context, activation);
  if (parameters == nullptr || arguments == nullptr) return;
  if ((GetLanguageMode() & kModeNative) != 0) {
    // CallBoundNames counted the pairs already when it made a list of them (the lists stay as
    // they are while a call binds); only past the pooled size are they counted here.
    int pairs = bound.parameterCount;
    if (pairs < 0) {
      const int parameterCount = parameters->GetChildCount();
      const int argumentCount = arguments->GetChildCount();
      pairs = parameterCount < argumentCount ? parameterCount : argumentCount;
    }
    // pairs is at most the number of arguments, and the tree's lists keep their nodes while
    // script runs: the arguments are read without a bounds test.
    TreeNode* const* argumentNodes = pairs > 0 ? arguments->GetChildren().data() : nullptr;
    for (int i = 1; i <= pairs; ++i) {
      TreeNode* argument = argumentNodes[i - 1];
      const auto bind = [&](OBVal& value) {
        if (bound.kept && activation.GetChangeStamp() == bound.stamp) {
          Symt::WriteMoved(*bound.slots[i - 1], value);
        } else {
          EvalInsertValue(activation, parameters->GetChild(i)->GetKey(), value, true);
        }
      };
      if (argument->HasFlags(TreeNode::kFlagValueNode) && arguments->HasFlags(TreeNode::kFlagGivenValues)) {
        if (const OBVal* given = static_cast<const Node_ArgList*>(arguments)->GivenValue(i - 1)) {
          // A value a repeated call gives: copied into the slot as the value node's copy
          // moved there would leave it; the node is left as it is.
          RunNodeEnterHook(context, *argument);
          if (bound.kept && activation.GetChangeStamp() == bound.stamp) {
            bound.slots[i - 1]->Assign(*given, true);
          } else {
            OBVal value(*given);
            EvalInsertValue(activation, parameters->GetChild(i)->GetKey(), value, true);
          }
          continue;
        }
      }
      if (argument->HasFlags(TreeNode::kFlagValueNode) && argument->GetResult() != nullptr) {
        // A value node (an argument given by program code) is only entered, never evaluated:
        // its result is bound as the value moved out of it would have been.
        RunNodeEnterHook(context, *argument);
        bind(*argument->GetResult());
      } else if (CPreparedForm* form =
                     argument->GetChildCount() != 0 ? PreparedArgumentForm(*argument) : nullptr) {
        // Its prepared form gives the value its evaluation would leave in the node.
        OBVal value = EvaluatePreparedArgument(*form, context);
        bind(value);
      } else if (argument->GetChildCount() != 0) {
        // An expression with operands (`n - 1`) is never read in place (EvalOperandSource):
        // it is evaluated, and its result is bound as the value moved out of it would be.
        argument->Evaluate(&context);
        if (OBVal* result = argument->GetResult()) {
          bind(*result);
        } else {
          OBVal none;
          bind(none);
        }
      } else {
        OBVal scratch;
        bind(*EvalOperandSource(argument, context, scratch));
      }
      argument->ResetResult();
    }
    return;
  }
  CallBindArgumentsEcma(context, callee, parameters, arguments, activation);
}

// Runs a body in the pushed activation and hands the returned value to the call node
// (invariant 2). A call that returned nothing leaves undefined, never a stale result of an
// earlier evaluation of the same node. Inline with CallBoundNames in each kind of call: they run
// at every call of a script function.
inline __attribute__((always_inline)) void CallRunBody(QNBExecContext& context, TreeNode* body,
                                                       TreeNode& callNode) {
  const size_t depth = context.GetValueStackDepth();
  context.SetReturnPending(false);
  // The returns of the body go straight to the node (QNBExecContext::GetReturnNode), unless the
  // debugger is told of the nodes: its hook may run script between a return and the call's end.
  const QNBExecContext::CReturnNodeScope returnNode(context, context.IsDebugHookOn() ? nullptr : &callNode);
  if (body != nullptr) RunFunctionBody(context, *body);
  if (context.IsReturnedToNode() && context.GetValueStackDepth() == depth) {
    // The return left the value in the node's result object already.
  } else if (context.IsReturnPending() && context.GetValueStackDepth() > depth) {
    // The node's result object is reused unless it is write-protected, which would refuse the
    // move; either way the node ends up with exactly the returned value.
    OBVal* held = callNode.GetResult();
    if (held != nullptr && !held->IsWriteProtected()) {
      held->Move(context.TopValue());
    } else {
      OBVal* result = new OBVal();
      result->Move(context.TopValue());
      callNode.SetValuePointer(result);
    }
    context.PopValue();
  } else if (!context.IsExceptionPending()) {
    callNode.SetValue(GetUndefined());
  }
  context.SetReturnPending(false);
}

int CallParameterCount(const TreeNode* list) { return list != nullptr ? list->GetChildCount() : 0; }

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------

bool CheckArgsAndRun(TreeNode& callNode, OrbiskValueFn& registration, OBVal* thisValue,
                     QNBExecContext& context) {
  TreeNode* arguments = callNode.GetChildCount() > 2 ? callNode.GetChild(3) : nullptr;
  const int count = arguments != nullptr ? arguments->GetChildCount() : 0;
  if (registration.GetArgCount() != -1 && registration.GetArgCount() != count) return false;
  const bool handled = registration.Run(thisValue, callNode, arguments, context);
  if (arguments != nullptr) arguments->ResetChildValues();
  return handled;
}

int32_t FunctionStoreKeyOfFunction(int32_t nameKey, const OBVal& value) noexcept {
  if ((GetLanguageMode() & kModeNative) == 0 || !value.HasFunction()) return nameKey;
  const int count = value.GetFunction()->GetArgCount();
  return count < 0 ? nameKey - 16 : nameKey + 16 * count;
}

void DefineFunction(QNBExecContext& context, TreeNode& node) {
  TreeNode* definition = node.GetChild(1);
  OBVal* scope = context.GetScope();
  IFunction* function = nullptr;
  if (scope != nullptr && scope != context.GetGlobal(false)) {
    function = new ScriptClosureFn(definition, *scope);
  } else {
    function = new ScriptFn(definition);
  }
  auto* value = new OBVal(new Symt(true, 0));
  value->SetFunction(function, false);
  node.SetValuePointer(value);

  int32_t nameKey = node.GetKey();
  if (nameKey == 0) {
    if (TreeNode* parent = node.GetParent()) {
      if (TreeNode* first = parent->GetChild(1); first != nullptr && first != &node) {
        TreeNode* named = first->GetChildCount() > 0 ? first->GetChild(first->GetChildCount()) : first;
        nameKey = named->GetKey();
      }
    }
    if (nameKey == 0) nameKey = EvalKeys().prototype;
    node.SetKey(nameKey);
  }
  // Makes the class prototype now, so instances made later share it; the prototype is found again by name.
  PrepareClassPrototype(context.GetObjRT(), nameKey, *value);
}

// ---- ScriptFn --------------------------------------------------------------------------------

int ScriptFn::GetArgCount() const noexcept {
  return m_definition != nullptr ? CallParameterCount(m_definition->GetChild(2)) : 0;
}

uint8_t ScriptFn::GetKind() const noexcept { return kKindCodeScriptFunction; }

void ScriptFn::Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) {
  if (context == nullptr || node == nullptr || m_definition == nullptr) return;
  const SCallDefinition parts = CallDefinitionParts(*m_definition);
  TreeNode* parameters = parts.parameters;
  TreeNode* arguments = CallArgumentList(*node);
  CCallDepthScope depth(*context);
  OBVal* outer = thisValue != nullptr && thisValue->IsObject() ? thisValue : nullptr;
  TreeNode* body = parts.body;
  SBoundNames bound = CallBoundNames(*context, parameters, arguments, body, thisValue);
  CActivation activation(*context, EvalKeys().objectClass, thisValue == nullptr, outer, bound);
  Symt& table = activation.Table();
  CallBindThis(table, thisValue, bound);
  CallBindArguments(*context, this, parameters, arguments, table, bound);
  activation.Push();
  CallRunBody(*context, body, *node);
  if (thisValue != nullptr && !thisValue->IsObject()) {
    if (OBVal* changed = table.FindMember(EvalKeys().thisKey)) thisValue->Move(*changed);
  }
}

// ---- ScriptClosureFn -------------------------------------------------------------------------

ScriptClosureFn::ScriptClosureFn(TreeNode* definition, const OBVal& capturedScope)
    : ScriptFn(definition), m_scope(capturedScope) {}

uint8_t ScriptClosureFn::GetKind() const noexcept { return kKindCodeClosure; }

void ScriptClosureFn::Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) {
  if (context == nullptr || node == nullptr || m_definition == nullptr) return;
  OBVal scope(m_scope);  // outlives the body even when the body drops this closure
  InvokeWithScope(*context, *node, thisValue, scope);
}

void ScriptClosureFn::InvokeHeld(QNBExecContext* context, TreeNode* node, OBVal* thisValue) {
  if (context == nullptr || node == nullptr || m_definition == nullptr) return;
  InvokeWithScope(*context, *node, thisValue, m_scope);
}

void ScriptClosureFn::InvokeWithScope(QNBExecContext& context, TreeNode& node, OBVal* thisValue,
                                      OBVal& scope) {
  const SCallDefinition parts = CallDefinitionParts(*m_definition);
  TreeNode* parameters = parts.parameters;
  TreeNode* arguments = CallArgumentList(node);
  CCallDepthScope depth(context);
  TreeNode* body = parts.body;
  SBoundNames bound = CallBoundNames(context, parameters, arguments, body, thisValue);
  CActivation activation(context, 0, false, &scope, bound);
  Symt& table = activation.Table();
  CallBindThis(table, thisValue, bound);
  CallBindArguments(context, this, parameters, arguments, table, bound);
  activation.Push();
  CallRunBody(context, body, node);
}

// ---- Calls of a series that keep their activation --------------------------------------------

namespace {

// Whether the kept activation is the one the general call would get from the pool, and binds
// as it does: the native mode without the debugger's hook, a body without leading local
// declarations (counted already), the parameters that get an argument listed as the binding
// lists them, each argument a value given for this call, and the table still under the
// binding's stamp with the flag and the outer object of this call.
// The lists are those the call that kept the activation found, when the definition and the call
// node are the same (KeepPooledScope noted them with both).
bool CallFindsKeptScope(const QNBExecContext& context, const TreeNode* definition, const TreeNode& callNode,
                        const OBVal* outer, bool thisOnDemand, const SKeptScope& kept) {
  if ((GetLanguageMode() & kModeNative) == 0 || context.IsDebugHookOn()) return false;
  if (kept.definition != definition || kept.call != &callNode) return false;
  TreeNode* parameters = kept.parameters;
  TreeNode* arguments = kept.arguments;
  if (kept.body != nullptr && kept.body->GetPreparedCount() != 0) return false;
  if (parameters == nullptr || arguments == nullptr || !arguments->HasFlags(TreeNode::kFlagGivenValues)) {
    return false;
  }
  const SBoundNames& bound = kept.bound;
  const int pairs = bound.parameterCount;
  if (pairs != bound.count || bound.withThis) return false;
  TreeNode* const* names = pairs > 0 ? parameters->GetChildren().data() : nullptr;
  TreeNode* const* values = pairs > 0 ? arguments->GetChildren().data() : nullptr;
  const auto* list = static_cast<const Node_ArgList*>(arguments);
  for (int i = 0; i < pairs; ++i) {
    if (names[i]->GetKey() != bound.keys[i] || !values[i]->HasFlags(TreeNode::kFlagValueNode) ||
        list->GivenValue(i) == nullptr) {
      return false;
    }
  }
  const Symt& table = *bound.table;
  return table.GetChangeStamp() == bound.stamp && table.TestFlags(Symt::kFlagThisOnDemand) == thisOnDemand &&
         table.GetOuter() == outer;
}

// The kept activation as the current scope of the body (CActivation's part after the binding):
// popped when the call ends, also through a script error, and released as CActivation releases
// it, except that a call that ended normally keeps it where CActivation would pool it.
class CKeptActivation {
public:
  CKeptActivation(QNBExecContext& context, SKeptScope& kept)
      : m_context(context), m_kept(kept), m_value(kept.value), m_savedFrame(context.GetBoundFrame()) {
    kept.value = nullptr;
  }
  ~CKeptActivation() {
    if (m_pushed) {
      m_context.PopCallScope();
      m_context.SetBoundFrame(m_savedFrame);
    }
    if (!m_ended) {
      m_context.ReleaseCallScope(m_value, m_kept.bound);
    } else if (m_context.ReleaseCallScopeKeeping(m_value, m_kept.bound)) {
      m_kept.value = m_value;
    }
  }
  CKeptActivation(const CKeptActivation&) = delete;
  CKeptActivation& operator=(const CKeptActivation&) = delete;

  __attribute__((always_inline)) void Push() {
    m_context.PushScope(m_value, m_kept.bound.table);
    m_pushed = true;
    m_context.SetBoundFrame(&m_kept.bound);
  }
  void End() noexcept { m_ended = true; }

private:
  QNBExecContext& m_context;
  SKeptScope& m_kept;
  OBVal* m_value;
  SBoundNames* m_savedFrame;
  bool m_pushed = false;
  bool m_ended = false;
};

}  // namespace

bool ScriptFn::InvokeInKeptScope(QNBExecContext& context, TreeNode& node, OBVal* outer, int32_t classKey,
                                 bool thisOnDemand, SKeptScope& kept) {
  if (!CallFindsKeptScope(context, m_definition, node, outer, thisOnDemand, kept)) {
    // Back to the pool, where the general call looks for it.
    context.PoolKeptScope(kept.value, kept.bound);
    kept.value = nullptr;
    return false;
  }
  TreeNode* parameters = kept.parameters;
  TreeNode* arguments = kept.arguments;
  TreeNode* body = kept.body;
  CCallDepthScope depth(context);
  SBoundNames& bound = kept.bound;
  Symt& table = *bound.table;
  // What NewCallScope does to the pooled table it hands over.
  table.SetRecycledMark(false);
  table.SetClassKey(classKey);
  CKeptActivation activation(context, kept);
  // The binding of given values (CallBindArguments).
  const auto* list = static_cast<const Node_ArgList*>(arguments);
  TreeNode* const* argumentNodes = bound.parameterCount > 0 ? arguments->GetChildren().data() : nullptr;
  for (int i = 0; i < bound.parameterCount; ++i) {
    RunNodeEnterHook(context, *argumentNodes[i]);
    const OBVal& given = *list->GivenValue(i);
    if (table.GetChangeStamp() == bound.stamp) {
      bound.slots[i]->Assign(given, true);
    } else {
      OBVal value(given);
      EvalInsertValue(table, parameters->GetChild(i + 1)->GetKey(), value, true);
    }
  }
  activation.Push();
  CallRunBody(context, body, node);
  activation.End();
  return true;
}

void ScriptFn::KeepPooledScope(QNBExecContext& context, TreeNode& node, OBVal* outer, bool thisOnDemand,
                               SKeptScope& kept) {
  if (kept.value != nullptr || (GetLanguageMode() & kModeNative) == 0 || context.IsDebugHookOn()) return;
  TreeNode* parameters = m_definition->GetChild(2);
  TreeNode* arguments = CallArgumentList(node);
  TreeNode* body = m_definition->GetChild(3);
  if (body != nullptr && body->GetPreparedCount() != 0) return;
  SBoundNames bound = CallBoundNames(context, parameters, arguments, body, nullptr);
  if (bound.count < 0 || bound.count != bound.parameterCount) return;
  OBVal* value = context.TakePooledCallScope(thisOnDemand, outer, bound);
  if (value == nullptr) return;
  kept.bound = bound;
  kept.value = value;
  kept.definition = m_definition;
  kept.call = &node;
  kept.parameters = parameters;
  kept.arguments = arguments;
  kept.body = body;
}

void ScriptFn::InvokeKeepingScope(QNBExecContext& context, TreeNode& node, SKeptScope& kept) {
  if (m_definition == nullptr) return;
  if (kept.value != nullptr && InvokeInKeptScope(context, node, nullptr, EvalKeys().objectClass, true, kept))
    return;
  ScriptFn::Invoke(&context, &node, nullptr);
  KeepPooledScope(context, node, nullptr, true, kept);
}

void ScriptClosureFn::InvokeHeldKeepingScope(QNBExecContext& context, TreeNode& node, SKeptScope& kept) {
  if (m_definition == nullptr) return;
  if (kept.value != nullptr && InvokeInKeptScope(context, node, &m_scope, 0, false, kept)) return;
  InvokeWithScope(context, node, nullptr, m_scope);
  KeepPooledScope(context, node, &m_scope, false, kept);
}

// ---- ObjectFunction --------------------------------------------------------------------------

int ObjectFunction::GetArgCount() const noexcept {
  return m_node != nullptr ? CallParameterCount(m_node->GetChild(1)) : 0;
}

void ObjectFunction::Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) {
  if (context == nullptr || node == nullptr || m_node == nullptr) return;
  TreeNode* method = m_node;
  TreeNode* parameters = method->GetChild(1);
  TreeNode* arguments = CallArgumentList(*node);
  CCallDepthScope depth(*context);
  TreeNode* body = method->GetChild(2);
  SBoundNames bound = CallBoundNames(*context, parameters, arguments, body, thisValue);
  CActivation activation(*context, 0, false, thisValue, bound);
  Symt& table = activation.Table();
  CallBindThis(table, thisValue, bound);
  CallBindArguments(*context, this, parameters, arguments, table, bound);
  activation.Push();
  CallRunBody(*context, body, *node);
}

// ---- Built-ins -------------------------------------------------------------------------------

int UserFnCall::GetArgCount() const noexcept {
  return m_registration != nullptr ? m_registration->GetArgCount() : 0;
}

void UserFnCall::Invoke(QNBExecContext* context, TreeNode* node, OBVal* /*thisValue*/) {
  if (context == nullptr || node == nullptr || m_registration == nullptr) return;
  if (m_registration->IsRestricted() && IsRestrictedEvaluationActive()) {
    // Also reached through script functions that a restricted evaluation calls.
    LogRestrictedCall(m_registration->GetName());
    node->SetValue(GetUndefined());
    return;
  }
  m_registration->Run(*context, *node);
  node->ResetChildValues();
}

void* OBValFunction::operator new(size_t size) { return CBlockPool<sizeof(OBValFunction)>::Take(size); }

void OBValFunction::operator delete(void* block, size_t size) noexcept {
  CBlockPool<sizeof(OBValFunction)>::Release(block, size);
}

OrbiskUserFn* OBValFunction::GetRegistration() const noexcept { return m_registration; }

int OBValFunction::GetArgCount() const noexcept {
  return m_registration != nullptr ? m_registration->GetArgCount() : 0;
}

uint8_t OBValFunction::GetKind() const noexcept { return kKindCodeValueMethod; }

void OBValFunction::Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) {
  if (context == nullptr || node == nullptr || m_registration == nullptr) return;
  // Errors of the run are reported through the context; Invoke has no result.
  (void)CheckArgsAndRun(*node, *m_registration, thisValue, *context);
}

}  // namespace QNB
