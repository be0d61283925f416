// EvalStatements.cpp - what every statement node does: blocks and declarations, conditionals
// and loops, switch, the jumps, try/catch/throw and the engine's output statements.
//
// Jumps set counters in the context (ExecContext.h, design note 1); a block stops after a
// statement whenever one is pending, and every loop applies the same rule after its body.
#include "script/engine/eval/EvalInternal.h"

#include <cstdint>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/debugger/DebugSwitch.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

void EvalDeclareValue(QNBExecContext& context, Symt& scope, TreeNode& declaration, TreeNode& name,
                      TreeNode& initialiser, OBVal& value, bool constant) {
  const int32_t key = FunctionStoreKey(name.GetKey(), value);
  uint32_t high = initialiser.GetFlags() & 0xFFF00000u;
  if (!constant) high &= ~TreeNode::kFlagConstDeclaration;
  // A static member of a class body: marked so that the class declaration moves it from the
  // prototype to the class value.
  high |= declaration.GetFlags() & TreeNode::kFlagStaticMember;
  if ((high & (TreeNode::kFlagConstDeclaration | TreeNode::kFlagStaticMember)) == 0) {
    context.DeclareLocal(scope, key, value);
    return;
  }
  // Stored copies drop flag bits, so the mark goes onto the stored value itself.
  if (OBVal* stored = scope.Insert(key, value.Clone(), Symt::kTakeOver)) stored->AddTypeFlags(high);
  scope.SetFlags(high);
}

namespace {

// Runs the children in order until a jump is pending; a cancelled script breaks out.
void StatementRunChildren(QNBExecContext& context, TreeNode& node) {
  for (TreeNode* child : node.GetChildren()) {
    if (child == nullptr) continue;
    child->Evaluate(&context);
    if (context.IsJumpPending()) break;
  }
  if (context.IsCancelled()) context.SetBreakCount(context.GetBreakCount() + 1);
}

void StatementBlock(QNBExecContext& context, TreeNode& node) {
  CEvalModeScope mode(node);
  if (node.GetLetCount() > 0) {
    context.PushLetBlock();
    StatementRunChildren(context, node);
    context.PopLetBlock();
    return;
  }
  StatementRunChildren(context, node);
}

void StatementBlockMuted(QNBExecContext& context, TreeNode& node) {
  const bool hook = context.IsDebugHookOn();
  context.SetDebugHook(false);
  StatementBlock(context, node);
  context.SetDebugHook(hook);
}

void StatementExecMute(QNBExecContext& context, TreeNode& node) {
  const bool hook = context.IsDebugHookOn();
  context.SetDebugHook(false);
  if (TreeNode* child = node.GetChild(1)) child->Evaluate(&context);
  context.SetDebugHook(hook);
}

// ---- Declarations ----------------------------------------------------------------------------

void StatementDeclare(QNBExecContext& context, TreeNode& node, bool constant) {
  Symt* scope = context.GetScopeTable();
  const int count = node.GetChildCount();
  for (int i = 1; i + 1 <= count; i += 2) {
    TreeNode* initialiser = node.GetChild(i + 1);
    // A constant or a plain name (`var a;`, `var s = 0;`) is read where it stands, as the
    // right side of an assignment is; what is left in an evaluated initialiser is let go.
    OBVal value = EvalOperand(initialiser, context);
    initialiser->ResetResult();
    if (scope != nullptr)
      EvalDeclareValue(context, *scope, node, *node.GetChild(i), *initialiser, value, constant);
  }
}

void StatementVar(QNBExecContext& context, TreeNode& node) { StatementDeclare(context, node, false); }
void StatementConst(QNBExecContext& context, TreeNode& node) { StatementDeclare(context, node, true); }

void StatementLet(QNBExecContext& context, TreeNode& node) {
  const int count = node.GetChildCount();
  for (int i = 1; i + 1 <= count; i += 2) {
    OBVal value = TreeNode::EvalTake(node.GetChild(i + 1), &context);
    // Inside a let block every declaration is stored.
    (void)context.DeclareLet(FunctionStoreKey(node.GetChild(i)->GetKey(), value), value);
  }
}

void StatementStaticObject(QNBExecContext& context, TreeNode& node) {
  TreeNode* declaration = node.GetChild(1);
  Symt* scope = context.GetScopeTable();
  if (declaration == nullptr || scope == nullptr) return;
  OBVal object(new StaticSymt(declaration));
  // The slot Insert answers is not needed; a key the scope cannot store is left out.
  (void)scope->Insert(declaration->GetKey(), &object, 0);
}

void StatementFunctionDefinition(QNBExecContext& context, TreeNode& node) { DefineFunction(context, node); }

// ---- Conditionals and loops --------------------------------------------------------------------

bool StatementCondition(QNBExecContext& context, TreeNode* condition) {
  if (condition == nullptr) return true;
  if (bool holds = false; EvalConditionInPlace(context, *condition, holds)) return holds;
  condition->Evaluate(&context);
  const OBVal& value = condition->GetValue();
  // A comparison answers an integer outside full mode; ToBool reads an integer the same way.
  return value.IsInteger() ? value.ToInt() != 0 : value.ToBool();
}

void StatementStartLoop(QNBExecContext& context) {
  context.SetBreakCount(0);
  context.SetContinueCount(0);
}

void StatementRun(QNBExecContext& context, TreeNode* statement) {
  if (statement != nullptr) statement->Evaluate(&context);
}

void StatementIf(QNBExecContext& context, TreeNode& node) {
  if (StatementCondition(context, node.GetChild(1))) {
    StatementRun(context, node.GetChild(2));
  } else {
    StatementRun(context, node.GetChild(3));
  }
}

void StatementWhile(QNBExecContext& context, TreeNode& node) {
  StatementStartLoop(context);
  while (StatementCondition(context, node.GetChild(1))) {
    StatementRun(context, node.GetChild(2));
    if (EvalLoopEnds(context)) break;
  }
}

void StatementDoWhile(QNBExecContext& context, TreeNode& node) {
  StatementStartLoop(context);
  do {
    StatementRun(context, node.GetChild(1));
    if (EvalLoopEnds(context)) break;
  } while (StatementCondition(context, node.GetChild(2)));
}

void StatementFor(QNBExecContext& context, TreeNode& node) {
  StatementRun(context, node.GetChild(1));
  StatementStartLoop(context);
  while (StatementCondition(context, node.GetChild(2))) {
    StatementRun(context, node.GetChild(4));
    if (EvalLoopEnds(context)) break;
    StatementRun(context, node.GetChild(3));
  }
}

void StatementForIn(QNBExecContext& context, TreeNode& node) {
  TreeNode* variable = node.GetChild(1);
  TreeNode* objectNode = node.GetChild(2);
  if (variable == nullptr || objectNode == nullptr) return;
  const OBVal object = TreeNode::EvalTake(objectNode, &context);
  Symt* table = object.GetObject();
  if (table == nullptr) return;
  TreeNode* target = variable;
  const NodeKind kind = variable->GetEvaluatorMember();
  if (kind == NodeKind::Node_Var || kind == NodeKind::Node_Let) {
    target = variable->GetChild(1);
    variable->Evaluate(&context);
  }
  if (target == nullptr) return;
  Symt::EnumerationMap members;
  // Only the members are needed, not their count.
  (void)table->Enumerate(members, context.GetEnumerateFunctions(), false);
  StatementStartLoop(context);
  for (const auto& member : members) {
    OBVal key = member.first < 0 ? OBVal(KeyName(member.first)) : OBVal(static_cast<int>(member.first));
    EvalTargetSet(context, *target, key, true);
    StatementRun(context, node.GetChild(3));
    if (EvalLoopEnds(context)) break;
  }
}

void StatementForTo(QNBExecContext& context, TreeNode& node) {
  const int count = node.GetChildCount();
  if (count < 4) return;
  TreeNode* variable = node.GetChild(1);
  const OBVal start = TreeNode::EvalTake(node.GetChild(2), &context);
  const OBVal end = TreeNode::EvalTake(node.GetChild(3), &context);
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr || variable == nullptr) return;
  const int32_t key = variable->GetKey();
  if (OBVal* slot = scope->Get(key)) slot->Assign(start, true);
  TreeNode* body = node.GetChild(count);
  // The step is added as it is (a step of 0.5 counts in halves); its sign decides the direction.
  OBVal increment(1);
  if (count >= 5) {
    const OBVal step = TreeNode::EvalTake(node.GetChild(4), &context);
    if (step.IsInteger()) {
      increment = OBVal(step.ToInt());
    } else {
      increment.SetDouble(step.GetDouble());
    }
  }
  const bool negativeStep = increment.GetDouble() < 0;
  const int order = OBVal::Compare(start, end);
  bool ascending = true;
  if (!negativeStep && order <= 0) {
    ascending = true;
  } else if (negativeStep && order >= 0) {
    ascending = false;
  } else {
    return;
  }
  OBVal counter(start);
  StatementStartLoop(context);
  while (ascending ? OBVal::Compare(counter, end) <= 0 : OBVal::Compare(counter, end) >= 0) {
    if (OBVal* slot = context.GetScopeTable()->Get(key)) slot->Assign(counter, true);
    StatementRun(context, body);
    if (EvalLoopEnds(context)) break;
    counter.Add(increment, &context);
  }
}

void StatementConditional(QNBExecContext& context, TreeNode& node) {
  TreeNode* chosen = StatementCondition(context, node.GetChild(1)) ? node.GetChild(2) : node.GetChild(3);
  if (chosen == nullptr) {
    node.SetValue(GetUndefined());
    return;
  }
  node.SetValuePointer(new OBVal(TreeNode::EvalTake(chosen, &context)));
}

void StatementSwitch(QNBExecContext& context, TreeNode& node) {
  TreeNode* body = node.GetChild(2);
  if (node.GetChild(1) == nullptr || body == nullptr) return;
  const OBVal value = TreeNode::EvalTake(node.GetChild(1), &context);
  bool matched = false;
  for (TreeNode* child : body->GetChildren()) {
    if (child == nullptr) continue;
    const NodeKind kind = child->GetEvaluatorMember();
    if (!matched) {
      if (kind == NodeKind::Node_Default) {
        matched = true;
      } else if (kind == NodeKind::Node_Case && child->GetChild(1) != nullptr) {
        const OBVal label = TreeNode::EvalTake(child->GetChild(1), &context);
        matched = OBVal::StrictEquals(value, label);
      }
      continue;
    }
    if (kind == NodeKind::Node_Case || kind == NodeKind::Node_Default) continue;
    child->Evaluate(&context);
    if (context.GetBreakCount() > 0) {
      context.SetBreakCount(0);
      break;
    }
    if (context.IsReturnPending() || context.IsExceptionPending() || context.GetContinueCount() > 0) break;
  }
}

// ---- Jumps and exceptions --------------------------------------------------------------------

void StatementReturn(QNBExecContext& context, TreeNode& node) {
  if (TreeNode* value = node.GetChild(1)) EvalPushOperand(value, context);
  context.SetReturnPending(true);
}

int StatementJumpCount(QNBExecContext& context, TreeNode& node) {
  TreeNode* count = node.GetChild(1);
  return count != nullptr ? TreeNode::EvalTake(count, &context).ToInt() : 1;
}

void StatementBreak(QNBExecContext& context, TreeNode& node) {
  context.SetBreakCount(StatementJumpCount(context, node));
}

void StatementContinue(QNBExecContext& context, TreeNode& node) {
  context.SetContinueCount(StatementJumpCount(context, node));
}

void StatementThrow(QNBExecContext& context, TreeNode& node) {
  OBVal thrown =
      node.GetChild(1) != nullptr ? TreeNode::EvalTake(node.GetChild(1), &context) : OBVal(GetUndefined());
  if (context.GetTryDepth() < 1) throw ErrorInfo{CLunexString(thrown.GetString(&context)), &node};
  context.PushValueMoved(thrown);
  context.SetExceptionPending(true);
}

void StatementTry(QNBExecContext& context, TreeNode& node) {
  const size_t entryDepth = context.GetValueStackDepth();
  context.SetTryDepth(context.GetTryDepth() + 1);
  StatementRun(context, node.GetChild(1));
  context.SetTryDepth(context.GetTryDepth() - 1);
  if (context.IsExceptionPending()) {
    context.SetExceptionPending(false);
    if (context.GetValueStackDepth() > 0) {
      OBVal caught;
      caught.Move(context.TopValue());
      context.PopValue();
      TreeNode* variable = node.GetChild(2);
      Symt* scope = context.GetScopeTable();
      if (variable != nullptr && variable->GetKey() != 0 && scope != nullptr) {
        EvalPutValue(nullptr, *scope, variable->GetKey(), caught, true);
      }
    }
    StatementRun(context, node.GetChild(3));
  }
  TreeNode* finallyBlock = node.GetChild(4);
  if (finallyBlock == nullptr) return;
  // The finally block runs whole, whatever ended the blocks before it. A pending return, break,
  // continue or exception is held while it runs, so that its statements do not stop after the
  // first and a call inside it does not clear the pending return, and is pending again after it.
  // A jump the finally block makes itself replaces the held one; the held value (the value
  // returned or thrown, on top of the value stack) then leaves the stack.
  const bool heldReturn = context.IsReturnPending();
  const bool heldException = context.IsExceptionPending();
  const int heldBreaks = context.GetBreakCount();
  const int heldContinues = context.GetContinueCount();
  const size_t heldDepth = context.GetValueStackDepth();
  const bool heldValue = (heldReturn || heldException) && heldDepth > entryDepth;
  context.SetReturnPending(false);
  context.SetExceptionPending(false);
  context.SetBreakCount(0);
  context.SetContinueCount(0);
  StatementRun(context, finallyBlock);
  if (!context.IsJumpPending()) {
    context.SetReturnPending(heldReturn);
    context.SetExceptionPending(heldException);
    context.SetBreakCount(heldBreaks);
    context.SetContinueCount(heldContinues);
  } else if (heldValue && context.GetValueStackDepth() >= heldDepth) {
    context.EraseValue(heldDepth - 1);
  }
}

// ---- Output and engine statements ------------------------------------------------------------

void StatementAlert(QNBExecContext& context, TreeNode& node) {
  if (!context.IsCdMode()) return;
  // Headless: a message box writes its text to the log and answers OK.
  for (TreeNode* child : node.GetChildren()) {
    if (child == nullptr) continue;
    const CLunexString text(TreeNode::Eval(child, &context).GetString(&context));
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: Script Message: " << text << "]\n";
  }
}

void StatementEcho(QNBExecContext& context, TreeNode& node) {
  for (TreeNode* child : node.GetChildren()) {
    if (child == nullptr) continue;
    const OBVal& value = TreeNode::Eval(child, &context);
    context.AppendEcho(value.GetString(&context));
  }
}

void StatementEchoBuffer(QNBExecContext& context, TreeNode& node) {
  bool release = true;
  if (TreeNode* argument = node.GetChild(1)) release = TreeNode::EvalTake(argument, &context).ToInt() != 0;
  OBVal* text = new OBVal(context.GetEchoText());
  if (!text->IsString()) text->SetEmptyString();
  node.SetValuePointer(text);
  if (release) context.FreeEchoBuffer();
}

void StatementVersion(QNBExecContext& /*context*/, TreeNode& node) {
  CLunexString text("\nOrbisk-Version: ");
  if (const auto versionText = GetExecHooks().versionText) text += versionText();
  text += "\n";
  node.SetValue(OBVal(text));
}

void StatementScriptExec(QNBExecContext& context, TreeNode& node) {
  if (node.GetChild(1) == nullptr) return;
  const CLunexString name(TreeNode::Eval(node.GetChild(1), &context).GetString(&context));
  OBVal arguments;
  bool hasArguments = false;
  if (node.GetChildCount() > 1) {
    hasArguments = true;
    Symt* array = arguments.MakeObject(EvalKeys().arrayClass);
    for (int i = 2; i <= node.GetChildCount(); ++i) {
      OBVal value = TreeNode::EvalTake(node.GetChild(i), &context);
      EvalInsertValue(*array, i - 2, value, true);
    }
  }
  OBVal result(GetUndefined());
  if (const auto execScript = GetExecHooks().execScript)
    execScript(context, name, hasArguments ? &arguments : nullptr, result);
  node.SetValuePointer(new OBVal(std::move(result)));
}

void StatementFunctionExec(QNBExecContext& context, TreeNode& node) {
  TreeNode* call = node.GetChild(2);
  if (call == nullptr || node.GetChild(1) == nullptr) {
    node.SetValue(OBVal(0));
    return;
  }
  const CLunexString name(TreeNode::Eval(node.GetChild(1), &context).GetString(&context));
  if (TreeNode* nameNode = call->GetChild(1)) nameNode->SetKey(name);
  call->Evaluate(&context);
  node.SetValuePointer(new OBVal(call->TakeResult()));
  if (TreeNode* arguments = call->GetChild(call->GetChildCount())) arguments->SetKey(0);
}

void StatementDebug(QNBExecContext& context, TreeNode& node) {
  const bool on = node.GetChild(1) != nullptr && TreeNode::EvalTake(node.GetChild(1), &context).ToBool();
  const bool run = node.GetChild(2) == nullptr || TreeNode::EvalTake(node.GetChild(2), &context).ToBool();
  DebugStatement(context, on, run);
}

void StatementBreakpoint(QNBExecContext& /*context*/, TreeNode& node) { node.SetKey(EvalKeys().breakpoint); }

}  // namespace

namespace {

// Whether the node runs its evaluator when evaluated: an evaluator and the path flags of a
// value used or let go (design note 3 of the tree).
bool StatementRuns(const TreeNode& node) {
  const uint32_t path = (node.GetFlags() >> 8) & 0xF;
  return node.GetEvaluator() != nullptr && (path == 0x4 || path == 0x5);
}

}  // namespace

namespace {

// The number of names the body's leading `var` statements declare with constant initialisers
// (no function), each a plain name, at most kMaxKeptActivationMembers; 0 for a body that is
// no statement block.
int StatementCountLeadingDeclarations(const TreeNode& body) {
  if (!StatementRuns(body)) return 0;
  const NodeKind kind = body.GetDirectKind();
  if (kind != NodeKind::Node_StatementList && kind != NodeKind::Node_Block) return 0;
  int found = 0;
  for (const TreeNode* statement : body.GetChildren()) {
    if (statement->GetDirectKind() != NodeKind::Node_Var || !StatementRuns(*statement) ||
        statement->HasFlags(TreeNode::kFlagStaticMember)) {
      return found;
    }
    const int count = statement->GetChildCount();
    for (int i = 1; i + 1 <= count; i += 2) {
      const TreeNode* name = statement->GetChild(i);
      const TreeNode* initialiser = statement->GetChild(i + 1);
      const int32_t key = name->GetKey();
      if (found == kMaxKeptActivationMembers || name->GetChildCount() != 0 || key >= 0 ||
          !Symt::IsOrdinaryKey(key) || initialiser->GetChildCount() != 0 ||
          initialiser->GetKindCode() != kKindCodeConstant || ((initialiser->GetFlags() >> 8) & 0xF) != 0x4 ||
          (initialiser->GetFlags() & (TreeNode::kFlagConstDeclaration | TreeNode::kFlagStaticMember)) != 0 ||
          static_cast<const ConstValueFn*>(initialiser->GetEvaluator())->GetConstant().HasFunction()) {
        return found;
      }
      ++found;
    }
  }
  return found;
}

}  // namespace

const NodeEvaluator g_standardBlockEvaluator = &StatementBlock;
const NodeEvaluator g_standardVarEvaluator = &StatementVar;

int CountLeadingDeclarations(TreeNode& body) {
  const int leading = StatementCountLeadingDeclarations(body);
  body.SetPreparedCount(leading);
  return leading;
}

int LeadingConstantDeclarations(TreeNode* body, int leading, int32_t* keys, int listed, int room) {
  if (body == nullptr || leading <= 0 || room <= 0) return 0;
  int found = 0;
  for (const TreeNode* statement : body->GetChildren()) {
    const int count = statement->GetChildCount();
    for (int i = 1; i + 1 <= count; i += 2) {
      if (found == leading || found == room) return found;
      // A name declared twice, or one of the parameters, is a slot the call holds already.
      const int32_t key = statement->GetChild(i)->GetKey();
      for (int j = 0; j < listed + found; ++j) {
        if (keys[j] == key) return found;
      }
      keys[listed + found] = key;
      ++found;
    }
  }
  return found;
}

namespace {

// The evaluators InstallStatementEvaluators installs, by kind.
const SEvaluatorEntry kStatementEvaluators[] = {
    {NodeKind::Node_StatementList, &StatementBlock},
    {NodeKind::Node_Block, &StatementBlock},
    {NodeKind::Node_BlockInit, &StatementBlockMuted},
    {NodeKind::Node_ExecMute, &StatementExecMute},
    {NodeKind::Node_Var, &StatementVar},
    {NodeKind::Node_Const, &StatementConst},
    {NodeKind::Node_Let, &StatementLet},
    {NodeKind::Node_StaticObject, &StatementStaticObject},
    {NodeKind::Node_FunctionExpr, &StatementFunctionDefinition},
    {NodeKind::Node_If, &StatementIf},
    {NodeKind::Node_While, &StatementWhile},
    {NodeKind::Node_DoWhile, &StatementDoWhile},
    {NodeKind::Node_For, &StatementFor},
    {NodeKind::Node_ForIn, &StatementForIn},
    {NodeKind::Node_ForTo, &StatementForTo},
    {NodeKind::Node_Conditional, &StatementConditional},
    {NodeKind::Node_Switch, &StatementSwitch},
    {NodeKind::Node_Return, &StatementReturn},
    {NodeKind::Node_Break, &StatementBreak},
    {NodeKind::Node_Continue, &StatementContinue},
    {NodeKind::Node_Throw, &StatementThrow},
    {NodeKind::Node_Try, &StatementTry},
    {NodeKind::Node_Alert, &StatementAlert},
    {NodeKind::Node_Echo, &StatementEcho},
    {NodeKind::Node_EchoBuffer, &StatementEchoBuffer},
    {NodeKind::Node_Version, &StatementVersion},
    {NodeKind::Node_ScriptExec, &StatementScriptExec},
    {NodeKind::Node_FunctionExec, &StatementFunctionExec},
    {NodeKind::Node_Debug, &StatementDebug},
    {NodeKind::Node_Breakpoint, &StatementBreakpoint},
};

}  // namespace

NodeEvaluator StandardStatementEvaluator(NodeKind kind) noexcept {
  return EvalEvaluatorOf(kStatementEvaluators, kind);
}

void InstallStatementEvaluators() {
  for (const SEvaluatorEntry& entry : kStatementEvaluators) SetNodeEvaluator(entry.kind, entry.evaluator);
}

}  // namespace QNB
