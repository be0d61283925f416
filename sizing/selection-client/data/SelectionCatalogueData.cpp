// SelectionCatalogueData.cpp - the process's record of the client's catalogue codes.
#include "selection-client/data/SelectionCatalogueData.h"

CSelectionCatalogueData& GetSelectionCatalogueData() {
  static CSelectionCatalogueData data;
  return data;
}
