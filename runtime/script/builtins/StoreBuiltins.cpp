// StoreBuiltins.cpp - the store built-ins and their registration table.
//
// Every path is relative to the calling script's session path (BuiltinArgs.h). Readers of an
// absent path give the neutral result (empty text, 0, false); writers create missing nodes.
// sortarray runs a small script over the array; its path and field are pasted into that script,
// so a path or field that could end the quoted text it stands in is refused, never run.
#include "script/builtins/StoreBuiltins.h"

#include <string_view>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/store/QNSKeyList.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/units/CUnitServer.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/xml/QNirrXMLReaders.h"
#include "platform/text/AsciiText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The key-and-section path of arguments 1 (key) and 2 (section).
CLunexString StoreKsPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString key = ArgText(context, call, 1);
  const CLunexString section = ArgText(context, call, 2);
  return KeySectionPath(context, key, section);
}

CLunexString StoreTechPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString key = ArgText(context, call, 1);
  const CLunexString section = ArgText(context, call, 2);
  return TechValuePath(context, key, section);
}

// ---- Session variables ----
//
// The engine calls these with its session-variable node (the variable's path, then the holder of
// the value to store). Called by name, the first argument is taken as the path node in the same
// way, so _getsessiondata(X) reads what *.X reads and _setsessiondata(X, v) writes it.

// The keys of a session-variable node: the session path's keys, then the node's path. False
// when the node has no path.
bool StoreSessionKeys(QNBExecContext& context, TreeNode& node, QNSKeyList& keys) {
  TreeNode* path = node.GetChild(1);
  if (path == nullptr) return false;
  keys = KeyListFromPath(*path, context.GetObjRT(), QNSKeyList(context.GetSessionPath()));
  return keys.IsValid();
}

void StoreGetSessionData(QNBExecContext& context, TreeNode& node) {
  QNSKeyList keys;
  if (!StoreSessionKeys(context, node, keys)) return;
  QNSStorageMap& store = CQNSStore::Root();
  switch (store.GetKind(keys)) {
    case kNodeNone:
      node.SetValue(OBVal(0));
      return;
    case kNodeBool: {
      bool value = false;
      (void)store.GetBool(keys, value);
      node.SetValue(OBVal(value));
      return;
    }
    case kNodeInt: {
      int value = 0;
      (void)store.GetInt(keys, value);
      node.SetValue(OBVal(value));
      return;
    }
    case kNodeDouble: {
      double value = 0;
      (void)store.GetDouble(keys, value);
      node.SetValue(OBVal(value));
      return;
    }
    default: {
      CLunexString text;
      (void)store.GetValueText(keys, text, "");
      node.SetValue(OBVal(text));
      return;
    }
  }
}

// The value: in the engine's session-variable form the holder (child 2) already carries it and
// is not evaluated again; a call by name evaluates its second argument.
OBVal StoreSessionValue(QNBExecContext& context, TreeNode& node) {
  TreeNode* holder = node.GetChild(2);
  if (node.GetKindCode() == kKindCodeSessionVar && holder != nullptr) {
    return holder->HasResult() ? OBVal(*holder->GetResult()) : OBVal();
  }
  return EvalArg(context, node, 2);
}

// A boolean of the engine's boolean type, null, undefined and objects are not stored.
void StoreSetSessionData(QNBExecContext& context, TreeNode& node) {
  QNSKeyList keys;
  if (!StoreSessionKeys(context, node, keys)) return;
  const OBVal value = StoreSessionValue(context, node);
  QNSStorageMap& store = CQNSStore::Root();
  if (value.IsBoolean() || value.IsObject() || value.HasFunction()) return;
  if (value.IsString()) {
    (void)store.SetString(keys, value.GetString().c_str());
  } else if (value.IsInteger()) {
    (void)store.SetInt(keys, value.ToInt());
  } else if (value.IsNumber()) {
    (void)store.SetDouble(keys, value.GetDouble());
  }
}

// ---- Typed values ----

void StoreGetString(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString path = StoreKsPath(context, call);
  CLunexString text;
  if (count == 2) {
    (void)CQNSStore::GetString(path, text, "");
  } else if (count == 3) {
    const CLunexString mode = ArgText(context, call, 3);
    (void)CQNSStore::GetString(path, text, mode.c_str());
  }
  call.SetValue(OBVal(text));
}

void StoreSetString(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreKsPath(context, call);
  (void)CQNSStore::SetValueText(path, ArgText(context, call, 3));
}

// getdouble, getint and getbool: the neutral value when the path holds none.
template <class TValue, bool (*Read)(CQNSTextArg, TValue&, QNSStorageMap&)>
void StoreGetTyped(QNBExecContext& context, TreeNode& call) {
  TValue value{};
  if (!Read(StoreKsPath(context, call), value, CQNSStore::Root())) value = TValue{};
  call.SetValue(OBVal(value));
}

void StoreSetDouble(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreKsPath(context, call);
  (void)CQNSStore::SetDouble(path, ArgNumber(context, call, 3));
}

void StoreSetInt(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreKsPath(context, call);
  (void)CQNSStore::SetInt(path, ArgInt(context, call, 3));
}

bool StoreIsTrueText(const CLunexString& text) { return EqualsNoCaseAscii(text, "true"); }

void StoreSetBool(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreKsPath(context, call);
  const OBVal value = EvalArg(context, call, 3);
  const bool truth = (value.IsString() && StoreIsTrueText(value.GetString())) || value.ToInt() != 0;
  (void)CQNSStore::SetBool(path, truth);
}

// ---- Technical values ----

// The technical value at the path of arguments 1 and 2, made in the dimension of argument
// dimensionArg (empty unit and 0 when the path holds none).
CQNTechvalue StoreLoadTechval(QNBExecContext& context, TreeNode& call, int dimensionArg) {
  const CLunexString path = StoreTechPath(context, call);
  CQNTechvalue value(ArgText(context, call, dimensionArg), CLunexString(), 0.0);
  (void)CQNSStore::GetTechVal(path, value);
  return value;
}

void StoreGetTechval(QNBExecContext& context, TreeNode& call) {
  const CQNTechvalue value = StoreLoadTechval(context, call, 4);
  call.SetValue(OBVal(value.GetValue(ArgText(context, call, 3))));
}

void StoreGetTechvalUnit(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(StoreLoadTechval(context, call, 3).GetUnit()));
}

void StoreSetTechval(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreTechPath(context, call);
  const double number = ArgNumber(context, call, 3);
  const CLunexString unit = ArgText(context, call, 4);
  const CLunexString dimension = ArgText(context, call, 5);
  (void)CQNSStore::SetTechVal(path, number, unit, dimension);
}

// The unit of the dimension in the current measurement system; the first unit of the table for
// an unknown dimension, the empty text when the table is empty.
void StoreGetTechvalStandardUnit(QNBExecContext& context, TreeNode& call) {
  const CLunexString dimension = ArgText(context, call, 1);
  const CQNSUnitServer& units = CQNSUnitServer::Instance();
  int row = units.GetStandardUnitRow(dimension, CLunexString(CQNSStore::IsMetricUnitSystem() ? "SI" : "US"));
  if (row < 0) row = 0;
  CLunexString unit;
  if (!units.GetUnitIdentAt(row, unit)) unit.clear();
  call.SetValue(OBVal(unit));
}

void StoreDisabledSelectedUnitFormat(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  QNLogTrace::GetInstance().GetStream() << "QNB_GetTechvalSelectedUnitFormat::Run() function disabled!\n";
}

void StoreDisabledSelectedUnitTranslation(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  QNLogTrace::GetInstance().GetStream()
      << "QNB_GetTechvalSelectedUnitTranslation::Run() function disabled!\n";
}

void StoreEnableChangeUsInObj(QNBExecContext& context, TreeNode& call) {
  CQNSStore::Root().SetUnitSystemTagging(ArgNumber(context, call, 1) != 0);
}

// ---- Aliases ----

void StoreSetAlias(QNBExecContext& context, TreeNode& call) {
  const CLunexString aliasPath = SinglePath(context, ArgText(context, call, 1));
  const CLunexString target = ArgText(context, call, 2);
  (void)CQNSStore::SetAlias(target, aliasPath, false);
}

void StoreGetAlias(QNBExecContext& context, TreeNode& call) {
  CLunexString target;
  if (!CQNSStore::GetAlias(SinglePath(context, ArgText(context, call, 1)), target)) target.clear();
  call.SetValue(OBVal(target));
}

void StoreDeleteAlias(QNBExecContext& context, TreeNode& call) {
  (void)CQNSStore::Delete(SinglePath(context, ArgText(context, call, 1)));
}

// ---- Shape and structure ----

void StoreGetSize(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(CQNSStore::GetCount(StoreKsPath(context, call))));
}

void StoreGetKey(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = StoreKsPath(context, call);
  CLunexString name;
  if (!CQNSStore::GetKeyAt(path, ArgInt(context, call, 3), name)) name.clear();
  call.SetValue(OBVal(name));
}

// The key after the node's last child in key order: an index key gives the next index, a name
// key the name registered under the next id (usually none, so the empty text).
void StoreGenerateKey(QNBExecContext& context, TreeNode& call) {
  const QNSKeyList keys(StoreKsPath(context, call));
  QNSStorageMap& store = CQNSStore::Root();
  int32_t next = 0;
  const int count = keys.IsValid() ? store.GetCount(keys) : 0;
  int32_t last = 0;
  if (count > 0 && store.GetKeyAt(keys, count - 1, last)) next = last + 1;
  CLunexString name;
  if (next >= 0) {
    name = CLunexString(std::to_string(next));
  } else {
    name = QNStringtable::Instance().GetName(next);
  }
  call.SetValue(OBVal(name));
}

void StoreCheckExist(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(CQNSStore::Exists(StoreKsPath(context, call))));
}

void StoreDelete(QNBExecContext& context, TreeNode& call) {
  (void)CQNSStore::Remove(StoreKsPath(context, call));
}

// copy and move take their target (argument 2) before their source.
void StoreCopy(QNBExecContext& context, TreeNode& call) {
  const CLunexString target = SinglePath(context, ArgText(context, call, 2));
  const CLunexString source = SinglePath(context, ArgText(context, call, 1));
  // False also when the target could not take all of the node (the store logs what was left out).
  call.SetValue(OBVal(CQNSStore::Copy(source, target)));
}

void StoreMove(QNBExecContext& context, TreeNode& call) {
  const CLunexString target = SinglePath(context, ArgText(context, call, 2));
  const CLunexString source = SinglePath(context, ArgText(context, call, 1));
  (void)CQNSStore::Move(source, target);
}

void StoreReindexArray(QNBExecContext& context, TreeNode& call) {
  (void)CQNSStore::ReindexArray(StoreKsPath(context, call));
}

void StoreArrayPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString base = ArgText(context, call, 1);
  const int index = ArgInt(context, call, 2);
  call.SetValue(OBVal(MakeIndexedKey(base, index < 0 ? 0 : index)));
}

// What may not stand inside the quoted texts of the sort script.
bool StoreIsScriptSafeName(const CLunexString& text) {
  return text.find_first_of("'\"\\\r\n") == CLunexString::npos;
}

void StoreSortArray(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  const CLunexString field = ArgText(context, call, 2);
  if (!StoreIsScriptSafeName(path) || !StoreIsScriptSafeName(field)) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: sortarray refused: '" << path << "', '" << field
                                          << "' holds a quote, a backslash or a line break]\n";
    return;
  }
  CLunexString first;
  (void)CQNSStore::GetString(KeySectionPath(context, field, MakeIndexedKey(path, 0)), first);
  const bool numeric = StrToDouble(first.c_str()) != 0 ||
                       (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])));
  CLunexString script = "var arr = Object.fromStorage('" + path + "');\n";
  if (numeric) {
    script += "function _cmp_fn(a,b) {return (parseFloat(a['" + field + "'])-parseFloat(b['" + field +
              "']))*100; }\n";
  } else {
    script += "function _cmp_fn(a,b) {return a['" + field + "'].compareNoCase(b['" + field + "']); }\n";
  }
  script += "if (arr && arr.length > 0) {  arr.sort(_cmp_fn); arr.toStorage('" + path + "', false);}";
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return;
  OBVal ignored;
  (void)executer->EvalString(script, &context, ignored, true, false);
}

void StoreStringToArray(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString path = SinglePath(context, ArgText(context, call, 2));
  const CLunexString given = ArgText(context, call, 3);
  (void)CQNSStore::Remove(path);
  const CLunexString separator = given.empty() ? CLunexString(" ") : given;
  int count = 0;
  if (!text.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t found = text.find(separator, start);
      const size_t end = found == CLunexString::npos ? text.size() : found;
      const CLunexString element = MakeIndexedKey(path, count) + ".VALUE";
      (void)CQNSStore::SetString(element, text.substr(start, end - start));
      ++count;
      if (found == CLunexString::npos) break;
      start = found + separator.size();
    }
  }
  call.SetValue(OBVal(count));
}

// ---- Store XML ----

void StoreLoadXml(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString file = ArgText(context, call, 2);
  const bool encrypted = count >= 3 && ArgTruth(context, call, 3);
  (void)CQNSStore::Remove(path);
  call.SetValue(OBVal(CQNSirrXMLManager::QNLoadStoreXML(file, path, encrypted)));
}

void StoreLoadXmlString(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString xml = ArgText(context, call, 2);
  (void)CQNSStore::Remove(path);
  call.SetValue(OBVal(CQNSirrXMLManager::QNLoadStoreXMLString(path, xml)));
}

// The inflated size, in MiB, a compressed load may reach when the setting is above 0 (else 256
// MiB): a small gzip file can inflate to gigabytes. A file beyond it fails like a broken one.
constexpr const char* kLoadZXmlLimitSetting = "CATALOG.LOADZXML.MAXSIZE";

// Answers and logs like loadxml, so a failed load does not pass for a success.
void StoreLoadZXml(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString file = ArgText(context, call, 2);
  int megabytes = 0;
  if (!CQNSStore::GetInt(kLoadZXmlLimitSetting, megabytes)) megabytes = 0;
  QNirrZXML::QNirrZXMLReader::SetMaxInflatedSize(megabytes > 0 ? static_cast<size_t>(megabytes) << 20 : 0);
  (void)CQNSStore::Remove(path);
  call.SetValue(OBVal(CQNSirrXMLManager::QNLoadStoreZXML(file, path)));
}

void StoreSaveXml(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString file = ArgText(context, call, 2);
  const bool encrypted = count >= 3 && ArgTruth(context, call, 3);
  if (count >= 4) (void)EvalArg(context, call, 4);
  call.SetValue(OBVal(CQNSirrXMLManager::QNSaveStoreXML(path, file, encrypted)));
}

void StoreSaveZXml(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = SinglePath(context, ArgText(context, call, 1));
  const CLunexString file = ArgText(context, call, 2);
  call.SetValue(OBVal(CQNSirrXMLManager::QNSaveStoreZXML(path, file)));
}

// ---- Constants ----

struct SGlobalConst {
  std::string_view name;
  double value;
};

// Compared exactly, letter case included. "c" is the rounded speed of light the catalogues
// were computed with.
constexpr SGlobalConst kGlobalConsts[] = {
    {"Pi", 3.141592653589793}, {"twoPi", 6.283185307179586}, {"Pi_Half", 1.5707963267948966}, {"g", 9.81},
    {"c", 300000000.0},
};

void StoreGetGlobalConst(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  double value = 0;
  for (const SGlobalConst& constant : kGlobalConsts) {
    if (constant.name == std::string_view(name)) value = constant.value;
  }
  call.SetValue(OBVal(value));
}

constexpr SBuiltinRow kStoreBuiltins[] = {
    {"_getsessiondata", true, 1, true, StoreGetSessionData},
    {"_setsessiondata", false, 2, true, StoreSetSessionData},
    {"getstring", true, -1, true, StoreGetString},
    {"setstring", false, 3, true, StoreSetString},
    {"getdouble", true, 2, true, (StoreGetTyped<double, &CQNSStore::GetDouble>)},
    {"setdouble", false, 3, true, StoreSetDouble},
    {"getint", true, 2, true, (StoreGetTyped<int, &CQNSStore::GetInt>)},
    {"setint", false, 3, true, StoreSetInt},
    {"getbool", true, 2, true, (StoreGetTyped<bool, &CQNSStore::GetBool>)},
    {"setbool", false, 3, true, StoreSetBool},
    {"gettechval", true, 4, true, StoreGetTechval},
    {"gettechvalstandardunit", true, 1, true, StoreGetTechvalStandardUnit},
    {"gettechvalselectedunit", true, 3, true, StoreGetTechvalUnit},
    {"gettechvalselectedunitformat", false, 3, true, StoreDisabledSelectedUnitFormat},
    {"gettechvalselectedunittranslation", false, 3, true, StoreDisabledSelectedUnitTranslation},
    {"gettechvalunit", true, 3, true, StoreGetTechvalUnit},
    {"settechval", false, 5, true, StoreSetTechval},
    {"setalias", false, 2, true, StoreSetAlias},
    {"getalias", true, 1, true, StoreGetAlias},
    {"deletealias", false, 1, true, StoreDeleteAlias},
    {"getsize", true, 2, true, StoreGetSize},
    {"getkey", true, 3, true, StoreGetKey},
    {"getmapkey", true, 3, true, StoreGetKey},
    {"generatekey", true, 2, true, StoreGenerateKey},
    {"delete", false, 2, true, StoreDelete},
    {"copy", false, 2, true, StoreCopy},
    {"move", false, 2, true, StoreMove},
    {"reindexarray", false, 2, true, StoreReindexArray},
    {"checkexist", true, 2, true, StoreCheckExist},
    {"loadxml", true, -1, true, StoreLoadXml},
    {"loadxmlstring", true, 2, true, StoreLoadXmlString},
    {"loadzxml", true, 2, true, StoreLoadZXml},
    {"savexml", true, -1, true, StoreSaveXml},
    {"savezxml", true, 2, true, StoreSaveZXml},
    {"arraypath", true, 2, true, StoreArrayPath},
    {"sortarray", false, 2, true, StoreSortArray},
    {"stringtoarray", true, 3, true, StoreStringToArray},
    {"EnableChangeUSInObj", false, 1, false, StoreEnableChangeUsInObj},
    {"GetGlobalConst", true, 1, false, StoreGetGlobalConst},
};

const CBuiltinTable g_storeBuiltins(kStoreBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkStoreBuiltins() { return static_cast<int>(g_storeBuiltins.Size()); }

}  // namespace QNB
