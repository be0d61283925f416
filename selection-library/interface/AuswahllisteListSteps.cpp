// AuswahllisteListSteps.cpp - the candidate checks of the list kinds of the asynchronous motors
// (0-2), the built-in torque motors (6-8), the linear motors (9) and the built-in high-speed
// spindle motors (10-12).
//
// Each step ends its candidate with one outcome of the list run: add, drop (the row number is
// given back), drop with a message line, next motor or duplicate. A step never leaves a row of
// a candidate it drops, so the row keys stay equal to their positions. The asynchronous kinds
// read their data where a failure ends the run; the other kinds drop a candidate whose data
// cannot be read or computed with a message line that names the failure.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ListRunState.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr const char* kSourceListSteps = "ErzeugeListe";
// The S1 speed check of kind 1 reads the motor's speeds against these bounds.
constexpr double kNoMechanicalSpeedLimit = 9999999999.0;
// The S1 speed check of kind 11.
constexpr double kNoSpindleSpeedLimit = 999999.0;
// The braking-current check: the voltage over the braking resistance, the factor of the
// controller's average current and the third value of the smallest rating.
constexpr double kBrakingVoltage = 820.0;
constexpr double kAverageCurrentFactor = 3.1415;
constexpr double kNoRatingLimit = 1E22;

const std::u16string& ListStepCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

bool FamilyOf(std::u16string_view code, const char* role) { return code.substr(0, 3) == ListStepCode(role); }

double RowValueNumber(_Zeile& row, std::u16string_view key) { return ToDouble(RowValue(row, key).Get()); }

// Kind 1's row of an overload class that leaves the motor no torque-forming current: it loses
// against every real row.
CInterfacePtr<_Zeile> PlaceholderS1Row() {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  const CVariantValue none(static_cast<int16_t>(-1));
  AddColumn(*row.Get(), u"Mdn1", u"", u"", none, 0, u"Mdn1");
  AddColumn(*row.Get(), u"Mkz(10s)", u"", u"", none, 0, u"Mkz(10s)");
  return row;
}

}  // namespace

// ---- checks shared by the kinds ----

double CAuswahlliste::IcontOfText(double icont) const { return TextToDouble(Utf8ToUtf16(ToText(icont))); }

bool CAuswahlliste::InAsynchronousWindow(const SListRun& run) const {
  const double magnetising = DataItemNumber(*RequireObject(m_motorDaten.Get()), u"I_mag");
  const double icont = IcontOfText(run.icont);
  return icont > AsynchronousLowerBound(magnetising) && icont < m_upperCurrentBound;
}

double CAuswahlliste::AsynchronousLowerBound(double magnetising) const {
  return SquareRoot(CBasicDouble(m_lowerCurrentBound) * m_lowerCurrentBound +
                    CBasicDouble(magnetising) * magnetising)
      .Value();
}

bool CAuswahlliste::InCurrentWindow(double lowerController, double lowerMotor, double upperController,
                                    double upperMotor) const {
  return lowerController > (CBasicDouble(m_faktorIReglerMin) * lowerMotor).Value() &&
         (CBasicDouble(m_faktorIReglerMax) * upperMotor).Value() > upperController;
}

bool CAuswahlliste::ControllerOfSaturationFamily() const {
  return CProductCodeTable::OfProcess().HoldsEntryOf(m_regler, "Saturation.Controller", 3);
}

double CAuswahlliste::ControllerPeakCurrent() const {
  return NamedDataItemNumber(*RequireObject(m_reglerDaten.Get()),
                             u"Ipeak1_" + Utf8ToUtf16(std::to_string(m_pwmFrequenz)) + u"kHz");
}

bool CAuswahlliste::SaturatesController(double ratedCurrent, double factor) const {
  return (CBasicDouble(ratedCurrent) * factor).Value() > ControllerPeakCurrent();
}

bool CAuswahlliste::TorqueMotorSaturates() const {
  if (!ControllerOfSaturationFamily()) return false;
  double factor = 0.0;
  if (FamilyOf(m_motor, "Saturation.JQD_L"))
    factor = m_fSattJQDL;
  else if (FamilyOf(m_motor, "Saturation.XWG"))
    factor = m_fSattXWG;
  else
    return false;
  return SaturatesController(NamedDataItemNumber(*RequireObject(m_motorDaten.Get()), u"Iq_nenn"), factor);
}

double CAuswahlliste::BrakingCurrent() const {
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  const CBasicDouble braking = CBasicDouble(kBrakingVoltage) / NamedDataItemNumber(motor, u"bremswiderstand");
  return Max2(braking.Value(), NamedDataItemNumber(motor, u"I_Kurz"));
}

bool CAuswahlliste::BrakingCurrentFits(double brakingCurrent) const {
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  _Daten& controller = *RequireObject(m_reglerDaten.Get());
  const double rating = NamedDataItemNumber(controller, u"i_FRM");
  const double limit =
      Min3((CBasicDouble(kAverageCurrentFactor) * NamedDataItemNumber(controller, u"I_Favg")).Value(), rating,
           kNoRatingLimit);
  if (brakingCurrent > limit) return false;
  const CBasicDouble required = CBasicDouble(NamedDataItemNumber(motor, u"Fak_i_kurz")) * brakingCurrent;
  return !(NamedDataItemNumber(controller, u"i_frm") < required.Value());
}

CAuswahlliste::EListOutcome CAuswahlliste::TwoRowServoStep(SListRun& run, int32_t listenart,
                                                           std::u16string_view torqueKey,
                                                           bool notServedFirst) {
  _Zeilen& rows = *run.rows.Get();
  const int32_t before = RowCount(rows);
  const int32_t addedBefore = run.rowsAdded;
  // A failure after the first row was added takes that row with it.
  auto removeOwnRows = [&] {
    RemoveRowsAfter(rows, before);
    run.rowsAdded = addedBefore;
  };

  SBuiltRow first = BuildCandidateRow(run, listenart, 1.0);
  const bool firstServed = !(notServedFirst && first.error && first.error->Number() == kErrorRowNotServed);
  if (firstServed) {
    if (first.error) return DropWithMessage(run, first.error->Description());
    if (!first.row) return DropCandidate(run);
  }
  try {
    if (firstServed) {
      SetRowNumberOf(*first.row.Get(), 1);
      AddNumberedRow(rows, std::move(first.row), run.rowNumber.Value());
      ++run.rowsAdded;
    }
    SBuiltRow second = BuildCandidateRow(run, listenart, 2.0);
    if (second.error || !second.row) {
      removeOwnRows();
      return second.error ? DropWithMessage(run, second.error->Description()) : DropCandidate(run);
    }
    // Without a first row the second takes the candidate's own number.
    const int32_t position = run.rowNumber.Value();
    if (!firstServed || !VariantsEqual(RowValue(*second.row.Get(), u"SB").Get(),
                                       RowValue(*RowAt(rows, position).Get(), u"SB").Get())) {
      if (firstServed) run.rowNumber += CBasicInteger(1);
      SetRowNumberOf(*second.row.Get(), 2);
      AddNumberedRow(rows, std::move(second.row), run.rowNumber.Value());
      ++run.rowsAdded;
      return EListOutcome::kNextController;
    }
    if (RepeatsServoRowBefore(rows, position, torqueKey)) {
      removeOwnRows();
      run.rowNumber -= CBasicInteger(1);
      return EListOutcome::kNextMotor;
    }
    return EListOutcome::kNextController;
  } catch (const CBasicError& error) {
    removeOwnRows();
    return DropWithMessage(run, error.Description());
  }
}

// ---- the asynchronous motors ----

CAuswahlliste::EListOutcome CAuswahlliste::HSPListStep(SListRun& run) {
  if (!InAsynchronousWindow(run)) return DropCandidate(run);
  return MainListStep(run, alHSP);
}

CAuswahlliste::EListOutcome CAuswahlliste::S1ListStep(SListRun& run) {
  if (m_faktorKZ10s == 0.0)
    RaiseError(kErrorListGeneration, kSourceListSteps, TranslatedText("fehlerkz_10s"));
  if (m_faktorKZ60s == 0.0)
    RaiseError(kErrorListGeneration, kSourceListSteps, TranslatedText("fehlerkz_60s"));
  if (m_betriebsdrehzahl == 0)
    RaiseError(kErrorListGeneration, kSourceListSteps, TranslatedText("fehlerbetriebsdrehzahl"));

  // The family lists look at the whole motor argument, not at the current motor.
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  bool tooFast = false;
  if (codes.HoldsEntryOf(run.motorArgument, "S1Speed.A", 4))
    tooFast = DataItemNumber(motor, u"N_MAX") < m_betriebsdrehzahl;
  else if (codes.HoldsEntryOf(run.motorArgument, "S1Speed.B", 2))
    tooFast = m_betriebsdrehzahl > Min3(DataItemNumber(motor, u"N_MAX"), DataItemNumber(motor, u"N_MAX_mech"),
                                        kNoMechanicalSpeedLimit);
  if (tooFast) return DropWithMessage(run, TranslatedText("FehlerS1Drehzahl"));
  if (!InAsynchronousWindow(run)) return DropCandidate(run);

  // One row per overload class: 2.0-times, 1.5-times and continuous current. The counter of
  // added rows keeps the raises of classes whose rows a later class discards.
  std::array<CInterfacePtr<_Zeile>, 3> classRows;
  int32_t raised = 0;
  for (int overloadClass = 1; overloadClass <= 3; ++overloadClass) {
    SBuiltRow built = BuildCandidateRow(run, alS1, overloadClass);
    if (built.error && built.error->Number() == kErrorS1NoTorqueCurrent) {
      if (overloadClass == 3) return DropCandidate(run);
      built.row = PlaceholderS1Row();
    } else if (built.error) {
      return DropWithMessage(run, built.error->Description());
    } else if (!built.row) {
      return DropCandidate(run);
    } else {
      ++run.rowsAdded;
      ++raised;
    }
    SetRowNumberOf(*built.row.Get(), overloadClass);
    classRows[static_cast<size_t>(overloadClass - 1)] = std::move(built.row);
  }

  _Zeilen& rows = *run.rows.Get();
  const int32_t before = RowCount(rows);
  try {
    auto torque = [&](size_t index) { return RowValueNumber(*classRows[index].Get(), u"Mdn1"); };
    auto shortTime = [&](size_t index) { return RowValueNumber(*classRows[index].Get(), u"Mkz(10s)"); };
    // A marked row is not shown.
    std::array<bool, 3> marked{};
    if (torque(1) > torque(0)) {
      marked[0] = !(shortTime(0) > shortTime(1));
    } else if (shortTime(0) > shortTime(1)) {
      marked[1] = marked[2] = true;
    } else {
      marked[0] = true;
    }
    if (!marked[2]) {
      if (torque(2) > torque(1))
        marked[1] = !(shortTime(1) > shortTime(2));
      else if (shortTime(1) > shortTime(2))
        marked[2] = true;
      else
        marked[1] = true;
    }
    for (size_t index = 0; index < 3; ++index) {
      if (!marked[index] && torque(index) == 0.0) marked[index] = true;
    }

    int32_t shown = 0;
    for (size_t index = 0; index < 3; ++index) {
      if (marked[index]) continue;
      if (shown > 0) run.rowNumber += CBasicInteger(1);
      AddNumberedRow(rows, classRows[index], run.rowNumber.Value());
      ++shown;
    }
    if (shown == 0) {
      run.rowsAdded -= raised;
      return DropCandidate(run);
    }
    const int32_t position = run.rowNumber.Value();
    if (shown == 1 && position > 1) {
      // A second controller's row of the same motor stays only when it is better somewhere.
      CInterfacePtr<_Zeile> row = RowAt(rows, position);
      CInterfacePtr<_Zeile> previous = RowAt(rows, position - 1);
      if (VariantsEqual(RowValue(*row.Get(), u"motor").Get(), RowValue(*previous.Get(), u"motor").Get())) {
        auto better = [&](std::u16string_view key) {
          return RowValueNumber(*row.Get(), key) > RowValueNumber(*previous.Get(), key);
        };
        if (!(better(u"Mdn1") || better(u"Mkz(10s)") || better(u"Md0") || better(u"Mkb0"))) {
          RemoveRowsAfter(rows, position - 1);
          run.rowNumber -= CBasicInteger(1);
        }
      }
    }
    return EListOutcome::kNextController;
  } catch (const CBasicError& error) {
    RemoveRowsAfter(rows, before);
    run.rowsAdded -= raised;
    return DropWithMessage(run, error.Description());
  }
}

CAuswahlliste::EListOutcome CAuswahlliste::ServoListStep(SListRun& run) {
  if (AccelerationTimeMissing("fehlerbeschleunigungszeit1")) return DropCandidate(run);
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  CBasicDouble peak = DataItemNumber(*RequireObject(m_reglerDaten.Get()),
                                     u"Ipeak1_" + Utf8ToUtf16(std::to_string(m_pwmFrequenz)) + u"kHz");
  // Two motors share one controller. An arrangement never set is the single motor of its
  // empty default; any other text that is no Boolean ends the run.
  if (!m_rvjAnordnung.empty() && ToBoolean(std::string_view(Utf16ToUtf8(m_rvjAnordnung)))) peak /= 2.0;
  const double magnetising = DataItemNumber(motor, u"I_mag");
  const double maximum = DataItemNumber(motor, u"I_max");
  const double lower = AsynchronousLowerBound(magnetising);
  if (!(lower <= run.icont && (CBasicDouble(maximum) * m_faktorIReglerMax) > peak)) return DropCandidate(run);
  return TwoRowServoStep(run, alServo, u"MKB0", true);
}

// ---- the built-in torque motors ----

CAuswahlliste::EListOutcome CAuswahlliste::HSPQRVListStep(SListRun& run) {
  bool passes = false;
  try {
    const double rated = NamedDataItemNumber(*RequireObject(m_motorDaten.Get()), u"Iq_nenn");
    const double icont = IcontOfText(run.icont);
    passes = InCurrentWindow(icont, rated, icont, rated) && !TorqueMotorSaturates();
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);
  return MainListStep(run, alHSPQRV);
}

CAuswahlliste::EListOutcome CAuswahlliste::S1QRVListStep(SListRun& run) {
  // The S1 data are taken at the operating speed, and 0 is the speed never given: the list is
  // refused as the asynchronous S1 list refuses it, not run into a division by zero per candidate.
  if (m_betriebsdrehzahl == 0)
    RaiseError(kErrorListGeneration, kSourceListSteps, TranslatedText("fehlerbetriebsdrehzahl"));
  {
    // The pre-pass only stores the builder's reference current; every way out ends it.
    CPrePassScope prePass(m_nurVorberechnung);
    bool passes = false;
    try {
      const double maximumSpeed = NamedDataItemNumber(*RequireObject(m_motorDaten.Get()), u"n_max");
      if (maximumSpeed < m_betriebsdrehzahl) return DropWithMessage(run, TranslatedText("FehlerS1Drehzahl"));
    } catch (const CBasicError& error) {
      return DropWithMessage(run, error.Description());
    }
    if (!CallRowBuilderOfCandidate(run, alS1QRV)) return DropCandidate(run);
    try {
      const double icont = IcontOfText(run.icont);
      passes = InCurrentWindow(icont, m_iVorberechnung, icont, m_iVorberechnung) && !TorqueMotorSaturates();
    } catch (const CBasicError& error) {
      return DropWithMessage(run, error.Description());
    }
    if (!passes) return DropCandidate(run);
  }
  return RowsOfS1Builder(run, alS1QRV);
}

CAuswahlliste::EListOutcome CAuswahlliste::ServoQRVListStep(SListRun& run) {
  if (AccelerationTimeMissing("FehlerBeschleunigungszeit1")) return DropCandidate(run);
  // These reads end the run when they fail.
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  const double rated = NamedDataItemNumber(motor, u"Iq_nenn");
  const double maximum = NamedDataItemNumber(motor, u"I_max");
  if (!InCurrentWindow(IcontOfText(run.icont), rated, ControllerPeakCurrent(), maximum) ||
      TorqueMotorSaturates())
    return DropCandidate(run);
  return TwoRowServoStep(run, alServoQRV, u"MKB", false);
}

// ---- the linear motors ----

CAuswahlliste::EListOutcome CAuswahlliste::ServoRVJListStep(SListRun& run) {
  bool passes = false;
  try {
    _Daten& motor = *RequireObject(m_motorDaten.Get());
    CBasicDouble effective = 1.0;
    if (m_motor.find(ListStepCode("Linear.MountingFamily")) != std::u16string::npos)
      effective = NamedDataItemNumber(motor, u"FAK_Anbauart_" + m_anbauart);
    effective = effective * NamedDataItemNumber(motor, u"Iq_nenn") * m_fUmgeb / 100.0;
    const double maximum = NamedDataItemNumber(motor, u"i_max");
    const double peak = ControllerPeakCurrent();
    // The frame's Icont unchanged, without the text round trip.
    passes = InCurrentWindow(run.icont, effective.Value(), peak, maximum);
    if (passes && ControllerOfSaturationFamily() && FamilyOf(m_motor, "Saturation.YVN"))
      passes = !SaturatesController(NamedDataItemNumber(motor, u"iq_nenn"), m_fSattYVN);
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);

  SBuiltRow built = BuildCandidateRow(run, alServoRVJ, 1.0);
  if (built.error && built.error->Number() == kErrorRowNotServed) return DropCandidate(run);
  if (built.error) return DropWithMessage(run, built.error->Description());
  if (!built.row) return DropCandidate(run);
  SetRowNumberOf(*built.row.Get(), 1);
  return AddUnlessRepeated(run, std::move(built.row), 1, 9);
}

// ---- the built-in high-speed spindle motors ----

CAuswahlliste::EListOutcome CAuswahlliste::HSPQXZHSListStep(SListRun& run) {
  bool passes = false;
  try {
    const double rated = NamedDataItemNumber(*RequireObject(m_motorDaten.Get()), u"Iq_nenn");
    const double icont = IcontOfText(run.icont);
    passes = InCurrentWindow(icont, rated, icont, rated) && BrakingCurrentFits(BrakingCurrent());
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);
  return MainListStep(run, alHSPQXZHS);
}

CAuswahlliste::EListOutcome CAuswahlliste::S1QXZHSListStep(SListRun& run) {
  bool passes = false;
  try {
    _Daten& motor = *RequireObject(m_motorDaten.Get());
    const double limit = Min3(NamedDataItemNumber(motor, u"n_max"), NamedDataItemNumber(motor, u"n_max_mech"),
                              kNoSpindleSpeedLimit);
    if (m_betriebsdrehzahl > limit) return DropWithMessage(run, TranslatedText("FehlerS1Drehzahl"));
    const double rated = NamedDataItemNumber(motor, u"iq_nenn");
    const double icont = IcontOfText(run.icont);
    passes = InCurrentWindow(icont, rated, icont, rated) &&
             !(ControllerOfSaturationFamily() && SaturatesController(rated, m_fSattJQDH)) &&
             BrakingCurrentFits(BrakingCurrent());
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);
  return RowsOfS1Builder(run, alS1QXZHS);
}

CAuswahlliste::EListOutcome CAuswahlliste::ServoQXZHSListStep(SListRun& run) {
  bool passes = false;
  try {
    // The stored 4 kHz values, whatever the PWM setting and the controller's ambient factor.
    _Daten& motor = *RequireObject(m_motorDaten.Get());
    _Daten& controller = *RequireObject(m_reglerDaten.Get());
    if (!InCurrentWindow(
            NamedDataItemNumber(controller, u"Icont2_4KHz"), NamedDataItemNumber(motor, u"iq_nenn"),
            NamedDataItemNumber(controller, u"Ipeak1_4KHz"), NamedDataItemNumber(motor, u"i_max")))
      return DropCandidate(run);
    passes = BrakingCurrentFits(BrakingCurrent());
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);
  return TwoRowServoStep(run, alServoQXZHS, u"MKB", false);
}
