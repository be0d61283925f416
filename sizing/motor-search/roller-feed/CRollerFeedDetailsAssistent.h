// CRollerFeedDetailsAssistent.h - the details page of a drive found for an intermittent roll feed
// with a roller feed.
//
// The rotary servo page with the roll feed's values: the feed moves one motion profile per load
// case of its feed table, so the calculated values are the largest of all cases (the search
// data's and the drive's cache's), while the diagram draws the points of the one case that
// stands for the feed (record 1 of two or four cases, else record 0). The page shows its feed
// table block. In the direct selection the rotary servo page's lines and points stand.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

class CRollerFeedTechnicalSearchData;
class CRollerFeedTechnicalSearchDataCache;

class CRollerFeedDetailsAssistent : public CServoRotativeDetailsAssistent {
public:
  // The base's handling; "INIT" also shows the feed table (HIDE_VORSCHUBTABELLE "false").
  bool HandleEvent(bool& refresh, const CLunexString& session, const CLunexString& event) override;
  // The utilisations, then five rows of four cells: mass and acceleration, inertia and average
  // speed, the inertia ratio and with a cache "Meff", the linear and with a cache the largest
  // torque, the motor speed. False without a drive or roller-feed search data.
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  // The largest acceleration, brake, weight and friction torques of a motion profile; "No
  // Detailed Values" without a cache or a motion profile. False without a drive or roller-feed
  // search data.
  [[nodiscard]] bool WriteDetailedValues(DetailsRows& rows) override;
  // The torque a holding brake must hold: the cache's largest weight torque, else 0 Nm.
  CQNTechvalue CreateEmptyTechValue() const override;
  // A CRollerFeedExcelXMLExporter; null when drive, filter or search data is missing.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // The title, the utilisations and the largest values of all cases; with a cache its effective
  // and largest torque and, with details, the largest torque parts.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;
  // Per phase of the feed's case its begin and end point (a higher-order law's point of greatest
  // torque last); false without drive, roller-feed search data or cache.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (largest average speed, largest effective torque); false in the direct selection, without
  // roller-feed search data, drive or cache.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

protected:
  CRollerFeedTechnicalSearchData* GetRollerFeedData() const;
  CRollerFeedTechnicalSearchDataCache* GetRollerFeedCache() const;
  // The cache's largest inertia factor; without a cache the largest inertia over the motor's "J";
  // 0 without either.
  CQNTechvalue GetInertiaRatio() const;
};
