// ShellHelpers.h - opening files and running programs the way the desktop shell's "open" did.
//
// The file names a program or a document. A program (an executable file, or a name without a
// folder that is found in PATH) is started directly with posix_spawn: the parameter text is cut
// into an argument vector (SplitCommandLine) and no shell ever sees it. Anything else that
// exists (a document, a folder), and a URL, is handed to xdg-open. The show mode of the desktop
// platform has no meaning without a desktop and is ignored. Paths are UTF-8, repaired first, and
// may use "\" or "/".
#pragma once

#include "foundation/text/CLunexString.h"

// Starts the program or opens the document and lets it run on its own (its exit is collected in
// the background). A relative file is looked for in the folder when one is given; the folder is
// the program's working folder (empty: the caller's). True when the process was started.
[[nodiscard]] bool ShellOpen(const CLunexString& file, const CLunexString& parameters,
                             const CLunexString& folder, int showMode);

// Starts as ShellOpen (a document through a waited-for xdg-open) and waits for the process. A
// negative time-out waits without limit. Otherwise the process is waited for in slices of 500 ms
// while it runs and the elapsed time is below the time-out; when the elapsed time has then
// reached the time-out, a process still running is killed and the call returns false, also for
// a process that ended during that last slice (time-out 0 thus waits one slice and answers
// false). Otherwise the exit code is stored for GetLastProcessExitCode and the result is true.
// False, exit code untouched, when nothing could be started.
[[nodiscard]] bool ShellExecuteWait(const CLunexString& file, const CLunexString& parameters,
                                    const CLunexString& folder, int showMode, int timeoutMs);

// The exit code stored by the calling thread's last successful ShellExecuteWait (0 before any):
// the program's exit status, or 128 plus the signal number when a signal ended it.
int GetLastProcessExitCode();
