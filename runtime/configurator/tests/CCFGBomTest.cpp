// CCFGBomTest.cpp - parts, quantities and totals of bills of materials.
#include "configurator/model/CCFGBom.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/objects/CQNSeqContainer.h"
#include "configurator/tests/ConfiguratorTestSupport.h"

namespace {

// The template "STD_BOM_ITEM" with plain numbers, with or without "MULT".
class CCFGBomTest : public ConfiguratorFixture {
protected:
  void RegisterItemTemplate(bool withMultiplier) {
    CQNContainer* itemTemplate = m_dataServer->GetContainer("STD_BOM_ITEM");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(itemTemplate, nullptr);
    for (const char* name : {"QUANTITY", "EPREIS", "GPREIS", "MASS", "GMASS"})
      ASSERT_TRUE(itemTemplate->SetValue(name, CVariant(0.0), nullptr));
    ASSERT_TRUE(itemTemplate->SetValue("ADATA1", CVariant(""), nullptr));
    // Only the multiplier test asks for MULT; the other tests run with a template that lacks the
    // entry.
    if (withMultiplier) {
      ASSERT_TRUE(itemTemplate->SetValue("MULT", CVariant(1.0), nullptr));
    }
  }

  // The extra information a selected value gives its part: unit price and mass.
  static CQNContainer Part(const char* material, double unitPrice, double unitMass, double multiplier = 0) {
    CQNContainer part;
    EXPECT_TRUE(part.SetValue("ADATA1", CVariant(material), nullptr));
    EXPECT_TRUE(part.SetValue("EPREIS", CVariant(unitPrice), nullptr));
    EXPECT_TRUE(part.SetValue("MASS", CVariant(unitMass), nullptr));
    // Zero stands for no multiplier: the part then has no MULT entry at all, rather than one that
    // would multiply its price by 0.
    if (multiplier != 0) {
      EXPECT_TRUE(part.SetValue("MULT", CVariant(multiplier), nullptr));
    }
    return part;
  }

  static double Number(IQNObject& object, const char* path) {
    return object.GetValueCopy(path, nullptr).ToDouble();
  }

  // Reads by position because several entries may share one part number. The position must lie
  // within the list; -1 marks an entry that holds a plain value instead of an item.
  static double EntryNumber(CCFGBom& bill, int position, const char* name) {
    IQNObject* item = bill.GetItems()->GetEntries()[position].value.GetObject();
    return item != nullptr ? Number(*item, name) : -1;
  }
};

TEST_F(CCFGBomTest, TheMultiplierCountsOnceTheTemplateHasOne) {
  RegisterItemTemplate(true);
  CCFGBom bill;
  CQNContainer part = Part("P", 10, 0, 3);
  // The last argument is false here, so the test calls Update itself before it reads any total.
  IQNObject* item = bill.AddPart("P", 2, &part, false);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(bill.Update());
  // Quantity 2 times unit price 10 times the part's multiplier 3 gives 60.
  EXPECT_EQ(Number(*item, "GPREIS"), 60);
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 60);
  // SetMulti waits for the next Update.
  ASSERT_TRUE(bill.SetMulti("P", 4));
  EXPECT_EQ(Number(*item, "GPREIS"), 60);
  ASSERT_TRUE(bill.Update());
  // The new multiplier replaces the old one: 2 * 10 * 4 = 80.
  EXPECT_EQ(Number(*item, "GPREIS"), 80);
}

TEST_F(CCFGBomTest, PriceFactorPartsMultiplyTheFactorAndAreNeverSummed) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  CQNContainer first = Part("PZ1", 1.1, 0);
  CQNContainer second = Part("PZ2", 0.9, 0);
  CQNContainer plain = Part("N", 5, 0);
  ASSERT_NE(bill.AddPart("PZ1", 1, &first, true), nullptr);
  ASSERT_NE(bill.AddPart("PZ2", 1, &second, true), nullptr);
  ASSERT_NE(bill.AddPart("N", 1, &plain, true), nullptr);
  // 1.1 * 0.9 = 0.99, compared with a tolerance because doubles hold neither factor exactly.
  EXPECT_NEAR(Number(bill, "GLOBALPREISFAK"), 0.99, 1e-12);
  ASSERT_TRUE(bill.Update());
  // Only the plain part counts, 1 * 5. Summing the factor parts as well would give 7.
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 5);
  ASSERT_TRUE(bill.DeletePart("PZ1"));
  // The factor entry goes as soon as the part is deleted, without an Update in between, and
  // although PZ2 was not deleted.
  EXPECT_EQ(bill.GetEntries().count("GLOBALPREISFAK"), 0u);
}

TEST_F(CCFGBomTest, QuantityChangesKeepTheTotalsCurrent) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  CQNContainer part = Part("M", 0, 2);
  IQNObject* item = bill.AddPart("M", 2, &part, true);
  ASSERT_NE(item, nullptr);
  // With true as the last argument of AddPart the totals are ready without a call to Update: 2 * 2
  // = 4.
  EXPECT_EQ(Number(*item, "GMASS"), 4);
  // The number is a difference, not the new quantity: 2 + 1 = 3, so the mass becomes 3 * 2 = 6.
  ASSERT_TRUE(bill.ChangeQuantity("M", 1));
  EXPECT_EQ(Number(*item, "GMASS"), 6);
  EXPECT_EQ(bill.GetQuantity("M"), 3);
  EXPECT_EQ(Number(bill, "MASS"), 6);
}

TEST_F(CCFGBomTest, SeveralEntriesOfOnePart) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  CQNContainer part = Part("Q", 10, 1);
  // An empty container gives the list a first entry for Q that has no QUANTITY.
  ASSERT_TRUE(bill.AddItem("Q", new CQNContainer(), false));
  ASSERT_NE(bill.AddPart("Q", 1, &part, true), nullptr);
  // Adding the same part again appends another entry instead of raising the quantity, so Q now
  // stands at positions 0, 1 and 2.
  ASSERT_NE(bill.AddPart("Q", 1, &part, true), nullptr);
  // The first entry has no quantity: GetQuantity reads it, ChangeQuantity passes it by.
  ASSERT_TRUE(bill.ChangeQuantity("Q", 2));
  EXPECT_EQ(bill.GetQuantity("Q"), 0);
  // The change goes to the first entry that has a quantity, 1 + 2 = 3, and stops there; position 2
  // keeps its 1.
  EXPECT_EQ(EntryNumber(bill, 1, "QUANTITY"), 3);
  EXPECT_EQ(EntryNumber(bill, 2, "QUANTITY"), 1);

  // Unlike ChangeQuantity, SetQuantity reaches both entries that have a quantity.
  ASSERT_TRUE(bill.SetQuantity("Q", 5));
  EXPECT_EQ(EntryNumber(bill, 1, "QUANTITY"), 5);
  EXPECT_EQ(EntryNumber(bill, 2, "QUANTITY"), 5);
  // Zero is a valid quantity: all three entries stay listed and their totals fall to 0 with the
  // next Update.
  ASSERT_TRUE(bill.SetQuantity("Q", 0));
  ASSERT_EQ(bill.GetItems()->GetCount(), 3);
  ASSERT_TRUE(bill.Update());
  for (int position : {1, 2}) {
    EXPECT_EQ(EntryNumber(bill, position, "GPREIS"), 0);
    EXPECT_EQ(EntryNumber(bill, position, "GMASS"), 0);
  }
  // A negative quantity removes the part instead, with every entry of it, the one without a
  // quantity included.
  ASSERT_TRUE(bill.SetQuantity("Q", -1));
  EXPECT_EQ(bill.GetItems()->GetCount(), 0);
  EXPECT_FALSE(bill.SetQuantity("ABSENT", 0));
}

TEST_F(CCFGBomTest, MaterialsComeFromEitherStatementOrKeepTheirNumber) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  // Without extra information from the caller the bill looks the material up in the fixture's
  // database.
  IQNObject* first = bill.AddPart("MAT1", 1, nullptr, true);
  IQNObject* second = bill.AddPart("MAT2", 1, nullptr, true);
  IQNObject* unknown = bill.AddPart("NOWHERE", 1, nullptr, true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(Number(*first, "EPREIS"), 12.5);
  EXPECT_EQ(Number(*second, "EPREIS"), 7);
  // A material that is not found still becomes an item, with its number as ADATA1 and a price of
  // 0.
  EXPECT_EQ(unknown->GetValueText("ADATA1", nullptr, nullptr), "NOWHERE");
  EXPECT_EQ(Number(*unknown, "EPREIS"), 0);
  // 12.5 + 7 + 0 for the unknown material.
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 19.5);
  EXPECT_EQ(Number(bill, "MASS"), 4);
  // DeletePart waits for the next Update.
  ASSERT_TRUE(bill.DeletePart("MAT1"));
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 19.5);
  ASSERT_TRUE(bill.Update());
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 7);
  // Taking MAT1 out lowers the mass from 4 to 1, so MAT1 had contributed 3.
  EXPECT_EQ(Number(bill, "MASS"), 1);
}

TEST_F(CCFGBomTest, ReplacePartKeepsTheQuantity) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  ASSERT_NE(bill.AddPart("MAT1", 3, nullptr, true), nullptr);
  ASSERT_TRUE(bill.ReplacePart("MAT1", "MAT2", true));
  // A part that is no longer listed answers quantity 0.
  EXPECT_EQ(bill.GetQuantity("MAT1"), 0);
  EXPECT_EQ(bill.GetQuantity("MAT2"), 3);
  // The new part's total is added; the old one's stays until Update.
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 37.5 + 21);
  ASSERT_TRUE(bill.Update());
  // Update builds the total anew from the list, where only 3 * 7 = 21 is left; before it, 3 * 12.5
  // = 37.5 of the old part was still included.
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 21);
}

TEST_F(CCFGBomTest, WithoutTheTemplatePartsAreListedAsQuantities) {
  CCFGBom bill;
  // Null means only that no item was made: the quantity 2 is kept, and the change below brings it
  // to 3.5.
  EXPECT_EQ(bill.AddPart("P", 2, nullptr, true), nullptr);
  ASSERT_TRUE(bill.ChangeQuantity("P", 1.5));
  EXPECT_EQ(bill.GetQuantity("P"), 3.5);
  EXPECT_EQ(bill.AddPart("", 1, nullptr, true), nullptr);
  EXPECT_FALSE(bill.ChangeQuantity("", 1));
  // A new part is listed although no item comes back, and the answers say so.
  EXPECT_TRUE(bill.ChangeQuantity("NEW", 2));
  EXPECT_EQ(bill.GetQuantity("NEW"), 2);
  EXPECT_TRUE(bill.SetQuantity("OTHER", 4));
  EXPECT_EQ(bill.GetQuantity("OTHER"), 4);
}

TEST_F(CCFGBomTest, PartsThatCannotBeAddedAreNotReportedAsAdded) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  ASSERT_NE(bill.AddPart("MAT1", 3, nullptr, true), nullptr);
  EXPECT_FALSE(bill.SetQuantity("", 5));
  // The old part is gone even when its replacement cannot be added, whichever way the quantity is
  // treated. Each pass therefore adds MAT1 again, so that the next starts from the same list.
  for (bool keepQuantity : {false, true}) {
    SCOPED_TRACE(keepQuantity);
    EXPECT_FALSE(bill.ReplacePart("MAT1", "", keepQuantity));
    EXPECT_EQ(bill.GetItems()->GetCount(), 0);
    ASSERT_NE(bill.AddPart("MAT1", 3, nullptr, true), nullptr);
  }
}

TEST_F(CCFGBomTest, UpdateReadsOnlyWhatHasTheRightType) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  CQNContainer part = Part("N", 5, 2);
  ASSERT_NE(bill.AddPart("N", 2, &part, true), nullptr);
  // A plain text stands where Update expects an item object, and it has to be passed by.
  ASSERT_TRUE(bill.GetItems()->AppendOwned("TEXT", CVariant("not an item")));
  // An item whose price is a range and whose mass is a text, and one whose quantity is a range.
  auto* odd = new CQNContainer();
  ASSERT_TRUE(odd->SetValue("QUANTITY", CVariant(1.0), nullptr));
  ASSERT_TRUE(odd->AddChild("EPREIS", new CQNRange()));
  ASSERT_TRUE(odd->SetValue("MASS", CVariant("abc"), nullptr));
  ASSERT_TRUE(bill.AddItem("ODD", odd, false));
  auto* odder = new CQNContainer();
  ASSERT_TRUE(odder->AddChild("QUANTITY", new CQNRange()));
  ASSERT_TRUE(odder->SetValue("EPREIS", CVariant(3.0), nullptr));
  ASSERT_TRUE(bill.AddItem("ODDER", odder, false));
  ASSERT_TRUE(bill.Update());
  // Only N counts, 2 * 5 = 10 in price and 2 * 2 = 4 in mass. ODD adds nothing for its range price
  // or its text mass, and ODDER's price of 3 has no usable quantity.
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 10);
  EXPECT_EQ(Number(bill, "MASS"), 4);

  // The switch is static and applies to every bill, so it is set only after the totals have been
  // checked.
  CConfiguratorSwitches::SetBomDisabled(true);
  EXPECT_FALSE(bill.Update());
}

TEST_F(CCFGBomTest, ClearEmptiesTheListAndTheTotals) {
  RegisterItemTemplate(false);
  CCFGBom bill;
  CQNContainer factor = Part("PZ1", 1.1, 0);
  ASSERT_NE(bill.AddPart("MAT1", 1, nullptr, true), nullptr);
  ASSERT_NE(bill.AddPart("PZ1", 1, &factor, true), nullptr);
  // No Update follows, so Clear has to reset the totals and drop the price factor itself.
  bill.Clear();
  EXPECT_EQ(bill.GetItems()->GetCount(), 0);
  EXPECT_EQ(Number(bill, "GPREIS.RAW"), 0);
  EXPECT_EQ(Number(bill, "MASS"), 0);
  EXPECT_EQ(bill.GetEntries().count("GLOBALPREISFAK"), 0u);
}

}  // namespace
