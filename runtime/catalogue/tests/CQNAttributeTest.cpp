// CQNAttributeTest.cpp - attribute names, selection from the range, ownership and notification.
#include "catalogue/objects/CQNAttribute.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/format/CFormatServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// An object of a chosen type id that answers "RAW" and "ID" and counts its destructions.
class CAttributeTestObject : public IQNObject {
public:
  CAttributeTestObject(int typeId, const CVariant& key, int* destroyed)
      : m_typeId(typeId), m_key(key), m_destroyed(destroyed) {}
  // The counter is optional: with a null pointer the destruction is simply not recorded.
  ~CAttributeTestObject() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  // A clone gets no counter, so a count covers the original object only and a stray clone does not
  // disturb it.
  IQNObject* Clone() const override { return new CAttributeTestObject(m_typeId, m_key, nullptr); }
  int GetTypeId() const override { return m_typeId; }
  // The formatter and the context are ignored and the text comes from GetValue. A formatted text
  // seen through an attribute was therefore formatted by the attribute, not here.
  CLunexString GetValueText(const CLunexString& name, IFormat*, IQNContext*) override {
    CVariant value;
    return GetValue(name, value, nullptr) ? value.ToString(-1) : CLunexString();
  }
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext*) override {
    // "XYZ" is a name the attribute does not know itself; answering it here lets a lookup that
    // falls through to the operator be recognised.
    if (name == "RAW" || name == "ID" || name == "XYZ") {
      value = m_key;
      return true;
    }
    return false;
  }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return m_key; }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }

private:
  int m_typeId;
  CVariant m_key;
  int* m_destroyed;
};

// Given to objects that must be taken neither for a range nor for an operator.
constexpr int kAttributeTestNoClass = 65;

// A range that counts its destructions.
class CAttributeTestRange : public CQNRange {
public:
  // Unlike in CAttributeTestObject, the pointer must not be null, because the destructor writes
  // through it unchecked.
  explicit CAttributeTestRange(int* destroyed) : m_destroyed(destroyed) {}
  ~CAttributeTestRange() override { ++*m_destroyed; }

private:
  int* m_destroyed;
};

class CAttributeTestObserver : public IQNObserver {
public:
  int OnObjectChange(int phase, IQNObject* object) override {
    // Each phase is appended as one digit, so a call before and a call after a change read "01".
    // This works for phases 0 to 9.
    phases += static_cast<char>('0' + phase);
    lastObject = object;
    return 0;
  }
  int OnChange(int) override { return 0; }
  CLunexString phases;
  IQNObject* lastObject = nullptr;
};

// The caller owns the returned range. The checks use EXPECT because ASSERT returns without a value
// and does not compile in a function that returns one.
CQNRange* AttributeTestIntRange(std::initializer_list<int> values) {
  auto* range = new CQNRange();
  for (int value : values) EXPECT_GE(range->Add(CVariant(value)), 0);
  return range;
}

// An INT attribute with value 0 owning a range of the values.
std::unique_ptr<CQNAttribute> AttributeTestIntAttribute(std::initializer_list<int> values) {
  auto attribute = std::make_unique<CQNAttribute>();
  // Storing an int first gives the attribute its INT type, which later texts are converted to.
  EXPECT_TRUE(attribute->SetValue("RAW", CVariant(0), nullptr));
  // With these flags the attribute takes the new range itself rather than a copy, and deletes it
  // later.
  EXPECT_NE(attribute->SetRange(AttributeTestIntRange(values), false, true), nullptr);
  return attribute;
}

// The attribute must hold a CQNRange: the result of the cast is dereferenced unchecked, and a null
// range would crash here.
CQNRange& AttributeTestRangeOf(CQNAttribute& attribute) {
  return *dynamic_cast<CQNRange*>(attribute.GetRange());
}

// The positions of the selected elements, as "0,2,".
CLunexString AttributeTestSelectedPositions(CQNRange& range) {
  CLunexString positions;
  for (int position = 0; position < range.GetSize(); ++position) {
    if (range.GetElement(position)->TestStateFlags(CVariant::kFlagSelected)) {
      positions += CLunexString(std::to_string(position)) + ",";
    }
  }
  return positions;
}

// The variable holds its own address, which gives a unique non-null pointer that stays valid for
// the whole run without needing a real condition object.
void* g_attributeTestCondition = &g_attributeTestCondition;

// Stands in for the condition lookup: "C1" is the one known text, and anything else yields null,
// which the attribute treats as a failure.
void* AttributeTestConditionLookup(const CLunexString& text) {
  return text == "C1" ? g_attributeTestCondition : nullptr;
}

}  // namespace

TEST(CQNAttributeTest, AnswersItsNames) {
  auto attribute = AttributeTestIntAttribute({1, 2});
  // The value 5 is not among the range elements 1 and 2. Setting "RAW" stores it all the same and
  // does not check it against the range.
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(5), nullptr));
  ASSERT_TRUE(attribute->SetValue("FLAGS", CVariant(3), nullptr));
  struct Row {
    const char* name;
    bool found;
    int type;
    double number;
  };
  // In rows that are not found, the type and number are placeholders the loop skips. Names are
  // case-sensitive, so "raw" fails although "RAW" is answered, and "RANGE.5" fails because the
  // positions end at 1.
  const Row rows[] = {
      {"TYPE", true, CVariant::kTypeInt, 48},
      {"MULTIVALUED", true, CVariant::kTypeBool, 1},
      {"FLAGS", true, CVariant::kTypeUShort, 3},
      {"RAW", true, CVariant::kTypeInt, 5},
      {"VALUE", true, CVariant::kTypeInt, 5},
      {"TRANS", true, CVariant::kTypeInt, 5},
      {"TRANS_A", true, CVariant::kTypeInt, 5},
      {"RANGE.SIZE", true, CVariant::kTypeUInt, 2},
      {"RANGE.1", true, CVariant::kTypeInt, 2},
      {"RANGE.5", false, 0, 0},
      {"OPERATOR.ID", false, 0, 0},
      {"EXINFO.RAW", false, 0, 0},
      {"SEXINFO", false, 0, 0},
      {"PROFILEID", false, 0, 0},
      {"CONTENT", false, 0, 0},
      {"ABSPATH", false, 0, 0},
      {"UNKNOWN", false, 0, 0},
      {"raw", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CVariant value;
    // A wrong result stops here, so the type and number below are compared only for a value that
    // was really delivered.
    ASSERT_EQ(attribute->GetValue(row.name, value, nullptr), row.found);
    if (!row.found) continue;
    EXPECT_EQ(value.GetType(), row.type);
    EXPECT_EQ(value.ToDouble(), row.number);
  }
  CVariant object;
  // The empty name stands for the attribute itself, while "RANGE" without a position gives the
  // range object.
  ASSERT_TRUE(attribute->GetValue("", object, nullptr));
  EXPECT_EQ(object.GetObject(), static_cast<IQNObject*>(attribute.get()));
  ASSERT_TRUE(attribute->GetValue("RANGE", object, nullptr));
  EXPECT_EQ(object.GetObject(), attribute->GetRange());
  EXPECT_EQ(attribute->GetVersion(), 2);
  EXPECT_EQ(attribute->GetKeyValue(nullptr).ToInt(), 5);
}

TEST(CQNAttributeTest, TextSetsTheValueUnlessRemovedOrForwarded) {
  CQNAttribute attribute;
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant(1), nullptr));
  // A name ending in QN_REMOVED or having it as its first part is refused before the value is
  // touched, so the 1 stays.
  EXPECT_FALSE(attribute.SetValueText("SPEED_QN_REMOVED", "7", nullptr));
  EXPECT_FALSE(attribute.SetValueText("QN_REMOVED.VALUE", "7", nullptr));
  EXPECT_EQ(attribute.GetValueText("RAW", nullptr, nullptr), "1");
  struct Row {
    const char* name;
    const char* text;
  };
  // Text given to these names ends up in the value, even for an unknown name and for "OPERATOR".
  // The loop reads "RAW" after each row to show that the text went there.
  const Row rows[] = {{"VALUE", "2"}, {"ANYTHING", "3"}, {"", "4"}, {"OPERATOR", "5"}, {"RAW", "6"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(attribute.SetValueText(row.name, row.text, nullptr));
    EXPECT_EQ(attribute.GetValueText("RAW", nullptr, nullptr), row.text);
  }
  // "VALUE" takes text but no variant; a variant has to go to "RAW".
  EXPECT_FALSE(attribute.SetValue("VALUE", CVariant(9), nullptr));
  // These names are reserved for objects, so a text for them is refused instead of falling through
  // to the value like "ANYTHING" above.
  EXPECT_FALSE(attribute.SetValueText("RANGE", "9", nullptr));
  EXPECT_FALSE(attribute.SetValueText("RANGE.SIZE", "9", nullptr));  // no range
  EXPECT_FALSE(attribute.SetValueText("EXINFO", "9", nullptr));
  EXPECT_EQ(attribute.GetValueText("RAW", nullptr, nullptr), "6");
  // A word is no INT: the text is kept as a STRING that prints empty, and the call fails.
  EXPECT_FALSE(attribute.SetValueText("VALUE", "many", nullptr));
  CVariant raw;
  ASSERT_TRUE(attribute.GetValue("RAW", raw, nullptr));
  EXPECT_EQ(raw.GetType(), CVariant::kTypeString);
  // GetText shows the stored word although the formatted text is empty. A caller that needs the
  // rejected input has to read the raw variant, since HasValue reports no value as well.
  EXPECT_EQ(raw.GetText(), "many");
  EXPECT_EQ(attribute.GetValueText("VALUE", nullptr, nullptr), "");
  EXPECT_FALSE(attribute.HasValue(""));
}

TEST(CQNAttributeTest, TextSelectsTheRangeElement) {
  auto attribute = AttributeTestIntAttribute({1, 2, 3});
  CQNRange& range = AttributeTestRangeOf(*attribute);
  struct Row {
    bool multiValued;
    const char* text;
    const char* selected;
  };
  // Rows run in order on one attribute; MULTIVALUED keeps the earlier selections.
  const Row rows[] = {{false, "2", "1,"}, {false, "3", "2,"},  {false, "7", ""},
                      {true, "1", "0,"},  {true, "3", "0,2,"}, {false, "2", "1,"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The mode has to be set before the text, because it decides whether earlier selections
    // survive.
    ASSERT_TRUE(attribute->SetFlags(CQNAttribute::kFlagMultiValued, row.multiValued));
    EXPECT_TRUE(attribute->SetValueText("VALUE", row.text, nullptr));
    EXPECT_EQ(AttributeTestSelectedPositions(range), row.selected);
    EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), row.text);
  }
  // The disabled flag of the chosen element reaches the value.
  range.GetElement(0)->SetDisabled(true);
  ASSERT_TRUE(attribute->SetValueText("", "1", nullptr));
  EXPECT_TRUE(attribute->TestFlags(CVariant::kFlagDisabled));
  ASSERT_TRUE(attribute->SetValueText("", "2", nullptr));
  EXPECT_FALSE(attribute->TestFlags(CVariant::kFlagDisabled));
}

TEST(CQNAttributeTest, SelectRangeValue) {
  auto attribute = AttributeTestIntAttribute({1, 2, 3});
  CQNRange& range = AttributeTestRangeOf(*attribute);
  // Hidden does not prevent selection by position; it only travels along with the value.
  range.GetElement(1)->SetHidden(true);
  EXPECT_TRUE(attribute->SelectRangeValue(1));
  EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), "2");
  EXPECT_TRUE(attribute->TestFlags(CVariant::kFlagHidden));  // a plain element comes with its flags

  // Position -1 means no selection. The value keeps its INT type but loses the present flag, so it
  // prints as empty and not as 0.
  EXPECT_TRUE(attribute->SelectRangeValue(-1));
  CVariant raw;
  ASSERT_TRUE(attribute->GetValue("RAW", raw, nullptr));
  EXPECT_EQ(raw.GetType(), CVariant::kTypeInt);
  EXPECT_FALSE(raw.TestStateFlags(CVariant::kFlagPresent));
  EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), "");

  // With three elements the valid positions are 0 to 2, so 3 is the first one past the end, and -1
  // is the one negative position accepted.
  EXPECT_FALSE(attribute->SelectRangeValue(3));
  EXPECT_FALSE(attribute->SelectRangeValue(-2));
  ASSERT_TRUE(attribute->SetFlags(CQNAttribute::kFlagMultiValued, true));
  // Position 0 exists, but selecting by position is refused as long as the attribute is
  // multi-valued.
  EXPECT_FALSE(attribute->SelectRangeValue(0));
  CQNAttribute withoutRange;
  // Without a range even -1 fails, so this call cannot be used to clear an attribute that has
  // none.
  EXPECT_FALSE(withoutRange.SelectRangeValue(-1));
}

TEST(CQNAttributeTest, AutoSelectChoosesTheOnlyOfferedElement) {
  auto attribute = AttributeTestIntAttribute({1, 2});
  CQNRange& range = AttributeTestRangeOf(*attribute);
  // Hiding the element with value 1 leaves 2 as the only candidate.
  range.GetElement(0)->SetHidden(true);
  EXPECT_FALSE(attribute->AutoSelect());  // AUTOSELECT is not set
  ASSERT_TRUE(attribute->SetValue("AUTOSELECT", CVariant(true), nullptr));
  EXPECT_TRUE(attribute->AutoSelect());
  EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), "2");
  // The result tells whether the value changed, not whether a candidate exists, so a second call
  // with the same candidate gives false.
  EXPECT_FALSE(attribute->AutoSelect());  // the value is that element already

  // Nothing hidden: the only element without the configurator state is the candidate.
  range.GetElement(0)->SetHidden(false);
  // The element with value 2 now drops out as a candidate. The element with value 1 is left, and
  // the value moves from 2 to 1.
  ASSERT_TRUE(range.GetElement(1)->SetStateFlags(CVariant::kFlagConfiguratorState, true));
  EXPECT_TRUE(attribute->AutoSelect());
  EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), "1");
  ASSERT_TRUE(range.GetElement(1)->SetStateFlags(CVariant::kFlagConfiguratorState, false));
  EXPECT_FALSE(attribute->AutoSelect());  // two candidates
}

TEST(CQNAttributeTest, ExtraInformationIsBorrowedFromTheChosenElement) {
  // Declared before the range so that it still exists when the range, its elements and their
  // information are destroyed.
  int exInfoDestroyed = 0;
  // A shared range (named, owned by nobody) whose second element is an attribute with extra
  // information of its own.
  auto range = std::make_unique<CQNRange>();
  // The name marks the range as shared: an attribute given a named range uses it without becoming
  // its owner.
  range->SetKeyText("SHARED");
  auto* first = new CQNAttribute();
  ASSERT_TRUE(first->SetValue("RAW", CVariant(1), nullptr));
  auto* second = new CQNAttribute();
  ASSERT_TRUE(second->SetValue("RAW", CVariant(2), nullptr));
  // The last argument makes the element the owner of its information, so the information lives
  // exactly as long as the element.
  ASSERT_TRUE(second->SetExInfo(
      new CAttributeTestObject(kAttributeTestNoClass, CVariant("info"), &exInfoDestroyed), true));
  // Once added, the element belongs to the range; first and second are valid only while the range
  // exists.
  ASSERT_GE(range->Add(CVariant(first)), 0);
  ASSERT_GE(range->Add(CVariant(second)), 0);
  {
    CQNAttribute attribute;
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(0), nullptr));
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(range.get())), nullptr));
    EXPECT_EQ(range->GetOwner(-1), nullptr);  // a named range stays shared

    ASSERT_TRUE(attribute.SetValueText("VALUE", "2", nullptr));
    // Both sides are the same pointer: the attribute points to the element's information and holds
    // no copy of it.
    EXPECT_EQ(attribute.GetExInfo(), second->GetExInfo());
    EXPECT_EQ(attribute.GetValueText("EXINFO.RAW", nullptr, nullptr), "info");
    // The name is resolved step by step: position 1 of the range is the second element, and that
    // element answers "EXINFO.RAW" from its own information.
    EXPECT_EQ(attribute.GetValueText("RANGE.1.EXINFO.RAW", nullptr, nullptr), "info");
    // An empty text drops the borrowed information.
    ASSERT_TRUE(attribute.SetValueText("VALUE", "", nullptr));
    EXPECT_EQ(attribute.GetExInfo(), nullptr);

    EXPECT_TRUE(attribute.SelectRangeValue(1));
    EXPECT_EQ(attribute.GetExInfo(), second->GetExInfo());
    EXPECT_EQ(attribute.GetValueText("RAW", nullptr, nullptr), "2");
    // Deselecting by position drops the borrowed information just as the empty text does.
    EXPECT_TRUE(attribute.SelectRangeValue(-1));
    EXPECT_EQ(attribute.GetExInfo(), nullptr);
    // Selected once more so that the attribute is destroyed while it is still borrowing, the case
    // where a wrong delete would show.
    ASSERT_TRUE(attribute.SelectRangeValue(1));
  }
  // Destroying the borrower leaves the element's information alive.
  EXPECT_EQ(exInfoDestroyed, 0);
  EXPECT_EQ(second->GetValueText("EXINFO.RAW", nullptr, nullptr), "info");
  // Destroying the range deletes both elements and, with the second, its information; second must
  // not be used after this.
  range.reset();
  EXPECT_EQ(exInfoDestroyed, 1);
}

TEST(CQNAttributeTest, DeletingTheOwnedRangeDropsInformationBorrowedFromIt) {
  int exInfoDestroyed = 0;
  CQNAttribute attribute;
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant(0), nullptr));
  auto* range = new CQNRange();
  auto* element = new CQNAttribute();
  ASSERT_TRUE(element->SetValue("RAW", CVariant(4), nullptr));
  // The information belongs to the element, the element to the range, and the range to the
  // attribute. Dropping the range therefore frees all of them at once.
  ASSERT_TRUE(element->SetExInfo(
      new CAttributeTestObject(kAttributeTestNoClass, CVariant("x"), &exInfoDestroyed), true));
  ASSERT_GE(range->Add(CVariant(element)), 0);
  ASSERT_NE(attribute.SetRange(range, false, true), nullptr);
  // Position 0 makes the attribute borrow the information from inside the range it owns itself, so
  // the owner and the borrower hang on the same range.
  ASSERT_TRUE(attribute.SelectRangeValue(0));
  ASSERT_NE(attribute.GetExInfo(), nullptr);
  // The range goes, and with it the element and its information; the attribute must not keep it.
  EXPECT_EQ(attribute.SetRange(nullptr, false, false), nullptr);
  EXPECT_EQ(exInfoDestroyed, 1);
  EXPECT_EQ(attribute.GetExInfo(), nullptr);
  // With the information gone, a name below "EXINFO" yields an empty text instead of reading freed
  // memory.
  EXPECT_EQ(attribute.GetValueText("EXINFO.RAW", nullptr, nullptr), "");
}

TEST(CQNAttributeTest, RangesAreDeletedOnlyWhenOwned) {
  int ownedDestroyed = 0;
  int foreignDestroyed = 0;
  int namedDestroyed = 0;
  int setRangeDestroyed = 0;
  // Must outlive foreign, which keeps it as its owner until it is deleted at the end.
  CAttributeTestObject otherOwner(kAttributeTestNoClass, CVariant(), nullptr);
  // The attribute must not delete foreign or named, so they are created with new and deleted by
  // hand after the block. A wrong delete by the attribute would raise their counters first.
  auto* foreign = new CAttributeTestRange(&foreignDestroyed);
  ASSERT_TRUE(foreign->SetOwner(&otherOwner));
  auto* named = new CAttributeTestRange(&namedDestroyed);
  named->SetKeyText("NAMED");
  {
    CQNAttribute attribute;
    auto* owned = new CAttributeTestRange(&ownedDestroyed);
    // A range with neither owner nor name is adopted: the attribute becomes its owner and deletes
    // it when it is replaced.
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(owned)), nullptr));
    EXPECT_EQ(owned->GetOwner(-1), static_cast<IQNObject*>(&attribute));
    // Assigning the range held again keeps it.
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(owned)), nullptr));
    EXPECT_EQ(ownedDestroyed, 0);
    // Replacing the range deletes the old one because the attribute owned it, while the new one
    // keeps the owner it came with.
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(foreign)), nullptr));
    EXPECT_EQ(ownedDestroyed, 1);
    EXPECT_EQ(foreign->GetOwner(-1), static_cast<IQNObject*>(&otherOwner));
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(named)), nullptr));
    EXPECT_EQ(foreignDestroyed, 0);
    EXPECT_EQ(named->GetOwner(-1), nullptr);
    // An object that is no range leaves the attribute without one.
    CAttributeTestObject notARange(kAttributeTestNoClass, CVariant(), nullptr);
    ASSERT_TRUE(attribute.SetValue("RANGE", CVariant(static_cast<IQNObject*>(&notARange)), nullptr));
    EXPECT_EQ(attribute.GetRange(), nullptr);
    // A variant that holds no object is refused. That differs from the wrong kind of object above,
    // which is accepted and clears the range.
    EXPECT_FALSE(attribute.SetValue("RANGE", CVariant(1), nullptr));

    // Owned again when the block ends, so the attribute's destructor has to delete this one.
    EXPECT_EQ(attribute.SetRange(new CAttributeTestRange(&setRangeDestroyed), false, true) != nullptr, true);
  }
  EXPECT_EQ(setRangeDestroyed, 1);
  EXPECT_EQ(foreignDestroyed, 0);
  EXPECT_EQ(namedDestroyed, 0);
  delete foreign;
  delete named;
}

TEST(CQNAttributeTest, SetRangeWithCopyOwnsTheCopy) {
  std::unique_ptr<CQNRange> source(AttributeTestIntRange({4, 5}));
  CQNAttribute attribute;
  // The second argument asks for a copy. The source stays with its unique_ptr, and the attribute
  // owns the copy although the third argument is false.
  IQNObject* held = attribute.SetRange(source.get(), true, false);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, static_cast<IQNObject*>(source.get()));
  EXPECT_EQ(held->GetOwner(-1), static_cast<IQNObject*>(&attribute));
  // The name "1" is a position, so this reads the second element, 5, and shows that the elements
  // were copied too.
  EXPECT_EQ(held->GetValueText("1", nullptr, nullptr), "5");
  EXPECT_EQ(source->GetOwner(-1), nullptr);
  CAttributeTestObject notARange(kAttributeTestNoClass, CVariant(), nullptr);
  // Something that is no range gives null, and the copy held before is dropped.
  EXPECT_EQ(attribute.SetRange(&notARange, true, true), nullptr);
  EXPECT_EQ(attribute.GetRange(), nullptr);
}

TEST(CQNAttributeTest, OwnerIsNotifiedAroundValueChangesWhileTheSwitchIsOn) {
  CQNConfigurationContainer owner;
  CAttributeTestObserver observer;
  ASSERT_TRUE(owner.Attach(&observer));
  // The helper sets the value and the range before an owner is attached, so nothing from the setup
  // reaches the observer.
  auto attribute = AttributeTestIntAttribute({1, 2});
  ASSERT_TRUE(attribute->SetOwner(&owner));

  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(1), nullptr));
  EXPECT_EQ(observer.phases, "");  // the switch is off

  // The switch is static and thus shared by all attributes of the process. It is turned off again
  // below so that later tests do not start with it on.
  CQNAttributeServices::SetNotificationSwitch(true);
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(2), nullptr));
  // One change is reported as a pair, phase 0 before it and phase 1 after it.
  EXPECT_EQ(observer.phases, "01");
  EXPECT_EQ(observer.lastObject, static_cast<IQNObject*>(attribute.get()));
  ASSERT_TRUE(attribute->SetValueText("VALUE", "1", nullptr));
  ASSERT_TRUE(attribute->SelectRangeValue(1));
  // Setting by text and selecting by position add one pair each, so three changes give "010101" in
  // total.
  EXPECT_EQ(observer.phases, "010101");
  ASSERT_TRUE(attribute->SetValue("FLAGS", CVariant(0), nullptr));  // no value change
  EXPECT_EQ(observer.phases, "010101");
  CQNAttributeServices::SetNotificationSwitch(false);
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant(3), nullptr));
  EXPECT_EQ(observer.phases, "010101");
}

TEST(CQNAttributeTest, FormatsAndConditionsComeFromTheirServers) {
  CQNAttribute attribute;
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant(2.5), nullptr));
  // Both requests fail because the attribute gets formats and conditions only from the installed
  // services, and none are installed at this point.
  EXPECT_FALSE(attribute.SetValueText("FORMAT", "%.2f", nullptr));  // no format server installed
  EXPECT_FALSE(attribute.SetValueText("CONDITION", "C1", nullptr));

  CFormatServer formatServer;
  // The services keep the address of this local server, so it has to be taken out again before the
  // function returns.
  CQNAttributeServices::SetFormatServer(&formatServer);
  CQNAttributeServices::SetConditionLookup(&AttributeTestConditionLookup);
  EXPECT_TRUE(attribute.SetValueText("FORMAT", "%.2f", nullptr));
  // The attribute holds the shared formatter of the server and makes none of its own.
  EXPECT_EQ(attribute.GetFormat(), formatServer.Find("%.2f"));
  // The standard formatter means "use the attribute's own format". A null formatter means no
  // formatting, and any other formatter is used as given.
  IFormat* standard = &CFormatStd::Instance();
  CFormatString threeDecimals("%.3f");
  struct Row {
    const char* name;
    IFormat* format;
    const char* text;
  };
  // With the value 2.5 and the attribute format %.2f, the standard formatter gives "2.50", none
  // gives "2.5", and %.3f gives "2.500". "TYPE" stays "48" because the attribute's format is for
  // its value and not for its type id. The empty name has no text.
  const Row rows[] = {
      {"VALUE", standard, "2.50"}, {"RAW", standard, "2.50"},          {"VALUE", nullptr, "2.5"},
      {"TYPE", standard, "48"},    {"VALUE", &threeDecimals, "2.500"}, {"", nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(attribute.GetValueText(row.name, row.format, nullptr), row.text);
  }
  // The empty text clears the format. The attribute outlives the server here, so it must not keep
  // a pointer to one of the server's formatters.
  EXPECT_TRUE(attribute.SetValue("FORMAT", CVariant(""), nullptr));
  EXPECT_EQ(attribute.GetFormat(), nullptr);

  EXPECT_TRUE(attribute.SetValueText("CONDITION", "C1", nullptr));
  EXPECT_EQ(attribute.GetCondition(), g_attributeTestCondition);
  // A failed lookup does not just return false: it also drops the condition held before.
  EXPECT_FALSE(attribute.SetValue("CONDITION", CVariant("unknown"), nullptr));
  EXPECT_EQ(attribute.GetCondition(), nullptr);
  // Both services are static, and the server is about to go out of scope. Left installed, later
  // tests would use a dead pointer.
  CQNAttributeServices::SetFormatServer(nullptr);
  CQNAttributeServices::SetConditionLookup(nullptr);
}

TEST(CQNAttributeTest, FlagsSplitBetweenFlagWordAndValue) {
  CQNAttribute attribute;
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant(1), nullptr));
  // One mask addresses two places: the multi-valued bit goes to the attribute's flag word, the
  // selected bit to the state of the value.
  EXPECT_TRUE(attribute.SetFlags(CQNAttribute::kFlagMultiValued | CVariant::kFlagSelected, true));
  EXPECT_EQ(attribute.GetFlagWord(), CQNAttribute::kFlagMultiValued);
  CVariant raw;
  ASSERT_TRUE(attribute.GetValue("RAW", raw, nullptr));
  EXPECT_TRUE(raw.TestStateFlags(CVariant::kFlagSelected));
  struct Row {
    uint32_t mask;
    bool set;
  };
  // A mask passes only if all its bits are set, wherever they are stored. Multi-valued with
  // selected is true across both places; multi-valued with auto-select is false because one bit is
  // missing.
  const Row rows[] = {{CQNAttribute::kFlagMultiValued, true},
                      {CQNAttribute::kFlagAutoSelect, false},
                      {CQNAttribute::kFlagMultiValued | CVariant::kFlagSelected, true},
                      {CVariant::kFlagHidden, false},
                      {CQNAttribute::kFlagMultiValued | CQNAttribute::kFlagAutoSelect, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(attribute.TestFlags(row.mask), row.set);
  }
  EXPECT_TRUE(attribute.SetFlags(CQNAttribute::kFlagMultiValued, false));
  // The selected bit is still set on the value, yet the word is 0, since value bits do not appear
  // in it.
  EXPECT_EQ(attribute.GetFlagWord(), 0);
  // The name "AUTOSELECT" is another way to the same bit of the flag word that SetFlags reaches.
  EXPECT_TRUE(attribute.SetValue("AUTOSELECT", CVariant(true), nullptr));
  EXPECT_EQ(attribute.GetFlagWord(), CQNAttribute::kFlagAutoSelect);
}

TEST(CQNAttributeTest, HasValueFromThePresentFlagOrASelectedElement) {
  auto attribute = AttributeTestIntAttribute({1, 2});
  // Deselecting clears the present flag, so the first way to have a value is out and the selected
  // elements alone decide the next answers.
  ASSERT_TRUE(attribute->SelectRangeValue(-1));
  EXPECT_FALSE(attribute->HasValue(""));
  // Set directly on the element, bypassing the attribute: its own value stays empty, and the
  // answer changes only because the range is searched.
  AttributeTestRangeOf(*attribute).GetElement(0)->SetSelected(true);
  EXPECT_TRUE(attribute->HasValue(""));
  CQNAttribute plain;
  // A new attribute has neither a present value nor a range to search.
  EXPECT_FALSE(plain.HasValue(""));
  ASSERT_TRUE(plain.SetValueText("", "x", nullptr));
  EXPECT_TRUE(plain.HasValue(""));
}

TEST(CQNAttributeTest, UpgradeMovesThePendingMultiSelectionIntoTheFlagWord) {
  struct Row {
    int version;
    bool multiValued;
  };
  // Data from versions 0 and 1 is converted, while 2 is the version the attribute reports itself
  // and is left untouched.
  const Row rows[] = {{0, true}, {1, true}, {2, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    CQNAttribute attribute;
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(1), nullptr));
    // The pending bit is where the older versions carry the multiple selection, so setting it
    // imitates an attribute loaded from such data.
    ASSERT_TRUE(attribute.SetFlags(CVariant::kFlagMultiSelectPending, true));
    EXPECT_EQ(attribute.UpgradeFromVersion(row.version), 0);
    EXPECT_EQ(attribute.TestFlags(CQNAttribute::kFlagMultiValued), row.multiValued);
    // The bit is moved and not duplicated: after the call exactly one of the two flags is set.
    EXPECT_EQ(attribute.TestFlags(CVariant::kFlagMultiSelectPending), !row.multiValued);
  }
}

TEST(CQNAttributeTest, CopyIsDeep) {
  int targetRangeDestroyed = 0;
  CQNAttribute source;
  ASSERT_TRUE(source.SetValue("RAW", CVariant(7), nullptr));
  ASSERT_TRUE(source.SetValue("FLAGS", CVariant(2), nullptr));
  ASSERT_TRUE(source.SetCondition(g_attributeTestCondition));
  ASSERT_NE(source.SetRange(AttributeTestIntRange({7, 8}), false, true), nullptr);
  auto* info = new CQNAttribute();
  ASSERT_TRUE(info->SetValue("RAW", CVariant("note"), nullptr));
  // The information is owned here, so a clone has to copy it; sharing the pointer would let both
  // attributes delete it.
  ASSERT_TRUE(source.SetExInfo(info, true));
  CQNConfigurationContainer owner;
  // An owner is set on the source so that the null owner of the copy below proves something.
  ASSERT_TRUE(source.SetOwner(&owner));

  std::unique_ptr<IQNObject> clone(source.Clone());
  auto* copy = dynamic_cast<CQNAttribute*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetOwner(-1), nullptr);
  EXPECT_EQ(copy->GetValueText("RAW", nullptr, nullptr), "7");
  EXPECT_EQ(copy->GetFlagWord(), 2);
  // The condition is the exception to the deep copy: both attributes hold the same pointer.
  EXPECT_EQ(copy->GetCondition(), g_attributeTestCondition);
  ASSERT_NE(copy->GetRange(), nullptr);
  EXPECT_NE(copy->GetRange(), source.GetRange());
  // The copied range names the copy as its owner. If it still named the source, the copy would not
  // delete it, and the link would dangle once the source is gone.
  EXPECT_EQ(copy->GetRange()->GetOwner(-1), static_cast<IQNObject*>(copy));
  EXPECT_EQ(copy->GetValueText("RANGE.1", nullptr, nullptr), "8");
  ASSERT_NE(copy->GetExInfo(), nullptr);
  EXPECT_NE(copy->GetExInfo(), info);
  EXPECT_EQ(copy->GetExInfo()->GetOwner(-1), static_cast<IQNObject*>(copy));
  EXPECT_EQ(copy->GetValueText("EXINFO.RAW", nullptr, nullptr), "note");

  // Assignment replaces what the target owned.
  CQNAttribute target;
  // Gives the target something to lose, so that the counter shows the old range is deleted and not
  // leaked.
  ASSERT_NE(target.SetRange(new CAttributeTestRange(&targetRangeDestroyed), false, true), nullptr);
  target = source;
  EXPECT_EQ(targetRangeDestroyed, 1);
  EXPECT_EQ(target.GetValueText("RANGE.0", nullptr, nullptr), "7");
  // Assignment leaves the owner out as well: the target does not join the container the source
  // belongs to.
  EXPECT_EQ(target.GetOwner(-1), nullptr);
}

// An object value the attribute owns goes with it: replaced, cleared or destroyed, the attribute
// deletes it, and a copy owns a copy of it. An object something else owns is only shared.
TEST(CQNAttributeTest, AnOwnedObjectValueGoesWithTheAttribute) {
  int firstDestroyed = 0;
  int secondDestroyed = 0;
  int thirdDestroyed = 0;
  int foreignDestroyed = 0;
  CAttributeTestObject otherOwner(kAttributeTestNoClass, CVariant(), nullptr);
  auto* foreign = new CAttributeTestObject(kAttributeTestNoClass, CVariant(5), &foreignDestroyed);
  ASSERT_TRUE(foreign->SetOwner(&otherOwner));
  {
    CQNAttribute attribute;
    auto* first = new CAttributeTestObject(kAttributeTestNoClass, CVariant(1), &firstDestroyed);
    // Storing the object does not make the attribute its owner yet; the SetOwner call that follows
    // does, and from then on the attribute must delete it.
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(static_cast<IQNObject*>(first)), nullptr));
    ASSERT_TRUE(first->SetOwner(&attribute));
    // Given again, the value keeps its object.
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(static_cast<IQNObject*>(first)), nullptr));
    EXPECT_EQ(firstDestroyed, 0);
    // Replacing first deletes it, since its owner is this attribute. The new object belongs to
    // otherOwner and is only pointed to.
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(static_cast<IQNObject*>(foreign)), nullptr));
    EXPECT_EQ(firstDestroyed, 1);
    // A plain number replaces the pointer, and the object behind it stays alive because its owner
    // is another object.
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(3), nullptr));
    EXPECT_EQ(foreignDestroyed, 0);

    // A copy needs a class the factory knows (the leak check of the test program sees a copy or
    // an original that nobody deletes).
    auto* second = new CQNIntervall();
    ASSERT_TRUE(second->SetValue("UBOUND", CVariant(2), nullptr));
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(static_cast<IQNObject*>(second)), nullptr));
    ASSERT_TRUE(second->SetOwner(&attribute));
    CQNAttribute copy(attribute);
    IQNObject* copied = copy.GetKeyValue(nullptr).GetObject();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, static_cast<IQNObject*>(second));
    // The copied object is tied to the copied attribute, so each of the two attributes deletes its
    // own.
    EXPECT_EQ(copied->GetOwner(-1), static_cast<IQNObject*>(&copy));
    EXPECT_EQ(copied->GetValueText("UBOUND", nullptr, nullptr), "2");
    // An object of a class the factory cannot copy leaves the copy without it, as logged.
    auto* uncopiable = new CAttributeTestObject(kAttributeTestNoClass, CVariant(6), &secondDestroyed);
    CQNAttribute other;
    ASSERT_TRUE(other.SetValue("RAW", CVariant(static_cast<IQNObject*>(uncopiable)), nullptr));
    ASSERT_TRUE(uncopiable->SetOwner(&other));
    // The temporary copy dies at the end of this statement. It must not take the object with it,
    // which still belongs to other.
    EXPECT_EQ(CQNAttribute(other).GetKeyValue(nullptr).GetObject(), nullptr);

    // Assigning over an owned object deletes it; the shape copy drops it too.
    CQNAttribute target;
    auto* third = new CAttributeTestObject(kAttributeTestNoClass, CVariant(4), &thirdDestroyed);
    ASSERT_TRUE(target.SetValue("RAW", CVariant(static_cast<IQNObject*>(third)), nullptr));
    ASSERT_TRUE(third->SetOwner(&target));
    // The attribute holds the interval at this point, so the target loses its old object and
    // receives its own copy of the interval.
    target = attribute;
    EXPECT_EQ(thirdDestroyed, 1);
    ASSERT_NE(target.GetKeyValue(nullptr).GetObject(), nullptr);
    target.CopyShapeFrom(attribute);
    EXPECT_EQ(target.GetKeyValue(nullptr).GetObject(), nullptr);
  }
  // Exactly one: other deleted the object when the block ended, and the short-lived copy did not
  // delete it a second time.
  EXPECT_EQ(secondDestroyed, 1);
  EXPECT_EQ(foreignDestroyed, 0);
  delete foreign;
}

TEST(CQNAttributeTest, ShapeCopiesTypeOperatorAndFlagsButNoValue) {
  CAttributeTestObject translator(kObjTypeOpTranslator, CVariant("T"), nullptr);
  CQNAttribute source;
  ASSERT_TRUE(source.SetValue("RAW", CVariant(3.5), nullptr));
  ASSERT_TRUE(source.SetValue("FLAGS", CVariant(3), nullptr));
  // Selected is a state of the value, so it must not reach the shaped attribute, unlike the flag
  // word set above.
  ASSERT_TRUE(source.SetFlags(CVariant::kFlagSelected, true));
  ASSERT_TRUE(source.SetOperator(&translator));
  CQNAttribute shaped;
  shaped.CopyShapeFrom(source);
  CVariant raw;
  ASSERT_TRUE(shaped.GetValue("RAW", raw, nullptr));
  EXPECT_EQ(raw.GetTagWord(), 0x4000000Bu);  // DOUBLE with the numeric flag only
  // The type is taken over without the 3.5, and a value that is not present prints as empty.
  EXPECT_EQ(raw.ToString(-1), "");
  EXPECT_EQ(shaped.GetFlagWord(), 3);
  // The operator is passed on as the same pointer, without a copy.
  EXPECT_EQ(shaped.GetOperator(), static_cast<IQNObject*>(&translator));
}

TEST(CQNAttributeTest, OperatorIsSharedAndAnswersUnknownNames) {
  CAttributeTestObject translator(kObjTypeOpTranslator, CVariant("PROFILE_A"), nullptr);
  CAttributeTestObject notAnOperator(kAttributeTestNoClass, CVariant(), nullptr);
  {
    CQNAttribute attribute;
    ASSERT_TRUE(attribute.SetValue("RAW", CVariant(1), nullptr));
    ASSERT_TRUE(attribute.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&translator)), nullptr));
    EXPECT_EQ(attribute.GetOperator(), static_cast<IQNObject*>(&translator));
    // Shared: the attribute is not its owner.
    EXPECT_EQ(translator.GetOwner(-1), nullptr);
    // "PROFILEID" is answered from the operator's "ID"; without an operator the attribute does not
    // answer this name.
    EXPECT_EQ(attribute.GetValueText("PROFILEID", nullptr, nullptr), "PROFILE_A");
    EXPECT_EQ(attribute.GetValueText("OPERATOR.ID", nullptr, nullptr), "PROFILE_A");
    // The attribute does not know this name and passes it on to the operator.
    EXPECT_EQ(attribute.GetValueText("XYZ", nullptr, nullptr), "PROFILE_A");
    // The operator answers "RAW" too, with PROFILE_A. The "1" shows that the attribute's own names
    // are looked up first.
    EXPECT_EQ(attribute.GetValueText("RAW", nullptr, nullptr), "1");
    // Reading through the operator needs its transforms, which an operator held this way does
    // not offer yet: the request fails rather than answering the untransformed value.
    CVariant value;
    EXPECT_FALSE(attribute.GetValue("VALUE", value, nullptr));
    EXPECT_FALSE(attribute.GetValue("TRANS", value, nullptr));

    // An object of an unsuitable type is accepted by the call but leaves the attribute without an
    // operator, so the result alone does not show that one is set.
    ASSERT_TRUE(attribute.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&notAnOperator)), nullptr));
    EXPECT_EQ(attribute.GetOperator(), nullptr);
    EXPECT_EQ(notAnOperator.GetOwner(-1), nullptr);
  }
  // The attribute never deletes its operator: it is still usable here.
  EXPECT_EQ(translator.GetValueText("ID", nullptr, nullptr), "PROFILE_A");
}

namespace {

// The smallest object built on the pre-attribute.
class CAttributeTestPreAttribute : public CQNPreAttribute {
public:
  CAttributeTestPreAttribute() = default;
  CAttributeTestPreAttribute(const CAttributeTestPreAttribute& other) = default;
  IQNObject* Clone() const override { return new CAttributeTestPreAttribute(*this); }
  int GetTypeId() const override { return kObjTypeTechvector3D; }
  // There is no value at this level, so the key is an empty variant.
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  // Writes the inherited member directly, which avoids installing a format server just to give the
  // object a format.
  void SetFormat(IFormat* format) { m_format = format; }
};

}  // namespace

// A shared operator outlives every attribute that held it: the first one to take it must leave
// no owner link behind that the operator's owner chain would follow into a freed attribute.
TEST(CQNAttributeTest, SharedOperatorKeepsNoOwnerLinkToAnAttribute) {
  CAttributeTestObject shared(kObjTypeOpTranslator, CVariant("PROFILE_A"), nullptr);
  CQNConfigurationContainer configuration;
  CAttributeTestObject owned(kObjTypeOpTechvalue, CVariant("PROFILE_B"), nullptr);
  ASSERT_TRUE(owned.SetOwner(&configuration));
  // Both classes accept an operator through their own code, so each has to go through the same
  // steps.
  for (const bool preAttribute : {false, true}) {
    SCOPED_TRACE(preAttribute ? "pre-attribute" : "attribute");
    // Held through the base class so that either kind can be destroyed in the middle of the pass.
    std::unique_ptr<IQNObject> first;
    if (preAttribute) {
      first = std::make_unique<CAttributeTestPreAttribute>();
    } else {
      first = std::make_unique<CQNAttribute>();
    }
    ASSERT_TRUE(first->SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&shared)), nullptr));
    EXPECT_EQ(first->GetValueText("OPERATOR.ID", nullptr, nullptr), "PROFILE_A");
    // An operator with an owner of its own keeps it.
    CQNAttribute other;
    ASSERT_TRUE(other.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&owned)), nullptr));
    EXPECT_EQ(owned.GetOwner(-1), static_cast<IQNObject*>(&configuration));
    // The first holder has to be gone before the second takes the operator. An owner link left on
    // the operator would point to freed memory from here on.
    first.reset();

    CQNAttribute second;
    ASSERT_TRUE(second.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&shared)), nullptr));
    EXPECT_EQ(second.GetValueText("OPERATOR.ID", nullptr, nullptr), "PROFILE_A");
    EXPECT_EQ(shared.GetOwner(-1), nullptr);
    // Walks the owner chain, which must not reach the attribute destroyed above.
    EXPECT_EQ(shared.GetOwnerConfiguration(), nullptr);
  }
}

TEST(CQNPreAttributeTest, RangeOperatorAndFormatWithoutAValue) {
  int rangeDestroyed = 0;
  // Declared before the block because the object below only points to it and does not own it.
  CFormatString twoDecimals("%.2f");
  CAttributeTestObject techOperator(kObjTypeOpTechvalue, CVariant(1.5), nullptr);
  {
    CAttributeTestPreAttribute object;
    object.SetFormat(&twoDecimals);
    CVariant value;
    ASSERT_TRUE(object.GetValue("TYPE", value, nullptr));
    EXPECT_EQ(value.ToInt(), 63);
    // The pre-attribute has no value of its own, so "RAW" can be neither read nor written.
    EXPECT_FALSE(object.GetValue("RAW", value, nullptr));
    EXPECT_FALSE(object.SetValue("RAW", CVariant(1), nullptr));

    auto* range = new CAttributeTestRange(&rangeDestroyed);
    ASSERT_GE(range->Add(CVariant(2.0)), 0);
    ASSERT_NE(object.SetRange(range, false, true), nullptr);
    // The standard formatter leads to the object's own %.2f for range elements as well, giving
    // "2.00", while no formatter gives the plain "2".
    EXPECT_EQ(object.GetValueText("RANGE.0", &CFormatStd::Instance(), nullptr), "2.00");
    EXPECT_EQ(object.GetValueText("RANGE.0", nullptr, nullptr), "2");
    // With a position the text goes to the element, which turns from 2 into 3. Without one it
    // would have to replace the whole range, and that is refused.
    EXPECT_TRUE(object.SetValueText("RANGE.0", "3", nullptr));
    EXPECT_FALSE(object.SetValueText("RANGE", "3", nullptr));

    ASSERT_TRUE(object.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&techOperator)), nullptr));
    EXPECT_EQ(object.GetValueText("PROFILEID", nullptr, nullptr), "1.5");
    // The operator ignores formatters when asked for text and would answer "1.5". The "1.50" shows
    // that the object fetches the value and formats it itself.
    EXPECT_EQ(object.GetValueText("XYZ", &CFormatStd::Instance(), nullptr), "1.50");
    EXPECT_EQ(object.GetValueText("", nullptr, nullptr), "");

    // A copy holds its own range.
    CAttributeTestPreAttribute copy(object);
    ASSERT_NE(copy.GetRange(), nullptr);
    EXPECT_NE(copy.GetRange(), object.GetRange());
    // The copy was made after the element was set to 3, so it carries the new value in a range of
    // its own.
    EXPECT_EQ(copy.GetValueText("RANGE.0", nullptr, nullptr), "3");

    // A null object clears the range, and the object deletes the old one because it owned it.
    ASSERT_TRUE(object.SetValue("RANGE", CVariant(static_cast<IQNObject*>(nullptr)), nullptr));
    EXPECT_EQ(rangeDestroyed, 1);
    EXPECT_EQ(object.GetRange(), nullptr);
  }
  // Still 1 after both objects are gone: the original range was deleted once, and the range of the
  // copy does not count in this counter.
  EXPECT_EQ(rangeDestroyed, 1);
}
