// AMotionProfileAssistent.h - the bases of the profile assistants, which turn a few values the
// user enters on the motion-profile page into a group of phases.
//
// An assistant keeps its values in a data block like a phase (ID_NAME, ID_DIRECTION_UP, ID_TIME,
// ID_MOTION_LAW, ID_VERSION, then those of the linear or rotative base) and owns nothing else. A
// new assistant expects distance (angle), time and speed and computes the acceleration.
#pragma once

#include <memory>
#include <vector>

#include "motion/phase/AMotionPhase.h"

class AMotionProfileAssistent {
public:
  AMotionProfileAssistent();
  AMotionProfileAssistent(const AMotionProfileAssistent& other) = default;
  AMotionProfileAssistent& operator=(const AMotionProfileAssistent&) = delete;
  virtual ~AMotionProfileAssistent() = default;

  // The id of CMotionProfile::CreateAssistent, e.g. "LINEAR_TRAPEZE".
  virtual CLunexString GetId() const = 0;
  [[nodiscard]] virtual AMotionProfileAssistent* Clone() const = 0;
  // As AMotionPhase::Load: the version rule resets an other version's law to LAW_LINEAR.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  virtual void ReadFromDialog(const CLunexString& dialogVariablesPath) = 0;
  virtual void WriteToDialog(const CLunexString& dialogVariablesPath) const = 0;
  // Takes in what the assistant needs besides the values read from its tab, before they are
  // checked (the CAM import reads its table from the chosen file); false, with the page's error
  // message, when that fails. The base needs nothing: true.
  [[nodiscard]] virtual bool Import();
  // Data held besides the named values, reported on the page; the base holds none: true.
  [[nodiscard]] virtual bool CheckData(const CLunexString& page) const;
  // Validates, then appends the group's new phases. startSpeed is the end speed before the group
  // in GetSpeedUnit; the assistant may update it. False, nothing appended, when invalid.
  [[nodiscard]] virtual bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                          double startTime, double& startSpeed, bool showMessages) = 0;
  // The group at full resolution for the motor search; the base appends nothing.
  virtual void CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const;
  virtual const char* GetSpeedUnit() const = 0;
  virtual void GetKinematics(PhaseKinematics& kinematics) const = 0;
  [[nodiscard]] virtual bool Validate(double startSpeed, bool showMessages) = 0;

  CLunexString GetName() const { return m_data.GetText("ID_NAME"); }
  CLunexString GetMotionLaw() const { return m_data.GetText("ID_MOTION_LAW"); }
  const CQNTechvalue* GetTime() const { return m_data.GetTechvalue("ID_TIME"); }
  void SetName(const CLunexString& name) { m_data.AddPlainValue("ID_NAME", CVariant(name)); }
  void SetMotionLaw(const CLunexString& law) { m_data.AddPlainValue("ID_MOTION_LAW", CVariant(law)); }
  void SetDirectionUp(bool up) { m_data.AddPlainValue("ID_DIRECTION_UP", CVariant(up)); }

  const CMotionPhaseData& GetData() const { return m_data; }
  CMotionPhaseData& GetData() { return m_data; }

protected:
  CMotionPhaseData m_data;
};

// The value names and units of one assistant kind.
struct AssistentKindNames {
  const char* distance;
  const char* acceleration;
  const char* distanceChecked;
  const char* accelerationChecked;
  const char* distanceUnit;
  const char* speedUnit;
  const char* accelerationUnit;
};

// What the linear and rotative bases share: their values, flags and kinematics.
class AKindMotionProfileAssistent : public AMotionProfileAssistent {
public:
  const char* GetSpeedUnit() const override { return m_names.speedUnit; }
  void GetKinematics(PhaseKinematics& kinematics) const override;
  // The number of given values among distance, time, acceleration and speed.
  int CountGivenValues() const;
  const CQNTechvalue* GetVelocity() const { return m_data.GetTechvalue("ID_VELOCITY"); }
  void SetSpeedChecked(bool given) { m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(given)); }
  void SetTimeChecked(bool given) { m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(given)); }

protected:
  // Creates the kind's values after the base values: distance, force, additional load,
  // acceleration and velocity, then the flags (only the acceleration not given).
  AKindMotionProfileAssistent(const AssistentKindNames& names, const char* force, const char* forceUnit,
                              const char* additional, const char* additionalUnit);
  AKindMotionProfileAssistent(const AKindMotionProfileAssistent& other) = default;

  const AssistentKindNames& m_names;
};

class ALinearMotionProfileAssistent : public AKindMotionProfileAssistent {
public:
  void SetAccelerationChecked(bool given) {
    m_data.AddPlainValue("ID_ACCELERATION_CHECKED", CVariant(given));
  }
  void SetDistanceChecked(bool given) { m_data.AddPlainValue("ID_DISTANCE_CHECKED", CVariant(given)); }

protected:
  ALinearMotionProfileAssistent();
  ALinearMotionProfileAssistent(const ALinearMotionProfileAssistent& other) = default;
};

class ARotativeMotionProfileAssistent : public AKindMotionProfileAssistent {
public:
  void SetAngularAccelerationChecked(bool given) {
    m_data.AddPlainValue("ID_ANGULAR_ACCELERATION_CHECKED", CVariant(given));
  }
  void SetAngleChecked(bool given) { m_data.AddPlainValue("ID_ANGLE_CHECKED", CVariant(given)); }
  const CQNTechvalue* GetAngle() const { return m_data.GetTechvalue("ID_ANGLE"); }
  const CQNTechvalue* GetAngularAcceleration() const {
    return m_data.GetTechvalue("ID_ANGULAR_ACCELERATION");
  }

protected:
  ARotativeMotionProfileAssistent();
  ARotativeMotionProfileAssistent(const ARotativeMotionProfileAssistent& other) = default;
};

// Stores the value in its own unit with that unit under the name; nothing for an empty name or
// a null value.
void SetNamedTechvalue(CMotionPhaseData& data, const CLunexString& name, const CQNTechvalue* value);
