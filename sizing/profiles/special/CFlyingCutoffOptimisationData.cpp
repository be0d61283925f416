// CFlyingCutoffOptimisationData.cpp - the optimisation block's values, checks and cycle.
#include "profiles/special/CFlyingCutoffOptimisationData.h"

#include <array>

#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/CFlyingCutOffTrapezeAssistent.h"
#include "profiles/assistants/CFlyingCutOffTriangleAssistent.h"
#include "profiles/internal/FlyingCutoffBlock.h"

namespace {

// In page order.
constexpr std::array<FlyingCutoffValue, 13> kOptimisationValues = {{
    {"ID_OPTIMISATION_MASTERVELOCITY", "5", "20", 0, "", "OPTIMIERUNG_MASTERGESCHWINDIGKEIT"},
    {"ID_OPTIMISATION_MINIMAL_DISTANCE", "2", "3", 0, "", "OPTIMIERUNG_MINDESTABSTAND"},
    {"ID_OPTIMISATION_SYNCHRONISATION_TIME", "4", "16", 0.05, "", "OPTIMIERUNG_SYNCHRONISATIONSZEIT"},
    {"ID_OPTIMISATION_PROCESSING_TIME", "4", "16", 0, "", "OPTIMIERUNG_BEARBEITUNGSZEIT"},
    {"ID_OPTIMISATION_PAUSE_TIME", "4", "16", 0, "", "OPTIMIERUNG_PAUSENZEIT"},
    {"ID_OPTIMISATION_TOLERABLE_ACCELERATION_FORWARD", "25", "81", 0, "",
     "OPTIMIERUNG_ZULAESSIGE_BESCHLEUNIGUNG"},
    {"ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", "25", "81", 0, "", "OPTIMIERUNG_BESCHLEUNIGUNG"},
    {"ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", "5", "20", 0, "", "OPTIMIERUNG_GESCHWINDIGKEIT"},
    {"ID_OPTIMISATION_CYCLE_TIME", "4", "16", 0, "", "OPTIMIERUNG_ZYKLUSZEIT"},
    {"ID_OPTIMISATION_NUMBER_OF_CLOCKS", "31", "99", 0, "", "OPTIMIERUNG_TAKTANZAHL"},
    {"ID_OPTIMISATION_ART_RETURNSTROKE", nullptr, nullptr, 0, "VALUE_TRIANGLE_BACK",
     "OPTIMIERUNG_ART_RUECKHUB"},
    {"ID_OPTIMISATION_SELECTION_AV", nullptr, nullptr, 0, "VALUE_VELOCITY_BACK",
     "OPTIMIERUNG_GESCHWINDIGKEIT_BESCHLEUNIGUNG"},
    {"ID_MOTION_LAW", nullptr, nullptr, 0, "LAW_LINEAR", "OPTIMIERUNG_MOTION_LAW"},
}};

// These five are checked whatever return stroke is chosen. The limits of the return stroke stand
// apart below, because the page's choices decide which of them apply.
constexpr std::array<FlyingCutoffCheck, 5> kOptimisationChecks = {{
    {"ID_OPTIMISATION_SYNCHRONISATION_TIME", "16", false,
     "ERROR_FLYING_CUTOFF_POSITIVE_SYNCHRONISATION_TIME"},
    {"ID_OPTIMISATION_PROCESSING_TIME", "16", false, "ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME"},
    {"ID_OPTIMISATION_PAUSE_TIME", "16", true, "ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME"},
    {"ID_OPTIMISATION_MASTERVELOCITY", "20", false, "ERROR_FLYING_CUTOFF_POSITIVE_MASTER_VELOCITY"},
    {"ID_OPTIMISATION_TOLERABLE_ACCELERATION_FORWARD", "81", false,
     "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_FORWARD"},
}};
constexpr FlyingCutoffCheck kOptimisationBackAcceleration = {
    "ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", "81", false,
    "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK"};
constexpr FlyingCutoffCheck kOptimisationBackVelocity = {
    "ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", "20", false,
    "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK"};

}  // namespace

CFlyingCutoffOptimisationData::CFlyingCutoffOptimisationData() {
  CreateFlyingCutoffValues(m_data, kOptimisationValues);
}

// Delegating to the default constructor first creates the full set of values, so Assign works on
// an object that already has every entry of the table.
CFlyingCutoffOptimisationData::CFlyingCutoffOptimisationData(const CFlyingCutoffOptimisationData& other)
    : CFlyingCutoffOptimisationData() {
  Assign(other);
}

// Any other text, an empty one included, counts as the triangle, which is also the table's
// default.
bool CFlyingCutoffOptimisationData::IsReturnStrokeTrapeze() const {
  return m_data.GetText("ID_OPTIMISATION_ART_RETURNSTROKE") == "VALUE_TRAPEZE_BACK";
}

// Any other text means the velocity limit. The answer matters only for the triangle, since the
// trapeze uses both limits.
bool CFlyingCutoffOptimisationData::IsBackAccelerationSelected() const {
  return m_data.GetText("ID_OPTIMISATION_SELECTION_AV") == "VALUE_ACCELERATION_BACK";
}

// The common values come first, then only the limits that the chosen return stroke uses.
// CreateMotionProfile relies on the same two choices, so the limits it hands to an assistant are
// the ones checked here.
bool CFlyingCutoffOptimisationData::Validate(CLunexString& message) {
  if (!CheckFlyingCutoffValues(m_data, kOptimisationChecks, message)) return false;
  if (IsReturnStrokeTrapeze()) {
    // The trapeze is built from both limits, so both must pass. If the acceleration fails, the
    // velocity is not checked and the message stays that of the acceleration.
    return CheckFlyingCutoffValue(m_data, kOptimisationBackAcceleration, message) &&
           CheckFlyingCutoffValue(m_data, kOptimisationBackVelocity, message);
  }
  // The triangle is built from one limit only. The other is left unchecked and may still be at its
  // default 0.
  return CheckFlyingCutoffValue(
      m_data, IsBackAccelerationSelected() ? kOptimisationBackAcceleration : kOptimisationBackVelocity,
      message);
}

void CFlyingCutoffOptimisationData::ReadFromDialog(const CLunexString& root) {
  ReadFlyingCutoffValues(m_data, root, kOptimisationValues);
}

void CFlyingCutoffOptimisationData::SetDefaults() { SetFlyingCutoffDefaults(m_data, kOptimisationValues); }

void CFlyingCutoffOptimisationData::WriteDialogValues(const CLunexString& root, bool jerkEnabled) {
  WriteFlyingCutoffValues(m_data, root, kOptimisationValues, jerkEnabled);
}

// The variable name here must equal the one in the matching row of kOptimisationValues, otherwise
// the list and the selected value would belong to different page variables. The same holds for the
// two fill methods below.
void CFlyingCutoffOptimisationData::FillReturnStrokeItems(const CLunexString& root) const {
  FillReturnStrokeItemList(root, "OPTIMIERUNG_ART_RUECKHUB");
}

void CFlyingCutoffOptimisationData::FillBackSelectionItems(const CLunexString& root) const {
  FillBackSelectionItemList(root, "OPTIMIERUNG_GESCHWINDIGKEIT_BESCHLEUNIGUNG");
}

void CFlyingCutoffOptimisationData::FillMotionLawItems(const CLunexString& root,
                                                       const CLunexStringList& laws) const {
  FillMotionLawItemList(root, "OPTIMIERUNG_MOTION_LAW", laws);
}

// Works from the forward stroke to the return stroke that undoes its distance, then joins both
// with the pause and stores the results. Every failure returns before the results are set, so
// cycle time, number of clocks and minimal distance then keep their earlier values. Only Validate
// is given the message; a later failure returns false without adding a text to it.
bool CFlyingCutoffOptimisationData::CreateMotionProfile(CMotionProfile& profile, CLunexString& message) {
  message.clear();
  if (!Validate(message)) return false;
  const CLunexString law = GetMotionLaw(*this);
  const CQNTechvalue v = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_MASTERVELOCITY", "20");
  const CQNTechvalue aF =
      GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_TOLERABLE_ACCELERATION_FORWARD", "81");
  // Both return limits are read regardless of the choice. For a triangle, the one not chosen has
  // not been checked and is passed to no one.
  const CQNTechvalue aB = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", "81");
  const CQNTechvalue vB = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", "20");
  const CQNTechvalue tS = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_SYNCHRONISATION_TIME", "16");
  const CQNTechvalue tP = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_PROCESSING_TIME", "16");
  const CQNTechvalue tW = GetFlyingCutoffValue(m_data, "ID_OPTIMISATION_PAUSE_TIME", "16");

  // Calculated before any phase exists, because the return stroke needs the distance and the cycle
  // time needs the duration.
  const FlyingCutoffForwardStroke forward = CalculateForwardStroke(*this, v, aF, tS, tP);
  // The distance leaves checked arithmetic here, so an invalid result has to become a plain
  // number: the return stroke is then requested over 0.
  const CQNTechvalue forwardDistance("3", forward.distance.m_valid ? forward.distance.m_value : 0);

  PhaseList returnPhases;
  bool returned = false;
  if (IsReturnStrokeTrapeze()) {
    CFlyingCutOffTrapezeAssistent trapeze;
    trapeze.SetMotionLaw(law);
    returned = trapeze.CreateOptimisationReturnStroke(returnPhases, forwardDistance, vB, aB);
  } else {
    CFlyingCutOffTriangleAssistent triangle;
    triangle.SetMotionLaw(law);
    // One flag picks the limit and also tells the assistant which kind it is getting. The two must
    // stay in step, or a velocity would be taken for an acceleration.
    const bool byVelocity = !IsBackAccelerationSelected();
    returned = triangle.CreateOptimisationReturnStroke(returnPhases, forwardDistance, byVelocity ? vB : aB,
                                                       byVelocity);
  }
  // The assistant has written its own message on the page.
  if (!returned) return false;
  // Summed before the list goes to AddPhasesToProfile, so the time does not depend on what happens
  // to the list there.
  const CPQCalc returnTime = SumPhaseTimes(returnPhases);

  PhaseList forwardPhases;
  // Takes the same five inputs as CalculateForwardStroke. They must stay identical, since the
  // cycle time below uses forward.time and not a sum over these phases.
  if (!CreateForwardPhases(*this, forwardPhases, v, aF, tS, tP)) return false;
  if (!AddPhasesToProfile(forwardPhases, profile, returnPhases, CreatePausePhase(*this, tW))) return false;

  // With a pause of 0.2, a return of 0.5 and a forward stroke of 0.8 the cycle takes 1.5. That
  // gives 60 / 1.5 = 40 clocks, and at a master velocity of 2 a minimal distance of 3.
  const CPQCalc cycleTime = CPQCalc(tW.GetValue("16")) + (returnTime + forward.time);
  SetFlyingCutoffResult(m_data, "ID_OPTIMISATION_CYCLE_TIME", "16", cycleTime);
  SetFlyingCutoffResult(m_data, "ID_OPTIMISATION_NUMBER_OF_CLOCKS", "99", 60 / cycleTime);
  // The strand length that passes during one cycle.
  SetFlyingCutoffResult(m_data, "ID_OPTIMISATION_MINIMAL_DISTANCE", "3",
                        CPQCalc(v.GetValue("20")) * cycleTime);
  return true;
}
