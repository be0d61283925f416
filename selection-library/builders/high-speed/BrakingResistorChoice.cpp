// BrakingResistorChoice.cpp - the braking component a high-speed spindle drive needs beside its
// controller and supply.
//
// The motor's "Bremswiderstand" bounds the resistance of the whole braking arrangement: n equal
// braking units in parallel have Ru / n, and beside the supply's own resistor Rs the parallel
// resistance of both. Every comparison accepts equality. Each trial sets Zusatz_BW to the
// component, which loads its data once per code, and reads its "Bremswiderstand_nom" from what
// that loaded; so Zusatz_BW names the component tried last.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <string>
#include <vector>

namespace {

// The most braking units one drive takes.
constexpr int kMostBrakingUnits = 10;
// The braking-unit choice that asks for units of the second type alone (compared exactly).
constexpr std::u16string_view kUnitsOnlyChoice = u"NNNV";
// A unit's short code, and the positions (from 1) of a resistor's designation.
constexpr size_t kUnitShortCodeLength = 8;
constexpr size_t kResistorFamilyLength = 3;
constexpr size_t kResistorValueStart = 16;
constexpr size_t kResistorValueLength = 4;

const std::u16string& BrakingCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

// An entry of a component list; one past the end raises subscript out of range (9).
const std::u16string& BrakingEntry(const std::vector<std::u16string>& list, size_t index) {
  if (index >= list.size()) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  return list[index];
}

// "<short code>" for one unit, "<n>x<short code>" for more.
std::u16string BrakingUnitsText(int count, std::u16string_view unit) {
  const std::u16string shortCode(unit.substr(0, kUnitShortCodeLength));
  return count == 1 ? shortCode : Utf8ToUtf16(std::to_string(count)) + u"x" + shortCode;
}

// "KSY(11R7)": the resistor's family and its resistance code.
std::u16string BrakingResistorDesignation(std::u16string_view code) {
  const std::u16string_view value = kResistorValueStart - 1 < code.size()
                                        ? code.substr(kResistorValueStart - 1, kResistorValueLength)
                                        : std::u16string_view();
  return std::u16string(code.substr(0, kResistorFamilyLength)) + u"(" + std::u16string(value) + u")";
}

}  // namespace

std::u16string CAuswahlliste::WaehleBremswiderstand() {
  auto motorLimit = [&] { return DataItemNumber(*RequireObject(m_motorDaten.Get()), u"Bremswiderstand"); };
  auto supplyItem = [&](std::u16string_view key) {
    return DataItemNumber(*RequireObject(m_versorgungDaten.Get()), key);
  };
  // Sets Zusatz_BW to the component and reads its nominal resistance from the data it loaded.
  auto tryComponent = [&](const std::u16string& code) {
    SetZusatzBW(code);
    return DataItemNumber(*RequireObject(m_bremswiderstandDaten.Get()), u"Bremswiderstand_nom");
  };
  // The first count of units from `first` on whose parallel resistance stays within the limit.
  auto unitCount = [&](const std::u16string& unit, double ru, double rm, int first) {
    for (int count = first; count <= kMostBrakingUnits; ++count) {
      if ((CBasicDouble(ru) / count).Value() <= rm) return BrakingUnitsText(count, unit);
    }
    return std::u16string();
  };
  auto unitsAlone = [&](const std::u16string& unit) {
    const double ru = tryComponent(unit);
    const double rm = motorLimit();
    if (ru <= rm) return BrakingUnitsText(1, unit);
    return unitCount(unit, ru, rm, 2);
  };
  auto unitsBesideSupply = [&](const std::u16string& unit) {
    const double rs = supplyItem(u"bremswiderstand_nom");
    if (rs <= motorLimit()) return std::u16string(u"Nein");
    const double ru = tryComponent(unit);
    const double rm = motorLimit();
    if (ru <= rm) return BrakingUnitsText(1, unit);
    for (int count = 1; count <= kMostBrakingUnits; ++count) {
      const CBasicDouble share = CBasicDouble(ru) / count;
      const CBasicDouble parallel = CBasicDouble(rs) * share / (CBasicDouble(rs) + share);
      if (parallel.Value() <= rm) return BrakingUnitsText(count, unit);
    }
    return std::u16string();
  };

  const std::u16string_view family = std::u16string_view(m_regler).substr(0, 5);
  auto familyIs = [&](const char* role) { return family == std::u16string_view(BrakingCode(role)); };
  auto supplyHolds = [&](const char* role) {
    return m_versorgung.find(BrakingCode(role)) != std::u16string::npos;
  };

  if (familyIs("Braking.UnitsAlone.1") || familyIs("Braking.UnitsAlone.2") ||
      familyIs("Braking.BesideSupply")) {
    const std::u16string& unit = BrakingEntry(m_bremsgeraete, 0);
    if (!familyIs("Braking.BesideSupply") || supplyHolds("Braking.UnitSupply")) return unitsAlone(unit);
    return unitsBesideSupply(unit);
  }
  if (familyIs("Braking.ResistorFirst.1") || familyIs("Braking.ResistorFirst.2")) {
    if (m_qrtAuswahl == kUnitsOnlyChoice) return unitsAlone(BrakingEntry(m_bremsgeraete, 1));
    for (const std::u16string& resistor : m_bremswiderstaende) {
      const double ru = tryComponent(resistor);
      // Both bounds are read, whatever the first gives.
      const bool lowEnough = ru <= motorLimit();
      const bool highEnough = supplyItem(u"min. ext. Bleeder") <= ru;
      if (lowEnough && highEnough) return BrakingResistorDesignation(resistor);
    }
    const std::u16string& unit = BrakingEntry(m_bremsgeraete, 1);
    const double ru = tryComponent(unit);
    return unitCount(unit, ru, motorLimit(), 1);
  }
  if (familyIs("Braking.LargeUnits.1") || familyIs("Braking.LargeUnits.2")) {
    const std::u16string& unit = BrakingEntry(m_bremsgeraete, 1);
    return supplyHolds("Braking.ResistorSupply") ? unitsBesideSupply(unit) : unitsAlone(unit);
  }
  return std::u16string();
}
