// CRollFeedEstimateDynamicsData.cpp - the estimate's values, checks and lines.
#include "profiles/special/CRollFeedEstimateDynamicsData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"
#include "profiles/assistants/CRollFeedAssistents.h"

namespace {

// Ties one motion law to the names of its two results in the block and to the two page keys under
// which they are stored.
struct EstimateLine {
  const char* law;
  const char* speed;
  const char* acceleration;
  const char* speedKey;
  const char* accelerationKey;
};
// The position in this table is the line number that GetSelectedLine returns, so the order has to
// match the page. kLineCount fixes the size: an entry too many does not compile, while one too few
// leaves null pointers at the end.
constexpr EstimateLine kEstimateLines[CRollFeedEstimateDynamicsData::kLineCount] = {
    {"LAW_LINEAR", "ID_POLYNOM2_SPEED", "ID_POLYNOM2_ACCELERATION", "ESTIMATE_DYNAMICS_P2_SPEED",
     "ESTIMATE_DYNAMICS_P2_ACCELERATION"},
    {"LAW_POLYNOM_3", "ID_POLYNOM3_SPEED", "ID_POLYNOM3_ACCELERATION", "ESTIMATE_DYNAMICS_P3_SPEED",
     "ESTIMATE_DYNAMICS_P3_ACCELERATION"},
    {"LAW_POLYNOM_4", "ID_POLYNOM4_SPEED", "ID_POLYNOM4_ACCELERATION", "ESTIMATE_DYNAMICS_P4_SPEED",
     "ESTIMATE_DYNAMICS_P4_ACCELERATION"},
    {"LAW_POLYNOM_5", "ID_POLYNOM5_SPEED", "ID_POLYNOM5_ACCELERATION", "ESTIMATE_DYNAMICS_P5_SPEED",
     "ESTIMATE_DYNAMICS_P5_ACCELERATION"},
    {"LAW_POLYNOM_8", "ID_POLYNOM8_SPEED", "ID_POLYNOM8_ACCELERATION", "ESTIMATE_DYNAMICS_P8_SPEED",
     "ESTIMATE_DYNAMICS_P8_ACCELERATION"},
    {"LAW_SIMPLE_SINE", "ID_SIMPLE_SINE_SPEED", "ID_SIMPLE_SINE_ACCELERATION", "ESTIMATE_DYNAMICS_SS_SPEED",
     "ESTIMATE_DYNAMICS_SS_ACCELERATION"},
    {"LAW_BESTEHORN_SINE", "ID_BESTEHORN_SINE_SPEED", "ID_BESTEHORN_SINE_ACCELERATION",
     "ESTIMATE_DYNAMICS_SB_SPEED", "ESTIMATE_DYNAMICS_SB_ACCELERATION"},
};

// A missing value comes back as invalid and not as 0, because a 0 would satisfy the checks that
// accept zero, such as the one for the smallest feed length.
CPQCalc EstimateHeldNumber(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  if (value == nullptr) {
    CPQCalc missing(0.0);
    missing.m_valid = false;
    return missing;
  }
  return CPQCalc(value->GetValue(unit));
}

// For values handed to a caller, where a missing one may count as 0. The unit applies to that
// substitute only; a held value is returned in the unit it already has.
CQNTechvalue EstimateHeldOrZero(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  return value != nullptr ? *value : CQNTechvalue(unit, 0);
}

// Every own value with the dimension of its default unit, in definition order.
template <typename Visit>
void ForEachOwnValue(Visit visit) {
  // The constructor, the defaults, reading and writing all run through this list, so a value added
  // here is covered by all four.
  visit("ID_STROKE_RATE", "31", "STROKE_RATE");
  for (const EstimateLine& line : kEstimateLines) {
    visit(line.speed, "5", line.speedKey);
    visit(line.acceleration, "25", line.accelerationKey);
  }
}

}  // namespace

CRollFeedEstimateDynamicsData::CRollFeedEstimateDynamicsData() {
  ForEachOwnValue([this](const char* name, const char* dimension, const char*) {
    m_data.AddTechvalue(name, new CQNTechvalue(DefaultUnitOf(dimension), 0));
  });
}

// The delegated constructor sets up the estimate's own values before Assign runs.
CRollFeedEstimateDynamicsData::CRollFeedEstimateDynamicsData(const CRollFeedEstimateDynamicsData& other)
    : CRollFeedEstimateDynamicsData() {
  Assign(other);
}

// Copes with a value that is absent as well as one that is held: the first is added, the second is
// set back to 0 in its default unit.
void CRollFeedEstimateDynamicsData::SetOwnDefaults() {
  ForEachOwnValue([this](const char* name, const char* dimension, const char*) {
    if (m_data.GetTechvalue(name) == nullptr) {
      m_data.AddTechvalue(name, new CQNTechvalue(DefaultUnitOf(dimension), 0));
    } else {
      m_data.SetDouble(name, 0, DefaultUnitOf(dimension));
    }
  });
}

// The stroke rate returns to 0 along with the results, and Validate refuses that, so no estimate
// is possible until a rate has been entered.
void CRollFeedEstimateDynamicsData::SetDefaults() {
  ARollFeedBaseData::SetDefaults();
  SetOwnDefaults();
}

// Covers only what can be judged from single inputs. The largest length and the comparison of
// window, transient time and cycle are left to Estimate, so GetSelectedEstimate does not test
// them.
bool CRollFeedEstimateDynamicsData::Validate(CLunexString& message) {
  const auto fail = [&message](const char* key) {
    message = Translate(key);
    return false;
  };
  // The conditions are written as a negated comparison so that an invalid number, which fulfils no
  // comparison, is refused together with one out of range.
  if (!(EstimateHeldNumber(m_data, "ID_MIN_FEED_LENGTH", "3") >= 0))
    return fail("ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH");
  if (!(EstimateHeldNumber(m_data, "ID_STROKE_RATE", "99") > 0))
    return fail("ERROR_ROLL_FEED_POSITIVE_STROKE_RATE");
  if (!(EstimateHeldNumber(m_data, "ID_TRANSIENT_TIME", "16") >= 0))
    return fail("ERROR_ROLL_FEED_POSITIVE_TRANSIENT_TIME");
  // Only the selected one of angle and time is checked; the other may be 0 or missing.
  if (IsFeedAngleSelected()) {
    if (!(EstimateHeldNumber(m_data, "ID_FEED_ANGLE", "71") > 0))
      return fail("ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE");
  } else if (!(EstimateHeldNumber(m_data, "ID_FEED_TIME", "16") > 0)) {
    return fail("ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME");
  }
  return true;
}

// The speeds and accelerations are read back as well as the stroke rate. GetSelectedEstimate can
// therefore hand over figures that Estimate wrote to the page earlier, without computing them
// again.
void CRollFeedEstimateDynamicsData::ReadFromDialog(const CLunexString& root) {
  ARollFeedBaseData::ReadFromDialog(root);
  const CLunexString node = GetDialogNode();
  ForEachOwnValue([this, &root, &node](const char* name, const char*, const char* key) {
    (void)m_data.ReadTechvalueFromStore(root, node + "." + key, name);
  });
}

void CRollFeedEstimateDynamicsData::WriteToDialog(const CLunexString& root) {
  ARollFeedBaseData::WriteToDialog(root);
  const CLunexString node = GetDialogNode();
  ForEachOwnValue([this, &root, &node](const char* name, const char*, const char* key) {
    m_data.WriteTechvalueToStore(root, node + "." + key, name);
  });
}

// An empty text clears the message, which is how Estimate and GetSelectedEstimate begin.
void CRollFeedEstimateDynamicsData::SetEstimateError(const CLunexString& session, const CLunexString& text) {
  SetStoreText(session + "." + GetDialogNode() + ".ESTIMATE_DYNAMICS_ERROR_MESSAGE", text);
}

bool CRollFeedEstimateDynamicsData::Estimate(const CLunexString& session) {
  SetEstimateError(session, "");
  CLunexString message;
  if (!Validate(message)) {
    SetEstimateError(session, message);
    return false;
  }
  // The stroke is estimated for the largest length; a block without one has nothing to move.
  const CPQCalc length = EstimateHeldNumber(m_data, "ID_MAX_FEED_LENGTH", "3");
  if (!(length > 0)) {
    SetEstimateError(session, Translate("ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH"));
    return false;
  }
  // The rate counts strokes per minute, so 30 strokes give a cycle of 2 s.
  const CPQCalc cycle = 60.0 / EstimateHeldNumber(m_data, "ID_STROKE_RATE", "99");
  const CPQCalc transient = EstimateHeldNumber(m_data, "ID_TRANSIENT_TIME", "16");
  CPQCalc window = EstimateHeldNumber(m_data, "ID_FEED_TIME", "16");
  // The angle is a share of the full turn that stands for one cycle: 180 degrees of a 2 s cycle
  // open a window of 1 s. With the feed time selected, the window is that time unchanged.
  if (IsFeedAngleSelected() && cycle > 0)
    window = cycle * EstimateHeldNumber(m_data, "ID_FEED_ANGLE", "71") / 360.0;
  // A window of 1 s with a transient time of 0.2 s leaves 0.8 s for the stroke. The value is used
  // only after the next check has shown it to be above 0.
  const CPQCalc moveTime = window - transient;
  // Equal times are refused too, since the stroke would have no time left and would need an
  // endless speed.
  if (!(window > transient)) {
    SetEstimateError(session, Translate("ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME"));
    return false;
  }
  // A window exactly as long as the cycle is accepted.
  if (cycle < window) {
    SetEstimateError(session, Translate("ERROR_ROLL_FEED_CYCLE_TIME_SMALLER_PRESSING_TIME"));
    return false;
  }
  // Each refusal returns before this loop, so the lines are either all recomputed or all left
  // alone.
  for (const EstimateLine& line : kEstimateLines) {
    double speed = 0, acceleration = 0;
    // Time and length are the same for each line and only the law differs. They go in as bare
    // numbers, so the units they were read in above and the units the results are stored in below
    // have to be changed together.
    GetTriangleSpeedAndAcceleration(speed, acceleration, line.law, moveTime.m_value, length.m_value);
    m_data.SetDouble(line.speed, speed, "20");
    m_data.SetDouble(line.acceleration, acceleration, "81");
  }
  return true;
}

// The number is not checked against kLineCount here; a caller that uses it as an index has to do
// that.
int CRollFeedEstimateDynamicsData::GetSelectedLine(const CLunexString& session) {
  CLunexString text;
  if (!CQNSStore::GetString(session + "." + GetDialogNode() + ".ESTIMATE_DYNAMICS_TABLE", text) ||
      text.IsEmpty()) {
    return -1;
  }
  return CVariant(text).ToInt();
}

bool CRollFeedEstimateDynamicsData::GetSelectedEstimate(CQNTechvalue& feedTime, CQNTechvalue& feedAngle,
                                                        CQNTechvalue& maxLength, CQNTechvalue& transientTime,
                                                        CQNTechvalue& speed, CQNTechvalue& acceleration,
                                                        CLunexString& law, bool& feedTimeSelected,
                                                        const CLunexString& session) {
  SetEstimateError(session, "");
  CLunexString message;
  if (!Validate(message)) {
    SetEstimateError(session, message);
    return false;
  }
  feedTime = EstimateHeldOrZero(m_data, "ID_FEED_TIME", "16");
  feedAngle = EstimateHeldOrZero(m_data, "ID_FEED_ANGLE", "71");
  maxLength = EstimateHeldOrZero(m_data, "ID_MAX_FEED_LENGTH", "3");
  transientTime = EstimateHeldOrZero(m_data, "ID_TRANSIENT_TIME", "16");
  // Angle and time are both handed over, although Validate looked at just one of them; this flag
  // tells the caller which one counts.
  feedTimeSelected = !IsFeedAngleSelected();
  const int line = GetSelectedLine(session);
  // A line number outside the table is treated like no selection and still succeeds, so a caller
  // has to look at the law to learn whether a line was taken.
  if (line < 0 || line >= kLineCount) {
    law.clear();
    return true;
  }
  const EstimateLine& chosen = kEstimateLines[line];
  speed = EstimateHeldOrZero(m_data, chosen.speed, "20");
  acceleration = EstimateHeldOrZero(m_data, chosen.acceleration, "81");
  law = chosen.law;
  return true;
}
