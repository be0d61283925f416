// LoadedLibraryTest.cpp - the plug-in library opened by path: the name rules inside its folder,
// shared and fresh objects, a missing class and a closed library.
#include "foundation/plugins/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/tests/plugin/TestPluginInterface.h"
#include "foundation/tests/support/LogCapture.h"

namespace {

// The test plug-in copied into a folder of its own as "testfoo.so" and "libtestbar.so", so that
// each name rule of Open has one file to find.
class LoadedLibraryTest : public testing::Test {
protected:
  void SetUp() override {
    m_folder = m_log.Folder() / "plugins";
    std::filesystem::create_directories(m_folder / "sub");
    std::filesystem::copy_file(TEST_PLUGIN_PATH, m_folder / "testfoo.so");
    std::filesystem::copy_file(TEST_PLUGIN_PATH, m_folder / "libtestbar.so");
    std::filesystem::copy_file(TEST_PLUGIN_PATH, m_folder / "sub" / "inner.so");
    // Outside the plug-in folder, where a ".." name would lead.
    std::filesystem::copy_file(TEST_PLUGIN_PATH, m_log.Folder() / "outside.so");
    // Links in the folder: to a library outside it, through a folder outside it, and to a
    // library inside it.
    std::filesystem::create_symlink(m_log.Folder() / "outside.so", m_folder / "linked.so");
    std::filesystem::create_directory_symlink(m_log.Folder(), m_folder / "away");
    std::filesystem::create_symlink("testfoo.so", m_folder / "alias.so");
  }

  CLogCapture m_log{"loadedlibrary"};
  std::filesystem::path m_folder;
};

test_plugin_interface* AsFoo(PDL::DynamicClass* object) {
  return static_cast<test_plugin_interface*>(object);
}

TEST_F(LoadedLibraryTest, OpensByTheNameRulesInsideTheFolderOnly) {
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {"testfoo.so", true},         {"testfoo", true},  {"testbar", true},
      {"sub\\inner", true},         {"missing", false}, {"../outside", false},
      {"sub/../../outside", false}, {"..", false},      {"linked", false},
      {"away/outside", false},      {"alias", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PDL::LoadedLibrary library(m_folder.string());
    EXPECT_EQ(library.Open(c.name), c.opens);
    EXPECT_EQ(library.IsOpen(), c.opens);
    EXPECT_EQ(library.GetName(), c.opens ? c.name : "");
  }
  PDL::LoadedLibrary library(m_folder.string());
  const std::string absolute = (m_log.Folder() / "outside.so").string();
  EXPECT_FALSE(library.Open(absolute.c_str()));
  EXPECT_FALSE(library.Open(nullptr));
  const std::string log = m_log.Text();
  EXPECT_NE(log.find("[Plugin Loader: refused library '../outside', it leads outside the plug-in folder"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("refused library '" + absolute + "'"), std::string::npos) << log;
  for (const char* linked : {"linked", "away/outside"}) {
    EXPECT_NE(log.find(std::string("[Plugin Loader: refused library '") + linked +
                       "', it is a link that leads outside the plug-in folder " + m_folder.string() + "]\n"),
              std::string::npos)
        << log;
  }

  PDL::LoadedLibrary withoutFolder;
  EXPECT_FALSE(withoutFolder.Open("testfoo"));
  PDL::LoadedLibrary relativeFolder("plugins");
  EXPECT_FALSE(relativeFolder.Open("testfoo"));
}

TEST_F(LoadedLibraryTest, CachedRequestsShareOneObjectFreshRequestsMakeNewOnes) {
  PDL::LoadedLibrary library(m_folder.string());
  ASSERT_TRUE(library.Open("testfoo"));
  test_plugin_interface* first = AsFoo(library.GetClassInstance("Foo", false));
  ASSERT_NE(first, nullptr);
  const int32_t firstNumber = first->GetCreationNumber();
  EXPECT_EQ(AsFoo(library.GetClassInstance("Foo", false)), first);

  PDL::DynamicClass* freshA = library.GetClassInstance("Foo", true);
  PDL::DynamicClass* freshB = library.GetClassInstance("Foo", true);
  ASSERT_NE(freshA, nullptr);
  ASSERT_NE(freshB, nullptr);
  EXPECT_NE(freshA, freshB);
  EXPECT_NE(freshA, first);
  // The second cached request did not call the creator: the fresh ones come right after.
  EXPECT_EQ(AsFoo(freshA)->GetCreationNumber(), firstNumber + 1);
  EXPECT_EQ(AsFoo(freshB)->GetCreationNumber(), firstNumber + 2);
  EXPECT_EQ(AsFoo(library.GetClassInstance("Foo", false)), first);
  // Fresh objects are the caller's; they go before their code does.
  delete freshA;
  delete freshB;
  EXPECT_TRUE(library.Close());
  EXPECT_FALSE(library.IsOpen());
  EXPECT_EQ(library.GetName(), "");
}

TEST_F(LoadedLibraryTest, MissingClassThrowsOnceThenAnswersNull) {
  PDL::LoadedLibrary library(m_folder.string());
  ASSERT_TRUE(library.Open("testfoo"));
  try {
    library.GetClassInstance("Bar", false);
    ADD_FAILURE() << "no exception";
  } catch (const PDL::LoaderException& exception) {
    EXPECT_STREQ(exception.what(), "Class `Bar` not found in testfoo");
  }
  EXPECT_EQ(library.GetClassInstance("Bar", false), nullptr);
  // A fresh request does not read the cache, so it throws again; the logged form says why.
  EXPECT_EQ(PDL::GetClassInstanceLogged(library, "Bar", true), nullptr);
  EXPECT_NE(m_log.Text().find("[Plugin Loader exception: Class `Bar` not found in testfoo]\n"),
            std::string::npos)
      << m_log.Text();
}

TEST_F(LoadedLibraryTest, ClosedLibraryRefusesRequests) {
  PDL::LoadedLibrary library(m_folder.string());
  EXPECT_TRUE(library.Close());
  try {
    library.GetClassInstance("Foo", true);
    ADD_FAILURE() << "no exception";
  } catch (const PDL::LoaderException& exception) {
    EXPECT_STREQ(exception.what(), "Library is not opened");
  }
  ASSERT_TRUE(library.Open("testfoo"));
  ASSERT_NE(library.GetClassInstance("Foo", false), nullptr);
  // Opening again closes first: the cached object is deleted with the old module.
  ASSERT_TRUE(library.Open("testbar"));
  EXPECT_EQ(library.GetName(), "testbar");
  EXPECT_NE(library.GetClassInstance("Foo", false), nullptr);
}

}  // namespace
