// StoreBenchmark.cpp - get and set by dotted path on a value store of 100,000 nodes.
//
// The store holds 100 groups of 1,000 int leaves ("BENCH.G<g>.ITEM<i>"). Each benchmark walks a
// fixed list of paths: in random order (every access a fresh descent: parse, intern look-ups,
// three map searches) and group by group (the common case of reading several fields of one
// dialog, where each map's descent cache saves the search for the parent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"

namespace {

constexpr int kBenchGroups = 100;
constexpr int kBenchItemsPerGroup = 1000;

struct CStoreBenchData {
  CStoreBenchData() {
    for (int group = 0; group < kBenchGroups; ++group) {
      for (int item = 0; item < kBenchItemsPerGroup; ++item) {
        groupedPaths.push_back("BENCH.G" + std::to_string(group) + ".ITEM" + std::to_string(item));
        // A path the store refuses would leave the benchmark timing misses.
        if (!CQNSStore::SetInt(groupedPaths.back(), item, store)) std::abort();
      }
    }
    randomPaths = groupedPaths;
    std::shuffle(randomPaths.begin(), randomPaths.end(), std::mt19937(12345));
  }

  CQNSStore store;
  std::vector<std::string> groupedPaths;
  std::vector<std::string> randomPaths;
};

CStoreBenchData& StoreBenchData() {
  static CStoreBenchData* data = new CStoreBenchData();
  return *data;
}

const std::vector<std::string>& StoreBenchPaths(const benchmark::State& state) {
  return state.range(0) == 0 ? StoreBenchData().randomPaths : StoreBenchData().groupedPaths;
}

void BM_StoreGetIntByPath(benchmark::State& state) {
  CStoreBenchData& data = StoreBenchData();
  const std::vector<std::string>& paths = StoreBenchPaths(state);
  size_t next = 0;
  for (auto _ : state) {
    int value = 0;
    benchmark::DoNotOptimize(CQNSStore::GetInt(paths[next], value, data.store));
    benchmark::DoNotOptimize(value);
    if (++next == paths.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StoreSetIntByPath(benchmark::State& state) {
  CStoreBenchData& data = StoreBenchData();
  const std::vector<std::string>& paths = StoreBenchPaths(state);
  size_t next = 0;
  int value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CQNSStore::SetInt(paths[next], ++value, data.store));
    if (++next == paths.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StoreGetStringByPath(benchmark::State& state) {
  CStoreBenchData& data = StoreBenchData();
  const std::vector<std::string>& paths = StoreBenchPaths(state);
  size_t next = 0;
  CLunexString text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CQNSStore::GetString(paths[next], text, data.store));
    if (++next == paths.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// Argument 0: random order; 1: group by group.
BENCHMARK(BM_StoreGetIntByPath)->ArgName("grouped")->Arg(0)->Arg(1);
BENCHMARK(BM_StoreSetIntByPath)->ArgName("grouped")->Arg(0)->Arg(1);
BENCHMARK(BM_StoreGetStringByPath)->ArgName("grouped")->Arg(0)->Arg(1);

}  // namespace
