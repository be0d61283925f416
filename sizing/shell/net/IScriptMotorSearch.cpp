// IScriptMotorSearch.cpp - the installed lookup of the sessions' motor searches.
#include "shell/net/IScriptMotorSearch.h"

#include <atomic>

namespace {

std::atomic<ScriptMotorSearchLookup> g_scriptMotorSearchLookup{nullptr};

}  // namespace

void SetScriptMotorSearchLookup(ScriptMotorSearchLookup lookup) { g_scriptMotorSearchLookup.store(lookup); }

IScriptMotorSearch* FindScriptMotorSearch(const CLunexString& sessionPath) {
  // The pointer is loaded once, so the null test and the call see the same lookup even when
  // another thread replaces it in between.
  const ScriptMotorSearchLookup lookup = g_scriptMotorSearchLookup.load();
  return lookup != nullptr ? lookup(sessionPath) : nullptr;
}
