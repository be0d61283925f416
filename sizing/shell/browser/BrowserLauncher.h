// BrowserLauncher.h - hands addresses and documents to the desktop.
//
// Only http and https addresses and local files of the nine document kinds (".dxf", ".pdf",
// ".tif", ".bmp", ".jpg", ".gif", ".doc", ".rtf", ".xls", any letter case) leave the program;
// everything else (a script, a program, another scheme) is refused. A "file://" address opens
// its path with the root kept ("file:///home/u/a.pdf" opens "/home/u/a.pdf"). The launcher is
// the program named by "CATALOG.UI.LAUNCHER" (an absolute path), else "xdg-open"; it is started
// through posix_spawn with the target as its one argument, never through a shell, and only when
// a display exists ($DISPLAY or $WAYLAND_DISPLAY).
#pragma once

#include "foundation/text/CLunexString.h"

// Whether the text ends in one of the nine document endings, in any letter case.
bool IsLaunchDocument(const CLunexString& text);
// The text the launcher gets for the address; "" when the address may not be opened.
CLunexString GetLaunchTarget(const CLunexString& address);

// Starts the launcher on the address's target. False, with a log line, when the address is
// refused, no display exists or the launcher does not start; whether a viewer then shows the
// target is not known here.
[[nodiscard]] bool LaunchAddress(const CLunexString& address);
