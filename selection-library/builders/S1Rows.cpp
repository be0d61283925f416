// S1Rows.cpp - the S1 row builder of the asynchronous motors: its frame and the layout of its one
// row at the operating speed.
//
// Error stretches of a row: strict from the first data item to the component column (a failure
// hands over the curve table once the first sweep has run, and no row); tolerant from "Status" to
// the last column of the sizing program (each column is one step, skipped when it fails). Up to
// the standstill speed the row's torques are held to the standstill torques.
#include "selection-library/builders/internal/S1RowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kAsyncS1SourceActiveList = "ActiveList";
constexpr const char* kAsyncS1FaultText = "S1-Fehler";
// The run-time error of an invalid argument.
constexpr int32_t kAsyncS1InvalidArgument = 5;
constexpr std::u16string_view kAsyncS1Group = u"S1-Auswahldaten";
// The columns of a row, and of a row with the sizing program's columns.
constexpr size_t kAsyncS1RowColumns = 19;
constexpr size_t kAsyncS1RowColumnsWithSizing = 23;

}  // namespace

std::u16string CS1RowBuilder::WorkingPointText() const {
  const SS1Values& v = m_values;
  return CRowBuilderFrame::NumberText(v.Mkb0) + u";" + CRowBuilderFrame::NumberText(v.Md0) + u";" +
         Utf8ToUtf16(std::to_string(v.n_0));
}

void CS1RowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SS1SweepChains& c = m_chains;
  const SS1Values& v = m_values;
  const Funktionen& f = m_formulas;
  m_row = CRowBuilderFrame::NewRow(s, kAsyncS1RowColumns, kAsyncS1RowColumnsWithSizing);
  _Zeile& row = *m_row.Get();
  const CNumberColumns number(row, kAsyncS1Group);
  const CTextColumns text(row, kAsyncS1Group);

  const int16_t n_B = s.m_betriebsdrehzahl;
  const double f_B = f.f_derat(v.a0, v.n0, c.f_mS1, n_B);
  AddColumn(row, kAsyncS1Group, u"n1", u"min-1", CVariantValue(n_B), 0, u"n1");

  // The torques at the operating speed, held to the standstill torques up to the standstill
  // speed.
  const CSafeArrayPtr atSpeed = s.KennlinieS1(u"", c, s.m_betriebsdrehzahl);
  m_parallel = s.m_rvjAnordnung == u"true";
  double M_d = DoubleTableCell(atSpeed.Get(), 0, kS1ContinuousTorque);
  double M_kz10 = DoubleTableCell(atSpeed.Get(), 0, kS1Torque10s);
  double M_kz60 = DoubleTableCell(atSpeed.Get(), 0, kS1Torque60s);
  if (n_B <= v.n_0) {
    M_d = CAuswahlliste::Min3(M_d, Doubled(v.Md0), kNoLimit);
    M_kz10 = CAuswahlliste::Min3(M_kz10, Doubled(v.Mkb0), kNoLimit);
    M_kz60 = CAuswahlliste::Min3(M_kz60, Doubled(v.Mkb0), kNoLimit);
  }
  number(u"Pdn1", u"kW", (CBasicDouble(M_d) * n_B / kSweepNmPerKwMin).Value(), 1, u"Pd");
  number(u"Mdn1", u"Nm", M_d, 1, u"MdN1");
  number(u"Mkz(10s)", u"Nm", M_kz10, 1, u"Mkz(10s)");
  number(u"Mkz(60s)", u"Nm", M_kz60, 1, u"Mkz(60s)");

  // The DC-bus power: the motor's losses in continuous duty and the power at the operating speed,
  // held to the supply's continuous power.
  const double P_loss = (CBasicDouble(1.0 - m_eta) * c.mS1.P / m_eta).Value();
  double P_DCB = 0.0;
  if (m_parallel) {
    const double P_B =
        CAuswahlliste::Min3(AsyncChainPower(AsyncChainWithCurrent(c.mS1, c.I_q), n_B, f_B, c.K_M),
                            AsyncChainPower(c.rS1, n_B, 1.0, c.K_M), kNoLimit);
    P_DCB = Doubled(CAuswahlliste::Min3(v.P_sup, (CBasicDouble(P_loss) + P_B).Value(), kNoLimit));
  } else {
    const double pd = ToDouble(*RowValue(row, u"Pd").Ptr());
    P_DCB = CAuswahlliste::Min3(v.P_sup, (CBasicDouble(P_loss) + pd).Value(), kNoLimit);
  }
  number(u"PDC", u"kW", P_DCB, 1, u"PDC");

  AddColumn(row, kAsyncS1Group, u"n0", u"min-1", CVariantValue(v.n_0), 0, u"n0");
  number(u"Md0", u"Nm", Doubled(v.Md0), 1, u"Md0");
  number(u"Mkb0", u"Nm", Doubled(v.Mkb0), 1, u"Mkb0");
  const std::u16string motor = m_parallel ? u"2x " + s.m_motor : s.m_motor;
  AddColumn(row, kAsyncS1Group, u"Motor", m_frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(motor)), 0, u"Motor");
  // The inertia as stored; two motors make it a number.
  if (m_parallel) {
    number(u"J", u"kgm2", Doubled(MotorNumber(u"J_rot")), 7, u"J");
  } else {
    const std::u16string inertia = DataItemText(*RequireObject(s.m_motorDaten.Get()), u"J_rot");
    AddColumn(row, kAsyncS1Group, u"J", u"kgm2", CVariantValue(std::u16string_view(inertia)), 7, u"J");
  }

  // The cooling column holds "0" whatever the cooling.
  text(m_frame.Caption(u"Kuehlart"), u"0", u"Kühlung");
  {
    const std::u16string caption = m_frame.Caption(u"Regelgeraet");
    bool shown = true;
    const std::u16string controller = m_frame.ControllerText(shown, false);
    if (shown) text(caption, controller, u"Regelgerät");
  }
  if (m_frame.ForeignController()) {
    AddColumn(row, kAsyncS1Group, u"PWM", u"kHz", CVariantValue(std::u16string_view(u"---")), 0, u"PWM");
  } else {
    AddColumn(row, kAsyncS1Group, u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
  number(u"SB", u"%", (CBasicDouble(100.0) * v.M_0kb / v.M_n).Value(), 0, u"SB");
  text(m_frame.Caption(u"Versorgung"), s.m_versorgung, u"Versorgung");
  m_frame.AddMainsColumn(row, kAsyncS1Group, u"V");
  {
    const std::u16string caption = m_frame.Caption(u"Zusatz");
    AddColumn(row, u"Zusatz", caption, u"", CVariantValue(std::u16string_view(m_frame.ComponentText())), 0,
              u"Zusatz");
  }

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) {
    m_frame.AddSizingHeadColumns(row, tolerant, u"S1");
    m_frame.AddSizingColumn(
        row, tolerant, u"P_DC_U_act", u"", [&] { return v.P_sup; }, 2, u"P_DC_U_act");
  }
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileS1(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile,
                                   double zeilenNummer) {
  zeile = {};
  CS1RowBuilder builder(*this, zeilenNummer);
  bool served = true;
  try {
    served = builder.ComputeChains();
    if (served) {
      builder.ComputeStandstill();
      if (m_arbeitspunktmodus) {
        m_arbeitspunktwerte = builder.WorkingPointText();
        kennlinie = builder.TakeCurve();
        return;
      }
      builder.BuildRow();
      kennlinie = builder.TakeCurve();
      zeile = builder.TakeRow();
    }
  } catch (const CBasicError& error) {
    if (CSafeArrayPtr curve = builder.TakeCurve()) kennlinie = std::move(curve);
    if (error.Number() == kAsyncS1InvalidArgument)
      RaiseError(kErrorS1NoTorqueCurrent, kAsyncS1SourceActiveList, kAsyncS1FaultText);
    RaiseError(kErrorRowBuilder, kAsyncS1SourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
  // The class leaves the motor no torque-producing current: no row, the curve as it was.
  if (!served) RaiseError(kErrorS1NoTorqueCurrent, kAsyncS1SourceActiveList, kAsyncS1FaultText);
}
