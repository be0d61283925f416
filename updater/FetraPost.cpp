// FetraPost.cpp - the HTTP post over one libcurl easy handle per request.
#include "updater/FetraPost.h"

#include "platform/text/AsciiText.h"
#include "updater/CFetraOptions.h"
#include "updater/internal/FetraCurl.h"

#include <curl/curl.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace CXMLHttpRequest {
namespace {

// Sends a text body by HTTP POST and stores the answer in a target file. A settings object gathers
// the request from the options once and is shared by up to two attempts: through the named proxy
// first, then directly. Both run the same routine, which creates a handle, configures it, sends,
// checks the status, converts the answer to UTF-8 and only then opens the target. The flag in the
// shared settings decides whether the direct attempt may follow: it stays set only when the
// proxied one could not even get a handle.
constexpr const char* kProxiedPrefix = "CXMLHttpRequest::DoServerXMLHTTPRequest2 Error:\r\n";
constexpr const char* kPlainPrefix = "CXMLHttpRequest::DoXMLHTTPRequest Error:\r\n";
// The only answer status that is written into the target.
constexpr long kPostAnswerStatus = 200;

// Lets a unique_ptr own the easy handle, so every early return in RunPostRequest frees it. This
// includes a handle supplied by makeHandle: ownership passes to the request.
struct CCurlHandleRelease {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CHeaderListRelease {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl may call this many times for one answer, so it appends. Returning any number other than
// the bytes delivered would make libcurl abort the transfer.
size_t AppendPostAnswer(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The charset parameter of a Content-Type value, lower case without quotes; empty when none.
std::string DeclaredCharset(const char* contentType) {
  if (contentType == nullptr) return std::string();
  std::string type = contentType;
  std::transform(type.begin(), type.end(), type.begin(), ToLowerAscii);
  const size_t at = type.find("charset=");
  if (at == std::string::npos) return std::string();
  // The 8 is the length of "charset=". For example, Text/Plain; Charset="ISO-8859-1"; x=1 is
  // lowered first, cut at the next semicolon or blank, and gives iso-8859-1 once the quotes are
  // gone.
  std::string charset = type.substr(at + 8);
  charset = charset.substr(0, charset.find_first_of("; \t"));
  charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
  return charset;
}

// The answer in UTF-8 when it declares another charset that the system can convert; otherwise,
// and when the bytes do not fit that charset, the bytes as received.
std::string AnswerAsUtf8(const std::string& answer, const char* contentType) {
  const std::string charset = DeclaredCharset(contentType);
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return answer;
  iconv_t converter = iconv_open("UTF-8", charset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return answer;
  std::string input = answer;
  // A UTF-8 character takes at most 4 bytes, hence the factor. A 10-byte answer gets a 56-byte
  // buffer; if 12 bytes are produced, outLeft is 44 and the resize below trims to 12.
  std::string output(answer.size() * 4 + 16, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // A half-converted answer is never returned: an invalid or cut-off sequence, or a full buffer,
  // discards the output and hands back the untouched original, which is why iconv worked on a
  // copy.
  if (result == static_cast<size_t>(-1) || inLeft != 0) return answer;
  output.resize(output.size() - outLeft);
  return output;
}

// One request, proxied or plain; every failure is shown with the request's prefix.
[[nodiscard]] bool RunPostRequest(CRequestSettings& settings, const std::string& target,
                                  const FetraShowFunction& show, int stallSeconds,
                                  const FetraHandleMaker& makeHandle, bool proxied) {
  const std::string prefix = proxied ? kProxiedPrefix : kPlainPrefix;
  int32_t timeoutSeconds = 0;
  // Only the proxied request reads this option. The plain one keeps 0, which skips the timeout
  // block further down.
  if (proxied) (void)settings.options.ReadLong("--req-timeout", timeoutSeconds);

  // Names the operation under way for the error text. The lambda below captures it by reference,
  // so it must be updated before each new group of calls or a failure is reported under the
  // previous one.
  std::string step = "CreateInstance failed";
  std::unique_ptr<CURL, CCurlHandleRelease> curl(makeHandle ? static_cast<CURL*>(makeHandle())
                                                            : curl_easy_init());
  if (!curl) {
    show(prefix + step);
    return false;
  }
  // From here a failure is final: PostRequest sees false and does not repeat the request without
  // the proxy. A missing handle returns above, with the flag still true.
  settings.fallback = false;
  char errorBuffer[CURL_ERROR_SIZE];
  // Setting an option can fail before libcurl has written any text, so the buffer must already be
  // a valid empty string.
  errorBuffer[0] = '\0';
  const auto failed = [&](CURLcode code) {
    show(prefix + "Exception type: _com_error\r\n" + step + "\r\n" + TransferErrorText(code, errorBuffer));
    return false;
  };
  CURLcode code = CURLE_OK;
  if (proxied) {
    // The step text ends up in a shown message, so the proxy's user part is masked here, while the
    // option itself gets the full value.
    step = "setProxy(SXH_PROXY_SET_PROXY, " + MaskProxyText(settings.proxy) + ") failed";
    // The named proxy carries every request: no bypass list, not even one from the environment.
    if ((code = curl_easy_setopt(curl.get(), CURLOPT_PROXY, settings.proxy.c_str())) != CURLE_OK ||
        (code = curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "")) != CURLE_OK) {
      return failed(code);
    }
    if (!settings.proxyUser.empty() || !settings.proxyPassword.empty()) {
      step = "setProxyCredentials failed";
      // Given to the proxy alone: the origin never sees them, and no URL carries them.
      if ((code = curl_easy_setopt(curl.get(), CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str())) !=
              CURLE_OK ||
          (code = curl_easy_setopt(curl.get(), CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str())) !=
              CURLE_OK) {
        return failed(code);
      }
    }
  }

  step = "open  failed";
  CFetraStatusLine statusLine;
  std::string answer;
  if (!SetCommonTransferOptions(curl.get(), stallSeconds, errorBuffer, statusLine))
    return failed(CURLE_FAILED_INIT);
  if ((code = curl_easy_setopt(curl.get(), CURLOPT_URL, settings.url.c_str())) != CURLE_OK ||
      (code = curl_easy_setopt(curl.get(), CURLOPT_POST, 1L)) != CURLE_OK ||
      (code = curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendPostAnswer)) != CURLE_OK ||
      (code = curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer)) != CURLE_OK) {
    return failed(code);
  }

  if (timeoutSeconds >= 1) {
    step = "setTimeouts  failed";
    // The stall limit of every transfer still holds when the request's own limit is longer.
    const long limit = std::min<long>(timeoutSeconds, stallSeconds < 1 ? 1 : stallSeconds);
    // Set after the common options, because the last value given to a libcurl option wins. With a
    // stall limit of 120, a request timeout of 300 gives 120 and one of 30 gives 30. Neither
    // option caps the total length of the transfer.
    if ((code = curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, limit)) != CURLE_OK ||
        (code = curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, limit)) != CURLE_OK) {
      return failed(code);
    }
  }

  step = "send  failed";
  // Without this header libcurl would label a POST body as form data.
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain; charset=UTF-8");
  // No "100 Continue" round: the body follows the request at once.
  if (headers != nullptr) headers = curl_slist_append(headers, "Expect:");
  // libcurl keeps only a pointer to the list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, CHeaderListRelease> headerList(headers);
  if (!headerList) return failed(CURLE_OUT_OF_MEMORY);
  // The body is not copied either: settings.body must stay unchanged until curl_easy_perform
  // returns. The explicit size lets a body containing zero bytes go out whole instead of ending at
  // the first one.
  if ((code = curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get())) != CURLE_OK ||
      (code = curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(settings.body.size()))) != CURLE_OK ||
      (code = curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, settings.body.data())) != CURLE_OK ||
      (code = curl_easy_perform(curl.get())) != CURLE_OK) {
    return failed(code);
  }

  // Other success codes count as failures too: a 204 shows its reason text and leaves the target
  // alone.
  long status = 0;
  // An answer whose status libcurl cannot tell is no answer to write.
  if (curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
      status != kPostAnswerStatus) {
    show(prefix + statusLine.reason);
    return false;
  }
  // The string belongs to the handle: it must not be freed here, and is valid only while the
  // handle lives.
  char* contentType = nullptr;
  // An answer without a type that libcurl can tell is read as one that names none.
  if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &contentType) != CURLE_OK) contentType = nullptr;
  const std::string bytes = AnswerAsUtf8(answer, contentType);

  CFetraPendingFile file(target);
  if (file.Stream() == nullptr) {
    show(prefix + "Can't open file: " + target);
    return false;
  }
  // A short write skips Commit. An empty answer passes, since 0 bytes written equals 0 wanted, and
  // is committed as well.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size() || !file.Commit()) {
    show(prefix + "Can't write file: " + target);
    return false;
  }
  return true;
}

}  // namespace

CRequestSettings::CRequestSettings(const CFetraOptions& fromOptions) : options(fromOptions) {
  url = options.Get("--url");
  proxy = options.Get("--proxy");
  proxyUser = options.Get("--proxy-user");
  // The option takes precedence over the environment, which is consulted only when the option is
  // absent.
  if (options.Has("--proxy-pass")) {
    proxyPassword = options.Get("--proxy-pass");
  } else if (const char* password = std::getenv("FETRA_PROXY_PASS")) {
    proxyPassword = password;
  }
  if (options.Has("--post-data")) body = options.Get("--post-data");
  // Handled after --post-data, so when both are given the file's content replaces the text. Binary
  // mode keeps line ends as they are.
  if (options.Has("--post-file")) {
    // A file that cannot be opened sends an empty body.
    std::ifstream file(options.Get("--post-file"), std::ios::binary);
    body = file ? std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())
                : std::string();
  }
}

bool DoServerXMLHTTPRequest2(CRequestSettings& settings, const std::string& target,
                             const FetraShowFunction& show, int stallSeconds,
                             const FetraHandleMaker& makeHandle) {
  // Must be set before the run, which clears it as soon as it has a handle.
  settings.fallback = true;
  return RunPostRequest(settings, target, show, stallSeconds, makeHandle, true);
}

bool DoXMLHTTPRequest(CRequestSettings& settings, const std::string& target, const FetraShowFunction& show,
                      int stallSeconds, const FetraHandleMaker& makeHandle) {
  settings.fallback = true;
  return RunPostRequest(settings, target, show, stallSeconds, makeHandle, false);
}

std::string MaskProxyText(const std::string& proxy) {
  const size_t scheme = proxy.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t hostEnd = proxy.find_first_of("/?#", hostStart);
  const size_t at = proxy.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at == std::string::npos || at < hostStart) return proxy;
  return proxy.substr(0, hostStart) + "***" + proxy.substr(at);
}

}  // namespace CXMLHttpRequest

bool PostRequest(const CFetraOptions& options, const std::string& target, const FetraShowFunction& show,
                 int stallSeconds, const FetraHandleMaker& makeHandle) {
  CXMLHttpRequest::CRequestSettings settings(options);
  if (!settings.proxy.empty()) {
    if (CXMLHttpRequest::DoServerXMLHTTPRequest2(settings, target, show, stallSeconds, makeHandle))
      return true;
    // Going direct after a proxy refusal or a failed transfer would bypass the configured proxy
    // and could post the body twice.
    if (!settings.fallback) return false;
  }
  return CXMLHttpRequest::DoXMLHTTPRequest(settings, target, show, stallSeconds, makeHandle);
}
