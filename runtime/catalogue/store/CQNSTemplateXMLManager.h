// CQNSTemplateXMLManager.h - XML documents written and read through store sub-trees in template form.
//
// Scripts describe an XML document as a tree of nodes in the store and turn it into XML text, or
// read any XML into such a tree. The template form under a path P:
//   P.HEADER       text written first (trailing CRs, then trailing LFs removed)
//   P.AUTO_FORMAT  "true" (any case): every element on a new line, one tab per level; FRONT and
//                  BACK are then not written
//   P.RAW_CONTENT  "true" (any case): CONTENT is written as it is, not escaped
//   P.XML[i]       the top-level nodes, in key order
// and each node:
//   TAGNAME  the element name        VALUES   one child per attribute: key name = value
//   CONTENT  the text, written only when the node has no child nodes
//   FRONT    text before the element BACK     text before the end tag of an element with children
//   XML[i]   the child nodes
// This is not the store's own XML format (CQNSirrXMLManager.h), which keeps values by kind.
// Attribute values are always escaped ("&", "\"", "<", ">"); CONTENT unless RAW_CONTENT.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"

class CQNSTemplateXMLManager {
public:
  // Writes the document of the template at sourcePath to the file (created or truncated). Logs
  // "EXPORT XML: source=<path>  target file=<file>" first and "xml nodes #<n>" after. False with a
  // log line when the file cannot be written or the nodes nest deeper than the XML reader reads
  // (kMaxXmlElementDepth); nothing is written then.
  [[nodiscard]] static bool ExportXML(CQNSTextArg sourcePath, const CLunexString& targetFile,
                                      QNSStorageMap& map = CQNSStore::Root());
  // The same document as text, with the same log lines (target file empty); empty when the
  // export failed.
  static CLunexString ExportXMLString(CQNSTextArg sourcePath, QNSStorageMap& map = CQNSStore::Root());
  // Reads the XML file into template form below targetPath (QNBasicSAXParser.h): sets HEADER to
  // the UTF-8 declaration, AUTO_FORMAT "true", RAW_CONTENT "false" and the nodes; nothing is
  // removed first. Logs "IMPORT XML: source file=<file>  target=<path>" and "xml nodes #<n>".
  // 0 on success; -1, with the parser's log line and the target as it was, when the file does
  // not parse (a missing or empty file without a line), and -1 with a log line when the store
  // refuses the target.
  [[nodiscard]] static int ImportXML(const CLunexString& sourceFile, CQNSTextArg targetPath, bool upperCase,
                                     QNSStorageMap& map = CQNSStore::Root());
  // The same from a text (the log line names no source file).
  [[nodiscard]] static int ImportXMLString(const CLunexString& text, CQNSTextArg targetPath, bool upperCase,
                                           QNSStorageMap& map = CQNSStore::Root());

  // The keys of the template form, interned once.
  static int32_t KeyXml();
  static int32_t KeyContent();
  static int32_t KeyTagName();
  static int32_t KeyFront();
  static int32_t KeyBack();
  static int32_t KeyValues();
};
