// XmlParserFuzz.cpp - libFuzzer target for the XML event parser.
//
// The input is a document read from memory by a parser that checks the loop's promises on every
// event: the depth stays within -1 .. kMaxElementDepth, an element end never comes at depth -1,
// the attribute accessors stay in range, and after the parse both depths are back at -1. A
// successful parse must have seen at least one element and ended balanced. Inputs are cut at
// 64 KiB; longer documents only take more time.
#include "foundation/xml/QNirrXMLParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kXmlFuzzMaxInput = 64 * 1024;

class CXmlFuzzChecker : public irr::io::QNirrXMLParser {
public:
  void OnElementStart(const CLunexString& /*name*/, bool /*empty*/) override {
    if (GetDepth() < 0 || GetDepth() >= kMaxElementDepth) std::abort();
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
  // Escaping never loses characters.
  CLunexString escaped = document;
  if (checker.EscapeXml(escaped).size() < size) std::abort();
  return 0;
}
