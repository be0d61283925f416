// FetraClose.h - closing the program to be updated before its files are replaced.
//
// A program is asked to close with SIGTERM, given the wait to end, and then ended with SIGKILL;
// a wait of 0 never ends it. Every signal and wait goes through a pidfd, so an id that passes to
// another process meanwhile is never hit, and only processes of the invoking user (the real user,
// or under root the user the elevation launcher names) are opened or found by name: another user's
// process is left running. Bringing a window to the top has no counterpart without a desktop.
#pragma once

#include "platform/process/Process.h"

#include <string>

class CFetraOptions;

// Asks the process to close and waits up to waitMs (below 0: as long as it takes); when it runs
// on after a wait that was not 0, ends it. True when it has ended; false when it runs on or could
// not be opened (gone, or another user's).
[[nodiscard]] bool CloseProcess(ProcessId pid, int waitMs);

// The first process of the invoking user, in ascending id, whose program file name (FileSystem's
// GetProcessFileName) equals name without letter case. False when there is none.
[[nodiscard]] bool FindProcessByName(const std::string& name, ProcessId& pid);

// The close step: the wait is "--kill-timeout" ("%ld", default 10000 ms); "--close-pid" ("%ld")
// closes that process and wins over "--close-name", which closes every process of that name in
// turn, stopping when a pass finds the id of the pass before (a process that runs on).
void CloseTargetProgram(const CFetraOptions& options);
