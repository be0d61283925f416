// CMyTracer.h - the trace file of the download code.
//
// A tracer made with a file name appends printf-style texts to that file; one made without a
// name does nothing at all. The file stays open between writes and is flushed after each one, so
// a trace survives a crash. It never grows much beyond kTracerRotationSize: before a write finds
// the open file above that size, the file becomes "<name>_" (replacing an older one) and the trace
// goes on in a new file. Tracing never reports an error; a file that cannot be opened leaves the
// trace unwritten.
#pragma once

#include <cstdio>

#include "foundation/FoundationLimits.h"
#include "platform/framework/CString.h"

class CMyTracer {
public:
  // Active when the name is not empty; the file is opened by the first write.
  explicit CMyTracer(const CString& fileName);
  // When active: a line feed, 153 "-" and two line feeds, then the file is closed.
  virtual ~CMyTracer();
  CMyTracer(const CMyTracer&) = delete;
  CMyTracer& operator=(const CMyTracer&) = delete;

  // Appends the formatted text when active. Only for formats written in the program itself.
  void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Starts an entry: a line feed, the local time as "31.12.2024 - 23:59:58 " and " -> ".
  void Write();

  bool IsActive() const { return m_active; }

private:
  void MakeFileReady();

  bool m_active;
  CString m_fileName;
  std::FILE* m_file = nullptr;
};
