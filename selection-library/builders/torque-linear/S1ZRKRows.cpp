// S1ZRKRows.cpp - the S1 row builder of the further synchronous family (ZRK): the S1 data of one
// overload class of the controller at the operating speed, on the family's voltage-limit speed
// model.
//
// The classes are the controller's short-time classes 2.0 and 1.5 and its continuous current
// alone in all three roles; any other class number selects no controller current. The builder
// has no handler before its status column: a missing item, a text that is no number, a
// floating-point fault or a 16-bit overflow of the standstill or operating speed reaches the
// caller as it came, with no row and the curve argument as it was. From the status column on
// every step is tolerant.
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/ZRKClosingColumns.h"
#include "selection-library/builders/torque-linear/internal/ZRKMotorModel.h"
#include "selection-library/builders/torque-linear/internal/ZRKSweeps.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <string>

namespace {

// The list kind by which the builder names its list to the supply powers.
constexpr int16_t kZRKS1ListKind = 14;
constexpr std::u16string_view kZRKS1Group = u"S1-Auswahldaten";
constexpr size_t kZRKS1RowColumns = 19;
// The third value of the short-time ratio's minimum.
constexpr double kZRKS1NoCurrentLimit = 9999999999999.0;

// The controller items of a class's continuous, 10 s and 60 s current (before the PWM suffix).
struct SZRKS1ClassKeys {
  std::u16string_view continuous;
  std::u16string_view tenSeconds;
  std::u16string_view sixtySeconds;
};
constexpr SZRKS1ClassKeys kZRKS1ClassKeys[] = {
    {u"Icont_Ikz2.0/10s_", u"Ikz2.0/10s_", u"Ikz2.0/60s_"},
    {u"Icont_Ikz1.5/10s_", u"Ikz1.5/10s_", u"Ikz1.5/60s_"},
    {u"Icont2_", u"Icont2_", u"Icont2_"},
};

}  // namespace

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileS1ZRK(CSafeArrayPtr& kennlinie, int16_t ueberlastklasse) {
  double pdc = 0.0, pkb30 = 0.0, pkb3 = 0.0, pkb03 = 0.0;
  BerechneVersorgungsleistung(pdc, pkb30, pkb3, pkb03, kZRKS1ListKind);
  const CZRKMotorModel model(*this);
  const SZRKMotor& m = model.Motor();
  const Funktionen& formulas = model.Formulas();

  double classContinuous = 0.0, classTenSeconds = 0.0, classSixtySeconds = 0.0;
  if (ueberlastklasse >= 1 && ueberlastklasse <= 3) {
    const SZRKS1ClassKeys& keys = kZRKS1ClassKeys[ueberlastklasse - 1];
    classContinuous = model.ControllerCurrent(keys.continuous, u"khz", true);
    classTenSeconds = model.ControllerCurrent(keys.tenSeconds, u"khz", true);
    classSixtySeconds = model.ControllerCurrent(keys.sixtySeconds, u"khz", true);
  }
  const double standstillCurrent = model.ControllerCurrent(u"icont20_", u"khz", true);

  const CBasicDouble eta = model.MotorNumber(u"eta");
  const double lossPower = (CBasicDouble(m.M_nenn) * m.n_nenn / kSweepNmPerKwMin * (1.0 - eta) / eta).Value();

  const double Id = CZRKMotorModel::Smaller(classContinuous, m.INf);
  const double Ik10 =
      CZRKMotorModel::Smaller(classTenSeconds, (CBasicDouble(m.INf) * m_kz10sFaktorZRK).Value());
  const double Ik60 =
      CZRKMotorModel::Smaller(classSixtySeconds, (CBasicDouble(m.INf) * m_kz60sFaktorZRK).Value());
  const double Md = model.Torque(Id);
  const double M10 = model.Torque(Ik10);
  const double M60 = model.Torque(Ik60);
  const double Md0 = model.Torque(CZRKMotorModel::Smaller(standstillCurrent, m.INf));
  const double Mkb0 = model.Torque(CZRKMotorModel::Smaller(standstillCurrent, m.IKBf));
  const double nd = model.Speed(Id);
  const double nk60 = model.Speed(Ik60);
  const double nk10 = model.Speed(Ik10);

  SZRKS1Sweep sweep;
  sweep.n_E1 = m.nINf;
  sweep.M_E1 = m.MNf;
  sweep.n_G2 = nd;
  sweep.M_G2 = Md;
  sweep.P_G = pdc;
  sweep.M_VBezug = m.M_nenn;
  sweep.P_Verlust = lossPower;
  sweep.n_E3 = m.nIKBf;
  sweep.M_E3 = m.MKBf;
  sweep.n_G4 = nk60;
  sweep.M_G4 = M60;
  sweep.n_G5 = nk10;
  sweep.M_G5 = M10;
  CSafeArrayPtr table = CZRKSweeps::KennlinieS1ZRK(*this, sweep, 0);

  CZRKClosingColumns closing(*this, "ErzeugeZeileS1ZRK");
  CRowBuilderFrame& frame = closing.Frame();
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(kZRKS1RowColumns);
  _Zeile& row = *created.Get();
  const double polePairs = model.MotorNumber(u"Polpaarzahl");
  const int16_t n0 = ToInteger((CBasicDouble(model.ControllerNumber(u"f_still")) * 60.0 / polePairs).Value());

  // The limited torques at the operating speed (in working-point mode at the working point).
  const CSafeArrayPtr atSpeed = CZRKSweeps::KennlinieS1ZRK(*this, sweep, m_betriebsdrehzahl);
  const double MB = DoubleTableCell(atSpeed.Get(), 0, kZRKS1Torque);
  const double MB10 = DoubleTableCell(atSpeed.Get(), 0, kZRKS1TenSecondTorque);
  const double MB60 = DoubleTableCell(atSpeed.Get(), 0, kZRKS1SixtySecondTorque);
  const double nLim = CZRKMotorModel::Smaller(model.MotorNumber(u"n_max"), model.MotorNumber(u"n_max_mech"));
  const int16_t n1 = ToInteger(CZRKMotorModel::Smaller(m_betriebsdrehzahl, nLim));
  // At and below the standstill speed the standstill torques hold.
  const bool aboveStandstill = m_betriebsdrehzahl > n0;
  const double Mn1 = aboveStandstill ? MB : CZRKMotorModel::Smaller(MB, Md0);
  const double Mk10 = aboveStandstill ? MB10 : CZRKMotorModel::Smaller(MB10, Mkb0);
  const double Mk60 = aboveStandstill ? MB60 : CZRKMotorModel::Smaller(MB60, Mkb0);

  const CNumberColumns number(row, kZRKS1Group);
  AddColumn(row, kZRKS1Group, u"n1", u"min-1", CVariantValue(n1), 0, u"n1");
  number(u"Pdn1", u"kW", formulas.P_aus_Md(Mn1, n1), 1, u"Pd");
  number(u"Mdn1", u"Nm", Mn1, 1, u"MdN1");
  number(u"Mkz(10s)", u"Nm", Mk10, 1, u"Mkz(10s)");
  number(u"Mkz(60s)", u"Nm", Mk60, 1, u"Mkz(60s)");
  // The DC-bus demand: the power at the operating point and the rated losses scaled with Md.
  number(u"PDC", u"kW",
         (CBasicDouble(formulas.P_aus_Md(Mn1, n1)) + CBasicDouble(Md) / m.M_nenn * lossPower).Value(), 1,
         u"PDC");
  AddColumn(row, kZRKS1Group, u"n0", u"min-1", CVariantValue(n0), 0, u"n0");
  number(u"Md0", u"Nm", Md0, 1, u"Md0");
  number(u"Mkb0", u"Nm", Mkb0, 1, u"Mkb0");
  // The unit has no text before its line break: the caption the selection translated last belongs
  // to an earlier row.
  AddColumn(row, kZRKS1Group, u"Motor", u"<br/>" + frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(m_motor)), 0, u"Motor");
  AddColumn(row, kZRKS1Group, u"J", u"kgm2",
            CVariantValue(std::u16string_view(DataItemText(*RequireObject(m_motorDaten.Get()), u"J_rot"))), 7,
            u"J");
  AddColumn(row, kZRKS1Group, frame.Caption(u"Kuehlart"), u"", CVariantValue(std::u16string_view(u"0")), 0,
            u"Kühlung");
  closing.AddControllerColumns(row, kZRKS1Group, false);
  {
    // The 10 s current the class and the motor allow, in per cent of the rated current.
    const double allowed = CAuswahlliste::Min3(classTenSeconds, m.I_max, kZRKS1NoCurrentLimit);
    number(u"SB", u"%", CAuswahlliste::Max2(100.0, (CBasicDouble(allowed) / m.I_nenn * 100.0).Value()), 0,
           u"SB");
  }
  closing.AddSupplyColumns(row, kZRKS1Group, kZRKS1Group, u"V", false);
  CResumeNextSection tolerant;
  frame.AddStatusColumn(row, tolerant);

  kennlinie = std::move(table);
  return created;
}
