// ServoRows.cpp - the servo row builder of the asynchronous motors: its frame, the layout of its
// row and the values the sizing program reads with it.
//
// Error stretches of a row: strict from the first data item to the component column (a failure
// hands over the curve table as far as it was filled and the row as far as it was written);
// tolerant from "Status" to the sizing program's last value (each value is one step). In the
// tolerant stretch a value whose computation fails is still added, empty, so the sizing program
// never reads a number that was not worked out; only a value whose adding fails is missing.
#include "selection-library/builders/internal/ServoRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr const char* kAsyncServoBuilderName = "ErzeugeZeileServo";
constexpr const char* kAsyncServoSourceActiveList = "ActiveList";
constexpr std::u16string_view kAsyncServoGroup = u"Servo-Auswahldaten";
constexpr double kAsyncServoSpeedNoLimit = 9999999999.0;
constexpr double kAsyncServoThirdSpeedNoLimit = 999999.0;
// The columns of a row, and of a row with the sizing program's values (at most).
constexpr size_t kAsyncServoRowColumns = 25;
constexpr size_t kAsyncServoRowColumnsWithSizing = 59;

}  // namespace

std::u16string CServoRowBuilder::WorkingPointText() const {
  const SServoValues& v = m_values;
  return CRowBuilderFrame::NumberText(v.Mkb0) + u";" + CRowBuilderFrame::NumberText(v.Md0) + u";" +
         CRowBuilderFrame::NumberText(v.n_0);
}

double CServoRowBuilder::ShownStandstillTorque(double continuousTorque, double peakTorque) {
  return RoundToDigits(CAuswahlliste::Min3(continuousTorque, peakTorque, kNoLimit), 1).Value();
}

bool CServoRowBuilder::ShortTimeBelowRated(double shortTimeTorque, double ratedTorque) {
  return RoundToDigits(shortTimeTorque, 1).Value() < RoundToDigits(ratedTorque, 1).Value();
}

void CServoRowBuilder::StartRow() {
  m_row = CRowBuilderFrame::NewRow(m_selection, kAsyncServoRowColumns, kAsyncServoRowColumnsWithSizing);
  m_limited = ShortTimeBelowRated(Curve(0, kServoShortTimeTorque), m_values.M_n);
}

double CServoRowBuilder::TorqueAt(EServoCurveRow row, double n) const {
  return Curve(CAuswahlliste::SucheTabellenindex(m_swept.Get(), kServoSpeed, n, true), row);
}

void CServoRowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SServoSweepChains& c = m_chains;
  const SServoValues& v = m_values;
  const Funktionen& f = m_formulas;
  _Zeile& row = *m_row.Get();
  const CNumberColumns number(row, kAsyncServoGroup);
  const CTextColumns text(row, kAsyncServoGroup);
  auto written = [&](std::u16string_view key) { return ToDouble(RowValue(row, key).Get()); };

  // The torques at standstill come from the sweep, for two motors in parallel already doubled.
  number(u"M0", u"Nm", ShownStandstillTorque(Curve(0, kServoLimitTorque), Curve(0, kServoPeakTorque)), 1,
         u"M0");
  text(u"Begrenzung", m_limited ? u"*)" : u" ", u"stern");
  number(u"Mmax", u"Nm", Curve(0, kServoPeakTorque), 1, u"Mmax");
  number(u"nMmax", u"min-1", c.pk.n_kn, 0, u"nMmax");
  number(u"Mnmax", u"Nm", v.M_s, 1, u"Mnmax");
  number(u"nmax", u"min-1", v.n_s, 0, u"nmax_servo");
  number(u"MKB", u"Nm", Curve(0, kServoShortTimeTorque), 1, u"Mkb");
  {
    // The duty from the values the row shows; a rounded M0 may take it above 100 %.
    const CBasicDouble ratio = CBasicDouble(written(u"M0")) / written(u"Mkb");
    number(u"ED", u"%", (CBasicDouble(100.0) * ratio * ratio).Value(), 0, u"ED");
  }
  number(u"tacc", u"ms", v.t_s, 0, u"tacc");
  // The inertia as stored; two motors make it a number.
  if (m_parallel) {
    number(u"J", u"kgm2", Doubled(MotorNumber(u"J_rot")), 7, u"J");
  } else {
    AddColumn(row, kAsyncServoGroup, u"J", u"kgm2", CVariantValue(std::u16string_view(MotorText(u"J_rot"))),
              7, u"J");
  }
  const double shortTime = written(u"MKB");
  const double maxSpeed = written(u"nmax_servo");
  number(u"PDC", u"kW", (CBasicDouble(0.25) * f.P_M_n(shortTime, maxSpeed)).Value(), 1, u"PDC");
  number(u"PRS", u"kW", Doubled(f.P_M_n(written(u"Mnmax"), maxSpeed)), 1, u"PRS");
  number(u"n0", u"min-1", v.n_0, 0, u"n0");
  number(u"Md0", u"Nm", Doubled(v.Md0), 1, u"Md0");
  number(u"Mkb0", u"Nm", Doubled(v.Mkb0), 1, u"Mkb0");
  AddColumn(row, u"", u"tMmax", u"",
            CVariantValue(ShortAcceleration() ? kServoShortAcceleration : kServoLongAcceleration), 0,
            u"tMmax");
  const std::u16string motor = m_parallel ? u"2x " + s.m_motor : s.m_motor;
  AddColumn(row, kAsyncServoGroup, u"Motor", m_frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(motor)), 0, u"Motor");
  // The cooling column holds "0" whatever the cooling.
  text(m_frame.Caption(u"Kuehlart"), u"0", u"Kühlung");
  m_frame.AddControllerColumns(row, kAsyncServoGroup, kAsyncServoGroup);
  number(u"SB", u"%", v.SB, 0, u"SB");
  text(m_frame.Caption(u"Versorgung"), s.m_versorgung, u"Versorgung");
  m_frame.AddMainsColumn(row, kAsyncServoGroup, u"V");
  {
    const std::u16string caption = m_frame.Caption(u"Zusatz");
    AddColumn(row, u"Zusatz", caption, u"", CVariantValue(std::u16string_view(m_frame.ComponentText())), 0,
              u"Zusatz");
  }

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) AddSizingValues(row, tolerant);
}

template <class Value>
void CServoRowBuilder::AddSizingValue(_Zeile& row, CResumeNextSection& tolerant, std::u16string_view symbol,
                                      std::u16string_view unit, Value&& value, int32_t digits,
                                      std::u16string_view key) {
  CVariantValue content;
  if (!tolerant.Run([&] { content = CVariantValue(value()); })) {
    LogLibraryLine(kAsyncServoBuilderName,
                   "value \"" + Utf16ToUtf8(key) + "\" left empty: " + tolerant.LastError().Description());
  }
  m_frame.TolerantStep(tolerant, [&] { AddColumn(row, u"Mekasto", symbol, unit, content, digits, key); });
}

void CServoRowBuilder::AddSizingValues(_Zeile& row, CResumeNextSection& tolerant) {
  CAuswahlliste& s = m_selection;
  const SServoSweepChains& c = m_chains;
  const SServoValues& v = m_values;
  const Funktionen& f = m_formulas;
  const SAFEARRAY* const curve = m_swept.Get();
  auto add = [&](std::u16string_view symbol, std::u16string_view unit, auto&& value, int32_t digits,
                 std::u16string_view key) {
    AddSizingValue(row, tolerant, symbol, unit, value, digits, key);
  };
  auto fixed = [&](std::u16string_view symbol, std::u16string_view value, int32_t digits) {
    add(
        symbol, u"", [&] { return value; }, digits, symbol);
  };

  add(
      u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
  add(
      u"t_M_max", u"", [&] { return static_cast<int16_t>(ShortAcceleration() ? 400 : 3000); }, 0, u"t_M_max");
  fixed(u"Delta_T", u"60", 0);
  fixed(u"Auswahllistentyp", u"Servo", 0);
  add(
      u"Faktor a", u"", [&] { return std::u16string_view(u"0"); }, 5, u"Faktora");
  add(
      u"Faktor b", u"", [&] { return std::u16string_view(u"0"); }, 5, u"Faktorb");
  add(
      u"M060", u"Nm", [&] { return v.M_n; }, 2, u"M060");
  {
    // The unrounded torques, unlike the row's marker; a test that fails counts as true.
    const bool limited =
        CRowBuilderFrame::TolerantTest(tolerant, [&] { return Curve(0, kServoShortTimeTorque) < v.M_n; });
    add(
        u"Begrenzung", u"", [&] { return std::u16string_view(limited ? u"ja" : u"nein"); }, 0, u"Begrenzung");
  }
  add(
      u"U_Netz", u"", [&] { return u"3 x " + CRowBuilderFrame::NumberText(s.m_spannung); }, 0, u"UNetz");
  add(
      u"Nmaxtyp", u"", [&] { return MotorText(u"nmaxtyp"); }, 0, u"nmaxtyp");
  add(
      u"dT_virt", u"", [&] { return MotorText(u"dT_virt"); }, 0, u"dTvirt");

  if (m_newerMotor) {
    const double U = s.m_udcAct;
    auto maxSpeedText = [&] { return MotorText(u"n_max"); };
    auto maxSpeed = [&] { return MotorNumber(u"n_max"); };
    // The end of the flat part of the continuous torque, the point where the continuous power
    // stops rising, and the voltage limit of that power on the winding's own inductance.
    auto n1_d = [&] { return f.Minwert_tabelle_ab(kServoLimitTorque, kServoSpeed, curve); };
    auto n2_d = [&] { return f.Maxwert_tabelle(kServoSmallerLimit, kServoSpeed, curve); };
    auto n3_d = [&] {
      const double P_dmax = f.Maxwert_tabelle(kServoSmallerLimit, kServoSmallerLimit, curve);
      return CAuswahlliste::Min3(f.N_gr(U, MotorNumber(u"L_12"), MotorNumber(u"Polpaarzahl"), P_dmax),
                                 maxSpeed(), kAsyncServoThirdSpeedNoLimit);
    };
    auto n1_kb = [&] { return f.Minwert_tabelle_ab(kServoShortTimeTorque, kServoSpeed, curve); };
    auto continuous = [&](double n) { return TorqueAt(kServoLimitTorque, n); };
    auto shortTime = [&](double n) { return TorqueAt(kServoShortTimeTorque, n); };
    auto peak = [&](double n) { return TorqueAt(kServoPeakTorque, n); };

    add(u"n1_d", u"min-1", n1_d, 0, u"n1_d");
    add(
        u"Md_n1_d", u"Nm", [&] { return continuous(n1_d()); }, 1, u"Md_n1_d");
    add(u"n2_d", u"min-1", n2_d, 1, u"n2_d");
    add(
        u"Md_n2_d", u"Nm", [&] { return continuous(n2_d()); }, 1, u"Md_n2_d");
    add(u"n3_d", u"min-1", n3_d, 1, u"n3_d");
    add(
        u"Md_n3_d", u"Nm", [&] { return continuous(n3_d()); }, 1, u"Md_n3_d");
    add(u"n4_d", u"min-1", maxSpeedText, 1, u"n4_d");
    add(
        u"Md_n4_d", u"Nm", [&] { return continuous(maxSpeed()); }, 1, u"Md_n4_d");
    add(u"n1_kb", u"min-1", n1_kb, 1, u"n1_kb");
    add(
        u"Mkb_n1_kb", u"Nm", [&] { return shortTime(n1_kb()); }, 1, u"Mkb_n1_kb");
    add(
        u"n2_kb", u"min-1", [&] { return c.sKB.n_kn; }, 1, u"n2_kb");
    add(
        u"Mkb_n2_kb", u"Nm", [&] { return shortTime(c.sKB.n_kn); }, 1, u"Mkb_n2_kb");
    // The speed is the motor chain's limit, the torque is read at the supply chain's.
    add(
        u"n3_kb", u"min-1",
        [&] { return CAuswahlliste::Min3(c.mKB.n_gr, maxSpeed(), kAsyncServoSpeedNoLimit); }, 1, u"n3_kb");
    add(
        u"Mkb_n3_kb", u"Nm",
        [&] { return shortTime(CAuswahlliste::Min3(c.sKB.n_gr, maxSpeed(), kAsyncServoSpeedNoLimit)); }, 1,
        u"Mkb_n3_kb");
    add(u"n4_kb", u"min-1", maxSpeedText, 1, u"n4_kb");
    add(
        u"Mkb_n4_kb", u"Nm", [&] { return shortTime(maxSpeed()); }, 1, u"Mkb_n4_kb");
    add(
        u"n1_pk", u"min-1", [&] { return c.pk.n_kn; }, 1, u"n1_pk");
    // The peak torque at standstill, not at n1_pk.
    add(
        u"Mpk_n1_pk", u"Nm", [&] { return Curve(0, kServoPeakTorque); }, 1, u"Mpk_n1_pk");
    add(
        u"n2_pk", u"min-1", [&] { return c.pk.n_gr; }, 1, u"n2_pk");
    add(
        u"Mpk_n2_pk", u"Nm", [&] { return peak(c.pk.n_gr); }, 1, u"Mpk_n2_pk");
    add(u"n3_pk", u"min-1", maxSpeedText, 1, u"n3_pk");
    add(
        u"Mpk_n3_pk", u"Nm", [&] { return peak(maxSpeed()); }, 1, u"Mpk_n3_pk");
  }
  add(
      u"P_DC_U_act", u"", [&] { return v.P_sup; }, 2, u"P_DC_U_act");
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileServo(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile,
                                      double zeilenNummer) {
  zeile = {};
  CServoRowBuilder builder(*this, zeilenNummer);
  bool served = true;
  try {
    served = builder.ComputeChains();
    if (served) {
      builder.StartRow();
      builder.ComputeStandstill();
      if (m_arbeitspunktmodus) {
        m_arbeitspunktwerte = builder.WorkingPointText();
        kennlinie = builder.CurveArray();
        return;
      }
      builder.BuildRow();
      kennlinie = builder.CurveArray();
      zeile = builder.TakeRow();
    }
  } catch (const CBasicError& error) {
    kennlinie = builder.CurveArray();
    zeile = builder.TakeRow();
    RaiseError(kErrorRowBuilder, kAsyncServoSourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
  // The controller leaves no first row: no row, no message, the curve as it was.
  if (!served) RaiseError(kErrorRowNotServed, kAsyncServoSourceActiveList, "");
}
