// QNirrXMLParser.h - the event parser every XML the runtime reads goes through.
//
// A subclass overrides the events it needs; the parse loop reads the nodes of a document from a
// byte source (QNirrXMLReaders.h) and calls, for each node: OnElementStart (name, empty),
// OnElementEnd, OnText, OnComment, OnCData, OnUnknown (a document type declaration) and OnOther
// (a processing instruction). The attributes of the current element are read through
// GetAttribute... while OnElementStart runs. A self-closed element gets OnElementStart with
// empty set and no OnElementEnd. Adjacent character data arrives as one OnText.
//
// Depth: -1 outside the root, 0 for the root. The loop raises the depth before OnElementStart,
// then records it as the last-started depth (an empty element lowers it again at once), and
// lowers it after OnElementEnd. A parse succeeds when no error occurred, at least one element was
// seen and the depth is back at -1.
//
// Safety: the reader is expat with external entities and external DTDs never loaded. Nesting
// deeper than kMaxXmlElementDepth, a source that stopped at its size bound (QNirrXMLReaders.h) and
// an exception thrown by a handler each end the parse with false and the line
// "QNirrXMLParser::execParser(): parse error in node #<elements seen>"; nothing leaves a parse.
// expat stops at the first syntax error, where a lenient pull reader would read on: the events
// before the error are delivered, the parse answers false with the same line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/FoundationLimits.h"
#include "foundation/text/CLunexString.h"

class QNCryptCompress;

namespace irr::io {

class IFileReadCallBack;
struct CQNXmlParseSession;

class QNirrXMLParser {
public:
  QNirrXMLParser();
  virtual ~QNirrXMLParser();
  QNirrXMLParser(const QNirrXMLParser&) = delete;
  QNirrXMLParser& operator=(const QNirrXMLParser&) = delete;

  virtual void OnElementStart(const CLunexString& name, bool empty);
  virtual void OnElementEnd(const CLunexString& name);
  virtual void OnText(const CLunexString& text);
  virtual void OnComment(const CLunexString& text);
  virtual void OnCData(const CLunexString& text);
  virtual void OnUnknown(const CLunexString& text);
  virtual void OnOther(const CLunexString& text);
  // EscapeXmlMarkup; a subclass may escape otherwise.
  virtual CLunexString& EscapeXml(CLunexString& text);
  // Replaces, in this order, "&" by "&amp;", "\"" by "&quot;", "<" by "&lt;", ">" by "&gt;" in
  // place; returns the text. For writers of XML that have no parser.
  static CLunexString& EscapeXmlMarkup(CLunexString& text);

  // Each parse runs the loop over one source and answers its result (see the header comment).
  [[nodiscard]] bool ParseFile(const CLunexString& path);
  // Through the container reader when a codec is given and says the file is one of its
  // containers (the container magic or the scrambled-file format); otherwise ParseFile.
  [[nodiscard]] bool ParseEncryptedFile(const CLunexString& path, QNCryptCompress* codec);
  [[nodiscard]] bool ParseCompressedFile(const CLunexString& path);
  [[nodiscard]] bool ParseString(const CLunexString& text);

  // One document handed over in pieces (a producer that finishes its text part by part): the
  // events, the depths and a start tag or text cut at a piece's end carry over to the next
  // piece, so the pieces give the events of the whole text parsed at once. BeginPieces starts
  // the document (ending one still open without a result); ParsePiece answers false once the
  // parse has failed (the events before the error were delivered) or when no document was
  // begun; EndPieces ends the document and answers the parse's result, false when none was
  // begun. Another parse must not run while a document is open.
  void BeginPieces();
  [[nodiscard]] bool ParsePiece(std::string_view bytes);
  [[nodiscard]] bool EndPieces();
  bool HasOpenPieces() const { return m_pieces != nullptr; }

  // The attributes of the element whose start is being reported; outside OnElementStart there
  // are none. Name and value by index are null for an index outside 0 .. count - 1; the value by
  // name is the empty text when the element has no such attribute (names compared exactly).
  int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }
  const char* GetAttributeName(int index) const;
  const char* GetAttributeValue(int index) const;
  const char* GetAttributeValueSafe(const char* name) const;

  int GetDepth() const { return m_depth; }
  int GetLastStartDepth() const { return m_lastStartDepth; }

protected:
  // The parse loop over the source; false without one.
  [[nodiscard]] bool ExecParser(IFileReadCallBack* reader);
  // The failure line of a parse that saw elementCount elements.
  static void LogParseError(int elementCount);

  int m_depth = -1;
  int m_lastStartDepth = -1;

private:
  friend struct CQNXmlParseRun;
  friend struct CQNXmlParseSession;

  std::vector<std::pair<std::string, std::string>> m_attributes;
  std::unique_ptr<CQNXmlParseSession> m_pieces;
};

}  // namespace irr::io
