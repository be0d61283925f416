// CDetailsAssistent.h - the base of the drive-details assistants: the drive, filter, search data
// and axis a details page describes, and the texts of the drive every family shows.
//
// Each motor family derives its assistant with the family's lines, curves and exports; the
// selection controllers and the direct selection create one through their factory operations,
// keep it and refresh its references after every new selection. It owns none of them.
#pragma once

#include <iosfwd>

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
