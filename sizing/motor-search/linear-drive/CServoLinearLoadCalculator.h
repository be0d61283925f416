// CServoLinearLoadCalculator.h - the load formulas of an axis that a linear motor moves directly:
// the mass the motor moves, the counterbalance, the weight and friction parts of the motor force,
// and a linear motor's power loss and electrical power at a force.
//
// The calculator reads the mechanics inputs through the motor-selection controller at every
// call and keeps nothing, so each value follows the page as it is now. It is made on the stack
// where a value is needed. Forces are per primary part (motor) of the axis; the number of primary
// parts is "MID_PARTS_NUMBER". Each formula runs on checked numbers: a division by 0, an overflow
// or an invalid operand gives an invalid 0 that every dependent result carries; nothing throws.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class ABaseFilter;
class CMotorSelectionController;
class CPhaseTechnicalValues;

class CServoLinearLoadCalculator {
public:
  // The controller may be null: masses, lengths and the counterbalance are then 0 and the primary
  // part counts as moving.
  explicit CServoLinearLoadCalculator(CMotorSelectionController* controller) : m_controller(controller) {}

  // "MID_SHIFTED_MASS" plus the motor's moved mass for the type code (the simulated motor for
  // ""), plus the phase's additional mass when a phase is given ("28"). 0 without stroke,
  // controller or a linear-motor filter.
  CQNTechvalue GetTotalMovedMass(const CPhaseTechnicalValues* phase, const ABaseFilter* filter,
                                 const CQNTechvalue* stroke, const CLunexString& typeCode) const;
  // The moved part of the motor of the type code: its primary mass, secondary mass per length and
  // primary length from the preselection table (a value the table lacks stays 0), for "" the
  // simulated motor's "mP", "mS" and "LP". 0 without stroke or a linear-motor filter.
  CQNTechvalue GetMovedMotorMassForType(const ABaseFilter* filter, const CQNTechvalue* stroke,
                                        const CLunexString& typeCode) const;
  // A moving primary part: n x primary mass, doubled for two motors side by side. A moving
  // secondary part: its length x n x mass per length.
  CQNTechvalue GetMovedMotorMass(const ABaseFilter& filter, const CQNTechvalue& primaryMass,
                                 const CQNTechvalue& secondaryMassPerLength,
                                 const CQNTechvalue& primaryLength, const CQNTechvalue& stroke) const;
  // Stroke plus the primary length (twice it for two motors side by side), rounded up to whole
  // secondary segments ("3"); 0 without controller.
  CQNTechvalue GetSecondaryLength(const CQNTechvalue& primaryLength, const CQNTechvalue& stroke,
                                  const ABaseFilter& filter) const;
  // "MID_MOVED_PARTS" 0 (or no controller): the primary part, the coil carrier, moves. An axis
  // without the value moves its secondary part.
  bool IsPrimaryPartMoving() const;
  // The counterweight's mass, or the shifted mass times its percentage ("28").
  CQNTechvalue GetCounterbalanceMass() const;
  // The counterweight is given as a mass rather than as a share of the shifted mass.
  bool IsCounterbalanceByWeight() const;
  // The weight of the moved mass along the slope less that of the counterbalance and the
  // hydraulically carried share of the shifted mass, per primary part ("33").
  CQNTechvalue GetWeightForce(const CQNTechvalue& movedMass, const CQNTechvalue& counterbalanceMass) const;
  // F0 plus mu times the normal force of the moved mass and, when given, the magnets' attraction
  // of every motor (two per primary part side by side), per primary part ("33").
  CQNTechvalue GetFrictionForce(const ABaseFilter* filter, const CQNTechvalue* attractionForce,
                                const CQNTechvalue& movedMass) const;
  // The rated power loss times the loss factor at force over rated force (over twice it for two
  // motors side by side), "47".
  CQNTechvalue GetPowerLoss(const CQNTechvalue& force, const CQNTechvalue& ratedLoss,
                            const CQNTechvalue& ratedForce, bool parallel) const;
  // The power loss plus speed times force, "47".
  CQNTechvalue GetElectricalPower(const CQNTechvalue& force, const CQNTechvalue& speed,
                                  const CQNTechvalue& ratedLoss, const CQNTechvalue& ratedForce,
                                  bool parallel) const;

private:
  CQNTechvalue Mechanics(const char* name, const char* unit) const;

  CMotorSelectionController* m_controller;
};

// The enclosure choices whose primary values are those of the encapsulated variant: "S" and
// "ALLE" (every enclosure, the larger values).
bool IsEncapsulatedVariant(const CLunexString& enclosure);
// The length rounded up to whole secondary segments of the filter's motor family ("3"): 0.15 m,
// 0.06 m for the short-segment families.
CQNTechvalue RoundUpToSecondarySegments(const CQNTechvalue& length, const ABaseFilter& filter);
// The loss factor of a linear motor at the load ratio (force over rated force), interpolated in
// the application's curve "KP_Structure": 0 at or below 0, 1 at or above 1 ("1").
CQNTechvalue GetLossFactor(const CQNTechvalue& ratio);
