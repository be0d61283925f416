// FetraCurl.h - what the download and the post share of libcurl: the handle's common settings,
// the reason phrase of the answer, and a file written beside its target and renamed over it.
#pragma once

#include <curl/curl.h>

#include <cstdio>
#include <string>

// The reason phrase of the last status line received ("Not Found"); empty before any.
struct CFetraStatusLine {
  std::string reason;
};

// Schemes, redirects, TLS checks (with SSL_CERT_FILE as the trusted certificates when set), the
// stall limit, the error buffer (CURL_ERROR_SIZE bytes) and the status-line reader. False when
// libcurl refuses one of them.
[[nodiscard]] bool SetCommonTransferOptions(CURL* curl, int stallSeconds, char* errorBuffer,
                                            CFetraStatusLine& statusLine);

// libcurl's text for a failed transfer: the error buffer, else the code's own text.
std::string TransferErrorText(CURLcode code, const char* errorBuffer);

// A file that becomes target only when Commit succeeds; until then it is a private file with an
// unpredictable name in target's folder, removed again when the object goes without a commit.
class CFetraPendingFile {
public:
  explicit CFetraPendingFile(const std::string& target);
  ~CFetraPendingFile();
  CFetraPendingFile(const CFetraPendingFile&) = delete;
  CFetraPendingFile& operator=(const CFetraPendingFile&) = delete;

  // Null when the file could not be made (Error says why).
  FILE* Stream() const { return m_stream; }
  // Flushes, syncs and renames the file over the target; false (with Error) when any step fails.
  [[nodiscard]] bool Commit();
  const std::string& Error() const { return m_error; }

private:
  std::string m_target;
  std::string m_path;
  FILE* m_stream = nullptr;
  std::string m_error;
};
