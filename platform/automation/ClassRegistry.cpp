// ClassRegistry.cpp - module count, server tables, server libraries and creation by name.
#include "platform/automation/ClassRegistry.h"

#include "platform/PlatformLimits.h"

#include "platform/automation/RegistrationStore.h"
#include "platform/automation/internal/ProcessState.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"
#include "platform/system/SystemLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Turns a class id or a name into a live object and keeps the libraries that supply such objects.
// A name is resolved to a class id, the class id to a library path, and the path to an entry of a
// cache shared by the process, whose DllGetClassObject yields the factory that makes the object.
// The same code serves the library side: tables map class ids to factories, and an atomic count of
// live objects and locks tells whether the module may go. A separate enumerator hands out copies
// of a fixed list of variants.
std::atomic<uint32_t> g_moduleLockCount{0};

// A server library opened for creation, with its two entry points.
struct CLoadedServer {
  CServerLibrary library;
  DllGetClassObjectFunction getClassObject = nullptr;
  DllCanUnloadNowFunction canUnloadNow = nullptr;
};

// The servers opened by GetServerClassObject, by path. Never destroyed: objects of a server may
// outlive every static destructor of the program, so the libraries stay loaded until exit.
struct CLoadedServers {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<CLoadedServer>> byPath;
};

CLoadedServers& LoadedServers() {
  static CLoadedServers* servers = new CLoadedServers();
  return *servers;
}

// The server of the path, opened on first use. Null (hr set) when it cannot be opened.
std::shared_ptr<CLoadedServer> OpenRegisteredServer(const std::string& path, HRESULT& hr) {
  CLoadedServers& servers = LoadedServers();
  // The lock is held across the opening as well as the lookup, so two threads asking for the same
  // path cannot both open it and build two entries.
  std::lock_guard<std::mutex> guard(servers.lock);
  auto found = servers.byPath.find(path);
  if (found != servers.byPath.end()) return found->second;
  auto server = std::make_shared<CLoadedServer>();
  std::string error;
  // A failed opening leaves nothing in the map, so the next request for the path tries again.
  if (!server->library.Open(path, error)) {
    hr = CO_E_DLLNOTFOUND;
    return nullptr;
  }
  server->getClassObject =
      reinterpret_cast<DllGetClassObjectFunction>(server->library.FindExport("DllGetClassObject"));
  server->canUnloadNow =
      reinterpret_cast<DllCanUnloadNowFunction>(server->library.FindExport("DllCanUnloadNow"));
  // DllGetClassObject is required, DllCanUnloadNow is not: a server without the latter is used
  // normally, but FreeUnusedServerLibraries never drops it. On this return the last reference to
  // server goes and its destructor closes the library.
  if (server->getClassObject == nullptr) {
    hr = CO_E_ERRORINDLL;
    return nullptr;
  }
  servers.byPath.emplace(path, server);
  return server;
}

// The enumerator of CreateVariantEnumerator: its own copy of the items and a position. Clones
// share the items (they never change), not the position.
class CVariantEnumerator final : public CComObject<IEnumVARIANT> {
public:
  CVariantEnumerator(std::shared_ptr<const std::vector<CVariantValue>> items, size_t position)
      : m_items(std::move(items)), m_position(position) {}

  HRESULT Next(uint32_t count, VARIANT* items, uint32_t* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (count == 0) return S_OK;
    // fetched may be null only when one item is asked for, because then S_OK or S_FALSE alone
    // tells the caller whether it arrived.
    if (items == nullptr || (fetched == nullptr && count > 1)) return E_POINTER;
    uint32_t copied = 0;
    // With 5 items and the position at 3, Next(4) copies items 3 and 4, leaves the position at 5,
    // sets fetched to 2 and answers S_FALSE.
    while (copied < count && m_position < m_items->size()) {
      // The caller's array may be uninitialised memory, so each slot is made an empty variant
      // before VariantCopy treats it as a valid destination.
      VariantInit(&items[copied]);
      HRESULT hr = VariantCopy(&items[copied], &(*m_items)[m_position].Get());
      if (FAILED(hr)) {
        // The copies made in this call hold no locked array and clear without fail.
        for (uint32_t i = 0; i < copied; ++i) (void)VariantClear(&items[i]);
        return hr;
      }
      ++copied;
      ++m_position;
    }
    if (fetched != nullptr) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(uint32_t count) override {
    // The position never passes the size, so this subtraction cannot wrap. With 5 items and the
    // position at 3, left is 2: Skip(2) ends at 5 with S_OK, Skip(4) also ends at 5 but answers
    // S_FALSE.
    size_t left = m_items->size() - m_position;
    m_position += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  // The copy starts at the current position, not at the beginning, and its one initial reference
  // belongs to the caller. When memory runs out the caller's pointer is null.
  HRESULT Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new (std::nothrow) CVariantEnumerator(m_items, m_position);
    return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
  }

private:
  std::shared_ptr<const std::vector<CVariantValue>> m_items;
  size_t m_position;
};

}  // namespace

HRESULT CreateVariantEnumerator(std::vector<CVariantValue> items, IUnknown** enumerator) {
  if (enumerator == nullptr) return E_POINTER;
  *enumerator = nullptr;
  // Both allocations can throw, and the output pointer is assigned only after both have succeeded,
  // so it is still null when E_OUTOFMEMORY is returned.
  try {
    auto shared = std::make_shared<const std::vector<CVariantValue>>(std::move(items));
    *enumerator = new CVariantEnumerator(std::move(shared), 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// ---- module count ----

void ModuleAddRef() { g_moduleLockCount.fetch_add(1, std::memory_order_relaxed); }

// The release half publishes what this thread did to its object before the count fell; the acquire
// load in ModuleLockCount sees that work done once it reads the 0.
void ModuleRelease() { g_moduleLockCount.fetch_sub(1, std::memory_order_acq_rel); }

uint32_t ModuleLockCount() { return g_moduleLockCount.load(std::memory_order_acquire); }

// S_FALSE is a success code, so a caller has to compare with S_OK; SUCCEEDED would be true for
// both answers.
HRESULT CanUnloadModuleNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

// ---- server tables ----

HRESULT GetClassObjectFromTable(const CServerClassEntry* table, size_t count, const CLSID& classId,
                                const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (size_t i = 0; i < count; ++i) {
    // The first entry with the class id decides; a later duplicate is never reached.
    if (!(table[i].classId == classId)) continue;
    IClassFactory* factory = table[i].createFactory();
    if (factory == nullptr) return E_OUTOFMEMORY;
    // The new factory holds one reference and a successful QueryInterface adds the caller's. The
    // Release below drops the first, leaving 1 for the caller, or 0 when the interface was
    // refused, which deletes the factory.
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// The table must be static data of the server library itself, because its address is what
// identifies the library file. Entries registered before a failure stay registered.
HRESULT RegisterClassTable(const CServerClassEntry* table, size_t count) {
  std::string path;
  try {
    path = GetModulePath(table);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (path.empty()) return SELFREG_E_CLASS;
  for (size_t i = 0; i < count; ++i) {
    // A null progId becomes the empty text, which RegisterServerClass takes as a class without a
    // ProgID.
    HRESULT hr =
        RegisterServerClass(table[i].classId, table[i].progId != nullptr ? table[i].progId : "", path);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Goes through the whole table even after a failure. If three entries answer S_OK, E_ACCESSDENIED
// and REGDB_E_WRITEREGDB, the result is E_ACCESSDENIED.
HRESULT UnregisterClassTable(const CServerClassEntry* table, size_t count) {
  HRESULT first = S_OK;
  for (size_t i = 0; i < count; ++i) {
    HRESULT hr = UnregisterServerClass(table[i].classId, table[i].progId != nullptr ? table[i].progId : "");
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  return first;
}

std::string GetModulePath(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  // dladdr1 reports failure as 0, unlike most calls of the C library, and fills map with the link
  // map of the object that contains the address.
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr) {
    return std::string();
  }
  // The link map can hold the name as it was given to the loader, possibly relative to the working
  // directory, so it is made absolute before anyone stores it.
  if (map->l_name != nullptr && map->l_name[0] != '\0') return MakeAbsolutePath(map->l_name);
  // The main program has no name in its link map; the kernel knows its file.
  return GetExecutablePath();
}

// ---- CServerLibrary ----

CServerLibrary::CServerLibrary(CServerLibrary&& other) noexcept
    : m_handle(other.m_handle), m_path(std::move(other.m_path)) {
  // Exactly one object may own the handle; if the source kept it, both destructors would call
  // dlclose on it.
  other.m_handle = nullptr;
}

CServerLibrary& CServerLibrary::operator=(CServerLibrary&& other) noexcept {
  // On self-assignment Close would give up the very handle that is to be taken over. For two
  // different objects the Close is needed, or the library held so far would never be released.
  if (this != &other) {
    Close();
    m_handle = other.m_handle;
    m_path = std::move(other.m_path);
    other.m_handle = nullptr;
  }
  return *this;
}

CServerLibrary::~CServerLibrary() { Close(); }

bool CServerLibrary::Open(std::string_view absolutePath, std::string& error) {
  // The library held before is given up first, so after a failed Open the object is closed rather
  // than still holding the old one.
  Close();
  std::string path = ToSystemPath(absolutePath);
  if (path.empty() || path.front() != '/') {
    error = "not an absolute path: " + path;
    return false;
  }
  void* handle = OpenSystemLibrary(path.c_str(), error);
  if (handle == nullptr) return false;
  // Joined before any export can be called through this object, so that error information set by
  // the server's first call already lands in this process's slot.
  JoinLibraryToAutomationProcess(handle);
  m_handle = handle;
  m_path = path;
  return true;
}

bool CServerLibrary::Close() {
  // Nothing open counts as success. The handle is forgotten even when dlclose refuses, so the
  // destructor cannot close it a second time.
  const bool unloaded = m_handle == nullptr || dlclose(m_handle) == 0;
  m_handle = nullptr;
  m_path.clear();
  return unloaded;
}

void* CServerLibrary::FindExport(const char* name) const { return FindSystemLibrarySymbol(m_handle, name); }

namespace {

// A new object through the class's factory, which getFactory asks the class object for.
template <class GetFactory>
HRESULT CreateThroughFactory(GetFactory getFactory, const IID& iid, void** object) {
  // Shared by the two ways to a factory, one through a given library and one through the
  // registration. The factory is held only for the duration of this call; CInterfacePtr releases
  // it on every return.
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  CInterfacePtr<IClassFactory> factory;
  HRESULT hr = getFactory(IClassFactory::kInterfaceId, factory.ReceiveVoid());
  if (FAILED(hr)) return hr;
  // Guards against a server that reports success without handing out a factory.
  if (!factory) return E_UNEXPECTED;
  // The null outer object means no aggregation, which CClassFactory would refuse.
  return factory->CreateInstance(nullptr, iid, object);
}

}  // namespace

HRESULT CServerLibrary::CreateInstance(const CLSID& classId, const IID& iid, void** object) const {
  auto getClassObject =
      IsOpen() ? reinterpret_cast<DllGetClassObjectFunction>(FindExport("DllGetClassObject")) : nullptr;
  if (getClassObject == nullptr) {
    // CreateThroughFactory is not reached on this path, so the output is cleared here; a null
    // object pointer is tolerated and the answer stays CO_E_ERRORINDLL.
    if (object != nullptr) *object = nullptr;
    return CO_E_ERRORINDLL;
  }
  return CreateThroughFactory(
      [&](const IID& factoryId, void** factory) { return getClassObject(classId, factoryId, factory); }, iid,
      object);
}

// ---- creation by name ----

HRESULT ClassIdFromName(std::string_view progIdOrClassId, CLSID& classId) {
  // The first character alone chooses the reading: a text with "{" that does not parse is an error
  // and is not tried as a ProgID.
  if (!progIdOrClassId.empty() && progIdOrClassId.front() == '{') {
    return ParseGuidText(progIdOrClassId, classId) ? S_OK : CO_E_CLASSSTRING;
  }
  return FindClassIdOfProgId(progIdOrClassId, classId);
}

HRESULT GetServerClassObject(const CLSID& classId, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  std::string path;
  HRESULT hr = FindServerOfClass(classId, path);
  if (FAILED(hr)) return hr;
  std::shared_ptr<CLoadedServer> server;
  try {
    // The local shared_ptr is a second owner beside the map. It keeps the library loaded while
    // getClassObject runs, even if another thread calls FreeUnusedServerLibraries meanwhile.
    server = OpenRegisteredServer(ToSystemPath(path), hr);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (server == nullptr) return hr;
  // Called without the cache lock: the server may create objects of other servers meanwhile.
  return server->getClassObject(classId, iid, object);
}

// The class object is asked for IClassFactory first; iid applies only to the object that the
// factory then makes.
HRESULT CreateInstance(const CLSID& classId, const IID& iid, void** object) {
  return CreateThroughFactory(
      [&](const IID& factoryId, void** factory) { return GetServerClassObject(classId, factoryId, factory); },
      iid, object);
}

HRESULT CreateInstanceByName(std::string_view progIdOrClassId, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  CLSID classId;
  HRESULT hr = ClassIdFromName(progIdOrClassId, classId);
  if (FAILED(hr)) return hr;
  return CreateInstance(classId, iid, object);
}

void FreeUnusedServerLibraries() {
  CLoadedServers& servers = LoadedServers();
  // New owners of an entry are made only under this lock, in OpenRegisteredServer, so a use count
  // of 1 cannot rise while the entry is being judged and erased.
  std::lock_guard<std::mutex> guard(servers.lock);
  for (auto it = servers.byPath.begin(); it != servers.byPath.end();) {
    // A reference, not a copy: a copied shared_ptr would raise the use count to at least 2 and no
    // entry would ever look unused.
    const std::shared_ptr<CLoadedServer>& server = it->second;
    // A server in use by a running creation call stays, whatever it answers.
    bool unused =
        server.use_count() == 1 && server->canUnloadNow != nullptr && server->canUnloadNow() == S_OK;
    // Erasing drops the last owner, whose CServerLibrary member closes the library; erase also
    // returns the next valid iterator, since the old one is dead.
    it = unused ? servers.byPath.erase(it) : std::next(it);
  }
}
