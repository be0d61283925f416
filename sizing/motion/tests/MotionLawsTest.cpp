// MotionLawsTest.cpp - the factor cache against the database, the effective acceleration of each
// law and the list of selectable laws.
#include <gtest/gtest.h>

#include "foundation/text/CLunexStringList.h"
#include "motion/laws/MotionLaws.h"
#include "motion/tests/MotionTestSupport.h"

using CMotionLawFactorsTest = CMotionDatabaseTest;

TEST_F(CMotionLawFactorsTest, ReadsARowOnceAndKeepsItCached) {
  const MotionLawFactors first = GetMotionLawFactors(GetMotionLawFactorCache(), kLawPolynom5);
  EXPECT_DOUBLE_EQ(first.CV, 2);
  EXPECT_DOUBLE_EQ(first.CA, 5.7735);
  EXPECT_DOUBLE_EQ(first.CJ, 60);
  EXPECT_DOUBLE_EQ(first.CX_VT, 1.875);
  EXPECT_DOUBLE_EQ(first.CX_AT, 0.21);
  EXPECT_DOUBLE_EQ(first.CX_PT, 0.5);
  // A changed row is not read again: the second request makes no query.
  WriteMechanicsTestDatabase(m_file, "UPDATE MOTION_LAW_FACTORS SET CV = 9 WHERE LAW = 'LAW_POLYNOM_5';");
  EXPECT_DOUBLE_EQ(GetMotionLawFactors(GetMotionLawFactorCache(), kLawPolynom5).CV, 2);
}

// A law without a row gives zeros but gets no cache entry. That is why the row inserted afterwards
// is found, whereas a cached zero would have hidden it.
TEST_F(CMotionLawFactorsTest, AnUnknownLawGivesZerosAndIsAskedForAgain) {
  const MotionLawFactors missing = GetMotionLawFactors(GetMotionLawFactorCache(), kLawBestehornSine);
  EXPECT_TRUE(missing.IsZero());
  EXPECT_EQ(GetMotionLawFactorCache().Find(kLawBestehornSine), nullptr);
  WriteMechanicsTestDatabase(
      m_file, "INSERT INTO MOTION_LAW_FACTORS VALUES ('LAW_BESTEHORN_SINE', 2, 5, 1, 2, 3, 0.4);");
  EXPECT_DOUBLE_EQ(GetMotionLawFactors(GetMotionLawFactorCache(), kLawBestehornSine).CA, 5);
}

TEST_F(CMotionLawFactorsTest, TheLawNameCannotChangeTheQuery) {
  // Pasted between quotes, this name would turn the condition into LAW = 'x' OR LAW LIKE '%',
  // which fits any stored law and would give its factors. Zeros show that it was compared as one
  // plain name.
  EXPECT_TRUE(GetMotionLawFactors(GetMotionLawFactorCache(), "x' OR LAW LIKE '%").IsZero());
}

TEST(CMotionLawFactorsNoDatabaseTest, AnswersZerosWithoutADatabase) {
  // The cache is shared between tests, and a row left in it would be answered without any
  // database.
  GetMotionLawFactorCache().Clear();
  EXPECT_TRUE(GetMotionLawFactors(GetMotionLawFactorCache(), kLawPolynom3).IsZero());
}

// The mean acceleration is 2·(s - vS·t)/t², and each law multiplies it by its own factor. The
// linear law, the CAM import and an unknown name give 0.
TEST(GetLawEffectiveAccelerationFactorTest, ScalesTheMeanAccelerationPerLaw) {
  // t 1, s 1, vS 0: the mean acceleration is 2.
  const struct {
    const char* law;
    double expected;
  } cases[] = {
      {kLawPolynom3, 1.7320508075688772},
      {kLawPolynom4, 2 * 1.0954451150103321},
      {kLawPolynom5, 2 * 1.0350983390135313},
      {kLawPolynom8, 2 * 1.0377490433255416},
      {kLawSimpleSine, 2 * 0.8723580249548603},
      {kLawBestehornSine, 2 * 1.1107207345395917},
      {kLawLinear, 0},
      {kLawCAMImport, 0},
      {"LAW_UNKNOWN", 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(GetLawEffectiveAccelerationFactor(1, 1, 0, c.law), c.expected, 1e-15) << c.law;
  }
  // The start speed's share of the distance is taken off: s 3 in t 1 from vS 1 leaves mean 4.
  EXPECT_NEAR(GetLawEffectiveAccelerationFactor(1, 3, 1, kLawPolynom3), 4 * 0.8660254037844386, 1e-15);
  // A time of 0 answers 0 instead of dividing by it.
  EXPECT_EQ(GetLawEffectiveAccelerationFactor(0, 1, 0, kLawPolynom3), 0);
}

// The entry "OLD" must be gone, so the list is replaced rather than extended. The order of the
// seven laws is checked as well, and the CAM import is not among them.
TEST(GetSelectableMotionLawsTest, ReplacesTheListWithTheSevenLaws) {
  CLunexStringList laws;
  (void)laws.Add("OLD");
  GetSelectableMotionLaws(laws);
  ASSERT_EQ(laws.GetSize(), 7);
  const char* expected[] = {kLawLinear,   kLawPolynom3,   kLawPolynom4,     kLawPolynom5,
                            kLawPolynom8, kLawSimpleSine, kLawBestehornSine};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(laws[i], expected[i]);
}
