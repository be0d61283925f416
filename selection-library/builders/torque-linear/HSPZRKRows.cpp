// HSPZRKRows.cpp - the main-list row builder of the further synchronous family (ZRK): the
// continuous, short-time and maximum data of the combination on its voltage-limit speed model.
//
// The builder runs straight through and has no handler before its status column: a missing
// item, a text that is no number or a floating-point fault reaches the caller as it came, with
// no row and the curve argument as it was. The status column is a tolerant step (an unreadable
// status item counts as not released). Handing back the table and the row moves them and cannot
// fail, so the builder's own row-builder error never arises.
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/ZRKClosingColumns.h"
#include "selection-library/builders/torque-linear/internal/ZRKMotorModel.h"
#include "selection-library/builders/torque-linear/internal/ZRKSweeps.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

// The list kind by which the builder names its list to the supply powers.
constexpr int16_t kZRKMainListKind = 13;
constexpr size_t kZRKMainRowColumns = 26;

}  // namespace

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileHSPZRK(CSafeArrayPtr& kennlinie) {
  double pdc = 0.0, pkb30 = 0.0, pkb3 = 0.0, pkb03 = 0.0;
  BerechneVersorgungsleistung(pdc, pkb30, pkb3, pkb03, kZRKMainListKind);
  const CZRKMotorModel model(*this);
  const SZRKMotor& m = model.Motor();
  const Funktionen& formulas = model.Formulas();

  // The controller's peak current as stored, its continuous and short-time currents derated.
  const double peakCurrent = model.ControllerCurrent(u"Ipeak1_", u"kHz", false);
  const double continuousCurrent = model.ControllerCurrent(u"Icont2_", u"kHz", true);
  const double shortTimeCurrent = model.ControllerCurrent(u"IKB44%_", u"kHz", true);
  const double Id = CZRKMotorModel::Smaller(continuousCurrent, m.INf);
  const double Md = model.Torque(Id);
  const double Ikbl = CZRKMotorModel::Smaller(shortTimeCurrent, m.IKBf);
  const double Mkb = model.Torque(Ikbl);
  const double Imx = CZRKMotorModel::Smaller(peakCurrent, m.I_max);
  const double Mmax = model.Torque(Imx);

  const double NMmax = model.Speed(Imx);
  const double Nnenn = model.Speed(Id);
  auto speedLimit = [&] {
    return CZRKMotorModel::Smaller(model.MotorNumber(u"n_max"), model.MotorNumber(u"n_max_mech"));
  };
  const double nLim = speedLimit();
  const double NPkb = model.Speed(Ikbl);

  // The rated point's losses, scaled with the continuous torque, on top of its output power.
  const CBasicDouble eta = model.MotorNumber(u"eta");
  const CBasicDouble lossPower = CBasicDouble(m.M_nenn) * m.n_nenn / kSweepNmPerKwMin * (1.0 - eta) / eta;
  const double PDC =
      (CBasicDouble(Md) * Nnenn / kSweepNmPerKwMin + CBasicDouble(Md) / m.M_nenn * lossPower).Value();

  SZRKMainSweep sweep;
  sweep.n_E1 = m.nINf;
  sweep.M_E1 = m.MNf;
  sweep.n_G2 = Nnenn;
  sweep.M_G2 = Md;
  sweep.P_G2 = pdc;
  sweep.n_E4 = m.nIKBf;
  sweep.M_E4 = m.MKBf;
  sweep.n_G5 = NPkb;
  sweep.M_G5 = Mkb;
  sweep.n_E7 = m.nImax;
  sweep.M_E7 = m.M_max;
  sweep.n_G8 = NMmax;
  sweep.M_G8 = Mmax;
  sweep.P_G8 = pkb3;
  CSafeArrayPtr table = CZRKSweeps::KennlinieHSPZRK(*this, sweep, 0);

  CZRKClosingColumns closing(*this, "ErzeugeZeileHSPZRK");
  CRowBuilderFrame& frame = closing.Frame();
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(kZRKMainRowColumns);
  _Zeile& row = *created.Get();
  auto number = [&](std::u16string_view group, std::u16string_view symbol, std::u16string_view unit,
                    double value, int32_t digits) {
    AddColumn(row, group, symbol, unit, CVariantValue(value), digits, symbol);
  };

  AddColumn(row, u"Motortyp", u"Motor", frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(m_motor)), 0, u"Motor");
  AddColumn(row, u"Kühlart", frame.Caption(u"Kuehlart"), u"",
            CVariantValue(static_cast<int32_t>(m_coolingType)), 0, u"Kühlart");
  number(u"Dauerbetriebsdaten", u"Pd", u"kW", formulas.P_aus_Md(Md, Nnenn), 1);
  number(u"Dauerbetriebsdaten", u"Md", u"Nm", Md, 1);
  number(u"Dauerbetriebsdaten", u"Nnenn", u"min-1", Nnenn, 0);
  number(u"Dauerbetriebsdaten", u"NmxPd", u"min-1", nLim, 0);
  number(u"Kurzzeitbetriebsdaten", u"Pkb", u"kW", formulas.P_aus_Md(Mkb, NPkb), 1);
  number(u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", Mkb, 1);
  number(u"Kurzzeitbetriebsdaten", u"NPkb", u"min-1", NPkb, 0);
  number(u"Kurzzeitbetriebsdaten", u"NmxPkb", u"min-1", speedLimit(), 0);
  {
    // The duty cycle at which the short-time torque can be held.
    const CBasicDouble ratio = CBasicDouble(m.MNf) / Mkb;
    number(u"Kurzzeitbetriebsdaten", u"ED", u"%",
           (CBasicDouble(100.0) * CZRKMotorModel::Smaller(1.0, (ratio * ratio).Value())).Value(), 0);
  }
  number(u"Maximaldaten", u"Pmax", u"kW", formulas.P_aus_Md(Mmax, NMmax), 1);
  number(u"Maximaldaten", u"Mmax", u"Nm", Mmax, 1);
  number(u"Maximaldaten", u"NMmax", u"min-1", NMmax, 0);
  number(u"Maximaldaten", u"NmxPmx", u"min-1", speedLimit(), 0);
  number(u"Nmax", u"Nmax", u"min-1", speedLimit(), 0);
  // The power at the maximum speed is the maximum power: the model has no fall above NMmax.
  number(u"", u"PmxNmax", u"kW", formulas.P_aus_Md(Mmax, NMmax), 1);
  number(u"PDC", u"PDC", u"kW", PDC, 1);
  AddColumn(row, u"Mekasto", u"J", u"kgm2",
            CVariantValue(std::u16string_view(DataItemText(*RequireObject(m_motorDaten.Get()), u"J_rot"))), 7,
            u"J");
  closing.AddControllerColumns(row, u"Regelgerät", true);
  number(u"Regelgerät", u"SB", u"%", (CBasicDouble(Mkb) / Md * 100.0).Value(), 0);
  closing.AddSupplyColumns(row, u"Versorgung", u"Versorgung", u"V", true);
  CResumeNextSection tolerant;
  frame.AddStatusColumn(row, tolerant);

  kennlinie = std::move(table);
  return created;
}
