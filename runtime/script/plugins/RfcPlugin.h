// RfcPlugin.h - the script class "saprfc_plugin": remote function calls through a plug-in
// (qnsaprfc_interface). Catalogues and plug-ins call the class, its interface and its methods by
// these names.
//
// Each of the 16 methods forwards to the operation of the same name: texts as UTF-16, the row
// length of a table file by its integer view, the length of addImportParam by its 64-bit integer
// view cut to 32 bits. execFunctionCall gives the plug-in's status number, texts come back as
// strings (null as ""); cleanUp and the two file-mode setters leave the value of the call
// unchanged. A call with another number of arguments than the operation takes finds no method.
// The host keeps none of the texts (the connection text among them) and logs none of them.
#pragma once

#include "script/plugins/PluginBind.h"
#include "script/plugins/qnsaprfc_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_SAPRFC final : public TPluginBind<qnsaprfc_interface> {
public:
  Bind_SAPRFC() : TPluginBind("saprfc_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the 16 methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
