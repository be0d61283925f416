// SmallFileSystem.h - a RAM file system of a few KiB mounted on a test's folder, for a disk that is full.
//
// Only root may mount: a test that needs a full disk mounts a tmpfs of the size it needs where it
// runs as root, and skips with the reason where mounting is not permitted (not root, or a
// container without the right). The file system is unmounted when the object goes, lazily, so a
// file still open somewhere cannot keep it.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class CSmallFileSystem {
public:
  // Mounts a tmpfs of the size (rounded up to whole pages by the kernel) on the existing folder.
  CSmallFileSystem(const std::string& folder, size_t bytes) : m_folder(folder) {
    if (geteuid() != 0) {
      m_reason = "mounting a small file system needs root";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      m_reason = "mounting a small file system is not permitted here: ";
      m_reason += std::strerror(errno);
      return;
    }
    m_mounted = true;
  }
  ~CSmallFileSystem() {
    if (m_mounted) (void)umount2(m_folder.c_str(), MNT_DETACH);
  }
  CSmallFileSystem(const CSmallFileSystem&) = delete;
  CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

  bool IsMounted() const { return m_mounted; }
  // Why it was not mounted, for the skip message.
  const std::string& GetReason() const { return m_reason; }

private:
  std::string m_folder;
  std::string m_reason;
  bool m_mounted = false;
};

// Skips the test when the file system could not be mounted.
#define SKIP_UNLESS_MOUNTED(fileSystem) \
  if (!(fileSystem).IsMounted()) GTEST_SKIP() << (fileSystem).GetReason()
