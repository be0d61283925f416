// QNPantraTransform.h - turns a Pantra GUI description into the HTML page the browser receives.
//
// Which element becomes which markup is not built in: six tables under "PANTRA." in the value
// store map element names to markup templates and attribute names to attribute, style and event
// fragments. One run reads the tables, lets the collection stage (CXMLSAXBuilder) read and
// expand the page, and writes HTML element by element as the stage feeds finished GUI XML.
// PANTRA.CELL_COMPONENTS names the cell elements of tables, each with the element a heading cell
// (style "head") becomes: a cell's text shows its leading number in the decimal sign of the
// calling script's object (its "m_decimalSign"), as the transform script shows every other
// number. A page's tables have thousands of cells, so these rules run here, not as a script
// method for each of their attributes.
//
// Template language of a component: "%attributes%", "%events%" and "%styles%" insert the
// element's mapped fragments; "%components%" marks where the children go (the rest of the
// template is the end markup); "%cdata_value%" does the same and lets the element's CDATA
// through; any other "%name%" is the element's attribute of that name, else the standards
// table's default. "{attributes:a;!b}" and "{styles:...}" write chosen mapped fragments.
//
// Invariants of a run:
//  1. The GUI XML of one page is one document, however many chunks the stage feeds: the parse
//     stays open across Feed calls, so indentation and preventoutput keep their depths at a
//     chunk boundary and a chunked page gives the bytes of the page fed whole. The chunks lie
//     inside a page element of the run's own, which writes nothing; element depths count from
//     the top elements of the GUI XML (0).
//  2. The end-markup stack holds one text for each element whose start was handled and whose
//     end has not come; skipped elements (preventoutput and their subtrees) push nothing.
//  3. The suppression depth is -1 or the depth of the element that asked not to be output;
//     every element deeper than it is skipped, its own end and theirs write nothing.
#pragma once

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "script/engine/eval/ExecContext.h"

class OrbiskCallback;

namespace irr::io {

class QNPantraTransform : public QNirrXMLParser {
public:
  // The start size of the text buffers of one element's markup.
  static constexpr size_t kExpansionBufferSize = 0x40000;

  QNPantraTransform();
  ~QNPantraTransform() override;

  // One page from inFile into outFile; both names may change (an absent ".xml" input is read as
  // ".html" in pass-through mode) and are read back by the caller. The session path, the
  // dialog variables and the names among them that the browser submitted go to the collection
  // stage; the callback (may be null) is the calling script's object, asked for "m_bAutoStyle"
  // and running the methods of special components. True when the collection stage and the
  // parse of the fed GUI XML succeeded; an output that cannot be opened gives false (logged).
  // With pageText the page's bytes go there instead and no file is written (outFile is still the
  // name the page is meant for); a fully formatted page is written and read back, as the
  // formatter works on files.
  [[nodiscard]] bool Transform(CLunexString& inFile, CLunexString& outFile, const CLunexString& dialogId,
                               const CLunexString& sessionPath, QNB::TextMap& variables,
                               OrbiskCallback* callback, const QNB::TextSet* requestNames = nullptr,
                               CLunexString* pageText = nullptr);
  // Rewrites the alias paths of the text ("/name/" to the alias's folder) in place, with the file
  // table (fileTable) or the table of folders relative to the program folder; returns the text.
  CLunexString& ReplaceAliases(CLunexString& text, bool fileTable);
  // One chunk of finished GUI XML from the collection stage (pass-through: the text itself) to
  // the output. False once the parse of the run's GUI XML has failed.
  [[nodiscard]] bool Feed(const CLunexString& text);

  bool IsPassThrough() const { return m_passThrough; }

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnCData(const CLunexString& text) override;

private:
  using CTextTable = std::map<CLunexString, CLunexString>;
  // A parsed selection block: the table it reads and its entries with their negation flags.
  struct CSelection {
    bool attributes = false;
    bool styles = false;
    std::map<CLunexString, bool> entries;
    int balance = 0;
  };

  void Prepare();
  // Appends the array's (SEARCH, REPLACE) pairs to the replace list; "" names the page table.
  void LoadReplaceTable(const CLunexString& tableName);
  void ApplyReplaceTable(CLunexString& text) const;
  void ExpandTemplate(const CLunexString& pattern);
  void ExpandSelectionBlock(const CLunexString& block, CLunexString& output);
  const CSelection& ParseSelection(const CLunexString& block);
  void Write(const CLunexString& text);
  void WriteIndentation(int depth, bool lineFeed);
  void ClearElement();

  CTextTable m_components;
  CTextTable m_attributeMap;
  CTextTable m_styleMap;
  CTextTable m_eventMap;
  CTextTable m_standards;
  CTextTable m_specialComponents;
  // Cell elements and the element a heading cell becomes; the decimal sign their texts show.
  CTextTable m_cellComponents;
  CLunexString m_cellSign;
  std::vector<std::pair<CLunexString, CLunexString>> m_replaceList;

  // The element being started.
  CTextTable m_givenValues;
  CTextTable m_mappedAttributes;
  CTextTable m_mappedStyles;
  CLunexString m_attributesText;
  CLunexString m_eventsText;
  CLunexString m_stylesText;
  CLunexString m_startText;
  CLunexString m_endText;

  std::vector<CLunexString> m_endMarkup;
  std::map<CLunexString, CSelection> m_selectionCache;
  int m_suppressDepth = -1;

  bool m_passThrough = false;
  bool m_inputSwapped = false;
  bool m_nothingWritten = true;
  bool m_indent = false;
  bool m_fullFormatting = false;
  bool m_autoPosition = false;
  bool m_utf8Screen = false;
  bool m_cdataPending = false;

  std::FILE* m_output = nullptr;
  CLunexString* m_outputText = nullptr;  // the page's bytes, while they go to memory
  bool m_writeFailed = false;
  OrbiskCallback* m_callback = nullptr;
};

}  // namespace irr::io
