// CRotaryKnifeDetailsAssistent.h - the details page of a rotary knife's drive: the rotary servo
// page with the calculated values, report rows and diagram points of both format lengths (the
// minimal first), the cuts-per-minute diagram on a tab of its own, and the knife's workbook.
//
// Values come from the knife's search data and the drive's cache in them; the process data of
// the cuts-per-minute diagram belong to the assistant. In the direct selection the rotary servo
// page's lines and working points stand.
#pragma once

#include "motion/special/CRotaryKnifeProcessData.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

class CRotaryKnifeTechnicalSearchData;
class CRotaryKnifeTechnicalSearchDataCache;

class CRotaryKnifeDetailsAssistent : public CServoRotativeDetailsAssistent {
public:
  // The details page's events, then: "INIT" hides the cuts-per-minute diagram and writes the
  // process data into the page; "CPM_EVENT" shows the diagram on its tab;
  // "IDC_CALCULATE_BUTTON" reads the format lengths to compute for, writing the process data
  // back, or sets the page's error to why a length is refused. The base's answer.
  bool HandleEvent(bool& refresh, const CLunexString& session, const CLunexString& event) override;

  // Title and utilisation lines; from a motion profile, seven lines per format length below its
  // title, and with details each format's largest acceleration and braking torque.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  [[nodiscard]] bool WriteDetailedValues(DetailsRows& rows) override;
  // A knife holds no weight: 0 Nm.
  CQNTechvalue CreateEmptyTechValue() const override;
  // A CRotaryKnifeExcelXMLExporter; null when drive, filter or search data is missing.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // Per format and phase: a higher-order law's (SpeedForTMax, MResultMaxEnd), then the begin and
  // end point.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (NAvg, MEff) of the minimal and of the maximal format; false in the direct selection.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

  CRotaryKnifeProcessData& GetProcessData() { return m_processData; }

private:
  CRotaryKnifeTechnicalSearchData* GetKnifeData() const;
  CRotaryKnifeTechnicalSearchDataCache* GetKnifeCache() const;
  // JMax of the format over the motor's "J" plus the brake's inertia.
  CQNTechvalue GetInertiaRatio(bool minimal) const;
  void AddFormatLines(DetailsLineList& lines, bool minimal, const char* titleSuffix, bool torquesOnly) const;
  void AppendFormatRows(DetailsRows& rows, bool minimal) const;

  CRotaryKnifeProcessData m_processData;
};
