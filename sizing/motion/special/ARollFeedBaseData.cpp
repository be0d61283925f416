// ARollFeedBaseData.cpp - the roll feed's common inputs, their check and the stroke formulas.
#include "motion/special/ARollFeedBaseData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"

namespace {

// Keeps the inputs that roll-feed variants share as named values in m_data, moves them to and from
// the variant's page, checks them, and offers the stroke formulas as static methods. The
// constructor creates the named entries, and the later reset, check and page exchange look them up
// by name. The selection between feed time and feed angle decides which of the two inputs is
// checked and shown. The formulas do not touch m_data: they take technical values, compute in
// fixed units and return a new value, so a variant can chain them, for example acceleration time
// into trapeze time into stroke rate into wait time.
constexpr const char* kFeedAngleSelection = "VALUE_FEED_ANGLE";
constexpr double kInitialTransientTime = 0.05;  // unit "16"

// The values the page exchanges, in order.
struct RollFeedPageValue {
  // The name finds the value in m_data, the key is its place below the variant's page node, and
  // technical chooses between the transfer for a number with a unit and the one for plain text.
  const char* name;
  const char* key;
  bool technical;
};
// Reading and writing walk this same table, so a row added here is exchanged in both directions.
constexpr RollFeedPageValue kRollFeedPageValues[] = {
    {"ID_FEED_TIME", "FEED_TIME", true},
    {"ID_FEED_ANGLE", "FEED_ANGLE", true},
    {"ID_MIN_FEED_LENGTH", "MIN_FEED_LENGTH", true},
    {"ID_MAX_FEED_LENGTH", "MAX_FEED_LENGTH", true},
    {"ID_TRANSIENT_TIME", "TRANSIENT_TIME", true},
    {"ID_SELECTION_TA", "FEED_TIME_ANGLE", false},
};

// The checked result as a new technical value in the unit; an invalid one holds 0.
CQNTechvalue RollFeedResult(const char* unit, const CPQCalc& result) {
  // A caller cannot tell a failed calculation from a true 0, because the validity flag ends here.
  return CQNTechvalue(unit, result.m_valid ? result.m_value : 0);
}

// A value that is not held fails every check it is part of.
CPQCalc HeldValue(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  if (value == nullptr) {
    CPQCalc missing(0.0);
    missing.m_valid = false;
    return missing;
  }
  return CPQCalc(value->GetValue(unit));
}

}  // namespace

// The entries have to exist before SetInitialValues runs, since it skips a name it does not find.
ARollFeedBaseData::ARollFeedBaseData() {
  m_data.AddTechvalue("ID_FEED_TIME", new CQNTechvalue(DefaultUnitOf("4"), 0));
  m_data.AddTechvalue("ID_FEED_ANGLE", new CQNTechvalue(DefaultUnitOf("22"), 0));
  m_data.AddTechvalue("ID_MIN_FEED_LENGTH", new CQNTechvalue(DefaultUnitOf("2"), 0));
  m_data.AddTechvalue("ID_MAX_FEED_LENGTH", new CQNTechvalue(DefaultUnitOf("2"), 0));
  m_data.AddTechvalue("ID_TRANSIENT_TIME", new CQNTechvalue(DefaultUnitOf("4"), 0));
  m_data.AddPlainValue("ID_SELECTION_TA", CVariant(kFeedAngleSelection));
  SetInitialValues();
}

void ARollFeedBaseData::SetInitialValues() {
  for (const char* name : {"ID_FEED_TIME", "ID_FEED_ANGLE", "ID_MIN_FEED_LENGTH", "ID_MAX_FEED_LENGTH"}) {
    if (CQNTechvalue* value = m_data.GetTechvalue(name)) value->SetValue(0);
  }
  // The transient time is given in seconds and kept in the user's time unit.
  if (CQNTechvalue* transient = m_data.GetTechvalue("ID_TRANSIENT_TIME")) {
    transient->SetValue("16", kInitialTransientTime);
  }
  m_data.AddPlainValue("ID_SELECTION_TA", CVariant(kFeedAngleSelection));
}

bool ARollFeedBaseData::Validate(CLunexString& message) {
  // Both lengths are read in one unit, so limits entered in different units still compare
  // correctly.
  const CPQCalc maxLength = HeldValue(m_data, "ID_MAX_FEED_LENGTH", "3");
  const CPQCalc minLength = HeldValue(m_data, "ID_MIN_FEED_LENGTH", "3");
  const CPQCalc transient = HeldValue(m_data, "ID_TRANSIENT_TIME", "16");
  const auto fail = [&message](const char* key) {
    message = Translate(key);
    return false;
  };
  // The checks are written as a negated success condition on purpose: a comparison with an invalid
  // operand is false, so !(x > 0) refuses it, while x <= 0 would let it through.
  if (!(maxLength > 0)) return fail("ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH");
  if (!(minLength > 0)) return fail("ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH");
  // Equal lengths are refused too, so a feed with one fixed length does not pass.
  if (!(minLength < maxLength)) return fail("ERROR_ROLL_FEED_MAX_FEED_LENGTH_BIGGER_MIN_FEED_LENGTH");
  if (!(transient >= 0)) return fail("ERROR_ROLL_FEED_POSITIVE_TRANSIENT_TIME");
  // With the angle selected the method ends here, so a feed time still at its initial 0 does not
  // block the input.
  if (IsFeedAngleSelected()) {
    if (!(HeldValue(m_data, "ID_FEED_ANGLE", "71") > 0)) return fail("ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE");
    return true;
  }
  const CPQCalc feedTime = HeldValue(m_data, "ID_FEED_TIME", "16");
  if (!(feedTime > 0)) return fail("ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME");
  // Strictly greater, so that some time is left for the stroke once the transient time is taken
  // off.
  if (!(feedTime > transient)) return fail("ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME");
  return true;
}

void ARollFeedBaseData::ReadFromDialog(const CLunexString& root) {
  // The node comes from a pure virtual method, so the page methods need a complete variant and
  // must not be called from this class's constructor.
  const CLunexString node = GetDialogNode();
  for (const RollFeedPageValue& value : kRollFeedPageValues) {
    const CLunexString key = node + "." + value.key;
    if (value.technical) {
      // A value the page did not post keeps its number.
      (void)m_data.ReadTechvalueFromStore(root, key, value.name);
    } else {
      (void)m_data.ReadStringFromStore(root, key, value.name);
    }
  }
}

void ARollFeedBaseData::WriteToDialog(const CLunexString& root) {
  const CLunexString node = GetDialogNode();
  for (const RollFeedPageValue& value : kRollFeedPageValues) {
    const CLunexString key = node + "." + value.key;
    if (value.technical) {
      m_data.WriteTechvalueToStore(root, key, value.name);
    } else {
      m_data.WriteStringToStore(root, key, value.name);
    }
  }
}

void ARollFeedBaseData::SetDefaults() { SetInitialValues(); }

bool ARollFeedBaseData::GetReportRows(std::vector<CLunexStringList>& /*rows*/) { return true; }

bool ARollFeedBaseData::IsFeedAngleSelected() const {
  // Any other text, including an empty one, counts as the feed time being selected.
  return m_data.GetText("ID_SELECTION_TA") == kFeedAngleSelection;
}

void ARollFeedBaseData::WriteInputVisibility(const CLunexString& root) {
  const CLunexString base = root + "." + GetDialogNode();
  const bool angle = IsFeedAngleSelected();
  // The page variable says hidden while the argument says visible. With the angle selected,
  // HIDE_FEED_ANGLE becomes "false" and HIDE_FEED_TIME becomes "true".
  WriteHiddenFlag(base + ".HIDE_FEED_ANGLE", angle);
  WriteHiddenFlag(base + ".HIDE_FEED_TIME", !angle);
}

void ARollFeedBaseData::WriteHiddenFlag(const CLunexString& key, bool visible) {
  // A page variable the store refuses (a path through a leaf) is only missing from the page.
  (void)CQNSStore::SetString(key, visible ? "false" : "true");
}

void ARollFeedBaseData::FillSelectionList(const CLunexString& root) {
  CLunexStringList items;
  items.Add("VALUE_FEED_TIME");
  items.Add(kFeedAngleSelection);
  // Preselects the feed angle whatever m_data holds. WriteToDialog puts the held selection under
  // the same key, so it has to run after this call for the user's choice to show.
  FillItemList(root + "." + GetDialogNode(), items, "FEED_TIME_ANGLE", kFeedAngleSelection);
}

CQNTechvalue ARollFeedBaseData::CalculateAccelerationTime(const CQNTechvalue& acceleration,
                                                          const CQNTechvalue& speed,
                                                          const CLunexString& law) {
  const double a = acceleration.GetValue("81");
  const double v = speed.GetValue("20");
  // Constant acceleration: v = 2 and a = 4 give 0.5. A zero acceleration makes the quotient
  // invalid and the result 0.
  if (law == kLawLinear) return RollFeedResult("16", CPQCalc(v) / a);
  const CMotionPhaseTechnicalCalculator calculator(true);
  // Other laws take two steps: first the distance needed to reach v from standstill at this
  // acceleration, then the time that distance takes.
  const double s = calculator.DistanceFromSpeedsAcceleration(law, false, 0, v, a);
  return RollFeedResult("16", CPQCalc(calculator.TimeFromDistanceSpeeds(law, false, s, 0, v)));
}

CQNTechvalue ARollFeedBaseData::CalculateAccelerationDistance(const CQNTechvalue& time,
                                                              const CQNTechvalue& speed,
                                                              const CQNTechvalue& acceleration,
                                                              const CLunexString& law) {
  const double a = acceleration.GetValue("81");
  if (law == kLawLinear) {
    const CPQCalc t(time.GetValue("16"));
    // Half of a times t squared: t = 0.5 and a = 4 give 0.5. The speed is used only by the other
    // laws, and the time only here.
    return RollFeedResult("3", t * (t * (CPQCalc(a) * 0.5)));
  }
  const CMotionPhaseTechnicalCalculator calculator(true);
  return RollFeedResult(
      "3", CPQCalc(calculator.DistanceFromSpeedsAcceleration(law, false, 0, speed.GetValue("20"), a)));
}

CQNTechvalue ARollFeedBaseData::CalculateTriangleTime(const CQNTechvalue& distance,
                                                      const CQNTechvalue& acceleration,
                                                      const CLunexString& law) {
  const CPQCalc s(distance.GetValue("3"));
  const double a = acceleration.GetValue("81");
  // Each half covers s / 2 = a * t * t / 2, so t is the root of s / a and the stroke takes twice
  // that: s = 1 and a = 4 give 1.
  if (law == kLawLinear) return RollFeedResult("16", 2.0 * Pow(s / a, CPQCalc(0.5)));
  // A triangle stroke accelerates over one half of the distance and brakes over the other.
  const CMotionPhaseTechnicalCalculator calculator(true);
  const double half = calculator.TimeFromDistanceAcceleration(law, false, 0, s.m_value / 2, a);
  return RollFeedResult("16", CPQCalc(2.0 * half));
}

CQNTechvalue ARollFeedBaseData::CalculateTrapezeTime(const CQNTechvalue& accelerationTime,
                                                     const CQNTechvalue& distance, const CQNTechvalue& speed,
                                                     const CLunexString& law) {
  const CPQCalc ta(accelerationTime.GetValue("16"));
  const CPQCalc s(distance.GetValue("3"));
  const CPQCalc v(speed.GetValue("20"));
  CPQCalc sa(0.0);
  if (law == kLawLinear) {
    // The mean speed of a linear ramp is half the final speed: ta = 0.5 and v = 2 give 0.5.
    sa = ta * v * 0.5;
  } else {
    const MotionLawFactors factors = GetMotionLawFactors(GetMotionLawFactorCache(), law);
    // The acceleration that reaches v within ta under this law. Put into the next line, CA cancels
    // and the ramp distance becomes v * ta / CV, which equals the linear result when CV is 2.
    const CPQCalc a = (factors.CA * v) / (2.0 * factors.CV * ta);
    sa = v / ((2.0 * factors.CV * factors.CV / factors.CA) * (a / v));
  }
  // Two ramps plus the remaining distance at constant speed: ta = 0.5, v = 2, s = 3 and sa = 0.5
  // give 1 + 2 / 2 = 2. The distance must be at least 2 * sa; below that the middle term turns
  // negative, and CalculateTriangleTime is the formula for such a short stroke.
  return RollFeedResult("16", 2.0 * ta + (s - 2.0 * sa) / v);
}

CQNTechvalue ARollFeedBaseData::CalculateStrokeRate(const CQNTechvalue& x, const CQNTechvalue& t1,
                                                    const CQNTechvalue& t2, bool byAngle) {
  const CPQCalc first(t1.GetValue("16"));
  const CPQCalc second(t2.GetValue("16"));
  // t1 and t2 together fill x / 360 of the cycle. With x = 180 and times of 0.2 and 0.1 the cycle
  // is 0.6 and the rate 100.
  if (byAngle) return RollFeedResult("99", (CPQCalc(x.GetValue("71")) * 60.0) / ((first + second) * 360.0));
  return RollFeedResult("99", 60.0 / (first + (second + x.GetValue("16"))));
}

CQNTechvalue ARollFeedBaseData::CalculateWaitTime(const CQNTechvalue& strokeRate, const CQNTechvalue& t1,
                                                  const CQNTechvalue& t2) {
  // A rate of 100 gives a cycle of 0.6, and times of 0.2 and 0.1 leave 0.3. The result is negative
  // when the two times exceed the cycle, and 0 for a rate of 0; AddWaitPhase appends nothing in
  // either case.
  const CPQCalc cycle = 60.0 / CPQCalc(strokeRate.GetValue("99"));
  return RollFeedResult("16", cycle - CPQCalc(t1.GetValue("16")) - CPQCalc(t2.GetValue("16")));
}

void ARollFeedBaseData::AddWaitPhase(PhaseList& phases, const CQNTechvalue& waitTime,
                                     const CLunexString& law) {
  if (!(waitTime.GetValue("16") > 0)) return;
  std::unique_ptr<AMotionPhase> wait(CreateMotionPhaseOfKind(1));
  wait->SetName("");
  wait->SetMotionLaw(law);
  wait->SetPhaseType("WAIT");
  wait->SetDirectionUp(true);
  wait->SetTime(&waitTime);
  wait->SetAccelerationChecked(false);
  wait->SetSpeedChecked(false);
  wait->SetDistanceChecked(true);
  wait->SetTimeChecked(true);
  phases.push_back(std::move(wait));
}
