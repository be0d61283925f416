// FTPPlugin.h - the script class "ftp_plugin": an FTP client through a plug-in (ftp_interface).
//
// Each of the 35 methods forwards to the operation of the same name: texts as UTF-16, the port
// and offset numbers by their integer view, the mode flags by truth value. Results come back as
// strings (null as ""), booleans or numbers, getFileMTime's 64-bit time as the nearest number;
// cleanUp, disableFirewall and the three mode setters leave the value of the call unchanged. The
// interface's reserved operation has no method. A call with another number of arguments than
// the operation takes finds no method. The host keeps none of the texts (hosts, accounts,
// passwords) it passes on and logs none of them.
#pragma once

#include "script/plugins/PluginBind.h"
#include "script/plugins/ftp_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_FTPPlugin final : public TPluginBind<ftp_interface> {
public:
  Bind_FTPPlugin() : TPluginBind("ftp_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the 35 methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
