// ServoQXZHSRows.cpp - the servo row builder of the high-speed spindle motors: the row of the
// requested current set, the sizing program's values that end every row, the working-point text
// and the builder's frame.
//
// Error stretches of a row: strict up to the marker column "Begrenzung", tolerant for the sizing
// program's values (a value that cannot be obtained is left out). The curve argument and the
// working-point text are written only once every value is computed, so a failure leaves both as
// they were.
#include "selection-library/builders/high-speed/internal/ServoQXZHSRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kHsServoSourceActiveList = "ActiveList";
// The acceleration time that keeps the peak current unlimited.
// The columns of a set's row, and with the sizing program's values.
constexpr size_t kHsServoRowColumns = 27;
constexpr size_t kHsServoRowColumnsWithSizing = 38;

}  // namespace

bool CServoQXZHSRowBuilder::ShortAcceleration() const {
  return m_selection.m_beschleunigungszeit == kServoShortAcceleration;
}

bool CServoQXZHSRowBuilder::WorkingPointText(double zeile, std::u16string& text) const {
  if (zeile != 1.0 && zeile != 2.0) return false;
  const SServoQXZHSSet& set = m_q.sets[zeile == 1.0 ? 0 : 1];
  text = CRowBuilderFrame::NumberText(set.mkb0) + u";" + CRowBuilderFrame::NumberText(m_q.md0) + u";" +
         CRowBuilderFrame::NumberText(m_q.n0);
  return true;
}

void CServoQXZHSRowBuilder::AddSetColumns(_Zeile& row, int32_t k) {
  const SServoQXZHSRowCurve& r = m_q.curve.rows[k];
  const SServoQXZHSSet& set = m_q.sets[k];
  SServoDataColumns columns;
  columns.m0 = CAuswahlliste::Min3(r.m0, r.mkb, kNoLimit);
  columns.mmax = r.mmax;
  columns.nMmax = set.nMmax;
  columns.mnmax = set.mnmax;
  columns.nmax = set.nmax;
  columns.mkb = r.mkb;
  columns.tacc = set.tacc;
  columns.pdc = set.pdc;
  columns.prs = set.prs;
  columns.n0 = m_q.n0;
  columns.md0 = m_q.md0;
  columns.mkb0 = set.mkb0;
  columns.ratedTorque = m_q.curve.mNennU;
  columns.shortAcceleration = ShortAcceleration();
  m_frame.AddServoDataColumns(row, columns);

  m_closing.AddMotorColumn(row);
  m_closing.AddCoolingColumn(row);
  SHighSpeedRowTail tail;
  tail.sb = (CBasicDouble(100.0) * r.iqSpitze / MotorNumber(u"Iq_nenn")).Value();
  // Unlike the data column's mark, the marker column compares the torques unrounded.
  tail.limited = r.mkb < m_q.curve.mNennU;
  m_closing.AddTail(row, tail);
}

void CServoQXZHSRowBuilder::AddSizingValues(_Zeile& row) {
  CResumeNextSection tolerant;
  m_frame.AddServoSizingHeadColumns(row, tolerant, ShortAcceleration(), m_mNenn);
  m_frame.AddSizingColumn(
      row, tolerant, u"dT_virt", u"",
      [&] { return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), u"dT_virt"); }, 0, u"dTvirt");
  m_frame.AddSizingColumn(
      row, tolerant, u"P_DC_U_act", u"", [&] { return m_q.curve.pDcDauer; }, 2, u"P_DC_U_act");
}

CInterfacePtr<_Zeile> CServoQXZHSRowBuilder::BuildRow(double zeile) {
  CInterfacePtr<_Zeile> created =
      CRowBuilderFrame::NewRow(m_selection, kHsServoRowColumns, kHsServoRowColumnsWithSizing);
  if (zeile == 1.0 || zeile == 2.0) AddSetColumns(*created.Get(), zeile == 1.0 ? 0 : 1);
  if (m_selection.m_mekasto) AddSizingValues(*created.Get());
  return created;
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileServoQXZHS(CSafeArrayPtr& kennlinie, double zeile) {
  try {
    CServoQXZHSRowBuilder builder(*this);
    builder.ComputeValues(zeile);
    if (m_arbeitspunktmodus) {
      std::u16string text;
      if (builder.WorkingPointText(zeile, text)) m_arbeitspunktwerte = std::move(text);
      kennlinie = builder.TakeCurve();
      return CInterfacePtr<_Zeile>();
    }
    CInterfacePtr<_Zeile> row = builder.BuildRow(zeile);
    kennlinie = builder.TakeCurve();
    return row;
  } catch (const CBasicError& error) {
    RaiseError(kErrorRowBuilder, kHsServoSourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
