// CQNSPlainXMLManager.cpp - the plain XML import reader and the nested-element export.
#include "catalogue/store/CQNSPlainXMLManager.h"

#include <algorithm>
#include <map>

#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace {

CLunexString PlainXmlTrimmed(const CLunexString& text) {
  CLunexString copy(text);
  return copy.Trim();
}

// One node whose children are being written, and the element it closes when done.
struct CPlainXmlExportFrame {
  const QNSStorageMap* map;
  std::map<int32_t, std::unique_ptr<IQNGeneralValue>>::const_iterator next;
  CLunexString name;
  bool closesElement;
};

void AppendPlainXmlChildren(const QNSStorageMap& root, const CLunexString& rootName, CLunexString& out) {
  std::vector<CPlainXmlExportFrame> frames;
  frames.push_back({&root, root.GetChildren().begin(), rootName, false});
  while (!frames.empty()) {
    CPlainXmlExportFrame& frame = frames.back();
    if (frame.next == frame.map->GetChildren().end()) {
      if (frame.closesElement) out += "</" + frame.name + ">\n";
      frames.pop_back();
      continue;
    }
    const int32_t key = frame.next->first;
    IQNGeneralValue* value = frame.next->second.get();
    ++frame.next;
    // Array elements take the array's name.
    CLunexString name = key >= 0 ? frame.name : QNStringtable::Instance().GetName(key);
    MakeValidUtf8(name);
    if (name.empty() || value == nullptr) continue;
    if (auto* node = AsStoreValue<CQNSNodeValue>(value)) {
      const QNSStorageMap& childMap = node->Map();
      const bool isArray = childMap.GetNodeKind() == kNodeArray;
      if (!isArray) out += "<" + name + ">\n";
      frames.push_back({&childMap, childMap.GetChildren().begin(), name, !isArray});
      continue;
    }
    CLunexString text;
    // A value without a text form writes the empty text.
    (void)value->ToText(text);
    text = CQNSirrXMLManager::EscapeStoreText(text);
    MakeValidUtf8(text);
    out += "<" + name + ">";
    out += text;
    out += "</" + name + ">\n";
  }
}

}  // namespace

bool CQNSPlainXMLManager::Import(CQNSTextArg basePath, const CLunexString& fileName,
                                 QNSStorageMap& map) const {
  CQNSirrXMLPlainParser parser(basePath, m_arrayNames, m_startDepth, m_attributeMode, map);
  return parser.ParseFile(fileName);
}

bool CQNSPlainXMLManager::ExportPlainXML(CQNSTextArg storePath, CLunexString& out, QNSStorageMap& map) {
  const QNSKeyList keys(storePath);
  const QNSStorageMap* node = &map;
  CLunexString ownName;
  if (!keys.IsEmpty()) {
    IQNGeneralValue* value = keys.IsValid() ? map.FindNode(keys, false, false) : nullptr;
    if (value == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "CQNSStore::ExportXML(): Error: " << storePath.View() << " not found.\n";
      return false;
    }
    auto* nodeValue = AsStoreValue<CQNSNodeValue>(value);
    node = nodeValue != nullptr ? &nodeValue->Map() : nullptr;
    if (keys.Back() < 0) ownName = QNStringtable::Instance().GetName(keys.Back());
  }
  // A leaf has no children: the declaration alone.
  CLunexString elements;
  if (node != nullptr) AppendPlainXmlChildren(*node, ownName, elements);
  // Store keys are free texts, element names are not (a key "2D" or "a b"): a document the reader
  // would refuse is not written at all.
  irr::io::QNirrXMLParser reader;
  if (!elements.empty() && !reader.ParseString("<export>" + elements + "</export>")) {
    QNLogTrace::GetInstance().GetStream() << "CQNSStore::ExportXML(): Error: " << storePath.View()
                                          << " holds a name that is no XML element name.\n";
    return false;
  }
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += elements;
  return true;
}

bool CQNSPlainXMLManager::ExportPlainXMLFile(CQNSTextArg storePath, const CLunexString& fileName,
                                             QNSStorageMap& map) {
  CLunexString document;
  return ExportPlainXML(storePath, document, map) && WriteTextFile(document, fileName);
}

CQNSirrXMLPlainParser::CQNSirrXMLPlainParser(CQNSTextArg basePath,
                                             const std::vector<CLunexString>& arrayNames, int startDepth,
                                             bool attributeMode, QNSStorageMap& map)
    : m_map(map),
      m_basePath(std::string(basePath.View())),
      m_arrayNames(arrayNames),
      m_startDepth(startDepth),
      m_attributeMode(attributeMode) {}

bool CQNSirrXMLPlainParser::IsArrayName(const CLunexString& name) const {
  return std::find(m_arrayNames.begin(), m_arrayNames.end(), name) != m_arrayNames.end();
}

CLunexString CQNSirrXMLPlainParser::ElementPath(int depth) const {
  CLunexString path = m_basePath;
  for (int level = std::max(m_startDepth, 0); level <= depth && level < static_cast<int>(m_levels.size());
       ++level) {
    if (!path.empty()) path += '.';
    path += m_levels[static_cast<size_t>(level)].name;
    const int counter = m_levels[static_cast<size_t>(level)].counter;
    if (counter != 0) path += "[" + std::to_string(counter - 1) + "]";
  }
  return path;
}

void CQNSirrXMLPlainParser::OnElementStart(const CLunexString& rawName, bool empty) {
  const int depth = GetDepth();
  CLunexString name(rawName);
  name.Replace('.', '_');
  if (static_cast<int>(m_levels.size()) <= depth) m_levels.resize(static_cast<size_t>(depth) + 1);
  if (depth > 0) m_levels[static_cast<size_t>(depth) - 1].hasChildElement = true;
  CLevel& level = m_levels[static_cast<size_t>(depth)];
  if (IsArrayName(name)) {
    level.counter = level.name != name || m_lastEndedName != name ? 1 : level.counter + 1;
  } else {
    level.counter = 0;
  }
  level.name = name;
  level.hasChildElement = false;

  if (m_attributeMode && depth >= m_startDepth) {
    const CLunexString path = ElementPath(depth);
    for (int index = 0; index < GetAttributeCount(); ++index) {
      // A value the store refuses (a path through an object that does not take it) is left out; the load goes
      // on with the rest.
      (void)CQNSStore::SetString(path + "." + GetAttributeName(index),
                                 PlainXmlTrimmed(GetAttributeValue(index)), m_map);
    }
  }
  m_text.Empty();
  m_collecting = true;
  if (empty) EndElementAt(depth);
}

void CQNSirrXMLPlainParser::OnElementEnd(const CLunexString& /*name*/) { EndElementAt(GetDepth()); }

void CQNSirrXMLPlainParser::EndElementAt(int depth) {
  if (depth < 0 || depth >= static_cast<int>(m_levels.size())) return;
  CLevel& level = m_levels[static_cast<size_t>(depth)];
  if (depth >= m_startDepth) {
    const CLunexString text = PlainXmlTrimmed(m_text);
    const CLunexString path = ElementPath(depth);
    if (m_attributeMode) {
      // A value the store refuses (a path through an object that does not take it) is left out; the load goes
      // on with the rest.
      if (!text.empty()) (void)CQNSStore::SetString(path + ".CDATA", text, m_map);
    } else if (!level.hasChildElement) {
      // An element with children is a node; a text stored at its path would replace them.
      (void)CQNSStore::SetString(path, text, m_map);
    }
  }
  m_lastEndedName = level.name;
  if (depth + 1 < static_cast<int>(m_levels.size())) m_levels[static_cast<size_t>(depth) + 1] = CLevel();
  m_text.Empty();
  m_collecting = false;
}

void CQNSirrXMLPlainParser::OnText(const CLunexString& text) {
  if (m_collecting && GetDepth() >= m_startDepth) m_text += text;
}

void CQNSirrXMLPlainParser::OnCData(const CLunexString& text) { OnText(text); }
