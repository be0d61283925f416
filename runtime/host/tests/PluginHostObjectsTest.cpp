// PluginHostObjectsTest.cpp - the root and storage objects handed to plug-ins, called by the
// test plug-in library through their tables of operations.
#include "host/plugins/iquin_impl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/plugins/LoadedLibrary.h"
#include "foundation/tests/plugin/TestPluginInterface.h"
#include "host/plugins/iqnstorage_impl.h"
#include "script/plugins/PluginRootFactory.h"

namespace {

// The paths in the tests spell this name out, so a change here has to be made there too, or
// TearDown leaves their values in the store.
constexpr const char* kTestRoot = "PLUGINHOSTTEST";

// Each test gets a new root object, but the store behind it is shared by the process, so the
// values written have to be removed after each test.
class PluginHostObjectsTest : public testing::Test {
protected:
  // GoogleTest calls this even after a failed ASSERT has ended the test early.
  void TearDown() override { CQNSStore::RemoveIfPresent(kTestRoot); }

  // Built without a script object, which is why declaring methods fails in the tests below.
  iquin_impl m_root{nullptr};
};

TEST_F(PluginHostObjectsTest, GetStringEmptiesOrCutsTheBuffer) {
  // The caller owns the object that CreateStorage returns, so it goes straight into a unique_ptr.
  std::unique_ptr<qnstorage_interface> storage(m_root.CreateStorage());
  ASSERT_TRUE(storage->SetString("PLUGINHOSTTEST.TEXT", "0123456789"));

  // Filled without a terminator, so that an empty text afterwards proves that the call wrote one.
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_FALSE(storage->GetString("PLUGINHOSTTEST.MISSING", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(storage->GetString("PLUGINHOSTTEST.TEXT", buffer, sizeof buffer));
  // Five bytes hold four characters and the terminator. The call still returns true, so a caller
  // can't tell from the result that the text was cut.
  EXPECT_STREQ(buffer, "0123");
  // Neither a null buffer nor a size of 0 is written.
  EXPECT_TRUE(storage->GetString("PLUGINHOSTTEST.TEXT", nullptr, 5));
  EXPECT_TRUE(storage->GetString("PLUGINHOSTTEST.TEXT", buffer, 0));
  EXPECT_STREQ(buffer, "0123");
  // A null path is answered like a missing value: false, with the buffer emptied.
  EXPECT_FALSE(storage->GetString(nullptr, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
}

TEST_F(PluginHostObjectsTest, StorageKeepsKindsAndWalksTheTree) {
  std::unique_ptr<qnstorage_interface> storage(m_root.CreateStorage());
  ASSERT_TRUE(storage->SetInt("PLUGINHOSTTEST.N", 41));
  // An existing value keeps its kind and reads the text.
  ASSERT_TRUE(storage->SetString("PLUGINHOSTTEST.N", "42"));
  // The node was created as a number, so the text "42" is read into that number instead of turning
  // the node into a text.
  EXPECT_EQ(storage->GetInt("PLUGINHOSTTEST.N"), 42);
  ASSERT_TRUE(storage->SetDouble("PLUGINHOSTTEST.D", 2.5));
  EXPECT_DOUBLE_EQ(storage->GetDouble("PLUGINHOSTTEST.D"), 2.5);
  ASSERT_TRUE(storage->SetBool("PLUGINHOSTTEST.B", true));
  EXPECT_TRUE(storage->GetBool("PLUGINHOSTTEST.B"));
  EXPECT_EQ(storage->Count("PLUGINHOSTTEST"), 3);
  // Count gives the direct children, so a node that holds a value and nothing below it has 0.
  EXPECT_EQ(storage->Count("PLUGINHOSTTEST.N"), 0);
  char name[16];
  EXPECT_TRUE(storage->GetKeyAt("PLUGINHOSTTEST", 0, name, sizeof name));
  // Any of the three names is accepted, so the test doesn't fix the order in which children are
  // listed.
  EXPECT_TRUE(std::strcmp(name, "N") == 0 || std::strcmp(name, "D") == 0 || std::strcmp(name, "B") == 0)
      << name;
  // Valid positions run from 0 to Count - 1; with three children, 3 is the first one refused.
  EXPECT_FALSE(storage->GetKeyAt("PLUGINHOSTTEST", 3, name, sizeof name));
  EXPECT_STREQ(name, "");

  ASSERT_TRUE(storage->Copy("PLUGINHOSTTEST.N", "PLUGINHOSTTEST.COPY"));
  ASSERT_TRUE(storage->Move("PLUGINHOSTTEST.COPY", "PLUGINHOSTTEST.MOVED"));
  EXPECT_FALSE(storage->Exists("PLUGINHOSTTEST.COPY"));
  EXPECT_EQ(storage->GetInt("PLUGINHOSTTEST.MOVED"), 42);
  ASSERT_TRUE(storage->Remove("PLUGINHOSTTEST.MOVED"));
  EXPECT_FALSE(storage->Exists("PLUGINHOSTTEST.MOVED"));
  // A missing number reads as 0, the same as a stored 0, so Exists is the call that tells them
  // apart.
  EXPECT_EQ(storage->GetInt("PLUGINHOSTTEST.ABSENT"), 0);
  EXPECT_FALSE(storage->GetBool(nullptr));
  char alias[8] = "x";
  EXPECT_FALSE(storage->GetAlias("PLUGINHOSTTEST.N", alias, sizeof alias));
  EXPECT_STREQ(alias, "");
}

TEST_F(PluginHostObjectsTest, CommonOperationsAndTheDefaultSession) {
  std::unique_ptr<qnstorage_interface> storage(m_root.CreateStorage());
  std::unique_ptr<orbisk_interface> script(m_root.CreateScript());
  EXPECT_STREQ(m_root.GetInterfaceName(), "quin_interface");
  EXPECT_STREQ(storage->GetInterfaceName(), "qnstorage_interface");
  EXPECT_STREQ(script->GetInterfaceName(), "orbisk_interface");
  // Comparing std::u16string objects compares the characters; EXPECT_STREQ doesn't take char16_t
  // texts.
  EXPECT_EQ(std::u16string(m_root.GetVersion()), u"1.00");
  EXPECT_EQ(std::u16string(storage->GetVersion()), u"1.00");
  EXPECT_EQ(std::u16string(script->GetVersion()), u"1.02");
  EXPECT_EQ(m_root.Reserved6(5), 0);
  EXPECT_EQ(script->Reserved7(5, 6), 0);

  // No script runs here: the storage object works on the first session, whose node it opens.
  EXPECT_EQ(static_cast<iqnstorage_impl*>(storage.get())->GetSessionPath(), "SN1");
  EXPECT_TRUE(storage->Exists("SN1"));
  // Without a script object nothing can be declared, and there is no plug-in object.
  EXPECT_FALSE(m_root.AddMethod("call", 1));
  EXPECT_FALSE(m_root.AddMethodByKey(script->InternKey("call"), -1));
  EXPECT_EQ(script->GetPluginObject(), nullptr);
  // A key made from a name leads back to that name, even though no script is attached.
  EXPECT_STREQ(script->KeyName(script->InternKey("pluginKeyName")), "pluginKeyName");
}

TEST_F(PluginHostObjectsTest, TestPluginCallsTheHostObjectsBySlot) {
  const std::filesystem::path pluginFile(TEST_PLUGIN_PATH);
  // The library object takes the folder and Open the file name, so the path is split in two.
  PDL::LoadedLibrary library(pluginFile.parent_path().string());
  ASSERT_TRUE(library.Open(pluginFile.filename().c_str()));
  auto* foo = static_cast<test_plugin_interface*>(library.GetClassInstance("Foo", false));
  ASSERT_NE(foo, nullptr);
  foo->Initialize();

  // The root the plug-in script classes get is the one the application registers.
  SetPluginRootFactory(iquin_impl::Create);
  std::unique_ptr<quin_interface> root(CreatePluginRoot(nullptr));
  // The factory is a process-wide setting, so it is taken back at once. The root already made
  // stays in use, and the next call shows that without a factory there is none to get.
  SetPluginRootFactory(nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CreatePluginRoot(nullptr), nullptr);

  ASSERT_TRUE(foo->WriteThroughHost(root.get(), "PLUGINHOSTTEST.FROM_PLUGIN", "written by Foo"));
  CLunexString stored;
  // Read straight from the store and not through the plug-in, which shows that both work on the
  // same data.
  ASSERT_TRUE(CQNSStore::GetString("PLUGINHOSTTEST.FROM_PLUGIN", stored));
  EXPECT_EQ(stored, "written by Foo");
  char buffer[32];
  EXPECT_TRUE(foo->ReadThroughHost(root.get(), "PLUGINHOSTTEST.FROM_PLUGIN", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "written by Foo");
  EXPECT_FALSE(foo->ReadThroughHost(root.get(), "PLUGINHOSTTEST.NONE", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  // 2 to the power of 40 doesn't fit in 32 bits, so a value cut on its way through the tables
  // would show. The braces make the 1 a 64-bit number before the shift.
  ASSERT_TRUE(foo->Int64TextThroughHost(root.get(), int64_t{1} << 40, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "1099511627776");
}

}  // namespace
