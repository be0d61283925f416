// IFunction.h - the interface of everything a script value can hold as a callable.
//
// A function value (QNB::OBVal) owns exactly one IFunction: it deletes it when it is reset or
// destroyed, and a copy of the value holds a Clone of it, never the same object. Only these two
// operations are what values need; the callable kinds of the engine (script functions,
// closures, built-ins, bound methods) add the operations of calling and inspecting here.
#pragma once

namespace QNB {

class IFunction {
public:
  virtual ~IFunction() = default;
  // A new callable of the same kind and contents, owned by the caller.
  virtual IFunction* Clone() const = 0;
};

}  // namespace QNB
