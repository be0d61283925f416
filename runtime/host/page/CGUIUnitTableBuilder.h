// CGUIUnitTableBuilder.h - "UNITTABLE": the elements of a catalogue object in the store, one GUI
// row each, with edits whose submitted texts go back into the elements.
#pragma once

#include "host/page/CGUITableBuilder.h"

class IQNObject;

class CGUIUnitTableBuilder : public CGUITableBuilder {
public:
  // For every "edit" column of "TABLE_SUBMIT" and every element, the element's value of the
  // column becomes the text submitted under the edit's id. True; false without variables.
  [[nodiscard]] bool Submit(const CDlgInVarRow& row) override;

protected:
  [[nodiscard]] bool BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                               const std::vector<CTableColumn>& columns, CLunexString& output) override;

private:
  // The elements of the object at the row's data path that are objects themselves, in order.
  std::vector<IQNObject*> Elements(const CDlgInVarRow& row) const;
};
