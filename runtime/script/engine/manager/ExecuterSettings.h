// ExecuterSettings.h - the settings of the script manager and its process-wide flags.
//
// The settings live in the value store under "CATALOG.ORBISK." (plus "CATALOG.SERVERSCRIPTS.PATH").
// Init reads them when the script manager is made and again at every `orbiskinit`, typically
// after the catalogue's start-up script wrote the keys. A setting outside its condition (an
// interval of 0 or less, a debugger time-out below 5, an empty text) leaves the value in force,
// so a second Init keeps what the first set; only the version text (rebuilt), the language mode
// (re-applied, native when the key is gone) and the program folder (recomputed) start afresh.
#pragma once

#include "foundation/text/CLunexString.h"
#include "script/engine/manager/ScriptErrorReport.h"

namespace QNB {

class CScriptStore;

// The engine's version text before any "CATALOG.ORBISK.EXTRA_VERSION".
inline constexpr const char* kOrbiskVersionText = "2.8.7";
// The smallest debugger time-out a setting may choose (seconds).
inline constexpr int kMinDebugTimeout = 5;

// Process-wide flags, false at start, read and written without a lock (the show-errors flag,
// which decides where reports go, is ScriptErrorReport.h's).
// Dump-undefined: a member path whose base is unknown raises "unknown object: ".
bool GetDumpUndefinedFlag() noexcept;
void SetDumpUndefinedFlag(bool on) noexcept;

class CExecuterSettings {
public:
  // Reads every setting in order and applies it to itself, the store (check interval, script
  // folder, extension, program folder), the flags, the language mode (also as the default mode)
  // and the string growth of script values; then gives the undefined and null constants their
  // kinds for the mode.
  void Init(CScriptStore& store);

  const CLunexString& GetVersion() const noexcept { return m_version; }
  int GetDebugTimeout() const noexcept { return m_debugTimeout; }

private:
  CLunexString m_version = kOrbiskVersionText;
  int m_debugTimeout = kMinDebugTimeout;
};

}  // namespace QNB
