// BindingsBenchmark.cpp - what the bound classes cost: publishing them into every new execution
// context, and a call of a bound method beside the call of a script function.
//
// A new context publishes every registered class into its globals; the publishing is measured
// on fresh global objects with the process's registry and with an empty one, beside the whole
// context. The calls run the same loop once through a bound method and once through a script
// function of the same work.
#include <benchmark/benchmark.h>

#include "script/bindings/Functors.h"
#include "script/bindings/ObjectBind.h"
#include "script/bindings/QNBClassRegistry.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/EvalTestRunner.h"

namespace {

// A bound class with one method of one argument.
class Bind_BenchAdder final : public QNB::ObjectBind {
public:
  static QNB::IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table) {
    return QNB::CreateBound(new Bind_BenchAdder(), context, node, table, true);
  }
  bool RegisterMethods(bool /*rebind*/) override {
    return AddMethod("add", *this, 1, QNB::MakeFunctor(this, &Bind_BenchAdder::Add));
  }
  int Add(int value) { return m_base + value; }

private:
  int m_base = 3;
};

// Registered at start-up, before any context exists, as libraries above the engine do.
[[maybe_unused]] const bool g_benchAdderRegistered =
    QNBClassRegistry::Instance().RegisterClass("BenchAdder", &Bind_BenchAdder::Create, nullptr, "");

void BM_NewContext(benchmark::State& state) {
  for (auto _ : state) {
    QNBExecContext context(nullptr, "", nullptr, "bench");
    benchmark::DoNotOptimize(context.GetGlobal(true));
  }
}
BENCHMARK(BM_NewContext)->Unit(benchmark::kMicrosecond);

// Arg 1: the process's registry (every registered class); 0: an empty registry.
void BM_PublishClasses(benchmark::State& state) {
  QNBExecContext context(nullptr, "", nullptr, "bench");
  QNBClassRegistry empty;
  QNBClassRegistry& registry = state.range(0) != 0 ? QNBClassRegistry::Instance() : empty;
  const int32_t objectKey = QNB::InternKey("Object");
  for (auto _ : state) {
    QNB::OBVal global(new Symt(false, objectKey));
    registry.PublishClasses(global, context.GetObjRT());
    benchmark::DoNotOptimize(global.GetCount());
  }
}
BENCHMARK(BM_PublishClasses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BindingsBenchRun(benchmark::State& state, const char* script, const char* expectedEcho) {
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
  state.SetItemsProcessed(state.iterations() * 20000);
}

void BM_BoundMethodCalls(benchmark::State& state) {
  BindingsBenchRun(state,
                   "#mode(ecma)\no = new BenchAdder(); s = 0\n"
                   "for (i = 0; i < 20000; i++) { s = (s + o.add(i)) % 1000003 }\necho s\n",
                   "49400");
}
BENCHMARK(BM_BoundMethodCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ScriptFunctionCalls(benchmark::State& state) {
  BindingsBenchRun(state,
                   "#mode(ecma)\nfunction add(a) { return 3 + a }\ns = 0\n"
                   "for (i = 0; i < 20000; i++) { s = (s + add(i)) % 1000003 }\necho s\n",
                   "49400");
}
BENCHMARK(BM_ScriptFunctionCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
