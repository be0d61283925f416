// CMainDialogTest.cpp - the main dialog: its texts and tooltip, the tray, and the application-data
// folders of the XDG variables.
#include "shell/windows/CMainDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/support/ScopedEnvironment.h"
#include "shell/windows/AppDataFolder.h"

TEST(CMainDialogTest, TextsAndTooltip) {
  CMainDialog dialog("Drives", "8080");
  dialog.InitDialog();
  // \xC2\xAE is the registered sign in UTF-8. The space after it ends the hex escape, which would
  // otherwise take in following hex digits.
  EXPECT_EQ(dialog.GetCatalogText(), "Catalog: Drives\nQuindle\xC2\xAE RT: V2.4 (B1105), May 30 2012");
  EXPECT_EQ(dialog.GetServerText(), "Server is running on Port 8080");
  EXPECT_EQ(dialog.GetTooltip(), "Drives (8080)");
  CMainDialog longName(std::string(200, 'n'), "1");
  longName.InitDialog();
  // The tooltip is cut to 127 characters, so with a name of 200 the port in brackets is lost.
  EXPECT_EQ(longName.GetTooltip(), std::string(127, 'n'));
}

TEST(CMainDialogTest, MinimizeToTrayAndBack) {
  CTrayDialog tray;
  // False means that the ordinary minimize does not go ahead, because the dialog is hidden behind
  // its tray icon instead. With the tray switched off, as for the plain dialog below, the call
  // returns true and the dialog is minimized.
  EXPECT_FALSE(tray.OnSysCommand(CTrayDialog::kMinimizeCommand));
  EXPECT_TRUE(tray.IsIconShown());
  EXPECT_FALSE(tray.IsVisible());
  // A second minimize adds no second icon and keeps the dialog hidden.
  EXPECT_FALSE(tray.OnSysCommand(CTrayDialog::kMinimizeCommand));
  EXPECT_FALSE(tray.AddIcon());
  tray.OnTrayNotification(2, CTrayDialog::kLeftDoubleClick);
  EXPECT_FALSE(tray.IsVisible()) << "another icon's message";
  tray.OnTrayNotification(CTrayDialog::kTrayIconId, CTrayDialog::kLeftDoubleClick);
  EXPECT_TRUE(tray.IsVisible());
  EXPECT_FALSE(tray.IsIconShown());
  // The close command only raises a request that can be asked for.
  tray.OnCommand(CTrayDialog::kCloseCommand);
  EXPECT_TRUE(tray.IsCloseRequested());

  CTrayDialog plain;
  plain.SetMinimizeToTray(false);
  EXPECT_TRUE(plain.OnSysCommand(CTrayDialog::kMinimizeCommand));
  EXPECT_TRUE(plain.IsMinimized());
  EXPECT_FALSE(plain.IsIconShown());
}

TEST(CMainDialogTest, AppDataFoldersFollowTheXdgVariables) {
  const CScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/user-config");
  // The variable is a list separated by colons, and the shared folder is its first entry.
  const CScopedEnvironment shared("XDG_DATA_DIRS", "/srv/shared:/usr/share");
  EXPECT_EQ(GetAppDataFolder(false), "/tmp/user-config");
  EXPECT_EQ(GetAppDataFolder(true), "/srv/shared");
}
