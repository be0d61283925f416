// LocalServerHtmlTest.cpp - tests of the rewriting of static pages for the local server.
#include "foundation/web/LocalServerHtml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/IWebValueStore.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// The store as a map of paths to texts; the child count of "CATALOG.ALIAS" is set by the test.
class CLocalHtmlFakeStore : public IWebValueStore {
public:
  // A missing path returns false and leaves the caller's text as it was. A path stored with an
  // empty text returns true, so the rewriter can tell "absent" from "empty".
  bool GetText(const CLunexString& path, CLunexString& text) override {
    const auto found = m_values.find(path);
    if (found == m_values.end()) return false;
    text = found->second;
    return true;
  }
  // Only the exact path "CATALOG.ALIAS" has children. The count is not derived from m_values, so a
  // test that adds an alias must raise m_aliasCount as well.
  int GetCount(const CLunexString& path) override { return path == "CATALOG.ALIAS" ? m_aliasCount : 0; }
  // Writes, removals and JSON loads do nothing, so what a test puts into m_values is exactly what
  // the rewriter finds.
  bool SetText(const CLunexString&, const CLunexString&) override { return false; }
  void Remove(const CLunexString&) override {}
  bool ReadJsonIntoStore(const CLunexString&, const CLunexString&) override { return false; }

  std::map<CLunexString, CLunexString> m_values;
  int m_aliasCount = 0;
};

class LocalServerHtmlTest : public testing::Test {
protected:
  void SetUp() override {
    // The log is one shared instance. Dropping it first makes the next GetInstance() start afresh
    // with a file inside this test's own folder.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder + "/log.txt");
    QNLogTrace::GetInstance().Enable();
    // Alias 0 has backslashes in its path, alias 1 has no name and alias 2 is plain. Together they
    // cover slash conversion, skipping and the simple case.
    m_store.m_values = {{"CATALOG.PORT", "8123"},
                        {"CATALOG.ALIAS[0].NAME", "docs"},
                        {"CATALOG.ALIAS[0].PATH", "D:\\cat\\docs"},
                        {"CATALOG.ALIAS[1].PATH", "/nameless"},
                        {"CATALOG.ALIAS[2].NAME", "img"},
                        {"CATALOG.ALIAS[2].PATH", "/srv/pictures"}};
    m_store.m_aliasCount = 3;
  }
  void TearDown() override { QNLogTrace::Destroy(); }
  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  // Binary mode keeps "\r\n" as two bytes, so the tests can compare line ends. A file that does
  // not exist reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The stream is a temporary that is closed at the end of the statement, so the whole text is on
  // disk before the rewriter opens the page.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  CTempFolder m_tempFolder{"localhtml"};
  // Initialised from m_tempFolder, so it has to stay declared after it.
  const std::string m_folder = m_tempFolder.Path();
  CLocalHtmlFakeStore m_store;
};

TEST_F(LocalServerHtmlTest, AliasTableComesFromTheStoreArray) {
  const CLocalServerHtmlRewriter rewriter(m_store);
  // Each named alias gives two patterns, one ending in "/" and one in "\", both leading to the
  // path with forward slashes and one closing slash. Three store entries therefore give four
  // pairs, because the nameless one gives none.
  const std::vector<std::pair<CLunexString, CLunexString>> expected = {{"/docs/", "D:/cat/docs/"},
                                                                       {"/docs\\", "D:/cat/docs/"},
                                                                       {"/img/", "/srv/pictures/"},
                                                                       {"/img\\", "/srv/pictures/"}};
  EXPECT_EQ(rewriter.GetAliasPatterns(), expected);
}

TEST_F(LocalServerHtmlTest, FirstTargetAndEveryAliasAreRewritten) {
  const std::string page = PathOf("page.htm");
  Write(page,
        "<form action=\"index.php\">\r\n"
        "<a href=\"/varmik/varmik.php?x=1\">/docs/a.pdf</a>\n"
        "<a href=\"/varmik/varmik.php\"><img src=\"/img\\p.png\"></a>\n"
        "<form action=\"index.php\">/docs/b.pdf /docs/c.pdf");
  const CLocalServerHtmlRewriter rewriter(m_store);
  ASSERT_TRUE(rewriter.Rewrite(page, m_store));
  // Only the first line with a target gets the server address; the later links and the second form
  // stay as written. Aliases are replaced on all four lines, even twice in one line. The "\r\n"
  // survives, and the last line gains the "\n" it lacked.
  EXPECT_EQ(Read(page),
            "<form action=\"http://127.0.0.1:8123/pantra.php\">\r\n"
            "<a href=\"/varmik/varmik.php?x=1\">D:/cat/docs/a.pdf</a>\n"
            "<a href=\"/varmik/varmik.php\"><img src=\"/srv/pictures/p.png\"></a>\n"
            "<form action=\"index.php\">D:/cat/docs/b.pdf D:/cat/docs/c.pdf\n");
  // No sibling file with "_" appended to the page's name may remain after a success.
  EXPECT_FALSE(std::filesystem::exists(page + "_"));

  // Here the first target stands twice in the same line, and both occurrences are rewritten. The
  // varmik link leads to another address than the form's index.php does.
  Write(page, "<p>\n<a href=\"/varmik/varmik.php\">x</a> <a href=\"/varmik/varmik.php\">y</a>\n");
  ASSERT_TRUE(rewriter.Rewrite(page, m_store));
  EXPECT_EQ(Read(page),
            "<p>\n<a href=\"http://127.0.0.1:8123/varmik.lnso\">x</a> <a "
            "href=\"http://127.0.0.1:8123/varmik.lnso\">y</a>\n");
}

TEST_F(LocalServerHtmlTest, Utf8ScreensGetOneByteOrderMark) {
  m_store.m_values["CATALOG.ENCODING.SCREEN"] = "utf-8";
  const CLocalServerHtmlRewriter rewriter(m_store);
  const std::string page = PathOf("page.htm");
  Write(page, "<p>\xC3\xA4</p>\n");
  ASSERT_TRUE(rewriter.Rewrite(page, m_store));
  EXPECT_EQ(Read(page), "\xEF\xBB\xBF<p>\xC3\xA4</p>\n");
  ASSERT_TRUE(rewriter.Rewrite(page, m_store));  // a mark already there is not doubled
  EXPECT_EQ(Read(page), "\xEF\xBB\xBF<p>\xC3\xA4</p>\n");
}

TEST_F(LocalServerHtmlTest, FailuresLeaveThePageAlone) {
  const CLocalServerHtmlRewriter rewriter(m_store);
  EXPECT_FALSE(rewriter.Rewrite(PathOf("missing.htm"), m_store));
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.htm_")));

  const std::string page = PathOf("page.htm");
  Write(page, "<form action=\"index.php\">\n");
  // An empty text, a word, zero and a number above 65535, the highest TCP port, must each be
  // refused.
  for (const char* port : {"", "http", "0", "70000"}) {
    SCOPED_TRACE(port);
    // The rewriter was built while the port was still 8123, so a refusal shows that the port is
    // looked up at each Rewrite call.
    m_store.m_values["CATALOG.PORT"] = port;
    EXPECT_FALSE(rewriter.Rewrite(page, m_store));
    EXPECT_EQ(Read(page), "<form action=\"index.php\">\n");
  }
  // Flushed so that the entries are in the file before it is read back.
  QNLogTrace::GetInstance().Flush();
  EXPECT_NE(Read(PathOf("log.txt")).find("[RewriteHtmlForLocalServer: CATALOG.PORT holds no port"),
            std::string::npos);
}

}  // namespace
