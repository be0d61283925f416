// CDataDescriptionServerTest.cpp - data types, value application and ranges of the description server.
#include "catalogue/dataserver/CDataDescriptionServer.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/tests/support/DataServerFixture.h"
#include "catalogue/units/CUnitProfileServer.h"

namespace {

struct CDataTypeCase {
  const char* name;
  bool prototype;
  bool known;
  int valueType;
  int objectType;
  int innerType;
  int operatorKind;
};

TEST(CDataDescriptionServerTypes, MapDataTypeTable) {
  const std::vector<CDataTypeCase> cases = {
      {"STRING", false, true, CVariant::kTypeString, 0, 0, 44},
      {"STRING", true, true, CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString, 44},
      {"INTEGER", true, true, CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeInt, 44},
      {"LONG", true, true, CVariant::kTypeLong, 0, 0, 44},
      {"DOUBLE", false, true, CVariant::kTypeDouble, 0, 0, 44},
      {"TEXT", false, true, CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString,
       kObjTypeOpTranslator},
      {"BMP", true, true, CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString,
       kObjTypeOpFSReference},
      {"TECHWERT", false, true, CVariant::kTypeObject, kObjTypeTechvalue, CVariant::kTypeDouble,
       kObjTypeOpTechvalue},
      {"PRODUCT&", false, true, CVariant::kTypeObject, kObjTypeAttribute, CVariant::kTypeString,
       kObjTypeOpDereferencer},
      {"ZTABLE", false, true, CVariant::kTypeObject, kObjTypeZTable, 0, 44},
      {"AUFZAEHLUNG", false, false, 0, 0, 0, 0},
      {"string", false, false, 0, 0, 0, 0},
      {"", false, false, 0, 0, 0, 0},
  };
  for (const CDataTypeCase& row : cases) {
    SCOPED_TRACE(std::string(row.name) + (row.prototype ? " prototype" : ""));
    CDataDescriptionServer::CDataType type;
    ASSERT_EQ(CDataDescriptionServer::MapDataType(row.name, row.prototype, type), row.known);
    if (!row.known) continue;
    EXPECT_EQ(type.valueType, row.valueType);
    EXPECT_EQ(type.objectType, row.objectType);
    EXPECT_EQ(type.innerType, row.innerType);
    EXPECT_EQ(type.operatorKind, row.operatorKind);
  }
}

class CDataDescriptionServerTest : public DataServerFixture {
protected:
  void SetUp() override {
    DataServerFixture::SetUp();
    ASSERT_TRUE(m_dataServer->Init());
    m_descriptions = m_dataServer->GetDataDescriptionServer();
    ASSERT_NE(m_descriptions, nullptr);
  }
  CDataDescriptionServer* m_descriptions = nullptr;
};

TEST_F(CDataDescriptionServerTest, TheSameCommaListSharesOneRange) {
  CQNContainer first("A", nullptr);
  CQNContainer second("B", nullptr);
  first.GetValue("MOUNTING") = CVariant(CLunexString());
  second.GetValue("MOUNTING") = CVariant(CLunexString());
  ASSERT_TRUE(m_descriptions->ApplyValue("B3,B5,B14", first.GetValue("MOUNTING"), first));
  ASSERT_TRUE(m_descriptions->ApplyValue("B3,B5,B14", second.GetValue("MOUNTING"), second));
  IQNObject* shared = m_descriptions->Find(kObjTypeRange, "B3,B5,B14");
  ASSERT_NE(shared, nullptr);
  for (CQNContainer* container : {&first, &second}) {
    const CVariant& entry = container->GetEntries().at("MOUNTING");
    ASSERT_EQ(entry.GetType(), CVariant::kTypeObject);
    IQNObject* attribute = entry.GetObject();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetOwner(-1), container);
    EXPECT_EQ(attribute->GetRange(), shared);
  }
  auto* range = static_cast<CQNRange*>(shared);
  ASSERT_EQ(range->GetSize(), 3);
  EXPECT_EQ(range->GetElement(2)->ToString(-1), "B14");
  // Without a comma the text is the value, parsed into the target's type.
  CVariant number;
  // An empty text reads as no value (false by design): the empty value of the type is wanted.
  (void)number.Parse(CVariant::kTypeInt, "", false);
  ASSERT_TRUE(m_descriptions->ApplyValue("42", number, first));
  EXPECT_EQ(number.GetType(), CVariant::kTypeInt);
  EXPECT_EQ(number.ToInt(), 42);
}

TEST_F(CDataDescriptionServerTest, RangeIdsComeFromTheRangeTable) {
  CQNContainer container("C", nullptr);
  CVariant& target = container.GetValue("SPEED");
  // An empty text reads as no value (false by design): the empty value of the type is wanted.
  (void)target.Parse(CVariant::kTypeDouble, "", false);
  // An id without rows: false, no range, value unchanged.
  EXPECT_FALSE(m_descriptions->ApplyFlaggedValue("RNG_NONE", "SPEED", container, 0x100));
  EXPECT_EQ(m_descriptions->Find(kObjTypeRange, "RNG_NONE"), nullptr);
  EXPECT_EQ(container.GetEntries().at("SPEED").GetType(), CVariant::kTypeDouble);

  ASSERT_TRUE(m_descriptions->ApplyFlaggedValue("RNG_SPEED", "SPEED", container, 0x100));
  IQNObject* attribute = container.GetEntries().at("SPEED").GetObject();
  ASSERT_NE(attribute, nullptr);
  auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
  ASSERT_NE(range, nullptr);
  ASSERT_EQ(range->GetSize(), 1);
  IQNObject* interval = range->GetElement(0)->GetObject();
  ASSERT_NE(interval, nullptr);
  EXPECT_EQ(interval->GetTypeId(), kObjTypeIntervallStep);
  EXPECT_EQ(interval->GetValueText("UBOUND", nullptr, nullptr), "3000");
  EXPECT_EQ(interval->GetValueText("STEP", nullptr, nullptr), "500");
  // The second use takes the registered range without a query.
  const int before = m_dataServer->m_queries;
  CQNContainer other("D", nullptr);
  // An empty text reads as no value (false by design): the empty value of the type is wanted.
  (void)other.GetValue("SPEED").Parse(CVariant::kTypeDouble, "", false);
  ASSERT_TRUE(m_descriptions->ApplyFlaggedValue("RNG_SPEED", "SPEED", other, 0x100));
  EXPECT_EQ(m_dataServer->m_queries, before);
  EXPECT_EQ(other.GetEntries().at("SPEED").GetObject()->GetRange(), range);
}

TEST_F(CDataDescriptionServerTest, RegistryServesAndForgets) {
  EXPECT_NE(m_descriptions->Find(kObjTypeOpTranslator, "STD"), nullptr);
  EXPECT_NE(m_descriptions->Find(kObjTypeOpTextReplacer, "STD"), nullptr);
  EXPECT_NE(m_descriptions->Find(kObjTypeOpFSReference, "TEMP"), nullptr);
  IQNObject* op = m_descriptions->Get(kObjTypeOpTechvalue, "PRF_SPEED", nullptr);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(m_descriptions->Get(kObjTypeOpTechvalue, "PRF_SPEED", nullptr), op);
  // Only unit operators and ranges can be prepared.
  EXPECT_EQ(m_descriptions->Get(kObjTypeOpDereferencer, "OTHER", nullptr), nullptr);
  EXPECT_EQ(m_descriptions->Find(kObjTypeOpDereferencer, "OTHER"), nullptr);
  m_descriptions->Remove(kObjTypeOpTechvalue, "PRF_SPEED");
  EXPECT_EQ(m_descriptions->Find(kObjTypeOpTechvalue, "PRF_SPEED"), nullptr);
  m_descriptions->Remove(kObjTypeOpTechvalue, "PRF_SPEED");
}

// The unit lists of technical values show unit texts, not identifiers, while a description server
// exists; after it is gone the identifiers stand for themselves again.
TEST_F(CDataDescriptionServerTest, UnitTextsComeFromTheUnitTranslationTable) {
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  EXPECT_EQ(profiles.GetUnitTranslator(), CDataDescriptionServer::GetUnitTranslationOperator());
  EXPECT_EQ(profiles.TranslateUnit("EN", "1/min"), "rpm");
  EXPECT_EQ(profiles.TranslateUnit("DE", "1/min"), "U/min");
  EXPECT_EQ(profiles.TranslateUnit("EN", "no such unit"), "no such unit");
  m_dataServer.reset();
  EXPECT_EQ(profiles.GetUnitTranslator(), nullptr);
  EXPECT_EQ(profiles.TranslateUnit("EN", "1/min"), "1/min");
}

}  // namespace
