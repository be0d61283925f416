// UnitConversionTest.cpp - conversion through the reference unit, whatever holds the units.
#include "catalogue/units/UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "foundation/text/CLunexString.h"

namespace {

// Units by name with their factor and constant; counts how often it was asked.
class CFakeUnitFactors : public IUnitFactorSource {
public:
  bool FindUnitFactors(const CLunexString& unit, double& factor, double& constant) override {
    ++m_lookups;
    auto found = m_units.find(unit.c_str());
    if (found == m_units.end()) return false;
    factor = found->second.first;
    constant = found->second.second;
    return true;
  }

  std::map<std::string, std::pair<double, double>> m_units{{"tenth", {10.0, 0.2}}, {"tenthpart", {0.1, 0.1}},
                                                           {"third", {3.0, 0.1}},  {"wide", {10.0, 0.3}},
                                                           {"zero", {0.0, 0.0}},   {"zero2", {0.0, 5.0}}};
  int m_lookups = 0;
};

}  // namespace

TEST(UnitConversionTest, OrderOfOperationsIsPinned) {
  CFakeUnitFactors units;
  // (0.1 + 0.2) x 10 rounds to 3.0000000000000004; 0.1 x 10 + 0.2 x 10 would give 3.
  EXPECT_EQ(UnitValueToBase(units, 0.1, "tenth"), 3.0000000000000004);
  // 1 / 10 - 0.3 is -0.19999999999999998; (1 - 0.3 x 10) / 10 would give -0.2.
  EXPECT_EQ(UnitValueFromBase(units, 1.0, "wide"), -0.19999999999999998);
  // To the reference unit first ((1 + 0.1) x 0.1 = 0.11000000000000001), then out of it
  // (/ 3 - 0.1); folding the two steps into one factor would give -0.06333333333333334.
  EXPECT_EQ(ConvertUnitValue(units, 1.0, "tenthpart", "third"), -0.06333333333333332);
}

TEST(UnitConversionTest, UnknownUnitsLeaveTheValueUntouched) {
  CFakeUnitFactors units;
  const double values[] = {-0.0, 0.0, 5.0, -1e300, INFINITY};
  for (double x : values) {
    SCOPED_TRACE(x);
    for (double converted : {UnitValueToBase(units, x, "mile"), UnitValueFromBase(units, x, "mile"),
                             ConvertUnitValue(units, x, "mile", "parsec")}) {
      EXPECT_EQ(converted, x);
      EXPECT_EQ(std::signbit(converted), std::signbit(x));
    }
  }
  // A known unit does the arithmetic: -0 + 0.2 is no longer negative zero.
  EXPECT_EQ(UnitValueToBase(units, -0.0, "tenth"), 2.0);
}

TEST(UnitConversionTest, AZeroFactorGivesTheLargestDoubleNeverANaN) {
  CFakeUnitFactors units;
  EXPECT_EQ(UnitValueFromBase(units, 1.0, "zero"), 1.7976931348623157e308);
  EXPECT_EQ(UnitValueFromBase(units, 0.0, "zero"), 1.7976931348623157e308);
  EXPECT_EQ(UnitValueToBase(units, 3.0, "zero2"), 0.0);
  EXPECT_EQ(ConvertUnitValue(units, 3.0, "zero2", "zero"), 1.7976931348623157e308);
}

TEST(UnitConversionTest, AUnitConvertedIntoItselfIsNotLookedUp) {
  CFakeUnitFactors units;
  EXPECT_EQ(ConvertUnitValue(units, 12.5, "zero", "zero"), 12.5);
  EXPECT_EQ(units.m_lookups, 0);
  EXPECT_EQ(ConvertUnitValue(units, 12.5, "zero", "zero2"), 1.7976931348623157e308);
  EXPECT_EQ(units.m_lookups, 2);
}
