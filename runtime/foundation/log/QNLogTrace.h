// QNLogTrace.h - the process log: the one diagnostic text stream of every subsystem.
//
// Off until switched on. Then lines go to a file, ".\logfile.txt" in the working folder unless
// renamed (appended to; above 2,097,152 bytes it moves to the name with "_" appended, one old
// generation), or, once StartNetLogTrace has started the log server, over TCP to that program on
// 127.0.0.1 as the same plain text. Every (re)opened sink starts with the banner
// "Quindle V2.4 1105 (May 30 2012)\n"; every line starts with the wall-clock stamp
// "[YYYY-MM-DD HH:MM:SS] " and the seconds since the last ResetClock as "0001.250: ", unless
// time stamps are off. A line writes its own "\n".
//
// Design notes:
// 1. One recursive lock guards all state. A line written piece by piece holds it from GetStream
//    until its QNLogLine ends, so lines of different threads never interleave; keep a QNLogLine
//    only for the statement that writes the line.
// 2. Each line that has to (re)open its sink counts a failed open; an open sink resets the count.
//    The seventh line after six in a row (GetStream only) gives up: the network log falls back to
//    the file for good, a file log switches itself off.
// 3. The log's file is also the debug file of the server messages. That file is written only
//    here, under the lock: through the log's own file stream while it has the same file open,
//    otherwise through a second stream that is closed before the log opens or rotates that file.
//    So at no time do two streams write one file.
// 4. The network state (server port, whether the server still has to be started) is process-wide,
//    shared by every instance; Destroy resets it with the instance.
// 5. A deferred file (DeferFile) is a file log whose text waits in memory, exactly as the file
//    would hold it (banner included), until the file is asked for (OpenDeferredFile, too much
//    text waiting, a new file name); then it goes to the file as one write, and the lines after
//    it go on there as if the file had been open all along. It serves a program that makes the
//    file's folder only when a file is needed, and whose short runs need none.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "foundation/text/CLunexString.h"

class CLunexStringList;
class QNLogTrace;

// One line of the log, begun by QNLogTrace::GetStream. Holds the log's lock until it ends; its
// end (End or destruction) flushes the sink when auto-flush is on. Movable, not copyable.
//   QNLogTrace::GetInstance().GetStream() << "[APP: SetLanguage: " << id << "]\n";
class QNLogLine {
public:
  QNLogLine(QNLogLine&& other) noexcept;
  QNLogLine& operator=(QNLogLine&&) = delete;
  QNLogLine(const QNLogLine&) = delete;
  QNLogLine& operator=(const QNLogLine&) = delete;
  ~QNLogLine() { End(); }

  // The stream the line's text goes to (the discarding stream while the log is off).
  std::ostream& Stream() { return *m_stream; }

  template <class T>
  QNLogLine& operator<<(const T& value) {
    *m_stream << value;
    return *this;
  }
  QNLogLine& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    *m_stream << manipulator;
    return *this;
  }

  // Ends the line: FlushIfAutoFlush, then the lock is released. Later calls do nothing.
  void End();

private:
  friend class QNLogTrace;
  QNLogLine(QNLogTrace& log, std::unique_lock<std::recursive_mutex> lock, std::ostream& stream);

  QNLogTrace* m_log;
  std::unique_lock<std::recursive_mutex> m_lock;
  std::ostream* m_stream;
};

class QNLogTrace {
public:
  // The log file until SetFileName names another; the server messages' debug file.
  static constexpr const char* kDefaultFileName = ".\\logfile.txt";
  // The log server started by StartNetLogTrace when no program is named.
  static constexpr const char* kDefaultLogServerProgram = "qnwfctl.exe";

  // The process-wide log, created on first use. Create does the same at start-up.
  static QNLogTrace& GetInstance();
  static QNLogTrace& Create();
  // Deletes the process-wide log (closing its sinks) and resets the network state; the next
  // GetInstance makes a new one. Call at shut-down, when no other thread writes any more.
  static void Destroy();
  // The process-wide log if it exists, else null; never creates one.
  static QNLogTrace* FindInstance();

  // Off, file mode with ".\logfile.txt", time stamps on, auto-flush off, clock started.
  QNLogTrace();
  // Closes the open sinks.
  ~QNLogTrace();
  QNLogTrace(const QNLogTrace&) = delete;
  QNLogTrace& operator=(const QNLogTrace&) = delete;

  // Begins a line (opening the sink when needed and writing the stamps) and returns it, holding
  // the lock. While the log is off, closes any open sink and returns a line on the discarding
  // stream.
  [[nodiscard]] QNLogLine GetStream();

  // Writes one printf-style text as a line (formats carry their own "\n"); nothing while the log
  // is off. Flushes when auto-flush is on. Only for formats written in the program itself.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Flushes the stream when auto-flush is on; returns it.
  std::ostream& FlushIfAutoFlush(std::ostream& stream);
  // Flushes the current sink when one is open.
  void Flush();

  // The file of the next open (and of the next rotation); an open file stays open. A deferred
  // file (DeferFile) opens first and takes the text waiting for it.
  void SetFileName(const CLunexString& name);
  CLunexString GetFileName() const;

  void Enable();
  // Switches the log off and closes the sink.
  void Disable();
  bool IsEnabled() const;
  void SetTimeStampMode(bool timeStamps);
  bool GetTimeStampMode() const;
  void SetAutoFlush(bool autoFlush);
  bool GetAutoFlush() const;

  // Restarts the clock behind the elapsed-seconds stamp.
  void ResetClock();

  // Starts the log server (the program, or kDefaultLogServerProgram when empty; looked up in
  // PATH when it names no folder) with the arguments "--logserver-port" <free loopback port>
  // "--mutex" <the application's mutex name>, and switches the log to it: the next line
  // connects. False when the server was started before (nothing changes), when no free port
  // exists or when the program cannot be started (the log then stays in file mode).
  [[nodiscard]] bool StartNetLogTrace(const CLunexString& program);

  // Keeps the file log's text in memory (design note 5) until OpenDeferredFile, or until a line
  // begins while more than kMaxDeferredLogBytes wait: the file opens then, under the name set
  // then. prepare (when given) runs first, with the lock held, and may set that name. There is
  // one attempt: when prepare answers false or the file does not open, the text stays in memory
  // for good. Text no file took goes with the log. No effect while the file is open.
  void DeferFile(std::function<bool()> prepare);
  // Opens the deferred file now and writes the waiting text to it; nothing when the file is not
  // deferred. With no text waiting the file only stops being deferred: the next line opens it.
  void OpenDeferredFile();
  // While the file is deferred: the waiting text into text (taken from the log), and true; later
  // lines wait after it. False, text untouched, when the file is not deferred.
  [[nodiscard]] bool TakeDeferredText(std::string& text);

  // Closes the file and the connection; lines are then lost until the next line reopens.
  void Close();
  // Network mode: whether the connection is up; file mode: whether the file is open.
  bool IsOpen() const;
  // Writes the banner to the current sink.
  void WriteBanner();

  // Appends the text to the file (whatever the log's state) and flushes it, sharing the log's
  // stream when the log has that file open (design note 3). False when the file cannot be opened
  // or written.
  [[nodiscard]] bool AppendToDebugFile(const CLunexString& fileName, const char* text, size_t length);
  // Closes the second stream of design note 3, if open.
  void CloseDebugFile();

  // The elapsed-seconds stamp: zero-padded to eight characters with three decimals, then ": "
  // (1.25 gives "0001.250: "). Independent of any locale.
  static CLunexString FormatElapsedStamp(double seconds);

private:
  struct CState;

  void BeginLine();
  void CloseSinks();
  void OpenFileSink();
  void OpenDeferredFileLocked();
  void RotateFile();

  mutable std::recursive_mutex m_lock;
  std::unique_ptr<CState> m_state;
};

// Writes each line and a "\n" to the file at path under a progress window; the lines replace
// the file whole once they are all written (CFileReplacement, platform/files), so a failure
// leaves the previous file as it was. Only in CD mode (IsInternetServerInCDMode); otherwise
// nothing is written and the result is true. False, with a log line that gives the step and the
// system's reason, when the file cannot be opened or a write fails, or when an exception ends
// the writing.
[[nodiscard]] bool WriteLinesToFile(const CLunexStringList& lines, const CLunexString& path);
