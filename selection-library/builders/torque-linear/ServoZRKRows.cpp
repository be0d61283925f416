// ServoZRKRows.cpp - the servo row builder of the further synchronous family (ZRK): the servo
// values of the controller's two current sets on the family's voltage-limit speed model, and the
// row of the requested set.
//
// Set 1 takes the controller formulas of the 10 s class, set 2 those of the 2 s class; both are
// computed on every call, whatever the row number. The builder has no handler at all: a missing
// item (a status item included), a text that is no number, a floating-point fault or an end
// speed beyond the 16-bit range reaches the caller as it came, with no row and the curve
// argument as it was.
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/ServoCurrentSet.h"
#include "selection-library/builders/torque-linear/internal/ZRKClosingColumns.h"
#include "selection-library/builders/torque-linear/internal/ZRKMotorModel.h"
#include "selection-library/builders/torque-linear/internal/ZRKSweeps.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <array>
#include <string>

namespace {

// The list kind by which the builder names its list to the supply powers.
constexpr int16_t kZRKServoListKind = 15;
constexpr size_t kZRKServoRowColumns = 25;

}  // namespace

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileServoZRK(CSafeArrayPtr& kennlinie, double zeile) {
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(kZRKServoRowColumns);
  double pdc = 0.0, pkb30 = 0.0, pkb3 = 0.0, pkb03 = 0.0;
  BerechneVersorgungsleistung(pdc, pkb30, pkb3, pkb03, kZRKServoListKind);
  const CZRKMotorModel model(*this);
  const SZRKMotor& m = model.Motor();
  const Funktionen& formulas = model.Formulas();

  const double peak = model.ControllerCurrent(u"Ipeak1_", u"kHz", false);
  const double continuous2 = model.ControllerCurrent(u"Icont2_", u"kHz", true);
  const double standstillCurrent = model.ControllerCurrent(u"icont20_", u"khz", true);
  const double continuous1 = model.ControllerCurrent(u"Icont1_", u"kHz", true);
  const std::array<double, 7> a = {m.INf, m.IKBf, m.I_max, peak, continuous1, continuous2, continuous2};

  // Only the short acceleration time leaves the peak currents to the controller formulas.
  const bool shortAcceleration = m_beschleunigungszeit == kServoShortAcceleration;
  std::array<SServoCurrentSet, 2> sets;
  sets[0].iPeak = formulas.Ipeak_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
  sets[1].iPeak = formulas.Ipeak_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
  if (!shortAcceleration) {
    const double peakLimit = (CBasicDouble(ToDouble(m_faktorMMaxZRK1500.Get())) * m.I_nenn).Value();
    for (SServoCurrentSet& set : sets) set.iPeak = CZRKMotorModel::Smaller(peakLimit, set.iPeak);
  }
  sets[0].iCont = formulas.Icont_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
  sets[1].iCont = formulas.Icont_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);

  // The corner speeds of the set the row shows go to every sweep; without a set they are 0.
  const bool rowOfSet = zeile == 1.0 || zeile == 2.0;
  double nX_pk = 0.0, nX_KB = 0.0, nX_c = 0.0;
  if (rowOfSet) {
    const SServoCurrentSet& shown = sets[zeile == 1.0 ? 0 : 1];
    nX_pk = model.Speed(CZRKMotorModel::Smaller(shown.iPeak, m.I_max));
    nX_KB = model.Speed(CZRKMotorModel::Smaller(shown.iCont, m.IKBf));
    nX_c = model.Speed(CZRKMotorModel::Smaller(shown.iCont, m.INf));
  }

  SZRKServoSweep sweep;
  sweep.n_E1 = m.nImax;
  sweep.M_E1 = m.M_max;
  sweep.n_E3 = m.nIKBf;
  sweep.M_E3 = m.MKBf;
  sweep.n_E5 = m.nINf;
  sweep.M_E5 = m.MNf;
  sweep.n_G2 = nX_pk;
  sweep.P_G2 = pkb03;
  sweep.n_G4 = nX_KB;
  sweep.P_G4 = pdc;
  sweep.n_G6 = nX_c;
  double inertia = 0.0, resistance = 0.0;
  for (int32_t k = 0; k < 2; ++k) {
    SServoCurrentSet& set = sets[k];
    set.mKB = model.Torque(set.iCont);
    set.mc = model.Torque(CZRKMotorModel::Smaller(set.iCont, m.INf));
    const double peakCurrent = CZRKMotorModel::Smaller(set.iPeak, m.I_max);
    set.mMax = model.Torque(peakCurrent);
    set.nMmax = model.Speed(peakCurrent);
    set.nMax = (CBasicDouble(set.nMmax) * (1.0 + (CBasicDouble(m.M_max) - m.M_nenn) / m.M_max)).Value();
    // The set's torques take their places as the set is computed: the first sweep has no set 2.
    if (k == 0) {
      sweep.M_G2a = set.mMax;
      sweep.M_G4a = set.mKB;
    } else {
      sweep.M_G2b = set.mMax;
      sweep.M_G4b = set.mKB;
    }
    sweep.Satz = k + 1;
    // The limited maximum torque at the set's end speed.
    const CSafeArrayPtr atEnd = CZRKSweeps::KennlinieServoZRK(*this, sweep, ToInteger(set.nMax));
    set.mNmax = DoubleTableCell(atEnd.Get(), 0, kZRKServoMaxTorque);
    // No additional inertia and no load torque: nothing in the library sets them.
    if (k == 0) inertia = model.MotorNumber(u"J_rot");
    set.tAcc = formulas.t_acc(set.mMax, set.mNmax, set.nMax, set.nMmax, inertia, 0.0);
    if (k == 0) resistance = model.MotorNumber(u"R_12");
    set.pDC = formulas.P_DC_serv(set.mc, set.nMax, m.M_nenn, m.I_nenn, resistance);
    set.pRS = formulas.P_RS_serv(set.mNmax, set.nMax);
  }
  sweep.Satz = zeile;
  CSafeArrayPtr table = CZRKSweeps::KennlinieServoZRK(*this, sweep, 0);

  const double polePairs = model.MotorNumber(u"Polpaarzahl");
  const double n0 = (CBasicDouble(model.ControllerNumber(u"f_still")) * 60.0 / polePairs).Value();
  const double Md0 = model.Torque(CZRKMotorModel::Smaller(standstillCurrent, m.INf));
  const double Mkb0 = model.Torque(CZRKMotorModel::Smaller(standstillCurrent, m.IKBf));

  if (rowOfSet) {
    const SServoCurrentSet& set = sets[zeile == 1.0 ? 0 : 1];
    CZRKClosingColumns closing(*this, "ErzeugeZeileServoZRK");
    CRowBuilderFrame& frame = closing.Frame();
    _Zeile& row = *created.Get();
    auto number = [&](std::u16string_view symbol, std::u16string_view unit, double value, int32_t digits) {
      AddColumn(row, u"", symbol, unit, CVariantValue(value), digits, symbol);
    };
    const CTextColumns text(row);
    const double m0 = CZRKMotorModel::Smaller(set.mc, set.mKB);
    number(u"M0", u"Nm", m0, 1);
    // The set's continuous-current torque lies below the motor's derated rated torque.
    const bool limited = RoundToDigits(set.mKB, 1).Value() < RoundToDigits(m.MNf, 1).Value();
    text(u"", u"", limited ? u"*)" : u" ", u"stern1");
    number(u"Mmax", u"Nm", set.mMax, 1);
    number(u"nMmax", u"min-1", set.nMmax, 0);
    number(u"Mnmax", u"Nm", set.mNmax, 1);
    number(u"nmax", u"min-1", set.nMax, 1);
    number(u"MKB", u"Nm", set.mKB, 1);
    {
      const CBasicDouble ratio = CBasicDouble(m0) / set.mKB;
      const double duty = (ratio * ratio * 100.0).Value();
      if (duty <= 100.0) {
        number(u"ED", u"%", duty, 0);
      } else {
        AddColumn(row, u"", u"ED", u"%", CVariantValue(int16_t{100}), 0, u"ED");
      }
    }
    number(u"tacc", u"ms", set.tAcc, 0);
    AddColumn(row, u"", u"J", u"kgm2",
              CVariantValue(std::u16string_view(DataItemText(*RequireObject(m_motorDaten.Get()), u"J_ROT"))),
              7, u"J");
    number(u"PDC", u"kW", set.pDC, 1);
    number(u"PRS", u"kW", set.pRS, 1);
    number(u"n0", u"min-1", n0, 0);
    number(u"Md0", u"Nm", Md0, 1);
    number(u"Mkb0", u"Nm", Mkb0, 1);
    text(u"tMmax", u"", shortAcceleration ? kServoShortAcceleration : kServoLongAcceleration, u"tMmax");
    text(u"Motor", frame.MotorUnitText(false, u""), m_motor, u"Motor");
    AddColumn(row, u"", frame.Caption(u"Kuehlart"), u"", CVariantValue(static_cast<int32_t>(m_coolingType)),
              0, u"Kühlart");
    closing.AddControllerColumns(row, u"", true);
    number(u"SB", u"%", (CBasicDouble(set.iPeak) / m.I_nenn * 100.0).Value(), 0);
    closing.AddSupplyColumns(row, u"", u"", u"", true);
    closing.AddRequiredStatusColumn(row);
  }

  kennlinie = std::move(table);
  return created;
}
