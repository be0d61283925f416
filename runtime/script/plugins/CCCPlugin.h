// CCCPlugin.h - the script class "ccc_plugin": a product-configurator engine through a plug-in
// (cccplugin_interface).
//
// Each of the 48 methods forwards to the operation of the same name, with up to seven
// arguments: texts as UTF-16, language and country codes as the script's own UTF-8 bytes,
// numbers by their integer view, flags by truth value. Results come back as numbers, booleans
// or strings (null as ""); cleanUp leaves the value of the call unchanged. A buffer result is
// copied by the host and its text handed back to the engine's own release (when both are
// there) before the call's value is set from the copy, so no memory crosses allocators. A call
// with another number of arguments than the operation takes finds no method.
#pragma once

#include "script/plugins/PluginBind.h"
#include "script/plugins/cccplugin_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_CCCPlugin final : public TPluginBind<cccplugin_interface> {
public:
  Bind_CCCPlugin() : TPluginBind("ccc_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the 48 methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
