// CorvaneExports.cpp - the entry points of libcorvane.so.
//
// The four functions every in-process server exports with C linkage, by these names. Nothing
// may leave them as an exception: the program that calls them knows only HRESULTs.
#include "selection-library/interface/CorvaneModule.h"

#include "platform/automation/ClassRegistry.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& classId,
                                                                            const IID& iid,
                                                                            void** object) noexcept {
  try {
    return GetCorvaneClassObject(classId, iid, object);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() noexcept {
  try {
    return RegisterCorvaneServer();
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() noexcept {
  try {
    return UnregisterCorvaneServer();
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() noexcept {
  try {
    return CanUnloadCorvaneNow();
  } catch (...) {
    return S_FALSE;
  }
}
