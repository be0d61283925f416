// CQNSeqContainerTest.cpp - look-up by position and first name, appending, ownership and copies
// of the sequence container.
#include "catalogue/objects/CQNSeqContainer.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/tests/ContainerTestSupport.h"

namespace {

IQNObject* SeqTestObject(IQNObject& holder, const char* name) {
  CVariant value;
  return holder.GetValue(name, value, nullptr) ? value.GetObject() : nullptr;
}

}  // namespace

// The sequence a = 1, b = 2, a = 3.
class CQNSeqContainerLookupTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_sequence.SetId("SEQ"));
    ASSERT_TRUE(m_sequence.SetValue("a", CVariant(1), nullptr));
    ASSERT_TRUE(m_sequence.SetValue("b", CVariant(2), nullptr));
    ASSERT_TRUE(m_sequence.SetValue("a", CVariant(3), nullptr));
  }
  CQNSeqContainer m_sequence;
};

TEST_F(CQNSeqContainerLookupTest, ByNameAndPosition) {
  struct Case {
    const char* name;
    bool expectedResult;
    const char* expectedText;
  };
  const Case cases[] = {
      {"a", true, "1"},                                                 // a name finds its first entry
      {"0", true, "1"},        {"1", true, "2"},     {"2", true, "3"},  // the second a
      {"02", false, ""},  // no position: the name 02, which is missing
      {"3", false, ""},   // a position past the end is a name, which is missing
      {"-1", false, ""},       {"+1", false, ""},    {"b", true, "2"},
      {"a.VALUE", false, "1"},  // a plain entry answers only without rest
      {"c", false, ""},        {"ID", true, "SEQ"},  {"TYPE", true, "69"},
      {"SIZE", true, "3"},     {"OWNER", false, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    CVariant value;
    EXPECT_EQ(m_sequence.GetValue(row.name, value, nullptr), row.expectedResult);
    EXPECT_EQ(value.ToString(-1), row.expectedText);
    EXPECT_EQ(m_sequence.GetValueText(row.name, nullptr, nullptr),
              row.expectedResult ? row.expectedText : "");
  }
  EXPECT_EQ(m_sequence.GetValueText("", nullptr, nullptr), "SEQ");
  EXPECT_EQ(m_sequence.GetCount(), 3);
  EXPECT_EQ(m_sequence.CreateIterator(), nullptr);
  EXPECT_EQ(m_sequence.GetKeyValue(nullptr).ToString(-1), "SEQ");

  CQNSeqContainer empty;
  CVariant value;
  EXPECT_FALSE(empty.GetValue("0", value, nullptr));
}

TEST_F(CQNSeqContainerLookupTest, Setting) {
  // SetValueText sets the first entry of a name, SetValue appends another.
  EXPECT_TRUE(m_sequence.SetValueText("a", "7", nullptr));
  EXPECT_EQ(m_sequence.GetValueText("0", nullptr, nullptr), "7");
  EXPECT_EQ(m_sequence.GetValueText("2", nullptr, nullptr), "3");
  EXPECT_TRUE(m_sequence.SetValueText("2", "8", nullptr));
  EXPECT_EQ(m_sequence.GetValueText("2", nullptr, nullptr), "8");
  EXPECT_FALSE(m_sequence.SetValueText("2", "x", nullptr));  // a strict parse into INT fails
  EXPECT_EQ(m_sequence.GetValueCopy("2", nullptr).GetTagWord(), 12u);
  EXPECT_TRUE(m_sequence.SetValueText("c", "text", nullptr));
  EXPECT_EQ(m_sequence.GetCount(), 4);
  EXPECT_EQ(m_sequence.GetValueCopy("3", nullptr).GetType(), CVariant::kTypeString);

  // A position with a rest on a plain entry sets the entry and answers false.
  EXPECT_FALSE(m_sequence.SetValue("0.X", CVariant(9), nullptr));
  EXPECT_EQ(m_sequence.GetValueText("0", nullptr, nullptr), "9");
  // A name with a rest on a plain entry changes nothing.
  EXPECT_FALSE(m_sequence.SetValue("b.X", CVariant(9), nullptr));
  EXPECT_EQ(m_sequence.GetValueText("b", nullptr, nullptr), "2");
  // A missing name with a rest gets an empty child container, named and owned.
  EXPECT_TRUE(m_sequence.SetValue("sub.v", CVariant(4), nullptr));
  auto* sub = dynamic_cast<CQNContainer*>(SeqTestObject(m_sequence, "sub"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetId(), "sub");
  EXPECT_EQ(sub->GetOwner(-1), &m_sequence);
  EXPECT_EQ(m_sequence.GetValueText("sub.v", nullptr, nullptr), "4");
  EXPECT_TRUE(m_sequence.SetValueText("4.v", "5", nullptr));
  EXPECT_EQ(m_sequence.GetValueText("sub.v", nullptr, nullptr), "5");
  EXPECT_TRUE(m_sequence.SetValueText("sub2.w", "6", nullptr));
  EXPECT_EQ(m_sequence.GetValueText("sub2.w", nullptr, nullptr), "6");

  CQNContainer owner;
  ASSERT_TRUE(owner.SetValue("X", CVariant(1), nullptr));
  ASSERT_TRUE(m_sequence.SetOwner(&owner));
  EXPECT_EQ(m_sequence.GetValueText("OWNER.X", nullptr, nullptr), "1");
  EXPECT_TRUE(m_sequence.SetValue("OWNER.X", CVariant(2), nullptr));
  EXPECT_EQ(owner.GetValueText("X", nullptr, nullptr), "2");
}

TEST(CQNSeqContainerTest, OwnedEntriesAndErase) {
  int destroyed = 0;
  CCountedTestObject foreign(48, &destroyed);
  {
    CQNSeqContainer sequence;
    // An object that is no container is appended unbound: it stays its creator's.
    ASSERT_TRUE(sequence.Append("F", &foreign, true));
    EXPECT_EQ(foreign.GetOwner(-1), nullptr);
    // Objects set through SetValue become the sequence's.
    auto* owned = new CCountedTestObject(48, &destroyed);
    ASSERT_TRUE(sequence.SetValue("O", CVariant(owned), nullptr));
    EXPECT_EQ(owned->GetOwner(-1), &sequence);
    ASSERT_TRUE(sequence.Append("O2", owned, false));  // the same object twice
    EXPECT_TRUE(sequence.Erase("O"));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(sequence.Erase(1));  // now O2
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(sequence.Erase(5));
    EXPECT_FALSE(sequence.Erase("NONE"));

    auto* child = new CQNContainer();
    ASSERT_TRUE(sequence.Append("CHILD", child, true));
    EXPECT_EQ(child->GetId(), "CHILD");
    EXPECT_EQ(child->GetOwner(-1), &sequence);
    EXPECT_FALSE(sequence.Append("SELF", &sequence, true));
    EXPECT_EQ(sequence.GetCount(), 2);

    // Reset forgets the observer and deletes every owned entry.
    ASSERT_TRUE(sequence.SetValue("O3", CVariant(new CCountedTestObject(48, &destroyed)), nullptr));
    sequence.Reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(sequence.GetCount(), 0);
    ASSERT_TRUE(sequence.SetValue("O4", CVariant(new CCountedTestObject(48, &destroyed)), nullptr));

    // An object refused for a position with a rest on a plain entry stays the caller's: the entry
    // keeps its value and never holds the object, which the caller then destroys.
    ASSERT_TRUE(sequence.SetValue("", CVariant(), nullptr));
    auto* refused = new CCountedTestObject(48, &destroyed);
    EXPECT_FALSE(sequence.SetValue("1.0", CVariant(refused), nullptr));
    EXPECT_EQ(sequence.GetValueCopy("1", nullptr).GetType(), CVariant::kTypeNone);
    EXPECT_EQ(refused->GetOwner(-1), nullptr);
    delete refused;
    EXPECT_EQ(destroyed, 3);
  }
  EXPECT_EQ(destroyed, 4);
}

TEST(CQNSeqContainerTest, AppendOwnedAndSetOwnedAtTakeAnyObject) {
  int destroyed = 0;
  {
    CQNSeqContainer sequence;
    // Names that read as positions or paths stay names.
    ASSERT_TRUE(sequence.AppendOwned("0.5", CVariant(2.5)));
    auto* first = new CCountedTestObject(48, &destroyed);
    ASSERT_TRUE(sequence.AppendOwned("P", CVariant(first)));
    EXPECT_EQ(first->GetOwner(-1), &sequence);
    EXPECT_EQ(sequence.GetEntries()[0].name, "0.5");
    ASSERT_TRUE(sequence.SetOwnedAt(1, CVariant(new CCountedTestObject(48, &destroyed))));
    EXPECT_EQ(destroyed, 1);
    ASSERT_TRUE(sequence.SetOwnedAt(0, CVariant(4)));
    EXPECT_EQ(sequence.GetEntries()[0].value.ToInt(), 4);
    EXPECT_FALSE(sequence.SetOwnedAt(2, CVariant(1)));
    EXPECT_FALSE(sequence.AppendOwned("SELF", CVariant(static_cast<IQNObject*>(&sequence))));
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(CQNSeqContainerTest, RangeEntry) {
  int destroyed = 0;
  CCountedTestObject shared(55, &destroyed);
  CQNSeqContainer sequence;
  EXPECT_EQ(sequence.GetRange(), nullptr);
  EXPECT_EQ(sequence.SetRange(&shared, false, false), &shared);
  EXPECT_EQ(shared.GetOwner(-1), nullptr);
  auto* owned = new CCountedTestObject(55, &destroyed);
  // A second range replaces the first instead of hiding behind it.
  EXPECT_EQ(sequence.SetRange(owned, false, true), owned);
  EXPECT_EQ(sequence.GetRange(), owned);
  EXPECT_EQ(owned->GetOwner(-1), &sequence);
  EXPECT_EQ(sequence.GetCount(), 1);
  CQNContainer rangeSource;
  IQNObject* copy = sequence.SetRange(&rangeSource, true, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &rangeSource);
  EXPECT_EQ(sequence.GetRange(), copy);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(sequence.GetExInfo(), nullptr);
}

TEST(CQNSeqContainerTest, CopyIsDeepAndKeepsOrder) {
  CQNSeqContainer source;
  ASSERT_TRUE(source.SetId("S"));
  ASSERT_TRUE(source.SetValue("x", CVariant(1), nullptr));
  ASSERT_TRUE(source.SetValue("c.v", CVariant(2), nullptr));
  ASSERT_TRUE(source.SetValue("x", CVariant(3), nullptr));
  std::unique_ptr<IQNObject> clone(source.Clone());
  auto* copy = dynamic_cast<CQNSeqContainer*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetId(), "S");
  ASSERT_EQ(copy->GetCount(), 3);
  EXPECT_EQ(copy->GetEntries()[0].name, "x");
  EXPECT_EQ(copy->GetEntries()[1].name, "c");
  EXPECT_EQ(copy->GetValueText("2", nullptr, nullptr), "3");
  IQNObject* copiedChild = SeqTestObject(*copy, "c");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_NE(copiedChild, SeqTestObject(source, "c"));
  EXPECT_EQ(copiedChild->GetOwner(-1), copy);
  ASSERT_TRUE(copy->SetValue("c.v", CVariant(5), nullptr));
  EXPECT_EQ(source.GetValueText("c.v", nullptr, nullptr), "2");
}

TEST(CQNSeqContainerTest, XmlFormListsEntriesInOrder) {
  CQNSeqContainer sequence;
  ASSERT_TRUE(sequence.SetId("L"));
  ASSERT_TRUE(sequence.SetValue("z", CVariant(1), nullptr));
  ASSERT_TRUE(sequence.SetValue("a", CVariant(2), nullptr));
  ASSERT_TRUE(sequence.SetValue("z", CVariant(3), nullptr));
  CFormatXML format(true);
  CLunexString out;
  EXPECT_EQ(format.FormatObject(out, &sequence),
            "<obj type=\"69\" name=\"L\">\n"
            "<item name=\"z\">\n<value vt_type=\"4\" type=\"1610612740\">1</value>\n</item>\n"
            "<item name=\"a\">\n<value vt_type=\"4\" type=\"1610612740\">2</value>\n</item>\n"
            "<item name=\"z\">\n<value vt_type=\"4\" type=\"1610612740\">3</value>\n</item>\n"
            "</obj>\n");
}
