// iorbisk_impl.cpp - evaluation, script runs, keys and new values for plug-ins.
#include "script/plugins/iorbisk_impl.h"

#include "script/bindings/QNBClassRegistry.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/ValueRuntime.h"
#include "script/plugins/DynPlugin.h"
#include "script/plugins/IPluginScriptObject.h"
#include "script/plugins/iNumberImpl.h"

// Gives a plug-in its way into the script engine: making values, interning keys, evaluating
// source, running scripts and creating objects. Values cross the border as iNumberImpl wrappers,
// each made with new and handed to the plug-in. Eval and RunScript work on the executer fetched
// here at construction, while RunScript and NewObject also look up the context running at the time
// of the call.
iorbisk_impl::iorbisk_impl(IPluginScriptObject* scriptObject)
    : THostObject<orbisk_interface>("orbisk_interface", u"1.02"),
      m_executer(QNBExecuter::GetInstance()),
      m_scriptObject(scriptObject) {}

number_interface* iorbisk_impl::NewValue() { return new iNumberImpl(); }

number_interface* iorbisk_impl::GetPluginObject() {
  return m_scriptObject != nullptr ? new iNumberImpl(m_scriptObject->GetScriptValue()) : nullptr;
}

int32_t iorbisk_impl::InternKey(const char* name) { return name != nullptr ? QNB::InternKey(name) : 0; }

const char* iorbisk_impl::KeyName(int32_t key) { return QNB::KeyName(key).c_str(); }

bool iorbisk_impl::Eval(const char* source, number_interface* result, int32_t flags) {
  if (m_executer == nullptr || source == nullptr) return false;
  QNB::OBVal value;
  // Evaluates into a local value, so a failed evaluation leaves the plug-in's result as it was.
  if (!m_executer->EvalString(source, -1, nullptr, value, (flags & kEvalShowErrors) != 0,
                              (flags & kEvalRestricted) != 0)) {
    return false;
  }
  // A null or foreign result object only drops the value; the call still answers true.
  if (QNB::OBVal* target = iNumberImpl::ValueOf(result)) *target = value;
  return true;
}

bool iorbisk_impl::RunScript(const char* scriptName, number_interface* result) {
  if (m_executer == nullptr || scriptName == nullptr) return true;
  QNBExecContext* running = QNB::GetCurrentContext();
  // The pointer borrows the running context's own text; without a context or session path the
  // script gets null.
  const char* sessionPath =
      running != nullptr && running->HasSessionPath() ? running->GetSessionPath().c_str() : nullptr;
  QNB::OBVal value;
  m_executer->ExecScript(value, nullptr, sessionPath, scriptName, nullptr);
  if (QNB::OBVal* target = iNumberImpl::ValueOf(result)) *target = value;
  return true;
}

number_interface* iorbisk_impl::NewObject(int32_t classKey, PDL::DynamicClass* native) {
  QNBExecContext* running = QNB::GetCurrentContext();
  Symt* global = running != nullptr ? running->GetGlobalTable() : nullptr;
  const QNB::OBVal* classValue = global != nullptr ? global->FindOwn(classKey, 0) : nullptr;
  // This one test also covers a missing context or global table, so running is not null from here
  // on.
  if (classValue == nullptr || !classValue->IsObject()) return nullptr;
  if (native != nullptr) {
    QNBClassRegistry& registry = QNBClassRegistry::Instance();
    // Only classes made by the dynamic plug-in factory can take a native object; on this return
    // native is untouched and stays with the caller.
    if (registry.GetFactory(classKey) != &QNB::Bind_DynPlugin::Create) return nullptr;
    // Worked out before the creation, because an empty result alone does not tell whether native
    // still exists.
    const bool refused = registry.IsRestricted(classKey) && QNB::IsRestrictedEvaluationActive();
    QNB::OBVal bound = running->GetObjRT().NewBoundObject(classKey, native);
    if (bound.IsObject()) return new iNumberImpl(bound);
    // A creation refused to restricted code never reached the object; every other failure
    // deleted it with the script object that had taken it.
    if (refused) delete native;
    return nullptr;
  }
  auto* object = new iNumberImpl();
  running->GetObjRT().NewObject(object->Value(), classKey, nullptr);
  return object;
}
