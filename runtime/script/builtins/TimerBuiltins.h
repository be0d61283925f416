// TimerBuiltins.h - script timers: setTimer runs a catalogue script later or periodically on a
// timer thread of the process, killTimer stops it.
//
// They belong to the group of the timer, unit, language, object and system built-ins and are
// registered by its table (RuntimeBuiltins.cpp).
#pragma once

#include <cstddef>

class QNBExecContext;
class TreeNode;

namespace QNB {

void TimerSetTimer(QNBExecContext& context, TreeNode& call);
void TimerKillTimer(QNBExecContext& context, TreeNode& call);

// Kills every timer and ends the timer thread, after the callback that runs (if any) has ended.
// The host calls it at shut-down before the server lock and the script manager go; it must not
// be called while holding the server lock (a running callback may wait for it). Timers set
// afterwards start the thread again.
void StopScriptTimers();

// The number of entries of the timer table: the periodic timers that run.
size_t GetScriptTimerTableSize();

}  // namespace QNB
