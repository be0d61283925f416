// QNBObjRT.cpp - the object model: plain objects, arrays, classes and their prototypes, literals
// and the global objects of a new context.
//
// A class value is an object whose `prototype` slot holds the class prototype; instances point
// at the prototype through their own `prototype` slot. Prototypes of the built-in classes are
// kept by the execution context (as pointers to the slots in the global table), so objects made
// here get them without a name lookup.
#include "script/engine/objects/QNBObjRT.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/store/QNStringtable.h"
#include "foundation/log/QNLogTrace.h"
#include "script/ScriptLimits.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/BoundClasses.h"
#include "script/engine/objects/ObjArrays.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

bool RuntimeIsNative() { return (QNB::GetLanguageMode() & QNB::kModeNative) != 0; }

// The object runtime's text form for OBVal::GetString of objects.
void RuntimeWriteObjectText(QNBExecContext& context, const OBVal& object, CLunexString& out) {
  out.clear();
  context.GetObjRT().ToText(out, object);
}

// Sets the table's prototype slot to a copy of the prototype value (sharing its table). The
// special slot keeps a copy of what it is given, so the value is lent, not handed over on the heap.
void RuntimeSetPrototype(Symt& table, const OBVal* prototype) {
  if (prototype == nullptr || !prototype->IsObject()) return;
  OBVal copy(*prototype);
  table.Insert(QNB::ObjRTKeys().prototype, &copy, 0);
}

}  // namespace

namespace QNB {

void CObjectRuntimeDelete::operator()(QNBObjRT* runtime) const noexcept { delete runtime; }

ObjectRuntimePtr MakeObjectRuntime(QNBExecContext& context) {
  return ObjectRuntimePtr(new QNBObjRT(context));
}

void InitObjectGlobals(QNBObjRT& runtime, OBVal& global) { runtime.InitGlobals(global); }

void NewRuntimeObject(QNBObjRT& runtime, OBVal& target, int32_t classKey, TreeNode* argumentList) {
  (void)runtime.NewObject(target, classKey, argumentList);
}

void PrepareClassPrototype(QNBObjRT& runtime, int32_t classKey, OBVal& classValue) {
  // The prototype is found again by name; the pointer is not needed here.
  (void)runtime.ClassPrototype(classKey, classValue, false);
}

}  // namespace QNB

QNBObjRT::QNBObjRT(QNBExecContext& context) : m_context(context) {
  static const bool installed = [] {
    QNB::SetObjectTextWriter(RuntimeWriteObjectText);
    SymtHooks hooks = GetSymtHooks();
    hooks.destroyBinding = &QNB::DestroyTableBinding;
    hooks.publishPending = &QNB::PublishPendingClasses;
    SetSymtHooks(hooks);
    return true;
  }();
  (void)installed;
}

QNBObjRT::~QNBObjRT() = default;

// ---- Plain objects and arrays ------------------------------------------------------------------

void QNBObjRT::MakePlainObject(OBVal& target) {
  Symt* table = target.MakeObject(QNB::ObjRTKeys().objectClass);
  if (!RuntimeIsNative()) RuntimeSetPrototype(*table, m_context.GetPrototype(QNB::kProtoObject));
}

void QNBObjRT::MakeArray(OBVal& target) {
  Symt* table = target.MakeObject(QNB::ObjRTKeys().arrayClass);
  if (!RuntimeIsNative()) RuntimeSetPrototype(*table, m_context.GetPrototype(QNB::kProtoArray));
}

bool QNBObjRT::ApplyClassByName(OBVal& object, const CLunexString& className) {
  if (!object.IsObject() || className.empty()) return false;
  Symt* global = m_context.GetGlobalTable();
  if (global == nullptr) return false;
  const int32_t classKey = QNB::InternKey(className.c_str(), static_cast<int>(className.size()));
  OBVal* classValue = global->FindOwn(classKey, 0);
  if (classValue == nullptr || !classValue->IsObject()) return false;
  OBVal* prototype = ClassPrototype(classKey, *classValue, true);
  if (prototype == nullptr) return false;
  object.SetClassKey(classKey);
  RuntimeSetPrototype(*object.GetObject(), prototype);
  return true;
}

// ---- Classes -----------------------------------------------------------------------------------

QNB::OBVal* QNBObjRT::DefineClass(Symt* scope, int32_t classKey, OBVal* source, bool copy,
                                  const OBVal* parent) {
  if (scope == nullptr) scope = m_context.GetGlobalTable();
  if (scope == nullptr) return nullptr;
  OBVal classValue;
  classValue.MakeObject(classKey);
  OBVal* stored = scope->InsertMoved(classKey, classValue);
  if (stored == nullptr) return nullptr;
  OBVal* prototype = ClassPrototype(classKey, *stored, true);
  if (prototype == nullptr) return nullptr;
  Symt* prototypeTable = prototype->GetObject();
  // Copied straight into the new members, flag bits included, as a heap clone taken over would
  // leave them.
  if (copy && source != nullptr && source->IsObject()) prototypeTable->InsertClonesOf(*source->GetObject());
  if (!copy && source != nullptr && source->IsObject()) RuntimeSetPrototype(*prototypeTable, source);
  if (parent != nullptr && parent->IsObject()) {
    OBVal parentCopy(*parent);
    prototypeTable->Insert(QNB::ObjRTKeys().parent, &parentCopy, 0);
  }
  prototypeTable->SetFlags(kFlagPrototype);
  return prototype;
}

QNB::OBVal* QNBObjRT::DefineErrorClass(int32_t classKey) {
  Symt* global = m_context.GetGlobalTable();
  // A kind of error published as a bound class keeps its class value (its constructor fills
  // the message); only its prototype is linked to Error's.
  OBVal* published = global != nullptr ? global->FindOwn(classKey, Symt::kOwnOnly) : nullptr;
  OBVal* prototype =
      published != nullptr && published->TestObjectFlags(kFlagBound) ? published->GetPrototype() : nullptr;
  if (prototype == nullptr) prototype = DefineClass(nullptr, classKey, nullptr, false, nullptr);
  if (prototype == nullptr || global == nullptr) return prototype;
  OBVal* errorClass = global->FindMember(QNB::ObjRTKeys().errorClass);
  if (errorClass != nullptr && errorClass->IsObject()) {
    RuntimeSetPrototype(*prototype->GetObject(), errorClass->GetObject()->GetPrototype());
  }
  return prototype;
}

QNB::OBVal* QNBObjRT::ClassPrototype(int32_t classKey, OBVal& classValue, bool /*initialise*/) {
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  if (!classValue.IsObject()) {
    QNBExecContext::RaiseError(m_context, "expression failure near: " + QNB::KeyName(classKey),
                               keys.errorClass, false);
    return nullptr;
  }
  Symt* classTable = classValue.GetObject();
  if (classTable->GetKind() == Symt::kKindStatic) {
    OBVal fresh;
    fresh.MakeObject(classKey);
    // Moved, so that the declaration below runs with the slot as the prototype's only holder.
    OBVal* prototype = classTable->InsertMoved(keys.prototype, fresh);
    if (prototype != nullptr) RunClassDeclaration(*static_cast<QNB::StaticSymt*>(classTable), *prototype);
    return prototype;
  }
  if (OBVal* existing = classTable->GetPrototype()) return existing;
  OBVal fresh;
  Symt* prototypeTable = fresh.MakeObject(classKey);
  if (classValue.HasFunction()) {
    OBVal constructor(classValue);
    prototypeTable->Insert(keys.constructor, &constructor, 0);
    if (!RuntimeIsNative()) RuntimeSetPrototype(*prototypeTable, m_context.GetPrototype(QNB::kProtoFunction));
  } else if (!RuntimeIsNative()) {
    RuntimeSetPrototype(*prototypeTable, m_context.GetPrototype(QNB::kProtoObject));
  }
  return classTable->Insert(keys.prototype, &fresh, 0);
}

// ---- Global objects ----------------------------------------------------------------------------

namespace {

// The kinds of error whose prototypes follow Error's.
const std::array<int32_t, 6>& RuntimeErrorClassKeys() {
  static const std::array<int32_t, 6> classKeys = [] {
    static constexpr std::string_view kNames[] = {"EvalError",   "RangeError", "ReferenceError",
                                                  "SyntaxError", "TypeError",  "URIError"};
    std::array<int32_t, 6> keys{};
    static_assert(std::size(kNames) == keys.size());
    QNStringtable::Instance().GetKeys(kNames, keys.size(), keys.data(), true);
    return keys;
  }();
  return classKeys;
}

// One registered value method of the root object and its name's key.
struct SRootMethod {
  OrbiskValueFn* method;
  int32_t key;
};

// The root object's methods: the registered value methods with their names interned, of two
// registrations of one name only the first. Made on the process's first run and again whenever
// the registrations changed since (a registration ends with its object, and another may take its
// place at the same address: the names are compared too), so that a run interns no name. Runs
// on several threads share it: each takes the list that was current when it began.
std::shared_ptr<const std::vector<SRootMethod>> RootMethods() {
  // Never destroyed: a run late in the process's exit may still ask for it.
  struct SRootMethodCache {
    std::mutex lock;
    std::vector<std::pair<OrbiskValueFn*, CLunexString>> noted;
    std::shared_ptr<const std::vector<SRootMethod>> methods;
  };
  static SRootMethodCache* const cache = new SRootMethodCache();
  const std::lock_guard<std::mutex> hold(cache->lock);
  std::vector<std::pair<OrbiskValueFn*, CLunexString>>& noted = cache->noted;
  std::shared_ptr<const std::vector<SRootMethod>>& methods = cache->methods;
  const std::vector<OrbiskValueFn*>& registered = GetValueFunctionList();
  const bool unchanged =
      methods != nullptr && std::equal(registered.begin(), registered.end(), noted.begin(), noted.end(),
                                       [](OrbiskValueFn* method, const auto& entry) {
                                         return method == entry.first && method->GetName() == entry.second;
                                       });
  if (unchanged) return methods;
  noted.clear();
  // The names interned in list order under one hold of the key table's lock.
  std::vector<std::string_view> names;
  names.reserve(registered.size());
  for (OrbiskValueFn* method : registered) {
    const CLunexString& name = method->GetName();
    noted.emplace_back(method, name);
    names.emplace_back(name.data(), name.size());
  }
  std::vector<int32_t> keys(names.size());
  QNStringtable::Instance().GetKeys(names.data(), names.size(), keys.data(), true);
  auto fresh = std::make_shared<std::vector<SRootMethod>>();
  fresh->reserve(registered.size());
  for (size_t i = 0; i < registered.size(); ++i) fresh->push_back({registered[i], keys[i]});
  // In key order, so that each run's root object is filled by appending (its members are the
  // same in any order); the stable sort keeps a name's registrations in list order, so that the
  // first of them stays.
  std::stable_sort(fresh->begin(), fresh->end(),
                   [](const SRootMethod& a, const SRootMethod& b) { return a.key < b.key; });
  fresh->erase(std::unique(fresh->begin(), fresh->end(),
                           [](const SRootMethod& a, const SRootMethod& b) { return a.key == b.key; }),
               fresh->end());
  methods = std::move(fresh);
  return methods;
}

}  // namespace

void QNBObjRT::InitGlobals(OBVal& global) {
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  Symt* globalTable = global.GetObject();
  if (globalTable == nullptr) return;
  {
    OBVal self(global);
    globalTable->Insert(keys.script, &self, 0);
    globalTable->Insert(keys.global, &self, 0);
  }
  {
    OBVal math;
    Symt* mathTable = math.MakeObject(keys.objectClass);
    static constexpr struct {
      const char* name;
      double value;
    } kMathConstants[] = {
        {"PI", 3.141592653589793},       {"E", 2.718281828459045},      {"LN10", 2.302585092994046},
        {"LN2", 0.6931471805599453},     {"LOG2E", 1.4426950408889634}, {"LOG10E", 0.4342944819032518},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    constexpr size_t kMathConstantCount = sizeof(kMathConstants) / sizeof(kMathConstants[0]);
    // Interned once per process, in the order every run used to intern them.
    static const std::array<int32_t, kMathConstantCount> kMathKeys = [] {
      std::array<std::string_view, kMathConstantCount> names{};
      for (size_t i = 0; i < kMathConstantCount; ++i) names[i] = kMathConstants[i].name;
      std::array<int32_t, kMathConstantCount> keys{};
      QNStringtable::Instance().GetKeys(names.data(), kMathConstantCount, keys.data(), true);
      return keys;
    }();
    for (size_t i = 0; i < kMathConstantCount; ++i) {
      OBVal value(kMathConstants[i].value);
      mathTable->InsertMoved(kMathKeys[i], value);
    }
    globalTable->InsertMoved(keys.math, math);
  }
  // The root object holds one function value per registered value method; of two registrations
  // of one name the first stays, as in the executer's table.
  auto* root = new OBVal();
  Symt* rootTable = root->MakeObject(keys.rootObject);
  const std::shared_ptr<const std::vector<SRootMethod>> rootMethods = RootMethods();
  for (const SRootMethod& entry : *rootMethods) {
    OBVal function(static_cast<QNB::IFunction*>(new QNB::OBValFunction(entry.method)));
    rootTable->InsertMoved(entry.key, function);
  }
  if (OBVal* previous = m_context.GetPrototype(QNB::kProtoValueRoot)) delete previous;
  m_context.SetPrototype(QNB::kProtoValueRoot, root);

  OBVal* objectPrototype = DefineClass(globalTable, keys.objectClass, nullptr, false, nullptr);
  m_context.SetPrototype(QNB::kProtoObject, objectPrototype);
  OBVal* arrayPrototype = DefineClass(globalTable, keys.arrayClass, root, true, nullptr);
  if (arrayPrototype != nullptr) RuntimeSetPrototype(*arrayPrototype->GetObject(), objectPrototype);
  m_context.SetPrototype(QNB::kProtoArray, arrayPrototype);
  m_context.SetPrototype(QNB::kProtoString, DefineClass(globalTable, keys.stringClass, nullptr, false, root));
  OBVal* numberPrototype = DefineClass(globalTable, keys.numberClass, nullptr, false, root);
  m_context.SetPrototype(QNB::kProtoNumber, numberPrototype);
  OBVal* functionPrototype = DefineClass(globalTable, keys.functionClass, root, true, nullptr);
  if (functionPrototype != nullptr) RuntimeSetPrototype(*functionPrototype->GetObject(), objectPrototype);
  m_context.SetPrototype(QNB::kProtoFunction, functionPrototype);
  if (numberPrototype != nullptr) {
    // The engine's documented limits, kept as they are (not the extremes of a double).
    OBVal maxValue(1.7e308);
    OBVal minValue(5.882352941176471e-308);
    numberPrototype->GetObject()->InsertMoved(keys.maxValue, maxValue);
    numberPrototype->GetObject()->InsertMoved(keys.minValue, minValue);
  }
  // The registered classes (Error among them), each under its namespace: noted, and made where
  // the run first uses or lists them. A kind of error still pending is linked once it is made.
  QNB::PublishBoundClasses(*this, global);
  for (const int32_t classKey : RuntimeErrorClassKeys()) {
    if (!QNB::IsPendingBoundClass(*globalTable, classKey)) DefineErrorClass(classKey);
  }
}

void QNBObjRT::LinkPublishedClass(int32_t classKey) {
  for (const int32_t errorKey : RuntimeErrorClassKeys()) {
    if (errorKey == classKey) (void)DefineErrorClass(classKey);
  }
}

// ---- Literals ------------------------------------------------------------------------------------

void QNBObjRT::MakeObjectLiteral(TreeNode& literalNode) {
  OBVal object;
  MakePlainObject(object);
  for (TreeNode* member : literalNode.GetChildren()) {
    OBVal value = TreeNode::EvalMove(member->GetChild(1), &m_context);
    AddLiteralMember(object, member->GetKey(), value);
  }
  literalNode.SetValuePointer(new OBVal(std::move(object)));
}

void QNBObjRT::AddLiteralMember(OBVal& object, int32_t key, OBVal& value) {
  if (key == QNB::ObjRTKeys().storedObjectType) {
    // An unknown class leaves the plain object.
    (void)ApplyClassByName(object, value.GetString(&m_context));
    return;
  }
  (void)object.GetObject()->InsertMoved(QNB::FunctionStoreKey(key, value), value);
}

void QNBObjRT::MakeArrayLiteral(TreeNode& literalNode) {
  // Unlike the other arrays of native mode, a literal always gets the Array prototype, so
  // methods a script adds to Array.prototype reach it.
  OBVal array;
  Symt* table = array.MakeObject(QNB::ObjRTKeys().arrayClass);
  RuntimeSetPrototype(*table, m_context.GetPrototype(QNB::kProtoArray));
  int32_t index = 0;
  for (TreeNode* element : literalNode.GetChildren()) {
    OBVal value = TreeNode::EvalMove(element, &m_context);
    (void)table->InsertMoved(index++, value);
  }
  literalNode.SetValuePointer(new OBVal(std::move(array)));
}

OBVal& QNBObjRT::NewObject(OBVal& target, int32_t classKey, TreeNode* argumentList) {
  Symt* table = target.MakeObject(classKey);
  Symt* global = m_context.GetGlobalTable();
  OBVal* classValue = global != nullptr ? global->FindOwn(classKey, 0) : nullptr;
  OBVal* prototype = nullptr;
  if (classValue != nullptr && classValue->IsObject())
    prototype = ClassPrototype(classKey, *classValue, true);
  if (!RuntimeIsNative()) RuntimeSetPrototype(*table, prototype);
  // A bound class fills the object or binds a program object to it (error objects get their
  // message so); a refused binding leaves a plain object of the class.
  if (QNB::IsBoundClassKey(classKey)) (void)QNB::BindObjectTable(m_context, classKey, argumentList, target);
  return target;
}

OBVal QNBObjRT::NewBoundObject(int32_t classKey, void* native) {
  OBVal object;
  Symt* table = object.MakeObject(classKey);
  Symt* global = m_context.GetGlobalTable();
  OBVal* classValue = global != nullptr ? global->FindOwn(classKey, 0) : nullptr;
  if (!QNB::BindNativeObject(m_context, classKey, native, object)) {
    OBVal none;
    none.SetNull();
    return none;
  }
  if (!RuntimeIsNative() && classValue != nullptr && classValue->IsObject())
    RuntimeSetPrototype(*table, ClassPrototype(classKey, *classValue, true));
  return object;
}

void QNBObjRT::RunConstructor(OBVal& instance, const OBVal* prototype, TreeNode* argumentList) {
  const OBVal* bound = prototype;
  for (int steps = 0; bound != nullptr && bound->IsObject() && !bound->TestObjectFlags(kFlagBound); ++steps) {
    if (steps >= QNB::kMaxPrototypeChain) return;
    bound = bound->GetObject()->GetPrototype();
  }
  if (bound == nullptr || !bound->IsObject() || !instance.IsObject()) return;
  const int32_t boundKey = bound->GetClassKey();
  if (!QNB::IsBoundClassKey(boundKey)) return;
  auto* host = new OBVal();
  host->MakeObject(boundKey);
  switch (QNB::BindObjectTable(m_context, boundKey, argumentList, *host)) {
    case QNB::EBindOutcome::kKept:
      // Lookups reach the program object's methods through the _parent fallback.
      instance.GetObject()->Insert(QNB::ObjRTKeys().parent, host, Symt::kTakeOver);
      return;
    case QNB::EBindOutcome::kDropped:
      // A class that only fills its object (Error, Array, Object) fills the instance itself.
      instance.GetObject()->CopyMasked(*host->GetObject(), 0);
      break;
    case QNB::EBindOutcome::kRefused:
      break;
  }
  delete host;
}

// ---- Class declarations --------------------------------------------------------------------------

namespace {

// The parts of a declaration node: the data block, the parent list and the function marker.
struct SRuntimeDeclarationParts {
  TreeNode* dataBlock = nullptr;
  TreeNode* parents = nullptr;
  TreeNode* functions = nullptr;
};

SRuntimeDeclarationParts RuntimeDeclarationParts(TreeNode* declaration) {
  SRuntimeDeclarationParts parts;
  if (declaration == nullptr) return parts;
  // The static object node holds the declaration call as its only child.
  if (declaration->GetChildCount() == 1) declaration = declaration->GetChild(1);
  if (declaration == nullptr || declaration->GetChildCount() < 3) return parts;
  TreeNode* dataPart = declaration->GetChild(2);
  TreeNode* functionPart = declaration->GetChild(3);
  parts.dataBlock = dataPart->GetChild(1);
  parts.parents = dataPart->GetChild(2);
  parts.functions = functionPart->GetChild(1);
  return parts;
}

}  // namespace

void QNBObjRT::RunClassDeclaration(Symt& classTable, OBVal& prototype) {
  if (classTable.GetKind() != Symt::kKindStatic || !prototype.IsObject()) return;
  // Ending a declaration cycle in its middle would leave the outer declarations holding
  // prototypes that the inner uses of the same classes have already replaced: a stack overflow.
  if (m_declarationDepth >= QNB::kMaxDeclarationDepth) throw QNB::GuardFault{QNB::EGuardFault::StackOverflow};
  // Script errors leave through exceptions; the depth and the scope are restored on the way.
  struct SDepthHold {
    int& depth;
    explicit SDepthHold(int& d) : depth(d) { ++depth; }
    ~SDepthHold() { --depth; }
  } depthHold(m_declarationDepth);
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  const SRuntimeDeclarationParts parts =
      RuntimeDeclarationParts(static_cast<QNB::StaticSymt&>(classTable).GetDeclaration());
  Symt* prototypeTable = prototype.GetObject();
  const bool native = RuntimeIsNative();
  const int baseCount = parts.parents != nullptr ? parts.parents->GetChildCount() : 0;
  const bool singleChain = !native && baseCount == 1;
  Symt* scope = m_context.GetScopeTable();
  for (int i = 1; i <= baseCount; ++i) {
    const int32_t baseKey = parts.parents->GetChild(i)->GetKey();
    if (baseKey == prototypeTable->GetClassKey() || scope == nullptr) continue;
    OBVal* baseValue = scope->Lookup(baseKey, 0, &m_context);
    if (baseValue == nullptr || !baseValue->IsObject()) continue;
    if (!singleChain) {
      // The base's members become members of this prototype.
      RunClassDeclaration(*baseValue->GetObject(), prototype);
    }
    OBVal* basePrototype = ClassPrototype(baseKey, *baseValue, true);
    if (basePrototype == nullptr) continue;
    if (basePrototype->TestObjectFlags(kFlagBound) || singleChain)
      RuntimeSetPrototype(*prototypeTable, basePrototype);
    prototypeTable->SetFlags(basePrototype->GetObject()->GetFlags() & kInheritedFlags);
  }
  if (parts.dataBlock != nullptr) {
    m_context.PushScope(new OBVal(prototype));
    struct SScopeHold {
      QNBExecContext& context;
      ~SScopeHold() { delete context.PopScope(); }
    } scopeHold{m_context};
    parts.dataBlock->Evaluate(&m_context);
  }
  if (parts.functions != nullptr) {
    for (TreeNode* entry : parts.functions->GetChildren()) {
      TreeNode* nameNode = entry->GetChild(1);
      if (nameNode == nullptr) continue;
      const uint32_t flags = nameNode->GetFlags();
      const bool getter = (flags & TreeNode::kFlagGetter) != 0;
      const bool setter = (flags & TreeNode::kFlagSetter) != 0;
      auto* method = new QNB::ObjectFunction(nameNode, 0);
      OBVal function(static_cast<QNB::IFunction*>(method));
      const int32_t nameKey = nameNode->GetKey();
      const int32_t key = (getter || setter) ? nameKey + 16 * method->GetArgCount()
                                             : QNB::FunctionStoreKey(nameKey, function);
      if (getter || setter || nameKey == keys.metaGet || nameKey == keys.metaSet) {
        prototypeTable->SetFlags(kFlagMeta | (getter ? kFlagGetters : 0) | (setter ? kFlagSetters : 0));
      }
      if ((flags & TreeNode::kFlagStaticMember) != 0) prototypeTable->SetFlags(kFlagStaticMembers);
      // The declaration flags (getter, setter, static) travel in the stored value's type word.
      if (OBVal* stored = prototypeTable->Insert(key, new OBVal(std::move(function)), Symt::kTakeOver)) {
        stored->AddTypeFlags(flags & OBVal::kFlagMask);
      }
    }
  }
  if (prototypeTable->TestFlags(kFlagStaticMembers)) {
    classTable.CopyMasked(*prototypeTable, kFlagStaticMembers);
    prototypeTable->RemoveMarked();
  }
}

// ---- Built-in key table --------------------------------------------------------------------------

namespace {

// The names the parser and evaluator use as key constants, in the order they are interned.
// "false" and "true" stand twice; the second interning returns the same id.
constexpr const char* kRuntimeBuiltinKeyNames[] = {
    "add",
    "alert",
    "AlienObject",
    "and",
    "apply",
    "arguments",
    "Array",
    "=",
    "begin",
    "[&]",
    "[<<]",
    "[~]",
    "[|]",
    "[>>]",
    "[>>>]",
    "[^]",
    "block",
    "Boolean",
    "false",
    "true",
    "breakpoint",
    "break",
    "callee",
    "call",
    "case",
    "catch",
    "closure_object",
    "==",
    ">=",
    ">",
    "<=",
    "<",
    "!=",
    "constructor",
    "const",
    "continue",
    "Date",
    "debug",
    "default",
    "delete",
    "div",
    "do",
    "__DUMMY_SCRIPT__",
    "orbiskversion",
    "echoBuffer",
    "echo",
    "else",
    "end",
    "Error",
    "EvalError",
    "false",
    "finally",
    "Function",
    "for",
    "functionexec",
    "function",
    "_global",
    "===",
    "if",
    "index",
    "Infinity",
    "instanceof",
    "in",
    "JSONArray",
    "JSONObject",
    "lastIndex",
    "length",
    "lengthUtf8",
    "let",
    "&&",
    "!",
    "||",
    "main",
    "Math",
    "meta get",
    "meta set",
    "mod",
    "mul",
    "NaN",
    "new",
    "no this",
    "!==",
    "not",
    "null",
    "Number",
    "Object",
    "or",
    "parent_call",
    "_parent",
    "PostVars",
    "print",
    "program",
    "prototype",
    "RangeError",
    "ReferenceError",
    "RegExp",
    "return",
    "root_list",
    "root_object",
    "script_obj_bind",
    "script_obj_body",
    "script_obj_data",
    "script_obj_destr",
    "script_obj_fn",
    "script_obj",
    "scriptexec",
    "_script",
    "startProfiling",
    "static_object",
    "step",
    "stoConcat",
    "stoIndex",
    "__stored_object_protoype",
    "__stored_object_type",
    "PLAIN_ARRAY_ITEM_VALUE",
    "stopProfiling",
    "Storage",
    "String",
    "sub",
    "switch",
    "SyntaxError",
    "TechVal",
    "this",
    "throw",
    "__TEMP_PARAM__",
    "__TEMP_SCRIPT_SAFE__",
    "__TEMP_SCRIPT__",
    "toJSON",
    "toStorage",
    "to",
    "toString",
    "true",
    "try",
    "TypeError",
    "typeof",
    "undefined",
    "URIError",
    "var",
    "while",
};
static_assert(sizeof(kRuntimeBuiltinKeyNames) / sizeof(kRuntimeBuiltinKeyNames[0]) == 139);

// The wrapped sum of the key ids of the table under the key-name table's hash; a different sum
// means the hash or the table changed and the parser's key constants no longer match.
constexpr uint32_t kRuntimeKeyTableChecksum = 4240086337u;

}  // namespace

uint32_t QNBObjRT::KeyTableChecksum() {
  uint32_t sum = 0;
  // One hold of the key table's lock for all the names, interned in the table's order.
  QNStringtable::CInternRun keys(QNStringtable::Instance());
  for (const char* name : kRuntimeBuiltinKeyNames) sum += static_cast<uint32_t>(keys.GetKey(name));
  return sum;
}

void QNBObjRT::CheckKeyTable() {
  QNB::EnsureClassRegistry();
  static const bool checked = [] {
    if (KeyTableChecksum() != kRuntimeKeyTableChecksum) {
      QNLogTrace::GetInstance().GetStream() << "[ORBISK: "
                                            << "String key checksum error!]\n";
    }
    return true;
  }();
  (void)checked;
}
