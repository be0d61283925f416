// NamedMutex.cpp - named mutexes as flock'ed files.
#include "platform/process/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/files/FileSystem.h"

namespace {

// A file name stays below the usual limit of 255 bytes: longer names keep their start and end
// and a hash of the whole name between them, so two long names stay apart.
constexpr size_t kMutexNameLimit = 200;

}  // namespace

CNamedMutex::~CNamedMutex() { Close(); }

std::string CNamedMutex::PathFor(const std::string& name) {
  std::string fileName = name;
  for (char& c : fileName) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (fileName.size() > kMutexNameLimit) {
    const std::string hash = std::to_string(std::hash<std::string>{}(name));
    fileName = fileName.substr(0, kMutexNameLimit / 2) + "-" + hash + "-" +
               fileName.substr(fileName.size() - kMutexNameLimit / 4);
  }
  return GetSpecialFolder(ESpecialFolder::Runtime) + "/mekasto-mutex-" + fileName;
}

bool CNamedMutex::Create(const std::string& name) {
  Close();
  const std::string path = PathFor(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool existed = false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      (void)close(fd);  // nothing was locked; the descriptor only goes
      return false;
    }
    existed = true;
  }
  int result;
  do {
    result = flock(fd, LOCK_SH);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    (void)close(fd);  // nothing held; the descriptor only goes
    return false;
  }
  m_fd = fd;
  m_existed = existed;
  return true;
}

void CNamedMutex::Close() {
  if (m_fd < 0) return;
  // Closing the file releases its lock; there is nothing to do about a failed close.
  (void)close(m_fd);
  m_fd = -1;
  m_existed = false;
}
