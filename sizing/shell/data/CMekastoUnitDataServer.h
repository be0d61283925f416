// CMekastoUnitDataServer.h - the unit data server over "MEKASTO_DB" and "SYSTEM_DB".
#pragma once

#include <vector>

#include "shell/data/AOstryHaldorUnitDataServer.h"

struct CUnitFormatRow;

class CMekastoUnitDataServer : public AOstryHaldorUnitDataServer {
public:
  CLunexString GetApplicationDatabaseName() const override { return "MEKASTO_DB"; }
};

// The catalogue's unit-format reader (SetUnitFormatReader) through ReadUnitFormatting of a
// CMekastoUnitDataServer: the rows cleared first; true when at least one was read.
[[nodiscard]] bool ReadMekastoUnitFormats(std::vector<CUnitFormatRow>& rows);
