// RestrictedEvaluation.cpp - the refused names and the check of one node.
#include "script/engine/manager/RestrictedEvaluation.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

namespace {

// The restricted-name table: the built-ins and classes that reach files, databases, sockets,
// processes, the registry, dialogs and the engine's own state, in the engine's table order.
constexpr std::string_view kRestrictedNames[] = {
    "Crypt",
    "DBRecSet",
    "FileName",
    "FileStream",
    "Object.fromDatabase",
    "RTFTemplate",
    "clearalltempfiles",
    "cleartempfiles",
    "copyfile",
    "createsession",
    "dbbuildsql",
    "dbbuildtable",
    "dbconnect",
    "dbcopy",
    "dbdisconnect",
    "dbexecute",
    "dbexecutestatement",
    "dbselect",
    "deletefiles",
    "dirdialog",
    "dlgvarstostorage",
    "pantraxmlparser",
    "qnstoragesubmit",
    "eval",
    "execute",
    "filecommand",
    "filedialog",
    "getregvalue",
    "importplainxmlfile",
    "importxmlfile",
    "importxmlstring",
    "initdlgvars",
    "inittranslationtable",
    "injectjs",
    "killTimer",
    "killstate",
    "loadxml",
    "loadzxml",
    "logtraceautoflush",
    "logtracefile",
    "messagebox",
    "movefile",
    "readfile",
    "readinistring",
    "readstdinistring",
    "rtfread",
    "rtfreadtemplate",
    "rtfwrite",
    "savestate",
    "savexml",
    "savezxml",
    "scripteval",
    "setdefaultdata",
    "setlocale",
    "setregvalue",
    "shellexecute",
    "shellexecuteex",
    "shellexecuteexblocking",
    "sleep",
    "socketclose",
    "socketreceive",
    "socketrequest",
    "socketsend",
    "usePlugin",
    "write",
    "writefile",
    "writeinistring",
    "writestdinistring",
};

// Refused as well: the forms that reach other scripts or evaluate texts as script.
constexpr std::string_view kRestrictedEvaluatingNames[] = {
    "Object.fromJSON",
    "functionexec",
    "scriptexec",
    "stringExecute",
};

// Kept per thread, so a restricted evaluation on one thread leaves the others unaffected. It is a
// depth and not a flag because scopes can nest: when an inner one ends, the depth drops from 2 to
// 1 and the outer restriction still holds.
thread_local int t_restrictedEvaluationDepth = 0;

}  // namespace

// The comparison is exact and case-sensitive: "eval" matches, "Eval" does not. The search is
// linear because the main table is not sorted throughout ("eval" follows "qnstoragesubmit"), so a
// binary search could miss entries.
bool IsRestrictedBuiltinName(const CLunexString& name) noexcept {
  const std::string_view wanted(name.data(), name.size());
  const auto holds = [wanted](std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), wanted) != names.end();
  };
  return holds(kRestrictedNames) || holds(kRestrictedEvaluatingNames);
}

// Covers the main table only. The names in kRestrictedEvaluatingNames are refused too but do not
// appear here, so a complete test has to go through IsRestrictedBuiltinName.
std::span<const std::string_view> RestrictedNameTable() noexcept { return kRestrictedNames; }

bool IsRestrictedEvaluationActive() noexcept { return t_restrictedEvaluationDepth > 0; }

CRestrictedEvaluationScope::CRestrictedEvaluationScope() noexcept { ++t_restrictedEvaluationDepth; }
// Lowers the counter of the thread it runs on, so a scope must end on the thread that opened it.
CRestrictedEvaluationScope::~CRestrictedEvaluationScope() { --t_restrictedEvaluationDepth; }

// Only writes the log line; refusing the text is left to the caller.
void LogRestrictedCall(const CLunexString& name) {
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: eval error: restricted function '" << name << "']\n";
}

// Judges this one node and not its children, so a caller has to visit the whole tree. The name is
// set only when the result is true.
bool IsRestrictedNode(const TreeNode& node, CLunexString& name) {
  if (const IFunction* evaluator = node.GetEvaluator()) {
    if (const OrbiskUserFn* registration = evaluator->GetRegistration()) {
      // Either the registration's own flag or a listed name is enough, so a built-in can be
      // refused without an entry in the tables.
      if (registration->IsRestricted() || IsRestrictedBuiltinName(registration->GetName())) {
        name = registration->GetName();
        return true;
      }
    }
  }
  // Script and function calls are recognised by node kind, whatever they call; the log then gets
  // the fixed name of the form.
  const NodeKind kind = node.GetEvaluatorMember();
  if (kind == NodeKind::Node_ScriptExec || kind == NodeKind::Node_FunctionExec) {
    name = kind == NodeKind::Node_ScriptExec ? "scriptexec" : "functionexec";
    return true;
  }
  // Catches a node that merely carries a listed name, with no registration bound to it. Key 0 is
  // passed over before any name is looked up.
  if (node.GetKey() != 0 && IsRestrictedBuiltinName(node.KeyName())) {
    name = node.KeyName();
    return true;
  }
  return false;
}

}  // namespace QNB
