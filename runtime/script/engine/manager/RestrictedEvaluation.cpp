// RestrictedEvaluation.cpp - the refused names and the check of one node.
#include "script/engine/manager/RestrictedEvaluation.h"

#include <algorithm>
#include <string_view>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

namespace {

// The first entries are the built-ins and classes that reach files,
// databases, sockets, processes, the registry, dialogs and the engine's own state; the last
// entries reach other scripts or evaluate texts ("scriptexec", "functionexec", "stringExecute",
// "Object.fromJSON").
constexpr std::string_view kRestrictedNames[] = {
    "Crypt", "DBRecSet", "FileName", "FileStream", "Object.fromDatabase", "Object.fromJSON", "RTFTemplate",
    "clearalltempfiles", "cleartempfiles", "copyfile", "createsession", "dbbuildsql", "dbbuildtable",
    "dbconnect", "dbcopy", "dbdisconnect", "dbexecute", "dbexecutestatement", "dbselect", "deletefiles",
    "dirdialog", "dlgvarstostorage", "eval", "execute", "filecommand", "filedialog", "functionexec",
    "getregvalue", "importplainxmlfile", "importxmlfile", "importxmlstring", "initdlgvars",
    "inittranslationtable", "injectjs", "killTimer", "killstate", "loadxml", "loadzxml", "logtraceautoflush",
    "logtracefile", "messagebox", "movefile", "pantraxmlparser", "qnstoragesubmit", "readfile",
    "readinistring", "readstdinistring", "rtfread", "rtfreadtemplate", "rtfwrite", "savestate", "savexml",
    "savezxml", "scripteval", "scriptexec", "setdefaultdata", "setlocale", "setregvalue", "shellexecute",
    "shellexecuteex", "shellexecuteexblocking", "sleep", "socketclose", "socketreceive", "socketrequest",
    "socketsend", "stringExecute", "usePlugin", "write", "writefile", "writeinistring", "writestdinistring",
};

thread_local int t_restrictedEvaluationDepth = 0;

}  // namespace

bool IsRestrictedBuiltinName(const CLunexString& name) noexcept {
  const std::string_view wanted(name.data(), name.size());
  return std::find(std::begin(kRestrictedNames), std::end(kRestrictedNames), wanted) != std::end(kRestrictedNames);
}

bool IsRestrictedEvaluationActive() noexcept { return t_restrictedEvaluationDepth > 0; }

CRestrictedEvaluationScope::CRestrictedEvaluationScope() noexcept { ++t_restrictedEvaluationDepth; }
CRestrictedEvaluationScope::~CRestrictedEvaluationScope() { --t_restrictedEvaluationDepth; }

void LogRestrictedCall(const CLunexString& name) {
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: eval error: restricted function '" << name << "']\n";
}

bool IsRestrictedNode(const TreeNode& node, CLunexString& name) {
  if (const IFunction* evaluator = node.GetEvaluator()) {
    if (const OrbiskUserFn* registration = evaluator->GetRegistration()) {
      if (registration->IsRestricted() || IsRestrictedBuiltinName(registration->GetName())) {
        name = registration->GetName();
        return true;
      }
    }
  }
  const NodeKind kind = node.GetEvaluatorMember();
  if (kind == NodeKind::Node_ScriptExec || kind == NodeKind::Node_FunctionExec) {
    name = kind == NodeKind::Node_ScriptExec ? "scriptexec" : "functionexec";
    return true;
  }
  if (node.GetKey() != 0 && IsRestrictedBuiltinName(node.KeyName())) {
    name = node.KeyName();
    return true;
  }
  return false;
}

}  // namespace QNB
