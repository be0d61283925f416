// HttpClient.h - a small HTTP/1.1 client for requests to the program's own server on 127.0.0.1.
//
// The runtime sends itself internal requests (a session that timed out, say) through its own web
// server, so they pass the same lock and the same executors as a browser's. Only the loopback
// address is ever contacted, the answer is read up to the end of its body so that the server sees
// a client that waits for it, and every wait is bounded by the time-out.
#pragma once

#include <string>

struct CHttpClientAnswer {
  int status = 0;      // the status code of the answer's first line
  std::string header;  // status line and header lines, up to the empty line
  std::string body;
};

// Sends one request ("GET" or "POST" with the body as "application/x-www-form-urlencoded") to
// 127.0.0.1 at the port with the target (path and query, as it stands), "Connection: close",
// and reads the answer: by its Content-Length when it has one, else until the server closes.
// False when the connection, the send or the answer's status line fails or the whole exchange
// takes longer than timeoutMs; what arrived is then in answer. extraHeaders are further header
// lines, each ended by CR LF (a cookie, say).
[[nodiscard]] bool SendLocalHttpRequest(int port, const std::string& method, const std::string& target,
                                        const std::string& body, int timeoutMs, CHttpClientAnswer& answer,
                                        const std::string& extraHeaders = std::string());
