// ClassRegistry.h - objects, class factories, in-process servers and creation by name.
//
// Server side: a class derives from CComObject<I> (or CDispatchObject<I> for an automation
// interface) and is made by a CClassFactory<T>. A server library exports the four entry points
// below with C linkage; CServerClassEntry tables make DllGetClassObject, DllRegisterServer and
// DllUnregisterServer one-liners, and the module count answers DllCanUnloadNow.
//
// Client side: CreateInstanceByName takes a ProgID ("Corvane.Auswahlliste") or a class-id text
// starting with "{"; the class id leads through the registration store (RegistrationStore.h) to
// the server library's absolute path; the library is opened once (CServerLibrary) and asked for
// the class's factory through DllGetClassObject, and the factory makes the object.
//
// Reference counting: an object starts with one reference, owned by whoever made it with new;
// Release deletes it at zero. Every object and every LockServer(true) counts in the module count
// of the library copy it lives in, so a server can be unloaded only when it answers
// DllCanUnloadNow with S_OK.
//
// The HRESULT functions never throw (running out of memory is E_OUTOFMEMORY; CClassFactory
// turns a failing constructor into E_OUTOFMEMORY or E_UNEXPECTED). Only the functions that
// return texts (GetModulePath, CServerLibrary::Open's error) can throw std::bad_alloc.
#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/Variant.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// ---- the module count of this library copy ----

void ModuleAddRef();
void ModuleRelease();
// Live objects plus server locks.
uint32_t ModuleLockCount();

// ---- object bases ----

template <class Interface>
class CComObject : public Interface {
public:
  CComObject(const CComObject&) = delete;
  CComObject& operator=(const CComObject&) = delete;

  [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = FindInterface(iid);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    uint32_t left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

protected:
  CComObject() { ModuleAddRef(); }
  virtual ~CComObject() { ModuleRelease(); }

  // The pointer to hand out for iid, or null. Answers IUnknown, IDispatch when Interface derives
  // from it, and Interface::kInterfaceId. A class with further interfaces or ids (the earlier
  // versions of its interface) overrides this and calls the base for the rest.
  virtual void* FindInterface(const IID& iid) {
    Interface* self = this;
    if (iid == IUnknown::kInterfaceId || iid == Interface::kInterfaceId) return self;
    if constexpr (std::is_base_of_v<IDispatch, Interface>) {
      if (iid == IDispatch::kInterfaceId) return self;
    }
    return nullptr;
  }

private:
  std::atomic<uint32_t> m_references{1};
};

// An object whose interface derives from IDispatch. Nothing binds late by name, so the four
// automation members answer "no type information" and E_NOTIMPL.
template <class Interface>
class CDispatchObject : public CComObject<Interface> {
  static_assert(std::is_base_of_v<IDispatch, Interface>, "CDispatchObject needs an IDispatch interface");

public:
  [[nodiscard]] HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  [[nodiscard]] HRESULT GetTypeInfo(uint32_t, uint32_t, IUnknown** typeInfo) override {
    if (typeInfo != nullptr) *typeInfo = nullptr;
    return E_NOTIMPL;
  }
  [[nodiscard]] HRESULT GetIDsOfNames(const char16_t* const*, uint32_t, uint32_t, int32_t*) override {
    return E_NOTIMPL;
  }
  [[nodiscard]] HRESULT Invoke(int32_t, uint32_t, uint16_t, DISPPARAMS*, VARIANT*, uint32_t*) override {
    return E_NOTIMPL;
  }
};

// The factory of class T (default-constructible, derived from CComObject).
template <class T>
class CClassFactory final : public CComObject<IClassFactory> {
public:
  CClassFactory() = default;

  [[nodiscard]] HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    T* created = nullptr;
    try {
      created = new T();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_UNEXPECTED;
    }
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
  }
  [[nodiscard]] HRESULT LockServer(bool lock) override {
    if (lock) {
      ModuleAddRef();
    } else {
      ModuleRelease();
    }
    return S_OK;
  }
};

// A new enumerator (IEnumVARIANT, handed out as IUnknown with one reference) over a snapshot of
// the items: what a collection's NewEnum returns. E_OUTOFMEMORY when it cannot be made.
[[nodiscard]] HRESULT CreateVariantEnumerator(std::vector<CVariantValue> items, IUnknown** enumerator);

// ---- server entry points ----

// The exports of an in-process server, all with C linkage:
//   HRESULT DllGetClassObject(const CLSID& classId, const IID& iid, void** object);
//   HRESULT DllRegisterServer();
//   HRESULT DllUnregisterServer();
//   HRESULT DllCanUnloadNow();   // S_OK when the module count is 0, else S_FALSE
using DllGetClassObjectFunction = HRESULT (*)(const CLSID& classId, const IID& iid, void** object);
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();
using DllCanUnloadNowFunction = HRESULT (*)();

// One creatable class of a server.
struct CServerClassEntry {
  CLSID classId;
  const char* progId;                 // may be empty: the class is reached by its class id only
  IClassFactory* (*createFactory)();  // a new factory (one reference), null when memory runs out
};

// A new CClassFactory<T>, for CServerClassEntry::createFactory.
template <class T>
IClassFactory* CreateClassFactory() {
  return new (std::nothrow) CClassFactory<T>();
}

// DllGetClassObject over a table: the factory of the class asked for the interface.
// CLASS_E_CLASSNOTAVAILABLE for a class the table does not have.
[[nodiscard]] HRESULT GetClassObjectFromTable(const CServerClassEntry* table, size_t count,
                                              const CLSID& classId, const IID& iid, void** object);
// DllRegisterServer / DllUnregisterServer over a table: every class with its ProgID and the
// server library that holds the table (found from the table's own address). Registration stops
// at the first failure and returns it (RegisterServerClass's codes; SELFREG_E_CLASS when the
// library's own path cannot be found); unregistration removes all it can and returns the
// first failure.
[[nodiscard]] HRESULT RegisterClassTable(const CServerClassEntry* table, size_t count);
[[nodiscard]] HRESULT UnregisterClassTable(const CServerClassEntry* table, size_t count);
// DllCanUnloadNow: S_OK when this copy's module count is 0, else S_FALSE.
[[nodiscard]] HRESULT CanUnloadModuleNow();

// The absolute path of the library (or program) whose code or data holds the address; empty
// when it cannot be found.
std::string GetModulePath(const void* address);

// ---- server libraries ----

// A server library opened by absolute path (dlopen with RTLD_NOW | RTLD_LOCAL). Opening joins
// the library's copy of the automation layer to this one: error information, the registration
// store's machine file and its redirection are then shared (ErrorInfo.h). Every opening of a
// server goes through this class, the self-registration calls included. Closing unloads it (the
// system keeps it loaded while other handles to it are open); it answers false only when the
// system refused to unload (true when nothing was open).
class CServerLibrary {
public:
  CServerLibrary() = default;
  CServerLibrary(const CServerLibrary&) = delete;
  CServerLibrary& operator=(const CServerLibrary&) = delete;
  CServerLibrary(CServerLibrary&& other) noexcept;
  CServerLibrary& operator=(CServerLibrary&& other) noexcept;
  ~CServerLibrary();

  // Opens the library (closing one held before). False, with the reason in error, for a path
  // that is not absolute or a library that cannot be loaded.
  [[nodiscard]] bool Open(std::string_view absolutePath, std::string& error);
  bool Close();
  bool IsOpen() const { return m_handle != nullptr; }
  const std::string& Path() const { return m_path; }
  // The exported symbol, or null when the library has none of that name.
  void* FindExport(const char* name) const;
  // A new object of one of the library's classes, made through the library's own
  // DllGetClassObject whatever the registration names, asked for the interface iid.
  // CO_E_ERRORINDLL when the library is not open or exports no DllGetClassObject, else what the
  // server answers.
  [[nodiscard]] HRESULT CreateInstance(const CLSID& classId, const IID& iid, void** object) const;
  template <class T>
  [[nodiscard]] HRESULT CreateInstance(const CLSID& classId, T** object) const {
    return CreateInstance(classId, T::kInterfaceId, reinterpret_cast<void**>(object));
  }

private:
  void* m_handle = nullptr;
  std::string m_path;
};

// ---- creation by name ----

// The class id of a name: a text starting with "{" is read as a class id (CO_E_CLASSSTRING when
// malformed), any other text is looked up as a ProgID (FindClassIdOfProgId).
[[nodiscard]] HRESULT ClassIdFromName(std::string_view progIdOrClassId, CLSID& classId);
// The factory (or another interface of the class object) of a registered class: the server
// library is opened on first use and stays open for the process (FreeUnusedServerLibraries
// closes those that agree). REGDB_E_CLASSNOTREG for an unregistered class, CO_E_DLLNOTFOUND when
// the library cannot be opened, CO_E_ERRORINDLL when it exports no DllGetClassObject, else what
// the server answers.
[[nodiscard]] HRESULT GetServerClassObject(const CLSID& classId, const IID& iid, void** object);
// A new object of the class, asked for the interface iid.
[[nodiscard]] HRESULT CreateInstance(const CLSID& classId, const IID& iid, void** object);
// A new object of the class named by ProgID or class-id text.
[[nodiscard]] HRESULT CreateInstanceByName(std::string_view progIdOrClassId, const IID& iid, void** object);
template <class T>
[[nodiscard]] HRESULT CreateInstanceByName(std::string_view progIdOrClassId, T** object) {
  return CreateInstanceByName(progIdOrClassId, T::kInterfaceId, reinterpret_cast<void**>(object));
}
// Asks every server library opened by GetServerClassObject whether it can go (DllCanUnloadNow)
// and closes those that answer S_OK.
void FreeUnusedServerLibraries();
