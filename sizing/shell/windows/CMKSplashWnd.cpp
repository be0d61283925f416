// CMKSplashWnd.cpp - the splash picture and its version line, headless.
#include "shell/windows/CMKSplashWnd.h"

bool CMKSplashWnd::Show(const std::string& pictureFile) {
  // The window takes the picture's size when the picture loads.
  // There is no window yet (checked), so it is always made.
  if (!m_picture.HasWindow()) (void)m_picture.Create(0, 0);
  if (!m_picture.LoadFromFile(CLunexString(pictureFile))) return false;
  // A still picture is drawn at once; an animation runs on its own thread until Close.
  // False for an animation, which is shown by its thread.
  (void)m_picture.Show();
  return true;
}

void CMKSplashWnd::Close() { m_picture.Destroy(); }
