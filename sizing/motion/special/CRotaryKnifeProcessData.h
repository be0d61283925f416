// CRotaryKnifeProcessData.h - the process values of a rotary-knife drive on its details page:
// the format-length range and material speed it was sized for, the wider range the user asks the
// material speed for, and the curve of the highest material speed over that range.
//
// Invariant kept by ReadDetailsPage: 0 <= min for computing <= original min and
// original max <= max for computing.
//
// The block points at the drive shown and at its axis, owning neither; both are null until
// Update.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/CBaseData.h"
#include "motion/curves/APhasePointsCalculator.h"

class CAxisDesignController;
class CDrive;

class CRotaryKnifeProcessData : public CBaseData {
public:
  CRotaryKnifeProcessData();
  [[nodiscard]] CBaseData* Clone() const override { return new CRotaryKnifeProcessData(*this); }

  // Nothing when either is null. Otherwise remembers both, LoadFromMotionProfile, and makes the
  // computing range the sized one.
  void Update(CAxisDesignController* axis, CDrive* drive);
  // The values of a new block that the axis's rotary-knife profile controller filled with the
  // sized ones; nothing unless both references are set and the axis has that controller.
  void LoadFromMotionProfile();

  // The sized values (original) or the values for computing; copies.
  CQNTechvalue GetMinFormatLength(bool original) const;
  CQNTechvalue GetMaxFormatLength(bool original) const;
  CQNTechvalue GetOriginalMaxMaterialSpeed() const;
  void SetCuttingAngle(const CQNTechvalue* value);
  void SetMinFormatLength(const CQNTechvalue* value, bool original);
  void SetMaxFormatLength(const CQNTechvalue* value, bool original);
  void SetMaterialSpeed(const CQNTechvalue* value, bool original);

  // The computing range from the page. A minimum below 0 or above the sized minimum, or a maximum
  // below the sized maximum, is refused: the message ("MSG_CPM_MIN_FORMATLENGTH" or
  // "MSG_CPM_MAX_FORMATLENGTH") goes out and into the error line, the values stay, false.
  [[nodiscard]] bool ReadDetailsPage(CLunexString& message, const CLunexString& session);
  // Every value at its page key below the session.
  void WriteValuesToPage(const CLunexString& session) const;
  // WriteValuesToPage, then WriteCpmImage.
  void WriteDetailsPage(const CLunexString& session) const;
  // The points (format length in metres, material speed in unit "20"): below the sized range at
  // the computing minimum and a quarter, a half and three quarters of the way up to the sized
  // minimum, above it at a quarter, a half, three quarters and all of the way from the sized
  // maximum to the computing maximum, each with the highest speed the selected drive manages
  // from the sized speed on; a side without a range to probe (or a bound of 0) gives its sized
  // end at the sized speed. Probes without a speed above 0 are left out; both profiles of the
  // profile controller are as before. False, no points, unless the axis has the rotary-knife
  // profile and motor-selection controllers, or when no point results.
  [[nodiscard]] bool ComputeCpmCurve(CurvePoints& points) const;
  // The picture of the curve at "DLGDATA.DLGVARS.IDD_DETAILS.CPM_IMAGE" below the session; the
  // empty picture when there is no curve or it cannot be drawn.
  void WriteCpmImage(const CLunexString& session) const;

  CAxisDesignController* GetAxis() const { return m_axis; }
  CDrive* GetDrive() const { return m_drive; }

private:
  CDrive* m_drive = nullptr;
  CAxisDesignController* m_axis = nullptr;
};
