// CCFGDumper.cpp - a configuration as an object literal for the pages.
#include "configurator/builders/CCFGDumper.h"

#include <cstring>
#include <string>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/builders/CCFGGuiBuilder.h"
#include "configurator/builders/CFGJSONBuilder.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCondition.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"

namespace {

// Values written under another name; an empty name is never written.
struct CDumpRename {
  const char* name;
  const char* output;
};
// OutputName looks names up here. DumpValues skips a name with an empty output before it reads the
// value, so such an entry gets no translation line either. Names missing from the table are
// written unchanged.
constexpr CDumpRename kDumpRenames[] = {
    {"ID", ""},
    {"RANGE", ""},
    {"1", ""},
    {"BINIT", ""},
    {"ISINIT", ""},
    {"CFGTABROW", ""},
    {"GUISTATE", ""},
    {"OWNERATTR", ""},
    {"PROVISIONAL", ""},
    {"SEPARATOR_PARENT", ""},
    {"SEPARATOR_SISTER", ""},
    {"STATUS", ""},
    {"VISITED", ""},
    {"CTRLSEQUENCE", ""},
    {"CONTROL_IDC", ""},
    {"OBJTYPE", ""},
    {"SORT_VALUES_BY", ""},
    {"VISIBLE", ""},
    {"VALUE", ""},
    {"EPREIS", "PRICE"},
};

// The control kinds of the attributes.
struct CDumpKind {
  // Compared for equality with the object's CONTROL_TYPE text of the attribute.
  const char* control;
  // Written as the attribute's "type", and also steers DumpAttribute and DumpValue, which compare
  // it with "edit", "select" and "multiselect". Renaming a kind here therefore changes which info
  // lines they write.
  const char* kind;
};
constexpr CDumpKind kDumpKinds[] = {
    {"CHECK_H", "multiselect"}, {"CHECK_D", "multiselect"}, {"RADIO_H", "select"}, {"RADIO_D", "select"},
    {"COMBO_H", "select"},      {"COMBO_D", "select"},      {"ENHCO_H", "select"}, {"EDIT", "edit"},
    {"INFO_FILE", "static"},    {"INFO_TEXT", "static"},
};

// A control type missing from the table, an empty one included, yields "unknown". Such an
// attribute gets its "assigned" line from HasValue, and its values get no "selected" line.
const char* DumpControlKind(const CLunexString& control) {
  for (const CDumpKind& entry : kDumpKinds)
    if (control == entry.control) return entry.kind;
  return "unknown";
}

// How much was trimmed is not needed.
void DumpTrimPairs(CLunexString& text) { (void)text.CountTrimRight(CLunexString(",\n")); }

// The body comes by value because its trailing separator is cut off before the closing bracket.
// The block itself ends with a comma and newline, so blocks can be appended one after another and
// whoever closes the enclosing block trims the last one. An empty body still gives a block with
// empty brackets.
CLunexString DumpBlock(const char* name, CLunexString body, char open, char close) {
  DumpTrimPairs(body);
  // For name "info" and body "\tindex: 0,\n" this gives "info:\n{\n\tindex: 0\n},\n".
  return CLunexString(name) + ":\n" + open + "\n" + body + "\n" + close + ",\n";
}
CLunexString DumpSection(const char* name, const CLunexString& body) {
  return DumpBlock(name, body, '{', '}');
}
CLunexString DumpList(const char* name, const CLunexString& body) { return DumpBlock(name, body, '[', ']'); }
// Closes the brace that DumpHeader opened. The trim comes first so that no comma is left in front
// of the closing brace.
void DumpEndBlock(CLunexString& text) {
  DumpTrimPairs(text);
  text += "\n},\n";
}

// Opens a brace and leaves it open: DumpObject, DumpAttribute and DumpValue close it through
// DumpEndBlock, DumpConfiguration with its own last line. Only ident is escaped; basetype goes out
// as it is, so pass plain literals.
CLunexString DumpHeader(const char* basetype, const CLunexString& ident) {
  return CLunexString("{\nbasetype: '") + basetype + "',\nident: '" + CCFGDumper::EscapeText(ident) + "',\n";
}

// Writes one "name: value" member with its trailing comma, the form that the blocks trim at their
// end. An int 3 named "index" becomes "\tindex: 3,\n". The name is neither quoted nor escaped.
CLunexString DumpLine(const CVariant& value, const CLunexString& name) {
  const CLunexString head = "\t" + name + ": ";
  switch (value.GetType()) {
    case CVariant::kTypeBool:
      return head + (value.ToBool() ? "true" : "false") + ",\n";
    case CVariant::kTypeChar:
    case CVariant::kTypeInt:
    case CVariant::kTypeShort:
    case CVariant::kTypeLong:
      return head + CfgDecimal(value.ToLong()) + ",\n";
    case CVariant::kTypeUChar:
    case CVariant::kTypeUInt:
    case CVariant::kTypeUShort:
    case CVariant::kTypeULong:
      // The unsigned types are printed from an unsigned long, apart from the signed ones, so that
      // no minus sign can appear.
      return head + CLunexString(std::to_string(static_cast<unsigned long>(value.ToDouble()))) + ",\n";
    case CVariant::kTypeFloat:
    case CVariant::kTypeDouble:
      // Zero is written as a plain 0, whatever text ToString would choose for it.
      return head + (value.IsZero() ? CLunexString("0") : value.ToString(-1)) + ",\n";
    case CVariant::kTypeString:
      return head + "'" + CCFGDumper::EscapeText(value.GetText()) + "',\n";
    default:
      // A type without a literal form here still yields a quoted placeholder, so the member keeps
      // a value.
      return head + "'?',\n";
  }
}
CLunexString DumpText(const CLunexString& text, const char* name) { return DumpLine(CVariant(text), name); }
CLunexString DumpBool(bool on, const char* name) { return DumpLine(CVariant(on), name); }
CLunexString DumpInt(int value, const char* name) { return DumpLine(CVariant(value), name); }

// True for CFG_CONTROL and for names ending in DATA5, such as BDATA5. The length test must stay
// first, because size() - 5 is no valid position in a shorter name.
bool DumpIsFlagName(const CLunexString& name) {
  return name == "CFG_CONTROL" || (name.size() >= 5 && name.compare(name.size() - 5, 5, "DATA5") == 0);
}

// Null for a null holder, a name without a value and a value that is no object, so callers can
// hand the result straight to dynamic_cast.
IQNObject* DumpChildObject(IQNObject* holder, const CLunexString& name) {
  CVariant value;
  return holder != nullptr && holder->GetValue(name, value, nullptr) ? value.GetObject() : nullptr;
}

}  // namespace

// Works on a copy, since EscapeJsonText changes the text it is given.
CLunexString CCFGDumper::EscapeText(const CLunexString& text) {
  CLunexString out = text;
  CFGJSONBuilder::EscapeJsonText(out);
  return out;
}

// "EPREIS" gives "PRICE", "ID" gives "" (leave it out), and a name without a table entry such as
// "ADATA1" gives itself.
CLunexString CCFGDumper::OutputName(const CLunexString& name) {
  for (const CDumpRename& entry : kDumpRenames)
    if (name == entry.name) return entry.output;
  return name;
}

CLunexString CCFGDumper::DumpSessionConfiguration(const CLunexString& sessionPath, int32_t flags) {
  IQNObject* found = nullptr;
  // An empty session path must not leave a leading dot: it leads to "CFG_THIS", while a path "S1"
  // leads to "S1.CFG_THIS".
  const CLunexString prefix = sessionPath.empty() ? CLunexString() : sessionPath + ".";
  auto* configuration =
      CQNSStore::GetObject(prefix + "CFG_THIS", found) ? dynamic_cast<CQNConfiguration*>(found) : nullptr;
  // Only a missing configuration, or an entry of another type, gives "{}". A configuration without
  // an object or data to start from gives the empty text of DumpConfiguration.
  if (configuration == nullptr) return "{}";
  CCFGDumper dumper;
  dumper.SetDumpFlags(flags);
  // The text stored at DYNDATA is itself the start of a store path, which DumpDynData extends. It
  // has to be set before the dump; when empty, no dynamic data is written.
  dumper.SetDynDataNode(CfgGuiStoreText(prefix + "DYNDATA"));
  CLunexString out;
  return dumper.DumpConfiguration(out, configuration);
}

CLunexString& CCFGDumper::DumpConfiguration(CLunexString& out, CQNConfiguration* configuration) {
  out.clear();
  if (configuration == nullptr) return out;
  const bool current = (m_flags & kDumpCurrentObject) != 0;
  // Object and data must come from the same choice, both current or both root, because the dump
  // walks them side by side.
  CCFGObject* object = current ? configuration->GetCurrentObject() : configuration->GetRootObject();
  CCFGData* data = current ? configuration->GetCurrentData() : configuration->GetRootData();
  if (object == nullptr || data == nullptr) return out;
  out = DumpHeader("configuration", configuration->GetId());
  CLunexString info;
  // Names the root even when the dump starts at the current object, so the reader can tell the two
  // apart.
  if (CCFGObject* root = configuration->GetRootObject()) info += DumpText(root->GetId(), "rootobj");
  info += DumpBool(configuration->IsComplete(""), "complete");
  out += DumpSection("info", info);
  // The index -1 marks the object the dump starts at: it gets no "index" line, and its attributes
  // are listed under every flag.
  CLunexString body = DumpObject(object, data, -1);
  DumpTrimPairs(body);
  // DumpObject ends with a comma, which the trim above removed. The last brace closes the one
  // opened by the configuration's header.
  out += "cfgobj:\n" + body + "\n}\n";
  return out;
}

// Recurses through DumpAttribute, which calls back here for each child object with its position as
// index. A null object or data ends that branch with an empty text.
CLunexString CCFGDumper::DumpObject(CCFGObject* object, CCFGData* data, int index) {
  if (object == nullptr || data == nullptr) return {};
  auto* configuration = dynamic_cast<CQNConfiguration*>(object->GetOwner(kObjTypeConfiguration));
  const bool focused = configuration != nullptr && configuration->GetCurrentObject() == object;
  // Must run before the attributes are dumped, since DumpAttribute compares its name with
  // m_markedRow. Objects that are not focused leave the member alone, and their attributes ignore
  // it.
  if (focused) m_markedRow = CCFGGuiBuilder().FindNextRequiredRow(object, data);
  CLunexString out = DumpHeader("cfgobj", object->GetId());
  CLunexString info;
  if (index >= 0) info += DumpInt(index, "index");
  info += DumpInt(object->GetDepth(), "depth");
  info += DumpBool(focused, "focused");
  info += DumpBool(object->IsVisited(), "visited");
  info += DumpBool(object->IsComplete(data, true), "complete");
  out += DumpSection("info", info);
  out += DumpSection("data", DumpValues(object, true));
  AppendOptionalSections(out, object, nullptr, DumpDynData(object->GetId(), "", ""), nullptr, object, data);
  CLunexString attributes;
  CQNRange* sequence = object->GetSequence();
  // With kDumpCurrentObject only the starting object lists its attributes. Its children still
  // appear with their info and data but with an empty list, which ends the recursion one level
  // down.
  if ((index == -1 || (m_flags & kDumpCurrentObject) == 0) && sequence != nullptr) {
    for (int i = 0; i < sequence->GetSize(); ++i) {
      const CLunexString name = sequence->GetElement(i)->ToString(-1);
      // The sequence sets the order, and the index is the position in it. If the second of three
      // names has no entry, the others keep the indexes 0 and 2.
      if (object->GetEntries().count(name) != 0) attributes += DumpAttribute(object, data, focused, name, i);
    }
  }
  out += DumpList("attributes", attributes);
  DumpEndBlock(out);
  return out;
}

CLunexString CCFGDumper::DumpAttribute(CCFGObject* object, CCFGData* data, bool focused,
                                       const CLunexString& name, int index) {
  if (object == nullptr || data == nullptr) return {};
  const int objectType = object->GetAttrObjType(name);
  // Type 2 is dumped as an attribute with values, type 1 as a list of child objects; other entries
  // of the sequence are left out.
  if (objectType != 1 && objectType != 2) return {};
  const bool visible = object->IsAttrVisible(name);
  // A hidden attribute is dropped only from a dump of the current object; otherwise it is written
  // with "visible" false.
  if ((m_flags & kDumpCurrentObject) != 0 && !visible) return {};
  IQNObject* item = DumpChildObject(object, name);
  const CLunexString kind = DumpControlKind(object->GetValueText(name + ".CONTROL_TYPE", nullptr, nullptr));
  const CLunexString raw = data->GetValueText(name + ".RAW", nullptr, nullptr);
  const bool translations = (m_flags & kDumpTranslations) != 0;

  CLunexString info = DumpText(objectType == 2 ? kind : CLunexString("objlist"), "type");
  info += DumpInt(index, "index");
  if (translations) info += DumpText(CfgGuiTranslateKey(name, ""), "trans");
  // A multiselect has no single value, so its chosen elements are marked by the "selected" lines
  // of DumpValue instead.
  if (kind != "multiselect") info += DumpText(raw, "value");
  info += DumpBool(object->IsAttrRequired(name), "required");
  info += DumpBool(!object->IsAttrDisabled(name), "enabled");
  info += DumpBool(visible, "visible");
  CLunexString quantity;
  // Both conditions are needed: the flag must be found in the BDATA5 text and its value must be
  // exactly "1".
  const bool quantities =
      CCFGGuiBuilder::GetFlagValue(object->GetValueText(name + ".BDATA5", nullptr, nullptr), "CFGQtyEnable",
                                   quantity, false) &&
      quantity == "1";
  if (kind == "edit") {
    info += DumpBool(!raw.empty(), "assigned");
  } else if (kind == "select" || kind == "multiselect") {
    info += DumpBool(kind == "select" && !raw.empty(), "assigned");
    info += DumpBool(quantities, "qtyenabled");
  } else {
    info += DumpBool(data->HasValue(name), "assigned");
  }
  // The marked row may be the attribute's name or that name with "_0". For the attribute COLOR,
  // the rows "COLOR" and "COLOR_0" match, "COLOR_1" does not.
  info += DumpBool(focused && visible && (m_markedRow == name || m_markedRow == name + "_0"), "focused");
  // Null when the data holds no CQNAttribute under this name. The lines for multivalued, limits
  // and unit are then left out, and the values list stays empty.
  auto* attribute = dynamic_cast<CQNAttribute*>(DumpChildObject(data, name));
  if (attribute != nullptr) {
    info += DumpBool(attribute->TestFlags(2), "multivalued");
    if (auto* range = dynamic_cast<CQNRange*>(attribute->GetRange()); range != nullptr && kind == "edit") {
      CVariant bound;
      if (range->GetValue("MIN", bound, nullptr)) info += DumpLine(bound, "min");
      if (range->GetValue("MAX", bound, nullptr)) info += DumpLine(bound, "max");
    }
    CVariant unit;
    if (attribute->GetValue("UNIT", unit, nullptr)) {
      // The unit may be a plain value or an object; for an object its RAW text is written, because
      // DumpLine has no form for objects.
      info += DumpLine(unit.GetObject() != nullptr
                           ? CVariant(unit.GetObject()->GetValueText("RAW", nullptr, nullptr))
                           : unit,
                       "unit");
      if (translations)
        info += DumpText(attribute->GetValueText("UNIT.VALUE", nullptr, nullptr), "unit_trans");
    }
  }
  CLunexString out = DumpHeader("attribute", name);
  out += DumpSection("info", info);
  IQNObject* extraInfo = DumpChildObject(data, name + ".SEXINFO");
  out += DumpSection("data", DumpValues(item, false) + DumpValues(extraInfo, false));
  // The attribute's conditions come from its VISIBLE entry, which kDumpRenames keeps out of the
  // data section.
  AppendOptionalSections(out, item, extraInfo, DumpDynData(object->GetId(), name, ""),
                         item != nullptr ? DumpChildObject(item, "VISIBLE") : nullptr, object, data);
  CLunexString children;
  if (objectType == 2) {
    auto* values = attribute != nullptr ? dynamic_cast<CQNRange*>(attribute->GetRange()) : nullptr;
    for (int i = 0; values != nullptr && i < values->GetSize(); ++i)
      children += DumpValue(object, data, name, kind, i, *values->GetElement(i));
    out += DumpList("values", children);
  } else {
    CQNRange* objects = object->GetAttrRange(name);
    CQNRange* datas = data->GetAttrRange(name);
    // The two ranges run in parallel: element i of one is the object, element i of the other its
    // data. The loop stops at the shorter range so that no object is dumped without its data.
    for (int i = 0; objects != nullptr && datas != nullptr && i < objects->GetSize() && i < datas->GetSize();
         ++i)
      children +=
          DumpObject(ConfigRangeElement<CCFGObject>(objects, i), ConfigRangeElement<CCFGData>(datas, i), i);
    out += DumpList("cfgobjs", children);
  }
  DumpEndBlock(out);
  return out;
}

CLunexString CCFGDumper::DumpValue(CCFGObject* object, CCFGData* data, const CLunexString& name,
                                   const CLunexString& kind, int index, const CVariant& element) {
  IQNObject* value = element.GetObject();
  CVariant raw;
  // An element without an object or a RAW value has nothing to identify it and is left out; the
  // indexes of the others do not move up.
  if (value == nullptr || !value->GetValue("RAW", raw, nullptr)) return {};
  const CLunexString ident = raw.ToString(-1);
  CLunexString info = DumpInt(index, "index");
  if ((m_flags & kDumpTranslations) != 0) {
    auto* attribute = dynamic_cast<CQNAttribute*>(DumpChildObject(data, name));
    const CLunexString trans =
        value->GetValueText("TRANS_A", attribute != nullptr ? attribute->GetFormat() : nullptr, nullptr);
    if (!trans.empty() && trans != ident) info += DumpText(trans, "trans");
  }
  // Disabled, hidden and selected are state flags of the range element itself, not entries of the
  // value object it holds.
  info += DumpBool(!element.TestStateFlags(CVariant::kFlagDisabled), "enabled");
  const bool shown = !element.TestStateFlags(CVariant::kFlagHidden);
  if (kind == "select") {
    info += DumpBool(shown, "visible");
    // A single selection is found by comparing the data's RAW text with this value's ident. A
    // multiselect reads the element's own flag below, since several can be selected at once.
    info += DumpBool(data->GetValueText(name + ".RAW", nullptr, nullptr) == ident, "selected");
  } else if (kind == "multiselect") {
    info += DumpBool(shown, "visible");
    info += DumpBool(element.TestStateFlags(CVariant::kFlagSelected), "selected");
  } else {
    info += DumpBool(object->GetAttrVisibleFlag(name), "visible");
  }
  // Extra information attached to the value goes first; its EXINFO entry is used only when there
  // is none.
  IQNObject* extraInfo =
      value->GetExInfo() != nullptr ? value->GetExInfo() : DumpChildObject(value, "EXINFO");
  CLunexString out = DumpHeader("value", ident);
  out += DumpSection("info", info);
  out += DumpSection("data", DumpValues(extraInfo, false));
  AppendOptionalSections(out, extraInfo, nullptr, DumpDynData(object->GetId(), name, ident), value, object,
                         data);
  DumpEndBlock(out);
  return out;
}

// Gives an empty text for null or for an object that is no CQNContainer, so callers can join
// results without testing. objectValues is true for an object's own entries and lets TYPECODE be
// translated.
CLunexString CCFGDumper::DumpValues(IQNObject* container, bool objectValues) const {
  auto* entries = dynamic_cast<CQNContainer*>(container);
  if (entries == nullptr) return {};
  CLunexString out;
  for (const auto& [name, entry] : entries->GetEntries()) {
    const CLunexString outputName = OutputName(name);
    if (outputName.empty()) continue;
    CVariant value = entry;
    if (IQNObject* object = entry.GetObject()) {
      // Nested containers are left out, which keeps child objects from being written as data. Any
      // other object stands for its RAW value and is left out without one.
      if (dynamic_cast<CQNContainer*>(object) != nullptr || !object->GetValue("RAW", value, nullptr))
        continue;
    }
    const int type = value.GetType();
    const CLunexString text = value.ToString(-1);
    // Applies only when no dump flag is set at all: any flag keeps these entries even with an
    // empty text.
    if (m_flags == 0 && type >= CVariant::kTypeInt && type <= 15 && text.empty()) continue;
    if (name == "INFOFILE" || name == "INFOTEXT") {
      CLunexString expanded = text;
      CCFGGuiBuilder::ExpandGuiMetaVars(expanded, true);
      const bool temporary =
          name == "INFOFILE" && m_flags == 0 && expanded.find("HTMLTEMP") != CLunexString::npos;
      // The expanded text replaces the value only when it is non-empty and different. In a dump
      // without flags, an INFOFILE whose expansion contains HTMLTEMP keeps its unexpanded text.
      if (!expanded.empty() && expanded != text && !temporary) value = CVariant(expanded);
    }
    if ((m_flags & kDumpTranslations) != 0 &&
        ((name == "TYPECODE" && objectValues) || name == "ADATA1" || name == "ADATA_TEXT_MOUSEOVER")) {
      // Translates the text as stored, and adds a separate line, such as ADATA1_TRANS, only when
      // the translation differs; the original value still follows.
      const CLunexString translation = CfgGuiTranslateKey(text, "");
      if (!translation.empty() && translation != text)
        out += DumpText(translation, (name + "_TRANS").c_str());
    }
    // With kDumpFlags these texts are written pair by pair in the "flags" section, so they are not
    // repeated here as raw text.
    if ((m_flags & kDumpFlags) != 0 && DumpIsFlagName(name)) continue;
    out += DumpLine(value, outputName);
  }
  return out;
}

// Splits each flag text of the container into its pairs and writes one line per pair. Flag entries
// that are not strings are ignored.
CLunexString CCFGDumper::DumpFlagTexts(IQNObject* container) {
  auto* entries = dynamic_cast<CQNContainer*>(container);
  if (entries == nullptr) return {};
  CLunexString out;
  for (const auto& [name, entry] : entries->GetEntries()) {
    if (entry.GetType() != CVariant::kTypeString || !DumpIsFlagName(name)) continue;
    CCFGGuiBuilder::CFlagMap pairs;
    // The count of pairs is not needed.
    (void)CCFGGuiBuilder::ParseFlagText(entry.GetText(), pairs);
    for (const auto& [key, value] : pairs) out += DumpText(value, key.c_str());
  }
  return out;
}

// The most specific ident given decides the branch. With the node "DYN", object "O1", attribute
// "COLOR" and value "RED" the path is "DYN.ADATA.O1.COLOR.RED"; without the value it is
// "DYN.BDATA.O1.COLOR", with the object alone "DYN.CDATA.O1".
CLunexString CCFGDumper::DumpDynData(const CLunexString& objectIdent, const CLunexString& attributeName,
                                     const CLunexString& valueIdent) const {
  if (m_dynDataNode.empty()) return {};
  CLunexString path;
  if (!valueIdent.empty())
    path = m_dynDataNode + ".ADATA." + objectIdent + "." + attributeName + "." + valueIdent;
  else if (!attributeName.empty())
    path = m_dynDataNode + ".BDATA." + objectIdent + "." + attributeName;
  else if (!objectIdent.empty())
    path = m_dynDataNode + ".CDATA." + objectIdent;
  else
    return {};
  CLunexString out;
  const int count = CQNSStore::GetCount(path);
  for (int i = 0; i < count; ++i) {
    CLunexString key;
    CLunexString text;
    if (CQNSStore::GetKeyAt(path, i, key) && CQNSStore::GetString(path + "." + key, text))
      out += DumpText(text, key.c_str());
  }
  return out;
}

// Each section needs its flag and some content, so unlike "info" and "data" these never appear as
// empty blocks.
void CCFGDumper::AppendOptionalSections(CLunexString& out, IQNObject* flagsSource, IQNObject* moreFlags,
                                        const CLunexString& dynamicData, IQNObject* conditionHolder,
                                        CCFGObject* object, CCFGData* data) const {
  if ((m_flags & kDumpFlags) != 0) {
    const CLunexString flags = DumpFlagTexts(flagsSource) + DumpFlagTexts(moreFlags);
    if (!flags.empty()) out += DumpSection("flags", flags);
  }
  if ((m_flags & kDumpDynamicData) != 0 && !dynamicData.empty()) out += DumpSection("dyndata", dynamicData);
  IQNCondition* condition = (m_flags & kDumpConditions) != 0 ? GetObjectCondition(conditionHolder) : nullptr;
  if (condition != nullptr) {
    // The context is given the address of this text, so it is declared first and outlives the
    // context.
    const CLunexString session = CfgGuiCurrentSessionPath();
    CContextInfo context;
    context.SetSession(&session);
    // The condition is dumped against the object and data being written, which need not be the
    // session's current ones.
    context.ObjectRef("CFGDATA_THIS") = data;
    context.ObjectRef("CONFIGURATIONS_THIS") = object;
    CLunexString text;
    out += "conditions:\n" + condition->Dump(text, &context);
  }
}
