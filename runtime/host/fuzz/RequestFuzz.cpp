// RequestFuzz.cpp - libFuzzer target for request reading, request set-up and multipart rewriting.
//
// The input is what a client sends on one connection. The first byte chooses how it is cut into
// receive steps (1 to 256 bytes each), so header ends, bodies and pipelined requests fall across
// step boundaries. Every request that becomes complete is classified, its header map written as
// JSON and answered with an error page, which is then dropped so the next buffered request is
// parsed. The same bytes also go through the multipart rewriting with a boundary line in front.
// Checked: nothing reads outside its buffers (the sanitizers watch), a request is complete only
// with a request line, and the rewritten body is never shorter than the body it replaces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/server/QNMultipartRewrite.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocket.h"
#include "platform/net/TcpServer.h"

namespace {

constexpr size_t kRequestFuzzMaxInput = 64 * 1024;

void ServeCompleteRequests(QNSocket& connection, bool complete) {
  // A request answered with an error page leaves the rest of the input for the next one.
  for (int guard = 0; complete && guard < 1000; ++guard) {
    QNSocketRequest& request = connection.Request();
    if (request.GetRequestLine().IsEmpty() && request.Classify() != EQNRequestClass::ProtocolError)
      std::abort();
    // The calls are run for the faults the sanitizers find; their answers are not checked.
    (void)request.Classify();
    (void)request.HeaderJson();
    request.SendErrorPage(404);
    request.AbandonAnswer();
    complete = connection.ParseBufferedInput();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (size > kRequestFuzzMaxInput) size = kRequestFuzzMaxInput;
  static const bool configured = [] {
    ServerSettings().maxRequestBody = 4096;
    return true;
  }();
  // Only run once; the value says nothing.
  (void)configured;
  const size_t step = static_cast<size_t>(data[0]) + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;

  QNSocket connection(kInvalidSocket, "127.0.0.1:1");
  for (size_t offset = 0; offset < length; offset += step) {
    const size_t piece = length - offset < step ? length - offset : step;
    ServeCompleteRequests(connection, connection.TakeInput(bytes + offset, piece));
  }

  const std::string body = "--B\r\n" + std::string(bytes, length);
  std::string rewritten;
  if (RewriteMultipartBody(body, rewritten) && rewritten.size() < body.size()) std::abort();
  return 0;
}
