// FetraTransfer.h - the download and the HTTP post as the step chain calls them.
//
// The download runs on the download worker, reports through its report function (which posts to
// the dialog) and stops when the cancel flag is set; the post runs on the loop's thread and does
// not look at the cancel flag. CCurlTransfer does both over libcurl, one easy handle per transfer:
// schemes http, https and file, redirects only to http and https, the TLS peer and host always
// checked (against the file SSL_CERT_FILE names when it is set). Every transfer also ends when no
// byte has moved for its stall limit, so a server that stops answering cannot hold an unattended
// run for good.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/automation/Automation.h"
#include "updater/FetraLimits.h"

class CFetraOptions;

// How a download ended: arrived, or the result code and its text (empty: no text).
struct CFetraDownloadResult {
  bool arrived = false;
  uint32_t errorCode = 0;
  std::string errorText;
};

class IFetraTransfer {
public:
  // status, progress (either may be null: left as it is) and a position (below 0: left).
  using ReportFunction =
      std::function<void(const std::string* status, const std::string* progress, int position)>;
  // Shows one message under the dialog's message rule.
  using ShowFunction = std::function<void(const std::string& text)>;

  virtual ~IFetraTransfer() = default;
  // Fetches source into the file target. The file is replaced only by a download that arrived
  // whole; after any failure what was at target before is still there, untouched.
  [[nodiscard]] virtual CFetraDownloadResult Download(const std::string& source, const std::string& target,
                                                      const std::atomic<int>& cancel,
                                                      const ReportFunction& report) = 0;
  // Posts the body the options name to their "--url" and writes the answer into target; its
  // failures are shown through show. True when the answer was written.
  [[nodiscard]] virtual bool Post(const CFetraOptions& options, const std::string& target,
                                  const ShowFunction& show) = 0;
};

// A byte count as the dialog shows it: below 1024 "<n> bytes", else three significant digits,
// cut (not rounded), with KB, MB or GB (1536 "1.50 KB", 1048576 "1.00 MB", 1023999 "999 KB").
std::string FormatByteSize(uint64_t bytes);

// The progress reports of one download: turns byte counts into the dialog's progress line, bar
// position and status line, and answers whether the transfer goes on.
class CCallback {
public:
  CCallback(const std::atomic<int>& cancel, const IFetraTransfer::ReportFunction& report);
  // E_ABORT when the cancel flag is set (nothing is reported then), else reports and S_OK. The
  // status code is not used; a null status text shows as an empty status line.
  [[nodiscard]] HRESULT OnProgress(uint64_t progress, uint64_t total, uint32_t statusCode,
                                   const char* statusText);

private:
  const std::atomic<int>& m_cancel;
  const IFetraTransfer::ReportFunction& m_report;
  std::string m_lastStatus;
};

class CCurlTransfer : public IFetraTransfer {
public:
  // stallSeconds: how long a transfer may move no byte before it ends (at least 1).
  explicit CCurlTransfer(int stallSeconds = kTransferStallSeconds);
  ~CCurlTransfer() override;
  CCurlTransfer(const CCurlTransfer&) = delete;
  CCurlTransfer& operator=(const CCurlTransfer&) = delete;

  [[nodiscard]] CFetraDownloadResult Download(const std::string& source, const std::string& target,
                                              const std::atomic<int>& cancel,
                                              const ReportFunction& report) override;
  [[nodiscard]] bool Post(const CFetraOptions& options, const std::string& target,
                          const ShowFunction& show) override;

private:
  int m_stallSeconds;
  bool m_curlReady = false;
};
