// LoadedLibrary.h - PDL::LoadedLibrary, one opened plug-in library and the objects made from it.
//
// A library is opened by absolute path inside the plug-in folder the object was made with, never
// through the system's library search: the name as given, then with ".so", then with "lib" before
// its file name and ".so" after it. A name that leads outside the folder (an absolute path or a
// ".." part) is refused and logged, and so is a file that a symbolic link (the file or a folder
// on its way) resolves to outside the folder: the folder rule holds for the resolved path, which
// is the one opened. Objects come from the library's "Create" + class exports.
//
// States: not open --Open--> open (module and name set) --Close or destruction--> not open.
// Invariants:
//  1. Cached objects belong to this object and are deleted by Close before the module goes;
//     objects made fresh belong to the caller and stay usable only while the library is open.
//  2. A cache entry may be null: a class whose creator was missing is remembered as such, so a
//     later cached request for it answers null without throwing.
//
// No lock: a library object is used by one thread at a time (script work is serialised).
#pragma once

#include <exception>
#include <map>
#include <string_view>

#include "foundation/plugins/DynamicClass.h"
#include "foundation/text/CLunexString.h"
#include "platform/automation/ClassRegistry.h"

namespace PDL {

// The failure of GetClassInstance: "Library is not opened", or "Class `<class>` not found in
// <library name>".
class LoaderException : public std::exception {
public:
  explicit LoaderException(CLunexString message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return m_message.c_str(); }
  const CLunexString& GetMessage() const noexcept { return m_message; }

private:
  CLunexString m_message;
};

class LoadedLibrary {
public:
  // Without a folder every Open is refused.
  LoadedLibrary() = default;
  // pluginFolder: the absolute folder every library name is resolved in ("\" counts as "/").
  explicit LoadedLibrary(const CLunexString& pluginFolder);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  // Close.
  ~LoadedLibrary();

  // Opens the library (closing one that was open). False for a null name, a name or a link
  // outside the folder or a folder that is not absolute (all logged), and when no candidate file
  // loads (not logged). On success the name is kept as given.
  [[nodiscard]] bool Open(const char* libraryName);
  // An object of the class: cached (one per class, owned here) unless fresh is set. Throws
  // LoaderException when the library is not open or exports no creator for the class; a
  // missing creator is cached as null first (invariant 2).
  DynamicClass* GetClassInstance(const char* className, bool fresh);
  // Deletes the cached objects and unloads the library; false only when unloading failed
  // (true when nothing was open). The name is cleared.
  bool Close();

  bool IsOpen() const { return m_module.IsOpen(); }
  const CLunexString& GetName() const { return m_name; }

private:
  CLunexString m_folder;
  CServerLibrary m_module;
  CLunexString m_name;
  std::map<CLunexString, DynamicClass*> m_instances;
};

// True when the relative name (with "/" only, see ToSystemPath) stays inside the folder it is
// joined to: not empty, not absolute and without a ".." segment. Open refuses every other name.
bool PluginNameStaysInside(std::string_view name);

// GetClassInstance for callers that report failures rather than pass them on: a LoaderException
// is written to the process log as "[Plugin Loader exception: " + message + "]" and gives null.
DynamicClass* GetClassInstanceLogged(LoadedLibrary& library, const char* className, bool fresh);

}  // namespace PDL
