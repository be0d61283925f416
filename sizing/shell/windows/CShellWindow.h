// CShellWindow.h - a headless child window: a client size, posted messages and invalidation.
//
// No window system exists here: a window is a client rectangle that others may post messages to
// and invalidate. Posted messages wait in a queue until the window's own thread dispatches them
// (DispatchPostedMessages), so posting never waits for the receiver. Posting and invalidating
// may come from any thread; the queue and the invalid flag are guarded by one lock.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

// The system colours of a headless desktop (the classic defaults).
inline constexpr uint32_t kSystemWindowColor = 0xFFFFFF;
inline constexpr uint32_t kSystemButtonFaceColor = 0xF0F0F0;
inline constexpr uint32_t kSystemMenuColor = 0xF0F0F0;

// The application's private messages.
inline constexpr uint32_t kWmApp = 0x8000;

struct CPostedMessage {
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

class CShellWindow {
public:
  CShellWindow() = default;
  virtual ~CShellWindow() = default;
  CShellWindow(const CShellWindow&) = delete;
  CShellWindow& operator=(const CShellWindow&) = delete;

  // Makes the window with its client size (negative sizes count as 0). False when it exists.
  [[nodiscard]] bool Create(int width, int height);
  // Forgets the window and its queued messages.
  virtual void Destroy();
  bool HasWindow() const;
  void SetClientSize(int width, int height);
  int GetClientWidth() const { return m_width; }
  int GetClientHeight() const { return m_height; }

  // Queues the message; false (dropped) when the window does not exist.
  [[nodiscard]] bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Hands every queued message to OnMessage, in order; the number handled.
  int DispatchPostedMessages();
  // The messages waiting, in order (for inspection).
  std::deque<CPostedMessage> GetPostedMessages() const;

  // Marks the whole client area for repainting; erase asks for the background first.
  void Invalidate(bool erase);
  // Whether the window was invalidated since the last call (and whether with erasing); clears it.
  bool TakeInvalidation(bool* erase = nullptr);

protected:
  virtual void OnMessage(const CPostedMessage& /*message*/) {}

private:
  mutable std::mutex m_lock;
  std::deque<CPostedMessage> m_queue;
  bool m_created = false;
  bool m_invalid = false;
  bool m_eraseBackground = false;
  int m_width = 0;
  int m_height = 0;
};
