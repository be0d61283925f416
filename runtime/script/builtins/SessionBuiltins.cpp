// SessionBuiltins.cpp - browser sessions, dialog events and the language, reached through the
// built-ins' host.
//
// Sessions belong to the catalogue system of the host; without a host every session built-in
// gives its empty answer. triggerevent runs the event actions of a dialog with the run's own
// session path and dialog variables and leaves the session's "AKTUELLE_MASKE" and "EVENT" as they
// were, whatever the actions do.
#include "script/builtins/SessionBuiltins.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

void RunDialogEventActions(const CLunexString& sessionPath, TextMap& variables, TextSet* requestNames,
                           const CLunexString& scriptFolder, bool logSpecial) {
  IQNBuiltinHost* host = GetBuiltinHost();
  CDBServer* server = host != nullptr ? host->GetDatabaseServer() : nullptr;
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (server == nullptr || executer == nullptr) return;
  CDBRecSet rows;
  if (server->SelectStatement("DLG_EVENT", rows, sessionPath, variables, false) <= 0) return;
  for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
    CLunexString type;
    CLunexString action;
    // A missing column reads as empty text: a script of that name then is not found (logged).
    (void)rows.GetVal("action_type", type);
    (void)rows.GetVal("action", action);
    if (type.CompareNoCase("C++") == 0) {
      if (logSpecial)
        QNLogTrace::GetInstance().GetStream() << "[DLG_EVENT: special function '" << action << "']\n";
      continue;
    }
    // The script manager keeps the folder until it next re-reads its settings.
    if (!scriptFolder.empty()) (void)executer->SetScriptPath(scriptFolder);
    OBVal result;
    executer->ExecScript(result, &variables, sessionPath.empty() ? nullptr : sessionPath.c_str(), action,
                         nullptr, false, requestNames);
  }
}

namespace {

CLunexString SessionStoreText(const CLunexString& path) {
  CLunexString text;
  // An absent key reads as the empty text.
  (void)CQNSStore::GetString(path, text);
  return text;
}

void SessionCreate(QNBExecContext& /*context*/, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  call.SetValue(OBVal(host != nullptr ? host->CreateSession() : CLunexString()));
}

void SessionGetPath(QNBExecContext& context, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  const CLunexString id = ArgText(context, call, 1);
  call.SetValue(OBVal(host != nullptr ? host->GetSessionPathOfId(id) : CLunexString()));
}

void SessionGetAll(QNBExecContext& context, TreeNode& call) {
  OBVal sessions;
  context.GetObjRT().MakeArray(sessions);
  if (IQNBuiltinHost* host = GetBuiltinHost()) {
    // A new array takes every append.
    for (const CLunexString& path : host->GetAllSessionPaths())
      (void)sessions.GetObject()->Append(OBVal("ROOT." + path));
  }
  call.SetValue(std::move(sessions));
}

void SessionSetPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  context.SetSessionPath(path.c_str());
}

void SessionGetDialogId(QNBExecContext& context, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  const CLunexString id = ArgText(context, call, 1);
  const CLunexString state = ArgText(context, call, 2);
  call.SetValue(OBVal(host != nullptr ? host->GetSessionDialogId(id, state) : CLunexString()));
}

void SessionSetDialogId(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  const CLunexString state = ArgText(context, call, 2);
  const CLunexString dialog = ArgText(context, call, 3);
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->SetSessionDialogId(id, state, dialog);
}

// Evaluating the argument is all it does.
void EventSpecialExec(QNBExecContext& context, TreeNode& call) { (void)EvalArg(context, call, 1); }

void EventTrigger(QNBExecContext& context, TreeNode& call) {
  const CLunexString dialog = ArgText(context, call, 1);
  const CLunexString event = ArgText(context, call, 2);
  const CLunexString dialogKey = JoinStorePath(context.GetSessionPath(), "AKTUELLE_MASKE");
  const CLunexString eventKey = JoinStorePath(context.GetSessionPath(), "EVENT");
  const CLunexString keptDialog = SessionStoreText(dialogKey);
  const CLunexString keptEvent = SessionStoreText(eventKey);
  // A session path that leads nowhere takes no keys; the statement then reads none.
  (void)CQNSStore::SetString(dialogKey, dialog);
  (void)CQNSStore::SetString(eventKey, event);
  RunDialogEventActions(context.GetSessionPath(), context.GetDialogVariables(),
                        context.GetRequestVariableNames(), CLunexString(), false);
  (void)CQNSStore::SetString(dialogKey, keptDialog);
  (void)CQNSStore::SetString(eventKey, keptEvent);
}

void LanguageSet(QNBExecContext& context, TreeNode& call) {
  const CLunexString language = ArgText(context, call, 1);
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->SetLanguage(language);
}

void LanguageGet(QNBExecContext& /*context*/, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  call.SetValue(OBVal(host != nullptr ? host->GetLanguage() : CLunexString()));
}

void LanguageReloadTable(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->ReloadTranslationTable();
}

void SessionSetDefaultData(QNBExecContext& context, TreeNode& /*call*/) {
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->LoadDefaultSessionValues(context.GetSessionPath());
}

constexpr SBuiltinRow kSessionBuiltins[] = {
    {"createsession", true, 0, true, SessionCreate},
    {"getsessionpath", true, 1, true, SessionGetPath},
    {"getallsessions", true, 0, true, SessionGetAll},
    {"setsessionpath", false, 1, true, SessionSetPath},
    {"getsessiondialogid", true, 2, true, SessionGetDialogId},
    {"setsessiondialogid", false, 3, true, SessionSetDialogId},
};

constexpr SBuiltinRow kEventLanguageBuiltins[] = {
    {"specialexec", false, 1, true, EventSpecialExec},
    {"triggerevent", false, 2, true, EventTrigger},
    {"setlanguage", false, 1, true, LanguageSet},
    {"getlanguage", true, 0, true, LanguageGet},
    {"inittranslationtable", false, 0, true, LanguageReloadTable},
    {"setdefaultdata", false, 0, true, SessionSetDefaultData},
};

const CBuiltinTable g_sessionBuiltins(kSessionBuiltins);
const CBuiltinTable g_eventLanguageBuiltins(kEventLanguageBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkSessionBuiltins() {
  return static_cast<int>(g_sessionBuiltins.Size() + g_eventLanguageBuiltins.Size());
}

}  // namespace QNB
