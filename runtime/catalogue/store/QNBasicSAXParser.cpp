// QNBasicSAXParser.cpp - the template-form import's event handlers.
#include "catalogue/store/QNBasicSAXParser.h"

#include "catalogue/store/CQNSTemplateXMLManager.h"
#include "catalogue/store/QNStringtable.h"

QNBasicSAXParser::QNBasicSAXParser(const QNSKeyList& target, bool upperCase)
    : m_target(target), m_upperCase(upperCase) {}

// The key list is copied before the key is appended, so callers can pass the same node again for
// its next write.
void QNBasicSAXParser::AddWrite(const QNSKeyList& node, int32_t key, const CLunexString& text) {
  QNSKeyList keys(node);
  keys.Append(key);
  m_writes.emplace_back(std::move(keys), text);
}

void QNBasicSAXParser::OnElementStart(const CLunexString& name, bool /*empty*/) {
  const size_t depth = static_cast<size_t>(GetDepth());
  ++m_elementCount;
  // Numbering restarts below every parent: deeper levels are forgotten once the parse is back up.
  if (m_siblingIndex.size() > depth + 1) m_siblingIndex.resize(depth + 1);
  // A new level starts at -1, so the increment below gives its first element 0. For
  // <a/><b><c/></b><d/>, a, b and d get 0, 1 and 2, and c gets 0.
  if (m_siblingIndex.size() < depth + 1) m_siblingIndex.resize(depth + 1, -1);
  ++m_siblingIndex[depth];

  // Deeper entries of m_nodeKeys may be left from an earlier branch, but the entry at depth - 1 is
  // the open parent's, set when it started.
  QNSKeyList node(depth == 0 ? m_target : m_nodeKeys[depth - 1]);
  node.Append(CQNSTemplateXMLManager::KeyXml());
  node.Append(m_siblingIndex[depth]);
  if (m_nodeKeys.size() < depth + 1) m_nodeKeys.resize(depth + 1);
  m_nodeKeys[depth] = node;

  // In <p>x<b/>y</p>, x becomes the FRONT of b, not of p, and y the BACK of p.
  if (!m_pendingText.empty()) {
    AddWrite(node, CQNSTemplateXMLManager::KeyFront(), m_pendingText);
    m_pendingText.Empty();
  }
  CLunexString tagName(name);
  if (m_upperCase) tagName.MakeUpper();
  AddWrite(node, CQNSTemplateXMLManager::KeyTagName(), tagName);

  QNSKeyList values(node);
  values.Append(CQNSTemplateXMLManager::KeyValues());
  QNStringtable& names = QNStringtable::Instance();
  for (int index = 0; index < GetAttributeCount(); ++index) {
    CLunexString attributeName(GetAttributeName(index));
    if (m_upperCase) attributeName.MakeUpper();
    AddWrite(values, names.GetKey(attributeName), CLunexString(GetAttributeValue(index)));
  }
}

void QNBasicSAXParser::OnElementEnd(const CLunexString& /*name*/) {
  if (m_pendingText.empty()) return;
  const size_t depth = static_cast<size_t>(GetDepth());
  // The element started last is this one exactly when it has no child elements.
  const int32_t key = GetLastStartDepth() == GetDepth() ? CQNSTemplateXMLManager::KeyContent()
                                                        : CQNSTemplateXMLManager::KeyBack();
  AddWrite(m_nodeKeys[depth], key, m_pendingText);
  m_pendingText.Empty();
}

// Appending joins text that arrives in several calls until the next start or end tag takes it.
void QNBasicSAXParser::OnText(const CLunexString& text) { m_pendingText += text; }

// Writes run in document order, so a later one to the same keys wins. Values already in the map at
// other keys stay.
bool QNBasicSAXParser::Apply(QNSStorageMap& map) const {
  for (const auto& write : m_writes) {
    if (!map.SetString(write.first, write.second)) return false;
  }
  return true;
}
