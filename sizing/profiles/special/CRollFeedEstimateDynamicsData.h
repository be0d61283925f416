// CRollFeedEstimateDynamicsData.h - the roll feed's dynamics estimate: from a wanted stroke rate
// and the share of the cycle left for the feed, the peak speed and acceleration a triangle
// stroke over the largest feed length needs, once for each motion law.
//
// The estimate counts the feed time (or the feed angle's share of the cycle) as the window for
// the stroke and its settling. The user picks a line and takes it over into the stroke block.
#pragma once

#include "motion/special/ARollFeedBaseData.h"

class CRollFeedEstimateDynamicsData : public ARollFeedBaseData {
public:
  // The estimate's lines in page order.
  static constexpr int kLineCount = 7;

  CRollFeedEstimateDynamicsData();
  CRollFeedEstimateDynamicsData(const CRollFeedEstimateDynamicsData& other);

  // False with the translated message: smallest length negative, stroke rate not above 0,
  // transient time negative, then the feed angle or feed time not above 0 (missing ones fail).
  [[nodiscard]] bool Validate(CLunexString& message) override;
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override;
  void SetDefaults() override;
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& /*profile*/, CLunexString& /*message*/) override {
    return false;
  }
  CLunexString GetDialogNode() override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.ESTIMATE_DYNAMICS";
  }

  // Fills the seven lines; false with the page's estimate message set, the lines unchanged.
  [[nodiscard]] bool Estimate(const CLunexString& session);
  // The inputs and the selected line's law, speed and acceleration; with no line selected the
  // law is empty and speed and acceleration keep what the caller gave. False with the message
  // set when the inputs are refused.
  [[nodiscard]] bool GetSelectedEstimate(CQNTechvalue& feedTime, CQNTechvalue& feedAngle,
                                         CQNTechvalue& maxLength, CQNTechvalue& transientTime,
                                         CQNTechvalue& speed, CQNTechvalue& acceleration, CLunexString& law,
                                         bool& feedTimeSelected, const CLunexString& session);
  // The line the page selected; −1 when none.
  int GetSelectedLine(const CLunexString& session);
  void SetEstimateError(const CLunexString& session, const CLunexString& text);

private:
  void SetOwnDefaults();
};
