// ABaseDirectFilter.h - the filters of the direct drive selection page, one per motor family.
//
// Each family's list has its own part of the page: the page root is
// "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION." followed by the list name, so the four filters' page
// values never collide. Their parameter blocks are marked as direct selections. The S1 filter
// also checks the operating speed; the linear filter (CDirectServoLinearFilter.h) adds the
// enclosure and the mounting.
#pragma once

#include "selection-client/filters/ABaseFilter.h"

class ABaseDirectFilter : public ABaseFilter {
public:
  static constexpr const char* kDialogRootPrefix = "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.";

  // LoadCommon / SaveCommon.
  [[nodiscard]] bool Load(const CLunexString& path) override { return LoadCommon(path); }
  [[nodiscard]] bool Save(const CLunexString& path) override { return SaveCommon(path); }
  // ReadFields / WriteFields on the page path, with the brake option.
  [[nodiscard]] bool ReadDialog(const CLunexString& basePath) override;
  [[nodiscard]] bool WriteDialog(const CLunexString& basePath) override;
  CLunexString GetDialogRoot() const override;
  // The common block with DirekteAntriebsauswahl set.
  CCorvaneParameters FillParameters() const override;
};

class CDirectServoRotativeFilter : public ABaseDirectFilter {
public:
  [[nodiscard]] ABaseFilter* Clone() const override { return new CDirectServoRotativeFilter(*this); }
  CLunexString GetListName() const override { return "ROTATIVE"; }
};

class CDirectS1Filter : public ABaseDirectFilter {
public:
  // The S1 operating speed's accepted range, rpm.
  static constexpr double kLowestSpeed = 1.0;
  static constexpr double kHighestSpeed = 30000.0;

  [[nodiscard]] ABaseFilter* Clone() const override { return new CDirectS1Filter(*this); }
  CLunexString GetListName() const override { return "S1"; }
  // "ERROR_NO_S1SPEED" for an empty speed, "ERROR_S1SPEED_RANGE" outside 1 to 30000, each
  // alone; otherwise the common checks.
  [[nodiscard]] bool Validate(CLunexString& errorText, const CLunexString& basePath) const override;
};

// The S1 operating-speed check of a filter ("DREHZAHL"), shared by the direct selection's S1 list
// and the S1 motor search: "ERROR_NO_S1SPEED" for an empty speed, "ERROR_S1SPEED_RANGE" when its
// leading number lies outside 1 to 30000, either message replacing the error text and the common
// checks then left out; otherwise ABaseFilter::Validate.
[[nodiscard]] bool ValidateS1Filter(const ABaseFilter& filter, CLunexString& errorText,
                                    const CLunexString& basePath);

class CDirectMainSpindleFilter : public ABaseDirectFilter {
public:
  [[nodiscard]] ABaseFilter* Clone() const override { return new CDirectMainSpindleFilter(*this); }
  CLunexString GetListName() const override { return "MAIN_SPINDLE"; }
};
