// SocketBuiltins.cpp - scripts talk to TCP servers, probe local ports and look hosts up.
//
// Socket handles are the system's socket numbers, handed to scripts as integers; nothing keeps a
// table of them. A socket stays open until socketclose or a failing socketsend closes it, so a
// script that loses a number leaks its socket until the program ends. Failures show only in the
// results (-1, empty text) and the process-log lines given with each body; no script error is
// raised. Sends are single calls: a partial send is a failure.
#include "script/builtins/SocketBuiltins.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/FormDecoding.h"
#include "foundation/web/WebUtils.h"
#include "platform/net/TcpClient.h"
#include "platform/net/TcpServer.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// How long socketreceive sleeps before it looks when the script names no wait.
constexpr int kSocketDefaultReceiveWaitMs = 10;
constexpr int kSocketHighestProbedPort = 65535;

void SocketLog(const char* message) {
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: " << message << "\n";
}

// A time-out in seconds with fractions: the floor of the value, and the rest in microseconds,
// truncated.
int SocketWaitReadable(int socket, double timeoutSeconds) {
  const double seconds = std::floor(timeoutSeconds);
  const auto microseconds = static_cast<int64_t>((timeoutSeconds - seconds) * 1000000.0);
  return WaitSocketReadableFor(socket, static_cast<int64_t>(seconds), microseconds);
}

// Sends the data in one call and waits for an answer to arrive; a time-out counts as success.
// On failure the socket is closed and the result is -1, after the log line of the step that
// failed.
int SocketSendAndWait(int socket, const CLunexString& data, double timeoutSeconds, const char* sendError) {
  if (SendToSocket(socket, data.data(), data.size()) != static_cast<long>(data.size())) {
    SocketLog(sendError);
    (void)CloseSocket(socket);
    return -1;
  }
  if (SocketWaitReadable(socket, timeoutSeconds) < 0) {
    SocketLog("socketrequest: select error!]");
    (void)CloseSocket(socket);
    return -1;
  }
  return socket;
}

// socketrequest(address, port, data, time-out): the open socket or -1.
void SocketRequest(QNBExecContext& context, TreeNode& call) {
  const CLunexString address = ArgText(context, call, 1);
  const int port = ArgInt(context, call, 2);
  const CLunexString data = ArgText(context, call, 3);
  const double timeout = ArgNumber(context, call, 4);
  bool createFailed = false;
  const int socket = ConnectTcpIPv4(address, port, createFailed);
  if (socket == kInvalidSocket) {
    SocketLog(createFailed ? "socketrequest: create socket error!]" : "socketrequest connect error!]");
    return call.SetValue(OBVal(-1));
  }
  call.SetValue(OBVal(SocketSendAndWait(socket, data, timeout, "socketrequest: send error!]")));
}

// socketsend(socket, data, time-out): the socket or -1 (then closed).
void SocketSend(QNBExecContext& context, TreeNode& call) {
  const int socket = ArgInt(context, call, 1);
  const CLunexString data = ArgText(context, call, 2);
  const double timeout = ArgNumber(context, call, 3);
  call.SetValue(OBVal(SocketSendAndWait(socket, data, timeout, "socketsend: send error!]")));
}

// socketselect(socket, time-out): 1 data waiting, 0 time-out, -1 error.
void SocketSelect(QNBExecContext& context, TreeNode& call) {
  const int socket = ArgInt(context, call, 1);
  const double timeout = ArgNumber(context, call, 2);
  call.SetValue(OBVal(socket == 0 || socket == -1 ? -1 : SocketWaitReadable(socket, timeout)));
}

// socketreceive(socket[, wait in ms]): what has arrived, up to its first NUL byte. It never
// waits for more than has already arrived; a failed receive gives empty text and leaves the
// socket open.
void SocketReceive(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return;
  const int socket = ArgInt(context, call, 1);
  const int waitMs = count >= 2 ? ArgInt(context, call, 2) : kSocketDefaultReceiveWaitMs;
  if (waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  CLunexString text;
  const long waiting = SocketBytesWaiting(socket);
  if (waiting > 0) {
    std::string buffer(static_cast<size_t>(waiting), '\0');
    const long received = ReceiveFromSocket(socket, buffer.data(), buffer.size());
    if (received > 0) {
      buffer.resize(static_cast<size_t>(received));
      text.assign(buffer.c_str());
    }
  }
  call.SetValue(OBVal(text));
}

void SocketClose(QNBExecContext& context, TreeNode& call) { (void)CloseSocket(ArgInt(context, call, 1)); }

// checksocketport(port): whether the port itself was free on 127.0.0.1. A port that is taken
// sends the probe on to the next ports, as the search for a free one does, but only the first
// answer counts. Port 0 and ports from 65535 up count as free without a probe.
void SocketCheckPort(QNBExecContext& context, TreeNode& call) {
  const int port = ArgInt(context, call, 1);
  if (port == 0 || port >= kSocketHighestProbedPort) return call.SetValue(OBVal(true));
  int probed = port;
  const bool free = FindFreeLocalPort(probed) && probed == port;
  if (!free && port > 0) (void)CheckLocalPort(port + 1);
  call.SetValue(OBVal(free));
}

void SocketGetIpFromName(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  std::string address;
  if (!name.empty() && LookupHostIPv4(name, address) == EHostLookup::NotFound) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: getipfromname: host not found ('" << name << "')]\n";
  }
  call.SetValue(OBVal(CLunexString(address)));
}

void SocketGetNameFromIp(QNBExecContext& context, TreeNode& call) {
  const CLunexString address = ArgText(context, call, 1);
  std::string name;
  if (!address.empty()) {
    const int error = LookupIPv4HostName(address, name);
    if (error != 0) QNLogTrace::GetInstance().GetStream() << "getnamefromip: error#: " << error << "\n";
  }
  call.SetValue(OBVal(CLunexString(name)));
}

// A "%" without two hexadecimal digits after it stays as it is.
void SocketUrlDecode(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(UrlDecode(ArgText(context, call, 1), true, true)));
}

constexpr SBuiltinRow kSocketBuiltins[] = {
    {"socketrequest", true, 4, true, SocketRequest},
    {"socketsend", true, 3, true, SocketSend},
    {"socketselect", true, 2, true, SocketSelect},
    {"socketreceive", true, -1, true, SocketReceive},
    {"socketclose", false, 1, true, SocketClose},
    {"checksocketport", true, 1, true, SocketCheckPort},
    {"getipfromname", true, 1, true, SocketGetIpFromName},
    {"getnamefromip", true, 1, true, SocketGetNameFromIp},
    {"urldecode", true, 1, true, SocketUrlDecode},
};

const CBuiltinTable g_socketBuiltins(kSocketBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkSocketBuiltins() {
  return static_cast<int>(g_socketBuiltins.Size());
}

}  // namespace QNB
