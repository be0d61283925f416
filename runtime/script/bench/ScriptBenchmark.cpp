// ScriptBenchmark.cpp - speed of small script kernels through the evaluator: recursive calls,
// method calls, a loop with arithmetic, and a string built by appends.
//
// Each kernel is parsed once; every iteration runs it in a fresh execution context, as the
// script manager does for a request. The iterations run on one script thread, so the numbers
// are those of evaluation, not of starting threads (real time is reported for that reason).
#include <benchmark/benchmark.h>

#include <string>

#include "script/engine/eval/ExecContext.h"
#include "script/tests/EvalTestRunner.h"

namespace {

void ScriptBenchRun(benchmark::State& state, const char* script, const char* expectedEcho) {
  QNB::CEvalTestRunner runner;
  TreeNode* program = runner.Parse(script);
  bool correct = true;
  QNBExecContext::RunOnScriptStack([&] {
    for (auto _ : state) {
      QNBExecContext context(nullptr, "", program, "bench.b");
      const bool ran = QNBExecContext::RunProgram(context, nullptr, nullptr);
      correct = correct && ran && context.GetTextMap()["ECHO_BUFFER"] == expectedEcho;
    }
  });
  QNB::SetMode(QNB::kModeDefault);
  if (!correct) state.SkipWithError("the kernel did not give its expected output");
}

void BM_RecursiveFib(benchmark::State& state) {
  ScriptBenchRun(state, "fib(n) { if (n < 2) return n\n return fib(n - 1) + fib(n - 2) }\n{ echo fib(20) }\n",
                 "6765");
}
BENCHMARK(BM_RecursiveFib)->UseRealTime()->Unit(benchmark::kMillisecond);

// Calls of an object's function, each with the object as this.
void BM_MethodCalls(benchmark::State& state) {
  ScriptBenchRun(state,
                 "{ o = {v: 3, add: function(a) { return this.v + a }}; s = 0\n"
                 "for (i = 0; i < 20000; i++) { s = (s + o.add(i)) % 1000003 }\necho s }\n",
                 "49400");
}
BENCHMARK(BM_MethodCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoop(benchmark::State& state) {
  ScriptBenchRun(state,
                 "#mode(ecma)\ns = 0; for (i = 0; i < 100000; i++) { s = s + i * 2 % 7 - 1 }\necho s\n",
                 "199998");
}
BENCHMARK(BM_ArithmeticLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

// Appends to one string; the echoed counter shows every iteration ran.
void BM_StringAppend(benchmark::State& state) {
  ScriptBenchRun(state,
                 "#mode(ecma)\nt = \"\"; n = 0; for (i = 0; i < 10000; i++) { t += \"ab\"; n += 2 }\n"
                 "if (t == \"\") n = -1\necho n\n",
                 "20000");
}
BENCHMARK(BM_StringAppend)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
