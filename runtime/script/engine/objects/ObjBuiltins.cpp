// ObjBuiltins.cpp - the built-in functions on objects: type and identity, members by key and by
// position, arrays, deep copies, JSON, the store and the process-wide objects.
//
// A call whose first argument should be an object but is not leaves the call's result as it
// was; objecttype, objectid, objectfromid, objectvalid and objectsize always set one.
// Object.fromJSON reads its text with the data-only reader: a text handed to it may come from a
// request, so it is never evaluated as script. eval and scripteval do evaluate their text, which
// is their purpose; they are restricted built-ins, so a restricted evaluation refuses them, and an
// evaluation they start while one is active on the thread stays restricted.
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/objects/ObjArrays.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

OBVal BuiltinArg(QNBExecContext& context, TreeNode& call, int i) {
  TreeNode* child = call.GetChild(i + 1);
  return child != nullptr ? OBVal(TreeNode::Eval(child, &context)) : OBVal();
}

// The member at position n of the map (n <= 0: the first); for a pure array the index n.
const OBVal* BuiltinMemberAt(const Symt& table, long long n, int32_t& key) {
  if (table.IsPureArray()) {
    key = static_cast<int32_t>(n < 0 ? 0 : n);
    return n < 0 || n > INT32_MAX ? nullptr : table.FindMember(key);
  }
  long long position = n <= 0 ? 0 : n;
  for (const auto& [stored, value] : table.GetMembers()) {
    if (position-- == 0) {
      key = table.KeyOfStored(stored);
      return value.get();
    }
  }
  return nullptr;
}

void BuiltinObjectType(QNBExecContext& context, TreeNode& call) {
  const OBVal value = BuiltinArg(context, call, 0);
  call.SetValue(value.IsObject() ? OBVal(KeyName(value.GetClassKey())) : OBVal("0"));
}

void BuiltinObjectId(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(BuiltinArg(context, call, 0).GetObjectId()));
}

void BuiltinObjectFromId(QNBExecContext& context, TreeNode& call) {
  Symt* table = Symt::TableOfId(BuiltinArg(context, call, 0).ToInt());
  call.SetValue(table != nullptr ? OBVal(table) : GetUndefined());
}

void BuiltinObjectValid(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(BuiltinArg(context, call, 0).IsObject() ? 1 : 0));
}

void BuiltinObjectSize(QNBExecContext& context, TreeNode& call) {
  const OBVal value = BuiltinArg(context, call, 0);
  call.SetValue(OBVal(value.IsObject() ? static_cast<int>(value.GetObject()->GetMembers().size()) : 0));
}

void BuiltinCopyObject(QNBExecContext& context, TreeNode& call) {
  const OBVal source = BuiltinArg(context, call, 0);
  OBVal copy;
  context.GetObjRT().CopyObject(source, copy);
  TreeNode* name = call.GetChild(2);
  if (call.GetChildCount() == 2 && name != nullptr && name->GetKey() != 0 &&
      context.GetScopeTable() != nullptr) {
    context.GetScopeTable()->Put(name->GetKey(), &copy, 0, &context);
    return;
  }
  call.SetValue(copy);
}

void BuiltinObjectSet(QNBExecContext& context, TreeNode& call) {
  OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  const int32_t key = BuiltinArg(context, call, 1).ToKey(object.GetObject());
  OBVal value = BuiltinArg(context, call, 2);
  object.GetObject()->Insert(key, &value, 0);
}

void BuiltinObjectGet(QNBExecContext& context, TreeNode& call) {
  const OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  const int32_t key = BuiltinArg(context, call, 1).ToKey(object.GetObject());
  const OBVal* member = object.GetObject()->FindMember(key);
  call.SetValue(member != nullptr ? *member : OBVal(0));
}

void BuiltinObjectSwap(QNBExecContext& context, TreeNode& call) {
  OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  Symt* table = object.GetObject();
  OBVal* first = table->FindMember(BuiltinArg(context, call, 1).ToKey(table));
  OBVal* second = table->FindMember(BuiltinArg(context, call, 2).ToKey(table));
  if (first == nullptr || second == nullptr || first == second) return;
  OBVal held;
  held.Move(*first);
  first->Move(*second);
  second->Move(held);
}

void BuiltinObjectMemberExist(QNBExecContext& context, TreeNode& call) {
  const OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  const int32_t key = BuiltinArg(context, call, 1).ToKey(object.GetObject());
  call.SetValue(OBVal(object.GetObject()->FindMember(key) != nullptr ? 1 : 0));
}

void BuiltinObjectErase(QNBExecContext& context, TreeNode& call) {
  if (call.GetChildCount() >= 2) {
    OBVal object = BuiltinArg(context, call, 0);
    if (!object.IsObject()) return;
    object.GetObject()->Erase(BuiltinArg(context, call, 1).ToKey(object.GetObject()));
    return;
  }
  TreeNode* name = call.GetChild(1);
  if (name != nullptr && name->GetChildCount() == 0 && name->GetKey() != 0 &&
      context.GetScopeTable() != nullptr) {
    context.GetScopeTable()->Erase(name->GetKey());
  }
}

void BuiltinObjectAt(QNBExecContext& context, TreeNode& call) {
  const OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  int32_t key = 0;
  const OBVal* member = BuiltinMemberAt(*object.GetObject(), BuiltinArg(context, call, 1).ToInteger(), key);
  call.SetValue(member != nullptr ? *member : OBVal(0));
}

void BuiltinObjectKeyAt(QNBExecContext& context, TreeNode& call) {
  const OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  int32_t key = 0;
  const OBVal* member = BuiltinMemberAt(*object.GetObject(), BuiltinArg(context, call, 1).ToInteger(), key);
  if (member == nullptr) {
    OBVal empty;
    empty.SetEmptyString();
    call.SetValue(empty);
  } else {
    call.SetValue(key >= 0 ? OBVal(key) : OBVal(KeyName(key)));
  }
}

void BuiltinObjectIsArray(QNBExecContext& context, TreeNode& call) {
  const OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  call.SetValue(OBVal(object.GetObject()->IsPureArray() ? 1 : 0));
}

void BuiltinObjectClearArray(QNBExecContext& context, TreeNode& call) {
  OBVal object = BuiltinArg(context, call, 0);
  if (object.IsObject() && object.GetObject()->IsPureArray()) object.GetObject()->Clear();
}

void BuiltinObjectReindexArray(QNBExecContext& context, TreeNode& call) {
  OBVal object = BuiltinArg(context, call, 0);
  if (object.IsObject()) object.GetObject()->Compact();
}

void BuiltinObjectSplitString(QNBExecContext& context, TreeNode& call) {
  OBVal object = BuiltinArg(context, call, 0);
  if (!object.IsObject()) return;
  ArraySplit(*object.GetObject(), BuiltinArg(context, call, 1).GetString(&context),
             BuiltinArg(context, call, 2).GetString(&context), -1);
  call.SetValue(OBVal(object.GetCount()));
}

void BuiltinFromCharCode(QNBExecContext& context, TreeNode& call) {
  CLunexString text;
  for (int i = 0; i < call.GetChildCount(); ++i) {
    AppendUtf16Unit(text, static_cast<uint16_t>(BuiltinArg(context, call, i).ToInt()));
  }
  call.SetValue(OBVal(text));
}

void BuiltinFromJson(QNBExecContext& context, TreeNode& call) {
  OBVal result;
  if (!context.GetObjRT().FromJson(BuiltinArg(context, call, 0).GetString(&context), result))
    result = GetUndefined();
  call.SetValue(result);
}

void BuiltinFromStorage(QNBExecContext& context, TreeNode& call) {
  const OBVal path = BuiltinArg(context, call, 0);
  OBVal result = GetUndefined();
  if (path.IsString() && path.GetString() != "ROOT") {
    const CLunexString full = JoinKey(context.GetSessionPath(), path);
    OBVal read;
    if (context.GetObjRT().FromStorage(QNSKeyList(full), read, false, CQNSStore::Root()))
      result = std::move(read);
  }
  call.SetValue(result);
}

void BuiltinGlobal(QNBExecContext& /*context*/, TreeNode& call) {
  OBVal* object = QNBObjRT::GetProcessObject(0);
  call.SetValue(object != nullptr ? *object : OBVal(0));
}

void BuiltinSession(QNBExecContext& context, TreeNode& call) {
  OBVal* object = QNBObjRT::GetProcessObject(context.GetSessionKey());
  call.SetValue(object != nullptr ? *object : OBVal(0));
}

void BuiltinEnumFunctions(QNBExecContext& context, TreeNode& call) {
  // The context's flag says whether function members are skipped; the built-in speaks of
  // including them.
  if (call.GetChildCount() > 0) context.SetEnumerateFunctions(!BuiltinArg(context, call, 0).ToBool());
  call.SetValue(OBVal(!context.GetEnumerateFunctions()));
}

// delete: the variable or member path written as argument (not evaluated) becomes undefined when
// it exists and holds something else; the member itself stays.
void BuiltinDelete(QNBExecContext& context, TreeNode& call) {
  TreeNode* target = call.GetChild(1);
  if (target == nullptr) return;
  const uint8_t code = target->GetKindCode();
  QNBObjRT& runtime = context.GetObjRT();
  // The slot itself is written: assigning undefined through a path would remove the member.
  OBVal* found = nullptr;
  if (code == kKindCodeIdentifier && target->GetChildCount() == 0) {
    Symt* scope = context.GetScopeTable();
    if (scope != nullptr && target->GetKey() != 0)
      found = scope->Lookup(target->GetKey(), Symt::kNoThisCreation, &context);
  } else if (code == kKindCodeIdentifier) {
    found = runtime.AccessPath(*target, nullptr, 0);
  } else if (code == kKindCodeMember) {
    found = runtime.CallOnValue(nullptr, *target, nullptr, true);
  }
  if (found != nullptr && !found->IsUndefined()) *found = GetUndefined();
}

// eval and scripteval: the argument's text as source in the calling context; the result is its
// value (left as it was when the text gave none or failed, which the script manager reports).
void BuiltinEval(QNBExecContext& context, TreeNode& call) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return;
  const CLunexString text = BuiltinArg(context, call, 0).GetString(&context);
  OBVal result;
  if (executer->EvalString(text, &context, result, GetShowErrorsFlag(), IsRestrictedEvaluationActive())) {
    call.SetValue(result);
  }
}

// Object.fromDatabase (connection name, SQL text [, rows as arrays [, keep qualified names]]): an
// array with one row object per record; a failed query gives the empty array. The SQL text is
// the script's own: the built-in is restricted, so no text from outside reaches it.
void BuiltinFromDatabase(QNBExecContext& context, TreeNode& call) {
  if (call.GetChildCount() < 2) {
    call.SetValue(GetUndefined());
    return;
  }
  const CLunexString connection = BuiltinArg(context, call, 0).GetString(&context);
  const CLunexString query = BuiltinArg(context, call, 1).GetString(&context);
  const bool rowsAsArrays = call.GetChildCount() > 2 && BuiltinArg(context, call, 2).ToBool();
  const bool keepQualifiedNames = call.GetChildCount() > 3 && BuiltinArg(context, call, 3).ToBool();
  QNBObjRT& runtime = context.GetObjRT();
  OBVal result;
  runtime.MakeArray(result);
  CDBServer* server = GetApplicationDBServer();
  CDBRecSet records;
  if (server == nullptr || server->Select(connection, query, records, keepQualifiedNames) <= 0) {
    call.SetValue(result);
    return;
  }
  struct SKeptField {
    int index;
    int type;
    OBVal name;
  };
  std::vector<SKeptField> fields;
  for (int i = 0; i < records.GetNumFields(); ++i) {
    CLunexString name(records.GetFieldName(i).GetString());
    if (name.empty()) continue;
    for (char& ch : name) {
      if (ch == '.') ch = '_';
    }
    fields.push_back({i, records.GetFieldType(i), OBVal(name)});
  }
  for (; !records.IsEof(); records.MoveNext()) {
    OBVal row;
    if (rowsAsArrays) {
      runtime.MakeArray(row);
    } else {
      runtime.MakePlainObject(row);
    }
    for (const SKeptField& field : fields) {
      OBVal value;
      switch (field.type) {
        case kFieldTypeNone:
          value = GetUndefined();
          break;
        case kFieldTypeBool:
        case kFieldTypeShort:
        case kFieldTypeLong:
          value = OBVal(records.GetInt(field.index));
          break;
        case kFieldTypeFloat:
        case kFieldTypeDouble:
          value = OBVal(records.GetDouble(field.index));
          break;
        default: {
          CLunexString text;
          // A field a row does not have gives the empty text.
          (void)records.GetVal(field.index, text);
          value = OBVal(text);
          break;
        }
      }
      if (rowsAsArrays) {
        // Fresh row and result tables take every value.
        (void)row.GetObject()->Append(value);
      } else {
        (void)row.GetObject()->Insert(field.name.ToKey(row.GetObject()), &value, 0);
      }
    }
    // Fresh row and result tables take every value.
    (void)result.GetObject()->Append(row);
  }
  call.SetValue(result);
}

// orbiskinit: the engine settings read again (the catalogue's start-up script has written them by
// now) and the context put on the runtime's default session.
void BuiltinOrbiskInit(QNBExecContext& context, TreeNode& /*call*/) {
  if (QNBExecuter* executer = QNBExecuter::GetInstance()) executer->Init();
  context.SetSessionPath("SN1");
}

// The parser's internal call for class and object declarations and instantiations: an
// instantiation (class node with its arguments, receiving variable) makes the instance; the
// parts of a declaration are run by the class machinery, not here.
void BuiltinScriptObject(QNBExecContext& context, TreeNode& call) {
  if (call.GetChildCount() != 2) return;
  static const int32_t dataKey = InternKey("script_obj_data");
  TreeNode* first = call.GetChild(1);
  if (first == nullptr || first->GetKey() == dataKey || first->GetKey() == InternKey("script_obj_body"))
    return;
  context.GetObjRT().NewInstance(call);
}

constexpr SBuiltinRow kBuiltinRows[] = {
    {"script_obj", false, 0, true, BuiltinScriptObject},
    {"getobjecttype", true, 1, true, BuiltinObjectType},
    {"objecttype", true, 1, true, BuiltinObjectType},
    {"getobjectid", true, 1, true, BuiltinObjectId},
    {"objectid", true, 1, true, BuiltinObjectId},
    {"getobjectfromid", true, 1, true, BuiltinObjectFromId},
    {"objectfromid", true, 1, true, BuiltinObjectFromId},
    {"copyobject", true, -1, true, BuiltinCopyObject},
    {"_set", false, 3, true, BuiltinObjectSet},
    {"objectset", false, 3, true, BuiltinObjectSet},
    {"_get", true, 2, true, BuiltinObjectGet},
    {"objectget", true, 2, true, BuiltinObjectGet},
    {"delete", false, 1, true, BuiltinDelete},
    {"objectswap", false, 3, true, BuiltinObjectSwap},
    {"objectmemberexist", true, 2, true, BuiltinObjectMemberExist},
    {"objectsize", true, 1, true, BuiltinObjectSize},
    {"objecterase", false, -1, true, BuiltinObjectErase},
    {"objectvalid", true, 1, true, BuiltinObjectValid},
    {"objectat", true, 2, true, BuiltinObjectAt},
    {"objectkeyat", true, 2, true, BuiltinObjectKeyAt},
    {"objectisarray", true, 1, true, BuiltinObjectIsArray},
    {"objectcleararray", false, 1, true, BuiltinObjectClearArray},
    {"objectreindexarray", false, 1, true, BuiltinObjectReindexArray},
    {"objectsplitstring", true, 3, true, BuiltinObjectSplitString},
    {"eval", true, 1, true, BuiltinEval},
    {"scripteval", true, 1, true, BuiltinEval},
    {"String.fromCharCode", true, -1, false, BuiltinFromCharCode},
    {"Object.fromJSON", true, 1, false, BuiltinFromJson},
    {"Object.fromStorage", true, 1, false, BuiltinFromStorage},
    {"Object.fromDatabase", true, -1, false, BuiltinFromDatabase},
    {"_global_thread", true, 0, true, BuiltinGlobal},
    {"_global", true, 0, true, BuiltinGlobal},
    {"_session", true, 0, true, BuiltinSession},
    {"enumfunctions", true, -1, true, BuiltinEnumFunctions},
    {"orbiskinit", true, -1, true, BuiltinOrbiskInit},
};

const CBuiltinTable g_objectBuiltins(kBuiltinRows);

}  // namespace

[[gnu::section(".text.startup")]] int LinkObjectBuiltins() {
  return static_cast<int>(g_objectBuiltins.Size());
}

}  // namespace QNB
