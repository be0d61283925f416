// QNServerSettings.cpp - reading the server settings from the value store.
#include "host/server/QNServerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"

namespace {

void ReadBoolSetting(const char* key, bool& value) {
  bool stored = false;
  if (CQNSStore::GetBool(key, stored)) value = stored;
}

void ReadTextSetting(const char* key, CLunexString& value) {
  CLunexString stored;
  if (CQNSStore::GetString(key, stored)) value = stored;
}

// minimum: the smallest value taken; a smaller one keeps the current value.
void ReadIntSetting(const char* key, int minimum, int& value) {
  int stored = 0;
  if (CQNSStore::GetInt(key, stored) && stored >= minimum) value = stored;
}

}  // namespace

void CQNServerSettings::ReadFromStore() {
  ReadBoolSetting("CATALOG.AUTOSTARTINTERNETSERVER", serverOnlyMode);
  ReadBoolSetting("CATALOG.CDSOCKETMODE", cdSocketMode);
  ReadBoolSetting("CATALOG.FORCEPORT", forcePort);
  ReadTextSetting("CATALOG.SOCKETSERVER.LISTEN_TO", listenTo);
  ReadBoolSetting("CATALOG.SOCKETSERVER.GZIP_ENCODING", gzipEncoding);
  ReadBoolSetting("CATALOG.SOCKETSERVER.LOG_FILE_REQUESTS", logFileRequests);
  ReadBoolSetting("CATALOG.LOGGING.ENABLE_DEF", accessLogEnabled);
  ReadTextSetting("CATALOG.LOGGING.FILE_DEF", accessLogFile);
  if (accessLogFile.IsEmpty()) accessLogEnabled = false;
  ReadBoolSetting("CATALOG.SOCKETSERVER.DIRECT_CLEANUP", directCleanup);
  ReadBoolSetting("CATALOG.SOCKETSERVER.DIRECT_SEND", directSend);
  ReadIntSetting("CATALOG.SOCKETSERVER.CLEANUP_TIMER", 0, cleanupTimer);
  if (cleanupTimer > kMaxCleanUpTimerSeconds) cleanupTimer = kMaxCleanUpTimerSeconds;
  ReadIntSetting("CATALOG.SOCKETSERVER.BANDWIDTH_LIMIT", 0, bandwidthLimit);
  ReadIntSetting("CATALOG.SOCKETSERVER.TCP_BLOCKSIZE", 1, tcpBlockSize);
  ReadIntSetting("CATALOG.SOCKETSERVER.MAX_SEND_BUFFER_SIZE", 1, maxSendBufferSize);
  ReadBoolSetting("CATALOG.SOCKETSERVER.NON_BLOCKING", nonBlocking);
  int timeout = -1;
  if (CQNSStore::GetInt("CATALOG.SOCKETSERVER.SOCKET_TIMEOUT", timeout))
    socketTimeout = timeout < 0 ? kDefaultSocketTimeoutSeconds : timeout;
  ReadIntSetting("CATALOG.SOCKETSERVER.HEADER_TIMEOUT", 0, headerTimeout);
  ReadIntSetting("CATALOG.SOCKETSERVER.MAX_CONNECTIONS", 0, maxConnections);
  int threadCount = 0;
  threads = CQNSStore::GetInt("CATALOG.SOCKETSERVER.THREADS", threadCount) ? threadCount : 0;
  ReadTextSetting("CATALOG.SOCKETSERVER.REQUEST_HANDLER", requestHandler);
  requestHandler.Replace("$PROGDIR$", CRuntimeContext::Instance().GetDirectory(false).c_str());
  CLunexString bodyLimit;
  if (CQNSStore::GetString("CATALOG.SOCKETSERVER.MAX_REQUEST_BODY", bodyLimit) && !bodyLimit.IsEmpty()) {
    char* end = nullptr;
    const long long limit = std::strtoll(bodyLimit.c_str(), &end, 10);
    if (end != nullptr && *end == '\0' && limit >= 0) maxRequestBody = limit;
  }
  ReadTextSetting("CATALOG.SOCKETSERVER.TEMPLATE_FUNCTIONS", templateFunctions);
  ReadBoolSetting("CATALOG.SOCKETSERVER.ENABLE_STATE_INFO", enableStateInfo);
  ReadBoolSetting("CATALOG.SOCKETSERVER.ENABLE_DEBUGGER", enableDebugger);
}

bool CQNServerSettings::ListensOnAllInterfaces() const {
  // Only an explicit "all" opens the server to other machines, in server-only mode too.
  return listenTo.CompareNoCase("all") == 0;
}

bool CQNServerSettings::IsTemplateFunction(const CLunexString& name) const {
  if (name.IsEmpty()) return false;
  size_t start = 0;
  while (start < templateFunctions.size()) {
    const size_t blank = templateFunctions.find_first_of(" \t\r\n", start);
    const size_t end = blank == std::string::npos ? templateFunctions.size() : blank;
    if (end > start && templateFunctions.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

int DefaultMaxConnections(size_t descriptorLimit) {
  const size_t reserve =
      std::max<size_t>(kMinReservedDescriptors, descriptorLimit / kReservedDescriptorShare);
  const size_t room = descriptorLimit > reserve ? descriptorLimit - reserve : 1;
  return static_cast<int>(std::min<size_t>(std::max<size_t>(room, 1), kMaxWatchedConnections));
}

CQNServerSettings& ServerSettings() {
  static CQNServerSettings settings;
  return settings;
}
