// XmlParserBenchmark.cpp - the cost of one long token in the XML event parser.
//
// A document of one element whose attribute (or text) is n bytes long, parsed from a text in
// memory and from a file. Each size is run at n and 4n: a parse that grows linearly takes about
// four times as long at 4n, one that rescans the open token per piece about sixteen times. The
// escaping of a text with a hit at every byte is measured the same way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/text/CLunexString.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace {

CLunexString XmlBenchDocument(size_t length, bool inAttribute) {
  const std::string token(length, 'x');
  if (inAttribute) return CLunexString("<data path=\"" + token + "\"/>");
  return CLunexString("<data>" + token + "</data>");
}

// A file in the temporary folder, removed when the benchmark ends.
class CXmlBenchFile {
public:
  explicit CXmlBenchFile(const CLunexString& content) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/xmlbench-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) return;
    m_path = pattern;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) return;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
  }
  ~CXmlBenchFile() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  CXmlBenchFile(const CXmlBenchFile&) = delete;
  CXmlBenchFile& operator=(const CXmlBenchFile&) = delete;
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

void BM_XmlLongAttributeFromText(benchmark::State& state) {
  const CLunexString document = XmlBenchDocument(static_cast<size_t>(state.range(0)), true);
  irr::io::QNirrXMLParser parser;
  for (auto _ : state) benchmark::DoNotOptimize(parser.ParseString(document));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}

void BM_XmlLongAttributeFromFile(benchmark::State& state) {
  const CXmlBenchFile file(XmlBenchDocument(static_cast<size_t>(state.range(0)), true));
  irr::io::QNirrXMLParser parser;
  for (auto _ : state) benchmark::DoNotOptimize(parser.ParseFile(CLunexString(file.Path())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_XmlLongTextFromFile(benchmark::State& state) {
  const CXmlBenchFile file(XmlBenchDocument(static_cast<size_t>(state.range(0)), false));
  irr::io::QNirrXMLParser parser;
  for (auto _ : state) benchmark::DoNotOptimize(parser.ParseFile(CLunexString(file.Path())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Escaping a text of n bytes that is all markup characters: every one is a hit of a replacement.
void BM_XmlEscapeManyHits(benchmark::State& state) {
  const CLunexString text(std::string(static_cast<size_t>(state.range(0)), '&'));
  irr::io::QNirrXMLParser parser;
  for (auto _ : state) {
    CLunexString escaped = text;
    benchmark::DoNotOptimize(parser.EscapeXml(escaped).size());
  }
}

}  // namespace

BENCHMARK(BM_XmlEscapeManyHits)->RangeMultiplier(4)->Range(256 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLongAttributeFromText)
    ->RangeMultiplier(4)
    ->Range(4 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLongAttributeFromFile)
    ->RangeMultiplier(4)
    ->Range(4 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLongTextFromFile)
    ->RangeMultiplier(4)
    ->Range(4 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond);
