// CObjProxyTest.cpp - forwarding, the proxy's own names, chains of proxies and their cycle guard.
#include "catalogue/objects/CObjProxy.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/tests/ContainerTestSupport.h"

// attribute <- middle <- outer: a proxy of a proxy of an attribute-like object (type 48, "RAW" 5,
// "TYPE" 48).
class CObjProxyChainTest : public testing::Test {
protected:
  void SetUp() override {
    m_attribute.values["RAW"] = CVariant(5);
    m_attribute.values["TYPE"] = CVariant(48);
  }
  // Members are built in this order and destroyed in reverse, so the counter outlives the
  // attribute and each target outlives the proxy that points to it. Reordering them would leave a
  // proxy or the counter address dangling during teardown.
  int m_destroyed = 0;
  CCountedTestObject m_attribute{48, &m_destroyed};
  CObjProxy m_middle{&m_attribute, "A.B"};
  CObjProxy m_outer{&m_middle, ""};
};

TEST_F(CObjProxyChainTest, OwnNamesAndForwarding) {
  struct Case {
    const char* name;
    bool expectedResult;
    const char* expectedText;
  };
  const Case cases[] = {
      {"RAW", true, "5"},
      {"TYPE", true, "48"},  // the target's type id, while GetTypeId is the proxy's
      {"PATH", true, ""},    // the outer proxy's own path
      {"MISSING", false, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    CVariant value;
    // For "MISSING" the variant stays as it was constructed, and that prints as an empty text, the
    // same text GetValueText gives for a name nobody answers.
    EXPECT_EQ(m_outer.GetValue(row.name, value, nullptr), row.expectedResult);
    EXPECT_EQ(value.ToString(-1), row.expectedText);
    EXPECT_EQ(m_outer.GetValueText(row.name, nullptr, nullptr), row.expectedText);
  }
  EXPECT_EQ(m_outer.GetTypeId(), kObjTypeObjProxy);
  CVariant value;
  // The empty name is answered by the proxy with itself and is not passed down the chain.
  ASSERT_TRUE(m_outer.GetValue("", value, nullptr));
  EXPECT_EQ(value.GetObject(), &m_outer);
  // "SRC" gives the direct target, the middle proxy; resolving gives the attribute.
  ASSERT_TRUE(m_outer.GetValue("SRC", value, nullptr));
  EXPECT_EQ(value.GetObject(), &m_middle);
  EXPECT_EQ(m_outer.GetTarget(false), &m_middle);
  EXPECT_EQ(m_outer.GetTarget(true), &m_attribute);
  EXPECT_EQ(m_middle.GetTarget(true), &m_attribute);

  // The write passes through both proxies and lands in the attribute's own map, which is why the 6
  // shows up again in the key value and the copy read below.
  EXPECT_TRUE(m_outer.SetValue("RAW", CVariant(6), nullptr));
  EXPECT_EQ(m_attribute.values["RAW"].ToInt(), 6);
  EXPECT_TRUE(m_outer.SetValueText("NOTE", "n", nullptr));
  EXPECT_EQ(m_attribute.values["NOTE"].ToString(-1), "n");
  EXPECT_EQ(m_outer.GetKeyValue(nullptr).ToInt(), 6);
  EXPECT_EQ(m_outer.GetValueCopy("RAW", nullptr).ToInt(), 6);
  CLunexStringList list;
  EXPECT_TRUE(m_outer.GetValueList("L", nullptr, list, nullptr));
  // Unit systems, profile units, ranges and flags stay with the proxy's defaults.
  m_outer.ChangeUnitSystem("US");
  EXPECT_EQ(m_attribute.lastUnitSystem, "");
  // With 3 prepared as the attribute's answer, the 0 returned below can only come from the proxy
  // itself.
  m_attribute.profileUnitAnswer = 3;
  EXPECT_EQ(m_outer.SetProfileUnit("P", "mm"), 0);
  // The attribute does hold "RAW", yet the proxy answers false because it does not ask its target.
  EXPECT_FALSE(m_outer.HasValue("RAW"));
}

TEST_F(CObjProxyChainTest, PathChangesOnlyThePath) {
  EXPECT_TRUE(m_outer.SetValueText("PATH", "X.Y", nullptr));
  CVariant path;
  ASSERT_TRUE(m_outer.GetValue("PATH", path, nullptr));
  EXPECT_EQ(path.GetType(), CVariant::kTypeString);
  EXPECT_EQ(path.ToString(-1), "X.Y");
  EXPECT_EQ(m_outer.GetPath(), "X.Y");
  EXPECT_EQ(m_middle.GetPath(), "A.B");
  // Looked up with count because operator[] would insert the missing key and so create the entry
  // that must not exist.
  EXPECT_EQ(m_attribute.values.count("PATH"), 0u);
  // A number given as path is stored as its text, so 2.5 reads back as "2.5".
  EXPECT_TRUE(m_outer.SetValue("PATH", CVariant(2.5), nullptr));
  EXPECT_EQ(m_outer.GetValueText("PATH", nullptr, nullptr), "2.5");
  EXPECT_EQ(m_outer.GetTarget(false), &m_middle);
}

// Proxies never own their targets: copies and destruction leave the target alone.
TEST_F(CObjProxyChainTest, CopiesShareTheTarget) {
  CQNContainer owner;
  // The middle proxy gets an owner only so that the null owner of its clone below shows that the
  // owner link is not copied.
  ASSERT_TRUE(m_middle.SetOwner(&owner));
  {
    std::unique_ptr<IQNObject> clone(m_middle.Clone());
    auto* copy = dynamic_cast<CObjProxy*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTarget(false), &m_attribute);
    EXPECT_EQ(copy->GetPath(), "A.B");
    EXPECT_EQ(copy->GetOwner(-1), nullptr);
    std::unique_ptr<IQNObject> factoryCopy(CQNObjectFactory::Instance().Clone(&m_middle));
    ASSERT_NE(factoryCopy, nullptr);
    EXPECT_EQ(factoryCopy->GetValueText("RAW", nullptr, nullptr), "5");
    // The factory's proxy of any object: target the source, empty path, the given owner.
    std::unique_ptr<IQNObject> proxy(
        CQNObjectFactory::Instance().CreateFrom(&m_attribute, &owner, CQNObjectFactory::kCreateProxy));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetTypeId(), kObjTypeObjProxy);
    EXPECT_EQ(proxy->GetOwner(-1), &owner);
    CVariant source;
    ASSERT_TRUE(proxy->GetValue("SRC", source, nullptr));
    EXPECT_EQ(source.GetObject(), &m_attribute);
    EXPECT_EQ(proxy->GetValueText("PATH", nullptr, nullptr), "");
    std::unique_ptr<IQNObject> empty(CQNObjectFactory::Instance().CreateById(kObjTypeObjProxy));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(dynamic_cast<CObjProxy*>(empty.get())->GetTarget(true), nullptr);
  }
  // Four proxies were destroyed at the end of the block, three of them pointing to the attribute
  // directly or by cloning; the counter would have moved if one had deleted it.
  EXPECT_EQ(m_destroyed, 0);
  EXPECT_EQ(m_outer.GetValueText("RAW", nullptr, nullptr), "5");
}

TEST(CObjProxyTest, WithoutTarget) {
  CObjProxy proxy;
  CVariant value;
  EXPECT_FALSE(proxy.GetValue("VALUE", value, nullptr));
  // "SRC" succeeds even without a target and delivers an object variant holding null, so a caller
  // has to check the pointer and not just the result. Other names, such as "VALUE" above, fail
  // instead.
  ASSERT_TRUE(proxy.GetValue("SRC", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeObject);
  EXPECT_EQ(value.GetObject(), nullptr);
  EXPECT_EQ(proxy.GetKeyValue(nullptr).GetType(), CVariant::kTypeNone);
  EXPECT_EQ(proxy.GetValueCopy("RAW", nullptr).GetType(), CVariant::kTypeNone);
  EXPECT_EQ(proxy.GetValueText("RAW", nullptr, nullptr), "");
  EXPECT_FALSE(proxy.SetValue("RAW", CVariant(1), nullptr));
  EXPECT_FALSE(proxy.SetValueText("RAW", "1", nullptr));
  CLunexStringList list;
  EXPECT_FALSE(proxy.GetValueList("L", nullptr, list, nullptr));
  int condition = 0;
  EXPECT_FALSE(proxy.SetCondition(&condition));
  EXPECT_EQ(proxy.GetCondition(), nullptr);
  EXPECT_EQ(proxy.GetTarget(false), nullptr);
  EXPECT_EQ(proxy.GetTarget(true), nullptr);
  // A chain that ends in a proxy without target resolves to nothing.
  CObjProxy outer(&proxy, "");
  EXPECT_EQ(outer.GetTarget(true), nullptr);
}

TEST(CObjProxyTest, CyclesAreRefused) {
  // The capture has to exist before the refused calls, since their message is searched for at the
  // end.
  CTestLogCapture log;
  CCountedTestObject attribute(48, nullptr);
  CObjProxy first(&attribute, "");
  CObjProxy second(&first, "");
  CObjProxy third(&second, "");
  EXPECT_FALSE(first.SetTarget(&first));
  // The chain runs third, second, first, attribute. Pointing first at third would close a loop of
  // three proxies, and following it to a final target would not end. The refused call leaves the
  // old target in place.
  EXPECT_FALSE(first.SetTarget(&third));
  EXPECT_EQ(first.GetTarget(false), &attribute);
  EXPECT_EQ(third.GetTarget(true), &attribute);
  CObjProxy fourth(&third, "");
  // Null is an accepted target. It cuts the chain at its far end, so fourth, three proxies further
  // out, resolves to nothing until first gets the attribute back.
  EXPECT_TRUE(first.SetTarget(nullptr));
  EXPECT_EQ(fourth.GetTarget(true), nullptr);
  EXPECT_TRUE(first.SetTarget(&attribute));
  EXPECT_NE(log.Text().find(
                "[PROXY: SetTarget: the target would close a cycle of proxies; the proxy keeps its target]"),
            std::string::npos)
      << log.Text();
}
