// QNirrXMLParser.cpp - the parse loop over expat, its event dispatch and the four parse entries.
//
// expat pushes events; the loop turns them into the node sequence of a pull reader: a start tag
// is held back until the next event shows whether the element was self-closed (expat reports the
// end of "<a/>" with no bytes of its own), and character data is gathered into one text node.
#include "foundation/xml/QNirrXMLParser.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/SystemLibraryLog.h"
#include "foundation/xml/QNirrXMLReaders.h"

namespace {

// The expat functions the parse calls, bound on first use: most runs parse no XML, while linking
// the library makes the dynamic linker map it at every start. A parse starts only once they are
// bound, so every call made on a parser finds them.
struct SXmlParserLibrary {
  decltype(&XML_ParserCreate) ParserCreate;
  decltype(&XML_ParserFree) ParserFree;
  decltype(&XML_SetParamEntityParsing) SetParamEntityParsing;
  decltype(&XML_SetUserData) SetUserData;
  decltype(&XML_SetElementHandler) SetElementHandler;
  decltype(&XML_SetCharacterDataHandler) SetCharacterDataHandler;
  decltype(&XML_SetCommentHandler) SetCommentHandler;
  decltype(&XML_SetCdataSectionHandler) SetCdataSectionHandler;
  decltype(&XML_SetProcessingInstructionHandler) SetProcessingInstructionHandler;
  decltype(&XML_SetStartDoctypeDeclHandler) SetStartDoctypeDeclHandler;
  decltype(&XML_Parse) Parse;
  decltype(&XML_GetErrorCode) GetErrorCode;
  decltype(&XML_GetCurrentByteCount) GetCurrentByteCount;
  decltype(&XML_StopParser) StopParser;
};

// The name expat is installed under; the functions bound here keep their signatures across its
// version 2 releases.
constexpr const char* kXmlParserLibraryName = "libexpat.so.1";

// The bound library, or nullptr with the reason in the log; loaded on the first call from any
// thread.
const SXmlParserLibrary* XmlParserLibrary() {
  static const SXmlParserLibrary* const library = []() -> const SXmlParserLibrary* {
    static SXmlParserLibrary functions{};
    const auto bindAll = [](const auto& bind) {
      bind("XML_ParserCreate", functions.ParserCreate);
      bind("XML_ParserFree", functions.ParserFree);
      bind("XML_SetParamEntityParsing", functions.SetParamEntityParsing);
      bind("XML_SetUserData", functions.SetUserData);
      bind("XML_SetElementHandler", functions.SetElementHandler);
      bind("XML_SetCharacterDataHandler", functions.SetCharacterDataHandler);
      bind("XML_SetCommentHandler", functions.SetCommentHandler);
      bind("XML_SetCdataSectionHandler", functions.SetCdataSectionHandler);
      bind("XML_SetProcessingInstructionHandler", functions.SetProcessingInstructionHandler);
      bind("XML_SetStartDoctypeDeclHandler", functions.SetStartDoctypeDeclHandler);
      bind("XML_Parse", functions.Parse);
      bind("XML_GetErrorCode", functions.GetErrorCode);
      bind("XML_GetCurrentByteCount", functions.GetCurrentByteCount);
      bind("XML_StopParser", functions.StopParser);
    };
    return BindSystemLibraryOrLog("XML: no library", kXmlParserLibraryName, bindAll) ? &functions : nullptr;
  }();
  return library;
}

// The bound functions where a parser exists.
const SXmlParserLibrary& XmlParserCalls() { return *XmlParserLibrary(); }

}  // namespace

namespace irr::io {

// The state of one parse: the held-back start tag, the gathered text and the outcome.
struct CQNXmlParseRun {
  explicit CQNXmlParseRun(QNirrXMLParser& parser) : m_parser(parser) {}

  // Reports the held-back start tag, if any, as the loop's element node.
  void FlushPendingStart(bool empty) {
    if (!m_hasPendingStart) return;
    m_hasPendingStart = false;
    if (m_parser.m_depth + 1 >= kMaxXmlElementDepth) {
      QNLogTrace::GetInstance().GetStream()
          << "QNirrXMLParser::execParser(): elements nested deeper than " << kMaxXmlElementDepth << "\n";
      LogParseError();
      Stop();
      return;
    }
    ++m_parser.m_depth;
    ++m_elementCount;
    m_parser.m_attributes = std::move(m_pendingAttributes);
    m_pendingAttributes.clear();
    m_parser.OnElementStart(CLunexString(m_pendingName), empty);
    m_parser.m_attributes.clear();
    m_parser.m_lastStartDepth = m_parser.m_depth;
    if (empty) --m_parser.m_depth;
  }

  void FlushText() {
    if (m_text.empty()) return;
    CLunexString text(std::move(m_text));
    m_text.clear();
    m_parser.OnText(text);
  }

  // Everything before a new node is reported first, in document order.
  void FlushAll() {
    FlushPendingStart(false);
    FlushText();
  }

  void Stop() {
    m_failed = true;
    m_stopped = true;
    XmlParserCalls().StopParser(m_expat, XML_FALSE);
  }

  void LogParseError() const { QNirrXMLParser::LogParseError(m_elementCount); }

  // A handler threw: the parse ends with false.
  void OnHandlerException() {
    LogParseError();
    Stop();
  }

  template <class TBody>
  static void Guarded(void* userData, TBody body) {
    auto* run = static_cast<CQNXmlParseRun*>(userData);
    if (run->m_stopped) return;
    try {
      body(*run);
    } catch (...) {
      run->OnHandlerException();
    }
  }

  static void XMLCALL StartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushAll();
      if (run.m_stopped) return;
      run.m_hasPendingStart = true;
      run.m_pendingName = name;
      for (const XML_Char** attribute = attributes; attribute[0] != nullptr; attribute += 2) {
        run.m_pendingAttributes.emplace_back(attribute[0], attribute[1]);
      }
    });
  }

  static void XMLCALL EndElement(void* userData, const XML_Char* name) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      if (run.m_hasPendingStart && XmlParserCalls().GetCurrentByteCount(run.m_expat) == 0) {
        run.FlushPendingStart(true);
        return;
      }
      run.FlushAll();
      if (run.m_stopped) return;
      run.m_parser.OnElementEnd(CLunexString(name));
      --run.m_parser.m_depth;
    });
  }

  static void XMLCALL CharacterData(void* userData, const XML_Char* text, int length) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushPendingStart(false);
      if (run.m_inCData) {
        run.m_cdata.append(text, static_cast<size_t>(length));
      } else {
        run.m_text.append(text, static_cast<size_t>(length));
      }
    });
  }

  static void XMLCALL Comment(void* userData, const XML_Char* text) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushAll();
      if (!run.m_stopped) run.m_parser.OnComment(CLunexString(text));
    });
  }

  static void XMLCALL StartCData(void* userData) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushAll();
      run.m_inCData = true;
      run.m_cdata.clear();
    });
  }

  static void XMLCALL EndCData(void* userData) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.m_inCData = false;
      CLunexString text(std::move(run.m_cdata));
      run.m_cdata.clear();
      run.m_parser.OnCData(text);
    });
  }

  static void XMLCALL ProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushAll();
      if (run.m_stopped) return;
      CLunexString text(target);
      if (data != nullptr && *data != '\0') {
        text += ' ';
        text += data;
      }
      run.m_parser.OnOther(text);
    });
  }

  static void XMLCALL StartDoctype(void* userData, const XML_Char* name, const XML_Char* systemId,
                                   const XML_Char* publicId, int /*hasInternalSubset*/) {
    Guarded(userData, [&](CQNXmlParseRun& run) {
      run.FlushAll();
      if (run.m_stopped) return;
      CLunexString text("DOCTYPE ");
      text += name;
      if (publicId != nullptr) {
        text += " PUBLIC \"";
        text += publicId;
        text += '"';
      }
      if (systemId != nullptr) {
        text += publicId != nullptr ? " \"" : " SYSTEM \"";
        text += systemId;
        text += '"';
      }
      run.m_parser.OnUnknown(text);
    });
  }

  QNirrXMLParser& m_parser;
  XML_Parser m_expat = nullptr;
  int m_elementCount = 0;
  bool m_failed = false;
  bool m_stopped = false;
  bool m_hasPendingStart = false;
  std::string m_pendingName;
  std::vector<std::pair<std::string, std::string>> m_pendingAttributes;
  std::string m_text;
  bool m_inCData = false;
  std::string m_cdata;
};

namespace {

// expat scans a token that is still open again each time more bytes arrive, so feeding a
// document in pieces of a fixed size costs time in the square of its longest token. Texts that
// are in memory go to expat in one call; streamed sources in pieces that grow with what was read
// so far (at least kXmlFirstChunk), so the rescans add up to a small multiple of the document.
constexpr size_t kXmlFirstChunk = size_t{64} << 10;

}  // namespace

// One parse from its start to its end: expat with the loop's handlers, and the run's state.
struct CQNXmlParseSession {
  struct CExpatDeleter {
    void operator()(XML_ParserStruct* parser) const { XmlParserCalls().ParserFree(parser); }
  };

  explicit CQNXmlParseSession(QNirrXMLParser& parser) : run(parser) {}

  // Makes the expat parser and resets the parser's depths; false (logged) when expat fails.
  bool Start() {
    if (XmlParserLibrary() != nullptr) expat.reset(XmlParserCalls().ParserCreate(nullptr));
    if (expat == nullptr) {
      QNirrXMLParser::LogParseError(0);
      run.m_failed = true;
      ended = true;
      return false;
    }
    run.m_expat = expat.get();
    QNirrXMLParser& parser = run.m_parser;
    parser.m_depth = -1;
    parser.m_lastStartDepth = -1;
    parser.m_attributes.clear();

    // Parameter entities (and with them any external DTD) are never read; no external entity
    // handler is installed, so external general entities are never fetched either.
    XmlParserCalls().SetParamEntityParsing(expat.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XmlParserCalls().SetUserData(expat.get(), &run);
    XmlParserCalls().SetElementHandler(expat.get(), &CQNXmlParseRun::StartElement,
                                       &CQNXmlParseRun::EndElement);
    XmlParserCalls().SetCharacterDataHandler(expat.get(), &CQNXmlParseRun::CharacterData);
    XmlParserCalls().SetCommentHandler(expat.get(), &CQNXmlParseRun::Comment);
    XmlParserCalls().SetCdataSectionHandler(expat.get(), &CQNXmlParseRun::StartCData,
                                            &CQNXmlParseRun::EndCData);
    XmlParserCalls().SetProcessingInstructionHandler(expat.get(), &CQNXmlParseRun::ProcessingInstruction);
    XmlParserCalls().SetStartDoctypeDeclHandler(expat.get(), &CQNXmlParseRun::StartDoctype);
    return true;
  }

  // One step of the loop: false when the parse ends (an error, a stop, or the final piece).
  bool Piece(const char* bytes, size_t count, bool last) {
    if (ended) return false;
    if (XmlParserCalls().Parse(expat.get(), bytes, static_cast<int>(count), last ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_ERROR) {
      ended = true;
      if (!run.m_stopped) {
        // Every node read before the error is still reported.
        try {
          run.FlushAll();
        } catch (...) {
          run.OnHandlerException();
        }
      }
      if (!run.m_stopped) {
        // A source with no element at all (a missing or empty file) fails quietly.
        const bool noElement =
            XmlParserCalls().GetErrorCode(expat.get()) == XML_ERROR_NO_ELEMENTS && run.m_elementCount == 0;
        if (!noElement) run.LogParseError();
        run.m_failed = true;
      }
      return false;
    }
    if (last || run.m_stopped) ended = true;
    return !ended;
  }

  // A text in memory, handed to expat in as few calls as its size allows; last: the document
  // ends with it.
  bool Text(std::string_view text, bool last) {
    for (;;) {
      const size_t count = std::min(text.size(), kMaxXmlParseChunk);
      const bool final = count == text.size();
      if (!Piece(text.data(), count, last && final)) return false;
      if (final) return true;
      text.remove_prefix(count);
    }
  }

  // Ends the document (a final empty piece unless one came) and answers the parse's result;
  // the depths return to -1.
  bool Finish() {
    if (!ended) (void)Piece(nullptr, 0, true);
    if (!run.m_stopped) {
      try {
        run.FlushAll();
      } catch (...) {
        run.OnHandlerException();
      }
    }
    QNirrXMLParser& parser = run.m_parser;
    const bool result = !run.m_failed && run.m_elementCount > 0 && parser.m_depth == -1;
    parser.m_attributes.clear();
    parser.m_depth = -1;
    parser.m_lastStartDepth = -1;
    return result;
  }

  std::unique_ptr<XML_ParserStruct, CExpatDeleter> expat;
  CQNXmlParseRun run;
  bool ended = false;
};

QNirrXMLParser::QNirrXMLParser() = default;
QNirrXMLParser::~QNirrXMLParser() = default;

void QNirrXMLParser::OnElementStart(const CLunexString& /*name*/, bool /*empty*/) {}
void QNirrXMLParser::OnElementEnd(const CLunexString& /*name*/) {}
void QNirrXMLParser::OnText(const CLunexString& /*text*/) {}
void QNirrXMLParser::OnComment(const CLunexString& /*text*/) {}
void QNirrXMLParser::OnCData(const CLunexString& /*text*/) {}
void QNirrXMLParser::OnUnknown(const CLunexString& /*text*/) {}
void QNirrXMLParser::OnOther(const CLunexString& /*text*/) {}

CLunexString& QNirrXMLParser::EscapeXml(CLunexString& text) { return EscapeXmlMarkup(text); }

CLunexString& QNirrXMLParser::EscapeXmlMarkup(CLunexString& text) {
  text.Replace("&", "&amp;");
  text.Replace("\"", "&quot;");
  text.Replace("<", "&lt;");
  text.Replace(">", "&gt;");
  return text;
}

void QNirrXMLParser::LogParseError(int elementCount) {
  QNLogTrace::GetInstance().GetStream()
      << "QNirrXMLParser::execParser(): parse error in node #" << elementCount << "\n";
}

const char* QNirrXMLParser::GetAttributeName(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return m_attributes[static_cast<size_t>(index)].first.c_str();
}

const char* QNirrXMLParser::GetAttributeValue(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return m_attributes[static_cast<size_t>(index)].second.c_str();
}

const char* QNirrXMLParser::GetAttributeValueSafe(const char* name) const {
  if (name != nullptr) {
    for (const auto& attribute : m_attributes) {
      if (attribute.first == name) return attribute.second.c_str();
    }
  }
  return "";
}

bool QNirrXMLParser::ExecParser(IFileReadCallBack* reader) {
  if (reader == nullptr) return false;
  // A source cut at its size bound, or broken while it was read, is not the document: nothing of
  // it is reported.
  if (reader->HasFailed()) {
    LogParseError(0);
    return false;
  }
  CQNXmlParseSession session(*this);
  if (!session.Start()) return false;

  std::string_view whole;
  if (reader->GetWholeText(whole)) {
    (void)session.Text(whole, true);
  } else {
    // Each piece is read into the buffer from its start, so a new buffer needs no zeroing: a
    // page template is a few KiB, so zeroing the whole first chunk cost a fair share of its parse.
    std::unique_ptr<char[]> chunk;
    size_t capacity = 0;
    size_t total = 0;
    for (;;) {
      const size_t wanted = std::clamp(total, kXmlFirstChunk, kMaxXmlParseChunk);
      if (wanted > capacity) {
        chunk.reset(new char[wanted]);
        capacity = wanted;
      }
      size_t filled = 0;
      bool end = false;
      try {
        while (filled < wanted) {
          const int count = reader->Read(chunk.get() + filled, static_cast<int>(wanted - filled));
          if (count <= 0) {
            end = true;
            break;
          }
          filled += static_cast<size_t>(count);
        }
      } catch (...) {
        session.run.OnHandlerException();
        break;
      }
      total += filled;
      if (!session.Piece(chunk.get(), filled, end)) break;
    }
  }
  return session.Finish();
}

void QNirrXMLParser::BeginPieces() {
  m_pieces.reset();
  auto session = std::make_unique<CQNXmlParseSession>(*this);
  if (session->Start()) {
    m_pieces = std::move(session);
  } else {
    // The document is open but failed: its pieces answer false, its end too.
    m_pieces = std::move(session);
    m_pieces->run.m_failed = true;
    m_pieces->ended = true;
  }
}

bool QNirrXMLParser::ParsePiece(std::string_view bytes) {
  if (m_pieces == nullptr || m_pieces->ended) return false;
  (void)m_pieces->Text(bytes, false);
  return !m_pieces->run.m_failed;
}

bool QNirrXMLParser::EndPieces() {
  if (m_pieces == nullptr) return false;
  std::unique_ptr<CQNXmlParseSession> session = std::move(m_pieces);
  return session->Finish();
}

bool QNirrXMLParser::ParseFile(const CLunexString& path) {
  QNirrXMLFileReader reader(path);
  return ExecParser(&reader);
}

bool QNirrXMLParser::ParseEncryptedFile(const CLunexString& path, QNCryptCompress* codec) {
  if (codec != nullptr && (codec->IsCryptedFile(path, false) || GetScrambledFileSize(path) != 0)) {
    QNirrXMLCryptReader reader(path, *codec);
    return ExecParser(&reader);
  }
  return ParseFile(path);
}

bool QNirrXMLParser::ParseCompressedFile(const CLunexString& path) {
  QNirrZXML::QNirrZXMLReader reader(path);
  return ExecParser(&reader);
}

bool QNirrXMLParser::ParseString(const CLunexString& text) {
  QNirrXMLStringReader reader(text);
  return ExecParser(&reader);
}

}  // namespace irr::io
