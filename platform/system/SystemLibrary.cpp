// SystemLibrary.cpp - opening system libraries with dlopen.
#include "platform/system/SystemLibrary.h"

#include <dlfcn.h>

// Opening goes through dlopen and symbol lookup through dlsym; clearing dlerror first keeps an
// older failure out of the reason.
void* OpenSystemLibrary(const char* installedName, std::string& reason) {
  (void)dlerror();
  void* library = dlopen(installedName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // Reading dlerror also clears it, so one call serves both the test and the text.
    const char* loaderReason = dlerror();
    reason = loaderReason != nullptr ? loaderReason : "the library cannot be loaded";
  }
  return library;
}

void* FindSystemLibrarySymbol(void* library, const char* name) {
  return library != nullptr && name != nullptr ? dlsym(library, name) : nullptr;
}
