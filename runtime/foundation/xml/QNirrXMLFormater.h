// QNirrXMLFormater.h - pretty-prints an XML or HTML file: one element per line, tabs for depth.
//
// The prolog (everything up to the first ">", when that is a declaration or a document type) is
// copied unchanged; then each start tag goes on a new line indented by one tab per enclosing
// element, and an element that holds only text keeps start tag, text and end tag on one line.
// Text that stands before a child element is dropped unless a comment or CDATA section follows
// it. With a prolog that names "HTML", br, sub and sup stay inline inside the text, link, meta,
// input, img and option are written self-closed, and nobr switches line breaks off until it ends.
// With the escape flag, attribute values and inline texts are written escaped.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace irr::io {

class QNirrXMLFormater : public QNirrXMLParser {
public:
  QNirrXMLFormater() = default;
  ~QNirrXMLFormater() override;

  // Formats inPath into outPath, which is replaced whole (WriteFileVerified) with what was
  // formatted. False, and nothing written, when the input cannot be read; false when the output
  // cannot be written (the previous file stays) or the input does not parse.
  [[nodiscard]] bool Format(const CLunexString& inPath, const CLunexString& outPath, bool escape);

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;
  void OnComment(const CLunexString& text) override;
  void OnCData(const CLunexString& text) override;

private:
  // A line feed and one tab per open element minus one; empty in no-break mode.
  CLunexString IndentationText() const;
  void Write(const CLunexString& text);
  CLunexString Escaped(const CLunexString& text);
  // An inline element that was self-closed leaves the last-started depth one level too deep;
  // the next event puts it back on the enclosing element, whose inline text continues.
  void SettleInlineElement();
  void WriteMarkup(const char* open, const CLunexString& text, const char* close);

  bool m_escape = false;
  bool m_html = false;
  bool m_noBreak = false;
  bool m_justOpened = false;
  bool m_afterMarkup = false;
  bool m_inlineSettlePending = false;
  CLunexString m_pendingInline;
  CLunexString m_lastText;
  CLunexString m_prolog;
  std::vector<CLunexString> m_openElements;
  // Void elements (HTML mode) written self-closed whose end tags are still to come.
  std::vector<CLunexString> m_voidEndsPending;
  // The formatted document, written to the output file at the end.
  CLunexString m_output;
};

}  // namespace irr::io
