// XmlParserFuzz.cpp - libFuzzer target for the XML event parser.
//
// The input is a document read from memory by a parser that checks the loop's promises on every
// event: the depth stays within -1 .. kMaxXmlElementDepth, an element end never comes at depth -1,
// the attribute accessors stay in range, and after the parse both depths are back at -1. A
// successful parse must have seen at least one element and ended balanced. The same document is
// parsed a second time from a source that hands out a few bytes per read, as files stream; both
// parses must report the same events, and so must a third that receives the document in pieces
// (BeginPieces .. EndPieces) cut at points the input's first byte chooses. Inputs are cut at 1 MiB (the
// runner passes up to 128 KiB), enough for tokens longer than the first piece a streamed source is read in.
#include "foundation/xml/QNirrXMLParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/xml/QNirrXMLReaders.h"

namespace {

constexpr size_t kXmlFuzzMaxInput = 1024 * 1024;

// Streams a text in small, uneven reads.
class CXmlFuzzTrickleReader : public irr::io::IFileReadCallBack {
public:
  explicit CXmlFuzzTrickleReader(std::string_view text) : m_text(text) {}
  int Read(void* buffer, int sizeToRead) override {
    const size_t count = std::min({static_cast<size_t>(sizeToRead), m_text.size() - m_position, m_step});
    std::memcpy(buffer, m_text.data() + m_position, count);
    m_position += count;
    m_step = m_step % 4093 + 7;
    return static_cast<int>(count);
  }
  long GetSize() override { return static_cast<long>(m_text.size()); }

private:
  std::string_view m_text;
  size_t m_position = 0;
  size_t m_step = 1;
};

class CXmlFuzzChecker : public irr::io::QNirrXMLParser {
public:
  void OnElementStart(const CLunexString& /*name*/, bool /*empty*/) override {
    if (GetDepth() < 0 || GetDepth() >= kMaxXmlElementDepth) std::abort();
    ++m_starts;
    for (int index = 0; index < GetAttributeCount(); ++index) {
      if (GetAttributeName(index) == nullptr || GetAttributeValue(index) == nullptr) std::abort();
      if (std::strlen(GetAttributeValueSafe(GetAttributeName(index))) > m_inputSize) std::abort();
    }
    if (GetAttributeName(GetAttributeCount()) != nullptr) std::abort();
  }
  void OnElementEnd(const CLunexString& /*name*/) override {
    if (GetDepth() < 0) std::abort();
    ++m_ends;
  }
  void OnText(const CLunexString& text) override {
    // Entities cannot grow a text without bound: expat limits their amplification.
    m_textBytes += text.size();
  }

  bool ParseTrickled(std::string_view text) {
    CXmlFuzzTrickleReader reader(text);
    return ExecParser(&reader);
  }

  size_t m_inputSize = 0;
  size_t m_starts = 0;
  size_t m_ends = 0;
  size_t m_textBytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kXmlFuzzMaxInput) size = kXmlFuzzMaxInput;
  const CLunexString document(reinterpret_cast<const char*>(data), size);
  CXmlFuzzChecker checker;
  checker.m_inputSize = size;
  const bool parsed = checker.ParseString(document);
  if (checker.GetDepth() != -1 || checker.GetLastStartDepth() != -1) std::abort();
  if (parsed && checker.m_starts == 0) std::abort();
  if (checker.m_ends > checker.m_starts) std::abort();
  CXmlFuzzChecker streamed;
  streamed.m_inputSize = size;
  // Before an error expat may or may not have delivered the text of the token run it stopped in,
  // depending on where the input was cut; a document that parses gives the same text however cut.
  if (streamed.ParseTrickled(document) != parsed || streamed.m_starts != checker.m_starts ||
      streamed.m_ends != checker.m_ends || (parsed && streamed.m_textBytes != checker.m_textBytes))
    std::abort();
  CXmlFuzzChecker pieces;
  pieces.m_inputSize = size;
  pieces.BeginPieces();
  const size_t step = size == 0 ? 1 : size_t{data[0]} % 61 + 1;
  for (size_t position = 0; position < size; position += step) {
    (void)pieces.ParsePiece(std::string_view(document).substr(position, step));
  }
  if (pieces.EndPieces() != parsed || pieces.m_starts != checker.m_starts ||
      pieces.m_ends != checker.m_ends || (parsed && pieces.m_textBytes != checker.m_textBytes) ||
      pieces.GetDepth() != -1)
    std::abort();
  // Escaping never loses characters.
  CLunexString escaped = document;
  if (checker.EscapeXml(escaped).size() < size) std::abort();
  return 0;
}
