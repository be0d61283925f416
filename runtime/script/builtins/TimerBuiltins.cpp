// TimerBuiltins.cpp - the timer table and the timer thread behind setTimer and killTimer.
//
// Design notes:
//  1. One thread of our own serves every timer, in place of the system's multimedia timers: it
//     sleeps until the earliest due timer, runs its callback and sleeps again; delays are at
//     least kTimerMinimumDelayMs (ScriptLimits.h), which is also the resolution the scripts were
//     promised. Callbacks run one
//     after the other, so a long script delays the other timers.
//  2. The timer table maps a periodic timer's id to its record (session path and script name).
//     A one-shot timer has no entry: its record is owned by its schedule entry until its callback
//     runs. Every access to the table, and to the schedule, takes the one lock m_lock; setTimer
//     enters a periodic timer into the table under that lock before the thread can see it.
//  3. The callback holds the lock only to look its record up (a killed periodic timer has none
//     and does nothing), never while the script runs. The script takes the host's server lock
//     first and then the script lock, so it never runs during a request: the lock order of the
//     HTTP server (server lock before script lock) holds for timers too.
//  4. killTimer never waits for a callback: a script calling it holds the server lock, which the
//     callback may be waiting for.
#include "script/builtins/TimerBuiltins.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// killTimer's answer for an id that names no running timer (the timer service's code for an
// invalid parameter); 0 is success.
constexpr int kTimerUnknownId = 11;

struct STimerRecord {
  CLunexString sessionPath;
  CLunexString scriptName;
};

class CScriptTimers {
public:
  using Clock = std::chrono::steady_clock;

  ~CScriptTimers() { Stop(); }

  // The id of the new timer; 0 when none could be started.
  unsigned Start(unsigned delayMs, bool once, STimerRecord record) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_thread.joinable()) {
      m_stopping = false;
      try {
        m_thread = std::thread([this] { Serve(); });
      } catch (const std::system_error&) {
        return 0;
      }
    }
    unsigned id = m_nextId++;
    if (id == 0) id = m_nextId++;
    SScheduled entry;
    entry.due = Clock::now() + std::chrono::milliseconds(delayMs);
    entry.period = std::chrono::milliseconds(delayMs);
    if (once) {
      entry.oneShotRecord = std::make_unique<STimerRecord>(std::move(record));
    } else {
      m_table[id] = std::move(record);
    }
    m_schedule[id] = std::move(entry);
    m_wake.notify_one();
    return id;
  }

  // 0 when the id named a running timer, which is stopped and leaves the table.
  int Kill(unsigned id) {
    std::lock_guard<std::mutex> guard(m_lock);
    (void)m_table.erase(id);
    return m_schedule.erase(id) != 0 ? 0 : kTimerUnknownId;
  }

  void Stop() {
    std::thread thread;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_table.clear();
      m_schedule.clear();
      m_stopping = true;
      m_wake.notify_one();
      thread = std::move(m_thread);
    }
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
      thread.join();
    } else if (thread.joinable()) {
      // A timer script that stops the timers cannot wait for itself.
      thread.detach();
    }
  }

  size_t TableSize() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_table.size();
  }

private:
  struct SScheduled {
    Clock::time_point due;
    std::chrono::milliseconds period{0};
    std::unique_ptr<STimerRecord> oneShotRecord;  // null for a periodic timer
  };

  void Serve() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopping) {
      auto next = m_schedule.end();
      for (auto entry = m_schedule.begin(); entry != m_schedule.end(); ++entry) {
        if (next == m_schedule.end() || entry->second.due < next->second.due) next = entry;
      }
      if (next == m_schedule.end()) {
        m_wake.wait(lock);
        continue;
      }
      // A copy: a kill may erase the entry while the thread waits.
      const Clock::time_point due = next->second.due;
      if (Clock::now() < due) {
        (void)m_wake.wait_until(lock, due);
        continue;
      }
      const unsigned id = next->first;
      std::unique_ptr<STimerRecord> oneShot = std::move(next->second.oneShotRecord);
      if (oneShot) {
        m_schedule.erase(next);
      } else {
        // A periodic timer that fell behind does not try to catch up.
        next->second.due = std::max(next->second.due + next->second.period, Clock::now());
      }
      STimerRecord record;
      if (oneShot) {
        record = std::move(*oneShot);
      } else {
        auto entry = m_table.find(id);
        if (entry == m_table.end()) continue;
        record = entry->second;
      }
      lock.unlock();
      RunTimerScript(record);
      lock.lock();
    }
  }

  static void RunTimerScript(const STimerRecord& record) {
    IQNBuiltinHost* host = GetBuiltinHost();
    std::mutex* serverLock = host != nullptr ? host->GetServerLock() : nullptr;
    std::unique_lock<std::mutex> serverGuard;
    if (serverLock != nullptr) serverGuard = std::unique_lock<std::mutex>(*serverLock);
    QNBExecuter* executer = QNBExecuter::GetInstance();
    if (executer == nullptr) return;
    OBVal result;
    executer->ExecScript(result, nullptr, record.sessionPath.empty() ? nullptr : record.sessionPath.c_str(),
                         record.scriptName, nullptr);
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::map<unsigned, STimerRecord> m_table;
  std::map<unsigned, SScheduled> m_schedule;
  std::thread m_thread;
  unsigned m_nextId = 1;
  bool m_stopping = false;
};

// Lives until program exit, when its destructor kills the timers that are left.
CScriptTimers g_scriptTimers;

}  // namespace

// setTimer(delay in ms, script name[, once]): the timer's id, 0 when none started; with fewer
// than two arguments nothing happens.
void TimerSetTimer(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  // The delay is truncated to a 32-bit integer and compared as an unsigned number, so a negative
  // one is a very long delay; a number outside the 32-bit range counts as 0.
  const double delayNumber = std::trunc(ArgNumber(context, call, 1));
  const bool inRange = delayNumber >= -2147483648.0 && delayNumber <= 2147483647.0;
  auto delay = static_cast<unsigned>(inRange ? static_cast<int32_t>(delayNumber) : 0);
  if (delay < kTimerMinimumDelayMs) delay = kTimerMinimumDelayMs;
  STimerRecord record{context.GetSessionPath(), ArgText(context, call, 2)};
  const bool once = count >= 3 && ArgTruth(context, call, 3);
  call.SetValue(OBVal(static_cast<long long>(g_scriptTimers.Start(delay, once, std::move(record)))));
}

void TimerKillTimer(QNBExecContext& context, TreeNode& call) {
  const auto id = static_cast<unsigned>(ArgInt(context, call, 1));
  call.SetValue(OBVal(g_scriptTimers.Kill(id)));
}

void StopScriptTimers() { g_scriptTimers.Stop(); }

size_t GetScriptTimerTableSize() { return g_scriptTimers.TableSize(); }

}  // namespace QNB
