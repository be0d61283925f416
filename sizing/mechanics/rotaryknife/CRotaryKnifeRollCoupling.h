// CRotaryKnifeRollCoupling.h - the moment of inertia of the roller coupling between a rotary
// knife's two rollers.
//
// One technical value, "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING", shown in the current unit system's
// inertia unit. Unlike other data blocks it lies at its node itself, without a "DATA" level.
#pragma once

#include "mechanics/framework/CBaseData.h"

class MechanicsDataLines;

class CRotaryKnifeRollCoupling : public CBaseData {
public:
  static constexpr const char* kInertiaId = "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING";

  // 0 in the default inertia unit.
  CRotaryKnifeRollCoupling();
  CRotaryKnifeRollCoupling(const CRotaryKnifeRollCoupling& other);

  [[nodiscard]] CRotaryKnifeRollCoupling* Clone() const override {
    return new CRotaryKnifeRollCoupling(*this);
  }
  // The container stored at the node itself; false, the block unchanged, when there is none.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The block's container stored as one object at the node itself; true.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // The title and the inertia line with its calculator; true.
  [[nodiscard]] virtual bool AddInputLines(MechanicsDataLines& lines) const;
  // The inertia line's value taken in its display unit, when the lines hold it; true.
  [[nodiscard]] virtual bool ReadPage(const MechanicsDataLines& lines);

  // The inertia in unit "69"; 0 when it is not held.
  double GetMomentOfInertia() const;
  // 0 in the default inertia unit.
  void Reset();
};
