// ObjectsBenchmark.cpp - speed of the object writers on nested objects.
//
// A script that builds "a = {next: a}" in a loop makes a chain as deep as the loop is long; its
// JSON text must cost time in proportion to its length, so the chain is measured at n and 4n
// levels.
#include <benchmark/benchmark.h>

#include "foundation/text/CLunexString.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

// levels nested objects {next: {next: ... 0}}.
QNB::OBVal ObjectsBenchChain(int levels) {
  const int32_t next = QNB::InternKey("next");
  QNB::OBVal chain(0);
  for (int level = 0; level < levels; ++level) {
    auto* table = new Symt(false, QNB::InternKey("Object"));
    table->Insert(next, new QNB::OBVal(chain), Symt::kTakeOver);
    chain.SetObject(table);
  }
  return chain;
}

void BM_ChainToJson(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  QNBExecContext context(nullptr, "", nullptr, "bench");
  // Makes the global scope the benchmark's scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  const QNB::OBVal chain = ObjectsBenchChain(levels);
  // Each level writes {"next": and }.
  const size_t expectedSize = static_cast<size_t>(levels) * 9 + 1;
  for (auto _ : state) {
    CLunexString json;
    const bool written = context.GetObjRT().WriteJson(json, chain, false);
    if (!written || json.size() != expectedSize) {
      state.SkipWithError("the chain did not give its JSON text");
      break;
    }
    benchmark::DoNotOptimize(json.data());
  }
  state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(BM_ChainToJson)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
