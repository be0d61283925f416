// ARollFeedBaseData.h - the inputs every roll-feed variant shares, their check, and the stroke
// formulas of an intermittent feed.
//
// One press cycle is 360 (unit "71"); the rolls move the material by the feed length within the
// feed time or the feed angle, then it rests. The formulas read in fixed units (distance "3",
// time "16", speed "20", acceleration "81", angle "71", stroke rate "99") and never fail: a zero
// divisor gives an invalid result of value 0.
#pragma once

#include "motion/special/ABaseSpecialProfileData.h"

class CLunexStringList;

class ARollFeedBaseData : public ABaseSpecialProfileData {
public:
  ARollFeedBaseData();

  // The first failing check sets the message to its translated key: positive maximal and
  // minimal length, minimal below maximal, transient time not negative, then a positive feed
  // angle when the angle is selected, else a positive feed time above the transient time.
  [[nodiscard]] bool Validate(CLunexString& message) override;
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override;
  void SetDefaults() override;
  // True and no rows; the motion-profile variant lists its phases.
  [[nodiscard]] virtual bool GetReportRows(std::vector<CLunexStringList>& rows);
  // The page node of the variant.
  virtual CLunexString GetDialogNode() = 0;

  bool IsFeedAngleSelected() const;
  void WriteInputVisibility(const CLunexString& root);
  static void WriteHiddenFlag(const CLunexString& key, bool visible);
  void FillSelectionList(const CLunexString& root);

  static CQNTechvalue CalculateAccelerationTime(const CQNTechvalue& acceleration, const CQNTechvalue& speed,
                                                const CLunexString& law);
  static CQNTechvalue CalculateAccelerationDistance(const CQNTechvalue& time, const CQNTechvalue& speed,
                                                    const CQNTechvalue& acceleration,
                                                    const CLunexString& law);
  static CQNTechvalue CalculateTriangleTime(const CQNTechvalue& distance, const CQNTechvalue& acceleration,
                                            const CLunexString& law);
  static CQNTechvalue CalculateTrapezeTime(const CQNTechvalue& accelerationTime, const CQNTechvalue& distance,
                                           const CQNTechvalue& speed, const CLunexString& law);
  // Strokes per minute: x is the feed angle when byAngle, else a third time of the cycle.
  static CQNTechvalue CalculateStrokeRate(const CQNTechvalue& x, const CQNTechvalue& t1,
                                          const CQNTechvalue& t2, bool byAngle);
  // The rest of the cycle at the stroke rate after t1 and t2.
  static CQNTechvalue CalculateWaitTime(const CQNTechvalue& strokeRate, const CQNTechvalue& t1,
                                        const CQNTechvalue& t2);
  // Appends a WAIT phase of the wait time under the law; nothing for a wait time of 0 or below.
  static void AddWaitPhase(PhaseList& phases, const CQNTechvalue& waitTime, const CLunexString& law);

private:
  void SetInitialValues();
};
