// ZRKClosingColumns.h - the controller, supply and status columns that close the rows of the
// further synchronous family (ZRK), in the group captions each list gives them.
//
// Unlike the other lists the family's rows leave out the additional-component column when it
// has nothing to show.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/interface/ResultCollections.h"

#include <string_view>

class CAuswahlliste;

class CZRKClosingColumns {
public:
  // builder: the builder's name, as its log lines name it.
  CZRKClosingColumns(CAuswahlliste& selection, std::string_view builder)
      : m_selection(selection), m_frame(selection, builder) {}

  CRowBuilderFrame& Frame() { return m_frame; }

  // The controller and PWM columns in the group; with foreignDashes a foreign controller's PWM
  // shows "---", otherwise every PWM column shows PWMFrequenz.
  void AddControllerColumns(_Zeile& row, std::u16string_view group, bool foreignDashes);
  // The supply, mains and additional-component columns. The mains column of a foreign controller
  // is the supply's "UDC1" in the group "Netz" when foreignMains, otherwise always the
  // designation with the tolerance in mainsGroup with mainsUnit. The component's caption is
  // translated also when its column is left out.
  void AddSupplyColumns(_Zeile& row, std::u16string_view group, std::u16string_view mainsGroup,
                        std::u16string_view mainsUnit, bool foreignMains);
  // The status column with the three "AWL-Status" items required: a missing one raises.
  void AddRequiredStatusColumn(_Zeile& row);

private:
  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
};
