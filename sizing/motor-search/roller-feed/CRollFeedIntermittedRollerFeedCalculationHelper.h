// CRollFeedIntermittedRollerFeedCalculationHelper.h - the load helper of the intermittent roll
// feed with a roller feed: feed rollers of diameter D pull a strip of material through a gear of
// ratio i, optionally through straightening rollers that run at the feed rollers' surface speed,
// while a loop of the strip hangs between the coil and the machine.
//
// The motor turns the feed rollers, so speeds and accelerations follow from the rollers'
// circumference and the gear. The strip in the machine ("MID_SHIFTED_MASS", the controller's
// material mass) is accelerated and rubs between the rollers; the loop's weight pulls on the
// rollers; the straightening rollers add their own inertia and the load that deflects the strip,
// given as a force, a torque or a power.
#pragma once

#include "motor-search/linear/ALinearLoadCalculationHelper.h"

class CRollFeedIntermittedRollerFeedCalculationHelper : public ALinearLoadCalculationHelper {
public:
  using ALinearLoadCalculationHelper::ALinearLoadCalculationHelper;

  // π and 2π as the roll feed's formulas have always used them.
  static constexpr double kPi = 3.141592653589794;
  static constexpr double kTwoPi = 6.283185307179588;

  // n = i · v / (π · D) in "64", v taken in "21".
  CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) override;
  // α = 2 · a · i / D in "85", a taken in "81".
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override;
  // The roll feed has no feed force: 0 in "37".
  CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) override;
  // The material loop's weight at the rollers: m_loop · g · D / (2 · i · η) in "37".
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // GetFeedLoadTorque at the motor speed of the record's average speed; 0 for a null record.
  CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) override;
  // m_s · (D / (2 · i))² + GetRollerInertia in "69".
  CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) override;
  // No mass is reduced apart from the strip: 0 in "69".
  CQNTechvalue GetMassInertia(const CQNTechvalue& mass) override;
  // Twelve lines of the material, the feed rollers and the deflecting load.
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // The first divisor at 0 or below: "MID_EFFICIENCY", "MID_DIAMETER_FEED_ROLLERS",
  // "MID_GEAR_RATIO", and with straightening rollers "MID_DIAMETER_STRAIGHTENING_ROLLERS" and
  // "MID_EFFICIENCY_STRAIGHTENING_ROLLERS"; "" when all are above 0 or without controller.
  CLunexString FindInvalidInput() const override;

  // The mechanics' "MID_ROLLERS_CHECK" is above 0.
  bool HasStraighteningRollers() const;
  // The roller-feed mechanics give the deflecting load as a force, a torque or a power; false
  // when the axis's mechanics are not the roller feed's.
  bool IsDeflectingLoadForce() const;
  bool IsDeflectingLoadTorque() const;
  bool IsDeflectingLoadPower() const;
  // The material in the loop, ρ · b · d · l_loop, in "28".
  CQNTechvalue GetLoopMass();
  // The material in the machine ("MID_SHIFTED_MASS") in "28".
  CQNTechvalue GetShiftedMass();
  // CalculateStraighteningGearRatio of the inputs with straightening rollers, else 0 in "93".
  CQNTechvalue GetStraighteningGearRatio();
  // J_f / i², plus J_s / i_s² with straightening rollers, in "69".
  CQNTechvalue GetRollerInertia();
  // The torque ("37") the feed overcomes at motor speed n ("64"): the strip's friction between
  // the feed rollers, and with straightening rollers the deflecting load through them. A load
  // given as a power is divided by the speed; at standstill that term is 0 and the report, when
  // given, gains one line saying so.
  CQNTechvalue GetFeedLoadTorque(const CQNTechvalue& motorSpeed, CSearchReport* report = nullptr);

  // i_s = i · D_s / D in "93", 0 when D is not above 0: the straightening rollers run at the
  // feed rollers' surface speed.
  static CQNTechvalue CalculateStraighteningGearRatio(const CQNTechvalue& feedDiameter,
                                                      const CQNTechvalue& straighteningDiameter,
                                                      const CQNTechvalue& gearRatio);
  // (l_machine + l_loop) · d · b · ρ in "28", lengths in "3" and the density in kg/m³.
  static CQNTechvalue CalculateMaterialMass(const CQNTechvalue& density, const CQNTechvalue& width,
                                            const CQNTechvalue& thickness,
                                            const CQNTechvalue& lengthInMachine,
                                            const CQNTechvalue& lengthInLoop);

private:
  int DeflectingChoice() const;
};
