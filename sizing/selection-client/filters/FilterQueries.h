// FilterQueries.h - the values the motor filters' choice lists offer: distinct values of the
// selection database's logic tables (alias "FILTER_DB") for the choices already made, the supply
// voltage tolerances of "MEKASTO_DB", and the library's frame sizes and type codes through the
// selection worker.
//
// Design notes:
// 1. Values enter every statement as quoted literals; table names come only from GetLogicTable.
// 2. The list queries empty their output and answer whether it is filled afterwards.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CLunexStringList;

namespace FilterQueries {

inline constexpr const char* kFilterDatabase = "FILTER_DB";
inline constexpr const char* kMekastoDatabase = "MEKASTO_DB";

const char* GetLogicTable(const CLunexString& listName);

[[nodiscard]] bool GetCoolingTypes(const CLunexString& listName, CLunexStringList& values);
[[nodiscard]] bool GetMotorShortTypes(const CLunexString& listName, CLunexStringList& values,
                                      const CLunexString& cooling);
[[nodiscard]] bool GetDriveFamilies(const CLunexString& listName, CLunexStringList& values,
                                    const CLunexString& cooling, const CLunexString& motorFamily);
[[nodiscard]] bool GetK(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                        const CLunexString& motorFamily);
[[nodiscard]] bool GetMs(const CLunexString& listName, CLunexStringList& values, const CLunexString& cooling,
                         const CLunexString& motorFamily, const CLunexString& driveFamily);
[[nodiscard]] bool GetPWMFrequencies(const CLunexString& listName, CLunexStringList& values,
                                     const CLunexString& cooling, const CLunexString& motorFamily,
                                     const CLunexString& driveFamily);
[[nodiscard]] bool GetSupplies(const CLunexString& listName, CLunexStringList& values,
                               const CLunexString& cooling, const CLunexString& motorFamily,
                               const CLunexString& driveFamily);
[[nodiscard]] bool GetVoltages(const CLunexString& listName, CLunexStringList& values,
                               const CLunexString& cooling, const CLunexString& motorFamily,
                               const CLunexString& driveFamily, const CLunexString& supply);
[[nodiscard]] bool GetRegulators(const CLunexString& listName, CLunexStringList& values,
                                 const CLunexString& cooling, const CLunexString& motorFamily,
                                 const CLunexString& driveFamily, const CLunexString& supply,
                                 const CLunexString& voltage);
[[nodiscard]] bool GetTypeKeyOptions(const CLunexString& listName, CLunexStringList& values,
                                     const CLunexString& cooling, const CLunexString& motorFamily,
                                     const CLunexString& driveFamily);
[[nodiscard]] bool GetMountings(const CLunexString& listName, CLunexStringList& values,
                                const CLunexString& cooling, const CLunexString& motorFamily,
                                const CLunexString& driveFamily);

// The list kind of the first matching row, accepted only from 0 to 12; false for "_ALL_".
[[nodiscard]] bool GetListKinds(const CLunexString& listName, int32_t& listKind, const CLunexString& cooling,
                                const CLunexString& motorFamily);
[[nodiscard]] bool GetParallelDriveFamilies(const CLunexString& listName, const CLunexString& cooling,
                                            const CLunexString& motorFamily);
// -10 / +10 unless a tolerance row's supply and the given one are prefixes of each other; true
// when rows were selected (or the supply is empty).
[[nodiscard]] bool GetVoltageTolerance(int32_t& lower, int32_t& upper, const CLunexString& supply);

// Through the selection worker; "_ALL_" goes in front of sizes and motor types whatever the
// result, in front of controller types only when some were found.
[[nodiscard]] bool GetMotorSizes(CLunexStringList& values, const CLunexString& cooling,
                                 const CLunexString& driveFamily, const CLunexString& motorFamily);
// brakeMode -1 all motors, 0 those without, 1 those with a holding brake.
[[nodiscard]] bool GetMotorTypes(CLunexStringList& values, const CLunexString& driveFamily,
                                 const CLunexString& cooling, const CLunexString& motorFamily,
                                 const CLunexString& motorSize, const CLunexString& controllerType,
                                 int brakeMode, double voltage);
[[nodiscard]] bool GetRegulatorTypes(const CLunexString& cooling, const CLunexString& driveFamily,
                                     const CLunexString& motorFamily, const CLunexString& controllerType,
                                     double voltage, CLunexStringList& values);

// The second family whose type code carries the brake character (catalogue data), with its
// zero-based position; "TXB" carries it at 23.
void SetBrakeDigitFamily(const CLunexString& family, int32_t position);
// Appends the codes that have (withBrake) or have not a holding brake by the family's brake
// character; a code too short to carry it has none. All codes for a family without the character.
void AppendByBrake(CLunexStringList& output, const CLunexStringList& codes, const CLunexString& motorFamily,
                   bool withBrake);

}  // namespace FilterQueries
