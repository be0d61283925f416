// RfcPlugin.cpp - the methods of "saprfc_plugin", in the order of the interface.
#include "script/plugins/RfcPlugin.h"

namespace QNB {

// Makes the script object of the class and hands it to CreateBound; the methods it answers to are
// added by RegisterMethods once the plug-in is held.
IObjectBind* Bind_SAPRFC::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_SAPRFC(), context, node, table, true);
}

bool Bind_SAPRFC::RegisterMethods(bool rebind) {
  // A rebind neither loads nor adds anything; it only reports whether a plug-in is held.
  if (rebind) return GetPlugin() != nullptr;
  // Loading comes first, so without a plug-in no method is added.
  if (!LoadAndHold()) return false;
  using I = qnsaprfc_interface;
  bool added = CPluginMethod<&I::open>::Add(*this, "open");
  // Add stands left of && so that it runs even after an earlier failure. Written the other way
  // round, the first false would skip the remaining registrations; as it is, they are made and the
  // result is still false.
  added = CPluginMethod<&I::close>::Add(*this, "close") && added;
  added = CPluginMethod<&I::isOpen>::Add(*this, "isOpen") && added;
  added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp") && added;
  added = CPluginMethod<&I::initFunctionCall>::Add(*this, "initFunctionCall") && added;
  added = CPluginMethod<&I::execFunctionCall>::Add(*this, "execFunctionCall") && added;
  added = CPluginMethod<&I::addExportParam>::Add(*this, "addExportParam") && added;
  added = CPluginMethod<&I::addImportParam>::Add(*this, "addImportParam") && added;
  added = CPluginMethod<&I::getExportParam>::Add(*this, "getExportParam") && added;
  added = CPluginMethod<&I::getImportParam>::Add(*this, "getImportParam") && added;
  added = CPluginMethod<&I::addExportTableFile>::Add(*this, "addExportTableFile") && added;
  added = CPluginMethod<&I::addImportTableFile>::Add(*this, "addImportTableFile") && added;
  added = CPluginMethod<&I::setWriteFilemode>::Add(*this, "setWriteFilemode") && added;
  added = CPluginMethod<&I::setReadFilemode>::Add(*this, "setReadFilemode") && added;
  added = CPluginMethod<&I::getSAPInfo>::Add(*this, "getSAPInfo") && added;
  added = CPluginMethod<&I::getLastErrorTxt>::Add(*this, "getLastErrorTxt") && added;
  return added;
}

}  // namespace QNB
