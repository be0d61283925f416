// AppDataFolder.h - the application-data folders of the desktop.
#pragma once

#include "foundation/text/CLunexString.h"

// The folder shared by all users (the first of $XDG_DATA_DIRS, else /usr/local/share) when
// common, else the user's own ($XDG_CONFIG_HOME, else ~/.config), as "$COMMON_APPDATA$" and
// "$USER_APPDATA$" name them in paths; without a trailing separator, empty when the system
// knows no such folder (no home folder).
CLunexString GetAppDataFolder(bool common);
