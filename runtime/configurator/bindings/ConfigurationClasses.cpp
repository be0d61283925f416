// ConfigurationClasses.cpp - the CCFGData, CCFGObject and Configuration script classes over the
// configurator objects of the script's session.
#include "configurator/bindings/ConfigurationClasses.h"

#include <strings.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CVariant.h"
#include "configurator/builders/CFGJSONBuilder.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/text/StoreKeys.h"
#include "script/bindings/CatalogueValue.h"
#include "script/bindings/Functors.h"
#include "script/bindings/QNBClassRegistry.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Every whole number up to it has a double of its own (2^53).
constexpr double kLargestExactNumber = 9007199254740992.0;

// Hands back the object behind a proxy and anything else as it came. Null passes through, since
// the cast of a null pointer gives null.
IQNObject* Unproxied(IQNObject* object) {
  if (auto* proxy = dynamic_cast<IQNObjProxy*>(object)) return proxy->GetTarget(true);
  return object;
}

IQNObject* StoreObjectAt(const CLunexString& path) { return CQNConfiguration::FindStoreObject(path); }

CLunexString SessionEntry(const CLunexString& session, const char* entry) {
  return CLunexString(JoinKey(CString(session.c_str()), CString(entry)).Str());
}

// The object's value at the path as an integer; fallback when there is none.
int ObjectInt(IQNObject* object, const CLunexString& path, int fallback) {
  CVariant value;
  if (object == nullptr || !object->GetValue(path, value, nullptr)) return fallback;
  return value.ToInt();
}

// The text of a member of a script object; "" when it has none.
CLunexString MemberText(Symt& object, const char* name) {
  // The search is limited to the object's own members, so nothing inherited can stand in for a
  // missing option.
  const OBVal* member = object.FindOwn(InternKey(name), Symt::kOwnOnly);
  return member != nullptr ? CLunexString(member->GetString()) : CLunexString();
}

// The range element a key names: an integer an index inside the range, a text the first element
// equal to it read in the type of the first element; null for anything else.
CVariant* RangeElementOfKey(CQNRange& range, const OBVal& key) {
  if (key.IsInteger()) {
    const int index = key.ToInt();
    return index >= 0 && index < range.GetSize() ? range.GetElement(index) : nullptr;
  }
  if (!key.IsString() || range.GetSize() == 0) return nullptr;
  CVariant wanted;
  // The text is read in the type of the elements so that values are compared and not spellings. A
  // text that cannot be read in that type matches nothing, and the search ends here.
  if (!wanted.Parse(range.GetElement(0)->GetType(), key.GetString().c_str(), false)) return nullptr;
  for (int i = 0; i < range.GetSize(); ++i) {
    if (*range.GetElement(i) == wanted) return range.GetElement(i);
  }
  return nullptr;
}

}  // namespace

// ---- The shared binding and value methods ----------------------------------------------------------

IQNObject* Bind_ConfiguratorObject::GetBound() const { return CCFGObjectHandles::ObjectOf(m_number); }

// Prefers the context that is running now, since the script calling a method may run in another
// context than the one the binding was made in; that one is the fallback.
QNBExecContext* Bind_ConfiguratorObject::GetRunContext() const {
  QNBExecContext* context = GetCurrentContext();
  return context != nullptr ? context : GetContext();
}

CLunexString Bind_ConfiguratorObject::GetSessionPath() const {
  const QNBExecContext* context = GetRunContext();
  return context != nullptr ? context->GetSessionPath() : CLunexString();
}

// Resolves a constructor argument in a fixed order: whole numbers as object numbers, then a
// missing or empty name as the session's current object, then a name in the store. The caller must
// have checked GetContext for null, as BindTarget does.
IQNObject* Bind_ConfiguratorObject::FindNamedObject(const OBVal& argument, const char* currentEntry,
                                                    bool configuration) {
  const CLunexString session = GetContext()->GetSessionPath();
  // A whole number names a numbered object of the session, never an address; one beyond every
  // number names none.
  if (argument.IsInteger())
    return CCFGObjectHandles::ObjectOf(argument.ToInt() > 0 ? argument.ToInt() : 0, session);
  // Catches whole numbers held as doubles: 3.0 names object 3. A fraction such as 2.5 fails this
  // test and, not being a text, ends up at the session's current object below.
  if (argument.IsNumber() && std::trunc(argument.GetDouble()) == argument.GetDouble()) {
    const double number = argument.GetDouble();
    // The range is tested before the cast, because converting a negative or too large double to an
    // unsigned integer is undefined. Above 2^53 neighbouring whole numbers share a double, so the
    // number meant could not be told.
    return number >= 1 && number <= kLargestExactNumber
               ? CCFGObjectHandles::ObjectOf(static_cast<uint64_t>(number), session)
               : nullptr;
  }
  // Any argument that is neither a whole number nor a filled text means the entry the class names
  // as current, such as CFG_THIS.
  if (!argument.IsString() || argument.GetString().empty())
    return StoreObjectAt(SessionEntry(session, currentEntry));
  const CLunexString name(argument.GetString());
  // Data nodes and objects are looked up by their path below the session and are never created
  // here; a configuration is the one kind that can be opened on demand.
  if (!configuration) return StoreObjectAt(DotJoin(session, name));
  // Only where nothing is stored yet is the configuration opened; something else there is kept.
  IQNObject* stored = StoreObjectAt(SessionEntry(session, "CONFIGURATIONS") + "." + name);
  return stored != nullptr ? stored : CQNConfiguration::OpenConfiguration(session, name);
}

// Attaches the binding to its object, either one handed over by program code (rebind) or one named
// by the script's constructor argument. The methods later find the object again through m_number,
// not through held. An object that was not found still gives true, so each method has to test for
// null itself.
template <class T>
bool Bind_ConfiguratorObject::BindTarget(bool rebind, const char* currentEntry, T*& held) {
  // FindNamedObject and AddCommonMethods use the context and the table without a test of their
  // own.
  if (GetTable() == nullptr || GetContext() == nullptr) return false;
  T* target = nullptr;
  if (rebind) {
    // The value program code handed over: a pointer to the object.
    const IValue* value = GetValue();
    // The type must match exactly: a value holding a pointer to a base or derived class is not
    // taken, since reading it as T* through the untyped Get would be wrong. The target then stays
    // null.
    if (value != nullptr && value->Type() == typeid(T*)) target = *static_cast<T**>(value->Get());
  } else {
    TreeNode* node = GetCreatingNode();
    // A constructor call takes exactly one argument; any other count makes the registration fail.
    if (node == nullptr || node->GetChildCount() != 1) return false;
    const OBVal& argument = EvaluateArgument(*this, node->GetChild(1));
    // The cast turns an object of another class into null, so a number or path that leads to the
    // wrong kind of object binds nothing.
    target = dynamic_cast<T*>(FindNamedObject(argument, currentEntry, std::is_same_v<T, CQNConfiguration>));
  }
  // Recorded on both ways in, because GetBound knows the object by this number alone.
  m_number = CCFGObjectHandles::NumberOf(target);
  held = target;
  // A new holder of a field always takes: nothing is held before it.
  if (!rebind) (void)SetValue(new QNBValue<T*>(&held, false), false);
  return true;
}

bool Bind_ConfiguratorObject::AddCommonMethods() {
  using Self = Bind_ConfiguratorObject;
  // The figure after the table is the number of script arguments and has to agree with the
  // parameters of the method. The chain stops at the first method that cannot be added and reports
  // false.
  return AddMethod("getID", *this, 0, MakeFunctor(this, &Self::GetID)) &&
         AddMethod("getValue", *this, 1, MakeFunctor(this, &Self::GetValueAt)) &&
         AddMethod("getValueAsString", *this, 2, MakeFunctor(this, &Self::GetValueAsString)) &&
         AddMethod("setValueAsString", *this, 2, MakeFunctor(this, &Self::SetValueAsString));
}

CLunexString Bind_ConfiguratorObject::GetID() {
  // Every configurator object is a container, which has an id.
  const auto* bound = dynamic_cast<const IIdentifiable*>(GetBound());
  return bound != nullptr ? bound->GetId() : CLunexString();
}

OBVal Bind_ConfiguratorObject::GetValueAt(const CLunexString& path) {
  // The bound object may be null here and is passed on as it is; the setter below tests for null
  // itself.
  return ScriptValueAt(GetBound(), path);
}

CLunexString Bind_ConfiguratorObject::GetValueAsString(const CLunexString& path, const CLunexString& format) {
  return ValueTextAt(GetBound(), path, format);
}

bool Bind_ConfiguratorObject::SetValueAsString(const CLunexString& path, const CLunexString& text) {
  IQNObject* bound = GetBound();
  return bound != nullptr && bound->SetValueText(path, text, nullptr);
}

// ---- CCFGData --------------------------------------------------------------------------------------

IObjectBind* Bind_CCFGData::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CCFGData(), context, node, table, true);
}

bool Bind_CCFGData::RegisterMethods(bool rebind) {
  // Binding comes first because it also checks that there is a table to add the methods to.
  if (!BindTarget<CCFGData>(rebind, "CFGDATA_THIS", m_held)) return false;
  return AddCommonMethods() &&
         AddMethod("setExInfoInRange", *this, 4, MakeFunctor(this, &Bind_CCFGData::SetExInfoInRange));
}

CCFGData* Bind_CCFGData::Data() const { return dynamic_cast<CCFGData*>(GetBound()); }

// Writes an extra information text in up to two places: on the attribute itself when the key is
// its chosen value, and on the range element the key names. The result speaks for the range
// element alone; false can therefore come back although the attribute's own text was set.
bool Bind_CCFGData::SetExInfoInRange(const CLunexString& attribute, OBVal& key, const CLunexString& name,
                                     const CLunexString& value) {
  CCFGData* data = Data();
  if (data == nullptr) return false;
  const CLunexString exInfo = "EXINFO." + name;
  // The data's own extra information follows its chosen value, also where no range answers.
  if (data->GetValueText(attribute + ".RAW", nullptr, nullptr) == key.GetString())
    (void)data->SetValueText(attribute + "." + exInfo, value, nullptr);
  CVariant rangeValue;
  if (!data->GetValue(attribute + ".RANGE", rangeValue, nullptr)) return false;
  // The range may be reached through a proxy, which the cast to CQNRange would not see through.
  auto* range = dynamic_cast<CQNRange*>(Unproxied(rangeValue.GetObject()));
  CVariant* element = range != nullptr ? RangeElementOfKey(*range, key) : nullptr;
  // Extra information needs an object to hang on; an element that is a plain value has none, and
  // the call gives false.
  IQNObject* holder = element != nullptr ? element->GetObject() : nullptr;
  return holder != nullptr && holder->SetValueText(exInfo, value, nullptr);
}

// ---- CCFGObject ------------------------------------------------------------------------------------

IObjectBind* Bind_CCFGObject::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CCFGObject(), context, node, table, true);
}

bool Bind_CCFGObject::RegisterMethods(bool rebind) {
  // Without a name the script gets the object stored under CONFIGURATIONS_THIS in its session.
  if (!BindTarget<CCFGObject>(rebind, "CONFIGURATIONS_THIS", m_held)) return false;
  using Self = Bind_CCFGObject;
  return AddCommonMethods() &&
         AddMethod("setBOMValueAsString", *this, 3, MakeFunctor(this, &Self::SetBOMValueAsString)) &&
         AddMethod("getBOMIdList", *this, 0, MakeFunctor(this, &Self::GetBOMIdList));
}

CCFGObject* Bind_CCFGObject::Object() const { return dynamic_cast<CCFGObject*>(GetBound()); }

bool Bind_CCFGObject::SetBOMValueAsString(const CLunexString& item, const CLunexString& attribute,
                                          const CLunexString& value) {
  CCFGObject* object = Object();
  // Each step allows for the one before having found nothing, so an object without a bill of
  // materials gives false.
  CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr;
  CQNSeqContainer* items = bill != nullptr ? bill->GetItems() : nullptr;
  // Item and attribute form one path into the item container: item "10" and attribute "QTY" set
  // "10.QTY".
  return items != nullptr && items->SetValueText(item + "." + attribute, value, nullptr);
}

// Lists the names of the bill's entries in container order, each in single quotes: two entries A
// and B give 'A','B'. Without an object, a bill or items the text is empty.
CLunexString Bind_CCFGObject::GetBOMIdList() {
  CCFGObject* object = Object();
  CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr;
  CQNSeqContainer* items = bill != nullptr ? bill->GetItems() : nullptr;
  CLunexString list;
  if (items == nullptr) return list;
  for (const CQNSeqContainer::CEntry& entry : items->GetEntries()) {
    // The quotes make the list non-empty after the first entry, even one with an empty name, so
    // the comma is never missed or doubled.
    if (!list.empty()) list += ",";
    list += "'" + entry.name + "'";
  }
  return list;
}

// ---- Configuration ---------------------------------------------------------------------------------

IObjectBind* Bind_CQNConfiguration::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CQNConfiguration(), context, node, table, true);
}

bool Bind_CQNConfiguration::RegisterMethods(bool rebind) {
  if (!BindTarget<CQNConfiguration>(rebind, "CFG_THIS", m_held)) return false;
  using Self = Bind_CQNConfiguration;
  return AddCommonMethods() && AddMethod("getCardMin", *this, 1, MakeFunctor(this, &Self::GetCardMin)) &&
         AddMethod("getCardMax", *this, 1, MakeFunctor(this, &Self::GetCardMax)) &&
         AddMethod("getParentAttribute", *this, 0, MakeFunctor(this, &Self::GetParentAttribute)) &&
         AddMethod("getChildIndex", *this, 0, MakeFunctor(this, &Self::GetChildIndex)) &&
         AddMethod("deleteChild", *this, 2, MakeFunctor(this, &Self::DeleteChild)) &&
         AddMethod("isComplete", *this, 1, MakeFunctor(this, &Self::IsComplete)) &&
         AddMethod("isAssigned", *this, 1, MakeFunctor(this, &Self::IsAssigned)) &&
         AddMethod("isRequired", *this, 1, MakeFunctor(this, &Self::IsRequired)) &&
         AddMethod("getNextActiveRowID", *this, 0, MakeFunctor(this, &Self::GetNextActiveRowID)) &&
         AddMethod("setActive", *this, 2, MakeFunctor(this, &Self::SetActive)) &&
         AddMethod("buildBOM", *this, 0, MakeFunctor(this, &Self::BuildBOM)) &&
         AddMethod("updateBOM", *this, 0, MakeFunctor(this, &Self::UpdateBOM)) &&
         AddMethod("createTable", *this, 1, MakeFunctor(this, &Self::CreateTable)) &&
         AddMethod("submit", *this, 1, MakeFunctor(this, &Self::Submit));
}

CQNConfiguration* Bind_CQNConfiguration::Configuration() const {
  return dynamic_cast<CQNConfiguration*>(GetBound());
}

// Asked for anew at each call and not kept, since setActive and deleteChild can change which node
// is current between two script calls.
CCFGObject* Bind_CQNConfiguration::CurrentObject() const {
  CQNConfiguration* configuration = Configuration();
  return configuration != nullptr ? configuration->GetCurrentObject() : nullptr;
}

CCFGData* Bind_CQNConfiguration::CurrentData() const {
  CQNConfiguration* configuration = Configuration();
  return configuration != nullptr ? configuration->GetCurrentData() : nullptr;
}

int Bind_CQNConfiguration::GetCardMin(const CLunexString& attribute) {
  // The fallback of -1 lets a script tell a missing minimum from a minimum of 0; getCardMax falls
  // back to 0 instead.
  return ObjectInt(CurrentObject(), attribute + ".CARD_MIN", -1);
}

int Bind_CQNConfiguration::GetCardMax(const CLunexString& attribute) {
  return ObjectInt(CurrentObject(), attribute + ".CARD_MAX", 0);
}

CLunexString Bind_CQNConfiguration::GetParentAttribute() {
  CCFGObject* object = CurrentObject();
  return object != nullptr ? object->GetValueText("OWNERATTR", nullptr, nullptr) : CLunexString();
}

// The position of the current object among the children its parent holds under the same attribute.
// An object whose owner is not a configurator object, such as a topmost one, gives -1.
int Bind_CQNConfiguration::GetChildIndex() {
  CCFGObject* object = CurrentObject();
  auto* parent = object != nullptr ? dynamic_cast<CCFGObject*>(object->GetOwner(kObjTypeCFGObject)) : nullptr;
  if (parent == nullptr) return -1;
  return parent->IndexOfChild(object->GetValueText("OWNERATTR", nullptr, nullptr), object);
}

bool Bind_CQNConfiguration::DeleteChild(const CLunexString& attribute, int index) {
  CCFGObject* object = CurrentObject();
  // The attribute must have a range in the current object before anything is deleted. This test
  // also covers the configuration: CurrentObject is null without one, so the call below needs no
  // test of its own.
  if (object == nullptr || object->GetAttrRange(attribute) == nullptr) return false;
  return Configuration()->DeleteChildNode(attribute, index);
}

// Completeness is judged by the object against the data node, so both have to be current; without
// either the answer is false, not an error.
bool Bind_CQNConfiguration::IsComplete(bool recursive) {
  CCFGObject* object = CurrentObject();
  CCFGData* data = CurrentData();
  return object != nullptr && data != nullptr && object->IsComplete(data, recursive);
}

bool Bind_CQNConfiguration::IsAssigned(const CLunexString& attribute) {
  CCFGData* data = CurrentData();
  CVariant value;
  bool assigned = data != nullptr && data->GetValue(attribute, value, nullptr);
  // An attribute object answers through its raw value.
  if (assigned && value.GetObject() != nullptr) assigned = value.GetObject()->GetValue("RAW", value, nullptr);
  // Finding a value is not enough: one that exists without its present flag counts as not
  // assigned.
  return assigned && value.TestStateFlags(CVariant::kFlagPresent);
}

bool Bind_CQNConfiguration::IsRequired(const CLunexString& attribute) {
  CCFGObject* object = CurrentObject();
  return object != nullptr && object->IsAttrRequired(attribute);
}

// Builds the row's identifier from the attribute and its index: "MOTOR" with index 2 gives
// "MOTOR_2", with a negative index plain "MOTOR". No further active row gives an empty text.
CLunexString Bind_CQNConfiguration::GetNextActiveRowID() {
  CQNConfiguration* configuration = Configuration();
  CLunexString attribute;
  int index = -1;
  if (configuration == nullptr || !configuration->NextActiveRow(attribute, index)) return {};
  if (index >= 0) attribute += "_" + std::to_string(index);
  return attribute;
}

// The number has two meanings: with the name "PARENT" it is how many levels to leave, with any
// other name the index of the child node to enter. A child attribute called PARENT can therefore
// not be entered this way.
bool Bind_CQNConfiguration::SetActive(const CLunexString& name, int levelsOrIndex) {
  CQNConfiguration* configuration = Configuration();
  if (configuration == nullptr) return false;
  if (name == "PARENT") return configuration->LeaveLevels(levelsOrIndex);
  return configuration->EnterChildNode(name, levelsOrIndex);
}

int Bind_CQNConfiguration::BuildBOM() {
  CCFGObject* object = CurrentObject();
  CCFGData* data = CurrentData();
  // Returns what SumBOM gives; 0 also stands for a missing object or data node, so a script cannot
  // tell the two apart.
  return object != nullptr && data != nullptr ? object->SumBOM(data) : 0;
}

int Bind_CQNConfiguration::UpdateBOM() {
  CCFGObject* object = CurrentObject();
  CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr;
  // The script sees a number, 1 for a successful update and 0 for a failed one or no bill.
  return bill != nullptr && bill->Update() ? 1 : 0;
}

CLunexString Bind_CQNConfiguration::CreateTable(OBVal& options) {
  CQNConfiguration* configuration = Configuration();
  // A current object implies a configuration, so the builder below is never given a null one.
  if (CurrentObject() == nullptr || !options.IsObject() || options.GetObject() == nullptr) return {};
  Symt& table = *options.GetObject();
  // The builder name is compared without regard to case, so "XT" counts too. This kind gets an
  // empty JSON object, and nothing is built.
  if (strcasecmp(MemberText(table, "builder").c_str(), "xt") == 0) return "{}";
  CFGJSONBuilder builder(configuration);
  // Preparing only records the session and its language.
  (void)builder.Prepare(GetSessionPath(), CLunexString(), nullptr);
  // Options the script left out arrive as empty texts.
  builder.SetTableAttributes(MemberText(table, "tid"), MemberText(table, "class"),
                             MemberText(table, "colmod"));
  CLunexString out;
  // The text is what was built; the count of rows is not the result.
  (void)builder.BuildTable(out);
  return out;
}

// Carries one submitted form field into the current data node. The object's DDX container maps the
// control to a data path, and the run context's text map holds what was submitted: control "F1"
// mapped to "VOLTAGE" and submitted as "400" sets VOLTAGE to 400.
bool Bind_CQNConfiguration::Submit(const CLunexString& control) {
  CCFGObject* object = CurrentObject();
  CCFGData* data = CurrentData();
  CQNContainer* ddx = object != nullptr ? object->GetDDX() : nullptr;
  QNBExecContext* context = GetRunContext();
  if (ddx == nullptr || data == nullptr || context == nullptr) return false;
  CVariant path;
  // A control without a mapping is refused, so a submitted name cannot serve as a data path by
  // itself.
  if (!ddx->GetValue(control, path, nullptr)) return false;
  const TextMap& submitted = context->GetTextMap();
  const auto found = submitted.find(control);
  // A control that was not submitted leaves the data as it is; one submitted empty is in the map
  // and does write its empty text.
  if (found == submitted.end()) return false;
  return data->SetValueText(path.ToString(-1), found->second, nullptr);
}

// ---- Registration ----------------------------------------------------------------------------------

bool RegisterConfigurationClasses() {
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  bool registered = true;
  for (const auto& [name, factory] :
       {std::pair<const char*, ClassFactory>{"CCFGData", &Bind_CCFGData::Create},
        {"CCFGObject", &Bind_CCFGObject::Create},
        {"Configuration", &Bind_CQNConfiguration::Create}}) {
    // A class already in the registry counts as success, so a repeated call still gives true. The
    // earlier result stands last in the condition on purpose: put first, one failure would keep
    // the remaining classes from being registered.
    registered =
        (registry.RegisterClass(name, factory, nullptr, "") || registry.IsRegistered(InternKey(name))) &&
        registered;
  }
  return registered;
}

}  // namespace QNB
