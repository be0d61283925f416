// Windows.cpp - the headless desktop's window queries.
#include "platform/desktop/Windows.h"

WindowHandle FindProcessWindow(ProcessId /*process*/) { return nullptr; }

WindowHandle GetDesktopWindow() { return nullptr; }
