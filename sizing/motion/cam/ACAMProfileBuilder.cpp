// ACAMProfileBuilder.cpp - the segments of a CAM table as phases of constant acceleration.
#include "motion/cam/ACAMProfileBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/app/IProgressWindow.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CPQCalc.h"
#include "foundation/text/NumberText.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/CAMTableData.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"

namespace {

// Turns a table of slave positions into motion phases, one for most segments and two where the
// speed changes sign. BuildProfile samples the table at a stride, derives mean speed and
// acceleration from neighbouring positions, and lets AddPhase convert the signed values into a
// phase with its own direction. The end speed of each segment is the start speed of the next, so
// the segments must be handled in table order. The linear and rotative builders differ here only
// in the phase kind they create.
constexpr int kDefaultCAMPoints = 16;
// Below this acceleration magnitude a speed never reaches zero: the braking time is 0.
constexpr double kCamStillAcceleration = 1e-10;

// The checked result, 0 when it is invalid (a division by zero, an overflow).
double CamResult(const CPQCalc& result) { return result.m_valid ? result.m_value : 0; }

// |v|² / (2 |a|): the distance to standstill from v at the acceleration a.
double CamBrakingDistance(double speed, double acceleration) {
  return CamResult(CPQCalc(speed) * speed / (2.0 * std::fabs(acceleration)));
}

}  // namespace

// AlignSign(3, -2) gives -3; a reference of 0 leaves the value as it is.
double AlignSign(double value, double reference) {
  if ((reference > 0 && value < 0) || (reference < 0 && value > 0)) return -value;
  return value;
}

// The default applies only when the setting is absent. A stored text is converted without a range
// check, which BuildProfile does later against the table size.
int GetCAMPointsPreset() {
  CLunexString text;
  if (!CQNSStore::GetString(SessionKey("PROJECT.SETTINGS.CAM_POINTS"), text)) return kDefaultCAMPoints;
  return CVariant(text).ToInt();
}

// The table is not copied and must outlive the builder. A null load leaves its member unset, and
// AddPhase then skips it.
ACAMProfileBuilder::ACAMProfileBuilder(const CAMTableData* table, const CLunexString& name,
                                       const CQNTechvalue* load, const CQNTechvalue* additionalLoad,
                                       bool directionUp)
    : m_table(table), m_name(name), m_directionUp(directionUp) {
  if (load != nullptr) m_load = *load;
  if (additionalLoad != nullptr) m_additionalLoad = *additionalLoad;
}

ACAMProfileBuilder::~ACAMProfileBuilder() = default;

// The tolerance test comes first, so rounding noise around zero counts as constant speed instead
// of a tiny ramp.
CLunexString ACAMProfileBuilder::GetPhaseType(double acceleration) {
  if (CompareWithTolerance(7, acceleration, 0) == 0) return "CONSTANT";
  return acceleration < 0 ? "BRAKE" : "ACCELERATE";
}

// Table values are percentages of the cycle distance: 25 with a cycle distance of 200 gives 50.
CQNTechvalue ACAMProfileBuilder::GetPosition(const CQNTechvalue& cycleDistance, double tableValue) const {
  const CPQCalc position = CPQCalc(cycleDistance.GetValue(GetDistanceUnit())) * tableValue / 100.0;
  return CQNTechvalue(GetDistanceUnit(), CamResult(position));
}

// Takes signed values in the builder's direction and stores magnitudes plus a direction. With
// m_directionUp true, distance -5 and acceleration -4 become a downward phase of length 5 with
// acceleration 4, so speeding up backwards is still typed ACCELERATE.
void ACAMProfileBuilder::AddPhase(CMotionProfile& profile, double distance, double time,
                                  double /*startSpeed*/, double endSpeed, double acceleration) const {
  std::unique_ptr<AMotionPhase> phase = NewPhase();
  // Kinds 1 and 2 always have a class in the table.
  assert(phase != nullptr && "the class table creates both phase kinds");
  const bool up = (distance >= 0) == m_directionUp;
  phase->SetDirectionUp(up);
  const CQNTechvalue length(GetDistanceUnit(), std::fabs(distance));
  phase->SetDistance(&length);
  // The phase's acceleration is expressed in its own direction.
  const double ownAcceleration = up != m_directionUp ? -acceleration : acceleration;
  const CQNTechvalue accelerationValue(GetAccelerationUnit(), ownAcceleration);
  phase->SetAcceleration(&accelerationValue);
  const CQNTechvalue speed(GetSpeedUnit(), std::fabs(endSpeed));
  phase->SetEndSpeed(&speed);
  // Distance and time are marked as given; acceleration and speed count as derived values.
  phase->SetAccelerationChecked(false);
  phase->SetSpeedChecked(false);
  phase->SetDistanceChecked(true);
  phase->SetTimeChecked(true);
  if (m_load) phase->SetLoad(&*m_load);
  if (m_additionalLoad) phase->SetAdditionalLoad(&*m_additionalLoad);
  phase->SetPhaseType(GetPhaseType(ownAcceleration));
  phase->SetMotionLaw(kLawCAMImport);
  phase->SetName(m_name);
  const CQNTechvalue duration("16", time);
  phase->SetTime(&duration);
  profile.InsertPhase(std::move(phase), -1);
}

void ACAMProfileBuilder::StartProgress(int count, int preset, bool full) {
  if (!m_progress) m_progress = CreateProgressWindow();
  m_progress->SetRange(count);
  m_progress->SetCanCancel(false);
  m_progress->SetMainText(GetAppText("build motion profile text"));
  m_progress->SetTitleText(GetAppText("build motion profile title"));
  // The window shows only for builds with many segments: the full table or a preset below 8. The
  // loop in BuildProfile steps the bar under the same limits.
  if (IsInternetServerInCDMode() && (full || preset < 8)) {
    m_progress->Show();
  } else {
    m_progress->Complete();
  }
}

// Only a null table or profile sets errorText; an empty table returns false and leaves it alone.
bool ACAMProfileBuilder::BuildProfile(CMotionProfile* profile, CLunexString& errorText,
                                      const CQNTechvalue& cycleTime, const CQNTechvalue& cycleDistance,
                                      bool full) {
  if (m_table == nullptr || profile == nullptr) {
    errorText = GetAppText("ERROR_INVALID_PARAMETER");
    return false;
  }
  const std::vector<double>& values = m_table->slavePositions;
  const int count = static_cast<int>(values.size());
  int preset = GetCAMPointsPreset();
  // The preset becomes a stride and a divisor, so it must lie between 1 and count. With 1024
  // positions a preset of 2000 falls back to 16; with 10 positions it falls back to 10.
  if (count > 0 && (preset < 1 || preset > count)) {
    QNLogTrace::GetInstance().GetStream()
        << "ACAMProfileBuilder::BuildProfile(): CAM points " << preset << " lie outside 1 to " << count
        << ", taking " << std::min(kDefaultCAMPoints, count) << "\n";
    preset = std::min(kDefaultCAMPoints, count);
  }
  StartProgress(count, preset, full);
  // Must return before the division by stride below, since the preset was not checked for an empty
  // table.
  if (count == 0) {
    m_progress->Complete();
    return false;
  }

  const char* speedUnit = GetSpeedUnit();
  double vS = 0;
  double previousPosition = 0;
  bool startSpeedKnown = m_table->hasStartSpeed;
  if (m_table->hasStartSpeed) {
    vS = m_table->startSpeed;
    profile->SetStartSpeed(CQNTechvalue(speedUnit, vS));
  }
  const int stride = full ? 1 : preset;
  // The integer quotient is the number of segments: 1024 positions at stride 16 give 64, each
  // lasting 1/64 of the cycle time.
  const double dt = CamResult(CPQCalc(cycleTime.GetValue("16")) / static_cast<double>(count / stride));
  int k = 0;
  for (int index = 0; index < count; index += stride) {
    const double position = GetPosition(cycleDistance, values[index]).GetValue(GetDistanceUnit());
    const double ds = CamResult(CPQCalc(position) - previousPosition);
    const double vMean = CamResult(CPQCalc(ds) / dt);
    // The mean speed of the segment is taken as its end speed, and the acceleration leads there
    // from vS.
    double vEnd = vMean;
    double acceleration = dt > 0 ? CamResult((CPQCalc(vMean) - vS) / dt) : 0;
    // For vS 2, mean speed -2 and dt 1 the acceleration is -4. Braking takes 0.5 and covers 0.5;
    // the second phase takes the other 0.5, covers -0.5 and ends at -2.
    if ((vS > 0 && vMean < 0) || (vS < 0 && vMean > 0)) {
      // The speed passes zero inside the segment: brake to standstill, then speed up the other way.
      const double a = acceleration;
      const double t1 =
          std::fabs(a) < kCamStillAcceleration ? 0 : CamResult(CPQCalc(std::fabs(vS)) / std::fabs(a));
      const double s1 = AlignSign(CamBrakingDistance(vS, a), vS);
      AddPhase(*profile, s1, t1, vS, 0, a);
      // Counts the extra phase; the increment at the end of the loop counts the second one.
      ++k;
      const double t2 = dt - t1;
      double s2 = CamResult(CPQCalc(std::fabs(a)) * t2 * t2 / 2.0);
      if (a < 0) s2 = -s2;
      s2 = AlignSign(s2, vMean);
      // Works out to the mean speed again, because the braking time has already used up the part
      // of the acceleration that cancels vS.
      double vAfter = CamResult(CPQCalc(std::fabs(a)) * t2);
      if (a < 0) vAfter = -vAfter;
      vAfter = AlignSign(vAfter, s2);
      vEnd = vAfter;
      AddPhase(*profile, s2, t2, 0, vAfter, a);
    } else if (ds != 0) {
      if (!startSpeedKnown) {
        // Without a start speed the first moving segment runs at its mean speed throughout.
        profile->SetStartSpeed(CQNTechvalue(speedUnit, vEnd));
        acceleration = 0;
        startSpeedKnown = true;
      }
      AddPhase(*profile, ds, dt, vS, vEnd, acceleration);
    } else if (k == 0) {
      // k is 0 only in the first pass. A table that begins at position 0 without a start speed
      // therefore adds no phase for its first sample.
      if (m_table->hasStartSpeed) {
        vEnd = vS;
        AddPhase(*profile, 0, dt, vS, vS, 0);
      }
    } else if (vS == 0) {
      // A dwell before any movement fixes the start speed at 0, so the first moving segment later
      // ramps up from standstill instead of running at constant speed.
      if (!startSpeedKnown) {
        profile->SetStartSpeed(CQNTechvalue(speedUnit, vEnd));
        startSpeedKnown = true;
      }
      AddPhase(*profile, 0, dt, 0, vEnd, 0);
    } else if (startSpeedKnown) {
      // Standstill at the segment's end: brake over the segment. After a negative speed the
      // acceleration is positive and the distance comes out negative, the mirrored case.
      const double braking = CamBrakingDistance(vS, acceleration);
      // The distance equals half of vS times dt: vS 4 and dt 0.5 give acceleration -8 and distance
      // 1, while vS -4 gives -1.
      AddPhase(*profile, acceleration < 0 ? braking : -braking, dt, vS, vEnd, acceleration);
    }
    ++k;
    vS = vEnd;
    previousPosition = position;
    // The progress range counts table positions, so a coarse build multiplies by the preset: 5
    // segments at preset 4 advance the bar by 20.
    if (k % 5 == 0) {
      if (full) m_progress->StepIt(5);
      if (!full && preset < 8) m_progress->StepIt(5 * preset);
    }
  }
  m_progress->Complete();
  // Phases the profile held before the call count as well.
  return profile->GetPhaseCount() > 0;
}

// The kind number selects the phase class in the class table: 1 here, 2 for the rotative builder.
std::unique_ptr<AMotionPhase> CCAMLinearProfileBuilder::NewPhase() const {
  return std::unique_ptr<AMotionPhase>(CreateMotionPhaseOfKind(1));
}

std::unique_ptr<AMotionPhase> CCAMRotativeProfileBuilder::NewPhase() const {
  return std::unique_ptr<AMotionPhase>(CreateMotionPhaseOfKind(2));
}
