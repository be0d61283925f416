// FetraTransfer.cpp - the download with its progress reports, over one libcurl easy handle.
#include "updater/FetraTransfer.h"

#include "updater/FetraPost.h"
#include "updater/internal/FetraCurl.h"

#include <curl/curl.h>

#include <cstdio>

namespace {

// The result code of a failure with an HTTP status: the status added to this base (404 gives
// 0x80190194), as the download's message shows it.
constexpr uint32_t kHttpStatusResultBase = 0x80190000u;

int ReportDownloadProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow,
                           curl_off_t /*uploadTotal*/, curl_off_t /*uploadNow*/) {
  // libcurl calls this for every piece that arrives and about once a second while nothing moves,
  // so Stop is seen on a stalled server too.
  const auto progress = static_cast<uint64_t>(downloadNow < 0 ? 0 : downloadNow);
  const auto total = static_cast<uint64_t>(downloadTotal < 0 ? 0 : downloadTotal);
  return static_cast<CCallback*>(user)->OnProgress(progress, total, 0, nullptr) == E_ABORT ? 1 : 0;
}

size_t WriteDownloadBytes(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

CFetraDownloadResult FailedDownload(uint32_t code, std::string text) {
  return CFetraDownloadResult{false, code, std::move(text)};
}

}  // namespace

std::string FormatByteSize(uint64_t bytes) {
  char text[64];
  if (bytes < 1024) {
    std::snprintf(text, sizeof(text), "%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
  }
  static constexpr const char* kUnits[] = {"KB", "MB", "GB"};
  size_t unit = 0;
  uint64_t divisor = 1024;
  // A value of 1000 units or more is shown in the next unit ("0.97 MB"), up to GB.
  while (unit + 1 < std::size(kUnits) && bytes / divisor >= 1000) {
    ++unit;
    divisor *= 1024;
  }
  const uint64_t hundredths = bytes / divisor * 100 + bytes % divisor * 100 / divisor;
  const auto whole = static_cast<unsigned long long>(hundredths / 100);
  if (hundredths < 1000) {
    std::snprintf(text, sizeof(text), "%llu.%02llu %s", whole,
                  static_cast<unsigned long long>(hundredths % 100), kUnits[unit]);
  } else if (hundredths < 10000) {
    std::snprintf(text, sizeof(text), "%llu.%llu %s", whole,
                  static_cast<unsigned long long>(hundredths / 10 % 10), kUnits[unit]);
  } else {
    std::snprintf(text, sizeof(text), "%llu %s", whole, kUnits[unit]);
  }
  return text;
}

CCallback::CCallback(const std::atomic<int>& cancel, const IFetraTransfer::ReportFunction& report)
    : m_cancel(cancel), m_report(report) {}

HRESULT CCallback::OnProgress(uint64_t progress, uint64_t total, uint32_t /*statusCode*/,
                              const char* statusText) {
  if (m_cancel.load() != 0) return E_ABORT;
  m_lastStatus = statusText != nullptr ? statusText : "";
  const std::string done = FormatByteSize(progress);
  const std::string line = total != 0 ? "Downloaded " + done + " of " + FormatByteSize(total)
                                      : "Downloaded " + done + " (total size unknown)";
  const int percent =
      total != 0 ? static_cast<int>(static_cast<double>(progress) * 100.0 / static_cast<double>(total)) : 0;
  m_report(&m_lastStatus, &line, percent);
  return S_OK;
}

CCurlTransfer::CCurlTransfer(int stallSeconds) : m_stallSeconds(stallSeconds < 1 ? 1 : stallSeconds) {
  // Made here, on the thread that makes the transfer, before any worker uses a handle.
  m_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

CCurlTransfer::~CCurlTransfer() {
  if (m_curlReady) curl_global_cleanup();
}

CFetraDownloadResult CCurlTransfer::Download(const std::string& source, const std::string& target,
                                             const std::atomic<int>& cancel, const ReportFunction& report) {
  CCallback callback(cancel, report);
  CFetraPendingFile file(target);
  if (file.Stream() == nullptr) {
    return FailedDownload(static_cast<uint32_t>(E_FAIL),
                          "Cannot create a file beside \"" + target + "\": " + file.Error());
  }
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return FailedDownload(static_cast<uint32_t>(E_FAIL), "CreateInstance failed");
  char errorBuffer[CURL_ERROR_SIZE];
  CFetraStatusLine statusLine;
  const bool prepared =
      SetCommonTransferOptions(curl, m_stallSeconds, errorBuffer, statusLine) &&
      curl_easy_setopt(curl, CURLOPT_URL, source.c_str()) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteDownloadBytes) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, file.Stream()) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportDownloadProgress) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &callback) == CURLE_OK;
  const CURLcode code = prepared ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
  long status = 0;
  // Without the answer's status a failure is told by libcurl's own text below.
  if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
  const std::string errorText = TransferErrorText(code, errorBuffer);
  curl_easy_cleanup(curl);

  if (code == CURLE_ABORTED_BY_CALLBACK)
    return FailedDownload(static_cast<uint32_t>(E_ABORT), "Operation aborted.");
  if (code == CURLE_HTTP_RETURNED_ERROR && status >= 400) {
    return FailedDownload(kHttpStatusResultBase + static_cast<uint32_t>(status), statusLine.reason);
  }
  if (code != CURLE_OK) return FailedDownload(static_cast<uint32_t>(E_FAIL), errorText);
  if (!file.Commit()) {
    return FailedDownload(static_cast<uint32_t>(E_FAIL), "Cannot write \"" + target + "\": " + file.Error());
  }
  return CFetraDownloadResult{true, 0, std::string()};
}

bool CCurlTransfer::Post(const CFetraOptions& options, const std::string& target, const ShowFunction& show) {
  return PostRequest(options, target, show, m_stallSeconds);
}
