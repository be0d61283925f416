// ScriptLocale.h - the C locale that scripts choose with setlocale, kept away from the process.
//
// A script's setlocale must not change the process-wide C locale: other threads format HTTP
// dates, CSV files and numbers with it. Scripts get one locale object of their own instead,
// which the thread of a script run installs (uselocale) while a built-in body runs; the C
// library's case mapping, character classes and printf of the built-ins then follow it. Until a
// script sets one, nothing is installed and bodies keep the thread's locale.
//
// Invariants:
//  1. A locale object is freed only when no thread has it installed: the process holds the
//     current one and each running scope holds the one it installed.
//  2. A scope restores the thread's previous locale when it ends; scopes nest.
#pragma once

#include "foundation/text/CLunexString.h"

namespace QNB {

// Sets the categories of the script locale (0 all, 1 collation, 2 character types, 3 monetary,
// 4 numeric, 5 time) to the named locale; an empty name only asks. Returns the name the C
// library gives the category afterwards, or the empty text when the name or the category is
// unknown (the locale then stays as it was). A change takes effect on the calling thread at
// once when it runs a script, and on every thread at the start of its next run.
CLunexString SetScriptLocale(int category, const CLunexString& name);

// True once a script set the script locale (from then on bodies install it).
bool IsScriptLocaleSet() noexcept;

// Installs the script locale on the calling thread for the scope's lifetime.
class CScriptLocaleScope {
public:
  CScriptLocaleScope();
  ~CScriptLocaleScope();
  CScriptLocaleScope(const CScriptLocaleScope&) = delete;
  CScriptLocaleScope& operator=(const CScriptLocaleScope&) = delete;

private:
  void* m_previousLocale;  // the thread's locale_t before the scope
};

}  // namespace QNB
