// AutomationTestServer.cpp - a one-class in-process server for the class-registry tests.
#include "platform/tests/AutomationTestServer.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/automation/RegistrationStore.h"

#include <iterator>

namespace {

// Provides a counter object and the entry points through which the class registry creates and
// registers it. Class id, program id and factory stand in one table, which creation, registration
// and removal share. Methods with an out pointer refuse null before they write.
class CTestCounter final : public CDispatchObject<ITestCounter> {
public:
  HRESULT Increment(int32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = ++m_count;
    return S_OK;
  }
  HRESULT Fail() override {
    // Stored before the return, so that the caller finds the text when it sees the failure code.
    SetErrorInfo("TestCounter.Fail", "deliberate failure");
    return kTestCounterFailure;
  }
  HRESULT GetModuleCount(uint32_t* count) override {
    if (count == nullptr) return E_POINTER;
    *count = ModuleLockCount();
    return S_OK;
  }
  HRESULT IsRedirected(bool* redirected) override {
    if (redirected == nullptr) return E_POINTER;
    *redirected = IsRegistrationRedirectedToUser();
    return S_OK;
  }
  HRESULT GetMachineFile(BSTR* path) override {
    // The string handed out belongs to the caller, who frees it with SysFreeString.
    if (path == nullptr) return E_POINTER;
    *path = SysAllocStringFromUtf8(GetMachineRegistrationFile());
    return *path != nullptr ? S_OK : E_OUTOFMEMORY;
  }

private:
  int32_t m_count = 0;
};

const CServerClassEntry kTestServerClasses[] = {
    {kTestCounterClassId, kTestCounterProgId, &CreateClassFactory<CTestCounter>},
};

}  // namespace

extern "C" {

// C linkage keeps the exported name unmangled, so it can be found by name at run time.
HRESULT DllGetClassObject(const CLSID& classId, const IID& iid, void** object) {
  return GetClassObjectFromTable(kTestServerClasses, std::size(kTestServerClasses), classId, iid, object);
}

HRESULT DllRegisterServer() { return RegisterClassTable(kTestServerClasses, std::size(kTestServerClasses)); }

HRESULT DllUnregisterServer() {
  return UnregisterClassTable(kTestServerClasses, std::size(kTestServerClasses));
}

HRESULT DllCanUnloadNow() { return CanUnloadModuleNow(); }
}
