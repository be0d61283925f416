// ACAMProfileBuilder.h - turns a CAM table into motion phases of the law LAW_CAM_IMPORT.
//
// Each visited segment of the table (all of them for the full profile, every p-th for the
// reduced one, p the preset "PROJECT.SETTINGS.CAM_POINTS") becomes one phase of constant
// acceleration from the speed the segment starts with to its mean speed; a segment in which the
// speed changes its sign becomes a braking phase to standstill and an accelerating one the other
// way. The first segment runs from 0 to the first table value.
//
// A preset outside 1 .. n (n the table's values) is taken as min(16, n), with a log line: 0
// would divide by zero and above n no segment would remain.
#pragma once

#include <memory>
#include <optional>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class CAMTableData;
class CMotionProfile;
class AMotionPhase;
class IProgressWindow;

// The value with the sign of the reference; a zero reference leaves it.
double AlignSign(double value, double reference);
// The session's "PROJECT.SETTINGS.CAM_POINTS" as an integer, 16 when absent.
int GetCAMPointsPreset();

class ACAMProfileBuilder {
public:
  // The table is not owned; load and additional load, when given, go to every phase.
  ACAMProfileBuilder(const CAMTableData* table, const CLunexString& name, const CQNTechvalue* load,
                     const CQNTechvalue* additionalLoad, bool directionUp);
  ACAMProfileBuilder(const ACAMProfileBuilder&) = delete;
  ACAMProfileBuilder& operator=(const ACAMProfileBuilder&) = delete;
  virtual ~ACAMProfileBuilder();

  virtual const char* GetDistanceUnit() const = 0;
  virtual const char* GetSpeedUnit() const = 0;
  virtual const char* GetAccelerationUnit() const = 0;
  virtual bool IsLinear() const = 0;

  // Appends the phases of the table over the cycle to the profile; true when the profile then
  // holds a phase. No table or no profile: errorText the translation of
  // "ERROR_INVALID_PARAMETER", false. An empty table adds nothing.
  [[nodiscard]] bool BuildProfile(CMotionProfile* profile, CLunexString& errorText,
                                  const CQNTechvalue& cycleTime, const CQNTechvalue& cycleDistance,
                                  bool full);
  // One phase of the distance (its sign gives the direction against the builder's), the time in
  // unit "16", the end speed and the acceleration in the builder's units; appended.
  void AddPhase(CMotionProfile& profile, double distance, double time, double startSpeed, double endSpeed,
                double acceleration) const;
  // "CONSTANT" within 10^-7 of 0, else "BRAKE" below 0, else "ACCELERATE".
  static CLunexString GetPhaseType(double acceleration);
  // cycleDistance × tableValue / 100 in the distance unit.
  CQNTechvalue GetPosition(const CQNTechvalue& cycleDistance, double tableValue) const;

protected:
  // A new phase of the builder's kind, from the motion class table.
  virtual std::unique_ptr<AMotionPhase> NewPhase() const = 0;

private:
  void StartProgress(int count, int preset, bool full);

  const CAMTableData* m_table;
  std::optional<CQNTechvalue> m_load;
  std::optional<CQNTechvalue> m_additionalLoad;
  CLunexString m_name;
  bool m_directionUp;
  std::unique_ptr<IProgressWindow> m_progress;
};

// Linear axes: distances in "3", speeds in "20", accelerations in "81"; load the feed force,
// additional load the additional mass.
class CCAMLinearProfileBuilder : public ACAMProfileBuilder {
public:
  using ACAMProfileBuilder::ACAMProfileBuilder;
  const char* GetDistanceUnit() const override { return "3"; }
  const char* GetSpeedUnit() const override { return "20"; }
  const char* GetAccelerationUnit() const override { return "81"; }
  bool IsLinear() const override { return true; }

protected:
  std::unique_ptr<AMotionPhase> NewPhase() const override;
};

// Rotary axes: angles in "70", speeds in "63", accelerations in "85"; load the torque, additional
// load the additional inertia.
class CCAMRotativeProfileBuilder : public ACAMProfileBuilder {
public:
  using ACAMProfileBuilder::ACAMProfileBuilder;
  const char* GetDistanceUnit() const override { return "70"; }
  const char* GetSpeedUnit() const override { return "63"; }
  const char* GetAccelerationUnit() const override { return "85"; }
  bool IsLinear() const override { return false; }

protected:
  std::unique_ptr<AMotionPhase> NewPhase() const override;
};
