// QNLogTrace.cpp - the process log's sinks, line prefix, rotation and network fallback.
#include "foundation/log/QNLogTrace.h"

#include "foundation/FoundationLimits.h"

#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "foundation/app/CPerfTimer.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/app/IProgressWindow.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/files/CFileReplacement.h"
#include "platform/net/Sockets.h"
#include "platform/process/Process.h"

namespace {

// Process-wide network state (design note 4): a port of 0 or more selects the network log.
std::atomic<int> g_logServerPort{-1};
std::atomic<bool> g_logServerStartPending{true};

std::mutex g_logInstanceMutex;
std::atomic<QNLogTrace*> g_logInstance{nullptr};

// Lines written by WriteLinesToFile between two progress steps.
constexpr int kLinesPerProgressStep = 20;

std::string LogPathToSystem(const CLunexString& name) {
  std::string path = name;
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return path;
}

// A key under which two names of the same file compare equal: the absolute, normalised path
// at the time of asking ("./logfile.txt" and "logfile.txt" give one key).
std::string LogFileIdentity(const std::string& systemPath) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(systemPath, error);
  if (error) return systemPath;
  return absolute.lexically_normal().string();
}

}  // namespace

struct QNLogTrace::CState {
  // The socket sink's buffer: the client stream buffers itself, so every write goes straight on.
  // A write without a connection fails, which puts the ostream into its bad state until cleared.
  class CSocketStreamBuf final : public std::streambuf {
  public:
    explicit CSocketStreamBuf(CTcpClientStream& socket) : m_socket(socket) {}

  protected:
    int_type overflow(int_type ch) override {
      if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
      char byte = traits_type::to_char_type(ch);
      return m_socket.Write(&byte, 1) ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
      return m_socket.Write(text, static_cast<size_t>(count)) ? count : 0;
    }
    int sync() override { return m_socket.Flush() ? 0 : -1; }

  private:
    CTcpClientStream& m_socket;
  };

  CTcpClientStream socket;
  CSocketStreamBuf socketBuffer{socket};
  std::ostream socketSink{&socketBuffer};
  std::ofstream fileSink;
  std::string fileSinkIdentity;
  // No buffer: every write fails and is dropped.
  std::ostream discardSink{nullptr};
  // The text of a deferred file (design note 5), and what opens that file.
  std::stringbuf deferredBuffer;
  std::ostream deferredSink{&deferredBuffer};
  bool deferring = false;
  bool deferredFileMayOpen = false;
  std::function<bool()> prepareDeferredFile;
  std::ostream* current = &discardSink;
  unsigned failedOpenCount = 0;
  // Made by the first Printf: a log that never formats a line neither takes nor frees 64 KiB,
  // whose release alone sorted the whole heap's free lists at every shut-down.
  std::unique_ptr<char[]> lineBuffer;
  bool enabled = false;
  CLunexString fileName = kDefaultFileName;
  CPerfTimer clock;
  char stampBuffer[128];
  bool timeStamps = true;
  bool autoFlush = false;
  // The server messages' stream while the log has not that file open (design note 3).
  std::ofstream debugFile;
  std::string debugFileIdentity;
};

QNLogLine::QNLogLine(QNLogTrace& log, std::unique_lock<std::recursive_mutex> lock, std::ostream& stream)
    : m_log(&log), m_lock(std::move(lock)), m_stream(&stream) {}

QNLogLine::QNLogLine(QNLogLine&& other) noexcept
    : m_log(other.m_log), m_lock(std::move(other.m_lock)), m_stream(other.m_stream) {
  other.m_log = nullptr;
}

void QNLogLine::End() {
  if (m_log != nullptr) {
    m_log->FlushIfAutoFlush(*m_stream);
    m_log = nullptr;
  }
  if (m_lock.owns_lock()) m_lock.unlock();
}

QNLogTrace& QNLogTrace::GetInstance() {
  if (QNLogTrace* log = g_logInstance.load(std::memory_order_acquire)) return *log;
  std::lock_guard<std::mutex> guard(g_logInstanceMutex);
  QNLogTrace* log = g_logInstance.load(std::memory_order_relaxed);
  if (log == nullptr) {
    log = new QNLogTrace();
    g_logInstance.store(log, std::memory_order_release);
  }
  return *log;
}

QNLogTrace& QNLogTrace::Create() { return GetInstance(); }

void QNLogTrace::Destroy() {
  std::lock_guard<std::mutex> guard(g_logInstanceMutex);
  delete g_logInstance.exchange(nullptr);
  g_logServerPort = -1;
  g_logServerStartPending = true;
}

QNLogTrace* QNLogTrace::FindInstance() { return g_logInstance.load(std::memory_order_acquire); }

QNLogTrace::QNLogTrace() : m_state(std::make_unique<CState>()) { ResetClock(); }

QNLogTrace::~QNLogTrace() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CloseSinks();
  m_state->debugFile.close();
}

QNLogLine QNLogTrace::GetStream() {
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  CState& state = *m_state;
  if (state.enabled && state.failedOpenCount > kMaxLogFailedOpens) {
    CloseSinks();
    state.failedOpenCount = 0;
    if (g_logServerPort >= 0) {
      g_logServerPort = -1;
    } else {
      state.enabled = false;
    }
  }
  if (state.enabled) {
    BeginLine();
    return QNLogLine(*this, std::move(lock), *state.current);
  }
  if (state.fileSink.is_open() || state.socket.HasSocket()) CloseSinks();
  return QNLogLine(*this, std::move(lock), state.discardSink);
}

void QNLogTrace::Printf(const char* format, ...) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CState& state = *m_state;
  if (!state.enabled) return;
  if (state.lineBuffer == nullptr) state.lineBuffer.reset(new char[kMaxLogLineLength + 1]);
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(state.lineBuffer.get(), kMaxLogLineLength + 1, format, arguments);
  va_end(arguments);
  BeginLine();
  if (length >= 0 && length <= kMaxLogLineLength) state.current->write(state.lineBuffer.get(), length);
  if (state.autoFlush) state.current->flush();
}

std::ostream& QNLogTrace::FlushIfAutoFlush(std::ostream& stream) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_state->autoFlush) stream.flush();
  return stream;
}

void QNLogTrace::Flush() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (IsOpen()) m_state->current->flush();
}

void QNLogTrace::SetFileName(const CLunexString& name) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The waiting text belongs to the deferred file, which an open file would have been by now:
  // it takes the text before the name changes (the preparation's own naming excepted).
  if (m_state->deferring && m_state->deferredFileMayOpen) OpenDeferredFileLocked();
  m_state->fileName = name;
}

CLunexString QNLogTrace::GetFileName() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state->fileName;
}

void QNLogTrace::Enable() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->enabled = true;
}

void QNLogTrace::Disable() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->enabled = false;
  CloseSinks();
}

bool QNLogTrace::IsEnabled() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state->enabled;
}

void QNLogTrace::SetTimeStampMode(bool timeStamps) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->timeStamps = timeStamps;
}

bool QNLogTrace::GetTimeStampMode() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state->timeStamps;
}

void QNLogTrace::SetAutoFlush(bool autoFlush) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->autoFlush = autoFlush;
}

bool QNLogTrace::GetAutoFlush() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state->autoFlush;
}

void QNLogTrace::ResetClock() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->clock.Restart();
}

bool QNLogTrace::StartNetLogTrace(const CLunexString& program) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  int port = g_logServerPort;
  if (port <= 0) {
    if (!g_logServerStartPending) return false;
    port = FindFreeLocalPort();
    g_logServerPort = port;
    if (port < 0) return false;
  }
  if (!g_logServerStartPending) return false;
  CloseSinks();
  // The arguments go to the program as a vector, so a mutex name holding quotes or blanks
  // arrives as one argument, unchanged.
  std::vector<std::string> arguments = {"--logserver-port", std::to_string(port), "--mutex",
                                        CRuntimeContext::Instance().GetMutexName()};
  std::string programText = program.IsEmpty() ? std::string(kDefaultLogServerProgram) : std::string(program);
  ProcessId server = SpawnProcess(programText, arguments, std::string());
  if (server == kNoProcess) {
    g_logServerPort = -1;
    return false;
  }
  DetachProcess(server);
  g_logServerStartPending = false;
  return true;
}

void QNLogTrace::DeferFile(std::function<bool()> prepare) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CState& state = *m_state;
  if (state.fileSink.is_open()) return;
  state.deferring = true;
  state.deferredFileMayOpen = true;
  state.prepareDeferredFile = std::move(prepare);
}

void QNLogTrace::OpenDeferredFile() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  OpenDeferredFileLocked();
}

bool QNLogTrace::TakeDeferredText(std::string& text) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CState& state = *m_state;
  if (!state.deferring) return false;
  text = state.deferredBuffer.str();
  state.deferredBuffer.str(std::string());
  return true;
}

void QNLogTrace::Close() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CloseSinks();
}

bool QNLogTrace::IsOpen() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (g_logServerPort >= 0) return m_state->socket.IsConnected();
  return m_state->fileSink.is_open();
}

void QNLogTrace::WriteBanner() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  *m_state->current << "Quindle V" << kRuntimeVersionText << ' ' << kRuntimeBuildText << " ("
                    << kRuntimeBuildDate << ")\n";
}

bool QNLogTrace::AppendToDebugFile(const CLunexString& fileName, const char* text, size_t length) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CState& state = *m_state;
  std::string path = LogPathToSystem(fileName);
  if (path.empty()) return false;
  std::string identity = LogFileIdentity(path);
  std::ofstream* target = &state.debugFile;
  if (state.fileSink.is_open() && state.fileSinkIdentity == identity) {
    target = &state.fileSink;
  } else if (!state.debugFile.is_open() || state.debugFileIdentity != identity) {
    state.debugFile.close();
    state.debugFile.clear();
    state.debugFile.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!state.debugFile.is_open()) return false;
    state.debugFileIdentity = identity;
  }
  target->clear();
  target->write(text, static_cast<std::streamsize>(length));
  target->flush();
  return target->good();
}

void QNLogTrace::CloseDebugFile() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_state->debugFile.close();
}

CLunexString QNLogTrace::FormatElapsedStamp(double seconds) {
  constexpr int kStampWidth = 8;
  char digits[64];
  std::to_chars_result result =
      std::to_chars(digits, digits + sizeof(digits), seconds, std::chars_format::fixed, 3);
  if (result.ec != std::errc()) return CLunexString("0000.000: ");
  int length = static_cast<int>(result.ptr - digits);
  CLunexString stamp;
  bool negative = digits[0] == '-';
  if (negative) stamp += '-';
  for (int pad = length; pad < kStampWidth; ++pad) stamp += '0';
  stamp.append(digits + (negative ? 1 : 0), digits + length);
  stamp += ": ";
  return stamp;
}

// Called with the lock held; the steps follow the log's design notes.
void QNLogTrace::BeginLine() {
  CState& state = *m_state;
  int port = g_logServerPort;
  if (port >= 0) {
    // The server was started when the port was set: StartNetLogTrace only keeps a port after a
    // successful start, so nothing is pending here.
    if (state.socket.IsConnected()) {
      state.failedOpenCount = 0;
    } else {
      ++state.failedOpenCount;
      // A socket that lost its connection starts over with a fresh one.
      state.socket.Close();
      // A failed connect leaves the socket closed; the next line tries again and the open failures are
      // counted above.
      (void)state.socket.Connect(static_cast<uint16_t>(port & 0xFFFF));
      state.current = &state.socketSink;
      state.socketSink.clear();
      WriteBanner();
    }
  } else {
    // Too much text waits: the file takes it, and this line is the first to find the file open.
    if (state.deferring && state.deferredFileMayOpen && state.current == &state.deferredSink &&
        static_cast<long long>(state.deferredSink.tellp()) > kMaxDeferredLogBytes) {
      OpenDeferredFileLocked();
    }
    if (state.deferring) {
      // The deferred file "opens": its text begins with the banner, as the file would.
      if (state.current != &state.deferredSink) {
        state.current = &state.deferredSink;
        WriteBanner();
      }
    } else if (!state.fileSink.is_open()) {
      ++state.failedOpenCount;
      OpenFileSink();
      state.current = &state.fileSink;
      WriteBanner();
    } else {
      state.failedOpenCount = 0;
      state.fileSink.clear();
      // The file is open for appending: the position after the last write is its length,
      // unwritten buffered bytes included.
      if (static_cast<long long>(state.fileSink.tellp()) > kLogRotationSize) RotateFile();
    }
  }
  if (state.autoFlush || port > 0) state.current->flush();
  if (state.timeStamps) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    size_t length =
        std::strftime(state.stampBuffer, sizeof(state.stampBuffer), "[%Y-%m-%d %H:%M:%S] ", &local);
    state.current->write(state.stampBuffer, static_cast<std::streamsize>(length));
    CLunexString elapsed = FormatElapsedStamp(state.clock.GetElapsed());
    state.current->write(elapsed.data(), elapsed.GetLength());
  }
}

void QNLogTrace::CloseSinks() {
  CState& state = *m_state;
  state.fileSink.close();
  state.fileSinkIdentity.clear();
  state.socket.Close();
  state.current = &state.discardSink;
}

void QNLogTrace::OpenFileSink() {
  CState& state = *m_state;
  std::string path = LogPathToSystem(state.fileName);
  std::string identity = LogFileIdentity(path);
  if (state.debugFile.is_open() && state.debugFileIdentity == identity) state.debugFile.close();
  state.fileSink.clear();
  state.fileSink.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (state.fileSink.is_open()) {
    state.fileSink.seekp(0, std::ios::end);
    state.fileSinkIdentity = identity;
  }
}

// Called with the lock held (design note 5).
void QNLogTrace::OpenDeferredFileLocked() {
  CState& state = *m_state;
  if (!state.deferring || !state.deferredFileMayOpen) return;
  // One attempt: after a refusal, or a file that does not open, the text stays in memory.
  state.deferredFileMayOpen = false;
  const std::function<bool()> prepare = std::move(state.prepareDeferredFile);
  state.prepareDeferredFile = nullptr;
  if (prepare && !prepare()) return;
  const bool lineSinkOpen = state.current == &state.deferredSink;
  const std::string text = state.deferredBuffer.str();
  if (!lineSinkOpen && text.empty()) {
    // Nothing waits: the next line opens the file as a file log's first line does.
    state.deferring = false;
    return;
  }
  OpenFileSink();
  if (!state.fileSink.is_open()) return;
  state.fileSink.write(text.data(), static_cast<std::streamsize>(text.size()));
  state.fileSink.flush();
  state.deferredBuffer.str(std::string());
  state.deferring = false;
  if (lineSinkOpen) {
    state.current = &state.fileSink;
  } else {
    // The deferred file had been closed: so is the file, and the next line reopens it.
    state.fileSink.close();
    state.fileSinkIdentity.clear();
  }
}

void QNLogTrace::RotateFile() {
  CState& state = *m_state;
  state.fileSink.close();
  state.fileSinkIdentity.clear();
  std::string path = LogPathToSystem(state.fileName);
  std::string oldPath = path + "_";
  if (state.debugFile.is_open() && (state.debugFileIdentity == LogFileIdentity(path) ||
                                    state.debugFileIdentity == LogFileIdentity(oldPath))) {
    state.debugFile.close();
  }
  std::remove(oldPath.c_str());
  std::rename(path.c_str(), oldPath.c_str());
  OpenFileSink();
}

bool WriteLinesToFile(const CLunexStringList& lines, const CLunexString& path) {
  if (!IsInternetServerInCDMode()) return true;
  try {
    CFileReplacement file;
    CFileReplaceFailure failure;
    if (!file.Begin(LogPathToSystem(path), failure)) {
      QNLogTrace::GetInstance().Printf("[WriteLinesToFile: cannot open %s (%s)]\n", path.c_str(),
                                       DescribeFileReplaceFailure(path, failure).c_str());
      return false;
    }
    std::unique_ptr<IProgressWindow> progress = CreateProgressWindow();
    progress->SetRange(lines.GetSize());
    progress->SetCanCancel(false);
    progress->SetMainText(CRuntimeContext::Instance().GetTranslatedText("log output text"));
    progress->SetTitleText(CRuntimeContext::Instance().GetTranslatedText("log output title"));
    progress->Show();
    bool written = true;
    for (int index = 0; index < lines.GetSize() && written; ++index) {
      if (index % kLinesPerProgressStep == 0) progress->StepIt(kLinesPerProgressStep);
      written = file.Write(lines[index], failure) && file.Write("\n", failure);
    }
    // The lines replace the file only once they are all there.
    written = written && file.Commit(failure);
    progress->Complete();
    progress->Close();
    if (!written) {
      QNLogTrace::GetInstance().Printf("[WriteLinesToFile: cannot write %s (%s)]\n", path.c_str(),
                                       DescribeFileReplaceFailure(path, failure).c_str());
    }
    return written;
  } catch (const std::exception& error) {
    QNLogTrace::GetInstance().Printf("[WriteLinesToFile: %s: %s]\n", path.c_str(), error.what());
    return false;
  }
}
