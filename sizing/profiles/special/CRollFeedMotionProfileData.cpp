// CRollFeedMotionProfileData.cpp - the feed stroke's values, checks and phases.
#include "profiles/special/CRollFeedMotionProfileData.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/CRollFeedAssistents.h"

namespace {

// The stroke's own values after the common ones: name, dimension of the default unit, page key.
struct StrokeValue {
  const char* name;
  // Names a dimension, not a unit: DefaultUnitOf turns it into the unit the value starts with. The
  // checks and calculations below name units instead, so the "25" of the acceleration and the "81"
  // it is compared in are numbers of different kinds.
  const char* dimension;
  const char* key;
};
// The constructor, the defaults and both page methods loop over this table, so a row added here is
// created, reset, read and written without further code. Only the stroke rate is left out of
// reading, by its name.
constexpr StrokeValue kStrokeValues[] = {
    {"ID_ACCELERATION", "25", "ACCELERATION"},
    {"ID_VELOCITY", "5", "SPEED"},
    // The page shows the stroke rate of the last build; it never posts it back.
    {"ID_STROKE_RATE", "31", "STROKE_RATE"},
};

// A value the block lacks counts as 0 in the given unit, so callers need no null check. The result
// is returned by value and does not change when the block is written later.
CQNTechvalue StrokeHeldOrZero(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  return value != nullptr ? *value : CQNTechvalue(unit, 0);
}

// A missing value fails the check just as 0 or a negative number does.
bool StrokeIsAbove0(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  return value != nullptr && CPQCalc(value->GetValue(unit)) > 0;
}

CLunexString StrokeReportValue(const CMotionPhaseData& data, const char* name) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  return value != nullptr ? FormatTechValueText(*value, GetUnitFormatTable(), true, false) : CLunexString();
}

// The number of the technical value under name becomes number in unit; a value the block lacks
// is created.
void DefineStrokeValue(CMotionPhaseData& data, const char* name, const CLunexString& unit, double number) {
  if (data.GetTechvalue(name) == nullptr) {
    data.AddTechvalue(name, new CQNTechvalue(unit, number));
    return;
  }
  data.SetDouble(name, number, unit);
}

}  // namespace

// The law is first added as an empty text; SetOwnDefaults then sets it to the linear law, so a new
// block can name a law at once.
CRollFeedMotionProfileData::CRollFeedMotionProfileData() {
  for (const StrokeValue& value : kStrokeValues) {
    m_data.AddTechvalue(value.name, new CQNTechvalue(DefaultUnitOf(value.dimension), 0));
  }
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(""));
  SetOwnDefaults();
}

CRollFeedMotionProfileData::CRollFeedMotionProfileData(const CRollFeedMotionProfileData& other)
    : CRollFeedMotionProfileData() {
  Assign(other);
}

// Resets only what this class adds to the common inputs. That includes the stroke rate, so the
// result of an earlier build goes back to 0 as well.
void CRollFeedMotionProfileData::SetOwnDefaults() {
  for (const StrokeValue& value : kStrokeValues) {
    DefineStrokeValue(m_data, value.name, DefaultUnitOf(value.dimension), 0);
  }
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
}

void CRollFeedMotionProfileData::SetDefaults() {
  ARollFeedBaseData::SetDefaults();
  SetOwnDefaults();
}

// The first failing check decides the message: common inputs, then velocity, then acceleration.
// CreateMotionProfile calls this before it computes the ramps, which therefore start from a
// velocity and an acceleration above 0.
bool CRollFeedMotionProfileData::Validate(CLunexString& message) {
  if (!ARollFeedBaseData::Validate(message)) return false;
  if (!StrokeIsAbove0(m_data, "ID_VELOCITY", "20")) {
    message = Translate("ERROR_ROLL_FEED_POSITIVE_VELOCITY");
    return false;
  }
  if (!StrokeIsAbove0(m_data, "ID_ACCELERATION", "81")) {
    message = Translate("ERROR_ROLL_FEED_POSITIVE_ACCELERATION");
    return false;
  }
  return true;
}

bool CRollFeedMotionProfileData::Load(const CLunexString& node) {
  const bool loaded = ARollFeedBaseData::Load(node);
  if (!m_data.HasValue("ID_FEED_LENGTH")) return loaded;
  // Older projects knew a single feed length: the profile is built for it, nothing shorter.
  if (const CQNTechvalue* single = m_data.GetTechvalue("ID_FEED_LENGTH")) {
    // Unit and number are copied before the block is changed. A single length of 400 becomes a
    // largest length of 400 and a smallest of 0, both in the unit it was stored in.
    const CLunexString unit = single->GetUnit();
    const double length = single->GetValue(unit);
    DefineStrokeValue(m_data, "ID_MAX_FEED_LENGTH", unit, length);
    DefineStrokeValue(m_data, "ID_MIN_FEED_LENGTH", unit, 0);
  }
  // Runs even when the name holds something other than a technical value. With the name gone, the
  // block holds only the pair of lengths and the conversion is not repeated on it.
  m_data.RemoveValue("ID_FEED_LENGTH");
  return loaded;
}

void CRollFeedMotionProfileData::ReadFromDialog(const CLunexString& root) {
  ARollFeedBaseData::ReadFromDialog(root);
  const CLunexString node = GetDialogNode();
  for (const StrokeValue& value : kStrokeValues) {
    // A value the page did not post keeps its number.
    if (CLunexString(value.name) != "ID_STROKE_RATE") {
      (void)m_data.ReadTechvalueFromStore(root, node + "." + value.key, value.name);
    }
  }
  (void)m_data.ReadStringFromStore(root, node + ".MOTION_LAW", "ID_MOTION_LAW");
}

// Unlike reading, this includes the stroke rate, so a rate computed by CreateMotionProfile reaches
// the page with the next call.
void CRollFeedMotionProfileData::WriteToDialog(const CLunexString& root) {
  ARollFeedBaseData::WriteToDialog(root);
  const CLunexString node = GetDialogNode();
  for (const StrokeValue& value : kStrokeValues) {
    m_data.WriteTechvalueToStore(root, node + "." + value.key, value.name);
  }
  m_data.WriteStringToStore(root, node + ".MOTION_LAW", "ID_MOTION_LAW");
}

bool CRollFeedMotionProfileData::CreateMotionProfile(CMotionProfile& profile, CLunexString& message) {
  message.clear();
  if (!Validate(message)) return false;
  const CLunexString law = GetMotionLaw();
  const CQNTechvalue v = StrokeHeldOrZero(m_data, "ID_VELOCITY", "20");
  const CQNTechvalue a = StrokeHeldOrZero(m_data, "ID_ACCELERATION", "81");
  const CQNTechvalue length = StrokeHeldOrZero(m_data, "ID_MAX_FEED_LENGTH", "3");
  const CQNTechvalue transient = GetTransientTime();

  const CQNTechvalue rampTime = CalculateAccelerationTime(a, v, law);
  const CQNTechvalue rampDistance = CalculateAccelerationDistance(rampTime, v, a, law);
  // Two ramps must be shorter than the feed length to leave a constant run. With a ramp distance
  // of 0.2, a length of 0.5 gives a trapeze (0.4 < 0.5), while a length of exactly 0.4 gives a
  // triangle, because a constant run would last no time.
  const bool trapeze = CPQCalc(rampDistance.GetValue("3")) * 2.0 < CPQCalc(length.GetValue("3"));

  PhaseList phases;
  CQNTechvalue moveTime;
  bool generated = false;
  if (trapeze) {
    moveTime = CalculateTrapezeTime(rampTime, length, v, law);
    CRollFeedTrapezeAssistent assistent;
    assistent.SetMotionLaw(law);
    generated = assistent.CreateFeedPhases(phases, &length, &moveTime, &v, true);
  } else {
    // Without a constant run the time follows from length and acceleration alone, so the velocity
    // is not handed to the assistant either.
    moveTime = CalculateTriangleTime(length, a, law);
    CRollFeedTriangleAssistent assistent;
    assistent.SetMotionLaw(law);
    generated = assistent.CreateFeedPhases(phases, &length, &moveTime);
  }
  // The assistant has put its own message on the page.
  if (!generated || phases.empty()) return false;

  // The order of the calls is the order in the cycle: the settling wait directly after the stroke,
  // the rest of the cycle last. The rest can only be appended once the stroke rate is known.
  AddWaitPhase(phases, transient, law);
  const bool byAngle = IsFeedAngleSelected();
  // The flag picks the value and its unit together, and CalculateStrokeRate gets the same flag to
  // know whether the share is an angle or a time. Changing one of them alone would mix the two.
  const CQNTechvalue cycleShare =
      StrokeHeldOrZero(m_data, byAngle ? "ID_FEED_ANGLE" : "ID_FEED_TIME", byAngle ? "71" : "16");
  const CQNTechvalue rate = CalculateStrokeRate(cycleShare, moveTime, transient, byAngle);
  // Kept in the block for the page and the report. A build that fails earlier leaves the rate of
  // the last successful one in place.
  m_data.SetDouble("ID_STROKE_RATE", rate.GetValue("99"), "99");
  // For example, 12 strokes per minute make a cycle of 5 s; a move of 2 s and a settling of 0.5 s
  // then leave 2.5 s of standstill.
  AddWaitPhase(phases, CalculateWaitTime(rate, moveTime, transient), law);

  // The profile is touched only here, after the last early return, which is what keeps it
  // unchanged on failure. The phases are moved out, so the list holds only empty pointers
  // afterwards.
  for (std::unique_ptr<AMotionPhase>& phase : phases) (void)profile.InsertPhase(std::move(phase), -1);
  return profile.GetPhaseCount() > 0;
}

bool CRollFeedMotionProfileData::GetReportRows(std::vector<CLunexStringList>& rows) {
  const auto add = [&rows](const CLunexString& label1, const CLunexString& value1, const CLunexString& label2,
                           const CLunexString& value2) {
    CLunexStringList row;
    row.Add(label1);
    row.Add(value1);
    row.Add(label2);
    row.Add(value2);
    rows.push_back(row);
  };
  // One flag selects both label and value of the first pair, so the report shows the input that
  // the stroke rate was computed from.
  const bool byAngle = IsFeedAngleSelected();
  add(Translate(byAngle ? "VALUE_FEED_ANGLE" : "VALUE_FEED_TIME"),
      StrokeReportValue(m_data, byAngle ? "ID_FEED_ANGLE" : "ID_FEED_TIME"),
      Translate("IDC_MIN_VORSCHUBLAENGE_LABEL"), StrokeReportValue(m_data, "ID_MIN_FEED_LENGTH"));
  add(Translate("IDC_MAX_VORSCHUBLAENGE_LABEL"), StrokeReportValue(m_data, "ID_MAX_FEED_LENGTH"),
      Translate("IDC_HUBZAHL_LABEL"), StrokeReportValue(m_data, "ID_STROKE_RATE"));
  // The two empty texts fill the row up to the four cells that the others have.
  add(Translate("IDC_AUSREGELZEIT_LABEL"), StrokeReportValue(m_data, "ID_TRANSIENT_TIME"), "", "");
  return true;
}

// The members correspond to the arguments of CRollFeedFeedTableData::Calculate. Missing values
// arrive as 0 and the answer is true in every case, so validity has to be checked separately.
bool CRollFeedMotionProfileData::GetParameters(Parameters& parameters) const {
  parameters.angleSelected = IsFeedAngleSelected();
  parameters.law = GetMotionLaw();
  parameters.maxLength = StrokeHeldOrZero(m_data, "ID_MAX_FEED_LENGTH", "3");
  parameters.minLength = StrokeHeldOrZero(m_data, "ID_MIN_FEED_LENGTH", "3");
  parameters.feedTime = StrokeHeldOrZero(m_data, "ID_FEED_TIME", "16");
  parameters.feedAngle = StrokeHeldOrZero(m_data, "ID_FEED_ANGLE", "71");
  parameters.transientTime = GetTransientTime();
  parameters.velocity = GetVelocity();
  parameters.acceleration = StrokeHeldOrZero(m_data, "ID_ACCELERATION", "81");
  return true;
}

CQNTechvalue CRollFeedMotionProfileData::GetTransientTime() const {
  return StrokeHeldOrZero(m_data, "ID_TRANSIENT_TIME", "16");
}

CQNTechvalue CRollFeedMotionProfileData::GetVelocity() const {
  return StrokeHeldOrZero(m_data, "ID_VELOCITY", "20");
}

CLunexString CRollFeedMotionProfileData::GetMotionLaw() const { return m_data.GetText("ID_MOTION_LAW"); }

void CRollFeedMotionProfileData::FillMotionLawItems(const CLunexString& root, const CLunexStringList& laws) {
  // The item list gets one complete path, whereas the store calls above take root and node apart.
  FillItemList(root + "." + GetDialogNode(), laws, "MOTION_LAW", kLawLinear);
}

void CRollFeedMotionProfileData::ApplyEstimate(const CQNTechvalue& feedTime, const CLunexString& law,
                                               bool feedTimeSelected, const CQNTechvalue& feedAngle,
                                               const CQNTechvalue& feedLength,
                                               const CQNTechvalue& transientTime,
                                               const CQNTechvalue& velocity,
                                               const CQNTechvalue& acceleration) {
  const auto take = [this](const char* name, const CQNTechvalue& value) {
    // Number and unit are both taken from the given value, so nothing is converted on the way in.
    DefineStrokeValue(m_data, name, value.GetUnit(), value.GetValue(value.GetUnit()));
  };
  // The stroke rate is not among the values taken over; it keeps its old number until the next
  // build.
  take("ID_FEED_TIME", feedTime);
  take("ID_FEED_ANGLE", feedAngle);
  take("ID_TRANSIENT_TIME", transientTime);
  take("ID_VELOCITY", velocity);
  take("ID_ACCELERATION", acceleration);
  // Both lengths are compared in unit "3", since they may be held in different units. With a
  // largest length of 0.5, an estimate of 0.3 leaves it alone, while 0.5 is not below it and
  // raises it to 1.0.
  const CPQCalc currentMax(StrokeHeldOrZero(m_data, "ID_MAX_FEED_LENGTH", "3").GetValue("3"));
  take("ID_MIN_FEED_LENGTH", feedLength);
  // The table then runs from the estimated length up to twice that.
  if (!(CPQCalc(feedLength.GetValue("3")) < currentMax)) {
    DefineStrokeValue(m_data, "ID_MAX_FEED_LENGTH", feedLength.GetUnit(),
                      2 * feedLength.GetValue(feedLength.GetUnit()));
  }
  m_data.AddPlainValue("ID_SELECTION_TA",
                       CVariant(feedTimeSelected ? "VALUE_FEED_TIME" : "VALUE_FEED_ANGLE"));
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(law));
}
