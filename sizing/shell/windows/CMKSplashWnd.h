// CMKSplashWnd.h - the start-up splash: the splash picture with the program's version line.
//
// Headless, the window is a record: showing it loads the picture into its picture control and
// takes the picture's size, and the version line stands at (45, 190)-(410, 210) over it. A
// picture that does not load fails the show, and the splash is then not kept. Closing stops the
// picture's animation.
#pragma once

#include "foundation/text/CLunexString.h"
#include "platform/framework/CSplashWindow.h"
#include "shell/windows/CPictureEx.h"

class CMKSplashWnd : public CSplashWindow {
public:
  explicit CMKSplashWnd(const CLunexString& versionText) : m_versionText(versionText) {}

  // Loads and shows the picture; false when it does not load.
  [[nodiscard]] bool Show(const std::string& pictureFile) override;
  void Close() override;

  const CLunexString& GetVersionText() const { return m_versionText; }
  const CPictureEx& GetPicture() const { return m_picture; }

private:
  CLunexString m_versionText;
  CPictureEx m_picture;
};
