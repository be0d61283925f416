// SystemLibrary.h - libraries of the system opened at run time, by the name they are installed under.
//
// A program that needs a heavy library only for some of its work binds it on first use instead
// of linking it: the dynamic linker then neither maps it nor resolves its symbols at every start.
// A library opened here stays loaded for the rest of the process, so the functions found in it
// stay valid.
#pragma once

#include <string>

// Opens the library by its installed name ("libexample.so.3"), searched as the dynamic linker
// searches for a linked library, or by an absolute path, taken as it stands; all its symbols are
// bound at once. Opening it again gives
// the same handle. nullptr and the loader's reason when it cannot be loaded.
[[nodiscard]] void* OpenSystemLibrary(const char* installedName, std::string& reason);

// The address of the exported function or object NAME of an opened library; nullptr when it
// exports no such name.
[[nodiscard]] void* FindSystemLibrarySymbol(void* library, const char* name);

// Sets FUNCTION to the library's export NAME, typed as the caller declared it (the library's
// own declaration, through decltype). False, with NAME in missing unless an earlier name is
// there, when the library has no such export.
template <typename Function>
bool BindSystemLibraryFunction(void* library, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(FindSystemLibrarySymbol(library, name));
  if (function == nullptr && missing.empty()) missing = name;
  return function != nullptr;
}

// Opens the library and hands bindAll a binder, bind(name, function), to call once for each
// function it needs (BindSystemLibraryFunction on the opened library). False, with the reason
// (the loader's, or "it has no function NAME" for the first one missing), when the library
// cannot be opened or lacks a function bindAll asked for.
template <typename BindAll>
bool OpenAndBindSystemLibrary(const char* installedName, BindAll bindAll, std::string& reason) {
  void* library = OpenSystemLibrary(installedName, reason);
  if (library == nullptr) return false;
  std::string missing;
  const auto bind = [library, &missing](const char* name, auto& function) {
    (void)BindSystemLibraryFunction(library, name, function, missing);
  };
  bindAll(bind);
  if (missing.empty()) return true;
  reason = "it has no function " + missing;
  return false;
}
