// CMekastoDirectSelectionServices.h - the shell's answers to the direct drive selection: the
// catalogue's default headers, the preselection switch and table, and the end of a selection.
#pragma once

#include "selection-client/search/IDirectSelectionServices.h"

class AOstryHaldorCatalog;

class CMekastoDirectSelectionServices : public IDirectSelectionServices {
public:
  // The catalogue must outlive the services.
  explicit CMekastoDirectSelectionServices(AOstryHaldorCatalog& catalog) : m_catalog(catalog) {}

  // The catalogue's headers of the list's simulated drive for the direct search.
  [[nodiscard]] bool ReadDefaultHeaders(CLunexStringList& headers, const CLunexString& listName) override;
  // The same for the full motor search.
  [[nodiscard]] bool ReadSearchHeaders(CLunexStringList& headers, const CLunexString& listName) override;
  bool UsePreselection() override;
  // The preselection table with the three maxima; the short-time maximum counts as a maximum, the
  // continuous one as the rated value.
  int32_t PreselectMotors(const CCorvaneParameters& parameters, const ABaseFilter& filter,
                          CLunexString& motors, const CLunexStringList& motorTypes, double maximum,
                          double shortTime, double continuous) override;
  void FinishSelection(const CLunexString& session) override;

private:
  AOstryHaldorCatalog& m_catalog;
};
