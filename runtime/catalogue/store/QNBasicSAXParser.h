// QNBasicSAXParser.h - reads any XML into the template form of the store (CQNSTemplateXMLManager.h).
//
// Every element becomes a node "XML[i]" below its parent's node (the target for the top level),
// numbered from 0 among its siblings: "TAGNAME" holds its name, "VALUES" one text per attribute
// under the attribute's name. Text met before an element is its "FRONT"; text met before an end
// tag is the element's "CONTENT" when it has no child elements, else its "BACK". Comments and
// CDATA sections are left out. With the upper-case flag, element and attribute names are
// upper-cased (ASCII letters).
//
// The parser does not touch the store while it reads: it collects the writes, and Apply makes
// them once the parse has succeeded, so a document that fails leaves the store as it was. Names
// become single keys of the store, never paths, so no attribute name can address another node.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"

class QNBasicSAXParser : public irr::io::QNirrXMLParser {
public:
  // The nodes go below the keys of target.
  QNBasicSAXParser(const QNSKeyList& target, bool upperCase);

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;

  // The elements read by the last parse.
  int GetElementCount() const { return m_elementCount; }
  // Stores what the last parse read into the map; false when the map refused a value (the path
  // runs through a leaf), after the writes that it took.
  [[nodiscard]] bool Apply(QNSStorageMap& map) const;

private:
  void AddWrite(const QNSKeyList& node, int32_t key, const CLunexString& text);

  QNSKeyList m_target;
  bool m_upperCase;
  CLunexString m_pendingText;
  // Per open depth: the index of the last element started there, and its node's keys.
  std::vector<int32_t> m_siblingIndex;
  std::vector<QNSKeyList> m_nodeKeys;
  int m_elementCount = 0;
  std::vector<std::pair<QNSKeyList, CLunexString>> m_writes;
};
