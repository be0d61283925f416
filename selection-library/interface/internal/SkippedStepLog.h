// SkippedStepLog.h - the one log line of a step that a "resume next" section skipped.
//
// The library is loaded into a foreign process and has no log of its own; members that go on
// past a failing step write one line per skipped step to the process's standard error, so the
// hosting program's log capture keeps it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// One line "Corvane: <member>: <text>".
inline void LogLibraryLine(std::string_view member, std::string_view text) {
  std::string line = "Corvane: ";
  line.append(member).append(": ").append(text).append("\n");
  std::fputs(line.c_str(), stderr);
}

inline void LogSkippedStep(std::string_view member, std::string_view reason) {
  LogLibraryLine(member, std::string("step skipped: ").append(reason));
}

// A failure that undid the member's work.
inline void LogFailedStep(std::string_view member, std::string_view reason) {
  LogLibraryLine(member, std::string("failed: ").append(reason));
}
