// EvalDeadline.h - the time limit of an evaluation that must end in time.
//
// An evaluation that a request from outside starts (the script debugger's "EVAL") runs under a
// deadline. While one is armed, every loop iteration and every script call compares the clock
// with it; once it has passed, each of them throws QNB::ErrorInfo (ThrowEvalDeadlinePassed,
// ExecContext.h), which no script `try` catches (a `try` catches only errors raised as script
// exceptions), so the evaluation unwinds to its caller however its loops and calls nest. An
// evaluated text or a script run inside it that catches the throw at its own guard ends there,
// and the next check of the loop or call around it throws again: the deadline stays passed
// until it is disarmed.
//
// The deadline is process-wide: scripts run one at a time under the global script lock, and the
// evaluation arms it only while it holds that lock, so whatever script runs meanwhile runs for it.
#pragma once

#include <atomic>

namespace QNB {

// Set while a deadline is armed; read at every loop iteration and script call.
extern std::atomic<bool> g_evalDeadlineArmed;

// The check while a deadline is armed: true once it has passed, and from then on until the
// deadline is disarmed.
bool HasArmedEvalDeadlinePassed();
// Inline where loops and calls run: a relaxed load and nothing more while no deadline is armed.
inline bool HasEvalDeadlinePassed() {
  return g_evalDeadlineArmed.load(std::memory_order_relaxed) && HasArmedEvalDeadlinePassed();
}
// The seconds the armed deadline allows (for the error text).
int GetEvalDeadlineSeconds() noexcept;

// Arms a deadline the given seconds from now for its life; the caller holds the global script
// lock for that whole life. Expired says whether the deadline has passed.
class CEvalDeadlineScope {
public:
  explicit CEvalDeadlineScope(int seconds);
  ~CEvalDeadlineScope();
  CEvalDeadlineScope(const CEvalDeadlineScope&) = delete;
  CEvalDeadlineScope& operator=(const CEvalDeadlineScope&) = delete;

  bool Expired() const noexcept;
};

}  // namespace QNB
