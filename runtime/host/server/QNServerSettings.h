// QNServerSettings.h - the process-wide settings of the embedded HTTP server.
//
// QNSocketServer::Start reads them from the value store ("CATALOG." keys); a key that is absent
// or out of range keeps the current value. They are read before any worker or connection exists
// and only read afterwards, so the threads share them without a lock.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "host/server/ServerLimits.h"

struct CQNServerSettings {
  bool serverOnlyMode = false;  // "CATALOG.AUTOSTARTINTERNETSERVER"
  bool cdSocketMode = false;    // "CATALOG.CDSOCKETMODE"
  bool forcePort = false;       // "CATALOG.FORCEPORT"
  CLunexString listenTo;        // "CATALOG.SOCKETSERVER.LISTEN_TO"
  bool gzipEncoding = true;
  bool logFileRequests = false;
  bool accessLogEnabled = false;  // "CATALOG.LOGGING.ENABLE_DEF"
  CLunexString accessLogFile;     // "CATALOG.LOGGING.FILE_DEF"
  bool directCleanup = true;
  bool directSend = true;
  // "CATALOG.SOCKETSERVER.CLEANUP_TIMER": seconds between the clean-ups the accept loop posts,
  // at most kMaxCleanUpTimerSeconds.
  int cleanupTimer = kMaxCleanUpTimerSeconds;
  int bandwidthLimit = 0;
  int tcpBlockSize = 7460;
  int maxSendBufferSize = 4194304;
  bool nonBlocking = false;
  int socketTimeout = kDefaultSocketTimeoutSeconds;
  // "CATALOG.SOCKETSERVER.HEADER_TIMEOUT": seconds from a request's first byte until its head must
  // be complete (408 otherwise); 0 switches the deadline off.
  int headerTimeout = kDefaultHeaderTimeoutSeconds;
  // "CATALOG.SOCKETSERVER.MAX_CONNECTIONS": connections held open at once; 0 takes the default,
  // derived from the process's descriptor limit at start (DefaultMaxConnections). Past the cap
  // the connection that has waited longest for a request is closed to make room.
  int maxConnections = 0;
  int threads = 0;
  CLunexString requestHandler = "HANDLE_REQUEST";
  int64_t maxRequestBody = kDefaultMaxRequestBody;
  CLunexString templateFunctions;  // blank-separated names a template call may run
  bool enableStateInfo = false;    // the state report, only from loopback
  bool enableDebugger = false;     // debugger requests, only from loopback

  // Reads every key from the root value store, in the order of the table above.
  void ReadFromStore();
  // Whether the server listens on every interface rather than on 127.0.0.1 alone.
  bool ListensOnAllInterfaces() const;
  // Whether the name is one of the blank-separated template functions.
  bool IsTemplateFunction(const CLunexString& name) const;
};

// The connection cap for a descriptor limit: room for pages, databases, logs and the pools is kept
// beside the connections (kReservedDescriptorShare, kMinReservedDescriptors), and at most
// kMaxWatchedConnections are watched.
int DefaultMaxConnections(size_t descriptorLimit);

// The process's settings.
CQNServerSettings& ServerSettings();
