// ObjMembers.cpp - member paths (a.b.c, a[i].b), members of computed objects and member calls.
//
// A path is a chain of segment nodes: an identifier segment's next segment is its first child,
// an index segment (key "index") holds its expression as first child and the next segment as
// second. Reading never raises an error: a missing member reads as undefined. Getters, setters
// and the catch-all handlers "meta get" / "meta set" run only for accesses from outside the
// object, so an object's own methods reach its members directly.
#include "script/engine/objects/QNBObjRT.h"

#include <memory>

#include "catalogue/store/QNSKeyList.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/objects/BoundClasses.h"
#include "script/engine/objects/ObjArrays.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

using QNB::OBVal;

namespace {

int32_t MembersIndexKey() {
  static const int32_t key = QNB::InternKey("index");
  return key;
}

// The key is asked first: a name segment, whose key is almost never "index", is answered
// without the evaluator's kind.
bool MembersIsIndexSegment(const TreeNode& segment) {
  return segment.GetKey() == MembersIndexKey() && segment.GetEvaluatorMember() == QNB::NodeKind::Node_IdList;
}

// The member FindOwn(key, 0) finds (own, then the prototype's and the _parent's chains), its
// own member looked up first without the calls.
OBVal* MembersFind(Symt& table, int32_t key) {
  if (OBVal* own = table.FindOwnMemberFirst(key)) return own;
  return table.FindOwn(key, 0);
}

// Whether the key of a segment is found without running script: a name, or an index that is
// a constant or a plain name, while no enter hook but the context's runs as it is read (the
// debugger's may stop there and let its client change the path).
bool MembersKeyRunsNoScript(const TreeNode& segment, bool isIndex) {
  if (!isIndex) return true;
  const TreeNode* index = segment.GetChild(1);
  const QNB::NodeEnterHook hook = QNB::g_treeEnterHook;
  if (index == nullptr || index->GetChildCount() != 0 || (hook != nullptr && hook != &QNB::ContextEnterHook))
    return false;
  const uint8_t code = index->GetKindCode();
  return code == QNB::kKindCodeConstant || code == QNB::kKindCodeIdentifier;
}

TreeNode* MembersNextSegment(const TreeNode& segment, bool isIndex) {
  return isIndex ? segment.GetChild(2) : segment.GetChild(1);
}

TreeNode* MembersNextSegment(const TreeNode& segment) {
  return MembersNextSegment(segment, MembersIsIndexSegment(segment));
}

// The key a segment names within table: an identifier its key, an index its expression's
// value turned into a member key. isIndex tells which the segment is (MembersIsIndexSegment).
int32_t MembersSegmentKey(TreeNode& segment, bool isIndex, const Symt* table, QNBExecContext& context) {
  if (!isIndex) return segment.GetKey();
  const OBVal index = TreeNode::EvalTake(segment.GetChild(1), &context);
  return index.ToKey(table);
}

// The value of an index segment's expression: evaluated through its node, or as the reader
// gives it (the ordinal-th index segment of the path, counted from 0).
OBVal MembersIndexValue(TreeNode& segment, QNBExecContext& context, const QNBObjRT::SPathIndexReader* reader,
                        int& ordinal) {
  if (reader == nullptr) return TreeNode::EvalTake(segment.GetChild(1), &context);
  return reader->read(reader->state, context, segment, ordinal++);
}

// The member key of a computed store part: numbers as ToKey gives them, texts of decimal
// digits that fit 32 bits as that index (there is no table to ask whether it is an array).
int32_t MembersIndexTextKey(const OBVal& index) {
  if (index.IsString()) {
    const CLunexString& text = index.GetString();
    long long number = 0;
    bool digits = !text.empty() && text.size() <= 10;
    for (size_t i = 0; digits && i < text.size(); ++i) {
      const char c = text[i];
      digits = c >= '0' && c <= '9';
      number = number * 10 + (c - '0');
    }
    if (digits && number <= 0x7fffffffLL) return static_cast<int32_t>(number);
  }
  return index.ToKey(nullptr);
}

// Whether table is the object whose method is running in the current scope.
bool MembersIsScopeObject(QNBExecContext& context, const Symt* table) {
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return false;
  if (scope == table) return true;
  const OBVal* outer = scope->GetOuter();
  if (outer != nullptr && outer->GetObject() == table) return true;
  const OBVal* self = scope->FindMember(QNB::ObjRTKeys().thisKey);
  return self != nullptr && self->GetObject() == table;
}

bool MembersIsFunctionWithFlag(const OBVal* value, uint32_t flag) {
  return value != nullptr && value->HasFunction() && (value->GetTypeWord() & flag) != 0;
}

// The text of an index expression as it was written, as far as the tree still tells it:
// names and literals come back, anything computed stands as "...".
void MembersAppendIndexText(CLunexString& out, const TreeNode* expression) {
  if (expression == nullptr) {
    out += "...";
    return;
  }
  if (const auto* literal = dynamic_cast<const Node_ConstValue*>(expression)) {
    const OBVal constant(literal->GetConstant());  // GetString may convert in place
    if (constant.IsString()) out += '"';
    out += constant.GetString();
    if (constant.IsString()) out += '"';
    return;
  }
  if (expression->GetKindCode() == QNB::kKindCodeIdentifier && expression->GetChildCount() == 0) {
    out += expression->KeyName();
    return;
  }
  out += "...";
}

// A path written back as source: a.b[i].c.
CLunexString MembersPathText(const TreeNode& pathNode) {
  CLunexString text = pathNode.KeyName();
  for (const TreeNode* segment = MembersNextSegment(pathNode); segment != nullptr;
       segment = MembersNextSegment(*segment)) {
    if (MembersIsIndexSegment(*segment)) {
      text += '[';
      MembersAppendIndexText(text, segment->GetChild(1));
      text += ']';
    } else {
      text += '.';
      text += segment->KeyName();
    }
  }
  return text;
}

// Keeps a scope pushed for the lifetime of the holder (script errors unwind through it).
class CMembersScopeHold {
public:
  CMembersScopeHold(QNBExecContext& context, OBVal* scope) : m_context(context) {
    m_context.PushScope(scope);
  }
  ~CMembersScopeHold() { m_context.ReleaseScopeObject(m_context.PopScope()); }
  CMembersScopeHold(const CMembersScopeHold&) = delete;
  CMembersScopeHold& operator=(const CMembersScopeHold&) = delete;

private:
  QNBExecContext& m_context;
};

}  // namespace

bool QNBObjRT::IsIndexSegment(const TreeNode& segment) { return MembersIsIndexSegment(segment); }

QNB::OBVal* QNBObjRT::ComputedSlot() {
  if (m_computed == nullptr) m_computed = std::make_unique<OBVal>();
  return m_computed.get();
}

bool QNBObjRT::MetaRead(OBVal& object, int32_t key, OBVal* found, OBVal& result) {
  Symt* table = object.GetObject();
  if (table == nullptr || !table->TestFlags(kFlagMeta) || MembersIsScopeObject(m_context, table))
    return false;
  if (table->TestFlags(kFlagGetters) && MembersIsFunctionWithFlag(found, kFlagGetters)) {
    return QNBExecContext::CallFunctionValue(*found, m_context, result, &object);
  }
  OBVal* metaGet = table->FindOwn(QNB::ObjRTKeys().metaGet, 0);
  if (metaGet == nullptr || !metaGet->HasFunction()) return false;
  const OBVal name(QNB::KeyName(key));
  return QNBExecContext::CallFunctionValue(*metaGet, m_context, result, &object, &name);
}

bool QNBObjRT::MetaWrite(OBVal& object, int32_t key, const OBVal& value) {
  Symt* table = object.GetObject();
  if (table == nullptr || !table->TestFlags(kFlagMeta) || MembersIsScopeObject(m_context, table))
    return false;
  OBVal ignored;
  if (table->TestFlags(kFlagSetters)) {
    OBVal* setter = table->FindOwn(key + 16, 0);
    if (MembersIsFunctionWithFlag(setter, kFlagSetters)) {
      // The setter's errors are reported through the context; the assignment is done either way.
      (void)QNBExecContext::CallFunctionValue(*setter, m_context, ignored, &object, &value);
      return true;
    }
  }
  OBVal* metaSet = table->FindOwn(QNB::ObjRTKeys().metaSet, 0);
  if (metaSet == nullptr || !metaSet->HasFunction()) return false;
  const OBVal name(QNB::KeyName(key));
  // The handler's errors are reported through the context; the assignment is done either way.
  (void)QNBExecContext::CallFunctionValue(*metaSet, m_context, ignored, &object, &name, &value);
  return true;
}

QNB::OBVal* QNBObjRT::WriteMember(OBVal& object, int32_t key, const OBVal& value) {
  Symt* table = object.GetObject();
  if (table == nullptr) return nullptr;
  if (MetaWrite(object, key, value)) return nullptr;
  const int32_t storeKey = QNB::FunctionStoreKey(key, value);
  if (value.IsUndefined()) {
    if (!table->IsPureArray() || key < 0) {
      table->Erase(storeKey);
      return nullptr;
    }
  }
  OBVal copy(value);
  return table->Insert(storeKey, &copy, 0);
}

QNB::OBVal* QNBObjRT::AccessPath(TreeNode& pathNode, const OBVal* assigned, int /*flags*/) {
  Symt* scope = m_context.GetScopeTable();
  if (scope == nullptr) return nullptr;
  OBVal* current =
      scope->LookupCached(pathNode.GetKey(), Symt::kNoThisCreation, &m_context, pathNode.LookupCache());
  return WalkPath(pathNode, current, assigned, nullptr);
}

QNB::OBVal* QNBObjRT::AccessPathFrom(TreeNode& pathNode, OBVal* root, const OBVal* assigned,
                                     const SPathIndexReader& reader) {
  return WalkPath(pathNode, root, assigned, &reader);
}

QNB::OBVal* QNBObjRT::WalkPath(TreeNode& pathNode, OBVal* current, const OBVal* assigned,
                               const SPathIndexReader* reader) {
  int ordinal = 0;
  TreeNode* segment = MembersNextSegment(pathNode);
  // The table of the object walked, read once per link.
  Symt* table = current != nullptr ? current->GetObject() : nullptr;
  if (table == nullptr) {
    // A string with one index reads the byte there.
    if (current != nullptr && current->IsString() && assigned == nullptr && segment != nullptr &&
        MembersIsIndexSegment(*segment) && MembersNextSegment(*segment) == nullptr) {
      const OBVal index = MembersIndexValue(*segment, m_context, reader, ordinal);
      const long long position = index.ToInteger();
      const CLunexString& text = current->GetString();
      if (position >= 0 && position < static_cast<long long>(text.size())) {
        OBVal* slot = ComputedSlot();
        slot->SetString(text.data() + position, 1);
        return slot;
      }
    }
    UnknownBase(pathNode);
    return nullptr;
  }
  // The object walked: while no script can run, a slot of the table walked before it, which
  // holds it; from the first step that can run script on (an index expression other than a
  // constant or a name, a getter or meta handler, a write, which may free a replaced value and
  // run its destructor) a value of its own in holder, which keeps it alive whatever that
  // script does to the path behind it. A plain read of a chain (root.a.b.c) thus takes and
  // drops no reference at each link.
  const OBVal* walked = current;
  OBVal holder;
  const auto holdWalked = [&]() {
    if (walked != &holder) {
      holder = *walked;
      walked = &holder;
    }
  };
  if (assigned != nullptr) holdWalked();
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  while (segment != nullptr) {
    // Asked once per link: the kind of a segment is read through its evaluator.
    const bool isIndex = MembersIsIndexSegment(*segment);
    if (!MembersKeyRunsNoScript(*segment, isIndex) || table->TestFlags(kFlagMeta)) holdWalked();
    const int32_t key =
        isIndex ? MembersIndexValue(*segment, m_context, reader, ordinal).ToKey(table) : segment->GetKey();
    TreeNode* next = MembersNextSegment(*segment, isIndex);
    if (next == nullptr) {
      if (assigned != nullptr) return WriteMember(holder, key, *assigned);
      OBVal* found = MembersFind(*table, key);
      OBVal* computed = ComputedSlot();
      OBVal metaResult;
      // A table with handlers was taken into holder above; no other table reads through them.
      if (walked == &holder && MetaRead(holder, key, found, metaResult)) {
        *computed = std::move(metaResult);
        return computed;
      }
      // A table that only holder still keeps (the script that ran on the way dropped every
      // other reference to it) goes with holder when the walk returns: its member is handed
      // out as a copy, never as a slot of a freed table.
      if (walked == &holder && found != nullptr && table->GetRefCount() == 1) {
        *computed = *found;
        return computed;
      }
      return found;
    }
    OBVal* member = nullptr;
    if (key == keys.prototype && assigned != nullptr) {
      member = ClassPrototype(table->GetClassKey(), holder, true);
      if (member == nullptr) return nullptr;
      if (table->GetPrototype() == nullptr) table->Insert(keys.prototype, member, 0);
    } else {
      member = MembersFind(*table, key);
    }
    Symt* const memberTable = member != nullptr ? member->GetObject() : nullptr;
    if (memberTable == nullptr) {
      UnknownBase(pathNode);
      return nullptr;
    }
    if (walked == &holder) {
      holder = OBVal(*member);
    } else {
      walked = member;
    }
    table = memberTable;
    segment = next;
  }
  return current;
}

void QNBObjRT::UnknownBase(const TreeNode& pathNode) {
  if (!QNB::GetDumpUndefinedFlag()) return;
  QNBExecContext::RaiseError(m_context, "unknown object: " + MembersPathText(pathNode),
                             QNB::ObjRTKeys().errorClass, false);
}

QNSKeyList KeyListFromPath(TreeNode& pathNode, QNBObjRT& runtime, const QNSKeyList& baseKeys) {
  QNSKeyList keys(baseKeys);
  // A session variable keeps its dotted name ("*.A.B") as one identifier; it addresses the
  // store node of that path, as the store's own calls name it.
  const CLunexString& rootName = pathNode.KeyName();
  if (pathNode.GetKey() < 0 && rootName.find('.') != std::string::npos &&
      rootName.find('[') == std::string::npos) {
    keys.Append(QNSKeyList(rootName));
  } else {
    keys.Append(pathNode.GetKey());
  }
  for (TreeNode* segment = MembersNextSegment(pathNode); segment != nullptr;
       segment = MembersNextSegment(*segment)) {
    if (!MembersIsIndexSegment(*segment)) {
      keys.Append(segment->GetKey());
      continue;
    }
    const OBVal index = TreeNode::EvalTake(segment->GetChild(1), &runtime.GetContext());
    keys.Append(MembersIndexTextKey(index));
  }
  return keys;
}

QNB::OBVal* QNBObjRT::CallOnValue(const OBVal* value, TreeNode& memberNode, const OBVal* assigned,
                                  bool /*evaluate*/) {
  OBVal object = value != nullptr ? OBVal(*value) : TreeNode::EvalTake(memberNode.GetChild(1), &m_context);
  TreeNode* member = memberNode.GetChild(2);
  OBVal* computed = ComputedSlot();
  if (member == nullptr) {
    *computed = std::move(object);
    return computed;
  }
  // A plain name is read from or written into the value's own table.
  if (member->GetKindCode() == QNB::kKindCodeIdentifier && member->GetChildCount() == 0) {
    const int32_t key = member->GetKey();
    OBVal* found = object.IsObject() && assigned == nullptr ? object.GetObject()->FindOwn(key, 0) : nullptr;
    // "length" after a computed value (f().length) is the length method, as it is at the end
    // of a path, unless the object has a plain member of that name or reads through its
    // handlers.
    const bool lengthName = key == QNB::ObjRTKeys().length || key == QNB::ObjRTKeys().lengthUtf8;
    if (lengthName && assigned == nullptr && (found == nullptr || found->HasFunction()) &&
        !(object.IsObject() && object.GetObject()->TestFlags(kFlagMeta)) &&
        TryMemberFunction(object, *member, key, key, 0)) {
      *computed = member->HasResult() ? *member->GetResult() : QNB::GetUndefined();
      return computed;
    }
    if (!object.IsObject()) {
      *computed = QNB::GetUndefined();
      return assigned != nullptr ? nullptr : computed;
    }
    if (assigned != nullptr) return WriteMember(object, key, *assigned);
    OBVal metaResult;
    if (MetaRead(object, key, found, metaResult)) {
      *computed = std::move(metaResult);
    } else {
      *computed = found != nullptr ? *found : QNB::GetUndefined();
    }
    return computed;
  }
  // A method call on a value that is no object ("a,b".split(",")) finds the value method of
  // the value's kind directly: the call has no object of its own to be looked up by name.
  if (!object.IsObject() && member->GetEvaluatorMember() == QNB::NodeKind::Node_Call && assigned == nullptr) {
    TreeNode* objectNode = member->GetChild(2);
    if (objectNode != nullptr && objectNode->GetKey() == 0 && objectNode->GetChildCount() == 0 &&
        CallValueMethodOn(object, *member)) {
      *computed = member->HasResult() ? *member->GetResult() : QNB::GetUndefined();
      return computed;
    }
  }
  OBVal* scopeValue = m_context.NewScopeObject(0);
  Symt* scopeTable = scopeValue->GetObject();
  scopeTable->Insert(QNB::ObjRTKeys().thisKey, &object, 0);
  if (object.IsObject()) {
    scopeTable->SetOuter(&object);
  } else {
    scopeTable->Insert(QNB::ObjRTKeys().tempParam, &object, 0);
  }
  OBVal result;
  {
    CMembersScopeHold hold(m_context, scopeValue);
    if (member->GetKindCode() == QNB::kKindCodeIdentifier) {
      OBVal* found = AccessPath(*member, assigned, 0);
      if (assigned == nullptr && found != nullptr) result = *found;
    } else if (member->GetKindCode() == QNB::kKindCodeMember) {
      OBVal* found = CallOnValue(nullptr, *member, assigned, true);
      if (assigned == nullptr && found != nullptr) result = *found;
    } else {
      result = TreeNode::EvalTake(member, &m_context);
    }
    scopeTable->SetOuter(nullptr);
  }
  if (assigned != nullptr) return nullptr;
  *computed = std::move(result);
  return computed;
}

// ---- Member calls --------------------------------------------------------------------------------

bool QNBObjRT::CallValueMethodOn(OBVal& value, TreeNode& callNode) {
  TreeNode* nameNode = callNode.GetChild(1);
  if (nameNode == nullptr) return false;
  TreeNode* arguments = callNode.GetChildCount() >= 3 ? callNode.GetChild(callNode.GetChildCount()) : nullptr;
  const int count = arguments != nullptr ? arguments->GetChildCount() : 0;
  return RunValueMethod(value, callNode, nameNode->GetKey(), nameNode->GetKey(), count);
}

bool QNBObjRT::RunValueMethod(OBVal& value, TreeNode& callNode, int32_t nameKey, int32_t key, int count) {
  if ((QNB::GetLanguageMode() & QNB::kModeNative) != 0) {
    const auto findValueMethod = QNB::GetExecHooks().findValueMethod;
    OrbiskValueFn* method = findValueMethod != nullptr ? findValueMethod(nameKey, count) : nullptr;
    return method != nullptr && QNB::CheckArgsAndRun(callNode, *method, &value, m_context);
  }
  // The kind of the value selects the prototype; an object goes to the value root itself, whose
  // own members are the value methods.
  QNB::EPrototype which = QNB::kProtoValueRoot;
  int lookupFlags = 0;
  if (value.IsObject()) {
    lookupFlags = Symt::kOwnOnly;
  } else if (value.IsString()) {
    which = QNB::kProtoString;
  } else if (value.IsNumber()) {
    which = QNB::kProtoNumber;
  } else if (value.HasFunction()) {
    which = QNB::kProtoFunction;
  } else if (value.IsUndefined() || value.IsNull()) {
    return false;
  }
  OBVal* prototype = m_context.GetPrototype(which);
  if (prototype == nullptr || !prototype->IsObject()) return false;
  return InvokeFound(prototype->GetObject()->FindOwn(key, lookupFlags), value, callNode);
}

bool QNBObjRT::InvokeFound(OBVal* function, OBVal& object, TreeNode& callNode) {
  if (function == nullptr || !function->HasFunction()) return false;
  OBVal callable(*function);  // the call may replace the member it came from
  callable.GetFunction()->Invoke(&m_context, &callNode, &object);
  return true;
}

bool QNBObjRT::TryMemberFunction(OBVal& object, TreeNode& callNode, int32_t nameKey, int32_t key, int count) {
  // A function member of an object wins over the value method of the same name.
  Symt* table = object.GetObject();
  if (table != nullptr && InvokeFound(table->FindOwn(key, 0), object, callNode)) return true;
  return RunValueMethod(object, callNode, nameKey, key, count);
}

void QNBObjRT::CallMember() {
  if (m_callNode == nullptr || m_objectNode == nullptr || m_memberNode == nullptr) return;
  const int childCount = m_callNode->GetChildCount();
  if (childCount < 2 || childCount > 3) {
    QNBExecContext::RaiseError(m_context, "object not found (node size)", QNB::ObjRTKeys().errorClass, false);
    return;
  }
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  Symt* scope = m_context.GetScopeTable();
  OBVal* found =
      scope != nullptr ? scope->Lookup(m_objectNode->GetKey(), Symt::kNoThisCreation, &m_context) : nullptr;
  TreeNode* failedPart = m_objectNode;
  OBVal object;
  if (found != nullptr) object = *found;
  // Whether the whole path names an existing value: only then may its end be a value that is no
  // object, whose value method is called (o.name.length()).
  bool reached = found != nullptr;
  bool parentCall = false;
  TreeNode* segment = MembersNextSegment(*m_objectNode);
  for (; segment != nullptr && reached && object.IsObject(); segment = MembersNextSegment(*segment)) {
    failedPart = segment;
    const int32_t key =
        MembersSegmentKey(*segment, MembersIsIndexSegment(*segment), object.GetObject(), m_context);
    if (key == keys.parentCall) {
      parentCall = true;
      break;
    }
    OBVal* member = object.GetObject()->FindOwn(key, 0);
    reached = member != nullptr;
    if (reached) object = *member;
  }
  if (!reached || (!object.IsObject() && segment != nullptr)) {
    QNBExecContext::RaiseError(m_context, "unknown object: " + QNB::KeyName(failedPart->GetKey()),
                               keys.errorClass, false);
    return;
  }
  const int count = m_argumentsNode != nullptr ? m_argumentsNode->GetChildCount() : 0;
  const int32_t nameKey = m_memberNode->GetKey();
  if (parentCall) {
    // Class::method(args): the method as that class defines it, called on the current this.
    OBVal* self = scope != nullptr ? scope->Lookup(keys.thisKey, Symt::kNoThisCreation, &m_context) : nullptr;
    OBVal thisValue = self != nullptr ? *self : OBVal();
    OBVal* prototype = ClassPrototype(object.GetClassKey(), object, true);
    Symt* definer = prototype != nullptr ? prototype->GetObject() : nullptr;
    if (definer != nullptr &&
        (InvokeFound(definer->FindOwn(nameKey, 0), thisValue, *m_callNode) ||
         InvokeFound(definer->FindOwn(nameKey + 16 * count, 0), thisValue, *m_callNode))) {
      CopyCallResult();
      return;
    }
  } else {
    const int32_t key = QNB::CombineFunctionKey(nameKey, count);
    // A bound table also answers under the other key in native mode: a method or static
    // function registered for any number of arguments stands under the plain name key.
    const int32_t otherKey = key == nameKey ? nameKey + 16 * count : nameKey;
    const bool otherKeyToo = otherKey != key && (key == nameKey || object.TestObjectFlags(kFlagBound));
    // The object's own functions under either key come before the value methods: a bound
    // method kept under its counted key ("replace" of two arguments) would otherwise lose to
    // the value method of its name that the plain key finds first in the ECMA modes.
    Symt* table = object.GetObject();
    bool done =
        table != nullptr && (InvokeFound(table->FindOwn(key, 0), object, *m_callNode) ||
                             (otherKeyToo && InvokeFound(table->FindOwn(otherKey, 0), object, *m_callNode)));
    if (!done) done = RunValueMethod(object, *m_callNode, nameKey, key, count);
    if (!done && otherKeyToo) done = RunValueMethod(object, *m_callNode, nameKey, otherKey, count);
    if (!done && scope != nullptr) {
      // Global helpers called inside a method.
      for (const int32_t scopeKey : {key, key == nameKey ? nameKey + 16 * count : nameKey}) {
        if (InvokeFound(scope->Lookup(scopeKey, 0, &m_context), object, *m_callNode)) {
          done = true;
          break;
        }
      }
    }
    if (done) {
      CopyCallResult();
      return;
    }
  }
  CLunexString text = QNB::KeyName(m_objectNode->GetKey());
  text += '.';
  text += QNB::KeyName(nameKey);
  text += '(';
  text += ')';
  QNBExecContext::RaiseError(m_context, "unknown member function: " + text, keys.errorClass, false);
}

void QNBObjRT::CopyCallResult() {
  if (m_result != nullptr && m_callNode != nullptr && m_callNode->HasResult())
    *m_result = *m_callNode->GetResult();
}

// ---- Instances -----------------------------------------------------------------------------------

void QNBObjRT::NewInstance(TreeNode& newNode) {
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  TreeNode* classNode = newNode.GetChild(1);
  TreeNode* variable = newNode.GetChild(2);
  if (classNode == nullptr || newNode.GetChildCount() > 3) {
    QNBExecContext::RaiseError(m_context, "object not found (node size)", keys.errorClass, false);
    return;
  }
  int32_t classKey = classNode->GetKey();
  Symt* scope = m_context.GetScopeTable();
  OBVal classValue;
  if (variable != nullptr && variable->GetChildCount() > 0) {
    if (OBVal* found = AccessPath(*variable->GetChild(1), nullptr, 0)) classValue = *found;
    if (classValue.IsObject() && classValue.GetClassKey() != keys.staticObject)
      classKey = classValue.GetClassKey();
  } else if (scope != nullptr) {
    if (OBVal* found = scope->Lookup(classKey, 0, &m_context)) classValue = *found;
  }
  if (!classValue.IsObject()) {
    QNBExecContext::RaiseError(m_context, "unknown object: " + QNB::KeyName(classKey), keys.errorClass,
                               false);
    return;
  }
  OBVal instance;
  Symt* table = instance.MakeObject(classKey);
  Symt* classTable = classValue.GetObject();
  OBVal* prototype = ClassPrototype(classKey, classValue, true);
  if (prototype != nullptr && prototype->IsObject()) {
    Symt* prototypeTable = prototype->GetObject();
    if (classTable->GetKind() == Symt::kKindStatic) {
      if ((QNB::GetLanguageMode() & QNB::kModeNative) != 0) {
        table->CopyMasked(*prototypeTable, 0);
      } else {
        table->CopyMasked(*prototypeTable, kFlagInstanceMembers);
        table->SetFlags(prototypeTable->GetFlags() & kInheritedFlags);
      }
    }
    OBVal prototypeCopy(*prototype);
    table->Insert(keys.prototype, &prototypeCopy, 0);
  }
  TreeNode* arguments = classNode->GetChild(1);
  if (classTable->GetKind() == Symt::kKindStatic) {
    RunConstructor(instance, prototype, arguments);
  } else if (!classValue.HasFunction() && QNB::IsBoundClassKey(classKey)) {
    // A registered class binds the instance itself, with or without arguments; a refused
    // binding leaves a plain object of the class.
    (void)QNB::BindObjectTable(m_context, classKey, arguments, instance);
  } else {
    RunConstructor(instance, prototype, arguments);
  }
  if (classTable->GetKind() != Symt::kKindStatic && classValue.HasFunction()) {
    // A constructor function: called with the arguments (the class node's list) and the
    // instance as this.
    OBVal constructor(classValue);
    constructor.GetFunction()->Invoke(&m_context, classNode, &instance);
  }
  if (variable != nullptr && variable->GetKey() != keys.tempParam && variable->GetKey() != 0 &&
      scope != nullptr) {
    OBVal copy(instance);
    scope->Put(variable->GetKey(), &copy, 0, &m_context);
  }
  newNode.SetValuePointer(new OBVal(std::move(instance)));
}
