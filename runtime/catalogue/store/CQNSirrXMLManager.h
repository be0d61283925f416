// CQNSirrXMLManager.h - saving and loading store sub-trees as store XML.
//
// The store XML keeps every node's kind, so a sub-tree reads back as it was written:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <data path="A" version="2.4" build="1105">
//   <item name="B">
//   <value type="5">1</value>
//   </item>
//   </data>
// Children are written in key order, each named child as an item element; an array node writes
// no element of its own, its elements are items named with the array's name and the index
// ("L[0]"). Values are typed by their node kind: 3 technical value (unit, profile, "%.10g"),
// 4 bool, 5 int, 6 double ("%.15g"), 7 text, 20 an object (its XML form from the store's
// serializer), 30 an alias. Texts and names are escaped (markup characters as entities, and
// backslash, carriage return and line feed as "\\\\", "\\r", "\\n"; in names also '.', '[' and
// ']' behind a backslash). Characters of strict UTF-8 stand as they are, four-byte ones included;
// every other byte from 0x80 (and the bytes of U+FFFE and U+FFFF, which XML 1.0 cannot hold) is
// written as "\\x" and two upper-case hex digits, so what the export takes reads back byte for
// byte. Numbers use the "C" rules whatever the locale. A file is written plainly, into the
// encrypted and compressed container, or through gzip; it is read from any of these or from a
// string.
//
// An export never succeeds with a document its reader would refuse: a text or name with a C0
// control character other than tab, CR and LF (XML 1.0 has no form for them), and anything else
// the reader refuses (checked by reading the document once with the store's reader, so save and
// load share its depth limit and its rules for objects) make it fail with a log line. Loading parses the
// whole source into a sub-tree of its own first and replaces the target only when that succeeded, so a failed
// load leaves the target as it was. Every failure is a false result and, where the operation names one, a log
// line.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"

class CQNSirrXMLManager {
public:
  // Appends the document for the sub-tree at the path (a final alias not followed) to out. False,
  // with "CQNSStore::ExportXML(): Error: <path> not found.\n" in the log, when the path names
  // nothing, and with "[CQNSirrXMLManager: export error, '<path>': <reason>]\n" when the reader
  // would refuse the document (see the header comment); out is then unchanged. An empty path
  // exports the whole map.
  [[nodiscard]] static bool ExportXML(CQNSTextArg storePath, CLunexString& out,
                                      QNSStorageMap& map = CQNSStore::Root());
  // Exports and writes the file: plainly (read back to compare) or, with encrypted, as a
  // container. Either way the file is replaced whole (WriteFileVerified, foundation/files/
  // FileUtil.h): a save that fails leaves the previous file byte for byte. On failure
  // "[CQNSirrXMLManager: export error, '<path>' to '<file>']\n" is logged after the reason.
  [[nodiscard]] static bool QNSaveStoreXML(CQNSTextArg storePath, const CLunexString& fileName,
                                           bool encrypted, QNSStorageMap& map = CQNSStore::Root());
  // Exports the path and replaces the file with the document as one gzip member, as
  // QNSaveStoreXML replaces a plain file.
  [[nodiscard]] static bool QNSaveStoreZXML(CQNSTextArg storePath, const CLunexString& fileName,
                                            QNSStorageMap& map = CQNSStore::Root());
  // Replaces the node at the path (a final alias followed) by the file's content, once the whole
  // file has been read. A document that is not well-formed, or that holds anything the reader
  // cannot take (CQNSirrXMLParser, invariant 4: its reason is logged), fails. On failure the path keeps what
  // it held and "[CQNSirrXMLManager: import error, '<file>' to '<path>']\n" is logged. With encrypted, a
  // container file is read through the container, any other plainly.
  [[nodiscard]] static bool QNLoadStoreXML(const CLunexString& fileName, CQNSTextArg storePath,
                                           bool encrypted, QNSStorageMap& map = CQNSStore::Root());
  // The same from a gzip file, without the import error line.
  [[nodiscard]] static bool QNLoadStoreZXML(const CLunexString& fileName, CQNSTextArg storePath,
                                            QNSStorageMap& map = CQNSStore::Root());
  // The same from a text, without the import error line.
  [[nodiscard]] static bool QNLoadStoreXMLString(CQNSTextArg storePath, const CLunexString& xml,
                                                 QNSStorageMap& map = CQNSStore::Root());

  // The store XML escaping of texts (see the header comment).
  static CLunexString EscapeStoreText(const CLunexString& text);
  // A member name as it stands in an item name: escaped like a text, '.', '[' and ']' each with a
  // backslash in front, so the reader takes the name as one name, and a tab as "\\t" (an
  // attribute value would read it as a blank); the empty name, "ROOT"
  // and "*" (which the path grammar drops or reads as a jump to the root) start with
  // kStoreNameMark. CQNSirrXMLParser::UnescapeStoreName undoes it.
  static CLunexString EscapeStoreName(const CLunexString& name);
  // Stands for nothing in an item name: marks a name that would otherwise read differently.
  static constexpr const char* kStoreNameMark = "\\e";
};
