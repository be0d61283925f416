// IFunction.h - QNB::IFunction, the interface of everything that can be called or evaluates a
// syntax-tree node.
//
// Script functions, closures, methods of declared classes, built-in calls, value methods, the
// node evaluators of the execution context, constants and bound program methods are all
// IFunctions. A function value (QNB::OBVal) owns exactly one: it deletes it when it is reset
// or destroyed, and a copy of the value holds a Clone of it, never the same object. A node owns
// its evaluator the same way (TreeNode.h).
//
// The defaults describe a callable that wraps no member operation, has no definition node and
// no registration, reports kind code 0 and does nothing when invoked; every kind overrides what
// it has.
#pragma once

#include <cstdint>

class OrbiskUserFn;
class QNBExecContext;
class TreeNode;

namespace QNB {

class OBVal;
// The node kinds of the interpreter's member operations (defined in TreeNode.h); value 0 is
// "none".
enum class NodeKind : uint8_t;

class IFunction {
public:
  virtual ~IFunction() = default;
  // A new callable of the same kind and contents, owned by the caller.
  virtual IFunction* Clone() const = 0;
  // The type information: the class name ("ScriptFn", "ExecuterFunction", ...).
  virtual const char* TypeName() const noexcept { return "IFunction"; }
  // The built-in registration behind a built-in call or value method; null for the others.
  virtual OrbiskUserFn* GetRegistration() const noexcept { return nullptr; }
  // The node kind wrapped by an ExecuterFunction; NodeKind 0 (none) for the others.
  virtual NodeKind GetEvaluatorMember() const noexcept { return static_cast<NodeKind>(0); }
  // Script functions, closures and object methods keep their definition node; others ignore.
  virtual void SetNode(TreeNode* /*node*/) noexcept {}
  virtual TreeNode* GetNode() const noexcept { return nullptr; }
  // The declared argument count; -1 = any.
  virtual int GetArgCount() const noexcept { return 0; }
  // ExecuterFunction and ObjectFunction store a kind code; the others ignore it.
  virtual void SetKind(uint8_t /*code*/) noexcept {}
  virtual uint8_t GetKind() const noexcept { return 0; }
  // Runs the callable; its result goes into the call node's result. The context may be null
  // only for callables that need none (constants, markers).
  virtual void Invoke(QNBExecContext* /*context*/, TreeNode* /*node*/, OBVal* /*thisValue*/) {}
};

}  // namespace QNB
