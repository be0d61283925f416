// CQNTechvalueTest.cpp - technical values over unit tables of our own: conversion, keys, equality.
#include "catalogue/objects/CQNTechvalue.h"

#include <gtest/gtest.h>

#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "foundation/text/CLunexStringList.h"

namespace {

double TechvalueTestRawNumber(CQNTechvalue& techvalue) {
  CVariant raw;
  EXPECT_TRUE(techvalue.CQNAttribute::GetValue("RAW", raw, nullptr));
  return raw.ToDouble();
}

CLunexString TechvalueTestKeyText(CQNTechvalue& techvalue, const char* key) {
  CVariant value;
  EXPECT_TRUE(techvalue.GetValue(key, value, nullptr));
  return value.ToString();
}

double TechvalueTestKeyNumber(CQNTechvalue& techvalue, const char* key) {
  CVariant value;
  EXPECT_TRUE(techvalue.GetValue(key, value, nullptr));
  return value.ToDouble();
}

}  // namespace

class CQNTechvalueTest : public CTechvalueUnitTablesTest {};

TEST_F(CQNTechvalueTest, KeepsTheNumberInTheBaseUnitOnSetAndGet) {
  CQNTechvalue distance("m", 12.5);
  EXPECT_EQ(distance.GetUnitProfile(), "DIST_P");
  EXPECT_EQ(distance.GetUnit(), "m");
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.0125);
  EXPECT_DOUBLE_EQ(distance.GetValue(""), 12.5);
  EXPECT_DOUBLE_EQ(distance.GetValue("mm"), 12500.0);

  // The same quantity is then shown in the new unit.
  distance.SetUnit("km");
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.0125);
  EXPECT_DOUBLE_EQ(distance.GetValue(""), 0.0125);

  distance.SetValue("in", 1000.0);
  EXPECT_EQ(distance.GetUnit(), "km");
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 25.4);
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.0254);

  distance.SetUnitAndValue("mm", 300.0);
  EXPECT_EQ(distance.GetUnit(), "mm");
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 0.3);
  distance.SetValue(50.0);
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.00005);

  // The profile constructor takes the base unit when no unit is given.
  CQNTechvalue inBase("DIST_P", "", 3.0);
  EXPECT_EQ(inBase.GetUnit(), "km");
  EXPECT_DOUBLE_EQ(inBase.GetValue("m"), 3000.0);
  CQNTechvalue noProfile("NO_SUCH_P", "m", 3.0);
  EXPECT_EQ(noProfile.GetOperator(), nullptr);
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(noProfile), 3.0);
}

TEST_F(CQNTechvalueTest, UnitsOutsideEveryProfile) {
  // Known to the unit table: the dimension's pseudo-profile, whose base is the reference unit.
  CQNTechvalue feet("ft", 2.0);
  EXPECT_EQ(feet.GetUnitProfile(), "LENGTH_DIM");
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(feet), 0.6096);
  EXPECT_DOUBLE_EQ(feet.GetValue("in"), 24.0);

  // Unknown everywhere: no operator, every conversion the identity.
  CQNTechvalue unknown("parsec", 7.0);
  EXPECT_EQ(unknown.GetOperator(), nullptr);
  EXPECT_EQ(unknown.GetUnitProfile(), "");
  EXPECT_DOUBLE_EQ(unknown.GetValue("km"), 7.0);
  unknown.SetValue("mm", 9.0);
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(unknown), 9.0);
  CVariant base;
  EXPECT_FALSE(unknown.GetValue("BASE", base, nullptr));
}

TEST_F(CQNTechvalueTest, ValueAndBaseKeysConvert) {
  CQNTechvalue distance("m", 1.0);
  ASSERT_TRUE(distance.SetValue("VALUE", CVariant(2.0), nullptr));
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.002);
  ASSERT_TRUE(distance.SetValueText("VALUE", "1500", nullptr));
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 1.5);
  EXPECT_DOUBLE_EQ(TechvalueTestKeyNumber(distance, "VALUE"), 1500.0);
  EXPECT_EQ(TechvalueTestKeyText(distance, "TYPE"), "49");

  // "BASE" is the dimension's reference unit (m), not the profile's base unit (km).
  EXPECT_DOUBLE_EQ(TechvalueTestKeyNumber(distance, "BASE"), 1500.0);
  ASSERT_TRUE(distance.SetValueText("BASE", "2540", nullptr));
  EXPECT_DOUBLE_EQ(distance.GetValue("in"), 100000.0);
  ASSERT_TRUE(distance.SetValue("BASE", CVariant(254.0), nullptr));
  EXPECT_DOUBLE_EQ(distance.GetValue("in"), 10000.0);

  // An empty text empties the value, and it reads back as the empty text.
  ASSERT_TRUE(distance.SetValueText("VALUE", "", nullptr));
  EXPECT_TRUE(distance.GetValueCopy("RAW", nullptr).TestStateFlags(CVariant::kFlagEmpty));
  EXPECT_EQ(distance.GetValueText("VALUE", nullptr, nullptr), "");

  // "PROFILEID" switches to a known profile only.
  ASSERT_TRUE(distance.SetValueText("PROFILEID", "SPEED_P", nullptr));
  EXPECT_EQ(distance.GetUnitProfile(), "SPEED_P");
  EXPECT_EQ(distance.GetUnit(), "m/s");
  EXPECT_FALSE(distance.SetValueText("PROFILEID", "NO_SUCH_P", nullptr));
  EXPECT_EQ(distance.GetUnitProfile(), "SPEED_P");
}

TEST_F(CQNTechvalueTest, EqualityWithinToleranceAndRounding) {
  struct Case {
    double a;
    double b;
    bool equal;
  };
  const Case cases[] = {
      {1.00000004, 1.0000001, true},  // closer than 1e-7
      {1.0000004, 1.0000001, true},   // both round to 1.000000
      {1.0000004, 1.0000024, false},  // 1.000000 against 1.000002
      {2.5, 2.5, true},
      {0.0, 0.0000009, false},  // rounds to 0.000001
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.a << " vs " << row.b);
    CQNTechvalue a("m", row.a);
    CQNTechvalue b("m", row.b);
    EXPECT_EQ(a == b, row.equal);
    EXPECT_EQ(b == a, row.equal);
  }
  // Different operators: never equal, even for equal numbers.
  CQNTechvalue length("m", 1.0);
  CQNTechvalue speed("m/s", 1.0);
  EXPECT_FALSE(length == speed);
  // The same quantity in another unit is equal; a different quantity with the same digits is not.
  CQNTechvalue kilometre("km", 1.0);
  EXPECT_TRUE(CQNTechvalue("m", 1000.0) == kilometre);
  EXPECT_FALSE(length == kilometre);
  EXPECT_FALSE(kilometre == length);
}

TEST_F(CQNTechvalueTest, PreferenceSwitchesTheDisplayUnit) {
  CQNTechvalue distance("m", 1500.0);
  COpTechvalue* shared = dynamic_cast<COpTechvalue*>(distance.GetOperator());
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared->GetUnit(), "km");  // the operator's current unit starts at the base unit

  EXPECT_EQ(TechvalueTestKeyText(distance, "UNIT"), "m");
  EXPECT_DOUBLE_EQ(TechvalueTestKeyNumber(distance, "VALUE"), 1500.0);

  CQNTechvalue::SetUnitOpPreference(true);
  EXPECT_EQ(TechvalueTestKeyText(distance, "UNIT"), "km");
  EXPECT_DOUBLE_EQ(TechvalueTestKeyNumber(distance, "VALUE"), 1.5);
  ASSERT_TRUE(distance.SetValue("VALUE", CVariant(2.0), nullptr));
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 2000.0);

  // With the preference on, a unit change reaches the shared operator as well.
  ASSERT_TRUE(distance.SetValueText("UNIT", "mm", nullptr));
  EXPECT_EQ(shared->GetUnit(), "mm");
  EXPECT_EQ(distance.GetUnit(), "mm");
  distance.ChangeUnitSystem("US");
  EXPECT_EQ(shared->GetUnit(), "in");
  EXPECT_EQ(distance.GetUnit(), "in");

  CQNTechvalue::SetUnitOpPreference(false);
  ASSERT_TRUE(distance.SetValueText("UNIT", "m", nullptr));
  EXPECT_EQ(shared->GetUnit(), "in");
  EXPECT_EQ(TechvalueTestKeyText(distance, "UNIT"), "m");
  distance.ChangeUnitSystem("SI");
  EXPECT_EQ(shared->GetUnit(), "in");
  EXPECT_EQ(distance.GetUnit(), "km");

  // Without an own unit the operator's unit shows even with the preference off.
  distance.SetUnit("");
  EXPECT_EQ(TechvalueTestKeyText(distance, "UNIT"), "in");
  EXPECT_DOUBLE_EQ(TechvalueTestKeyNumber(distance, "VALUE"), 2000.0 / 0.0254);
}

TEST_F(CQNTechvalueTest, CheckedArithmeticWritesBack) {
  CQNTechvalue distance("m", 2.0);
  CPQCalc inMillimetres = distance.ToPQCalc("mm");
  EXPECT_DOUBLE_EQ(inMillimetres.m_value, 2000.0);
  EXPECT_TRUE(inMillimetres.m_valid);
  inMillimetres += CPQCalc(500.0);
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 2.5);
  inMillimetres = CPQCalc(100.0);
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 0.1);

  CQNTechvalue other("km", 0.001);  // 1 m
  distance += other;
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 1.1);
  EXPECT_TRUE(other < distance);
  EXPECT_TRUE(distance > other);
  EXPECT_FALSE(distance < other);

  CQNTechvalue longer("m", 4.0);
  distance.Max(longer);
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 4.0);
  distance.Max(other);
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 4.0);

  distance.SetValue("m", -3.0);
  distance.Abs();
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 3.0);
}

TEST_F(CQNTechvalueTest, FactoryMakesAndShapesTechnicalValues) {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  IQNObject* empty = factory.CreateById(kObjTypeTechvalue);
  ASSERT_NE(dynamic_cast<CQNTechvalue*>(empty), nullptr);
  EXPECT_EQ(empty->GetTypeId(), kObjTypeTechvalue);
  factory.Destroy(empty);

  CQNTechvalue source("m", 5.0);
  IQNObject* shaped = factory.CreateFrom(&source, nullptr, CQNObjectFactory::kCreateShaped);
  auto* shapedTechvalue = dynamic_cast<CQNTechvalue*>(shaped);
  ASSERT_NE(shapedTechvalue, nullptr);
  EXPECT_EQ(shapedTechvalue->GetOperator(), source.GetOperator());
  EXPECT_FALSE(shapedTechvalue->HasValue("VALUE"));
  factory.Destroy(shaped);

  IQNObject* copy = factory.Clone(&source);
  auto* copiedTechvalue = dynamic_cast<CQNTechvalue*>(copy);
  ASSERT_NE(copiedTechvalue, nullptr);
  EXPECT_EQ(copiedTechvalue->GetUnit(), "m");
  EXPECT_TRUE(*copiedTechvalue == source);
  factory.Destroy(copy);
}

TEST_F(CQNTechvalueTest, UnitListsFollowTheProfileOrder) {
  // Without a unit translator a unit's text is its identifier.
  CQNTechvalue pair("PAIR_P", "m", 1.0);
  EXPECT_EQ(pair.GetUnitList(true), "mm=mm|m=m");
  EXPECT_EQ(TechvalueTestKeyText(pair, "UNITIDS"), "mm=mm|m=m");
  EXPECT_EQ(pair.GetValueText("UNITS", nullptr, nullptr), "mm=mm|m=m");
  CLunexStringList texts;
  CLunexStringList identifiers;
  pair.GetUnitLists(texts, identifiers);
  ASSERT_EQ(identifiers.GetSize(), 2);
  EXPECT_EQ(identifiers[0], "mm");
  EXPECT_EQ(identifiers[1], "m");
  ASSERT_EQ(texts.GetSize(), 2);
  EXPECT_EQ(texts[0], "mm");

  // The display unit's unit object answers "UNIT.<key>"; a unit outside the profile has none.
  EXPECT_EQ(TechvalueTestKeyText(pair, "UNIT.ID"), "m");
  EXPECT_EQ(pair.GetUnitText(), "m");
  EXPECT_EQ(pair.GetUnitObject("km"), nullptr);
  pair.SetUnit("km");
  CVariant missing;
  EXPECT_FALSE(pair.GetValue("UNIT.ID", missing, nullptr));
  EXPECT_EQ(pair.GetUnitText(), "");

  // No profile: empty lists, and the list key is an empty text without the present flag.
  CQNTechvalue unknown("parsec", 1.0);
  EXPECT_EQ(unknown.GetUnitList(true), "");
  CVariant list;
  ASSERT_TRUE(unknown.GetValue("UNITS", list, nullptr));
  EXPECT_EQ(list.GetType(), CVariant::kTypeString);
  EXPECT_FALSE(list.TestStateFlags(CVariant::kFlagPresent));
  unknown.GetUnitLists(texts, identifiers);
  EXPECT_EQ(identifiers.GetSize(), 0);
  EXPECT_EQ(texts.GetSize(), 0);
}

TEST_F(CQNTechvalueTest, EnteredTextIsKeptUntilTheNumberIsSet) {
  CQNTechvalue::SetNumberLocaleName("no_such_locale");  // falls back to the "C" rules
  CQNTechvalue distance("m", 1.0);
  distance.SetValueFromText("12.50");
  CQNTechvalue::SetNumberLocaleName("");
  EXPECT_DOUBLE_EQ(TechvalueTestRawNumber(distance), 0.0125);
  EXPECT_EQ(distance.GetScriptProperty("VALUE"), "12.50");
  EXPECT_EQ(distance.GetScriptProperty("BASEVALUE"), "0.01");

  // The same text again changes nothing; another text replaces the number and the stored text.
  distance.SetValue("km", 5.0);
  distance.SetValueFromText("12.50", "mm");
  ASSERT_TRUE(distance.SetValueText("VALUE", "12.50", nullptr));
  EXPECT_DOUBLE_EQ(distance.GetValue("mm"), 12.5);
  ASSERT_TRUE(distance.SetValueText("VALUE", "40", nullptr));
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 40.0);
  EXPECT_EQ(distance.GetScriptProperty("VALUE"), "40");

  ASSERT_TRUE(distance.SetScriptProperty("BASEVALUE", "2"));
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 2000.0);
  ASSERT_TRUE(distance.SetScriptProperty("SELECTEDUNIT", "km"));
  EXPECT_EQ(distance.GetScriptProperty("SELECTEDUNIT"), "km");
  ASSERT_TRUE(distance.SetScriptProperty("VALUE", "0.5"));
  EXPECT_DOUBLE_EQ(distance.GetValue("m"), 500.0);
  EXPECT_FALSE(distance.SetScriptProperty("NO_SUCH", "1"));
}

TEST_F(CQNTechvalueTest, ShowsTheValueInEveryUnit) {
  CQNTechvalue pair("PAIR_P", "m", 1.5);
  EXPECT_EQ(pair.ToDisplayText(), "1.5 m");
  CLunexStringList list;
  EXPECT_EQ(pair.GetValueInAllUnits(list), 1);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], "1500 mm");
  EXPECT_EQ(list[1], "1.5 m");

  pair.SetUnit("km");
  EXPECT_EQ(pair.GetValueInAllUnits(list), -1);
  CQNTechvalue unknown("parsec", 1.0);
  EXPECT_EQ(unknown.GetValueInAllUnits(list), -1);
  EXPECT_EQ(list.GetSize(), 0);
}
