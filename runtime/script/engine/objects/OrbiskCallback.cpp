// OrbiskCallback.cpp - the host's handle on a script handler object or function.
#include "script/engine/objects/OrbiskCallback.h"

#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"

using QNB::OBVal;

namespace {

// Script-defined code only: a host built-in stored as a member is not a handler.
bool CallbackIsScriptHandler(const OBVal* member) {
  // Invoke passes its lookup results straight in, so a missing member has to be answered here,
  // before the dereference.
  if (member == nullptr || !member->HasFunction()) return false;
  const QNB::IFunction* function = member->GetFunction();
  return dynamic_cast<const QNB::ScriptFn*>(function) != nullptr ||
         dynamic_cast<const QNB::ObjectFunction*>(function) != nullptr;
}

}  // namespace

OrbiskCallback::OrbiskCallback(QNBExecContext& context) : m_context(context) {
  Symt* scope = context.GetScopeTable();
  const OBVal* self =
      scope != nullptr ? scope->Lookup(QNB::ObjRTKeys().thisKey, Symt::kNoThisCreation, &context) : nullptr;
  // Without a scope, or when `this` is no object, m_handler stays undefined and Invoke answers
  // false.
  if (self != nullptr && self->IsObject()) m_handler = *self;
}

OrbiskCallback::OrbiskCallback(QNBExecContext& context, const OBVal& function) : m_context(context) {
  if (function.HasFunction()) m_function = function;
}

std::unique_ptr<OrbiskCallback> OrbiskCallback::ForObject(QNBExecContext& context, const OBVal& object) {
  // The empty value leaves m_function undefined; otherwise Invoke would call the function and
  // never look at m_handler.
  auto callback = std::make_unique<OrbiskCallback>(context, OBVal());
  if (object.IsObject()) callback->m_handler = object;
  return callback;
}

OrbiskCallback::~OrbiskCallback() = default;

bool OrbiskCallback::Invoke(int32_t eventKey) {
  // A function takes precedence over the handler object. False here means either that the call
  // failed or that its result was falsy.
  if (m_function.HasFunction()) {
    const OBVal callable(m_function);
    const OBVal name(QNB::KeyName(eventKey));
    OBVal result;
    if (!QNBExecContext::CallFunctionValue(callable, m_context, result, nullptr, &name)) return false;
    return result.ToBool();
  }
  if (!m_handler.IsObject()) return false;
  OBVal handler(m_handler);  // the handler may drop its own references while it runs
  Symt* table = handler.GetObject();
  OBVal* member = table->FindOwn(eventKey, 0);
  // A plain data member or host built-in under the event key does not end the search: the key
  // combined with 0 is tried next.
  if (!CallbackIsScriptHandler(member)) member = table->FindOwn(QNB::CombineFunctionKey(eventKey, 0), 0);
  if (!CallbackIsScriptHandler(member)) return false;
  const OBVal callable(*member);  // the handler may replace the member it came from
  OBVal ignored;
  // The handler's own result is dropped, so a method that returns false still counts as run,
  // unlike in the function branch.
  return QNBExecContext::CallFunctionValue(callable, m_context, ignored, &handler);
}

void OrbiskCallback::SetMember(int32_t key, const OBVal& value) {
  if (!m_handler.IsObject()) return;
  OBVal copy(value);
  // The copy lives on the stack, so the flags must not include kTakeOver, which is for heap values
  // handed to the table.
  m_handler.GetObject()->Insert(key, &copy, 0);
}

OBVal OrbiskCallback::GetMember(int32_t key) const {
  if (m_handler.IsObject()) {
    if (const OBVal* member = m_handler.GetObject()->FindOwn(key, 0)) return *member;
  }
  // A caller cannot tell a missing member from one that holds 0.
  return OBVal(0);
}
