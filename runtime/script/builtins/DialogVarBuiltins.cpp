// DialogVarBuiltins.cpp - reading, changing, parsing and storing the run's dialog variables.
//
// The table is the execution context's (the one the run's creator handed over, else the run's
// own). Its values are submitted data: dlgvarstostorage stores them as texts, or as sub-trees
// through the store's data-only JSON reader when they look like a JSON object or array; a value
// is never run as script, and one the reader refuses stays text.
#include "script/builtins/DialogVarBuiltins.h"

#include "catalogue/store/CQNSWebValueStore.h"
#include "catalogue/store/QNStorageSubmit.h"
#include "foundation/web/FormDecoding.h"
#include "foundation/web/WebUtils.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

void DlgIsVar(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  call.SetValue(OBVal(context.GetDialogVariables().contains(name)));
}

void DlgGetVar(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const TextMap& variables = context.GetDialogVariables();
  const auto found = variables.find(name);
  call.SetValue(OBVal(found != variables.end() ? found->second : CLunexString()));
}

void DlgSetVar(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString value = ArgText(context, call, 2);
  context.SetScriptDialogVariable(name, value);
}

// initdlgvars(t1, t2, ...): each argument is a form body. A body that carries the whole page in
// "__qnsubmit_values_utf8__" (URL-encoded) or "__qnsubmit_values__" (form data) gives the
// values of that page; otherwise its own pairs are added, a name already there keeping its value.
// A body the parsers refuse is logged by them and contributes what they read before.
void DlgInitVars(QNBExecContext& context, TreeNode& call) {
  context.ClearDialogVariables();
  TextMap& variables = context.GetDialogVariables();
  const int count = ArgCount(call);
  for (int n = 1; n <= count; ++n) {
    CFormValueMap pairs;
    (void)ParseFormData(ArgText(context, call, n), pairs);
    if (const auto utf8 = pairs.find("__qnsubmit_values_utf8__"); utf8 != pairs.end()) {
      (void)ParseUrlEncodedForm(utf8->second, variables);
    } else if (const auto page = pairs.find("__qnsubmit_values__"); page != pairs.end()) {
      (void)ParseFormData(page->second, variables);
    } else {
      variables.insert(pairs.begin(), pairs.end());
    }
  }
}

void DlgStorageSubmit(QNBExecContext& context, TreeNode& /*call*/) {
  const QNStorageSubmit submit(context.GetDialogVariables(), context.GetSessionPath());
}

// dlgvarstostorage([path [, keep]]): the "*." variables below the session path; with a path,
// every other variable below the session path joined with it, the node removed first when keep
// is false. Refused names are logged by DialogVarsToStore.
void DlgVarsToStorage(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  const CLunexString path = count >= 1 ? ArgText(context, call, 1) : CLunexString();
  const bool keep = count >= 2 ? ArgTruth(context, call, 2) : true;
  CQNSWebValueStore store;
  (void)DialogVarsToStore(context.GetDialogVariables(), context.GetSessionPath(), path, keep, store);
}

void DlgClearVars(QNBExecContext& context, TreeNode& /*call*/) { context.ClearDialogVariables(); }

constexpr SBuiltinRow kDialogVarBuiltins[] = {
    {"isdlgvar", true, 1, true, DlgIsVar},
    {"getdlgvar", true, 1, true, DlgGetVar},
    {"setdlgvar", false, 2, true, DlgSetVar},
    {"initdlgvars", false, -1, true, DlgInitVars},
    {"qnstoragesubmit", false, 0, true, DlgStorageSubmit},
    {"dlgvarstostorage", false, -1, true, DlgVarsToStorage},
    {"cleardlgvars", false, 0, true, DlgClearVars},
};

const CBuiltinTable g_dialogVarBuiltins(kDialogVarBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkDialogVarBuiltins() {
  return static_cast<int>(g_dialogVarBuiltins.Size());
}

}  // namespace QNB
