// CDirectSelectionProgress.cpp - a new progress starts its dialog hidden until Show.
#include "shell/windows/CDirectSelectionProgress.h"

void CDirectSelectionProgress::Prepare(const CLunexString& title, const CLunexString& text,
                                       const CLunexString& cancelText) {
  // Stopping resets the shared record, so the new texts go in afterwards.
  m_manager.Stop();
  m_manager.Init(nullptr);
  m_manager.Start();
  m_manager.SetTitle(title);
  m_manager.SetText(text);
  m_manager.SetCancelText(cancelText);
  m_manager.SetRange(1);
  m_manager.SetPos(0);
  m_manager.EnableCancel(false);
}
