// RowBuilderFrame.cpp - the columns every row of a selection list carries.
#include "selection-library/builders/internal/RowBuilderFrame.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ProductDataMemory.h"
#include "selection-library/interface/internal/SkippedStepLog.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

constexpr std::u16string_view kFrameAxisCountItem = u"Anzahl_Achsen";
constexpr std::u16string_view kFrameStatusItem = u"AWL-Status";
// The component text of a selection without a component.
constexpr std::u16string_view kFrameNoComponentText = u"---";
// The builders ask for a handful of captions; the bound only keeps a stray caller from growing
// the request's list.
constexpr size_t kMaxKeptCaptions = 64;

// Characters first..first+count-1 (from 1), fewer or none where the text ends.
std::u16string_view FrameTextMiddle(std::u16string_view text, size_t first, size_t count) {
  return first - 1 < text.size() ? text.substr(first - 1, count) : std::u16string_view();
}

// Whether a status item says "AKTIV", its ASCII letters compared without case.
bool IsReleasedStatus(std::u16string_view status) {
  constexpr std::u16string_view kReleased = u"AKTIV";
  if (status.size() != kReleased.size()) return false;
  for (size_t i = 0; i < status.size(); ++i) {
    const char16_t ch = status[i];
    if ((ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - 32) : ch) != kReleased[i]) return false;
  }
  return true;
}

}  // namespace

std::u16string CRowBuilderFrame::NumberText(double value) {
  // The rows of a list show the same few settings (ambient factor, voltage, tolerance) on every
  // row: the last texts made on this thread are kept with the value's bits and the decimal
  // separator, the only inputs of the text.
  struct SKeptNumberText {
    uint64_t bits = 0;
    char separator = 0;  // 0: nothing kept
    std::u16string text;
  };
  constexpr size_t kKeptNumberTexts = 4;
  static thread_local SKeptNumberText kept[kKeptNumberTexts];
  static thread_local size_t nextKept = 0;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const char separator = GetDecimalSeparator();
  for (const SKeptNumberText& entry : kept) {
    if (entry.separator == separator && entry.bits == bits) return entry.text;
  }
  std::u16string text = Utf8ToUtf16(ToText(value));
  SKeptNumberText& slot = kept[nextKept];
  nextKept = (nextKept + 1) % kKeptNumberTexts;
  slot.separator = 0;  // nothing kept should the copy fail
  slot.text = text;
  slot.bits = bits;
  slot.separator = separator;
  return text;
}

CInterfacePtr<_Zeile> CRowBuilderFrame::NewRow(size_t columns) {
  CZeile* const own = new CZeile();
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(own);
  own->OwnWerte()->Reserve(columns);
  return row;
}

const std::u16string& CRowBuilderFrame::CaptionText(std::u16string_view key) {
  std::u16string& caption = m_selection.m_captionText;
  if (CTechData* techData = m_selection.TechData()) {
    // Only the request's own technical data keeps its translations (see SProductDataMemory).
    CAuswahlliste::SProductDataMemory* memory = m_selection.m_productDataMemory.get();
    const bool keeps = memory != nullptr && memory->techData == techData;
    if (keeps && memory->captionLanguage != m_selection.m_sprache) {
      memory->captions.clear();
      memory->captionLanguage = m_selection.m_sprache;
    }
    const std::u16string* kept = nullptr;
    if (keeps) {
      // Each key is kept once.
      for (const auto& [keptKey, keptCaption] : memory->captions) {
        if (keptKey == key) {
          kept = &keptCaption;
          break;
        }
      }
    }
    if (kept != nullptr) {
      // Copied into the text the selection holds, which every row's captions reuse.
      caption = *kept;
    } else {
      std::u16string translated = techData->TranslateKey(m_selection.m_sprache, key);
      if (keeps && !translated.empty() && memory->captions.size() < kMaxKeptCaptions)
        memory->captions.emplace_back(key, translated);
      caption = std::move(translated);
    }
  } else {
    caption.clear();
  }
  // The symbol of a caption the table lacks is "-1"; two such columns show the same symbol.
  if (caption == u"-1")
    LogLibraryLine(m_builder, "no translation of the caption \"" + Utf16ToUtf8(key) + "\"");
  return caption;
}

std::u16string CRowBuilderFrame::ControllerText(bool& present, bool kitDashes) const {
  const std::u16string& controller = m_selection.m_regler;
  present = true;
  if (kitDashes && controller.find(FixedRoleCode<"Kit.Family">()) != std::u16string::npos) return u"----";
  if (controller.find(FixedRoleCode<"MultiAxis.Axis">()) == std::u16string::npos) return controller;

  // An axis of a multi-axis inverter: the unit's code with the axis name and current code, or
  // both axes when the next one carries the same current. The last axis of a unit has no next
  // axis item and is listed alone.
  _Daten& supply = *RequireObject(m_selection.m_versorgungDaten.Get());
  const int16_t axes = ToInteger(std::string_view(Utf16ToUtf8(DataItemText(supply, kFrameAxisCountItem))));
  for (int16_t axis = 1; axis <= axes; ++axis) {
    const std::u16string number = Utf8ToUtf16(std::to_string(axis));
    const std::u16string type = DataItemText(supply, u"A_GVZ_Typ_Achse_" + number);
    if (type != controller) continue;
    const std::u16string current(FrameTextMiddle(type, 14, 2));
    const std::u16string nextNumber = Utf8ToUtf16(std::to_string(axis + 1));
    std::u16string nextCurrent;
    try {
      nextCurrent = FrameTextMiddle(DataItemText(supply, u"A_GVZ_Typ_Achse_" + nextNumber), 14, 2);
    } catch (const CBasicError& error) {
      if (error.Number() != kErrorDataItemNotFound) throw;
    }
    const std::u16string unit(std::u16string_view(m_selection.m_versorgung).substr(0, 19));
    const std::u16string name = DataItemText(supply, u"Mehrachs_Achse_" + number + u"_Name");
    if (current == nextCurrent)
      return unit + u" (" + name + u"; " + DataItemText(supply, u"Mehrachs_Achse_" + nextNumber + u"_Name") +
             u"; " + current + u"A)";
    return unit + u" (" + name + u", " + current + u"A)";
  }
  present = false;
  return std::u16string();
}

std::u16string CRowBuilderFrame::StatusText() const {
  // A component without the item, or whose item cannot be read, is not released.
  auto released = [](_Daten* data) {
    if (data == nullptr) return false;
    try {
      // Every row asks: the library's own collections are read in place, without a copy.
      if (typeid(*data) == typeid(CDaten)) {
        if (const std::u16string* status = static_cast<const CDaten&>(*data).FindWert(kFrameStatusItem))
          return IsReleasedStatus(*status);
      }
      return IsReleasedStatus(DataItemText(*data, kFrameStatusItem));
    } catch (const CBasicError&) {
      return false;
    }
  };
  const bool all = released(m_selection.m_motorDaten.Get()) && released(m_selection.m_reglerDaten.Get()) &&
                   released(m_selection.m_versorgungDaten.Get());
  return all ? u"OK" : u"Vorl.";
}

bool CRowBuilderFrame::ForeignController() const {
  return m_selection.m_regler.starts_with(FixedRoleCode<"Controller.ForeignMark">());
}

std::u16string_view CRowBuilderFrame::ComponentText() const {
  return ComponentText(FixedRoleCode<"FanControllerSeries">());
}

std::u16string_view CRowBuilderFrame::ComponentText(std::u16string_view fanFamily) const {
  // No component chosen reads as "N/A".
  const std::u16string& chosen = m_selection.m_zusatzkomponente;
  if (!chosen.empty() && chosen != u"N/A" && chosen != kFrameNoComponentText) return chosen;
  if (chosen == kFrameNoComponentText && std::u16string_view(m_selection.m_regler).substr(0, 3) == fanFamily)
    return u"mit Lüfter";
  return {};
}

const std::u16string& CRowBuilderFrame::MainsText() const {
  // Every row of a list shows the same mains: the last text is kept with all it is made of
  // (the product codes it compares with are fixed for the process).
  CAuswahlliste& s = m_selection;
  CAuswahlliste::SKeptMainsText& kept = s.m_keptMainsText;
  const uint64_t voltageBits = std::bit_cast<uint64_t>(s.m_spannung);
  const uint64_t toleranceBits = std::bit_cast<uint64_t>(s.m_spannungsToleranz);
  const char separator = GetDecimalSeparator();
  if (kept.kept && kept.voltageBits == voltageBits && kept.toleranceBits == toleranceBits &&
      kept.separator == separator && kept.supply == s.m_versorgung && kept.mainsName == s.m_netzbezeichnung)
    return kept.text;
  std::u16string text = s.BildeSpannungstext(NumberText(s.m_spannung), NumberText(s.m_spannungsToleranz));
  kept.kept = false;  // nothing kept should a copy fail
  kept.text = std::move(text);
  kept.supply = s.m_versorgung;
  kept.mainsName = s.m_netzbezeichnung;
  kept.voltageBits = voltageBits;
  kept.toleranceBits = toleranceBits;
  kept.separator = separator;
  kept.kept = true;
  return kept.text;
}

void CRowBuilderFrame::AddMainsColumn(_Zeile& row, std::u16string_view group, std::u16string_view unit) {
  if (ForeignController()) {
    const std::u16string caption = Caption(u"Fremd_Netz");
    const std::u16string udc = DataItemText(*RequireObject(m_selection.m_versorgungDaten.Get()), u"UDC1");
    AddColumn(row, u"Netz", caption, u"V", CVariantValue(std::u16string_view(udc)), 0, u"Netz");
  } else {
    const std::u16string caption = Caption(u"Netz");
    AddColumn(row, group, caption, unit, CVariantValue(std::u16string_view(MainsText())), 0, u"Netz");
  }
}

bool CRowBuilderFrame::MotorNamesReference(bool withFourthSeries) const {
  const std::u16string& motor = m_selection.m_motor;
  if (HoldsFixedEntryOf<"ReferencedSeries", 3>(motor)) return true;
  return withFourthSeries && motor.find(FixedRoleCode<"ReferencedSeries2.4">()) != std::u16string::npos;
}

const std::u16string& CRowBuilderFrame::MotorUnitText(bool referenced,
                                                      std::u16string_view temperatureClass) const {
  // Every row of a list shows one of a few units (the two rows of a combination may differ in
  // the reference): the last texts made on this thread are kept with all they are made of (the
  // ambient factor's bits and the decimal separator for its number).
  struct SKeptMotorUnitText {
    bool kept = false;
    bool referenced = false;
    uint64_t ambientBits = 0;
    char separator = 0;
    std::u16string temperatureClass;
    std::u16string text;
  };
  constexpr size_t kKeptMotorUnitTexts = 4;
  static thread_local SKeptMotorUnitText kept[kKeptMotorUnitTexts];
  static thread_local size_t nextKept = 0;
  const uint64_t ambientBits = std::bit_cast<uint64_t>(m_selection.m_fUmgeb);
  const char separator = GetDecimalSeparator();
  for (const SKeptMotorUnitText& entry : kept) {
    if (entry.kept && entry.referenced == referenced && entry.ambientBits == ambientBits &&
        entry.separator == separator && (!referenced || entry.temperatureClass == temperatureClass))
      return entry.text;
  }
  const std::u16string ambient = NumberText(m_selection.m_fUmgeb);
  std::u16string text = referenced
                            ? u"(Bezug: " + std::u16string(temperatureClass) + u"K, f_amb:" + ambient + u"%)"
                            : u"(f_amb:" + ambient + u"%)";
  SKeptMotorUnitText& slot = kept[nextKept];
  nextKept = (nextKept + 1) % kKeptMotorUnitTexts;
  slot.kept = false;  // nothing kept should a copy fail
  slot.temperatureClass = temperatureClass;
  slot.text = std::move(text);
  slot.referenced = referenced;
  slot.ambientBits = ambientBits;
  slot.separator = separator;
  slot.kept = true;
  return slot.text;
}

void CRowBuilderFrame::LogSkipped(const CBasicError& error) const {
  LogSkippedStep(m_builder, error.Description());
}

void CRowBuilderFrame::AddControllerColumns(_Zeile& row, std::u16string_view pwmGroup,
                                            std::u16string_view controllerGroup) {
  const std::u16string caption = Caption(u"Regelgeraet");
  bool shown = true;
  const std::u16string text = ControllerText(shown, false);
  if (shown)
    AddColumn(row, controllerGroup, caption, u"", CVariantValue(std::u16string_view(text)), 0, u"Regelgerät");
  if (ForeignController()) {
    AddColumn(row, pwmGroup, u"PWM", u"kHz", CVariantValue(std::u16string_view(u"---")), 0, u"PWM");
  } else {
    AddColumn(row, pwmGroup, u"PWM", u"kHz", CVariantValue(m_selection.m_pwmFrequenz), 0, u"PWM");
  }
}

void CRowBuilderFrame::AddSupplyColumns(_Zeile& row, std::u16string_view mainsGroup,
                                        std::u16string_view fanFamily) {
  CAuswahlliste& s = m_selection;
  AddColumn(row, u"Versorgung", Caption(u"Versorgung"), u"",
            CVariantValue(std::u16string_view(s.m_versorgung)), 0, u"Versorgung");
  AddMainsColumn(row, mainsGroup, u"V");
  const std::u16string componentCaption = Caption(u"Zusatz");
  const std::u16string_view component = fanFamily.empty() ? ComponentText() : ComponentText(fanFamily);
  AddColumn(row, u"Zusatz", componentCaption, u"", CVariantValue(component), 0, u"Zusatz");
}

void CRowBuilderFrame::AddSizingHeadColumns(_Zeile& row, CResumeNextSection& tolerant,
                                            std::u16string_view listType) const {
  CAuswahlliste& s = m_selection;
  AddSizingColumn(
      row, tolerant, u"Auswahllistentyp", u"", [&] { return listType; }, 0, u"Auswahllistentyp");
  AddSizingColumn(
      row, tolerant, u"KühlartMotor", u"", [&] { return s.KuehlartKennbuchstabe(); }, 0, u"KühlartMotor");
  AddSizingColumn(
      row, tolerant, u"U_Netz", u"", [&] { return u"3 x " + NumberText(s.m_spannung); }, 0, u"UNetz");
}

void CRowBuilderFrame::AddSynchronousSizingColumns(_Zeile& row, CResumeNextSection& tolerant,
                                                   std::u16string_view listType,
                                                   std::u16string_view temperatureClass,
                                                   double pdcUAct) const {
  CAuswahlliste& s = m_selection;
  AddSizingHeadColumns(row, tolerant, listType);
  AddSizingColumn(
      row, tolerant, u"Delta_T", u"", [&] { return temperatureClass; }, 0, u"Delta_T");
  if (temperatureClass == u"100")
    AddSizingColumn(
        row, tolerant, u"Delta_T0100", u"Nm",
        [&] { return DataItemText(*RequireObject(s.m_motorDaten.Get()), u"Delta_Tmax_100"); }, 0,
        u"Delta_T0100");
  AddSizingColumn(
      row, tolerant, u"P_DC_U_act", u"", [&] { return pdcUAct; }, 2, u"P_DC_U_act");
}
