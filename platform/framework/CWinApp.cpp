// CWinApp.cpp - the application base's event loop.
#include "platform/framework/CWinApp.h"

int CWinApp::Run() {
  long idleCount = 0;
  bool idle = true;
  std::unique_lock<std::mutex> lock(m_queueLock);
  for (;;) {
    if (m_queue.empty()) {
      if (idle) {
        // OnIdle may post events itself, so it runs without the lock.
        lock.unlock();
        idle = OnIdle(idleCount++);
        lock.lock();
      } else {
        m_queueSignal.wait(lock, [this] { return !m_queue.empty(); });
      }
      continue;
    }
    std::string event = std::move(m_queue.front());
    m_queue.pop_front();
    if (event == kExitEvent) return 0;
    lock.unlock();
    OnEvent(event);
    lock.lock();
    idle = true;
    idleCount = 0;
  }
}

void CWinApp::PostEvent(const std::string& event) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(event);
  }
  m_queueSignal.notify_one();
}

void CWinApp::SetArguments(int argc, const char* const* argv) {
  m_arguments.clear();
  for (int i = 0; i < argc; ++i) m_arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}
