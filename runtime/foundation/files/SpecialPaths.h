// SpecialPaths.h - the folders behind the path keys "WINDOWS", "SYSTEM", "PROG", "TEMP" ...
//
// Catalogues and settings name folders by keys that stood for desktop-platform folders. Here
// they mean:
//   "WINDOWS"          the per-user configuration folder ($XDG_CONFIG_HOME, else ~/.config),
//                      where programs of the desktop platform kept their INI files;
//   "SYSTEM"           the system library folder "/usr/lib";
//   "PROG", "PROGDIR"  the runtime's program folder (CRuntimeContext::GetDirectory);
//   "TEMP"             the temporary folder ($TMPDIR, else /tmp);
//   "CURRENT"          the working folder.
#pragma once

#include "foundation/text/CLunexString.h"

// The folder of the key (keys compare exactly) in out; any other text comes back as it is.
// Except for the program folder, which is returned as the runtime gives it, trailing "\" and "/"
// are stripped from a non-empty result (the root keeps its "/") and one "/" is appended when
// trailingSeparator is set. False when the folder could not be found out (no home folder for
// "WINDOWS", an unreadable working folder); out then holds what was found, possibly nothing.
[[nodiscard]] bool GetSpecialPath(const CLunexString& key, CLunexString& out, bool trailingSeparator);
