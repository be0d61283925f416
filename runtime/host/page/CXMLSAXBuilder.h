// CXMLSAXBuilder.h - the collection stage of a Pantra page: reads the page, keeps what the
// request asks for, expands the dialog template and feeds the transform.
//
// The stage re-serialises the elements it keeps into GUI XML text. When the session holds a
// build-only list ("PANTRATRANSFORM.BUILD_ONLY" under the session path), only the elements whose
// id is in the list are kept (a non-empty one with its whole subtree). The attributes of table
// elements (a name ending in "table") are published under "PANTRATRANSFORM.NODE_ATTR" with their
// "$" placeholders expanded, for the table builders. The collected text goes through the
// expander's "$" and "~" passes and the dialog's onload script, and on to the transform in
// chunks of a little over kChunkSize, each cut right after an element end.
//
// Both store lists are removed when the run ends, whatever its outcome.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "host/page/CXMLBuilder.h"
#include "script/engine/eval/ExecContext.h"

namespace irr::io {
class QNPantraTransform;
}

class CXMLSAXBuilder : public irr::io::QNirrXMLParser, public CXMLBuilder {
public:
  // The collected GUI XML is handed on once it has grown beyond this size (512 KiB), so a large
  // page never sits in the buffers whole twice over.
  static constexpr size_t kChunkSize = 0x80000;
  // The start size of the two text buffers (collected and expanded).
  static constexpr size_t kBufferSize = 0x40000;

  // Sets the session's language and the encoding variables ("CHARSET", "appencoding") and makes
  // the expander through the running application's factory (a plain one without an
  // application). The variables and the request names are borrowed for the stage's life.
  CXMLSAXBuilder(irr::io::QNPantraTransform& transform, const CLunexString& sessionPath,
                 QNB::TextMap& variables, bool passThrough, const CLunexString& dialogId,
                 const QNB::TextSet* requestNames);
  ~CXMLSAXBuilder() override;
  CXMLSAXBuilder(const CXMLSAXBuilder&) = delete;
  CXMLSAXBuilder& operator=(const CXMLSAXBuilder&) = delete;

  // Collects and feeds one page. An ".htm" or ".html" file is fed as its text (an unreadable one
  // as the empty text) and the result is the feed's; anything else is parsed as XML and the
  // result is the parse's (what was collected before a parse error is still fed).
  [[nodiscard]] bool Run(const CLunexString& inFile);
  // The "$" and "~" passes, the dialog's onload script, and the hand-over to the transform;
  // answers the transform's Feed.
  [[nodiscard]] bool ExpandAndFeed(const CLunexString& text);

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;
  void OnCData(const CLunexString& text) override;

private:
  irr::io::QNPantraTransform& m_transform;
  CLunexString m_buildOnlyKey;
  CLunexString m_nodeAttributeKey;
  bool m_passThrough = false;
  bool m_utf8Screen = false;
  bool m_buildAll = true;
  // -1 while elements are skipped; else 0, or the depth of the build-only subtree being built.
  int m_buildDepth = 0;
  CLunexString m_collected;
  CLunexString m_expanded;
};
