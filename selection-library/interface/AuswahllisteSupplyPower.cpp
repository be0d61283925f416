// AuswahllisteSupplyPower.cpp - the DC-bus powers the loaded supply feeds under the present mains.
//
// Supplies with a DC-bus-table mark carry their powers at two DC-bus voltages and are
// interpolated at UDC_act; every other supply carries its powers at the nominal mains voltage
// and is corrected for the actual one (regulated for the regenerative supplies, unregulated for
// the rest). The marks are roles of the product-code table.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ProductDataMemory.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cstdint>

namespace {

// The nominal mains voltage starts at this character of "Netzeingang_nenn" ("3xAC 400").
constexpr size_t kNominalMainsPosition = 6;
// A regenerative supply has "R" at this character of its code.
constexpr size_t kRegenerativeCharacter = 8;
// The regenerative supplies regulate the DC bus from these mains voltages on.
constexpr double kRegenerativeLowMains = 400.0;
constexpr double kRegenerativeHighMains = 480.0;

const std::u16string& SupplyPowerCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

bool SupplyCodeHolds(std::u16string_view code, const char* role) {
  return code.find(SupplyPowerCode(role)) != std::u16string_view::npos;
}

// The list kinds of the servo lists, the only ones that take the fourth power of a foreign supply.
bool IsServoListKind(int16_t listenart) {
  for (int16_t kind : {2, 5, 8, 9, 12, 15}) {
    if (listenart == kind) return true;
  }
  return false;
}

}  // namespace

void CAuswahlliste::BerechneVersorgungsleistung(double& p1, double& p2, double& p3, double& p4,
                                                int16_t listenart) const {
  // Fast path: a list request works out the powers of the same kept supply under the same
  // settings for every candidate. It assumes that the request's kept collections are only read
  // (see SProductDataMemory), so the powers of an earlier call under equal settings are the
  // ones this call would work out. Only a call without an error is kept: a failing one runs
  // again and raises again, having written what it wrote before.
  SProductDataMemory* memory = m_productDataMemory.get();
  if (memory == nullptr) {
    static_cast<void>(SupplyPowersOfLoadedSupply(p1, p2, p3, p4, listenart));
    return;
  }
  _Daten* data = m_versorgungDaten.Get();
  for (const SProductDataMemory::SSupplyPowers& kept : memory->supplyPowers) {
    if (kept.data.Get() == data && kept.listenart == listenart && kept.phasenzahl == m_phasenzahl &&
        kept.mitZusatz == m_mitZusatz && SProductDataMemory::SameSetting(kept.spannung, m_spannung) &&
        SProductDataMemory::SameSetting(kept.spannungsToleranz, m_spannungsToleranz) &&
        SProductDataMemory::SameSetting(kept.udcAct, m_udcAct) && kept.code == m_versorgung) {
      p1 = kept.powers[0];
      p2 = kept.powers[1];
      p3 = kept.powers[2];
      if (kept.fourthWritten) p4 = kept.powers[3];
      return;
    }
  }
  const bool fourthWritten = SupplyPowersOfLoadedSupply(p1, p2, p3, p4, listenart);
  if (memory->supplyPowers.size() >= SProductDataMemory::kMostKeptSupplies) return;
  SProductDataMemory::SSupplyPowers& kept = memory->supplyPowers.emplace_back();
  kept.data = m_versorgungDaten;
  kept.code = m_versorgung;
  kept.spannung = m_spannung;
  kept.spannungsToleranz = m_spannungsToleranz;
  kept.udcAct = m_udcAct;
  kept.mitZusatz = m_mitZusatz;
  kept.phasenzahl = m_phasenzahl;
  kept.listenart = listenart;
  kept.powers[0] = p1;
  kept.powers[1] = p2;
  kept.powers[2] = p3;
  kept.powers[3] = p4;
  kept.fourthWritten = fourthWritten;
}

bool CAuswahlliste::SupplyPowersOfLoadedSupply(double& p1, double& p2, double& p3, double& p4,
                                               int16_t listenart) const {
  const Funktionen formulas;
  _Daten& data = *RequireObject(m_versorgungDaten.Get());
  const std::u16string& code = m_versorgung;

  if (SupplyCodeHolds(code, "SupplyPower.Table1") || SupplyCodeHolds(code, "SupplyPower.Table2") ||
      SupplyCodeHolds(code, "SupplyPower.Table3") || SupplyCodeHolds(code, "SupplyPower.Table4")) {
    auto atDCBus = [&](std::u16string_view first, std::u16string_view second) {
      return formulas.P_DC(DataItemNumber(data, first), DataItemNumber(data, u"UDC1"),
                           DataItemNumber(data, second), DataItemNumber(data, u"UDC2"), m_udcAct);
    };
    p1 = atDCBus(u"PDC_1", u"PDC_2");
    p2 = atDCBus(u"PKB30_1", u"PKB30_2");
    p3 = atDCBus(u"PKB3_1", u"PKB3_2");
    // Foreign supplies state their fourth power for the servo lists only.
    if (SupplyCodeHolds(code, "SupplyPower.Table1") && !IsServoListKind(listenart)) return false;
    p4 = atDCBus(u"PKB03_1", u"PKB03_2");
    return true;
  }

  double actualMains = formulas.U_LN_act(m_spannung, m_spannungsToleranz);
  const bool regenerative = SupplyCodeHolds(code, "SupplyPower.Regenerative") &&
                            code.size() >= kRegenerativeCharacter && code[kRegenerativeCharacter - 1] == u'R';
  const bool withChoke = regenerative || m_mitZusatz;
  const double continuous =
      DataItemNumber(data, withChoke ? u"dauerleistung mit Netzdrossel" : u"dauerleistung ohne Netzdrossel");
  const double maximum = DataItemNumber(data, withChoke ? u"maximale Zwischenkreisleistung mit Netzdrossel"
                                                        : u"maximale Zwischenkreisleistung ohne Netzdrossel");
  auto nominalMains = [&] {
    const std::u16string text = DataItemText(data, u"Netzeingang_nenn");
    return DataTextNumber(kNominalMainsPosition - 1 < text.size()
                              ? std::u16string_view(text).substr(kNominalMainsPosition - 1)
                              : std::u16string_view());
  };

  if (regenerative) {
    actualMains = formulas.U_LN_act(
        m_spannungsToleranz < 0.0 ? kRegenerativeLowMains : kRegenerativeHighMains, m_spannungsToleranz);
    p1 = formulas.P_DC_Ind_geregelt(continuous, actualMains, nominalMains());
    p2 = formulas.P_DC_Ind_geregelt(continuous, actualMains, nominalMains());
    p3 = formulas.P_DC_Ind_geregelt(maximum, actualMains, nominalMains());
    p4 = formulas.P_DC_Ind_geregelt(maximum, actualMains, nominalMains());
    return true;
  }
  p1 = formulas.P_DC_Ind_ungeregelt(continuous, actualMains, nominalMains());
  p2 = formulas.P_DC_Ind_ungeregelt(continuous, actualMains, nominalMains());
  if (SupplyCodeHolds(code, "SupplyPower.Compact") && m_phasenzahl == 1) {
    // A compact converter on one phase feeds less continuous power than on three.
    const double derating = DataItemNumber(data, u"Dauerleistung_derating_vs_1_3phasig_Netzanschluss");
    p1 = (CBasicDouble(p1) * derating).Value();
    p2 = (CBasicDouble(p2) * derating).Value();
  }
  p3 = formulas.P_DC_Ind_ungeregelt(maximum, actualMains, nominalMains());
  p4 = formulas.P_DC_Ind_ungeregelt(maximum, actualMains, nominalMains());
  return true;
}
