// CQNSStoreTest.cpp - tests of the value store: path forms, typed getters and setters across the
// kinds, arrays, copy and move, aliases, name collisions, object references (ownership and
// delegation), formatted reads, variants, unit-system switches, very deep trees and technical
// values.
#include "catalogue/store/CQNSStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CQNTechvector.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "platform/framework/CString.h"

namespace {

// A catalogue object that keeps named values, remembers what it was asked, counts its own
// destruction and, like a container, owns the objects it is given.
class CStoreTestObject : public IQNObject {
public:
  explicit CStoreTestObject(int* destroyed = nullptr, int typeId = kObjTypeContainer)
      : m_destroyed(destroyed), m_typeId(typeId) {}
  CStoreTestObject(const CStoreTestObject& other)
      : IQNObject(other), m_values(other.m_values), m_destroyed(other.m_destroyed), m_typeId(other.m_typeId) {
    for (auto& entry : m_values) {
      if (entry.second.GetObject() != nullptr) entry.second = CVariant(static_cast<IQNObject*>(nullptr));
    }
  }
  ~CStoreTestObject() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }

  IQNObject* Clone() const override { return new CStoreTestObject(*this); }
  int GetTypeId() const override { return m_typeId; }
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext*) override {
    m_lastName = name;
    m_lastFormat = format;
    const auto entry = m_values.find(name);
    return entry != m_values.end() ? entry->second.ToString(-1) : CLunexString();
  }
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext*) override {
    m_lastName = name;
    const auto entry = m_values.find(name);
    if (entry == m_values.end()) return false;
    value = entry->second;
    return true;
  }
  bool SetValue(const CLunexString& name, const CVariant& value, IQNContext*) override {
    m_lastName = name;
    if (m_refuseSets) return false;
    m_values[name] = value;
    if (value.GetObject() != nullptr) m_held.emplace_back(value.GetObject());
    return true;
  }
  bool SetValueText(const CLunexString& name, const CLunexString& text, IQNContext*) override {
    m_lastName = name;
    m_values[name] = CVariant(text);
    return true;
  }
  void ChangeUnitSystem(const CLunexString& unitSystem) override { m_unitSystem = unitSystem; }
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override {
    m_profileUnit = profile + "=" + unit;
    return 1;
  }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }

  std::map<CLunexString, CVariant> m_values;
  std::vector<std::unique_ptr<IQNObject>> m_held;
  CLunexString m_lastName;
  IFormat* m_lastFormat = nullptr;
  CLunexString m_unitSystem;
  CLunexString m_profileUnit;
  bool m_refuseSets = false;

private:
  int* m_destroyed;
  int m_typeId;
};

// A range that counts its own destruction.
class CStoreTestRange : public CQNRange {
public:
  explicit CStoreTestRange(int* destroyed) : m_destroyed(destroyed) {}
  ~CStoreTestRange() override { ++*m_destroyed; }

private:
  int* m_destroyed;
};

class CQNSStoreTest : public testing::Test {
protected:
  int Int(const char* path, int preset = -999) {
    int value = preset;
    EXPECT_TRUE(CQNSStore::GetInt(path, value, m_store)) << path;
    return value;
  }
  CLunexString Text(const char* path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }
  int Kind(const char* path) { return CQNSStore::GetKind(path, m_store); }
  CLunexString KeyAt(const char* path, int index) {
    CLunexString name;
    // A missing key gives the empty name, which the tests compare.
    (void)CQNSStore::GetKeyAt(path, index, name, m_store);
    return name;
  }

  CQNSStore m_store;
};

TEST_F(CQNSStoreTest, PathFormsThatNameOneNode) {
  ASSERT_TRUE(CQNSStore::SetInt("ROOT.CATALOG.NAME", 5, m_store));
  for (const char* path :
       {"CATALOG.NAME", "ROOT.CATALOG.NAME", "X.ROOT.CATALOG.NAME", "CATALOG.*.NAME", "*.CATALOG.NAME"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Int(path), 5);
  }
  // "ROOT" deeper in the path is an ordinary name.
  ASSERT_TRUE(CQNSStore::SetInt("A.B.ROOT", 7, m_store));
  EXPECT_EQ(Kind("A.B"), kNodeObject);
  EXPECT_EQ(KeyAt("A.B", 0), "ROOT");
  // An index and a name that reads like one are two keys.
  ASSERT_TRUE(CQNSStore::SetInt("L[3].B", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("L.3.B", 2, m_store));
  EXPECT_EQ(Int("L[3].B"), 1);
  EXPECT_EQ(Int("L.3.B"), 2);
  EXPECT_EQ(CQNSStore::GetCount("L", m_store), 2);
  // A..B has an empty name in the middle.
  ASSERT_TRUE(CQNSStore::SetInt("E..F", 3, m_store));
  EXPECT_EQ(Kind("E"), kNodeObject);
  EXPECT_EQ(KeyAt("E", 0), "");
  EXPECT_EQ(Int("E..F"), 3);
}

TEST_F(CQNSStoreTest, GettersConvertAcrossKinds) {
  enum EKindSetter { kSetText, kSetInt, kSetDouble, kSetBool };
  const struct {
    EKindSetter setter;
    const char* text;
    int intValue;
    double doubleValue;
    int kind;
    const char* asText;
    int asInt;        // with a preset of -999: the preset means "left unchanged"
    double asDouble;  // preset -999.0
    bool asBool;
  } cases[] = {
      {kSetText, "7 apples", 0, 0, kNodeText, "7 apples", 7, 7.0, false},
      {kSetText, " 12abc", 0, 0, kNodeText, " 12abc", 12, 12.0, false},
      {kSetText, "abc", 0, 0, kNodeText, "abc", -999, -999.0, false},
      {kSetText, "", 0, 0, kNodeText, "", -999, 0.0, false},
      {kSetText, "true", 0, 0, kNodeText, "true", -999, -999.0, true},
      {kSetText, "TRUE", 0, 0, kNodeText, "TRUE", -999, -999.0, true},
      {kSetText, "1", 0, 0, kNodeText, "1", 1, 1.0, true},
      {kSetText, "3.5e2", 0, 0, kNodeText, "3.5e2", 3, 350.0, false},
      {kSetText, "-0x10", 0, 0, kNodeText, "-0x10", 0, -16.0, false},
      {kSetInt, nullptr, 0, 0, kNodeInt, "0", 0, 0.0, false},
      {kSetInt, nullptr, 1, 0, kNodeInt, "1", 1, 1.0, true},
      {kSetInt, nullptr, 2, 0, kNodeInt, "2", 2, 2.0, false},
      {kSetInt, nullptr, -42, 0, kNodeInt, "-42", -42, -42.0, false},
      {kSetInt, nullptr, INT_MIN, 0, kNodeInt, "-2147483648", INT_MIN, -2147483648.0, false},
      {kSetDouble, nullptr, 0, 2.5, kNodeDouble, "2.5", 2, 2.5, false},
      {kSetDouble, nullptr, 0, 0.1, kNodeDouble, "0.1", 0, 0.1, false},
      {kSetDouble, nullptr, 0, 1.0 / 3.0, kNodeDouble, "0.333333333333333", 0, 1.0 / 3.0, false},
      {kSetDouble, nullptr, 0, 1e20, kNodeDouble, "1e+20", 1, 1e20, false},
      {kSetDouble, nullptr, 0, -3.0, kNodeDouble, "-3", -3, -3.0, false},
      {kSetBool, nullptr, 1, 0, kNodeBool, "true", -999, -999.0, true},
      {kSetBool, nullptr, 0, 0, kNodeBool, "false", -999, -999.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text " << (c.text ? c.text : "") << " int "
                                    << c.intValue << " double " << c.doubleValue);
    m_store.Clear();
    switch (c.setter) {
      case kSetText:
        ASSERT_TRUE(CQNSStore::SetString("V", c.text, m_store));
        break;
      case kSetInt:
        ASSERT_TRUE(CQNSStore::SetInt("V", c.intValue, m_store));
        break;
      case kSetDouble:
        ASSERT_TRUE(CQNSStore::SetDouble("V", c.doubleValue, m_store));
        break;
      case kSetBool:
        ASSERT_TRUE(CQNSStore::SetBool("V", c.intValue != 0, m_store));
        break;
    }
    EXPECT_EQ(Kind("V"), c.kind);
    EXPECT_EQ(Text("V"), c.asText);
    EXPECT_EQ(Int("V"), c.asInt);
    double number = -999.0;
    EXPECT_TRUE(CQNSStore::GetDouble("V", number, m_store));
    EXPECT_DOUBLE_EQ(number, c.asDouble);
    bool flag = !c.asBool;
    EXPECT_TRUE(CQNSStore::GetBool("V", flag, m_store));
    EXPECT_EQ(flag, c.asBool);
    CString frameworkText;
    EXPECT_TRUE(CQNSStore::GetString("V", frameworkText, m_store));
    EXPECT_STREQ(frameworkText.GetString(), c.asText);
  }
}

TEST_F(CQNSStoreTest, AbsentPathsGiveFalseAndNeutralValues) {
  ASSERT_TRUE(CQNSStore::SetInt("LEAF", 4, m_store));
  for (const char* path : {"NOTHING", "A.B.C", "LEAF.BELOW", "", "A[-1]"}) {
    SCOPED_TRACE(path);
    int number = 7;
    EXPECT_FALSE(CQNSStore::GetInt(path, number, m_store));
    EXPECT_EQ(number, 0);
    double real = 7.0;
    EXPECT_FALSE(CQNSStore::GetDouble(path, real, m_store));
    EXPECT_EQ(real, 0.0);
    bool flag = true;
    EXPECT_FALSE(CQNSStore::GetBool(path, flag, m_store));
    EXPECT_FALSE(flag);
    CLunexString text = "old";
    EXPECT_FALSE(CQNSStore::GetString(path, text, m_store));
    EXPECT_EQ(text, "");
    CStoreTestObject preset;
    IQNObject* object = &preset;
    EXPECT_FALSE(CQNSStore::GetObject(path, object, m_store));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Kind(path), kNodeNone);
    EXPECT_FALSE(CQNSStore::Exists(path, m_store));
    EXPECT_EQ(CQNSStore::GetCount(path, m_store), 0);
    EXPECT_FALSE(CQNSStore::Remove(path, m_store));
  }
  // A node has no text and no number.
  ASSERT_TRUE(CQNSStore::SetInt("NODE.X", 1, m_store));
  int number = 7;
  EXPECT_FALSE(CQNSStore::GetInt("NODE", number, m_store));
  EXPECT_EQ(number, 0);
}

TEST_F(CQNSStoreTest, OptionalReadsGiveTheFallbackOnlyWhereNoValueIs) {
  ASSERT_TRUE(CQNSStore::SetString("OPT.TEXT", "", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("OPT.ZERO", 0, m_store));
  ASSERT_TRUE(CQNSStore::SetString("OPT.WORD", "many", m_store));
  ASSERT_TRUE(CQNSStore::SetString("OPT.NUMBER", "12 pieces", m_store));
  // A stored empty text or 0 is a value: the fallback is not taken for it.
  EXPECT_EQ(CQNSStore::GetStringOr("OPT.TEXT", "none", m_store), "");
  EXPECT_EQ(CQNSStore::GetIntOr("OPT.ZERO", 5, m_store), 0);
  EXPECT_EQ(CQNSStore::GetStringOr("OPT.NUMBER", "none", m_store), "12 pieces");
  EXPECT_EQ(CQNSStore::GetIntOr("OPT.NUMBER", 5, m_store), 12);
  // A text that does not scan gives the fallback, not 0.
  EXPECT_EQ(CQNSStore::GetIntOr("OPT.WORD", 5, m_store), 5);
  for (const char* path : {"OPT.ABSENT", "OPT", "OPT.ZERO.BELOW"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(CQNSStore::GetStringOr(path, "none", m_store), "none");
    EXPECT_EQ(CQNSStore::GetIntOr(path, -1, m_store), -1);
  }
}

TEST_F(CQNSStoreTest, RemoveIfPresentTakesTheNodeOrLeavesTheStoreAsItWas) {
  ASSERT_TRUE(CQNSStore::SetInt("GONE.A", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("KEPT", 2, m_store));
  CQNSStore::RemoveIfPresent("GONE", m_store);
  EXPECT_FALSE(CQNSStore::Exists("GONE", m_store));
  CQNSStore::RemoveIfPresent("GONE", m_store);
  CQNSStore::RemoveIfPresent("KEPT.BELOW", m_store);
  EXPECT_EQ(Int("KEPT"), 2);
}

TEST_F(CQNSStoreTest, SettersReplaceKindsOrTakeTextInPlace) {
  ASSERT_TRUE(CQNSStore::SetString("V", "text", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("V", 3, m_store));
  EXPECT_EQ(Kind("V"), kNodeInt);

  IQNGeneralValue* before = m_store.GetValue(QNSKeyList("V"), true);
  ASSERT_TRUE(CQNSStore::SetInt("V", 4, m_store));
  EXPECT_EQ(m_store.GetValue(QNSKeyList("V"), true), before);  // replaced in place
  EXPECT_TRUE(CQNSStore::SetValueText("V", "42", m_store));
  EXPECT_EQ(Kind("V"), kNodeInt);
  EXPECT_EQ(Int("V"), 42);
  EXPECT_TRUE(CQNSStore::SetValueText("V", "no number", m_store));
  EXPECT_EQ(Int("V"), 42);

  EXPECT_TRUE(CQNSStore::SetValueText("NEW", "42", m_store));
  EXPECT_EQ(Kind("NEW"), kNodeText);
  ASSERT_TRUE(CQNSStore::SetBool("B", false, m_store));
  EXPECT_TRUE(CQNSStore::SetValueText("B", "TRUE", m_store));
  EXPECT_EQ(Text("B"), "true");
  ASSERT_TRUE(CQNSStore::SetDouble("D", 1.5, m_store));
  EXPECT_TRUE(CQNSStore::SetValueText("D", "", m_store));
  EXPECT_EQ(Text("D"), "0");
  // A node takes no text.
  ASSERT_TRUE(CQNSStore::SetInt("N.X", 1, m_store));
  EXPECT_FALSE(CQNSStore::SetValueText("N", "x", m_store));
  EXPECT_EQ(Kind("N"), kNodeObject);
  // A setter of another kind replaces a node with its sub-tree.
  ASSERT_TRUE(CQNSStore::SetString("N", "flat", m_store));
  EXPECT_FALSE(CQNSStore::Exists("N.X", m_store));
}

// A text value's text: an empty one before any, then the same text object, which a setter of
// the stored value assigns in place.
TEST_F(CQNSStoreTest, TextValuesKeepTheirTextObject) {
  QNGeneralValue<CLunexString> fresh;
  void* first = fresh.GetValuePtr();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*static_cast<CLunexString*>(first), "");
  EXPECT_EQ(fresh.GetValuePtr(), first);

  ASSERT_TRUE(CQNSStore::SetString("T", "one", m_store));
  IQNGeneralValue* stored = m_store.GetValue(QNSKeyList("T"), true);
  ASSERT_NE(stored, nullptr);
  void* text = stored->GetValuePtr();
  ASSERT_TRUE(CQNSStore::SetString("T", "two", m_store));
  EXPECT_EQ(m_store.GetValue(QNSKeyList("T"), true), stored);
  EXPECT_EQ(stored->GetValuePtr(), text);
  EXPECT_EQ(*static_cast<CLunexString*>(text), "two");
}

TEST_F(CQNSStoreTest, PathsThroughLeavesFailWithoutSideEffects) {
  ASSERT_TRUE(CQNSStore::SetInt("A", 1, m_store));
  EXPECT_FALSE(CQNSStore::SetString("A.B", "x", m_store));
  EXPECT_FALSE(CQNSStore::SetInt("A.B.C", 2, m_store));
  EXPECT_FALSE(CQNSStore::SetValueText("A.B", "x", m_store));
  EXPECT_EQ(Kind("A"), kNodeInt);
  EXPECT_EQ(Int("A"), 1);
  EXPECT_FALSE(CQNSStore::SetInt("A[-3]", 1, m_store));
  EXPECT_EQ(m_store.GetChildCount(), 1u);
}

TEST_F(CQNSStoreTest, NodeKindsFollowTheirChildren) {
  ASSERT_TRUE(CQNSStore::SetInt("A.B.C", 1, m_store));
  EXPECT_EQ(Kind("A"), kNodeObject);
  EXPECT_EQ(Kind("A.B"), kNodeObject);
  ASSERT_TRUE(CQNSStore::SetInt("A.B[0]", 2, m_store));
  EXPECT_EQ(Kind("A.B"), kNodeObject);  // names and indices
  ASSERT_TRUE(CQNSStore::Remove("A.B.C", m_store));
  EXPECT_EQ(Kind("A.B"), kNodeArray);
  ASSERT_TRUE(CQNSStore::Remove("A.B[0]", m_store));
  EXPECT_EQ(Kind("A.B"), kNodeObject);  // empty
}

TEST_F(CQNSStoreTest, ArraysReindexAndCount) {
  ASSERT_TRUE(CQNSStore::SetString("ARR[9]", "third", m_store));
  ASSERT_TRUE(CQNSStore::SetString("ARR[2]", "first", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("ARR[5].SUB", 55, m_store));
  CLunexString next;
  EXPECT_EQ(CQNSStore::GetNextIndex("ARR", next, m_store), 10);
  EXPECT_EQ(next, "10");

  ASSERT_TRUE(CQNSStore::ReindexArray("ARR", m_store));
  EXPECT_EQ(CQNSStore::GetCount("ARR", m_store), 3);
  EXPECT_EQ(Text("ARR[0]"), "first");
  EXPECT_EQ(Int("ARR[1].SUB"), 55);  // a moved node keeps its children
  EXPECT_EQ(Text("ARR[2]"), "third");
  EXPECT_FALSE(CQNSStore::Exists("ARR[9]", m_store));
  EXPECT_EQ(KeyAt("ARR", 1), "1");
  EXPECT_EQ(CQNSStore::GetNextIndex("ARR", next, m_store), 3);
  // Writing through the moved node reaches it under its new index.
  ASSERT_TRUE(CQNSStore::SetInt("ARR[1].SUB", 56, m_store));
  EXPECT_EQ(Int("ARR[1].SUB"), 56);

  ASSERT_TRUE(CQNSStore::SetInt("GAPS[0]", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("GAPS[4]", 2, m_store));
  EXPECT_EQ(CQNSStore::GetNextIndex("GAPS", next, m_store), 5);
  EXPECT_EQ(CQNSStore::GetNextIndex("ABSENT", next, m_store), 0);
  EXPECT_EQ(next, "0");

  // Only array nodes are renumbered; an empty node is an object node.
  ASSERT_TRUE(CQNSStore::SetInt("EMPTY.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::Remove("EMPTY.X", m_store));
  EXPECT_FALSE(CQNSStore::ReindexArray("EMPTY", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("MIXED.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("MIXED[3]", 1, m_store));
  EXPECT_FALSE(CQNSStore::ReindexArray("MIXED", m_store));
  EXPECT_FALSE(CQNSStore::ReindexArray("GAPS[0]", m_store));
  EXPECT_FALSE(CQNSStore::ReindexArray("ABSENT", m_store));
}

TEST_F(CQNSStoreTest, KeysInIdOrder) {
  // Named children come first, in id order ("AB" -2147350527 before "A" -66), then indices.
  ASSERT_TRUE(CQNSStore::SetInt("N[1]", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("N.A", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("N[0]", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("N.AB", 1, m_store));
  const char* expected[] = {"AB", "A", "0", "1"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(KeyAt("N", i), expected[i]);
  }
  CLunexString name = "old";
  EXPECT_FALSE(CQNSStore::GetKeyAt("N", 4, name, m_store));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(CQNSStore::GetKeyAt("N", -1, name, m_store));
  EXPECT_FALSE(CQNSStore::GetKeyAt("N.A", 0, name, m_store));
}

TEST_F(CQNSStoreTest, CollidingNamesStayTwoKeys) {
  // Two names with the same 31-bit hash (found by a search over "K<number>" names).
  ASSERT_EQ(QNStringtable::HashName("K76453", -1), QNStringtable::HashName("K302401", -1));
  ASSERT_TRUE(CQNSStore::SetInt("COLL.K76453", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("COLL.K302401", 2, m_store));
  EXPECT_EQ(Int("COLL.K76453"), 1);
  EXPECT_EQ(Int("COLL.K302401"), 2);
  EXPECT_EQ(CQNSStore::GetCount("COLL", m_store), 2);
  EXPECT_TRUE(CQNSStore::Remove("COLL.K302401", m_store));
  EXPECT_EQ(Int("COLL.K76453"), 1);
  EXPECT_FALSE(CQNSStore::Exists("COLL.K302401", m_store));
}

TEST_F(CQNSStoreTest, CopyMergesAndRefusesItsOwnSubtree) {
  ASSERT_TRUE(CQNSStore::SetInt("A.B.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("A.B.Y.Z", 2, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("A.KEEP", 3, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("A.X", 9, m_store));

  for (const char* target : {"A.B", "A.B.C", "A.B.Y", "ROOT.A.B.Q"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(CQNSStore::Copy("A.B", target, m_store));
  }
  EXPECT_FALSE(CQNSStore::Copy("A", "A.NEW", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A.NEW", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A.B.C", m_store));
  EXPECT_FALSE(CQNSStore::Copy("NOTHING", "T", m_store));

  // Up into the parent: the children of A.B merge into A, A keeps its own.
  ASSERT_TRUE(CQNSStore::Copy("A.B", "A", m_store));
  EXPECT_EQ(Int("A.X"), 1);
  EXPECT_EQ(Int("A.Y.Z"), 2);
  EXPECT_EQ(Int("A.KEEP"), 3);
  EXPECT_EQ(Int("A.B.X"), 1);  // the source stays
  // The copy is deep: changing it leaves the source alone.
  ASSERT_TRUE(CQNSStore::SetInt("A.Y.Z", 20, m_store));
  EXPECT_EQ(Int("A.B.Y.Z"), 2);

  ASSERT_TRUE(CQNSStore::Copy("A.KEEP", "LEAF", m_store));
  EXPECT_EQ(Int("LEAF"), 3);
  // A leaf in the target where the source has a node takes nothing below it: the copy fails,
  // and what did arrive stays.
  ASSERT_TRUE(CQNSStore::SetInt("MIXED.Y", 5, m_store));
  EXPECT_FALSE(CQNSStore::Copy("A.B", "MIXED", m_store));
  EXPECT_EQ(Int("MIXED.X"), 1);
  EXPECT_EQ(Int("MIXED.Y"), 5);
  ASSERT_TRUE(CQNSStore::SetInt("EMPTY.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::Remove("EMPTY.X", m_store));
  EXPECT_TRUE(CQNSStore::Copy("EMPTY", "NEWPLACE", m_store));
  EXPECT_FALSE(CQNSStore::Exists("NEWPLACE", m_store));

  // A target reached through an alias receives the copy where the alias leads.
  ASSERT_TRUE(CQNSStore::SetInt("DEST.N.OLD", 7, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("N", "DEST.AL", false, m_store));
  ASSERT_TRUE(CQNSStore::Copy("A.B", "DEST.AL", m_store));
  EXPECT_EQ(Int("DEST.N.X"), 1);
  EXPECT_EQ(Int("DEST.N.Y.Z"), 2);
  EXPECT_EQ(Int("DEST.N.OLD"), 7);
  CLunexString aliasTarget;
  EXPECT_TRUE(CQNSStore::GetAlias("DEST.AL", aliasTarget, m_store));

  // Through an alias the target may still lie in the source.
  ASSERT_TRUE(CQNSStore::SetAlias("B.Y", "A.INSIDE", false, m_store));
  EXPECT_FALSE(CQNSStore::Copy("A.B", "A.INSIDE.W", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A.B.Y.W", m_store));
}

TEST_F(CQNSStoreTest, MoveKeepsChildrenAndRefusesItsOwnSubtree) {
  ASSERT_TRUE(CQNSStore::SetInt("A.B.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("A.B.Y", 2, m_store));
  EXPECT_FALSE(CQNSStore::Move("A", "A.B.C", m_store));
  EXPECT_FALSE(CQNSStore::Move("A.B", "A.B", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A.B.C", m_store));
  EXPECT_FALSE(CQNSStore::Move("NOTHING", "T", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("LEAF", 5, m_store));
  EXPECT_FALSE(CQNSStore::Move("A.B", "LEAF.UNDER", m_store));
  EXPECT_EQ(Int("A.B.X"), 1);

  ASSERT_TRUE(CQNSStore::Move("A.B", "C.D", m_store));
  EXPECT_FALSE(CQNSStore::Exists("A.B", m_store));
  EXPECT_EQ(Int("C.D.X"), 1);
  EXPECT_EQ(Int("C.D.Y"), 2);
  // A move up the tree replaces the ancestor but keeps the moved node.
  ASSERT_TRUE(CQNSStore::Move("C.D", "C", m_store));
  EXPECT_EQ(Int("C.X"), 1);
  EXPECT_FALSE(CQNSStore::Exists("C.D", m_store));
}

TEST_F(CQNSStoreTest, AliasesResolveRelativeToTheirParent) {
  ASSERT_TRUE(CQNSStore::SetInt("X.M.Y", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("M.Y", 2, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("M", "X.L", false, m_store));
  EXPECT_EQ(Int("X.L.Y"), 1);  // X.M.Y, not M.Y
  EXPECT_EQ(Kind("X.L"), kNodeObject);
  CLunexString target;
  EXPECT_TRUE(CQNSStore::GetAlias("X.L", target, m_store));
  EXPECT_EQ(target, "M");
  EXPECT_FALSE(CQNSStore::GetAlias("X.M", target, m_store));

  // An alias set where one stands replaces that alias; the node it stood for stays as it was
  // (a table's row alias moved from row to row must not overwrite the rows).
  ASSERT_TRUE(CQNSStore::SetAlias("M", "X.R", false, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("L", "X.R", false, m_store));
  EXPECT_TRUE(CQNSStore::GetAlias("X.R", target, m_store));
  EXPECT_EQ(target, "L");
  EXPECT_FALSE(CQNSStore::GetAlias("X.M", target, m_store));
  EXPECT_EQ(Int("X.M.Y"), 1);
  ASSERT_TRUE(CQNSStore::Delete("X.R", m_store));

  // A setter on the alias writes through to its target.
  ASSERT_TRUE(CQNSStore::SetAlias("X.M.Y", "X.Q", true, m_store));  // relative: "M.Y"
  EXPECT_TRUE(CQNSStore::GetAlias("X.Q", target, m_store));
  EXPECT_EQ(target, "M.Y");
  ASSERT_TRUE(CQNSStore::SetInt("X.Q", 10, m_store));
  EXPECT_EQ(Int("X.M.Y"), 10);
  EXPECT_EQ(Kind("X.Q"), kNodeInt);

  // Delete removes the alias, Remove its target.
  ASSERT_TRUE(CQNSStore::Delete("X.Q", m_store));
  EXPECT_EQ(Int("X.M.Y"), 10);
  EXPECT_FALSE(CQNSStore::Exists("X.Q", m_store));
  ASSERT_TRUE(CQNSStore::Remove("X.L.Y", m_store));
  EXPECT_FALSE(CQNSStore::Exists("X.M.Y", m_store));
  EXPECT_TRUE(CQNSStore::Exists("X.L", m_store));
}

TEST_F(CQNSStoreTest, AliasCyclesFailInsteadOfHanging) {
  ASSERT_TRUE(CQNSStore::SetAlias("L2", "N.L1", false, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("L1", "N.L2", false, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("SELF.X", "N.SELF", false, m_store));
  for (const char* path : {"N.L1", "N.L2.Z", "N.SELF", "N.SELF.A.B"}) {
    SCOPED_TRACE(path);
    int number = 3;
    EXPECT_FALSE(CQNSStore::GetInt(path, number, m_store));
    EXPECT_FALSE(CQNSStore::SetInt(path, 1, m_store));
    EXPECT_EQ(Kind(path), kNodeNone);
  }
  // The aliases themselves are still there.
  CLunexString target;
  EXPECT_TRUE(CQNSStore::GetAlias("N.L1", target, m_store));
  EXPECT_EQ(target, "L2");
}

// The store owns what it is given: storing another object at the node destroys the previous one,
// removing the node destroys the last (LeakSanitizer sees no leak, ASan no double free). An
// object its caller keeps is stored with Refer and survives both.
TEST_F(CQNSStoreTest, StoredObjectsAreOwnedByDefault) {
  // The default form works on the process's root store, so the test keeps to a node of its own.
  int destroyed = 0;
  auto* first = new CStoreTestObject(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("TMP.STORETEST.HELD", first, false));
  ASSERT_TRUE(CQNSStore::SetObject("TMP.STORETEST.HELD", first, false));  // the same object: kept
  EXPECT_EQ(destroyed, 0);
  ASSERT_TRUE(CQNSStore::SetObject("TMP.STORETEST.HELD", new CStoreTestObject(&destroyed), false));
  EXPECT_EQ(destroyed, 1);
  ASSERT_TRUE(CQNSStore::SetObject("TMP.STORETEST.HELD", new CStoreTestObject(&destroyed), false));
  EXPECT_EQ(destroyed, 2);
  ASSERT_TRUE(CQNSStore::Remove("TMP.STORETEST"));
  EXPECT_EQ(destroyed, 3);

  CStoreTestObject kept(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("KEPT", &kept, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(
      CQNSStore::SetObject("KEPT", new CStoreTestObject(&destroyed), false, EStoreOwnership::Own, m_store));
  EXPECT_EQ(destroyed, 3);
  ASSERT_TRUE(CQNSStore::Remove("KEPT", m_store));
  EXPECT_EQ(destroyed, 4);
}

TEST_F(CQNSStoreTest, ObjectReferencesOwnOnlyWhenTold) {
  int destroyed = 0;
  {
    CStoreTestObject referred(&destroyed);
    ASSERT_TRUE(CQNSStore::SetObject("OBJ.REF", &referred, false, EStoreOwnership::Refer, m_store));
    IQNObject* found = nullptr;
    EXPECT_TRUE(CQNSStore::GetObject("OBJ.REF", found, m_store));
    EXPECT_EQ(found, &referred);
    EXPECT_EQ(Kind("OBJ.REF"), kNodeObjectRef);
    ASSERT_TRUE(CQNSStore::Remove("OBJ.REF", m_store));
    EXPECT_EQ(destroyed, 0);

    // A clone is the store's; the caller's object stays the caller's.
    ASSERT_TRUE(CQNSStore::SetObject("OBJ.CLONE", &referred, true, EStoreOwnership::Refer, m_store));
    ASSERT_TRUE(CQNSStore::GetObject("OBJ.CLONE", found, m_store));
    EXPECT_NE(found, &referred);
    ASSERT_TRUE(CQNSStore::SetInt("OBJ.CLONE", 1, m_store));
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);

  destroyed = 0;
  auto* owned = new CStoreTestObject(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("OWN", owned, false, EStoreOwnership::Own, m_store));
  // The very same object again: node and object stay.
  ASSERT_TRUE(CQNSStore::SetObject("OWN", owned, false, EStoreOwnership::Refer, m_store));
  std::unique_ptr<IQNGeneralValue> again = std::make_unique<CQNSObjectValue>(owned, EStoreOwnership::Own);
  ASSERT_TRUE(m_store.SetValue(QNSKeyList("OWN"), again, true));
  EXPECT_EQ(destroyed, 0);
  // Another object replaces it and destroys the owned one.
  auto* second = new CStoreTestObject(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("OWN", second, false, EStoreOwnership::Own, m_store));
  EXPECT_EQ(destroyed, 1);

  // Referred first, then handed over: freed once, with the node.
  auto* handedOver = new CStoreTestObject(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("LATER", handedOver, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetObject("LATER", handedOver, false, EStoreOwnership::Own, m_store));
  ASSERT_TRUE(CQNSStore::Delete("LATER", m_store));
  EXPECT_EQ(destroyed, 2);

  // Copying a reference clones its object; the store frees every owned object when it goes.
  ASSERT_TRUE(CQNSStore::Copy("OWN", "COPY", m_store));
  IQNObject* copy = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("COPY", copy, m_store));
  EXPECT_NE(copy, second);
  m_store.Clear();
  EXPECT_EQ(destroyed, 4);

  EXPECT_FALSE(CQNSStore::SetObject("NULL", nullptr, false, EStoreOwnership::Own, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("INT", 1, m_store));
  IQNObject* none = nullptr;
  EXPECT_FALSE(CQNSStore::GetObject("INT", none, m_store));
  EXPECT_EQ(none, nullptr);
}

TEST_F(CQNSStoreTest, ObjectsAnswerTheRestOfThePath) {
  int destroyed = 0;
  CStoreTestObject object(&destroyed);
  object.m_values["SIZE"] = CVariant(3);
  object.m_values["ITEMS.3.NAME"] = CVariant("third");
  object.m_values["VALUE"] = CVariant(2.5);
  object.m_values["FLAG"] = CVariant(true);
  ASSERT_TRUE(CQNSStore::SetObject("P.OBJ", &object, false, EStoreOwnership::Refer, m_store));

  EXPECT_EQ(Text("P.OBJ.ITEMS[3].NAME"), "third");
  EXPECT_EQ(object.m_lastName, "ITEMS.3.NAME");
  EXPECT_NE(object.m_lastFormat, nullptr);
  CLunexString raw;
  EXPECT_TRUE(CQNSStore::GetString("P.OBJ.ITEMS[3].NAME", raw, "0", m_store));
  EXPECT_EQ(object.m_lastFormat, nullptr);
  EXPECT_EQ(Text("P.OBJ"), "2.5");  // the reference itself: its "VALUE"
  EXPECT_EQ(object.m_lastName, "VALUE");
  EXPECT_EQ(Int("P.OBJ.SIZE"), 3);
  EXPECT_EQ(Kind("P.OBJ.SIZE"), kNodeInt);
  EXPECT_EQ(Kind("P.OBJ.FLAG"), kNodeBool);
  EXPECT_EQ(Kind("P.OBJ.ITEMS.3.NAME"), kNodeText);
  EXPECT_EQ(Kind("P.OBJ.UNKNOWN"), kNodeNone);
  EXPECT_EQ(CQNSStore::GetCount("P.OBJ", m_store), 3);

  ASSERT_TRUE(CQNSStore::SetInt("P.OBJ.NEW", 5, m_store));
  EXPECT_EQ(object.m_values["NEW"].GetType(), CVariant::kTypeInt);
  EXPECT_EQ(object.m_values["NEW"].ToInt(), 5);
  ASSERT_TRUE(CQNSStore::SetValueText("P.OBJ.TXT", "hello", m_store));
  EXPECT_EQ(object.m_values["TXT"].ToString(), "hello");
  ASSERT_TRUE(CQNSStore::SetValueText("P.OBJ", "7", m_store));
  EXPECT_EQ(object.m_values["VALUE"].ToString(), "7");
  EXPECT_FALSE(CQNSStore::Remove("P.OBJ.NEW", m_store));
  std::unique_ptr<IQNGeneralValue> alias = std::make_unique<CQNSAliasValue>(CQNSAlias("X"));
  EXPECT_FALSE(m_store.SetValue(QNSKeyList("P.OBJ.ALIAS"), alias, true));
  EXPECT_NE(alias, nullptr);  // refused: still the caller's

  // An object set through an object goes to it as a clone (the receiver owns what it gets).
  CStoreTestObject child(&destroyed);
  ASSERT_TRUE(CQNSStore::SetObject("P.OBJ.CHILD", &child, false, EStoreOwnership::Refer, m_store));
  ASSERT_EQ(object.m_held.size(), 1u);
  EXPECT_NE(object.m_held[0].get(), &child);
  // A node copied onto a path through the object: each leaf goes to the object.
  ASSERT_TRUE(CQNSStore::SetInt("SRC.X", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetString("SRC.Y[2].Z", "z", m_store));
  ASSERT_TRUE(CQNSStore::Copy("SRC", "P.OBJ.SUB", m_store));
  EXPECT_EQ(object.m_values["SUB.X"].ToInt(), 1);
  EXPECT_EQ(object.m_values["SUB.Y.2.Z"].ToString(), "z");

  object.m_refuseSets = true;
  EXPECT_FALSE(CQNSStore::SetInt("P.OBJ.NEW", 6, m_store));
  EXPECT_FALSE(CQNSStore::Copy("SRC", "P.OBJ.SUB", m_store));
  EXPECT_FALSE(CQNSStore::SetObject("P.OBJ.OTHER", &child, false, EStoreOwnership::Refer, m_store));
  EXPECT_EQ(destroyed, 1);  // the refused clone

  IQNObject* found = nullptr;
  CLunexString rest;
  EXPECT_TRUE(CQNSStore::FindObjectNode("P.OBJ.ITEMS[3].NAME", found, rest, m_store));
  EXPECT_EQ(found, &object);
  EXPECT_EQ(rest, "ITEMS.3.NAME");
  EXPECT_TRUE(CQNSStore::FindObjectNode("P.OBJ", found, rest, m_store));
  EXPECT_EQ(rest, "");
  EXPECT_FALSE(CQNSStore::FindObjectNode("P", found, rest, m_store));
  CVariant answer;
  EXPECT_TRUE(CQNSStore::GetObjectValue("P.OBJ.SIZE", answer, nullptr, m_store));
  EXPECT_EQ(answer.ToInt(), 3);
  object.m_refuseSets = false;
  EXPECT_TRUE(CQNSStore::SetObjectValue("P.OBJ.ITEMS[4]", CVariant(4), nullptr, m_store));
  EXPECT_EQ(object.m_lastName, "ITEMS.4");

  // Answers presented as store values (GetValue) point at the object's answer, not at it.
  IQNGeneralValue* presented = m_store.GetValue(QNSKeyList("P.OBJ.SIZE"), true);
  ASSERT_NE(presented, nullptr);
  EXPECT_EQ(presented->GetKind(), kNodeInt);
  EXPECT_EQ(destroyed, 1);
}

// A technical vector keeps a named range without taking it, as a range shared under its name
// would be. One the store hands it through a path, as itself or as a clone, and by either setter,
// goes with the vector (the leak check of the test program sees a clone that would not).
TEST_F(CQNSStoreTest, ANamedRangeHandedThroughAVectorGoesWithTheVector) {
  enum EHandOver { kSetObjectOwned, kSetObjectCloned, kSetValueOwned, kSetValueCloned };
  for (const EHandOver way : {kSetObjectOwned, kSetObjectCloned, kSetValueOwned, kSetValueCloned}) {
    SCOPED_TRACE(static_cast<int>(way));
    const bool cloned = way == kSetObjectCloned || way == kSetValueCloned;
    const EStoreOwnership ownership = cloned ? EStoreOwnership::Refer : EStoreOwnership::Own;
    int destroyed = 0;
    auto* range = new CStoreTestRange(&destroyed);
    range->SetKeyText("R");
    {
      CQNSStore store;
      auto* vector = new CQNTechvector3D();
      ASSERT_TRUE(CQNSStore::SetObject("V", vector, false, EStoreOwnership::Own, store));
      if (way == kSetObjectOwned || way == kSetObjectCloned) {
        ASSERT_TRUE(CQNSStore::SetObject("V.RANGE", range, false, ownership, store));
      } else {
        std::unique_ptr<IQNGeneralValue> value = std::make_unique<CQNSObjectValue>(range, ownership);
        ASSERT_TRUE(store.SetValue(QNSKeyList("V.RANGE"), value, true));
      }
      IQNObject* held = vector->GetRange();
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held == range, !cloned);
      EXPECT_EQ(held->GetOwner(-1), static_cast<IQNObject*>(vector));
    }
    EXPECT_EQ(destroyed, cloned ? 0 : 1);
    if (cloned) {
      // The caller's range stays the caller's.
      EXPECT_EQ(range->GetOwner(-1), nullptr);
      delete range;
    }
  }
}

// An object given for keeping must end with an owner. An interval keeps an object bound without
// taking it and answers no empty name, so a path through a container to the bound leads to a
// holder the store cannot find: the object is refused, the bound stays empty and the caller keeps
// the object; so is a path through a bound that holds a plain value. A path through a container's new child
// ends at that child, which owns the object.
TEST_F(CQNSStoreTest, ObjectsHandedWhereNoHolderCanOwnThemAreRefused) {
  int destroyed = 0;
  auto* refused = new CStoreTestObject(&destroyed);
  {
    CQNSStore store;
    auto* container = new CQNContainer();
    ASSERT_TRUE(CQNSStore::SetObject("C", container, false, EStoreOwnership::Own, store));
    auto* interval = new CQNIntervall();
    ASSERT_TRUE(CQNSStore::SetObject("C.E", interval, false, EStoreOwnership::Own, store));
    EXPECT_EQ(interval->GetOwner(-1), static_cast<IQNObject*>(container));

    EXPECT_FALSE(CQNSStore::SetObject("C.E.LBOUND", refused, false, EStoreOwnership::Own, store));
    CVariant bound;
    ASSERT_TRUE(interval->GetValue("LBOUND", bound, nullptr));
    EXPECT_EQ(bound.GetObject(), nullptr);
    EXPECT_EQ(refused->GetOwner(-1), nullptr);
    // A plain (empty) bound on the way keeps nothing, though the interval would take the object
    // as the bound itself.
    EXPECT_FALSE(CQNSStore::SetObject("C.E.UBOUND.X", refused, false, EStoreOwnership::Own, store));
    ASSERT_TRUE(interval->GetValue("UBOUND", bound, nullptr));
    EXPECT_EQ(bound.GetObject(), nullptr);
    EXPECT_EQ(refused->GetOwner(-1), nullptr);

    auto* kept = new CStoreTestObject(&destroyed);
    ASSERT_TRUE(CQNSStore::SetObject("C.NEW.X", kept, false, EStoreOwnership::Own, store));
    IQNObject* owner = kept->GetOwner(-1);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, static_cast<IQNObject*>(container));
    EXPECT_EQ(owner->GetOwner(-1), static_cast<IQNObject*>(container));
  }
  EXPECT_EQ(destroyed, 1);  // the kept object went with the store
  delete refused;
}

// An attribute's range slot keeps only a range, and its operator slot shares operators without
// ever deleting one. An object the store would give either for keeping (its own, or a clone of
// the caller's) is refused and stays where it was, instead of being held by nothing.
TEST_F(CQNSStoreTest, AttributeSlotsRefuseObjectsTheyWouldHoldByNothing) {
  int rangesDestroyed = 0;
  auto* attribute = new CQNAttribute();
  auto* range = new CStoreTestRange(&rangesDestroyed);
  ASSERT_NE(attribute->SetRange(range, false, true), nullptr);
  ASSERT_TRUE(CQNSStore::SetObject("A", attribute, false, EStoreOwnership::Own, m_store));

  int destroyed = 0;
  CStoreTestObject notARange(&destroyed);
  CStoreTestObject anOperator(&destroyed, kObjTypeOpTechvalue);
  for (const char* slot : {"A.RANGE", "A.OPERATOR"}) {
    SCOPED_TRACE(slot);
    CStoreTestObject& offered = CLunexString(slot) == "A.RANGE" ? notARange : anOperator;
    destroyed = 0;
    EXPECT_FALSE(CQNSStore::SetObject(slot, &offered, false, EStoreOwnership::Refer, m_store));
    EXPECT_EQ(destroyed, 1);  // the refused clone
    auto* own = new CStoreTestObject(offered);
    EXPECT_FALSE(CQNSStore::SetObject(slot, own, false, EStoreOwnership::Own, m_store));
    EXPECT_EQ(own->GetOwner(-1), nullptr);  // still the caller's
    delete own;
    std::unique_ptr<IQNGeneralValue> value =
        std::make_unique<CQNSObjectValue>(offered.Clone(), EStoreOwnership::Own);
    EXPECT_FALSE(m_store.SetValue(QNSKeyList(slot), value, true));
    EXPECT_NE(value, nullptr);  // refused: the value keeps its object and frees it
    value.reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(attribute->GetRange(), range);  // the slot is as it was
    EXPECT_EQ(attribute->GetOperator(), nullptr);
  }
  // A range is still taken, and the one it replaces goes.
  auto* replacement = new CQNRange();
  ASSERT_TRUE(CQNSStore::SetObject("A.RANGE", replacement, false, EStoreOwnership::Own, m_store));
  EXPECT_EQ(attribute->GetRange(), replacement);
  EXPECT_EQ(rangesDestroyed, 1);

  // The same through a container that holds the attribute: the slot at the end of the path
  // decides, and a range taken there is the attribute's, not the container's.
  auto* container = new CQNContainer();
  auto* inner = new CQNAttribute();
  ASSERT_TRUE(container->SetValue("A", CVariant(static_cast<IQNObject*>(inner)), nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("C", container, false, EStoreOwnership::Own, m_store));
  destroyed = 0;
  EXPECT_FALSE(CQNSStore::SetObject("C.A.RANGE", &notARange, false, EStoreOwnership::Refer, m_store));
  EXPECT_EQ(destroyed, 1);
  auto* innerRange = new CStoreTestRange(&rangesDestroyed);
  ASSERT_TRUE(CQNSStore::SetObject("C.A.RANGE", innerRange, false, EStoreOwnership::Own, m_store));
  EXPECT_EQ(inner->GetRange(), innerRange);
  EXPECT_EQ(innerRange->GetOwner(-1), static_cast<IQNObject*>(inner));
}

TEST_F(CQNSStoreTest, ContainersBehindReferencesListTheirEntries) {
  CQNContainer container;
  ASSERT_TRUE(container.SetValue("B", CVariant(2), nullptr));
  ASSERT_TRUE(container.SetValue("A", CVariant("x"), nullptr));
  CObjProxy proxy(&container, "CLASSES.C");
  CStoreTestObject holder;
  holder.m_values["SUB"] = CVariant(static_cast<IQNObject*>(&container));
  ASSERT_TRUE(CQNSStore::SetObject("CONT", &container, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetObject("PROXY", &proxy, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetObject("HOLDER", &holder, false, EStoreOwnership::Refer, m_store));
  for (const char* path : {"CONT", "PROXY", "HOLDER.SUB"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(KeyAt(path, 0), "A");  // entries in name order
    EXPECT_EQ(KeyAt(path, 1), "B");
    CLunexString name;
    EXPECT_FALSE(CQNSStore::GetKeyAt(path, 2, name, m_store));
  }
  CLunexString name;
  EXPECT_FALSE(CQNSStore::GetKeyAt("HOLDER", 0, name, m_store));  // no container

  // Written out as plain values: the type id and every entry.
  EXPECT_FALSE(CQNSStore::StoreObject("FLAT", &container, m_store));
  EXPECT_EQ(Int("FLAT.TYPE"), kObjTypeContainer);
  EXPECT_EQ(Text("FLAT.A"), "x");
  EXPECT_EQ(Kind("FLAT.B"), kNodeInt);
  EXPECT_EQ(CQNSStore::GetCount("FLAT", m_store), 3);
}

TEST_F(CQNSStoreTest, FormattedReads) {
  ASSERT_TRUE(CQNSStore::SetInt("I0", 0, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("I7", 7, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("D0", 0.0, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("DH", 0.5, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("PI", 3.14159, m_store));
  ASSERT_TRUE(CQNSStore::SetString("T", "text", m_store));
  ASSERT_TRUE(CQNSStore::SetBool("B", true, m_store));
  const struct {
    const char* path;
    const char* numberFormat;
    const char* zeroFormat;
    const char* expected;
  } cases[] = {
      {"I0", "", "-", "-"},        {"I0", "", "", "0"},       {"I0", nullptr, nullptr, "0"},
      {"I7", "", "-", "7"},        {"I7", "%03d", "", "007"}, {"I7", "n=%d!", "", "n=7!"},
      {"I7", "%s", "", "7"},     // refused: the value is an int
      {"I7", "%n", "", "7"},     // refused
      {"I7", "%d %d", "", "7"},  // refused: one argument only
      {"D0", "", "none", "none"},  {"DH", "", "", "0.5"},     {"PI", "%.2f", "", "3.14"},
      {"PI", "%d", "", "3.14159"},  // refused: the value is a double
      {"T", "%d", "", "text"},     {"B", "%d", "", "true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << (c.numberFormat ? c.numberFormat : "null"));
    CLunexString out;
    EXPECT_TRUE(CQNSStore::GetFormatted(c.path, out, c.numberFormat, c.zeroFormat, m_store));
    EXPECT_EQ(out, c.expected);
  }
  ASSERT_TRUE(CQNSStore::SetInt("NODE.X", 1, m_store));
  CLunexString out = "old";
  EXPECT_FALSE(CQNSStore::GetFormatted("NODE", out, "", "", m_store));
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_FALSE(CQNSStore::GetFormatted("ABSENT", out, "", "", m_store));
  EXPECT_EQ(out, "");
}

TEST_F(CQNSStoreTest, VariantsBecomeTypedNodes) {
  const struct {
    CVariant value;
    bool stored;
    int kind;
    const char* text;
  } cases[] = {
      {CVariant(true), true, kNodeBool, "true"},
      {CVariant(42), true, kNodeInt, "42"},
      {CVariant::FromLong(-7), true, kNodeInt, "-7"},
      {CVariant(2.5), true, kNodeDouble, "2.5"},
      {CVariant("abc"), true, kNodeText, "abc"},
      {CVariant("12", CVariant::kTypeInt), true, kNodeInt, "12"},
      {CVariant::FromTagWord(CVariant::kFlagEmpty | CVariant::kTypeInt), true, kNodeText, ""},
      {CVariant(), false, kNodeNone, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.value.GetTagWord());
    m_store.Clear();
    EXPECT_EQ(CQNSStore::StoreVariant(c.value, "V", m_store), c.stored);
    EXPECT_EQ(Kind("V"), c.kind);
    if (c.stored) {
      EXPECT_EQ(Text("V"), c.text);
    }
  }

  // An object is written as plain values; the answer is false by design.
  m_store.Clear();
  CStoreTestObject raw(nullptr, kObjTypeContainer);
  CStoreTestObject attribute(nullptr, kObjTypeAttribute);
  attribute.m_values["RAW"] = CVariant(static_cast<IQNObject*>(&raw));
  EXPECT_FALSE(CQNSStore::StoreVariant(CVariant(static_cast<IQNObject*>(&attribute)), "OBJ", m_store));
  EXPECT_EQ(Int("OBJ.TYPE"), kObjTypeAttribute);
  EXPECT_EQ(Int("OBJ.RAW.TYPE"), kObjTypeContainer);
  EXPECT_FALSE(CQNSStore::Exists("OBJ.VALUE", m_store));
}

TEST_F(CQNSStoreTest, UnitSystemSwitchesReachObjectsBelow) {
  CStoreTestObject first;
  CStoreTestObject second;
  CStoreTestObject outside;
  ASSERT_TRUE(CQNSStore::SetObject("U.A", &first, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetObject("U.B[0].C", &second, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetObject("OTHER", &outside, false, EStoreOwnership::Refer, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("U.N", 1, m_store));
  EXPECT_TRUE(CQNSStore::ChangeUnitSystem("U", "US", m_store));
  EXPECT_EQ(first.m_unitSystem, "US");
  EXPECT_EQ(second.m_unitSystem, "US");
  EXPECT_EQ(outside.m_unitSystem, "");
  EXPECT_TRUE(CQNSStore::ChangeUnitProfileUnit("U.B", "LENGTH", "mm", m_store));
  EXPECT_EQ(second.m_profileUnit, "LENGTH=mm");
  EXPECT_EQ(first.m_profileUnit, "");
  EXPECT_FALSE(CQNSStore::ChangeUnitSystem("ABSENT", "SI", m_store));

  // With tagging on, objects are switched to the application's system as they are stored.
  CStoreTestObject tagged;
  m_store.SetUnitSystemTagging(true);
  CQNSStore::SetMetricUnitSystemProbe([] { return false; });
  ASSERT_TRUE(CQNSStore::SetObject("TAGGED", &tagged, false, EStoreOwnership::Refer, m_store));
  EXPECT_EQ(tagged.m_unitSystem, "US");
  CQNSStore::SetMetricUnitSystemProbe(nullptr);
  ASSERT_TRUE(CQNSStore::SetObject("TAGGED2", &tagged, false, EStoreOwnership::Refer, m_store));
  EXPECT_EQ(tagged.m_unitSystem, "SI");
}

TEST_F(CQNSStoreTest, BuildPathJoinsAndTrimsDots) {
  const struct {
    const char* base;
    const char* middle;
    const char* key;
    const char* path;
  } cases[] = {
      {"DLGDATA", "DLGVARS", "NAME", "DLGDATA.DLGVARS.NAME"},
      {"DLGDATA", "", "NAME", "DLGDATA.NAME"},
      {"DLGDATA", "DLGVARS", "", "DLGDATA.DLGVARS"},
      {"A..", "", "", "A"},
  };
  for (const auto& c : cases) {
    CLunexString out;
    EXPECT_TRUE(CQNSStore::BuildPath(c.base, c.middle, c.key, out));
    EXPECT_EQ(out, c.path);
  }
}

TEST_F(CQNSStoreTest, VeryDeepTreesNeedNoDeepStack) {
  // Far deeper than any recursion through the tree could go on the stack under the sanitizers.
  constexpr int kDepth = 100000;
  std::string path = "DEEP";
  path.reserve(kDepth * 2 + 4);
  for (int i = 0; i < kDepth; ++i) path += ".D";
  ASSERT_TRUE(CQNSStore::SetInt(path, 1, m_store));
  EXPECT_EQ(Int(path.c_str()), 1);
  ASSERT_TRUE(CQNSStore::Copy("DEEP", "COPY", m_store));
  EXPECT_TRUE(CQNSStore::ChangeUnitSystem("COPY", "SI", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("DEEP", 2, m_store));  // replaces the whole depth
  EXPECT_EQ(Int("DEEP"), 2);
}

TEST_F(CQNSStoreTest, RootStoreIsOneProcessWideTree) {
  CQNSStore& root = CQNSStore::Root();
  EXPECT_EQ(&CQNSStore::Root(), &root);
  ASSERT_TRUE(CQNSStore::SetString("TMP.STORETEST.VALUE", "root"));
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("ROOT.TMP.STORETEST.VALUE", text));
  EXPECT_EQ(text, "root");
  EXPECT_FALSE(CQNSStore::Exists("TMP.STORETEST.VALUE", m_store));
  EXPECT_TRUE(CQNSStore::Remove("TMP.STORETEST"));
}

// Technical values need the invented unit tables: DIST_P keeps its numbers in km, shows "in" in US
// units; PAIR_P has the units mm and m.
class CQNSStoreTechvalueTest : public CTechvalueUnitTablesTest {
protected:
  // The number, unit and profile the node holds; false when it is no technical value.
  bool Read(const char* path, double& value, CLunexString& unit, CLunexString& profile) {
    return CQNSStore::GetTechVal(path, value, unit, profile, m_store);
  }
  int Kind(const char* path) { return CQNSStore::GetKind(path, m_store); }
  CLunexString Text(const char* path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }

  CQNSStore m_store;
};

TEST_F(CQNSStoreTechvalueTest, StoredAndReadBackAsNumberUnitAndProfile) {
  ASSERT_TRUE(CQNSStore::SetTechVal("P.LEN", 12.5, "m", "DIST_P", m_store));
  EXPECT_EQ(CQNSStore::GetKind("P.LEN", m_store), kNodeTechvalue);
  double value = 0.0;
  CLunexString unit;
  CLunexString profile;
  ASSERT_TRUE(Read("P.LEN", value, unit, profile));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_EQ(unit, "m");
  EXPECT_EQ(profile, "DIST_P");

  // Into a technical value of the caller: the stored unit and number, converted by its operator.
  CQNTechvalue target("mm", 1.0);
  ASSERT_TRUE(CQNSStore::GetTechVal("P.LEN", target, m_store));
  EXPECT_EQ(target.GetUnit(), "m");
  EXPECT_DOUBLE_EQ(target.GetValue("mm"), 12500.0);

  // No unit: the profile's base unit. An unknown profile: no operator, the number as given.
  ASSERT_TRUE(CQNSStore::SetTechVal("P.BASE", 3.0, "", "DIST_P", m_store));
  ASSERT_TRUE(Read("P.BASE", value, unit, profile));
  EXPECT_EQ(unit, "km");
  EXPECT_DOUBLE_EQ(value, 3.0);
  ASSERT_TRUE(CQNSStore::SetTechVal("P.BARE", 4.0, "m", "NO_SUCH_P", m_store));
  ASSERT_TRUE(Read("P.BARE", value, unit, profile));
  EXPECT_DOUBLE_EQ(value, 4.0);
  EXPECT_EQ(unit, "m");
  EXPECT_EQ(profile, "");

  // The store values themselves hand out their technical value only.
  IQNGeneralValue* held = m_store.FindNode(QNSKeyList("P.LEN"), true, false);
  ASSERT_NE(GetStoredTechvalue(held), nullptr);
  CQNTechvalue copied;
  ASSERT_TRUE(CopyStoredTechvalue(held, copied));
  EXPECT_EQ(copied.GetUnit(), "m");
  EXPECT_DOUBLE_EQ(copied.GetValue("mm"), 12500.0);
  ASSERT_TRUE(CQNSStore::SetInt("P.N", 1, m_store));
  IQNGeneralValue* other = m_store.FindNode(QNSKeyList("P.N"), true, false);
  EXPECT_EQ(GetStoredTechvalue(other), nullptr);
  EXPECT_FALSE(CopyStoredTechvalue(other, copied));
  EXPECT_FALSE(CopyStoredTechvalue(nullptr, copied));
  EXPECT_EQ(copied.GetUnit(), "m");

  // A technical value of the caller is stored as a copy.
  CQNTechvalue speed("m/s", 2.0);
  ASSERT_TRUE(CQNSStore::SetTechVal("P.SPEED", speed, m_store));
  speed.SetValue(9.0);
  ASSERT_TRUE(Read("P.SPEED", value, unit, profile));
  EXPECT_DOUBLE_EQ(value, 2.0);
  EXPECT_EQ(profile, "SPEED_P");
}

TEST_F(CQNSStoreTechvalueTest, OnlyTechnicalValueNodesAnswer) {
  ASSERT_TRUE(CQNSStore::SetInt("P.N", 5, m_store));
  ASSERT_TRUE(CQNSStore::SetString("P.T", "12.5 m", m_store));
  for (const char* path : {"P.N", "P.T", "P", "ABSENT"}) {
    SCOPED_TRACE(path);
    double value = 7.0;
    CLunexString unit = "u";
    CLunexString profile = "p";
    EXPECT_FALSE(Read(path, value, unit, profile));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(unit, "");
    EXPECT_EQ(profile, "");
    CQNTechvalue untouched("mm", 1.0);
    EXPECT_FALSE(CQNSStore::GetTechVal(path, untouched, m_store));
    EXPECT_EQ(untouched.GetUnit(), "mm");
    EXPECT_DOUBLE_EQ(untouched.GetValue("mm"), 1.0);
  }

  // A path through a leaf or an object reference stores nothing.
  EXPECT_FALSE(CQNSStore::SetTechVal("P.N.X", 1.0, "m", "DIST_P", m_store));
  EXPECT_EQ(Kind("P.N"), kNodeInt);
  CStoreTestObject object;
  ASSERT_TRUE(CQNSStore::SetObject("P.OBJ", &object, false, EStoreOwnership::Refer, m_store));
  EXPECT_FALSE(CQNSStore::SetTechVal("P.OBJ.LEN", 1.0, "m", "DIST_P", m_store));
  EXPECT_TRUE(object.m_values.empty());
}

TEST_F(CQNSStoreTechvalueTest, TextsCopiesAndReplacement) {
  ASSERT_TRUE(CQNSStore::SetTechVal("P.LEN", 12.5, "m", "DIST_P", m_store));
  // Its text is the display text; other kinds read through it.
  EXPECT_EQ(Text("P.LEN"), "12.5 m");
  CLunexString formatted;
  ASSERT_TRUE(CQNSStore::GetFormatted("P.LEN", formatted, "%.3f", "zero", m_store));
  EXPECT_EQ(formatted, "12.5 m");
  double number = 0.0;
  ASSERT_TRUE(CQNSStore::GetDouble("P.LEN", number, m_store));
  EXPECT_DOUBLE_EQ(number, 12.5);

  // A text sets the unit first, then the number in it; the node stays a technical value.
  ASSERT_TRUE(CQNSStore::SetValueText("P.LEN", "300 mm", m_store));
  EXPECT_EQ(Kind("P.LEN"), kNodeTechvalue);
  double value = 0.0;
  CLunexString unit;
  CLunexString profile;
  ASSERT_TRUE(Read("P.LEN", value, unit, profile));
  EXPECT_EQ(unit, "mm");
  EXPECT_DOUBLE_EQ(value, 300.0);
  ASSERT_TRUE(CQNSStore::SetValueText("P.LEN", "4.5", m_store));
  ASSERT_TRUE(Read("P.LEN", value, unit, profile));
  EXPECT_EQ(unit, "mm");
  EXPECT_DOUBLE_EQ(value, 4.5);

  // Copies are independent; a setter of another kind replaces the node.
  ASSERT_TRUE(CQNSStore::Copy("P", "Q", m_store));
  ASSERT_TRUE(CQNSStore::SetTechVal("P.LEN", 1.0, "km", "DIST_P", m_store));
  ASSERT_TRUE(Read("Q.LEN", value, unit, profile));
  EXPECT_EQ(unit, "mm");
  EXPECT_DOUBLE_EQ(value, 4.5);
  ASSERT_TRUE(CQNSStore::Move("Q.LEN", "R", m_store));
  EXPECT_EQ(Kind("R"), kNodeTechvalue);
  EXPECT_FALSE(CQNSStore::Exists("Q.LEN", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("R", 3, m_store));
  EXPECT_EQ(Kind("R"), kNodeInt);
}

TEST_F(CQNSStoreTechvalueTest, UnitSwitchesReachTechnicalValues) {
  ASSERT_TRUE(CQNSStore::SetTechVal("P.A", 2.54, "m", "DIST_P", m_store));
  ASSERT_TRUE(CQNSStore::SetTechVal("P.B[0]", 1.0, "m", "PAIR_P", m_store));
  ASSERT_TRUE(CQNSStore::SetTechVal("OTHER", 1.0, "m", "DIST_P", m_store));
  CStoreTestObject object;
  ASSERT_TRUE(CQNSStore::SetObject("P.OBJ", &object, false, EStoreOwnership::Refer, m_store));

  ASSERT_TRUE(CQNSStore::ChangeUnitSystem("P", "US", m_store));
  double value = 0.0;
  CLunexString unit;
  CLunexString profile;
  ASSERT_TRUE(Read("P.A", value, unit, profile));
  EXPECT_EQ(unit, "in");
  EXPECT_NEAR(value, 100.0, 1e-9);  // the same length, now in inches
  ASSERT_TRUE(Read("P.B[0]", value, unit, profile));
  EXPECT_EQ(unit, "mm");
  EXPECT_EQ(object.m_unitSystem, "US");
  ASSERT_TRUE(Read("OTHER", value, unit, profile));
  EXPECT_EQ(unit, "m");

  ASSERT_TRUE(CQNSStore::ChangeUnitProfileUnit("P", "DIST_P", "mm", m_store));
  ASSERT_TRUE(Read("P.A", value, unit, profile));
  EXPECT_EQ(unit, "mm");
  EXPECT_NEAR(value, 2540.0, 1e-9);
  ASSERT_TRUE(Read("P.B[0]", value, unit, profile));
  EXPECT_EQ(unit, "mm");  // another profile: unchanged by the switch
  EXPECT_EQ(object.m_profileUnit, "DIST_P=mm");
}

TEST_F(CQNSStoreTechvalueTest, StoreObjectWritesTechnicalValueNodes) {
  // 1500 m of DIST_P is kept as 1.5 km; the node holds it in the profile's base unit.
  CQNTechvalue distance("m", 1500.0);
  EXPECT_FALSE(CQNSStore::StoreObject("OBJ", &distance, m_store));
  EXPECT_EQ(Kind("OBJ"), kNodeTechvalue);
  double value = 0.0;
  CLunexString unit;
  CLunexString profile;
  ASSERT_TRUE(Read("OBJ", value, unit, profile));
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_EQ(unit, "km");
  EXPECT_EQ(profile, "DIST_P");

  // The same through a variant holding the object.
  EXPECT_FALSE(CQNSStore::StoreVariant(CVariant(static_cast<IQNObject*>(&distance)), "VAR", m_store));
  ASSERT_TRUE(Read("VAR", value, unit, profile));
  EXPECT_DOUBLE_EQ(value, 1.5);
}

}  // namespace
