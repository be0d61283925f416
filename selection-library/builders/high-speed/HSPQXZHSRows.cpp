// HSPQXZHSRows.cpp - the main-spindle row builder of the high-speed spindle motors: its frame
// and the layout of its one row.
//
// Error stretches of a row: strict from the supply powers to the closing column "Zusatz2" (any
// failure discards the row, leaves the caller's curve array as it was and ends the builder with
// its own error); tolerant for "Status" and the sizing program's marker column (each a step,
// skipped when it fails); strict again for handing over the curve array.
#include "selection-library/builders/high-speed/internal/HSPQXZHSRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <utility>

namespace {

constexpr const char* kHighSpeedSourceActiveList = "ActiveList";
// The columns of a row, and of a row with the sizing program's marker column.
constexpr size_t kHighSpeedRowColumns = 28;
constexpr size_t kHighSpeedRowColumnsWithSizing = 29;

}  // namespace

CInterfacePtr<_Zeile> CHSPQXZHSRowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SHSPQXZHSQuantities& q = m_q;
  CInterfacePtr<_Zeile> created =
      CRowBuilderFrame::NewRow(s, kHighSpeedRowColumns, kHighSpeedRowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const CNumberColumns number(row);

  m_closing.AddMotorColumn(row);
  m_closing.AddCoolingColumn(row);

  number(u"Dauerbetriebsdaten", u"Pd", u"kW", m_formulas.P_aus_Md(q.md, q.nNenn), 1, u"P_Dauer");
  number(u"Dauerbetriebsdaten", u"Md", u"Nm", q.md, 1, u"Md");
  number(u"Dauerbetriebsdaten", u"Nnenn", u"min-1", q.nNenn, 0, u"Nnenn");
  number(u"Dauerbetriebsdaten", u"NmxPd", u"min-1", q.nmxPd, 0, u"NmxPd");
  number(u"Kurzzeitbetriebsdaten", u"Pkb", u"kW", m_formulas.P_aus_Md(q.mkb, q.nPkb), 1, u"Pkb");
  number(u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", q.mkb, 1, u"Mkb");
  number(u"Kurzzeitbetriebsdaten", u"NPkb", u"min-1", q.nPkb, 0, u"NPkb");
  number(u"Kurzzeitbetriebsdaten", u"NmxPkb", u"min-1", q.nmxPkb, 0, u"NmaxPkb");
  {
    // The duty cycle at which the short-time torque may be used.
    const CBasicDouble ratio = CBasicDouble(q.mNennU) / q.mkb;
    const double share = CAuswahlliste::Min3(1.0, (ratio * ratio).Value(), kNoLimit);
    number(u"Kurzzeitbetriebsdaten", u"ED", u"%", (CBasicDouble(share) * 100.0).Value(), 0, u"ED");
  }
  number(u"Maximaldaten", u"Pmax", u"kW", m_formulas.P_aus_Md(q.mmax, q.nMmax), 1, u"Pmax");
  number(u"Maximaldaten", u"Mmax", u"Nm", q.mmax, 0, u"Mmax");
  number(u"Maximaldaten", u"NMmax", u"min-1", q.nMmax, 0, u"NMmax");
  number(u"Maximaldaten", u"NmxPmx", u"min-1", q.nmxPmx, 0, u"NmxPmx");
  number(u"Maximaldaten", u"Nmax", u"min-1", q.nGrenz, 0, u"Nmax");
  number(u"Maximaldaten", u"PmxNmax", u"kW", q.pmxNmax, 1, u"PmxNmax");
  number(u"Maximaldaten", u"PDC", u"kW", q.pdc, 1, u"PDC");

  m_closing.AddInertiaColumn(row);
  SHighSpeedRowTail tail;
  tail.sb = (CBasicDouble(s.m_faktorPKB) * 100.0).Value();
  m_closing.AddTail(row, tail);
  return created;
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileHSPQXZHS(CSafeArrayPtr& kennlinie) {
  try {
    CHSPQXZHSRowBuilder builder(*this);
    builder.ComputeValues();
    CSafeArrayPtr curve = KennlinieHSPQXZHS(builder.CurveArguments(), 0);
    CInterfacePtr<_Zeile> row = builder.BuildRow();
    kennlinie = std::move(curve);
    return row;
  } catch (const CBasicError& error) {
    RaiseError(kErrorRowBuilder, kHighSpeedSourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
