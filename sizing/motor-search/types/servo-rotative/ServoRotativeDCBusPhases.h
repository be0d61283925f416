// ServoRotativeDCBusPhases.h - the DC-bus values of a rotary servo drive from the phases of a
// detailed motion profile, whatever application built them.
//
// Every application keeps its phase records in classes of its own; an application reads them
// into the two plain lists below (speeds in 1/min, torques in N m as magnitudes with the flag
// "drives", times in s) and hands them with its cycle time to CalculateDCBusFromPhases. Entry i
// of both lists belongs to the same phase; every walk stops at the end of the shorter one. All
// arithmetic runs through CPQCalc, so a fault (a cycle time of 0, efficiencies of 0) yields 0
// and no stored value is ever infinite or not a number.
#pragma once

#include <vector>

#include "foundation/text/CPQCalc.h"

class CDCBusValues;
class ABaseDCBusCalculator;

// The double the DC-bus formulas use for π (not the double nearest to it).
inline constexpr double kDCBusPi = 3.141592653589794;
// The double the DC-bus formulas use for 2π.
inline constexpr double kDCBusTwoPi = 6.283185307179587;

// What a phase of the search data gives: whether it follows a higher-order motion law, and the
// speeds at its start, its end, on average and at its power maximum.
struct DCBusSearchPhase {
  bool higherOrderLaw = false;
  CPQCalc beginSpeed = 0.0;
  CPQCalc endSpeed = 0.0;
  CPQCalc averageSpeed = 0.0;
  CPQCalc speedForPMax = 0.0;
};

// A resulting motor torque as the caches keep it: its magnitude and whether it drives.
struct DCBusTorque {
  CPQCalc magnitude = 0.0;
  bool drives = true;
};

// What the drive's cache gives for a phase.
struct DCBusCachePhase {
  DCBusTorque maxBegin;
  DCBusTorque maxEnd;
  DCBusTorque effEnd;
  DCBusTorque forPMax;
  CPQCalc phaseTime = 0.0;
};

// The motor's and the inverter's efficiency on the DC bus (plain factors).
struct DCBusEfficiencies {
  double motor = 0.0;
  double inverter = 0.0;
};

// The efficiencies of the calculator's drive ("Motor"), else of "COMMON"; both 0, with one log
// line naming the motor type, when the application data has neither row.
DCBusEfficiencies LookUpDCBusEfficiencies(const ABaseDCBusCalculator& calculator);

// The power in kW of a torque magnitude at a speed in 1/min: divided by both efficiencies when
// it drives, multiplied by them when it brakes (then negative at a positive speed).
CPQCalc DCBusPointPower(const DCBusTorque& torque, const CPQCalc& speed,
                        const DCBusEfficiencies& efficiencies);

// The five values into the record (reset by the caller). Without a higher-order phase each phase
// counts at its start and end points, else at its power maximum and with its effective torque.
// The cycle time is in s. Always true.
[[nodiscard]] bool CalculateDCBusFromPhases(CDCBusValues& values, const std::vector<DCBusSearchPhase>& phases,
                                            const std::vector<DCBusCachePhase>& cachePhases,
                                            const CPQCalc& cycleTime, const DCBusEfficiencies& efficiencies);
