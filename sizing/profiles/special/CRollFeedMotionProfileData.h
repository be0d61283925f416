// CRollFeedMotionProfileData.h - one feed stroke of a roll feed and the profile it makes.
//
// In every machine cycle the rolls move the material by the largest feed length, settle for the
// transient time and stand still for the rest of the cycle. The block holds the stroke's velocity,
// acceleration and law besides the common roll-feed inputs, and on each build stores the stroke
// rate that the cycle gives.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/special/ARollFeedBaseData.h"

class CLunexStringList;

class CRollFeedMotionProfileData : public ARollFeedBaseData {
public:
  CRollFeedMotionProfileData();
  CRollFeedMotionProfileData(const CRollFeedMotionProfileData& other);

  // The common checks, then "ERROR_ROLL_FEED_POSITIVE_VELOCITY" and
  // "ERROR_ROLL_FEED_POSITIVE_ACCELERATION" for a value missing or not above 0.
  [[nodiscard]] bool Validate(CLunexString& message) override;
  // The values of node.DATA; a single feed length of an older project becomes the largest one,
  // with a smallest of 0 in its unit. Answers the values' load result.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override;
  void SetDefaults() override;
  // Appends the stroke (ACCELERATE, CONSTANT, BRAKE, or ACCELERATE, BRAKE when the ramps take the
  // whole length), a WAIT of the transient time and a WAIT for the rest of the cycle, each WAIT
  // only when it lasts. False with the message of a refused input, or with an empty message when
  // the stroke cannot be generated; the profile is then unchanged.
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& profile, CLunexString& message) override;
  // Three rows of label, value, label, value.
  [[nodiscard]] bool GetReportRows(std::vector<CLunexStringList>& rows) override;
  CLunexString GetDialogNode() override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.BEWEGUNGSPROFIL";
  }

  struct Parameters {
    bool angleSelected = true;
    CLunexString law;
    CQNTechvalue maxLength, minLength, feedTime, feedAngle, transientTime, velocity, acceleration;
  };
  [[nodiscard]] bool GetParameters(Parameters& parameters) const;
  CQNTechvalue GetTransientTime() const;
  CQNTechvalue GetVelocity() const;
  CLunexString GetMotionLaw() const;
  void FillMotionLawItems(const CLunexString& root, const CLunexStringList& laws);
  // Takes one line of the dynamics estimate: the feed length becomes the smallest length, and the
  // largest doubles it when it is not already longer.
  void ApplyEstimate(const CQNTechvalue& feedTime, const CLunexString& law, bool feedTimeSelected,
                     const CQNTechvalue& feedAngle, const CQNTechvalue& feedLength,
                     const CQNTechvalue& transientTime, const CQNTechvalue& velocity,
                     const CQNTechvalue& acceleration);

private:
  void SetOwnDefaults();
};
