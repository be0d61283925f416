// ObjectBind.cpp - the base of every bound class: functor list, held value, method tables.
#include "script/bindings/ObjectBind.h"

#include <algorithm>

#include <utility>

#include "script/bindings/FunctorFunction.h"
#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

int32_t MethodKey(int32_t nameKey, int argCount) noexcept {
  if (argCount <= 0) return nameKey;
  return static_cast<int32_t>(static_cast<uint32_t>(nameKey) + 16u * static_cast<uint32_t>(argCount));
}

int32_t StaticFunctionKey(int32_t nameKey, int argCount) noexcept {
  if (argCount < 0) return nameKey;
  return static_cast<int32_t>(static_cast<uint32_t>(nameKey) + 16u * static_cast<uint32_t>(argCount));
}

namespace {

// The method value to store under `key` of the table. A method for no argument and one for any
// number of arguments both stand under the plain name key; the one added later joins the one
// already there, so that calls without arguments reach the first and all others the second.
// Any other method under a key replaces what was there.
OBVal ObjectBindMethodValue(Symt& table, int32_t key, int argCount, const std::shared_ptr<IFunctor>& functor,
                            int32_t nameKey) {
  const MethodFunction* existing = nullptr;
  if (argCount <= 0) {
    OBVal* member = table.FindOwn(key, 0);
    if (member != nullptr && member->HasFunction())
      existing = dynamic_cast<const MethodFunction*>(member->GetFunction());
  }
  IFunction* method = nullptr;
  if (existing != nullptr && argCount == 0 && existing->GetRegisteredCount() < 0) {
    method = new MethodFunction(existing->GetFunctor(), functor, nameKey);
  } else if (existing != nullptr && argCount < 0 && existing->GetFunctorWithoutArguments() != nullptr) {
    method = new MethodFunction(functor, *existing->GetFunctorWithoutArguments(), nameKey);
  } else if (existing != nullptr && argCount < 0 && existing->GetRegisteredCount() == 0) {
    method = new MethodFunction(functor, existing->GetFunctor(), nameKey);
  } else {
    method = new MethodFunction(functor, nameKey, argCount);
  }
  return OBVal(method);
}

}  // namespace

ObjectBind::ObjectBind() = default;

ObjectBind::~ObjectBind() {
  // In the order they were added; a method value still in a table then finds its functor gone.
  for (std::shared_ptr<IFunctor>& functor : m_functors) functor.reset();
  delete m_value;
}

bool ObjectBind::Init(QNBExecContext* context, TreeNode* node, Symt* table) {
  if (table == nullptr) return false;
  m_context = context;
  m_node = node;
  m_table = table;
  m_registeredTable = table->GetObjectId() != 0 ? table : nullptr;
  return context != nullptr && node != nullptr;
}

bool ObjectBind::RegisterMethods(bool /*rebind*/) { return false; }
bool ObjectBind::AttachNative(void* /*native*/) { return false; }
bool ObjectBind::ReservedHook(void* /*a*/, void* /*b*/, void* /*c*/) { return true; }
void ObjectBind::Release() {}
bool ObjectBind::HasNoMethods() const noexcept { return m_functors.empty(); }
const std::type_info& ObjectBind::OwnType() const noexcept { return typeid(*this); }

const std::type_info& ObjectBind::ValueType() const noexcept {
  return m_value != nullptr ? m_value->Type() : typeid(void);
}

IValue* ObjectBind::GetValue() const noexcept { return m_value; }

bool ObjectBind::SetValue(IValue* value, bool rebind) {
  if (value == m_value) return true;
  if (m_value != nullptr && value != nullptr && m_value->Type() != value->Type()) {
    delete value;
    return false;
  }
  delete m_value;
  m_value = value;
  // What the class answers is its own affair; the value is held either way.
  if (rebind) (void)RegisterMethods(true);
  return true;
}

void ObjectBind::SetScriptValue(OBVal* value) { m_scriptValue = value; }
OBVal* ObjectBind::GetScriptValue() const noexcept { return m_scriptValue; }

bool ObjectBind::AddMethodByKey(int32_t /*key*/, int /*argCount*/) { return false; }

bool ObjectBind::AddMethodByName(const char* name, int argCount) {
  if (name == nullptr) return false;
  return AddMethodByKey(InternKey(name), argCount);
}

bool ObjectBind::AddMethod(const char* name, ObjectBind& bound, int argCount, IFunctor* functor) {
  if (functor == nullptr) return false;
  std::shared_ptr<IFunctor> owned(functor);
  if (bound.m_table != nullptr && name != nullptr) {
    const int32_t nameKey = InternKey(name);
    const int32_t key = MethodKey(nameKey, argCount);
    OBVal method = ObjectBindMethodValue(*bound.m_table, key, argCount, owned, nameKey);
    bound.m_table->Insert(key, new OBVal(std::move(method)), Symt::kTakeOver);
  }
  // Kept in the list also when nothing was stored, so the functor goes with the object.
  bound.m_functors.push_back(std::move(owned));
  return true;
}

OBVal& ObjectBind::EvaluateArgument(ObjectBind& bound, TreeNode* node) {
  static thread_local OBVal noValue;
  if (node == nullptr) {
    noValue.SetUndefined();
    return noValue;
  }
  if (bound.m_context != nullptr) node->Evaluate(bound.m_context);
  return node->GetValue();
}

OBVal ObjectBind::EvaluateCreatingArguments(ObjectBind& bound) {
  OBVal holder(static_cast<Symt*>(new ArgSymt(false, InternKey("Array"))));
  auto& arguments = static_cast<ArgSymt&>(*holder.GetObject());
  TreeNode* node = bound.GetCreatingNode();
  const int count = node != nullptr ? node->GetChildCount() : 0;
  // An arguments table refuses Append; binding by index is what it takes.
  for (int i = 1; i <= count; ++i) arguments.Insert(i - 1, &EvaluateArgument(bound, node->GetChild(i)), 0);
  return holder;
}

IObjectBind* CreateBound(ObjectBind* bound, QNBExecContext* context, TreeNode* node, Symt* table,
                         bool initialise) {
  if (bound == nullptr) return nullptr;
  if (!initialise || !bound->Init(context, node, table) || !bound->RegisterMethods(false)) {
    delete bound;
    return nullptr;
  }
  return bound;
}

bool AddStaticFunction(IFunctor* functor, int argCount, OBVal* classValue, const char* name) {
  if (classValue == nullptr || !classValue->IsObject() || name == nullptr) {
    delete functor;
    return false;
  }
  if (functor == nullptr) return false;
  const int32_t nameKey = InternKey(name);
  OBVal function(static_cast<IFunction*>(new StaticFunction(std::shared_ptr<IFunctor>(functor), nameKey)));
  classValue->GetObject()->InsertMoved(StaticFunctionKey(nameKey, argCount), function);
  return true;
}

CStaticFunctionTable::CStaticFunctionTable(std::initializer_list<SEntry> entries) {
  m_functions.reserve(entries.size());
  for (const SEntry& entry : entries) {
    const int32_t nameKey = InternKey(entry.name);
    m_functions.push_back({nameKey, StaticFunctionKey(nameKey, entry.argCount),
                           std::make_shared<QNBStaticArgsFunctor>(entry.function)});
  }
  // Stored in key order, each a new last member: the table's members are the same in any order
  // (of two entries of one key the later stays, as before).
  std::stable_sort(m_functions.begin(), m_functions.end(),
                   [](const SPrepared& a, const SPrepared& b) { return a.storeKey < b.storeKey; });
}

void CStaticFunctionTable::AddTo(OBVal* classValue) const {
  if (classValue == nullptr || !classValue->IsObject()) return;
  Symt* table = classValue->GetObject();
  for (const SPrepared& entry : m_functions) {
    OBVal function(static_cast<IFunction*>(new StaticFunction(entry.functor, entry.nameKey)));
    table->InsertMoved(entry.storeKey, function);
  }
}

}  // namespace QNB
