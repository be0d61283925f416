// FetraCurl.cpp - the libcurl settings every transfer shares, and the file renamed into place.
#include "updater/internal/FetraCurl.h"

#include "updater/FetraLimits.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

size_t ReadFetraStatusLine(char* data, size_t size, size_t count, void* user) {
  const size_t length = size * count;
  const std::string line(data, length);
  // "HTTP/1.1 404 Not Found\r\n": every answer of a redirect chain starts with one; the last wins.
  if (line.rfind("HTTP/", 0) == 0) {
    std::string& reason = static_cast<CFetraStatusLine*>(user)->reason;
    reason.clear();
    const size_t code = line.find(' ');
    const size_t text = code == std::string::npos ? std::string::npos : line.find(' ', code + 1);
    if (text != std::string::npos) {
      reason = line.substr(text + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.pop_back();
    }
  }
  return length;
}

// The process's file-creation mask, read without changing it (umask() would set it for a moment
// for every thread); the strictest mask when it cannot be read.
mode_t ProcessFileMask() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 077;
  mode_t mask = 077;
  char line[256];
  while (std::fgets(line, sizeof(line), status) != nullptr) {
    if (std::strncmp(line, "Umask:", 6) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
      break;
    }
  }
  std::fclose(status);
  return mask;
}

}  // namespace

bool SetCommonTransferOptions(CURL* curl, int stallSeconds, char* errorBuffer, CFetraStatusLine& statusLine) {
  const long stall = stallSeconds < 1 ? 1 : stallSeconds;
  errorBuffer[0] = '\0';
  bool done =
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxTransferRedirects) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, stall) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_USERAGENT, "Fetra") == CURLE_OK &&
      // HTTP/1.1 keeps the reason phrase that failure messages show (HTTP/2 has none).
      curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadFetraStatusLine) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_HEADERDATA, &statusLine) == CURLE_OK;
  const char* certificates = std::getenv("SSL_CERT_FILE");
  if (done && certificates != nullptr && certificates[0] != '\0') {
    done = curl_easy_setopt(curl, CURLOPT_CAINFO, certificates) == CURLE_OK;
  }
  return done;
}

std::string TransferErrorText(CURLcode code, const char* errorBuffer) {
  if (errorBuffer != nullptr && errorBuffer[0] != '\0') return errorBuffer;
  return curl_easy_strerror(code);
}

CFetraPendingFile::CFetraPendingFile(const std::string& target) : m_target(target) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  // A short fixed name: the target's own name may already fill a folder entry.
  m_path = (slash == std::string::npos ? std::string() : folder + "/") + ".fetra-part-XXXXXX";
  if (target.empty() || target.back() == '/') {
    m_error = "no file name";
    m_path.clear();
    return;
  }
  const int descriptor = mkstemp(m_path.data());
  if (descriptor < 0) {
    m_error = std::strerror(errno);
    m_path.clear();
    return;
  }
  // A new file as any other program of this user would create it (mkstemp makes it 0600).
  (void)fchmod(descriptor, 0666 & ~ProcessFileMask());
  m_stream = fdopen(descriptor, "wb");
  if (m_stream == nullptr) {
    m_error = std::strerror(errno);
    close(descriptor);
  }
}

CFetraPendingFile::~CFetraPendingFile() {
  if (m_stream != nullptr) std::fclose(m_stream);
  if (!m_path.empty()) unlink(m_path.c_str());
}

bool CFetraPendingFile::Commit() {
  if (m_stream == nullptr) return false;
  const bool written = std::fflush(m_stream) == 0 && fsync(fileno(m_stream)) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(m_stream) == 0;
  m_stream = nullptr;
  if (!written || !closed) {
    m_error = std::strerror(written ? errno : writeError);
    return false;
  }
  if (std::rename(m_path.c_str(), m_target.c_str()) != 0) {
    m_error = std::strerror(errno);
    return false;
  }
  m_path.clear();
  return true;
}
