// SystemLibraryLog.h - binding a system library on first use, with a log line when it fails.
#pragma once

#include <string>

#include "platform/system/SystemLibrary.h"

// Writes "[<label> '<installedName>': <reason>]" to the process log.
void LogUnboundSystemLibrary(const char* label, const char* installedName, const std::string& reason);

// Opens installedName and binds what bindAll asks for (as OpenAndBindSystemLibrary does). False,
// with one log line that starts with label, when the library cannot be opened or lacks a function.
template <typename BindAll>
bool BindSystemLibraryOrLog(const char* label, const char* installedName, BindAll bindAll) {
  std::string reason;
  if (OpenAndBindSystemLibrary(installedName, bindAll, reason)) return true;
  LogUnboundSystemLibrary(label, installedName, reason);
  return false;
}
