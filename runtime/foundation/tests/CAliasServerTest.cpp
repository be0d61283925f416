// CAliasServerTest.cpp - aliases for folders: both conversions, longest match, case and slashes.
#include "foundation/files/CAliasServer.h"

#include <gtest/gtest.h>

namespace {

TEST(CAliasServerTest, FileBelowFolderConvertsBothWays) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "/Data/Catalog/"));

  // The folder matches whatever its case, and the remainder comes back in lower case:
  // "Pics/Motor.PNG" becomes "pics/motor.png". The way back cannot restore the original spelling.
  CLunexString path = "/data/CATALOG/Pics/Motor.PNG";
  ASSERT_TRUE(server.PathToAlias(path));
  EXPECT_EQ(path, "/cat/pics/motor.png");

  ASSERT_TRUE(server.AliasToPath(path));
  // The folder comes back as registered; only the rest is what the alias path said.
  EXPECT_EQ(path, "/Data/Catalog/pics/motor.png");
}

TEST(CAliasServerTest, BackslashFolderMatchesForwardSlashPathAndGivesForwardSlashes) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "C:\\Mekasto\\Catalog\\"));
  // Both kinds of slash are mixed on purpose. Registered folder and path are compared with their
  // separators made equal, and the remainder "x\y.htm" is given out with forward slashes as well.
  CLunexString path = "c:/mekasto/catalog/x\\y.htm";
  ASSERT_TRUE(server.PathToAlias(path));
  EXPECT_EQ(path, "/cat/x/y.htm");
  // Only the separators of the stored folder change; its upper and lower case stay as registered.
  EXPECT_EQ(server.GetPath("/cat/"), "C:/Mekasto/Catalog/");
}

TEST(CAliasServerTest, LongestRegisteredFolderWins) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/root/", "/srv/cat/"));
  ASSERT_TRUE(server.SetAlias("/pics/", "/srv/cat/pictures/"));
  // Both folders are prefixes of this path. The shorter one would give "/root/pictures/a.png"; the
  // longer one has to win.
  CLunexString path = "/srv/cat/pictures/a.png";
  ASSERT_TRUE(server.PathToAlias(path));
  EXPECT_EQ(path, "/pics/a.png");
  // Only the shorter folder fits here, so the longer registration must not hide it.
  CLunexString other = "/srv/cat/pages/a.htm";
  ASSERT_TRUE(server.PathToAlias(other));
  EXPECT_EQ(other, "/root/pages/a.htm");
}

TEST(CAliasServerTest, FolderWithoutTrailingSeparatorMatchesOnlyItself) {
  CAliasServer server;
  // Without a closing slash the folder is not a prefix for files below it. The path under it is
  // refused and left unchanged, and only the folder itself, in any case, turns into the alias.
  ASSERT_TRUE(server.SetAlias("/cat/", "/srv/cat"));
  CLunexString below = "/srv/cat/a.htm";
  EXPECT_FALSE(server.PathToAlias(below));
  EXPECT_EQ(below, "/srv/cat/a.htm");
  CLunexString exact = "/SRV/cat";
  EXPECT_TRUE(server.PathToAlias(exact));
  EXPECT_EQ(exact, "/cat/");
}

TEST(CAliasServerTest, AliasToPathFindsBareAliasForLeadingSlash) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("cat", "/srv/catalog"));
  // The alias is registered without slashes but still answers to the first segment "/cat". Its
  // leading slash is replaced too, and the slash after it joins the folder to "pages/start.htm".
  CLunexString path = "\\cat\\pages\\start.htm";
  ASSERT_TRUE(server.AliasToPath(path));
  EXPECT_EQ(path, "/srv/catalog/pages/start.htm");
}

TEST(CAliasServerTest, AliasLookupIsCaseSensitive) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "/srv/cat/"));
  // Folders match in any case but aliases do not, so "/CAT/" is unknown to the conversion and to
  // GetPath, which answers with an empty string.
  CLunexString path = "/CAT/a.htm";
  EXPECT_FALSE(server.AliasToPath(path));
  EXPECT_EQ(server.GetPath("/CAT/"), "");
}

TEST(CAliasServerTest, UnknownFirstSegmentKeepsPathWithForwardSlashes) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "/srv/cat/"));
  CLunexString path = "other\\dir\\file.txt";
  // False means that no alias was replaced, not that the path is untouched: its backslashes have
  // been turned all the same.
  EXPECT_FALSE(server.AliasToPath(path));
  EXPECT_EQ(path, "other/dir/file.txt");
  CLunexString noSlash = "file.txt";
  EXPECT_FALSE(server.AliasToPath(noSlash));
}

TEST(CAliasServerTest, EmptyAliasOrPathIsRefusedAndChangesNothing) {
  CAliasServer server;
  EXPECT_FALSE(server.SetAlias("", "/srv/cat/"));
  EXPECT_FALSE(server.SetAlias("/cat/", ""));
  // This path would convert if the refused call with the alias "" had stored its folder, so the
  // failure shows that nothing was registered.
  CLunexString path = "/srv/cat/a.htm";
  EXPECT_FALSE(server.PathToAlias(path));
  EXPECT_FALSE(server.RemoveAlias(""));
  CLunexString empty;
  // A valid alias is added first, so that the empty path is refused for being empty and not for
  // want of aliases.
  ASSERT_TRUE(server.SetAlias("/cat/", "/srv/cat/"));
  EXPECT_FALSE(server.PathToAlias(empty));
}

TEST(CAliasServerTest, RemovedAliasNoLongerConverts) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "/srv/cat/"));
  ASSERT_TRUE(server.SetAlias("/doc/", "/srv/doc/"));
  EXPECT_TRUE(server.RemoveAlias("/cat/"));
  // Removing an alias that was never registered still counts as success; the empty alias is what
  // RemoveAlias refuses.
  EXPECT_TRUE(server.RemoveAlias("/never/"));
  CLunexString path = "/srv/cat/a.htm";
  EXPECT_FALSE(server.PathToAlias(path));
  CLunexString alias = "/cat/a.htm";
  EXPECT_FALSE(server.AliasToPath(alias));
  // The second registration must survive the removal of the first.
  CLunexString doc = "/doc/a.pdf";
  EXPECT_TRUE(server.AliasToPath(doc));
  EXPECT_EQ(doc, "/srv/doc/a.pdf");
}

TEST(CAliasServerTest, ReRegisteredAliasKeepsOldFolderConverting) {
  CAliasServer server;
  ASSERT_TRUE(server.SetAlias("/cat/", "/old/cat/"));
  // The second call redirects the alias, but the first folder stays known for PathToAlias. A path
  // in the old folder therefore comes back in the new one after both conversions: "/old/cat/a.htm"
  // ends as "/new/cat/a.htm".
  ASSERT_TRUE(server.SetAlias("/cat/", "/new/cat/"));
  CLunexString old = "/old/cat/a.htm";
  EXPECT_TRUE(server.PathToAlias(old));
  EXPECT_EQ(old, "/cat/a.htm");
  EXPECT_TRUE(server.AliasToPath(old));
  EXPECT_EQ(old, "/new/cat/a.htm");
}

}  // namespace
