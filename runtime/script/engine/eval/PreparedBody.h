// PreparedBody.h - the prepared form of a function body (and of the main block, and of a
// call's argument expression): the statements and expressions turned once, at the first run,
// into a compact form that runs instead of the walk over the syntax tree.
//
// A prepared node points at its syntax-tree node and at the prepared forms of its operands. It
// evaluates into a value of the caller's instead of the node's result, and reads an operand
// that is a plain name or a constant without evaluating a node for it. Every node it does not
// know is evaluated through the tree as before, so the prepared form gives the answers, the
// enter hooks, the error positions and the scope changes of the tree in the same order; blocks
// switch the language mode as the tree's do, and the operators follow the mode in force.
//
// A form runs only while the evaluators it stands for are the installed ones (a form made under
// other evaluators is made again), and while the switch below is on; otherwise the tree runs.
#pragma once

namespace QNB {

// The process-wide switch of the prepared form (on unless turned off). Tests compare the two
// forms by turning it off; it is not meant to be changed while a script runs.
void SetPreparedBodies(bool on) noexcept;
bool PreparedBodiesOn() noexcept;

}  // namespace QNB
