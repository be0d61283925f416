// ServerMessages.cpp - the category map and the two outputs of server messages.
#include "foundation/log/ServerMessages.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/process/Process.h"

namespace {

// Room for one formatted message, terminator included.
constexpr size_t kServerMessageBufferSize = 2048;

struct CServerMessageState {
  std::mutex lock;
  std::unique_ptr<std::map<CLunexString, int32_t>> categories =
      std::make_unique<std::map<CLunexString, int32_t>>();
};

// Built on first use, so a message sent during another file's static initialisation finds it.
CServerMessageState& ServerMessageState() {
  static CServerMessageState state;
  return state;
}

// A text cut by the formatter may end inside a multi-byte UTF-8 character; drop that part.
size_t CutAtUtf8Boundary(const char* text, size_t length) {
  if (length == 0) return 0;
  size_t start = length - 1;
  while (start > 0 && length - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  unsigned char lead = static_cast<unsigned char>(text[start]);
  size_t expected = 1;
  if ((lead & 0xE0) == 0xC0) {
    expected = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    expected = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    expected = 4;
  }
  return length - start < expected ? start : length;
}

}  // namespace

void EnableServerMessage(const CLunexString& category, int32_t flags) {
  CServerMessageState& state = ServerMessageState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.categories) return;
  if (flags != 0) {
    (*state.categories)[category] = flags;
  } else {
    state.categories->erase(category);
  }
}

void ServerMessage(const char* category, const char* format, ...) {
  CServerMessageState& state = ServerMessageState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.categories || category == nullptr || format == nullptr) return;
  auto entry = state.categories->find(category);
  if (entry == state.categories->end()) return;
  int32_t flags = entry->second;

  char buffer[kServerMessageBufferSize];
  va_list arguments;
  va_start(arguments, format);
  int formatted = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  if (formatted < 0) return;
  size_t length = static_cast<size_t>(formatted);
  if (length >= sizeof(buffer)) length = CutAtUtf8Boundary(buffer, sizeof(buffer) - 1);
  std::string message(buffer, length);

  if ((flags & kServerMessageBox) != 0) {
    // Only an OK button: the answer carries nothing to act on.
    (void)ShowMessageBox(message, CRuntimeContext::Instance().GetApplicationName(), kMessageBoxOk);
    std::string logText = message;
    while (!logText.empty() && logText.back() == '\n') logText.pop_back();
    QNLogTrace::GetInstance().Printf("[%s: %s]\n", category, logText.c_str());
  }
  if ((flags & kServerMessageDebugFile) != 0) {
    message += '\n';
    // The debug file is a best-effort copy; the message has already gone to the log.
    (void)QNLogTrace::GetInstance().AppendToDebugFile(QNLogTrace::kDefaultFileName, message.data(),
                                                      message.size());
  }
}

void ServerMessagesShutdown() {
  CServerMessageState& state = ServerMessageState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.categories.reset();
  if (QNLogTrace* log = QNLogTrace::FindInstance()) log->CloseDebugFile();
}
