// S1QRVRows.cpp - the S1 row builder of the built-in torque motors: the S1 data of the
// controller's three overload classes at the operating speed, one candidate row per class, the
// choice of those the list keeps and the builder's frame.
//
// The classes are the controller's short-time classes 2.0 and 1.5 and its continuous current
// alone in all three roles. A candidate's number is its class; given back as the row selector
// of a curve or working-point request it selects that class's limit curve and standstill values.
// Every formula runs on the checked arithmetic of the basic-runtime kit; the handler covers the
// whole builder except the tolerant stretch from "Status" to the sizing program's columns, and
// a failure leaves the curve argument as it was.
#include "selection-library/builders/torque-linear/internal/S1QRVRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/S1HandOver.h"
#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

// Below this continuous torque a class has no short-time torques.
constexpr double kS1QRVMinimumTorque = 0.5;
constexpr std::u16string_view kS1QRVGroup = u"S1-Auswahldaten";
constexpr size_t kS1QRVRowColumns = 19;
constexpr size_t kS1QRVRowColumnsWithSizing = 23;

// The controller items of a class's continuous, 10 s and 60 s current (before the PWM suffix).
struct SS1QRVClassKeys {
  std::u16string_view continuous;
  std::u16string_view tenSeconds;
  std::u16string_view sixtySeconds;
};
constexpr SS1QRVClassKeys kS1QRVClassKeys[kS1QRVClasses] = {
    {u"Icont_Ikz2.0/10s_", u"Ikz2.0/10s_", u"Ikz2.0/60s_"},
    {u"Icont_Ikz1.5/10s_", u"Ikz1.5/10s_", u"Ikz1.5/60s_"},
    {u"Icont2_", u"Icont2_", u"Icont2_"},
};

}  // namespace

void CS1QRVRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  double pkb3 = 0.0, pkb03 = 0.0;
  s.BerechneVersorgungsleistung(m_pdc, m_pkb30, pkb3, pkb03, alS1QRV);

  const double mNenn = MotorNumber(u"m_nenn");
  m_mMot = MotorNumber(u"m_max");
  m_in = MotorNumber(u"Iq_nenn");
  m_kM = MotorNumber(u"K_M_nenn");
  const CBasicDouble ambient = CBasicDouble(s.m_fUmgeb) / 100.0;
  const CBasicDouble voltage = CBasicDouble(s.m_udcAct) / kQRVDataSheetVolts;
  m_mnu = (CBasicDouble(mNenn) * ambient).Value();
  m_inu = (CBasicDouble(m_in) * ambient).Value();
  m_nU = (CBasicDouble(MotorNumber(u"n_nenn")) * voltage).Value();
  m_nImax = (CBasicDouble(m_inu) / MotorNumber(u"I_max") * m_nU).Value();
  m_nMaxU = (CBasicDouble(
                 CAuswahlliste::Min3(MotorNumber(u"n_max"), MotorNumber(u"n_max_mech"), kQRVNoSpeedLimit)) *
             voltage)
                .Value();

  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"kHz";
  std::array<double, kS1QRVClasses> continuous{}, sixtySeconds{};
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    continuous[k] = ControllerCurrent(std::u16string(kS1QRVClassKeys[k].continuous) + pwm);
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    m_tenSecondsCurrent[k] = ControllerCurrent(std::u16string(kS1QRVClassKeys[k].tenSeconds) + pwm);
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    sixtySeconds[k] = ControllerCurrent(std::u16string(kS1QRVClassKeys[k].sixtySeconds) + pwm);
  const std::u16string pwmLower = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"khz";
  const double standstillCurrent = ControllerCurrent(u"icont20_" + pwmLower);
  const double fStill = DataItemNumber(*RequireObject(s.m_reglerDaten.Get()), u"f_still");

  const double iMot = MotorNumber(u"I_max");
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    m_mc[k] = DeratedTorque(CAuswahlliste::Min3(continuous[k], m_inu, kNoLimit));
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    m_m10[k] = StoredTorque(CAuswahlliste::Min3(m_tenSecondsCurrent[k],
                                                (CBasicDouble(m_inu) * s.m_kz10sFaktorQRV).Value(), iMot));
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    m_m60[k] = StoredTorque(
        CAuswahlliste::Min3(sixtySeconds[k], (CBasicDouble(m_inu) * s.m_kz60sFaktorQRV).Value(), iMot));
  m_md0 = StoredTorque(CAuswahlliste::Min3(standstillCurrent, m_inu, kNoLimit));
  m_n0 = (CBasicDouble(fStill) * 60.0 / MotorNumber(u"Polpaarzahl")).Value();
  for (int32_t k = 0; k < kS1QRVClasses; ++k)
    m_mkb0[k] = StoredTorque(
        CAuswahlliste::Min3(standstillCurrent, m_tenSecondsCurrent[k], (CBasicDouble(2.0) * m_inu).Value()));
  // The basis of the sweep's short-time ceiling: this continuous current is derated with the
  // motor's ambient factor, not the controller's.
  const double continuousMotorDerated = m_formulas.Icont(
      DataItemNumber(*RequireObject(s.m_reglerDaten.Get()), u"icont2_" + pwmLower), s.m_fUmgeb);
  m_mKB = CAuswahlliste::Min3(m_mnu,
                              DeratedTorque(CAuswahlliste::Min3((CBasicDouble(m_in) * s.m_faktorPKB).Value(),
                                                                continuousMotorDerated, kNoLimit)),
                              kNoLimit);
}

CSafeArrayPtr CS1QRVRowBuilder::SweepOfClass(double selector) {
  int32_t k = -1;
  if (selector == 0.0 || selector == 1.0) k = 0;
  if (selector == 2.0) k = 1;
  if (selector == 3.0) k = 2;
  if (k < 0) return CSafeArrayPtr();
  SQRVS1Sweep sweep;
  sweep.n_0 = m_nMaxU;
  sweep.M_1 = m_mnu;
  sweep.M_2 = m_mMot;
  sweep.n_2 = m_nImax;
  sweep.n_1 = m_nU;
  sweep.M_Bezug = m_kM;
  sweep.M_Grenz_3 = m_mc[k];
  sweep.M_Grenz_6 = m_m10[k];
  sweep.M_Grenz_9 = m_m60[k];
  sweep.M_Grenz_12 = m_mKB;
  return CQRVSweeps::KennlinieS1QRV(m_selection, sweep);
}

void CS1QRVRowBuilder::ComputeAtOperatingSpeed() {
  const double n1 = m_selection.m_betriebsdrehzahl;
  for (int32_t k = 0; k < kS1QRVClasses; ++k) {
    m_mdn1[k] = CAuswahlliste::Min3(m_mc[k], SpeedLimit(m_mnu, n1),
                                    (CBasicDouble(m_pdc) * kSweepNmPerKwMin / n1).Value());
    m_pdn1[k] = m_formulas.P_aus_Md(m_mdn1[k], n1);
    const bool withShortTime = !(m_mdn1[k] < kS1QRVMinimumTorque);
    // The 10 s torque is held to the short-time DC-bus power, the 60 s torque to the continuous.
    m_mkz10[k] = withShortTime ? CAuswahlliste::Min3(m_m10[k], SpeedLimit(m_mMot, n1),
                                                     (CBasicDouble(m_pkb30) * kSweepNmPerKwMin / n1).Value())
                               : 0.0;
    m_mkz60[k] = withShortTime ? CAuswahlliste::Min3(m_m60[k], SpeedLimit(m_mMot, n1),
                                                     (CBasicDouble(m_pdc) * kSweepNmPerKwMin / n1).Value())
                               : 0.0;
  }
  // At and below the standstill speed the standstill torques hold; the power keeps its value.
  if (!(n1 > m_n0)) {
    for (int32_t k = 0; k < kS1QRVClasses; ++k) {
      m_mdn1[k] = CAuswahlliste::Min3(m_mdn1[k], m_md0, kNoLimit);
      m_mkz10[k] = CAuswahlliste::Min3(m_mkz10[k], m_mkb0[k], kNoLimit);
      m_mkz60[k] = CAuswahlliste::Min3(m_mkz60[k], m_mkb0[k], kNoLimit);
    }
  }
}

std::u16string CS1QRVRowBuilder::WorkingPointText(int32_t k) const {
  return CRowBuilderFrame::NumberText(m_mkb0[k - 1]) + u";" + CRowBuilderFrame::NumberText(m_md0) + u";" +
         CRowBuilderFrame::NumberText(m_n0);
}

CInterfacePtr<_Zeile> CS1QRVRowBuilder::BuildCandidate(int32_t k) {
  CAuswahlliste& s = m_selection;
  const int32_t c = k - 1;
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(s, kS1QRVRowColumns, kS1QRVRowColumnsWithSizing);
  _Zeile& row = *created.Get();
  const CNumberColumns number(row, kS1QRVGroup);
  const CTextColumns text(row, kS1QRVGroup);
  const double n1 = s.m_betriebsdrehzahl;

  number(u"n1", u"min-1", n1, 0, u"n1");
  number(u"Pdn1", u"kW", m_pdn1[c], 1, u"Pdn1");
  number(u"Mdn1", u"Nm", m_mdn1[c], 1, u"Mdn1");
  number(u"Mkz(10s)", u"Nm", m_mkz10[c], 1, u"Mkz(10s)");
  number(u"Mkz(60s)", u"Nm", m_mkz60[c], 1, u"Mkz(60s)");
  number(u"PDC", u"kW", m_formulas.P_DC_hs(m_mdn1[c], n1, m_mnu, m_inu, MotorNumber(u"R_12")), 1, u"PDC");
  number(u"n0", u"min-1", m_n0, 0, u"n0");
  number(u"Md0", u"Nm", m_md0, 1, u"Md0");
  number(u"Mkb0", u"Nm", m_mkb0[c], 1, u"Mkb0");
  text(u"Motor", m_frame.MotorUnitText(false, u""), s.m_motor, u"Motor");
  AddColumn(row, kS1QRVGroup, u"J", u"kgm2",
            CVariantValue(std::u16string_view(DataItemText(*RequireObject(s.m_motorDaten.Get()), u"J_ROT"))),
            7, u"J");
  AddColumn(row, kS1QRVGroup, m_frame.Caption(u"Kuehlart"), u"", CVariantValue(int16_t{0}), 0, u"Kühlart");
  text(m_frame.Caption(u"Regelgeraet"), u"", s.m_regler, u"Regelgerät");
  if (m_frame.ForeignController()) {
    text(u"PWM", u"kHz", u"---", u"PWM");
  } else {
    AddColumn(row, kS1QRVGroup, u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
  {
    const double allowed = CAuswahlliste::Min3(m_tenSecondsCurrent[c], MotorNumber(u"I_max"), kNoLimit);
    number(u"SB", u"%", CAuswahlliste::Max2(100.0, (CBasicDouble(allowed) / m_inu * 100.0).Value()), 0,
           k == kS1QRVClasses ? u"SB3" : u"SB");
  }
  text(m_frame.Caption(u"Versorgung"), u"", s.m_versorgung, u"Versorgung");
  m_frame.AddMainsColumn(row, kS1QRVGroup, u"V");
  const std::u16string componentCaption = m_frame.Caption(u"Zusatz");
  AddColumn(row, u"Zusatz", componentCaption, u"",
            CVariantValue(std::u16string_view(m_frame.ComponentText(kQRVFanControllerFamily))), 0, u"Zusatz");

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) {
    m_frame.AddSizingHeadColumns(row, tolerant, u"S1");
    m_frame.AddSizingColumn(
        row, tolerant, u"P_DC_U_act", u"", [&] { return m_pdc; }, 2, u"P_DC_U_act");
  }
  RaiseIfFailed(row.put_RowNumber(static_cast<int16_t>(k)));
  return created;
}

void CS1QRVRowBuilder::BuildCandidates(_Zeilen& candidates) {
  for (int32_t k = 1; k <= kS1QRVClasses; ++k) AddNumberedRow(candidates, BuildCandidate(k), k);
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileS1QRV(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr,
                                      double zeile) {
  try {
    CS1QRVRowBuilder builder(*this);
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    builder.ComputeValues();
    CSafeArrayPtr table = builder.SweepOfClass(zeile);
    if (m_nurVorberechnung) return;
    // A selector outside the classes leaves no table, and handing over none is a type mismatch.
    auto handOverTable = [&] {
      if (!table) RaiseRuntimeError(kErrorTypeMismatch);
      kennlinie = std::move(table);
    };
    if (m_graphModus) {
      handOverTable();
      return;
    }
    // A working point is the sweep's point and the standstill values; the S1 data at the
    // operating speed belong to the rows alone, so an operating speed not given (0) cannot fail it.
    if (m_arbeitspunktmodus) {
      if (m_zeilenNummer == 1.0 || m_zeilenNummer == 2.0 || m_zeilenNummer == 3.0)
        m_arbeitspunktwerte = builder.WorkingPointText(static_cast<int32_t>(m_zeilenNummer));
      handOverTable();
      return;
    }
    builder.ComputeAtOperatingSpeed();
    builder.BuildCandidates(*candidates.Get());
    HandOverS1Candidates(*candidates.Get(), zeilen, zeilenNr, false);
  } catch (const CBasicError& error) {
    RaiseError(kErrorRowBuilder, kQRVSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
