// ConfiguratorBuiltins.cpp - the "cfg" built-ins over the session's configuration.
#include "host/builtins/ConfiguratorBuiltins.h"

#include <vector>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/builders/CCFGDumper.h"
#include "configurator/builders/CCFGTreeBuilder.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/ServerMessages.h"
#include "host/page/CHTMLBOMBuilder.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// Turns a script's attribute path into the form the store and the data objects look up. Brackets
// become a range step, so "PARENT.COLOR[2].ID" turns into "OWNER.COLOR.RANGE.2.ID". A path without
// these marks comes back as it was, and an already normalized one is not changed again.
CLunexString NormalizeCfgPath(const CLunexString& path) {
  CLunexString normal = path;
  (void)normal.Replace("PARENT.", "OWNER.");  // the counts of the replacements are not needed
  (void)normal.Replace("[", ".RANGE.");
  (void)normal.Replace("]", "");
  return normal;
}

namespace {

// ---- Targets and store paths ----

// The session's store entry: session path and entry joined with one ".".
CLunexString CfgEntryPath(const QNBExecContext& context, const char* entry) {
  return JoinStorePath(context.GetSessionPath(), entry);
}

// A later part of a path, always joined with ".".
CLunexString CfgJoin(const CLunexString& base, const CLunexString& part) { return base + "." + part; }

// Steps through a proxy to the object behind it, so that the type casts of the callers test the
// real object. A null argument matches neither branch's cast and comes back as null, which lets
// callers pass GetObject() results on unchecked.
IQNObject* CfgUnproxied(IQNObject* object) {
  if (auto* proxy = dynamic_cast<IQNObjProxy*>(object)) return proxy->GetTarget(true);
  return object;
}

IQNObject* CfgStoreObject(const CLunexString& path) { return CQNConfiguration::FindStoreObject(path); }

// The value a store path leads to through its object (the store's object-value lookup).
bool CfgStoreValue(const CLunexString& path, CVariant& value) {
  return CQNSStore::GetObjectValue(path, value, nullptr);
}

// Asks twice: first through the object the path leads to, then for a plain string entry under the
// same path. When neither gives a value the text is empty, so callers cannot tell a missing entry
// from an empty one.
CLunexString CfgStoreText(const CLunexString& path) {
  CVariant value;
  if (CfgStoreValue(path, value)) return value.ToString(-1);
  return CQNSStore::GetStringOr(path, "");
}

// The lookup runs anew on every call and nothing is kept between built-ins. Null means that the
// session has no such entry or that it holds another type, so each caller tests the result before
// using it.
CQNConfiguration* CfgCurrentConfiguration(const QNBExecContext& context) {
  return dynamic_cast<CQNConfiguration*>(CfgStoreObject(CfgEntryPath(context, "CFG_THIS")));
}
// This reads the session's entry directly and needs no configuration object, unlike
// CfgFindConfigurationObject, which asks the configuration for its current object.
CCFGObject* CfgCurrentObject(const QNBExecContext& context) {
  return dynamic_cast<CCFGObject*>(CfgStoreObject(CfgEntryPath(context, "CONFIGURATIONS_THIS")));
}
// The data side of the current node: values, ranges and selections are read here, while
// visibility, variables and the bill belong to the object of CfgCurrentObject.
CCFGData* CfgCurrentData(const QNBExecContext& context) {
  return dynamic_cast<CCFGData*>(CfgStoreObject(CfgEntryPath(context, "CFGDATA_THIS")));
}
// Builds text and looks nothing up: the path "COLOR" becomes the session path followed by
// ".CFGDATA_THIS.COLOR". The path is expected to be normalized already.
CLunexString CfgDataPath(const QNBExecContext& context, const CLunexString& path) {
  return CfgJoin(CfgEntryPath(context, "CFGDATA_THIS"), path);
}
// The counterpart of CfgDataPath on the object side. The same attribute path is valid under both
// prefixes but leads to different entries, so choosing the wrong helper reads the wrong side.
CLunexString CfgObjectPath(const QNBExecContext& context, const CLunexString& path) {
  return CfgJoin(CfgEntryPath(context, "CONFIGURATIONS_THIS"), path);
}

// Argument n as an attribute path.
CLunexString CfgPathArg(QNBExecContext& context, TreeNode& call, int n) {
  return NormalizeCfgPath(ArgText(context, call, n));
}

// The configuration object an id names: the current object for an empty id, the rest after
// "CONFIGURATIONS_THIS." in the current object, any other id in the root object.
CCFGObject* CfgFindConfigurationObject(const CLunexString& id, CQNConfiguration& configuration) {
  if (id.empty()) return configuration.GetCurrentObject();
  const size_t dot = id.find('.');
  IQNObject* base = configuration.GetRootObject();
  CLunexString rest = id;
  // For "CONFIGURATIONS_THIS.A.B" the base is the current object and the rest is "A.B". Without a
  // dot, substr takes the whole id, the rest becomes empty and the current object itself is the
  // answer.
  if (id.substr(0, dot) == "CONFIGURATIONS_THIS") {
    base = configuration.GetCurrentObject();
    rest = dot == CLunexString::npos ? CLunexString() : id.substr(dot + 1);
  }
  // Either getter may have answered null, and the base is dereferenced below.
  if (base == nullptr) return nullptr;
  if (rest.empty()) return dynamic_cast<CCFGObject*>(base);
  CVariant value;
  // A path that is not found, a plain value and an object of another type all end as null here.
  return base->GetValue(rest, value, nullptr) ? dynamic_cast<CCFGObject*>(CfgUnproxied(value.GetObject()))
                                              : nullptr;
}

// ---- Values and ranges ----

// The value equals the text read in the value's own type.
bool CfgValueEquals(const CVariant& value, const CLunexString& text) {
  CVariant parsed;
  // A text that cannot be read in the value's type counts as unequal; it is no error for the
  // caller.
  if (!parsed.Parse(value.GetType(), text.c_str(), false)) return false;
  return value == parsed;
}

// Takes a null object, an object without a range and a range of another class alike, and answers
// null for each. That allows it to be nested directly around a lookup.
CQNRange* CfgRangeOf(IQNObject* object) {
  return object != nullptr ? dynamic_cast<CQNRange*>(CfgUnproxied(object->GetRange())) : nullptr;
}

// The range at <data path>.RANGE.
CQNRange* CfgDataRange(const QNBExecContext& context, const CLunexString& path) {
  // Finds the range by its store path, where CfgRangeOf asks an object already in hand. Null when
  // nothing is stored there or the entry is no CQNRange.
  return dynamic_cast<CQNRange*>(CfgStoreObject(CfgJoin(CfgDataPath(context, path), "RANGE")));
}

// The range element of the value text, or null.
CVariant* CfgElementOf(CQNRange* range, const CLunexString& text) {
  // Accepts a null range so that the result of CfgDataRange or CfgRangeOf can be passed in without
  // a test in between.
  if (range == nullptr) return nullptr;
  const int position = range->Find(text);
  // Find answers a negative position for a text that is not in the range. Callers such as
  // CfgSetValueHidden change the element through the returned pointer, so it must stay the range's
  // own element and not become a copy.
  return position >= 0 ? range->GetElement(position) : nullptr;
}

// Null has two meanings here: the range lacks the value, or the value is there but carries no
// object for further data.
IQNObject* CfgElementObject(CQNRange* range, const CLunexString& text) {
  CVariant* element = CfgElementOf(range, text);
  return element != nullptr ? CfgUnproxied(element->GetObject()) : nullptr;
}

// ---- Results ----

void CfgResult(TreeNode& call, const OBVal& value) { call.SetValue(value); }
void CfgNumber(TreeNode& call, double value) { call.SetValue(OBVal(value)); }
// The flag reaches the script as the number 1 or 0, whereas bodies that call CfgResult with a bool
// hand the bool itself to OBVal. Swapping one helper for the other changes the kind of value a
// script receives.
void CfgFlag(TreeNode& call, bool on) { call.SetValue(OBVal(on ? 1.0 : 0.0)); }
// A numeric value as a number, any other as its text.
void CfgValueResult(TreeNode& call, const CVariant& value) {
  if (value.TestStateFlags(CVariant::kFlagNumeric)) {
    call.SetValue(OBVal(value.ToDouble()));
  } else {
    call.SetValue(OBVal(value.ToString(-1)));
  }
}
// A script argument as a configurator value: a string as its text, anything else its number.
CVariant CfgArgValue(QNBExecContext& context, TreeNode& call, int n) {
  // The argument is evaluated once and kept, because evaluating it may have effects that must not
  // happen twice.
  const OBVal value = EvalArg(context, call, n);
  if (value.IsString()) return CVariant(value.GetString(&context));
  return CVariant(value.GetDouble());
}

// A body that runs a shared one with a fixed flag (hide and show, enable and disable, ...).
template <void (*TBody)(QNBExecContext&, TreeNode&, bool), bool kFlag>
void CfgWithFlag(QNBExecContext& context, TreeNode& call) {
  // A table row holds a function that takes the context and the call alone, so the flag has to be
  // fixed at compile time. cfgPlusPart, for example, is CfgChangePart with false and cfgMinusPart
  // the same body with true.
  TBody(context, call, kFlag);
}

// ---- Identity and set-up ----

void CfgInitialize(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  // The opened configuration is not handed to the script, which learns merely whether there is
  // one. Later built-ins find it again through the session path.
  CfgResult(call, OBVal(CQNConfiguration::OpenConfiguration(context.GetSessionPath(), name) != nullptr));
}

// Reads an entry of the session itself, beside the CFG entries and not below them. An absent entry
// gives the empty text.
void CfgGetIdentCurrentElement(QNBExecContext& context, TreeNode& call) {
  CfgResult(call, OBVal(CfgStoreText(CfgEntryPath(context, "QNSUBMITEVENTPAR2"))));
}
// Goes from the current data to its ROOT entry, so the answer stays the same while the current
// node moves within one structure.
void CfgGetIdentRootStructure(QNBExecContext& context, TreeNode& call) {
  CfgResult(call, OBVal(CfgStoreText(CfgDataPath(context, "ROOT.ID"))));
}
void CfgGetIdentCurrentStructure(QNBExecContext& context, TreeNode& call) {
  CfgResult(call, OBVal(CfgStoreText(CfgDataPath(context, "ID"))));
}
// The status is read from the object side, unlike the two identifiers above, which come from the
// data side.
void CfgGetStatusProcess(QNBExecContext& context, TreeNode& call) {
  CfgResult(call, OBVal(CfgStoreText(CfgObjectPath(context, "STATUS"))));
}
void CfgGetTreeDepth(QNBExecContext& context, TreeNode& call) {
  CCFGObject* object = CfgCurrentObject(context);
  // Depth 0 is also the answer when the session has no current object.
  CfgNumber(call, object != nullptr ? object->GetDepth() : 0);
}

// ---- Values of the current data ----

void CfgGetValue(QNBExecContext& context, TreeNode& call) {
  CVariant value;
  // The value proper sits in the RAW entry below the attribute. If it cannot be found the script
  // gets the empty text and not 0, which keeps a missing value apart from a numeric zero.
  if (!CfgStoreValue(CfgJoin(CfgDataPath(context, CfgPathArg(context, call, 1)), "RAW"), value)) {
    CfgResult(call, OBVal(""));
    return;
  }
  CfgValueResult(call, value);
}

void CfgSetValue(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  // Fetched after both arguments are evaluated, since their evaluation can have effects and might
  // replace the current data; a pointer taken earlier could then be stale.
  CCFGData* data = CfgCurrentData(context);
  // Writes the same RAW entry that CfgGetValue reads. Without current data the answer is false and
  // nothing is stored.
  CfgResult(call, OBVal(data != nullptr && data->SetValueText(CfgJoin(path, "RAW"), text, nullptr)));
}

// The bound of the attribute's range (upper when upper is set); an empty text in every other case.
void CfgBoundResult(QNBExecContext& context, TreeNode& call, bool upper) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGData* data = CfgCurrentData(context);
  CVariant attribute;
  IQNObject* object = data != nullptr && data->GetValue(path, attribute, nullptr)
                          ? CfgUnproxied(attribute.GetObject())
                          : nullptr;
  // The object can be non-null only if data is, so data may be dereferenced here. An attribute
  // made of child nodes is treated as having no range, because its range lists the nodes and not
  // bounds of a value.
  CQNRange* range = object != nullptr && !data->IsChildObjectItem(object) ? CfgRangeOf(object) : nullptr;
  bool included = false;
  CVariant bound;
  // The null test must come first, as it guards both calls. A false answer of GetMin or GetMax
  // means there is no such bound. Whether the bound itself is included is received but not passed
  // on to the script.
  if (range == nullptr || !(upper ? range->GetMax(included, bound) : range->GetMin(included, bound))) {
    CfgResult(call, OBVal(""));
    return;
  }
  CfgValueResult(call, bound);
}

// Works in stages: make sure the data has the attribute, make sure it is an object, refuse child
// nodes, make sure it has a range, then set the interval. Each stage depends on the one before it,
// and a failure leaves through an early return.
void CfgSetMinMax(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CVariant minimum = CfgArgValue(context, call, 2);
  const CVariant maximum = CfgArgValue(context, call, 3);
  // Set before anything can fail, so that each early return below answers 0.
  CfgNumber(call, 0);
  CCFGData* data = CfgCurrentData(context);
  if (data == nullptr) return;
  CVariant value;
  // An attribute the current data does not have yet is taken over from the class container
  // "CLASS-CFG". If that does not know the path either, nothing is changed.
  if (!data->GetValue(path, value, nullptr)) {
    IQNPDataServer* dataServer = GetCurrentDataServer();
    CQNContainer* classObject = dataServer != nullptr ? dataServer->GetContainer("CLASS-CFG") : nullptr;
    if (classObject == nullptr || !classObject->GetValue(path, value, nullptr)) return;
    // The class object is cloned because the interval is set on the attribute further down;
    // without the clone it would land in the class definition. A plain value has no object, so
    // copy stays null and the value is stored as it is.
    IQNObject* copy = value.GetObject() != nullptr ? value.GetObject()->Clone() : nullptr;
    if (copy != nullptr) value = CVariant(copy);
    if (!data->SetValue(path, value, nullptr)) {
      // The data refused the copy, which therefore still belongs to this function. For a plain
      // value copy is null and the delete does nothing.
      delete copy;
      return;
    }
  }
  IQNObject* attribute = CfgUnproxied(value.GetObject());
  // A plain value has no place for a range, so it is wrapped: a new CQNAttribute takes the value
  // as its RAW entry and replaces it under the same path.
  if (attribute == nullptr) {
    auto* made = new CQNAttribute();
    (void)made->SetValue("RAW", value, nullptr);  // an attribute takes any raw value
    // Once this succeeds the data holds the attribute; on failure it is still owned here and must
    // be deleted.
    if (!data->SetValue(path, CVariant(static_cast<IQNObject*>(made)), nullptr)) {
      delete made;
      return;
    }
    attribute = made;
  }
  // The range of such an attribute lists its child nodes, so an interval must not be put in its
  // place. The script gets the 0 set at the start, and the reason is logged in catalogue debug
  // mode alone.
  if (data->IsChildObjectItem(attribute)) {
    if (CRuntimeContext::Instance().IsCatalogDebug()) {
      ServerMessage("CFG_SCRIPT",
                    "#Error - CFG | 'QNB_CFGSetMinMax::Run': Script/Database inconsistency: operation not "
                    "allowed for attribute (%s) of type 'childnode'\n",
                    path.c_str());
    }
    return;
  }
  CQNRange* range = CfgRangeOf(attribute);
  if (range == nullptr) {
    range = new CQNRange();
    // A null answer means that the attribute did not take the range, which leaves it to be freed
    // here. After success it must not be deleted.
    if (attribute->SetRange(range, false, true) == nullptr) {
      delete range;
      return;
    }
  }
  // Replaces the 0 set at the start with the outcome of the range itself.
  CfgResult(call, OBVal(range->SetInterval(minimum, maximum, true, true)));
}

void CfgResetMinMax(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGData* data = CfgCurrentData(context);
  CVariant attribute;
  IQNObject* object = data != nullptr && data->GetValue(path, attribute, nullptr)
                          ? CfgUnproxied(attribute.GetObject())
                          : nullptr;
  // Clearing a range is never refused.
  if (object != nullptr && CfgRangeOf(object) != nullptr) (void)object->SetRange(nullptr, false, false);
  // True says that the attribute is an object, also when it had no range to clear. A missing
  // attribute and a plain value answer false.
  CfgResult(call, OBVal(object != nullptr));
}

void CfgIsMultiValued(QNBExecContext& context, TreeNode& call) {
  CVariant value;
  // A missing entry and an entry that is false give the same answer, 0.
  const bool on =
      CfgStoreValue(CfgJoin(CfgDataPath(context, CfgPathArg(context, call, 1)), "MULTIVALUED"), value) &&
      value.ToBool();
  CfgFlag(call, on);
}

void CfgGetSize(QNBExecContext& context, TreeNode& call) {
  CVariant value;
  // The size is asked of the range through the store, so an attribute without a range simply
  // yields no value and counts as 0.
  const bool found =
      CfgStoreValue(CfgJoin(CfgDataPath(context, CfgPathArg(context, call, 1)), "RANGE.SIZE"), value);
  CfgNumber(call, found ? value.ToDouble() : 0);
}

void CfgIsAssigned(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGData* data = CfgCurrentData(context);
  CVariant value;
  // Being found is not yet being assigned: the path may lead to a value that was declared but
  // never filled.
  bool assigned = data != nullptr && data->GetValue(path, value, nullptr);
  // An attribute object answers through its raw value.
  if (assigned && value.GetObject() != nullptr) assigned = value.GetObject()->GetValue("RAW", value, nullptr);
  // The state flag decides, not the content. An entry that exists without kFlagPresent is
  // unassigned.
  CfgResult(call, OBVal(assigned && value.TestStateFlags(CVariant::kFlagPresent)));
}

// ---- Selection ----

void CfgIsValueSelected(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CVariant raw;
  const bool hasRaw = CfgStoreValue(CfgJoin(CfgDataPath(context, path), "RAW"), raw);
  // The raw value decides first. When it equals the text the answer is 1, whatever the control
  // type or the range says.
  if (hasRaw && CfgValueEquals(raw, text)) return CfgFlag(call, true);
  const bool present = hasRaw && raw.TestStateFlags(CVariant::kFlagPresent);
  // An edit field has no list to choose from, so having a value at all counts as selected, even
  // though the text asked for differs. With RAW 7 present, asking for "5" gives 1.
  if (CfgStoreText(CfgJoin(CfgObjectPath(context, path), "CONTROL_TYPE")) == "EDIT")
    return CfgFlag(call, present);
  CQNRange* range = CfgDataRange(context, path);
  if (range == nullptr) return CfgFlag(call, false);
  // An interval has no elements that could carry a selected flag, so here too the presence of a
  // value is the answer.
  if (range->IsIntervalSet()) return CfgFlag(call, present);
  const CVariant* element = CfgElementOf(range, text);
  // What is left is a list of values, for instance a multi-valued attribute whose choices are
  // recorded on the elements. A text that is not in the list is not selected.
  CfgFlag(call, element != nullptr && element->TestStateFlags(CVariant::kFlagSelected));
}

void CfgIsValueSelectedAnywhere(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  // Zero searches the configuration for the text itself. Any other number treats the text as an
  // alias and goes through the database rows first.
  const bool fromDatabase = ArgInt(context, call, 2) != 0;
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  if (configuration == nullptr) return CfgFlag(call, false);
  if (!fromDatabase) return CfgFlag(call, configuration->IsValueSelectedAnywhere(text));
  CDBServer* server = GetApplicationDBServer();
  CDBRecSet rows;
  // The text goes in as one quoted literal.
  const bool found = server != nullptr && server->Select(server->GetStandardDB(),
                                                         "SELECT * FROM QNTR_CFG_VALUE WHERE QNCR_ALIAS = " +
                                                             CSQLBuilder::QuoteText(text),
                                                         rows, true, false) > 0;
  // Select answers the number of rows, so zero or less counts as not found and rows is then not
  // looked at. One selected row among several with the same alias is enough.
  CfgFlag(call, found && configuration->IsAnyRowSelected(rows));
}

void CfgSelectValue(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CCFGData* data = CfgCurrentData(context);
  // The rules of selecting lie in the data object, which gets the normalized path and the value
  // text. False also covers a session without current data.
  CfgResult(call, OBVal(data != nullptr && data->SelectValue(path, text)));
}
void CfgDeselectValue(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CCFGData* data = CfgCurrentData(context);
  CfgResult(call, OBVal(data != nullptr && data->DeselectValue(path, text)));
}
// Takes no value text: it addresses the attribute as a whole, where CfgDeselectValue withdraws a
// single value.
void CfgDeselectAttribute(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGData* data = CfgCurrentData(context);
  CfgResult(call, OBVal(data != nullptr && data->DeselectAttribute(path)));
}

// ---- Visibility and enabling ----

void CfgSetVisible(QNBExecContext& context, TreeNode& call, bool visible) {
  // Visibility is an entry of the object side, so the path is built with CfgObjectPath. The value
  // store on the data side is not touched and a hidden attribute keeps its value.
  const CLunexString path = CfgJoin(CfgObjectPath(context, CfgPathArg(context, call, 1)), "VISIBLE");
  CfgResult(call, OBVal(CQNSStore::SetObjectValue(path, CVariant(visible), nullptr)));
}

void CfgIsAttributeVisible(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  // The row for this built-in leaves the argument count open, so the second argument may be read
  // only after counting.
  const CLunexString id = ArgCount(call) >= 2 ? ArgText(context, call, 2) : CLunexString();
  CCFGObject* object = nullptr;
  // Without an id the session entry suffices and no configuration is needed. With an id the
  // configuration has to exist, because the id is resolved inside it.
  if (id.empty()) {
    object = CfgCurrentObject(context);
  } else if (CQNConfiguration* configuration = CfgCurrentConfiguration(context)) {
    object = CfgFindConfigurationObject(id, *configuration);
  }
  CfgFlag(call, object != nullptr && object->IsAttrVisible(path));
}

void CfgIsNodeVisibleAnywhere(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  // Unlike CfgIsAttributeVisible, which looks at one object, this hands the path to the
  // configuration to search. Without a configuration the answer is false.
  CfgResult(call, OBVal(configuration != nullptr && configuration->FindVisibleNode(path)));
}

void CfgSetValueHidden(QNBExecContext& context, TreeNode& call, bool hidden) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CVariant* element = CfgElementOf(CfgDataRange(context, path), text);
  // The null test covers both a missing range and a value that is not in it.
  if (element != nullptr) element->SetHidden(hidden);
  // Answers whether the value was found, not whether its state changed: hiding a value that is
  // already hidden gives 1 as well.
  CfgFlag(call, element != nullptr);
}

void CfgSetAllHidden(QNBExecContext& context, TreeNode& call, bool hidden) {
  CQNRange* range = CfgDataRange(context, CfgPathArg(context, call, 1));
  if (range != nullptr) {
    for (int position = 0; position < range->GetSize(); ++position)
      range->GetElement(position)->SetHidden(hidden);
  }
  // An existing but empty range answers 1, since the loop had nothing to do; 0 means there is no
  // range.
  CfgFlag(call, range != nullptr);
}

void CfgIsAttributeValueVisible(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CQNRange* range = CfgDataRange(context, path);
  if (range == nullptr) return CfgFlag(call, false);
  // Within an interval there are no single elements to hide, so the visibility of the whole
  // attribute stands in for that of the value.
  if (range->IsIntervalSet()) {
    CCFGObject* object = CfgCurrentObject(context);
    return CfgFlag(call, object != nullptr && object->IsAttrVisible(path));
  }
  const CVariant* element = CfgElementOf(range, text);
  // A value the range does not list is reported as not visible, just like a hidden one.
  CfgFlag(call, element != nullptr && !element->TestStateFlags(CVariant::kFlagHidden));
}

void CfgSetAttributeDisabled(QNBExecContext& context, TreeNode& call, bool disabled) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGObject* object = CfgCurrentObject(context);
  // Disabling the attribute is recorded on the object. CfgSetValueDisabled and CfgSetAllDisabled
  // set flags on the data side instead, so the two kinds of disabling are independent entries.
  CfgFlag(call, object != nullptr && object->SetAttrDisable(path, disabled));
}

void CfgIsAttributeEnabled(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CCFGObject* object = CfgCurrentObject(context);
  // Without a current object the attribute counts as not enabled, so 0 does not prove that it was
  // disabled.
  CfgFlag(call, object != nullptr && !object->IsAttrDisabled(path));
}

// The attribute object at the data path, or null.
IQNObject* CfgDataAttribute(const QNBExecContext& context, const CLunexString& path) {
  return CfgStoreObject(CfgDataPath(context, path));
}

// A value can exist in two places: as an element of the range and as the attribute's own raw
// value. Both are flagged when they match the text, and either may be missing.
void CfgSetValueDisabled(QNBExecContext& context, TreeNode& call, bool disabled) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  IQNObject* attribute = CfgDataAttribute(context, path);
  bool result = false;
  if (CVariant* element = CfgElementOf(CfgRangeOf(attribute), text)) {
    element->SetDisabled(disabled);
    result = true;
  }
  CVariant own;
  // The cast fails for a null attribute, which keeps the GetValue call behind it from running. The
  // raw value is compared in its own type through CfgValueEquals.
  if (dynamic_cast<CQNAttribute*>(attribute) != nullptr && attribute->GetValue("RAW", own, nullptr) &&
      CfgValueEquals(own, text)) {
    // When both places match, this outcome replaces the one noted for the range element.
    result = attribute->SetFlags(CVariant::kFlagDisabled, disabled);
  }
  CfgResult(call, OBVal(result));
}

void CfgIsAttributeValueEnabled(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  const CVariant* element = CfgElementOf(CfgRangeOf(CfgDataAttribute(context, path)), text);
  // Looks at the flag of the range element and nowhere else. A value missing from the range counts
  // as not enabled.
  CfgResult(call, OBVal(element != nullptr && !element->TestStateFlags(CVariant::kFlagDisabled)));
}

void CfgSetAllDisabled(QNBExecContext& context, TreeNode& call, bool disabled) {
  IQNObject* attribute = CfgDataAttribute(context, CfgPathArg(context, call, 1));
  // Stays false when the path leads to nothing, or to an object with neither range elements nor
  // attribute flags.
  bool result = false;
  if (CQNRange* range = CfgRangeOf(attribute)) {
    for (int position = 0; position < range->GetSize(); ++position)
      result = range->GetElement(position)->SetStateFlags(CVariant::kFlagDisabled, disabled);
  }
  // The attribute carries the flag too, besides its elements, so an attribute without a range can
  // be disabled as well. Its outcome is then the one reported.
  if (dynamic_cast<CQNAttribute*>(attribute) != nullptr)
    result = attribute->SetFlags(CVariant::kFlagDisabled, disabled);
  CfgResult(call, OBVal(result));
}

// ---- Value data ----

void CfgAttributeValueGetData(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  // The data hangs on the object inside the range element, not on the element's value. If the
  // value is missing or plain, the answer is the empty text.
  IQNObject* element = CfgElementObject(CfgDataRange(context, path), text);
  CfgResult(call, OBVal(element != nullptr ? element->GetValueText(key, nullptr, nullptr) : CLunexString()));
}

void CfgAttributeValueSetData(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  const CLunexString data = ArgText(context, call, 4);
  IQNObject* element = CfgElementObject(CfgDataRange(context, path), text);
  // The data was read as text and is stored as text, so a number passed by the script is kept as
  // its spelling.
  CfgFlag(call, element != nullptr && element->SetValue(key, CVariant(data), nullptr));
}

void CfgSetExtraInfo(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  // Every key goes below EXINFO: the script's "ADATA1" becomes "EXINFO.ADATA1", which is the entry
  // CfgGetPart reads back.
  const CLunexString key = CfgJoin("EXINFO", ArgText(context, call, 3));
  const CLunexString data = ArgText(context, call, 4);
  CCFGData* configurationData = CfgCurrentData(context);
  CVariant value;
  IQNObject* attribute = configurationData != nullptr && configurationData->GetValue(path, value, nullptr)
                             ? CfgUnproxied(value.GetObject())
                             : nullptr;
  bool result = false;
  // Anything but a CQNAttribute is refused, and because the cast of null is null this also guards
  // the calls below.
  if (dynamic_cast<CQNAttribute*>(attribute) != nullptr) {
    if (IQNObject* element = CfgElementObject(CfgRangeOf(attribute), text))
      result = element->SetValueText(key, data, nullptr);
    CVariant own;
    // The attribute itself takes the information when its own raw value is the one named. This
    // happens in addition to the range element, not instead of it.
    if (attribute->GetValue("RAW", own, nullptr) && CfgValueEquals(own, text) &&
        attribute->SetValueText(key, data, nullptr)) {
      // Raises the result and never lowers it, so a success on the range element stands even if
      // the attribute refuses.
      result = true;
    }
  }
  CfgResult(call, OBVal(result));
}

void CfgGetPart(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  // Reads the part number from the range element alone. Extra information that CfgSetExtraInfo
  // left on the attribute itself is not consulted here.
  IQNObject* element = CfgElementObject(CfgDataRange(context, path), text);
  CfgResult(call, OBVal(element != nullptr ? element->GetValueText("EXINFO.ADATA1", nullptr, nullptr)
                                           : CLunexString()));
}

// ---- Variables, status and completeness ----

void CfgCreateVariable(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  const CLunexString typeName = ArgText(context, call, 2);
  // Set first, so that the returns below all answer 0 without repeating it.
  CfgFlag(call, false);
  // The last marker counts, so a path may pass through other entries before it. "A.VARIABLES.X"
  // has its marker at 2, which gives the name "X" and the owner path "A".
  const size_t marker = path.rfind("VARIABLES.");
  if (marker == CLunexString::npos) return;
  // The 10 is the length of "VARIABLES." with its dot. A path that ends there has no name and is
  // refused below.
  const CLunexString name = path.substr(marker + 10);
  if (name.empty()) return;
  // The 1 removes the dot before the marker. At position 0 there is no owner part and the
  // subtraction would wrap round, hence the separate case for the current object.
  const CLunexString ownerPath = marker == 0 ? CLunexString() : path.substr(0, marker - 1);
  const CLunexString owner =
      ownerPath.empty() ? CfgEntryPath(context, "CONFIGURATIONS_THIS") : CfgObjectPath(context, ownerPath);
  IQNObject* variables = CfgStoreObject(CfgJoin(owner, "VARIABLES"));
  // The container is made when the first variable of this owner is created. The owner itself must
  // exist already; it is not created.
  if (variables == nullptr) {
    IQNObject* holder = CfgStoreObject(owner);
    if (holder == nullptr) return;
    auto* made = new CQNContainer();
    // If the holder refuses the container it still belongs to this function and is deleted;
    // otherwise the holder keeps it and it is filled below.
    if (!holder->SetValue("VARIABLES", CVariant(static_cast<IQNObject*>(made)), nullptr)) {
      delete made;
      return;
    }
    variables = made;
  }
  CVariant empty;
  (void)empty.SetType(CVariant::TypeFromName(typeName.c_str()));  // an unknown name stays untyped
  // Stores a variable that has a type but no value. The type matters later, because CfgSetVariable
  // reads new texts in the type it finds.
  CfgFlag(call, variables->SetValue(name, empty, nullptr));
}

void CfgSetVariable(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgObjectPath(context, CfgPathArg(context, call, 1));
  // Evaluated once here, because both branches below need the argument and a second evaluation
  // would repeat its effects.
  const OBVal argument = EvalArg(context, call, 2);
  CVariant value;
  if (CfgStoreValue(path, value)) {
    // An entry that holds an object is no variable, and overwriting it would replace a part of the
    // structure.
    if (value.GetObject() != nullptr) return CfgFlag(call, false);
    const CLunexString text = argument.GetString(&context);
    // An existing variable keeps its type: the argument is turned into text and read in that type.
    // If it does not fit, the answer is 0 and the stored value remains, since nothing has been
    // written yet.
    if (!value.Parse(value.GetType(), text.c_str(), false)) return CfgFlag(call, false);
  } else {
    // A variable without an entry takes its type from the argument: text for a string, a number
    // for anything else.
    value = argument.IsString() ? CVariant(argument.GetString(&context)) : CVariant(argument.GetDouble());
  }
  CfgFlag(call, CQNSStore::SetObjectValue(path, value, nullptr));
}

void CfgGetVariable(QNBExecContext& context, TreeNode& call) {
  CVariant value;
  // A path that leads to an object is answered like a missing variable, which matches
  // CfgSetVariable refusing to write one.
  if (!CfgStoreValue(CfgObjectPath(context, CfgPathArg(context, call, 1)), value) ||
      value.GetObject() != nullptr)
    return CfgResult(call, OBVal(""));
  CfgValueResult(call, value);
}

void CfgIsComplete(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgCount(call) >= 1 ? ArgText(context, call, 1) : CLunexString();
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  // A missing argument is passed on as the empty id, whose meaning is left to the configuration.
  CfgResult(call, OBVal(configuration != nullptr && configuration->IsComplete(id)));
}

CCFGObject* CfgObjectOfId(const QNBExecContext& context, const CLunexString& id) {
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  // Without a configuration an id cannot be resolved, but the empty id still can, through the
  // session's own entry.
  if (configuration == nullptr) return id.empty() ? CfgCurrentObject(context) : nullptr;
  return CfgFindConfigurationObject(id, *configuration);
}

void CfgGetCompleteStatus(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgCount(call) >= 1 ? ArgText(context, call, 1) : CLunexString();
  CCFGObject* object = CfgObjectOfId(context, id);
  // A status of 0 and an object that was not found look the same to the script.
  CfgResult(call, OBVal(object != nullptr ? object->GetCompleteStatus() : 0));
}

void CfgSetCompleteStatus(QNBExecContext& context, TreeNode& call) {
  const int status = ArgInt(context, call, 1);
  const CLunexString id = ArgCount(call) >= 2 ? ArgText(context, call, 2) : CLunexString();
  // The status values are 0, 1 and 2. Others are refused before the object is looked up, so
  // nothing changes.
  if (status < 0 || status > 2) return CfgFlag(call, false);
  CCFGObject* object = CfgObjectOfId(context, id);
  if (object != nullptr) object->SetCompleteStatus(status);
  CfgFlag(call, object != nullptr);
}

void CfgSetState(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  // Tested before any argument is read, so a call that is too short has no effects from evaluating
  // its arguments.
  if (count < 3) return CfgResult(call, OBVal(false));
  const CLunexString path = CfgPathArg(context, call, 1);
  // Three arguments set an attribute's state, four the state of one of its values.
  const bool ofValue = count > 3;
  // The optional value sits in the middle and shifts what follows. With (path, state, flag) the
  // state is argument 2 and the flag 3; with (path, value, state, flag) they are 3 and 4.
  const CLunexString value = ofValue ? ArgText(context, call, 2) : CLunexString();
  const CLunexString state = ArgText(context, call, ofValue ? 3 : 2);
  const bool flag = ArgTruth(context, call, ofValue ? 4 : 3);
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  const bool result =
      configuration != nullptr && (ofValue ? configuration->SetValueState(path, value, state, flag)
                                           : configuration->SetAttributeState(path, state, flag));
  CfgResult(call, OBVal(result));
}

void CfgMessage(QNBExecContext& context, TreeNode& call) {
  // The second argument is evaluated before the first, which shows if their evaluation has
  // effects.
  const bool translate = ArgTruth(context, call, 2);
  CLunexString text = ArgText(context, call, 1);
  // With translation asked for, the first argument is a text id and not the message itself.
  if (translate) text = TranslateTextId(text);
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  // The message is left in the configuration for others to pick up; nothing is shown here. A new
  // message goes to the same entry as the one before it.
  CfgResult(call, OBVal(configuration != nullptr &&
                        configuration->SetValue("__CFG_MSG__", CVariant(text), nullptr)));
}

// ---- Child nodes, bill of materials and type codes ----

void CfgResetChildNodes(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = CfgPathArg(context, call, 1);
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  CCFGObject* object = configuration != nullptr ? configuration->GetCurrentObject() : nullptr;
  CQNRange* children = object != nullptr ? object->GetAttrRange(path) : nullptr;
  if (children == nullptr) return CfgResult(call, OBVal(false));
  // Runs from the last child to the first, because deleting a child must not move those still to
  // be deleted. With three children the indices are 2, 1 and 0.
  for (int index = children->GetSize() - 1; index >= 0; --index)
    (void)configuration->DeleteChildNode(path, index);  // a child that will not go stays
  // After clearing, the least number of children the attribute demands is made again. A CARD_MIN
  // of 2 makes children at the indices 0 and 1, and 0 leaves the attribute empty.
  const int minimum = object->GetValueCopy(CfgJoin(path, "CARD_MIN"), nullptr).ToInt();
  for (int index = 0; index < minimum; ++index)
    (void)configuration->NewChildNode(path, index);  // CARD_MAX bounds what is made
  // The number of entries summed is not needed.
  if (CCFGData* data = configuration->GetCurrentData()) (void)object->SumBOM(data);
  // True means that the attribute has a range of child nodes; single deletions or creations that
  // failed are not reported.
  CfgResult(call, OBVal(true));
}

// The part object of the bill-of-materials built-ins: the current object, or the object the
// non-empty path gives in it. Null when there is no current object or the path gives an object
// that is no configuration object.
CCFGObject* CfgPartObject(const QNBExecContext& context, const CLunexString& path) {
  CCFGObject* object = CfgCurrentObject(context);
  if (object == nullptr || path.empty()) return object;
  CVariant value;
  // A path that is not found, or that gives a plain value, falls back to the current object. The
  // part then goes to the bill of the current node and no error is raised.
  if (!object->GetValue(path, value, nullptr) || value.GetObject() == nullptr) return object;
  return dynamic_cast<CCFGObject*>(CfgUnproxied(value.GetObject()));
}

// The bill of the part object of argument 1, or null (the result is then the number 0).
CCFGBom* CfgPartBill(QNBExecContext& context, TreeNode& call) {
  // Evaluates argument 1 of the call as a side of its work, so a body calls it once and reads its
  // other arguments afterwards.
  CCFGObject* object = CfgPartObject(context, CfgPathArg(context, call, 1));
  return object != nullptr ? object->GetBOM() : nullptr;
}

bool CfgBillHasPart(CCFGBom& bill, const CLunexString& part) {
  CQNSeqContainer* items = bill.GetItems();
  // A bill without an item list has no parts.
  return items != nullptr && items->HasValue(part);
}

void CfgAddPart(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const double quantity = ArgNumber(context, call, 3);
  // The bill is tested after all arguments are evaluated, so their effects happen whether or not
  // there is a bill. The other part built-ins keep this order too.
  if (bill == nullptr) return CfgNumber(call, 0);
  // Without an item template the bill lists a plain quantity and answers no item.
  const bool added = bill->AddPart(part, quantity, nullptr, true) != nullptr || CfgBillHasPart(*bill, part);
  CfgResult(call, OBVal(added));
}

void CfgDeletePart(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  if (bill == nullptr) return CfgNumber(call, 0);
  CfgResult(call, OBVal(bill->DeletePart(part)));
}

void CfgChangePart(QNBExecContext& context, TreeNode& call, bool subtract) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const double quantity = ArgNumber(context, call, 3);
  if (bill == nullptr) return CfgNumber(call, 0);
  // Both directions use one change with a sign: taking away 3 pieces is a change of -3.
  CfgResult(call, OBVal(bill->ChangeQuantity(part, subtract ? -quantity : quantity)));
}

void CfgPartExist(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  // Without a bill the script gets the number 0; with one it gets a bool, false when the part is
  // not listed.
  if (bill == nullptr) return CfgNumber(call, 0);
  CfgResult(call, OBVal(CfgBillHasPart(*bill, part)));
}

void CfgSetPartQty(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const double quantity = ArgNumber(context, call, 3);
  CfgFlag(call, bill != nullptr && bill->SetQuantity(part, quantity));
}

void CfgGetPartQty(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  // Quantity 0 is also the answer when there is no bill; cfgPartExist tells whether a part is
  // listed.
  CfgNumber(call, bill != nullptr ? bill->GetQuantity(part) : 0);
}

void CfgSetPartProperty(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  // Kept as a number if the script passed one, so that CfgGetPartProperty can answer a number
  // again.
  const CVariant value = CfgArgValue(context, call, 4);
  CfgFlag(call, bill != nullptr && bill->SetPartProperty(part, key, value));
}

void CfgGetPartProperty(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  CVariant value;
  // A missing property gives the number 0, not the empty text that CfgGetVariable uses for a
  // missing entry.
  if (bill == nullptr || !bill->GetPartProperty(part, key, value)) return CfgNumber(call, 0);
  CfgValueResult(call, value);
}

void CfgReplacePart(QNBExecContext& context, TreeNode& call) {
  CCFGBom* bill = CfgPartBill(context, call);
  const CLunexString part = ArgText(context, call, 2);
  const CLunexString replacement = ArgText(context, call, 3);
  if (bill == nullptr) return CfgNumber(call, 0);
  CfgResult(call, OBVal(bill->ReplacePart(part, replacement, true)));
}

// Sets MULT of the extra information of the object when its ADATA1 is the part number.
bool CfgSetExtraInfoMulti(IQNObject* holder, const CLunexString& part, double multiplier) {
  IQNObject* extraInfo =
      holder != nullptr ? CfgUnproxied(holder->GetValueCopy("EXINFO", nullptr).GetObject()) : nullptr;
  // The part number is the key: extra information that belongs to another part is left alone and
  // counts as no success.
  if (extraInfo == nullptr || extraInfo->GetValueText("ADATA1", nullptr, nullptr) != part) return false;
  return extraInfo->SetValue("MULT", CVariant(multiplier), nullptr);
}

void CfgSetPartMulti(QNBExecContext& context, TreeNode& call) {
  // Trailing dots are cut off before the path is used, so "A.B." becomes "A.B". A path of nothing
  // but dots becomes empty and then means the current data and object themselves.
  CLunexString path = CfgPathArg(context, call, 1);
  while (!path.empty() && path.back() == '.') path.pop_back();
  const CLunexString part = ArgText(context, call, 2);
  const double multiplier = ArgNumber(context, call, 3);
  auto* data = dynamic_cast<CCFGData*>(
      CfgStoreObject(path.empty() ? CfgEntryPath(context, "CFGDATA_THIS") : CfgDataPath(context, path)));
  // The bill further down is not reached without data, even if the object side has one.
  if (data == nullptr) return CfgNumber(call, 0);
  bool succeeded = false;
  // Goes through the direct entries of this data and not into child nodes. The multiplier is set
  // wherever an entry's extra information names the part, then on the bill.
  for (const auto& [name, value] : data->GetEntries()) {
    auto* attribute = dynamic_cast<CQNAttribute*>(CfgUnproxied(value.GetObject()));
    if (attribute == nullptr) continue;
    CQNRange* range = CfgRangeOf(attribute);
    // Collects for this one attribute the objects whose extra information is to be tried. The
    // three cases below exclude each other, so an attribute is handled either by its elements or
    // by itself.
    std::vector<IQNObject*> visited;
    if (attribute->TestFlags(CQNAttribute::kFlagMultiValued) && range != nullptr) {
      for (int position = 0; position < range->GetSize(); ++position) {
        const CVariant* element = range->GetElement(position);
        // Several values can be chosen at once, so every selected element counts. Disabled ones
        // are passed over, as are elements without an object, which have no extra information.
        if (element->TestStateFlags(CVariant::kFlagSelected) &&
            !element->TestStateFlags(CVariant::kFlagDisabled) && element->GetObject() != nullptr) {
          visited.push_back(CfgUnproxied(element->GetObject()));
        }
      }
    } else if (attribute->GetValueCopy("EXINFO", nullptr).GetObject() != nullptr) {
      // An attribute that carries extra information of its own answers for itself, and its range
      // is not looked at.
      visited.push_back(attribute);
    } else if (range != nullptr && range->GetSize() == 1 &&
               range->GetElement(0)->TestStateFlags(CVariant::kFlagSelected) &&
               range->GetElement(0)->GetObject() != nullptr) {
      // A range with a single selected value holds the extra information on that element and not
      // on the attribute.
      visited.push_back(CfgUnproxied(range->GetElement(0)->GetObject()));
    }
    // The call stands to the left of the || on purpose: the other way round, the first success
    // would short-circuit and the remaining holders would keep their old multiplier.
    for (IQNObject* holder : visited) succeeded = CfgSetExtraInfoMulti(holder, part, multiplier) || succeeded;
  }
  // The same path is now followed on the object side, since the bill belongs to the object and not
  // to the data.
  auto* object = dynamic_cast<CCFGObject*>(CfgStoreObject(
      path.empty() ? CfgEntryPath(context, "CONFIGURATIONS_THIS") : CfgObjectPath(context, path)));
  CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr;
  if (bill != nullptr && bill->SetMulti(part, multiplier)) succeeded = true;
  // True when at least one place took the multiplier, be it extra information or the bill.
  CfgResult(call, OBVal(succeeded));
}

void CfgUpdateBom(QNBExecContext& context, TreeNode& call) {
  // An absent argument becomes the empty path, which CfgPartObject takes as the current object.
  const CLunexString path = ArgCount(call) >= 1 ? CfgPathArg(context, call, 1) : CLunexString();
  CCFGObject* object = CfgPartObject(context, path);
  CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr;
  CfgResult(call, OBVal(bill != nullptr && bill->Update()));
}

// Sets no value on the call node, which is why its row in the table differs from the others in the
// second field. Without an object or a bill nothing happens.
void CfgClearBom(QNBExecContext& context, TreeNode&) {
  CCFGObject* object = CfgCurrentObject(context);
  if (CCFGBom* bill = object != nullptr ? object->GetBOM() : nullptr) bill->Clear();
}

void CfgBuildBom(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgCount(call) >= 1 ? CfgPathArg(context, call, 1) : CLunexString();
  // Answers 0 on the early returns below and is replaced by 1 at the end.
  CfgResult(call, OBVal(0));
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  CCFGObject* object = configuration != nullptr ? configuration->GetCurrentObject() : nullptr;
  CCFGData* data = configuration != nullptr ? configuration->GetCurrentData() : nullptr;
  // The sum needs an object and the data that belongs to it, so both have to exist.
  if (object == nullptr || data == nullptr) return;
  if (!path.empty()) {
    CVariant objectValue;
    CVariant dataValue;
    IQNObject* pathObject =
        object->GetValue(path, objectValue, nullptr) ? CfgUnproxied(objectValue.GetObject()) : nullptr;
    IQNObject* pathData =
        data->GetValue(path, dataValue, nullptr) ? CfgUnproxied(dataValue.GetObject()) : nullptr;
    // The path is followed on both sides together. If one side gives no object, the current pair
    // is kept whole, so that an object is not summed with the data of another node.
    if (pathObject != nullptr && pathData != nullptr) {
      object = dynamic_cast<CCFGObject*>(pathObject);
      data = dynamic_cast<CCFGData*>(pathData);
      // Both sides gave objects but not of the kinds needed, so the answer stays 0 and there is no
      // return to the current pair.
      if (object == nullptr || data == nullptr) return;
    }
  }
  (void)object->SumBOM(data);  // the number of entries is not the result
  CfgResult(call, OBVal(1));
}

void CfgBuildBomTable(QNBExecContext& context, TreeNode& call) {
  const CLunexString dataKey = ArgText(context, call, 1);
  (void)EvalArg(context, call, 2);  // evaluated for its effects only
  const CLunexString descriptionId = ArgText(context, call, 3);
  // The layout must not be a string: with one the builder is not called and the result is the
  // empty text.
  const OBVal layout = EvalArg(context, call, 4);
  CLunexString table;
  // A table without descriptions is the empty text.
  if (!layout.IsString() && !CHTMLBOMBuilder::BuildBomTable(context.GetSessionPath(), dataKey, descriptionId,
                                                            layout.ToInt(), table)) {
    // Drops whatever the builder may have written before it reported failure.
    table.clear();
  }
  CfgResult(call, OBVal(table));
}

void CfgUpdateTypeCode(QNBExecContext& context, TreeNode& call) {
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  CCFGObject* root = configuration != nullptr ? configuration->GetRootObject() : nullptr;
  CLunexString code;
  if (root != nullptr) {
    // Stored as XTYPECODE; the text is read back from there.
    (void)root->StoreTypeCode(code, configuration->GetRootData());
    // The current object's code is refreshed as well when it is not the root, each with its own
    // data. Its text is dropped, as the script is answered with the root's code.
    CCFGObject* current = configuration->GetCurrentObject();
    CLunexString currentCode;
    // Stored as XTYPECODE; the text is read back from there.
    if (current != nullptr && current != root)
      (void)current->StoreTypeCode(currentCode, configuration->GetCurrentData());
  }
  CfgResult(call, OBVal(code));
}

void CfgBuildTypeCode(QNBExecContext& context, TreeNode& call) {
  (void)EvalArg(context, call, 1);  // evaluated for its effects only
  // Unlike cfgUpdateTypeCode, this builds the root's code by a key the script names and answers it
  // without the storing call.
  const CLunexString key = ArgText(context, call, 2);
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  CCFGObject* root = configuration != nullptr ? configuration->GetRootObject() : nullptr;
  CLunexString code;
  // The code is written into code; the reference returned is that same text.
  if (root != nullptr) (void)root->BuildTypeCode(code, configuration->GetRootData(), key);
  CfgResult(call, OBVal(code));
}

void CfgLoadExtraInfoExt(QNBExecContext& context, TreeNode& call) {
  CQNConfiguration* configuration = CfgCurrentConfiguration(context);
  // The root data is checked here before loading begins; without it the answer is the number 0.
  const bool ready = configuration != nullptr && configuration->GetRootData() != nullptr;
  CfgResult(call, OBVal(ready ? configuration->LoadExtraInfoExt() : 0));
}

// ---- Rendering ----

CLunexString CfgMemberText(QNBExecContext& context, const OBVal& object, const char* name) {
  // The caller must have made sure that the value is an object, as it is dereferenced at once. A
  // member that is missing gives the empty text.
  const OBVal* member = object.GetObject()->FindMember(OBVal(name).ToKey(object.GetObject()));
  return member != nullptr ? member->GetString(&context) : CLunexString();
}

void CfgCreateGUITree(QNBExecContext& context, TreeNode& call) {
  const OBVal options = EvalArg(context, call, 1);
  // Has to come before the member is read, because CfgMemberText relies on an object.
  if (!options.IsObject()) return CfgResult(call, OBVal(""));
  // The members "Format" and "StoPath" do not change the tree; "Root" names the configuration.
  CCFGTreeBuilder builder(context.GetSessionPath(), CfgMemberText(context, options, "Root"));
  CLunexString tree;
  (void)builder.BuildTree(tree);  // the number of items is not the result
  CfgResult(call, OBVal(tree));
}

void CfgGetConfigString(QNBExecContext& context, TreeNode& call) {
  // Mode 0 applies when the script gives no argument.
  const int mode = ArgCount(call) >= 1 ? ArgInt(context, call, 1) : 0;
  CfgResult(call, OBVal(CCFGDumper::DumpSessionConfiguration(context.GetSessionPath(), mode)));
}

// The registrations, in the order of the configurator group; every name keeps its case.
constexpr SBuiltinRow kConfiguratorBuiltins[] = {
    {"cfgInitialize", true, 1, false, CfgInitialize},
    {"cfgGetIdentCurrentElement", true, 0, false, CfgGetIdentCurrentElement},
    {"cfgGetIdentRootStructure", true, 0, false, CfgGetIdentRootStructure},
    {"cfgGetIdentCurrentStructure", true, 0, false, CfgGetIdentCurrentStructure},
    {"cfgGetValue", true, 1, false, CfgGetValue},
    {"cfgSetValue", true, 2, false, CfgSetValue},
    {"cfgGetMin", true, 1, false, CfgWithFlag<CfgBoundResult, false>},
    {"cfgGetMax", true, 1, false, CfgWithFlag<CfgBoundResult, true>},
    {"cfgSetMinMax", true, 3, false, CfgSetMinMax},
    {"cfgResetMinMax", true, 1, false, CfgResetMinMax},
    {"cfgIsMultiValued", true, 1, false, CfgIsMultiValued},
    {"cfgIsValueSelected", true, 2, false, CfgIsValueSelected},
    {"cfgIsValueSelectedAnywhere", true, 2, false, CfgIsValueSelectedAnywhere},
    {"cfgSelectValue", true, 2, false, CfgSelectValue},
    {"cfgDeselectValue", true, 2, false, CfgDeselectValue},
    {"cfgDeselectAttribute", true, 1, false, CfgDeselectAttribute},
    {"cfgGetSize", true, 1, false, CfgGetSize},
    {"cfgAttributeHide", true, 1, false, CfgWithFlag<CfgSetVisible, false>},
    {"cfgAttributeShow", true, 1, false, CfgWithFlag<CfgSetVisible, true>},
    {"cfgIsNodeVisibleAnywhere", true, 1, false, CfgIsNodeVisibleAnywhere},
    {"cfgIsComplete", true, -1, false, CfgIsComplete},
    {"cfgGetCompleteStatus", true, -1, false, CfgGetCompleteStatus},
    {"cfgSetCompleteStatus", true, -1, false, CfgSetCompleteStatus},
    {"cfgIsAttributeVisible", true, -1, false, CfgIsAttributeVisible},
    {"cfgAttributeValueHide", true, 2, false, CfgWithFlag<CfgSetValueHidden, true>},
    {"cfgAttributeValueShow", true, 2, false, CfgWithFlag<CfgSetValueHidden, false>},
    {"cfgAttributeValueGetData", true, 3, false, CfgAttributeValueGetData},
    {"cfgAttributeValueSetData", true, 4, false, CfgAttributeValueSetData},
    {"cfgIsAttributeValueVisible", true, 2, false, CfgIsAttributeValueVisible},
    {"cfgAttributeValueShowAll", true, 1, false, CfgWithFlag<CfgSetAllHidden, false>},
    {"cfgAttributeValueHideAll", true, 1, false, CfgWithFlag<CfgSetAllHidden, true>},
    {"cfgAttributeEnable", true, 1, false, CfgWithFlag<CfgSetAttributeDisabled, false>},
    {"cfgAttributeDisable", true, 1, false, CfgWithFlag<CfgSetAttributeDisabled, true>},
    {"cfgIsAttributeEnabled", true, 1, false, CfgIsAttributeEnabled},
    {"cfgAttributeValueEnable", true, 2, false, CfgWithFlag<CfgSetValueDisabled, false>},
    {"cfgAttributeValueDisable", true, 2, false, CfgWithFlag<CfgSetValueDisabled, true>},
    {"cfgIsAttributeValueEnabled", true, 2, false, CfgIsAttributeValueEnabled},
    {"cfgAttributeValueEnableAll", true, 1, false, CfgWithFlag<CfgSetAllDisabled, false>},
    {"cfgAttributeValueDisableAll", true, 1, false, CfgWithFlag<CfgSetAllDisabled, true>},
    {"cfgCreateVariable", true, 2, false, CfgCreateVariable},
    {"cfgSetVariable", true, 2, false, CfgSetVariable},
    {"cfgGetVariable", true, 1, false, CfgGetVariable},
    {"cfgGetStatusProcess", true, 0, false, CfgGetStatusProcess},
    {"cfgGetTreeDepth", true, 0, false, CfgGetTreeDepth},
    {"cfgAddPart", true, 3, false, CfgAddPart},
    {"cfgDeletePart", true, 2, false, CfgDeletePart},
    {"cfgPlusPart", true, 3, false, CfgWithFlag<CfgChangePart, false>},
    {"cfgMinusPart", true, 3, false, CfgWithFlag<CfgChangePart, true>},
    {"cfgPartExist", true, 2, false, CfgPartExist},
    {"cfgGetPart", true, 2, false, CfgGetPart},
    {"cfgSetPartQty", true, 3, false, CfgSetPartQty},
    {"cfgGetPartQty", true, 2, false, CfgGetPartQty},
    {"cfgSetPartProperty", true, 4, false, CfgSetPartProperty},
    {"cfgGetPartProperty", true, 3, false, CfgGetPartProperty},
    {"cfgSetPartMulti", true, 3, false, CfgSetPartMulti},
    {"cfgReplacePart", true, 3, false, CfgReplacePart},
    {"cfgBuildBom", true, -1, false, CfgBuildBom},
    {"cfgBuildBomTable", true, 4, false, CfgBuildBomTable},
    {"cfgUpdateBom", true, -1, false, CfgUpdateBom},
    {"cfgClearBom", false, 0, false, CfgClearBom},
    {"cfgUpdateTypeCode", true, 0, false, CfgUpdateTypeCode},
    {"cfgBuildTypeCode", true, 2, false, CfgBuildTypeCode},
    {"cfgSetExtraInfo", true, 4, false, CfgSetExtraInfo},
    {"cfgLoadExtraInfoExt", true, 0, false, CfgLoadExtraInfoExt},
    {"cfgSetState", true, -1, false, CfgSetState},
    {"cfgMessage", true, 2, false, CfgMessage},
    {"cfgCreateGUITree", true, 1, false, CfgCreateGUITree},
    {"cfgIsAssigned", true, 1, false, CfgIsAssigned},
    {"cfgResetChildNodes", true, 1, false, CfgResetChildNodes},
    {"cfgGetConfigString", true, -1, false, CfgGetConfigString},
};

// Built from the rows when the program initializes its static objects. A row with -1 as argument
// count belongs to a body that asks ArgCount itself, so giving such a row a fixed count would cut
// off its optional arguments.
const CBuiltinTable g_configuratorBuiltins(kConfiguratorBuiltins);

}  // namespace

// The table has internal linkage, so no other source file can name it. Calling this function gives
// the linker a reason to keep this object file when it comes from a static library, and with it
// the table; the returned size is a by-product.
int LinkConfiguratorBuiltins() { return static_cast<int>(g_configuratorBuiltins.Size()); }

}  // namespace QNB
