// CSplashWindow.h - the start-up picture, headless.
//
// Without a desktop there is nothing to show: Show answers false (no splash is up, so the
// caller does not wait for one to be seen) and Close does nothing. A graphical shell derives its
// own window from this class.
#pragma once

#include <string>

class CSplashWindow {
public:
  virtual ~CSplashWindow() = default;
  // Shows the picture file; true when a splash is on the screen.
  virtual bool Show(const std::string& /*pictureFile*/) { return false; }
  virtual void Close() {}
};
