// RollerFeedFormulas.h - the two roller-feed quantities the controller and the motor search
// share: the derived gear ratio of the straightening rollers and the mass of the material.
//
// Both compute in checked arithmetic: an operand that is no number or a floating-point fault
// gives the result 0 instead of a number nobody can trust.
#pragma once

class CQNTechvalue;

// result := 0 in unit "93"; when the feed-roller diameter is above 0 in its own unit,
// gear ratio ("93") x straightening-roller diameter ("3") / feed-roller diameter ("3").
CQNTechvalue& CalcStraighteningGearRatio(CQNTechvalue& result, const CQNTechvalue& feedRollerDiameter,
                                         const CQNTechvalue& straighteningRollerDiameter,
                                         const CQNTechvalue& gearRatio);
// result := (length in the loop + length in the machine) x thickness x width x density in unit
// "28", the lengths taken in unit "3" and the density in unit "74".
CQNTechvalue& CalcRollerFeedMaterialMass(CQNTechvalue& result, const CQNTechvalue& density,
                                         const CQNTechvalue& width, const CQNTechvalue& thickness,
                                         const CQNTechvalue& lengthInMachine,
                                         const CQNTechvalue& lengthInLoop);
