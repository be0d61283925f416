// HighSpeedClosingColumns.cpp - the closing columns of the high-speed spindle rows.
#include "selection-library/builders/high-speed/internal/HighSpeedClosingColumns.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cassert>

// The group captions are the columns' ElementName.
struct SHighSpeedCaptions {
  std::u16string_view motor;
  std::u16string_view inertia;
  std::u16string_view cooling;
  // Passed as the last argument of AddColumn, separate from the group caption: the S1 list uses
  // "Kühlung" here, the other two entries "Kühlart".
  std::u16string_view coolingKey;
  std::u16string_view controller;
  std::u16string_view supply;
  // "Netz" of a controller of the range, and its unit.
  std::u16string_view mains;
  std::u16string_view mainsUnit;
  // The cooling column holds the text "0" instead of the Integer 0.
  bool coolingAsText;
  // Status and marker columns are steps of a tolerant stretch.
  bool tolerantTail;
};

namespace {

constexpr std::u16string_view kMainSpindleGroup = u"Regelgerät";
// The S1 entry puts this one caption in each group field, so its motor, inertia, cooling,
// controller, supply and mains columns share a single group.
constexpr std::u16string_view kS1Group = u"S1-Auswahldaten";

// By list kind, from the main-spindle list (10) on.
constexpr SHighSpeedCaptions kHighSpeedCaptions[] = {
    {u"Motortyp", u"Mekasto", u"Kühlart", u"Kühlart", kMainSpindleGroup, u"Versorgung", u"Netz", u"V", false,
     true},
    {kS1Group, kS1Group, kS1Group, u"Kühlung", kS1Group, kS1Group, kS1Group, u"V", true, true},
    {u"", u"", u"", u"Kühlart", u"", u"", u"", u"", false, false},
};

}  // namespace

// The list kind picks the captions by its distance from alHSPQXZHS, so the table's entries must
// stay in the order of the list kinds: kind 10 takes entry 0, kind 12 entry 2.
CHighSpeedClosingColumns::CHighSpeedClosingColumns(CAuswahlliste& selection, int32_t listenart,
                                                   std::string_view builder)
    : m_selection(selection),
      m_frame(selection, builder),
      m_listenart(listenart),
      m_captions(kHighSpeedCaptions[listenart - alHSPQXZHS]) {
  assert(listenart >= alHSPQXZHS && listenart <= alServoQXZHS && "a high-speed spindle list kind");
}

void CHighSpeedClosingColumns::AddMotorColumn(_Zeile& row) {
  AddColumn(row, m_captions.motor, u"Motor", m_frame.MotorUnitText(false, u""),
            CVariantValue(std::u16string_view(m_selection.m_motor)), 0, u"Motor");
}

// The inertia goes into the row as the text of the data item, not as a number; the 7 is handed to
// AddColumn beside it.
void CHighSpeedClosingColumns::AddInertiaColumn(_Zeile& row) {
  const std::u16string inertia = DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), u"J_rot");
  AddColumn(row, m_captions.inertia, u"J", u"kgm2", CVariantValue(std::u16string_view(inertia)), 7, u"J");
}

// The value is a fixed 0 and is not read from the motor data; only its type, Integer or text,
// depends on the list kind.
void CHighSpeedClosingColumns::AddCoolingColumn(_Zeile& row) {
  const std::u16string caption = m_frame.Caption(u"Kuehlart");
  CVariantValue value = m_captions.coolingAsText ? CVariantValue(std::u16string_view(u"0"))
                                                 : CVariantValue(static_cast<int16_t>(0));
  AddColumn(row, m_captions.cooling, caption, u"", std::move(value), 0, m_captions.coolingKey);
}

// Released means that the motor, the controller and the supply all carry the status "AKTIV" in any
// letter case; one other or empty status is enough to withhold it.
bool CHighSpeedClosingColumns::CandidateReleased() const {
  bool released = true;
  for (_Daten* data : {m_selection.m_motorDaten.Get(), m_selection.m_reglerDaten.Get(),
                       m_selection.m_versorgungDaten.Get()}) {
    std::u16string status = DataItemText(*RequireObject(data), u"AWL-Status");
    for (char16_t& ch : status) {
      // Only a to z are raised, so "Aktiv" becomes "AKTIV" while umlauts stay as they are.
      if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - (u'a' - u'A'));
    }
    // The loop does not stop at the first unreleased record, so an error in reading a later status
    // still surfaces.
    released = released && status == u"AKTIV";
  }
  return released;
}

// The order of the steps sets the error behaviour: a failure up to "Zusatz2" leaves the method,
// and only what follows may be skipped. The columns added here are part of the counts the row
// builders pass to NewRow, so a new one has to be counted there too.
void CHighSpeedClosingColumns::AddTail(_Zeile& row, const SHighSpeedRowTail& tail) {
  CAuswahlliste& s = m_selection;
  const SHighSpeedCaptions& c = m_captions;

  // A selection "X" gives the unit "...-X"; an empty one leaves the unit empty.
  const std::u16string controllerUnit = s.m_qrtAuswahl.empty() ? std::u16string() : u"...-" + s.m_qrtAuswahl;
  AddColumn(row, c.controller, m_frame.Caption(u"Regelgeraet"), controllerUnit,
            CVariantValue(std::u16string_view(s.m_regler)), 0, u"Regelgerät");
  const bool foreign = m_frame.ForeignController();
  AddColumn(row, c.controller, u"PWM", u"kHz",
            foreign ? CVariantValue(std::u16string_view(u"---")) : CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  // The caller computes this percentage: the main-spindle builder takes 100 times m_faktorPKB, the
  // S1 builder a current ratio of at least 100.
  AddColumn(row, c.controller, u"SB", u"%", CVariantValue(tail.sb), 0, u"SB");
  const std::u16string braking = DataItemText(*RequireObject(s.m_motorDaten.Get()), u"Bremswiderstand");
  AddColumn(row, u"", u"Rb", u"Ohm", CVariantValue(std::u16string_view(braking)), 1, u"Rb");
  AddColumn(row, c.supply, m_frame.Caption(u"Versorgung"), u"",
            CVariantValue(std::u16string_view(s.m_versorgung)), 0, u"Versorgung");
  m_frame.AddMainsColumn(row, c.mains, c.mainsUnit);

  const std::u16string mainsSide = m_frame.Caption(u"netzseitig");
  const std::u16string_view component =
      m_frame.ComponentText(CProductCodeTable::OfProcess().Code("HighSpeed.FanControllerSeries"));
  // Without a component the unit stays empty too, though the symbol still names the mains side.
  AddColumn(row, u"Zusatz", m_frame.Caption(u"Zusatz") + u"(" + mainsSide + u")",
            component.empty() ? std::u16string() : mainsSide, CVariantValue(component), 0, u"Zusatz");
  const std::u16string dcSide = m_frame.Caption(u"dc-seitig");
  const std::u16string symbol = m_frame.Caption(u"Zusatz") + u"(" + dcSide + u")";
  const std::u16string brakingComponent = s.WaehleBremswiderstand();
  AddColumn(row, u"Zusatz2", symbol, dcSide, CVariantValue(std::u16string_view(brakingComponent)), 0,
            u"Zusatz2");

  // One section object serves the status and the marker columns, so both belong to the same
  // tolerant stretch.
  CResumeNextSection tolerant;
  auto addStatus = [&](bool released) {
    AddColumn(row, u"Status", u"Status", u"", CVariantValue(std::u16string_view(released ? u"OK" : u"Vorl.")),
              0, u"Status");
  };
  if (c.tolerantTail) {
    // A status item that cannot be read counts as not released.
    m_frame.TolerantStep(tolerant, [&] {
      // The test asks for "not released" and is then negated, because a failed test has to come
      // out as true: the status then reads "Vorl." and not "OK".
      addStatus(!CRowBuilderFrame::TolerantTest(tolerant, [&] { return !CandidateReleased(); }));
    });
  } else {
    // Here an unreadable status is not caught and ends the tail with its error.
    addStatus(CandidateReleased());
  }
  if (s.m_mekasto) AddMarkerColumns(row, tail, tolerant);
}

// Each list kind reads its own part of the tail: the S1 case needs pdcDauer and the default case
// limited, so the builder must fill that field before AddTail.
void CHighSpeedClosingColumns::AddMarkerColumns(_Zeile& row, const SHighSpeedRowTail& tail,
                                                CResumeNextSection& tolerant) {
  CAuswahlliste& s = m_selection;
  switch (m_listenart) {
    case alHSPQXZHS:
      // The value is handed over as a function, so it is worked out inside the sizing step and not
      // while the arguments are built.
      m_frame.AddSizingColumn(
          row, tolerant, u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
      break;
    case alS1QXZHS:
      m_frame.AddSizingHeadColumns(row, tolerant, u"S1");
      m_frame.AddSizingColumn(
          row, tolerant, u"P_DC_U_act", u"", [&] { return tail.pdcDauer; }, 2, u"P_DC_U_act");
      break;
    default:
      // This column bypasses the tolerant section, so a failure to add it reaches the caller.
      AddColumn(row, u"Mekasto", u"Begrenzung", u"",
                CVariantValue(std::u16string_view(tail.limited ? u"ja" : u"nein")), 0, u"Begrenzung");
      break;
  }
}
