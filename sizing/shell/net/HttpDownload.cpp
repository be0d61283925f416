// HttpDownload.cpp - the GET of GetHttpFile over libcurl and its trace.
//
// One call is one easy handle. The answer is read by libcurl in one perform; the body goes to a
// pending text first and reaches the caller's text only when the status lets the call go on
// (a 401 or 407 answer's body is dropped). The trace keeps the order of the steps: the request
// is set up, sent, its headers and status written, then the size of the body.
#include "shell/net/HttpDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/diagnostics/CMyTracer.h"
#include "foundation/files/LogFolder.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/framework/CString.h"
#include "platform/text/AsciiText.h"
#include "shell/ShellLimits.h"

namespace {

// Fetches one http or https URL into the caller's text and returns the bytes received or a code
// for the step that failed. The public calls gather the settings, check the scheme and hand over
// to CHttpRequest, which sets up a libcurl handle, performs the request, reads the status and then
// takes the body. During a perform libcurl feeds two callbacks that share the request's
// CHttpTransfer. A 407 leads to one second perform on the same handle with proxy credentials. The
// trace names its steps after WinINet functions, though libcurl does the work.
constexpr const char* kHttpTraceFileName = "LogConnection.txt";
// The rule that opens every entry of the trace.
constexpr int kHttpTraceRuleLength = 109;
constexpr const char* kHttpUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";
constexpr const char* kHttpAcceptHeader =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/msword, application/vnd.ms-powerpoint, */*";
// Each entry is a whole "Name: value" line without a line end, because libcurl adds the line end
// itself.
constexpr const char* kHttpRequestHeaders[] = {
    kHttpAcceptHeader,
    "Accept-Language: de,en",
    "Proxy-Connection: Keep-Alive",
};

struct SHttpStatusText {
  // A long, since that is the type in which libcurl delivers the response code.
  long code;
  const char* text;
};

// Searched from the top by QueryStatusCode. Each text carries its own line break because it is
// traced with a bare "%s". A code without a row is still returned to the caller and traced in
// hexadecimal, for example 429 as 0x1AD.
constexpr SHttpStatusText kHttpStatusTexts[] = {
    {100, "OK to continue with request (HTTP_STATUS_CONTINUE)\n"},
    {101, "server has switched protocols in upgrade header (HTTP_STATUS_SWITCH_PROTOCOLS)\n"},
    {200, "request completed (HTTP_STATUS_OK)\n"},
    {201, "object created, reason = new URI (HTTP_STATUS_CREATED)\n"},
    {202, "async completion (TBS) (HTTP_STATUS_ACCEPTED)\n"},
    {203, "partial completion (HTTP_STATUS_PARTIAL)\n"},
    {204, "no info to return (HTTP_STATUS_NO_CONTENT)\n"},
    {205, "request completed, but clear form (HTTP_STATUS_RESET_CONTENT)\n"},
    {206, "partial GET fulfilled (HTTP_STATUS_PARTIAL_CONTENT)\n"},
    {300, "server couldn't decide what to return (HTTP_STATUS_AMBIGUOUS)\n"},
    {301, "object permanently moved (HTTP_STATUS_MOVED)\n"},
    {302, "object temporarily moved (HTTP_STATUS_REDIRECT)\n"},
    {303, "redirection w/ new access method (HTTP_STATUS_REDIRECT_METHOD)\n"},
    {304, "if-modified-since was not modified (HTTP_STATUS_NOT_MODIFIED)\n"},
    {305, "redirection to proxy, location header specifies proxy to use (HTTP_STATUS_USE_PROXY)\n"},
    {307, "HTTP/1.1: keep same verb (HTTP_STATUS_REDIRECT_KEEP_VERB)\n"},
    {400, "invalid syntax (HTTP_STATUS_BAD_REQUEST)\n"},
    {401, "access denied (HTTP_STATUS_DENIED)\n"},
    {402, "payment required (HTTP_STATUS_PAYMENT_REQ)\n"},
    {403, "request forbidden (HTTP_STATUS_FORBIDDEN)\n"},
    {404, "object not found (HTTP_STATUS_NOT_FOUND)\n"},
    {405, "method is not allowed (HTTP_STATUS_BAD_METHOD)\n"},
    {406, "no response acceptable to client found (HTTP_STATUS_NONE_ACCEPTABLE)\n"},
    {407, "proxy authentication required (HTTP_STATUS_PROXY_AUTH_REQ)\n"},
    {408, "server timed out waiting for request (HTTP_STATUS_REQUEST_TIMEOUT)\n"},
    {409, "user should resubmit with more info (HTTP_STATUS_CONFLICT)\n"},
    {410, "the resource is no longer available (HTTP_STATUS_GONE)\n"},
    {411, "the server refused to accept request w/o a length (HTTP_STATUS_LENGTH_REQUIRED)\n"},
    {412, "precondition given in request failed (HTTP_STATUS_PRECOND_FAILED)\n"},
    {413, "request entity was too large (HTTP_STATUS_REQUEST_TOO_LARGE)\n"},
    {414, "request URI too long (HTTP_STATUS_URI_TOO_LONG)\n"},
    {415, "unsupported media type (HTTP_STATUS_UNSUPPORTED_MEDIA)\n"},
    {500, "internal server error (HTTP_STATUS_SERVER_ERROR)\n"},
    {501, "required request not supported (HTTP_STATUS_NOT_SUPPORTED)\n"},
    {502, "error response received from gateway (HTTP_STATUS_BAD_GATEWAY)\n"},
    {503, "temporarily overloaded (HTTP_STATUS_SERVICE_UNAVAIL)\n"},
    {504, "timed out waiting for gateway (HTTP_STATUS_GATEWAY_TIMEOUT)\n"},
    {505, "HTTP version not supported (HTTP_STATUS_VERSION_NOT_SUP)\n"},
};

// The cast gives the trace's "%lX" the unsigned long it expects; an enum passed through variable
// arguments would not match it.
unsigned long HttpErrorCode(CURLcode code) { return static_cast<unsigned long>(code); }

// call_once makes threads that arrive together wait until the one global init has finished, so
// none uses libcurl half set up.
void InitCurlOnce() {
  static std::once_flag once;
  // A failed init shows as the failure of curl_easy_init, which GetHttpFile reports.
  std::call_once(once, [] { (void)curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A missing key, zero and a negative number all give the fallback. Zero must not get through,
// because libcurl takes a total timeout of 0 as no limit at all.
int StoreSeconds(const char* key, int fallback) {
  int value = 0;
  return CQNSStore::GetInt(key, value) && value >= 1 ? value : fallback;
}

CLunexString StoreText(const char* key) {
  CLunexString value;
  return CQNSStore::GetString(key, value) ? value : CLunexString();
}

// What one perform received. The header block is the last response's (a proxy's CONNECT answer
// and redirects come before it); answered is set once a final header block ended, so a failure
// afterwards is one of reading the body.
struct CHttpTransfer {
  // Borrowed from CHttpRequest, which closes it; the body callback needs it to ask for the
  // Content-Length.
  CURL* handle = nullptr;
  CLunexString headers;
  // Stays 0 until a status line arrives, and 0 counts as interim in HttpHeaderLine.
  long blockStatus = 0;
  bool blockHasLocation = false;
  bool answered = false;
  // The body: chunks of chunkSize bytes, each taken up to its first zero byte.
  bool chunkSizeKnown = false;
  long chunkSize = kHttpMaxChunkSize;
  std::vector<char> chunk;
  CLunexString body;
  // Counts every byte taken, including those after a zero byte that never reach the body, so it
  // can exceed the body's length.
  long long count = 0;

  // Run before each perform, so that a retry starts without the headers and body of the refused
  // first answer. The handle is left alone because both performs use the same one.
  void Reset() {
    headers.clear();
    blockStatus = 0;
    blockHasLocation = false;
    answered = false;
    chunkSizeKnown = false;
    chunkSize = kHttpMaxChunkSize;
    chunk.clear();
    body.clear();
    count = 0;
  }
  void FlushChunk() {
    if (chunk.empty()) return;
    // The chunk has no terminating zero, so the search is bounded by its size. For the five bytes
    // "ab", zero, "cd" the body gains "ab" while the count grows by 5.
    body.append(chunk.data(), strnlen(chunk.data(), chunk.size()));
    count += static_cast<long long>(chunk.size());
    chunk.clear();
  }
};

// libcurl calls this once for each complete header line, including the blank line that ends a
// block. The line is not zero-terminated, hence the explicit length throughout.
size_t HttpHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<CHttpTransfer*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  // A status line opens a new block, so whatever an earlier redirect or interim answer left is
  // thrown away and only the last block remains for the trace.
  if (StartsWithNoCaseAscii(line, "HTTP/")) {
    transfer.headers.clear();
    transfer.blockHasLocation = false;
    const char* blank = static_cast<const char*>(std::memchr(data, ' ', length));
    // The number after the first blank is the status: "HTTP/1.1 200 OK" gives 200. A line without
    // a blank gives 0.
    transfer.blockStatus = blank != nullptr ? std::strtol(blank + 1, nullptr, 10) : 0;
  } else if (StartsWithNoCaseAscii(line, "Location:")) {
    transfer.blockHasLocation = true;
  }
  transfer.headers.append(data, length);
  // The empty line ends the block, either as CR LF (2 bytes) or as a bare LF (1 byte).
  const bool blockEnd = (length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n');
  // An interim answer (1xx) or a redirect that will be followed is not the answer yet.
  const bool interim =
      transfer.blockStatus < 200 || (transfer.blockStatus / 100 == 3 && transfer.blockHasLocation);
  // A 302 with a Location leaves this unset, while a 304 without one sets it. When the redirect
  // limit is exceeded, no final block has been seen, so the call ends as a failure of sending.
  if (blockEnd && !interim) transfer.answered = true;
  // Any other value than the length received would make libcurl abort the transfer.
  return length;
}

// The chunk size from the answer's Content-Length, capped at kHttpMaxChunkSize; false, the size
// left as it is, when the answer has none.
[[nodiscard]] bool AnnouncedChunkSize(CURL* handle, long& chunkSize) {
  // libcurl reports -1 when the size is unknown, so a negative value means no Content-Length,
  // whereas 0 is a real announcement of an empty body.
  curl_off_t contentLength = -1;
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength) != CURLE_OK ||
      contentLength < 0)
    return false;
  chunkSize = contentLength < kHttpMaxChunkSize ? static_cast<long>(contentLength) : kHttpMaxChunkSize;
  return true;
}

// Cuts the stream into chunks of equal size, however libcurl happens to split it. With an
// announced size of 100 and deliveries of 60 and 40 bytes, the first stays in the chunk and the
// second fills and flushes it. A last chunk that isn't full waits for ReadBody.
size_t HttpBodyData(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<CHttpTransfer*>(user);
  const size_t length = size * count;
  // Asked at the first body data of a perform, when the headers have been read and the length is
  // known. The flag keeps the size fixed from then on, as a change in mid-body would move the
  // chunk borders.
  if (!transfer.chunkSizeKnown) {
    transfer.chunkSizeKnown = true;
    // Without a Content-Length the chunk keeps its full size.
    (void)AnnouncedChunkSize(transfer.handle, transfer.chunkSize);
  }
  // A chunk size of 0 reads nothing: the answer announced no body.
  if (transfer.chunkSize == 0) return length;
  const size_t chunkSize = static_cast<size_t>(transfer.chunkSize);
  size_t taken = 0;
  while (taken < length) {
    // Never 0 here: a full chunk is flushed at once, so each round takes at least one byte and the
    // loop ends.
    const size_t room = chunkSize - transfer.chunk.size();
    const size_t part = std::min(room, length - taken);
    transfer.chunk.insert(transfer.chunk.end(), data + taken, data + taken + part);
    taken += part;
    if (transfer.chunk.size() == chunkSize) transfer.FlushChunk();
  }
  return length;
}

// The user and password in the proxy address of the environment, as libcurl picks the variable
// for the URL's scheme; false when it holds none.
[[nodiscard]] bool EnvironmentProxyCredentials(bool secure, CLunexString& user, CLunexString& password) {
  // The upper-case HTTP_PROXY is left out for plain http because libcurl ignores it too: CGI
  // servers fill that name from a request header. The null in its place is skipped by the loop.
  const char* names[] = {secure ? "https_proxy" : "http_proxy", secure ? "HTTPS_PROXY" : nullptr, "all_proxy",
                         "ALL_PROXY"};
  for (const char* name : names) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    // An empty variable counts as unset. The first one with a value decides alone: if it holds no
    // user, the later names are not tried, since libcurl would not use their proxy either.
    if (value == nullptr || value[0] == '\0') continue;
    CURLU* address = curl_url();
    if (address == nullptr) return false;
    bool found = false;
    // Guessing the scheme lets an address such as "proxy:8080" be parsed, a form that is common in
    // these variables.
    if (curl_url_set(address, CURLUPART_URL, value, CURLU_GUESS_SCHEME) == CURLUE_OK) {
      char* part = nullptr;
      // Decoding turns an escape such as "%40" in the user back into "@", the plain form that the
      // proxy options expect.
      if (curl_url_get(address, CURLUPART_USER, &part, CURLU_URLDECODE) == CURLUE_OK) {
        user = part;
        found = true;
        curl_free(part);
        part = nullptr;
        // A user without a password still counts as found; the password then keeps what the caller
        // passed in.
        if (curl_url_get(address, CURLUPART_PASSWORD, &part, CURLU_URLDECODE) == CURLUE_OK) {
          password = part;
          curl_free(part);
        }
      }
    }
    curl_url_cleanup(address);
    return found;
  }
  return false;
}

// One GET of one call: the handle, its header list and the trace.
class CHttpRequest {
public:
  // Tracer and settings are kept as references, so both must outlive the request.
  CHttpRequest(CMyTracer& tracer, const CHttpDownloadSettings& settings)
      : m_tracer(tracer), m_settings(settings) {}
  // Runs on every way out of Run, so the early returns in Open need no cleanup. Either pointer may
  // still be null when the setup stopped early.
  ~CHttpRequest() {
    if (m_headers != nullptr) curl_slist_free_all(m_headers);
    if (m_handle != nullptr) curl_easy_cleanup(m_handle);
  }
  // A copy would free the same handle and list twice, and libcurl would still write to the first
  // object's transfer.
  CHttpRequest(const CHttpRequest&) = delete;
  CHttpRequest& operator=(const CHttpRequest&) = delete;

  int Run(CLunexString& output, const CLunexString& url);

private:
  [[nodiscard]] int Open(const CLunexString& url, const CLunexString& server, const CLunexString& path);
  CURLcode Send();
  long QueryStatusCode(const char* label);
  void LogResponseHeaders();
  // Whether the perform got as far as an answer, of the server or of a proxy that refused the
  // tunnel: a failure before is one of sending.
  bool Answered(CURLcode sent) const {
    long connectStatus = 0;
    return sent == CURLE_OK || m_transfer.answered ||
           (curl_easy_getinfo(m_handle, CURLINFO_HTTP_CONNECTCODE, &connectStatus) == CURLE_OK &&
            connectStatus == 407);
  }
  [[nodiscard]] int RetryWithProxyCredentials(bool secure, CURLcode& sent);
  int ReadBody(CLunexString& output, CURLcode sent, const CLunexString& url);

  CMyTracer& m_tracer;
  const CHttpDownloadSettings& m_settings;
  CURL* m_handle = nullptr;
  curl_slist* m_headers = nullptr;
  CHttpTransfer m_transfer;
};

// Sets the options in three groups, each with its own return code, so the caller learns which step
// failed. Within a group the first error skips the remaining options. No network traffic happens
// here; 0 means ready to send.
int CHttpRequest::Open(const CLunexString& url, const CLunexString& server, const CLunexString& path) {
  InitCurlOnce();
  m_handle = curl_easy_init();
  if (m_handle == nullptr) {
    m_tracer.Trace("Error occured while trying to get a new internet session via InternetOpen(): 0x%lX \n",
                   HttpErrorCode(CURLE_FAILED_INIT));
    return kHttpNoSession;
  }
  m_transfer.handle = m_handle;
  CURLcode code = curl_easy_setopt(m_handle, CURLOPT_USERAGENT, kHttpUserAgent);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
  // With no proxy in the settings the option stays unset, and libcurl then looks at the proxy
  // variables of the environment by itself. RetryWithProxyCredentials relies on the same rule.
  if (code == CURLE_OK && !m_settings.proxy.empty()) {
    code = curl_easy_setopt(m_handle, CURLOPT_PROXY, m_settings.proxy.c_str());
    if (code == CURLE_OK && !m_settings.proxyBypass.empty())
      code = curl_easy_setopt(m_handle, CURLOPT_NOPROXY, m_settings.proxyBypass.c_str());
  }
  if (code != CURLE_OK) {
    m_tracer.Trace("Error occured while trying to get a new internet session via InternetOpen(): 0x%lX \n",
                   HttpErrorCode(code));
    return kHttpNoSession;
  }
  m_tracer.Trace("new internet session via InternetOpen() sucessfully retrieved \n");

  code = curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // The settings are in seconds and libcurl wants milliseconds: 5 becomes 5000. The second limit
  // covers the whole transfer, connecting included, and starts anew with each perform.
  if (code == CURLE_OK)
    code = curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, 1000L * m_settings.connectTimeoutSeconds);
  if (code == CURLE_OK)
    code = curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, 1000L * m_settings.timeoutSeconds);
  if (code != CURLE_OK) {
    m_tracer.Trace(
        "Error occured while trying to get a internet connection to the server %s via InternetConnect(): "
        "0x%lX \n",
        server.c_str(), HttpErrorCode(code));
    return kHttpNoConnection;
  }
  m_tracer.Trace("connection to the server %s via InternetConnect() successfully retrieved\n",
                 server.c_str());

  code = curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
  // A redirect to any other scheme makes the perform fail instead of being followed.
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A tunnel's CONNECT answer is not the answer to the request.
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &HttpHeaderLine);
  // libcurl keeps this address, and the one for the body below, until the handle is closed;
  // m_transfer must not move in the meantime.
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &m_transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &HttpBodyData);
  if (code == CURLE_OK) code = curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &m_transfer);
  if (code != CURLE_OK) {
    m_tracer.Trace(
        "Error occured while trying to open a HTTP request via 'GET' to the path %s via HttpOpenRequest(): "
        "0x%lX \n",
        path.c_str(), HttpErrorCode(code));
    return kHttpNoRequest;
  }
  m_tracer.Trace("HTTP request via 'GET' to the path %s via HttpOpenRequest() successfully retrieved\n",
                 path.c_str());

  for (const char* header : kHttpRequestHeaders) {
    // A failed append returns null and leaves the old list intact, so the member is replaced only
    // on success; assigning the result directly would lose the list. A header that can't be added
    // is traced and left out, and the request goes on.
    curl_slist* extended = curl_slist_append(m_headers, header);
    if (extended == nullptr) {
      m_tracer.Trace("Error occured while trying to add custom header '%s' to HTTP request: 0x%lX \n", header,
                     HttpErrorCode(CURLE_OUT_OF_MEMORY));
      continue;
    }
    m_headers = extended;
  }
  // libcurl stores only the pointer to the list, which is why the list is freed in the destructor
  // and not here.
  if (curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers) != CURLE_OK) {
    m_tracer.Trace("Error occured while trying to add custom header '%s' to HTTP request: 0x%lX \n",
                   kHttpRequestHeaders[0], HttpErrorCode(CURLE_BAD_FUNCTION_ARGUMENT));
  }
  return 0;
}

// The reset has to come first, as the callbacks add to the transfer as soon as the perform starts.
CURLcode CHttpRequest::Send() {
  m_transfer.Reset();
  return curl_easy_perform(m_handle);
}

// Returns the status and traces its meaning, or 0 when there is none. Run and the retry test only
// for 401 and 407, so a 0 lets them go on to the body.
long CHttpRequest::QueryStatusCode(const char* label) {
  long status = 0;
  const CURLcode code = curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
  // A proxy that refused the tunnel answered the CONNECT, not the request.
  long connectStatus = 0;
  if (status == 0 && curl_easy_getinfo(m_handle, CURLINFO_HTTP_CONNECTCODE, &connectStatus) == CURLE_OK)
    status = connectStatus;
  if (code != CURLE_OK || status == 0) {
    m_tracer.Trace("Error occured while retrieving state of request via HttpQueryInfo: 0x%lX\n",
                   HttpErrorCode(code));
    return 0;
  }
  if (label != nullptr && label[0] != '\0') m_tracer.Trace("%s", label);
  for (const SHttpStatusText& row : kHttpStatusTexts) {
    if (row.code == status) {
      m_tracer.Trace("%s", row.text);
      return status;
    }
  }
  m_tracer.Trace("unknown HTTP response state: 0x%lX\n", static_cast<unsigned long>(status));
  return status;
}

void CHttpRequest::LogResponseHeaders() {
  if (m_transfer.headers.empty()) {
    m_tracer.Trace("   no http headers found for response\n");
    return;
  }
  m_tracer.Trace("--> http headers for response:\n\n");
  m_tracer.Trace("%s", m_transfer.headers.c_str());
}

// Takes the credentials from the settings or else from the environment, sets them and sends once
// more. The result goes back through sent, so that ReadBody judges the second perform and not the
// first. Returns 0 to go on; a second 407 is final and there is no third try.
int CHttpRequest::RetryWithProxyCredentials(bool secure, CURLcode& sent) {
  CLunexString user = m_settings.proxyUser;
  CLunexString password = m_settings.proxyPassword;
  // A password without a user is dropped, or it could end up paired with a user from the
  // environment.
  if (user.empty()) password.clear();
  // The environment's user belongs to the environment's proxy, not to one of the settings.
  const bool known =
      !user.empty() || (m_settings.proxy.empty() && EnvironmentProxyCredentials(secure, user, password));
  if (known) {
    // The name stays out of the trace like the password: both are the user's secrets.
    m_tracer.Trace(
        "   InternetQueryOption with parameter INTERNET_OPTION_PROXY_USERNAME from current network "
        "connection "
        "succeeded, user: %s\n",
        "(not written)");
  } else {
    m_tracer.Trace(
        "   InternetQueryOption with parameter INTERNET_OPTION_PROXY_USERNAME from current network "
        "connection "
        "failed, Error: 0x%lX\n",
        HttpErrorCode(CURLE_LOGIN_DENIED));
    m_tracer.Trace(
        "   InternetQueryOption with parameter INTERNET_OPTION_PROXY_PASSWORD from current network "
        "connection "
        "failed, Error: 0x%lX\n",
        HttpErrorCode(CURLE_LOGIN_DENIED));
  }
  // Set even when nothing was found: the request then goes out again with empty credentials, and
  // the proxy's answer decides the result.
  CURLcode code = curl_easy_setopt(m_handle, CURLOPT_PROXYUSERNAME, user.c_str());
  if (code != CURLE_OK) {
    m_tracer.Trace(
        "   InternetSetOption with parameter INTERNET_OPTION_PROXY_USERNAME to current http request failed, "
        "Error: "
        "0x%lX\n",
        HttpErrorCode(code));
  }
  code = curl_easy_setopt(m_handle, CURLOPT_PROXYPASSWORD, password.c_str());
  if (code != CURLE_OK) {
    m_tracer.Trace(
        "   InternetSetOption with parameter INTERNET_OPTION_PROXY_PASSWORD to current http request failed, "
        "Error: "
        "0x%lX\n",
        HttpErrorCode(code));
  }
  sent = Send();
  // The same test as after the first send, since the new attempt can also fail before any answer
  // arrives.
  if (!Answered(sent)) {
    m_tracer.Trace(
        "Error occured while trying to resend the HTTP request with authentication via HttpSendRequest(): "
        "0x%lX \n",
        HttpErrorCode(sent));
    return kHttpSendFailed;
  }
  m_tracer.Trace(
      "HTTP request successfully resend with authentication through windows session' user name and "
      "password\n");
  const long status = QueryStatusCode("   server response: ");
  // Once the proxy lets the request through, the server itself may still refuse it, so both codes
  // are tested again.
  if (status == 401) return kHttpAccessDenied;
  if (status == 407) return kHttpProxyAuthenticationFailed;
  return 0;
}

// The body has already been received during the perform; what is left is to flush the rest, hand
// the text over and choose the return value.
int CHttpRequest::ReadBody(CLunexString& output, CURLcode sent, const CLunexString& url) {
  long chunkSize = kHttpMaxChunkSize;
  // This size serves only the trace; the body callback worked out its own while receiving.
  if (AnnouncedChunkSize(m_handle, chunkSize)) {
    m_tracer.Trace("   HttpQueryInfo signals a file size of %li bytes\n", chunkSize);
  } else {
    m_tracer.Trace(
        "   HttpQueryInfo with parameter HTTP_QUERY_CONTENT_LENGTH failed, Error: 0x%lX - recovering by "
        "using a "
        "standard maximum chunk size of 1MB\n",
        HttpErrorCode(CURLE_OK));
  }
  // Must come before the body is handed over, otherwise the bytes of a last chunk that isn't full
  // would be missing from both the text and the count.
  m_transfer.FlushChunk();
  // Appended, so text already in the output stays. This happens before the error test: after a
  // broken transfer the caller has the part that arrived, together with kHttpReadFailed.
  output += m_transfer.body;
  if (sent != CURLE_OK) {
    m_tracer.Trace("Could not get the file via http: Error: 0x%lX\n", HttpErrorCode(sent));
    return kHttpReadFailed;
  }
  // The count is wider than the return type and is capped: 3000000000 bytes are reported as
  // 2147483647.
  const int count = m_transfer.count > INT32_MAX ? INT32_MAX : static_cast<int>(m_transfer.count);
  m_tracer.Trace("file (loaded size %i bytes) from URL %s successfully retrieved via http\n", count,
                 url.c_str());
  return count;
}

// The order matters: the status exists only after a perform, and the body is released only after
// the status has been judged. Every step that fails returns its own code at once.
int CHttpRequest::Run(CLunexString& output, const CLunexString& url) {
  CLunexString server;
  CLunexString path;
  // Server and path are split off for the trace alone; libcurl gets the whole URL.
  SplitUrl(url, server, path);
  m_tracer.Trace("URL: %s, \nServer: %s, Path: %s\n", url.c_str(), server.c_str(), path.c_str());
  m_tracer.Trace("\n");
  if (const int opened = Open(url, server, path); opened < 0) return opened;

  CURLcode sent = Send();
  if (!Answered(sent)) {
    m_tracer.Trace("Error occured while trying to send the HTTP request via HttpSendRequest(): 0x%lX \n",
                   HttpErrorCode(sent));
    return kHttpSendFailed;
  }
  m_tracer.Trace("HTTP request successfully sent\n");
  LogResponseHeaders();
  const long status = QueryStatusCode("   server response: ");
  if (status == 401) return kHttpAccessDenied;
  if (status == 407) {
    // The scheme selects which environment variable may supply the credentials. A successful retry
    // falls through to the body of the second answer.
    if (const int retried = RetryWithProxyCredentials(url.starts_with("https://"), sent); retried < 0)
      return retried;
  }
  // Every status other than 401 and 407 arrives here, so the body of a 404 page is delivered like
  // that of a 200.
  return ReadBody(output, sent, url);
}

// The trace's folder: the working folder, else the per-user state folder.
CLunexString HttpTracePath() {
  bool moved = false;
  // The folder must come back with its trailing slash, as the file name is joined to it directly.
  const std::string folder = ChooseLogFolder("./", kHttpTraceFileName, moved);
  if (moved) {
    QNLogTrace::GetInstance().Printf("GetHttpFile: ./%s is not writable, the trace goes to %s%s\n",
                                     kHttpTraceFileName, folder.c_str(), kHttpTraceFileName);
  }
  return CLunexString(folder + kHttpTraceFileName);
}

}  // namespace

CHttpDownloadSettings ReadHttpDownloadSettings() {
  CHttpDownloadSettings settings;
  // The struct's own default is passed in as the fallback, so it survives a missing or unusable
  // store value.
  settings.connectTimeoutSeconds =
      StoreSeconds("CATALOG.HTTP.CONNECT_TIMEOUT_SEC", settings.connectTimeoutSeconds);
  settings.timeoutSeconds = StoreSeconds("CATALOG.HTTP.TIMEOUT_SEC", settings.timeoutSeconds);
  settings.proxy = StoreText("CATALOG.HTTP.PROXY");
  settings.proxyBypass = StoreText("CATALOG.HTTP.PROXY_BYPASS");
  settings.proxyUser = StoreText("CATALOG.HTTP.PROXY_USER");
  settings.proxyPassword = StoreText("CATALOG.HTTP.PROXY_PASSWORD");
  return settings;
}

// Reads the store on every call, so a changed setting takes effect with the next download.
int GetHttpFile(CLunexString& output, const CLunexString& url) {
  return GetHttpFile(output, url, ReadHttpDownloadSettings());
}

int GetHttpFile(CLunexString& output, const CLunexString& url, const CHttpDownloadSettings& settings) {
  CMyTracer tracer(CString(HttpTracePath().c_str()));
  tracer.Trace("\n%s\n", std::string(kHttpTraceRuleLength, '-').c_str());
  tracer.Write();
  tracer.Trace(" starting to get html file via WinINet\n\n");
  // Tested before a request object exists, so a refused URL costs no libcurl handle and leaves the
  // output untouched.
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    tracer.Trace(
        "Error: not a valid http adress - URL is empty or doesn't start with http:// or https:// \n");
    return kHttpNotAnHttpUrl;
  }
  CHttpRequest request(tracer, settings);
  return request.Run(output, url);
}

void SplitUrl(const CLunexString& url, CLunexString& server, CLunexString& path) {
  server.clear();
  path.clear();
  if (url.size() < 9) return;
  const size_t schemeLength = url.starts_with("https://") ? 8 : 7;
  const size_t slash = url.find('/', schemeLength);
  if (slash == std::string::npos) {
    server = url.substr(schemeLength);
    return;
  }
  server = url.substr(schemeLength, slash - schemeLength);
  path = url.substr(slash);
}

// Everything but letters, digits and "-", ".", "_", "~" becomes an escape: "a b&c" turns into
// "a%20b%26c". It is meant for a single value, as a whole URL would lose its separators. If
// libcurl fails, the result is empty.
CLunexString PercentEncodeQueryValue(const CLunexString& text) {
  InitCurlOnce();
  char* encoded = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (encoded == nullptr) return {};
  // Copied first, because the buffer belongs to libcurl and has to go back through curl_free.
  CLunexString result(encoded);
  curl_free(encoded);
  return result;
}
