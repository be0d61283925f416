// NamedMutex.h - named mutexes shared between the processes of one user.
//
// A named mutex is a lock file in $XDG_RUNTIME_DIR (else the temporary folder, $TMPDIR or /tmp)
// that every holder keeps open with a shared flock. Creating one tells whether another holder
// had it open already, which is what the single-instance and last-instance tests ask: the
// creator first tries an exclusive lock, which only succeeds when nobody else holds the name,
// and then keeps a shared one. Locks belong to open files, so two objects of one process count
// as two holders, and a process that ends, however it ends, lets go of its holds. The name
// becomes part of one file name ("mekasto-mutex-" + name, "/" as "_"), so no name reaches
// outside the folder; the file is made with mode 0600 and never followed through a link.
#pragma once

#include <string>

class CNamedMutex {
public:
  CNamedMutex() = default;
  // Closes the hold.
  ~CNamedMutex();
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // Opens (creating when needed) and holds the mutex of the name; an earlier hold of this
  // object is closed first. False when the lock file cannot be opened or locked (the object
  // then holds nothing and AlreadyExisted is false).
  [[nodiscard]] bool Create(const std::string& name);
  // Whether another holder had the name open when Create succeeded.
  bool AlreadyExisted() const { return m_existed; }
  bool IsOpen() const { return m_fd >= 0; }
  // Lets go of the hold; nothing when none is held.
  void Close();

  // The lock file of the name.
  static std::string PathFor(const std::string& name);

private:
  int m_fd = -1;
  bool m_existed = false;
};
