// QNFileServingTest.cpp - document root, virtual directories, permitted folders, MIME settings.
#include "host/server/QNFileServing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "platform/tests/support/TempFolder.h"

namespace {

class QNFileServingTest : public testing::Test {
protected:
  void SetUp() override {
    m_previousProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
    CRuntimeContext::Instance().SetProgramFolder(m_program.Path());
    ResetFileServingState();
    CQNSStore::RemoveIfPresent("CATALOG");
    CQNSStore::RemoveIfPresent("MIMETYPE");
    ASSERT_EQ(0, mkdir(m_program.PathOf("docs").c_str(), 0700));
    ASSERT_EQ(0, mkdir(m_program.PathOf("docs/sub").c_str(), 0700));
    std::ofstream(m_program.PathOf("docs/sub/index.htm")) << "I";
    std::ofstream(m_program.PathOf("top.txt")) << "T";
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetProgramFolder(m_previousProgramFolder);
    ResetFileServingState();
    CQNSStore::RemoveIfPresent("CATALOG");
    CQNSStore::RemoveIfPresent("MIMETYPE");
  }

  CTempFolder m_program{"host-program"};
  CTempFolder m_other{"host-alias"};
  CLunexString m_previousProgramFolder;
};

TEST_F(QNFileServingTest, ProgramFolderKeyIsResolvedPermittedAndWrittenBack) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", "$PROGDIR$/docs/"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DIRECTORY_INDEX", "index.html  index.htm"));
  const CLunexString root = GetDocumentRoot();
  EXPECT_EQ(root, m_program.PathOf("docs"));
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", stored));
  EXPECT_EQ(stored, root);
  EXPECT_TRUE(IsPermitted(root + "/sub/index.htm"));
  EXPECT_FALSE(IsPermitted(m_program.PathOf("top.txt")));
  EXPECT_FALSE(IsPermitted(m_program.PathOf("docs2/x")));  // a prefix of the name is no folder
  CLunexString index;
  ASSERT_TRUE(FindDirectoryIndex(root + "/sub", index));
  EXPECT_EQ(index, root + "/sub/index.htm");
  CLunexString url;
  ASSERT_TRUE(PathToUrl(root + "/sub/index.htm", url));
  EXPECT_EQ(url, "/sub/index.htm");
}

TEST_F(QNFileServingTest, ProgramFolderAsRootPermitsNothingButVirtualDirectories) {
  EXPECT_EQ(GetDocumentRoot(), m_program.Path());
  EXPECT_FALSE(IsPermitted(m_program.PathOf("top.txt")));
  std::ofstream(m_other.PathOf("pic.png")) << "P";
  ASSERT_TRUE(AddVirtualDirectory("\\media", m_other.Path()));
  EXPECT_FALSE(AddVirtualDirectory("/none", m_program.PathOf("missing")));
  CLunexString mapped;
  EXPECT_TRUE(MapUrl("/media/pic.png?x=1", mapped));
  EXPECT_EQ(mapped, m_other.Path() + "/pic.png?x=1");
  EXPECT_FALSE(MapUrl("/mediax/pic.png", mapped));
  EXPECT_EQ(mapped, "/mediax/pic.png");
  CLunexString full;
  EXPECT_EQ(ResolveRequestPath("/media/pic.png", true, full), EQNPathKind::File);
  EXPECT_EQ(full, m_other.PathOf("pic.png"));
  EXPECT_TRUE(IsPermitted(full));
  EXPECT_EQ(ResolveRequestPath("/media/../top.txt", true, full), EQNPathKind::Missing);
  CLunexString url;
  ASSERT_TRUE(PathToUrl(m_other.PathOf("pic.png"), url));
  EXPECT_EQ(url, "/media/pic.png");
}

// A request path's segments: "." and empty ones drop out, ".." takes the one before it (never
// above the root), "\\" separates as "/" does and escapes are decoded first; a plain path needs
// none of it and names the same file.
TEST_F(QNFileServingTest, RequestPathsAreNormalisedBeforeTheyAreResolved) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", "$PROGDIR$/docs"));
  const CLunexString index = GetDocumentRoot() + "/sub/index.htm";
  struct CCase {
    const char* path;
    EQNPathKind kind;
  } cases[] = {
      {"/sub/index.htm", EQNPathKind::File},         {"sub/index.htm", EQNPathKind::File},
      {"//sub/index.htm/", EQNPathKind::File},       {"/sub//index.htm", EQNPathKind::File},
      {"/sub/./index.htm", EQNPathKind::File},       {"/x/../sub/index.htm", EQNPathKind::File},
      {"/../sub/index.htm", EQNPathKind::File},      {"/sub\\index.htm", EQNPathKind::File},
      {"/sub/%69ndex.htm", EQNPathKind::File},       {"/%2e%2e/top.txt", EQNPathKind::Missing},
      {"/sub/index.htm/..", EQNPathKind::Directory}, {"/", EQNPathKind::Directory},
      {"/sub/index.ht", EQNPathKind::Missing},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.path);
    CLunexString full;
    EXPECT_EQ(ResolveRequestPath(row.path, false, full), row.kind);
    if (row.kind == EQNPathKind::File) {
      EXPECT_EQ(full, index);
    }
  }
}

// A file gets the URL path the server answers it under: below the document root "/" and the rest,
// below a virtual directory's folder (the temporary web folder at "/tmp/") its prefix and the
// rest, whether the file exists yet or not; every other path, and a served folder itself, none.
TEST_F(QNFileServingTest, AFileGetsTheUrlOfTheServedFolderItLiesIn) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", "$PROGDIR$/docs"));
  ASSERT_TRUE(AddVirtualDirectory("/tmp/", m_other.Path()));
  std::ofstream(m_other.PathOf("report.txt")) << "R";
  const std::string docs = m_program.PathOf("docs");
  struct SCase {
    std::string path;
    const char* url;  // null: no web path
  } cases[] = {
      {docs + "/sub/index.htm", "/sub/index.htm"},
      {m_program.PathOf("DOCS") + "\\sub\\index.htm", "/sub/index.htm"},
      {m_other.PathOf("report.txt"), "/tmp/report.txt"},
      {m_other.Path() + "\\new.txt", "/tmp/new.txt"},
      {m_other.Path() + "//later/new.txt", "/tmp/later/new.txt"},
      {m_program.PathOf("top.txt"), nullptr},
      {m_program.PathOf("docs2/x.txt"), nullptr},
      {docs, nullptr},
      {m_other.Path() + "/", nullptr},
      {"", nullptr},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.path);
    CLunexString url = "untouched";
    EXPECT_EQ(ServedFolderUrl(row.path, url), row.url != nullptr);
    EXPECT_EQ(url, row.url != nullptr ? row.url : "untouched");
  }
}

TEST_F(QNFileServingTest, MimeSettingsByExtension) {
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE.GIF.TYPE", "image/gif"));
  ASSERT_TRUE(CQNSStore::SetInt("MIMETYPE.GIF.EXPIRES", 86400));
  ASSERT_TRUE(CQNSStore::SetString("MIMETYPE._3DS.TYPE", "model/3ds"));
  ASSERT_TRUE(CQNSStore::SetInt("MIMETYPE._3DS.EXPIRES", -1));
  struct CCase {
    const char* path;
    const char* type;
    int expires;
  } cases[] = {
      {"/a/logo.Gif", "image/gif", 86400},
      {"/a/model.3ds", "model/3ds", 600},  // an expiry of 0 or less keeps the default
      {"/a.d/README", "text/plain", 600},  // the dot of a folder is no extension
      {"/a/x.GIF[0]", "text/plain", 600},  // store-path syntax names no entry
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.path);
    const CQNMimeSettings settings = GetMimeSettings(row.path);
    EXPECT_EQ(settings.type, row.type);
    EXPECT_EQ(settings.expires, row.expires);
    EXPECT_EQ(settings.cacheControl, "public, max-age=600");
  }
}

}  // namespace
