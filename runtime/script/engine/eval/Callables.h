// Callables.h - the callable kinds of the interpreter and the registration of built-ins.
//
// Script functions (ScriptFn), closures (ScriptClosureFn), methods of class and object
// declarations (ObjectFunction), calls of built-in functions (UserFnCall) and value methods
// (OBValFunction) are the QNB::IFunction kinds made here; ExecuterFunction and ConstValueFn
// live with the tree (TreeNode.h).
//
// Built-ins register themselves: each built-in is one static object of a class derived from
// OrbiskUserFn (a global function) or OrbiskValueFn (a method of script values). Their
// constructors append them to two process-wide lists in construction order; the script manager
// turns the lists into its lookup tables before the first script runs.
//
// Invariants:
//  1. Registrations live as long as the process (or, for a registration made later, until its
//     destructor takes it off its list); callables hold them by pointer and never own them.
//  2. A function call leaves the called function's value, when it returned one, as the call
//     node's result and clears the return-pending flag; the value stack is as deep as before.
//  3. A script function definition node (Node_FunctionDef layout: name, parameter list, body)
//     belongs to the tree; callables only point at it, so a function value must not outlive
//     the tree it was defined in (the script cache keeps trees while contexts run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class TreeNode;

namespace QNB {
struct SKeptScope;
}

// ---- Registrations ---------------------------------------------------------------------------

// A built-in global function. Derive, give the constructor its name, result flag and argument
// count, and implement Run; one static instance registers it.
class OrbiskUserFn {
public:
  // Copies the name (lower-cased when lowerCase is set), keeps the flag and the count (-1: any
  // number of arguments), clears the restricted flag and appends the object to the function
  // list.
  OrbiskUserFn(const char* name, bool returnsValue, int argCount, bool lowerCase = false);
  // Takes the object off its list.
  virtual ~OrbiskUserFn();
  OrbiskUserFn(const OrbiskUserFn&) = delete;
  OrbiskUserFn& operator=(const OrbiskUserFn&) = delete;

  // Runs the built-in for a call node whose children are the argument expressions; the result
  // goes into the call node's result. Does nothing in the base.
  virtual void Run(QNBExecContext& context, TreeNode& callNode);

  const CLunexString& GetName() const noexcept { return m_name; }
  // The interned name; 0 until the script manager (or InternKey) fills it.
  int32_t GetKey() const noexcept { return m_key; }
  void SetKey(int32_t key) noexcept { m_key = key; }
  bool ReturnsValue() const noexcept { return m_returnsValue; }
  int GetArgCount() const noexcept { return m_argCount; }
  // Set by the script manager for names that restricted evaluation refuses.
  bool IsRestricted() const noexcept { return m_restricted; }
  void SetRestricted(bool restricted) noexcept { m_restricted = restricted; }

protected:
  // For OrbiskValueFn: the same fields, appended to the value-method list instead.
  struct ValueMethodTag {};
  OrbiskUserFn(ValueMethodTag, const char* name, bool returnsValue, int argCount);

private:
  CLunexString m_name;
  int32_t m_key = 0;
  bool m_returnsValue;
  int32_t m_argCount;
  bool m_restricted = false;
  bool m_isValueMethod = false;
};

// A method of script values ("length", "substr", ...), called with the value as this.
class OrbiskValueFn : public OrbiskUserFn {
public:
  // As OrbiskUserFn, without lower-casing; appended to the value-method list.
  OrbiskValueFn(const char* name, bool returnsValue, int argCount);

  using OrbiskUserFn::Run;
  // The global-function form does nothing for a value method.
  void Run(QNBExecContext& context, TreeNode& callNode) override;
  // Runs the method on thisValue (null when the call has none) for the call node; argumentList
  // is the call's argument list node (null: no arguments); the result goes into the call node's
  // result. False when the method did not handle the call, so that the caller tries other
  // resolutions.
  [[nodiscard]] virtual bool Run(QNB::OBVal* thisValue, TreeNode& callNode, TreeNode* argumentList,
                                 QNBExecContext& context) = 0;
};

// The two registration lists, in construction order. Never null entries.
const std::vector<OrbiskUserFn*>& GetUserFunctionList();
const std::vector<OrbiskValueFn*>& GetValueFunctionList();

namespace QNB {

// Makes sure the registrations of every built-in (object built-ins, value methods, global
// conversions, the built-in library) are linked into every program that runs scripts: a static
// library drops object files nobody references. The context's constructor calls it. Returns
// the number of registrations it vouches for.
//
// The evaluator declares it and the built-ins define it (builtins/BuiltinLinks.cpp): they sit
// above the evaluator and include its headers, so the evaluator names them by this one
// function instead of by their headers.
int LinkEngineBuiltins();

// Runs a value method after checking its argument count: the argument list is the call node's
// third child (only when the node has more than two children; none counts as no arguments).
// When the registration's count is not -1 and differs from the number of arguments, nothing
// runs and the result is false. Otherwise the method runs, the results of the argument list's
// children are reset, and its answer is returned.
bool CheckArgsAndRun(TreeNode& callNode, OrbiskValueFn& registration, OBVal* thisValue,
                     QNBExecContext& context);

// The key under which a declared function value is stored: in native mode the name key plus
// 16 x its argument count (the name key - 16 for a variable count); in the ECMA modes, and for
// a value that holds no function, the name key itself.
// Inline for a value that holds no function: every declaration and store of a name asks.
int32_t FunctionStoreKeyOfFunction(int32_t nameKey, const OBVal& value) noexcept;
inline int32_t FunctionStoreKey(int32_t nameKey, const OBVal& value) noexcept {
  return value.HasFunction() ? FunctionStoreKeyOfFunction(nameKey, value) : nameKey;
}

// The evaluation of Node_FunctionExpr: makes the function value of the definition (the node's
// first child) and stores it as the node's result. Inside a function (the current scope is not
// the global object) the value is a closure over the current scope; otherwise a plain script
// function. The value gets a member table of its own and a prototype object.
void DefineFunction(QNBExecContext& context, TreeNode& node);

// ---- Callable kinds --------------------------------------------------------------------------

// A script function: its definition node (Node_FunctionDef layout), not owned.
class ScriptFn : public IFunction {
public:
  explicit ScriptFn(TreeNode* definition) noexcept : m_definition(definition) {}
  ScriptFn* Clone() const override { return new ScriptFn(m_definition); }
  const char* TypeName() const noexcept override { return "ScriptFn"; }
  void SetNode(TreeNode* node) noexcept override { m_definition = node; }
  TreeNode* GetNode() const noexcept override { return m_definition; }
  // The number of children of the definition's parameter list (child 2); 0 without one.
  int GetArgCount() const noexcept override;
  uint8_t GetKind() const noexcept override;
  // Calls the function: a fresh activation (with this and, for an object this, the object's
  // members as outer names), the arguments bound, the body run; the returned value becomes the
  // call node's result. Script errors propagate as QNB::ErrorInfo (ExecContext.h).
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;
  // Invoke without this for a call of a series from program code (QNBExecContext::CRepeatedCall)
  // that binds the given values of its argument list: the activation the pool would hand the
  // next call back is kept in kept instead, from the end of one call to the start of the next,
  // while it still holds exactly the parameters; everything else is Invoke's.
  void InvokeKeepingScope(QNBExecContext& context, TreeNode& node, QNB::SKeptScope& kept);

protected:
  // The call in the kept activation (outer object, class key and this on demand as the kind of
  // function's Invoke gives them); false, with nothing run and kept empty, where the kept
  // activation would not be the one the general call gets or binds as it does.
  [[nodiscard]] bool InvokeInKeptScope(QNBExecContext& context, TreeNode& node, OBVal* outer,
                                       int32_t classKey, bool thisOnDemand, QNB::SKeptScope& kept);
  // After a general call of the series: the activation the next call would get from the pool,
  // taken into kept.
  void KeepPooledScope(QNBExecContext& context, TreeNode& node, OBVal* outer, bool thisOnDemand,
                       QNB::SKeptScope& kept);

  TreeNode* m_definition;
};

// A function defined inside another function: names not found among its own locals are looked
// up in the scope it was defined in, which the closure keeps alive.
class ScriptClosureFn final : public ScriptFn {
public:
  ScriptClosureFn(TreeNode* definition, const OBVal& capturedScope);
  ScriptClosureFn* Clone() const override { return new ScriptClosureFn(m_definition, m_scope); }
  const char* TypeName() const noexcept override { return "ScriptClosureFn"; }
  uint8_t GetKind() const noexcept override;
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;
  // Invoke for a caller that holds this callable for the whole call, so that the body cannot
  // delete it (a value of its own that owns this copy of the function, as a repeated call from
  // program code keeps): the captured scope is searched in place instead of through a copy.
  void InvokeHeld(QNBExecContext* context, TreeNode* node, OBVal* thisValue);
  // InvokeHeld without this, keeping the activation (ScriptFn::InvokeKeepingScope).
  void InvokeHeldKeepingScope(QNBExecContext& context, TreeNode& node, QNB::SKeptScope& kept);
  const OBVal& GetCapturedScope() const noexcept { return m_scope; }

private:
  void InvokeWithScope(QNBExecContext& context, TreeNode& node, OBVal* thisValue, OBVal& scope);

  OBVal m_scope;
};

// A method of a class or object declaration: its node (child 1 parameter list, child 2 body),
// not owned, and a kind code.
class ObjectFunction final : public IFunction {
public:
  ObjectFunction(TreeNode* node, uint8_t kindCode) noexcept : m_node(node), m_kindCode(kindCode) {}
  ObjectFunction* Clone() const override { return new ObjectFunction(m_node, m_kindCode); }
  const char* TypeName() const noexcept override { return "ObjectFunction"; }
  void SetNode(TreeNode* node) noexcept override { m_node = node; }
  TreeNode* GetNode() const noexcept override { return m_node; }
  int GetArgCount() const noexcept override;
  void SetKind(uint8_t code) noexcept override { m_kindCode = code; }
  uint8_t GetKind() const noexcept override { return m_kindCode; }
  // The activation gets this as its outer object and as "this"; no move-back of this.
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

private:
  TreeNode* m_node;
  uint8_t m_kindCode;
};

// The evaluator of a call of a built-in bound at parse time: the call node's children are the
// argument expressions.
class UserFnCall final : public IFunction {
public:
  explicit UserFnCall(OrbiskUserFn* registration) noexcept : m_registration(registration) {}
  UserFnCall* Clone() const override { return new UserFnCall(m_registration); }
  const char* TypeName() const noexcept override { return "UserFnCall"; }
  OrbiskUserFn* GetRegistration() const noexcept override { return m_registration; }
  int GetArgCount() const noexcept override;
  // The registration's Run, then the results of the node's children are reset. No argument
  // count check: the parser chose the registration by name and count.
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

private:
  OrbiskUserFn* m_registration;
};

// A value method as a function value.
class OBValFunction final : public IFunction {
public:
  explicit OBValFunction(OrbiskValueFn* registration) noexcept : m_registration(registration) {}
  // Every run's root object and the Array and Function prototypes hold one per value method,
  // made and ended with each run: the blocks come from a block pool (BlockPool.h).
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
  OBValFunction* Clone() const override { return new OBValFunction(m_registration); }
  const char* TypeName() const noexcept override { return "OBValFunction"; }
  OrbiskUserFn* GetRegistration() const noexcept override;
  int GetArgCount() const noexcept override;
  uint8_t GetKind() const noexcept override;
  // CheckArgsAndRun.
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

private:
  OrbiskValueFn* m_registration;
};

}  // namespace QNB
