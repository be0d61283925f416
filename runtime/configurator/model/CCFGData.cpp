// CCFGData.cpp - selection, counting and searching of configuration data.
#include "configurator/model/CCFGData.h"

#include <cstdlib>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CTypeCodeReplacer.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/data/IRecSet.h"

namespace {

// Keeps the chosen values of one node in a tree of configuration data and answers whether a value
// is chosen there or further down. Attribute entries hold the values. Selecting, deselecting and
// change notifications alter them and keep m_valueCounts, a count per value text, in step. The
// searches try the node's own entries first and then its children, through m_childNodes or
// straight from the ranges of the child-object attributes, with depth limiting the descent.
// Loading fills the counts before the script event runs, while a reset drops both caches so that
// they are built anew on demand.
constexpr const char* kConfigDataLoadedEvent = "OnConfigDataLoaded";

// The data's own entries, which are never counted or searched as attributes.
bool IsConfigDataOwnEntry(const CLunexString& name) {
  // These names share the entry map with the attributes. Without this test a state number in
  // "LSTATE", for example, would be counted as if it were a chosen value.
  return name == "ID" || name == "BISINIT" || name == "LSTATE" || name == "ROOT" || name == "OWNERATTR";
}

// The value of a range element as the attribute compares it: an object element's RAW value.
CVariant ConfigElementValue(const CVariant& element) {
  // DeselectValue compares the result with the attribute's own RAW value, so both sides must be in
  // the same form. An object that has no RAW is compared by its key value instead.
  IQNObject* object = element.GetObject();
  if (object == nullptr) return element;
  CVariant raw;
  return object->GetValue("RAW", raw, nullptr) ? raw : object->GetKeyValue(nullptr);
}

// The text a range element counts with: an object element's RAW text, else its own text.
CLunexString ConfigElementText(const CVariant& element) {
  // Counting and uncounting a range element must both take the text from here. With two different
  // spellings a count would go up under one key and down under another.
  IQNObject* object = element.GetObject();
  return object != nullptr ? object->GetValueText("RAW", nullptr, nullptr) : element.ToString(-1);
}

// Finds the element by its text. Callers test the result for null and take it as "no such
// element".
CVariant* FindRangeElement(CQNRange* range, const CLunexString& value) {
  return range != nullptr ? range->GetElement(range->Find(value)) : nullptr;
}

}  // namespace

// Only the counts are taken over besides the container's entries. m_childNodes is not copied,
// since it holds plain pointers to the original's children; the copy gathers its own when a search
// first needs them.
CCFGData::CCFGData(const CCFGData& other) : CCFGDataContainer(other), m_valueCounts(other.m_valueCounts) {}

// The script event in OnLoaded hands out a number for this object, so the handle table has to drop
// it before the pointer dies.
CCFGData::~CCFGData() { CCFGObjectHandles::Forget(this); }

// Null means either that the entry is missing or that it is a plain value without an object. Code
// that must tell the two apart, such as SetValueState, looks in GetEntries itself.
IQNObject* CCFGData::AttributeObject(const CLunexString& attributeName) const {
  auto found = GetEntries().find(attributeName);
  return found != GetEntries().end() ? found->second.GetObject() : nullptr;
}

// The text is read as a number: "1" gives true, "10" gives false, and a text without leading
// digits reads as 0 and gives false. Such attributes hold child nodes in their range, so counting
// and the search over own entries pass them by.
bool CCFGData::IsChildObjectItem(IQNObject* object) {
  return object != nullptr && std::atoi(object->GetValueText("OBJTYPE", nullptr, nullptr).c_str()) == 1;
}

bool CCFGData::IsChildObjectAttr(const CLunexString& attributeName) {
  return IsChildObjectItem(AttributeObject(attributeName));
}

CQNRange* CCFGData::GetAttrRange(const CLunexString& attributeName) {
  IQNObject* attribute = AttributeObject(attributeName);
  return attribute != nullptr ? dynamic_cast<CQNRange*>(attribute->GetRange()) : nullptr;
}

// Null covers both a path without a value and a value that is no configuration data.
CCFGData* CCFGData::GetCFGData(const CLunexString& path) {
  CVariant value;
  if (!GetValue(path, value, nullptr)) return nullptr;
  return dynamic_cast<CCFGData*>(value.GetObject());
}

// Unlike GetAttrRange, this may add a range to the attribute, so use it where one is about to be
// filled and not for a mere lookup.
CQNRange* CCFGData::GetOrCreateAttrRange(const CLunexString& attributeName) {
  IQNObject* attribute = AttributeObject(attributeName);
  return attribute != nullptr ? GetOrCreateConfiguratorRange(*attribute) : nullptr;
}

// ---- Counting --------------------------------------------------------------------------------

int CCFGData::AddValueCount(const CLunexString& value) {
  // An empty text means "nothing chosen" and is not counted. A new text starts at 0 in the map, so
  // its first count answers 1.
  if (value.empty()) return 0;
  return ++m_valueCounts[value];
}

int CCFGData::RemoveValueCount(const CLunexString& value) {
  if (value.empty()) return 0;
  auto found = m_valueCounts.find(value);
  if (found == m_valueCounts.end()) return 0;
  // The count stops at 0, and the key stays in the map. IsValueSelectedAnywhere relies on that: a
  // key with 0 tells it that the node's own entries need no scan.
  if (found->second > 0) --found->second;
  return found->second;
}

// -1 means the text was never recorded, while 0 means it is known but not chosen at present.
int CCFGData::GetValueCount(const CLunexString& value) const {
  auto found = m_valueCounts.find(value);
  return found != m_valueCounts.end() ? found->second : -1;
}

// Adds to whatever m_valueCounts already holds, so the counts are exact only when it starts from
// an empty map. The answer is the number of values counted, not of distinct texts: two attributes
// that both hold "A" give 2 here and a count of 2 for "A".
int CCFGData::CountValues() {
  int counted = 0;
  for (const auto& [name, entry] : GetEntries()) {
    if (IsConfigDataOwnEntry(name)) continue;
    IQNObject* attribute = entry.GetObject();
    if (attribute == nullptr) {
      if (AddValueCount(entry.ToString(-1)) > 0) ++counted;
      continue;
    }
    if (IsChildObjectItem(attribute)) continue;
    // A multi-valued attribute has its choices in the selected marks of its range elements, so its
    // single RAW text is not used.
    if (attribute->TestFlags(CQNAttribute::kFlagMultiValued)) {
      auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
      for (int i = 0; range != nullptr && i < range->GetSize(); ++i) {
        const CVariant& element = *range->GetElement(i);
        if (element.TestStateFlags(CVariant::kFlagSelected) &&
            AddValueCount(ConfigElementText(element)) > 0) {
          ++counted;
        }
      }
      continue;
    }
    if (AddValueCount(attribute->GetValueText("RAW", nullptr, nullptr)) > 0) ++counted;
  }
  return counted;
}

// A change arrives as two calls: phase 0 takes away the RAW text held at that moment, phase 1 adds
// the one held then. Going from "A" to "B" lowers "A" by one and raises "B" by one. Multi-valued
// attributes are left out because one RAW text does not describe their choices. The container gets
// the notification in any case.
int CCFGData::NotifyObject(int phase, IQNObject* object) {
  if (object != nullptr && (phase == 0 || phase == 1) && dynamic_cast<CQNAttribute*>(object) != nullptr &&
      !object->TestFlags(CQNAttribute::kFlagMultiValued)) {
    const CLunexString text = object->GetValueText("RAW", nullptr, nullptr);
    if (phase == 0) {
      // The value counts are only kept up to date here; the count itself is not needed.
      (void)RemoveValueCount(text);
    } else {
      // As above: the count itself is not needed.
      (void)AddValueCount(text);
    }
  }
  return CCFGDataContainer::NotifyObject(phase, object);
}

bool CCFGData::OnLoaded() {
  // Counting comes before the event so that the script already finds the counts filled. The answer
  // tells whether a value was counted and says nothing about the script.
  const bool counted = CountValues() > 0;
  RunConfiguratorScriptEvent(*this, CCFGObjectHandles::NumberOf(this), kConfigDataLoadedEvent, "CFGDATA_THIS",
                             "CCFGData");
  return counted;
}

// ---- Child nodes and state -------------------------------------------------------------------

void CCFGData::AddChildNode(CCFGData* child) {
  if (child != nullptr) m_childNodes[child->GetId()].insert(child);
}

// True means that the child's current id was known here.
bool CCFGData::RemoveChildNode(CCFGData* child) {
  if (child == nullptr) return false;
  auto found = m_childNodes.find(child->GetId());
  if (found == m_childNodes.end()) return false;
  found->second.erase(child);
  // An empty set must not remain, because an empty m_childNodes is the sign that the children have
  // not been gathered yet.
  if (found->second.empty()) m_childNodes.erase(found);
  return true;
}

void CCFGData::ReplaceChildNode(CCFGData* child) {
  if (child == nullptr) return;
  // All ids are searched, not just the current one, because the child may have been filed under an
  // id it no longer has. It is then filed once, under its present id.
  for (auto it = m_childNodes.begin(); it != m_childNodes.end();) {
    it->second.erase(child);
    it = it->second.empty() ? m_childNodes.erase(it) : std::next(it);
  }
  AddChildNode(child);
}

// Reads the children afresh from the ranges of the child-object attributes, without using or
// filling m_childNodes. Range elements that are no configuration data are left out. The pointers
// stay owned by the ranges.
std::vector<CCFGData*> CCFGData::ChildData() {
  std::vector<CCFGData*> children;
  for (const auto& [name, entry] : GetEntries()) {
    IQNObject* attribute = entry.GetObject();
    if (attribute == nullptr || !IsChildObjectItem(attribute)) continue;
    auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
    for (int i = 0; range != nullptr && i < range->GetSize(); ++i) {
      if (auto* child = dynamic_cast<CCFGData*>(range->GetElement(i)->GetObject())) children.push_back(child);
    }
  }
  return children;
}

void CCFGData::EnsureChildNodes() {
  // Children are gathered only while the map is empty. A node without children therefore looks
  // through its entries again on each call.
  if (!m_childNodes.empty()) return;
  for (CCFGData* child : ChildData()) AddChildNode(child);
}

// Without an "LSTATE" entry the state counts as 0, so no flag is set.
int CCFGData::GetState() {
  auto found = GetEntries().find("LSTATE");
  return found != GetEntries().end() ? found->second.ToInt() : 0;
}

void CCFGData::SetState(int bits) {
  // A plain entry always takes an int.
  (void)SetValue("LSTATE", CVariant(bits), nullptr);
}

// Changes only the bits of the mask. From state 5, mask 2 switched on gives 7, and mask 4 switched
// off gives 1.
void CCFGData::SetStateFlag(int mask, bool on) {
  const int state = GetState();
  SetState(on ? (state | mask) : (state & ~mask));
}

bool CCFGData::SetAttributeDisabled(const CLunexString& attributeName, bool on) {
  IQNObject* attribute = AttributeObject(attributeName);
  return attribute != nullptr && attribute->SetFlags(kAttributeDisabled, on);
}

// ---- Selection -------------------------------------------------------------------------------

bool CCFGData::SelectValue(const CLunexString& attributeName, const CLunexString& value) {
  // Loads once; later calls find BISINIT set.
  (void)LoadExtraInfo();
  // Three kinds of attribute follow: a CQNAttribute takes the text and is marked itself, another
  // object with a range has the matching element marked, and one without a range just takes the
  // text.
  IQNObject* attribute = AttributeObject(attributeName);
  if (attribute == nullptr) return false;
  bool selected = false;
  if (dynamic_cast<CQNAttribute*>(attribute) != nullptr) {
    selected = attribute->SetValueText("RAW", value, nullptr);
    // The high bits of the mask go to the value's state flags, which always take them.
    (void)attribute->SetFlags(CVariant::kFlagSelected, true);
  } else if (auto* range = dynamic_cast<CQNRange*>(attribute->GetRange())) {
    CVariant* element = FindRangeElement(range, value);
    // A value outside the range is refused before anything has changed.
    if (element == nullptr) return false;
    element->SetSelected(true);
    selected = attribute->SetValueText("RAW", value, nullptr);
  } else {
    selected = attribute->SetValueText("RAW", value, nullptr);
  }
  // The count itself is not needed.
  if (selected) (void)AddValueCount(value);
  return selected;
}

bool CCFGData::DeselectValue(const CLunexString& attributeName, const CLunexString& value) {
  IQNObject* attribute = AttributeObject(attributeName);
  if (attribute == nullptr) return false;
  bool deselected = false;
  if (auto* range = dynamic_cast<CQNRange*>(attribute->GetRange())) {
    CVariant* element = FindRangeElement(range, value);
    if (element == nullptr) return false;
    element->SetSelected(false);
    CVariant raw;
    // Only the value that is current empties RAW. If "A" and "B" are marked and RAW is "B",
    // deselecting "A" clears its mark, leaves RAW at "B" and still answers true.
    const bool isCurrent = attribute->GetValue("RAW", raw, nullptr) && ConfigElementValue(*element) == raw;
    deselected = isCurrent ? attribute->SetValueText("RAW", "", nullptr) : true;
  } else {
    deselected = attribute->SetValueText("RAW", "", nullptr);
    // Clearing the selected bit never touches the type code, the only refusal.
    (void)attribute->SetFlags(CVariant::kFlagSelected, false);
  }
  // The count itself is not needed.
  if (deselected) (void)RemoveValueCount(value);
  return deselected;
}

// Deselects every value of the attribute at once, where DeselectValue takes back a single one.
bool CCFGData::DeselectAttribute(const CLunexString& attributeName) {
  IQNObject* attribute = AttributeObject(attributeName);
  if (attribute == nullptr) return false;
  if (auto* range = dynamic_cast<CQNRange*>(attribute->GetRange())) {
    for (int i = 0; i < range->GetSize(); ++i) {
      CVariant& element = *range->GetElement(i);
      // The count itself is not needed.
      if (element.TestStateFlags(CVariant::kFlagSelected)) (void)RemoveValueCount(ConfigElementText(element));
      // The mark is cleared only after the count was lowered, since it is what shows that the
      // element had been counted.
      element.SetSelected(false);
    }
  } else {
    // The count itself is not needed.
    (void)RemoveValueCount(attribute->GetValueText("RAW", nullptr, nullptr));
  }
  return attribute->SetValueText("RAW", "", nullptr);
}

bool CCFGData::SetValueState(const CLunexString& attributeName, const CLunexString& value, uint32_t mask,
                             bool on) {
  auto found = GetEntries().find(attributeName);
  if (found == GetEntries().end()) return false;
  // The bit operation refuses a mask that touches the type code; nothing is marked then.
  if ((mask & CVariant::kTypeMask) != 0) return false;
  IQNObject* object = found->second.GetObject();
  if (object == nullptr) return value.empty() || value == found->second.ToString(-1);
  bool marked = true;
  // When the entry is itself a range, all its elements get the flags whatever the value is. The
  // range's owner then takes the place of the attribute below; it may be null, hence the test
  // there.
  if (auto* ownRange = dynamic_cast<CQNRange*>(object)) {
    // The mask was checked above not to touch the type code, the only refusal.
    for (int i = 0; i < ownRange->GetSize(); ++i) (void)ownRange->GetElement(i)->SetStateFlags(mask, on);
    object = ownRange->GetOwner(-1);
  } else if (auto* range = dynamic_cast<CQNRange*>(object->GetRange())) {
    CVariant* element = FindRangeElement(range, value);
    marked = element != nullptr && element->SetStateFlags(mask, on);
  }
  // The attribute's own flags change for an empty value, which addresses the attribute as a whole,
  // or when the given value is its current RAW text.
  if (object != nullptr && (value.empty() || value == object->GetValueText("RAW", nullptr, nullptr))) {
    // SetFlags stands first so that it runs even when marking the element failed; the failure
    // still reaches the answer.
    marked = object->SetFlags(mask, on) && marked;
  }
  return marked;
}

// ---- Searches --------------------------------------------------------------------------------

bool CCFGData::IsValueSelected(const CLunexString& attributeName, const CLunexString& value, int depth,
                               bool intervalResult) {
  // depth is the number of child levels still allowed: 0 stays at this node, 1 adds its children.
  // A negative depth never meets the test for 0, so the search goes down until there are no more
  // children.
  CVariant raw;
  const bool hasRaw =
      GetValue(attributeName + ".RAW", raw, nullptr) && raw.TestStateFlags(CVariant::kFlagPresent);
  if (hasRaw) {
    CVariant parsed;
    // A text that does not read as the value's type compares as text.
    (void)parsed.Parse(raw.GetType(), value.c_str(), false);
    // The text is first read into the type of RAW, so a number is compared as a number and not by
    // its spelling.
    if (raw == parsed) return true;
  }
  if (CQNRange* range = GetAttrRange(attributeName)) {
    // For a set of intervals with a present RAW that did not match, looking for an element by text
    // settles nothing, so the caller's intervalResult is the answer. The children are not searched
    // then.
    if (range->IsIntervalSet() && hasRaw) return intervalResult;
    const CVariant* element = FindRangeElement(range, value);
    if (element != nullptr && element->TestStateFlags(CVariant::kFlagSelected)) return true;
  }
  if (depth == 0) return false;
  EnsureChildNodes();
  for (const auto& [id, children] : m_childNodes) {
    for (CCFGData* child : children) {
      if (child->IsValueSelected(attributeName, value, depth - 1, intervalResult)) return true;
    }
  }
  return false;
}

bool CCFGData::IsValueSelectedIn(const CLunexString& objectId, const CLunexString& attributeName,
                                 const CLunexString& value, int depth) {
  // Depth 0 keeps this first test to the node's own entries.
  if (GetId() == objectId && IsValueSelected(attributeName, value, 0, false)) return true;
  if (depth == 0) return false;
  if (m_childNodes.empty()) {
    for (CCFGData* child : ChildData()) {
      AddChildNode(child);
      if (child->IsValueSelectedIn(objectId, attributeName, value, depth - 1)) return true;
    }
    return false;
  }
  // Children filed under the wanted id are tried first, and the loop after this skips that id so
  // that they are not searched twice.
  if (auto named = m_childNodes.find(objectId); named != m_childNodes.end()) {
    for (CCFGData* child : named->second) {
      if (child->IsValueSelected(attributeName, value, depth - 1, false)) return true;
    }
  }
  for (const auto& [id, children] : m_childNodes) {
    if (id == objectId) continue;
    for (CCFGData* child : children) {
      if (child->IsValueSelected(attributeName, value, depth - 1, false)) return true;
    }
  }
  return false;
}

// Each row names an object id, an attribute and a value in columns 1 to 3, and one match is
// enough. A row with an unreadable column is skipped. The record set is read from the top, so its
// earlier position is lost.
bool CCFGData::IsAnyRowSelected(CDBRecSet& rows, int depth) {
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    CLunexString objectId;
    CLunexString attributeName;
    CLunexString value;
    if (!rows.GetVal(1, objectId) || !rows.GetVal(2, attributeName) || !rows.GetVal(3, value)) continue;
    if (IsValueSelectedIn(objectId, attributeName, value, depth)) return true;
  }
  return false;
}

bool CCFGData::IsValueSelectedAnywhere(const CLunexString& value, int depth) {
  // Shared by the known and the unknown case below, because the counts speak only for this node
  // and the children must be asked either way.
  const auto searchChildren = [&]() {
    if (depth == 0) return false;
    for (CCFGData* child : ChildData()) {
      if (child->IsValueSelectedAnywhere(value, depth - 1)) return true;
    }
    return false;
  };
  auto counted = m_valueCounts.find(value);
  // A recorded text spares the scan of the own entries: above 0 it is chosen here, at 0 only the
  // children can still have it.
  if (counted != m_valueCounts.end()) return counted->second > 0 || searchChildren();
  for (const auto& [name, entry] : GetEntries()) {
    if (IsConfigDataOwnEntry(name) || IsChildObjectItem(entry.GetObject())) continue;
    if (IsValueSelected(name, value, 0, false)) {
      // The count itself is not needed.
      (void)AddValueCount(value);
      return true;
    }
  }
  if (searchChildren()) return true;
  // Records that the own entries do not hold the value, so the next search goes straight to the
  // children. A later selection raises the 0 to 1.
  m_valueCounts[value] = 0;
  return false;
}

// ---- Type codes ------------------------------------------------------------------------------

bool CCFGData::AppendValueTypeCode(IQNObject* owner, const CLunexString& attributeName, const CVariant& value,
                                   CLunexString& output, IFormat* format) {
  // CONTROL_TYPE is read from the owner, not from this data. Without an owner it is empty, so the
  // "EDIT" rule cannot apply and the value's type alone decides about the format.
  const CLunexString controlType =
      owner != nullptr ? owner->GetValueText(attributeName + ".CONTROL_TYPE", nullptr, nullptr)
                       : CLunexString();
  IQNObject* object = value.GetObject();
  if (object != nullptr && object->GetExInfo() != nullptr) {
    // An object with extra information is written by its translated type code, even when that text
    // is empty; its value is not used as a substitute.
    CLunexString typeCode = object->GetExInfo()->GetValueText("TYPECODE.TRANS", nullptr, nullptr);
    // The number of line breaks replaced is not needed.
    (void)typeCode.Replace("<BR>", "\n");
    (void)typeCode.Replace("<br>", "\n");
    auto* configObject = dynamic_cast<CCFGObject*>(owner);
    // Replacement needs a CCFGObject as owner and at least one "($" marker. Otherwise the text
    // goes out as it stands, markers included.
    if (configObject != nullptr && typeCode.find("($") != std::string::npos) {
      CTypeCodeReplacer replacer(configObject, this, typeCode.find("{{") != std::string::npos);
      if (auto* formatString = dynamic_cast<CFormatString*>(format))
        // A bad format is logged and written plainly, the markers are plain texts; the count of
        // replacements is not needed.
        (void)replacer.SetFormat(formatString->GetFormatText());
      (void)replacer.SetMarkers("($", "$)");
      (void)replacer.Replace(typeCode, nullptr);
    }
    output += typeCode;
    return true;
  }
  if (object != nullptr) {
    CVariant own;
    // No raw value: the empty value, which is no double.
    (void)object->GetValue("RAW", own, nullptr);
    // The format is applied to technical values, edit fields and doubles. Other values keep their
    // own text, so a number format cannot alter something like an article code.
    const bool useFormat =
        format != nullptr && (object->GetTypeId() == kObjTypeTechvalue || controlType == "EDIT" ||
                              own.GetType() == CVariant::kTypeDouble);
    output += object->GetValueText("VALUE", useFormat ? format : nullptr, nullptr);
    return true;
  }
  if (format == nullptr || (value.GetType() != CVariant::kTypeDouble && controlType != "EDIT")) {
    output += value.ToString(-1);
  } else {
    CLunexString formatted;
    output += format->FormatValue(formatted, value);
  }
  return true;
}

bool CCFGData::AppendAttributeTypeCode(IQNObject* owner, const CLunexString& attributeName,
                                       CLunexString& output, IFormat* format) {
  auto found = GetEntries().find(attributeName);
  if (found == GetEntries().end()) return false;
  IQNObject* attribute = found->second.GetObject();
  auto* range = attribute != nullptr ? dynamic_cast<CQNRange*>(attribute->GetRange()) : nullptr;
  // A hidden element contributes nothing here even while it is selected.
  const auto isShown = [](const CVariant& element) {
    return element.TestStateFlags(CVariant::kFlagSelected) && !element.TestStateFlags(CVariant::kFlagHidden);
  };
  if (range != nullptr && attribute->TestFlags(CQNAttribute::kFlagMultiValued)) {
    for (int i = 0; i < range->GetSize(); ++i) {
      // A value without a type code adds nothing; the others still add theirs.
      if (isShown(*range->GetElement(i)))
        (void)AppendValueTypeCode(owner, attributeName, *range->GetElement(i), output, format);
    }
    return true;
  }
  // With a single shown element the element itself is written, so the type code comes from its
  // extra information and not from that of the attribute.
  if (range != nullptr && range->GetSize() == 1 && !range->IsIntervalSet() &&
      isShown(*range->GetElement(0))) {
    return AppendValueTypeCode(owner, attributeName, *range->GetElement(0), output, format);
  }
  return AppendValueTypeCode(owner, attributeName, found->second, output, format);
}

// ---- Reset -----------------------------------------------------------------------------------

bool CCFGData::ResetFromPrototype() {
  // The prototype is looked up by this node's own id. Without a data server or a prototype, or
  // when this node is the prototype, nothing is changed and the answer is false.
  CDataServer* dataServer = GetConfiguratorDataServer();
  CQNContainer* prototype = dataServer != nullptr ? dataServer->GetConfigurationData(GetId()) : nullptr;
  if (prototype == nullptr || prototype == this) return false;
  // The names of the entries taken from the prototype are not needed; a container takes a plain value; extra
  // information that cannot be loaded is logged.
  (void)ReplaceWithConfiguratorPrototype(*this, *prototype);
  (void)SetValue("BISINIT", CVariant(false), nullptr);
  (void)LoadExtraInfo();
  // The cached child pointers belong to the replaced entries and must not be followed any more.
  // The counts go as well, after the loading, so that nothing recorded on the way remains;
  // IsValueSelectedAnywhere scans again for each text it no longer knows.
  m_childNodes.clear();
  m_valueCounts.clear();
  return true;
}

// ---- Edit transactions ------------------------------------------------------------------------

void CCFGData::CreateBackup() { KeepConfiguratorBackup(*this, m_backup, nullptr); }

// Deleting null does nothing, so this also works when no backup is held.
void CCFGData::DropBackup() { delete ReleaseBackup(); }

// The caller becomes the owner of the returned backup and has to delete it.
CCFGData* CCFGData::ReleaseBackup() {
  IQNObject* backup = ReleaseConfiguratorBackup(*this, m_backup, nullptr);
  auto* data = dynamic_cast<CCFGData*>(backup);
  // A backup of another type would reach the caller as null and leak, so it is deleted here.
  if (data == nullptr) delete backup;
  return data;
}
