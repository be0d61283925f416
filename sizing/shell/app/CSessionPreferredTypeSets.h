// CSessionPreferredTypeSets.h - the preferred types the motor filters keep to: those of the drive
// handler of the session being served.
//
// Installed at start-up (SetPreferredTypeSets); each question goes to the served session's
// drive handler, so every browser session searches with its own accepted types. Without a
// handler both sets are empty.
#pragma once

#include "selection-client/filters/IPreferredTypeSets.h"

class AOstryHaldorCatalog;

class CSessionPreferredTypeSets : public IPreferredTypeSets {
public:
  explicit CSessionPreferredTypeSets(AOstryHaldorCatalog& catalog) : m_catalog(catalog) {}
  void GetPreferredMotors(CLunexStringList& motors) override;
  void GetPreferredControllers(CLunexStringList& controllers) override;

private:
  AOstryHaldorCatalog& m_catalog;
};
