// PluginBuiltins.cpp - usePlugin: a plug-in of the settings becomes a script class of its own.
//
// usePlugin(name) reads the node "PLUGINS." + the upper-cased name and registers a class under
// the name as given, published below "PLUGINS.NAMESPACE" ("Quindle.plugin" by default), with the
// factory of the plug-in class its "INTERFACE" names. Objects of the new class take the settings
// form with the name as plug-in name; the library is opened only then. The class stays for the
// rest of the run and, like every plug-in class, is refused to restricted code.
#include "script/builtins/PluginBuiltins.h"

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/plugins/LoadedLibrary.h"
#include "platform/files/FileSystem.h"
#include "script/bindings/QNBClassRegistry.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/values/OBVal.h"
#include "script/plugins/PluginLoader.h"

namespace QNB {

namespace {

// The script classes an "INTERFACE" may name.
constexpr const char* kPluginClassNames[] = {"email_plugin",  "compress_plugin", "decompress_plugin",
                                             "saprfc_plugin", "ftp_plugin",      "ccc_plugin",
                                             "dyn_plugin"};

ClassFactory PluginFactory(const CLunexString& interfaceName) {
  for (const char* name : kPluginClassNames) {
    if (interfaceName == name) return QNBClassRegistry::Instance().GetFactory(InternKey(name));
  }
  return nullptr;
}

// Whether folder/./file is a readable regular file inside the plug-in folder of the path text.
bool PluginFileExists(const CLunexString& path, const CLunexString& file) {
  std::string folder;
  const std::string name = ToSystemPath(file.c_str());
  if (!PluginFolder(path, folder) || !PDL::PluginNameStaysInside(name)) return false;
  CPathStatus status;
  return StatPath(folder + "/" + name, status) && (status.mode & kPathModeRegular) != 0 &&
         (status.mode & kPathModeReadable) != 0;
}

void PluginUsePlugin(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  CLunexString key = "PLUGINS." + name;
  key.MakeUpper();
  if (CQNSStore::GetKind(key) != kNodeObject) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: "
                                          << "usePlugin: no config data @ 'ROOT." << key << "']\n";
    return;
  }
  const CLunexString interfaceName = CQNSStore::GetStringOr(key + ".INTERFACE", "");
  const CLunexString libraryFile = CQNSStore::GetStringOr(key + ".LIBFILE", "");
  const CLunexString namespacePath = CQNSStore::GetStringOr("PLUGINS.NAMESPACE", "Quindle.plugin");
  CLunexString path = CQNSStore::GetStringOr("PLUGINS.PATH", "");
  path.Replace("$PROGDIR$", CRuntimeContext::Instance().GetDirectory(false).c_str());
  (void)CQNSStore::SetString("PLUGINS.PATH", path);
  if (!PluginFileExists(path, libraryFile)) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: "
        << "usePlugin: file error, '" << path << "/./" << libraryFile << "' not found]\n";
    return;
  }
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  const ClassFactory factory = PluginFactory(interfaceName);
  const int32_t classKey = OBVal(name).ToKey();
  if (!registry.RegisterClassByKey(classKey, factory, nullptr, namespacePath.c_str())) {
    if (factory == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[ORBISK: "
          << "usePlugin: error, unkown interface '" << interfaceName << "']\n";
    }
    return;
  }
  registry.MarkRestricted(classKey);
  if (OBVal* global = context.GetGlobal(false)) registry.PublishClass(classKey, *global, context.GetObjRT());
}

constexpr SBuiltinRow kPluginBuiltins[] = {
    {"usePlugin", false, 1, false, PluginUsePlugin},
};

const CBuiltinTable g_pluginBuiltins(kPluginBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkPluginBuiltins() {
  return static_cast<int>(g_pluginBuiltins.Size());
}

}  // namespace QNB
