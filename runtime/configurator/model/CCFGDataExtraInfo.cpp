// CCFGDataExtraInfo.cpp - the extra information of configuration values.
//
// The catalogue names the extra information of a value through the template "CFG_EXTRAINFO":
// each of its values names a column of the statement "SQL_CFG_OBJ_EXTRAINFO"; its value "EXT" is
// the container of the extension. Every allowed value gets a copy of the template with the
// columns of its row.
#include "configurator/model/CCFGData.h"

#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

constexpr const char* kExtraInfoTemplateName = "CFG_EXTRAINFO";

// Process-wide: the template and, by column name, the column of the statement's rows.
struct CExtraInfoColumns {
  CQNContainer* extraInfoTemplate = nullptr;
  std::map<CLunexString, int> columns;
};

CExtraInfoColumns& ExtraInfoColumns() {
  static CExtraInfoColumns columns;
  return columns;
}

// " (n Rows)" as the log lines write it: the count is left out when it is 0.
CLunexString ExtraInfoRowCountText(int count) {
  return count != 0 ? CLunexString(std::to_string(count)) : CLunexString();
}

// The element as an object: a plain element becomes an attribute of its value, owned by the range,
// keeping the element's state flags. Null when no attribute can be made.
IQNObject* ExtraInfoElementObject(CQNRange& range, int position) {
  CVariant* element = range.GetElement(position);
  if (IQNObject* object = element->GetObject()) return object;
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeAttribute);
  if (made == nullptr) return nullptr;
  // An attribute always takes a value under "RAW".
  (void)made->SetValue("RAW", *element, nullptr);
  CVariant replacement(made);
  const uint32_t stateFlags = element->GetTagWord() & 0x3FFF0000u;
  // The mask holds state bits only (above the type code), which are always taken.
  (void)replacement.SetStateFlags(stateFlags, true);
  if (!range.SetAt(position, replacement)) {
    CQNObjectFactory::Instance().Destroy(made);
    return nullptr;
  }
  // A new object has no owner yet, so no owner cycle arises, the only refusal.
  (void)made->SetOwner(&range);
  return made;
}

}  // namespace

bool CCFGData::LoadExtraInfoColumns(CDBRecSet& rows) {
  CExtraInfoColumns& state = ExtraInfoColumns();
  CDataServer* dataServer = GetConfiguratorDataServer();
  state.extraInfoTemplate =
      dataServer != nullptr ? dataServer->FindObjectDescription(kExtraInfoTemplateName) : nullptr;
  if (state.extraInfoTemplate == nullptr) return false;
  for (const auto& [name, value] : state.extraInfoTemplate->GetEntries()) {
    const int field = rows.GetFieldNr(name);
    if (field >= 0) state.columns[name] = field;
  }
  return true;
}

void CCFGData::ResetExtraInfoColumns() {
  ExtraInfoColumns().extraInfoTemplate = nullptr;
  ExtraInfoColumns().columns.clear();
}

int CCFGData::LoadExtraInfo() {
  auto initialised = GetEntries().find("BISINIT");
  if (initialised != GetEntries().end() && initialised->second.ToBool()) return 1;
  QNLogTrace::GetInstance().GetStream() << "\tCCFGData::LoadExtraInfo (" << GetId() << ") ...\n";
  CDBRecSet rows;
  // A statement that cannot be opened yields no rows: the data still counts as loaded.
  (void)SelectConfiguratorStatement("SQL_CFG_OBJ_EXTRAINFO", {{"OBJ_IDENT", GetId()}}, rows);
  CExtraInfoColumns& state = ExtraInfoColumns();
  if ((state.extraInfoTemplate == nullptr || state.columns.empty()) && !LoadExtraInfoColumns(rows)) {
    // A container always takes a plain value.
    (void)SetValue("BISINIT", CVariant(true), nullptr);
    return 0;
  }
  const int attributeField = rows.GetFieldNr("QNCR_IDENT_ATTRIBUTE");
  int count = 0;
  bool firstRow = true;
  CLunexString currentName;
  IQNObject* attribute = nullptr;
  CQNRange* range = nullptr;
  int position = 0;
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    const CLunexString name = ConfiguratorFieldText(rows, attributeField);
    if (firstRow || name != currentName) {
      firstRow = false;
      currentName = name;
      auto found = GetEntries().find(name);
      attribute = found != GetEntries().end() ? found->second.GetObject() : nullptr;
      range = attribute != nullptr ? dynamic_cast<CQNRange*>(attribute->GetRange()) : nullptr;
      position = 0;
    }
    if (range == nullptr || position >= range->GetSize()) continue;
    IQNObject* elementObject = ExtraInfoElementObject(*range, position);
    ++position;
    if (elementObject == nullptr) continue;
    IQNObject* extraInfo = elementObject->GetExInfo();
    if (extraInfo == nullptr) {
      extraInfo = factory.CreateFrom(state.extraInfoTemplate, elementObject, CQNObjectFactory::kCreateCopy);
      if (extraInfo == nullptr) continue;
      if (!elementObject->SetExInfo(extraInfo, true)) {
        factory.Destroy(extraInfo);
        continue;
      }
    }
    for (const auto& [column, field] : state.columns) {
      if (extraInfo->SetValueText(column + ".RAW", ConfiguratorFieldText(rows, field), nullptr)) ++count;
    }
    CVariant current;
    CVariant elementValue;
    if (attribute->HasValue("") && attribute->GetExInfo() == nullptr &&
        attribute->GetValue("RAW", current, nullptr) &&
        elementObject->GetValue("RAW", elementValue, nullptr) && current == elementValue) {
      // The attribute borrows the chosen value's extra information.
      (void)attribute->SetExInfo(extraInfo, false);
    }
  }
  SetStateFlag(kStateExtensionLoaded, false);
  // Static extra information that cannot be loaded is logged; the data works without it.
  (void)LoadStaticExtraInfoExt();
  QNLogTrace::GetInstance().GetStream()
      << "\tCCFGData::LoadExtraInfo complete (" << ExtraInfoRowCountText(count) << " Rows)\n";
  // A container always takes a plain value.
  (void)SetValue("BISINIT", CVariant(true), nullptr);
  return count;
}

int CCFGData::AssignStaticExtraInfo(CDBRecSet& rows) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  const int idField = rows.GetFieldNr("ID");
  const int attributeField = rows.GetFieldNr("ATTRIBUTE");
  int count = 0;
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    ++count;
    IQNObject* attribute = AttributeObject(ConfiguratorFieldText(rows, attributeField));
    if (attribute == nullptr || dataServer == nullptr) continue;
    if (IQNObject* staticInfo = dataServer->FindObjectDescription(ConfiguratorFieldText(rows, idField))) {
      // The static extra information is shared: the attribute only refers to it.
      (void)attribute->SetValue("SEXINFO", CVariant(staticInfo), nullptr);
    }
  }
  return count;
}

int CCFGData::LoadStaticExtraInfoExt() {
  QNLogTrace::GetInstance().GetStream() << "\tCCFGData::LoadStaticExtraInfoExt ...\n";
  CDBRecSet generalRows;
  // A statement that cannot be opened yields no rows, and nothing is assigned from it.
  (void)SelectConfiguratorRows(GetStaticExtraInfoQuery(), generalRows);
  (void)AssignStaticExtraInfo(generalRows);
  CDBRecSet objectRows;
  // As above: no rows, nothing assigned.
  (void)SelectConfiguratorStatement("SQL_CFG_OBJ_STATICEXTRAINFO", {{"OBJ_IDENT", GetId()}}, objectRows);
  const int count = AssignStaticExtraInfo(objectRows);
  QNLogTrace::GetInstance().GetStream()
      << "\tCCFGData::LoadStaticExtraInfoExt complete (" << ExtraInfoRowCountText(count) << " Rows)\n";
  return count;
}

int CCFGData::LoadExtraInfoExtension(bool force, bool recursive) {
  int count = 0;
  if (force || (GetState() & kStateExtensionLoaded) == 0) {
    CDBRecSet rows;
    count = SelectConfiguratorStatement("SQL_CFG_OBJ_EXTRAINFO_EXTENSION_COMPLETE", {{"OBJ_IDENT", GetId()}},
                                        rows);
    if (count > 0) {
      const int attributeField = rows.GetFieldNr("IDENT_ATTRIBUTE");
      const int valueField = rows.GetFieldNr("IDENT_VALUE");
      const int nameField = rows.GetFieldNr("ATTRIBUTE");
      const int textField = rows.GetFieldNr("VALUE");
      bool firstRow = true;
      CLunexString previousAttribute;
      CLunexString previousValue;
      CQNRange* range = nullptr;
      IQNObject* target = nullptr;
      for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
        const CLunexString attributeName = ConfiguratorFieldText(rows, attributeField);
        const CLunexString valueName = ConfiguratorFieldText(rows, valueField);
        if (firstRow || attributeName != previousAttribute) {
          range = GetAttrRange(attributeName);
          previousAttribute = attributeName;
          target = nullptr;
          previousValue.clear();
          firstRow = true;
        }
        if (range != nullptr && (firstRow || valueName != previousValue)) {
          previousValue = valueName;
          target = nullptr;
          const CVariant* element = range->GetElement(range->Find(valueName));
          IQNObject* elementObject = element != nullptr ? element->GetObject() : nullptr;
          IQNObject* extraInfo = elementObject != nullptr ? elementObject->GetExInfo() : nullptr;
          CVariant extension;
          if (extraInfo != nullptr && extraInfo->GetValue("EXT", extension, nullptr))
            target = extension.GetObject();
        }
        firstRow = false;
        // A target that refuses a value keeps its own; the extension sets what it can.
        if (target != nullptr)
          (void)target->SetValueText(ConfiguratorFieldText(rows, nameField),
                                     ConfiguratorFieldText(rows, textField), nullptr);
      }
      SetStateFlag(kStateExtensionLoaded, true);
    }
  }
  if (recursive) {
    for (CCFGData* child : ChildData()) count += child->LoadExtraInfoExtension(force, recursive);
  }
  return count;
}
