// FTPPlugin.cpp - the methods of "ftp_plugin", in the order of the interface.
#include "script/plugins/FTPPlugin.h"

namespace QNB {

// Lets scripts work with FTP servers through a plug-in that does the transfers. Create makes the
// object, and RegisterMethods loads the plug-in and binds its operations by name. Calls on one
// script object reach the same plug-in object, so what it keeps between calls, such as a
// connection, is shared by them. The host imposes no order: calling a transfer before open is
// passed on like any other call.
IObjectBind* Bind_FTPPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_FTPPlugin(), context, node, table, true);
}

bool Bind_FTPPlugin::RegisterMethods(bool rebind) {
  // Rebinding keeps the plug-in object and with it any state it holds; a fresh load would put a
  // new object in its place.
  if (rebind) return GetPlugin() != nullptr;
  // A managed plug-in gives a fresh object that this script object deletes, and m_library stays
  // empty. An unmanaged one comes from the library's cache and goes with the handle in m_library.
  if (!LoadAndHold()) return false;
  using I = ftp_interface;
  bool added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp");
  added = CPluginMethod<&I::getValue>::Add(*this, "getValue") && added;
  added = CPluginMethod<&I::setValue>::Add(*this, "setValue") && added;
  added = CPluginMethod<&I::open>::Add(*this, "open") && added;
  added = CPluginMethod<&I::openEx>::Add(*this, "openEx") && added;
  added = CPluginMethod<&I::close>::Add(*this, "close") && added;
  added = CPluginMethod<&I::setFirewall>::Add(*this, "setFirewall") && added;
  added = CPluginMethod<&I::disableFirewall>::Add(*this, "disableFirewall") && added;
  // False can also mean that the plug-in threw, since Forward then returns the default value of
  // the result type; only the log line tells the two apart.
  added = CPluginMethod<&I::isConnected>::Add(*this, "isConnected") && added;
  added = CPluginMethod<&I::isTransferringData>::Add(*this, "isTransferringData") && added;
  // The setters return nothing, so a script gets no sign of a failure inside them.
  added = CPluginMethod<&I::setResumeMode>::Add(*this, "setResumeMode") && added;
  added = CPluginMethod<&I::setPassiveMode>::Add(*this, "setPassiveMode") && added;
  added = CPluginMethod<&I::setBinaryMode>::Add(*this, "setBinaryMode") && added;
  added = CPluginMethod<&I::getDirList>::Add(*this, "getDirList") && added;
  added = CPluginMethod<&I::getNameList>::Add(*this, "getNameList") && added;
  added = CPluginMethod<&I::downloadFile>::Add(*this, "downloadFile") && added;
  added = CPluginMethod<&I::uploadFile>::Add(*this, "uploadFile") && added;
  added = CPluginMethod<&I::renameFile>::Add(*this, "renameFile") && added;
  added = CPluginMethod<&I::deleteFile>::Add(*this, "deleteFile") && added;
  added = CPluginMethod<&I::deleteDir>::Add(*this, "deleteDir") && added;
  added = CPluginMethod<&I::makeDir>::Add(*this, "makeDir") && added;
  added = CPluginMethod<&I::changeToParent>::Add(*this, "changeToParent") && added;
  added = CPluginMethod<&I::changeDir>::Add(*this, "changeDir") && added;
  added = CPluginMethod<&I::getDir>::Add(*this, "getDir") && added;
  added = CPluginMethod<&I::siteParam>::Add(*this, "siteParam") && added;
  added = CPluginMethod<&I::getStatus>::Add(*this, "getStatus") && added;
  added = CPluginMethod<&I::getSystem>::Add(*this, "getSystem") && added;
  added = CPluginMethod<&I::reinitialize>::Add(*this, "reinitialize") && added;
  added = CPluginMethod<&I::restart>::Add(*this, "restart") && added;
  added = CPluginMethod<&I::abort>::Add(*this, "abort") && added;
  added = CPluginMethod<&I::getFileSize>::Add(*this, "getFileSize") && added;
  added = CPluginMethod<&I::getFileMTime>::Add(*this, "getFileMTime") && added;
  // The reserved operation between getFileMTime and setTransferMode has no method.
  added = CPluginMethod<&I::setTransferMode>::Add(*this, "setTransferMode") && added;
  added = CPluginMethod<&I::getResponse>::Add(*this, "getResponse") && added;
  // Asks the plug-in for its own text; an exception caught by Forward is not recorded here and
  // appears only in the log.
  added = CPluginMethod<&I::getLastError>::Add(*this, "getLastError") && added;
  return added;
}

}  // namespace QNB
