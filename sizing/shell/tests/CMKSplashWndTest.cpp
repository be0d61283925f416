// CMKSplashWndTest.cpp - the splash window: a picture that loads and its version line.
#include "shell/windows/CMKSplashWnd.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/tests/support/TempFolder.h"
#include "shell/tests/GifTestSupport.h"

TEST(CMKSplashWndTest, ShowsAPictureThatLoadsAndKeepsItsVersionLine) {
  CTempFolder folder("splash");
  GifBytes bytes = GifHeader(40, 30);
  // The image is only 2 by 2 on a 40 by 30 screen, so the sizes expected below must come from the
  // GIF header and not from the image.
  AppendGifImage(bytes, 0, 0, 2, 2, 1);
  AppendGifTrailer(bytes);
  std::ofstream(folder.PathOf("splash.gif"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Only the six signature bytes are written, so this file opens but holds no picture; missing.gif
  // below covers the file that is not there at all.
  std::ofstream(folder.PathOf("broken.gif"), std::ios::binary) << "GIF89a";

  CMKSplashWnd splash("Version 3.1.0");
  ASSERT_TRUE(splash.Show(folder.PathOf("splash.gif")));
  EXPECT_EQ(splash.GetVersionText(), "Version 3.1.0");
  EXPECT_EQ(splash.GetPicture().GetClientWidth(), 40);
  EXPECT_EQ(splash.GetPicture().GetClientHeight(), 30);
  splash.Close();
  EXPECT_FALSE(splash.GetPicture().HasWindow());

  for (const char* file : {"broken.gif", "missing.gif"}) {
    SCOPED_TRACE(file);
    CMKSplashWnd failing("v");
    EXPECT_FALSE(failing.Show(folder.PathOf(file)));
  }
}
