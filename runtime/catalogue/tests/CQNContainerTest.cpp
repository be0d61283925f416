// CQNContainerTest.cpp - path look-up, ownership, copies, inheritance, class loading and the
// evaluation context of containers.
#include "catalogue/objects/CQNContainer.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/tests/ContainerTestSupport.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/CTextDBRecset.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// The object of a named entry, or null.
IQNObject* ContainerTestObject(IQNObject& holder, const char* name) {
  // The pointer is borrowed. The tests use it after this local variant is gone, so the object has
  // to stay with the holder. A path that GetValue answers with false gives null, even if the
  // variant was filled on the way.
  CVariant value;
  return holder.GetValue(name, value, nullptr) ? value.GetObject() : nullptr;
}

// "SIZE" counts the id entry too, so a container with an id and one value gives 2. The -1 marks a
// holder that does not answer "SIZE" and cannot be mistaken for an entry count.
int ContainerTestSize(IQNObject& holder) {
  CVariant size;
  return holder.GetValue("SIZE", size, nullptr) ? size.ToInt() : -1;
}

// A formatter that marks what it formatted, to tell a format's text from the plain text.
class CBracketTestFormat : public IFormat {
public:
  // The result goes into the caller's string and the same string is returned, so INT 5 gives
  // "[5]".
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override {
    out = "[" + value.ToString(-1) + "]";
    return out;
  }
  CLunexString& FormatObject(CLunexString& out, IQNObject*) override {
    out = "[object]";
    return out;
  }
};

}  // namespace

// CLASS with A = INT 5, S = STRING "s" and a child container C holding X = "x".
class CQNContainerPathTest : public testing::Test {
protected:
  // The child is not built by hand: writing "C.X" creates the container C on the way. With the id
  // that leaves four entries, the number the "SIZE" row below expects. A failed ASSERT here keeps
  // the test body from running on a half-filled container.
  void SetUp() override {
    ASSERT_TRUE(m_container.SetId("CLASS"));
    ASSERT_TRUE(m_container.SetValue("A", CVariant(5), nullptr));
    ASSERT_TRUE(m_container.SetValue("S", CVariant("s"), nullptr));
    ASSERT_TRUE(m_container.SetValue("C.X", CVariant("x"), nullptr));
  }
  // Looks the child up again on each call, so the result follows the present entry "C". It is null
  // when "C" is no container, which callers check before use.
  CQNContainer* Child() { return dynamic_cast<CQNContainer*>(ContainerTestObject(m_container, "C")); }

  // The test framework builds a new fixture object for each test, so ids, entries and values
  // changed by one test do not reach the next.
  CQNContainer m_container;
};

// The result and the filled value are checked apart because they can disagree: "A.OTHER" returns
// false and still delivers 5. The type is checked along with the text, since INT 5 and STRING "5"
// print the same.
TEST_F(CQNContainerPathTest, GetValueByPath) {
  struct Case {
    const char* name;
    bool expectedResult;
    const char* expectedText;  // the value's text; null: the value is not looked at
    int expectedType;
  };
  const Case cases[] = {
      {"ID", true, "CLASS", CVariant::kTypeString},
      {"TYPE", true, "47", CVariant::kTypeInt},
      {"SIZE", true, "4", CVariant::kTypeUInt},  // ID, A, S, C
      {"A", true, "5", CVariant::kTypeInt},
      {"A.VALUE", true, "5", CVariant::kTypeInt},
      {"A.RAW", true, "5", CVariant::kTypeInt},
      // A rest that a plain entry does not know: false, but the value is still filled.
      {"A.OTHER", false, "5", CVariant::kTypeInt},
      {"C.X", true, "x", CVariant::kTypeString},
      {"C.ID", true, "C", CVariant::kTypeString},
      {"C.MISSING", false, nullptr, 0},
      {"MISSING", false, nullptr, 0},
      {"a", false, nullptr, 0},  // names are case-sensitive
      {"OWNER.ID", false, nullptr, 0},
      {"PARENT.ID", false, nullptr, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // A new variant for each row keeps an earlier result from showing through. Otherwise the 5 of
    // the "A.OTHER" row could be left over from the row before it.
    CVariant value;
    EXPECT_EQ(m_container.GetValue(row.name, value, nullptr), row.expectedResult);
    if (row.expectedText == nullptr) continue;
    EXPECT_EQ(value.ToString(-1), row.expectedText);
    EXPECT_EQ(value.GetType(), row.expectedType);
  }
  // The empty path names the container itself, and a child's name without a rest names the child.
  // Both deliver the very object and not a copy, hence the comparison of pointers.
  CVariant self;
  ASSERT_TRUE(m_container.GetValue("", self, nullptr));
  EXPECT_EQ(self.GetObject(), &m_container);
  CVariant child;
  ASSERT_TRUE(m_container.GetValue("C", child, nullptr));
  EXPECT_EQ(child.GetObject(), Child());
}

// Text and copy treat a rest that a plain entry does not know differently. GetValueText gives ""
// for "A.OTHER", while GetValueCopy hands out the value that was filled anyway, 5 for
// "A.ANYTHING". An object without a format prints its id, as "C" does.
TEST_F(CQNContainerPathTest, GetValueTextAndCopy) {
  CBracketTestFormat bracket;
  struct Case {
    const char* name;
    IFormat* format;
    const char* expected;
  };
  const Case cases[] = {
      {"", nullptr, "CLASS"},       {"A", nullptr, "5"},
      {"A.VALUE", &bracket, "[5]"}, {"A", &CFormatStd::Instance(), "5"},
      {"A.OTHER", nullptr, ""},     {"C.X", nullptr, "x"},
      {"C", nullptr, "C"},          {"MISSING", nullptr, ""},
      {"OWNER", nullptr, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(m_container.GetValueText(row.name, row.format, nullptr), row.expected);
  }
  EXPECT_EQ(m_container.GetValueCopy("", nullptr).ToString(-1), "CLASS");
  EXPECT_EQ(m_container.GetValueCopy("A.ANYTHING", nullptr).ToInt(), 5);
  EXPECT_EQ(m_container.GetValueCopy("C.X", nullptr).ToString(-1), "x");
  // A missing entry gives a variant of type none, so callers can tell it from an entry that holds
  // an empty string.
  EXPECT_EQ(m_container.GetValueCopy("MISSING", nullptr).GetType(), CVariant::kTypeNone);
  EXPECT_EQ(m_container.GetKeyValue(nullptr).ToString(-1), "CLASS");
}

TEST_F(CQNContainerPathTest, SetValueByPath) {
  // A two-part path with a missing first part makes a child container named after it.
  ASSERT_TRUE(m_container.SetValue("NEW.V", CVariant(2.5), nullptr));
  CVariant created;
  ASSERT_TRUE(m_container.GetValue("NEW", created, nullptr));
  auto* newChild = dynamic_cast<CQNContainer*>(created.GetObject());
  ASSERT_NE(newChild, nullptr);
  EXPECT_EQ(newChild->GetId(), "NEW");
  // The child made on the way is owned by the container that made it, just like one added by
  // AddChild.
  EXPECT_EQ(newChild->GetOwner(-1), &m_container);
  EXPECT_EQ(newChild->GetValueText("V", nullptr, nullptr), "2.5");

  // "RAW" and "VALUE" both write the plain entry itself. Only the last write is read back: 6 is
  // stored first, then 7 replaces it.
  EXPECT_TRUE(m_container.SetValue("A.RAW", CVariant(6), nullptr));
  EXPECT_TRUE(m_container.SetValue("A.VALUE", CVariant(7), nullptr));
  EXPECT_EQ(m_container.GetValueCopy("A", nullptr).ToInt(), 7);
  // An unknown rest is refused here and the entry keeps its 7. SetValueText is more lenient and
  // takes the text whatever the rest.
  EXPECT_FALSE(m_container.SetValue("A.OTHER", CVariant(8), nullptr));
  EXPECT_EQ(m_container.GetValueCopy("A", nullptr).ToInt(), 7);

  // "ID" changes the id and its entry together.
  EXPECT_TRUE(m_container.SetValue("ID", CVariant("K2"), nullptr));
  EXPECT_EQ(m_container.GetId(), "K2");
  EXPECT_EQ(m_container.GetEntries().at("ID").ToString(-1), "K2");
  // This container has no owner, so the path has nowhere to go. The write fails and makes no child
  // called "OWNER".
  EXPECT_FALSE(m_container.SetValue("OWNER.X", CVariant(1), nullptr));

  // Reads take these names for the parent and the owner: an entry under them could never be read.
  for (const char* name : {"PARENT", "PARENT.X", "OWNER"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_container.SetValue(name, CVariant(1), nullptr));
    EXPECT_FALSE(m_container.SetValueText(name, "1", nullptr));
  }
  // The entry map is searched directly, because a read of these names would go to the parent or
  // the owner and would not reveal a stray entry. The sum is zero only if both counts are.
  EXPECT_EQ(m_container.GetEntries().count("PARENT") + m_container.GetEntries().count("OWNER"), 0u);
}

// The rows run in order on one container and build on each other. "A" is an INT, so "12" parses;
// "abc" then fails and leaves the entry changed, which is why it reads back empty and not as "12".
TEST_F(CQNContainerPathTest, SetValueTextByPath) {
  struct Case {
    const char* name;
    const char* text;
    bool expectedResult;
    const char* readBack;
    const char* expectedText;
  };
  const Case cases[] = {
      {"A", "12", true, "A", "12"},
      // A strict parse that fails leaves a STRING without the present flag: it prints empty.
      {"A", "abc", false, "A", ""},
      {"S", "t", true, "S", "t"},
      // A plain entry takes the text whatever the rest.
      {"S.ANY", "u", true, "S", "u"},
      {"C.X", "y", true, "C.X", "y"},
      {"NEWTEXT", "n", true, "NEWTEXT", "n"},
      {"NEWCHILD.Y", "z", true, "NEWCHILD.Y", "z"},
      {"ID", "K3", true, "ID", "K3"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.name << " := " << row.text);
    EXPECT_EQ(m_container.SetValueText(row.name, row.text, nullptr), row.expectedResult);
    // The read path has its own column because "S.ANY" can be written but not read as text; the
    // effect shows up under "S".
    EXPECT_EQ(m_container.GetValueText(row.readBack, nullptr, nullptr), row.expectedText);
  }
  EXPECT_EQ(m_container.GetId(), "K3");
  // This is the state the "abc" row left behind: the bare STRING type with no flag set. The 12 is
  // a tag and has nothing to do with the text "12" of the first row.
  EXPECT_EQ(m_container.GetValueCopy("A", nullptr).GetTagWord(), 12u);
  // There was no earlier entry whose type could steer a parse, so the text is stored as a string.
  EXPECT_EQ(m_container.GetValueCopy("NEWTEXT", nullptr).GetType(), CVariant::kTypeString);
}

TEST_F(CQNContainerPathTest, ReferenceByPath) {
  // This overload returns a reference to write through and creates what is missing. It has no
  // result to report a refusal, so the checks read the value back by path.
  m_container.GetValue(CLunexString("R")) = CVariant(3);
  EXPECT_EQ(m_container.GetValueCopy("R", nullptr).ToInt(), 3);
  m_container.GetValue(CLunexString("C.X")) = CVariant("w");
  EXPECT_EQ(m_container.GetValueText("C.X", nullptr, nullptr), "w");
  // Two containers are missing here, and both are made: D in the fixture's container and E in D.
  // "D.E" then prints "E", the id that the new container took from its path part.
  m_container.GetValue(CLunexString("D.E.F")) = CVariant(1);
  EXPECT_EQ(m_container.GetValueText("D.E.F", nullptr, nullptr), "1");
  EXPECT_EQ(m_container.GetValueText("D.E", nullptr, nullptr), "E");
  // A plain entry in the way gives a scratch value that belongs to no container.
  CVariant& scratch = m_container.GetValue(CLunexString("A.X"));
  scratch = CVariant(99);
  EXPECT_EQ(m_container.GetValueCopy("A", nullptr).ToInt(), 5);
  // The 99 written to the scratch value just before must not show up here. Each request that runs
  // into a plain entry gets an empty value.
  EXPECT_EQ(m_container.GetValue(CLunexString("S.Y")).GetType(), CVariant::kTypeNone);
}

TEST_F(CQNContainerPathTest, OwnerAndForwardedOperations) {
  CQNContainer* child = Child();
  ASSERT_NE(child, nullptr);
  CVariant value;
  // "OWNER" climbs one level and the rest is resolved there: from C to its owner and on to the
  // entry A, which is 5. Writes take the same way, so the 9 and the "q" below land in the outer
  // container.
  ASSERT_TRUE(child->GetValue("OWNER.A", value, nullptr));
  EXPECT_EQ(value.ToInt(), 5);
  EXPECT_EQ(child->GetValueText("OWNER", nullptr, nullptr), "CLASS");
  EXPECT_TRUE(child->SetValue("OWNER.A", CVariant(9), nullptr));
  EXPECT_TRUE(child->SetValueText("OWNER.S", "q", nullptr));
  EXPECT_EQ(m_container.GetValueText("A", nullptr, nullptr), "9");
  EXPECT_EQ(m_container.GetValueText("S", nullptr, nullptr), "q");

  int destroyed = 0;
  auto* object = new CCountedTestObject(48, &destroyed);
  object->values["RAW"] = CVariant(1);
  ASSERT_TRUE(m_container.AddChild("OBJ", object));
  EXPECT_EQ(object->GetOwner(-1), &m_container);
  // HasValue hands the rest of the path to the object, so the answer depends on what the object
  // knows and not just on the entry "OBJ" being there.
  EXPECT_TRUE(m_container.HasValue("OBJ.RAW"));
  EXPECT_FALSE(m_container.HasValue("OBJ.NONE"));
  EXPECT_TRUE(m_container.HasValue("A"));
  EXPECT_FALSE(m_container.HasValue("MISSING"));
  // The first part picks the object and only the rest is passed on, so the object sees "CLEAR".
  // Without a rest there is nothing to run, and a plain entry cannot run anything: both give
  // false.
  EXPECT_TRUE(m_container.Execute("OBJ.CLEAR", nullptr));
  EXPECT_EQ(object->lastName, "CLEAR");
  EXPECT_FALSE(m_container.Execute("OBJ", nullptr));
  EXPECT_FALSE(m_container.Execute("A.CLEAR", nullptr));
  CLunexStringList list;
  EXPECT_TRUE(m_container.GetValueList("OBJ.LIST", nullptr, list, nullptr));
  EXPECT_FALSE(m_container.GetValueList("A.LIST", nullptr, list, nullptr));
  object->profileUnitAnswer = 2;
  // The container has no unit of its own to report here; the 2 is the answer of the object it
  // holds. A change of the unit system is passed down to the entries in the same way.
  EXPECT_EQ(m_container.SetProfileUnit("P", "mm"), 2);
  m_container.ChangeUnitSystem("US");
  EXPECT_EQ(object->lastUnitSystem, "US");

  int condition = 0;
  EXPECT_TRUE(m_container.SetCondition(&condition));
  EXPECT_EQ(m_container.GetCondition(), &condition);
  // The condition reads back as a plain pointer type and not as an object, so the rules for owned
  // object entries do not apply to it.
  EXPECT_EQ(m_container.GetValueCopy("CONDITION", nullptr).GetType(), CVariant::kTypePointer);
  EXPECT_EQ(destroyed, 0);
}

TEST(CQNContainerTest, ObjectEntriesAreOwned) {
  // The counter stands outside the block because the container's destructor still adds to it.
  // Expected course: 1 after the replacement, 2 after the last name of the second object is
  // erased, 3 when the container goes.
  int destroyed = 0;
  {
    CQNContainer container;
    auto* first = new CCountedTestObject(48, &destroyed);
    ASSERT_TRUE(container.SetValue("X", CVariant(first), nullptr));
    EXPECT_EQ(first->GetOwner(-1), &container);
    // Replacing the object entry deletes the old object.
    ASSERT_TRUE(container.SetValue("X", CVariant(new CCountedTestObject(48, &destroyed)), nullptr));
    EXPECT_EQ(destroyed, 1);
    // Storing the same object again keeps it.
    IQNObject* second = ContainerTestObject(container, "X");
    // Were the old object deleted before the new one is compared with it, the entry would be left
    // pointing at a dead object.
    ASSERT_TRUE(container.SetValue("X", CVariant(second), nullptr));
    EXPECT_EQ(destroyed, 1);
    // One object under two names is deleted once, with its last entry.
    ASSERT_TRUE(container.AddChild("Y", second));
    container.Erase("X");
    EXPECT_EQ(destroyed, 1);
    container.Erase("Y");
    EXPECT_EQ(destroyed, 2);
    ASSERT_TRUE(container.AddChild("Z", new CCountedTestObject(48, &destroyed)));
    // Z and W hold one object, so the destructor of the container must raise the count by one and
    // not by two.
    ASSERT_TRUE(container.AddChild("W", ContainerTestObject(container, "Z")));
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(CQNContainerTest, ObjectsOwnedElsewhereAreNeverDeleted) {
  int destroyed = 0;
  // These two live on the stack and outlast the container. If the container deleted either of
  // them, the program would free memory that was not allocated with new.
  CCountedTestObject sharedRange(55, &destroyed);
  CCountedTestObject elsewhereOwner(47, nullptr);
  {
    CQNContainer container;
    // The second argument asks for a copy, the third hands over ownership. With both false the
    // range is only referred to, and its owner stays null.
    EXPECT_EQ(container.SetRange(&sharedRange, false, false), &sharedRange);
    EXPECT_EQ(container.GetRange(), &sharedRange);
    EXPECT_EQ(sharedRange.GetOwner(-1), nullptr);
    // An object moved to another owner stays with that owner.
    auto* moved = new CCountedTestObject(48, &destroyed);
    ASSERT_TRUE(container.AddChild("M", moved));
    // AddChild made the container the owner, and this call gives the object away while its entry
    // is still there. Erase then drops just the entry, so the test deletes the object itself and
    // sets the counter back.
    ASSERT_TRUE(moved->SetOwner(&elsewhereOwner));
    container.Erase("M");
    EXPECT_EQ(destroyed, 0);
    delete moved;
    destroyed = 0;
    // With the own flag the range is the container's; a later range replaces and deletes it.
    auto* ownedRange = new CCountedTestObject(55, &destroyed);
    EXPECT_EQ(container.SetRange(ownedRange, false, true), ownedRange);
    EXPECT_EQ(ownedRange->GetOwner(-1), &container);
    CQNContainer rangeToCopy;
    // A copied range belongs to the container although the own flag is false, since nobody else
    // could delete the copy.
    IQNObject* copied = container.SetRange(&rangeToCopy, true, false);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &rangeToCopy);
    EXPECT_EQ(copied->GetOwner(-1), &container);
    // The one deletion is that of ownedRange. Had sharedRange been deleted as well when ownedRange
    // replaced it, the count would be 2.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(container.GetExInfo(), nullptr);
  }
  EXPECT_EQ(destroyed, 1);
}

// A container never holds itself or an object above it: the owner chain would loop and every
// walk over the entries with it.
TEST(CQNContainerTest, OwnerCyclesAreRefused) {
  // The capture starts before the containers exist, so the refusals below are in its text.
  CTestLogCapture log;
  CQNContainer top;
  ASSERT_TRUE(top.SetId("TOP"));
  ASSERT_TRUE(top.SetValue("MID.LEAF", CVariant(1), nullptr));
  auto* mid = dynamic_cast<CQNContainer*>(ContainerTestObject(top, "MID"));
  ASSERT_NE(mid, nullptr);

  // The first refusal is about the container itself, the next three about an owner further up, by
  // way of AddChild, SetValue and SetRange. SetOwner closes the same loop from the other end.
  EXPECT_FALSE(top.SetValue("SELF", CVariant(&top), nullptr));
  EXPECT_FALSE(mid->AddChild("UP", &top));
  EXPECT_FALSE(mid->SetValue("UP", CVariant(&top), nullptr));
  EXPECT_EQ(mid->SetRange(&top, false, false), nullptr);
  EXPECT_FALSE(top.SetOwner(mid));
  EXPECT_EQ(top.GetOwner(-1), nullptr);
  // A refused object must leave no entry behind. TOP still has its id and MID, and MID still has
  // its id and LEAF, so both sizes are 2.
  EXPECT_EQ(ContainerTestSize(top), 2);
  EXPECT_EQ(ContainerTestSize(*mid), 2);
  EXPECT_NE(
      log.Text().find(
          "[CONTAINER: \"TOP\" cannot hold \"SELF\": the object is the container or one of its owners]"),
      std::string::npos)
      << log.Text();
  EXPECT_NE(
      log.Text().find("[CONTAINER: SetOwner: the owner would make \"TOP\" its own owner; the owner stays]"),
      std::string::npos);
  // This call walks down through the child containers. With a loop in the tree it would not come
  // back, so returning at all is the check.
  top.ChangeUnitSystem("SI");
}

TEST(CQNContainerTest, CopyIsDeep) {
  CQNContainer owner;
  CQNContainer source;
  ASSERT_TRUE(source.SetId("SRC"));
  ASSERT_TRUE(source.SetValue("P", CVariant(1), nullptr));
  ASSERT_TRUE(source.SetValue("CHILD.Q", CVariant(2), nullptr));
  ASSERT_TRUE(source.SetOwner(&owner));

  CQNContainer copy(source);
  EXPECT_EQ(copy.GetId(), "SRC");
  // The copy takes over the owner pointer of its source, although that owner has no entry for it.
  // Here the owner is declared first and so outlives both.
  EXPECT_EQ(copy.GetOwner(-1), &owner);
  IQNObject* copiedChild = ContainerTestObject(copy, "CHILD");
  IQNObject* sourceChild = ContainerTestObject(source, "CHILD");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_NE(copiedChild, sourceChild);
  // Inside the copy the ownership is rebuilt: the copied child points to the copy and not to the
  // source.
  EXPECT_EQ(copiedChild->GetOwner(-1), &copy);
  ASSERT_TRUE(copy.SetValue("CHILD.Q", CVariant(3), nullptr));
  EXPECT_EQ(source.GetValueText("CHILD.Q", nullptr, nullptr), "2");

  // Clone returns a new object that belongs to the caller, hence the unique_ptr.
  std::unique_ptr<IQNObject> clone(source.Clone());
  EXPECT_EQ(clone->GetValueText("CHILD.Q", nullptr, nullptr), "2");

  // Assignment copies into the existing entries: what the source lacks stays.
  CQNContainer target;
  ASSERT_TRUE(target.SetValue("KEEP", CVariant(4), nullptr));
  ASSERT_TRUE(target.SetValue("P", CVariant(5), nullptr));
  target = source;
  EXPECT_EQ(target.GetValueText("KEEP", nullptr, nullptr), "4");
  EXPECT_EQ(target.GetValueText("P", nullptr, nullptr), "1");
  EXPECT_EQ(target.GetId(), "SRC");
}

// Assigning from one's own child replaces (and deletes) that child while it is copied.
TEST(CQNContainerTest, AssignFromOwnChild) {
  CQNContainer container;
  ASSERT_TRUE(container.SetId("TOP"));
  ASSERT_TRUE(container.SetValue("CHILD.CHILD.V", CVariant(1), nullptr));
  ASSERT_TRUE(container.SetValue("CHILD.W", CVariant(2), nullptr));
  auto* child = dynamic_cast<CQNContainer*>(ContainerTestObject(container, "CHILD"));
  ASSERT_NE(child, nullptr);
  // Copying the inner "CHILD" replaces the outer one, which is the source itself, and W still has
  // to be copied after that. So the source's content must survive its deletion. The result has the
  // id "CHILD", V = 1 one level down and W = 2. The pointer child must not be used from here on.
  container = *child;
  EXPECT_EQ(container.GetId(), "CHILD");
  EXPECT_EQ(container.GetOwner(-1), nullptr);  // the child's owner was this container
  EXPECT_EQ(container.GetValueText("CHILD.V", nullptr, nullptr), "1");
  EXPECT_EQ(container.GetValueText("W", nullptr, nullptr), "2");
}

TEST(CQNContainerTest, InheritsParentObjectsThroughProxies) {
  CQNContainer parent;
  ASSERT_TRUE(parent.SetId("BASE"));
  ASSERT_TRUE(parent.SetValue("PLAIN", CVariant(7), nullptr));
  ASSERT_TRUE(parent.SetValue("SUB.X", CVariant("x"), nullptr));
  IQNObject* parentSub = ContainerTestObject(parent, "SUB");

  // The parent is declared first because the proxies in the derived container refer to its objects
  // and must not outlive them.
  CQNContainer derived("DERIVED", &parent);
  EXPECT_EQ(derived.GetId(), "DERIVED");
  EXPECT_EQ(derived.GetParent(), &parent);
  CVariant source;
  // "SRC" asks the proxy for the object behind it, which is the parent's own SUB. Other names,
  // such as "X", are passed through to that object.
  ASSERT_TRUE(derived.GetValue("SUB.SRC", source, nullptr));
  EXPECT_EQ(source.GetObject(), parentSub);
  CVariant proxy;
  ASSERT_TRUE(derived.GetValue("SUB", proxy, nullptr));
  ASSERT_NE(proxy.GetObject(), nullptr);
  EXPECT_EQ(proxy.GetObject()->GetTypeId(), kObjTypeObjProxy);
  EXPECT_EQ(proxy.GetObject()->GetOwner(-1), &derived);
  EXPECT_EQ(derived.GetValueText("SUB.X", nullptr, nullptr), "x");
  EXPECT_EQ(derived.GetValueText("PARENT.PLAIN", nullptr, nullptr), "7");
  // Plain values are copies.
  ASSERT_TRUE(derived.SetValue("PLAIN", CVariant(8), nullptr));
  EXPECT_EQ(parent.GetValueText("PLAIN", nullptr, nullptr), "7");
}

TEST(CQNContainerTest, ParentComesFromTheDataServer) {
  CQNContainer base;
  ASSERT_TRUE(base.SetId("BASE"));
  ASSERT_TRUE(base.SetValue("V", CVariant(1), nullptr));
  CTableTestDataServer server;
  server.parents["LEAF"] = &base;
  CQNContainer leaf;
  ASSERT_TRUE(leaf.SetId("LEAF"));
  CQNContainer root;
  ASSERT_TRUE(root.SetId("ROOT"));
  CQNContainer orphan;
  ASSERT_TRUE(orphan.SetId("ORPHAN"));

  EXPECT_EQ(leaf.GetParent(), nullptr);  // no data server yet: nothing is cached
  // From here to the end of the scope the server is the current one. The earlier null was not
  // kept, so leaf can still find its parent.
  CCurrentTestDataServer current(&server);
  EXPECT_EQ(leaf.GetParent(), &base);
  EXPECT_EQ(leaf.GetParent(), &base);
  // Two calls and one query: the parent found first is cached.
  EXPECT_EQ(server.parentQueries, 1);
  EXPECT_EQ(leaf.GetValueText("PARENT.V", nullptr, nullptr), "1");
  EXPECT_EQ(root.GetParent(), nullptr);
  // A container with the id "ROOT" gets null without a query, so the count stays at 1.
  EXPECT_EQ(server.parentQueries, 1);
  // A cached null is asked once more by the path "PARENT".
  EXPECT_EQ(orphan.GetParent(), nullptr);
  EXPECT_EQ(server.parentQueries, 2);
  // GetParent has cached null for this container by now. Reading through "PARENT" asks again, so a
  // parent that turns up later is found with the third query.
  server.parents["ORPHAN"] = &base;
  EXPECT_EQ(orphan.GetValueText("PARENT.V", nullptr, nullptr), "1");
  EXPECT_EQ(server.parentQueries, 3);
}

TEST(CQNContainerTest, RawLoadsAClass) {
  CQNContainer pumpClass;
  ASSERT_TRUE(pumpClass.SetId("PUMP"));
  ASSERT_TRUE(pumpClass.SetValue("POWER", CVariant(3.5), nullptr));
  ASSERT_TRUE(pumpClass.SetValue("CURVE.N", CVariant(2), nullptr));
  CQNContainer emptyClass;
  ASSERT_TRUE(emptyClass.SetId("EMPTY"));
  CTableTestDataServer server;
  server.classes["PUMP"] = &pumpClass;
  server.classes["EMPTY"] = &emptyClass;  // what the data server caches for an unknown id
  CCurrentTestDataServer current(&server);

  CQNContainer owner;
  CQNContainer target;
  ASSERT_TRUE(target.SetOwner(&owner));
  ASSERT_TRUE(target.SetValue("OLD", CVariant(1), nullptr));
  // The text written to "RAW" is a class id, not a value. The class is fetched from the current
  // data server and its entries are copied into the target.
  EXPECT_TRUE(target.SetValueText("RAW", "PUMP", nullptr));
  EXPECT_EQ(target.GetId(), "PUMP");
  // The class has no owner, and that must not be copied over the place the target already has in
  // its own tree.
  EXPECT_EQ(target.GetOwner(-1), &owner);
  EXPECT_EQ(target.GetValueText("POWER", nullptr, nullptr), "3.5");
  EXPECT_EQ(target.GetValueText("CURVE.N", nullptr, nullptr), "2");
  // Child objects of the class are copied too. A shared one would let a change in the target alter
  // the class for everyone.
  EXPECT_NE(ContainerTestObject(target, "CURVE"), ContainerTestObject(pumpClass, "CURVE"));

  for (const char* unknown : {"EMPTY", "NOWHERE"}) {
    SCOPED_TRACE(unknown);
    CQNContainer other;
    ASSERT_TRUE(other.SetValue("OLD", CVariant(1), nullptr));
    EXPECT_FALSE(other.SetValueText("RAW", unknown, nullptr));
    // A failed load still sets the id but leaves the entries alone, so "OLD" and the id entry make
    // a size of 2. A class with nothing but its id counts as unknown, just like one the server
    // does not have.
    EXPECT_EQ(other.GetId(), unknown);
    EXPECT_EQ(other.GetValueText("OLD", nullptr, nullptr), "1");
    EXPECT_EQ(ContainerTestSize(other), 2);
  }
}

// Every entry named by a field of the current record takes the field's text as its "RAW" value.
TEST(CQNContainerTest, LoadFromRecord) {
  CTextDBObj connection;
  // The one row has four fields split by semicolons. The comma in "2,5" is a decimal comma, so
  // POWER becomes 2.5.
  connection.GetDatabase()->AddTable("VALUES", "POWER;NAME;SUB;NOENTRY", {"2,5;Pump;7;x"});
  CTextDBRecset record;
  ASSERT_TRUE(record.Open(&connection, false, "VALUES"));
  CQNContainer container;
  ASSERT_TRUE(container.SetValue("POWER", CVariant(0.0), nullptr));
  ASSERT_TRUE(container.SetValue("NAME", CVariant(""), nullptr));
  auto* attribute = new CQNAttribute();
  // The 0 gives the attribute its INT type before the load, so the text "7" is parsed to an INT
  // and not kept as a string.
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(0), nullptr));
  ASSERT_TRUE(container.AddChild("SUB", attribute));
  ASSERT_TRUE(container.SetValue("NOFIELD", CVariant(1), nullptr));
  // POWER, NAME and SUB have both a field and an entry. NOFIELD lacks a field and keeps its 1;
  // NOENTRY lacks an entry and none is made for it.
  EXPECT_EQ(container.LoadFromRecord(record), 3);
  EXPECT_EQ(container.GetValueCopy("POWER", nullptr).ToDouble(), 2.5);
  EXPECT_EQ(container.GetValueText("NAME", nullptr, nullptr), "Pump");
  EXPECT_EQ(container.GetValueCopy("SUB.RAW", nullptr).GetType(), CVariant::kTypeInt);
  EXPECT_EQ(container.GetValueText("SUB.RAW", nullptr, nullptr), "7");
  EXPECT_EQ(container.GetValueText("NOFIELD", nullptr, nullptr), "1");
  EXPECT_EQ(container.GetValueCopy("NOENTRY", nullptr).GetType(), CVariant::kTypeNone);
}

TEST(CQNContainerTest, AssignValuesAndRangeSize) {
  CQNContainer target;
  ASSERT_TRUE(target.SetId("T"));
  ASSERT_TRUE(target.SetValue("PLAIN", CVariant(1), nullptr));
  ASSERT_TRUE(target.SetValue("FROMOBJ", CVariant(2), nullptr));
  ASSERT_TRUE(target.SetValue("OBJ.RAW", CVariant(3), nullptr));
  ASSERT_TRUE(target.SetValue("ONLYHERE", CVariant(4), nullptr));
  CQNContainer other;
  ASSERT_TRUE(other.SetId("O"));
  ASSERT_TRUE(other.SetValue("PLAIN", CVariant(10), nullptr));
  // The two sides differ in shape on purpose: here an object meets a plain entry, and in the next
  // line a plain value meets an object. Values pass through "RAW" both ways, so the 20 and the 30
  // arrive and OBJ stays an object.
  ASSERT_TRUE(other.SetValue("FROMOBJ.RAW", CVariant(20), nullptr));
  ASSERT_TRUE(other.SetValue("OBJ", CVariant(30), nullptr));

  // PLAIN, FROMOBJ and OBJ are the names both sides share. The id is in both as well, but it is
  // neither counted nor overwritten.
  EXPECT_EQ(target.AssignValues(other), 3);
  EXPECT_EQ(target.GetId(), "T");
  EXPECT_EQ(target.GetValueText("PLAIN", nullptr, nullptr), "10");
  EXPECT_EQ(target.GetValueText("FROMOBJ", nullptr, nullptr), "20");
  EXPECT_EQ(target.GetValueText("OBJ.RAW", nullptr, nullptr), "30");
  EXPECT_EQ(target.GetValueText("ONLYHERE", nullptr, nullptr), "4");

  // Ranges as objects that answer "SIZE" (a container would answer its own entry count).
  auto* ownRange = new CCountedTestObject(55, nullptr);
  ownRange->values["SIZE"] = CVariant(5u);
  auto* attributeRange = new CCountedTestObject(55, nullptr);
  attributeRange->values["SIZE"] = CVariant(3u);
  CQNContainer holder;
  ASSERT_NE(holder.SetRange(ownRange, false, true), nullptr);
  ASSERT_TRUE(holder.SetValue("ATTR.X", CVariant(1), nullptr));
  ASSERT_TRUE(holder.SetValue("ATTR.RANGE", CVariant(attributeRange), nullptr));
  // A name leads to the "RANGE" of that attribute, 3, and the empty name to the holder's own
  // range, 5. An unknown name gives -1 and does not fall back to the 5; a null holder gives -1
  // too.
  EXPECT_EQ(CQNContainer::GetRangeSize(&holder, "ATTR"), 3);
  EXPECT_EQ(CQNContainer::GetRangeSize(&holder, ""), 5);
  EXPECT_EQ(CQNContainer::GetRangeSize(&holder, "NONE"), -1);
  EXPECT_EQ(CQNContainer::GetRangeSize(nullptr, "ATTR"), -1);
}

// Values read through a container run with a context that names the container; without a
// context of the caller's the container lends its own.
TEST(CQNContainerTest, ContextIsBoundBeforeChildren) {
  CQNContainer outer;
  ASSERT_TRUE(outer.SetId("OUTER"));
  ASSERT_TRUE(outer.SetValue("INNER.V", CVariant(1), nullptr));
  auto* inner = dynamic_cast<CQNContainer*>(ContainerTestObject(outer, "INNER"));
  ASSERT_NE(inner, nullptr);
  auto* leaf = new CCountedTestObject(48, nullptr);
  leaf->values["RAW"] = CVariant(5);
  ASSERT_TRUE(inner->AddChild("LEAF", leaf));

  CContextInfo context;
  CVariant value;
  // Each container on the path binds itself before it passes the read on, so the last one wins:
  // the leaf sees inner as "OWNER" and its own entry name as the member.
  ASSERT_TRUE(outer.GetValue("INNER.LEAF.RAW", value, &context));
  EXPECT_EQ(leaf->lastContext, &context);
  EXPECT_EQ(context.FindObject("OWNER"), inner);
  EXPECT_EQ(context.FindObject("CONTAINER"), inner);
  ASSERT_NE(context.GetMemberName(), nullptr);
  EXPECT_STREQ(context.GetMemberName(), "LEAF");

  ASSERT_TRUE(outer.SetValue("INNER.LEAF.RAW", CVariant(6), &context));
  // A write through the same path leaves no member name behind, so the "LEAF" of the earlier read
  // is gone.
  EXPECT_EQ(context.GetMemberName(), nullptr);

  // Only the context the read hands on matters here.
  (void)outer.GetValueText("INNER.LEAF.RAW", nullptr, nullptr);
  // The context is used after the read has returned. That works because it belongs to a container
  // that still exists, not to the call.
  auto* own = dynamic_cast<CContextInfo*>(leaf->lastContext);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->FindObject("OWNER"), inner);
  EXPECT_STREQ(own->GetMemberName(), "LEAF");
  EXPECT_EQ(own->FindObject("OWNER.V"), nullptr);  // a plain value is no object
  EXPECT_EQ(own->FindObject("OWNER.LEAF"), leaf);
}

TEST(CContextInfoTest, NamesAndMember) {
  CContextInfo context;
  CQNContainer container;
  ASSERT_TRUE(container.SetValue("CHILD.X", CVariant(1), nullptr));
  EXPECT_EQ(context.FindObject("CFGDATA_THIS"), nullptr);
  // ObjectRef returns the slot itself, creating it if needed, and the caller fills it in.
  context.ObjectRef("CFGDATA_THIS") = &container;
  EXPECT_EQ(context.FindObject("CFGDATA_THIS"), &container);
  EXPECT_EQ(context.FindObject("CFGDATA_THIS.CHILD"), ContainerTestObject(container, "CHILD"));
  EXPECT_EQ(context.FindObject("CFGDATA_THIS.NONE"), nullptr);
  // Called for its side effect: the name now exists with a null object. The look-ups below must
  // treat it like an unknown name, and a path through it must not follow the null.
  context.ObjectRef("EMPTY");
  EXPECT_EQ(context.FindObject("EMPTY"), nullptr);
  EXPECT_EQ(context.FindObject("EMPTY.X"), nullptr);
  EXPECT_EQ(context.GetFirstText(), "");
  EXPECT_EQ(context.GetParameters(), nullptr);
  CContextTextMap parameters{{"DESTUNIT", "mm"}};
  context.SetParameters(&parameters);
  EXPECT_EQ(context.GetParameters()->at("DESTUNIT"), "mm");

  EXPECT_EQ(context.GetMemberName(), nullptr);
  {
    // The string is destroyed at the end of the block, before the name is read, so a context that
    // kept just the pointer would fail here.
    CLunexString name = "ATTR";
    context.SetMemberName(name.c_str());
  }
  EXPECT_STREQ(context.GetMemberName(), "ATTR");  // a copy, not the caller's text
  context.SetMemberName(nullptr);
  EXPECT_EQ(context.GetMemberName(), nullptr);
}

TEST(CQNContainerTest, ObserverAndIdentity) {
  // The factors make the calls tell apart: OnChange(3) gives 6 and OnObjectChange(1) gives 11,
  // while a container without an observer answers 0.
  struct CTestObserver : IQNObserver {
    int OnObjectChange(int phase, IQNObject*) override { return 10 + phase; }
    int OnChange(int argument) override { return argument * 2; }
  } observer;
  CQNContainer container;
  EXPECT_EQ(container.NotifyChange(3), 0);
  ASSERT_TRUE(container.Attach(&observer));
  EXPECT_EQ(container.NotifyChange(3), 6);
  EXPECT_EQ(container.NotifyObject(1, nullptr), 11);
  CQNContainer copy(container);
  EXPECT_EQ(copy.NotifyChange(2), 4);  // the copy takes the observer
  // Reset lets go of the observer in this container only. The copy has its own link and needs its
  // own Detach.
  container.Reset();
  EXPECT_EQ(container.NotifyChange(3), 0);
  ASSERT_TRUE(copy.Detach(&observer));
  EXPECT_EQ(copy.NotifyObject(1, nullptr), 0);
  EXPECT_EQ(container.AsContainer(), &container);
  EXPECT_EQ(container.GetTypeId(), kObjTypeContainer);
}

TEST(CQNContainerTest, XmlFormListsEntriesInKeyOrder) {
  CQNContainer container;
  ASSERT_TRUE(container.SetId("K"));
  // B is stored before A, yet A comes first in the output, so the order is that of the keys and
  // not of insertion. The id appears twice, as the name of the object and as an entry.
  ASSERT_TRUE(container.SetValue("B", CVariant(2), nullptr));
  // The "<" would break the markup if written bare; inside the CDATA section it stands unchanged.
  ASSERT_TRUE(container.SetValue("A.X", CVariant("x<"), nullptr));
  CFormatXML format;
  CLunexString out;
  EXPECT_EQ(format.FormatObject(out, &container),
            "<obj type=\"47\" name=\"K\">\n"
            "<item name=\"A\">\n<value vt_type=\"100\" type=\"-1610612636\"><obj type=\"47\" name=\"A\">\n"
            "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[A]]></value>\n</item>\n"
            "<item name=\"X\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[x<]]></value>\n</item>\n"
            "</obj>\n</value>\n</item>\n"
            "<item name=\"B\">\n<value vt_type=\"4\" type=\"1610612740\"><![CDATA[2]]></value>\n</item>\n"
            "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[K]]></value>\n</item>\n"
            "</obj>\n");
}
