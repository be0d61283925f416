// CDetailsAssistent.h - the base of the drive-details assistants: the drive, filter, search data
// and axis a details page describes, and the texts of the drive every family shows.
//
// Each motor family derives its assistant with the family's lines, curves and exports; the
// selection controllers and the direct selection create one through their factory operations,
// keep it and refresh its references after every new selection. It owns none of them.
#pragma once

#include <iosfwd>
#include <vector>

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class ABaseTechnicalSearchData;
class CAxisDesignController;
class CDrive;

class CDetailsAssistent {
public:
  CDetailsAssistent() = default;
  CDetailsAssistent(const CDetailsAssistent&) = delete;
  CDetailsAssistent& operator=(const CDetailsAssistent&) = delete;
  virtual ~CDetailsAssistent() = default;

  // "" without a drive; the translation of "DRIVE_WITHOUT" for the simulated drive; else the
  // translation of "COOLING_<n>" with the cooling number of the drive's settings.
  virtual CLunexString GetCoolingText() const;

  // All four references; the search data may be null.
  void Init(CDrive* drive, CAxisDesignController* axis, ABaseFilter* filter,
            ABaseTechnicalSearchData* searchData);
  // Drive, filter and search data; the axis stays.
  void Reinit(CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData);
  bool HasDrive() const { return m_drive != nullptr; }
  // An event of the family's details page; false for a page it does not serve.
  [[nodiscard]] virtual bool OnDialogEvent(bool& /*handled*/, const CLunexString& /*session*/,
                                           const CLunexString& /*event*/, const CLunexString& /*dialog*/) {
    return false;
  }

  // The translation of "DRIVE_WITHOUT" for the simulated drive, else the filter's drive family;
  // "" without a filter.
  CLunexString GetSeries() const;
  // The drive's displayed motor type, its controller ("Regelgeraet") and additional component
  // ("Zusatz"); "" without a drive.
  CLunexString GetMotorType() const;
  CLunexString GetControllerType() const;
  CLunexString GetAdditionalComponent() const;

  CDrive* GetDrive() const { return m_drive; }
  ABaseFilter* GetFilter() const { return m_filter; }
  ABaseTechnicalSearchData* GetSearchData() const { return m_searchData; }
  CAxisDesignController* GetAxisController() const { return m_axis; }

  // The diagrams' curves: what the speed-torque and speed-power diagrams of the details page ask
  // of the family. Speeds in 1/min; torques or forces in the family's units, powers in kW. The
  // answers here are a family's that shows nothing; a family overrides them.
  struct SCurvePoint {
    double x = 0;
    double y = 0;
  };
  using CurvePointList = std::vector<SCurvePoint>;
  // The titles of the x and y axis of the power diagram (power) or of the torque (force)
  // diagram, each with its unit; "" leaves the axis untitled.
  virtual void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power);
  // Whether the characteristic lines 1 to 4 (maximum, short-time, continuous, continuous of the
  // motor) are drawn in the diagram; families answer the page's curve check boxes.
  virtual bool ShowMaxCurve(bool /*power*/) { return false; }
  virtual bool ShowKBCurve(bool /*power*/) { return false; }
  virtual bool ShowContCurve(bool /*power*/) { return false; }
  virtual bool ShowMotorContCurve(bool /*power*/) { return false; }
  // The family's reduced short-time and continuous curves, its working points of a full search
  // and its effective point; each empties the points and answers whether it filled any.
  [[nodiscard]] virtual bool GetReducedKBCurve(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetReducedContCurve(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetWorkingPoints(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetEffectivePoint(CurvePointList& points, bool power);
  // The direct selection's working points against the maximum (kind 2), short-time (3) or
  // continuous (4) characteristic, as its motor selection holds them, in kW for the power
  // diagram; the points emptied first, false outside the direct selection and without points.
  [[nodiscard]] virtual bool GetDirectSelectionPoints(CurvePointList& points, int kind, bool power);
  // The axis's motor selection is the direct selection; false without an axis.
  bool IsDirectSelection() const;
  // The text under the served session's path and the key is "true".
  static bool IsSessionFlagSet(const CLunexString& key);
  static void PushBackCurvePoint(double x, double y, CurvePointList& points) { points.push_back({x, y}); }
  // torque · 2π · speed / 60000: Nm at 1/min in kW.
  static double TorqueToPowerKW(double torque, double speed);
  // power · 60000 / (speed · 2π): kW at 1/min in Nm; 0 at a speed of 0 or below.
  static double PowerToTorque(double powerKW, double speed);

private:
  CDrive* m_drive = nullptr;
  ABaseFilter* m_filter = nullptr;
  ABaseTechnicalSearchData* m_searchData = nullptr;
  CAxisDesignController* m_axis = nullptr;
};

// The assistant's ShortDescription element as one line: the indent, "<ShortDescription", the
// attributes MotorSeries, Motor, Controller, Cooling and AdditionalComponents with their values
// escaped for XML (catalogue texts may hold quotes, '<' and '&'), " ></ShortDescription>" and
// a line end.
void WriteShortDescriptionLine(std::ostream& out, const CLunexString& indent,
                               const CDetailsAssistent& assistant);
