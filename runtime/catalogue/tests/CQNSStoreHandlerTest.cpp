// CQNSStoreHandlerTest.cpp - tests of the store handler: opening nodes, relative paths, and a
// node map that outlives its node.
#include "catalogue/store/CQNSStoreHandler.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"

namespace {

TEST(CQNSStoreHandlerTest, OpensNodesAndRefusesLeaves) {
  CQNSStore store;
  ASSERT_TRUE(CQNSStore::SetInt("A.LEAF", 1, store));
  CQNSStoreHandler handler;
  EXPECT_EQ(handler.GetObject(), nullptr);
  EXPECT_FALSE(handler.IsValid());

  // Passing true to create missing nodes doesn't help here: the path ends at a leaf, runs through
  // one, or is empty.
  EXPECT_FALSE(handler.Open("A.LEAF", true, store));
  EXPECT_FALSE(handler.Open("A.LEAF.BELOW", true, store));
  EXPECT_FALSE(handler.Open("", true, store));
  // With false, a missing path is refused, and the lookup after it checks that the failed call
  // left no node behind.
  EXPECT_FALSE(handler.Open("A.MISSING", false, store));
  EXPECT_FALSE(CQNSStore::Exists("A.MISSING", store));
  EXPECT_EQ(handler.GetObject(), nullptr);

  ASSERT_TRUE(handler.Open("A", false, store));
  EXPECT_TRUE(handler.IsValid());
  EXPECT_EQ(handler.GetPath(), "A");
  ASSERT_TRUE(handler.Open("NEW.NODE", true, store));
  EXPECT_EQ(CQNSStore::GetKind("NEW.NODE", store), kNodeObject);
  // The index makes ARR an array node, so this covers opening a node that isn't of kind
  // kNodeObject.
  ASSERT_TRUE(CQNSStore::SetInt("ARR[0]", 1, store));
  EXPECT_TRUE(handler.Open("ARR", false, store));
}

TEST(CQNSStoreHandlerTest, PathsAreRelativeToTheOpenedNode) {
  CQNSStore store;
  CQNSStoreHandler handler;
  ASSERT_TRUE(handler.Open("PLUGINS.MINE", true, store));
  QNSStorageMap& node = *handler.GetObject();
  ASSERT_TRUE(CQNSStore::SetString("SETTING", "on", node));
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("PLUGINS.MINE.SETTING", text, store));
  EXPECT_EQ(text, "on");
  // A leading ROOT stands for the map the call is given, so here it means PLUGINS.MINE and not the
  // top of the store.
  EXPECT_TRUE(CQNSStore::GetString("ROOT.SETTING", text, node));
  EXPECT_EQ(text, "on");
}

TEST(CQNSStoreHandlerTest, HeldMapOutlivesItsNode) {
  CQNSStore store;
  CQNSStoreHandler handler;
  ASSERT_TRUE(handler.Open("S.NODE", true, store));
  ASSERT_TRUE(CQNSStore::SetInt("S.NODE.X", 5, store));
  // This plain pointer relies on the handler's reference to the map, so it must not be used once
  // the handler has opened another node.
  QNSStorageMap* held = handler.GetObject();

  ASSERT_TRUE(CQNSStore::Remove("S.NODE", store));
  EXPECT_FALSE(handler.IsValid());
  int value = 0;
  EXPECT_TRUE(CQNSStore::GetInt("X", value, *held));
  EXPECT_EQ(value, 5);
  ASSERT_TRUE(CQNSStore::SetInt("Y", 6, *held));

  // A new node at the same path is another map.
  ASSERT_TRUE(CQNSStore::SetInt("S.NODE.X", 7, store));
  // Validity follows the opened map itself, not its path: S.NODE exists again, with X at 7, while
  // the held map still has 5.
  EXPECT_FALSE(handler.IsValid());
  EXPECT_TRUE(CQNSStore::GetInt("X", value, *held));
  EXPECT_EQ(value, 5);

  // Reopening holds the new node; the old map goes with the last reference.
  ASSERT_TRUE(handler.Open("S.NODE", false, store));
  EXPECT_TRUE(handler.IsValid());
  EXPECT_TRUE(CQNSStore::GetInt("X", value, *handler.GetObject()));
  EXPECT_EQ(value, 7);
}

TEST(CQNSStoreHandlerTest, HeldSubtreeSurvivesTheDestroyedStore) {
  // Declared outside the block so that it outlives the store.
  CQNSStoreHandler handler;
  {
    CQNSStore store;
    ASSERT_TRUE(CQNSStore::SetInt("A.B.C.D", 1, store));
    ASSERT_TRUE(handler.Open("A.B", false, store));
  }
  int value = 0;
  // The path starts at the held A.B, so A.B.C.D is reached as C.D.
  EXPECT_TRUE(CQNSStore::GetInt("C.D", value, *handler.GetObject()));
  EXPECT_EQ(value, 1);
}

TEST(CQNSStoreHandlerTest, ConstructorOpensInTheRootStore) {
  CQNSStoreHandler handler("TMP.HANDLERTEST.NODE");
  EXPECT_TRUE(handler.IsValid());
  EXPECT_EQ(CQNSStore::GetKind("TMP.HANDLERTEST.NODE"), kNodeObject);
  // The root store is shared by the whole process, so the test clears its own branch. Removing the
  // parent also invalidates the handler on the node below.
  EXPECT_TRUE(CQNSStore::Remove("TMP.HANDLERTEST"));
  EXPECT_FALSE(handler.IsValid());
}

}  // namespace
