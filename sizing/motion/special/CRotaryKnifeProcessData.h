// CRotaryKnifeProcessData.h - the process values of a rotary-knife drive on its details page:
// the format-length range and material speed it was sized for, and the wider range the user
// asks the material speed for.
//
// Invariant kept by ReadDetailsPage: 0 <= min for computing <= original min and
// original max <= max for computing.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/CBaseData.h"

class CRotaryKnifeProcessData : public CBaseData {
public:
  CRotaryKnifeProcessData();
  CBaseData* Clone() const override { return new CRotaryKnifeProcessData(*this); }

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
  bool ReadDetailsPage(CLunexString& message, const CLunexString& session);
  // Every value at its page key below the session.
  void WriteValuesToPage(const CLunexString& session) const;
};
