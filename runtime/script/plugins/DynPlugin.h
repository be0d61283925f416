// DynPlugin.h - the script class "dyn_plugin": a plug-in that declares its methods at run time.
//
// On attachment the plug-in gets a root object of the host (setHost), then onAttach and onReady;
// through the root it declares methods by key and argument count, and every call of one reaches
// invoke with the method's name key, the arguments as an array and a result holder starting
// undefined. Objects are made by a script (settings or argument form) or by program code and
// plug-ins with a native plug-in object (AttachNative, no creation node).
//
// Invariants:
//  1. The script object owns every root it handed over and deletes them after the plug-in
//     object is gone, so no plug-in call reaches a freed root and no root outlives its object.
//  2. The roots reach the script object through m_link, which lives as long as the roots.
#pragma once

#include <memory>
#include <vector>

#include "script/plugins/IPluginScriptObject.h"
#include "script/plugins/PluginBind.h"
#include "script/plugins/dynamic_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;
class quin_interface;

namespace QNB {

class ArgSymt;

class Bind_DynPlugin final : public TPluginBind<dynamic_interface> {
public:
  Bind_DynPlugin();
  // The plug-in object, then its library, then the roots (invariant 1).
  ~Bind_DynPlugin() override;

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Needs the context and the member table only: program code makes objects without a creation.
  [[nodiscard]] bool Init(QNBExecContext* context, TreeNode* node, Symt* table) override;
  // Without a creation it loads nothing; otherwise it loads the plug-in and attaches it.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
  // Replaces the plug-in object (deleting the old one when no library owns it), hands the new
  // one a root and calls onAttach and onReady. False for a null pointer.
  [[nodiscard]] bool AttachNative(void* native) override;
  // Declares a method the plug-in answers; "meta get" and "meta set" also route member reads
  // and writes of the object through the plug-in.
  [[nodiscard]] bool AddMethodByKey(int32_t key, int argCount) override;

  // One call of the method declared under the name key (the argument table taken over):
  // invoke's result when it answers true, else undefined.
  OBVal Invoke(int32_t nameKey, ArgSymt* arguments);

private:
  // What the roots see of the script object.
  class CLink final : public IPluginScriptObject {
  public:
    explicit CLink(Bind_DynPlugin& owner) : m_owner(owner) {}
    [[nodiscard]] bool AddMethodByKey(int32_t key, int32_t argumentCount) override;
    OBVal GetScriptValue() const override;

  private:
    Bind_DynPlugin& m_owner;
  };

  // A declared method: its calls reach Invoke with the key it was declared under, also where
  // the object runtime calls it without a call node ("meta get", "meta set").
  class CMethod {
  public:
    CMethod(Bind_DynPlugin& owner, int32_t nameKey) : m_owner(owner), m_nameKey(nameKey) {}
    OBVal Call(ArgSymt* arguments) { return m_owner.Invoke(m_nameKey, arguments); }

  private:
    Bind_DynPlugin& m_owner;
    int32_t m_nameKey;
  };

  CLink m_link;
  // Kept until the object goes, like the functors that call them.
  std::vector<std::unique_ptr<CMethod>> m_methods;
  std::vector<std::unique_ptr<quin_interface>> m_roots;
};

}  // namespace QNB
