// CQNDimensionTest.cpp - conversion between the units of one dimension.
#include "catalogue/objects/CQNDimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "catalogue/objects/CQNObjectFactory.h"

// Temperature with the reference unit K: degC is (x + 273.15) x 1, degF (x + 459.67) x 5/9; the
// unit "broken" has the factor 0.
class CQNDimensionTest : public testing::Test {
protected:
  void SetUp() override {
    AddUnit("K", 1.0, 0.0);
    AddUnit("degC", 1.0, 273.15);
    AddUnit("degF", 5.0 / 9.0, 459.67);
    AddUnit("broken", 0.0, 0.0);
    ASSERT_TRUE(m_dimension.SetValue("PLAIN", CVariant(1), nullptr));
  }
  // A unit object as a container answering CVTFAK and CVTCONST.
  void AddUnit(const char* name, double factor, double constant) {
    auto* unit = new CQNContainer();
    ASSERT_TRUE(unit->SetValue("CVTFAK", CVariant(factor), nullptr));
    ASSERT_TRUE(unit->SetValue("CVTCONST", CVariant(constant), nullptr));
    ASSERT_TRUE(m_dimension.AddChild(name, unit));
  }
  CQNDimension m_dimension;
};

TEST_F(CQNDimensionTest, Conversions) {
  EXPECT_DOUBLE_EQ(m_dimension.ToBase(25.0, "degC"), 298.15);
  EXPECT_DOUBLE_EQ(m_dimension.FromBase(298.15, "degC"), 25.0);
  EXPECT_NEAR(m_dimension.Convert(100.0, "degC", "degF"), 212.0, 1e-9);
  EXPECT_NEAR(m_dimension.Convert(32.0, "degF", "degC"), 0.0, 1e-9);
  // A unit without entry (or one whose entry holds no unit object) converts by identity.
  EXPECT_DOUBLE_EQ(m_dimension.ToBase(5.0, "mile"), 5.0);
  EXPECT_DOUBLE_EQ(m_dimension.FromBase(5.0, "PLAIN"), 5.0);
  EXPECT_DOUBLE_EQ(m_dimension.Convert(7.0, "mile", "mile"), 7.0);
  // Identity means no arithmetic at all: negative zero stays negative.
  EXPECT_TRUE(std::signbit(m_dimension.ToBase(-0.0, "mile")));
  EXPECT_TRUE(std::signbit(m_dimension.Convert(-0.0, "mile", "PLAIN")));
  EXPECT_DOUBLE_EQ(m_dimension.FromBase(1.0, "broken"), 1.7976931348623157e308);
}

TEST_F(CQNDimensionTest, FactorsAndCopies) {
  double factor = -1.0;
  double constant = -1.0;
  ASSERT_TRUE(m_dimension.GetFactors("degC", factor, constant));
  EXPECT_DOUBLE_EQ(factor, 1.0);
  EXPECT_DOUBLE_EQ(constant, 273.15);
  EXPECT_FALSE(m_dimension.GetFactors("mile", factor, constant));
  EXPECT_FALSE(m_dimension.SetFactor("mile", 2.0));
  EXPECT_FALSE(m_dimension.SetConstant("mile", 2.0));
  std::unique_ptr<IQNDimension> clone(m_dimension.Clone());
  EXPECT_DOUBLE_EQ(clone->Convert(0.0, "degC", "K"), 273.15);
  ASSERT_TRUE(m_dimension.SetFactor("K", 2.0));
  ASSERT_TRUE(m_dimension.SetConstant("K", 1.0));
  EXPECT_DOUBLE_EQ(m_dimension.ToBase(3.0, "K"), 8.0);

  EXPECT_EQ(m_dimension.GetTypeId(), kObjTypeDimension);
  std::unique_ptr<IQNObject> created(CQNObjectFactory::Instance().CreateById(kObjTypeDimension));
  ASSERT_NE(dynamic_cast<CQNDimension*>(created.get()), nullptr);
  std::unique_ptr<IQNObject> copy(CQNObjectFactory::Instance().Clone(&m_dimension));
  auto* copiedDimension = dynamic_cast<CQNDimension*>(copy.get());
  ASSERT_NE(copiedDimension, nullptr);
  EXPECT_DOUBLE_EQ(copiedDimension->ToBase(25.0, "degC"), 298.15);
  ASSERT_TRUE(copiedDimension->SetConstant("degC", 0.0));
  EXPECT_DOUBLE_EQ(m_dimension.ToBase(25.0, "degC"), 298.15);
}
