// CQNTechvectorTest.cpp - technical vectors over invented unit tables: components, units, axis map.
#include "catalogue/objects/CQNTechvector.h"

#include <gtest/gtest.h>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNOperator.h"
#include "catalogue/tests/TechvalueTestSupport.h"

namespace {

// An operator that is no unit operator: it reads "DESTUNIT" from the context and multiplies by 10.
class CTechvectorTestOperator : public IQNOperator {
public:
  IQNObject* Clone() const override { return new CTechvectorTestOperator(*this); }
  int GetTypeId() const override { return kObjTypeOpTranslator; }
  CLunexString GetValueText(const CLunexString&, IFormat*, IQNContext*) override { return CLunexString(); }
  bool GetValue(const CLunexString&, CVariant&, IQNContext*) override { return false; }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }
  bool Transform(const CVariant& source, CVariant& result, IQNContext* context, IQNObject*) override {
    auto* info = dynamic_cast<CContextInfo*>(context);
    m_destUnit =
        info != nullptr && info->GetParameters() != nullptr ? (*info->GetParameters())["DESTUNIT"] : "";
    result = CVariant(source.ToDouble() * 10.0);
    return true;
  }

  CLunexString m_destUnit;
};

double TechvectorTestNumber(CQNTechvector3D& vector, const char* key) {
  CVariant value;
  EXPECT_TRUE(vector.GetValue(key, value, nullptr)) << key;
  return value.ToDouble();
}

bool TechvectorTestHas(CQNTechvector3D& vector, const char* key) {
  CVariant value;
  return vector.GetValue(key, value, nullptr);
}

}  // namespace

class CQNTechvectorTest : public CTechvalueUnitTablesTest {
protected:
  // The axis map is process-wide: every test leaves it as the identity it found.
  void TearDown() override {
    CQNTechvector3D restorer;
    for (const char* axis : {"X", "Y", "Z"}) {
      const CLunexString entry = CLunexString("GLOBKOORDMAP.") + axis + "_.";
      EXPECT_TRUE(restorer.SetValue(entry + "KOORD", CVariant(axis), nullptr));
      EXPECT_TRUE(restorer.SetValue(entry + "FACTOR", CVariant(1.0), nullptr));
    }
    CTechvalueUnitTablesTest::TearDown();
  }

  // A vector of DIST_P (numbers kept in km) shown in m.
  static void MakeDistanceVector(CQNTechvector3D& vector) {
    ASSERT_TRUE(vector.SetValueText("PROFILEID", "DIST_P", nullptr));
    ASSERT_TRUE(vector.SetValueText("UNIT", "m", nullptr));
  }
};

TEST_F(CQNTechvectorTest, ComponentsConvertThroughTheUnit) {
  CQNTechvector3D vector;
  MakeDistanceVector(vector);
  EXPECT_EQ(vector.GetUnitProfile(), "DIST_P");
  EXPECT_EQ(TechvectorTestNumber(vector, "TYPE"), 63);

  ASSERT_TRUE(vector.SetValue("X.VALUE", CVariant(2500.0), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.RAW"), 2.5);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "0.VALUE"), 2500.0);
  // "BASE" is the dimension's reference unit (m), not the profile's base unit (km).
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.BASE"), 2500.0);
  ASSERT_TRUE(vector.SetValue("1.BASE", CVariant(254.0), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Y.RAW"), 0.254);
  ASSERT_TRUE(vector.SetValueText("Z.VALUE", "1500", nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "2.RAW"), 1.5);

  // Another own unit shows the same numbers differently.
  ASSERT_TRUE(vector.SetValue("UNIT", CVariant("mm"), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.VALUE"), 2500000.0);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.RAW"), 2.5);

  // Texts: the default number text for RAW and BASE, the unit's format for VALUE.
  EXPECT_EQ(vector.GetValueText("X.RAW", nullptr, nullptr), "2.5");
  EXPECT_EQ(vector.GetValueText("Y.BASE", nullptr, nullptr), "254");
  EXPECT_EQ(vector.GetValueText("Z.VALUE", &CFormatStd::Instance(), nullptr), "1500000");

  // Sub-keys the components do not know.
  EXPECT_FALSE(TechvectorTestHas(vector, "X"));
  EXPECT_FALSE(TechvectorTestHas(vector, "X.OTHER"));
  EXPECT_FALSE(vector.SetValue("X.OTHER", CVariant(1.0), nullptr));
  EXPECT_FALSE(vector.SetValueText("X", "1", nullptr));
  EXPECT_FALSE(vector.SetValueText("X.OTHER", "1", nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.RAW"), 2.5);
}

TEST_F(CQNTechvectorTest, UnsetComponentsReadAsEmptyText) {
  CQNTechvector3D vector;
  EXPECT_EQ(vector.GetValueText("X.RAW", nullptr, nullptr), "");
  EXPECT_FALSE(vector.IsComponentSet(0));
  ASSERT_TRUE(vector.SetValue("X", CVariant(2.5), nullptr));
  EXPECT_TRUE(vector.IsComponentSet(0));
  EXPECT_EQ(vector.GetValueText("X.RAW", nullptr, nullptr), "2.5");

  // A component set to 0 is a value; an empty value or text clears it again.
  ASSERT_TRUE(vector.SetValue("Y.RAW", CVariant(0.0), nullptr));
  EXPECT_TRUE(vector.IsComponentSet(1));
  EXPECT_FALSE(vector.IsComponentSet(2));
  ASSERT_TRUE(
      vector.SetValue("X.RAW", CVariant::FromTagWord(CVariant::kFlagEmpty | CVariant::kTypeDouble), nullptr));
  EXPECT_FALSE(vector.IsComponentSet(0));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.RAW"), 0.0);
  ASSERT_TRUE(vector.SetValueText("Y.RAW", "", nullptr));
  EXPECT_FALSE(vector.IsComponentSet(1));
}

TEST_F(CQNTechvectorTest, WithoutUnitOperatorOnlyRawNumbers) {
  CQNTechvector3D vector;
  EXPECT_TRUE(vector.SetValue("X.RAW", CVariant(3.0), nullptr));
  EXPECT_FALSE(vector.SetValue("Y.VALUE", CVariant(3.0), nullptr));
  EXPECT_FALSE(vector.SetValue("Y.BASE", CVariant(3.0), nullptr));
  EXPECT_FALSE(vector.IsComponentSet(1));
  EXPECT_FALSE(TechvectorTestHas(vector, "X.VALUE"));
  EXPECT_FALSE(TechvectorTestHas(vector, "X.BASE"));
  EXPECT_FALSE(vector.SetValueText("PROFILEID", "NO_SUCH_P", nullptr));
  EXPECT_EQ(vector.GetUnitProfile(), "");

  // Another kind of operator transforms "VALUE", told the own unit through the context.
  CTechvectorTestOperator other;
  ASSERT_TRUE(vector.SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(&other)), nullptr));
  ASSERT_TRUE(vector.SetValue("UNIT", CVariant("mm"), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X.VALUE"), 30.0);
  EXPECT_EQ(other.m_destUnit, "mm");
  // A caller's context keeps its own parameters afterwards.
  CContextInfo callerContext;
  CContextTextMap callerParameters{{"DESTUNIT", "km"}};
  callerContext.SetParameters(&callerParameters);
  CVariant value;
  ASSERT_TRUE(vector.GetValue("X.VALUE", value, &callerContext));
  EXPECT_EQ(other.m_destUnit, "mm");
  EXPECT_EQ(callerContext.GetParameters(), &callerParameters);
}

TEST_F(CQNTechvectorTest, GlobalAxesReadThroughTheMap) {
  CQNTechvector3D vector;
  ASSERT_TRUE(vector.SetValue("X", CVariant(1.0), nullptr));
  ASSERT_TRUE(vector.SetValue("Y", CVariant(4.0), nullptr));
  ASSERT_TRUE(vector.SetValue("Z", CVariant(-6.0), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X_.RAW"), 1.0);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Z__.RAW"), -6.0);
  EXPECT_FALSE(TechvectorTestHas(vector, "X_"));

  // The global X is the local Y, reversed.
  ASSERT_TRUE(vector.SetValue("GLOBKOORDMAP.X_.KOORD", CVariant("Y"), nullptr));
  ASSERT_TRUE(vector.SetValue("GLOBKOORDMAP.X_.FACTOR", CVariant(-1.0), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X_.RAW"), -4.0);
  // The map is shared: a new vector reads through it too.
  CQNTechvector3D other(vector);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(other, "X_.RAW"), -4.0);
  // No entry stands for the local X any more; the first entry on the local Y (by name) is X_.
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X__.RAW"), 0.0);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Y__.RAW"), -4.0);

  // Y_ on the local Y with factor 2 after X_ is back: Y__ gives half the Y component.
  ASSERT_TRUE(vector.SetValue("GLOBKOORDMAP.X_.KOORD", CVariant(0), nullptr));
  ASSERT_TRUE(vector.SetValueText("GLOBKOORDMAP.Y_.FACTOR", "2", nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Y__.RAW"), 2.0);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Y_.RAW"), 8.0);
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "X_.RAW"), -1.0);

  // Local axes only as "X", "Y", "Z" or 0, 1, 2; anything else leaves the entry as it was.
  for (const CVariant& refused : {CVariant("W"), CVariant("x"), CVariant(3), CVariant(-1), CVariant(1.0)}) {
    SCOPED_TRACE(refused.ToString());
    EXPECT_FALSE(vector.SetValue("GLOBKOORDMAP.Z_.KOORD", refused, nullptr));
  }
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Z_.RAW"), -6.0);
  EXPECT_FALSE(vector.SetValue("GLOBKOORDMAP.Z_.OTHER", CVariant(1), nullptr));
  EXPECT_FALSE(vector.SetValue("GLOBKOORDMAP.Z_", CVariant(1), nullptr));
  ASSERT_TRUE(vector.SetValue("GLOBKOORDMAP.Z_.KOORD", CVariant::FromLong(1), nullptr));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(vector, "Z_.RAW"), 4.0);
}

TEST_F(CQNTechvectorTest, UnitKeysAndUnitSystems) {
  CQNTechvector3D vector;
  ASSERT_TRUE(vector.SetValueText("PROFILEID", "PAIR_P", nullptr));
  EXPECT_EQ(vector.GetUnit(), "m");
  EXPECT_EQ(vector.GetValueText("UNITS", nullptr, nullptr), "mm=mm|m=m");
  EXPECT_EQ(vector.GetValueText("UNIT.RANGE", nullptr, nullptr), "mm=mm|m=m");
  CVariant answer;
  ASSERT_TRUE(vector.GetValue("UNIT.ID", answer, nullptr));
  EXPECT_EQ(answer.ToString(), "m");

  // An empty own unit becomes the base unit when it is read.
  ASSERT_TRUE(vector.SetValueText("UNIT", "", nullptr));
  ASSERT_TRUE(vector.GetValue("UNIT", answer, nullptr));
  EXPECT_EQ(answer.ToString(), "m");
  EXPECT_EQ(vector.GetUnit(), "m");

  vector.ChangeUnitSystem("US");
  EXPECT_EQ(vector.GetUnit(), "mm");
  EXPECT_EQ(vector.SetProfileUnit("DIST_P", "km"), 0);
  EXPECT_EQ(vector.SetProfileUnit("PAIR_P", "m"), 1);
  EXPECT_EQ(vector.GetUnit(), "m");
  ASSERT_TRUE(vector.SetValueText("UNIT", "km", nullptr));
  EXPECT_FALSE(vector.GetValue("UNIT.ID", answer, nullptr));  // km is not in PAIR_P
}

TEST_F(CQNTechvectorTest, FactoryMakesAndCopiesVectors) {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  IQNObject* made = factory.CreateById(kObjTypeTechvector3D);
  auto* vector = dynamic_cast<CQNTechvector3D*>(made);
  ASSERT_NE(vector, nullptr);
  MakeDistanceVector(*vector);
  ASSERT_TRUE(vector->SetValue("Y.VALUE", CVariant(700.0), nullptr));
  EXPECT_DOUBLE_EQ(vector->GetKeyValue(nullptr).ToDouble(), 0.0);

  IQNObject* copy = factory.Clone(vector);
  auto* copied = dynamic_cast<CQNTechvector3D*>(copy);
  ASSERT_NE(copied, nullptr);
  factory.Destroy(made);
  EXPECT_EQ(copied->GetUnit(), "m");
  EXPECT_EQ(copied->GetUnitProfile(), "DIST_P");
  EXPECT_TRUE(copied->IsComponentSet(1));
  EXPECT_FALSE(copied->IsComponentSet(0));
  EXPECT_DOUBLE_EQ(TechvectorTestNumber(*copied, "Y.RAW"), 0.7);
  factory.Destroy(copy);
}
