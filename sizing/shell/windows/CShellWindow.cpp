// CShellWindow.cpp - the headless window's queue and invalidation.
#include "shell/windows/CShellWindow.h"

#include <algorithm>

// Keeps a headless window as a created flag, a client size, a message queue and an invalidation
// state. PostMessage accepts a message only between Create and Destroy, and DispatchPostedMessages
// takes the queue apart one message at a time. One mutex guards all of this but the size, which
// SetClientSize stores without it.
bool CShellWindow::Create(int width, int height) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_created) return false;
    m_created = true;
  }
  SetClientSize(width, height);
  return true;
}

void CShellWindow::Destroy() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_created = false;
  m_queue.clear();
}

bool CShellWindow::HasWindow() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_created;
}

void CShellWindow::SetClientSize(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
}

bool CShellWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_created) return false;
  m_queue.push_back({message, wParam, lParam});
  return true;
}

int CShellWindow::DispatchPostedMessages() {
  int handled = 0;
  for (;;) {
    CPostedMessage message;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_queue.empty()) break;
      message = m_queue.front();
      m_queue.pop_front();
    }
    // Runs with the lock released: std::mutex is not recursive, so a handler that posts,
    // invalidates or destroys would otherwise deadlock. A message it posts is handled by this same
    // loop.
    OnMessage(message);
    ++handled;
  }
  return handled;
}

std::deque<CPostedMessage> CShellWindow::GetPostedMessages() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_queue;
}

void CShellWindow::Invalidate(bool erase) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_invalid = true;
  // A call without erase keeps an earlier request for it.
  m_eraseBackground = m_eraseBackground || erase;
}

bool CShellWindow::TakeInvalidation(bool* erase) {
  std::lock_guard<std::mutex> guard(m_lock);
  const bool invalid = m_invalid;
  if (erase != nullptr) *erase = m_eraseBackground;
  m_invalid = false;
  m_eraseBackground = false;
  return invalid;
}
