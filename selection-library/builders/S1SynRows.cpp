// S1SynRows.cpp - the S1 row builder of the synchronous motors: its three candidate rows, the
// choice of those the list keeps, their hand-over and the builder's frame.
//
// Candidate k is the row of duty class k (the controller's short-time class 2.0, its class 1.5,
// its continuous current alone) at the operating speed. The list keeps a candidate only where it
// offers more than its neighbour, and drops a single kept row again when the previous row of the
// same motor already offers as much. Error stretches of a candidate: strict up to the component
// column, tolerant from "Status" to the last column of the sizing program (each column one
// step), strict again from the hand-over on.
#include "selection-library/builders/internal/S1SynRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <new>
#include <string>
#include <utility>

namespace {

constexpr const char* kS1SourceActiveList = "ActiveList";
constexpr std::u16string_view kS1Group = u"Keine Ahnung";
// The columns of a candidate, and of a candidate with the sizing program's columns (at most).
constexpr size_t kS1RowColumns = 19;
constexpr size_t kS1RowColumnsWithSizing = 25;

// The table columns of each candidate's duty class: continuous, 10 s, 60 s.
struct SS1CandidateColumns {
  int32_t continuous;
  int32_t tenSeconds;
  int32_t sixtySeconds;
};
constexpr SS1CandidateColumns kS1CandidateColumns[3] = {
    {kS1SynContinuous20, kS1SynTenSeconds20, kS1SynSixtySeconds20},
    {kS1SynContinuous15, kS1SynTenSeconds15, kS1SynSixtySeconds15},
    {kS1SynContinuousOnly, kS1SynTenSecondsOnly, kS1SynSixtySecondsOnly},
};

double ColumnNumber(_Zeile& row, std::u16string_view key) { return ToDouble(RowValue(row, key).Get()); }
std::string ColumnText(_Zeile& row, std::u16string_view key) { return ToText(RowValue(row, key).Get()); }

CSafeArrayPtr ZeroCurve() {
  SAFEARRAYBOUND bounds[2] = {{kS1SynLastPoint + 1, 0}, {kS1SynCurveColumns, 0}};
  CSafeArrayPtr curve(SafeArrayCreate(VT_R8, 2, bounds));
  if (!curve) throw std::bad_alloc();
  return curve;
}

// Which candidates the list drops: each keeps its place only where it offers more than its
// neighbour, and with dropWithoutTorque a candidate without continuous torque never stays.
void MarkDropped(_Zeilen& candidates, bool dropWithoutTorque, bool dropped[3]) {
  auto value = [&](int32_t candidate, std::u16string_view key) {
    return ColumnNumber(*RowAt(candidates, candidate).Get(), key);
  };
  if (value(2, u"Mdn1") > value(1, u"Mdn1")) {
    dropped[0] = !(value(1, u"Mkz(10s)") > value(2, u"Mkz(10s)"));
  } else if (value(1, u"Mkz(10s)") > value(2, u"Mkz(10s)")) {
    dropped[1] = true;
    dropped[2] = true;
  } else {
    dropped[0] = true;
  }
  if (!dropped[2]) {
    if (value(3, u"Mdn1") > value(2, u"Mdn1")) {
      dropped[1] = !(value(2, u"Mkz(10s)") > value(3, u"Mkz(10s)"));
    } else if (value(2, u"Mkz(10s)") > value(3, u"Mkz(10s)")) {
      dropped[2] = true;
    } else {
      dropped[1] = true;
    }
  }
  if (!dropWithoutTorque) return;
  for (int32_t k = 0; k < 3; ++k) {
    if (!dropped[k] && value(k + 1, u"Mdn1") == 0.0) dropped[k] = true;
  }
}

}  // namespace

CInterfacePtr<_Zeile> CS1SynRowBuilder::BuildCandidate(const SAFEARRAY* atSpeed, int32_t candidate) {
  CAuswahlliste& s = m_selection;
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(s, kS1RowColumns, kS1RowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const int32_t digits = m_kind.finerDigits ? 2 : 1;
  const CNumberColumns number(row, kS1Group);
  const double n1 = s.m_betriebsdrehzahl;

  AddColumn(row, kS1Group, u"n1", u"min-1", CVariantValue(s.m_betriebsdrehzahl), 0, u"n1");
  const SS1CandidateColumns& columns = kS1CandidateColumns[candidate - 1];
  const double continuous = DoubleTableCell(atSpeed, 0, columns.continuous);
  double tenSeconds = DoubleTableCell(atSpeed, 0, columns.tenSeconds);
  double sixtySeconds = DoubleTableCell(atSpeed, 0, columns.sixtySeconds);
  double mdn1 = continuous;
  // Near standstill the standstill torques hold.
  if (!(n1 > m_n0)) {
    mdn1 = CAuswahlliste::Min3(continuous, m_md0, kNoLimit);
    tenSeconds = CAuswahlliste::Min3(tenSeconds, m_mkb0, kNoLimit);
    sixtySeconds = CAuswahlliste::Min3(sixtySeconds, m_mkb0, kNoLimit);
  }
  // The power comes from the table's torque, before the standstill limit.
  number(u"Pdn1", u"kW", m_formulas.P_aus_Md(continuous, n1), digits, candidate == 2 ? u"Pdn2" : u"Pdn1");
  number(u"Mdn1", u"Nm", mdn1, digits, u"Mdn1");
  number(u"Mkz(10s)", u"Nm", tenSeconds, digits, u"Mkz(10s)");
  number(u"Mkz(60s)", u"Nm", sixtySeconds, digits, u"Mkz(60s)");
  number(u"PDC", u"kW",
         m_formulas.P_DC_hs(ColumnNumber(row, u"Mdn1"), n1, m_m0Stored, m_i0Stored,
                            MotorNumber(Key(u"R_12", u"wickl_wid"))),
         digits, u"PDC");
  number(u"n0", u"min-1", m_n0, 0, u"n0");
  number(u"Md0", u"Nm", m_md0, digits, u"Md0");
  number(u"Mkb0", u"Nm", m_mkb0, digits, u"Mkb0");
  AddColumn(row, u"Motortyp", u"Motor",
            m_frame.MotorUnitText(m_frame.MotorNamesReference(true), m_temperatureClass),
            CVariantValue(std::u16string_view(s.m_motor)), 0, u"Motor");
  AddColumn(row, kS1Group, u"J", u"kgm2",
            CVariantValue(std::u16string_view(MotorText(Key(u"J_rot", u"eigentraeg")))), 7, u"J");

  const std::u16string coolingCaption = m_frame.Caption(u"Kuehlart");
  if (s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid)
    AddColumn(row, u"Kühlart", coolingCaption, u"", CVariantValue(static_cast<int16_t>(s.m_coolingType)), 0,
              u"Kühlart");
  m_frame.AddControllerColumns(row, kS1Group);
  {
    // The share of the standstill current the motor may take for 10 s.
    const double allowed =
        CAuswahlliste::Min3((CBasicDouble(2.0) * m_i0Stored).Value(), m_tenSecondsCurrent20, kNoLimit);
    number(u"SB", u"%", (CBasicDouble(allowed) / m_i0Stored * 100.0).Value(), 0, u"SB");
  }
  m_frame.AddSupplyColumns(row, u"Versorgung");

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) AddSizingColumns(row, tolerant);
  RaiseIfFailed(row.put_RowNumber(candidate));
  return created;
}

void CS1SynRowBuilder::AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant) {
  m_frame.AddSynchronousSizingColumns(row, tolerant, u"S1", m_temperatureClass, m_sweep.pdc);
}

void CS1SynRowBuilder::BuildCandidates(_Zeilen& candidates) {
  // The operating point: row 0 of a sweep at Betriebsdrehzahl.
  const CSafeArrayPtr atSpeed = m_selection.KennlinieS1Syn(m_sweep, m_selection.m_betriebsdrehzahl);
  for (int32_t candidate = 1; candidate <= 3; ++candidate)
    AddNumberedRow(candidates, BuildCandidate(atSpeed.Get(), candidate), candidate);
}

void HandOverS1Candidates(_Zeilen& candidates, _Zeilen& zeilen, int16_t& zeilenNr, bool dropWithoutTorque) {
  bool dropped[3] = {false, false, false};
  MarkDropped(candidates, dropWithoutTorque, dropped);
  const int32_t droppedCount = int32_t{dropped[0]} + dropped[1] + dropped[2];

  CBasicInteger number(zeilenNr);
  for (int32_t k = 0; k < 3; ++k) {
    if (dropped[k]) continue;
    AddNumberedRow(zeilen, RowAt(candidates, k + 1), number.Value());
    // The next kept candidate takes the next number.
    const bool laterKept = (k == 0 && !(dropped[1] && dropped[2])) || (k == 1 && !dropped[2]);
    if (laterKept) number = number + CBasicInteger(1);
  }
  // A single kept row that offers no more than the same motor's previous row goes again.
  if (droppedCount == 2 && number.Value() > 1) {
    CInterfacePtr<_Zeile> added = RowAt(zeilen, number.Value());
    CInterfacePtr<_Zeile> previous = RowAt(zeilen, number.Value() - 1);
    if (ColumnText(*added.Get(), u"Motor") == ColumnText(*previous.Get(), u"Motor") &&
        !(ColumnNumber(*added.Get(), u"Mdn1") > ColumnNumber(*previous.Get(), u"Mdn1")) &&
        !(ColumnNumber(*added.Get(), u"Mkz(10s)") > ColumnNumber(*previous.Get(), u"Mkz(10s)"))) {
      CVariantValue position(number.Value());
      RaiseIfFailed(zeilen.Remove(position.Ptr()));
      number = number - CBasicInteger(1);
    }
  }
  zeilenNr = number.Value();
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileS1Syn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr,
                                      double zeile) {
  try {
    CS1SynRowBuilder builder(*this);
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    builder.ComputeValues();
    if (m_nurVorberechnung) return;
    if (zeile != 0.0) {
      if (m_arbeitspunktmodus) {
        m_arbeitspunktwerte =
            Utf8ToUtf16(ToText(builder.Mkb0()) + ";" + ToText(builder.Md0()) + ";" + ToText(builder.N0()));
      }
      kennlinie = builder.TakeFirstTable();
      return;
    }

    builder.BuildCandidates(*candidates.Get());
    HandOverS1Candidates(*candidates.Get(), zeilen, zeilenNr, true);
    kennlinie = ZeroCurve();
  } catch (const CBasicError& error) {
    kennlinie = ZeroCurve();
    RaiseError(kErrorRowBuilder, kS1SourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
