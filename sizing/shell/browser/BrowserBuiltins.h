// BrowserBuiltins.h - the script built-ins of the browser view: injectjs and getwindowparam.
//
// injectjs(frame, script) runs a script in a frame of a plug-in browser; without one (always,
// headless) it answers false. getwindowparam(frame, what) answers the client width ("width") or
// height ("height", any letter case) of the view that last navigated the frame, 0 for a frame
// no navigation used, a view that is gone or another word.
#pragma once

// Keeps the built-ins' registration in the program; the number of built-ins.
int LinkBrowserBuiltins();
