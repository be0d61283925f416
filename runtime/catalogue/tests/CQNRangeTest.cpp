// CQNRangeTest.cpp - ranges, their list text, intervals with and without step, sets and iterators.
#include "catalogue/objects/CQNRange.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// An object of a type id without factory row that answers "RAW" with its key and counts its
// destructions.
class CRangeTestObject : public IQNObject {
public:
  // The key is copied into the object; the counter is only referred to, may be null and must
  // otherwise outlive the object.
  CRangeTestObject(const CVariant& key, int* destroyed) : m_key(key), m_destroyed(destroyed) {}
  ~CRangeTestObject() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  // Clones stay uncounted, so the ownership tests see the destruction of the original alone.
  IQNObject* Clone() const override { return new CRangeTestObject(m_key, nullptr); }
  int GetTypeId() const override { return 65; }
  CLunexString GetValueText(const CLunexString& name, IFormat*, IQNContext*) override {
    return name == "RAW" ? m_key.ToString(-1) : CLunexString();
  }
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext*) override {
    // Any name but "RAW" fails and leaves the value untouched, which the iterator test uses with
    // "NOFIELD".
    if (name != "RAW") return false;
    value = m_key;
    return true;
  }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return m_key; }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }

private:
  CVariant m_key;
  int* m_destroyed;
};

// A range of plain INT elements.
std::unique_ptr<CQNRange> RangeTestIntRange(std::initializer_list<int> values) {
  auto range = std::make_unique<CQNRange>();
  // Add answers a negative number on failure. EXPECT is used because the ASSERT macros return
  // without a value and so do not compile in a function that returns one.
  for (int value : values) EXPECT_GE(range->Add(CVariant(value)), 0);
  return range;
}

// Null means that the element at this position is not an interval; the list text test relies on
// this for plain elements.
CQNIntervall* RangeTestIntervalAt(CQNRange& range, int position) { return range.GetIntervalAt(position); }

}  // namespace

TEST(CQNRangeTest, AnswersPositionsSizeAndBounds) {
  // With two elements "0" and "1" are the valid positions and "2" is the first one past the end.
  // "01" and "-1" are not read as positions at all, so a number has one accepted spelling.
  auto range = RangeTestIntRange({10, 20});
  struct Row {
    const char* name;
    bool found;
    int type;
    double number;
  };
  const Row rows[] = {
      {"0", true, CVariant::kTypeInt, 10},
      {"1", true, CVariant::kTypeInt, 20},
      {"01", false, 0, 0},
      {"2", false, 0, 0},
      {"-1", false, 0, 0},
      {"SIZE", true, CVariant::kTypeUInt, 2},
      {"TYPE", true, CVariant::kTypeInt, 55},
      {"MIN", true, CVariant::kTypeInt, 10},
      {"MAX", true, CVariant::kTypeInt, 20},
      {"MIN_INCL", true, CVariant::kTypeBool, 1},
      {"MAX_INCL", true, CVariant::kTypeBool, 1},
      {"1.CHECKED", true, CVariant::kTypeBool, 0},
      {"SIZE.X", false, 0, 0},
      {"OWNER", false, 0, 0},
      {"UNKNOWN", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CVariant value;
    // The answer is compared before the value is looked at, because the value says nothing when
    // the name was not found.
    ASSERT_EQ(range->GetValue(row.name, value, nullptr), row.found);
    if (!row.found) continue;
    EXPECT_EQ(value.GetType(), row.type);
    EXPECT_EQ(value.ToDouble(), row.number);
  }
  CVariant self;
  // The empty name answers the range itself, by address.
  ASSERT_TRUE(range->GetValue("", self, nullptr));
  EXPECT_EQ(self.GetObject(), static_cast<IQNObject*>(range.get()));
}

TEST(CQNRangeTest, SizeOnlyGrows) {
  auto range = RangeTestIntRange({10, 20});
  // A size below the current one is refused and leaves the elements alone; shrinking would have
  // cut off 20.
  EXPECT_FALSE(range->SetValue("SIZE", CVariant(1), nullptr));
  EXPECT_EQ(range->GetSize(), 2);
  EXPECT_TRUE(range->SetValue("SIZE", CVariant(4), nullptr));
  ASSERT_EQ(range->GetSize(), 4);
  // Growing from 2 to 4 keeps the old elements in place and appends untyped ones at positions 2
  // and 3.
  EXPECT_EQ(range->GetElement(1)->ToInt(), 20);
  EXPECT_EQ(range->GetElement(3)->GetType(), CVariant::kTypeNone);
  CVariant empty;
  EXPECT_FALSE(range->GetValue("3", empty, nullptr));  // an untyped element has tag word 0
  EXPECT_TRUE(range->SetValueText("SIZE", "5", nullptr));
  EXPECT_EQ(range->GetSize(), 5);
  // A size from data is bounded instead of allocating gigabytes.
  EXPECT_FALSE(range->SetValue("SIZE", CVariant(2000000000), nullptr));
  // The refused size has changed nothing: the range still has the 5 elements from the step before.
  EXPECT_EQ(range->GetSize(), 5);
}

TEST(CQNRangeTest, PositionsAreReplacedAndParsedInTheirType) {
  auto range = RangeTestIntRange({10, 20});
  // A text is read in the type the element already has, so "25" becomes the INT 25 and not a
  // STRING.
  EXPECT_TRUE(range->SetValueText("1", "25", nullptr));
  EXPECT_EQ(range->GetElement(1)->GetType(), CVariant::kTypeInt);
  EXPECT_EQ(range->GetElement(1)->ToInt(), 25);
  // A word is no INT: the strict parse keeps it as a STRING that prints empty.
  EXPECT_FALSE(range->SetValueText("0", "abc", nullptr));
  // A false answer does not mean that nothing happened: the element was the INT 10 and is now a
  // STRING.
  EXPECT_EQ(range->GetElement(0)->GetType(), CVariant::kTypeString);
  EXPECT_EQ(range->GetValueText("0", nullptr, nullptr), "");
  // SetValue, unlike the text form, takes the new value together with its type.
  EXPECT_TRUE(range->SetValue("0", CVariant(2.5), nullptr));
  EXPECT_EQ(range->GetValueText("0", nullptr, nullptr), "2.5");
  // Writing past the end does not grow the range; that is done through "SIZE" or Add.
  EXPECT_FALSE(range->SetValue("7", CVariant(1), nullptr));
}

TEST(CQNRangeTest, PathBelowAPlainElementMakesAContainer) {
  auto range = RangeTestIntRange({10});
  // The INT 10 has no place for a field, so the element is replaced by a container that holds
  // WIDTH and belongs to the range.
  ASSERT_TRUE(range->SetValue("0.WIDTH", CVariant(5), nullptr));
  IQNObject* container = range->GetElement(0)->GetObject();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetTypeId(), kObjTypeContainer);
  EXPECT_EQ(container->GetOwner(-1), static_cast<IQNObject*>(range.get()));
  EXPECT_EQ(range->GetValueText("0.WIDTH", nullptr, nullptr), "5");
  // The second write finds the container already there, and the text ends up in the same field.
  ASSERT_TRUE(range->SetValueText("0.WIDTH", "6", nullptr));
  EXPECT_EQ(range->GetValueText("0.WIDTH", nullptr, nullptr), "6");
}

TEST(CQNRangeTest, ValueTextOfTheRangeItselfAndOfTheIteratorIsEmpty) {
  auto range = RangeTestIntRange({10});
  // The empty name is the range itself; printing it must not ask the range for its text again.
  EXPECT_EQ(range->GetValueText("", nullptr, nullptr), "");
  // The result must be the same with a format as with none, since a format would print the object
  // it is given.
  EXPECT_EQ(range->GetValueText("", &CFormatStd::Instance(), nullptr), "");
  EXPECT_EQ(range->GetValueText("ITERATOR", nullptr, nullptr), "");
  EXPECT_EQ(range->GetValueText("SIZE", nullptr, nullptr), "1");
  CFormatString twoDecimals("%.2f");
  // The format reaches the element: the INT 10 is printed with two decimals.
  EXPECT_EQ(range->GetValueText("0", &twoDecimals, nullptr), "10.00");
}

TEST(CQNRangeTest, ListTextWithoutOwner) {
  struct Row {
    const char* text;
    int elements;
    int intervalAt;  // -1: no interval
    double lower;
    double upper;
  };
  const Row rows[] = {
      {"1,2,[5,9]", 3, 2, 5, 9}, {"[1,2,3]", 1, 0, 1, 2}, {"[[1,2]],7", 2, 0, 1, 2},
      {"a,b", 2, -1, 0, 0},      {"", 0, -1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The range starts with four elements, more than any row yields, so the size check proves that
    // a list text replaces the old content. The empty text leaves 0 elements.
    auto range = RangeTestIntRange({99, 98, 97, 96});
    ASSERT_TRUE(range->SetValueText("", row.text, nullptr));
    ASSERT_EQ(range->GetSize(), row.elements);
    for (int position = 0; position < range->GetSize(); ++position) {
      CQNIntervall* interval = RangeTestIntervalAt(*range, position);
      // The rows show how brackets are read: "[1,2,3]" is one interval from 1 to 2 and its third
      // number is dropped, while "[[1,2]],7" gives the interval 1 to 2 at position 0 and 7 at
      // position 1.
      if (position != row.intervalAt) {
        // Without an owner an element is a STRING without the present flag: it keeps its text but
        // prints as an empty text.
        EXPECT_EQ(interval, nullptr);
        EXPECT_EQ(range->GetElement(position)->GetTagWord(), static_cast<uint32_t>(CVariant::kTypeString));
        EXPECT_FALSE(range->GetElement(position)->GetText().IsEmpty());
        continue;
      }
      ASSERT_NE(interval, nullptr);
      EXPECT_EQ(interval->GetOwner(-1), static_cast<IQNObject*>(range.get()));
      EXPECT_TRUE(interval->IsLowerIncluded());
      EXPECT_TRUE(interval->IsUpperIncluded());
      // Without an owner to supply a kind the bounds are plain DOUBLE values; with an attribute as
      // owner they become attributes, as the next test shows.
      EXPECT_EQ(interval->GetLowerBound().GetType(), CVariant::kTypeDouble);
      EXPECT_EQ(interval->GetLowerBound().ToDouble(), row.lower);
      EXPECT_EQ(interval->GetUpperBound().ToDouble(), row.upper);
    }
  }
}

TEST(CQNRangeTest, ListTextOfAnIntAttributeMakesAttributesOfItsKind) {
  CQNAttribute owner;
  // The INT value gives the owner its type, and the type of the owner decides how the elements of
  // the list text are parsed.
  ASSERT_TRUE(owner.SetValue("RAW", CVariant(0), nullptr));
  ASSERT_TRUE(owner.SetValue("FLAGS", CVariant(CQNAttribute::kFlagMultiValued), nullptr));
  CQNRange* range = new CQNRange();
  // The range must be attached before the list text is set, because the elements take their kind
  // from the owner at that moment. The attribute then holds the range.
  ASSERT_NE(owner.SetRange(range, false, true), nullptr);
  ASSERT_TRUE(range->SetValueText("", "1,2,[5,9]", nullptr));
  ASSERT_EQ(range->GetSize(), 3);
  for (int position = 0; position < 2; ++position) {
    SCOPED_TRACE(position);
    auto* element = dynamic_cast<CQNAttribute*>(range->GetElement(position)->GetObject());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetOwner(-1), static_cast<IQNObject*>(range));
    // The flags come from the owner too, not just the type.
    EXPECT_EQ(element->GetFlagWord(), CQNAttribute::kFlagMultiValued);
    CVariant raw;
    ASSERT_TRUE(element->GetValue("RAW", raw, nullptr));
    EXPECT_EQ(raw.GetType(), CVariant::kTypeInt);
    EXPECT_EQ(raw.ToInt(), position + 1);
  }
  CQNIntervall* interval = RangeTestIntervalAt(*range, 2);
  ASSERT_NE(interval, nullptr);
  // The bounds are attributes in their own right, wrapped in object values, so they need a cast
  // before they can be inspected.
  auto* lower = dynamic_cast<CQNAttribute*>(interval->GetLowerBound().GetObject());
  auto* upper = dynamic_cast<CQNAttribute*>(interval->GetUpperBound().GetObject());
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  // The interval destroys its bounds, so they point back to it.
  EXPECT_EQ(lower->GetOwner(-1), static_cast<IQNObject*>(interval));
  EXPECT_EQ(lower->GetKeyValue(nullptr).ToInt(), 5);
  EXPECT_EQ(upper->GetKeyValue(nullptr).ToInt(), 9);
  // Object bounds compare by their values: 7 lies in [5,9], 10 does not.
  EXPECT_TRUE(interval->Contains(CVariant(7)));
  EXPECT_FALSE(interval->Contains(CVariant(10)));
  // Attributes are found by their values: 2 is the element at position 1, and 9 is the included
  // upper bound of the interval at position 2. 3 is neither an element nor inside [5,9], which
  // gives -1.
  EXPECT_EQ(range->IndexOf(CVariant(2)), 1);
  EXPECT_EQ(range->IndexOf(CVariant(9)), 2);
  EXPECT_EQ(range->IndexOf(CVariant(3)), -1);
  EXPECT_EQ(range->Find("2"), 1);
  EXPECT_EQ(range->GetValueText("1.RAW", nullptr, nullptr), "2");
  CVariant maxValue;
  // The path is resolved in two steps: MAX leads to the upper bound of the interval, an attribute,
  // and RAW is then read from it.
  ASSERT_TRUE(range->GetValue("MAX.RAW", maxValue, nullptr));
  EXPECT_EQ(maxValue.ToInt(), 9);
}

TEST(CQNRangeTest, FindReadsTheTextInTheTypeOfTheFirstElement) {
  auto range = RangeTestIntRange({0, 2, 10});
  struct Row {
    const char* text;
    int position;
  };
  // A word must not match the element 0, and "10" is found as a number, not as text.
  const Row rows[] = {{"2", 1}, {"10", 2}, {"0", 0}, {"abc", 3}, {"3", 3}};
  // A text that is not found answers the size of the range: "abc" and "3" give 3 for three
  // elements. IndexOf answers -1 instead, so the two results must not be tested the same way.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(range->Find(row.text), row.position);
  }
  CQNRange empty;
  // In an empty range 0 means not found, because 0 is its size. A caller has to compare the result
  // with GetSize().
  EXPECT_EQ(empty.Find("1"), 0);
}

TEST(CQNRangeTest, CheckedSelectsThroughTheOwner) {
  CQNAttribute owner;
  ASSERT_TRUE(owner.SetValue("RAW", CVariant(0), nullptr));
  // release() gives the range up to the attribute; a smart pointer kept here would delete it a
  // second time.
  CQNRange* range = RangeTestIntRange({1, 2, 3}).release();
  ASSERT_NE(owner.SetRange(range, false, true), nullptr);

  // Checking a position does two things: it marks the element as selected, and it makes the owner
  // take the value of the element, here 2.
  EXPECT_TRUE(range->SetValue("1.CHECKED", CVariant(true), nullptr));
  EXPECT_TRUE(range->GetElement(1)->TestStateFlags(CVariant::kFlagSelected));
  EXPECT_EQ(owner.GetValueText("RAW", nullptr, nullptr), "2");
  CVariant checked;
  ASSERT_TRUE(range->GetValue("1.CHECKED", checked, nullptr));
  EXPECT_TRUE(checked.ToBool());
  // One selected element out of three is enough for the range to answer true; no element is
  // hidden, so the second flag answers false.
  EXPECT_TRUE(range->TestFlags(CVariant::kFlagSelected));
  EXPECT_FALSE(range->TestFlags(CVariant::kFlagHidden));

  // Unchecking lets the owner select nothing.
  EXPECT_TRUE(range->SetValueText("1.CHECKED", "False", nullptr));
  EXPECT_FALSE(range->GetElement(1)->TestStateFlags(CVariant::kFlagSelected));
  EXPECT_EQ(owner.GetValueText("RAW", nullptr, nullptr), "");
  // The earlier "False" and this "TRUE" show that the spelling of the truth values is not tied to
  // one case.
  EXPECT_TRUE(range->SetValueText("2.CHECKED", "TRUE", nullptr));
  EXPECT_EQ(owner.GetValueText("RAW", nullptr, nullptr), "3");
}

TEST(CQNRangeTest, ObjectElementsBelongToTheRangeOnlyWhenTheyPointBackToIt) {
  int freeDestroyed = 0;
  int foreignDestroyed = 0;
  int replacedDestroyed = 0;
  // Declared outside the block so that it is still alive when the foreign object is checked after
  // the range is gone.
  CRangeTestObject foreignOwner(CVariant(0), nullptr);
  auto* foreign = new CRangeTestObject(CVariant(2), &foreignDestroyed);
  ASSERT_TRUE(foreign->SetOwner(&foreignOwner));
  {
    auto range = RangeTestIntRange({0, 0, 0});
    auto* adopted = new CRangeTestObject(CVariant(1), &freeDestroyed);
    // An object without an owner is adopted: the range enters itself as owner and will destroy the
    // object.
    ASSERT_TRUE(range->SetValue("0", CVariant(adopted), nullptr));
    EXPECT_EQ(adopted->GetOwner(-1), static_cast<IQNObject*>(range.get()));
    // An object that already has an owner keeps it, and the range merely refers to it.
    ASSERT_TRUE(range->SetValue("1", CVariant(foreign), nullptr));
    EXPECT_EQ(foreign->GetOwner(-1), static_cast<IQNObject*>(&foreignOwner));
    // Setting the element to the object it already holds keeps the object.
    ASSERT_TRUE(range->SetValue("0", CVariant(adopted), nullptr));
    // Releasing the old content before noticing that it is the same object would destroy it here,
    // and the count would be 1.
    EXPECT_EQ(freeDestroyed, 0);

    ASSERT_TRUE(
        range->SetValue("2", CVariant(new CRangeTestObject(CVariant(3), &replacedDestroyed)), nullptr));
    // The element held an adopted object, so writing a text destroys that object and leaves a
    // plain value in its place.
    ASSERT_TRUE(range->SetValueText("2", "plain", nullptr));
    EXPECT_EQ(replacedDestroyed, 1);
    EXPECT_EQ(range->GetElement(2)->ToString(-1), "plain");

    // The range cannot hold itself: the two would destroy each other.
    EXPECT_FALSE(range->SetValue("1", CVariant(static_cast<IQNObject*>(range.get())), nullptr));
    // The refused write leaves the old element untouched.
    EXPECT_EQ(range->GetElement(1)->GetObject(), foreign);
  }
  // Exactly 1, although the object was set at position 0 twice: it is destroyed once, together
  // with the range.
  EXPECT_EQ(freeDestroyed, 1);
  EXPECT_EQ(foreignDestroyed, 0);
  // The range left the foreign object alone, so the test has to delete it.
  delete foreign;
}

TEST(CQNRangeTest, ContainsAndIndexOfLookIntoSetsAndObjects) {
  CQNRange range;
  ASSERT_GE(range.Add(CVariant(1)), 0);
  ASSERT_GE(range.Add(CVariant(new CRangeTestObject(CVariant("x"), nullptr))), 0);
  // The interval is [10,20), which decides the rows below: 10 and 19.5 are found at position 2, 20
  // is not.
  ASSERT_GE(range.Add(CVariant(new CQNIntervall(CVariant(10.0), CVariant(20.0), true, false))), 0);
  struct Row {
    CVariant value;
    int position;
  };
  // Numbers compare across types, so 1.0 finds the INT 1 at position 0 and the INT 10 lies in an
  // interval with DOUBLE bounds. "x" is found through the value of the object at position 1.
  const Row rows[] = {{CVariant(1), 0},    {CVariant(1.0), 0}, {CVariant("x"), 1}, {CVariant(10), 2},
                      {CVariant(19.5), 2}, {CVariant(20), -1}, {CVariant(5), -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value.ToString(-1).c_str());
    EXPECT_EQ(range.IndexOf(row.value), row.position);
    EXPECT_EQ(range.Contains(row.value), row.position >= 0);
  }
  EXPECT_FALSE(range.IsEmpty());
  CQNRange untyped;
  ASSERT_TRUE(untyped.SetSize(3));
  // Emptiness is about values, not size: three untyped elements still count as an empty range.
  EXPECT_TRUE(untyped.IsEmpty());
}

TEST(CQNRangeTest, SetIntervalMakesOneIntervalAndKeepsIt) {
  auto range = RangeTestIntRange({1, 2, 3});
  bool included = true;
  CVariant bound(7);
  // GetMin refuses a range of plain elements, although the name "MIN" is answered for one. It also
  // clears its output: the 7 put in before is gone.
  EXPECT_FALSE(range->GetMin(included, bound));
  EXPECT_EQ(bound.GetType(), CVariant::kTypeNone);

  // The three plain elements are dropped and replaced by the single interval [0,10).
  ASSERT_TRUE(range->SetInterval(CVariant(0.0), CVariant(10.0), true, false));
  EXPECT_TRUE(range->IsIntervalSet());
  ASSERT_EQ(range->GetSize(), 1);
  CQNIntervall* interval = RangeTestIntervalAt(*range, 0);
  ASSERT_NE(interval, nullptr);
  ASSERT_TRUE(range->GetMin(included, bound));
  EXPECT_TRUE(included);
  EXPECT_EQ(bound.ToDouble(), 0.0);
  ASSERT_TRUE(range->GetMax(included, bound));
  EXPECT_FALSE(included);
  EXPECT_EQ(bound.ToDouble(), 10.0);
  CVariant minIncluded;
  ASSERT_TRUE(range->GetValue("MAX_INCL", minIncluded, nullptr));
  EXPECT_FALSE(minIncluded.ToBool());
  EXPECT_EQ(range->GetValueText("MIN", &CFormatStd::Instance(), nullptr), "0");
  EXPECT_EQ(range->GetValueText("MAX", nullptr, nullptr), "10");

  // A range that is one interval keeps that interval and changes its bounds.
  ASSERT_TRUE(range->SetInterval(CVariant(-1.0), CVariant(1.0), false, true));
  ASSERT_EQ(range->GetSize(), 1);
  // The same address means that a pointer to the interval taken earlier stays valid after the
  // bounds have changed.
  EXPECT_EQ(RangeTestIntervalAt(*range, 0), interval);
  EXPECT_FALSE(interval->IsLowerIncluded());
  EXPECT_TRUE(interval->IsUpperIncluded());
  // The interval is now (-1,1]: 1 is included, -1 is not.
  EXPECT_TRUE(range->Contains(CVariant(1.0)));
  EXPECT_FALSE(range->Contains(CVariant(-1.0)));
}

TEST(CQNRangeTest, AppendAndInsertCopies) {
  auto range = RangeTestIntRange({1, 2});
  // The mark belongs to the element, not to its number, so the copy at the end must carry it as
  // well.
  range->GetElement(0)->SetSelected(true);
  EXPECT_TRUE(range->AppendCopy(0));
  ASSERT_EQ(range->GetSize(), 3);
  EXPECT_EQ(range->GetElement(2)->ToInt(), 1);
  EXPECT_TRUE(range->GetElement(2)->TestStateFlags(CVariant::kFlagSelected));
  // The copy goes right behind its original and the result is the position of the copy: 1,2,1
  // becomes 1,2,2,1 and the answer is 2.
  EXPECT_EQ(range->InsertCopy(1), 2);
  ASSERT_EQ(range->GetSize(), 4);
  EXPECT_EQ(range->GetElement(2)->ToInt(), 2);
  // With four elements 3 is the last valid position, so 4 is refused.
  EXPECT_FALSE(range->AppendCopy(4));
  // For an invalid position the answer is 4, the size, which names no element. It is not negative,
  // so a test for a value below 0 would miss the failure.
  EXPECT_EQ(range->InsertCopy(-1), 4);
  EXPECT_EQ(range->GetSize(), 4);
}

TEST(CQNRangeTest, CopyIsDeepAndKeepsElementFlags) {
  CQNAttribute owner;
  CQNRange source;
  source.SetKeyText("SIZES");
  source.SetNumbers(3, 4);
  source.GetComparator().SetText("ASC");
  source.SetSetFlags(CQNSet::kSetFlag20, true);
  ASSERT_GE(source.Add(CVariant(5)), 0);
  ASSERT_GE(source.Add(CVariant(new CQNIntervall(CVariant(1.0), CVariant(2.0), true, true))), 0);
  source.GetElement(1)->SetHidden(true);
  // The source gets an owner just before it is copied, to show that the copy does not take it
  // over.
  ASSERT_TRUE(source.SetOwner(&owner));

  CQNRange copy(source);
  EXPECT_EQ(copy.GetOwner(-1), nullptr);
  // The copy answers itself here and does not refer back to the range it was made from.
  EXPECT_EQ(copy.GetSourceRange(), &copy);
  EXPECT_EQ(copy.GetKeyText(), "SIZES");
  EXPECT_EQ(copy.GetKeyValue(nullptr).ToString(-1), "SIZES");
  EXPECT_EQ(copy.GetComparator().GetText(), "ASC");
  EXPECT_TRUE(copy.HasFlag20());
  int first = 0;
  int second = 0;
  copy.GetNumbers(first, second);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 4);
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.GetElement(0)->ToInt(), 5);
  CQNIntervall* copiedInterval = RangeTestIntervalAt(copy, 1);
  ASSERT_NE(copiedInterval, nullptr);
  // The interval is a new object that belongs to the copy. If both ranges held the same one,
  // destroying the first would leave the other with a dead pointer.
  EXPECT_NE(copiedInterval, RangeTestIntervalAt(source, 1));
  EXPECT_EQ(copiedInterval->GetOwner(-1), static_cast<IQNObject*>(&copy));
  // Comparing the whole tag word covers the type and the hidden mark set above in one check.
  EXPECT_EQ(copy.GetElement(1)->GetTagWord(), source.GetElement(1)->GetTagWord());
  EXPECT_TRUE(copiedInterval->Contains(CVariant(2.0)));
}

TEST(CQNRangeTest, ValueListAndHasValue) {
  CQNRange range;
  ASSERT_GE(range.Add(CVariant(1.5)), 0);
  ASSERT_GE(range.Add(CVariant(new CRangeTestObject(CVariant(7), nullptr))), 0);
  // Grows the range by one untyped element, which has to appear in the list as an empty text.
  ASSERT_TRUE(range.SetSize(3));
  CLunexStringList list;
  // The list has one entry for each element, so positions in the list match those in the range. A
  // plain value answers "RAW" with itself, an object is asked for the field.
  ASSERT_TRUE(range.GetValueList("RAW", nullptr, list, nullptr));
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0], "1.5");
  EXPECT_EQ(list[1], "7");
  EXPECT_EQ(list[2], "");
  EXPECT_TRUE(range.HasValue("0"));
  EXPECT_FALSE(range.HasValue("1.RAW"));  // the test object reports no value of its own
  EXPECT_FALSE(range.HasValue("2"));
  EXPECT_FALSE(range.HasValue("3"));
  CQNRange empty;
  // The list still holds three entries from the call before. The failing call empties it, so no
  // old texts remain.
  EXPECT_FALSE(empty.GetValueList("RAW", nullptr, list, nullptr));
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(CQNRangeTest, IteratorWalksValuesObjectsButNoIntervalRange) {
  auto plain = RangeTestIntRange({4, 5});
  CVariant pointer;
  ASSERT_TRUE(plain->GetValue("ITERATOR", pointer, nullptr));
  ASSERT_EQ(pointer.GetType(), CVariant::kTypePointer);
  // The iterator arrives as a raw pointer inside a value and is owned by the caller, hence the
  // smart pointer.
  std::unique_ptr<IIterator> iterator(static_cast<IIterator*>(pointer.GetPointer()));
  CLunexString seen;
  // First and Next answer whether there is an element to read, so the loop also works for an empty
  // range, where First is false.
  for (bool more = iterator->First(); more; more = iterator->Next()) {
    CVariant value;
    ASSERT_TRUE(iterator->GetValue("", value));
    seen += value.ToString(-1) + ";";
  }
  EXPECT_EQ(seen, "4;5;");
  EXPECT_TRUE(iterator->IsEnd());
  EXPECT_FALSE(iterator->Next());
  // From behind the end one step back reaches the last element, 5, so running off the end does not
  // spoil the iterator.
  EXPECT_TRUE(iterator->Previous());
  EXPECT_EQ(iterator->GetValueText("", nullptr), "5");
  EXPECT_TRUE(iterator->Last());
  // Jumping to a position is refused even for the valid position 0, and writing through the
  // iterator is refused too.
  EXPECT_FALSE(iterator->GoTo(0));
  EXPECT_FALSE(iterator->SetValueText("", "9"));

  CQNRange objects;
  ASSERT_GE(objects.Add(CVariant(new CRangeTestObject(CVariant("a"), nullptr))), 0);
  ASSERT_GE(objects.Add(CVariant(new CRangeTestObject(CVariant("b"), nullptr))), 0);
  std::unique_ptr<IIterator> objectIterator(objects.CreateIterator());
  ASSERT_TRUE(objectIterator->First());
  // For object elements the name is passed on to the object at the current position.
  EXPECT_EQ(objectIterator->GetValueText("RAW", nullptr), "a");
  ASSERT_TRUE(objectIterator->Next());
  CVariant field;
  ASSERT_TRUE(objectIterator->GetValue("RAW", field));
  EXPECT_EQ(field.ToString(-1), "b");
  EXPECT_FALSE(objectIterator->GetValue("NOFIELD", field));

  CQNRange intervals;
  ASSERT_TRUE(intervals.SetInterval(CVariant(0.0), CVariant(1.0), true, true));
  std::unique_ptr<IIterator> intervalIterator(intervals.CreateIterator());
  // There is one element to stand on, so First succeeds, but the fields of the interval cannot be
  // read through the iterator.
  ASSERT_TRUE(intervalIterator->First());
  EXPECT_FALSE(intervalIterator->GetValue("LBOUND", field));
  EXPECT_EQ(intervalIterator->GetValueText("LBOUND", nullptr), "");

  CQNRange empty;
  std::unique_ptr<IIterator> emptyIterator(empty.CreateIterator());
  EXPECT_FALSE(emptyIterator->First());
  EXPECT_FALSE(emptyIterator->Last());
  EXPECT_FALSE(emptyIterator->Previous());
}

TEST(CQNIntervallTest, Membership) {
  struct Row {
    double lower;
    double upper;
    bool lowerIncluded;
    bool upperIncluded;
    double value;
    bool contained;
  };
  // The rows probe both ends: an included bound belongs to the interval and an excluded one does
  // not. With equal bounds 5..5 the value 5 is contained if both ends are included; one excluded
  // end is enough to shut it out.
  const Row rows[] = {
      {0, 10, true, false, 0, true},  {0, 10, true, false, 9.99, true}, {0, 10, true, false, 10, false},
      {0, 10, false, true, 0, false}, {0, 10, false, true, 10, true},   {0, 10, true, true, -0.01, false},
      {5, 5, true, true, 5, true},    {5, 5, true, false, 5, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lower << ".." << row.upper << " " << row.value);
    CQNIntervall interval(CVariant(row.lower), CVariant(row.upper), row.lowerIncluded, row.upperIncluded);
    EXPECT_EQ(interval.Contains(CVariant(row.value)), row.contained);
  }
}

TEST(CQNIntervallTest, Emptiness) {
  struct Row {
    CVariant lower;
    CVariant upper;
    bool lowerIncluded;
    bool upperIncluded;
    bool empty;
  };
  // An interval is empty if a bound is untyped, if the lower bound lies above the upper, or if
  // equal bounds are not both included. (0,10) is not empty although both ends are excluded.
  const Row rows[] = {
      {CVariant(), CVariant(), true, true, true},        {CVariant(1.0), CVariant(), true, true, true},
      {CVariant(5.0), CVariant(5.0), true, true, false}, {CVariant(5.0), CVariant(5.0), true, false, true},
      {CVariant(6.0), CVariant(5.0), true, true, true},  {CVariant(0.0), CVariant(10.0), false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lower.ToString(-1) << ".." << row.upper.ToString(-1));
    CQNIntervall interval(row.lower, row.upper, row.lowerIncluded, row.upperIncluded);
    EXPECT_EQ(interval.IsEmpty(), row.empty);
  }
  CQNIntervall untyped;
  EXPECT_TRUE(untyped.IsEmpty());
  // An interval without bounds is empty and still counts as an interval, so the two questions must
  // not stand in for each other.
  EXPECT_TRUE(untyped.IsIntervalSet());
  EXPECT_FALSE(untyped.Contains(CVariant(0)));
}

TEST(CQNIntervallTest, StepMembershipIncludingStepZero) {
  struct Row {
    CVariant step;
    double value;
    bool contained;
  };
  // Lower bound 0 (included), upper 10 (excluded, the step interval's default).
  const Row rows[] = {
      {CVariant(2.5), 7.5, true}, {CVariant(2.5), 8, false},    {CVariant(2.5), 0, true},
      {CVariant(2.5), 10, false}, {CVariant(2.5), -2.5, false}, {CVariant(3), 9, true},
      {CVariant(0.0), 3.3, true}, {CVariant(0.0), 0, true},     {CVariant(0.0), 11, false},
      {CVariant("x"), 3.3, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step.ToString(-1) << " value " << row.value);
    // A value must lie within the bounds and on the step grid: 7.5 is 3 * 2.5 and passes, 8 falls
    // between two steps, and 10 is 4 * 2.5 but hits the excluded upper bound. A step of 0 or one
    // that is no number switches the grid off, so 3.3 passes while 11 still fails on the bounds.
    CQNIntervallStep interval(CVariant(0.0), CVariant(10.0), row.step);
    EXPECT_EQ(interval.Contains(CVariant(row.value)), row.contained);
  }
}

TEST(CQNIntervallTest, StepEmptiness) {
  struct Row {
    double lower;
    double upper;
    CVariant step;
    bool empty;
  };
  // A step of 0 makes the interval empty here, although Contains accepts values for the same step.
  // A step of 11 does not fit into the width of 10, one of exactly 10 does. 5..5 is empty because
  // the upper bound is excluded by default.
  const Row rows[] = {
      {0, 10, CVariant(2.5), false}, {0, 10, CVariant(0.0), true},   {0, 10, CVariant(0), true},
      {0, 10, CVariant(11.0), true}, {0, 10, CVariant(10.0), false}, {5, 5, CVariant(1.0), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lower << ".." << row.upper << " step " << row.step.ToString(-1));
    CQNIntervallStep interval(CVariant(row.lower), CVariant(row.upper), row.step);
    EXPECT_EQ(interval.IsEmpty(), row.empty);
  }
  CQNIntervallStep fresh;
  EXPECT_TRUE(fresh.IsLowerIncluded());
  EXPECT_FALSE(fresh.IsUpperIncluded());
  // Unlike a plain interval without bounds, a fresh step interval does not count as a set
  // interval.
  EXPECT_FALSE(fresh.IsIntervalSet());
}

// TestSet answers true when the intervals lie apart, and also when they touch in a bound that both
// include. Touching with an excluded end gives false, as does an overlap. [0,5] and [5,9] give
// true, [0,5] and (5,9] give false.
TEST(CQNIntervallTest, TestSetOfTwoIntervals) {
  struct Row {
    double lower1, upper1;
    bool lowerIncluded1, upperIncluded1;
    double lower2, upper2;
    bool lowerIncluded2, upperIncluded2;
    bool result;
  };
  const Row rows[] = {
      // Shared bounds, all included: true. Shared bounds excluded: false.
      {0, 5, true, true, 5, 9, true, true, true},
      {0, 5, true, false, 5, 9, false, true, false},
      {0, 5, true, true, 5, 9, false, true, false},
      // The other one below this one.
      {5, 9, true, true, 0, 5, true, true, true},
      {5, 9, false, true, 0, 5, true, false, false},
      // Apart, and overlapping.
      {0, 5, true, true, 6, 9, false, false, true},
      {6, 9, true, true, 0, 5, true, true, true},
      {0, 6, true, true, 5, 9, true, true, false},
      {0, 10, true, true, 2, 3, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lower1 << ".." << row.upper1 << " / " << row.lower2 << ".."
                                    << row.upper2);
    CQNIntervall first(CVariant(row.lower1), CVariant(row.upper1), row.lowerIncluded1, row.upperIncluded1);
    CQNIntervall second(CVariant(row.lower2), CVariant(row.upper2), row.lowerIncluded2, row.upperIncluded2);
    EXPECT_EQ(first.TestSet(second), row.result);
  }
}

TEST(CQNIntervallTest, TestSetWithRangesAndOtherSets) {
  CQNIntervall interval(CVariant(5.0), CVariant(9.0), true, true);
  // Neither 1 nor 2 lies in [5,9], so the answer is true. In the next range the 7 does, and a
  // single such element turns it to false.
  auto outside = RangeTestIntRange({1, 2});
  EXPECT_TRUE(interval.TestSet(*outside));
  auto inside = RangeTestIntRange({1, 7});
  EXPECT_FALSE(interval.TestSet(*inside));
  CQNRange withIntervals;
  // [9,12] touches [5,9] in the bound 9, which both include, so it passes. [8,12], added
  // afterwards, overlaps and makes the whole range fail.
  ASSERT_GE(withIntervals.Add(CVariant(new CQNIntervall(CVariant(9.0), CVariant(12.0), true, true))), 0);
  EXPECT_TRUE(interval.TestSet(withIntervals));
  ASSERT_GE(withIntervals.Add(CVariant(new CQNIntervall(CVariant(8.0), CVariant(12.0), true, true))), 0);
  EXPECT_FALSE(interval.TestSet(withIntervals));
  CQNIntervallStep step(CVariant(0.0), CVariant(100.0), CVariant(1.0));
  EXPECT_FALSE(interval.TestSet(step));  // a step interval is an interval, and [0,100) overlaps
  EXPECT_TRUE(step.TestSet(interval));   // while the step interval answers true to any set

  // A range passes when its interval elements pass and its plain elements lie in the other set.
  CQNRange mixed;
  // The plain elements are judged the other way round than in interval.TestSet: 6 passes because
  // it lies in [5,9], and 4, added later, fails because it does not. The interval [20,30] passes
  // because it lies apart.
  ASSERT_GE(mixed.Add(CVariant(6.0)), 0);
  ASSERT_GE(mixed.Add(CVariant(new CQNIntervall(CVariant(20.0), CVariant(30.0), true, true))), 0);
  EXPECT_TRUE(mixed.TestSet(interval));
  ASSERT_GE(mixed.Add(CVariant(4.0)), 0);
  EXPECT_FALSE(mixed.TestSet(interval));
}

TEST(CQNIntervallTest, BoundsByName) {
  CQNIntervall interval(CVariant(1.0), CVariant(2.0), true, true);
  CVariant value;
  ASSERT_TRUE(interval.GetValue("TYPE", value, nullptr));
  EXPECT_EQ(value.ToInt(), 56);
  // An interval does not answer the empty name with itself as a range does, and "STEP" is known to
  // the step interval alone.
  EXPECT_FALSE(interval.GetValue("", value, nullptr));
  EXPECT_FALSE(interval.GetValue("STEP", value, nullptr));
  EXPECT_EQ(interval.GetValueText("UBOUND", nullptr, nullptr), "2");
  // The key of an interval is its lower bound.
  EXPECT_EQ(interval.GetKeyValue(nullptr).ToDouble(), 1.0);
  EXPECT_TRUE(interval.SetValueText("LBOUND", "0.5", nullptr));
  EXPECT_EQ(interval.GetLowerBound().ToDouble(), 0.5);
  // The lower bound is a DOUBLE and "abc" is no number, so the text is refused.
  EXPECT_FALSE(interval.SetValueText("LBOUND", "abc", nullptr));
  EXPECT_FALSE(interval.SetValueText("NOBOUND", "1", nullptr));
  // SetValue brings its own type along: the bound was a DOUBLE and is an INT afterwards.
  EXPECT_TRUE(interval.SetValue("UBOUND", CVariant(3), nullptr));
  EXPECT_EQ(interval.GetUpperBound().GetType(), CVariant::kTypeInt);

  CQNIntervallStep step(CVariant(0.0), CVariant(1.0), CVariant(0.25));
  ASSERT_TRUE(step.GetValue("TYPE", value, nullptr));
  EXPECT_EQ(value.ToInt(), 57);
  EXPECT_EQ(step.GetValueText("STEP", nullptr, nullptr), "0.25");
  EXPECT_TRUE(step.SetValueText("STEP", "0.5", nullptr));
  EXPECT_EQ(step.GetStep().ToDouble(), 0.5);
}

TEST(CQNIntervallTest, ObjectBoundsAreOwnedOnlyWhenTheyPointBack) {
  int ownedDestroyed = 0;
  int sharedDestroyed = 0;
  // Lives on the stack and outside the block, so it must survive the interval that refers to it.
  CRangeTestObject shared(CVariant(9.0), &sharedDestroyed);
  {
    CQNIntervall interval;
    auto* owned = new CRangeTestObject(CVariant(1.0), &ownedDestroyed);
    // The back pointer is set by the test itself. An interval does not adopt an object without an
    // owner as a range does, which is why the shared bound stays alive.
    ASSERT_TRUE(owned->SetOwner(&interval));
    ASSERT_TRUE(interval.SetValue("LBOUND", CVariant(owned), nullptr));
    ASSERT_TRUE(interval.SetValue("UBOUND", CVariant(static_cast<IQNObject*>(&shared)), nullptr));
    interval.SetSetFlags(CQNSet::kSetLowerIncluded | CQNSet::kSetUpperIncluded, true);
    // The bounds are compared by their values 1 and 9, so 5 lies between them.
    EXPECT_TRUE(interval.Contains(CVariant(5)));
    EXPECT_EQ(interval.GetValueText("LBOUND.RAW", nullptr, nullptr), "1");
    // An object bound has no type a text could be parsed into: refused, the object stays.
    EXPECT_FALSE(interval.SetValueText("LBOUND", "2", nullptr));
    EXPECT_EQ(interval.GetLowerBound().GetObject(), owned);
    EXPECT_EQ(ownedDestroyed, 0);
    // Replacing an owned object bound destroys it.
    ASSERT_TRUE(interval.SetValue("LBOUND", CVariant(0.0), nullptr));
    EXPECT_EQ(ownedDestroyed, 1);
  }
  // The interval has been destroyed at this point, and the bound that did not point back to it is
  // untouched.
  EXPECT_EQ(sharedDestroyed, 0);
}

TEST(CQNEventTest, KeepsSourceAndKind) {
  int source = 0;
  // The event keeps the address of the source, not a copy.
  CQNEvent event(&source, 3);
  EXPECT_EQ(event.GetKind(), 3);
  EXPECT_EQ(event.GetSource(), &source);
  CVariant value;
  // An event of this class carries no value: reading and writing are both refused.
  EXPECT_FALSE(event.GetValue(value));
  EXPECT_FALSE(event.SetValue(CVariant(1)));
}
