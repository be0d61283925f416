// AMotionPhase.h - one phase of a motion profile: its named values, the version rule and the
// contract through which profile, evaluation, curves and editors use it.
//
// Every value lives in the phase's data block under a fixed name (ID_PHASE_TYPE, ID_MOTION_LAW,
// ID_NAME, ID_TIME in unit "16", ID_DIRECTION_UP, ID_VERSION and those of the concrete phase);
// a phase owns nothing else, so copying the block copies the phase.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "mechanics/framework/CBaseData.h"

class CLunexStringList;
class CPhaseTechnicalValues;
struct PhaseKinematics;

inline constexpr const char* kPhaseVersion = "MP_04T05";

// The data block of phases and assistants: CBaseData with its value creation open to them.
class CMotionPhaseData : public CBaseData {
public:
  CMotionPhaseData() = default;
  CMotionPhaseData(const CMotionPhaseData& other) = default;
  [[nodiscard]] CBaseData* Clone() const override { return new CMotionPhaseData(*this); }

  using CBaseData::AddPlainValue;
  using CBaseData::AddTechvalue;
  // The held value as text ("" when not held) and as a flag (false when not held).
  CLunexString GetText(const CLunexString& name) const;
  bool GetFlag(const CLunexString& name) const;
  // The names held, in the block's order.
  std::vector<CLunexString> GetNames() const;
};

// A version other than "MP_04T05" becomes that version with the law reset to LAW_LINEAR, with a
// log line naming the caller.
void ApplyPhaseVersionRule(CMotionPhaseData& data, const char* caller);

// Given-flag readers of any block: false when the flag is not held.
bool IsAccelerationChecked(const CMotionPhaseData& data);
bool IsDistanceChecked(const CMotionPhaseData& data);
bool IsTimeChecked(const CMotionPhaseData& data);
bool IsSpeedChecked(const CMotionPhaseData& data);

class AMotionPhase {
public:
  AMotionPhase();
  AMotionPhase(const AMotionPhase& other);
  AMotionPhase& operator=(const AMotionPhase&) = delete;
  virtual ~AMotionPhase() = default;

  void Assign(const AMotionPhase& other) { m_data.Assign(other.m_data); }

  // A new phase of the same kind with all values copied; the caller owns it.
  [[nodiscard]] virtual AMotionPhase* Clone() const = 0;
  virtual CQNTechvalue GetEndSpeed() const = 0;
  // The law's acceleration magnitude at the slow end (start of ACCELERATE, end of BRAKE) or the
  // fast end; the stored acceleration for the closed-form laws and other phase types.
  virtual CQNTechvalue GetLawAcceleration(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                          const CQNTechvalue* startSpeed, bool slowEnd) const = 0;
  virtual CQNTechvalue GetAcceleration() const = 0;
  // The stored acceleration for the closed-form laws, else the law's effective acceleration; a
  // null start speed counts as 0.
  virtual CQNTechvalue GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const = 0;
  virtual CQNTechvalue GetAverageSpeed(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                       const CQNTechvalue* startSpeed) const = 0;
  virtual CQNTechvalue GetSpeedForTMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                       const CQNTechvalue* startSpeed) const = 0;
  virtual CQNTechvalue GetSpeedForPMax(const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                       const CQNTechvalue* startSpeed) const = 0;
  virtual CQNTechvalue GetAccelerationForPMax(const CQNTechvalue* startTime,
                                              const CQNTechvalue* startPosition,
                                              const CQNTechvalue* startSpeed) const = 0;
  virtual CQNTechvalue GetAccelerationForTMax(const CQNTechvalue* startTime,
                                              const CQNTechvalue* startPosition,
                                              const CQNTechvalue* startSpeed) const = 0;
  // Completes the values through the solver; false when it rejected the signs.
  [[nodiscard]] virtual bool Calculate(const CQNTechvalue* startSpeed) = 0;
  // 1 for a linear, 2 for a rotative phase.
  virtual int GetKind() const = 0;
  virtual void WriteToDialog(const CLunexString& dialogVariablesPath) const = 0;
  // The values from the node; a version other than "MP_04T05" becomes that version with the
  // law reset to LAW_LINEAR (logged). Answers the block's load result.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  virtual void Trace(CLunexStringList& report) const = 0;
  virtual bool IsDirectionUp() const = 0;
  virtual void GetKinematics(PhaseKinematics& kinematics) const = 0;

  // The motor search's record of the phase starting at time t0 and position s0 with speed vS: its
  // info and the values in the record's units.
  static void FillTechnicalValues(const AMotionPhase& phase, CPhaseTechnicalValues& record,
                                  const CQNTechvalue& t0, const CQNTechvalue& s0, const CQNTechvalue& vS);

  CLunexString GetPhaseType() const { return m_data.GetText("ID_PHASE_TYPE"); }
  CLunexString GetMotionLaw() const { return m_data.GetText("ID_MOTION_LAW"); }
  CLunexString GetName() const { return m_data.GetText("ID_NAME"); }
  // The stored ID_TIME, null when none is held.
  const CQNTechvalue* GetTime() const { return m_data.GetTechvalue("ID_TIME"); }
  void SetPhaseType(const CLunexString& type) { m_data.AddPlainValue("ID_PHASE_TYPE", CVariant(type)); }
  void SetMotionLaw(const CLunexString& law) { m_data.AddPlainValue("ID_MOTION_LAW", CVariant(law)); }
  void SetName(const CLunexString& name) { m_data.AddPlainValue("ID_NAME", CVariant(name)); }
  void SetDirectionUp(bool up) { m_data.AddPlainValue("ID_DIRECTION_UP", CVariant(up)); }
  // ID_TIME becomes the value in its own unit; a null value changes nothing.
  void SetTime(const CQNTechvalue* time);

  // The values of the phase's kind (GetKind: distance or angle, acceleration, feed force or
  // torque, additional mass or inertia), so that code creating phases through the class table
  // fills them without naming the concrete class. Each stores the number in the value's own unit
  // with that unit; a null value changes nothing.
  void SetDistance(const CQNTechvalue* value);
  void SetAcceleration(const CQNTechvalue* value);
  void SetEndSpeed(const CQNTechvalue* value);
  void SetJerk(const CQNTechvalue* value);
  void SetLoad(const CQNTechvalue* value);
  void SetAdditionalLoad(const CQNTechvalue* value);
  void SetTimeChecked(bool given);
  void SetDistanceChecked(bool given);
  void SetSpeedChecked(bool given);
  void SetAccelerationChecked(bool given);

  static bool IsAccelerateType(const CLunexString& type) { return type == "ACCELERATE"; }
  static bool IsBrakeType(const CLunexString& type) { return type == "BRAKE"; }
  static bool IsStarterType(const CLunexString& type) { return type == "STARTER"; }
  static bool IsConstantType(const CLunexString& type) { return type == "CONSTANT"; }
  static bool IsWaitType(const CLunexString& type) { return type == "WAIT"; }
  static bool IsOtherMotionType(const CLunexString& type) { return type == "OTHER_MOTION"; }
  bool IsAccelerate() const { return IsAccelerateType(GetPhaseType()); }
  bool IsBrake() const { return IsBrakeType(GetPhaseType()); }
  bool IsStarter() const { return IsStarterType(GetPhaseType()); }
  bool IsConstant() const { return IsConstantType(GetPhaseType()); }
  bool IsWait() const { return IsWaitType(GetPhaseType()); }
  bool IsOtherMotion() const { return IsOtherMotionType(GetPhaseType()); }
  bool IsLinearLaw() const;
  bool IsCAMImportLaw() const;
  // A shaped law on an ACCELERATE or BRAKE phase.
  bool HasHigherOrderLaw() const;

  const CMotionPhaseData& GetData() const { return m_data; }
  CMotionPhaseData& GetData() { return m_data; }

protected:
  // Stores the value's number in its own unit under the name; nothing for a null value or a
  // name the block does not define.
  void SetKindValue(const char* name, const CQNTechvalue* value);

  CMotionPhaseData m_data;
};
