// HttpClient.cpp - the loopback HTTP/1.1 client over a plain socket.
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/net/TcpServer.h"

namespace {

using CHttpClientClock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, rounded down and never below 0. The clamp matters because
// poll takes a negative time-out as "wait without limit", while 0 only looks: 1.7 ms left gives 1,
// a deadline already passed gives 0.
int MillisecondsLeft(CHttpClientClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CHttpClientClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The value of "Content-Length" in the header block, -1 when there is none.
long long HttpClientContentLength(const std::string& header) {
  // Starting at the first CR LF skips the status line, and each comparison then begins right after
  // a line end. A longer name that merely ends in "content-length:" therefore does not match.
  size_t lineStart = header.find("\r\n");
  while (lineStart != std::string::npos) {
    lineStart += 2;
    static constexpr char kName[] = "content-length:";
    // sizeof counts the terminating zero, so minus 1 compares 15 characters, in either case, and
    // then steps past them to the value. strtoll skips the blanks in front of the number.
    if (strncasecmp(header.c_str() + lineStart, kName, sizeof(kName) - 1) == 0)
      return std::strtoll(header.c_str() + lineStart + sizeof(kName) - 1, nullptr, 10);
    lineStart = header.find("\r\n", lineStart);
  }
  return -1;
}

}  // namespace

bool SendLocalHttpRequest(int port, const std::string& method, const std::string& target,
                          const std::string& body, int timeoutMs, CHttpClientAnswer& answer,
                          const std::string& extraHeaders) {
  // Cleared before the first return, so a reused answer shows status 0 and empty texts after an
  // early failure.
  answer = CHttpClientAnswer();
  if (port <= 0 || port > 65535) return false;
  // One deadline serves the send and receive loops: each wait gets only what earlier steps left,
  // so many small waits cannot add up to more than timeoutMs.
  const auto deadline = CHttpClientClock::now() + std::chrono::milliseconds(timeoutMs);
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(client);
    return false;
  }
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n" + extraHeaders;
  if (method == "POST") {
    request +=
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n";
  }
  request += "\r\n";
  if (method == "POST") request += body;
  bool ok = true;
  // A send may take only part of the request, so sent marks where the next one starts. A failed
  // wait or send clears ok, which also keeps the receive loop from starting.
  for (size_t sent = 0; ok && sent < request.size();) {
    ok = WaitSocketWritable(client, MillisecondsLeft(deadline));
    const long count = ok ? SendToSocket(client, request.data() + sent, request.size() - sent) : -1;
    ok = count > 0;
    if (ok) sent += static_cast<size_t>(count);
  }
  std::string received;
  long long wanted = -1;  // total bytes of header and body once the header is known
  size_t headerEnd = std::string::npos;
  // While wanted is -1 the loop runs until the server closes; once a length is known, it ends as
  // soon as that many bytes are there.
  while (ok && (wanted < 0 || received.size() < static_cast<unsigned long long>(wanted))) {
    char buffer[8192];
    if (!WaitSocketReadable(client, MillisecondsLeft(deadline))) {
      ok = false;
      break;
    }
    const long count = ReceiveFromSocket(client, buffer, sizeof(buffer));
    if (count <= 0) break;  // closed: the answer ends here
    received.append(buffer, static_cast<size_t>(count));
    // The search covers everything received so far, so an empty line split between two receives is
    // still found. Once found, it is not looked for again.
    if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
      const long long length = HttpClientContentLength(received.substr(0, headerEnd + 2));
      // With the header ending at 100 and a length of 50, wanted is 100 + 4 + 50 = 154, the 4
      // being the CR LF CR LF.
      if (length >= 0) wanted = static_cast<long long>(headerEnd) + 4 + length;
    }
  }
  close(client);
  if (headerEnd == std::string::npos) {
    answer.header = received;
    return false;
  }
  answer.header = received.substr(0, headerEnd + 2);
  answer.body = received.substr(headerEnd + 4);
  // Bytes beyond the announced length belong to no answer of this request.
  if (wanted >= 0 && received.size() > static_cast<unsigned long long>(wanted))
    answer.body.resize(static_cast<size_t>(wanted) - headerEnd - 4);
  if (answer.header.compare(0, 5, "HTTP/") != 0) return false;
  const size_t blank = answer.header.find(' ');
  // For "HTTP/1.1 200 OK" the number after the first blank is 200; atoi stops at the next blank
  // and gives 0 for a text without digits, which counts as failure below.
  if (blank != std::string::npos) answer.status = std::atoi(answer.header.c_str() + blank + 1);
  return ok && answer.status > 0;
}
