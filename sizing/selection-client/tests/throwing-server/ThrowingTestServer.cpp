// ThrowingTestServer.cpp - libcorvane.so's classes, with a selection class that throws on request.
//
// The server offers "Corvane.Auswahlliste" and "Corvane.TechData" under the library's own class
// ids. Its selection class is the library's, except that the call named by
// ThrowingTestServerSetThrow throws a std::runtime_error carrying kThrowingTestServerMessage
// instead of answering; every other call, and every call after the throw, answers as the real
// library does. It reads the technical database beside its own file, as the library does.
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "platform/automation/ClassRegistry.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/techdata/CTechData.h"

namespace {

// Which call throws next (once): 0 none, 1 FindeKombinationen, 2 put_direkte_Antriebsauswahl.
std::atomic<int> g_throwIn{0};

constexpr const char* kThrowingTestServerMessage = "stand-in failure inside the library";

bool TakeThrow(int call) {
  int expected = call;
  return g_throwIn.compare_exchange_strong(expected, 0);
}

class CThrowingAuswahlliste : public CAuswahlliste {
public:
  HRESULT FindeKombinationen(SAFEARRAY** rows, BSTR motor, BSTR controller, BSTR supply, Listenarten kind,
                             VARIANT_BOOL* result) override {
    if (TakeThrow(1)) throw std::runtime_error(kThrowingTestServerMessage);
    return CAuswahlliste::FindeKombinationen(rows, motor, controller, supply, kind, result);
  }
  HRESULT put_direkte_Antriebsauswahl(VARIANT_BOOL value) override {
    if (TakeThrow(2)) throw std::runtime_error(kThrowingTestServerMessage);
    return CAuswahlliste::put_direkte_Antriebsauswahl(value);
  }
};

const CServerClassEntry kClasses[] = {
    {kClassIdAuswahlliste, kProgIdAuswahlliste, &CreateClassFactory<CThrowingAuswahlliste>},
    {kClassIdTechData, kProgIdTechData, &CreateClassFactory<CTechData>},
};
constexpr size_t kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& classId,
                                                                            const IID& iid,
                                                                            void** object) noexcept {
  return GetClassObjectFromTable(kClasses, kClassCount, classId, iid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() noexcept {
  try {
    return RegisterClassTable(kClasses, kClassCount);
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() noexcept {
  try {
    return UnregisterClassTable(kClasses, kClassCount);
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() noexcept {
  return CanUnloadModuleNow();
}

// The call that throws next, once: 0 none, 1 FindeKombinationen, 2 put_direkte_Antriebsauswahl.
extern "C" __attribute__((visibility("default"))) void ThrowingTestServerSetThrow(int call) {
  g_throwIn.store(call);
}

extern "C" __attribute__((visibility("default"))) const char* ThrowingTestServerMessage() {
  return kThrowingTestServerMessage;
}
