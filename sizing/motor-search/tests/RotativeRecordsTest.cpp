// RotativeRecordsTest.cpp - the rotative phase records built from a rotative profile, the search
// data and cache records of a rotating load: what a comparison sees, what a copy keeps and what
// their traces write.
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/laws/MotionLaws.h"
#include "motor-search/types/servo-rotative/CRotativePhaseTechnicalValues.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "profiles/editor/CStandardLinearController.h"
#include "profiles/editor/CStandardRotativeController.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/phase/CRotativeMotionPhase.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The start (t, φ, n) each phase operation received, in the order of the calls.
struct SReceived {
  // Time in unit "16", angle in "70" and speed in "63", the units in which the phase reads its
  // arguments.
  double time, angle, speed;
  // Compares the doubles exactly, without a tolerance, so whole lists of notes can be compared
  // with one EXPECT_EQ.
  bool operator==(const SReceived&) const = default;
};

// A rotative phase whose operations answer fixed values and note the start point they were
// given; the notes survive the copy the motor search makes.
class CNotingRotativePhase : public CRotativeMotionPhase {
public:
  // The end speed and the notes are kept by this class, while type, law, time and angle go into
  // the base phase, where the evaluation finds them. Several phases of one test share the same
  // notes, which is what records the order of the calls.
  CNotingRotativePhase(const char* type, const char* law, double time, double angle, bool up, double endSpeed,
                       std::shared_ptr<std::vector<SReceived>> notes)
      : m_endSpeed(endSpeed), m_notes(std::move(notes)) {
    SetPhaseType(type);
    SetMotionLaw(law);
    SetName(type);
    SetDirectionUp(up);
    const CQNTechvalue t("16", time), a("70", angle);
    SetTime(&t);
    SetAngle(&a);
  }
  // The copy constructor copies the shared_ptr and not the vector behind it, so a phase cloned
  // into a page still writes to the list the test holds.
  AMotionPhase* Clone() const override { return new CNotingRotativePhase(*this); }
  CQNTechvalue GetEndSpeed() const override { return CQNTechvalue("63", m_endSpeed); }
  // Answers 1 when the slow end is asked for and 2 otherwise, so the test can see which end of the
  // phase was evaluated with which flag.
  CQNTechvalue GetLawAcceleration(const CQNTechvalue*, const CQNTechvalue*, const CQNTechvalue*,
                                  bool slowEnd) const override {
    return CQNTechvalue("85", slowEnd ? 1 : 2);
  }
  // From here on each operation answers its own number, 3 to 9, so that a record field filled from
  // the wrong operation shows up in the test.
  CQNTechvalue GetAcceleration() const override { return CQNTechvalue("85", 3); }
  CQNTechvalue GetEffectiveAcceleration(const CQNTechvalue*) const override { return CQNTechvalue("85", 4); }
  // The only operation that takes notes, which gives one entry for each evaluated phase. It reads
  // its three arguments without checking for null, so the evaluation has to pass a complete start
  // point.
  CQNTechvalue GetAverageSpeed(const CQNTechvalue* t, const CQNTechvalue* phi,
                               const CQNTechvalue* n) const override {
    m_notes->push_back({t->GetValue("16"), phi->GetValue("70"), n->GetValue("63")});
    return CQNTechvalue("63", 5);
  }
  CQNTechvalue GetSpeedForTMax(const CQNTechvalue*, const CQNTechvalue*, const CQNTechvalue*) const override {
    return CQNTechvalue("63", 6);
  }
  CQNTechvalue GetSpeedForPMax(const CQNTechvalue*, const CQNTechvalue*, const CQNTechvalue*) const override {
    return CQNTechvalue("63", 7);
  }
  CQNTechvalue GetAccelerationForPMax(const CQNTechvalue*, const CQNTechvalue*,
                                      const CQNTechvalue*) const override {
    return CQNTechvalue("85", 8);
  }
  CQNTechvalue GetAccelerationForTMax(const CQNTechvalue*, const CQNTechvalue*,
                                      const CQNTechvalue*) const override {
    return CQNTechvalue("85", 9);
  }

private:
  double m_endSpeed;
  // Shared by the phase, its clones and the test; the last holder frees it.
  std::shared_ptr<std::vector<SReceived>> m_notes;
};

// The fixture's unit tables with the angular acceleration "87" beside "85".
class RotativeRecordsTest : public CFilterTest {
protected:
  // The base class fills the file first; the added row makes "87" known, the unit in which the
  // largest angular acceleration is returned.
  void WriteCatalogue(const std::string& file) override {
    CFilterTest::WriteCatalogue(file);
    WriteMechanicsTestDatabase(
        file, "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_ACCELERATION', '87', 1, 1, 0, 1, 0);");
  }
};

// Copies the lines so that they can be indexed and compared as a list.
std::vector<std::string> RecordLines(const CSearchReport& report) {
  return std::vector<std::string>(report.GetLines().begin(), report.GetLines().end());
}

// Puts a starter, an accelerating phase, a linear phase and a braking phase on one page and checks
// the start point each evaluation received. A second page then covers a starter in a later place,
// and a linear page the refusal.
TEST_F(RotativeRecordsTest, EachRotativePhaseIsEvaluatedFromWhereTheOnesBeforeItLeaveTheAxis) {
  auto notes = std::make_shared<std::vector<SReceived>>();
  CStandardRotativeController page;
  (void)page.InsertPhaseCopy(CNotingRotativePhase("STARTER", kLawLinear, 0.2, 10, true, 100, notes), -1);
  (void)page.InsertPhaseCopy(CNotingRotativePhase("ACCELERATE", kLawPolynom5, 1, 90, true, 300, notes), -1);
  (void)page.InsertPhaseCopy(CLinearMotionPhase(), -1);
  (void)page.InsertPhaseCopy(CNotingRotativePhase("BRAKE", kLawLinear, 0.5, 45, false, 0, notes), -1);

  // Starts with two entries on purpose: the result has to hold the three rotative phases alone, so
  // old entries must not remain in front of them.
  std::vector<CRotativePhaseTechnicalValues> list(2);
  ASSERT_TRUE(BuildRotativePhaseValues(list, &page));
  ASSERT_EQ(list.size(), 3u);
  // The first phase, a starter from rest, starts the axis at its own end speed; the phase of
  // another class leaves the running values alone.
  EXPECT_EQ(*notes, (std::vector<SReceived>{{0, 0, 100}, {0.2, 10, 100}, {1.2, 100, 300}}));
  const bool higherOrder[] = {false, true, false};
  // The starter begins and ends at 100, as it sets the speed from which the cycle begins; each
  // later phase begins at the end speed of the one before.
  const double begin[] = {100, 100, 300}, end[] = {100, 300, 0};
  for (size_t k = 0; k < list.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list[k].HigherOrderLaw, higherOrder[k]);
    EXPECT_DOUBLE_EQ(list[k].BeginSpeed.GetValue("63"), begin[k]);
    EXPECT_DOUBLE_EQ(list[k].EndSpeed.GetValue("63"), end[k]);
  }
  const CRotativePhaseTechnicalValues& brake = list[2];
  EXPECT_FALSE(brake.IsDirectionUp());
  EXPECT_TRUE(brake.IsBrakePhase());
  // A braking law is slow at its end.
  EXPECT_DOUBLE_EQ(brake.AccelerationAtBegin.GetValue("85"), 2);
  EXPECT_DOUBLE_EQ(brake.AccelerationAtEnd.GetValue("85"), 1);
  // The accelerating phase is slow at its beginning, so it has 1 where the brake has 2.
  EXPECT_DOUBLE_EQ(list[1].AccelerationAtBegin.GetValue("85"), 1);
  EXPECT_DOUBLE_EQ(brake.EndAccelerationMax.GetValue("85"), 3);
  EXPECT_DOUBLE_EQ(brake.BeginAccelerationEff.GetValue("85"), 4);
  EXPECT_DOUBLE_EQ(brake.AverageSpeed.GetValue("63"), 5);
  EXPECT_DOUBLE_EQ(brake.AccelerationForTMax.GetValue("85"), 9);
  EXPECT_DOUBLE_EQ(brake.PhaseTime.GetValue("16"), 0.5);
  EXPECT_DOUBLE_EQ(brake.Angle.GetValue("70"), 45);

  // A starter in a later place does not set the speed; a linear page gives no record.
  notes->clear();
  CStandardRotativeController later;
  (void)later.InsertPhaseCopy(CNotingRotativePhase("CONSTANT", kLawLinear, 1, 10, true, 0, notes), -1);
  (void)later.InsertPhaseCopy(CNotingRotativePhase("STARTER", kLawLinear, 1, 10, false, 50, notes), -1);
  (void)later.InsertPhaseCopy(CNotingRotativePhase("WAIT", kLawPolynom5, 1, 0, true, 0, notes), -1);
  ASSERT_TRUE(BuildRotativePhaseValues(list, &later));
  // The starter is second here and receives the speed 0 its predecessor left, not its own 50. It
  // turns down, so the angle goes from 10 back to 0, and the phase after it starts at 2 s with
  // speed 50.
  EXPECT_EQ(*notes, (std::vector<SReceived>{{0, 0, 0}, {1, 10, 0}, {2, 0, 50}}));
  // The wait phase was given the polynomial law, yet its record does not count as higher order.
  EXPECT_FALSE(list[2].HigherOrderLaw);
  CStandardLinearController linear;
  EXPECT_FALSE(BuildRotativePhaseValues(list, &linear));
  // A refused page also empties the list, so the records of the page before cannot be taken for
  // its own.
  EXPECT_TRUE(list.empty());
}

// Puts different values into the begin and end fields of the maximum and effective accelerations,
// 3, 3, 5 and -7. The expected 5 shows that the signed values are compared: by amount, the -7
// would have won.
TEST_F(RotativeRecordsTest, TheLargestAngularAccelerationIsTheLargestOfTheFourCopies) {
  std::vector<CRotativePhaseTechnicalValues> list(2);
  list[0].BeginAccelerationMax.SetValue("85", 3);
  list[0].EndAccelerationMax.SetValue("85", 3);
  list[1].BeginAccelerationEff.SetValue("85", 5);
  list[1].EndAccelerationEff.SetValue("85", -7);
  const CQNTechvalue largest = GetMaxAngularAcceleration(list);
  // The inputs are given in "85" but the result carries "87", so callers must read it in the unit
  // it names.
  EXPECT_EQ(largest.GetUnit(), "87");
  EXPECT_DOUBLE_EQ(largest.GetValue("87"), 5);
  // An empty list gives 0 and no error.
  EXPECT_DOUBLE_EQ(GetMaxAngularAcceleration({}).GetValue("87"), 0);
}

// Checks the trace by line count and by the lines at its edges: three lines of headings, seven
// about the phase and fifteen values, with the torque last.
TEST_F(RotativeRecordsTest, ThePhaseListTraceShowsEachPhaseBelowItsNumber) {
  std::vector<CRotativePhaseTechnicalValues> list(1);
  list[0].SetPhaseInfo("up", "ACCELERATE", true, kLawLinear);
  list[0].Torque.SetValue("37", 1.5);
  CSearchReport report;
  TraceRotativePhaseValues(report, list);
  const std::vector<std::string> lines = RecordLines(report);
  ASSERT_EQ(lines.size(), 3u + 7u + 15u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{" Motionprofile is detailed.", " Motion Phases:", "  Phase Nr: 0",
                                      "   DirectionUp:TRUE", "   Higher Order Motion Law:FALSE"}));
  EXPECT_EQ(lines[5], "   AccelerationPhase:TRUE");
  EXPECT_EQ(lines.back(), "    Torque:1.50 [Nm]");
  // A copy keeps the flags and the phase.
  CRotativePhaseTechnicalValues copy = list[0];
  // Changed on the first copy, so the second can only show false if copying carries the flag over.
  copy.EvaluateAtBegin = false;
  CRotativePhaseTechnicalValues again = copy;
  EXPECT_FALSE(again.EvaluateAtBegin);
  EXPECT_TRUE(again.IsAccelerationPhase());
  EXPECT_EQ(again.PhaseInfo.name, "up");
}

// Covers a page without phases and no page at all. Both answer false, but only the first writes a
// line to the report.
TEST_F(RotativeRecordsTest, AProfileWithoutPhasesIsNoDetailedProfile) {
  CRotativeTechnicalSearchData data;
  // An entry left from before makes it visible that a refused profile does not touch PhaseValues.
  data.PhaseValues.resize(1);
  CStandardRotativeController page;
  CSearchReport report;
  EXPECT_FALSE(data.TraceMotionProfile(&page, report));
  EXPECT_EQ(RecordLines(report), (std::vector<std::string>{" no detailed Motionprofile present."}));
  EXPECT_EQ(data.PhaseValues.size(), 1u);
  CSearchReport none;
  EXPECT_FALSE(data.TraceMotionProfile(nullptr, none));
  EXPECT_TRUE(RecordLines(none).empty());
}

// Gives the comparison tests one phase load, one phase value and two cycle values to start from.
// The entry in PhaseValues matters: without it, clearing that list would change nothing and its
// case would prove nothing.
CRotativeTechnicalSearchData MakeSearchData() {
  CRotativeTechnicalSearchData data;
  CRotativeTechnicalSearchDataPhaseData phase;
  phase.PhaseTime.SetValue("16", 0.5);
  phase.EndSpeed.SetValue("64", 300);
  phase.MAccMaxBegin.SetValue("37", 2);
  data.AddPhaseData(phase);
  data.PhaseValues.resize(1);
  data.NAvg.SetValue("64", 150);
  data.GetTotalTime().SetValue("16", 3);
  return data;
}

// Each case changes one clone of the same original and states whether it still counts as equal.
// What decides is the phase loads and cycle values; phase values, law values and connection shares
// may differ.
TEST_F(RotativeRecordsTest, SearchDataCompareThePhaseLoadsAndTheCycleValues) {
  struct SCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*change)(CRotativeTechnicalSearchData&);
    bool equal;
  };
  const SCase cases[] = {
      {"a clone", [](CRotativeTechnicalSearchData&) {}, true},
      {"only the phase values differ", [](CRotativeTechnicalSearchData& d) { d.PhaseValues.clear(); }, true},
      {"only a law value and a connection share differ",
       [](CRotativeTechnicalSearchData& d) {
         // These two fields are results beside the compared ones. If they ever join the
         // comparison, this case turns and the check on the copy below needs another field.
         d.PhaseData[0].MAccLawEnd.SetValue("37", 9);
         d.PhaseData[0].MDecEffConnection.SetValue("37", 9);
       },
       true},
      {"one phase has a higher-order law",
       [](CRotativeTechnicalSearchData& d) { d.PhaseData[0].HigherOrderLaw = true; }, false},
      {"a start torque differs",
       [](CRotativeTechnicalSearchData& d) { d.PhaseData[0].MAccMaxBegin.SetValue("37", 3); }, false},
      {"the DC-bus speed differs",
       [](CRotativeTechnicalSearchData& d) { d.PhaseData[0].DCBusSpeedForPMax.SetValue("64", 1); }, false},
      {"a phase more", [](CRotativeTechnicalSearchData& d) { d.AddPhaseData({}); }, false},
      {"the constant torque differs", [](CRotativeTechnicalSearchData& d) { d.MFrict.SetValue("37", 1); },
       false},
      {"the total time differs", [](CRotativeTechnicalSearchData& d) { d.GetTotalTime().SetValue("16", 4); },
       false},
  };
  const CRotativeTechnicalSearchData original = MakeSearchData();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh clone, so a change made by one cannot reach the next. The caller owns
    // what Clone returns.
    std::unique_ptr<CRotativeTechnicalSearchData> changed(original.Clone());
    c.change(*changed);
    EXPECT_EQ(original.IsEqual(changed.get()), c.equal);
  }
  // Comparing with null is allowed and answers false.
  EXPECT_FALSE(original.IsEqual(nullptr));
  // A copy keeps the values that take no part in the comparison.
  CRotativeTechnicalSearchData withLaw = MakeSearchData();
  // The comparison ignores this field, so a Clone that lost it would still pass as equal; it is
  // therefore read back directly.
  withLaw.PhaseData[0].MDecLawBegin.SetValue("37", 4);
  std::unique_ptr<CRotativeTechnicalSearchData> copy(withLaw.Clone());
  EXPECT_DOUBLE_EQ(copy->PhaseData[0].MDecLawBegin.GetValue("37"), 4);
  EXPECT_EQ(copy->PhaseValues.size(), 1u);
  // The temporary unique_ptr lives until the end of the whole statement, so the cast looks at a
  // living object, which is freed afterwards.
  EXPECT_NE(dynamic_cast<CRotativeTechnicalSearchDataCache*>(
                std::unique_ptr<ABaseTechnicalSearchDataCache>(copy->CreateCache()).get()),
            nullptr);
}

// Traces the same data twice. With a motion profile there are the heading and seven values; with
// the flag off only the heading, the average speed and the total time are left.
TEST_F(RotativeRecordsTest, TheGlobalTraceShowsTheProfileValuesOnlyWithAMotionProfile) {
  CRotativeTechnicalSearchData data = MakeSearchData();
  CSearchReport report;
  data.TraceGlobalValues(report);
  std::vector<std::string> lines = RecordLines(report);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], " Global Technical Search Data ( independent of motor data ):");
  EXPECT_EQ(lines[1], "  MFrict:0.00 [Nm]");
  EXPECT_EQ(lines[2], "  Max MForce:0.00 [Nm]");
  EXPECT_EQ(lines[6].rfind("  NAvg:150", 0), 0u) << lines[6];
  EXPECT_EQ(lines[7].rfind("  TAll:3", 0), 0u) << lines[7];

  // MotionProfileFlag returns a reference, so the flag can be assigned through the call.
  data.MotionProfileFlag() = false;
  CSearchReport quick;
  data.TraceGlobalValues(quick);
  lines = RecordLines(quick);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("  NAvg:", 0), 0u);
  EXPECT_EQ(lines[2].rfind("  TAll:", 0), 0u);
}

// The 26 lines are eight values of the phase, a heading and eight values for its start, and a
// heading and eight values for its end. This puts the headings at index 8 and at 8 + 1 + 8 = 17.
TEST_F(RotativeRecordsTest, ThePhaseTraceShowsTheStartAndEndPointBelowUnprefixedHeadings) {
  CRotativeTechnicalSearchDataPhaseData phase;
  phase.MForce.SetValue("37", 1.25);
  CSearchReport report;
  phase.Trace("    ", report);
  const std::vector<std::string> lines = RecordLines(report);
  ASSERT_EQ(lines.size(), 8u + 1u + 8u + 1u + 8u);
  EXPECT_EQ(lines[1], "    MForce: 1.25 [Nm]");
  // The values carry the four-space prefix passed to Trace, but both headings keep their own two
  // spaces whatever the prefix is.
  EXPECT_EQ(lines[8], "  Calculated Values for Start Point of Phase(w.effects of connection elements)");
  EXPECT_EQ(lines[13], "    MAcc Max: 0.00 [Nm]");
  EXPECT_EQ(lines[17], "  Calculated Values for End Point of Phase(w.effects of connection elements)");
}

// Builds a cache of three phases, then checks which fields its comparison uses, that another cache
// class is unequal, and what the cache and its phases trace.
TEST_F(RotativeRecordsTest, CachesCompareTheirResultsAndTraceTheCycleTorques) {
  CRotativeTechnicalSearchDataCache cache;
  // The returned reference is used at once, because adding another phase may move the elements;
  // the one kept below belongs to the last phase added.
  cache.AddPhase().MResultMaxBegin.SetValue("37", 2);
  cache.AddPhase().PhaseTime.SetValue("16", 1);
  // AddPhase on n phases answers element n and keeps the others.
  CRotativeTechnicalSearchDataCachePhaseData& third = cache.AddPhase();
  EXPECT_EQ(&third, &cache.PhaseData[2]);
  ASSERT_EQ(cache.PhaseData.size(), 3u);
  EXPECT_DOUBLE_EQ(cache.PhaseData[0].MResultMaxBegin.GetValue("37"), 2);
  // The flags of a new phase start as true, so the case that sets one to false makes a real
  // difference.
  EXPECT_TRUE(third.ResultFlags[CRotativeTechnicalSearchDataCachePhaseData::kForPMax]);

  struct SCase {
    const char* name;
    void (*change)(CRotativeTechnicalSearchDataCache&);
    bool equal;
  };
  const SCase cases[] = {
      {"a clone", [](CRotativeTechnicalSearchDataCache&) {}, true},
      {"only a law result and a motor torque differ",
       [](CRotativeTechnicalSearchDataCache& c) {
         // The law results and the motor torques take no part in the comparison, so changing both
         // leaves the caches equal.
         c.PhaseData[0].MResultLawEff.SetValue("37", 5);
         c.PhaseData[0].MMotorAccMaxEnd.SetValue("37", 5);
       },
       true},
      {"one flag differs",
       [](CRotativeTechnicalSearchDataCache& c) { c.PhaseData[1].ResultFlags[3] = false; }, false},
      {"the inertia ratio differs", [](CRotativeTechnicalSearchDataCache& c) { c.JExtJM.SetValue("1", 2); },
       false},
      {"the brake inertia differs", [](CRotativeTechnicalSearchDataCache& c) { c.JBrake.SetValue("69", 1); },
       false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CRotativeTechnicalSearchDataCache> changed(cache.Clone());
    c.change(*changed);
    EXPECT_EQ(cache.IsEqual(changed.get()), c.equal);
  }

  // A cache of another family is unequal, whatever it holds.
  class COtherCache : public ABaseTechnicalSearchDataCache {
  public:
    ABaseTechnicalSearchDataCache* Clone() const override { return new COtherCache(); }
    void Trace(const CLunexString&, CSearchReport&) const override {}
    // Answers true to everything, so the false expected below has to come from the rotative
    // cache's own check of the other object's class.
    bool IsEqual(const ABaseTechnicalSearchDataCache*) const override { return true; }
  } other;
  EXPECT_FALSE(CRotativeTechnicalSearchDataCache().IsEqual(&other));

  cache.MEff.SetValue("37", 3.5);
  CSearchReport report;
  cache.Trace("", report);
  // The cycle trace consists of four torques without the phases; each phase writes its own six
  // lines through its own Trace.
  EXPECT_EQ(RecordLines(report), (std::vector<std::string>{"MEff :3.50 [Nm]", "MaxMAcc :0.00 [Nm]",
                                                           "MaxMDec :0.00 [Nm]", "MMax :0.00 [Nm]"}));
  CSearchReport phaseReport;
  cache.PhaseData[0].Trace("    ", phaseReport);
  ASSERT_EQ(RecordLines(phaseReport).size(), 6u);
  EXPECT_EQ(RecordLines(phaseReport)[0], "    MResultMaxBegin:2.00 [Nm]");
  EXPECT_EQ(RecordLines(phaseReport)[5].rfind("    Phase Time:", 0), 0u);
}

}  // namespace
