// DynPlugin.cpp - attaching a dynamic plug-in, its declared methods and their calls.
#include "script/plugins/DynPlugin.h"

#include "foundation/plugins/HostInterfaces.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/plugins/PluginRootFactory.h"
#include "script/plugins/iNumberImpl.h"

namespace QNB {

// Connects a script object with a plug-in that names its own methods while running. AttachNative
// takes the plug-in object, from RegisterMethods or from program code, and gives it a root;
// declarations come back through m_link to AddMethodByKey, which stores a CMethod and binds it. A
// script call then runs from the functor through CMethod::Call to Invoke and into the plug-in.
Bind_DynPlugin::Bind_DynPlugin() : TPluginBind("dyn_plugin"), m_link(*this) {}

Bind_DynPlugin::~Bind_DynPlugin() {
  // Done here and not left to the base destructor, which runs only after m_roots and m_link are
  // gone, while the plug-in may still use its root as it is destroyed. The base's second call then
  // finds nothing to delete.
  DeletePluginObject();
  m_roots.clear();
}

IObjectBind* Bind_DynPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_DynPlugin(), context, node, table, true);
}

bool Bind_DynPlugin::Init(QNBExecContext* context, TreeNode* node, Symt* table) {
  // The base refuses a call without a creating node, which a plug-in object attached by program code has;
  // this class needs the context and the table only.
  (void)ObjectBind::Init(context, node, table);
  return context != nullptr && table != nullptr;
}

bool Bind_DynPlugin::RegisterMethods(bool rebind) {
  // True without a plug-in is intended for an object made by program code, which gets its plug-in
  // later through AttachNative.
  if (rebind || !IsPluginCreation(GetCreatingNode())) return true;
  // LoadPlugin sets m_library before AttachNative runs, so the ownership test there already sees
  // the new handle.
  return AttachNative(LoadPlugin<dynamic_interface>(GetCreatingNode(), m_library, GetContext()));
}

bool Bind_DynPlugin::AttachNative(void* native) {
  if (m_interface != nullptr && m_library == nullptr) delete m_interface;
  m_interface = static_cast<dynamic_interface*>(static_cast<PDL::DynamicClass*>(native));
  // The former plug-in object is already let go at this point; calls now give undefined until
  // another is attached.
  if (m_interface == nullptr) return false;
  Hold();
  quin_interface* root = CreatePluginRoot(&m_link);
  // Stored before the plug-in sees it, so the root stays owned if one of the calls below throws.
  if (root != nullptr) m_roots.emplace_back(root);
  try {
    // The root must come first, because onAttach and onReady can declare methods only through it.
    m_interface->setHost(root);
    m_interface->onAttach();
    m_interface->onReady();
  } catch (...) {
    LogPluginCallFailure("dyn_plugin");
    return false;
  }
  return true;
}

bool Bind_DynPlugin::AddMethodByKey(int32_t key, int argCount) {
  static const int32_t metaGet = InternKey("meta get");
  static const int32_t metaSet = InternKey("meta set");
  if ((key == metaGet || key == metaSet) && GetTable() != nullptr) GetTable()->SetFlags(QNBObjRT::kFlagMeta);
  // The functor keeps a raw pointer to the CMethod; holding each one by unique_ptr keeps its
  // address fixed when the vector grows.
  m_methods.push_back(std::make_unique<CMethod>(*this, key));
  return ObjectBind::AddMethod(KeyName(key).c_str(), *this, argCount,
                               new QNBArgsPtrFunctor<CMethod>(m_methods.back().get(), &CMethod::Call));
}

OBVal Bind_DynPlugin::Invoke(int32_t nameKey, ArgSymt* arguments) {
  // Takes over the argument table before the checks, so the early return releases it too.
  OBVal table(static_cast<Symt*>(arguments));
  if (m_interface == nullptr || arguments == nullptr) return GetUndefined();
  auto argumentsObject = std::make_unique<iNumberImpl>(table);
  auto result = std::make_unique<iNumberImpl>(GetUndefined());
  bool answered = false;
  try {
    answered = m_interface->invoke(nameKey, result.get(), argumentsObject.get());
  } catch (...) {
    LogPluginCallFailure("dyn_plugin");
  }
  // A result written by a plug-in that then answers false or throws is dropped. The value is taken
  // out before its holder is deleted.
  OBVal value = answered ? result->Value() : GetUndefined();
  result.reset();
  argumentsObject.reset();
  return value;
}

bool Bind_DynPlugin::CLink::AddMethodByKey(int32_t key, int32_t argumentCount) {
  return m_owner.AddMethodByKey(key, argumentCount);
}

OBVal Bind_DynPlugin::CLink::GetScriptValue() const {
  Symt* table = m_owner.GetTable();
  // An object without a member table yields an empty value instead of a reference.
  return table != nullptr ? OBVal(table) : OBVal();
}

}  // namespace QNB
