// FunctorFunction.h - the callable through which a functor is a member of a script table.
//
// Methods hold their functor weakly: the bound object owns it, and a copy of the method value
// that a script kept after the object was removed finds it gone, answers undefined and logs one
// line instead of calling freed memory. Static functions share their functor, so it lives as
// long as the last copy of the function value.
#pragma once

#include <cstdint>
#include <memory>

#include "script/engine/values/IFunction.h"

namespace QNB {

class IFunctor;

template <class THolder>
class FunctorFunction final : public IFunction {
public:
  // nameKey: the member's name, for the log lines of refused calls.
  FunctorFunction(THolder functor, int32_t nameKey) : m_functor(std::move(functor)), m_nameKey(nameKey) {}

  FunctorFunction* Clone() const override { return new FunctorFunction(m_functor, m_nameKey); }
  const char* TypeName() const noexcept override { return "FunctorFunction"; }
  int GetArgCount() const noexcept override;
  // Evaluates every argument, then runs the functor; its result becomes the call node's.
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

private:
  THolder m_functor;
  int32_t m_nameKey;
};

using MethodFunction = FunctorFunction<std::weak_ptr<IFunctor>>;
using StaticFunction = FunctorFunction<std::shared_ptr<IFunctor>>;

extern template class FunctorFunction<std::weak_ptr<IFunctor>>;
extern template class FunctorFunction<std::shared_ptr<IFunctor>>;

}  // namespace QNB
