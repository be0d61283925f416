// SystemLibraryLog.cpp - the log line of a system library that could not be bound.
#include "foundation/log/SystemLibraryLog.h"

#include "foundation/log/QNLogTrace.h"

void LogUnboundSystemLibrary(const char* label, const char* installedName, const std::string& reason) {
  QNLogTrace::GetInstance().GetStream() << "[" << label << " '" << installedName << "': " << reason << "]\n";
}
