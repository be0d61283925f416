// FetraPost.h - the HTTP post: the body of "--post-data" or "--post-file" to "--url", the answer
// into the target file.
//
// With "--proxy" the request goes through that proxy, with its credentials when a user or a
// password is given ("--proxy-pass", else the environment variable FETRA_PROXY_PASS, which keeps
// the password out of the process list) and, with "--req-timeout" of 1 or more, a connect limit
// and a stall limit of that many seconds. Without it the plain request runs, through the
// proxy the environment names if any. The body is sent as its bytes, whole. Only an answer of
// status 200 is written, as its bytes (an answer in another declared charset converted to UTF-8),
// and it replaces the target only once written whole. Every failure is shown through the show
// function, prefix first; no message holds the proxy password, and a proxy text shows no user
// information.
#pragma once

#include <functional>
#include <string>

class CFetraOptions;

// Shows one message under the dialog's message rule.
using FetraShowFunction = std::function<void(const std::string& text)>;
// Makes the libcurl easy handle of one request (a CURL*; null when none can be made). Empty: the
// library's own.
using FetraHandleMaker = std::function<void*()>;

namespace CXMLHttpRequest {

// What one post needs, taken from the option map.
struct CRequestSettings {
  // True until a request handle was made: only then may the plain request follow a proxied one.
  bool fallback = true;
  const CFetraOptions& options;
  std::string url;
  std::string proxy;
  std::string proxyUser;
  std::string proxyPassword;
  std::string body;

  explicit CRequestSettings(const CFetraOptions& fromOptions);
};

// The post through the proxy; true when the answer was written.
[[nodiscard]] bool DoServerXMLHTTPRequest2(CRequestSettings& settings, const std::string& target,
                                           const FetraShowFunction& show, int stallSeconds,
                                           const FetraHandleMaker& makeHandle = nullptr);
// The plain post; true when the answer was written.
[[nodiscard]] bool DoXMLHTTPRequest(CRequestSettings& settings, const std::string& target,
                                    const FetraShowFunction& show, int stallSeconds,
                                    const FetraHandleMaker& makeHandle = nullptr);

// The proxy text with any user information before "@" shown as "***".
std::string MaskProxyText(const std::string& proxy);

}  // namespace CXMLHttpRequest

// The whole post: through the proxy when one is named (the plain request follows only when no
// handle could be made), else the plain request. True when the answer was written.
[[nodiscard]] bool PostRequest(const CFetraOptions& options, const std::string& target,
                               const FetraShowFunction& show, int stallSeconds,
                               const FetraHandleMaker& makeHandle = nullptr);
