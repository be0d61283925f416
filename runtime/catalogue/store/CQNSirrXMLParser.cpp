// CQNSirrXMLParser.cpp - the store XML reader: plain values, aliases, technical values, objects.
#include "catalogue/store/CQNSirrXMLParser.h"

#include <strings.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The store file's "build" below this number marks a file of the old layout (br in texts).
constexpr int kStoreXmlOldBuild = 80;

bool StoreXmlNameIs(const CLunexString& name, const char* expected) {
  return strcasecmp(name.c_str(), expected) == 0;
}

// The leading integer as strtol reads it ("C" rules, white space and a sign allowed); 0 when
// there is none, clamped to the 32-bit range.
long StoreXmlReadLong(const CLunexString& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return value;
}

int StoreXmlReadInt(const CLunexString& text) { return static_cast<int>(StoreXmlReadLong(text)); }

// The leading floating-point number, read with the "C" rules whatever the locale; 0 when none.
double StoreXmlReadDouble(const CLunexString& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return 0.0;
  if (text[start] == '+') ++start;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0.0;
}

int StoreXmlHexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Whether the backslash at the position starts the writer's escape of a byte that is no UTF-8:
// "\\x" and two hex digits naming a byte from 0x80 (the writer escapes no other byte, so
// "\\x41" stays as it stands); the byte is stored in byte.
bool StoreXmlByteEscapeAt(std::string_view text, size_t at, char& byte) {
  if (at + 3 >= text.size() || text[at] != '\\' || text[at + 1] != 'x') return false;
  const int high = StoreXmlHexDigit(text[at + 2]);
  const int low = StoreXmlHexDigit(text[at + 3]);
  if (high < 8 || low < 0) return false;
  byte = static_cast<char>(high * 16 + low);
  return true;
}

void DestroyStoreXmlObject(IQNObject* object) {
  if (object != nullptr) CQNObjectFactory::Instance().Destroy(object);
}

}  // namespace

CQNSirrXMLParser::CQNSirrXMLParser(CQNSTextArg storePath, QNSStorageMap& target, QNSStorageMap& lookup)
    : m_map(target),
      m_lookup(lookup),
      m_storePath(std::string(storePath.View())),
      m_targetKeys(storePath),
      m_keys(storePath) {}

CQNSirrXMLParser::~CQNSirrXMLParser() { DestroyPending(); }

void CQNSirrXMLParser::DestroyPending() {
  for (CObjectFrame& frame : m_objects) DestroyStoreXmlObject(frame.object);
  m_objects.clear();
  for (CVariant& variant : m_variants) {
    if (variant.GetType() == CVariant::kTypeObject) DestroyStoreXmlObject(variant.GetObject());
  }
  m_variants.clear();
}

CLunexString CQNSirrXMLParser::GetSessionPrefix(const CLunexString& storePath) {
  if (storePath.rfind("theApp.session[", 0) == 0) {
    const size_t close = storePath.find(']');
    return close == std::string::npos ? CLunexString() : CLunexString(storePath.substr(0, close + 1));
  }
  if (storePath.rfind("SN", 0) == 0) {
    const size_t dot = storePath.find('.');
    return CLunexString(storePath.substr(0, dot));
  }
  return CLunexString();
}

CLunexString CQNSirrXMLParser::UnescapeStoreText(const CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  for (size_t index = 0; index < text.size(); ++index) {
    const char ch = text[index];
    if (ch == '\\' && index + 1 < text.size()) {
      const char next = text[index + 1];
      if (next == '\\' || next == 'n' || next == 'r') {
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
        ++index;
        continue;
      }
      char byte = 0;
      if (StoreXmlByteEscapeAt(text, index, byte)) {
        out += byte;
        index += 3;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

bool CQNSirrXMLParser::ParseItemName(const CLunexString& name, const QNSKeyList& current,
                                     std::vector<int32_t>& keys) {
  keys.clear();
  if (name.find('\\') == std::string::npos && (name.empty() || name[0] != '[')) {
    const QNSKeyList parsed(name, true, false);
    if (!parsed.IsValid()) return false;
    keys.assign(parsed.begin(), parsed.end());
    return true;
  }
  const size_t size = name.size();
  size_t at = 0;
  while (at + 1 < size && name[at] == '[' && name[at + 1] == '[') ++at;
  bool onlyIndices = true;
  while (at < size) {
    if (name[at] == '[') {
      const size_t close = name.find(']', at + 1);
      if (close == std::string::npos || close == at + 1) return false;
      int64_t index = 0;
      for (size_t digit = at + 1; digit < close; ++digit) {
        if (name[digit] < '0' || name[digit] > '9') return false;
        index = index * 10 + (name[digit] - '0');
        if (index > INT32_MAX) return false;
      }
      keys.push_back(static_cast<int32_t>(index));
      at = close + 1;
      if (at < size && name[at] == '.') ++at;
      continue;
    }
    std::string segment;
    while (at < size && name[at] != '.' && name[at] != '[') {
      char byte = 0;
      if (StoreXmlByteEscapeAt(name, at, byte)) {
        segment += byte;
        at += 4;
        continue;
      }
      const char ch = name[at++];
      if (ch != '\\' || at == size) {
        segment += ch;
        continue;
      }
      const char escaped = name[at++];
      switch (escaped) {
        case '\\':
        case '.':
        case '[':
        case ']':
          segment += escaped;
          break;
        case 'n':
          segment += '\n';
          break;
        case 'r':
          segment += '\r';
          break;
        case 't':
          segment += '\t';
          break;
        case 'e':
          break;
        default:
          segment += ch;
          segment += escaped;
          break;
      }
    }
    keys.push_back(QNStringtable::Instance().GetKey(segment));
    onlyIndices = false;
    if (at < size && name[at] == '.') {
      ++at;
      if (at == size) keys.push_back(QNStringtable::Instance().GetKey(std::string_view()));
    }
  }
  if (onlyIndices && keys.size() >= 2 && !current.IsEmpty() && current.Back() == keys.front())
    keys.erase(keys.begin());
  return true;
}

CLunexString CQNSirrXMLParser::AttributeIgnoringCase(const char* name) const {
  for (int index = 0; index < GetAttributeCount(); ++index) {
    if (strcasecmp(GetAttributeName(index), name) == 0) return GetAttributeValue(index);
  }
  return CLunexString();
}

bool CQNSirrXMLParser::HasAttribute(const char* name) const {
  for (int index = 0; index < GetAttributeCount(); ++index) {
    if (std::string(GetAttributeName(index)) == name) return true;
  }
  return false;
}

void CQNSirrXMLParser::OnElementStart(const CLunexString& name, bool empty) {
  if (m_objectMode || StoreXmlNameIs(name, "obj")) {
    m_objectMode = true;
    StartObjectElement(name, empty);
  } else {
    StartPlainElement(name, empty);
  }
}

void CQNSirrXMLParser::OnElementEnd(const CLunexString& name) {
  if (m_objectMode) {
    EndObjectElement(name);
  } else {
    EndPlainElement(name);
  }
}

void CQNSirrXMLParser::OnText(const CLunexString& text) {
  if (m_skipDepth > 0) return;
  if (m_collecting) {
    m_text += text;
  } else if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    // Only the line breaks the writer puts between elements stand outside a value.
    Fail("a text outside a value element");
  }
}

void CQNSirrXMLParser::OnCData(const CLunexString& text) { OnText(text); }

// --- Outside objects ---

void CQNSirrXMLParser::Fail(const CLunexString& reason) {
  if (!m_failure.empty()) return;
  m_failure = reason;
  QNLogTrace::GetInstance().GetStream() << "[CQNSirrXMLParser: " << reason << "]\n";
}

void CQNSirrXMLParser::MarkItemFilled() {
  for (size_t index = m_itemFilled.size(); index > 0 && !m_itemFilled[index - 1]; --index)
    m_itemFilled[index - 1] = true;
}

void CQNSirrXMLParser::StartPlainElement(const CLunexString& name, bool empty) {
  const CLunexString parent = m_plainElements.empty() ? CLunexString() : m_plainElements.back();
  m_plainElements.push_back(name);
  if (StoreXmlNameIs(name, "data")) {
    if (GetDepth() != 0) Fail("a data element inside the document");
    const CLunexString build = GetAttributeValueSafe("build");
    m_oldFile = StoreXmlReadInt(build) < kStoreXmlOldBuild;
  } else if (StoreXmlNameIs(name, "item")) {
    if (!StoreXmlNameIs(parent, "data") && !StoreXmlNameIs(parent, "item"))
      Fail("an item element outside data and item elements");
    std::vector<int32_t> itemKeys;
    const CLunexString itemName = AttributeIgnoringCase("name");
    if (ParseItemName(itemName, m_keys, itemKeys)) {
      for (const int32_t key : itemKeys) m_keys.Append(key);
      m_itemKeyCounts.push_back(itemKeys.size());
    } else {
      // The item and everything in it are left out, and the load fails.
      Fail("the item name '" + itemName + "' holds an index no key can hold");
      ++m_invalidItems;
      m_itemKeyCounts.push_back(SIZE_MAX);
    }
    m_itemFilled.push_back(false);
  } else if (StoreXmlNameIs(name, "value")) {
    if (!StoreXmlNameIs(parent, "data") && !StoreXmlNameIs(parent, "item"))
      Fail("a value element outside data and item elements");
    m_valueType = StoreXmlReadInt(AttributeIgnoringCase("type"));
    // Unit and profile are written with the text escapes, like every text of the file.
    m_unit = UnescapeStoreText(AttributeIgnoringCase("unit"));
    m_profile = UnescapeStoreText(AttributeIgnoringCase("profile"));
    m_text.Empty();
    m_collecting = true;
  } else {
    Fail("an element '" + name + "' the store XML does not know");
  }
  if (empty) EndPlainElement(name);
}

void CQNSirrXMLParser::EndPlainElement(const CLunexString& name) {
  if (!m_plainElements.empty()) m_plainElements.pop_back();
  if (StoreXmlNameIs(name, "item")) {
    if (m_itemKeyCounts.empty()) return;
    const size_t count = m_itemKeyCounts.back();
    const bool filled = m_itemFilled.back();
    m_itemKeyCounts.pop_back();
    m_itemFilled.pop_back();
    if (count == SIZE_MAX) {
      --m_invalidItems;
      return;
    }
    if (!filled && m_invalidItems == 0 && m_map.FindNode(m_keys, false, true) == nullptr) {
      std::unique_ptr<IQNGeneralValue> node = std::make_unique<CQNSNodeValue>();
      if (!m_map.SetValue(m_keys, node, false))
        Fail("the store refuses the empty node at '" + m_keys.GetText() + "'");
    }
    MarkItemFilled();
    for (size_t removed = 0; removed < count; ++removed) m_keys.RemoveLast();
  } else if (StoreXmlNameIs(name, "value")) {
    if (m_collecting && m_invalidItems == 0 && StoreCollectedValue()) MarkItemFilled();
    m_text.Empty();
    m_collecting = false;
  }
}

bool CQNSirrXMLParser::StoreCollectedValue() {
  const QNSKeyList keys(m_keys);
  bool stored = false;
  switch (m_valueType) {
    case kNodeTechvalue: {
      std::unique_ptr<IQNGeneralValue> value =
          std::make_unique<CQNSTechValue>(CQNTechvalue(m_profile, m_unit, StoreXmlReadDouble(m_text)));
      stored = m_map.SetValue(keys, value, true);
      break;
    }
    case kNodeBool:
      stored = m_map.SetBool(keys, m_text.CompareNoCase("true") == 0 || StoreXmlReadLong(m_text) > 0);
      break;
    case kNodeInt:
      stored = m_map.SetInt(keys, StoreXmlReadInt(m_text));
      break;
    case kNodeDouble:
      stored = m_map.SetDouble(keys, StoreXmlReadDouble(m_text));
      break;
    case kNodeText:
      stored = m_map.SetValueText(keys, UnescapeStoreText(m_text));
      break;
    case kNodeAlias: {
      const CLunexString target = UnescapeStoreText(m_text);
      auto* existing = AsStoreValue<CQNSAliasValue>(m_map.FindNode(keys, false, true));
      if (existing != nullptr) {
        stored = existing->FromText(target);
      } else {
        std::unique_ptr<IQNGeneralValue> alias = std::make_unique<CQNSAliasValue>(CQNSAlias(target));
        stored = m_map.SetValue(keys, alias, false);
      }
      break;
    }
    default:
      Fail("a value of the unknown type " + CLunexString(std::to_string(m_valueType)) + " at '" +
           keys.GetText() + "'");
      return false;
  }
  // A path through a leaf, or an object that does not take the value.
  if (!stored) Fail("the store refuses the value at '" + keys.GetText() + "'");
  return stored;
}

// --- Object mode ---

IQNObject* CQNSirrXMLParser::CreateObject() {
  const CLunexString sto = GetAttributeValueSafe("sto");
  const CLunexString name = GetAttributeValueSafe("name");
  const CLunexString sessionPrefix = GetSessionPrefix(m_storePath);
  IQNObject* object = nullptr;
  if (!sto.empty()) {
    // The named object stays its owner's; the store gets a copy of its own.
    IQNObject* source = nullptr;
    if (sto == "**DS") {
      if (IQNPDataServer* server = GetCurrentDataServer()) source = server->GetContainer(name);
    } else {
      source = FindStoredObject(sessionPrefix.empty() ? sto : sessionPrefix + "." + sto);
    }
    if (source != nullptr) object = CQNObjectFactory::Instance().Clone(source);
  } else {
    object = CQNObjectFactory::Instance().CreateById(StoreXmlReadInt(GetAttributeValueSafe("type")));
  }
  if (object == nullptr) return nullptr;

  const int typeId = object->GetTypeId();
  if (typeId == kObjTypeRange) {
    // An object that refuses a stored property keeps its own; the load goes on with the rest.
    (void)object->SetValue("SIZE", CVariant(StoreXmlReadInt(GetAttributeValueSafe("size"))), nullptr);
    if (auto* range = dynamic_cast<CQNRange*>(object)) range->SetKeyText(name);
  } else if (typeId == kObjTypeConfiguration) {
    // An object that refuses a stored property keeps its own; the load goes on with the rest.
    (void)object->SetValue("SESSION_", CVariant(sessionPrefix), nullptr);
  }
  // A set (range, interval) adds the flags it was written with to those it starts with.
  if (auto* set = dynamic_cast<CQNSet*>(object); set != nullptr && HasAttribute("flags"))
    set->SetSetFlags(static_cast<uint8_t>(StoreXmlReadInt(GetAttributeValueSafe("flags"))), true);
  if (typeId < 50 || typeId == kObjTypeTechvector3D) {
    if (HasAttribute("op_type")) {
      if (IQNObject* op = FindOperator(name, sessionPrefix)) {
        if (HasAttribute("op_flags")) {
          // An object that refuses a stored property keeps its own; the load goes on with the rest.
          (void)op->SetValue("FLAGS", CVariant(StoreXmlReadInt(GetAttributeValueSafe("op_flags"))), nullptr);
        }
        (void)object->SetValue("OPERATOR", CVariant(op), nullptr);
      }
    }
    if (HasAttribute("format"))
      // An object that refuses a stored property keeps its own; the load goes on with the rest.
      (void)object->SetValue("FORMAT", CVariant(GetAttributeValueSafe("format")), nullptr);
    if (HasAttribute("flags")) {
      // An object that refuses a stored property keeps its own; the load goes on with the rest.
      (void)object->SetValue("FLAGS", CVariant(StoreXmlReadInt(GetAttributeValueSafe("flags"))), nullptr);
    }
    if (HasAttribute("condition")) {
      // An object that refuses a stored property keeps its own; the load goes on with the rest.
      (void)object->SetValue("CONDITION", CVariant(GetAttributeValueSafe("condition")), nullptr);
    }
  }
  if (HasAttribute("name")) {
    // Setting an id also writes the entry "ID", which a container without an id never had: the
    // writer gives it name="" and no item "ID", so only an id that differs is set. An id the
    // object had as an entry comes back through its own item.
    auto* identifiable = dynamic_cast<IIdentifiable*>(object);
    // An id is a plain text, which an object always takes.
    if (identifiable != nullptr && identifiable->GetId() != name) (void)identifiable->SetId(name);
  }
  return object;
}

IQNObject* CQNSirrXMLParser::FindStoredObject(const CLunexString& path) const {
  IQNObject* object = nullptr;
  if (CQNSStore::GetObject(path, object, m_map)) return object;
  // The load replaces everything at its store path, so nothing there is looked up in the store.
  if (QNSKeyList(path).StartsWith(m_targetKeys) && !m_targetKeys.IsEmpty()) return nullptr;
  return CQNSStore::GetObject(path, object, m_lookup) ? object : nullptr;
}

IQNObject* CQNSirrXMLParser::FindOperator(const CLunexString& name, const CLunexString& sessionPrefix) const {
  const int operatorType = StoreXmlReadInt(GetAttributeValueSafe("op_type"));
  if (HasAttribute("op_sto")) {
    const CLunexString sto = GetAttributeValueSafe("op_sto");
    if (sto != "**DS") return FindStoredObject(sessionPrefix.empty() ? sto : sessionPrefix + "." + sto);
  }
  CLunexString operatorName = name;
  if (operatorType == kObjTypeOpFSReference) {
    operatorName = CLunexString(GetAttributeValueSafe("path")) + "_" + GetAttributeValueSafe("ext");
  } else if (operatorType == kObjTypeOpDereferencer && operatorName.empty()) {
    operatorName = "STD";
  }
  IQNPDataServer* server = GetCurrentDataServer();
  return server != nullptr ? server->GetDescriptionObject(operatorType, operatorName) : nullptr;
}

void CQNSirrXMLParser::StartObjectElement(const CLunexString& name, bool empty) {
  if (m_skipDepth > 0) {
    ++m_skipDepth;
    if (empty) EndObjectElement(name);
    return;
  }
  if (m_oldFile && name == "br") {
    m_text += "<br>";
    m_collecting = true;
    return;
  }
  // Each element has one place: item inside obj, value inside item (one per item), obj inside a
  // value that holds an object, the outermost obj inside data or item.
  const CLunexString parent = m_elementNames.empty() ? CLunexString() : m_elementNames.back();
  bool placed = false;
  if (name == "item") {
    placed = parent == "obj";
  } else if (name == "value") {
    placed =
        parent == "item" && !m_itemVariantCounts.empty() && m_variants.size() == m_itemVariantCounts.back();
  } else if (name == "obj") {
    if (m_elementNames.empty()) {
      placed = m_plainElements.empty() || StoreXmlNameIs(m_plainElements.back(), "data") ||
               StoreXmlNameIs(m_plainElements.back(), "item");
    } else {
      placed = parent == "value" && !m_variants.empty() &&
               m_variants.back().GetType() == CVariant::kTypeObject &&
               m_variants.back().GetObject() == nullptr;
    }
  } else {
    Fail("an element '" + name + "' the object form does not know");
  }
  if (!placed) {
    if (name == "item" || name == "value" || name == "obj")
      Fail("a " + name + " element where the object form has no place for it");
    // Skipped with its content, as an obj without an object is.
    m_skipDepth = 1;
    if (empty) EndObjectElement(name);
    return;
  }
  m_elementNames.push_back(name);
  m_collecting = false;
  if (name == "item") {
    m_itemNames.push_back(GetAttributeValueSafe("name"));
    m_itemVariantCounts.push_back(m_variants.size());
  } else if (name == "value") {
    const CLunexString typeText = GetAttributeValueSafe("type");
    const CLunexString variantType = GetAttributeValueSafe("vt_type");
    const long tag = StoreXmlReadLong(typeText.empty() ? variantType : typeText);
    m_variants.push_back(CVariant::FromTagWord(static_cast<uint32_t>(static_cast<int32_t>(tag))));
    m_collecting = StoreXmlReadInt(variantType) != CVariant::kTypeObject;
    m_text.Empty();
  } else if (name == "obj") {
    IQNObject* object = CreateObject();
    if (object == nullptr) {
      // No object: the element is skipped with its content.
      const CLunexString sto = GetAttributeValueSafe("sto");
      Fail(sto.empty() ? "no object of the type '" + CLunexString(GetAttributeValueSafe("type")) + "'"
                       : "no object at '" + sto + "' named '" + GetAttributeValueSafe("name") + "'");
      m_elementNames.pop_back();
      m_skipDepth = 1;
    } else {
      m_objects.push_back({object, StoreXmlReadInt(GetAttributeValueSafe("version"))});
    }
  }
  if (empty) EndObjectElement(name);
}

void CQNSirrXMLParser::EndObjectElement(const CLunexString& name) {
  if (m_skipDepth > 0) {
    --m_skipDepth;
    if (m_skipDepth == 0 && m_elementNames.empty()) m_objectMode = false;
    return;
  }
  if (m_oldFile && name == "br") return;
  if (!m_elementNames.empty()) m_elementNames.pop_back();

  if (name == "value") {
    if (!m_variants.empty() && m_variants.back().GetType() != CVariant::kTypeObject) {
      CVariant& variant = m_variants.back();
      const uint32_t tagWord = variant.GetTagWord();
      const int typeCode = variant.GetType();
      if (typeCode >= CVariant::kTypeBool && typeCode <= CVariant::kTypeString) {
        CVariant parsed;
        // A text that does not read as the type is kept as text, as Parse documents; state flags alone never
        // touch the type code.
        (void)parsed.Parse(typeCode, m_text.c_str(), false);
        // The stored tag word stands; only the presence of a value follows the text.
        (void)parsed.SetStateFlags(~tagWord & ~CVariant::kTypeMask, false);
        (void)parsed.SetStateFlags(tagWord & ~CVariant::kTypeMask, true);
        variant = parsed;
      }
      // State flags alone never touch the type code, so SetStateFlags takes them.
      (void)variant.SetStateFlags(CVariant::kFlagPresent, !m_text.empty());
    }
    m_collecting = false;
    m_text.Empty();
  } else if (name == "item") {
    CLunexString itemName;
    if (!m_itemNames.empty()) {
      itemName = m_itemNames.back();
      m_itemNames.pop_back();
    }
    const size_t variantsBefore = m_itemVariantCounts.empty() ? 0 : m_itemVariantCounts.back();
    if (!m_itemVariantCounts.empty()) m_itemVariantCounts.pop_back();
    if (m_variants.size() > variantsBefore) {
      CVariant variant = m_variants.back();
      m_variants.pop_back();
      IQNObject* holder = m_objects.empty() ? nullptr : m_objects.back().object;
      const bool isObject = variant.GetType() == CVariant::kTypeObject && variant.GetObject() != nullptr;
      // The reader made the object for this item alone: the object the item name ends at keeps it
      // and becomes its owner, or the reader destroys it.
      const bool accepted = holder != nullptr && (isObject ? HandObjectToSlot(holder, itemName, variant)
                                                           : holder->SetValue(itemName, variant, nullptr));
      if (!accepted) {
        Fail("an object of the type " +
             CLunexString(std::to_string(m_objects.empty() ? 0 : m_objects.back().object->GetTypeId())) +
             " refuses its item '" + itemName + "'");
        if (variant.GetType() == CVariant::kTypeObject) DestroyStoreXmlObject(variant.GetObject());
      }
    } else {
      Fail("the item '" + itemName + "' of an object holds no value");
    }
  } else if (name == "obj") {
    if (m_objects.empty()) return;
    const CObjectFrame frame = m_objects.back();
    m_objects.pop_back();
    if (!m_elementNames.empty()) {
      // The start tag found the value that holds it (its place is checked there).
      m_variants.back().SetObject(frame.object);
      frame.object->UpgradeFromVersion(frame.version);
    } else {
      if (m_invalidItems == 0 && m_map.SetObject(m_keys, frame.object, EStoreOwnership::Own)) {
        frame.object->UpgradeFromVersion(frame.version);
        MarkItemFilled();
      } else {
        if (m_invalidItems == 0) Fail("the store refuses the object at '" + m_keys.GetText() + "'");
        DestroyStoreXmlObject(frame.object);
      }
      m_objectMode = false;
    }
  }
}
