// CDataDescriptionServer.cpp - description rows into values, stored values into them, the registry.
#include "catalogue/dataserver/CDataDescriptionServer.h"

#include "platform/text/AsciiText.h"

#include <array>
#include <cstdlib>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/internal/DataServerSql.h"
#include "catalogue/format/CFileExtServer.h"
#include "catalogue/objects/COpDereferencer.h"
#include "catalogue/objects/COpFSReference.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/texts/CQNStringTable.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"

namespace {

struct CDataTypeRow {
  const char* name;
  CDataDescriptionServer::CDataType plain;
  // Whether the prototype flag makes the plain type an attribute of the same inner type.
  bool attributeAsPrototype;
};

constexpr int kDescNone = CDataDescriptionServer::kNoOperator;

// The data types, by upper-case name. "AUFZAEHLUNG" (an enumeration) has no row: it is read as
// INFOTEXT before the look-up.
constexpr std::array<CDataTypeRow, 26> kDescriptionDataTypes = {{
    {"STRING", {CVariant::kTypeString, 0, 0, kDescNone}, true},
    {"INTERN", {CVariant::kTypeString, 0, 0, kDescNone}, true},
    {"BOOL", {CVariant::kTypeBool, 0, 0, kDescNone}, false},
    {"CHAR", {CVariant::kTypeChar, 0, 0, kDescNone}, false},
    {"UCHAR", {CVariant::kTypeUChar, 0, 0, kDescNone}, false},
    {"INT", {CVariant::kTypeInt, 0, 0, kDescNone}, true},
    {"INTEGER", {CVariant::kTypeInt, 0, 0, kDescNone}, true},
    {"UINT", {CVariant::kTypeUInt, 0, 0, kDescNone}, false},
    {"SHORT", {CVariant::kTypeShort, 0, 0, kDescNone}, false},
    {"USHORT", {CVariant::kTypeUShort, 0, 0, kDescNone}, false},
    {"LONG", {CVariant::kTypeLong, 0, 0, kDescNone}, false},
    {"ULONG", {CVariant::kTypeULong, 0, 0, kDescNone}, false},
    {"FLOAT", {CVariant::kTypeFloat, 0, 0, kDescNone}, false},
    {"DOUBLE", {CVariant::kTypeDouble, 0, 0, kDescNone}, true},
    {"INFOTEXT",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpTranslator},
     false},
    {"TEXT", {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpTranslator}, false},
    {"VARTEXT",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpTextReplacer},
     false},
    {"CAD", {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpFSReference}, false},
    {"BMP", {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpFSReference}, false},
    {"DOCUMENT",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpFSReference},
     false},
    {"TECHWERT",
     {CVariant::kTypeObject, kObjTypeTechvalue, CVariant::kTypeDouble, kObjTypeOpTechvalue},
     false},
    {"PRODUCT", {CVariant::kTypeObject, kObjTypeContainer, 0, kDescNone}, false},
    {"ZTABLE", {CVariant::kTypeObject, kObjTypeZTable, 0, kDescNone}, false},
    {"PRODUCTREF",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpDereferencer},
     false},
    {"PRODUCT&",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpDereferencer},
     false},
    {"ATTRIBUTEREF",
     {CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, kObjTypeOpDereferencer},
     false},
}};

constexpr const char* kDescriptionRangeStatement =
    "SELECT * FROM QNTR_RANGES WHERE QNCR_ID='@s' ORDER BY QNCR_SORT";
constexpr const char* kDescriptionDocumentStatement =
    "SELECT DISTINCT * FROM DOKUMENT_INFO WHERE DOK_ID='@s'";

IQNObject* g_unitTranslationOperator = nullptr;
CDataDescriptionServer* g_unitOperatorSource = nullptr;

// The unit operator of a profile for technical values: the registered one, else one made for a
// profile the unit tables know.
IQNObject* DescriptionProfileOperator(const CLunexString& profile) {
  if (g_unitOperatorSource == nullptr || profile.empty()) return nullptr;
  IQNObject* op = g_unitOperatorSource->Find(kObjTypeOpTechvalue, profile);
  if (op != nullptr) return op;
  if (CQNSUnitProfileServer::Instance().GetBaseUnit(profile).empty()) return nullptr;
  op = g_unitOperatorSource->Get(kObjTypeOpTechvalue, profile, nullptr);
  // An id is a plain text, which an object always takes.
  if (op != nullptr) (void)op->SetValueText("ID", profile, nullptr);
  return op;
}

CLunexString DescriptionTrim(const CLunexString& text) { return std::string(TrimView(text, " ")); }

CLunexString DescriptionUpper(CLunexString text) {
  for (char& ch : text) {
    ch = ToUpperAscii(ch);
  }
  return text;
}

int DescriptionReadInt(const CLunexString& text) { return std::atoi(text.c_str()); }

CQNAttribute* DescriptionAttribute(const CVariant& value) {
  return value.GetType() == CVariant::kTypeObject ? dynamic_cast<CQNAttribute*>(value.GetObject()) : nullptr;
}

IQNObject* DescriptionObject(const CVariant& value) {
  return value.GetType() == CVariant::kTypeObject ? value.GetObject() : nullptr;
}

}  // namespace

CDataDescriptionServer::CDataDescriptionServer() = default;

CDataDescriptionServer::CDataDescriptionServer(CDataServer* dataServer, CFileExtServer* fileExtServer,
                                               CQNObjectFactory* factory)
    : m_dataServer(dataServer), m_fileExtServer(fileExtServer), m_factory(factory) {
  if (m_dataServer != nullptr && m_factory != nullptr) {
    IQNObject* standard = RegisterTranslator("STD", "QNTR_DICTIONARY");
    if (auto* translator = dynamic_cast<COpTranslator*>(standard)) translator->SetContextFlag(true);
    IQNStringTable* dictionary = m_dataServer->GetStringTable("DE", "QNTR_DICTIONARY");
    if (dictionary != nullptr) {
      if (auto* replacer = dynamic_cast<COpTextReplacer*>(GetOrCreate(kObjTypeOpTextReplacer, "STD"))) {
        // A table is given here, so the replacer holds it.
        (void)replacer->SetStringTable(dictionary);
        auto* expander = new CQNStdTextReplacer("($", "$)");
        // An object that refuses a described value keeps its own; the loader applies what it can.
        (void)replacer->SetValue("TEXTREPLACER",
                                 CVariant(static_cast<void*>(static_cast<IReplaceText*>(expander))), nullptr);
      }
    }
    // Made now so that the operators exist before the first description names them; the pointer is found
    // again by name.
    (void)RegisterTranslator("DOCS", "DOKUMENTE");
    (void)RegisterTranslator("DOCCLASSES", "DOKUMENT_PFADE");
    g_unitTranslationOperator = RegisterTranslator("QNTR_UNIT_TRANSLATIONS", "QNTR_UNIT_TRANSLATIONS");
    // The unit texts of technical values (their unit lists and symbols) come through it.
    CQNSUnitProfileServer::Instance().SetUnitTranslator(
        dynamic_cast<IQNOperator*>(g_unitTranslationOperator));
    (void)RegisterTranslator("QNTR_ATTRIBUTE_TRANSLATIONS", "QNTR_ATTRIBUTE_TRANSLATIONS");
    (void)GetOrCreate(kObjTypeOpDereferencer, "STD");
  }
  if (m_factory != nullptr) {
    // Made now so that the operator exists before the first description names it; it is found again by name.
    (void)GetOrCreate(kObjTypeOpFSReference, "TEMP");
    g_unitOperatorSource = this;
    CQNTechvalue::SetOperatorLookup(&DescriptionProfileOperator);
  }
}

CDataDescriptionServer::~CDataDescriptionServer() {
  if (g_unitOperatorSource == this) {
    g_unitOperatorSource = nullptr;
    CQNTechvalue::SetOperatorLookup(nullptr);
  }
  for (auto& kind : m_registry) {
    for (auto& entry : kind.second) {
      if (entry.second == g_unitTranslationOperator) g_unitTranslationOperator = nullptr;
      if (dynamic_cast<IQNOperator*>(entry.second) == CQNSUnitProfileServer::Instance().GetUnitTranslator())
        CQNSUnitProfileServer::Instance().SetUnitTranslator(nullptr);
      CQNObjectFactory::Instance().Destroy(entry.second);
    }
  }
  m_registry.clear();
}

IQNObject* CDataDescriptionServer::GetUnitTranslationOperator() { return g_unitTranslationOperator; }

IQNObject* CDataDescriptionServer::RegisterTranslator(const CLunexString& name,
                                                      const CLunexString& tableName) {
  IQNStringTable* table = m_dataServer->GetStringTable("DE", tableName);
  if (table == nullptr) table = m_dataServer->GetStringTable("DE", "QNTR_DICTIONARY");
  if (table == nullptr) return nullptr;
  auto* translator = dynamic_cast<COpTranslator*>(GetOrCreate(kObjTypeOpTranslator, name));
  if (translator == nullptr) return nullptr;
  // A table may be missing; the translator then passes texts through.
  (void)translator->SetStringTable(table);
  return translator;
}

IQNObject* CDataDescriptionServer::Find(int kind, const CLunexString& name) {
  const auto names = m_registry.find(kind);
  if (names == m_registry.end()) return nullptr;
  const auto found = names->second.find(name);
  return found == names->second.end() ? nullptr : found->second;
}

IQNObject* CDataDescriptionServer::GetOrCreate(int kind, const CLunexString& name) {
  IQNObject* object = Find(kind, name);
  if (object != nullptr || m_factory == nullptr) return object;
  object = m_factory->CreateById(kind);
  if (object == nullptr) return nullptr;
  m_registry[kind][name] = object;
  if (auto* range = dynamic_cast<CQNRange*>(object)) {
    range->SetKeyText(name);
  } else {
    // An id is a plain text, which an object always takes.
    (void)object->SetValueText("ID", name, nullptr);
  }
  return object;
}

void CDataDescriptionServer::Remove(int kind, const CLunexString& name) {
  const auto names = m_registry.find(kind);
  if (names == m_registry.end()) return;
  const auto found = names->second.find(name);
  if (found == names->second.end()) return;
  IQNObject* object = found->second;
  names->second.erase(found);
  CQNObjectFactory::Instance().Destroy(object);
}

bool CDataDescriptionServer::Prepare(const CLunexString& name, IQNObject* object, const CVariant* prototype) {
  if (object == nullptr) return false;
  if (object->GetTypeId() == kObjTypeOpTechvalue) return true;
  if (auto* range = dynamic_cast<CQNRange*>(object)) return FillRange(name, *range, prototype);
  return false;
}

IQNObject* CDataDescriptionServer::Get(int kind, const CLunexString& name, const CVariant* prototype) {
  IQNObject* object = Find(kind, name);
  if (object != nullptr) return object;
  object = GetOrCreate(kind, name);
  if (object == nullptr) return nullptr;
  if (!Prepare(name, object, prototype)) {
    Remove(kind, name);
    return nullptr;
  }
  return object;
}

bool CDataDescriptionServer::MapDataType(const CLunexString& typeName, bool prototype, CDataType& type) {
  if (typeName.empty()) return false;
  for (const CDataTypeRow& row : kDescriptionDataTypes) {
    if (typeName != row.name) continue;
    type = row.plain;
    if (prototype && row.attributeAsPrototype) {
      type.innerType = row.plain.valueType;
      type.valueType = CVariant::kTypeObject;
      type.objectType = kObjTypeAttribute;
    }
    return true;
  }
  return false;
}

CLunexString CDataDescriptionServer::ReadColumn(const char* column) {
  CLunexString text;
  if (m_recordSet == nullptr) return text;
  const int index = m_recordSet->GetFieldNr(column);
  // The field exists (index found); without a current row the text stays empty.
  if (index >= 0) (void)m_recordSet->GetVal(index, text);
  return text;
}

CVariant CDataDescriptionServer::BuildDescription() {
  m_description = CVariant();
  m_operatorKind = kNoOperator;
  m_valueType = 0;
  m_objectType = 0;
  m_prototype = ReadColumn("QNCR_CLASS") == kPrototypeClass;
  ApplyDataType(ReadColumn("QNCR_DATATYPE"));
  ApplyUnitProfile(ReadColumn("QNCR_ID_UNITPROFILES"));
  ApplyPath(ReadColumn("QNCR_PATH"));
  ApplyMultiValued(ReadColumn("QNCR_MULTIVALUED"));
  ApplyFormat(ReadColumn("QNCR_FORMAT"));
  // The value now belongs to the caller; the server keeps no pointer to its object.
  CVariant built = m_description;
  m_description = CVariant();
  return built;
}

void CDataDescriptionServer::ApplyDataType(const CLunexString& text) {
  CLunexString name = DescriptionTrim(text.substr(0, text.find(',')));
  if (name == "AUFZAEHLUNG") name = "INFOTEXT";
  name = DescriptionUpper(name);
  CDataType type;
  if (!MapDataType(name, m_prototype, type)) return;
  m_valueType = type.valueType;
  m_objectType = type.objectType;
  m_operatorKind = type.operatorKind;
  if (type.valueType != CVariant::kTypeObject) {
    // An empty text gives the not-given value of the type (false by design), which is wanted.
    (void)m_description.Parse(type.valueType, "", false);
    return;
  }
  if (m_factory == nullptr) return;
  IQNObject* object = m_factory->CreateById(type.objectType);
  if (object == nullptr) return;
  if (auto* attribute = dynamic_cast<CQNAttribute*>(object)) {
    if (type.operatorKind == kObjTypeOpTranslator || type.operatorKind == kObjTypeOpDereferencer ||
        type.operatorKind == kObjTypeOpTextReplacer) {
      // SetOperator always takes the operator (or none).
      (void)attribute->SetOperator(GetOrCreate(type.operatorKind, "STD"));
    }
    CVariant typed;
    // The type comes from the data-type table, so it is a known code. An object that refuses a described
    // value keeps its own; the loader applies what it can.
    (void)typed.SetType(type.innerType);
    (void)attribute->CQNAttribute::SetValue("RAW", typed, nullptr);
  }
  m_description.SetObject(object);
}

void CDataDescriptionServer::ApplyUnitProfile(const CLunexString& text) {
  CQNAttribute* attribute = DescriptionAttribute(m_description);
  if (m_operatorKind != kObjTypeOpTechvalue || attribute == nullptr || text.empty()) return;
  IQNObject* op = GetOrCreate(kObjTypeOpTechvalue, text);
  if (op == nullptr) return;
  // An id is a plain text, which an object always takes. SetOperator always takes the operator (or none).
  (void)op->SetValueText("ID", text, nullptr);
  (void)attribute->SetOperator(op);
  CVariant baseUnit;
  // An object that refuses a described value keeps its own; the loader applies what it can.
  if (op->GetValue("BASEUNIT", baseUnit, nullptr)) (void)attribute->SetValue("UNIT", baseUnit, nullptr);
}

void CDataDescriptionServer::ApplyPath(const CLunexString& text) {
  if (m_operatorKind != kObjTypeOpFSReference) return;
  IQNObject* reference = text.empty() ? GetOrCreate(kObjTypeOpFSReference, "TEMP")
                                      : GetDocumentClassReference(text, ReadColumn("QNCR_SUFFIX"));
  // SetOperator always takes the operator (or none).
  if (CQNAttribute* attribute = DescriptionAttribute(m_description)) (void)attribute->SetOperator(reference);
}

void CDataDescriptionServer::ApplyMultiValued(const CLunexString& text) {
  IQNObject* object = DescriptionObject(m_description);
  // An object that refuses a described value keeps its own; the loader applies what it can.
  if (object != nullptr && DescriptionReadInt(text) != 0) (void)object->SetFlags(0x0002, true);
}

void CDataDescriptionServer::ApplyFormat(const CLunexString& text) {
  CQNAttribute* attribute = DescriptionAttribute(m_description);
  if (attribute == nullptr || text.empty()) return;
  // An object that refuses a described value keeps its own; the loader applies what it can.
  (void)attribute->SetValueText("FORMAT", text, nullptr);
}

IQNObject* CDataDescriptionServer::GetDocumentClassReference(const CLunexString& documentClass,
                                                             const CLunexString& extension) {
  const CLunexString name = documentClass + "_" + extension;
  if (IQNObject* found = Find(kObjTypeOpFSReference, name)) return found;
  if (m_factory == nullptr) return nullptr;
  auto* reference = dynamic_cast<COpFSReference*>(GetOrCreate(kObjTypeOpFSReference, name));
  if (reference == nullptr) return nullptr;
  IQNObject* folder = m_factory->CreateById(kObjTypeAttribute);
  if (folder != nullptr) {
    // An object that refuses a described value keeps its own; the loader applies what it can. SetOperator
    // always takes the operator (or none).
    (void)folder->SetValue("RAW", CVariant(documentClass), nullptr);
    if (auto* folderAttribute = dynamic_cast<CQNAttribute*>(folder)) {
      (void)folderAttribute->SetOperator(GetOrCreate(kObjTypeOpTranslator, "DOCCLASSES"));
    }
    m_folderAttributes.emplace_back(folder);
  }
  if (m_fileExtServer != nullptr) reference->SetFileExtensions(m_fileExtServer->GetExtensions(extension));
  reference->SetPathFinder(GetApplicationPathFinder());
  reference->SetTranslator(dynamic_cast<COpTranslator*>(GetOrCreate(kObjTypeOpTranslator, "DOCS")));
  reference->SetFolderAttribute(folder);
  return reference;
}

void CDataDescriptionServer::UpdateDocumentOperator(IQNObject* object) {
  auto* attribute = dynamic_cast<CQNAttribute*>(object);
  if (attribute == nullptr || m_dataServer == nullptr) return;
  IQNObject* temporary = Find(kObjTypeOpFSReference, "TEMP");
  if (temporary == nullptr || attribute->GetOperator() != temporary) return;
  CVariant raw;
  if (!attribute->CQNAttribute::GetValue("RAW", raw, nullptr)) return;
  CDBRecSet handle;
  const CLunexString sql = FillSql(kDescriptionDocumentStatement, {SqlInside(raw.ToString(-1))});
  if (m_dataServer->SelectRows(m_dataServer->GetStandardDB(), sql, handle) < 1 || handle.IsEof()) return;
  CLunexString documentClass;
  CLunexString extension;
  // A column the row does not have gives the empty text.
  (void)handle.GetVal(CLunexString("DOK_CLASS_ID"), documentClass);
  (void)handle.GetVal(CLunexString("EXTENSION"), extension);
  IQNObject* reference = GetDocumentClassReference(documentClass, extension);
  // SetOperator always takes the operator (or none).
  if (reference != nullptr) (void)attribute->SetOperator(reference);
}

CVariant CDataDescriptionServer::MakeRangeValue(const CVariant* prototype, IQNObject* holder,
                                                const CLunexString& text) {
  IQNObject* prototypeObject = prototype != nullptr ? DescriptionObject(*prototype) : nullptr;
  if (prototypeObject != nullptr) {
    IQNObject* copy =
        CQNObjectFactory::Instance().CreateFrom(prototypeObject, holder, CQNObjectFactory::kCreateCopy);
    if (copy == nullptr) return CVariant();
    // An object that refuses a described value keeps its own; the loader applies what it can.
    (void)copy->SetValueText("RAW", text, nullptr);
    return CVariant(copy);
  }
  CVariant value = prototype != nullptr ? *prototype : CVariant(CLunexString());
  if (prototype == nullptr) {
    value.SetString(text);
  } else {
    // A text that does not read as the value's type is kept as text, as SetText documents.
    (void)value.SetText(text);
  }
  return value;
}

bool CDataDescriptionServer::FillRange(const CLunexString& rangeId, CQNRange& range,
                                       const CVariant* prototype) {
  if (m_dataServer == nullptr) return false;
  CDBRecSet handle;
  const int32_t count = m_dataServer->SelectRows(
      m_dataServer->GetStandardDB(), FillSql(kDescriptionRangeStatement, {SqlInside(rangeId)}), handle);
  if (count < 1) return false;
  // A count from the query is below the range's element limit of a million, so SetSize takes it.
  (void)range.SetSize(count);
  int position = 0;
  for (handle.GoTop(); !handle.IsEof() && position < count; handle.Next(), ++position) {
    CLunexString lower;
    CLunexString upper;
    CLunexString step;
    // A column the row does not have gives the empty text. Positions below the count exist after SetSize, and
    // values made for the range cannot own it.
    (void)handle.GetVal(CLunexString("QNCR_LB"), lower);
    const int itemFlag = handle.GetInt(CLunexString("QNCR_ITEM_FLAG"));
    if ((itemFlag & kRangeItemInterval) == 0) {
      (void)range.SetAt(position, MakeRangeValue(prototype, &range, lower));
      continue;
    }
    const bool withStep = (itemFlag & kRangeItemStep) != 0;
    IQNObject* interval =
        CQNObjectFactory::Instance().CreateById(withStep ? kObjTypeIntervallStep : kObjTypeIntervall);
    if (interval == nullptr) continue;
    // The interval was made just now and holds nothing, so the range cannot be below it. An object that
    // refuses a described value keeps its own; the loader applies what it can.
    (void)interval->SetOwner(&range);
    (void)handle.GetVal(CLunexString("QNCR_UB"), upper);
    (void)interval->SetValue("LBOUND", MakeRangeValue(prototype, interval, lower), nullptr);
    (void)interval->SetValue("UBOUND", MakeRangeValue(prototype, interval, upper), nullptr);
    if (withStep) {
      // A column the row does not have gives the empty text.
      (void)handle.GetVal(CLunexString("QNCR_STEP"), step);
      (void)interval->SetValue("STEP", MakeRangeValue(prototype, interval, step), nullptr);
    }
    // Positions below the count exist after SetSize, and the new interval cannot own the range.
    (void)range.SetAt(position, CVariant(interval));
  }
  return true;
}

bool CDataDescriptionServer::ApplyValue(const CLunexString& valueText, CVariant& target,
                                        CQNContainer& container) {
  IQNObject* targetObject = DescriptionObject(target);
  if (valueText.find(',') == std::string::npos) {
    if (targetObject != nullptr) {
      // An object that refuses a described value keeps its own; the loader applies what it can.
      (void)targetObject->SetValueText("RAW", valueText, nullptr);
      UpdateDocumentOperator(targetObject);
    } else {
      // A text that does not read as the value's type is kept as text, as SetText documents.
      (void)target.SetText(valueText);
    }
    return true;
  }
  auto* range = dynamic_cast<CQNRange*>(Find(kObjTypeRange, valueText));
  if (range == nullptr) {
    range = dynamic_cast<CQNRange*>(GetOrCreate(kObjTypeRange, valueText));
    if (range == nullptr) return false;
    size_t at = 0;
    while (true) {
      const size_t comma = valueText.find(',', at);
      const CLunexString item =
          valueText.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      CVariant element = MakeRangeValue(&target, range, item);
      if (element.GetType() == CVariant::kTypeNone && targetObject != nullptr) {
        Remove(kObjTypeRange, valueText);
        return false;
      }
      // A value made for the new range cannot own it, so Add takes it.
      (void)range->Add(element);
      if (IQNObject* elementObject = DescriptionObject(element)) UpdateDocumentOperator(elementObject);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  if (targetObject != nullptr) {
    // An object that refuses a described value keeps its own; the loader applies what it can.
    (void)targetObject->SetValue("RANGE", CVariant(static_cast<IQNObject*>(range)), nullptr);
    return true;
  }
  if (m_factory == nullptr) return false;
  IQNObject* attribute = m_factory->CreateById(kObjTypeAttribute);
  if (attribute == nullptr) return false;
  // An object that refuses a described value keeps its own; the loader applies what it can.
  (void)attribute->SetValue("RAW", target, nullptr);
  (void)attribute->SetValue("RANGE", CVariant(static_cast<IQNObject*>(range)), nullptr);
  // The target is an entry of the container: the container owns what its owner link names.
  target = CVariant(attribute);
  // The new attribute holds nothing, so the container cannot be below it.
  (void)attribute->SetOwner(&container);
  return true;
}

bool CDataDescriptionServer::ApplyFlaggedValue(const CLunexString& valueText,
                                               const CLunexString& attributeName, CQNContainer& container,
                                               int flag) {
  CVariant& target = container.GetValue(attributeName);
  IQNObject* targetObject = DescriptionObject(target);
  if ((flag & kValueFlagRangeId) != 0) {
    const CVariant prototype = target;
    IQNObject* range = Get(kObjTypeRange, valueText, &prototype);
    if (range == nullptr) return false;
    if (targetObject != nullptr) {
      // An object that refuses a described value keeps its own; the loader applies what it can.
      (void)targetObject->SetValue("RANGE", CVariant(range), nullptr);
      return true;
    }
    if (m_factory == nullptr) return false;
    IQNObject* attribute = m_factory->CreateById(kObjTypeAttribute);
    if (attribute == nullptr) return false;
    // An object that refuses a described value keeps its own; the loader applies what it can.
    (void)attribute->SetValue("RAW", prototype, nullptr);
    (void)attribute->SetValue("RANGE", CVariant(range), nullptr);
    if (container.AddChild(attributeName, attribute)) return true;
    CQNObjectFactory::Instance().Destroy(attribute);
    return false;
  }
  if (targetObject != nullptr) {
    // An object that refuses a described value keeps its own; the loader applies what it can.
    (void)targetObject->SetValueText("RAW", valueText, nullptr);
    UpdateDocumentOperator(targetObject);
  } else {
    // A text that does not read as the value's type is kept as text, as SetText documents.
    (void)target.SetText(valueText);
  }
  return true;
}
