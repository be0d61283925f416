// FetraTransfer.cpp - the stand-in transfer of a program built without network transfers.
#include "updater/FetraTransfer.h"

CFetraDownloadResult CUnbuiltTransfer::Download(const std::string& /*source*/, std::string& /*target*/,
                                                const std::atomic<int>& /*cancel*/,
                                                const ReportFunction& /*report*/) {
  return CFetraDownloadResult{false, kNotBuiltCode, "Downloads are not built into this program."};
}

bool CUnbuiltTransfer::Post(const CFetraOptions& /*options*/, const std::string& /*target*/,
                            const ShowFunction& show) {
  // What a post shows when no request component can be made.
  show("CXMLHttpRequest::DoXMLHTTPRequest Error:\r\nCreateInstance failed");
  return false;
}
