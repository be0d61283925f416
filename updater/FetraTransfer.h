// FetraTransfer.h - the download and the HTTP post as the step chain calls them.
//
// The download runs on the download worker and reports through its report function (which
// posts to the dialog) and stops when the cancel flag is set; the post runs on the loop's thread.
// CUnbuiltTransfer stands in while this program has no network transfer: every download and
// every post fails at once, as a transfer that did not arrive, so the chain goes on as after any
// failed transfer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CFetraOptions;

// How a download ended: arrived, or the platform's result code and its text.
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
  // Fetches source into target (an empty target: into a temporary copy, whose path comes back in
  // target).
  virtual CFetraDownloadResult Download(const std::string& source, std::string& target,
                                        const std::atomic<int>& cancel, const ReportFunction& report) = 0;
  // Posts the body the options name to their "--url" and writes the answer into target; its
  // failures are shown through show. True when the answer was written.
  [[nodiscard]] virtual bool Post(const CFetraOptions& options, const std::string& target,
                                  const ShowFunction& show) = 0;
};

class CUnbuiltTransfer : public IFetraTransfer {
public:
  // The result code of the failed download: "not implemented".
  static constexpr uint32_t kNotBuiltCode = 0x80004001u;

  CFetraDownloadResult Download(const std::string& source, std::string& target,
                                const std::atomic<int>& cancel, const ReportFunction& report) override;
  bool Post(const CFetraOptions& options, const std::string& target, const ShowFunction& show) override;
};
