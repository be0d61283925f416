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
// backslash, carriage return and line feed as "\\\\", "\\r", "\\n") and made valid UTF-8. Numbers
// use the "C" rules whatever the locale. A file is written plainly, into the encrypted and
// compressed container, or through gzip; it is read from any of these or from a string.
//
// Loading replaces the target: the node at the store path is removed first, so a failed load
// leaves the path absent. Every failure is a false result and, where the operation names one, a
// log line.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"

class CQNSirrXMLManager {
public:
  // Appends the document for the sub-tree at the path (a final alias not followed) to out. False,
  // with "CQNSStore::ExportXML(): Error: <path> not found.\n" in the log, when the path names
  // nothing; out is then unchanged. An empty path exports the whole map.
  [[nodiscard]] static bool ExportXML(CQNSTextArg storePath, CLunexString& out,
                                      QNSStorageMap& map = CQNSStore::Root());
  // Exports and writes the file: plainly (read back to compare) or, with encrypted, as a
  // container. On failure "[CQNSirrXMLManager: export error, '<path>' to '<file>']\n" is logged.
  [[nodiscard]] static bool QNSaveStoreXML(CQNSTextArg storePath, const CLunexString& fileName, bool encrypted,
                                           QNSStorageMap& map = CQNSStore::Root());
  // Exports and writes the file through a gzip stream; true when the stream reports no error.
  [[nodiscard]] static bool QNSaveStoreZXML(CQNSTextArg storePath, const CLunexString& fileName,
                                            QNSStorageMap& map = CQNSStore::Root());
  // Replaces the node at the path (a final alias followed) by the file's content. On failure the
  // path is removed again and "[CQNSirrXMLManager: import error, '<file>' to '<path>']\n" is
  // logged. With encrypted, a container file is read through the container, any other plainly.
  [[nodiscard]] static bool QNLoadStoreXML(const CLunexString& fileName, CQNSTextArg storePath, bool encrypted,
                                           QNSStorageMap& map = CQNSStore::Root());
  // The same from a gzip file, without a log line.
  [[nodiscard]] static bool QNLoadStoreZXML(const CLunexString& fileName, CQNSTextArg storePath,
                                            QNSStorageMap& map = CQNSStore::Root());
  // The same from a text, without a log line.
  [[nodiscard]] static bool QNLoadStoreXMLString(CQNSTextArg storePath, const CLunexString& xml,
                                                 QNSStorageMap& map = CQNSStore::Root());

  // The store XML escaping of texts and item names (see the header comment).
  static CLunexString EscapeStoreText(const CLunexString& text);
};
