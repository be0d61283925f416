// FileTransfer.cpp - file copies, renames and exclusively created unique files.
#include "platform/files/FileTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"

namespace {

// Closes the descriptor when the scope ends.
class CTransferFd {
public:
  explicit CTransferFd(int fd) : m_fd(fd) {}
  ~CTransferFd() {
    if (m_fd >= 0) close(m_fd);
  }
  CTransferFd(const CTransferFd&) = delete;
  CTransferFd& operator=(const CTransferFd&) = delete;
  int Get() const { return m_fd; }
  // Closes now; false when closing reports an error (a delayed write failure).
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0;
  }

private:
  int m_fd;
};

bool TransferWriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool TransferCopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    if (!TransferWriteAll(to, buffer, static_cast<size_t>(got))) return false;
  }
}

}  // namespace

bool CopyFileAtPath(std::string_view source, std::string_view target, bool failIfExists) {
  if (source.empty() || target.empty()) return false;
  const std::string from = ToSystemPath(source);
  const std::string to = ToSystemPath(target);
  CTransferFd input(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (input.Get() < 0 || fstat(input.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (failIfExists ? O_EXCL : O_TRUNC);
  const bool existed = PathEntryExists(to);
  CTransferFd output(open(to.c_str(), flags, info.st_mode & 07777));
  if (output.Get() < 0) return false;
  if (TransferCopyBytes(input.Get(), output.Get()) && output.Close()) return true;
  if (!existed) (void)unlink(to.c_str());
  return false;
}

bool RenamePath(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  return std::rename(ToSystemPath(from).c_str(), ToSystemPath(to).c_str()) == 0;
}

std::string CreateUniqueFile(std::string_view prefix) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kAlphabetSize = sizeof kAlphabet - 1;
  constexpr size_t kRandomCharacters = 6;
  const std::string base = ToSystemPath(prefix);
  for (int attempt = 0; attempt < kMaxUniqueFileAttempts; ++attempt) {
    unsigned char random[kRandomCharacters];
    if (!FillRandomBytes(random, sizeof random)) return {};
    std::string path = base;
    // 62 does not divide 256: the first characters come up slightly more often, which leaves
    // far more than enough to guess at.
    for (unsigned char byte : random) path += kAlphabet[byte % kAlphabetSize];
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}
