// BrowserLauncherTest.cpp - the browser launcher: only web addresses and documents are handed to
// the opener, as one argument.
#include "shell/browser/BrowserLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"

TEST(BrowserLauncherTest, OnlyWebAddressesAndDocumentsLeave) {
  const struct {
    const char* address;
    const char* target;
  } cases[] = {
      {"http://x/$(id);", "http://x/$(id);"},
      {"HTTPS://example.test/a", "HTTPS://example.test/a"},
      {"file:///home/u/a.pdf", "/home/u/a.pdf"},
      {"/home/u/Plan.XLS", "/home/u/Plan.XLS"},
      {"file:///home/u/run.sh", ""},
      {"file:///home/u/a.pdf.sh", ""},
      {"relative/a.pdf", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.test/a.pdf", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.address);
    EXPECT_EQ(GetLaunchTarget(row.address), row.target);
  }
}

// The recording opener in PATH writes its argument count and its first argument: a text with
// shell syntax arrives as one argument, untouched; a refused address starts nothing.
TEST(BrowserLauncherTest, TheOpenerGetsTheTargetAsOneArgument) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  CQNSStore::RemoveIfPresent("CATALOG");
  const std::string record = folder.PathOf("opened");
  folder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + record + "\"\n");
  std::filesystem::permissions(folder.PathOf("bin/xdg-open"), std::filesystem::perms::owner_all);
  const CScopedEnvironment path("PATH", folder.PathOf("bin") + ":/usr/bin:/bin");
  {
    const CScopedEnvironment noDisplay("DISPLAY", "");
    const CScopedEnvironment noWayland("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(LaunchAddress("http://x/"));
    EXPECT_NE(scope.LogText().find("[APP: not opened, no display: http://x/]"), std::string::npos);
  }
  const CScopedEnvironment display("DISPLAY", ":99");
  EXPECT_FALSE(LaunchAddress("file:///home/u/run.sh"));
  ASSERT_TRUE(LaunchAddress("http://x/$(id);"));
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a whole line, not half of one
  EXPECT_EQ(folder.Read("opened"), "1|http://x/$(id);\n") << "the refused address started the opener";
}
