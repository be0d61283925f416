// CTreeTest.cpp - insertion and erasure in container trees, their events, and the owning map.
#include "catalogue/objects/CTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/tests/ContainerTestSupport.h"

namespace {

using CContainerTree = CTree<CQNContainer*>;
using CContainerTreeEvent = CQNTreeEvent<CQNContainer*>;

}  // namespace

struct CTreeTestEventRecord {
  int kind;
  CQNContainer* value;
  void* source;
  bool firstIsEnd;
};

// Records every event; replaces the value of insert events when told to.
class CRecordingTreeObserver : public IQNTreeObserver<CQNContainer*> {
public:
  void Notify(CContainerTreeEvent& event) override {
    CQNContainer* container = *event.GetValueAddress();
    CVariant value;
    EXPECT_TRUE(event.GetValue(value));
    EXPECT_EQ(value.GetObject(), static_cast<IQNObject*>(container));
    events.push_back({event.GetKind(), container, event.GetSource(), event.GetFirstPosition()->IsEnd()});
    EXPECT_TRUE(event.GetSecondPosition()->IsEnd());
    if (event.GetKind() == CContainerTreeEvent::kKindInsert && replacement != nullptr) {
      EXPECT_TRUE(event.SetValue(CVariant(replacement)));
    }
  }
  std::vector<CTreeTestEventRecord> events;
  CQNContainer* replacement = nullptr;
};

// A container that counts its destructions.
class CCountedTreeContainer : public CQNContainer {
public:
  explicit CCountedTreeContainer(int* destroyed) : m_destroyed(destroyed) {}
  ~CCountedTreeContainer() override { ++*m_destroyed; }

private:
  int* m_destroyed;
};

// R with the children A (holding D), B, C, in this order.
class CTreeShapeTest : public testing::Test {
protected:
  void SetUp() override {
    m_tree.SetObserver(&m_observer);
    const CContainerTree::CIterator root = m_tree.Insert(m_tree.GetRoot(), &m_r, false);
    ASSERT_EQ(root.GetNode(), m_tree.GetRoot().GetNode());
    const CContainerTree::CIterator a = m_tree.Insert(root, &m_a, false);
    const CContainerTree::CIterator c = m_tree.Insert(root, &m_c, false);
    ASSERT_FALSE(m_tree.Insert(c, &m_b, true).IsEnd());
    ASSERT_FALSE(m_tree.Insert(a, &m_d, false).IsEnd());
    m_observer.events.clear();
  }
  std::vector<CQNContainer*> ChildrenOf(CContainerTree::CNode* node) const {
    std::vector<CQNContainer*> values;
    for (CContainerTree::CNode* child : node->GetChildren()) values.push_back(child->GetValue());
    return values;
  }

  // Values outlive the tree, which hands them to the observer while it is destroyed.
  CQNContainer m_r, m_a, m_b, m_c, m_d, m_replaced, m_replacement;
  CRecordingTreeObserver m_observer;
  CContainerTree m_tree;
};

TEST(CTreeTest, InsertionEdges) {
  CContainerTree tree;
  CQNContainer first;
  CQNContainer second;
  EXPECT_EQ(tree.GetRoot().GetNode(), nullptr);
  // The end iterator inserts nothing.
  EXPECT_TRUE(tree.Insert(CContainerTree::End(), &first, false).IsEnd());
  EXPECT_TRUE(tree.Insert(CContainerTree::End(), &first, true).IsEnd());
  EXPECT_EQ(tree.GetCount(), 0);
  // The first node becomes the root whatever iterator names its parent.
  CContainerTree other;
  const CContainerTree::CIterator foreign = other.Insert(other.GetRoot(), &second, false);
  const CContainerTree::CIterator root = tree.Insert(foreign, &first, false);
  ASSERT_FALSE(root.IsEnd());
  EXPECT_EQ(tree.GetRoot().GetNode(), root.GetNode());
  EXPECT_EQ(root.GetNode()->GetValue(), &first);
  EXPECT_EQ(root.GetNode()->GetParent(), nullptr);
  EXPECT_EQ(tree.GetCount(), 1);
  // Before the root there is no position; nodes of another tree name none here.
  EXPECT_TRUE(tree.Insert(tree.GetRoot(), &second, true).IsEnd());
  EXPECT_TRUE(tree.Insert(foreign, &second, false).IsEnd());
  EXPECT_EQ(tree.GetCount(), 1);
  tree.Erase(foreign.GetNode());
  EXPECT_EQ(other.GetCount(), 1);
}

TEST_F(CTreeShapeTest, OrderAndInsertEvents) {
  CContainerTree::CNode* root = m_tree.GetRoot().GetNode();
  EXPECT_EQ(ChildrenOf(root), (std::vector<CQNContainer*>{&m_a, &m_b, &m_c}));
  EXPECT_EQ(ChildrenOf(root->GetChildren()[0]), std::vector<CQNContainer*>{&m_d});
  EXPECT_EQ(m_tree.GetCount(), 5);

  // The observer hears the insert before the node is made and may replace the value.
  m_observer.replacement = &m_replacement;
  const CContainerTree::CIterator added =
      m_tree.Insert(CContainerTree::CIterator(root->GetChildren()[1], 1), &m_replaced, true);
  ASSERT_FALSE(added.IsEnd());
  EXPECT_EQ(added.GetNode()->GetValue(), &m_replacement);
  EXPECT_EQ(added.GetPosition(), 1u);
  EXPECT_EQ(ChildrenOf(root), (std::vector<CQNContainer*>{&m_a, &m_replacement, &m_b, &m_c}));
  ASSERT_EQ(m_observer.events.size(), 1u);
  EXPECT_EQ(m_observer.events[0].kind, CContainerTreeEvent::kKindInsert);
  EXPECT_EQ(m_observer.events[0].value, &m_replaced);
  EXPECT_EQ(m_observer.events[0].source, &m_tree);
  EXPECT_FALSE(m_observer.events[0].firstIsEnd);

  // An event value must be a container.
  CContainerTreeEvent event(&m_tree, CContainerTreeEvent::kKindInsert, &m_a);
  CCountedTestObject notAContainer(48, nullptr);
  EXPECT_FALSE(event.SetValue(CVariant(&notAContainer)));
  EXPECT_FALSE(event.SetValue(CVariant(3)));
  EXPECT_EQ(*event.GetValueAddress(), &m_a);
  EXPECT_TRUE(event.SetValue(CVariant(static_cast<IQNObject*>(nullptr))));
  EXPECT_EQ(*event.GetValueAddress(), nullptr);
}

TEST_F(CTreeShapeTest, EraseRootSendsOneEventPerNode) {
  m_tree.Erase(m_tree.GetRoot().GetNode());
  EXPECT_EQ(m_tree.GetRoot().GetNode(), nullptr);
  EXPECT_EQ(m_tree.GetCount(), 0);
  std::vector<CQNContainer*> erased;
  for (const CTreeTestEventRecord& record : m_observer.events) {
    EXPECT_EQ(record.kind, CContainerTreeEvent::kKindErase);
    EXPECT_EQ(record.source, &m_tree);
    erased.push_back(record.value);
  }
  // Each node before its children, the children in order.
  EXPECT_EQ(erased, (std::vector<CQNContainer*>{&m_r, &m_a, &m_d, &m_b, &m_c}));
  // The containers were not the tree's: they are still whole.
  EXPECT_TRUE(m_a.SetValue("X", CVariant(1), nullptr));
  // The emptied tree takes a new root.
  EXPECT_FALSE(m_tree.Insert(m_tree.GetRoot(), &m_b, false).IsEnd());
  EXPECT_EQ(m_tree.GetCount(), 1);
}

TEST_F(CTreeShapeTest, EraseSubtree) {
  CContainerTree::CNode* root = m_tree.GetRoot().GetNode();
  m_tree.Erase(root->GetChildren()[0]);
  EXPECT_EQ(m_tree.GetCount(), 3);
  EXPECT_EQ(ChildrenOf(root), (std::vector<CQNContainer*>{&m_b, &m_c}));
  ASSERT_EQ(m_observer.events.size(), 2u);
  EXPECT_EQ(m_observer.events[0].value, &m_a);
  EXPECT_EQ(m_observer.events[1].value, &m_d);
  m_tree.Erase(nullptr);
  EXPECT_EQ(m_tree.GetCount(), 3);
  // Inserting before the moved sibling still finds its place.
  const CContainerTree::CIterator staleC(root->GetChildren()[1], 2);
  ASSERT_FALSE(m_tree.Insert(staleC, &m_a, true).IsEnd());
  EXPECT_EQ(ChildrenOf(root), (std::vector<CQNContainer*>{&m_b, &m_a, &m_c}));
}

TEST(CTreeTest, DestructorAndDeepTrees) {
  CQNContainer value;
  CRecordingTreeObserver observer;
  {
    CContainerTree tree;
    tree.SetObserver(&observer);
    // A hierarchy as deep as the data makes it: erasing it needs no stack per level.
    CContainerTree::CIterator at = tree.GetRoot();
    for (int level = 0; level < 100000; ++level) at = tree.Insert(at, &value, false);
    EXPECT_EQ(tree.GetCount(), 100000);
    observer.events.clear();
  }
  EXPECT_EQ(observer.events.size(), 100000u);
}

TEST(CPtrMapTest, DeletesEveryContainerOnce) {
  int destroyed = 0;
  {
    CPtrMap<CLunexString, CQNContainer> map;
    map["A"] = new CCountedTreeContainer(&destroyed);
    map["B"] = map["A"];  // one container under two keys
    auto* owner = new CCountedTreeContainer(&destroyed);
    auto* owned = new CCountedTreeContainer(&destroyed);
    ASSERT_TRUE(owner->AddChild("CHILD", owned));
    map["OWNER"] = owner;
    map["OWNED"] = owned;  // also held by a container of the map, which deletes it
    map["NULL"] = nullptr;
    map.DeleteAll();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(destroyed, 3);
    map["C"] = new CCountedTreeContainer(&destroyed);
    // Replacing a pointer does not delete the old container.
    auto* kept = new CCountedTreeContainer(&destroyed);
    CQNContainer* old = map["C"];
    map["C"] = kept;
    EXPECT_EQ(destroyed, 3);
    delete old;
  }
  EXPECT_EQ(destroyed, 5);
}
