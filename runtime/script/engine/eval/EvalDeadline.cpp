// EvalDeadline.cpp - arming the evaluation deadline and the check whether it has passed.
#include "script/engine/eval/EvalDeadline.h"

#include <chrono>

namespace QNB {

std::atomic<bool> g_evalDeadlineArmed{false};

namespace {

using EvalDeadlineClock = std::chrono::steady_clock;

// Written only by the scope, under the global script lock, before the armed flag is set.
EvalDeadlineClock::time_point g_evalDeadline;
int g_evalDeadlineSeconds = 0;
std::atomic<bool> g_evalDeadlinePassed{false};

}  // namespace

bool HasArmedEvalDeadlinePassed() {
  if (g_evalDeadlinePassed.load(std::memory_order_relaxed)) return true;
  if (EvalDeadlineClock::now() < g_evalDeadline) return false;
  g_evalDeadlinePassed.store(true);
  return true;
}

int GetEvalDeadlineSeconds() noexcept { return g_evalDeadlineSeconds; }

CEvalDeadlineScope::CEvalDeadlineScope(int seconds) {
  g_evalDeadlineSeconds = seconds;
  g_evalDeadline = EvalDeadlineClock::now() + std::chrono::seconds(seconds);
  g_evalDeadlinePassed.store(false);
  g_evalDeadlineArmed.store(true);
}

CEvalDeadlineScope::~CEvalDeadlineScope() { g_evalDeadlineArmed.store(false); }

bool CEvalDeadlineScope::Expired() const noexcept { return g_evalDeadlinePassed.load(); }

}  // namespace QNB
