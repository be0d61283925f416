// ZRKClosingColumns.cpp - the closing columns of the further synchronous family's rows.
#include "selection-library/builders/torque-linear/internal/ZRKClosingColumns.h"

#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

// The row keeps a PWM column in either case: dashes replace the frequency only when the caller
// asks for them and the frame reports a foreign controller, so the positions of later columns do
// not shift.
void CZRKClosingColumns::AddControllerColumns(_Zeile& row, std::u16string_view group, bool foreignDashes) {
  CAuswahlliste& s = m_selection;
  AddColumn(row, group, m_frame.Caption(u"Regelgeraet"), u"", CVariantValue(std::u16string_view(s.m_regler)),
            0, u"Regelgerät");
  if (foreignDashes && m_frame.ForeignController()) {
    AddColumn(row, group, u"PWM", u"kHz", CVariantValue(std::u16string_view(u"---")), 0, u"PWM");
  } else {
    AddColumn(row, group, u"PWM", u"kHz", CVariantValue(s.m_pwmFrequenz), 0, u"PWM");
  }
}

// Adds two columns, or three when there is an additional component. With foreignMains the frame
// builds the mains column itself; otherwise the caption and the frame's mains text are used here.
void CZRKClosingColumns::AddSupplyColumns(_Zeile& row, std::u16string_view group,
                                          std::u16string_view mainsGroup, std::u16string_view mainsUnit,
                                          bool foreignMains) {
  CAuswahlliste& s = m_selection;
  AddColumn(row, group, m_frame.Caption(u"Versorgung"), u"",
            CVariantValue(std::u16string_view(s.m_versorgung)), 0, u"Versorgung");
  if (foreignMains) {
    m_frame.AddMainsColumn(row, mainsGroup, mainsUnit);
  } else {
    const std::u16string caption = m_frame.Caption(u"Netz");
    AddColumn(row, mainsGroup, caption, mainsUnit, CVariantValue(std::u16string_view(m_frame.MainsText())), 0,
              u"Netz");
  }
  // The caption is looked up before the component is known, so a failing lookup ends the call even
  // where no column would follow.
  const std::u16string caption = m_frame.Caption(u"Zusatz");
  const std::u16string_view component = m_frame.ComponentText(kQRVFanControllerFamily);
  // An empty component text adds no column, so the row's length varies by one. The group is fixed
  // here and does not follow the caller's group.
  if (!component.empty()) AddColumn(row, u"Zusatz", caption, u"", CVariantValue(component), 0, u"Zusatz");
}

void CZRKClosingColumns::AddRequiredStatusColumn(_Zeile& row) {
  CAuswahlliste& s = m_selection;
  // The three texts are read only for their side effect: a missing data object or status item
  // raises here, before the column is added. The values are dropped, because the shown text comes
  // from the frame.
  for (_Daten* data : {s.m_motorDaten.Get(), s.m_reglerDaten.Get(), s.m_versorgungDaten.Get()})
    static_cast<void>(DataItemText(*RequireObject(data), u"AWL-Status"));
  AddColumn(row, u"Status", u"Status", u"", CVariantValue(std::u16string_view(m_frame.StatusText())), 0,
            u"Status");
}
