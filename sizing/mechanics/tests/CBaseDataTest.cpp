// CBaseDataTest.cpp - data blocks and the page form of technical values in the store.
#include "mechanics/framework/CBaseData.h"

#include <gtest/gtest.h>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/tests/MechanicsTestSupport.h"

namespace {

// A block with a length of 0.5 m and the plain count 2.
class CTestDataBlock : public CBaseData {
public:
  // One value of each kind: ID_LENGTH carries a unit, ID_COUNT does not. SetDouble and the page
  // form treat the two differently, which the tests below rely on.
  CTestDataBlock() {
    AddTechvalue("ID_LENGTH", new CQNTechvalue("3", 0.5));
    AddPlainValue("ID_COUNT", CVariant(2));
  }
};

using CBaseDataTest = CMechanicsUnitTablesTest;

}  // namespace

TEST_F(CBaseDataTest, WritingATechvalueGivesNumberUnitAndUnitList) {
  const CQNTechvalue length("3", 0.5);
  // One call writes three entries: the number under the key itself, the unit id under _UNIT and
  // the choice of units under _UNITS, as id=text pairs joined by "|".
  ASSERT_TRUE(WriteTechvalueToStore(&length, "AXES.K"));
  EXPECT_EQ(Text("AXES.K"), "0.5");
  EXPECT_EQ(Text("AXES.K_UNIT"), "3");
  EXPECT_EQ(Text("AXES.K_UNITS"), "3=m|4=mm");
  // A null value is refused before anything is written, so no empty entry is left under the key.
  EXPECT_FALSE(WriteTechvalueToStore(nullptr, "AXES.NULL"));
  EXPECT_FALSE(CQNSStore::Exists("AXES.NULL"));
}

// A second row of a unit the profile already has (the same text) is left out of the choice; the
// unit that comes first keeps its place, whichever of the two the value is in.
TEST_F(CBaseDataTest, AUnitTextIsOfferedOnceWithTheFirstOfItsUnits) {
  ASSERT_TRUE(m_server.Exec(CDBServer::kStandardName,
                            "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH', '304', 0, 0, 0, '', 3)"));
  ASSERT_TRUE(
      m_server.Exec(CDBServer::kStandardName, "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('304', 'mm')"));
  // The labels are loaded again after the inserts, and the language is set again, so that the list
  // below is built with the new row.
  ASSERT_GT(m_labels->Load(""), 0);
  ASSERT_TRUE(m_labels->SetLanguage("EN"));
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("3", 0.5)), "3=m|4=mm");
  // The value is in unit 304, yet the list offers 4 for the text "mm": the entry depends on the
  // order of the units, not on the unit held.
  EXPECT_EQ(MakeTechvalueUnitList(CQNTechvalue("304", 0.5)), "3=m|4=mm");
}

// A number typed beside a unit is in that unit; the number the page showed (0.25 m) posted with
// another unit is the same quantity shown in it.
TEST_F(CBaseDataTest, ReadingATechvalueTakesTheNumberInThePostedUnit) {
  struct SCase {
    const char* number;  // null: K absent
    const char* unit;    // null: K_UNIT absent
    bool read;
    double metres;
    const char* shownUnit;
    double shown;
  };
  // With 0.25 m held, "500" in unit 4 is a new number, 500 mm or 0.5 m. "0.25" equals the number
  // shown, so the quantity stays and reads 250 in mm; blanks around it make no difference. An
  // empty or absent unit leaves the number in the held unit, so "500" is 500 m. Text without a
  // number reads as 0. Without a number the posted unit is ignored too.
  const SCase cases[] = {
      {"500", "4", true, 0.5, "4", 500.0},     {"0.25", "4", true, 0.25, "4", 250.0},
      {" 0.25 ", "4", true, 0.25, "4", 250.0}, {"0.25", "3", true, 0.25, "3", 0.25},
      {"500", "", true, 500.0, "3", 500.0},    {"500", nullptr, true, 500.0, "3", 500.0},
      {"abc", "4", true, 0.0, "4", 0.0},       {nullptr, "4", false, 0.25, "3", 0.25},
  };
  // The store is emptied for each row, otherwise the K or K_UNIT of the row before would stand in
  // for one that is meant to be absent.
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.number != nullptr ? row.number : "(absent)") + " / " +
                 (row.unit != nullptr ? row.unit : "(absent)"));
    (void)CQNSStore::Remove("AXES");
    if (row.number != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("AXES.K", row.number));
    }
    if (row.unit != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("AXES.K_UNIT", row.unit));
    }
    // Starts anew at 0.25 m in every row; this is the number that the rows with "0.25" post back
    // unchanged.
    CQNTechvalue value("3", 0.25);
    EXPECT_EQ(ReadTechvalueFromStore(&value, "AXES.K"), row.read);
    EXPECT_DOUBLE_EQ(value.GetValue("3"), row.metres);
    EXPECT_EQ(value.GetUnit(), row.shownUnit);
    // An empty unit asks for the number in the value's own unit, the one the page would show.
    EXPECT_DOUBLE_EQ(value.GetValue(""), row.shown);
  }
  EXPECT_FALSE(ReadTechvalueFromStore(nullptr, "AXES.K"));
}

TEST_F(CBaseDataTest, TechvalueFromPlainValuesIsShownInTheGivenUnit) {
  CQNContainer values;
  ASSERT_TRUE(values.SetValue("MID_STROKE", CVariant(250.0), nullptr));
  ASSERT_TRUE(values.SetValue("MID_STROKE_UNIT", CVariant("4"), nullptr));
  ASSERT_TRUE(values.SetValue("MID_WIDTH", CVariant(2.0), nullptr));
  // The unit is looked up under the name with _UNIT added: 250 in unit 4 is 250 mm, which becomes
  // 0.25 when shown in unit 3.
  const CQNTechvalue stroke = GetTechvalueFromContainer(values, "MID_STROKE", "3");
  EXPECT_EQ(stroke.GetUnit(), "3");
  EXPECT_DOUBLE_EQ(stroke.GetValue(""), 0.25);
  const CQNTechvalue width = GetTechvalueFromContainer(values, "MID_WIDTH", "4");
  EXPECT_DOUBLE_EQ(width.GetValue("4"), 2.0) << "without a unit of its own the value is in the given unit";
  // A missing name is no error here: the result is 0 in the given unit, so a caller can't tell it
  // from a stored 0.
  const CQNTechvalue absent = GetTechvalueFromContainer(values, "MID_ABSENT", "4");
  EXPECT_EQ(absent.GetUnit(), "4");
  EXPECT_DOUBLE_EQ(absent.GetValue(""), 0.0);
}

TEST_F(CBaseDataTest, SetDoubleFollowsTheKindOfTheHeldValue) {
  CTestDataBlock block;
  // An empty unit means the unit already held: 2.0 is 2 m, or 2000 mm.
  block.SetDouble("ID_LENGTH", 2.0, "");
  EXPECT_EQ(block.GetTechvalue("ID_LENGTH")->GetUnit(), "3");
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "4"), 2000.0);
  // A named unit applies to the number and also becomes the unit of the value from then on: 30 mm
  // is 0.03 m.
  block.SetDouble("ID_LENGTH", 30.0, "4");
  EXPECT_EQ(block.GetTechvalue("ID_LENGTH")->GetUnit(), "4");
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "3"), 0.03);
  // A plain value takes the number, ignores the unit and stays plain, so GetTechvalue still gives
  // null.
  block.SetDouble("ID_COUNT", 2.5, "4");
  EXPECT_EQ(block.GetTechvalue("ID_COUNT"), nullptr);
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_COUNT", ""), 2.5);
  // SetDouble changes existing values only. An unknown name creates nothing, and reading it gives
  // 0 or an empty text.
  block.SetDouble("ID_ABSENT", 1.0, "");
  EXPECT_FALSE(block.HasValue("ID_ABSENT"));
  EXPECT_EQ(block.GetDouble("ID_ABSENT", ""), 0.0);
  EXPECT_EQ(block.GetString("ID_ABSENT"), "");
}

TEST_F(CBaseDataTest, TechvaluesOfABlockTravelThroughThePageForm) {
  CTestDataBlock block;
  EXPECT_EQ(block.GetString("ID_LENGTH"), "0.5 [m]");
  block.WriteTechvalueToStore("AXES", "PAGE.LENGTH", "ID_LENGTH");
  EXPECT_EQ(Text("AXES.PAGE.LENGTH_UNITS"), "3=m|4=mm");
  ASSERT_TRUE(CQNSStore::SetString("AXES.PAGE.LENGTH", "750"));
  ASSERT_TRUE(CQNSStore::SetString("AXES.PAGE.LENGTH_UNIT", "4"));
  // The page was given 0.5 and posts 750, a different number, so it is taken in the posted unit:
  // 750 mm is 0.75 m.
  ASSERT_TRUE(block.ReadTechvalueFromStore("AXES", "PAGE.LENGTH", "ID_LENGTH"));
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "3"), 0.75);
  EXPECT_FALSE(block.ReadTechvalueFromStore("AXES", "PAGE.LENGTH", "ID_COUNT")) << "a plain value";
  block.WriteStringToStore("AXES", "PAGE.COUNT", "ID_COUNT");
  EXPECT_EQ(Text("AXES.PAGE.COUNT"), "2");
  // Reading a string replaces the number 2 by the text as posted; the earlier kind of the plain
  // value does not restrict it.
  ASSERT_TRUE(CQNSStore::SetString("AXES.PAGE.COUNT", "three"));
  ASSERT_TRUE(block.ReadStringFromStore("AXES", "PAGE.COUNT", "ID_COUNT"));
  EXPECT_EQ(block.GetString("ID_COUNT"), "three");
  EXPECT_FALSE(block.ReadStringFromStore("AXES", "PAGE.ABSENT", "ID_COUNT"));
}

TEST_F(CBaseDataTest, SavedAndClonedBlocksAreIndependentCopies) {
  CTestDataBlock block;
  ASSERT_TRUE(block.Save("AXES.BLOCK"));
  // Cloned before the change to 9, so a clone that shared the technical value with the block would
  // show 9 instead of 0.5.
  std::unique_ptr<CBaseData> clone(block.Clone());
  block.SetDouble("ID_LENGTH", 9.0, "");
  EXPECT_DOUBLE_EQ(clone->GetDouble("ID_LENGTH", "3"), 0.5);
  ASSERT_TRUE(block.Load("AXES.BLOCK"));
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "3"), 0.5) << "the store kept the value as saved";
  block.SetDouble("ID_LENGTH", 9.0, "");
  // A failed load must leave the block as it was; the 9 set just before tells this apart from a
  // load that restores 0.5.
  EXPECT_FALSE(block.Load("AXES.NOWHERE"));
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "3"), 9.0);
  // Assigning a block to itself must keep its values: an Assign that cleared the target before
  // copying would lose them.
  block.Assign(block);
  EXPECT_DOUBLE_EQ(block.GetDouble("ID_LENGTH", "3"), 9.0);
  block.RemoveValue("ID_LENGTH");
  EXPECT_EQ(block.GetTechvalue("ID_LENGTH"), nullptr);
}
