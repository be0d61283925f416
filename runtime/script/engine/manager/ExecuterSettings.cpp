// ExecuterSettings.cpp - reading the script manager's settings from the value store.
#include "script/engine/manager/ExecuterSettings.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "script/engine/manager/ScriptStore.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

bool g_dumpUndefinedFlag = false;

}  // namespace

bool GetDumpUndefinedFlag() noexcept { return g_dumpUndefinedFlag; }
void SetDumpUndefinedFlag(bool on) noexcept { g_dumpUndefinedFlag = on; }

void CExecuterSettings::Init(CScriptStore& store) {
  CLunexString text;
  int number = 0;
  bool flag = false;

  m_version = kOrbiskVersionText;
  if (CQNSStore::GetString("CATALOG.ORBISK.EXTRA_VERSION", text) && !text.empty()) m_version += text;

  if (CQNSStore::GetInt("CATALOG.ORBISK.CACHECHECKSEC", number) && number > 0) store.SetCheckInterval(number);
  if (CQNSStore::GetBool("CATALOG.ORBISK.DUMP_UNDEFINED_VALUES", flag)) SetDumpUndefinedFlag(flag);
  // Init never switches error messages off: the debugger may have switched them on.
  if (CQNSStore::GetBool("CATALOG.ORBISK.SHOW_ERROR_MESSAGES", flag) && !GetShowErrorsFlag()) {
    SetShowErrorsFlag(flag);
  }

  text.clear();
  // Without a mode the text stays empty and the default mode holds.
  (void)CQNSStore::GetString("CATALOG.ORBISK.MODE", text);
  const uint32_t mode = LanguageModeFromText(text.c_str());
  SetMode(mode);
  SetDefaultMode(mode);

  text.clear();
  if (CQNSStore::GetString("CATALOG.ORBISK.PATH", text) && !text.empty()) {
    // A folder the store refuses keeps the script path it had.
    (void)store.SetScriptPath(text);
  } else {
    text.clear();
    // A folder the store refuses keeps the script path it had.
    if (CQNSStore::GetString("CATALOG.SERVERSCRIPTS.PATH", text) && !text.empty())
      (void)store.SetScriptPath(text);
  }

  text.clear();
  if (CQNSStore::GetString("CATALOG.ORBISK.FILE_EXT", text) && !text.empty())
    store.SetFileExtension("." + text);
  if (CQNSStore::GetInt("CATALOG.ORBISK.DEBUG_TIMEOUT", number) && number >= kMinDebugTimeout) {
    m_debugTimeout = number;
  }
  if (CQNSStore::GetInt("CATALOG.ORBISK.STRING_RESERVE_PCT", number)) ApplyStringReserveSetting(number);

  store.SetProgramFolder(CRuntimeContext::Instance().GetDirectory(false));
}

}  // namespace QNB
