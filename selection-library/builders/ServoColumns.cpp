// ServoColumns.cpp - the columns the servo lists of the built-in torque and high-speed spindle
// motors share: a row's data columns and the head of the sizing program's values.
#include "selection-library/builders/internal/RowBuilderFrame.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"

#include <string>

// Appends the shared data columns in call order, partly through the number helper bound to this
// row and partly through the text lambda, which wraps strings as variants. The strings passed last
// are the column keys.
void CRowBuilderFrame::AddServoDataColumns(_Zeile& row, const SServoDataColumns& c) const {
  const CNumberColumns number(row);
  auto text = [&](std::u16string_view symbol, std::u16string_view unit, std::u16string_view value,
                  int32_t digits, std::u16string_view key) {
    AddColumn(row, u"", symbol, unit, CVariantValue(value), digits, key);
  };
  // Both torques are rounded to one decimal, the precision the MKB column uses, before they are
  // compared. So 12.34 against 12.36 is marked (12.3 < 12.4), while 12.31 against 12.34 is not.
  const bool marked = RoundToDigits(c.mkb, 1).Value() < RoundToDigits(c.ratedTorque, 1).Value();

  number(u"M0", u"Nm", c.m0, 1, u"M0");
  text(u"Begrenzung", u"", marked ? u"*)" : u" ", 0, u"stern1");
  number(u"Mmax", u"Nm", c.mmax, 1, u"Mmax");
  number(u"nMmax", u"min-1", c.nMmax, 0, u"nMmax");
  number(u"Mnmax", u"Nm", c.mnmax, 1, u"Mnmax");
  number(u"nmax", u"min-1", c.nmax, 1, u"nmax");
  number(u"MKB", u"Nm", c.mkb, 1, u"MKB");
  // Duty ratio from the squared torque ratio: m0 = 10 and mkb = 20 give 25 %. It is not capped, so
  // m0 above mkb yields more than 100, and a zero mkb raises in the checked division.
  const CBasicDouble ratio = CBasicDouble(c.m0) / c.mkb;
  number(u"ED", u"%", (ratio * ratio * 100.0).Value(), 0, u"ED");
  number(u"tacc", u"ms", c.tacc, 0, u"tacc");
  // The inertia is passed on as the stored text, not converted to a number here.
  text(u"J", u"kgm2", DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), u"J_ROT"), 7, u"J");
  number(u"PDC", u"kW", c.pdc, 1, u"PDC");
  number(u"PRS", u"kW", c.prs, 1, u"PRS");
  number(u"n0", u"min-1", c.n0, 0, u"n0");
  number(u"Md0", u"Nm", c.md0, 1, u"Md0");
  number(u"Mkb0", u"Nm", c.mkb0, 1, u"Mkb0");
  text(u"tMmax", u"", c.shortAcceleration ? kServoShortAcceleration : kServoLongAcceleration, 0, u"tMmax");
}

// Values are handed over as lambdas, so each is evaluated inside AddSizingColumn, together with
// the tolerant section, rather than at the call.
void CRowBuilderFrame::AddServoSizingHeadColumns(_Zeile& row, CResumeNextSection& tolerant,
                                                 bool shortAcceleration, double ratedTorque) const {
  CAuswahlliste& s = m_selection;
  AddSizingColumn(
      row, tolerant, u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
  AddSizingColumn(
      row, tolerant, u"t_M_max", u"", [&] { return static_cast<int16_t>(shortAcceleration ? 400 : 3000); }, 0,
      u"t_M_max");
  AddSizingColumn(
      row, tolerant, u"Delta_T", u"", [] { return std::u16string_view(u"60"); }, 0, u"Delta_T");
  AddSizingColumn(
      row, tolerant, u"Auswahllistentyp", u"", [] { return std::u16string_view(u"Servo"); }, 0,
      u"Auswahllistentyp");
  // Both factors are constant zeros here, whatever the motor.
  AddSizingColumn(
      row, tolerant, u"Faktor a", u"", [] { return int16_t{0}; }, 5, u"Faktora");
  AddSizingColumn(
      row, tolerant, u"Faktor b", u"", [] { return int16_t{0}; }, 5, u"Faktorb");
  AddSizingColumn(
      row, tolerant, u"M060", u"Nm", [&] { return ratedTorque; }, 2, u"M060");
  AddSizingColumn(
      row, tolerant, u"U_Netz", u"", [&] { return u"3 x " + NumberText(s.m_spannung); }, 0, u"UNetz");
}
