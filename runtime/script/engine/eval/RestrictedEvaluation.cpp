// RestrictedEvaluation.cpp - the refused names and the check of one node.
#include "script/engine/eval/RestrictedEvaluation.h"

#include <array>
#include <cstdint>
#include <iterator>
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

// Both tables in one open-addressed hash table, built at compile time: a look-up probes from the
// name's slot to the first free one, so it finds exactly the names of the two tables, and
// registering the built-ins (every name is checked once) costs one or two probes per name.
// A slot holds 0 when free, else 1 + the name's position in the two tables read one after the
// other. Positions rather than views: a table of views is a page of pointers that the loader
// relocates (and so writes) at every start; the positions need no relocation and stay in the
// read-only data.
constexpr size_t kRestrictedNameSlots = 256;
constexpr size_t kRestrictedNameCount = std::size(kRestrictedNames) + std::size(kRestrictedEvaluatingNames);
static_assert(kRestrictedNameCount < 256, "a slot holds a name's position in one byte");

constexpr std::string_view RestrictedNameAt(size_t position) noexcept {
  return position < std::size(kRestrictedNames)
             ? kRestrictedNames[position]
             : kRestrictedEvaluatingNames[position - std::size(kRestrictedNames)];
}

constexpr size_t RestrictedNameSlot(std::string_view name) noexcept {
  size_t hash = name.size();
  for (const char c : {name.front(), name[name.size() / 2], name.back()}) {
    hash = hash * 131 + static_cast<unsigned char>(c);
  }
  return (hash ^ (hash >> 7)) % kRestrictedNameSlots;
}

constexpr auto kRestrictedNameHashTable = [] {
  std::array<uint8_t, kRestrictedNameSlots> slots{};
  for (size_t position = 0; position < kRestrictedNameCount; ++position) {
    size_t slot = RestrictedNameSlot(RestrictedNameAt(position));
    while (slots[slot] != 0) slot = (slot + 1) % kRestrictedNameSlots;
    slots[slot] = static_cast<uint8_t>(position + 1);
  }
  return slots;
}();
static_assert(kRestrictedNameCount <= kRestrictedNameSlots / 2,
              "the hash table keeps at least half of its slots free, so probes stay short");

thread_local int t_restrictedEvaluationDepth = 0;

}  // namespace

bool IsRestrictedBuiltinName(const CLunexString& name) noexcept {
  const std::string_view wanted(name.data(), name.size());
  if (wanted.empty()) return false;
  for (size_t slot = RestrictedNameSlot(wanted);; slot = (slot + 1) % kRestrictedNameSlots) {
    const uint8_t entry = kRestrictedNameHashTable[slot];
    if (entry == 0) return false;
    if (RestrictedNameAt(entry - 1u) == wanted) return true;
  }
}

std::span<const std::string_view> RestrictedNameTable() noexcept { return kRestrictedNames; }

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
