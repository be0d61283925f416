// SaxXMLParserClass.h - SaxXMLParser: scripts read XML event by event through handler methods
// of the parser object.
//
// A script gives the object methods named after the events and calls parseFile or parseString;
// the program's event parser (QNirrXMLParser) reads the document and each event calls the
// object's own method of that name, with no arguments, in the execution context of the parsing
// call. An object without the method skips the event. The events and their handlers:
//   element start          "startElement"   (the attribute accessors answer only here)
//   element end            "endElement"     (not for an empty element such as <e/>)
//   text                   "text"
//   comment                "comment"
//   CDATA section          "cdata"
//   processing instruction "definition"
//   document type          "unknown"
// Inside a handler the accessors read the current node: depth is the element's depth (0 for the
// root), lastDepth the depth after the previous element start; setDepth changes the depth that
// the parse's final balance check sees. Outside a parse the node accessors give their neutral
// answers (no attributes, empty texts, isEmptyElement true).
//
// A script error in a handler ends the parse (false, the parser idle again) and then goes on as
// the same error would outside the parser: outside `try` it ends the run and is reported there,
// inside `try` the script goes on at its `catch`. The object can parse again afterwards.
//
// parseFile reads any file a script names, so it is refused in restricted evaluations; the
// parser itself never loads external entities or DTDs and limits the nesting depth.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "script/bindings/ObjectBind.h"

class OrbiskCallback;
class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_SaxXMLParser final : public irr::io::QNirrXMLParser, public ObjectBind {
public:
  // The class factory; every creating expression makes an object.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);

  Bind_SaxXMLParser();
  ~Bind_SaxXMLParser() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The parse results; false for a missing file, malformed XML, unbalanced elements, no element
  // at all, or a handler that raised a script error (which is then rethrown or left pending).
  // ParseScriptFile refuses in restricted evaluations, with the restricted line in the log.
  [[nodiscard]] bool ParseScriptFile(const CLunexString& path);
  [[nodiscard]] bool ParseScriptString(const CLunexString& text);

  const CLunexString& GetNodeName() const { return m_nodeName; }
  int GetAttrCount() const;
  // Null outside a parse and for an index outside 0 .. count - 1.
  const char* GetAttrName(int index) const;
  const char* GetAttrValue(int index) const;
  // The empty text inside a parse when the element has no such attribute; null outside.
  const char* GetAttrValueFromName(const CLunexString& name) const;
  // The text of the current node (the name of an element); null outside a parse.
  const char* GetNodeData() const;
  // The text of the current processing instruction, empty for other nodes; null outside.
  const char* GetDefinition() const;
  bool IsEmptyElementNode() const { return !m_parsing || m_emptyElement; }
  int Depth() const { return m_depth; }
  int LastDepth() const { return m_lastStartDepth; }
  int SetDepth(int depth);

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;
  void OnComment(const CLunexString& text) override;
  void OnCData(const CLunexString& text) override;
  void OnUnknown(const CLunexString& text) override;
  void OnOther(const CLunexString& text) override;

private:
  enum EHandler : int { kStartElement, kEndElement, kText, kComment, kCData, kDefinition, kUnknown };
  static constexpr int kHandlerCount = 7;

  // Runs one parse with the callback bound to this object; afterwards the callback is reset and
  // a handler's script error goes on.
  template <class TParse>
  [[nodiscard]] bool RunParse(TParse&& parse);
  // Keeps the node's text and kind (empty: an element start written as an empty element) and
  // runs the handler of the event.
  void Dispatch(EHandler handler, const CLunexString& data, bool empty);

  CLunexString m_nodeName;
  CLunexString m_nodeData;
  bool m_definitionNode = false;
  bool m_emptyElement = false;
  bool m_parsing = false;
  std::unique_ptr<OrbiskCallback> m_callback;
  int32_t m_handlerKeys[kHandlerCount] = {};
  // The script error (or guard fault) a handler raised during the running parse.
  std::exception_ptr m_handlerError;
};

}  // namespace QNB
