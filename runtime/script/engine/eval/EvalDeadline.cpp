// EvalDeadline.cpp - arming the evaluation deadline and the check that ends an evaluation.
#include "script/engine/eval/EvalDeadline.h"

#include <chrono>
#include <string>

#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

std::atomic<bool> g_evalDeadlineArmed{false};

namespace {

using EvalDeadlineClock = std::chrono::steady_clock;

// Written only by the scope, under the global script lock, before the armed flag is set.
EvalDeadlineClock::time_point g_evalDeadline;
int g_evalDeadlineSeconds = 0;
std::atomic<bool> g_evalDeadlinePassed{false};

}  // namespace

void CheckArmedEvalDeadline() {
  if (!g_evalDeadlinePassed.load(std::memory_order_relaxed)) {
    if (EvalDeadlineClock::now() < g_evalDeadline) return;
    g_evalDeadlinePassed.store(true);
  }
  QNBExecContext* context = GetCurrentContext();
  throw ErrorInfo{
      CLunexString("Error, evaluation time limit of " + std::to_string(g_evalDeadlineSeconds) + " s passed"),
      context != nullptr ? context->GetCurrentNode() : nullptr};
}

CEvalDeadlineScope::CEvalDeadlineScope(int seconds) {
  g_evalDeadlineSeconds = seconds;
  g_evalDeadline = EvalDeadlineClock::now() + std::chrono::seconds(seconds);
  g_evalDeadlinePassed.store(false);
  g_evalDeadlineArmed.store(true);
}

CEvalDeadlineScope::~CEvalDeadlineScope() { g_evalDeadlineArmed.store(false); }

bool CEvalDeadlineScope::Expired() const noexcept { return g_evalDeadlinePassed.load(); }

}  // namespace QNB
