// ServoSynRows.cpp - the servo-list row builder of the synchronous motors: its frame and the
// layout of the two rows of a combination.
//
// Error stretches of a row: strict from the row start to the supply and component columns (a
// failure ends the builder), tolerant from "Status" to the last column of the sizing program
// (each column or test is one step, skipped when it fails), strict again from the hand-over on.
// The tolerant stretch runs its steps through one resume-next section; a test that fails
// counts as true, since under resume-next an If whose condition raises runs its first branch.
#include "selection-library/builders/internal/ServoSynRowBuilder.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the one or two list rows of a servo motor and controller combination and hands them to
// the row collection. ErzeugeZeileServoSyn drives the work: it takes values kept from an earlier
// builder or reads, computes and keeps them, then lays out the rows and finally has the curve
// built. The rows share the builder's members, and some of these are set only while the first row
// is built, so the first row has to come before the second. Columns for the sizing program follow
// the common ones only when m_mekasto is set.
constexpr const char* kSourceActiveList = "ActiveList";
// The columns of a row, and of a row with the sizing program's columns (at most).
constexpr size_t kServoRowColumns = 25;
constexpr size_t kServoRowColumnsWithSizing = 47;

}  // namespace

CInterfacePtr<_Zeile> CServoSynRowBuilder::BuildRow(bool second) {
  CAuswahlliste& s = m_selection;
  const SServoRowValues& values = second ? m_second : m_first;
  // The offset is 1 for the small and kit families and 0 otherwise, so torques get one decimal
  // more there: 0.4567 shows as 0.46 instead of 0.5.
  const int32_t d = m_digitOffset;
  CInterfacePtr<_Zeile> created = CRowBuilderFrame::NewRow(s, kServoRowColumns, kServoRowColumnsWithSizing);
  _Zeile& row = *created.Get();

  m_m0Cool = StandstillTorqueForCooling();
  // Both torques are compared as rounded for display, so the mark appears only where the shown
  // figures differ. With d = 0, 4.96 against 5.04 gives 5.0 on both sides and no mark.
  const std::u16string limitMark =
      RoundToDigits(values.mkb, d + 1) < RoundToDigits(m_m0Cool, d + 1) ? u"*)" : u"";
  // The second row reuses m_m0Iact from the first, because it depends on the motor and the cooling
  // and not on the row.
  if (!second) {
    // The motor's own torque at its catalogue standstill current for the cooling.
    switch (s.m_coolingType) {
      case ctnone:
        m_m0Iact = TorqueAtCurrent(s.m_dT100K ? m_iStillstand100 : m_iStillstand60);
        break;
      case ctsurface:
        m_m0Iact = TorqueAtCurrent(m_iStillstandS);
        break;
      case ctliquid:
        m_m0Iact = TorqueAtCurrent(m_iStillstandL);
        break;
      default:
        m_m0Iact = 0.0;
        break;
    }
  }
  // The lowest of three limits counts: with 5.0 for the cooling, 4.2 short-time and 5.3 at the
  // catalogue current, M0 is 4.2.
  const double m0 = CAuswahlliste::Min3(m_m0Cool, values.mkb, m_m0Iact);

  AddColumn(row, u"Dauerbetriebsdaten", u"M0", u"Nm", CVariantValue(m0), d + 1, u"MdN");
  AddColumn(row, u"KeineAhnung", u"Begrenzung", u"", CVariantValue(limitMark), 0, u"stern");
  AddColumn(row, u"Maximaldaten", u"Mmax", u"Nm", CVariantValue(values.mmax), d + 1, u"Mmax");
  AddColumn(row, u"Maximaldaten", u"nMmax", u"min-1", CVariantValue(values.nMmax), 0, u"nMmax");
  AddColumn(row, u"Maximaldaten", u"Mnmax", u"Nm", CVariantValue(values.mnmax), d + 1, u"Mnmax");
  AddColumn(row, u"Nmax", u"Nmax", u"min-1", CVariantValue(values.nmax), 0, u"Nmax");
  AddColumn(row, u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", CVariantValue(values.mkb), d + 1, u"Mkb");
  {
    // The duty from the value this row shows as M0, read back from its column.
    const CBasicDouble ratio = CBasicDouble(ToDouble(RowValue(row, u"MdN").Get())) / values.mkb;
    // The duty is the square of the torque ratio: an MdN of 4.0 at an mkb of 5.0 gives 0.8 * 0.8 *
    // 100 = 64 %.
    AddColumn(row, u"Kurzzeitbetriebsdaten", u"ED", u"%", CVariantValue((ratio * ratio * 100.0).Value()), 0,
              u"ED");
  }
  AddColumn(row, u"KeinAhnung", u"tacc", u"ms", CVariantValue(values.tacc), 0, u"tacc");
  AddColumn(row, u"KeinAhnung", u"J", u"kgm2",
            CVariantValue(MotorText(m_smallSeries ? u"eigentraeg" : u"J_rot")), 7, u"J");
  AddColumn(row, u"KeinAhnung", u"PDC", u"kW", CVariantValue(values.pdc), d + 1, u"PDC");
  AddColumn(row, u"KeinAhnung", u"PRS", u"kW", CVariantValue(values.prs), d + 1, u"PRS");
  // n0, Md0 and Mkb0 belong to the combination, so both rows show the same figures. An f_still of
  // 5 with 3 pole pairs gives 5 * 60 / 3 = 100.
  AddColumn(row, u"KeinAhnung", u"n0", u"min-1", CVariantValue(m_n0), d, u"n0");
  AddColumn(row, u"KeineAhnung", u"Md0", u"Nm", CVariantValue(m_md0), d + 1, u"Md0");
  AddColumn(row, u"KeineAhnung", u"Mkb0", u"Nm", CVariantValue(m_mkb0), d + 1, u"Mkb0");
  // Every setting other than the short one is shown as the long one, the same split by which
  // ReadDataItems picks the controller's acceleration item.
  const bool time400 = s.m_beschleunigungszeit == kServoShortAcceleration;
  AddColumn(row, u"", u"tMmax", u"",
            CVariantValue(time400 ? kServoShortAcceleration : kServoLongAcceleration), 0, u"tMmax");
  const bool referenced = m_frame.MotorNamesReference(second);
  const std::u16string& reference = m_frame.MotorUnitText(referenced, m_dTRef);
  AddColumn(row, u"Motortyp", u"Motor", reference, CVariantValue(std::u16string_view(s.m_motor)), 0,
            u"Motor");
  // A caption text stays until the next caption is asked: each is used before that.
  {
    const std::u16string& coolingCaption = m_frame.CaptionText(u"Kuehlart");
    if (s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid)
      AddColumn(row, u"Kühlart", coolingCaption, u"", CVariantValue(static_cast<int16_t>(s.m_coolingType)), 0,
                u"Kühlart");
  }
  {
    // The caption reference is still held while ControllerText runs, so that call must not ask for
    // another caption.
    const std::u16string& controllerCaption = m_frame.CaptionText(u"Regelgeraet");
    bool controllerShown = true;
    const std::u16string controllerText = m_frame.ControllerText(controllerShown, true);
    if (controllerShown)
      AddColumn(row, u"Regelgerät", controllerCaption, u"",
                CVariantValue(std::u16string_view(controllerText)), 0, u"Regelgerät");
  }
  // The PWM column holds text for a foreign controller and a number otherwise, so whoever reads it
  // by key must accept both.
  const bool foreign = m_frame.ForeignController();
  if (foreign) {
    AddColumn(row, u"Regelgerät", u"PWM", u"kHz", CVariantValue(std::u16string_view(second ? u"--" : u"---")),
              0, u"PWM");
  } else {
    AddColumn(row, u"Regelgerät", u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), d, u"PWM");
  }
  // The base is the 60 K standstill current even when 100 K or another cooling is selected: a peak
  // of 15 over 5 shows 300 %.
  AddColumn(row, u"Regelgerät", u"SB", u"%",
            CVariantValue((CBasicDouble(values.peakCurrent) * 100.0 / m_iStillstand60).Value()), 0, u"SB");
  AddColumn(row, u"Versorgung", m_frame.CaptionText(u"Versorgung"), u"",
            CVariantValue(std::u16string_view(s.m_versorgung)), 0, u"Versorgung");
  // Both branches store under the key "Netz", so a lookup works whether the value came from the
  // supply's UDC1 item or from MainsText.
  if (foreign) {
    AddColumn(row, second ? u"Netz" : u"Versorgung", m_frame.Caption(u"Fremd_Netz"), u"V",
              CVariantValue(std::u16string_view(SupplyText(u"UDC1"))), 0, u"Netz");
  } else {
    const std::u16string& caption = m_frame.CaptionText(u"Netz");
    AddColumn(row, u"Versorgung", caption, u"V", CVariantValue(std::u16string_view(m_frame.MainsText())), 0,
              u"Netz");
  }
  {
    const std::u16string& componentCaption = m_frame.CaptionText(u"Zusatz");
    AddColumn(row, u"Zusatz", componentCaption, u"", CVariantValue(m_frame.ComponentText()), 0, u"Zusatz");
  }

  CResumeNextSection tolerant;
  m_frame.AddStatusColumn(row, tolerant);
  if (s.m_mekasto) AddSizingColumns(row, values, second, tolerant);

  // This number is the row's place within its combination, 1 or 2, and is independent of the
  // running zeilenNr.
  RaiseIfFailed(row.put_RowNumber(second ? 2 : 1));
  return created;
}

// Values are passed as callables so that an item is read inside its own tolerant step; a missing
// item then costs only its column and not the whole row.
void CServoSynRowBuilder::AddSizingColumns(_Zeile& row, const SServoRowValues& values, bool second,
                                           CResumeNextSection& tolerant) {
  CAuswahlliste& s = m_selection;
  auto column = [&](std::u16string_view symbol, std::u16string_view unit, auto&& value, int32_t digits,
                    std::u16string_view key) {
    m_frame.AddSizingColumn(row, tolerant, symbol, unit, value, digits, key);
  };
  // The returned callable owns a copy of the string, and the view it yields points into that copy,
  // so it must not outlive the callable.
  auto text = [](std::u16string text) { return [text] { return std::u16string_view(text); }; };
  auto motorText = [&](std::u16string_view key) { return [this, key] { return MotorText(key); }; };

  column(
      u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
  column(
      u"t_M_max", u"",
      [&] { return static_cast<int16_t>(s.m_beschleunigungszeit == kServoShortAcceleration ? 400 : 3000); },
      0, u"t_M_max");
  // The first row shows the motor's own 60 K item, the second the selected overtemperature, "60"
  // or "100".
  if (second) {
    column(
        u"Delta_T", u"", [&] { return std::u16string_view(m_dTRef); }, 0, u"Delta_T");
  } else {
    column(u"Delta_T", u"", motorText(u"Delta_Tmax_60"), 0, u"Delta_T");
  }
  column(u"Auswahllistentyp", u"", text(u"Servo"), 0, u"Auswahllistentyp");
  // Faktor a and b describe the 60 K temperature rise a * n^b: a = 0.01 and b = 1 give 30 at n =
  // 3000. ComputeValues does not set them for the small family.
  column(
      u"Faktor a", u"", [&] { return m_a60; }, 5, u"Faktora");
  column(
      u"Faktor b", u"", [&] { return m_b60; }, 5, u"Faktorb");
  if (CRowBuilderFrame::TolerantTest(tolerant, [&] { return MotorInThermalSeries(); })) {
    // The chain ends at the first test that is true or fails, so at most one F_Lüfter column is
    // added.
    if (CRowBuilderFrame::TolerantTest(tolerant, [&] { return s.m_coolingType == ctnone; })) {
      column(
          u"F_Lüfter", u"", [] { return 1.0; }, 2, u"F_Lüfter");
    } else if (CRowBuilderFrame::TolerantTest(tolerant, [&] { return s.m_coolingType == ctsurface; })) {
      column(u"F_Lüfter", u"", motorText(u"K_F_Luefter"), 2, u"F_Lüfter");
    } else if (CRowBuilderFrame::TolerantTest(tolerant, [&] { return s.m_coolingType == ctliquid; })) {
      column(u"F_Lüfter", u"", motorText(u"K_F_liquid"), 2, u"F_Lüfter");
    }
    column(u"Fmkb", u"", motorText(u"K_F_MKB"), 2, u"F_mkb");
    // ComputeValues works out dMdn under the same two conditions, m_mekasto and the thermal
    // series. Six digits keep its invalid-slope marker -99999.999999 intact.
    column(
        u"dMdn", u"", [&] { return values.dMdn; }, 6, u"dMdn");
  }
  // The result selects the item names used below; a failing test therefore leads to the
  // small-series names.
  const bool small = CRowBuilderFrame::TolerantTest(tolerant, [&] { return MotorInSmallSeries(); });
  column(u"M060", u"Nm", motorText(small ? u"Stand_Momt" : u"M_Stillstand_60"), 2, u"M060");
  // At 60 K the selected law equals the 60 K law, so these columns would only repeat the ones
  // above.
  if (m_dTRef != u"60") {
    column(u"M0100", u"Nm", motorText(u"M_Stillstand_100"), 2, u"M0100");
    column(
        u"Faktor a0100", u"", [&] { return m_aDT; }, 5, u"Faktora0100");
    column(
        u"Faktor b0100", u"", [&] { return m_bDT; }, 5, u"Faktorb0100");
    column(u"Delta_T0100", u"", motorText(u"Delta_Tmax_100"), 0, u"Delta_T0100");
  }
  // Unlike the "stern" column this compares unrounded values: 4.96 against 5.04 gives "ja" here
  // although the row may carry no mark.
  column(u"Begrenzung", u"", text(values.mkb < m_m0Cool ? u"ja" : u"nein"), 0, u"Begrenzung");
  column(
      u"U_Netz", u"", [&] { return u"3 x " + CRowBuilderFrame::NumberText(s.m_spannung); }, 0, u"UNetz");
  column(u"Nmaxtyp", u"", motorText(small ? u"nmaxtyp" : u"n_max"), 0, u"nmaxtyp");
  column(u"dT_virt", u"", motorText(u"dT_virt"), 0, u"dTvirt");
  // Only the first row reads m_nN; the second shows the stored value, with one decimal.
  if (small && !second) {
    // The rated speed for the cooling; it stays 0 when its item cannot be read.
    m_frame.TolerantStep(tolerant, [&] {
      switch (s.m_coolingType) {
        case ctnone:
          m_nN = MotorNumber(u"nN");
          break;
        case ctsurface:
          m_nN = MotorNumber(u"nNSurface");
          break;
        case ctliquid:
          m_nN = MotorNumber(u"nNliquid");
          break;
        default:
          break;
      }
    });
  }
  if (small) {
    column(u"nmdmin", u"", motorText(u"n_Mdmin"), 0, u"nmdmin");
    column(u"mdmin", u"", motorText(u"Mdmin"), 2, u"mdmin");
    column(
        u"nN", u"min-1", [&] { return m_nN; }, second ? 1 : 0, u"nN");
  }
  column(
      u"P_DC_U_act", u"", [&] { return m_pdcSupply; }, 2, u"P_DC_U_act");
}

// ---- the frame ----

void CAuswahlliste::ErzeugeZeileServoSyn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr,
                                         double stufe, bool curveRead) {
  CServoSynRowBuilder builder(*this);
  // This stands outside the try block, so a failure keeps its own error instead of becoming
  // kErrorRowBuilder. It has to precede ComputeValues, which uses m_dtVirt for the speed limits of
  // the temperature law.
  builder.ReadVirtualOvertemperature();
  try {
    // On a miss the order is fixed: ComputeValues needs the items read before it, and KeepValues
    // runs last so that a combination that raised is never kept.
    if (!builder.TakeKeptValues()) {
      builder.ReadDataItems();
      builder.ComputeValues();
      builder.KeepValues();
    }
    CInterfacePtr<_Zeile> first = builder.BuildRow(false);
    // In this mode the row is built but not added; the result is a text in the order Mkb0, Md0,
    // n0, such as "6;5;100".
    if (m_arbeitspunktmodus) {
      m_arbeitspunktwerte =
          Utf8ToUtf16(ToText(builder.Mkb0()) + ";" + ToText(builder.Md0()) + ";" + ToText(builder.N0()));
    } else {
      AddNumberedRow(zeilen, std::move(first), zeilenNr);
      // A second row is added only if the peak currents differ after capping: 18 and 16 under a
      // cap of 15 both become 15 and leave one row.
      if (builder.FirstRow().peakCurrent != builder.SecondRow().peakCurrent) {
        // The number is raised before the second row is built, so if that build fails the first
        // row is already in the list and zeilenNr has moved on.
        zeilenNr = (CBasicInteger(zeilenNr) + CBasicInteger(1)).Value();
        AddNumberedRow(zeilen, builder.BuildRow(true), zeilenNr);
      }
    }
    builder.BuildCurve(kennlinie, stufe, curveRead);
  } catch (const CBasicError& error) {
    // Only CBasicError is rewrapped, with the controller code put before its description; other
    // exceptions pass through unchanged.
    RaiseError(kErrorRowBuilder, kSourceActiveList, Utf16ToUtf8(m_regler) + ": " + error.Description());
  }
}
