// ValuesBenchmark.cpp - speed of script value arithmetic, comparison and string append.
//
// The loops mirror what scripts do most: counters and sums in integers, numeric work in
// doubles, overflow into doubles, mixed comparisons, and pages or JSON texts built by many
// appends to one string value.
#include <benchmark/benchmark.h>

#include <climits>

#include "script/engine/values/OBVal.h"

namespace {

using QNB::OBVal;

constexpr int kOpsPerIteration = 1000;

void BM_IntegerAdd(benchmark::State& state) {
  const OBVal step(3);
  for (auto _ : state) {
    OBVal sum(0);
    for (int i = 0; i < kOpsPerIteration; ++i) sum.Add(step);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_IntegerAdd);

void BM_IntegerIncrement(benchmark::State& state) {
  for (auto _ : state) {
    OBVal counter(0);
    for (int i = 0; i < kOpsPerIteration; ++i) counter.AddInt(1);
    benchmark::DoNotOptimize(counter);
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_IntegerIncrement);

// Every step overflows: the checked add fails and the sum becomes a double.
void BM_IntegerOverflowToDouble(benchmark::State& state) {
  const OBVal one(1);
  for (auto _ : state) {
    for (int i = 0; i < kOpsPerIteration; ++i) {
      OBVal big(INT_MAX);
      big.Add(one);
      benchmark::DoNotOptimize(big);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_IntegerOverflowToDouble);

void BM_DoubleMulDiv(benchmark::State& state) {
  const OBVal factor(1.0000001);
  const OBVal divisor(1.00000005);
  for (auto _ : state) {
    OBVal x(1.5);
    for (int i = 0; i < kOpsPerIteration / 2; ++i) {
      x.Mul(factor);
      x.Div(divisor);
    }
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_DoubleMulDiv);

// Integer division that does not divide exactly: the exact divide fails, the quotient is a
// double.
void BM_IntegerDivideToDouble(benchmark::State& state) {
  const OBVal two(2);
  for (auto _ : state) {
    for (int i = 0; i < kOpsPerIteration; ++i) {
      OBVal x(7);
      x.Div(two);
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_IntegerDivideToDouble);

// A string minus an integer reads the text as a number once per fresh value.
void BM_TextSubtract(benchmark::State& state) {
  const OBVal text("12345");
  const OBVal one(1);
  for (auto _ : state) {
    for (int i = 0; i < kOpsPerIteration; ++i) {
      OBVal x(text);
      x.Sub(one);
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_TextSubtract);

void BM_CompareAndEquals(benchmark::State& state) {
  const OBVal integer(42);
  const OBVal number(41.5);
  const OBVal text("42");
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kOpsPerIteration / 4; ++i) {
      hits += OBVal::Compare(integer, number) > 0;
      hits += OBVal::Equals(integer, text);
      hits += OBVal::Compare(text, integer) == 0;
      hits += OBVal::StrictEquals(integer, number);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_CompareAndEquals);

// text += piece, state.range(0) times: the reserve-ahead rule keeps this linear.
void BM_StringAppend(benchmark::State& state) {
  const OBVal piece("<td>cell</td>\n");
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    OBVal page("");
    for (int64_t i = 0; i < appends; ++i) page.Add(piece);
    benchmark::DoNotOptimize(page.GetString().data());
  }
  state.SetItemsProcessed(state.iterations() * appends);
  state.SetBytesProcessed(state.iterations() * appends * 14);
}
BENCHMARK(BM_StringAppend)->Arg(64)->Arg(1024)->Arg(16384);

// text += integer: each step writes the integer's text and appends it.
void BM_StringAppendNumber(benchmark::State& state) {
  for (auto _ : state) {
    OBVal text("");
    for (int i = 0; i < kOpsPerIteration; ++i) text.Add(OBVal(i));
    benchmark::DoNotOptimize(text.GetString().data());
  }
  state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}
BENCHMARK(BM_StringAppendNumber);

}  // namespace
