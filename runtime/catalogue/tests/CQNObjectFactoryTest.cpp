// CQNObjectFactoryTest.cpp - creation by type id, the copy modes, owner chains and the stand-ins.
#include "catalogue/objects/CQNObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNDimension.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/search/CQNDocIndexSearch.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// An object of any type id that counts its destructions; it belongs to no class of the table.
class CFactoryTestObject : public IQNObject {
public:
  // The counter may be null, which switches counting off. A non-null counter must outlive the
  // object, because the destructor writes through it.
  CFactoryTestObject(int typeId, int* destroyed) : m_typeId(typeId), m_destroyed(destroyed) {}
  ~CFactoryTestObject() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  // A clone gets no counter, so a count reflects just the object that the test itself created.
  IQNObject* Clone() const override { return new CFactoryTestObject(m_typeId, nullptr); }
  // The id is whatever the constructor was given. A test can therefore answer the id of a class
  // this object does not derive from, as CopyNeedsARowAndTheClassOfTheId does.
  int GetTypeId() const override { return m_typeId; }
  CLunexString GetValueText(const CLunexString&, IFormat*, IQNContext*) override { return CLunexString(); }
  bool GetValue(const CLunexString&, CVariant&, IQNContext*) override { return false; }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }

private:
  int m_typeId;
  int* m_destroyed;
};

// The answers are chosen to be recognisable at the caller: 7 for an object change, argument + 1
// for a plain change. A subject without an observer answers 0, so the tests can tell whether the
// call got through.
class CFactoryTestObserver : public IQNObserver {
public:
  int OnObjectChange(int phase, IQNObject* object) override {
    lastPhase = phase;
    lastObject = object;
    return 7;
  }
  int OnChange(int argument) override { return argument + 1; }
  // Starts at -1 because 0 and 1 are phases the tests really send.
  int lastPhase = -1;
  IQNObject* lastObject = nullptr;
};

using FactoryTestObjectPtr = std::unique_ptr<IQNObject>;

// The factory is shared by the whole process, so a class replaced in one test stays replaced for
// the tests after it until it is restored.
CQNObjectFactory& FactoryUnderTest() { return CQNObjectFactory::Instance(); }

// Three tests loop over these ids. A class added here must take a settable "ID" and an owner,
// implement IIdentifiable and create children for dotted names, or those tests fail.
const int kFactoryTestStandInIds[] = {kObjTypeCFGObject, kObjTypeCFGData, kObjTypeConfiguration,
                                      kObjTypeCFGBom};

}  // namespace

TEST(CQNObjectFactoryTest, OneFactoryPerProcess) {
  EXPECT_EQ(&CQNObjectFactory::Instance(), &FactoryUnderTest());
}

TEST(CQNObjectFactoryTest, CreateByIdMakesTheClassOfTheId) {
  for (int typeId : kFactoryTestStandInIds) {
    SCOPED_TRACE(typeId);
    FactoryTestObjectPtr object(FactoryUnderTest().CreateById(typeId));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeId(), typeId);
    // GetOwner(-1) asks for the direct owner whatever its type; a freshly created object has none.
    EXPECT_EQ(object->GetOwner(-1), nullptr);
  }
  // The temporary smart pointer lives until the end of the full expression, so the cast result is
  // compared while the object still exists, and the object is deleted afterwards.
  EXPECT_NE(dynamic_cast<CCFGDataContainer*>(FactoryTestObjectPtr(FactoryUnderTest().CreateById(66)).get()),
            nullptr);
  EXPECT_NE(
      dynamic_cast<CQNConfigurationContainer*>(FactoryTestObjectPtr(FactoryUnderTest().CreateById(67)).get()),
      nullptr);
  // Z-tables and document searches come from catalogue rows by their type id too.
  EXPECT_NE(
      dynamic_cast<CQNZTable*>(FactoryTestObjectPtr(FactoryUnderTest().CreateById(kObjTypeZTable)).get()),
      nullptr);
  EXPECT_NE(dynamic_cast<CQNDocIndexSearch*>(
                FactoryTestObjectPtr(FactoryUnderTest().CreateById(kObjTypeDocIndexSearch)).get()),
            nullptr);
}

TEST(CQNObjectFactoryTest, IdsThatNameNoClassGiveNull) {
  // The ids cover gaps next to used ones (61, 62 and 65 beside 64, 66 and 67) as well as zero, a
  // negative and a far too large id. Each must end in null, so callers of CreateById have to check
  // the result.
  for (int typeId : {61, 62, 65, 0, -1, 11, 71, 100, 100000}) {
    SCOPED_TRACE(typeId);
    EXPECT_EQ(FactoryUnderTest().CreateById(typeId), nullptr);
  }
}

TEST(CQNObjectFactoryTest, ContainerAndProxyClasses) {
  struct Case {
    int typeId;
    // dynamic_cast needs its class at compile time, so each row brings its own cast. The lambdas
    // capture nothing and therefore convert to this plain function pointer.
    bool (*isOfClass)(IQNObject*);
  };
  const Case cases[] = {
      {kObjTypeDimension, [](IQNObject* object) { return dynamic_cast<CQNDimension*>(object) != nullptr; }},
      {kObjTypeContainer, [](IQNObject* object) { return dynamic_cast<CQNContainer*>(object) != nullptr; }},
      {kObjTypeObjProxy, [](IQNObject* object) { return dynamic_cast<CObjProxy*>(object) != nullptr; }},
      {kObjTypeSeqContainer,
       [](IQNObject* object) { return dynamic_cast<CQNSeqContainer*>(object) != nullptr; }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typeId);
    FactoryTestObjectPtr object(FactoryUnderTest().CreateById(row.typeId));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeId(), row.typeId);
    EXPECT_TRUE(row.isOfClass(object.get()));
    // The copy is judged by the same cast as the original. Its type id alone would prove little,
    // because an object can answer any id.
    FactoryTestObjectPtr copy(FactoryUnderTest().Clone(object.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(row.isOfClass(copy.get()));
  }
}

TEST(CQNObjectFactoryTest, AttributeRangeAndIntervalClasses) {
  FactoryTestObjectPtr range(FactoryUnderTest().CreateById(kObjTypeRange));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetTypeId(), kObjTypeRange);
  EXPECT_NE(dynamic_cast<CQNRange*>(range.get()), nullptr);
  for (int typeId : {static_cast<int>(kObjTypeAttribute), static_cast<int>(kObjTypeIntervall),
                     static_cast<int>(kObjTypeIntervallStep)}) {
    SCOPED_TRACE(typeId);
    FactoryTestObjectPtr object(FactoryUnderTest().CreateById(typeId));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeId(), typeId);
  }
  // The loop above compares ids only; this cast also proves the class behind id 57.
  EXPECT_NE(dynamic_cast<CQNIntervallStep*>(FactoryTestObjectPtr(FactoryUnderTest().CreateById(57)).get()),
            nullptr);
}

// Mode 1 gives an attribute of the source's shape without its value.
TEST(CQNObjectFactoryTest, ShapedAttribute) {
  // Declared first so that it outlives both attributes, which refer to it by address. The check
  // below expects this same pointer in the shaped attribute, not a clone.
  CFactoryTestObject op(kObjTypeOpTechvalue, nullptr);
  CQNAttribute source;
  // The value makes the source a DOUBLE. The shaped attribute must keep that type while losing the
  // 3.5.
  ASSERT_TRUE(source.SetValue("RAW", CVariant(3.5), nullptr));
  ASSERT_TRUE(source.SetOperator(&op));
  ASSERT_TRUE(source.SetFlags(CQNAttribute::kFlagMultiValued, true));
  CCFGObjectContainer owner;
  FactoryTestObjectPtr shaped(
      FactoryUnderTest().CreateFrom(&source, &owner, CQNObjectFactory::kCreateShaped));
  // A cast of null gives null, so the one assertion below catches both a failed creation and a
  // wrong class.
  auto* attribute = dynamic_cast<CQNAttribute*>(shaped.get());
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetOwner(-1), &owner);
  EXPECT_EQ(attribute->GetOperator(), &op);
  EXPECT_EQ(attribute->GetFlagWord(), CQNAttribute::kFlagMultiValued);
  CVariant value;
  // Reading "RAW" succeeds although there is no value: the answer carries the type and prints as
  // an empty text.
  ASSERT_TRUE(attribute->GetValue("RAW", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeDouble);
  EXPECT_EQ(value.GetTagWord(), 0x4000000Bu);  // numeric DOUBLE, not present
  EXPECT_EQ(value.ToString(-1), "");
}

// Mode 3 stands a proxy in for any source, also one the factory cannot copy.
TEST(CQNObjectFactoryTest, ProxyMode) {
  CCFGObjectContainer owner;
  // The cast gives both entries of the braced list the type int, which the loop needs to deduce a
  // single element type.
  for (int typeId : {static_cast<int>(kObjTypeCFGData), 61}) {
    SCOPED_TRACE(typeId);
    // CreateById gives null for 61, so that source is built directly. It is declared before the
    // proxy, so the proxy, which refers to it, is destroyed first.
    FactoryTestObjectPtr source(typeId == 61 ? new CFactoryTestObject(61, nullptr)
                                             : FactoryUnderTest().CreateById(typeId));
    FactoryTestObjectPtr proxy(
        FactoryUnderTest().CreateFrom(source.get(), &owner, CQNObjectFactory::kCreateProxy));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetTypeId(), kObjTypeObjProxy);
    EXPECT_EQ(proxy->GetOwner(-1), &owner);
    CVariant target;
    // "SRC" answers the address of the source itself. The proxy does not own it: the smart pointer
    // of the source still deletes it.
    ASSERT_TRUE(proxy->GetValue("SRC", target, nullptr));
    EXPECT_EQ(target.GetObject(), source.get());
    EXPECT_EQ(proxy->GetValueText("PATH", nullptr, nullptr), "");
  }
}

TEST(CQNObjectFactoryTest, NullSourceGivesNullInEveryMode) {
  CCFGObjectContainer owner;
  // Valid and unknown modes are mixed on purpose: without a source the answer is null whatever the
  // mode.
  for (int mode : {0, 1, 2, 3, 4, -1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(FactoryUnderTest().CreateFrom(nullptr, &owner, mode), nullptr);
  }
  EXPECT_EQ(FactoryUnderTest().Clone(nullptr), nullptr);
  EXPECT_EQ(FactoryUnderTest().Copy(nullptr), nullptr);
}

// Modes 0 and 1 make an empty object of the source's class, mode 2 a copy; every result belongs
// to the owner passed in, not to the source's owner.
TEST(CQNObjectFactoryTest, CreateFromModes) {
  // The two owners differ so that a result which took over the owner of its source would be
  // noticed.
  CQNConfigurationContainer sourceOwner;
  CCFGObjectContainer newOwner;
  struct Case {
    int mode;
    const char* expectedId;
  };
  const Case cases[] = {{CQNObjectFactory::kCreateEmpty, ""},
                        {CQNObjectFactory::kCreateShaped, ""},
                        {CQNObjectFactory::kCreateCopy, "CFG_7"}};
  for (int typeId : kFactoryTestStandInIds) {
    FactoryTestObjectPtr source(FactoryUnderTest().CreateById(typeId));
    ASSERT_TRUE(source->SetValueText("ID", "CFG_7", nullptr));
    // SetOwner sets the back pointer without handing over the lifetime; the smart pointer still
    // deletes the source.
    ASSERT_TRUE(source->SetOwner(&sourceOwner));
    for (const Case& row : cases) {
      SCOPED_TRACE(testing::Message() << "type " << typeId << " mode " << row.mode);
      FactoryTestObjectPtr created(FactoryUnderTest().CreateFrom(source.get(), &newOwner, row.mode));
      ASSERT_NE(created, nullptr);
      EXPECT_NE(created.get(), source.get());
      EXPECT_EQ(created->GetTypeId(), typeId);
      EXPECT_EQ(created->GetValueText("ID", nullptr, nullptr), row.expectedId);
      EXPECT_EQ(created->GetOwner(-1), &newOwner);
    }
    // Checked after all three modes have run: leaving the ID out of the new objects must not clear
    // it in the source.
    EXPECT_EQ(source->GetValueText("ID", nullptr, nullptr), "CFG_7");
  }
}

TEST(CQNObjectFactoryTest, UnknownModesGiveNull) {
  CCFGDataContainer source("D1");
  // The source is a class the factory can copy, so null can come from the mode alone. 4 is the
  // first value above the proxy mode 3.
  for (int mode : {4, 5, -1, 1000}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(FactoryUnderTest().CreateFrom(&source, nullptr, mode), nullptr);
  }
}

TEST(CQNObjectFactoryTest, CloneIsAFreeCopy) {
  CQNConfigurationContainer owner;
  CCFGDataContainer source("D1");
  ASSERT_TRUE(source.SetOwner(&owner));
  FactoryTestObjectPtr clone(FactoryUnderTest().Clone(&source));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTypeId(), kObjTypeCFGData);
  EXPECT_EQ(clone->GetValueText("ID", nullptr, nullptr), "D1");
  // The source has an owner but its clone has none, so whoever calls Clone is responsible for the
  // result until it is given away.
  EXPECT_EQ(clone->GetOwner(-1), nullptr);
}

TEST(CQNObjectFactoryTest, CopyNeedsARowAndTheClassOfTheId) {
  // An id without a row.
  CFactoryTestObject unknownClass(61, nullptr);
  EXPECT_EQ(FactoryUnderTest().Copy(&unknownClass), nullptr);
  // An empty object needs the row as well, since the type id of the source decides which class is
  // created.
  EXPECT_EQ(FactoryUnderTest().CreateFrom(&unknownClass, nullptr, CQNObjectFactory::kCreateEmpty), nullptr);
  // An object that answers the id of a class it does not belong to is not copied as that class.
  CFactoryTestObject impostor(kObjTypeCFGObject, nullptr);
  EXPECT_EQ(FactoryUnderTest().Copy(&impostor), nullptr);
  // The test object has a working Clone() of its own, so null here shows that the factory checks
  // the class and does not simply forward to the object.
  EXPECT_EQ(FactoryUnderTest().Clone(&impostor), nullptr);
}

// A class of a library above the catalogue, put in the place of the stand-in of its id.
class CFactoryTestReplacement : public CCFGDataContainer {
public:
  // Without this override a clone would be made by the base class and lose the replacing class.
  IQNObject* Clone() const override { return new CFactoryTestReplacement(*this); }
};

TEST(CQNObjectFactoryTest, AReplacedClassServesItsIdUntilRestored) {
  // The replacement consists of two functions: one makes an empty object for CreateById, the other
  // copies an existing one for Copy.
  FactoryUnderTest().ReplaceClass(
      kObjTypeCFGData, [] { return static_cast<IQNObject*>(new CFactoryTestReplacement()); },
      [](const IQNObject& source) -> IQNObject* {
        const auto* typed = dynamic_cast<const CFactoryTestReplacement*>(&source);
        return typed != nullptr ? new CFactoryTestReplacement(*typed) : nullptr;
      });
  FactoryTestObjectPtr made(FactoryUnderTest().CreateById(kObjTypeCFGData));
  EXPECT_NE(dynamic_cast<CFactoryTestReplacement*>(made.get()), nullptr);
  FactoryTestObjectPtr copy(FactoryUnderTest().Copy(made.get()));
  EXPECT_NE(dynamic_cast<CFactoryTestReplacement*>(copy.get()), nullptr);
  // A stand-in is not of the replacing class, so it is not copied as one.
  CCFGDataContainer standIn("D");
  EXPECT_EQ(FactoryUnderTest().Copy(&standIn), nullptr);
  // Between the replacement and this call the test uses EXPECT and no ASSERT, so a failed check
  // cannot leave early and keep the replacement in the shared factory.
  FactoryUnderTest().RestoreClass(kObjTypeCFGData);
  FactoryTestObjectPtr restored(FactoryUnderTest().CreateById(kObjTypeCFGData));
  // The cast to CCFGDataContainer on the next line would also succeed for the replacement, which
  // derives from it. This negative check is the one that proves the restore.
  EXPECT_EQ(dynamic_cast<CFactoryTestReplacement*>(restored.get()), nullptr);
  EXPECT_NE(dynamic_cast<CCFGDataContainer*>(restored.get()), nullptr);
}

TEST(CQNObjectFactoryTest, DestroyDeletesAndIgnoresNull) {
  int destroyed = 0;
  // Destroy takes over the raw pointer, so the test must not delete the object again.
  FactoryUnderTest().Destroy(new CFactoryTestObject(61, &destroyed));
  EXPECT_EQ(destroyed, 1);
  FactoryUnderTest().Destroy(nullptr);
}

// configuration (67) <- data (66) <- object (64) <- free test object
TEST(IQNObjectTest, GetOwnerFollowsTheChain) {
  // The objects are declared from the outermost owner down to the leaf. Destruction runs in
  // reverse, so no object outlives the owner it points to.
  CQNConfigurationContainer configuration;
  CCFGDataContainer data;
  CCFGObjectContainer object;
  CFactoryTestObject leaf(61, nullptr);
  ASSERT_TRUE(data.SetOwner(&configuration));
  ASSERT_TRUE(object.SetOwner(&data));
  ASSERT_TRUE(leaf.SetOwner(&object));

  EXPECT_EQ(leaf.GetOwner(-1), &object);
  // With a type id the search climbs from the direct owner until an id matches: for the leaf, 64
  // is found at the first step, 66 at the second and 67 at the third.
  EXPECT_EQ(leaf.GetOwner(kObjTypeCFGObject), &object);
  EXPECT_EQ(leaf.GetOwner(kObjTypeCFGData), &data);
  EXPECT_EQ(leaf.GetOwner(kObjTypeConfiguration), &configuration);
  // No owner in the chain has this id, so the search runs off its end and answers null.
  EXPECT_EQ(leaf.GetOwner(kObjTypeZTable), nullptr);
  // The chain starts at the owner, never at the object itself.
  EXPECT_EQ(object.GetOwner(kObjTypeCFGObject), nullptr);
  EXPECT_EQ(leaf.GetOwnerConfiguration(), &configuration);
  // The configuration is not its own owner, although it has the type that is looked for.
  EXPECT_EQ(configuration.GetOwnerConfiguration(), nullptr);
}

// The test class overrides none of the operations called here, so the calls reach the defaults of
// IQNObject. A derived class without such a feature needs no code, and its callers get null, false
// or 0.
TEST(IQNObjectTest, DefaultOperationsAnswerNothing) {
  CFactoryTestObject object(61, nullptr);
  CFactoryTestObject other(61, nullptr);
  int condition = 0;
  EXPECT_EQ(object.SetRange(&other, true, true), nullptr);
  EXPECT_EQ(object.GetRange(), nullptr);
  EXPECT_FALSE(object.SetExInfo(&other, false));
  EXPECT_EQ(object.GetExInfo(), nullptr);
  EXPECT_FALSE(object.SetFlags(0x0001, true));
  EXPECT_FALSE(object.TestFlags(0x0001));
  EXPECT_FALSE(object.HasValue("VALUE"));
  EXPECT_FALSE(object.Execute("CLEAR", nullptr));
  EXPECT_FALSE(object.SetCondition(&condition));
  EXPECT_EQ(object.GetCondition(), nullptr);
  EXPECT_FALSE(object.AutoSelect());
  EXPECT_FALSE(object.SelectRangeValue(0));
  EXPECT_EQ(object.SetProfileUnit("P", "mm"), 0);
  EXPECT_EQ(object.GetVersion(), 0);
  EXPECT_EQ(object.UpgradeFromVersion(2), 0);
}

// The stand-ins are plain containers: named values, owned children, deep copies.
TEST(ConfiguratorStandInsTest, ValueOperations) {
  for (int typeId : kFactoryTestStandInIds) {
    SCOPED_TRACE(typeId);
    FactoryTestObjectPtr object(FactoryUnderTest().CreateById(typeId));
    CVariant value;
    ASSERT_TRUE(object->GetValue("", value, nullptr));
    EXPECT_EQ(value.GetType(), CVariant::kTypeObject);
    // The empty name answers the object itself by address, not a copy.
    EXPECT_EQ(value.GetObject(), object.get());
    ASSERT_TRUE(object->GetValue("TYPE", value, nullptr));
    EXPECT_EQ(value.ToInt(), typeId);

    EXPECT_TRUE(object->SetValue("ID", CVariant("K1"), nullptr));
    // As a text the empty name means the ID, whereas GetValue with the empty name answered the
    // object above.
    EXPECT_EQ(object->GetValueText("", nullptr, nullptr), "K1");
    EXPECT_EQ(object->GetKeyValue(nullptr).ToString(-1), "K1");
    EXPECT_EQ(object->GetValueCopy("ID", nullptr).GetTagWord(), 0x2000000Cu);
    EXPECT_EQ(dynamic_cast<IIdentifiable*>(object.get())->GetId(), "K1");

    // Reading below a missing child fails and the text is empty; this is no error to the caller.
    EXPECT_FALSE(object->GetValue("NAME.VALUE", value, nullptr));
    EXPECT_EQ(object->GetValueText("NAME.VALUE", nullptr, nullptr), "");
    EXPECT_TRUE(object->SetValueText("PLAIN", "p", nullptr));
    // Writing is different from reading: no child CHILD was added before, and the write creates
    // it.
    EXPECT_TRUE(object->SetValue("CHILD.N", CVariant(3), nullptr));
    FactoryTestObjectPtr copy(FactoryUnderTest().Copy(object.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeId(), typeId);
    EXPECT_EQ(copy->GetValueText("PLAIN", nullptr, nullptr), "p");
    EXPECT_EQ(copy->GetValueText("CHILD.N", nullptr, nullptr), "3");
    // Changing the child of the copy to 4 must leave 3 in the original. A copy that shared its
    // children would fail here.
    ASSERT_TRUE(copy->SetValue("CHILD.N", CVariant(4), nullptr));
    EXPECT_EQ(object->GetValueText("CHILD.N", nullptr, nullptr), "3");
    EXPECT_EQ(object->GetValueCopy("MISSING", nullptr).GetType(), CVariant::kTypeNone);
    CLunexStringList list;
    EXPECT_FALSE(object->GetValueList("PLAIN", nullptr, list, nullptr));
  }
}

// NAME.VALUE of configuration data reads the text value of its attribute NAME.
TEST(ConfiguratorStandInsTest, DataReadsAttributeValues) {
  CCFGDataContainer data("CFG1");
  // AddChild takes the attribute over and becomes its owner, so the test does not delete it.
  auto* attribute = new CQNAttribute();
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(2.5), nullptr));
  ASSERT_TRUE(data.AddChild("POWER", attribute));
  EXPECT_EQ(attribute->GetOwner(-1), &data);
  EXPECT_EQ(data.GetValueText("POWER.VALUE", nullptr, nullptr), "2.5");
  EXPECT_EQ(data.GetId(), "CFG1");
  EXPECT_EQ(data.AsContainer(), &data);
}

TEST(ConfiguratorStandInsTest, SubjectHoldsOneObserver) {
  CCFGDataContainer data("D");
  CFactoryTestObject attribute(48, nullptr);
  // Without an observer a notification is no failure; it answers 0.
  EXPECT_EQ(data.NotifyObject(0, &attribute), 0);
  EXPECT_EQ(data.NotifyChange(4), 0);

  CFactoryTestObserver observer;
  ASSERT_TRUE(data.Attach(&observer));
  // The subject passes the answer of the observer through: 7 here, and 4 + 1 = 5 for the plain
  // change below.
  EXPECT_EQ(data.NotifyObject(1, &attribute), 7);
  EXPECT_EQ(observer.lastPhase, 1);
  EXPECT_EQ(observer.lastObject, &attribute);
  EXPECT_EQ(data.NotifyChange(4), 5);
  // A copy takes the observer, as every container copy does.
  CCFGDataContainer copy(data);
  EXPECT_EQ(copy.NotifyChange(4), 5);

  // Reset also drops the observer, so it has to be attached again before Detach can be tested.
  data.Reset();
  EXPECT_EQ(data.NotifyChange(4), 0);
  ASSERT_TRUE(data.Attach(&observer));
  ASSERT_TRUE(data.Detach(&observer));
  EXPECT_EQ(data.NotifyObject(0, &attribute), 0);
}
