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
//
// A page file's parse is kept by the program, per path, as the list of the events it gave, once
// the file had settled when it was read (IsFileVersionSettled) and the parse succeeded; a later
// run on the same version of the file replays that list instead of reading and parsing the file
// again. The events are the file's alone: everything a run makes of them (filtering, published
// attributes, expansion) is done again on every run. Any change of the file (its version) means a
// new parse at the next run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

  // For tests: the kept parses are trusted as if read this much later (nanoseconds), so that a
  // file just written counts as settled.
  static void SetSettledClockOffsetForTests(int64_t nanoseconds);
  // The number of page files whose parse is kept.
  static size_t GetKeptPageCount();

  // One event of a page file's parse, as the parser delivered it: the depth is the parser's at
  // the event, the text the element's name, the character data or the CDATA.
  struct CPageEvent {
    enum class EKind : uint8_t { Start, End, Text, CData };
    EKind kind = EKind::Text;
    bool empty = false;
    int depth = -1;
    CLunexString text;
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of the attribute of that name (compared exactly), else the empty text.
    const char* Attribute(const char* name) const {
      for (const auto& attribute : attributes) {
        if (attribute.first == name) return attribute.second.c_str();
      }
      return "";
    }
  };

private:
  // One parse of the page file, or the replay of its kept events; answers the parse's result.
  [[nodiscard]] bool CollectFile(const CLunexString& inFile);
  void Handle(const CPageEvent& event);
  void HandleStart(const CPageEvent& event);
  void HandleEnd(const CPageEvent& event);
  void Record(CPageEvent::EKind kind, const CLunexString& text);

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
  // The events of a parse being kept; null while nothing is recorded.
  std::vector<CPageEvent>* m_recording = nullptr;
};
