// CCorvaneCallLog.h - one scope of writes to the call log of the selection library's calls.
//
// Every logging operation of the library wrapper makes a scope on its stack. A scope given an
// empty path is inactive and writes nothing, so the wrapper switches the call log off by passing
// no path. Several scopes may write the same file at once: every write is flushed, so lines keep
// the order in which they were written. Before each write the file is rotated when it has grown
// beyond kRotationBytes: it moves to its name with "_" appended (replacing an older one) and
// writing goes on in a new, empty file.
#pragma once

#include <cstdint>
#include <fstream>

#include "foundation/text/CLunexString.h"

class CCorvaneCallLog {
public:
  // Above this size (strictly) the file moves to its "_" name at the next write; one old
  // generation is kept, so the log never takes more than about twice this on disk.
  static constexpr uintmax_t kRotationBytes = 2097152;

  // separator: closing the scope writes "\n", a line of 153 "-" and "\n\n".
  CCorvaneCallLog(const CLunexString& path, bool separator);
  ~CCorvaneCallLog();
  CCorvaneCallLog(const CCorvaneCallLog&) = delete;
  CCorvaneCallLog& operator=(const CCorvaneCallLog&) = delete;

  // Formats printf-style (formats are the program's own) and writes the text at once.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // "\n", the local time as "%d.%m.%Y - %H:%M:%S " and " -> ".
  void WriteTimeStamp();

private:
  [[nodiscard]] bool PrepareStream();

  bool m_active;
  bool m_separator;
  CLunexString m_path;
  std::ofstream m_stream;
};
