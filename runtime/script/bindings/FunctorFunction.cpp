// FunctorFunction.cpp - calling a bound method or a static class function from a script.
#include "script/bindings/FunctorFunction.h"

#include <type_traits>

#include "foundation/log/QNLogTrace.h"
#include "script/bindings/Functors.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The argument list of a call node: its last child, or with flag 0x1000 the first child of its
// first child.
TreeNode* FunctorArgumentList(TreeNode& callNode) {
  if (callNode.HasFlags(TreeNode::kFlagArgsInFirstChild)) {
    TreeNode* first = callNode.GetChild(1);
    return first != nullptr ? first->GetChild(1) : nullptr;
  }
  return callNode.GetChild(callNode.GetChildCount());
}

std::shared_ptr<IFunctor> FunctorLock(const std::weak_ptr<IFunctor>& holder) { return holder.lock(); }
std::shared_ptr<IFunctor> FunctorLock(const std::shared_ptr<IFunctor>& holder) { return holder; }

// Static functions reach the program directly, so every one of them is refused in restricted
// code: a text stamped as a restricted evaluation, or anything that runs while one does.
bool FunctorRefusedAsRestricted(const TreeNode* arguments) {
  static const int32_t restrictedId = InternKey("__TEMP_SCRIPT_SAFE__");
  return IsRestrictedEvaluationActive() || (arguments != nullptr && arguments->GetSource() == restrictedId);
}

}  // namespace

template <class THolder>
int FunctorFunction<THolder>::GetArgCount() const noexcept {
  if (m_hasWithoutArguments) return -1;
  const std::shared_ptr<IFunctor> functor = FunctorLock(m_functor);
  return functor != nullptr ? functor->ArgCount() : -1;
}

template <class THolder>
void FunctorFunction<THolder>::Invoke(QNBExecContext* context, TreeNode* node, OBVal* /*thisValue*/) {
  if (node == nullptr) return;
  TreeNode* arguments = FunctorArgumentList(*node);
  const bool withoutArguments = arguments == nullptr || arguments->GetChildCount() == 0;
  const std::shared_ptr<IFunctor> functor =
      FunctorLock(m_hasWithoutArguments && withoutArguments ? m_withoutArguments : m_functor);
  if (functor == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: method '" << KeyName(m_nameKey) << "' called after its object was removed]\n";
    node->GetValue().SetUndefined();
    return;
  }
  if constexpr (std::is_same_v<THolder, std::shared_ptr<IFunctor>>) {
    if (FunctorRefusedAsRestricted(arguments != nullptr ? arguments : node)) {
      QNLogTrace::GetInstance().GetStream()
          << "[ORBISK: "
          << "eval error: restricted static function '" << KeyName(m_nameKey) << "']\n";
      node->GetValue().SetUndefined();
      return;
    }
  }
  TreeNode empty;
  TreeNode& list = arguments != nullptr ? *arguments : empty;
  // Every argument is evaluated before the program function runs.
  for (TreeNode* child : list.GetChildren()) child->Evaluate(context);
  list.SetValuePointer(nullptr);
  functor->Call(list);
  if (list.HasResult()) node->SetValuePointer(new OBVal(list.TakeResult()));
}

template class FunctorFunction<std::weak_ptr<IFunctor>>;
template class FunctorFunction<std::shared_ptr<IFunctor>>;

}  // namespace QNB
