// LogBuiltins.h - the built-ins that drive the process log.
#pragma once

namespace QNB {

// Registers logtracestate, logtrace, logtraceln, logtracefile, logtraceflush,
// logtraceresetclock, logtracetimestampmode, logtraceautoflush and startnetlogtrace (once, in
// that order); the number registered.
int LinkLogBuiltins();

}  // namespace QNB
