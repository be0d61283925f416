// CWinderProfileData.h - the winder's motion: acceleration time, path velocity and brake time.
//
// A winder has no phases. Its roll is accelerated to the web's path velocity, runs, and is braked
// again; the three numbers are all the motor search needs. Each is a technical value kept in the
// unit the user gave it; the getters convert on the way out. Zero is a valid input for all three
// (a winder may start with the roll already at speed), only a negative number is refused.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/special/ABaseSpecialProfileData.h"

class CWinderProfileData : public ABaseSpecialProfileData {
public:
  // The three values 0 in the current default unit of time, speed and time.
  CWinderProfileData();

  // False with the translated message of the first value that is negative or missing, in the
  // order acceleration time, brake time, velocity.
  [[nodiscard]] bool Validate(CLunexString& message) override;
  // The three values from and to root.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER (number, unit,
  // unit list). A value the page did not post keeps its number.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override;
  // The three values made anew: 0 in the default unit of their dimension now in force.
  void SetDefaults() override;
  // A winder has no phases: false, nothing generated, the message untouched.
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& profile, CLunexString& message) override;

  // The value in the unit ("" its own unit); 0 when the block does not hold it.
  double GetAccelerationTime(const CLunexString& unit) const;
  double GetVelocity(const CLunexString& unit) const;
  double GetBrakeTime(const CLunexString& unit) const;
  // Takes the other block's values; nothing for null.
  void CopyFrom(const CWinderProfileData* other);
};
