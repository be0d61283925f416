// FileTransfer.cpp - file copies, renames and exclusively created unique files.
#include "platform/files/FileTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/CFileReplacement.h"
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

private:
  int m_fd;
};

// Copies the rest of the open file into the replacement; false, with the step in failure, on a
// read or write error.
bool TransferCopyBytes(int from, CFileReplacement& replacement, CFileReplaceFailure& failure) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = {EFileReplaceStep::Write, errno};
      return false;
    }
    if (got == 0) return true;
    if (!replacement.Write(std::string_view(buffer, static_cast<size_t>(got)), failure)) return false;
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
  // With failIfExists the name is taken exclusively first; the copy then replaces that empty
  // file of its own, and a failed copy takes it away again.
  if (failIfExists) {
    CTransferFd reserved(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (reserved.Get() < 0) return false;
  }
  CFileReplacement replacement;
  CFileReplaceFailure failure;
  if (replacement.Begin(to, failure, info.st_mode & 07777) &&
      TransferCopyBytes(input.Get(), replacement, failure) && replacement.Commit(failure)) {
    return true;
  }
  if (failIfExists) (void)unlink(to.c_str());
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
