// ParserBenchmark.cpp - cost of parsing long lists: the rejected comma list "x = (1,1,...,1)" and,
// for comparison, the same list as call arguments. Both must grow linearly with the list.
//
// Each benchmark runs at n and 4n elements; the time per iteration at 4n should be about four
// times that at n.
#include <benchmark/benchmark.h>

#include <string>

#include "script/engine/parser/Parser.h"
#include "script/engine/parser/ScriptSources.h"

namespace {

std::string ParserBenchList(int64_t count) {
  std::string list = "1";
  list.reserve(static_cast<size_t>(count) * 2 + 1);
  for (int64_t i = 0; i < count; ++i) list += ",1";
  return list;
}

// Parses "#mode(ecma)\n" + prefix + list + ")\n" once per iteration; errors are counted, not logged.
void ParserBenchParse(benchmark::State& state, const char* prefix, bool expectErrors) {
  const CLunexString text = "#mode(ecma)\n" + std::string(prefix) + ParserBenchList(state.range(0)) + ")\n";
  bool correct = true;
  for (auto _ : state) {
    QNB::CScriptParser parser;
    parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
    auto source = parser.MakeScriptSource("bench.b", QNB::NormalizeScriptText(text));
    benchmark::DoNotOptimize(parser.ParseSource(*source));
    correct = correct && (parser.GetErrorCount() > 0) == expectErrors;
  }
  QNB::SetMode(QNB::kModeDefault);
  if (!correct) state.SkipWithError("the list did not parse as expected");
  state.SetComplexityN(state.range(0));
}

void BM_RejectedCommaList(benchmark::State& state) { ParserBenchParse(state, "x = (", true); }
BENCHMARK(BM_RejectedCommaList)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CallArgumentList(benchmark::State& state) { ParserBenchParse(state, "x = f(", false); }
BENCHMARK(BM_CallArgumentList)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
