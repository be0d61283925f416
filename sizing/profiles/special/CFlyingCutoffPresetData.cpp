// CFlyingCutoffPresetData.cpp - the preset block's values, checks and cycle.
#include "profiles/special/CFlyingCutoffPresetData.h"

#include <array>

#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/CFlyingCutOffTrapezeAssistent.h"
#include "profiles/assistants/CFlyingCutOffTriangleAssistent.h"
#include "profiles/internal/FlyingCutoffBlock.h"

namespace {

// In page order.
constexpr std::array<FlyingCutoffValue, 13> kPresetValues = {{
    {"ID_PRESET_MASTERVELOCITY", "5", "20", 0, "", "VORGABE_MASTERGESCHWINDIGKEIT"},
    {"ID_PRESET_DISTANCE", "2", "3", 0, "", "VORGABE_ABSTAND"},
    {"ID_PRESET_SYNCHRONISATION_TIME", "4", "16", 0.05, "", "VORGABE_SYNCHRONISATIONSZEIT"},
    {"ID_PRESET_PROCESSING_TIME", "4", "16", 0, "", "VORGABE_BEARBEITUNGSZEIT"},
    {"ID_PRESET_PAUSE_TIME", "4", "16", 0, "", "VORGABE_PAUSENZEIT"},
    {"ID_PRESET_TOLERABLE_ACCELERATION_FORWARD", "25", "81", 0, "", "VORGABE_ZULAESSIGE_BESCHLEUNIGUNG"},
    {"ID_PRESET_TOLERABLE_ACCELERATION_BACK", "25", "81", 0, "", "VORGABE_ZULAESSIGE_BESCHLEUNIGUNG_ZURUECK"},
    {"ID_PRESET_TOLERABLE_VELOCITY_BACK", "5", "20", 0, "", "VORGABE_ZULAESSIGE_GESCHWINDIGKEIT_ZURUECK"},
    {"ID_PRESET_CYCLE_TIME", "4", "16", 0, "", "VORGABE_ZYKLUSZEIT"},
    {"ID_PRESET_NUMBER_OF_CLOCKS", "31", "99", 0, "", "VORGABE_TAKTANZAHL"},
    {"ID_PRESET_ART_RETURNSTROKE", nullptr, nullptr, 0, "VALUE_TRIANGLE_BACK", "VORGABE_ART_RUECKHUB"},
    {"ID_PRESET_SELECTION_AV", nullptr, nullptr, 0, "VALUE_VELOCITY_BACK",
     "VORGABE_GESCHWINDIGKEIT_BESCHLEUNIGUNG"},
    {"ID_MOTION_LAW", nullptr, nullptr, 0, "LAW_LINEAR", "VORGABE_MOTION_LAW"},
}};

// The order of the entries decides which message appears when several inputs are bad. The two back
// limits are kept out of this table because they matter only for a trapeze return stroke; Validate
// adds one of them when needed.
constexpr std::array<FlyingCutoffCheck, 6> kPresetChecks = {{
    {"ID_PRESET_DISTANCE", "3", false, "ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE"},
    {"ID_PRESET_SYNCHRONISATION_TIME", "16", false, "ERROR_FLYING_CUTOFF_POSITIVE_SYNCHRONISATION_TIME"},
    {"ID_PRESET_PROCESSING_TIME", "16", false, "ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME"},
    {"ID_PRESET_PAUSE_TIME", "16", true, "ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME"},
    {"ID_PRESET_MASTERVELOCITY", "20", false, "ERROR_FLYING_CUTOFF_POSITIVE_MASTER_VELOCITY"},
    {"ID_PRESET_TOLERABLE_ACCELERATION_FORWARD", "81", false,
     "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_FORWARD"},
}};
// Used in place of kPresetBackVelocity when the trapeze is limited by acceleration; Validate picks
// one of the two, not both.
constexpr FlyingCutoffCheck kPresetBackAcceleration = {
    "ID_PRESET_TOLERABLE_ACCELERATION_BACK", "81", false,
    "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK"};
constexpr FlyingCutoffCheck kPresetBackVelocity = {"ID_PRESET_TOLERABLE_VELOCITY_BACK", "20", false,
                                                   "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK"};

}  // namespace

CFlyingCutoffPresetData::CFlyingCutoffPresetData() { CreateFlyingCutoffValues(m_data, kPresetValues); }

// The delegated constructor creates the entries of kPresetValues first, so Assign meets a block
// that already has its full set of names.
CFlyingCutoffPresetData::CFlyingCutoffPresetData(const CFlyingCutoffPresetData& other)
    : CFlyingCutoffPresetData() {
  Assign(other);
}

// Validate and CreateMotionProfile both ask this method, so the limit that is checked belongs to
// the stroke that is later built.
bool CFlyingCutoffPresetData::IsReturnStrokeTriangle() const {
  return m_data.GetText("ID_PRESET_ART_RETURNSTROKE") == "VALUE_TRIANGLE_BACK";
}

// Any other text, an empty one included, means the back velocity. The answer has no effect while
// the return stroke is a triangle.
bool CFlyingCutoffPresetData::IsBackAccelerationSelected() const {
  return m_data.GetText("ID_PRESET_SELECTION_AV") == "VALUE_ACCELERATION_BACK";
}

bool CFlyingCutoffPresetData::Validate(CLunexString& message) {
  if (!CheckFlyingCutoffValues(m_data, kPresetChecks, message)) return false;
  // The triangle is fixed by distance and time alone.
  if (IsReturnStrokeTriangle()) return true;
  // The limit that is not selected stays unchecked. Both start at 0, so a user who picks the
  // trapeze has to fill in just the one that applies.
  return CheckFlyingCutoffValue(
      m_data, IsBackAccelerationSelected() ? kPresetBackAcceleration : kPresetBackVelocity, message);
}

void CFlyingCutoffPresetData::ReadFromDialog(const CLunexString& root) {
  ReadFlyingCutoffValues(m_data, root, kPresetValues);
}

void CFlyingCutoffPresetData::SetDefaults() { SetFlyingCutoffDefaults(m_data, kPresetValues); }

void CFlyingCutoffPresetData::WriteDialogValues(const CLunexString& root, bool jerkEnabled) {
  WriteFlyingCutoffValues(m_data, root, kPresetValues, jerkEnabled);
}

// Touches the page, not the block. The page name must stay the same as the last column of
// ID_PRESET_ART_RETURNSTROKE in kPresetValues, or the list and the value part ways.
void CFlyingCutoffPresetData::FillReturnStrokeItems(const CLunexString& root) const {
  FillReturnStrokeItemList(root, "VORGABE_ART_RUECKHUB");
}

void CFlyingCutoffPresetData::FillBackSelectionItems(const CLunexString& root) const {
  FillBackSelectionItemList(root, "VORGABE_GESCHWINDIGKEIT_BESCHLEUNIGUNG");
}

void CFlyingCutoffPresetData::FillMotionLawItems(const CLunexString& root,
                                                 const CLunexStringList& laws) const {
  FillMotionLawItemList(root, "VORGABE_MOTION_LAW", laws);
}

// Works from times to phases: the cycle and the forward stroke fix the time left for the return,
// the return stroke is tried with it, and the profile is handed on only once both strokes exist.
// The results are written last, so an early exit leaves the old ones standing.
bool CFlyingCutoffPresetData::CreateMotionProfile(CMotionProfile& profile, CLunexString& message) {
  // A failing assistant reports on the page and not here, so without this a text from an earlier
  // call could pass for its message.
  message.clear();
  if (!Validate(message)) return false;
  const CLunexString law = GetMotionLaw(*this);
  const CQNTechvalue v = GetFlyingCutoffValue(m_data, "ID_PRESET_MASTERVELOCITY", "20");
  const CQNTechvalue distance = GetFlyingCutoffValue(m_data, "ID_PRESET_DISTANCE", "3");
  const CQNTechvalue aF = GetFlyingCutoffValue(m_data, "ID_PRESET_TOLERABLE_ACCELERATION_FORWARD", "81");
  const CQNTechvalue tS = GetFlyingCutoffValue(m_data, "ID_PRESET_SYNCHRONISATION_TIME", "16");
  const CQNTechvalue tP = GetFlyingCutoffValue(m_data, "ID_PRESET_PROCESSING_TIME", "16");
  const CQNTechvalue tW = GetFlyingCutoffValue(m_data, "ID_PRESET_PAUSE_TIME", "16");

  // Only the figures are needed at this point, since the time and distance of the forward stroke
  // determine the return stroke. The phases themselves follow further down.
  const FlyingCutoffForwardStroke forward = CalculateForwardStroke(*this, v, aF, tS, tP);
  // One cut length must pass per cycle: a length of 1000 at a strand speed of 500 per second gives
  // a cycle of 2 s.
  const CPQCalc cycle = CPQCalc(distance.GetValue("3")) / v.GetValue("20");
  const CQNTechvalue cycleTime("16", cycle.m_valid ? cycle.m_value : 0);
  // A cycle time that cannot be formed is 0 here, which no pause and synchronous run fit into.
  if (!CheckTimePlausibility(cycleTime, message, forward.accelerationTime, tS, tP, forward.brakeTime, tW)) {
    return false;
  }
  // The tool goes back over the distance it ran forward, so that the next cycle starts from the
  // same place.
  const CQNTechvalue forwardDistance("3", forward.distance.m_valid ? forward.distance.m_value : 0);
  // Positive after the plausibility check.
  const CPQCalc returnTime = (cycle - forward.time) - CPQCalc(tW.GetValue("16"));
  // With a cycle of 2 s, a forward stroke of 1.2 s and a pause of 0.3 s, the return stroke gets
  // 0.5 s.
  const CQNTechvalue returnTimeValue("16", returnTime.m_valid ? returnTime.m_value : 0);

  PhaseList returnPhases;
  bool returned = false;
  if (IsReturnStrokeTriangle()) {
    CFlyingCutOffTriangleAssistent triangle;
    triangle.SetMotionLaw(law);
    returned = triangle.CreatePresetReturnStroke(returnPhases, forwardDistance, returnTimeValue);
  } else {
    CFlyingCutOffTrapezeAssistent trapeze;
    trapeze.SetMotionLaw(law);
    // The flag and backValue must be chosen by the same condition, because the assistant is told
    // through the flag whether the value is a velocity or an acceleration.
    const bool byVelocity = !IsBackAccelerationSelected();
    const CQNTechvalue backValue =
        byVelocity ? GetFlyingCutoffValue(m_data, "ID_PRESET_TOLERABLE_VELOCITY_BACK", "20")
                   : GetFlyingCutoffValue(m_data, "ID_PRESET_TOLERABLE_ACCELERATION_BACK", "81");
    returned = trapeze.CreatePresetReturnStroke(returnPhases, forwardDistance, returnTimeValue, backValue,
                                                byVelocity);
  }
  // The assistant has written its own message on the page.
  if (!returned) return false;

  // Built after the return stroke, so a return that cannot be made ends the method before the
  // profile is touched.
  PhaseList forwardPhases;
  if (!CreateForwardPhases(*this, forwardPhases, v, aF, tS, tP)) return false;
  if (!AddPhasesToProfile(forwardPhases, profile, returnPhases, CreatePausePhase(*this, tW))) return false;

  // Both results come from the same cycle, and the 60 turns seconds into cuts per minute: a cycle
  // of 2 s gives 30.
  SetFlyingCutoffResult(m_data, "ID_PRESET_CYCLE_TIME", "16", cycle);
  SetFlyingCutoffResult(m_data, "ID_PRESET_NUMBER_OF_CLOCKS", "99", 60 / cycle);
  return true;
}
