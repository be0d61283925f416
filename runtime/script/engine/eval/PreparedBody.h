// PreparedBody.h - the prepared form of a function body: the body's statements and expressions
// turned once, at the first call, into a compact form that the call runs instead of walking the
// syntax tree.
//
// A prepared node points at its syntax-tree node and at the prepared forms of its operands. It
// evaluates into a value of the caller's instead of the node's result, and reads an operand
// that is a plain name or a constant without evaluating a node for it. Every node it does not
// know is evaluated through the tree as before, so the prepared form gives the answers, the
// enter hooks, the error positions and the scope changes of the tree in the same order.
//
// A body runs prepared only while the evaluators the form stands for are the installed ones,
// and in the language mode it was prepared in; otherwise, and while the switch below is off, the
// tree runs.
#pragma once

class QNBExecContext;
class TreeNode;

namespace QNB {

class OBVal;

// The process-wide switch of the prepared form (on unless turned off). Tests compare the two
// forms by turning it off; it is not meant to be changed while a script runs.
void SetPreparedBodies(bool on) noexcept;
bool PreparedBodiesOn() noexcept;

// Runs a function body in the current activation: its prepared form, made at its first run,
// or its tree.
void RunFunctionBody(QNBExecContext& context, TreeNode& body);

// The value of a call's argument expression (a node with operands), as its evaluation leaves it
// in the node: the argument's prepared form, made at its first evaluation, evaluated into value.
// False, with nothing run, while there is no form or it would evaluate the node as the tree does
// (a kind it does not know): the caller evaluates the node then.
[[nodiscard]] bool EvaluatePreparedArgument(QNBExecContext& context, TreeNode& argument, QNB::OBVal& value);

}  // namespace QNB
