// HSPSynRows.cpp - the main-spindle row builder of the synchronous motors: its frame and the
// layout of its one row.
//
// Error stretches of a row: the six DC-bus items first, whose failure reaches the caller as the
// data error and leaves its curve array as it was; then strict from the motor model to the
// component column (a failure hands over the curve table as far as it is filled and ends the
// builder with its own error); tolerant from "Status" to the last column of the sizing program
// (each column is one step, skipped when it fails); strict again from the hand-over on.
#include "selection-library/builders/internal/HSPSynRowBuilder.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kSpindleSourceActiveList = "ActiveList";
// The columns of a row, and of a row with the sizing program's columns (at most).
constexpr size_t kSpindleRowColumns = 26;
constexpr size_t kSpindleRowColumnsWithSizing = 32;
// The cap of the maximum torque at the maximum speed, beyond any torque.
constexpr double kSpindleNoTorqueLimit = 99999999.0;

}  // namespace

CInterfacePtr<_Zeile> CHSPSynRowBuilder::BuildRow() {
  CAuswahlliste& s = m_selection;
  const SHSPSynPoints& p = m_points;
  CInterfacePtr<_Zeile> created =
      CRowBuilderFrame::NewRow(s, kSpindleRowColumns, kSpindleRowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const CNumberColumns number(row);

  AddColumn(row, u"Motortyp", u"Motor",
            m_frame.MotorUnitText(m_frame.MotorNamesReference(true), m_temperatureClass),
            CVariantValue(std::u16string_view(s.m_motor)), 0, u"Motor");
  const std::u16string coolingCaption = m_frame.Caption(u"Kuehlart");
  if (s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid)
    AddColumn(row, u"Kühlart", coolingCaption, u"", CVariantValue(static_cast<int16_t>(s.m_coolingType)), 0,
              u"Kühlart");

  number(u"Dauerbetriebsdaten", u"Pd", u"kW", m_formulas.P_aus_Md(p.md, p.nNenn), 1, u"Pd");
  number(u"Dauerbetriebsdaten", u"Md", u"Nm", p.md, 1, u"Md");
  number(u"Dauerbetriebsdaten", u"Nnenn", u"min-1", p.nNenn, 0, u"Mnenn");
  number(u"Dauerbetriebsdaten", u"NmxPd", u"min-1", p.nmxPd, 0, u"NmxPd");
  number(u"Kurzzeitbetriebsdaten", u"Pkb", u"kW", m_formulas.P_aus_Md(p.mkb, p.nPkb), 1, u"Pkb");
  number(u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", p.mkb, 1, u"Mkb");
  number(u"Kurzzeitbetriebsdaten", u"NPkb", u"min-1", p.nPkb, 0, u"NPkb");
  number(u"Kurzzeitbetriebsdaten", u"NmxPkb", u"min-1", p.nmxPkb, 0, u"NmxPkb");
  {
    // The duty cycle at which the short-time torque may be used.
    const CBasicDouble ratio = CBasicDouble(p.mdAtNPkb) / p.mkb;
    number(u"Kurzzeitbetriebsdaten", u"ED", u"%", (ratio * ratio * 100.0).Value(), 0, u"ED");
  }
  number(u"Maximaldaten", u"Pmax", u"kW", m_formulas.P_aus_Md(m_sweep.peakTorque, p.nMmax), 1, u"Pmax");
  number(u"Maximaldaten", u"Mmax", u"Nm", m_sweep.peakTorque, 1, u"Mmax");
  number(u"Maximaldaten", u"NMmax", u"min-1", p.nMmax, 0, u"NMmax");
  number(u"Maximaldaten", u"NmxPmx", u"min-1", p.nMmax, 0, u"NmxPmx");
  number(u"Nmax", u"Nmax", u"min-1", p.nmax, 0, u"Nmax");
  {
    // The maximum power at the maximum speed, from the items read again.
    const double nMax = MotorNumber(u"n_max");
    ReadVoltageItems();
    const double torque =
        CAuswahlliste::Min3(m_sweep.peakTorque, MaxTorqueAtSpeed(nMax), kSpindleNoTorqueLimit);
    number(u"", u"PmxNmax", u"kW", m_formulas.P_aus_Md(torque, nMax), 1, u"PmxNmax");
  }
  number(u"PDC", u"PDC", u"kW", p.pdc, 1, u"PDC");
  AddColumn(row, u"Mekasto", u"J", u"kgm2", CVariantValue(std::u16string_view(MotorText(u"J_rot"))), 7, u"J");

  m_frame.AddControllerColumns(row, u"Regelgerät");
  number(u"Regelgerät", u"SB", u"%", (CBasicDouble(s.m_faktorPKB) * 100.0).Value(), 0, u"SB");
  m_frame.AddSupplyColumns(row, u"Versorgung");

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) AddSizingColumns(row, tolerant);
  return created;
}

void CHSPSynRowBuilder::AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant) {
  m_frame.AddSynchronousSizingColumns(row, tolerant, u"MS", m_temperatureClass, m_points.pdcUAct);
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileHSPSyn(CSafeArrayPtr& kennlinie) {
  CHSPSynRowBuilder builder(*this);
  builder.ReadVoltageItems();
  try {
    builder.ComputeValues();
    if (builder.WorkingPointWithoutTorque()) {
      // The curve holds the working point with every torque 0, which is what the caller reads;
      // a row's figures would be formed from those zeros, the duty cycle as 0 / 0.
      kennlinie = builder.TakeCurve();
      return {};
    }
    CInterfacePtr<_Zeile> row = builder.BuildRow();
    kennlinie = builder.TakeCurve();
    return row;
  } catch (const CBasicError& error) {
    kennlinie = builder.TakeCurve();
    RaiseError(kErrorRowBuilder, kSpindleSourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
