// RotaryKnifeRecordsTest.cpp - the rotary knife's search data and drive cache: which values a
// comparison sees, what a copy keeps, the traces of both format lengths and the reading of the
// two format profiles.
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"
#include "motor-search/types/rotary-knife/CMPRotaryKnifeRotaryKnifeController.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

using RotaryKnifeRecordsTest = CFilterTest;

// rfind with start position 0 can match only at index 0, so this is a prefix test that doesn't
// search the rest of the line.
bool KnifeLineStartsWith(const CLunexString& line, const char* start) {
  return std::string(line).rfind(start, 0) == 0;
}

// Both formats with one phase each, the maximal one slower and longer.
CRotaryKnifeTechnicalSearchData MakeKnifeData() {
  CRotaryKnifeTechnicalSearchData data;
  // The two formats get different numbers on purpose, for instance an end speed of 1200 for the
  // minimal and 800 for the maximal one, so a test that reads the wrong format's record sees a
  // wrong value.
  for (const bool minimal : {true, false}) {
    CRotaryKnifeTechnicalSearchDataPhaseData phase;
    phase.PhaseTime.SetValue("16", minimal ? 0.2 : 0.4);
    phase.EndSpeed.SetValue("64", minimal ? 1200 : 800);
    data.AddPhase(minimal, phase);
    // The evaluated phases are a list separate from the one AddPhase fills. One empty entry is
    // enough for the clone test to check that the list is copied, and gives one of its rows
    // something to clear.
    data.GetFormatData(minimal).PhaseValues.emplace_back();
    data.GetNAvg(minimal).SetValue("64", minimal ? 600 : 400);
    data.GetTAll(minimal).SetValue("16", minimal ? 0.2 : 0.4);
  }
  return data;
}

// One constant-speed linear phase of a second.
CMotionProfile MakeOnePhaseProfile() {
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  phase->SetPhaseType("CONSTANT");
  phase->SetMotionLaw(kLawLinear);
  phase->SetDirectionUp(true);
  // The setters take pointers to these locals, which stay alive until the function returns.
  const CQNTechvalue distance("3", 1), endSpeed("20", 1), time("16", 1);
  phase->SetDistance(&distance);
  phase->SetEndSpeed(&endSpeed);
  phase->SetTime(&time);
  CMotionProfile profile;
  // The move hands the phase over to the profile, so the local pointer is null afterwards and
  // every setter has to be called before this line.
  profile.InsertPhase(std::move(phase), -1);
  return profile;
}

// Each row changes one thing in a fresh clone and compares it with the untouched original. The
// rows that expect true pin what the comparison leaves out: the evaluated phases and the
// connection-element torque MAccConnMax. A field that newly joins or leaves the comparison needs
// its row adapted here.
TEST_F(RotaryKnifeRecordsTest, SearchDataCompareTheLoadOfBothFormats) {
  struct SCase {
    const char* name;
    // The change is applied to the clone in place. The first row's empty function is the control
    // case: it shows that a clone equals its source before anything is altered.
    std::function<void(CRotaryKnifeTechnicalSearchData&)> change;
    bool equal;
  };
  const SCase cases[] = {
      {"a clone", [](CRotaryKnifeTechnicalSearchData&) {}, true},
      {"only the evaluated phases differ",
       [](CRotaryKnifeTechnicalSearchData& d) { d.GetFormatData(true).PhaseValues.clear(); }, true},
      {"only a connection-element torque differs",
       [](CRotaryKnifeTechnicalSearchData& d) { d.GetPhases(false)[0].MAccConnMax.SetValue("37", 7); }, true},
      {"one phase has a higher-order law",
       [](CRotaryKnifeTechnicalSearchData& d) { d.GetPhases(false)[0].HigherOrderLaw = true; }, false},
      {"a minimal phase speed differs",
       [](CRotaryKnifeTechnicalSearchData& d) { d.GetPhases(true)[0].SpeedForPMax.SetValue("64", 10); },
       false},
      {"the maximal JM differs", [](CRotaryKnifeTechnicalSearchData& d) { d.GetJM(false).SetValue("69", 1); },
       false},
      {"the minimal format has a phase more",
       [](CRotaryKnifeTechnicalSearchData& d) {
         // The clone then has two minimal phases against one in the original, so the lists already
         // differ in length.
         d.AddPhase(true, CRotaryKnifeTechnicalSearchDataPhaseData());
       },
       false},
      {"the base's total time differs",
       [](CRotaryKnifeTechnicalSearchData& d) { d.GetTotalTime().SetValue(3); }, false},
  };
  // Being const, the original can't be altered by a row, so no row depends on the ones before it.
  const CRotaryKnifeTechnicalSearchData data = MakeKnifeData();
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Clone returns a raw pointer that the caller owns; the unique_ptr frees it at the end of each
    // pass.
    std::unique_ptr<CRotaryKnifeTechnicalSearchData> copy(data.Clone());
    // This has to be checked directly and before the change: the comparison ignores the evaluated
    // phases, so IsEqual would still return true for a clone that had lost them.
    ASSERT_EQ(1u, copy->GetFormatData(true).PhaseValues.size()) << "a copy keeps the evaluated phases";
    EXPECT_DOUBLE_EQ(800, copy->GetPhases(false)[0].EndSpeed.GetValue("64"));
    row.change(*copy);
    EXPECT_EQ(row.equal, data.IsEqual(copy.get()));
  }
  EXPECT_FALSE(data.IsEqual(nullptr));
  // The cache arrives as an owned base pointer, and the cast below proves that its concrete type
  // is the rotary knife's own.
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(data.CreateCache());
  EXPECT_NE(nullptr, dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(cache.get()));
}

TEST_F(RotaryKnifeRecordsTest, CachesCompareResultsButNotTheMotorsOwnTorques) {
  CRotaryKnifeTechnicalSearchDataCache cache;
  CRotaryKnifeTechnicalSearchDataCachePhaseData& added = cache.AddPhase(true);
  EXPECT_TRUE(added.MResultMaxBeginPositive && added.MResultEffBeginPositive && added.MResultMaxEndPositive &&
              added.MResultEffEndPositive && added.MResultForPMaxPositive)
      << "a torque drives until the calculation says otherwise";
  EXPECT_EQ(0, added.MResultMaxEnd.GetValue("37"));
  EXPECT_EQ(0, added.PhaseTime.GetValue("16"));
  EXPECT_TRUE(cache.GetPhases(false).empty()) << "the maximal record is left alone";
  // The maximal format gets a phase and a non-zero MEff as well, so the clone row compares real
  // content on both sides and the sign flag row has a phase at index 0 to change.
  cache.AddPhase(false).MResultEffEnd.SetValue("37", 4);
  cache.GetMEff(false).SetValue("37", 4);

  struct SCase {
    const char* name;
    std::function<void(CRotaryKnifeTechnicalSearchDataCache&)> change;
    bool equal;
  };
  // As in the search data table, a true row marks a value outside the comparison, here the
  // motor-inertia torque MAccMotMax. The length row adds a second minimal phase to the clone's
  // one.
  const SCase cases[] = {
      {"a clone", [](CRotaryKnifeTechnicalSearchDataCache&) {}, true},
      {"only a motor-inertia torque differs",
       [](CRotaryKnifeTechnicalSearchDataCache& c) { c.GetPhases(true)[0].MAccMotMax.SetValue("37", 9); },
       true},
      {"the minimal phase lists differ in length",
       [](CRotaryKnifeTechnicalSearchDataCache& c) { c.AddPhase(true); }, false},
      {"the maximal MForNMax differs",
       [](CRotaryKnifeTechnicalSearchDataCache& c) { c.GetMForNMax(false).SetValue("37", 1); }, false},
      {"a sign flag differs",
       [](CRotaryKnifeTechnicalSearchDataCache& c) { c.GetPhases(false)[0].MResultEffEndPositive = false; },
       false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CRotaryKnifeTechnicalSearchDataCache> copy(cache.Clone());
    row.change(*copy);
    EXPECT_EQ(row.equal, cache.IsEqual(copy.get()));
  }
  CRotaryKnifeTechnicalSearchDataCache empty;
  EXPECT_FALSE(empty.IsEqual(nullptr));
}

// Each format writes one heading and eight values, which makes 2 x 9 = 18 lines: the minimal block
// starts at index 0 and the maximal one at index 9.
TEST_F(RotaryKnifeRecordsTest, TheGlobalTraceShowsTheMinimalFormatFirstAndJMaxUnderJM) {
  CRotaryKnifeTechnicalSearchData data;
  // JMax and JM get different values, 0.5 and 0.7, so the trace reveals which of the two a line
  // was printed from.
  data.GetJMax(true).SetValue("69", 0.5);
  data.GetJM(true).SetValue("69", 0.7);
  data.GetMFrict(false).SetValue("37", 2);
  CSearchReport report;
  data.TraceGlobalValues(report);
  const CLunexStringList lines = report.GetLines();
  ASSERT_EQ(18, lines.GetSize());
  EXPECT_EQ(" Global Technical Search Data for minimal formatlength(independent of motor data):", lines[0]);
  EXPECT_EQ(" Global Technical Search Data for maximal formatlength(independent of motor data):", lines[9]);
  const char* labels[] = {
      "  MFrict:", "  MForce:", "  NMax:", "  JMax:", "  JM:", "  AccMax:", "  NAvg:", "  TAll:"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_TRUE(KnifeLineStartsWith(lines[1 + i], labels[i])) << lines[1 + i];
    EXPECT_TRUE(KnifeLineStartsWith(lines[10 + i], labels[i])) << lines[10 + i];
  }
  const CQNTechvalue jm("69", 0.7);
  // The offsets cut off the labels, 7 characters for "  JMax:" and 5 for "  JM:", leaving only the
  // formatted numbers to compare.
  EXPECT_EQ(lines[4].substr(7), lines[5].substr(5)) << "JM shows the JMax value";
  EXPECT_NE(FormatNumber(&jm), lines[5].substr(5));
  EXPECT_EQ("  MFrict:2.00 [Nm]", lines[10]);
}

TEST_F(RotaryKnifeRecordsTest, TheCacheAndRecordTracesCarryTheirPrefix) {
  CRotaryKnifeTechnicalSearchDataCache cache;
  cache.GetMEff(true).SetValue("37", 3);
  cache.GetMMax(false).SetValue("37", 8);
  cache.AddPhase(true).MResultEffEnd.SetValue("37", 4);
  CSearchReport report;
  // The prefix goes in front of the value lines only; the two headings keep their single leading
  // space.
  cache.Trace("   ", report);
  const CLunexStringList lines = report.GetLines();
  ASSERT_EQ(18, lines.GetSize()) << "the phase records are not part of the cache trace";
  EXPECT_EQ(" Data for minimal formatlength(dependent of motor data):", lines[0]);
  EXPECT_EQ("   MEff :3.00 [Nm]", lines[1]);
  EXPECT_TRUE(KnifeLineStartsWith(lines[8], "   Max Inertia Factor :")) << lines[8];
  EXPECT_EQ(" Data for maximal formatlength(dependent of motor data):", lines[9]);
  EXPECT_EQ("   MMax :8.00 [Nm]", lines[13]);

  CSearchReport phaseReport;
  // The phase traces are static and take the record as an argument, so no search data object is
  // needed.
  CRotaryKnifeTechnicalSearchData::TraceCachePhase(cache.GetPhases(true)[0], "    ", phaseReport);
  ASSERT_EQ(6, phaseReport.GetLines().GetSize());
  EXPECT_EQ("    MResultEffEnd:4.00 [Nm]", phaseReport.GetLines()[3]);
  EXPECT_TRUE(KnifeLineStartsWith(phaseReport.GetLines()[5], "    Phase Time:"));

  CRotaryKnifeTechnicalSearchDataPhaseData phase;
  phase.MDecEffEnd.SetValue("37", 6);
  CSearchReport searchReport;
  CRotaryKnifeTechnicalSearchData::TracePhase(phase, "    ", searchReport);
  const CLunexStringList phaseLines = searchReport.GetLines();
  // The 23 lines are seven general values, a heading at 7, seven start point values, a heading at
  // 15 and seven end point values, the last at index 22.
  ASSERT_EQ(23, phaseLines.GetSize());
  EXPECT_TRUE(KnifeLineStartsWith(phaseLines[0], "    PhaseTime: "));
  EXPECT_EQ("  Calculated Values for Start Point of Phase(w.effects of connection elements)", phaseLines[7]);
  EXPECT_TRUE(KnifeLineStartsWith(phaseLines[8], "    BeginSpeed: "));
  EXPECT_EQ("  Calculated Values for End Point of Phase(w.effects of connection elements)", phaseLines[15]);
  EXPECT_EQ("    MDec Eff: 6.00 [Nm]", phaseLines[22]);
}

// One data object is used for all the calls, so the test also shows what an earlier reading leaves
// behind for the next one.
TEST_F(RotaryKnifeRecordsTest, BothFormatProfilesAreReadTheMinimalFirst) {
  CRotaryKnifeProfileBase knife;
  knife.CopyMotionProfile(MakeOnePhaseProfile(), true);
  CRotaryKnifeTechnicalSearchData data;
  CSearchReport report;
  EXPECT_FALSE(data.TraceMotionProfile(&knife, report)) << "the maximal format has no profile";
  // A false result doesn't mean that nothing was stored: the minimal phases read before the
  // maximal profile was found missing stay in the data.
  EXPECT_EQ(1u, data.GetFormatData(true).PhaseValues.size());
  EXPECT_TRUE(data.GetFormatData(false).PhaseValues.empty());
  ASSERT_GT(report.GetLines().GetSize(), 0);
  EXPECT_EQ(" Motionprofile is detailed.", report.GetLines()[0]) << "the minimal profile was traced";

  CMotionProfile twoPhases = MakeOnePhaseProfile();
  // The profile takes ownership of what is inserted, so the second phase must be a clone and not
  // the pointer that the profile already holds. Different phase counts, one and two, then tell the
  // formats apart.
  twoPhases.InsertPhase(std::unique_ptr<AMotionPhase>(twoPhases.GetPhase(0)->Clone()), -1);
  knife.CopyMotionProfile(twoPhases, false);
  CSearchReport second;
  EXPECT_TRUE(data.TraceMotionProfile(&knife, second));
  EXPECT_EQ(1u, data.GetFormatData(true).PhaseValues.size()) << "read again, not appended";
  EXPECT_EQ(2u, data.GetFormatData(false).PhaseValues.size());

  // With neither profile set, the reading fails before a single line is written to the report.
  CRotaryKnifeProfileBase empty;
  CSearchReport none;
  EXPECT_FALSE(data.TraceMotionProfile(&empty, none)) << "no minimal profile";
  EXPECT_EQ(0, none.GetLines().GetSize());
  // A controller of another kind and a null pointer are both refused with false, so a caller may
  // pass either without checking first.
  const CMPRotaryKnifeRotaryKnifeController otherKind;
  EXPECT_FALSE(data.TraceMotionProfile(&otherKind, none));
  EXPECT_FALSE(data.TraceMotionProfile(nullptr, none));
}

}  // namespace
