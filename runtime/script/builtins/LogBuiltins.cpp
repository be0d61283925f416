// LogBuiltins.cpp - scripts switch the process log on and off, write to it and choose its sink.
//
// The log keeps every switch itself (QNLogTrace); these bodies only pass the script's arguments
// on. The log is off until a script switches it on, so a catalogue that wants its start-up in
// the log does so first in its initialisation script.
#include "script/builtins/LogBuiltins.h"

#include "foundation/log/QNLogTrace.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// Switching on only sets the flag: the sink opens with the next line.
void LogTraceState(QNBExecContext& context, TreeNode& call) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (ArgTruth(context, call, 1)) {
    log.Enable();
  } else {
    log.Disable();
  }
}

// A line holds the value's text form; a log that is off writes nothing.
template <bool kLineEnd>
void LogTraceWrite(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (!log.IsEnabled()) return;
  QNLogLine line = log.GetStream();
  line << text;
  if (kLineEnd) line << "\n";
}

// An empty name keeps the file the log has.
void LogTraceFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  if (!name.empty()) QNLogTrace::GetInstance().SetFileName(name);
}

void LogTraceFlush(QNBExecContext& /*context*/, TreeNode& /*call*/) { QNLogTrace::GetInstance().Flush(); }

void LogTraceResetClock(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  QNLogTrace::GetInstance().ResetClock();
}

void LogTraceTimeStampMode(QNBExecContext& context, TreeNode& call) {
  QNLogTrace::GetInstance().SetTimeStampMode(ArgTruth(context, call, 1));
}

void LogTraceAutoFlush(QNBExecContext& context, TreeNode& call) {
  QNLogTrace::GetInstance().SetAutoFlush(ArgTruth(context, call, 1));
}

// Without an argument the log's default log server is started.
void LogStartNetLogTrace(QNBExecContext& context, TreeNode& call) {
  const CLunexString program = ArgCount(call) >= 1 ? ArgText(context, call, 1) : CLunexString();
  call.SetValue(OBVal(QNLogTrace::GetInstance().StartNetLogTrace(program)));
}

constexpr SBuiltinRow kLogBuiltins[] = {
    {"logtracestate", false, 1, true, LogTraceState},
    {"logtrace", false, 1, true, LogTraceWrite<false>},
    {"logtraceln", false, 1, true, LogTraceWrite<true>},
    {"logtracefile", false, 1, true, LogTraceFile},
    {"logtraceflush", false, 0, true, LogTraceFlush},
    // Registered with a result, which it leaves unset.
    {"logtraceresetclock", true, 0, true, LogTraceResetClock},
    {"logtracetimestampmode", false, 1, true, LogTraceTimeStampMode},
    {"logtraceautoflush", false, 1, true, LogTraceAutoFlush},
    {"startnetlogtrace", true, -1, true, LogStartNetLogTrace},
};

const CBuiltinTable g_logBuiltins(kLogBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkLogBuiltins() { return static_cast<int>(g_logBuiltins.Size()); }

}  // namespace QNB
