// PluginLoader.cpp - reading a creation's plug-in settings, opening the library, making the object.
#include "script/plugins/PluginLoader.h"

#include <cstring>
#include <map>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/plugins/LoadedLibrary.h"
#include "platform/files/FileSystem.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/plugins/plugin_interface.h"

namespace QNB {

namespace {

// Released by the static clean-up at the end of the program, which unloads every library in it.
std::map<CLunexString, PluginLibraryHandle>& ManagedPluginLibraries() {
  static std::map<CLunexString, PluginLibraryHandle> managedPluginLibraries;
  return managedPluginLibraries;
}

struct SPluginRequest {
  CLunexString path;
  CLunexString libraryFile;
  CLunexString className;
  bool managed = true;
};

// The name written after "new", its last part when it is dotted.
CLunexString PluginName(const TreeNode& classNode) {
  const CLunexString written = KeyName(classNode.GetKey());
  const int dot = written.ReverseFind('.');
  return dot >= 0 ? written.Mid(dot + 1) : written;
}

SPluginRequest PluginRequestOf(TreeNode& arguments, QNBExecContext* context) {
  SPluginRequest request;
  const int count = arguments.GetChildCount();
  if (count < 2) {
    request.path = CQNSStore::GetStringOr("PLUGINS.PATH", "");
    CLunexString key = "PLUGINS." + PluginName(*arguments.GetParent());
    key.MakeUpper();
    request.libraryFile = CQNSStore::GetStringOr(key + ".LIBFILE", "");
    request.className = CQNSStore::GetStringOr(key + ".LIBCLASS", "");
    bool managed = false;
    request.managed = CQNSStore::GetBool(key + ".MANAGED", managed) && managed;
    return request;
  }
  TreeNode* file = arguments.GetChild(1);
  file->Evaluate(context);
  request.libraryFile = file->GetValue().GetString();
  TreeNode* className = arguments.GetChild(2);
  className->Evaluate(context);
  request.className = className->GetValue().GetString();
  if (count >= 3) {
    TreeNode* managed = arguments.GetChild(3);
    managed->Evaluate(context);
    request.managed = managed->GetValue().ToBool();
  }
  return request;
}

// The file name without folder and extension.
CLunexString PluginBaseName(const CLunexString& file) {
  const std::string name = ToSystemPath(file.c_str());
  const size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return CLunexString(base);
}

// Keeps the object only when it answers with the interface's name, and initialises it. A fresh
// object that is not kept is deleted; a cached one belongs to its library handle.
PDL::DynamicClass* AcceptPluginObject(PDL::DynamicClass* object, bool fresh, const char* interfaceName,
                                      const SPluginRequest& request) {
  try {
    const char* answered = object->GetInterfaceName();
    if (answered == nullptr || std::strcmp(answered, interfaceName) != 0) {
      LogPluginFailure("Class `" + request.className + "` in " + request.libraryFile + " is no " +
                       interfaceName);
      if (fresh) delete object;
      return nullptr;
    }
    static_cast<plugin_interface*>(object)->initialize();
    return object;
  } catch (...) {
    LogPluginFailure(request.libraryFile + ", " + request.className);
    if (fresh) delete object;
    return nullptr;
  }
}

// An accepted object of the class from the library, fresh or from its cache; null when the class
// is missing or the library closed (logged), or the creator answers null.
PDL::DynamicClass* CreatePluginObject(PDL::LoadedLibrary& library, bool fresh, const char* interfaceName,
                                      const SPluginRequest& request) {
  PDL::DynamicClass* object = nullptr;
  try {
    object = library.GetClassInstance(request.className.c_str(), fresh);
  } catch (const PDL::LoaderException& exception) {
    LogPluginFailure(exception.GetMessage());
    return nullptr;
  } catch (...) {
    LogPluginFailure(request.libraryFile + ", " + request.className);
    return nullptr;
  }
  return object != nullptr ? AcceptPluginObject(object, fresh, interfaceName, request) : nullptr;
}

PDL::DynamicClass* OpenPluginLibrary(PluginLibraryHandle& library, const char* interfaceName,
                                     SPluginRequest& request) {
  std::string folder;
  if (!PluginFolder(request.path, folder)) {
    LogPluginFailure("Plug-in folder '" + request.path + "' is not inside the program folder");
    return nullptr;
  }
  if (!PDL::PluginNameStaysInside(ToSystemPath(request.libraryFile.c_str()))) {
    LogPluginFailure("Library '" + request.libraryFile + "' is not inside the plug-in folder");
    return nullptr;
  }
  library = std::make_shared<PDL::LoadedLibrary>(CLunexString(folder));
  // A library that does not open is reported by GetClassInstance.
  (void)library->Open(request.libraryFile.c_str());
  if (request.className.IsEmpty()) request.className = PluginBaseName(request.libraryFile);
  return CreatePluginObject(*library, request.managed, interfaceName, request);
}

}  // namespace

void LogPluginFailure(const CLunexString& text) {
  QNLogTrace::GetInstance().GetStream() << "[Plugin Loader exception: " << text << ")]\n";
}

void LogPluginCallFailure(const char* className) {
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: plug-in call failed in " << className << "]\n";
}

bool PluginFolder(const CLunexString& pathSetting, std::string& folder) {
  folder.clear();
  const std::string program =
      MakeAbsolutePath(ToSystemPath(CRuntimeContext::Instance().GetDirectory(false).c_str()));
  std::string realProgram;
  if (program.empty() || !ResolveRealPath(program, realProgram)) return false;
  CLunexString text = pathSetting;
  text.Replace("$PROGDIR$", program.c_str());
  std::string path = ToSystemPath(text.c_str());
  if (path.empty() || path.front() != '/') path = realProgram + "/" + path;
  std::string real;
  if (!ResolveRealPath(path, real)) return false;
  const bool inside = real == realProgram || (real.starts_with(realProgram) &&
                                              (realProgram.back() == '/' || real[realProgram.size()] == '/'));
  if (!inside) return false;
  folder = real;
  return true;
}

bool IsPluginCreation(const TreeNode* arguments) {
  const TreeNode* classNode = arguments != nullptr ? arguments->GetParent() : nullptr;
  const TreeNode* creation = classNode != nullptr ? classNode->GetParent() : nullptr;
  return creation != nullptr && creation->GetChild(2) != nullptr;
}

PDL::DynamicClass* LoadPluginObject(TreeNode* arguments, PluginLibraryHandle& library,
                                    QNBExecContext* context, const char* interfaceName) {
  if (context == nullptr || !IsPluginCreation(arguments)) return nullptr;
  SPluginRequest request = PluginRequestOf(*arguments, context);
  const CLunexString managedKey = request.path + request.libraryFile;
  if (request.managed && !request.className.IsEmpty()) {
    auto& managedLibraries = ManagedPluginLibraries();
    auto found = managedLibraries.find(managedKey);
    // Guarded like a first load: a class missing there fails this creation only.
    if (found != managedLibraries.end())
      return CreatePluginObject(*found->second, true, interfaceName, request);
  }
  PDL::DynamicClass* object = OpenPluginLibrary(library, interfaceName, request);
  if (request.managed && object != nullptr) {
    // An entry already there is kept: the map holds the first library of a key.
    ManagedPluginLibraries().emplace(managedKey, library);
    library.reset();
  }
  return object;
}

}  // namespace QNB
