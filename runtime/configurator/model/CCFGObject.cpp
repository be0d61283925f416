// CCFGObject.cpp - structure, visibility, view levels and completeness of configuration objects.
#include "configurator/model/CCFGObject.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CCondition.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/data/IRecSet.h"

namespace {

constexpr const char* kConfigObjectLoadedEvent = "OnConfigObjLoaded";
constexpr const char* kConfigObjectResetStatus = "CFG-STATUS-PROCESS-INIT";

// Process-wide item prototypes of the current data server; the data server owns them.
struct CConfigItemPrototypes {
  // Found under "CFGOBJITEM_OBJ" and handed out by GetItemPrototype(true).
  CQNContainer* childObjectItem = nullptr;
  // Found under "CFGOBJITEM_ATTR" and handed out by GetItemPrototype(false).
  CQNContainer* dataItem = nullptr;
};

// The static inside the function is built on the first call, so it is ready even for an object
// constructed during program start.
CConfigItemPrototypes& ConfigItemPrototypes() {
  static CConfigItemPrototypes prototypes;
  return prototypes;
}

// The named value of an object that is a container; null when absent or not a container.
const CVariant* ConfigObjectEntry(const IQNObject* object, const CLunexString& name) {
  // The cast of a null pointer is null, so callers can pass the result of Item() without testing
  // it. The pointer returned below leads into the container's own entry and is good only while
  // that entry stays.
  const auto* container = dynamic_cast<const CQNContainer*>(object);
  if (container == nullptr) return nullptr;
  auto found = container->GetEntries().find(name);
  return found != container->GetEntries().end() ? &found->second : nullptr;
}

// A missing entry reads as 0, so "no CARD_MIN" and "CARD_MIN 0" look the same here.
// IsAttributeComplete needs the difference and asks ConfigObjectEntry first.
int ConfigObjectInt(const IQNObject* object, const CLunexString& name) {
  const CVariant* entry = ConfigObjectEntry(object, name);
  return entry != nullptr ? entry->ToInt() : 0;
}

bool ConfigObjectBool(const IQNObject* object, const CLunexString& name) {
  const CVariant* entry = ConfigObjectEntry(object, name);
  return entry != nullptr && entry->ToBool();
}

CLunexString ConfigObjectText(const IQNObject* object, const CLunexString& name) {
  const CVariant* entry = ConfigObjectEntry(object, name);
  return entry != nullptr ? entry->ToString(-1) : CLunexString();
}

// The visibility rule shared by objects and attributes: a view level below 1 hides for good,
// otherwise the flag counts once MAXVIEW_LEVEL has reached the view level.
bool ConfigLevelAllows(const CVariant* maxViewLevel, const CVariant* viewLevel) {
  // An item without a view level passes this test. A level of 0 or 0.5 is hidden whatever
  // MAXVIEW_LEVEL says; 1 goes on to the comparison.
  if (viewLevel != nullptr && viewLevel->ToDouble() < 1) return false;
  const CVariant reached = maxViewLevel != nullptr ? *maxViewLevel : CVariant();
  const CVariant needed = viewLevel != nullptr ? *viewLevel : CVariant();
  // With MAXVIEW_LEVEL 2, an item of view level 2 is allowed and one of level 3 is not. A missing
  // side takes part as an empty CVariant.
  return reached >= needed;
}

// Controls that NextViewLevel passes over: an attribute shown through one of them does not stop
// the walk through the levels. IsAttrInfo is narrower and leaves out "CHECK".
bool IsConfigNonValueControl(const CLunexString& control) {
  return control == "CHECK" || control == "INFO_FILE" || control == "INFO_TEXT";
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

CCFGObject::CCFGObject() {
  AddOwnChildren();
  LoadItemPrototypes();
}

// The child index is not taken over here, since its pointers name the children of the source.
// FindVisibleNode fills an empty index from the object's own ranges.
CCFGObject::CCFGObject(const CCFGObject& other)
    : CCFGObjectContainer(other), m_completeStatus(other.m_completeStatus) {
  // False only for an object without a bill or with bills switched off.
  (void)LinkBOM(false);
}

// The prototype's contents are assigned first and the object's own children added afterwards, so
// the assignment cannot disturb BINIT, VISITED, DDX, BOM or SEQUENCE once they are set.
CCFGObject::CCFGObject(const CQNContainer& basePrototype) {
  CQNContainer::operator=(basePrototype);
  AddOwnChildren();
}

// The number handed to scripts in OnLoaded stands for this object's address, so it has to go with
// the object. The index holds plain pointers; clearing it deletes no child.
CCFGObject::~CCFGObject() {
  CCFGObjectHandles::Forget(this);
  m_childNodes.clear();
}

void CCFGObject::AddOwnChildren() {
  // A container always takes plain values.
  (void)SetValue("BINIT", CVariant(true), nullptr);
  (void)SetValue("VISITED", CVariant(false), nullptr);
  // The type codes have to fit the classes that GetDDX, GetBOM and GetSequence cast to; with
  // another type those getters would answer null.
  AddConfiguratorChildren(*this,
                          {{"DDX", kObjTypeContainer}, {"BOM", kObjTypeCFGBom}, {"SEQUENCE", kObjTypeRange}});
}

void CCFGObject::LoadItemPrototypes() {
  CConfigItemPrototypes& prototypes = ConfigItemPrototypes();
  // Both must be known to end the search. If only one was found, both are looked up again at the
  // next default construction.
  if (prototypes.childObjectItem != nullptr && prototypes.dataItem != nullptr) return;
  CDataServer* dataServer = GetConfiguratorDataServer();
  // Without a data server nothing is stored, so a later object can still find the prototypes.
  if (dataServer == nullptr) return;
  prototypes.childObjectItem = dataServer->FindObjectDescription("CFGOBJITEM_OBJ");
  prototypes.dataItem = dataServer->FindObjectDescription("CFGOBJITEM_ATTR");
}

// Null until LoadItemPrototypes has found the prototype, and again after ResetItemPrototypes. The
// caller does not own the result.
CQNContainer* CCFGObject::GetItemPrototype(bool childObjectItem) {
  return childObjectItem ? ConfigItemPrototypes().childObjectItem : ConfigItemPrototypes().dataItem;
}

// Needed when the data server goes: LoadItemPrototypes returns early on two non-null pointers and
// would keep handing out prototypes of the old server.
void CCFGObject::ResetItemPrototypes() { ConfigItemPrototypes() = CConfigItemPrototypes(); }

int CCFGObject::OnLoaded() {
  // The script runs before the bill is linked, so linking works on the state the script leaves
  // behind.
  RunConfiguratorScriptEvent(*this, CCFGObjectHandles::NumberOf(this), kConfigObjectLoadedEvent,
                             "CONFIGURATIONS_THIS", "CCFGObject");
  // False only for an object without a bill or with bills switched off.
  (void)LinkBOM(false);
  return 0;
}

// ---- Items -----------------------------------------------------------------------------------

IQNObject* CCFGObject::Item(const CLunexString& attributeName) const {
  // Null stands for a missing entry and also for a plain value. "VISITED", for example, holds a
  // plain bool, so the attribute methods built on this lookup treat it like a missing attribute.
  auto found = GetEntries().find(attributeName);
  return found != GetEntries().end() ? found->second.GetObject() : nullptr;
}

// Type 1 marks a child-object item and 2 an attribute whose value lies directly in the data. A
// value without an object or without OBJTYPE gives 0, which is neither.
int CCFGObject::GetObjTypeOfValue(const CVariant& value) {
  return ConfigObjectInt(value.GetObject(), "OBJTYPE");
}

int CCFGObject::GetAttrObjType(const CLunexString& attributeName) {
  return ConfigObjectInt(Item(attributeName), "OBJTYPE");
}

// False for null, so loops can pass entry.GetObject() untested, and a true answer means the
// pointer can be used.
bool CCFGObject::IsChildObjectItem(IQNObject* object) { return ConfigObjectInt(object, "OBJTYPE") == 1; }

CQNRange* CCFGObject::GetAttrRange(const CLunexString& attributeName) {
  IQNObject* item = Item(attributeName);
  return item != nullptr ? dynamic_cast<CQNRange*>(item->GetRange()) : nullptr;
}

// Creates at most the range. A missing item is not created and gives null.
CQNRange* CCFGObject::GetOrCreateAttrRange(const CLunexString& attributeName) {
  IQNObject* item = Item(attributeName);
  return item != nullptr ? GetOrCreateConfiguratorRange(*item) : nullptr;
}

CCFGObject* CCFGObject::GetCFGObject(const CLunexString& path) {
  CVariant value;
  if (!GetValue(path, value, nullptr)) return nullptr;
  return dynamic_cast<CCFGObject*>(value.GetObject());
}

// The elements are read as attribute names: CCFGObjectCNIterator turns them into text and looks
// them up in this object.
CQNRange* CCFGObject::GetSequence() { return dynamic_cast<CQNRange*>(Item("SEQUENCE")); }

CQNContainer* CCFGObject::GetDDX() { return dynamic_cast<CQNContainer*>(Item("DDX")); }

CCFGBom* CCFGObject::GetBOM() { return dynamic_cast<CCFGBom*>(Item("BOM")); }

int CCFGObject::IndexOfChild(const CLunexString& attributeName, IQNObject* child) {
  // The position also finds the matching data, because the object range and the data range of an
  // attribute are paired by index. A null child gives -1.
  return child != nullptr ? ConfiguratorRangeIndexOf(GetAttrRange(attributeName), child) : -1;
}

// Counts the configuration objects above this one; the items and ranges between them do not count.
// A root has depth 0 and a child of its child has depth 2.
int CCFGObject::GetDepth() {
  int depth = 0;
  for (IQNObject* above = GetOwner(kObjTypeCFGObject); above != nullptr;
       above = above->GetOwner(kObjTypeCFGObject))
    ++depth;
  return depth;
}

// ---- Visibility and states -------------------------------------------------------------------

bool CCFGObject::GetAttrVisibleFlag(const CLunexString& attributeName) {
  // VISIBLE is either a plain value or an object whose RAW holds the flag; EvaluateAttrConditions
  // writes its result to that RAW. An attribute without VISIBLE, or with an unreadable RAW, counts
  // as hidden.
  const CVariant* visible = ConfigObjectEntry(Item(attributeName), "VISIBLE");
  if (visible == nullptr) return false;
  if (IQNObject* object = visible->GetObject()) {
    CVariant raw;
    return object->GetValue("RAW", raw, nullptr) && raw.ToBool();
  }
  return visible->ToBool();
}

bool CCFGObject::IsAttrVisible(const CLunexString& attributeName) {
  // The reached level belongs to this object and the needed level to the item. UpdateMaxViewLevel
  // stores the reached level, so a change there can show or hide attributes without touching their
  // flags.
  auto maxLevel = GetEntries().find("MAXVIEW_LEVEL");
  const CVariant* reached = maxLevel != GetEntries().end() ? &maxLevel->second : nullptr;
  if (!ConfigLevelAllows(reached, ConfigObjectEntry(Item(attributeName), "VIEW_LEVEL"))) return false;
  return GetAttrVisibleFlag(attributeName);
}

bool CCFGObject::IsVisible() {
  if (!ConfigLevelAllows(ConfigObjectEntry(this, "MAXVIEW_LEVEL"), ConfigObjectEntry(this, "VIEW_LEVEL")))
    return false;
  // Here both levels and the flag come from the object itself. Unlike GetAttrVisibleFlag, this
  // also asks for the present flag, so an entry without it counts as hidden.
  const CVariant* visible = ConfigObjectEntry(this, "VISIBLE");
  return visible != nullptr && visible->TestStateFlags(CVariant::kFlagPresent) && visible->ToBool();
}

bool CCFGObject::IsVisited() { return ConfigObjectBool(this, "VISITED"); }

// DISABLE is separate from the disabled bit in GUISTATE: IsAttrDisabled and IsAttrGuiDisabled can
// give different answers for the same attribute.
bool CCFGObject::SetAttrDisable(const CLunexString& attributeName, bool on) {
  IQNObject* item = Item(attributeName);
  return item != nullptr && item->SetValue("DISABLE", CVariant(on), nullptr);
}

bool CCFGObject::IsAttrDisabled(const CLunexString& attributeName) {
  return ConfigObjectBool(Item(attributeName), "DISABLE");
}

int CCFGObject::GuiState(const CLunexString& attributeName) const {
  return ConfigObjectInt(Item(attributeName), "GUISTATE");
}

// Reads the state, changes the given bit and writes the state back, so the other bits survive.
// State 5 with bit 4 switched off becomes 1; switched on again it is 5. A missing GUISTATE starts
// as 0.
bool CCFGObject::SetGuiStateBit(const CLunexString& attributeName, int bit, bool on) {
  IQNObject* item = Item(attributeName);
  if (item == nullptr) return false;
  const int state = GuiState(attributeName);
  return item->SetValue("GUISTATE", CVariant(on ? (state | bit) : (state & ~bit)), nullptr);
}

bool CCFGObject::SetAttrGuiDisabled(const CLunexString& attributeName, bool on) {
  return SetGuiStateBit(attributeName, kGuiStateDisabled, on);
}

bool CCFGObject::IsAttrGuiDisabled(const CLunexString& attributeName) {
  return (GuiState(attributeName) & kGuiStateDisabled) != 0;
}

bool CCFGObject::SetAttrTypeCodeExcluded(const CLunexString& attributeName, bool on) {
  return SetGuiStateBit(attributeName, kGuiStateTypeCodeExcluded, on);
}

bool CCFGObject::IsAttrTypeCodeExcluded(const CLunexString& attributeName) {
  return (GuiState(attributeName) & kGuiStateTypeCodeExcluded) != 0;
}

bool CCFGObject::IsAttrInfo(const CLunexString& attributeName) {
  const CLunexString control = ConfigObjectText(Item(attributeName), "CONTROL_TYPE");
  return control == "INFO_FILE" || control == "INFO_TEXT";
}

bool CCFGObject::EvaluateAttrConditions(IQNContext* context) {
  const uint32_t effects = CConfiguratorSwitches::GetConditionEffectFlags();
  for (const auto& [name, entry] : GetEntries()) {
    // The condition hangs on the object stored in VISIBLE, not on the item, so a plain VISIBLE
    // value stays as it is.
    const CVariant* visible = ConfigObjectEntry(entry.GetObject(), "VISIBLE");
    IQNObject* visibleObject = visible != nullptr ? visible->GetObject() : nullptr;
    IQNCondition* condition = GetObjectCondition(visibleObject);
    if (condition == nullptr) continue;
    // The result is written when it is true as well as when it is false. That way a condition that
    // becomes true again shows and enables the attribute without a separate undo step.
    const bool result = condition->Evaluate(context);
    // The item's own values change, never this object's map.
    // An attribute's RAW takes any value; disabling an attribute this object holds always succeeds.
    if ((effects & CConfiguratorSwitches::kEffectHide) != 0)
      (void)visibleObject->SetValue("RAW", CVariant(result), nullptr);
    if ((effects & CConfiguratorSwitches::kEffectDisable) != 0) (void)SetAttrGuiDisabled(name, !result);
  }
  return true;
}

// ---- Child nodes -----------------------------------------------------------------------------

bool CCFGObject::AddChildNode(CCFGObject* child) {
  if (child == nullptr) return false;
  // Children are filed under the id they have now, and several children with one id share a set.
  // Adding the same child twice changes nothing.
  m_childNodes[child->GetId()].insert(child);
  return true;
}

bool CCFGObject::RemoveChildNode(CCFGObject* child) {
  if (child == nullptr) return false;
  // The search uses the child's present id, which must be the one it was filed under. The id is
  // read from the child, so unlink it before it is deleted.
  auto found = m_childNodes.find(child->GetId());
  if (found == m_childNodes.end()) return false;
  found->second.erase(child);
  return true;
}

bool CCFGObject::ReplaceChildNode(CCFGObject* oldChild, CCFGObject* newChild) {
  // A child that was never linked has nothing to unlink.
  (void)RemoveChildNode(oldChild);
  // Adding comes last so that replacing a child with itself leaves it linked. A null new child
  // gives false, but the old one is already unlinked by then.
  return AddChildNode(newChild);
}

bool CCFGObject::FindVisibleNode(const CLunexString& ident, int depth) {
  if (ident.empty()) return false;
  // A hidden match does not end the search, because the same id may occur again further down. In
  // the same way a visible node is found below a hidden parent, whose visibility is not asked.
  if (GetId() == ident && IsVisible()) return true;
  // Depth falls by one per level: 0 looks at this object only, 1 also at its direct children. A
  // negative depth does not reach 0, so the whole subtree is searched.
  if (depth == 0) return false;
  if (!m_childNodes.empty()) {
    // Children filed under the wanted id can match at once, so they are tried before the search
    // descends into the others.
    if (auto named = m_childNodes.find(ident); named != m_childNodes.end()) {
      for (CCFGObject* child : named->second) {
        if (child->FindVisibleNode(ident, depth - 1)) return true;
      }
    }
    for (const auto& [childIdent, children] : m_childNodes) {
      // These were searched above, with everything below them.
      if (childIdent == ident) continue;
      for (CCFGObject* child : children) {
        if (child->FindVisibleNode(ident, depth - 1)) return true;
      }
    }
    // A filled index answers alone; the ranges further down are read only when it is empty.
    return false;
  }
  for (const auto& [name, entry] : GetEntries()) {
    IQNObject* item = entry.GetObject();
    if (!IsChildObjectItem(item)) continue;
    auto* range = dynamic_cast<CQNRange*>(item->GetRange());
    for (int i = 0; range != nullptr && i < range->GetSize(); ++i) {
      auto* child = ConfigRangeElement<CCFGObject>(range, i);
      // Positions that hold no configuration object are passed over.
      if (child == nullptr) continue;
      // AddChildNode refuses only a null child, which the loop skipped.
      (void)AddChildNode(child);
      if (child->FindVisibleNode(ident, depth - 1)) return true;
    }
  }
  return false;
}

// ---- Required and complete -------------------------------------------------------------------

bool CCFGObject::IsAttrRequired(const CLunexString& attributeName) {
  IQNObject* item = Item(attributeName);
  // A minimum count of 1 or more makes the attribute required even without the REQUIRED flag, and
  // the flag does so even when CARD_MIN is 0.
  return ConfigObjectBool(item, "REQUIRED") || ConfigObjectInt(item, "CARD_MIN") >= 1;
}

void CCFGObject::SetCompleteStatus(int32_t status) {
  // Other values are ignored and the old status stays.
  if (status == kCompleteComputed || status == kCompleteNever || status == kCompleteAlways)
    m_completeStatus = status;
}

bool CCFGObject::IsChildComplete(CCFGData* data, const CLunexString& attributeName, int index,
                                 bool recursive) {
  // The child object and its data are taken from the same position of two ranges. If either is
  // missing, the child counts as incomplete.
  auto* child = ConfigRangeElement<CCFGObject>(GetAttrRange(attributeName), index);
  auto* childData =
      data != nullptr ? ConfigRangeElement<CCFGData>(data->GetAttrRange(attributeName), index) : nullptr;
  return child != nullptr && childData != nullptr && child->IsComplete(childData, recursive);
}

bool CCFGObject::IsAttributeComplete(const CLunexString& name, IQNObject* item, CCFGData* data,
                                     bool recursive) {
  // Two ways to be complete. A flat check, or an attribute of type 2, needs a value in the data;
  // otherwise the children are counted and checked. In a flat check a child-object attribute is
  // therefore judged by HasValue alone.
  if (!recursive || GetAttrObjType(name) == 2) {
    if (data == nullptr || !data->HasValue(name)) return false;
    // Only the recursive check looks at the text: an "EDIT" attribute can have a value that is
    // still blank, and then it is incomplete.
    return !recursive || ConfigObjectText(item, "CONTROL_TYPE") != "EDIT" ||
           !data->GetValueText(name + ".RAW", nullptr, nullptr).empty();
  }
  // Without a minimum there is nothing to count, so the children are not examined.
  if (ConfigObjectEntry(item, "CARD_MIN") == nullptr) return true;
  const int minimum = ConfigObjectInt(item, "CARD_MIN");
  CQNRange* objects = GetAttrRange(name);
  CQNRange* datas = data != nullptr ? data->GetAttrRange(name) : nullptr;
  if (objects == nullptr || datas == nullptr) return minimum <= 0;
  // Objects and data count in pairs. Three objects with two data give 2, which fails a CARD_MIN of
  // 3.
  const int count = std::min(objects->GetSize(), datas->GetSize());
  if (count < minimum) return false;
  for (int i = 0; i < count; ++i) {
    auto* child = ConfigRangeElement<CCFGObject>(objects, i);
    auto* childData = ConfigRangeElement<CCFGData>(datas, i);
    // The minimum does not limit this check: with CARD_MIN 1 and two pairs, an incomplete second
    // pair still makes the attribute incomplete.
    if (child == nullptr || childData == nullptr || !child->IsComplete(childData, true)) return false;
  }
  return true;
}

bool CCFGObject::IsComplete(CCFGData* data, bool recursive) {
  // A fixed status decides before anything is examined, even with null data.
  if (m_completeStatus == kCompleteAlways) return true;
  if (m_completeStatus == kCompleteNever) return false;
  for (const auto& [name, entry] : GetEntries()) {
    // A required attribute the user cannot see does not block completeness, whether its flag or a
    // view level not yet reached hides it.
    if (!IsAttrRequired(name) || !IsAttrVisible(name)) continue;
    if (!IsAttributeComplete(name, entry.GetObject(), data, recursive)) return false;
  }
  return true;
}

// ---- View levels -----------------------------------------------------------------------------

int CCFGObject::FindNextViewLevel(int level) {
  CDBRecSet rows;
  // Covers both no rows and a failed query. The unchanged level is the sign for NextViewLevel that
  // the walk is over.
  if (SelectConfiguratorRows(BuildNextViewLevelQuery(GetId(), level), rows) <= 0) return level;
  rows.GoTop();
  if (rows.IsEof()) return level;
  // An empty minimum (no further level) reads as 0.
  const int found = std::atoi(ConfiguratorFieldText(rows, 0).c_str());
  // At level 3, a found 5 gives 5, while an empty minimum, read as 0, gives 3 again.
  return found < level ? level : found;
}

bool CCFGObject::HoldsViewLevelBack(const CLunexString& name, int objectType, const CLunexString& control,
                                    CCFGData* data) {
  // Asks for the plain flag and not IsAttrVisible, because that would compare with the stored
  // MAXVIEW_LEVEL, the very value this walk is about to replace.
  if (!IsAttrRequired(name) || !GetAttrVisibleFlag(name)) return false;
  const CVariant* value = data != nullptr ? ConfigObjectEntry(data, name) : nullptr;
  IQNObject* attribute = value != nullptr ? value->GetObject() : nullptr;
  // An attribute object without a value still waits for a choice, so the level cannot be passed.
  if (attribute != nullptr && !attribute->HasValue("")) return true;
  if (control == "EDIT" && (data == nullptr || data->GetValueText(name + ".RAW", nullptr, nullptr).empty()))
    return true;
  // Only the first child, at index 0, is checked, together with everything below it.
  if (objectType == 1) return !IsChildComplete(data, name, 0, true);
  // Attribute objects that reach this line have a value. What is left is a plain value, which must
  // carry the present flag, or no entry at all, which holds the level back.
  return attribute == nullptr && !(value != nullptr && value->TestStateFlags(CVariant::kFlagPresent));
}

// Climbs until a required, visible attribute is still open or no higher level exists, and answers
// the level reached. With levels 1, 2 and 4 and an open attribute on 2, a start at 0 goes to 1,
// then 2, and stops there: level 2 is shown and level 4 stays hidden.
int CCFGObject::NextViewLevel(int level, CCFGData* data) {
  // Each step goes to a strictly higher level of the object's rows, so the walk ends.
  for (;;) {
    // Level 0 is just the start before the first level. Items below level 1 are hidden for good,
    // so they cannot hold anything back.
    if (level >= 1) {
      CDBRecSet rows;
      // A statement that cannot be opened yields no rows: no attribute has that level.
      (void)SelectConfiguratorRows(BuildViewLevelAttributesQuery(GetId(), level), rows);
      for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
        const CLunexString name = ConfiguratorFieldText(rows, 0);
        const int objectType = std::atoi(ConfiguratorFieldText(rows, 1).c_str());
        const CLunexString control = ConfigObjectText(Item(name), "CONTROL_TYPE");
        // Child objects are examined even when the data has no entry for them. Other attributes
        // need an entry in the data and a control that takes a value.
        const bool examined = objectType == 1 || (!IsConfigNonValueControl(control) && data != nullptr &&
                                                  ConfigObjectEntry(data, name) != nullptr);
        if (examined && HoldsViewLevelBack(name, objectType, control, data)) return level;
      }
    }
    const int found = FindNextViewLevel(level);
    if (found == level) return level;
    level = found;
  }
}

int CCFGObject::UpdateMaxViewLevel(const CLunexString& attributeName, CCFGData* data) {
  // Null data answers 0 and leaves the stored MAXVIEW_LEVEL as it was.
  if (data == nullptr) return 0;
  // An empty name walks from the beginning. A named attribute starts at its own level, so lower
  // levels are not examined again; an unknown name has level 0 and also starts at the beginning.
  const int start = attributeName.empty() ? 0 : ConfigObjectInt(Item(attributeName), "VIEW_LEVEL");
  const int level = NextViewLevel(start, data);
  // A container always takes a plain value.
  (void)SetValue("MAXVIEW_LEVEL", CVariant(level), nullptr);
  return level;
}

// ---- Reset -----------------------------------------------------------------------------------

bool CCFGObject::ResetFromPrototype() {
  CDataServer* dataServer = GetConfiguratorDataServer();
  auto* prototype =
      dataServer != nullptr ? dynamic_cast<CCFGObject*>(dataServer->GetCfgObjectPrototype(GetId())) : nullptr;
  // Nothing has changed up to here, so false leaves the object intact. The prototype must not be
  // replaced with itself.
  if (prototype == nullptr || prototype == this) return false;
  // The returned name is the parent's attribute that holds this object; the bill link below needs
  // it.
  const CLunexString ownerAttribute = ReplaceWithConfiguratorPrototype(*this, *prototype);
  // The replacement puts other children in place, so the old pointers must go before the next
  // search. With the index empty, FindVisibleNode reads the ranges again.
  m_childNodes.clear();
  // A container always takes plain values.
  (void)SetValue("STATUS", CVariant(kConfigObjectResetStatus), nullptr);
  (void)SetValue("ISINIT", CVariant(false), nullptr);
  // This object's bill may be another one after the replacement, so the parent's bill is linked to
  // the current one. A root object has no parent and skips this.
  if (auto* parent = dynamic_cast<CCFGObject*>(GetOwner(kObjTypeCFGObject))) {
    if (CCFGBom* parentBill = parent->GetBOM()) {
      // A child bill that cannot be linked keeps its parent's item as it was; the totals still add up on the
      // next update.
      (void)parentBill->LinkChildBom(ownerAttribute, parent->IndexOfChild(ownerAttribute, this), GetBOM());
    }
  }
  return true;
}

// ---- Iteration -------------------------------------------------------------------------------

IIterator* CCFGObject::CreateIterator(const CLunexString& kind) {
  // The iterator comes from new and belongs to the caller. It keeps a pointer to this object,
  // which must outlive it.
  return kind == "CHILDNODES" ? new CCFGObjectCNIterator(this) : nullptr;
}

int CCFGObjectCNIterator::SequenceSize() const {
  // A null object gives size 0, so Next ends before it can reach IsChildObjectPosition, which uses
  // the object untested.
  CQNRange* sequence = m_object != nullptr ? m_object->GetSequence() : nullptr;
  return sequence != nullptr ? sequence->GetSize() : 0;
}

// The position must lie inside the sequence, because the element is used without a null test.
// Callers check it against SequenceSize first.
bool CCFGObjectCNIterator::IsChildObjectPosition(int position) const {
  CQNRange* sequence = m_object->GetSequence();
  return sequence != nullptr && m_object->GetAttrObjType(sequence->GetElement(position)->ToString(-1)) == 1;
}

bool CCFGObjectCNIterator::First() {
  // Next moves before it looks, so starting at -1 makes position 0 the first candidate.
  m_position = -1;
  return Next();
}

bool CCFGObjectCNIterator::Next() {
  const int size = SequenceSize();
  // Only names of child-object attributes are stops. In a sequence of attribute, child, attribute,
  // child, First stops at 1, Next at 3, and another Next ends at 4.
  for (++m_position; m_position < size; ++m_position) {
    if (IsChildObjectPosition(m_position)) return true;
  }
  // Repeated calls at the end raise the position again before the test; setting it back to the
  // size keeps it from running on.
  m_position = size;
  return false;
}

bool CCFGObjectCNIterator::Previous() {
  for (int position = std::min(m_position, SequenceSize()) - 1; position > 0; --position) {
    if (IsChildObjectPosition(position)) {
      m_position = position;
      return true;
    }
  }
  return false;
}

bool CCFGObjectCNIterator::IsEnd() const {
  if (m_object == nullptr || m_position < 0 || m_position >= SequenceSize()) return true;
  // A name in the sequence that the object does not hold also counts as the end, so
  // GetCurrentObject can use its lookup result untested.
  return m_object->GetEntries().count(GetKey()) == 0;
}

CLunexString CCFGObjectCNIterator::GetKey() const {
  if (m_object == nullptr || m_position < 0 || m_position >= SequenceSize()) return CLunexString();
  return m_object->GetSequence()->GetElement(m_position)->ToString(-1);
}

void* CCFGObjectCNIterator::GetCurrentObject() const {
  if (IsEnd()) return nullptr;
  auto found = m_object->GetEntries().find(GetKey());
  // Hands out the object's own CVariant, not a copy, so the caller must cast to CVariant* and
  // writes through it change the object. The const is removed because GetEntries gives read-only
  // access.
  return const_cast<CVariant*>(&found->second);
}

// Null at the end or for a plain value. The field methods below then answer false or empty text;
// their field names belong to the item, not to the object.
IQNObject* CCFGObjectCNIterator::CurrentItem() const { return IsEnd() ? nullptr : m_object->Item(GetKey()); }

bool CCFGObjectCNIterator::SetValue(const CLunexString& fieldName, const CVariant& value) {
  IQNObject* item = CurrentItem();
  return item != nullptr && item->SetValue(fieldName, value, nullptr);
}

bool CCFGObjectCNIterator::SetValueText(const CLunexString& fieldName, const CLunexString& text) {
  IQNObject* item = CurrentItem();
  return item != nullptr && item->SetValueText(fieldName, text, nullptr);
}

CLunexString CCFGObjectCNIterator::GetValueText(const CLunexString& fieldName, IFormat* format) {
  IQNObject* item = CurrentItem();
  return item != nullptr ? item->GetValueText(fieldName, format, nullptr) : CLunexString();
}

bool CCFGObjectCNIterator::GetValue(const CLunexString& fieldName, CVariant& value) {
  IQNObject* item = CurrentItem();
  return item != nullptr && item->GetValue(fieldName, value, nullptr);
}

// ---- Edit transactions ------------------------------------------------------------------------

bool CCFGObject::RefreshChildNodes() {
  auto* configuration = dynamic_cast<CQNConfiguration*>(GetOwner(kObjTypeConfiguration));
  // The index is refreshed through the owning configuration. False means the object belongs to
  // none, or the call reported no nodes.
  return configuration != nullptr && configuration->InstCurrentChildNodes() > 0;
}

void CCFGObject::CreateBackup() { KeepConfiguratorBackup(*this, m_backup, "PREV"); }

// Deleting null does nothing, so calling this without a backup is fine.
void CCFGObject::DropBackup() { delete ReleaseBackup(); }

// The caller owns the returned object and must delete it or pass it on.
CCFGObject* CCFGObject::ReleaseBackup() {
  IQNObject* backup = ReleaseConfiguratorBackup(*this, m_backup, "PREV");
  auto* object = dynamic_cast<CCFGObject*>(backup);
  // A backup of another class cannot be returned and nobody else would own it, so it is deleted
  // here.
  if (object == nullptr) delete backup;
  return object;
}
