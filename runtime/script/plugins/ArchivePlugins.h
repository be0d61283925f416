// ArchivePlugins.h - the script classes "compress_plugin" (compress_interface) and
// "decompress_plugin" (decompress_interface): archive packing and unpacking through plug-ins.
//
// Each method forwards to the operation of the same name: texts as UTF-16, flags by truth value,
// numbers by their integer view; setType gets a writable copy of the script's text that the
// plug-in may change during the call without the script seeing it. Results come back as
// strings (null as ""), booleans or numbers; cleanUp leaves the value of the call unchanged. A
// call with another number of arguments than the operation takes finds no method. The host does
// no archive work.
#pragma once

#include "script/plugins/PluginBind.h"
#include "script/plugins/compress_interface.h"
#include "script/plugins/decompress_interface.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_CompressPlugin final : public TPluginBind<compress_interface> {
public:
  Bind_CompressPlugin() : TPluginBind("compress_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the twelve methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

class Bind_DecompressPlugin final : public TPluginBind<decompress_interface> {
public:
  Bind_DecompressPlugin() : TPluginBind("decompress_plugin") {}

  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  // Loads the plug-in and registers the fifteen methods; false when no plug-in was loaded.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

}  // namespace QNB
