// Windows.h - top-level windows of processes, as far as the headless desktop has any.
//
// Without a desktop no process owns a window: every query answers null, and callers fall back
// to their "no window" behaviour.
#pragma once

#include "platform/desktop/FileDialog.h"
#include "platform/process/Process.h"

// The first visible top-level window of the process, else the last of its windows; null when
// it has none (always, headless).
WindowHandle FindProcessWindow(ProcessId process);

// The desktop's own window; null headless.
WindowHandle GetDesktopWindow();
