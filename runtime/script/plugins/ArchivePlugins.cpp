// ArchivePlugins.cpp - the methods of "compress_plugin" and "decompress_plugin", in the order of
// their interfaces.
#include "script/plugins/ArchivePlugins.h"

namespace QNB {

// Makes two kinds of script object, one for packing and one for unpacking, that pass their calls
// to a plug-in. Create hands a new object, still without a plug-in, to CreateBound.
// RegisterMethods fills it: LoadAndHold stores the plug-in object in m_interface, then each Add
// binds one operation to a script name. A script call later goes through TPluginBind::Forward,
// which reads m_interface at that moment, so the bound methods keep no plug-in pointer of their
// own.
IObjectBind* Bind_CompressPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CompressPlugin(), context, node, table, true);
}

bool Bind_CompressPlugin::RegisterMethods(bool rebind) {
  // A rebind must not load again: LoadAndHold would overwrite m_interface without deleting the
  // object already there.
  if (rebind) return GetPlugin() != nullptr;
  if (!LoadAndHold()) return false;
  using I = compress_interface;
  bool added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp");
  // Add stands left of && so that it runs even after an earlier failure; with added in front, one
  // refused name would skip all the names after it.
  added = CPluginMethod<&I::getValue>::Add(*this, "getValue") && added;
  added = CPluginMethod<&I::setValue>::Add(*this, "setValue") && added;
  added = CPluginMethod<&I::create>::Add(*this, "create") && added;
  added = CPluginMethod<&I::close>::Add(*this, "close") && added;
  added = CPluginMethod<&I::setTarget>::Add(*this, "setTarget") && added;
  added = CPluginMethod<&I::addFile>::Add(*this, "addFile") && added;
  added = CPluginMethod<&I::addFileAs>::Add(*this, "addFileAs") && added;
  added = CPluginMethod<&I::addFolder>::Add(*this, "addFolder") && added;
  added = CPluginMethod<&I::setType>::Add(*this, "setType") && added;
  added = CPluginMethod<&I::setLevel>::Add(*this, "setLevel") && added;
  added = CPluginMethod<&I::getLastError>::Add(*this, "getLastError") && added;
  return added;
}

IObjectBind* Bind_DecompressPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_DecompressPlugin(), context, node, table, true);
}

bool Bind_DecompressPlugin::RegisterMethods(bool rebind) {
  if (rebind) return GetPlugin() != nullptr;
  if (!LoadAndHold()) return false;
  using I = decompress_interface;
  // The argument count is taken from the operation's signature, so a parameter added to
  // decompress_interface changes what scripts must pass without an edit here.
  bool added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp");
  added = CPluginMethod<&I::getValue>::Add(*this, "getValue") && added;
  added = CPluginMethod<&I::setValue>::Add(*this, "setValue") && added;
  added = CPluginMethod<&I::open>::Add(*this, "open") && added;
  added = CPluginMethod<&I::close>::Add(*this, "close") && added;
  added = CPluginMethod<&I::setTarget>::Add(*this, "setTarget") && added;
  added = CPluginMethod<&I::getItem>::Add(*this, "getItem") && added;
  added = CPluginMethod<&I::getItemName>::Add(*this, "getItemName") && added;
  added = CPluginMethod<&I::getItemPath>::Add(*this, "getItemPath") && added;
  added = CPluginMethod<&I::getItemSize>::Add(*this, "getItemSize") && added;
  added = CPluginMethod<&I::extractItem>::Add(*this, "extractItem") && added;
  added = CPluginMethod<&I::extractItemTo>::Add(*this, "extractItemTo") && added;
  added = CPluginMethod<&I::extractAllFiles>::Add(*this, "extractAllFiles") && added;
  added = CPluginMethod<&I::setType>::Add(*this, "setType") && added;
  added = CPluginMethod<&I::getLastError>::Add(*this, "getLastError") && added;
  return added;
}

}  // namespace QNB
