// ServoQRVRows.cpp - the servo row builder of the built-in torque motors: the servo values of
// the controller's two current sets, the row of the requested set and the builder's frame.
//
// Set 1 takes the controller formulas of the 10 s class, set 2 those of the 2 s class; both are
// computed on every call, whatever the row number, since the sweep takes the ceilings of both.
// Every formula runs on the checked arithmetic of the basic-runtime kit; the handler covers the
// whole builder except the sizing program's columns, and a failure leaves the curve argument
// as it was.
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"
#include "selection-library/builders/torque-linear/internal/ServoCurrentSet.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <array>
#include <string>

namespace {

// Third value for Min3 where only two currents compete; it must stay far above any current or it
// would become the limit itself.
constexpr double kServoQRVNoStandstillLimit = 99999999.0;
constexpr size_t kServoQRVRowColumns = 26;
constexpr size_t kServoQRVRowColumnsWithSizing = 37;

}  // namespace

// The working state of one call of ErzeugeZeileServoQRV.
class CServoQRVRowBuilder {
public:
  explicit CServoQRVRowBuilder(CAuswahlliste& selection)
      : m_selection(selection), m_frame(selection, "ErzeugeZeileServoQRV") {}

  // Both current sets, the standstill values and the sweep of the row's ceilings.
  void ComputeValues(double zeile);
  // Moves the table out of the builder, so each path of the caller takes it once, after
  // ComputeValues has filled it.
  CSafeArrayPtr TakeTable() { return std::move(m_table); }
  // The standstill values of set k (1 or 2) as the working-point query reads them.
  std::u16string WorkingPointText(int32_t k) const;
  // The row's columns of set k; any other row number gives none.
  void AddRowColumns(_Zeile& row, double zeile);
  void AddSizingColumns(_Zeile& row);

private:
  double MotorNumber(std::u16string_view key) const {
    return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
  }
  std::u16string MotorText(std::u16string_view key) const {
    return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
  }
  double ControllerNumber(std::u16string_view key) const {
    return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
  }
  // The torque at a current: derated rated torque and current, derated torque with the stored
  // current, and both as stored.
  double DeratedTorque(double current) const {
    // Reads the derated fields m_mnu and m_inu, so ComputeValues must have set them before the
    // first call; the motor's I_max is looked up afresh on each call.
    return m_formulas.M_I_qrv(m_mnu, m_mMot, m_inu, MotorNumber(u"I_max"), m_kM, current);
  }
  double StoredCurrentTorque(double current) const {
    return m_formulas.M_I_qrv(m_mnu, m_mMot, m_in, MotorNumber(u"I_max"), m_kM, current);
  }
  double StoredTorque(double current) const {
    return m_formulas.M_I_qrv(m_mn, m_mMot, m_in, MotorNumber(u"I_max"), m_kM, current);
  }
  bool ShortAcceleration() const { return m_selection.m_beschleunigungszeit == kServoShortAcceleration; }
  void ComputeSet(SServoCurrentSet& set, bool tenSeconds, const std::array<double, 7>& currents);
  // Md0 of set k: the standstill torque held to the set's continuous torque.
  double M0(const SServoCurrentSet& set) const { return CAuswahlliste::Min3(set.mc, set.mKB, kNoLimit); }
  // Holds only after ComputeValues has run to its end, since m_md0x is set there last but one.
  // With m_md0x 50, mc 45 and mKB 48 the result is 45.
  double Md0(const SServoCurrentSet& set) const { return CAuswahlliste::Min3(m_md0x, M0(set), kNoLimit); }
  // The set's continuous-current torque lies below the motor's derated rated torque.
  bool Limited(const SServoCurrentSet& set) const {
    // Both torques are rounded to one decimal first, so a difference that vanishes in rounding
    // does not count: 99.96 against 100.0 is not limited, 99.90 against 100.0 is.
    return RoundToDigits(set.mKB, 1).Value() < RoundToDigits(m_mnu, 1).Value();
  }

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;

  double m_mn = 0.0;
  // The u values are derated: m_mnu and m_inu carry the ambient factor. m_mn and m_in stay as
  // stored, and the formulas below mix both kinds on purpose of their arguments, so the two must
  // not be swapped.
  double m_mnu = 0.0;
  double m_mMot = 0.0;
  double m_in = 0.0;
  double m_inu = 0.0;
  double m_iol = 0.0;
  double m_kM = 0.0;
  double m_nU = 0.0;
  // Index 0 holds set 1 (10 s class) and index 1 holds set 2 (2 s class); row number k therefore
  // reads index k - 1.
  std::array<SServoCurrentSet, 2> m_sets;
  double m_pdc = 0.0;
  double m_mkb0 = 0.0;
  // Standstill torque before it is held to a set's continuous torque; Md0 applies that limit per
  // set.
  double m_md0x = 0.0;
  double m_n0 = 0.0;
  CSafeArrayPtr m_table;
};

// Fills one set from top to bottom, each step using fields set above it. The array is positional
// and its order is fixed where ComputeValues builds it; both class formulas take the same seven
// values.
void CServoQRVRowBuilder::ComputeSet(SServoCurrentSet& set, bool tenSeconds, const std::array<double, 7>& a) {
  CAuswahlliste& s = m_selection;
  set.iCont = tenSeconds ? m_formulas.Icont_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
                         : m_formulas.Icont_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
  set.mKB = DeratedTorque(set.iCont);
  // mKB follows the controller's continuous current alone, while mc also respects the motor's
  // derated current. With m_inu 18 and iCont 25, mKB is the torque at 25 and mc the torque at 18.
  set.mc = DeratedTorque(CAuswahlliste::Min3(m_inu, set.iCont, kNoLimit));
  const double peak = tenSeconds ? m_formulas.Ipeak_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
                                 : m_formulas.Ipeak_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
  // With the short acceleration time the formula's peak stands. Otherwise it is capped at a
  // multiple of the stored rated current, not the derated one: m_in 20, factor 1.5 and peak 40
  // give 30.
  set.iPeak = ShortAcceleration()
                  ? peak
                  : CAuswahlliste::Min3((CBasicDouble(m_in) * ToDouble(s.m_faktorMMaxQRV1500.Get())).Value(),
                                        peak, kNoLimit);
  set.mMax = DeratedTorque(set.iPeak);
  // The speed falls in inverse proportion to the current: m_inu 18, iPeak 36 and m_nU 300 give
  // 150.
  set.nMmax = (CBasicDouble(m_inu) / set.iPeak * m_nU).Value();
  // The same relation at the overload current, but not below nMmax. With m_iol 27 it gives 200; if
  // iPeak were only 24, nMmax would be 225 and nMax would follow it.
  set.nMax = CAuswahlliste::Max2((CBasicDouble(m_inu) / m_iol * m_nU).Value(), set.nMmax);
  // Torque at nMax: the smaller of peak and overload current decides, and the result is held to
  // mMax so the torque does not rise from nMmax to nMax.
  set.mNmax =
      CAuswahlliste::Min3(DeratedTorque(CAuswahlliste::Min3(set.iPeak, m_iol, kNoLimit)), set.mMax, kNoLimit);
  // No additional inertia and no load torque: nothing in the library sets them.
  const double additionalInertia = 0.0;
  const double loadTorque = 0.0;
  const double inertia = (CBasicDouble(MotorNumber(u"J_ROT")) + additionalInertia).Value();
  set.tAcc = m_formulas.t_acc(set.mMax, set.mNmax, set.nMax, set.nMmax, inertia, loadTorque);
  // Takes the continuous torque of the set but the rated torque and current as stored, without the
  // ambient factor.
  set.pDC = m_formulas.P_DC_serv(set.mc, set.nMax, m_mn, m_in, MotorNumber(u"R_12"));
  set.pRS = m_formulas.P_RS_serv(set.mNmax, set.nMax);
}

// The order matters: the derated motor values come first because ComputeSet reads them, and both
// sets must be complete before the sweep copies their ceilings. The row number goes only into the
// sweep.
void CServoQRVRowBuilder::ComputeValues(double zeile) {
  CAuswahlliste& s = m_selection;
  m_mn = MotorNumber(u"m_nenn");
  // The ambient factor is kept in per cent, so 90 becomes 0.9; the voltage factor is the actual
  // DC-bus voltage over the data-sheet voltage and scales speeds.
  const CBasicDouble ambient = CBasicDouble(s.m_fUmgeb) / 100.0;
  const CBasicDouble voltage = CBasicDouble(s.m_udcAct) / kQRVDataSheetVolts;
  m_mnu = (CBasicDouble(m_mn) * ambient).Value();
  m_mMot = MotorNumber(u"m_max");
  m_in = MotorNumber(u"Iq_nenn");
  const double iMot = MotorNumber(u"I_max");
  m_kM = MotorNumber(u"K_M_nenn");
  m_inu = (CBasicDouble(m_in) * ambient).Value();
  // The overload capability is a percentage of the rated current: 20 at 150 per cent and an
  // ambient factor of 0.9 give 27.
  m_iol = (CBasicDouble(m_in) * s.m_ueberlastfaehigkeit / 100.0 * ambient).Value();
  m_nU = (CBasicDouble(MotorNumber(u"n_nenn")) * voltage).Value();

  // The PWM frequency is part of the controller's item names, so a frequency without matching
  // items fails at the lookups below.
  const std::u16string p = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double peak1 = ControllerNumber(u"Ipeak1_" + p + u"kHz");
  // This continuous current is derated with the motor's ambient factor, not the controller's.
  const double continuous2 = m_formulas.Icont(ControllerNumber(u"icont2_" + p + u"khz"), s.m_fUmgeb);
  const double continuous1 = m_formulas.Icont(ControllerNumber(u"icont1_" + p + u"KHz"), s.m_fUmgebRegler);
  // ComputeSet reads these by position; the second continuous current fills the last two places. A
  // reordering here changes the arguments of all four current formulas.
  const std::array<double, 7> currents = {m_inu, m_iol, iMot, peak1, continuous1, continuous2, continuous2};
  ComputeSet(m_sets[0], true, currents);
  ComputeSet(m_sets[1], false, currents);

  const double standstillCurrent =
      m_formulas.Icont(ControllerNumber(u"icont20_" + p + u"khz"), s.m_fUmgebRegler);
  const double fStill = ControllerNumber(u"f_still");
  // Speed that belongs to the motor's maximum current; the sweep pairs it as n_2 with the maximum
  // torque M_2.
  const double nImax = (CBasicDouble(m_inu) / MotorNumber(u"I_max") * m_nU).Value();
  double pkb30 = 0.0, pkb3 = 0.0, pkb03 = 0.0;
  // Only the DC-bus power is kept, for the sizing columns; the three other results are needed just
  // to make the call.
  s.BerechneVersorgungsleistung(m_pdc, pkb30, pkb3, pkb03, alServoQRV);
  const double nMaxU = (CBasicDouble(CAuswahlliste::Min3(MotorNumber(u"n_max"), MotorNumber(u"n_max_mech"),
                                                         kQRVNoSpeedLimit)) *
                        voltage)
                           .Value();
  // The overload torque: the current carries no ambient factor, the torque does.
  const double overload = (CBasicDouble(StoredTorque(CAuswahlliste::Min3(
                               (CBasicDouble(m_in) * s.m_ueberlastfaehigkeit / 100.0).Value(),
                               MotorNumber(u"I_max"), kNoLimit))) *
                           ambient)
                              .Value();

  SQRVServoSweep sweep;
  sweep.n_0 = nMaxU;
  sweep.M_1 = m_mnu;
  sweep.M_2 = m_mMot;
  sweep.n_2 = nImax;
  sweep.n_1 = m_nU;
  // The fields ending in a take set 1 and those ending in b take set 2, for peak, controller and
  // continuous torque alike.
  sweep.M_Grenz_1a = m_sets[0].mMax;
  sweep.M_Grenz_1b = m_sets[1].mMax;
  sweep.M_Kappe_2 = overload;
  sweep.M_Grenz_2a = m_sets[0].mKB;
  sweep.M_Grenz_2b = m_sets[1].mKB;
  sweep.M_Grenz_4a = m_sets[0].mc;
  sweep.M_Grenz_4b = m_sets[1].mc;
  sweep.ZeilenNr = ToInteger(zeile);
  m_table = CQRVSweeps::KennlinieServoQRV(s, sweep);

  // The short-time standstill current may reach twice the derated rated current: with m_inu 18 and
  // a controller current of 50, 36 counts. The continuous value below stops at m_inu itself.
  m_mkb0 = StoredCurrentTorque(CAuswahlliste::Min3(standstillCurrent, (CBasicDouble(2.0) * m_inu).Value(),
                                                   kServoQRVNoStandstillLimit));
  m_md0x = StoredCurrentTorque(CAuswahlliste::Min3(standstillCurrent, m_inu, kNoLimit));
  // Turns the standstill frequency into a speed: 5 Hz and 20 pole pairs give 5 * 60 / 20 = 15
  // revolutions per minute.
  m_n0 = (CBasicDouble(fStill) * 60.0 / MotorNumber(u"Polpaarzahl")).Value();
}

// Joins Mkb0, Md0 and n0 with semicolons in this order. k indexes the sets unchecked, so the
// caller passes only 1 or 2.
std::u16string CServoQRVRowBuilder::WorkingPointText(int32_t k) const {
  return CRowBuilderFrame::NumberText(m_mkb0) + u";" + CRowBuilderFrame::NumberText(Md0(m_sets[k - 1])) +
         u";" + CRowBuilderFrame::NumberText(m_n0);
}

void CServoQRVRowBuilder::AddRowColumns(_Zeile& row, double zeile) {
  // The comparison is exact, so 1.5 also adds nothing here; the row itself still exists and may
  // receive the sizing columns.
  if (zeile != 1.0 && zeile != 2.0) return;
  CAuswahlliste& s = m_selection;
  const SServoCurrentSet& set = m_sets[zeile == 1.0 ? 0 : 1];
  const CNumberColumns number(row);
  const CTextColumns text(row);
  const bool limited = Limited(set);
  SServoDataColumns columns;
  columns.m0 = M0(set);
  columns.mmax = set.mMax;
  columns.nMmax = set.nMmax;
  columns.mnmax = set.mNmax;
  columns.nmax = set.nMax;
  columns.mkb = set.mKB;
  columns.tacc = set.tAcc;
  columns.pdc = set.pDC;
  columns.prs = set.pRS;
  columns.n0 = m_n0;
  columns.md0 = Md0(set);
  columns.mkb0 = m_mkb0;
  // The derated rated torque, the same value Limited compares with.
  columns.ratedTorque = m_mnu;
  columns.shortAcceleration = ShortAcceleration();
  m_frame.AddServoDataColumns(row, columns);
  text(u"Motor", m_frame.MotorUnitText(false, u""), s.m_motor, u"Motor");
  AddColumn(row, u"", m_frame.Caption(u"Kuehlart"), u"", CVariantValue(int16_t{0}), 0, u"Kühlart");
  text(m_frame.Caption(u"Regelgeraet"), u"", s.m_regler, u"Regelgerät");
  if (m_frame.ForeignController()) {
    // Dashes stand in for the frequency, so the PWM column is present for either kind of
    // controller.
    text(u"PWM", u"kHz", u"---", u"PWM");
  } else {
    AddColumn(row, u"", u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
  // The set's peak current in per cent of the stored rated current: 30 over 20 gives 150.
  number(u"SB", u"%", (CBasicDouble(set.iPeak) / m_in * 100.0).Value(), 0, u"SB");
  text(m_frame.Caption(u"Versorgung"), u"", s.m_versorgung, u"Versorgung");
  m_frame.AddMainsColumn(row, u"", u"");
  const std::u16string componentCaption = m_frame.Caption(u"Zusatz");
  AddColumn(row, u"Zusatz", componentCaption, u"",
            CVariantValue(std::u16string_view(m_frame.ComponentText(kQRVFanControllerFamily))), 0, u"Zusatz");
  AddColumn(row, u"Status", u"Status", u"", CVariantValue(std::u16string_view(m_frame.StatusText())), 0,
            u"Status");
  if (s.m_mekasto)
    AddColumn(row, u"Mekasto", u"Begrenzung", u"",
              CVariantValue(std::u16string_view(limited ? u"ja" : u"nein")), 0, u"Begrenzung");
}

void CServoQRVRowBuilder::AddSizingColumns(_Zeile& row) {
  CResumeNextSection tolerant;
  // Values arrive as callables, so a motor item is read only inside AddSizingColumn, under the
  // tolerant section. Read earlier, a missing item would end the whole builder.
  auto column = [&](std::u16string_view symbol, std::u16string_view unit, auto&& value, int32_t digits,
                    std::u16string_view key) {
    m_frame.AddSizingColumn(row, tolerant, symbol, unit, value, digits, key);
  };
  m_frame.AddServoSizingHeadColumns(row, tolerant, ShortAcceleration(), m_mn);
  column(
      u"Nmaxtyp", u"", [&] { return MotorText(u"nmaxtyp"); }, 0, u"nmaxtyp");
  column(
      u"dT_virt", u"", [&] { return MotorText(u"dT_virt"); }, 0, u"dTvirt");
  // This is the DC-bus power from the supply calculation, not the pDC of a current set.
  column(
      u"P_DC_U_act", u"", [&] { return m_pdc; }, 2, u"P_DC_U_act");
}

// ---- the frame ----

CInterfacePtr<_Zeile> CAuswahlliste::ErzeugeZeileServoQRV(CSafeArrayPtr& kennlinie, double zeile) {
  try {
    CServoQRVRowBuilder builder(*this);
    builder.ComputeValues(zeile);
    // Working-point mode needs only the values and the curve, so no row is built and the returned
    // pointer is empty. For a row number other than 1 or 2 the stored working-point text keeps its
    // former content.
    if (m_arbeitspunktmodus) {
      if (zeile == 1.0 || zeile == 2.0) m_arbeitspunktwerte = builder.WorkingPointText(zeile == 1.0 ? 1 : 2);
      kennlinie = builder.TakeTable();
      return CInterfacePtr<_Zeile>();
    }
    CInterfacePtr<_Zeile> created =
        CRowBuilderFrame::NewRow(*this, kServoQRVRowColumns, kServoQRVRowColumnsWithSizing);
    builder.AddRowColumns(*created.Get(), zeile);
    if (m_mekasto) builder.AddSizingColumns(*created.Get());
    // Assigned after the last step that can raise, so the caller's curve and row change together.
    kennlinie = builder.TakeTable();
    return created;
  } catch (const CBasicError& error) {
    // Only runtime errors are rewritten, with the controller's name in front of the description;
    // other exception types pass through unchanged.
    RaiseError(kErrorRowBuilder, kQRVSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
