// CRotaryDriveDetailsAssistent.h - the details page of a drive found for a rotary table, sized
// from a motion profile or from the quick profile of relative power-on times.
//
// The rotary servo page with the table's values: its load inertia and the ratio to the motor's
// (and the holding brake's) inertia, the largest speed and acceleration, the average speed and
// the drive's effective and largest torque; the quick profile adds its phase moments to the
// detailed lines and draws its load points. Values come from the rotative search data and the
// drive's cache in them; the two cases are told apart by the search data's motion-profile flag.
// In the direct selection the rotary servo page's lines and points stand.
#pragma once

#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

class APOTData;
class CRotativeTechnicalSearchData;
class CRotativeTechnicalSearchDataCache;

class CRotaryDriveDetailsAssistent : public CServoRotativeDetailsAssistent {
public:
  // Four cells a row after the utilisations: "JLoad" and "Maximum speed nmax", the ratio and
  // "amax", "navg" and with a cache "maximum torque", with a cache "Meff". False without a drive
  // or rotative search data.
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  // Without a cache "No Detailed Values"; from a motion profile the largest acceleration and
  // process-force torques; from a quick profile its acceleration, brake, speed-gear, work and
  // standstill moments. False without a drive or rotative search data.
  [[nodiscard]] bool WriteDetailedValues(DetailsRows& rows) override;
  // A table holds no weight: 0 Nm.
  CQNTechvalue CreateEmptyTechValue() const override;
  // A CRotaryDriveExcelXMLExporter; null when drive, filter or search data is missing.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // The title, the utilisations and the table's values, with details the largest torques (motion
  // profile) or the quick profile's moments; nothing without a drive, rotative search data or a
  // cache. The rotary servo page's lines in the direct selection.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;
  // Motion profile: per phase its begin and end point (a higher-order law's point of greatest
  // torque and its law points). Quick profile: the quick profile's load points, acceleration and
  // brake at the cache's torques, every torque by its magnitude. Powers in kW when asked.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (NAvg, MEff); false in the direct selection, without rotative search data, drive or cache.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

protected:
  CRotativeTechnicalSearchData* GetRotativeData() const;
  CRotativeTechnicalSearchDataCache* GetRotativeCache() const;
  // JMax over the motor's "J" plus the holding brake's inertia ("1").
  CQNTechvalue GetInertiaRatio() const;
  // The quick profile of the axis's profile page; null without one.
  const APOTData* GetQuickProfile() const;
};
