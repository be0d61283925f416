// ServoRVJRows.cpp - the servo row builder of the linear motors: the force-velocity corner points
// of the combination, its admissibility, the row and the five-point limit-curve table.
//
// Forces are in N and velocities in m/min. Two motors in parallel act as one motor of twice the
// forces and currents and half the resistance, while the force constant stays that of one motor.
// The builder runs no sweep and asks nothing of the supply beyond the DC-bus voltage. Every
// formula runs on the checked arithmetic of the basic-runtime kit; a fault up to the mains
// columns ends the builder through its handler, the status and the sizing program's columns
// skip what fails, and the curve argument is written only at the normal end.
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kLinearServoBuilderName = "ErzeugeZeileServoRVJ";
// The family whose velocities follow the two-voltage model, with its data points in V.
constexpr std::u16string_view kLinearServoVoltageModelFamily = u"RVJ";
constexpr double kLinearServoLowerVoltage = 540.0;
constexpr double kLinearServoUpperVoltage = 750.0;
// The family whose masses for the sizing program come from the technical-data object.
constexpr std::u16string_view kLinearServoMassServiceFamily = u"YVN";
// The arrangement text of two motors in parallel, compared exactly.
constexpr std::u16string_view kLinearServoParallel = u"true";
// Min3's third value where only two are compared.
constexpr double kLinearServoNoLimit = 99999999999.0;
// The acceleration-time class that keeps the short time, and the texts of the column.
// The mains voltage the sizing program shows as the range of the upper mains.
constexpr double kLinearServoRangeMains = 750.0;
// The curve table: five points by the velocity and four forces.
constexpr int32_t kLinearServoCurvePoints = 5;
constexpr int32_t kLinearServoCurveColumns = 5;
constexpr size_t kLinearServoRowColumnsWithSizing = 41;

const std::u16string& LinearServoCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

}  // namespace

// The working state of one call of ErzeugeZeileServoRVJ.
class CServoRVJRowBuilder {
public:
  // A selection without a motor or a controller raises the runtime's error for a missing object.
  explicit CServoRVJRowBuilder(CAuswahlliste& selection)
      : m_selection(selection),
        m_frame(selection, kLinearServoBuilderName),
        m_motorData(*RequireObject(selection.m_motorDaten.Get())),
        m_controllerData(*RequireObject(selection.m_reglerDaten.Get())) {}

  // The corner points, the standstill values, the losses and the curve table.
  void ComputeValues();
  // The rule that rejects the combination, empty when it is admitted.
  std::string_view RejectingRule() const;
  CInterfacePtr<_Zeile> BuildRow();
  CSafeArrayPtr Curve() const { return m_curve.ToArray(); }

private:
  double MotorNumber(std::u16string_view key) const { return DataItemNumber(m_motorData, key); }
  double ControllerNumber(std::u16string_view key) const { return DataItemNumber(m_controllerData, key); }
  bool MotorOf(std::u16string_view family) const {
    return m_selection.m_motor.find(family) != std::u16string::npos;
  }
  bool MountingFamily() const { return MotorOf(LinearServoCode("Linear.MountingFamily")); }
  // One motor's rated force for the arrangement, with the mounting factor for that family.
  double RatedForceOfArrangement() const;
  void ComputeCorners(double peak, double continuous1, double continuous2);
  void FillCurve();
  void AddOwnColumns(_Zeile& row);
  void AddClosingColumns(_Zeile& row);
  void AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  _Daten& m_motorData;
  _Daten& m_controllerData;
  Funktionen m_formulas;
  CSweepTable m_curve{kLinearServoCurvePoints, kLinearServoCurveColumns};

  bool m_parallel = false;
  double m_motors = 1.0;
  double m_fmaxA = 0.0;
  double m_fnA = 0.0;
  double m_imaxA = 0.0;
  double m_inA = 0.0;
  double m_rA = 0.0;
  double m_kF = 0.0;
  double m_kFI = 0.0;
  double m_dFI = 0.0;
  double m_icR = 0.0;
  double m_fnK = 0.0;
  double m_fmax = 0.0;
  double m_vfmax = 0.0;
  double m_fdn = 0.0;
  double m_vnenn = 0.0;
  double m_fkb = 0.0;
  double m_v0 = 0.0;
  double m_fd0 = 0.0;
  double m_fkb0 = 0.0;
  double m_sb = 0.0;
  double m_pvn = 0.0;
  double m_pvelmax = 0.0;
  double m_pvmaxM = 0.0;
  double m_ed = 0.0;
  double m_imax = 0.0;
  double m_idn = 0.0;
};

double CServoRVJRowBuilder::RatedForceOfArrangement() const {
  CBasicDouble force = CBasicDouble(m_motors) * MotorNumber(u"F_nenn");
  if (MountingFamily()) force = force * MotorNumber(u"FAK_Anbauart_" + m_selection.m_anbauart);
  return force.Value();
}

void CServoRVJRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  m_parallel = s.m_rvjAnordnung == kLinearServoParallel;
  m_motors = m_parallel ? 2.0 : 1.0;

  const std::u16string p = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double peak = ControllerNumber(u"Ipeak1_" + p + u"kHz");
  const double continuous1 = ControllerNumber(u"Icont1_" + p + u"kHz");
  const double continuous2 = ControllerNumber(u"Icont2_" + p + u"kHz");
  const double standstill = ControllerNumber(u"Icont20_" + p + u"kHz");

  const double forceMax = MotorNumber(u"f_max");
  const double forceRated = MotorNumber(u"F_Nenn");
  const double currentMax = MotorNumber(u"I_max");
  const double currentRated = MotorNumber(u"Iq_nenn");
  const double resistance = MotorNumber(u"R_12");
  // Doubling is an exact addition, halving an exact division.
  m_fmaxA = m_parallel ? forceMax + forceMax : forceMax;
  m_fnA = m_parallel ? forceRated + forceRated : forceRated;
  m_imaxA = m_parallel ? currentMax + currentMax : currentMax;
  m_inA = m_parallel ? currentRated + currentRated : currentRated;
  m_rA = m_parallel ? resistance / 2.0 : resistance;
  if (MountingFamily()) m_inA = (CBasicDouble(m_inA) * MotorNumber(u"FAK_Anbauart_" + s.m_anbauart)).Value();

  ComputeCorners(peak, continuous1, continuous2);

  m_v0 = (CBasicDouble(ControllerNumber(u"f_still")) * MotorNumber(u"tp_360") * 60.0 / 1000.0).Value();
  m_fd0 = (CBasicDouble(CAuswahlliste::Min3(standstill, m_inA, kLinearServoNoLimit)) * m_kF).Value();
  m_fkb0 = (CBasicDouble(
                CAuswahlliste::Min3((CBasicDouble(1.5) * m_inA).Value(), standstill, kLinearServoNoLimit)) *
            m_kF)
               .Value();

  m_sb = (CBasicDouble(m_imax) / m_inA * 100.0).Value();
  const CBasicDouble halfResistance = CBasicDouble(m_rA) / 2.0;
  m_pvn = (CBasicDouble(m_idn) * m_idn * 1.5 * halfResistance * 1.45 / 1000.0).Value();
  m_pvelmax = (CBasicDouble(m_imax) * m_imax * 1.5 * halfResistance * 1.3 / 1000.0).Value();
  m_pvmaxM = (CBasicDouble(m_imaxA) * m_imaxA * 1.5 * halfResistance * 1.3 / 1000.0).Value();
  m_ed = (CBasicDouble(m_pvn) / m_pvelmax * 100.0).Value();
  if (m_ed > 100.0) m_ed = 100.0;

  if (MotorOf(kLinearServoVoltageModelFamily)) {
    const double vF1 = MotorNumber(u"v_max_fmax");
    const double vN1 = MotorNumber(u"v_nenn");
    const double vF2 = MotorNumber(u"v1_750");
    const double vN2 = MotorNumber(u"v2_750");
    m_vfmax = m_formulas.vUDCact_Fmax(m_fmaxA, s.m_udcAct, m_fmax, vF1, vN1, kLinearServoLowerVoltage, vF2,
                                      vN2, kLinearServoUpperVoltage, m_fnA);
    m_vnenn = m_formulas.vUDCact_Fmax(m_fmaxA, s.m_udcAct, m_fdn, vF1, vN1, kLinearServoLowerVoltage, vF2,
                                      vN2, kLinearServoUpperVoltage, m_fnA);
  }
}

void CServoRVJRowBuilder::ComputeCorners(double peak, double continuous1, double continuous2) {
  CAuswahlliste& s = m_selection;
  // The controller's peak current over its continuous current: through (Ic1, Ipk1) and
  // (Ic2, Ic2).
  const CBasicDouble spread = CBasicDouble(continuous2) - continuous1;
  const double slope = ((CBasicDouble(continuous2) - peak) / spread).Value();
  const double offset =
      ((CBasicDouble(continuous2) * peak - CBasicDouble(continuous1) * continuous2) / spread).Value();

  const double reference = MotorNumber(u"UDC_Bezug");
  const double vFU = (CBasicDouble(MotorNumber(u"v_max_Fmax")) / reference * s.m_udcAct).Value();
  const double vNU = (CBasicDouble(MotorNumber(u"v_nenn")) / reference * s.m_udcAct).Value();

  // One motor's force constant: the mounting factor does not enter it.
  m_kF =
      ((CBasicDouble(m_motors) * MotorNumber(u"F_Nenn")) / (CBasicDouble(m_motors) * MotorNumber(u"Iq_nenn")))
          .Value();
  const CBasicDouble currentSpan = CBasicDouble(m_imaxA) - m_inA;
  m_kFI = ((CBasicDouble(m_fmaxA) - m_fnA) / currentSpan).Value();
  m_dFI = ((CBasicDouble(m_imaxA) * m_fnA - CBasicDouble(m_inA) * m_fmaxA) / currentSpan).Value();

  m_fmax = m_fmaxA;
  m_fdn = m_fnA;
  const bool equalPeaks = m_imaxA == peak;
  if (equalPeaks) {
    m_imax = m_imaxA;
    m_icR = continuous1;
    m_idn = m_inA;
    m_vfmax = vFU;
    m_vnenn = vNU;
  } else if (m_imaxA < peak) {
    m_imax = m_imaxA;
    m_idn = m_inA;
    m_icR = ((CBasicDouble(m_imaxA) - offset) / slope).Value();
    if (m_icR < continuous1) m_icR = continuous1;
    if (m_icR > continuous2) m_icR = continuous2;
  } else {
    m_imax = peak;
    m_icR = continuous1;
    m_idn = m_inA;
  }
  if (m_idn > m_icR) m_idn = m_icR;

  if (vFU == vNU) {
    m_fmax = m_fmaxA;
    m_vfmax = vFU;
    m_fdn = m_fnA;
    m_vnenn = vFU;
  } else {
    const CBasicDouble velocitySpan = CBasicDouble(vNU) - vFU;
    const double kFv = ((CBasicDouble(m_fnA) - m_fmaxA) / velocitySpan).Value();
    const double dFv = ((CBasicDouble(vNU) * m_fmaxA - CBasicDouble(vFU) * m_fnA) / velocitySpan).Value();
    if (!equalPeaks) {
      m_fmax = (CBasicDouble(m_kFI) * m_imax + m_dFI).Value();
      if (m_fmax > m_fmaxA) m_fmax = m_fmaxA;
      m_fdn = (CBasicDouble(m_idn) * m_kF).Value();
      m_vfmax = ((CBasicDouble(m_fmax) - dFv) / kFv).Value();
      m_vnenn = ((CBasicDouble(m_fdn) - dFv) / kFv).Value();
    }
  }

  if (m_icR > m_idn) {
    m_fkb = (CBasicDouble(m_kFI) * m_icR + m_dFI).Value();
    if (m_fkb > m_fmax) m_fkb = m_fmax;
    const double shortTimeCeiling = (CBasicDouble(1.5) * m_fdn).Value();
    if (shortTimeCeiling < m_fkb) m_fkb = shortTimeCeiling;
    if (m_fkb < m_fdn) m_fkb = m_fdn;
  } else {
    m_fkb = m_fdn;
  }
}

std::string_view CServoRVJRowBuilder::RejectingRule() const {
  if ((CBasicDouble(0.01) * m_vnenn).Value() > m_vfmax)
    return "velocity at peak force below one hundredth of the rated velocity";
  if (!m_parallel && m_selection.m_regler.starts_with(LinearServoCode("ParallelOnlyController")))
    return "controller admitted only with two motors in parallel";
  return {};
}

void CServoRVJRowBuilder::FillCurve() {
  m_fnK = RatedForceOfArrangement();
  const double high = m_fkb >= m_fnK ? m_fkb : m_fnK;
  const double low = m_fkb >= m_fnK ? m_fnK : m_fkb;
  auto velocity = [&](double force) {
    return m_formulas.v_F_act_VYE(m_fmax, m_vfmax, m_fnK, m_vnenn, force);
  };
  const double points[kLinearServoCurvePoints][kLinearServoCurveColumns] = {
      {0.0, m_fmax, m_fkb, m_fnK, m_fdn},          {m_vfmax, m_fmax, m_fkb, m_fnK, m_fdn},
      {velocity(high), high, m_fkb, m_fnK, m_fdn}, {velocity(low), low, m_fdn, low, m_fdn},
      {velocity(0.0), 0.0, 0.0, 0.0, 0.0},
  };
  for (int32_t point = 0; point < kLinearServoCurvePoints; ++point) {
    for (int32_t column = 0; column < kLinearServoCurveColumns; ++column)
      m_curve.Put(point, column, points[point][column]);
  }
}

void CServoRVJRowBuilder::AddOwnColumns(_Zeile& row) {
  const CNumberColumns number(row);
  const CTextColumns text(row);
  const bool mounting = MountingFamily();
  number(u"Fmax", u"N", m_fmax, 0, u"Fmax");
  number(u"vFmax", u"m/min", m_vfmax, 0, u"Vfmax");
  number(u"PVmax", u"kW", m_pvelmax, 1, u"Pvelmax");
  number(u"Fd", u"N", m_fdn, mounting ? 1 : 0, u"Fdn");
  number(u"vn", u"m/min", m_vnenn, 0, u"Vnenn");
  number(u"Pvn", u"kW", m_pvn, 2, u"Pvn");
  number(u"ED", u"%", m_ed, 0, u"ED");
  number(u"Fkb", u"N", m_fkb, 0, u"Fkb");
  number(u"vFkb", u"m/min", m_formulas.v_F_act(m_fmax, m_vfmax, m_fnK, m_vnenn, m_fkb), 0, u"vFkb");
  number(u"v0", u"m/min", m_v0, 0, u"v0");
  number(u"Fd0", u"N", m_fd0, 0, u"Fd0");
  number(u"Fkb0", u"N", m_fkb0, 0, u"FKB0");
  const bool shortAcceleration = m_selection.m_beschleunigungszeit == kServoShortAcceleration;
  text(u"tMmax", shortAcceleration ? kServoShortAcceleration : kServoLongAcceleration, u"tMmax");
  if (mounting) text(u"Anbau", m_selection.m_anbauart, u"Anbau");
}

void CServoRVJRowBuilder::AddClosingColumns(_Zeile& row) {
  CAuswahlliste& s = m_selection;
  const std::u16string motor = m_parallel ? u"2x " + s.m_motor : s.m_motor;
  AddColumn(row, u"", u"Motor", m_frame.MotorUnitText(false, u""), CVariantValue(std::u16string_view(motor)),
            0, u"Motor");
  AddColumn(row, u"", m_frame.Caption(u"Regelgeraet"), u"", CVariantValue(std::u16string_view(s.m_regler)), 0,
            u"Regelgerät");
  if (m_frame.ForeignController()) {
    AddColumn(row, u"", u"PWM", u"kHz", CVariantValue(std::u16string_view(u"---")), 0, u"PWM");
  } else {
    AddColumn(row, u"", u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
  AddColumn(row, u"", u"SB", u"%", CVariantValue(m_sb), 0, u"SB");
  AddColumn(row, u"", m_frame.Caption(u"Versorgung"), u"", CVariantValue(std::u16string_view(s.m_versorgung)),
            0, u"Versorgung");
  m_frame.AddMainsColumn(row, u"", u"V");
  const std::u16string componentCaption = m_frame.Caption(u"Zusatz");
  AddColumn(row, u"Zusatz", componentCaption, u"",
            CVariantValue(std::u16string_view(m_frame.ComponentText(kQRVFanControllerFamily))), 0, u"Zusatz");
}

void CServoRVJRowBuilder::AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant) {
  CAuswahlliste& s = m_selection;
  auto column = [&](std::u16string_view symbol, std::u16string_view unit, auto&& value, int32_t digits,
                    std::u16string_view key) {
    m_frame.AddSizingColumn(row, tolerant, symbol, unit, value, digits, key);
  };
  auto motorText = [&](std::u16string_view symbol, std::u16string_view item, int32_t digits,
                       std::u16string_view key) {
    column(
        symbol, u"", [&] { return DataItemText(m_motorData, item); }, digits, key);
  };
  column(
      u"imax", u"A", [&] { return m_imax; }, 0, u"imax");
  column(
      u"idN", u"A", [&] { return m_idn; }, 1, u"idn");
  column(
      u"Auswahllistentyp", u"", [] { return std::u16string_view(u"Servo"); }, 0, u"Auswahllistentyp");
  column(
      u"A", u"", [&] { return std::u16string_view(m_parallel ? u"P" : u"E"); }, 0, u"A");
  column(
      u"FdN nat", u"", [] { return int16_t{0}; }, 0, u"FdN nat");

  const bool massService = MotorOf(kLinearServoMassServiceFamily);
  // The technical-data object fills the three texts; they start empty.
  CBstr primaryMass, secondaryMass, length;
  if (massService) {
    m_frame.TolerantStep(tolerant, [&] {
      const CBstr code(std::u16string_view(s.m_motor).substr(0, 7));
      RaiseIfFailed(RequireObject(s.TechData())
                        ->YVN_Werte_Mekasto(code.Get(), primaryMass.Receive(), secondaryMass.Receive(),
                                            length.Receive()));
    });
  }
  auto massText = [&](std::u16string_view symbol, const CBstr& serviceText, std::u16string_view item,
                      int32_t digits, std::u16string_view key) {
    if (massService) {
      column(
          symbol, u"", [&] { return serviceText.View(); }, digits, key);
    } else {
      motorText(symbol, item, digits, key);
    }
  };
  massText(u"mP", primaryMass, u"Masse_Prim", 1, u"mP");
  // The motor's guide letter: the seventh character of its code names it.
  std::u16string_view guide;
  if (massService) {
    guide = u"S";
  } else if (s.m_motor.size() >= 7) {
    const char16_t seventh = s.m_motor[6];
    if (seventh >= u'K' && seventh <= u'N') guide = u"T";
    if (seventh >= u'S' && seventh <= u'V') guide = u"S";
  }
  if (!guide.empty())
    column(
        u"G", u"", [&] { return guide; }, 0, u"G");
  massText(u"mS", secondaryMass, u"ms", 1, u"mS");
  massText(u"LP", length, u"L", 0, u"LP");
  motorText(u"PvNM", u"P_V_H2O", 0, u"PvNM");
  motorText(u"R12", u"R_12", 0, u"R12");
  motorText(u"FATT", u"F_Anz", 0, u"FATT");
  motorText(u"FdNM", u"F_Nenn", 0, u"FdNM");
  motorText(u"FmaxM", u"f_max", 0, u"FmaxM");
  motorText(u"idNM", u"Iq_nenn", 0, u"idNM");
  motorText(u"imaxM", u"I_max", 0, u"imaxM");
  column(
      u"PvmaxM", u"", [&] { return m_pvmaxM; }, 0, u"PvmaxM");
  column(
      u"U_Netz", u"",
      [&] {
        return s.m_spannung == kLinearServoRangeMains ? std::u16string(u"3 x 400...480")
                                                      : u"3 x " + CRowBuilderFrame::NumberText(s.m_spannung);
      },
      0, u"UNetz");
  column(
      u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
}

CInterfacePtr<_Zeile> CServoRVJRowBuilder::BuildRow() {
  CInterfacePtr<_Zeile> row = CRowBuilderFrame::NewRow(kLinearServoRowColumnsWithSizing);
  FillCurve();
  AddOwnColumns(*row.Get());
  AddClosingColumns(*row.Get());
  // From the status on every step that fails is skipped.
  CResumeNextSection tolerant;
  m_frame.TolerantStep(tolerant, [&] {
    AddColumn(*row.Get(), u"", u"Status", u"", CVariantValue(std::u16string_view(m_frame.StatusText())), 0,
              u"Status");
  });
  if (m_selection.m_mekasto) AddSizingColumns(*row.Get(), tolerant);
  return row;
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileServoRVJ(CSafeArrayPtr& kennlinie, double /*zeile*/) {
  std::string_view rejectingRule;
  try {
    CServoRVJRowBuilder builder(*this);
    builder.ComputeValues();
    rejectingRule = builder.RejectingRule();
    if (rejectingRule.empty()) {
      CInterfacePtr<_Zeile> row = builder.BuildRow();
      kennlinie = builder.Curve();
      return row;
    }
  } catch (const CBasicError& error) {
    RaiseError(kErrorRowBuilder, kQRVSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
  // A rejection is no failure: the caller drops the combination without a message.
  LogLibraryLine(kLinearServoBuilderName, Utf16ToUtf8(m_motor) + " with " + Utf16ToUtf8(m_regler) +
                                              " rejected: " + std::string(rejectingRule));
  RaiseError(kErrorRowNotServed, kQRVSourceActiveList, std::string());
}
