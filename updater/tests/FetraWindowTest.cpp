// FetraWindowTest.cpp - the headless record prints one line per change of status, progress or bar.
#include "updater/FetraWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Drives the headless window through seven setter calls and compares everything it printed with
// the three lines expected. Repeated values, source field and caption add no line, though the
// window still has to return the values it was given.
TEST(FetraWindowTest, EachStatusOrProgressChangePrintsOneLine) {
  std::FILE* output = std::tmpfile();
  ASSERT_NE(output, nullptr);
  {
    // The inner scope destroys the window before its output is read back.
    CFetraHeadlessWindow window(output);
    EXPECT_EQ(window.GetCaption(), "Fetra: Downloading Update...");
    EXPECT_FALSE(window.IsControlEnabled(kFetraButtonStop));
    EXPECT_TRUE(window.IsControlEnabled(kFetraButtonExit));
    window.SetControlText(kFetraStatusLine, "Testing archive...");
    window.SetControlText(kFetraStatusLine, "Testing archive...");  // unchanged: no line
    window.SetControlText(kFetraProgressLine, "Downloaded 1 KB of 2 KB");
    window.SetProgressPosition(50);
    window.SetProgressPosition(50);
    window.SetControlText(kFetraFieldSource, "http://h/u.7z");  // a field: no line
    window.SetCaption("Fetra: Invalid URL");
    EXPECT_EQ(window.GetControlText(kFetraStatusLine), "Testing archive...");
    EXPECT_EQ(window.GetProgressPosition(), 50);
  }
  // Reading must start at the beginning, and a stream needs repositioning between writing and
  // reading.
  std::rewind(output);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), output) != nullptr) printed += buffer;
  std::fclose(output);
  EXPECT_EQ(printed, "Status: Testing archive...\nProgress: Downloaded 1 KB of 2 KB\nProgress: 50%\n");
}

}  // namespace
