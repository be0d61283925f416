// AppDataFolder.cpp - the application-data folders through the platform's special folders.
#include "shell/windows/AppDataFolder.h"

#include "platform/files/FileSystem.h"

CLunexString GetAppDataFolder(bool common) {
  return CLunexString(GetSpecialFolder(common ? ESpecialFolder::SharedData : ESpecialFolder::Config));
}
