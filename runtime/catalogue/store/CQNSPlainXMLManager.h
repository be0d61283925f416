// CQNSPlainXMLManager.h - any XML document mapped onto store paths, and a sub-tree back as XML.
//
// Import: element names become path segments (every '.' in a name becomes '_'), elements whose
// name is one of the array names become array elements ([0], [1], ... in the order they repeat),
// and texts become text values. With attribute mode each attribute is stored at the element's
// path + "." + its name and the element's text at path + ".CDATA". Elements above the start
// depth (the root element has depth 0) add nothing to the paths and store nothing. The import
// adds to what the base path holds.
//
// Export: the node's children as nested elements in key order, an array's elements each under
// the array's name, leaves with their text escaped as in the store XML; several children give
// several top-level elements.
#pragma once

#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"

class CQNSPlainXMLManager {
public:
  void SetArrayNames(std::vector<CLunexString> names) { m_arrayNames = std::move(names); }
  const std::vector<CLunexString>& GetArrayNames() const { return m_arrayNames; }
  void SetStartDepth(int depth) { m_startDepth = depth; }
  int GetStartDepth() const { return m_startDepth; }
  void SetAttributeMode(bool on) { m_attributeMode = on; }
  bool GetAttributeMode() const { return m_attributeMode; }

  // Parses the file into the store below the base path; the parse result (false for a file that
  // does not open or does not parse, with whatever was read before the error kept).
  [[nodiscard]] bool Import(CQNSTextArg basePath, const CLunexString& fileName,
                            QNSStorageMap& map = CQNSStore::Root()) const;

  // Appends the declaration and the node's children to out. False, with
  // "CQNSStore::ExportXML(): Error: <path> not found.\n" in the log, when the path names nothing;
  // false, with out unchanged, when a key below is no XML element name (the document would not
  // read again).
  [[nodiscard]] static bool ExportPlainXML(CQNSTextArg storePath, CLunexString& out,
                                           QNSStorageMap& map = CQNSStore::Root());
  // Exports and writes the file, reading it back to compare; false when either fails.
  [[nodiscard]] static bool ExportPlainXMLFile(CQNSTextArg storePath, const CLunexString& fileName,
                                               QNSStorageMap& map = CQNSStore::Root());

private:
  std::vector<CLunexString> m_arrayNames;
  int m_startDepth = 0;
  bool m_attributeMode = false;
};

// The reader behind CQNSPlainXMLManager::Import; one per import.
class CQNSirrXMLPlainParser : public irr::io::QNirrXMLParser {
public:
  CQNSirrXMLPlainParser(CQNSTextArg basePath, const std::vector<CLunexString>& arrayNames, int startDepth,
                        bool attributeMode, QNSStorageMap& map);

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;
  void OnCData(const CLunexString& text) override;

private:
  struct CLevel {
    CLunexString name;
    int counter = 0;
    bool hasChildElement = false;
  };

  // The store path of the element at the depth (see the header comment).
  CLunexString ElementPath(int depth) const;
  void EndElementAt(int depth);
  bool IsArrayName(const CLunexString& name) const;

  QNSStorageMap& m_map;
  CLunexString m_basePath;
  const std::vector<CLunexString>& m_arrayNames;
  int m_startDepth;
  bool m_attributeMode;
  std::vector<CLevel> m_levels;
  CLunexString m_lastEndedName;
  CLunexString m_text;
  bool m_collecting = false;
};
