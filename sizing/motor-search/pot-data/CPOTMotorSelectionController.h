// CPOTMotorSelectionController.h - what a motor search sized by power-on time adds to its
// family's controller, and what the profile page that holds the quick profile answers.
//
// The power-on-time controllers derive from their motor family's controller and from this
// interface, so the family's testers and calculators reach the quick profile through it without
// knowing the page.
#pragma once

#include "motion/chart/OnTimeChart.h"

class APOTData;

// The profile page that keeps an axis's quick profile.
class IPOTDataHolder {
public:
  virtual ~IPOTDataHolder() = default;
  // The page's data object, created through the axis's power-on-time controller on first use;
  // null when none can be made. Never throws.
  virtual APOTData* FindDataObject() = 0;
};

class CPOTMotorSelectionController : public IPOTDataProvider {
public:
  // A new quick profile of the class the page needs, on the moved mass of the axis's mechanics;
  // the caller owns it.
  [[nodiscard]] virtual APOTData* CreatePOTData() = 0;
  // The motor-independent load of every phase, stored in the data. False, nothing changed, for
  // data of a class this controller does not work with.
  [[nodiscard]] virtual bool CalculatePOTLoads(APOTData* data) = 0;
  // The data's moved mass replaced by the one the mechanics give now; nothing for null.
  virtual void UpdatePOTData(APOTData* data) = 0;
  // The quick profile of the axis's profile page, not owned; null when the page keeps none.
  const APOTData* GetPOTData() const override = 0;
};
