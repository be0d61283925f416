// IApplicationShell.cpp - the installed application shell.
#include "mechanics/axis/IApplicationShell.h"

namespace {

// Keeps one process-wide shell pointer; a later installation replaces it, and null removes it.
IApplicationShell* g_applicationShell = nullptr;

}  // namespace

IApplicationShell* GetApplicationShell() { return g_applicationShell; }

void SetApplicationShell(IApplicationShell* shell) { g_applicationShell = shell; }
