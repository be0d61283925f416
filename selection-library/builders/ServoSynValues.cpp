// ServoSynValues.cpp - the value phases of the servo-list row builder of the synchronous motors:
// the data items of motor and controller, the value sets of the two rows and of the
// acceleration capability, the thermal law and the standstill values.
//
// Every item is read by key from the loaded data and every formula runs on the checked
// arithmetic of the basic-runtime kit, so a missing item, a text that is no number or a
// floating-point fault raises and ends the row; no infinity or NaN reaches a value.
#include "selection-library/builders/internal/ServoSynRowBuilder.h"

#include "selection-library/SelectionLimits.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The caps of the two standstill currents are larger than any current.
constexpr double kStandstillTorqueCurrentCap = 999999999.0;
constexpr double kStandstillShortTimeCurrentCap = 9999999999.0;
// The slope behind the corner speed that is no valid slope.
constexpr double kInvalidSlope = -99999.999999;
// The corner-speed steps of the slope are this fraction of the maximum speed.
constexpr double kSlopeSteps = 200.0;

double PercentOf(double value, double percent) { return (CBasicDouble(value) * percent / 100.0).Value(); }

std::u16string PwmText(int16_t pwm) { return Utf8ToUtf16(std::to_string(pwm)); }

uint64_t BitsOf(double value) { return std::bit_cast<uint64_t>(value); }

struct SServoSynValuesKeyHash {
  size_t operator()(const SServoSynValuesKey& key) const {
    const std::hash<std::u16string> text;
    size_t hash = std::hash<const void*>()(key.motor);
    for (size_t part :
         {std::hash<const void*>()(key.controller), text(key.motorCode), text(key.controllerCode),
          text(key.accelerationTime), static_cast<size_t>(key.ambient),
          static_cast<size_t>(key.controllerAmbient), static_cast<size_t>(key.accelerationReserve),
          static_cast<size_t>(key.udcAct), static_cast<size_t>(key.udcNenn),
          static_cast<size_t>(key.peakFactor), static_cast<size_t>(key.pwm), static_cast<size_t>(key.cooling),
          static_cast<size_t>(key.dT100K) * 2 + static_cast<size_t>(key.mekasto),
          static_cast<size_t>(key.decimalSeparator)})
      hash = hash * 31 + part;
    return hash;
  }
};

struct SKeptValues {
  // The collections of the key, held so that their addresses stay theirs.
  CInterfacePtr<_Daten> motor;
  CInterfacePtr<_Daten> controller;
  SServoSynComputedValues values;
};

// The values a request's builders worked out, by everything they were worked out of; the end of
// the request drops them (CAuswahlliste::ForgetKeptServoRowValues).
using KeptValuesMap = std::unordered_map<SServoSynValuesKey, SKeptValues, SServoSynValuesKeyHash>;
KeptValuesMap& KeptValuesOfThread() {
  thread_local KeptValuesMap kept;
  return kept;
}

}  // namespace

// ---- data ----

double CServoSynRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
std::u16string CServoSynRowBuilder::MotorText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CServoSynRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}
std::u16string CServoSynRowBuilder::SupplyText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_versorgungDaten.Get()), key);
}

bool CServoSynRowBuilder::MotorInSmallSeries() const {
  return HoldsFixedEntryOf<"SmallServoSeries", 3>(m_selection.m_motor);
}
bool CServoSynRowBuilder::MotorInSmallFamily() const {
  return m_selection.m_motor.find(FixedRoleCode<"SmallServoFamily">()) != std::u16string::npos;
}
bool CServoSynRowBuilder::MotorInThermalSeries() const {
  return HoldsFixedEntryOf<"ThermalFactorSeries", 5>(m_selection.m_motor);
}
bool CServoSynRowBuilder::CapsPeakCurrent() const {
  const std::u16string& time = m_selection.m_beschleunigungszeit;
  return time == u"1,5" || time == u"1500" || time == u"3000";
}

double CServoSynRowBuilder::TorqueAtCurrent(double current) const {
  return m_formulas.M_Iact(m_mStillstand60, m_mMax, m_iStillstand60, m_iMax, m_kISaett, current);
}

double CServoSynRowBuilder::StandstillTorqueForCooling() const {
  switch (m_selection.m_coolingType) {
    case ctnone:
      return m_selection.m_dT100K ? m_m0Amb100 : m_m0Amb60;
    case ctsurface:
      return m_m0AmbFan;
    case ctliquid:
      return m_m0AmbLiquid;
    default:
      return 0.0;
  }
}

// ---- phases ----

void CServoSynRowBuilder::ReadSupplyPowers() {
  // The short-time power of 0.3 s stays as passed for some supplies: a new builder's 0.
  m_pdcSupply = 0.0;
  m_pkb03Supply = 0.0;
  double pkb30 = 0.0;
  double pkb3 = 0.0;
  m_selection.BerechneVersorgungsleistung(m_pdcSupply, pkb30, pkb3, m_pkb03Supply, alServosyn);
}

void CServoSynRowBuilder::ReadVirtualOvertemperature() { m_dtVirt = MotorNumber(u"dt_virt"); }

void CServoSynRowBuilder::ReadDataItems() {
  const CAuswahlliste& s = m_selection;
  m_smallSeries = MotorInSmallSeries();
  // Items that depend on a setting are read only when it asks for them: a motor without 100 K
  // or cooling data serves as long as they are not selected.
  const bool dT100 = s.m_dT100K;
  const bool fan = s.m_coolingType == ctsurface;
  const bool liquid = s.m_coolingType == ctliquid;
  if (!m_smallSeries) m_polpaarzahl = MotorNumber(u"Polpaarzahl");
  m_nUDCminMmax = MotorNumber(MotorKey(u"n_UDCmin_Mmax", u"nUDCmin_Mmax"));
  m_nUDCminM0 = MotorNumber(MotorKey(u"n_UDCmin_M0", u"nUDCmin_M0"));
  m_udcMin = MotorNumber(u"UDCmin");
  m_nUDCmaxMmax = MotorNumber(MotorKey(u"n_UDCmax_Mmax", u"nUDCmax_Mmax"));
  m_nUDCmaxM0 = MotorNumber(MotorKey(u"n_UDCmax_M0", u"nUDCmax_M0"));
  m_udcMax = MotorNumber(u"UDCmax");
  m_kISaett = MotorNumber(MotorKey(u"K_I_saett", u"v_km_lin"));
  m_mStillstand60 = MotorNumber(MotorKey(u"M_Stillstand_60", u"Stand_momt"));
  m_m0Amb60 = PercentOf(m_mStillstand60, s.m_fUmgeb);
  if (dT100) {
    m_mStillstand100 = MotorNumber(MotorKey(u"M_Stillstand_100", u"Stand_momt100"));
    m_m0Amb100 = PercentOf(m_mStillstand100, s.m_fUmgeb);
  }
  if (fan) {
    const double factor = MotorNumber(MotorKey(u"K_F_Luefter", u"F_Luefter"));
    m_m0AmbFan = PercentOf((CBasicDouble(factor) * m_mStillstand60).Value(), s.m_fUmgeb);
  }
  if (liquid) {
    const double factor = MotorNumber(MotorKey(u"K_F_liquid", u"F_liquid"));
    m_m0AmbLiquid = PercentOf((CBasicDouble(factor) * m_mStillstand60).Value(), s.m_fUmgeb);
  }
  m_mMax = MotorNumber(MotorKey(u"M_max", u"Mmax"));
  m_iStillstand60 = MotorNumber(MotorKey(u"I_STillstand_60", u"STandstrom"));
  m_i0Amb60 = PercentOf(m_iStillstand60, s.m_fUmgeb);
  if (dT100) {
    m_iStillstand100 = MotorNumber(MotorKey(u"I_STillstand_100", u"Standstrom100"));
    m_i0Amb100 = PercentOf(m_iStillstand100, s.m_fUmgeb);
  }
  if (fan) {
    m_iStillstandS = MotorNumber(MotorKey(u"I_Stillstand_S", u"Standstrombel"));
    m_i0AmbFan = PercentOf(m_iStillstandS, s.m_fUmgeb);
  }
  if (liquid) {
    m_iStillstandL = MotorNumber(MotorKey(u"I_Stillstand_L", u"standstromliq"));
    m_i0AmbLiquid = PercentOf(m_iStillstandL, s.m_fUmgeb);
  }
  m_iMax = MotorNumber(MotorKey(u"I_max", u"spitzstrom"));
  if (m_smallSeries) m_polpaarzahl = MotorNumber(u"Polpaar_ZA");

  ReadSupplyPowers();

  m_iMkbAmb = PercentOf((CBasicDouble(MotorNumber(u"K_F_MKB")) * m_iStillstand60).Value(), s.m_fUmgeb);
  switch (s.m_coolingType) {
    case ctnone:
      m_i0 = dT100 ? m_i0Amb100 : m_i0Amb60;
      break;
    case ctsurface:
      m_i0 = m_i0AmbFan;
      break;
    case ctliquid:
      m_i0 = m_i0AmbLiquid;
      break;
    default:
      m_i0 = 0.0;
      break;
  }

  const std::u16string pwm = PwmText(s.m_pwmFrequenz);
  m_iPeak1 = ControllerNumber(u"Ipeak1_" + pwm + u"kHz");
  m_icont2Derated = m_formulas.Icont(ControllerNumber(u"Icont2_" + pwm + u"KHz"), s.m_fUmgebRegler);
  const std::u16string accelerationItem = s.m_beschleunigungszeit == kServoShortAcceleration
                                              ? u"Icont1_" + pwm + u"kHZ"
                                              : u"Icont60s_Ipeak1_3s_" + pwm + u"Khz";
  m_icontAcc = m_formulas.Icont(ControllerNumber(accelerationItem), s.m_fUmgebRegler);
}

double CServoSynRowBuilder::KeptMotorNumber(std::optional<double>& kept, std::u16string_view key) const {
  if (!kept) kept = MotorNumber(key);
  return *kept;
}

void CServoSynRowBuilder::ComputeSpeedsAndPowers(SServoRowValues& values) {
  const CAuswahlliste& s = m_selection;
  const bool small = m_smallSeries;
  const double speedLimit = KeptMotorNumber(m_speedLimit, small ? u"nmaxtyp" : u"n_max");
  values.nMmax = CAuswahlliste::Min3(
      speedLimit,
      m_formulas.nUDCact_Mmax1(m_mMax, s.m_udcAct, values.mmax, m_nUDCminMmax, m_nUDCminM0, m_udcMin,
                               m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax),
      kNoLimit);
  const double servoSpeed = m_formulas.n_servmax(m_mMax, s.m_udcNenn, m_mStillstand60, m_nUDCminMmax,
                                                 m_nUDCminM0, m_udcMin, m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax);
  values.nmax = CAuswahlliste::Min3(CAuswahlliste::Max2(values.nMmax, servoSpeed), speedLimit, kNoLimit);
  values.mnmax =
      CAuswahlliste::Min3(values.mmax,
                          m_formulas.Mmax_n(m_mMax, s.m_udcAct, values.nmax, m_nUDCminMmax, m_nUDCminM0,
                                            m_udcMin, m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax),
                          kNoLimit);
  values.tacc = m_formulas.t_acc(values.mmax, values.mnmax, values.nmax, values.nMmax,
                                 KeptMotorNumber(m_inertia, small ? u"eigentraeg" : u"j_rot"), 0.0);
  values.pdc =
      m_formulas.P_DC_serv(CAuswahlliste::Min3(m_m0Cool, values.mkb, kNoLimit), values.nmax, m_mStillstand60,
                           m_iStillstand60, KeptMotorNumber(m_resistance, small ? u"wickl_wid" : u"R_12"));
  values.prs = m_formulas.P_RS_serv(values.mnmax, values.nmax);
}

void CServoSynRowBuilder::ComputeValues() {
  const CAuswahlliste& s = m_selection;
  const double peakCap = (CBasicDouble(m_iStillstand60) * ToDouble(s.m_faktorMMaxSyn1500.Get())).Value();

  // First row: the controller's first current rating; its second operating point has equal
  // peak and continuous current.
  const double i0 = m_i0, iMkb = m_iMkbAmb, iMax = m_iMax, iPeak1 = m_iPeak1, iAcc = m_icontAcc,
               iCont2 = m_icont2Derated;
  m_iKb = m_formulas.Icont_rg_10z(i0, iMkb, iMax, iPeak1, iAcc, iCont2, iCont2);
  m_first.peakCurrent = m_formulas.Ipeak_rg_10z(i0, iMkb, iMax, iPeak1, iAcc, iCont2, iCont2);
  m_second.peakCurrent = m_formulas.Ipeak_rg_2z(i0, iMkb, iMax, iPeak1, iAcc, iCont2, iCont2);
  m_first.mkb = TorqueAtCurrent(m_iKb);
  if (CapsPeakCurrent() && m_first.peakCurrent > peakCap) m_first.peakCurrent = peakCap;
  m_first.mmax = TorqueAtCurrent(m_first.peakCurrent);
  m_m0Cool = StandstillTorqueForCooling();
  ComputeSpeedsAndPowers(m_first);

  // Second row: the controller's second current rating; a multi-axis axis takes both points
  // from its short-time rating.
  const bool multiAxis = s.m_regler.find(FixedRoleCode<"MultiAxis.Axis">()) != std::u16string::npos;
  const std::u16string pwm = PwmText(s.m_pwmFrequenz);
  double ia = iCont2, ib = iCont2;
  if (multiAxis) {
    ia = ControllerNumber(u"IKB25%_" + pwm + u"kHz");
    ib = ControllerNumber(u"IKB25%_" + pwm + u"kHz");
  }
  m_iKb2 = m_formulas.Icont_rg_2z(i0, iMkb, iMax, iPeak1, iAcc, ia, ib);
  m_second.mkb = TorqueAtCurrent(m_iKb2);
  if (CapsPeakCurrent() && m_second.peakCurrent > peakCap) m_second.peakCurrent = peakCap;
  m_second.mmax = TorqueAtCurrent(multiAxis ? m_iKb2 : m_second.peakCurrent);
  ComputeSpeedsAndPowers(m_second);

  // The acceleration capability: what the controller still allows while the motor draws the
  // required share of its standstill current.
  const double required = (CBasicDouble(s.m_beschlVerm) / 100.0 * m_iStillstand60).Value();
  const double iKb3 =
      CAuswahlliste::Min3(iMkb, m_formulas.i_cont_ipeak(iPeak1, iAcc, iCont2, iCont2, required), kNoLimit);
  m_mkb3 = TorqueAtCurrent(iKb3);
  const double iMax3 =
      CAuswahlliste::Min3(iMax, m_formulas.i_peak_icont(iPeak1, iAcc, iCont2, iCont2, iKb3), kNoLimit);
  m_mmax3 = TorqueAtCurrent(iMax3);

  // The no-load temperature rise a * n^b through two catalogue points, for 60 K and for the
  // selected overtemperature.
  m_dTRef = s.m_dT100K ? u"100" : u"60";
  if (!MotorInSmallFamily()) {
    auto exponent = [&](std::u16string_view suffix) {
      const std::u16string text(suffix);
      return m_formulas.Exp_b(MotorNumber(u"Delta_T1_" + text), MotorNumber(u"n_L1_" + text),
                              MotorNumber(u"Delta_T2_" + text), MotorNumber(u"n_L2_" + text));
    };
    auto factor = [&](std::u16string_view suffix, double b) {
      const std::u16string text(suffix);
      return m_formulas.Faktor_a(MotorNumber(u"Delta_T1_" + text), MotorNumber(u"n_L1_" + text), b);
    };
    // At 60 K the selected law is the 60 K law: the same items through the same formulas, which
    // raised already if they raise at all.
    const bool sixtyKelvin = m_dTRef == u"60";
    m_b60 = exponent(u"60");
    m_bDT = sixtyKelvin ? m_b60 : exponent(m_dTRef);
    m_a60 = factor(u"60", m_b60);
    m_aDT = sixtyKelvin ? m_a60 : factor(m_dTRef, m_bDT);
    m_nMd060 = m_formulas.Nmd0_2(m_a60, m_b60, MotorNumber(u"Delta_Tmax_60"), m_dtVirt);
    m_nMd0DT = sixtyKelvin ? m_nMd060
                           : m_formulas.Nmd0_2(m_aDT, m_bDT, MotorNumber(u"Delta_Tmax_" + m_dTRef), m_dtVirt);
  }
  m_digitOffset =
      MotorInSmallFamily() || s.m_motor.find(FixedRoleCode<"Kit.Family">()) != std::u16string::npos ? 1 : 0;

  // Standstill values of the combination.
  m_n0 = (CBasicDouble(ControllerNumber(u"f_still")) * 60.0 / m_polpaarzahl).Value();
  const double icont20 = m_formulas.Icont(ControllerNumber(u"Icont20_" + pwm + u"KHz"), s.m_fUmgebRegler);
  m_md0 = TorqueAtCurrent(CAuswahlliste::Min3(i0, icont20, kStandstillTorqueCurrentCap));
  m_mkb0 = TorqueAtCurrent(CAuswahlliste::Min3(iMkb, icont20, kStandstillShortTimeCurrentCap));

  // The torque slope behind the corner speed, for the sizing program: valid only where the
  // curve falls at least as fast in its first step as in its second.
  if (s.m_mekasto && MotorInThermalSeries()) {
    const double step = (CBasicDouble(MotorNumber(u"n_max")) / kSlopeSteps).Value();
    auto torqueAt = [&](double speed) {
      return m_formulas.Mmax_n(m_mMax, s.m_udcAct, speed, m_nUDCminMmax, m_nUDCminM0, m_udcMin, m_nUDCmaxMmax,
                               m_nUDCmaxM0, m_udcMax);
    };
    const double m1 = torqueAt((CBasicDouble(m_first.nMmax) + step).Value());
    const double m2 = torqueAt((CBasicDouble(m_first.nMmax) + CBasicDouble(step) * 2.0).Value());
    const double m1b = torqueAt((CBasicDouble(m_second.nMmax) + step).Value());
    const double slope = ((CBasicDouble(m2) - m1) / step).Value();
    const CBasicDouble secondDifference = RoundToDigits(CBasicDouble(m2) - m1, 8);
    m_first.dMdn = RoundToDigits(CBasicDouble(m1) - m_first.mmax, 8) > secondDifference || slope == 0.0
                       ? kInvalidSlope
                       : slope;
    m_second.dMdn = RoundToDigits(CBasicDouble(m1b) - m_second.mmax, 8) > secondDifference || slope == 0.0
                        ? kInvalidSlope
                        : slope;
  }
}

// ---- the values of a request's earlier builders ----

bool CServoSynRowBuilder::KeyOfCombination(SServoSynValuesKey& key) const {
  const CAuswahlliste& s = m_selection;
  try {
    key.peakFactor = BitsOf(ToDouble(s.m_faktorMMaxSyn1500.Get()));
  } catch (const CBasicError&) {
    return false;
  }
  key.motor = s.m_motorDaten.Get();
  key.controller = s.m_reglerDaten.Get();
  key.motorCode = s.m_motor;
  key.controllerCode = s.m_regler;
  key.accelerationTime = s.m_beschleunigungszeit;
  key.ambient = BitsOf(s.m_fUmgeb);
  key.controllerAmbient = BitsOf(s.m_fUmgebRegler);
  key.accelerationReserve = BitsOf(s.m_beschlVerm);
  key.udcAct = BitsOf(s.m_udcAct);
  key.udcNenn = BitsOf(s.m_udcNenn);
  key.pwm = s.m_pwmFrequenz;
  key.cooling = static_cast<int32_t>(s.m_coolingType);
  key.dT100K = s.m_dT100K;
  key.mekasto = s.m_mekasto;
  key.decimalSeparator = GetDecimalSeparator();
  return true;
}

bool CServoSynRowBuilder::TakeKeptValues() {
  m_valuesKey.reset();
  // Only a request's collections stay as they are while it runs.
  if (m_selection.m_productDataMemory == nullptr || m_selection.m_motorDaten.Get() == nullptr ||
      m_selection.m_reglerDaten.Get() == nullptr)
    return false;
  SServoSynValuesKey key;
  if (!KeyOfCombination(key)) return false;
  KeptValuesMap& kept = KeptValuesOfThread();
  const auto found = kept.find(key);
  if (found != kept.end()) {
    static_cast<SServoSynComputedValues&>(*this) = found->second.values;
    // The supply's powers are the supply's and the settings' alone: read again, where
    // ReadDataItems reads them, after the motor items, which served before.
    ReadSupplyPowers();
    return true;
  }
  m_valuesKey = std::move(key);
  return false;
}

void CServoSynRowBuilder::KeepValues() {
  if (!m_valuesKey) return;
  KeptValuesMap& kept = KeptValuesOfThread();
  if (kept.size() >= kMaxKeptServoRowValues) return;
  SKeptValues entry{m_selection.m_motorDaten, m_selection.m_reglerDaten, *this};
  kept.emplace(std::move(*m_valuesKey), std::move(entry));
  m_valuesKey.reset();
}

void CAuswahlliste::ForgetKeptServoRowValues() { KeptValuesOfThread().clear(); }
