// LoadedLibrary.cpp - opening plug-in libraries inside their folder and creating their objects.
#include "foundation/plugins/LoadedLibrary.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"

namespace PDL {

namespace {

// The files tried for a name, in order: as given, with ".so", with "lib" before the file part
// and ".so" after it.
std::vector<std::string> PluginCandidatePaths(const std::string& folder, const std::string& name) {
  // The folder must not be empty, because back() on an empty string is undefined; Open returns
  // before this call when m_folder is empty.
  std::string base = folder;
  if (base.back() != '/') base += '/';
  const size_t slash = name.rfind('/');
  // The slash stays with the subfolder part so that "lib" lands before the file name: "sub/tool"
  // splits into "sub/" and "tool", and the last candidate ends in "sub/libtool.so".
  const std::string subfolder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
  return {base + name, base + name + ".so", base + subfolder + "lib" + fileName + ".so"};
}

}  // namespace

bool PluginNameStaysInside(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Whole segments are compared, so "a/../b" is refused while a file called "..a" or "a..b"
    // passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

LoadedLibrary::LoadedLibrary(const CLunexString& pluginFolder) : m_folder(ToSystemPath(pluginFolder)) {}

LoadedLibrary::~LoadedLibrary() { Close(); }

bool LoadedLibrary::Open(const char* libraryName) {
  if (libraryName == nullptr) return false;
  // From here on a failed Open leaves nothing open, whereas the null name above returns early and
  // keeps the current library.
  Close();
  const std::string name = ToSystemPath(libraryName);
  if (m_folder.empty() || m_folder.front() != '/') {
    QNLogTrace::GetInstance().GetStream()
        << "[Plugin Loader: no absolute plug-in folder to open '" << name << "' in]\n";
    return false;
  }
  if (!PluginNameStaysInside(name)) {
    QNLogTrace::GetInstance().GetStream() << "[Plugin Loader: refused library '" << name
                                          << "', it leads outside the plug-in folder " << m_folder << "]\n";
    return false;
  }
  std::string realFolder;
  if (!ResolveRealPath(m_folder, realFolder)) return false;
  // The closing slash makes the prefix test below end at a folder boundary; without it "/opt/plug"
  // would also accept "/opt/plugins/x.so".
  if (realFolder.back() != '/') realFolder += '/';
  for (const std::string& path : PluginCandidatePaths(m_folder, name)) {
    // A link in the folder may lead anywhere: the file opened is the one it resolves to, and
    // only when that lies inside the folder too.
    std::string real;
    // A candidate that does not resolve is passed over, so the next spelling gets its turn.
    if (!ResolveRealPath(path, real)) continue;
    if (real.compare(0, realFolder.size(), realFolder) != 0) {
      QNLogTrace::GetInstance().GetStream()
          << "[Plugin Loader: refused library '" << name
          << "', it is a link that leads outside the plug-in folder " << m_folder << "]\n";
      // A link to the outside ends the whole search; later candidates are not tried.
      return false;
    }
    std::string error;
    if (m_module.Open(real, error)) {
      m_name = libraryName;
      return true;
    }
  }
  return false;
}

DynamicClass* LoadedLibrary::GetClassInstance(const char* className, bool fresh) {
  const CLunexString name = className != nullptr ? className : "";
  if (!fresh) {
    // Entries are added only after the IsOpen check below and Close clears them, so a hit stems
    // from the library opened last.
    auto cached = m_instances.find(name);
    if (cached != m_instances.end()) return cached->second;
  }
  const std::string creatorName = "Create" + name;
  if (!m_module.IsOpen()) throw LoaderException("Library is not opened");
  void* creator = m_module.FindExport(creatorName.c_str());
  if (creator == nullptr) {
    // A fresh request records the miss as well. Later cached requests then return null, while
    // fresh ones skip the lookup and throw again.
    m_instances[name] = nullptr;
    throw LoaderException("Class `" + name + "` not found in " + m_name);
  }
  DynamicClass* object = reinterpret_cast<CreatorFunction>(creator)();
  if (!fresh) m_instances[name] = object;
  return object;
}

bool LoadedLibrary::Close() {
  // The destructors may run code inside the library, so the objects have to go before the module
  // is unloaded. Null entries are harmless to delete.
  for (auto& [className, object] : m_instances) delete object;
  m_instances.clear();
  const bool unloaded = m_module.Close();
  m_name.Empty();
  return unloaded;
}

DynamicClass* GetClassInstanceLogged(LoadedLibrary& library, const char* className, bool fresh) {
  // Only LoaderException is caught; anything else a creator throws passes through. A null
  // remembered from an earlier miss is returned without a log line.
  try {
    return library.GetClassInstance(className, fresh);
  } catch (const LoaderException& exception) {
    QNLogTrace::GetInstance().GetStream() << "[Plugin Loader exception: " << exception.GetMessage() << "]\n";
    return nullptr;
  }
}

}  // namespace PDL
