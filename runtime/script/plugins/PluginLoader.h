// PluginLoader.h - the plug-in object of a plug-in script object: settings, library and creation.
//
// A creation names its plug-in either by settings (fewer than two arguments: the node "PLUGINS."
// + the upper-cased plug-in name) or by arguments (library file, class, managed flag). Libraries
// are opened only by absolute path inside the plug-in folder, and the plug-in folder must lie
// inside the program folder (PluginFolder); a library name must stay inside the plug-in folder.
//
// Managed libraries stay loaded for the run in one process-wide map keyed by the "PLUGINS.PATH"
// text as read followed by the library file; each creation then gets a fresh object, which the
// script object deletes. An unmanaged creation holds its own library handle, whose cache owns
// the object. Every call into the plug-in is guarded: no exception leaves the loader, each
// failure is one log line "[Plugin Loader exception: ...)]" (a creator answering null: none).
//
// Runs on the script thread under the global script lock, which also guards the managed map.
#pragma once

#include <memory>
#include <string>

#include "foundation/text/CLunexString.h"

class QNBExecContext;
class TreeNode;

namespace PDL {
class DynamicClass;
class LoadedLibrary;
}  // namespace PDL

namespace QNB {

using PluginLibraryHandle = std::shared_ptr<PDL::LoadedLibrary>;

// The plug-in folder of a "PLUGINS.PATH" text, real (links resolved): "$PROGDIR$" replaced by
// the program folder, a relative or empty text taken from the program folder. False when the
// folder does not exist or lies outside the program folder.
[[nodiscard]] bool PluginFolder(const CLunexString& pathSetting, std::string& folder);

// The object for the creation whose argument list is given, when it names the interface
// (GetInterfaceName) and has been initialised; null on every failure. library is the script
// object's handle field: set for an unmanaged object, empty afterwards for a managed one.
[[nodiscard]] PDL::DynamicClass* LoadPluginObject(TreeNode* arguments, PluginLibraryHandle& library,
                                                  QNBExecContext* context, const char* interfaceName);

// LoadPluginObject typed as the interface, whose kInterfaceName is the name it answers with.
template <class Interface>
[[nodiscard]] Interface* LoadPlugin(TreeNode* arguments, PluginLibraryHandle& library,
                                    QNBExecContext* context) {
  return static_cast<Interface*>(LoadPluginObject(arguments, library, context, Interface::kInterfaceName));
}

// True when the argument list sits inside a creation (the parser's class node and creation call
// around it); program code makes objects without one.
[[nodiscard]] bool IsPluginCreation(const TreeNode* arguments);

// Writes one plug-in failure line: "[Plugin Loader exception: " + text + ")]".
void LogPluginFailure(const CLunexString& text);
// Writes "[ORBISK: plug-in call failed in <class>]" for a plug-in that threw out of a call; the
// arguments are not written, they may hold credentials.
void LogPluginCallFailure(const char* className);

}  // namespace QNB
