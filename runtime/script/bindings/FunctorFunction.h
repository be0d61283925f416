// FunctorFunction.h - the callable through which a functor is a member of a script table.
//
// Methods hold their functor weakly: the bound object owns it, and a copy of the method value
// that a script kept after the object was removed finds it gone, answers undefined and logs one
// line instead of calling freed memory. Static functions share their functor, so it lives as
// long as the last copy of the function value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/engine/symbols/BlockPool.h"
#include "script/engine/values/IFunction.h"

namespace QNB {

class IFunctor;

template <class THolder>
class FunctorFunction final : public IFunction {
public:
  // nameKey: the member's name, for the log lines of refused calls; registeredCount: the
  // argument count the functor was registered with (-1 any number).
  FunctorFunction(THolder functor, int32_t nameKey, int registeredCount = -1)
      : m_functor(std::move(functor)), m_nameKey(nameKey), m_registeredCount(registeredCount) {}
  // A functor for any number of arguments that leaves the calls without arguments to
  // `withoutArguments`: a method for no argument and one for any number share the plain name key.
  FunctorFunction(THolder functor, THolder withoutArguments, int32_t nameKey)
      : m_functor(std::move(functor)),
        m_withoutArguments(std::move(withoutArguments)),
        m_nameKey(nameKey),
        m_hasWithoutArguments(true) {}

  // The bound classes' static functions are made and ended with every run: the blocks come
  // from a block pool (BlockPool.h).
  static void* operator new(size_t size) { return CBlockPool<sizeof(FunctorFunction)>::Take(size); }
  static void operator delete(void* block, size_t size) noexcept {
    CBlockPool<sizeof(FunctorFunction)>::Release(block, size);
  }
  FunctorFunction* Clone() const override { return new FunctorFunction(*this); }
  const char* TypeName() const noexcept override { return "FunctorFunction"; }
  int GetArgCount() const noexcept override;
  // Evaluates every argument, then runs the functor; its result becomes the call node's.
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

  const THolder& GetFunctor() const noexcept { return m_functor; }
  int GetRegisteredCount() const noexcept { return m_registeredCount; }
  // The functor for calls without arguments, when it is another than GetFunctor's.
  const THolder* GetFunctorWithoutArguments() const noexcept {
    return m_hasWithoutArguments ? &m_withoutArguments : nullptr;
  }

private:
  FunctorFunction(const FunctorFunction&) = default;

  THolder m_functor;
  THolder m_withoutArguments;
  int32_t m_nameKey;
  int m_registeredCount = -1;
  bool m_hasWithoutArguments = false;
};

using MethodFunction = FunctorFunction<std::weak_ptr<IFunctor>>;
using StaticFunction = FunctorFunction<std::shared_ptr<IFunctor>>;

extern template class FunctorFunction<std::weak_ptr<IFunctor>>;
extern template class FunctorFunction<std::shared_ptr<IFunctor>>;

}  // namespace QNB
