// S1QXZHSRows.cpp - the S1 row builder of the high-speed spindle motors: the motor model of the
// three duty classes, the candidate rows at the operating speed, their hand-over and the frame.
//
// Candidate k is the row of duty class k (the controller's short-time class 2.0, its class 1.5,
// its continuous current alone). At or below the standstill speed n0 the standstill torques
// bound the row. Error stretches of a candidate: strict up to "Zusatz2", tolerant for "Status"
// and the sizing program's marker columns, strict again from the hand-over on. The candidates
// reach the caller's list only once all three are built.
#include "selection-library/builders/high-speed/internal/S1QXZHSRowBuilder.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/S1HandOver.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr const char* kS1QXZHSSourceActiveList = "ActiveList";
constexpr std::u16string_view kS1QXZHSGroup = u"S1-Auswahldaten";
// The cap of the corner speeds' currents and of the speed limit (the current limits of two
// terms and of "SB" are held to kNoLimit).
constexpr double kS1QXZHSSpeedCap = 999999.0;
constexpr double kS1QXZHSLeastRatio = 100.0;
// The columns of a candidate, and with the sizing program's marker columns.
constexpr size_t kS1QXZHSRowColumns = 22;
constexpr size_t kS1QXZHSRowColumnsWithSizing = 26;

// The prefixes of the controller's currents of each duty class: continuous, 10 s, 60 s.
constexpr std::u16string_view kS1QXZHSContinuousPrefix = u"Icont2_";
struct SS1QXZHSClassKeys {
  std::u16string_view continuous;
  std::u16string_view tenSeconds;
  std::u16string_view sixtySeconds;
};
constexpr SS1QXZHSClassKeys kS1QXZHSClassKeys[3] = {
    {u"Icont_Ikz2.0/10s_", u"Ikz2.0/10s_", u"Ikz2.0/60s_"},
    {u"Icont_Ikz1.5/10s_", u"Ikz1.5/10s_", u"Ikz1.5/60s_"},
    {kS1QXZHSContinuousPrefix, kS1QXZHSContinuousPrefix, kS1QXZHSContinuousPrefix},
};

}  // namespace

CS1QXZHSRowBuilder::CS1QXZHSRowBuilder(CAuswahlliste& selection)
    : CHighSpeedMotorModel(selection), m_closing(selection, alS1QXZHS, "ErzeugeZeileS1QXZHS") {}

void CS1QXZHSRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  SS1QXZHSCurveArguments& c = m_q.curve;
  double pKB3 = 0.0;
  double pKB03 = 0.0;
  s.BerechneVersorgungsleistung(c.pDcDauer, c.pKB30, pKB3, pKB03, alS1QXZHS);

  ReadMotorModel();
  c.mMax = m_mMax;

  // The controller's currents at the PWM frequency, derated; read in the order of the classes.
  const std::u16string khz = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"kHz";
  auto derated = [&](std::u16string_view prefix) {
    return m_formulas.Icont(ControllerNumber(std::u16string(prefix) + khz), s.m_fUmgebRegler);
  };
  double continuous[3];
  double tenSeconds[3];
  double sixtySeconds[3];
  for (int32_t k = 0; k < 3; ++k) continuous[k] = derated(kS1QXZHSClassKeys[k].continuous);
  for (int32_t k = 0; k < 3; ++k) tenSeconds[k] = derated(kS1QXZHSClassKeys[k].tenSeconds);
  for (int32_t k = 0; k < 3; ++k) sixtySeconds[k] = derated(kS1QXZHSClassKeys[k].sixtySeconds);
  const double standstill = derated(u"icont20_");
  const double fStill = ControllerNumber(u"f_still");
  // Read and required, though no column shows them.
  static_cast<void>(ControllerNumber(u"Ipeak1_" + khz));
  static_cast<void>(ControllerNumber(u"icont1_" + khz));
  const double nMaxMech = MotorNumber(u"n_max_mech");
  const double nMax = MotorNumber(u"n_max");

  const CBasicDouble ambient = CBasicDouble(s.m_fUmgeb) / 100.0;
  c.mNennU = (CBasicDouble(m_mNenn) * ambient).Value();
  m_q.iqNennU = (CBasicDouble(m_iqNenn) * ambient).Value();
  const double iqMax = QCurrent(m_iMax);
  c.nKnMax = CornerSpeed(iqMax);
  c.nKnNenn = CornerSpeed(m_q.iqNennU);
  const double tenSecondsLimit = (CBasicDouble(m_q.iqNennU) * s.m_kz10sFaktorQRV).Value();
  const double sixtySecondsLimit = (CBasicDouble(m_q.iqNennU) * s.m_kz60sFaktorQRV).Value();
  const double iqStandstill = QCurrent(standstill);
  const double standstillLimit = (CBasicDouble(2.0) * m_q.iqNennU).Value();
  for (int32_t k = 0; k < 3; ++k) {
    SS1QXZHSClass& duty = c.classes[k];
    const double iqContinuous = QCurrent(continuous[k]);
    const double iqTenSeconds = QCurrent(tenSeconds[k]);
    duty.md = TorqueAtCurrent(CAuswahlliste::Min3(iqContinuous, m_q.iqNennU, kNoLimit));
    duty.mkz10 = TorqueAtCurrent(CAuswahlliste::Min3(iqTenSeconds, tenSecondsLimit, iqMax));
    duty.mkz60 = TorqueAtCurrent(CAuswahlliste::Min3(QCurrent(sixtySeconds[k]), sixtySecondsLimit, iqMax));
    m_q.mkb0[k] = TorqueAtCurrent(CAuswahlliste::Min3(iqStandstill, iqTenSeconds, standstillLimit));
    duty.nKn = CornerSpeed(CAuswahlliste::Min3(iqContinuous, m_q.iqNennU, kS1QXZHSSpeedCap));
  }
  m_q.md0 = TorqueAtCurrent(CAuswahlliste::Min3(iqStandstill, m_q.iqNennU, kNoLimit));
  m_q.n0 = (CBasicDouble(fStill) * 60.0 / m_polpaarzahl).Value();
  c.nGrenz = CAuswahlliste::Min3(nMax, nMaxMech, kS1QXZHSSpeedCap);
}

bool CS1QXZHSRowBuilder::WorkingPointText(std::u16string& text) const {
  const double selected = m_selection.m_zeilenNummer;
  if (!(selected == 1.0 || selected == 2.0 || selected == 3.0)) return false;
  const double mkb0 = m_q.mkb0[static_cast<int32_t>(selected) - 1];
  text = Utf8ToUtf16(ToText(mkb0) + ";" + ToText(m_q.md0) + ";" + ToText(m_q.n0));
  return true;
}

CInterfacePtr<_Zeile> CS1QXZHSRowBuilder::BuildCandidate(int32_t candidate) {
  CAuswahlliste& s = m_selection;
  const SS1QXZHSQuantities& q = m_q;
  CInterfacePtr<_Zeile> created =
      CRowBuilderFrame::NewRow(s, kS1QXZHSRowColumns, kS1QXZHSRowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const CNumberColumns number(row, kS1QXZHSGroup);

  AddColumn(row, kS1QXZHSGroup, u"n1", u"min-1", CVariantValue(s.m_betriebsdrehzahl), 0, u"n1");
  const double n1 = s.m_betriebsdrehzahl;
  const CSafeArrayPtr atSpeed = s.KennlinieS1QXZHS(candidate, q.curve, s.m_betriebsdrehzahl);
  const double mkb0 = q.mkb0[candidate - 1];
  double mdn1 = DoubleTableCell(atSpeed.Get(), 0, 3);
  double tenSeconds = DoubleTableCell(atSpeed.Get(), 0, 5);
  double sixtySeconds = DoubleTableCell(atSpeed.Get(), 0, 6);
  // At and below the standstill speed the standstill torques hold.
  if (!(n1 > q.n0)) {
    mdn1 = CAuswahlliste::Min3(q.curve.classes[candidate - 1].md, q.md0, kNoLimit);
    tenSeconds = CAuswahlliste::Min3(tenSeconds, mkb0, kNoLimit);
    sixtySeconds = CAuswahlliste::Min3(sixtySeconds, mkb0, kNoLimit);
  }
  number(u"Pdn1", u"kW", m_formulas.P_aus_Md(mdn1, n1), 1, u"Pd");
  number(u"Mdn1", u"Nm", mdn1, 1, u"MdN1");
  number(u"Mkz(10s)", u"Nm", tenSeconds, 1, u"Mkz(10s)");
  number(u"Mkz(60s)", u"Nm", sixtySeconds, 1, u"Mkz(60s)");
  const double ratedCurrent = (CBasicDouble(std::sqrt(2.0)) * q.iqNennU).Value();
  number(u"PDC", u"kW", m_formulas.P_DC_hs(mdn1, n1, q.curve.mNennU, ratedCurrent, MotorNumber(u"R_12")), 1,
         u"PDC");
  number(u"n0", u"min-1", q.n0, 0, u"n0");
  number(u"Md0", u"Nm", q.md0, 1, u"Md0");
  number(u"Mkb0", u"Nm", mkb0, 1, u"Mkb0");

  m_closing.AddMotorColumn(row);
  m_closing.AddInertiaColumn(row);
  m_closing.AddCoolingColumn(row);
  SHighSpeedRowTail tail;
  {
    // The class's 10 s current over the derated rated q-current, never below 100 %.
    const std::u16string key = std::u16string(kS1QXZHSClassKeys[candidate - 1].tenSeconds) +
                               Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"kHz";
    const double current = m_formulas.Icont(ControllerNumber(key), s.m_fUmgebRegler);
    const double limited = CAuswahlliste::Min3(current, MotorNumber(u"i_max"), kNoLimit);
    const CBasicDouble rated = CBasicDouble(MotorNumber(u"Iq_nenn")) * s.m_fUmgeb / 100.0;
    tail.sb = CAuswahlliste::Max2(kS1QXZHSLeastRatio, (CBasicDouble(100.0) * limited / rated).Value());
  }
  tail.pdcDauer = q.curve.pDcDauer;
  m_closing.AddTail(row, tail);
  RaiseIfFailed(row.put_RowNumber(candidate));
  return created;
}

void CS1QXZHSRowBuilder::BuildCandidates(_Zeilen& candidates) {
  for (int32_t candidate = 1; candidate <= 3; ++candidate)
    AddNumberedRow(candidates, BuildCandidate(candidate), candidate);
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileS1QXZHS(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr,
                                        double zeile) {
  try {
    CS1QXZHSRowBuilder builder(*this);
    builder.ComputeValues();
    if (zeile != 0.0) {
      kennlinie = KennlinieS1QXZHS(zeile, builder.Quantities().curve, 0);
      return;
    }
    if (m_arbeitspunktmodus) {
      std::u16string text;
      if (builder.WorkingPointText(text)) m_arbeitspunktwerte = std::move(text);
      return;
    }
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    builder.BuildCandidates(*candidates.Get());
    HandOverS1Candidates(*candidates.Get(), zeilen, zeilenNr, false);
  } catch (const CBasicError& error) {
    RaiseError(kErrorRowBuilder, kS1QXZHSSourceActiveList,
               Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
