// HSPRows.cpp - the main-spindle row builder of the asynchronous motors: its frame and the layout
// of its one row.
//
// Error stretches of a row: strict from the first data item to the component column (a failure
// hands over the curve table as far as it is filled and the row as far as it is written, and ends
// the builder with its own error); tolerant from "Status" to the last column of the sizing program
// (each column is one step, skipped when it fails); strict again from the hand-over on. The row's
// continuous and short-time points are read back from the row as written, so the speeds belong to
// the values the row shows.
#include "selection-library/builders/internal/HSPRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kHSPSourceActiveList = "ActiveList";
// The columns of a row, and of a row with the sizing program's columns.
constexpr size_t kHSPRowColumns = 26;
constexpr size_t kHSPRowColumnsWithSizing = 30;

// The speed of the point the search found; a search before the first point fails with the
// subscript error.
double HSPSpeedAtIndex(const SAFEARRAY* table, int32_t index) {
  return DoubleTableCell(table, index, kHSPSpeed);
}

}  // namespace

void CHSPRowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SHSPSweepChains& c = m_chains;
  const SHSPValues& v = m_values;
  m_row = CRowBuilderFrame::NewRow(s, kHSPRowColumns, kHSPRowColumnsWithSizing);
  _Zeile& row = *m_row.Get();
  const SAFEARRAY* curve = m_curve.Get();
  const CNumberColumns number(row);
  auto written = [&](std::u16string_view key) { return ToDouble(*RowValue(row, key).Ptr()); };
  auto doubled = [&](double value) { return m_parallel ? (CBasicDouble(2.0) * value).Value() : value; };
  auto torque = [](double power, double speed) {
    return (CBasicDouble(power) * kSweepNmPerKwMin / speed).Value();
  };

  const std::u16string motor = m_parallel ? u"2x " + s.m_motor : s.m_motor;
  AddColumn(row, u"Motortyp", u"Motor", m_frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(motor)), 0, u"Motor");
  AddColumn(row, u"Kühlart", m_frame.Caption(u"Kuehlart"), u"", CVariantValue(int16_t{0}), 0, u"Kühlart");

  // Continuous duty: the smaller chain, where the continuous limit first reaches it.
  const double pd = CAuswahlliste::Min3(doubled(c.rS1.P), doubled(c.mS1.P),
                                        CAuswahlliste::MaxTabellenzeile(curve, kHSPContinuousLimit));
  number(u"Dauerbetriebsdaten", u"Pd", u"kW", pd, 1, u"P_Dauer");
  {
    const double shown = written(u"P_Dauer");
    const double nNenn =
        HSPSpeedAtIndex(curve, CAuswahlliste::SucheTabellenindex(curve, kHSPContinuousLimit, shown, false));
    number(u"Dauerbetriebsdaten", u"Md", u"Nm", torque(shown, nNenn), 1, u"M_Dauer");
    number(u"Dauerbetriebsdaten", u"Nnenn", u"min-1", nNenn, 0, u"Nnenn");
  }
  const double nmxPd = c.mS1.P < c.rS1.P ? CAuswahlliste::Min3(v.n_end, c.mS1.n_gr, kNoLimit)
                                         : CAuswahlliste::Min3(v.n_end, c.rS1.n_gr, kNoLimit);
  number(u"Dauerbetriebsdaten", u"NmxPd", u"min-1", nmxPd, 0, u"NmaxPd");

  // Short-time duty.
  const double pkb = CAuswahlliste::Min3(doubled(c.mKB.P), doubled(c.rKB.P),
                                         CAuswahlliste::MaxTabellenzeile(curve, kHSPShortTimeLimit));
  number(u"Kurzzeitbetriebsdaten", u"Pkb", u"kW", pkb, 1, u"Pkb");
  {
    const double shown = written(u"Pkb");
    const double nPkb =
        HSPSpeedAtIndex(curve, CAuswahlliste::SucheTabellenindex(curve, kHSPShortTimeLimit, shown, true));
    number(u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", torque(shown, nPkb), 1, u"Mkb");
    number(u"Kurzzeitbetriebsdaten", u"NPkb", u"min-1", nPkb, 0, u"NPkb");
  }
  const double nmxPkb = c.mKB.P < c.rKB.P ? CAuswahlliste::Min3(v.n_end, c.mKB.n_gr, kNoLimit)
                                          : CAuswahlliste::Min3(v.n_end, c.rKB.n_gr, kNoLimit);
  number(u"Kurzzeitbetriebsdaten", u"NmxPkb", u"min-1", nmxPkb, 0, u"NmaxPkb");
  {
    // The duty cycle at which the short-time torque may be used.
    const CBasicDouble ratio = CBasicDouble(torque(written(u"P_Dauer"), written(u"Nnenn"))) /
                               torque(written(u"Pkb"), written(u"NPkb"));
    number(u"Kurzzeitbetriebsdaten", u"ED", u"%", (ratio * ratio * 100.0).Value(), 0, u"ED");
  }

  // Maximum data; the speeds and the power at the maximum speed stay those of one motor.
  number(u"Servobetriebsdaten", u"Pmax", u"kW", doubled(c.max.P), 1, u"Pmax");
  number(u"Servobetriebsdaten", u"Mmax", u"Nm", doubled(v.M_max), 1, u"Mmax");
  number(u"Servobetriebsdaten", u"NMmax", u"min-1", c.max.n_kn, 0, u"NMmax");
  number(u"Servobetriebsdaten", u"NmxPmx", u"min-1", CAuswahlliste::Min3(v.n_end, c.max.n_gr, kNoLimit), 0,
         u"NmaxPmax");
  number(u"Servobetriebsdaten", u"Nmax", u"min-1", v.n_end, 0, u"Nmax");
  number(u"Servobetriebsdaten", u"PmxNmax", u"kW", v.P_nmax, 1, u"PmxNmax");
  number(u"Servobetriebsdaten", u"PDC", u"kW", (CBasicDouble(written(u"Pkb")) / MotorNumber(u"eta")).Value(),
         1, u"PDC");
  // The inertia as stored; two motors make it a number.
  if (m_parallel) {
    number(u"Mekasto", u"J", u"kgm2", (CBasicDouble(2.0) * MotorNumber(u"J_rot")).Value(), 7, u"J");
  } else {
    AddColumn(row, u"Mekasto", u"J", u"kgm2", CVariantValue(std::u16string_view(MotorText(u"J_rot"))), 7,
              u"J");
  }

  m_frame.AddControllerColumns(row, u"Regelgerät");
  number(u"Regelgerät", u"SB", u"%", (CBasicDouble(s.m_faktorPKB) * 100.0).Value(), 0, u"SB");
  m_frame.AddSupplyColumns(row, u"Netz");

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) AddSizingColumns(row, tolerant);
}

void CHSPRowBuilder::AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant) {
  m_frame.AddSizingHeadColumns(row, tolerant, u"MS");
  m_frame.AddSizingColumn(
      row, tolerant, u"P_DC_U_act", u"", [&] { return m_values.P_sup; }, 2, u"P_DC_U_act");
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileHSP(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile) {
  CHSPRowBuilder builder(*this);
  try {
    builder.ComputeValues();
    if (m_arbeitspunktmodus) {
      // The caller reads the working point from the curve table.
      m_arbeitspunktwerte = u";;";
      kennlinie = builder.TakeCurve();
      zeile = {};
      return;
    }
    builder.BuildRow();
    kennlinie = builder.TakeCurve();
    zeile = builder.TakeRow();
  } catch (const CBasicError& error) {
    kennlinie = builder.TakeCurve();
    zeile = builder.TakeRow();
    RaiseError(kErrorRowBuilder, kHSPSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
