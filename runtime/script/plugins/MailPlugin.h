// MailPlugin.h - the script class "email_plugin": e-mail through a plug-in (email_interface).
//
// Each method forwards to the operation of the same name with the script's arguments as UTF-16
// texts and hands the result back: texts as strings (null as ""), flags as booleans; cleanUp
// and close leave the value of the call unchanged. A call with another number of arguments
// than the operation takes finds no method. The host does no mail work and keeps no text.
#pragma once

#include "script/plugins/PluginBind.h"
#include "script/plugins/email_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_MailPlugin final : public TPluginBind<email_interface> {
public:
  Bind_MailPlugin() : TPluginBind("email_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the twenty methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
