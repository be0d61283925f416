// AuswahllisteListRun.cpp - the list run: every motor with every controller of a list kind,
// each candidate checked by the step of its kind and its rows collected.
//
// Invariants of a run: the row number grows by one before every candidate and a candidate that
// adds no row gives its number back, so the keys of the rows stay unique and equal to their
// positions (an S1 candidate whose builder added nothing keeps its number, which leaves a gap);
// a candidate whose builder fails leaves none of its rows behind. Failures inside a step's
// deferred section end the candidate with a message line; any other failure ends the run.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ListRunState.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSourceListRun = "ErzeugeListe";
constexpr std::u16string_view kLineEnd = u"\r\n";

const std::u16string& ListRunCode(std::string_view role) { return CProductCodeTable::OfProcess().Code(role); }
}  // namespace

// Rows go from the end, so the positions of the kept rows don't shift while the loop runs. A count
// at or below keep removes nothing; a failing Remove raises and leaves the rows already taken off
// removed.
void RemoveRowsAfter(_Zeilen& rows, int32_t keep) {
  for (int32_t count = RowCount(rows); count > keep; --count) {
    CVariantValue index(count);
    RaiseIfFailed(rows.Remove(index.Ptr()));
  }
}

// Tells whether row holds the same motor and the same values in columns firstPosition to
// lastPosition as the row already at previousPosition. A position outside the collection, or a
// Basic error while reading a value, gives false, so in doubt the caller keeps its row.
bool RepeatsRowAt(_Zeilen& rows, _Zeile& row, int32_t previousPosition, int32_t firstPosition,
                  int32_t lastPosition) {
  try {
    if (previousPosition < 1 || previousPosition > RowCount(rows)) return false;
    CInterfacePtr<_Zeile> previous = RowAt(rows, previousPosition);
    if (!VariantsEqual(RowValue(row, u"motor").Get(), RowValue(*previous.Get(), u"motor").Get()))
      return false;
    for (int32_t position = firstPosition; position <= lastPosition; ++position) {
      if (!VariantsEqual(RowValue(row, position).Get(), RowValue(*previous.Get(), position).Get()))
        return false;
    }
    return true;
  } catch (const CBasicError&) {
    return false;
  }
}

namespace {

// Whether a text holds a UTF-16 surrogate, which its 8-bit form may not tell apart from another.
bool HoldsSurrogate(std::u16string_view text) {
  for (const char16_t ch : text) {
    if (ch >= 0xD800 && ch <= 0xDFFF) return true;
  }
  return false;
}

// Whether two values read as the same text. Two texts, or two numbers, mostly answer without
// being written as texts: equal ones have equal texts, texts without surrogates have distinct
// 8-bit forms, and numbers far enough apart distinct texts. Everything else is compared as text.
bool SameText(const VARIANT& value, const VARIANT& other) {
  if (value.vt == VT_BSTR && other.vt == VT_BSTR) {
    const std::u16string_view text = BstrView(value.bstrVal);
    const std::u16string_view otherText = BstrView(other.bstrVal);
    if (text == otherText) return true;
    // Different texts without surrogates are settled here; a pair with a surrogate on either side
    // falls through to the 8-bit comparison at the end.
    if (!HoldsSurrogate(text) && !HoldsSurrogate(otherText)) return false;
  } else if (value.vt == VT_R8 && other.vt == VT_R8) {
    const double number = value.dblVal;
    const double otherNumber = other.dblVal;
    // Comparing bits instead of using == lets a NaN match itself at once and sends +0.0 against
    // -0.0 on to the text comparison, which decides whether they read alike.
    if (std::bit_cast<uint64_t>(number) == std::bit_cast<uint64_t>(otherNumber)) return true;
    // A number's text holds 15 significant digits, so two finite numbers of one text lie within
    // 1e-14 of the larger apart; numbers further apart have different texts.
    if (std::isfinite(number) && std::isfinite(otherNumber) &&
        std::fabs(number - otherNumber) > 1e-13 * std::max(std::fabs(number), std::fabs(otherNumber)))
      return false;
  }
  return ToText(value) == ToText(other);
}

}  // namespace

// Compares the row at position with the one directly before it: motor and SB must read as the same
// text, and the values under torqueKey must agree once rounded with two digits, so 12.341 and
// 12.339 count as equal. Position 1 has no predecessor and gives false, as does a value that
// raises a Basic error, which leaves the row in the list.
bool RepeatsServoRowBefore(_Zeilen& rows, int32_t position, std::u16string_view torqueKey) {
  try {
    if (position < 2 || position > RowCount(rows)) return false;
    CInterfacePtr<_Zeile> row = RowAt(rows, position);
    CInterfacePtr<_Zeile> previous = RowAt(rows, position - 1);
    auto same = [&](std::u16string_view key) {
      const CVariantValue value = RowValue(*row.Get(), key);
      const CVariantValue other = RowValue(*previous.Get(), key);
      return SameText(value.Get(), other.Get());
    };
    if (!same(u"motor") || !same(u"SB")) return false;
    const CVariantValue torque = RowValue(*row.Get(), torqueKey);
    const CBasicDouble rounded = RoundToDigits(ToDouble(torque.Get()), 2);
    return rounded == RoundToDigits(ToDouble(RowValue(*previous.Get(), torqueKey).Get()), 2);
  } catch (const CBasicError&) {
    return false;
  }
}

void SetRowNumberOf(_Zeile& row, int32_t number) { RaiseIfFailed(row.put_RowNumber(number)); }

// ---- outcomes shared by the kind steps ----

void CAuswahlliste::AppendMessageLine(std::u16string_view text) {
  // The line has the form "motor: text" and ends with CR LF. The motor is the one currently set,
  // so the call belongs after SetMotor of the candidate concerned.
  m_errorString += m_motor;
  m_errorString += u": ";
  m_errorString += text;
  m_errorString += kLineEnd;
}

// Returns true when no acceleration time is set, after adding the text for key to the error
// string. The caller still has to drop the candidate, because the row number is not touched here.
bool CAuswahlliste::AccelerationTimeMissing(std::string_view key) {
  if (!m_beschleunigungszeit.empty()) return false;
  // Every candidate of the run adds the line again; it names no motor.
  m_errorString += Utf8ToUtf16(TranslatedText(key));
  m_errorString += kLineEnd;
  return true;
}

// ---- the synchronous motors ----

double CAuswahlliste::StandstillCurrentOfCandidate(SListRun& run, bool smallest, double& coolingFactor) {
  // Stores the current in run as well as returning it, and hands out the cooling factor, which
  // stays 0 without surface or liquid cooling. The ambient setting is a percentage: 10 A at 90
  // gives 9 A. A cooling type outside the three cases reads no data item and returns the value run
  // already holds. A missing motor object or data item raises, so callers keep the call inside
  // their try block.
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  auto ambient = [&](double current) { return (CBasicDouble(current) * m_fUmgeb / 100.0).Value(); };
  coolingFactor = 0.0;
  switch (m_coolingType) {
    case ctnone: {
      // The 100 K setting wins over the smallest-motor choice, which matters only when it is off.
      // With surface or liquid cooling neither is consulted: those cases scale the 60 K item by
      // the cooling factor.
      run.standstillCurrent = ambient(DataItemNumber(motor, m_dT100K   ? u"I_Stillstand_100"
                                                            : smallest ? u"Standstrom"
                                                                       : u"I_Stillstand_60"));
      break;
    }
    case ctsurface:
    case ctliquid:
      coolingFactor = DataItemNumber(motor, m_coolingType == ctsurface ? u"K_F_Luefter" : u"K_F_Liquid");
      run.standstillCurrent =
          ambient((CBasicDouble(coolingFactor) * DataItemNumber(motor, u"I_Stillstand_60")).Value());
      break;
    default:
      break;
  }
  return run.standstillCurrent;
}

// Checks the controller against the motor's standstill current before the costlier row builder
// runs. Only the data access sits in the try block; MainListStep turns builder errors into message
// lines itself.
CAuswahlliste::EListOutcome CAuswahlliste::HSPSynListStep(SListRun& run) {
  double standstill = 0.0;
  CInterfacePtr<_Zeile> row;
  try {
    double coolingFactor = 0.0;
    standstill = StandstillCurrentOfCandidate(run, false, coolingFactor);
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  // Both limits are strict. With a standstill current of 10 and factors 0.8 and 1.5, the
  // controller's continuous current must lie between 8 and 15; exactly 8 or 15 drops the candidate
  // without a message.
  if (!(CBasicDouble(standstill) * m_faktorIReglerMin < run.icont &&
        CBasicDouble(standstill) * m_faktorIReglerMax > run.icont))
    return DropCandidate(run);
  return MainListStep(run, alHSPSyn);
}

// Runs the row builder twice: first as a pre-pass that yields the reference current
// m_iVorberechnung, then, if the controller's current fits it, to add the rows. The speed check
// comes first and spares both calls for a motor that is too slow.
CAuswahlliste::EListOutcome CAuswahlliste::S1SynListStep(SListRun& run) {
  const bool smallest = HoldsFixedEntryOf<"SmallestMotors", 3>(m_motor);
  try {
    const double maximumSpeed =
        DataItemNumber(*RequireObject(m_motorDaten.Get()), smallest ? u"NMAXtyp" : u"N_MAX");
    // A motor whose maximum speed equals the operating speed passes. The drop goes on to the next
    // controller, so a motor that is too slow adds this message once per controller.
    if (maximumSpeed < m_betriebsdrehzahl) {
      return DropWithMessage(run, TranslatedText("FehlerS1Drehzahl"));
    }
    double coolingFactor = 0.0;
    // The returned value isn't needed here; the call fills run.standstillCurrent and lets a
    // missing data item drop the candidate before the builder is run.
    static_cast<void>(StandstillCurrentOfCandidate(run, smallest, coolingFactor));
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }

  // Stays true while only the first controller has been seen, so that only the lower limit applies
  // then. The block below must close before RowsOfS1Builder is called, because the second builder
  // call has to run outside the pre-pass.
  bool upperPasses = true;
  {
    // The pre-pass only stores the builder's reference current; every way out ends it.
    CPrePassScope prePass(m_nurVorberechnung);
    // The first controller is remembered for the whole run, not per motor, and the count grows
    // with each candidate that has a different one. Motors 1 and 2 with controllers A and B give
    // the counts 1, 2, 2, 3, provided every candidate gets this far.
    if (run.firstController.empty()) {
      run.firstController = m_regler;
      run.controllerChanges = 1;
    }
    if (m_regler != run.firstController) ++run.controllerChanges;
    if (!CallRowBuilderOfCandidate(run, alS1Syn)) return DropCandidate(run);
    if (run.controllerChanges == 1) {
      if (m_iVorberechnung == 0.0) {
        // Joins the next line of ErrorString: no motor code, no line break.
        m_errorString += Utf8ToUtf16(TranslatedText("FehlerDauerdrehmoment"));
        run.rowNumber -= CBasicInteger(1);
        return EListOutcome::kNextMotor;
      }
    } else {
      upperPasses = CBasicDouble(m_faktorIReglerMax) * m_iVorberechnung > run.icont;
    }
  }
  // With a reference current of 10 and factors 0.8 and 1.5, the controller needs more than 8, and
  // from the second count on also less than 15.
  if (!(CBasicDouble(m_faktorIReglerMin) * m_iVorberechnung < run.icont && upperPasses))
    return DropCandidate(run);

  return RowsOfS1Builder(run, alS1Syn);
}

// Selects by two currents, then lets the builder write straight into the run's rows and takes its
// row back if it repeats the one before. The motor and controller objects are fetched outside the
// try block, so a missing object ends the run, while a missing data item only drops the candidate.
CAuswahlliste::EListOutcome CAuswahlliste::ServoSynListStep(SListRun& run) {
  if (AccelerationTimeMissing("fehlerbeschleunigungszeit1")) return DropCandidate(run);
  const bool smallest = HoldsFixedEntryOf<"SmallestMotors", 3>(m_motor);
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  _Daten& controller = *RequireObject(m_reglerDaten.Get());
  bool passes = false;
  try {
    double coolingFactor = 0.0;
    const double standstill = StandstillCurrentOfCandidate(run, smallest, coolingFactor);
    // A cooled motor of this series gets its lower factor from the cooling factor: 1.25 gives 1.5
    // / 1.25 = 1.2. The result goes into the member, so it also applies to later candidates until
    // the member is set again.
    if (coolingFactor != 0.0 && IsSeriesVariantTwo(run.motorArgument, "ListRun.FactorFamily"))
      m_faktorIReglerMin = (CBasicDouble(1.5) / coolingFactor).Value();
    // The peak current counts as a whole number, halves to the even neighbour.
    run.motorPeakCurrent = ToInteger(DataItemNumber(motor, smallest ? u"spitzstrom" : u"I_max"));
    // The item name carries the switching frequency: a setting of 8 reads "Ipeak1_8kHz".
    const double controllerPeak =
        DataItemNumber(controller, u"Ipeak1_" + Utf8ToUtf16(std::to_string(m_pwmFrequenz)) + u"kHz");
    // The lower limit uses continuous currents, the upper one peak currents: with a motor peak of
    // 20 and a factor of 1.5, the controller's peak must stay below 30.
    passes = CBasicDouble(standstill) * m_faktorIReglerMin < run.icont &&
             CBasicDouble(run.motorPeakCurrent) * m_faktorIReglerMax > controllerPeak;
  } catch (const CBasicError& error) {
    return DropWithMessage(run, error.Description());
  }
  if (!passes) return DropCandidate(run);

  const int32_t before = RowCount(*run.rows.Get());
  if (!CallRowBuilderOfCandidate(run, alServosyn)) return DropCandidate(run);
  // Read after the builder call, since the builder may have moved the number on. The repeat check
  // needs exactly one new row whose position equals this number; a repeat is removed, its number
  // given back, and the motor's remaining controllers are skipped.
  const int32_t position = run.rowNumber.Value();
  if (RowCount(*run.rows.Get()) == before + 1 && RepeatsServoRowBefore(*run.rows.Get(), position, u"MKB")) {
    RemoveRowsAfter(*run.rows.Get(), position - 1);
    run.rowNumber -= CBasicInteger(1);
    return EListOutcome::kNextMotor;
  }
  // Counts the successful builder call once, not the rows it added.
  ++run.rowsAdded;
  return EListOutcome::kNextController;
}

// Lets the builder add directly to the run's rows. It works on a copy of the row number that is
// written back only on success; on failure run.rowNumber is unchanged, the message is already
// added, and the caller must still give the number back through DropCandidate.
bool CAuswahlliste::CallRowBuilderOfCandidate(SListRun& run, int32_t listenart) {
  _Zeilen& rows = *run.rows.Get();
  const int32_t before = RowCount(rows);
  int16_t number = run.rowNumber.Value();
  try {
    // The run never reads the curve of a candidate.
    SRowBuilderCall call{run.curve, rows, number, 0.0, false};
    RunRowBuilder(listenart, call);
  } catch (const CBasicError& error) {
    // The rows the builder added before it failed go with it, so the number the candidate
    // gives back is free again.
    RemoveRowsAfter(rows, before);
    AppendMessageLine(Utf8ToUtf16(error.Description()));
    return false;
  }
  run.rowNumber = CBasicInteger(number);
  return true;
}

// Builds into a collection of its own, so a failed or repeated candidate needs no removal from the
// run's rows. A Basic error is returned in the result rather than reported, and the number the
// builder leaves behind is not carried over to the run.
CAuswahlliste::SBuiltRow CAuswahlliste::BuildCandidateRow(SListRun& run, int32_t listenart, double variant) {
  CInterfacePtr<_Zeilen> own = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t number = run.rowNumber.Value();
  SBuiltRow built;
  try {
    SRowBuilderCall call{run.curve, *own.Get(), number, variant, false};
    RunRowBuilder(listenart, call);
  } catch (const CBasicError& error) {
    built.error = error;
    return built;
  }
  const int32_t count = RowCount(*own.Get());
  // Positions start at 1, so count addresses the last row; earlier rows the builder added are
  // discarded with the collection. Without any row, built.row stays empty and the caller has to
  // test it.
  if (count > 0) built.row = RowAt(*own.Get(), count);
  return built;
}

// The common ending for kinds that give one row per candidate: an error drops the candidate with a
// message, no row drops it silently, and a row is added unless columns 3 to 16 and the motor match
// the row before.
CAuswahlliste::EListOutcome CAuswahlliste::MainListStep(SListRun& run, int32_t listenart) {
  SBuiltRow built = BuildCandidateRow(run, listenart, 0.0);
  if (built.error) return DropWithMessage(run, built.error->Description());
  if (!built.row) return DropCandidate(run);
  return AddUnlessRepeated(run, std::move(built.row), 3, 16);
}

// Takes over the row and either stores it under the current number or discards it. The predecessor
// is looked up at position number - 1, which relies on numbers matching positions: candidate 7 is
// compared with row 6. A repeat gives the number back and ends the motor, so its later controllers
// are not tried.
CAuswahlliste::EListOutcome CAuswahlliste::AddUnlessRepeated(SListRun& run, CInterfacePtr<_Zeile> row,
                                                             int32_t firstPosition, int32_t lastPosition) {
  const int32_t number = run.rowNumber.Value();
  if (number > 1 && RepeatsRowAt(*run.rows.Get(), *row.Get(), number - 1, firstPosition, lastPosition)) {
    run.rowNumber -= CBasicInteger(1);
    return EListOutcome::kNextMotor;
  }
  AddNumberedRow(*run.rows.Get(), std::move(row), number);
  ++run.rowsAdded;
  return EListOutcome::kNextController;
}

// Undoes the increment RunListOfKind makes before each step. It must run exactly once per rejected
// candidate; a second call would make the next candidate reuse the number of an existing row.
CAuswahlliste::EListOutcome CAuswahlliste::DropCandidate(SListRun& run) {
  run.rowNumber -= CBasicInteger(1);
  return EListOutcome::kNextController;
}

CAuswahlliste::EListOutcome CAuswahlliste::DropWithMessage(SListRun& run, std::string_view text) {
  AppendMessageLine(Utf8ToUtf16(text));
  return DropCandidate(run);
}

// The S1 builders add their rows themselves: a builder that added nothing ends the motor and
// keeps its number; the counter goes up once however many rows it added.
CAuswahlliste::EListOutcome CAuswahlliste::RowsOfS1Builder(SListRun& run, int32_t listenart) {
  const int32_t before = RowCount(*run.rows.Get());
  // A failed builder gives its number back and moves on to the next controller, unlike one that
  // succeeds without adding a row.
  if (!CallRowBuilderOfCandidate(run, listenart)) return DropCandidate(run);
  if (RowCount(*run.rows.Get()) == before) return EListOutcome::kNextMotor;
  ++run.rowsAdded;
  return EListOutcome::kNextController;
}

// ---- the frame ----

CAuswahlliste::EListOutcome CAuswahlliste::KindStep(SListRun& run, int32_t listenart) {
  // Each step is entered with the row number already raised and answers whether the controller
  // loop goes on or moves to the next motor.
  switch (listenart) {
    case alHSP:
      return HSPListStep(run);
    case alS1:
      return S1ListStep(run);
    case alServo:
      return ServoListStep(run);
    case alHSPSyn:
      return HSPSynListStep(run);
    case alS1Syn:
      return S1SynListStep(run);
    case alServosyn:
      return ServoSynListStep(run);
    case alHSPQRV:
      return HSPQRVListStep(run);
    case alS1QRV:
      return S1QRVListStep(run);
    case alServoQRV:
      return ServoQRVListStep(run);
    case alServoRVJ:
      return ServoRVJListStep(run);
    case alHSPQXZHS:
      return HSPQXZHSListStep(run);
    case alS1QXZHS:
      return S1QXZHSListStep(run);
    case alServoQXZHS:
      return ServoQXZHSListStep(run);
    default:
      // A kind outside the list kinds tries its candidates without a step.
      return EListOutcome::kNextController;
  }
}

// Tries each motor with each controller: it sets motor, controller and supply in that order, works
// out the controller's continuous current, raises the row number and hands over to the step of the
// list kind. Errors not caught on the way leave the method and no list is returned.
CInterfacePtr<_Zeilen> CAuswahlliste::RunListOfKind(std::u16string_view motorArgument,
                                                    std::u16string_view reglerArgument,
                                                    std::u16string_view versorgungArgument,
                                                    int32_t listenart) {
  SListRun run;
  run.motorArgument.assign(motorArgument);
  // A working copy, because RebuildControllerForMotorSize may replace the code; the change also
  // carries over to the following motors.
  std::u16string regler(reglerArgument);
  const std::u16string versorgung(versorgungArgument);
  Funktionen formulas;
  m_ydUmschaltung = false;
  SplitPhaseCountFor(regler);

  // With the trace on, the first row records the settings and arguments of the run. It is written
  // before SetzeStandardwerte, so it shows the values as they stood on entry, except that the
  // voltage may already have lost its leading phase digit.
  if (m_trace) {
    CInterfacePtr<_Zeile> parameters = CInterfacePtr<_Zeile>::Adopt(new CZeile());
    _Zeile& row = *parameters.Get();
    AddColumn(row, u"faktor_P_KB", u"", u"", CVariantValue(m_faktorPKB), 1, u"Faktor_P_KB");
    AddColumn(row, u"PWM", u"", u"", CVariantValue(m_pwmFrequenz), 1, u"pwmfrequeunz");
    AddColumn(row, u"fUmgeb", u"", u"", CVariantValue(m_fUmgeb), 1, u"f_umgeb");
    AddColumn(row, u"f_kz_10s", u"", u"", CVariantValue(m_faktorKZ10s), 1, u"f_kz_10s");
    AddColumn(row, u"f_kz_60s", u"", u"", CVariantValue(m_faktorKZ60s), 1, u"f_kz_60s");
    AddColumn(row, u"Betriebsdrehzahl", u"", u"", CVariantValue(m_betriebsdrehzahl), 1, u"Betriebsdrehzahl");
    AddColumn(row, u"Überlastfähigkeit", u"", u"", CVariantValue(m_ueberlastfaehigkeit), 1, u"ueberlast");
    AddColumn(row, u"BeschlVerm", u"", u"", CVariantValue(m_beschlVerm), 1, u"BeschlVerm");
    AddColumn(row, u"Netz", u"", u"", CVariantValue(m_spannung), 1, u"Netz");
    AddColumn(row, u"SPANNUNGSTOLERANZ", u"", u"", CVariantValue(m_spannungsToleranz), 1,
              u"spannungstoleranz");
    AddColumn(row, u"ASYServoKBUeberl", u"", u"", CVariantValue(m_asyServoKBUeberl), 1, u"servikbueberl");
    AddColumn(row, u"Coolingtype", u"", u"", CVariantValue(static_cast<int32_t>(m_coolingType)), 1,
              u"Coolingtype");
    AddColumn(row, u"Motor", u"(f_amb:" + Utf8ToUtf16(ToText(m_fUmgeb)) + u"%)", u"",
              CVariantValue(motorArgument), 0, u"motor");
    AddColumn(row, u"Regler", u"", u"", CVariantValue(reglerArgument), 0, u"regler");
    AddColumn(row, u"Versorgung", u"", u"", CVariantValue(versorgungArgument), 0, u"versorgung");
    AddColumn(row, u"Zusatz", u"", u"",
              CVariantValue(std::u16string_view(m_zusatzkomponente.empty() ? u"N/A" : m_zusatzkomponente)), 0,
              u"zusatzkomp");
    AddColumn(row, u"Listenart", u"", u"", CVariantValue(listenart), 0, u"Listenart");
    AddNumberedRow(*run.rows.Get(), std::move(parameters), 1);
    run.rowsAdded = 1;
    run.rowNumber = CBasicInteger(2);
  }

  SetzeStandardwerte(listenart);
  // Cleared after the defaults are set and before the first check, so the text afterwards holds
  // only messages of this run. A frequency of 0 is refused because the names of the controller's
  // data items are built from it.
  m_errorString.clear();
  if (m_pwmFrequenz == 0) RaiseError(kErrorListGeneration, kSourceListRun, TranslatedText("fehlerpwm"));

  const std::vector<std::u16string> motors = SplitAt(motorArgument, u':');
  std::vector<std::u16string> allComponents;
  bool haveAllComponents = false;
  const std::u16string pwm = Utf8ToUtf16(std::to_string(m_pwmFrequenz));
  // Whether the motor argument names the small synchronous servo family; the argument holds
  // every motor of the run, so it is searched once, when the first motor needs the answer.
  std::optional<bool> namesSizedFamily;
  for (size_t motorIndex = 0; motorIndex < motors.size(); ++motorIndex) {
    SetZusatzkomponente(u"N/A");
    SetMotor(motors[motorIndex]);
    if (!namesSizedFamily)
      namesSizedFamily =
          motorArgument.find(FixedRoleCode<"SmallSyncServo.Family">()) != std::u16string_view::npos;
    // False ends the whole run with an empty result; the message naming the fitting controller is
    // already in the error string.
    if (*namesSizedFamily && !RebuildControllerForMotorSize(motorArgument, motors, motorIndex, regler))
      return {};
    const bool asynchronous = listenart >= alHSP && listenart <= alServo;
    double ratedCurrent = 0.0;
    if (asynchronous) {
      try {
        const bool spindle = HoldsFixedEntryOf<"AsyncSpindle", 2>(m_motor);
        ratedCurrent = DataItemNumber(*RequireObject(m_motorDaten.Get()), spindle ? u"iq_n1" : u"iq_nenn");
        m_lowerCurrentBound = (CBasicDouble(ratedCurrent) * m_faktorIReglerMin).Value();
      } catch (const CBasicError& error) {
        // Only a missing data item leaves a message line; other Basic errors skip the motor
        // silently. No row number has been taken yet, so nothing needs to be given back.
        if (error.Number() == kErrorDataItemNotFound) AppendMessageLine(Utf8ToUtf16(error.Description()));
        continue;
      }
    }
    // The component list is fetched at the first motor only and reused for all later ones. Its
    // entries are matched to the controllers by index.
    if (motorIndex == 0 && m_mitZusatz && regler.starts_with(FixedRoleCode<"Component.Compact">())) {
      allComponents = ComponentsOfProducts(regler);
      haveAllComponents = true;
    }
    // Split anew for each motor, since the controller text may have been rebuilt for the motor's
    // size.
    const std::vector<std::u16string> controllers = SplitAt(regler, u':');
    for (size_t controllerIndex = 0; controllerIndex < controllers.size(); ++controllerIndex) {
      const std::u16string& controller = controllers[controllerIndex];
      const bool fanFamily = controller.starts_with(FixedRoleCode<"Compact.FanFamily">());
      std::u16string component(kNoComponent);
      // The first match wins: the entry from the component list, then the fan family's choice,
      // then the mains filter. A controller whose index lies beyond the component list falls
      // through to the later cases, and kNoComponent remains if none applies.
      if (haveAllComponents && controllerIndex < allComponents.size())
        component = allComponents[controllerIndex];
      else if (fanFamily)
        component = m_mitZusatz ? kNoComponent : u"ohne Luefter";
      else if (m_mitZusatz && controller.starts_with(FixedRoleCode<"ListRun.FilterConverter">()))
        component = FixedRoleCode<"ListRun.MainsFilter">();
      SetZusatzkomponente(component);
      SetRegler(controller);
      if (asynchronous) {
        try {
          m_upperCurrentBound = (CBasicDouble(ratedCurrent) * m_faktorIReglerMax).Value();
        } catch (const CBasicError&) {
          break;
        }
      }
      // Must follow SetRegler, whose controller data is read here. A frequency of 8 reads
      // "Icont2_8kHz"; a missing item is not caught in this loop and ends the run.
      double continuous = DataItemNumber(*RequireObject(m_reglerDaten.Get()), u"Icont2_" + pwm + u"kHz");
      // In the paired arrangement the asynchronous kinds count half the controller current for
      // each motor: 40 becomes 20. The halving comes before the ambient correction in Icont.
      if (m_rvjAnordnung == u"true" && listenart >= alHSP && listenart <= alServo)
        continuous = (CBasicDouble(continuous) / 2.0).Value();
      run.icont = formulas.Icont(continuous, m_fUmgebRegler);

      // A controller with integrated supply is set as its own supply, and the supply argument is
      // not used for it. Its component is chosen afresh, because the rules differ from those for
      // the controller above.
      if (StartsWithFixedEntryOf<"IntegratedSupply", 4>(controller)) {
        std::u16string supplyComponent(kNoComponent);
        if (haveAllComponents && controllerIndex < allComponents.size()) {
          supplyComponent = allComponents[controllerIndex];
        } else if (fanFamily) {
          supplyComponent = m_mitZusatz ? kNoComponent : u"ohne Luefter";
        } else if ((m_mitZusatz && StartsWithFixedEntryOf<"PerCandidateModel", 3>(controller)) ||
                   controller.starts_with(FixedRoleCode<"PerCandidateModel.4">())) {
          // The query works on a copy, so regler keeps its text for the remaining motors.
          std::u16string products = regler;
          const std::vector<std::u16string> one = ComponentsOfProducts(products);
          if (!one.empty()) supplyComponent = one.front();
        }
        SetZusatzkomponente(supplyComponent);
        SetVersorgung(controller);
      } else {
        if ((m_mitZusatz && StartsWithFixedEntryOf<"SupplyComponent", 2>(versorgung)) ||
            versorgung.starts_with(FixedRoleCode<"Supply.SmallConverter">()) ||
            (m_mitZusatz && versorgung.starts_with(FixedRoleCode<"MultiAxis.1">()))) {
          std::u16string products = versorgung;
          run.supplyComponents = ComponentsOfProducts(products);
        }
        // Only the first supply component is used. Without a query or with an empty answer,
        // kNoComponent is set, so the controller's component doesn't carry over to the supply.
        SetZusatzkomponente(run.supplyComponents.empty() ? std::u16string(kNoComponent)
                                                         : run.supplyComponents.front());
        SetVersorgung(versorgung);
      }

      // Raised only once everything for the candidate is loaded; the breaks and continues above
      // therefore leave the numbering alone.
      run.rowNumber += CBasicInteger(1);
      if (KindStep(run, listenart) == EListOutcome::kNextMotor) break;
    }
  }

  CInterfacePtr<_Zeilen> result = run.rows;
  // Only this kind is reordered, by Fmax and VFmax; the others keep the order in which the
  // candidates were tried.
  if (listenart == alServoRVJ) result = SortRowsByTwoValues(run.rows.Get(), "Fmax", "VFmax");
  if (run.rowsAdded == 0) m_errorString += Utf8ToUtf16(TranslatedText("FehlerKeineKompi"));
  return result;
}

// Matches the controller code to the motor's size. With several motors the code is adjusted
// silently for each; with a single motor and a single controller, a mismatch writes a message and
// returns false. A size without a rating leaves regler as it is and returns true.
bool CAuswahlliste::RebuildControllerForMotorSize(std::u16string_view motorArgument,
                                                  const std::vector<std::u16string>& motors,
                                                  size_t motorIndex, std::u16string& regler) {
  // The controller rating that fits the size code (characters 5-7) of a motor code, if any.
  auto ratingOf = [](std::u16string_view motor) -> const std::u16string* {
    const std::u16string_view size = motor.size() > 4 ? motor.substr(4, 3) : std::u16string_view();
    for (int pair = 1; pair <= 4; ++pair) {
      if (size == ListRunCode("SmallSyncServo.Size." + std::to_string(pair)))
        return &ListRunCode("SmallSyncServo.Rating." + std::to_string(pair));
    }
    return nullptr;
  };
  auto rebuilt = [&](const std::u16string& rating) {
    // Keeps characters 1 to 8, puts the rating in place of characters 9 to 11 and appends up to 12
    // more: "ABCDEFGH111-XYZ" with rating "222" becomes "ABCDEFGH222-XYZ". Anything after
    // character 23 is cut off, which also shortens a list of controllers.
    const std::u16string_view text = regler;
    return std::u16string(text.substr(0, 8)) + rating +
           std::u16string(text.size() > 11 ? text.substr(11, 12) : u"");
  };
  if (motors.size() > 1) {
    if (const std::u16string* rating = ratingOf(motors[motorIndex])) regler = rebuilt(*rating);
    return true;
  }
  const std::u16string* rating = ratingOf(motorArgument);
  if (rating == nullptr) return true;
  // A list of controllers is replaced by the rebuilt code, so the comparison below then sees a
  // text that already carries the rating; a single code is compared as the caller gave it.
  if (regler.find(u':') != std::u16string::npos) regler = rebuilt(*rating);
  const std::u16string fitting = rebuilt(*rating);
  if (fitting != regler) {
    m_errorString = u"Sie haben einen falschen Regler ausgewählt bitte nehmen sie den " + fitting;
    return false;
  }
  return true;
}

HRESULT CAuswahlliste::ErzeugeListe(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten listenart, BSTR*,
                                    _Zeilen** result) {
  return RunComMethodWithResults(
      kSourceListRun,
      [&] {
        // The result pointer is checked before any work starts. The request scope lives until the
        // list is finished, so all reads of the run fall within it, and Detach passes ownership of
        // the list to the caller. The unnamed BSTR* argument is not used.
        RequireResultPointer(result);
        const CRequestScope request(*this, CRequestScope::EReads::kOneReadTransaction);
        *result = RunListOfKind(TextOfArgument(motor), TextOfArgument(Regler), TextOfArgument(Versorgung),
                                listenart)
                      .Detach();
      },
      result);
}
