// HSPQRVRows.cpp - the main-list row builder of the built-in torque motors: its motor model on
// the loaded controller and supply, its one row and its frame.
//
// Every item is read by key from the loaded data and every formula runs on the checked
// arithmetic of the basic-runtime kit, so a missing item, a text that is no number or a
// floating-point fault raises. The handler covers the whole builder: a failure hands over the
// curve table as far as it is filled (all zero before the sweep) and ends the builder with its
// own error. Only the sizing program's columns at the end are tolerant: each is one step,
// skipped when it fails.
#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <string>

namespace {

// The DC-bus power of the continuous duty over its mechanical power.
constexpr double kTorqueMainDcBusPowerFactor = 1.25;
// The columns of a row, and of a row with the sizing program's columns.
constexpr size_t kTorqueMainRowColumns = 26;
constexpr size_t kTorqueMainRowColumnsWithSizing = 30;

}  // namespace

CHSPQRVRowBuilder::CHSPQRVRowBuilder(CAuswahlliste& selection)
    : m_selection(selection),
      m_frame(selection, "ErzeugeZeileHSPQRV"),
      m_curve(kQRVLastPoint + 1, kHSPQRVCurveColumns) {}

double CHSPQRVRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CHSPQRVRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}

// ---- the model ----

void CHSPQRVRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  SHSPQRVValues& v = m_values;
  double pkb30 = 0.0, pkb03 = 0.0;
  s.BerechneVersorgungsleistung(v.pdc, pkb30, v.pkb3, pkb03, alHSPQRV);

  const double mNenn = MotorNumber(u"M_nenn");
  const double mMax = MotorNumber(u"M_max");
  const double iqNenn = MotorNumber(u"Iq_nenn");
  const double iMax = MotorNumber(u"I_max");
  const double kM = MotorNumber(u"K_M_nenn");
  const double nNenn = MotorNumber(u"n_nenn");
  const double nMax = MotorNumber(u"n_max");
  const double nMaxMech = MotorNumber(u"n_max_mech");
  const CBasicDouble ambient = CBasicDouble(s.m_fUmgeb) / 100.0;
  const CBasicDouble voltage = CBasicDouble(s.m_udcAct) / kQRVDataSheetVolts;

  v.I_ue =
      CAuswahlliste::Min3((CBasicDouble(iqNenn) * s.m_ueberlastfaehigkeit / 100.0).Value(), iMax, kNoLimit);
  v.MmaxF = (CBasicDouble(m_formulas.M_I_qrv(mNenn, mMax, iqNenn, iMax, kM, v.I_ue)) * ambient).Value();
  v.MNf = (CBasicDouble(mNenn) * ambient).Value();
  v.IqNf = (CBasicDouble(iqNenn) * ambient).Value();
  v.nNu = (CBasicDouble(nNenn) * voltage).Value();
  v.nMmax = (CBasicDouble(v.IqNf) / iMax * v.nNu).Value();
  v.n_lim = CAuswahlliste::Min3(nMax, nMaxMech, kQRVNoSpeedLimit);
  v.nMaxU = (CBasicDouble(v.n_lim) * voltage).Value();

  // The controller's currents at the PWM frequency; the continuous one with the motor's
  // ambient derating.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double peakCurrent = ControllerNumber(u"Ipeak1_" + pwm + u"kHz");
  const double continuousCurrent = m_formulas.Icont(ControllerNumber(u"icont2_" + pwm + u"khz"), s.m_fUmgeb);
  v.I_kb = CAuswahlliste::Min3((CBasicDouble(iqNenn) * s.m_faktorPKB).Value(), continuousCurrent, kNoLimit);
  v.M_kbI = m_formulas.M_I_qrv(v.MNf, mMax, v.IqNf, iMax, kM, v.I_kb);

  v.Md = CAuswahlliste::Min3(v.MNf, v.M_kbI, kNoLimit);
  v.Mkb = CAuswahlliste::Min3(v.M_kbI, v.MmaxF, kNoLimit);
  // The maximum torque and its speed from the motor's items as stored.
  const double peak = CAuswahlliste::Min3(iMax, peakCurrent, kNoLimit);
  v.Mmax = m_formulas.M_I_qrv(mNenn, mMax, iqNenn, iMax, kM, peak);
  v.NMmax = m_formulas.n_M_qrv(mNenn, mMax, v.nMmax, v.nNu, v.n_lim, v.Mmax);
  // The speed at Md on the line from (0, nMaxU) to (MNf, nNu).
  v.Nnenn = ((CBasicDouble(v.nNu) - v.nMaxU) / v.MNf * v.Md + v.nMaxU).Value();
  v.NPkb = v.Mkb < v.MNf ? v.Nnenn : m_formulas.n_M_qrv(v.MNf, mMax, v.nMmax, v.nNu, v.n_lim, v.Mkb);
  v.Nmax = v.nMaxU;
  v.PDC = (CBasicDouble(kTorqueMainDcBusPowerFactor) * v.Md * v.Nnenn / kSweepNmPerKwMin).Value();
  // The power at the maximum speed, its torque held to the supply's short-time power; the curve
  // at its own end speed is 0 whenever nMaxU lies above nNu.
  const double torqueAtMaxSpeed =
      CAuswahlliste::Min3(v.Mmax, m_formulas.M_n_qrv(v.MNf, mMax, v.nMmax, v.nNu, v.nMaxU, mMax, v.nMaxU),
                          (CBasicDouble(v.pkb3) * kSweepNmPerKwMin / v.nMaxU).Value());
  v.PmxNmax = m_formulas.P_aus_Md(torqueAtMaxSpeed, v.nMaxU);

  SQRVMainSweep sweep;
  sweep.n_0 = v.nMaxU;
  sweep.M_1 = v.MNf;
  sweep.n_2 = v.nMmax;
  sweep.n_1 = v.nNu;
  sweep.M_Grenz_2 = v.Mmax;
  sweep.M_Kappe_3 = v.MmaxF;
  sweep.M_Grenz_4 = v.Mkb;
  sweep.M_Grenz_6 = v.Md;
  const CSafeArrayPtr table = CQRVSweeps::KennlinieHSPQRV(s, sweep);
  // Cell by cell into the builder's table, which raises subscript out of range for a point or
  // quantity beyond its own.
  const int32_t lastPoint = DoubleTableLastRow(table.Get());
  int32_t lastColumn = -1;
  RaiseIfAutomationFailed(SafeArrayGetUBound(table.Get(), 2, &lastColumn));
  for (int32_t point = 0; point <= lastPoint; ++point) {
    for (int32_t column = 0; column <= lastColumn; ++column)
      m_curve.Put(point, column, DoubleTableCell(table.Get(), point, column));
  }
}

int16_t CHSPQRVRowBuilder::PointWhereCurveFallsBelow(int32_t column, double threshold) const {
  return CQRVSweeps::SucheTabellenindexAb(m_curve.ToArray().Get(), column, threshold);
}

// ---- the row ----

CInterfacePtr<_Zeile> CHSPQRVRowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SHSPQRVValues& v = m_values;
  CInterfacePtr<_Zeile> created =
      CRowBuilderFrame::NewRow(s, kTorqueMainRowColumns, kTorqueMainRowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const CNumberColumns number(row);
  const CTextColumns text(row);

  text(u"Motortyp", u"Motor", m_frame.MotorUnitText(false, u""), s.m_motor, u"Motor");
  AddColumn(row, u"Kühlart", m_frame.Caption(u"Kuehlart"), u"", CVariantValue(int16_t{0}), 0, u"Kühlart");

  const double pd = m_formulas.P_aus_Md(v.Md, v.Nnenn);
  number(u"Dauerbetriebsdaten", u"Pd", u"kW", pd, 1, u"P_Dauer");
  number(u"Dauerbetriebsdaten", u"Md", u"Nm", v.Md, 1, u"Md");
  number(u"Dauerbetriebsdaten", u"Nnenn", u"min-1", v.Nnenn, 0, u"Nnenn");
  number(u"Dauerbetriebsdaten", u"NmxPd", u"min-1", v.Nnenn, 0, u"NmxPd");
  const double pkb = m_formulas.P_aus_Md(v.Mkb, v.NPkb);
  number(u"Kurzzeitbetriebsdaten", u"Pkb", u"kW", pkb, 1, u"Pkb");
  number(u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", v.Mkb, 1, u"Mkb");
  number(u"Kurzzeitbetriebsdaten", u"NPkb", u"min-1", v.NPkb, 0, u"NPkb");
  {
    // Where the short-time power curve falls below Pkb; no point reaching it leaves NPkb.
    const int16_t point = PointWhereCurveFallsBelow(kQRVMainShortTimePower, pkb);
    const double nmxPkb = point == 0 ? v.NPkb : m_curve.Get(point, kQRVMainSpeed);
    number(u"Kurzzeitbetriebsdaten", u"NmxPkb", u"min-1", nmxPkb, 0, u"NmaxPkb");
  }
  {
    // The duty cycle at which the short-time torque can be held.
    const CBasicDouble ratio = CBasicDouble(v.MNf) / v.Mkb;
    const double duty = CAuswahlliste::Min3(1.0, (ratio * ratio).Value(), kNoLimit);
    number(u"Kurzzeitbetriebsdaten", u"ED", u"%", (CBasicDouble(duty) * 100.0).Value(), 0, u"ED");
  }
  const double pmax = m_formulas.P_aus_Md(v.Mmax, v.NMmax);
  number(u"Maximaldaten", u"Pmax", u"kW", pmax, 1, u"Pmax");
  number(u"Maximaldaten", u"Mmax", u"Nm", v.Mmax, 0, u"Mmax");
  number(u"Maximaldaten", u"NMmax", u"min-1", v.NMmax, 0, u"NMmax");
  number(u"Maximaldaten", u"NmxPmx", u"min-1",
         m_curve.Get(PointWhereCurveFallsBelow(kQRVMainMaxPower, pmax), kQRVMainSpeed), 0, u"NmxPmx");
  number(u"Maximaldaten", u"Nmax", u"min-1", v.Nmax, 0, u"Nmax");
  number(u"Maximaldaten", u"PmxNmax", u"kW", v.PmxNmax, 1, u"PmxNmax");
  number(u"Maximaldaten", u"PDC", u"kW", v.PDC, 1, u"PDC");
  AddColumn(row, u"Mekasto", u"J", u"kgm2",
            CVariantValue(std::u16string_view(DataItemText(*RequireObject(s.m_motorDaten.Get()), u"J_rot"))),
            7, u"J");
  AddColumn(row, u"Regelgerät", m_frame.Caption(u"Regelgeraet"), u"",
            CVariantValue(std::u16string_view(s.m_regler)), 0, u"Regelgerät");

  if (m_frame.ForeignController()) {
    text(u"Regelgerät", u"PWM", u"kHz", u"---", u"PWM");
  } else {
    AddColumn(row, u"Regelgerät", u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
  number(u"Regelgerät", u"SB", u"%", (CBasicDouble(s.m_faktorPKB) * 100.0).Value(), 0, u"SB");
  m_frame.AddSupplyColumns(row, u"Netz", kQRVFanControllerFamily);
  // The three status items are required here; what they hold decides the status.
  for (_Daten* data : {s.m_motorDaten.Get(), s.m_reglerDaten.Get(), s.m_versorgungDaten.Get()})
    static_cast<void>(DataItemText(*RequireObject(data), u"AWL-Status"));
  text(u"Status", u"Status", u"", m_frame.StatusText(), u"Status");

  if (s.m_mekasto) {
    CResumeNextSection tolerant;
    m_frame.AddSizingHeadColumns(row, tolerant, u"MS");
    m_frame.AddSizingColumn(
        row, tolerant, u"P_DC_U_act", u"", [&] { return v.pdc; }, 2, u"P_DC_U_act");
  }
  return created;
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileHSPQRV(CSafeArrayPtr& kennlinie) {
  CHSPQRVRowBuilder builder(*this);
  try {
    builder.ComputeValues();
    CInterfacePtr<_Zeile> row = builder.BuildRow();
    kennlinie = builder.Curve();
    return row;
  } catch (const CBasicError& error) {
    kennlinie = builder.Curve();
    RaiseError(kErrorRowBuilder, kQRVSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
